/*
 * Checks the plugin editor: the product window's opening size, its stored size and limits, page
 * choice, containers built from a design's control table, rules applied on the timer, behaviour
 * under automation from another thread, the value-editor overlay, the undo and redo buttons, and
 * preset actions. Tests use either the product editor on the fixture's processor, or a generic
 * Editor built from TwoPageDesign by openTwoPageEditor. State that outlives one editor lives in
 * the processor (editorBounds, editorPageIndex, undo history, preset manager) and in the static
 * UIScale heights, which TearDown resets. Ticks are driven by calling timerCallback directly
 * instead of waiting for the timer.
 */
#include "ContainerTestSupport.h"
#include "TemporaryHome.h"
#include "UIScaleReset.h"

#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/editor/ControlRules.h"
#include "ui/editor/Editor.h"
#include "ui/editor/HeaderActions.h"
#include "ui/editor/PageSelector.h"
#include "ui/editor/PluginDesign.h"
#include "ui/editor/PluginHeader.h"
#include "ui/editor/Section.h"
#include "ui/editor/overlays/ControlEditorOverlay.h"
#include "ui/look/UIScale.h"

#include "VorlenFXEditor.h"
#include "VorlenFXProcessor.h"
#include "VorlenSequencerParameterList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

using namespace ContainerTestSupport;
using List = VorlenSequencerParameterList;

namespace
{
// Kept at namespace scope, so whatever useTemporaryHome returns lives for the whole run of this
// file's tests, including those that save and delete presets.
const auto editorTestHome = useTemporaryHome();

// Two pages over a few of the product's parameters, with a dim rule and a
// switch rule both watching the snap switch: with snap off the Amount knob
// is dimmed and Randomness shown; with snap on Smooth takes Randomness'
// place. The rules come fresh from every call, as a design may build them.
class TwoPageDesign : public PluginDesign
{
public:
    // At the default 60 the editor ticks every 16 ms (1000 / 60, truncated); a rate of 0 starts no
    // timer at all.
    explicit TwoPageDesign (int32_t rate = 60)
        : refreshRate (rate)
    {
        baseWidth = 600;
        baseHeight = 300;
        minScale = 0.5f;
        maxScale = 2.0f;
        // Each column holds one control entry and has weight 1.0; this section's colour is the one
        // the Amount control is later expected to carry.
        first = std::make_unique<Section> (std::vector<SectionColumn> { { { { List::SequencerSnap, 1, 0, 1, {} } }, 1.0f },
                                                                        { { { List::SequencerAmount, 1, 0, 1, {} } }, 1.0f } },
                                           "First",
                                           0xff00b8f8,
                                           false);
        // The Randomness entry lists SequencerSmoothSize with it, so Smooth gets a container in
        // the same cell, and the switch rule can show it there in Randomness' place.
        second = std::make_unique<Section> (std::vector<SectionColumn> { { { { List::DryWet, 1, 0, 1, {} } }, 1.0f },
                                                                         { { { List::SequencerRandomness, 1, 0, 1, { List::SequencerSmoothSize } } }, 1.0f } },
                                            "Second",
                                            0xffff6759,
                                            false);
        // Each page holds a single cell with its section; the pages own no sections, which stay
        // held by this design.
        pageOne = std::make_unique<Page> (std::vector<PageCell> { { first.get(), 1, 0, 1, 0 } }, "ONE");
        pageTwo = std::make_unique<Page> (std::vector<PageCell> { { second.get(), 1, 0, 1, 0 } }, "TWO");
    }

    // The order sets the page indices: 0 is ONE and 1 is TWO, which is what editorPageIndex
    // stores.
    std::vector<Page*> getPages() override { return { pageOne.get(), pageTwo.get() }; }

    // Seven entries, of which the tests expect six containers: every one except SequencerLength
    // with its negative code.
    std::map<int, ControlDescriptor> getControls() override
    {
        return { { List::SequencerSnap, { "Grid", ContainerBuilder::onOff, {}, { "ON", "OFF" } } },
                 { List::SequencerAmount, { "Amount", ContainerBuilder::knob } },
                 { List::SequencerRandomness, { "Randomness", ContainerBuilder::knob } },
                 { List::SequencerSmoothSize, { "Smooth", ContainerBuilder::knob } },
                 { List::DryWet, { "DryWet", ContainerBuilder::slider } },
                 // Display-only: the builder makes a button bound to no host value.
                 { List::Reset, { "Reset", ContainerBuilder::simpleButton } },
                 // No container for a negative code.
                 { List::SequencerLength, { "Length", -1 } } };
    }

    std::vector<ControlDimRule*> getDimRules() override
    {
        // One condition on the snap switch, dimming Amount; the tests show Amount dimmed while
        // snap is 0 and not dimmed while it is 1.
        return { new ControlDimRule ({ ControlDimCondition (List::SequencerSnap, {}) }, { List::SequencerAmount }, false) };
    }

    std::vector<ControlSwitchRule*> getSwitchRules() override
    {
        // Counted so a test can check that the editor asks for the switch rules only once, not on
        // every tick.
        ++switchRuleRequests;
        // Snap picks a group: Randomness while off (0), Smooth while on (1).
        return { new ControlSwitchRule (List::SequencerSnap, { { List::SequencerRandomness }, { List::SequencerSmoothSize } }) };
    }

    int32_t getRefreshRate() override { return refreshRate; }

    int switchRuleRequests = 0;
    int32_t refreshRate;
    std::unique_ptr<Section> first, second;
    std::unique_ptr<Page> pageOne, pageTwo;
};

// Fixture with one processor per test; TwoPageDesign editors come from openTwoPageEditor, product
// editors are built on the processor directly.
class EditorTest : public ::testing::Test
{
protected:
    // The UI scale is static and every editor writes it, so it is reset here to keep one test's
    // window from setting the next test's scale.
    void TearDown() override { resetUIScale(); }

    // The raw design pointer is taken before the design moves into the Editor, so tests can reach
    // pageOne and pageTwo. It is valid only while that editor lives, and each call replaces it.
    std::unique_ptr<Editor> openTwoPageEditor (int32_t rate = 60)
    {
        auto newDesign = std::make_unique<TwoPageDesign> (rate);
        design = newDesign.get();
        return std::make_unique<Editor> (processor, std::move (newDesign), std::make_unique<ContainerBuilder>());
    }

    // The width the window opens at for a design B wide: the main display's
    // user area allows at most 80 % of its width.
    static float openingWidth (float baseWidth)
    {
        // E.g. a 1280-pixel-wide user area allows 1024, so 860 stays; a 1000-pixel area allows
        // 800, and 800 is used. With no primary display the base width is kept.
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            return std::min (baseWidth, 0.8f * static_cast<float> (display->userArea.getWidth()));
        return baseWidth;
    }

    // Editors opened in turn on this processor share its stored bounds, page index, undo history
    // and preset manager.
    VorlenFXProcessor processor;
    TwoPageDesign* design = nullptr;
};
} // namespace

TEST_F (EditorTest, TheProductWindowOpensAtTheScreenRuleWithFixedAspectAndLimits)
{
    auto editor = std::make_unique<VorlenFXEditor> (processor);

    // The height follows the fixed 860:330 aspect: a width of 860 gives 330, a width of 800 gives
    // 306.98.
    const auto width = openingWidth (860.0f);
    const auto height = width * 330.0f / 860.0f;
    // The window takes the truncated values, e.g. 800 × 306.
    EXPECT_EQ (editor->getWidth(), (int) width);
    EXPECT_EQ (editor->getHeight(), (int) height);
    // The reference height keeps the unrounded value, while the current height and the stored
    // width are the truncated ones.
    EXPECT_FLOAT_EQ (UIScale::referenceHeight, height);
    EXPECT_FLOAT_EQ (UIScale::currentHeight, (float) (int) height);
    EXPECT_TRUE (processor.editorBounds.stored);
    EXPECT_FLOAT_EQ (processor.editorBounds.width, (float) (int) width);

    auto* limits = editor->getConstrainer();
    ASSERT_NE (limits, nullptr);
    // The limits are 0.8 and 1.5 times the 860 × 330 design: 688 × 264 up to 1290 × 495.
    EXPECT_EQ (limits->getMinimumWidth(), 688);
    EXPECT_EQ (limits->getMinimumHeight(), 264);
    EXPECT_EQ (limits->getMaximumWidth(), 1290);
    EXPECT_EQ (limits->getMaximumHeight(), 495);
    EXPECT_NEAR (limits->getFixedAspectRatio(), 860.0 / 330.0, 1.0e-5);
    EXPECT_TRUE (editor->isResizable());
    // The kernel's editorOpen flag is set while this editor lives and is cleared when it is
    // destroyed.
    EXPECT_TRUE (processor.getKernel().editorOpen.load());

    editor.reset();
    EXPECT_FALSE (processor.getKernel().editorOpen.load());
}

TEST_F (EditorTest, TheProcessorCreatesTheProductWindow)
{
    EXPECT_TRUE (processor.hasEditor());
    // createEditorIfNeeded registers the editor as the processor's active one; the processor is
    // told before the editor is freed, so it is left holding no editor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    EXPECT_NE (dynamic_cast<VorlenFXEditor*> (editor.get()), nullptr);
    EXPECT_EQ (processor.getActiveEditor(), editor.get());
    processor.editorBeingDeleted (editor.get());
    editor.reset();
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}

TEST_F (EditorTest, ASecondEditorReopensAtTheLastSizeWithoutRewritingTheScale)
{
    {
        // Scoped so the first editor is destroyed, and its last size stored, before the stored
        // bounds are read. 1032 × 396 is 1.2 times the design and lies within the limits.
        VorlenFXEditor first (processor);
        first.setSize (1032, 396);
    }
    EXPECT_FLOAT_EQ (processor.editorBounds.width, 1032.0f);
    EXPECT_FLOAT_EQ (processor.editorBounds.height, 396.0f);

    const auto reference = UIScale::referenceHeight;
    // Set to a known value so the test can show that the second editor leaves it alone and only
    // changes the current height.
    UIScale::referenceHeight = 330.0f;
    VorlenFXEditor second (processor);
    EXPECT_EQ (second.getWidth(), 1032);
    EXPECT_EQ (second.getHeight(), 396);
    EXPECT_FLOAT_EQ (UIScale::referenceHeight, 330.0f) << "the scale record stays as it was left (opened first at " << reference << ")";
    EXPECT_FLOAT_EQ (UIScale::currentHeight, 396.0f);
}

// A stored size that no longer fits the design's limits, or is no size at
// all, is not reused: the window opens by the screen rule and stores that.
TEST_F (EditorTest, AStoredSizeOutsideTheLimitsIsIgnored)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();
    // Each case fails differently: a NaN width, an infinite height, a size below 688 × 264, one
    // above 1290 × 495, an overflowing height, and negative values.
    const PluginProcessor::EditorBounds unusable[] = {
        { true, nan, 330.0f },
        { true, 860.0f, infinity },
        { true, 100.0f, 50.0f },
        { true, 5000.0f, 2000.0f },
        { true, 860.0f, 1.0e30f },
        { true, -860.0f, -330.0f },
    };

    const auto width = openingWidth (860.0f);
    for (const auto& stored : unusable)
    {
        SCOPED_TRACE (juce::String (stored.width) + " x " + juce::String (stored.height));
        processor.editorBounds = stored;
        VorlenFXEditor editor (processor);
        EXPECT_EQ (editor.getWidth(), (int) width);
        EXPECT_EQ (editor.getHeight(), (int) (width * 330.0f / 860.0f));
        // After each case the unusable record has been overwritten with the finite size opened by
        // the screen rule.
        EXPECT_TRUE (std::isfinite (processor.editorBounds.width));
        EXPECT_FLOAT_EQ (processor.editorBounds.height, (float) (int) (width * 330.0f / 860.0f));
    }
}

// Sizes a host may force, down to nothing: the layout keeps every bound
// non-negative, painting works, and the size is remembered as given.
TEST_F (EditorTest, OddSizesLayOutAndPaintWithoutFault)
{
    VorlenFXEditor editor (processor);
    // Sizes far outside the constrainer's limits, set straight on the component; the stored size
    // is expected to match each one exactly, including 0 × 0.
    const juce::Point<int> sizes[] = { { 0, 0 }, { 1, 1 }, { 5000, 20 }, { 20, 5000 }, { 860, 330 } };
    for (auto size : sizes)
    {
        SCOPED_TRACE (size.toString());
        editor.setSize (size.x, size.y);
        // A tick runs the timer's work at each size, so it is checked along with the layout.
        editor.timerCallback();
        for (auto* child : editor.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0);
            EXPECT_GE (child->getHeight(), 0);
        }
        // No image is made for a size with a zero side.
        if (size.x > 0 && size.y > 0)
        {
            juce::Image image (juce::Image::ARGB, size.x, size.y, true);
            juce::Graphics g (image);
            editor.paintEntireComponent (g, true);
            // The top-right pixel must be fully opaque, so the background covers the whole width
            // even at 5000 × 20.
            EXPECT_EQ (image.getPixelAt (size.x - 1, 0).getAlpha(), 0xff);
        }
        EXPECT_FLOAT_EQ (processor.editorBounds.width, (float) size.x);
        EXPECT_FLOAT_EQ (processor.editorBounds.height, (float) size.y);
    }
}

TEST_F (EditorTest, TwoPagesShowTheSelectorAndTheStoredPage)
{
    {
        // Scoped so this editor is gone, and page index 1 stored, before the reopened editor reads
        // it.
        auto editor = openTwoPageEditor();
        auto& selector = editor->getPageSelector();
        EXPECT_TRUE (selector.isVisible());
        ASSERT_EQ (selector.getButtons().size(), 2u);
        EXPECT_TRUE (selector.getButtons()[0]->getToggleState());
        EXPECT_TRUE (design->pageOne->isVisible());
        EXPECT_FALSE (design->pageTwo->isVisible());
        EXPECT_GT (selector.getHeight(), 0);
        // The selector sits right under the header, and the page starts at the selector's bottom,
        // within one pixel of rounding.
        EXPECT_EQ (selector.getY(), editor->getHeader().getBottom());
        EXPECT_NEAR (design->pageOne->getY(), selector.getBottom(), 1);

        clickOn (*selector.getButtons()[1]);
        EXPECT_FALSE (design->pageOne->isVisible());
        EXPECT_TRUE (design->pageTwo->isVisible());
        EXPECT_EQ (processor.editorPageIndex, 1);
    }

    auto reopened = openTwoPageEditor();
    EXPECT_TRUE (design->pageTwo->isVisible());
    EXPECT_FALSE (design->pageOne->isVisible());
    EXPECT_TRUE (reopened->getPageSelector().getButtons()[1]->getToggleState());
}

// The product's one page gets the whole height below the header, and no
// selector; a stored page this design does not have shows the first page.
TEST_F (EditorTest, AStoredPageOutsideTheListShowsTheFirst)
{
    // 7 and -1 are out of range for any design here, and 1 is out of range for the product's
    // single page.
    for (const auto stored : { 7, -1, 1 })
    {
        SCOPED_TRACE (stored);
        processor.editorPageIndex = stored;
        VorlenFXEditor editor (processor);
        auto* page = editor.getDesign().pages.at (0);
        EXPECT_TRUE (page->isVisible());
        EXPECT_FALSE (editor.getPageSelector().isVisible());
        // With no selector the page runs from the header's bottom to the editor's bottom.
        EXPECT_EQ (page->getY(), editor.getHeader().getHeight());
        EXPECT_NEAR (page->getBottom(), editor.getHeight(), 1);
    }

    // With two pages the index 7 is still out of range, so page ONE and its button are chosen.
    processor.editorPageIndex = 7;
    auto editor = openTwoPageEditor();
    EXPECT_TRUE (design->pageOne->isVisible());
    EXPECT_FALSE (design->pageTwo->isVisible());
    EXPECT_TRUE (editor->getPageSelector().getButtons()[0]->getToggleState());
}

TEST_F (EditorTest, BuildsOneContainerPerDescribedParameterThatTheBuilderMakes)
{
    auto editor = openTwoPageEditor();
    const auto& containers = editor->getContainers();
    EXPECT_EQ (containers.size(), 6u) << "every described control but the one with a negative code";
    EXPECT_EQ (editor->getContainer (List::SequencerLength), nullptr);
    // Each container reports to the editor that built it, as its delegate.
    for (const auto& [index, container] : containers)
        EXPECT_EQ (container->delegate, editor.get()) << index;

    // DryWet sits in section "Second", so it takes that section's colour.
    EXPECT_EQ (editor->getContainer (List::DryWet)->accentColour.getARGB(), 0xffff6759u) << "the colour of the section it landed in";
    EXPECT_EQ (editor->getDesign().controls.at (List::SequencerAmount).colour, 0xff00b8f8u);
}

// The rules are evaluated on the timer, not in the listener: a watched
// change shows on the next tick, and the switch rules are asked of the
// design once, so the marks the listener sets are the ones the timer sees.
TEST_F (EditorTest, RulesFollowTheirParameterOnTheNextTick)
{
    // Set before opening, so the rules' first state comes from construction rather than from a
    // tick.
    setPlainValue (processor, "SequencerSnap", 0.0f);
    auto editor = openTwoPageEditor();
    auto* amount = editor->getContainer (List::SequencerAmount);
    auto* randomness = editor->getContainer (List::SequencerRandomness);
    auto* smooth = editor->getContainer (List::SequencerSmoothSize);

    EXPECT_TRUE (amount->dimmed);
    EXPECT_TRUE (randomness->isVisible());
    EXPECT_FALSE (smooth->isVisible());

    // The listener only marks the watching rules; the containers stay as they were until the timer
    // runs.
    setPlainValue (processor, "SequencerSnap", 1.0f);
    EXPECT_TRUE (amount->dimmed) << "nothing is evaluated in the listener";
    EXPECT_TRUE (randomness->isVisible());

    editor->timerCallback();
    EXPECT_FALSE (amount->dimmed);
    EXPECT_FALSE (randomness->isVisible());
    EXPECT_TRUE (smooth->isVisible());
    // One request across construction and the tick: the editor keeps the rules it got, so the
    // marks land on the same rule objects.
    EXPECT_EQ (design->switchRuleRequests, 1);

    // A change of a parameter no rule watches marks nothing.
    setPlainValue (processor, "DryWet", 10.0f);
    // DryWet is watched by neither rule, so neither dirty flag is set.
    EXPECT_FALSE (editor->getRules().getDimRules().front()->dirty.load());
    EXPECT_FALSE (editor->getRules().getSwitchRules().front()->dirty.load());
}

// Automation arrives on the audio thread while the message thread ticks;
// whatever the interleaving, the tick after the last change shows it.
TEST_F (EditorTest, RuleValuesFromAnotherThreadLandOnTheTick)
{
    auto editor = openTwoPageEditor();
    std::atomic<bool> done { false };
    // The thread flips snap 2000 times, ends on 1, then sets done; meanwhile the message thread
    // ticks as fast as it can, so any order of marking and ticking can occur.
    std::thread automation ([this, &done]
                            {
                                for (int i = 0; i < 2000; ++i)
                                    setPlainValue (processor, "SequencerSnap", (float) (i % 2));
                                setPlainValue (processor, "SequencerSnap", 1.0f);
                                done = true; });
    while (! done)
        editor->timerCallback();
    automation.join();

    // One tick after the join must show the final value 1: Amount not dimmed, Smooth shown in
    // Randomness' place.
    editor->timerCallback();
    EXPECT_FALSE (editor->getContainer (List::SequencerAmount)->dimmed);
    EXPECT_TRUE (editor->getContainer (List::SequencerSmoothSize)->isVisible());
    EXPECT_FALSE (editor->getContainer (List::SequencerRandomness)->isVisible());
}

TEST_F (EditorTest, TheTimerRunsAtTheDesignsRateAndNotAtAllBelowOne)
{
    auto ticking = openTwoPageEditor (60);
    EXPECT_TRUE (ticking->isTimerRunning());
    // 60 per second gives 1000 / 60 = 16.67, truncated to 16 ms.
    EXPECT_EQ (ticking->getTimerInterval(), 16);
    ticking.reset();

    auto still = openTwoPageEditor (0);
    EXPECT_FALSE (still->isTimerRunning());
}

// Once closed, the editor hears nothing: parameter changes after its end
// (also from the audio thread) reach no listener of it, and one closed from
// a message callback while its timer ran leaves nothing behind.
TEST_F (EditorTest, ClosingStopsListeningAndTicking)
{
    // Deleted from inside a message callback, which deliverPendingMessages then runs.
    auto* editor = new VorlenFXEditor (processor);
    juce::MessageManager::callAsync ([editor]
                                     { delete editor; });
    deliverPendingMessages();

    // Changes made after the editor is gone, on another thread; they must reach nothing of it.
    std::thread automation ([this]
                            {
                                for (int i = 0; i < 100; ++i)
                                {
                                    setPlainValue (processor, "SequencerSnap", (float) (i % 2));
                                    setPlainValue (processor, "EffectType", (float) (i % 11));
                                } });
    automation.join();
    deliverPendingMessages();
    EXPECT_FALSE (processor.getKernel().editorOpen.load());

    // Two editors in a row on the same processor.
    for (int i = 0; i < 2; ++i)
    {
        VorlenFXEditor again (processor);
        again.timerCallback();
    }
}

// Windows opened and closed while the host automates from its own thread:
// no change may reach an editor before its fields exist or after they are
// gone (the sanitizer builds see the difference).
TEST_F (EditorTest, OpeningAndClosingWhileTheHostAutomates)
{
    std::atomic<bool> stop { false };
    // The thread keeps changing four parameters until stop is set, so editors are built and
    // destroyed while changes arrive.
    std::thread automation ([this, &stop]
                            {
                                for (int i = 0; ! stop; ++i)
                                {
                                    setPlainValue (processor, "EffectType", (float) (i % 11));
                                    setPlainValue (processor, "SecondaryParameterTwo", (float) (i % 3) * 0.5f);
                                    setPlainValue (processor, "SequencerLength", (float) (1 + i % 16));
                                    setPlainValue (processor, "SequencerSnap", (float) (i % 2));
                                } });
    // Each editor is destroyed at the end of its loop pass, so there are 20 opens and 20 closes.
    for (int i = 0; i < 20; ++i)
    {
        auto editor = std::make_unique<VorlenFXEditor> (processor);
        editor->timerCallback();
    }
    stop = true;
    automation.join();
    EXPECT_FALSE (processor.getKernel().editorOpen.load());
}

TEST_F (EditorTest, TheValueEditorOpensOnlyForHostParameters)
{
    auto editor = openTwoPageEditor();
    auto& overlay = editor->getControlEditor();
    EXPECT_FALSE (overlay.isVisible());

    // The Reset entry has no host parameter; a request without a parameter
    // names nothing.
    editor->openControlEditor ({ ControlEditorRequest ("Reset", parameterNamed (processor, "Reset")), ControlEditorRequest ("none", nullptr) });
    EXPECT_FALSE (overlay.isVisible());

    auto* reset = editor->getContainer (List::Reset);
    // A right click on the Reset container, which has no host parameter.
    reset->mouseDown (pressAt (*reset, { 2.0f, 2.0f }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_FALSE (overlay.isVisible()) << "a right click on an interface-only control opens nothing";

    auto* amount = editor->getContainer (List::SequencerAmount);
    // A right click at Amount's centre opens the overlay with a single request bound to Amount's
    // host parameter.
    amount->mouseDown (pressAt (*amount, amount->getLocalBounds().getCentre().toFloat(), juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE (overlay.isVisible());
    ASSERT_EQ (overlay.getBoundRequests().size(), 1u);
    EXPECT_EQ (overlay.getBoundRequests()[0].first, processor.getParameterTree().getParameter ("SequencerAmount"));
    // A higher child index paints later, so the overlay is drawn over both the page and the
    // header's browser.
    EXPECT_GT (editor->getIndexOfChildComponent (&overlay), editor->getIndexOfChildComponent (design->pageOne.get())) << "in front of the page";
    EXPECT_GT (editor->getIndexOfChildComponent (&overlay), editor->getIndexOfChildComponent (&editor->getHeader().getBrowser()));
}

TEST_F (EditorTest, UndoAndRedoFollowTheProcessorsHistory)
{
    VorlenFXEditor editor (processor);
    editor.timerCallback();
    auto& header = editor.getHeader();
    // The history is cleared and a tick follows, so the buttons show an empty history before the
    // edit.
    processor.getUndoManager().clearUndoHistory();
    editor.timerCallback();
    EXPECT_FALSE (header.getUndoButton().isEnabled());

    const auto before = plainValue (processor, "DryWet");
    HostParameterEdit edit (&processor.getParameterTree());
    // An edit written through HostParameterEdit enters the processor's undo history, so the next
    // tick enables Undo but not Redo.
    edit.writeOnce (processor.getParameterTree().getParameter ("DryWet"), 25.0f);
    editor.timerCallback();
    EXPECT_TRUE (header.getUndoButton().isEnabled());
    EXPECT_FALSE (header.getRedoButton().isEnabled());

    // JUCE's triggerClick delivers the click through the message queue, so messages are delivered
    // before the value is read.
    header.getUndoButton().triggerClick();
    deliverPendingMessages();
    EXPECT_FLOAT_EQ (plainValue (processor, "DryWet"), before);
    editor.timerCallback();
    EXPECT_TRUE (header.getRedoButton().isEnabled());

    // Redo through the header actions takes effect at once; no tick is needed to see the value.
    editor.getHeaderActions().redo();
    EXPECT_FLOAT_EQ (plainValue (processor, "DryWet"), 25.0f);
}

TEST_F (EditorTest, SavingUnderALowerCaseNameSelectsThePresetUpperCased)
{
    VorlenFXEditor editor (processor);
    auto* manager = processor.getPresetManager();
    ASSERT_NE (manager, nullptr);

    // A lower-case name is stored upper-cased, and the saved preset becomes both the selected and
    // the current one.
    const auto saved = editor.getHeaderActions().savePresetAs ("my sweep", {});
    ASSERT_TRUE (saved.succeeded) << saved.reason;
    ASSERT_NE (manager->getSelectedPreset(), nullptr);
    EXPECT_EQ (manager->getSelectedPreset()->name, "MY SWEEP");
    EXPECT_EQ (manager->getCurrentPreset(), manager->getSelectedPreset());

    const auto listed = editor.getHeader().getBrowser().getPresetModel().getNumRows();
    // A name that climbs out of the folder is refused, and the browser's row count is left
    // unchanged.
    const auto refused = editor.getHeaderActions().savePresetAs ("../escape", {});
    EXPECT_FALSE (refused.succeeded);
    EXPECT_EQ (editor.getHeader().getBrowser().getPresetModel().getNumRows(), listed) << "the list stays as it was";

    // Deleting the selected preset removes exactly one row.
    ASSERT_TRUE (editor.getHeaderActions().deletePreset (manager->getSelectedPreset()).succeeded);
    EXPECT_EQ (editor.getHeader().getBrowser().getPresetModel().getNumRows(), listed - 1);

    // A list changed behind the editor's back is rebuilt on the next tick.
    ASSERT_TRUE (manager->savePresetAs ("elsewhere", {}));
    manager->listChanged = true;
    editor.timerCallback();
    EXPECT_FALSE (manager->listChanged.load());
    EXPECT_EQ (editor.getHeader().getBrowser().getPresetModel().getNumRows(), listed);
}

TEST_F (EditorTest, PresetsWhoseFilesVanishedLeaveNoDeletedPresetInTheLists)
{
    VorlenFXEditor editor (processor);
    auto* manager = processor.getPresetManager();
    ASSERT_NE (manager, nullptr);

    // Three presets saved through the editor; their names are stored upper-cased, hence the filter
    // on "VANISHING".
    for (const auto* name : { "vanishing one", "vanishing two", "staying" })
        ASSERT_TRUE (editor.getHeaderActions().savePresetAs (name, {}).succeeded);

    std::vector<Preset*> gone;

    for (auto* preset : manager->getPresets())
        if (preset->name.startsWith ("VANISHING"))
            gone.push_back (preset);

    ASSERT_EQ (gone.size(), 2u);

    // Both files go between listing and loading; the load is asked for one.
    for (auto* preset : gone)
        ASSERT_TRUE (juce::File (preset->path).deleteFile());

    // Only one of the two vanished presets is loaded; after that, no browser row may point at a
    // preset the manager no longer lists.
    editor.getHeaderActions().loadPreset (gone.front());

    const auto live = manager->getPresets();
    // Rows are checked by pointer against the manager's current list, not by name.
    const auto isLive = [&live] (const PresetObject* object)
    { return std::find (live.begin(), live.end(), object) != live.end(); };

    for (const auto* row : editor.getHeader().getBrowser().getPresetModel().getRows())
        EXPECT_TRUE (isLive (row)) << "a row holds a deleted preset";

    // Walking the header's list reads every row it holds (the sanitized run
    // reports any that was freed).
    for (int step = 0; step < 4; ++step)
        editor.getHeader().selectNextPreset();

    // Choosing the first directory rebuilds the list; neither vanished preset may appear in it.
    editor.getHeader().directorySelected (manager->getDirectories().front());

    for (auto* preset : manager->getPresets())
        EXPECT_FALSE (preset->name.startsWith ("VANISHING"));

    // The preset that kept its file must still be listed and still be deletable through the
    // editor.
    auto* staying = [&]() -> Preset*
    {
        for (auto* preset : manager->getPresets())
            if (preset->name == "STAYING")
                return preset;
        return nullptr;
    }();
    ASSERT_NE (staying, nullptr);
    EXPECT_TRUE (editor.getHeaderActions().deletePreset (staying).succeeded);
}
