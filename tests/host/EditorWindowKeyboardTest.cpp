// The editor embedded by the framework's own VST3 hosting (the host's
// window holds the plug-in's view in an XEmbed component), driven with real
// X input (XTest) as a user drives it, on the bare test display where the
// host itself keeps the keyboard focus on its window, and under a window
// manager that focuses windows on clicks: a value typed into the value
// editor must set its parameter and close the box, knob after knob, and the
// first click on a folder after the preset browser opens selects it.
//
// Needs an X display with the XTEST extension, and openbox: CTest runs these
// under the Xvfb its fixture starts.

#include "EditorSpots.h"
#include "Eventually.h"
#include "HostedPlugin.h"
#include "ImageDifference.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include "DisplayInputFixture.h"
#include "OtherApplicationWindow.h"
#include "WindowManagerSession.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
using namespace EditorSpots;

enum class Desktop
{
    bare,
    windowManager
};

class EditorWindowKeyboardTest : public DisplayInputFixture<testing::TestWithParam<Desktop>>
{
protected:
    void SetUp() override
    {
        DisplayInputFixture::SetUp();

        if (HasFatalFailure())
            return;

        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();

        if (GetParam() == Desktop::windowManager)
        {
            windowManager = std::make_unique<WindowManagerSession> (input);
            ASSERT_EQ (windowManager->getStartError(), "");
        }

        window.reset (plugin->createEditorIfNeeded());
        ASSERT_NE (window, nullptr);
        window->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        window->setTopLeftPosition (hostPlace);
        window->setVisible (true);
        // A window manager may first show the window where it chose and
        // move it to the host's place only later: a click in between is
        // replayed to wherever the pointer then is, outside the window.
        ASSERT_TRUE (waitFor ([&]
                              { return showsTheEditor() && screenArea().getPosition() == hostPlace; }))
            << "the editor did not draw into the host's window at its place";

        // The host has the keyboard, as a host's window the user works in.
        XSetInputFocus (input, hostWindow(), RevertToParent, CurrentTime);
        XSync (input, False);

        ASSERT_TRUE (waitFor ([&]
                              { return XTestInput::isInside (input, XTestInput::focusedWindow (input), hostWindow()); }))
            << "the host's window never got the keyboard focus";
    }

    void TearDown() override
    {
        window.reset();
        pumpPending();
        windowManager.reset();
    }

    static bool waitFor (std::function<bool()> condition) { return pumpUntil (condition); }

    ::Window hostWindow() const { return (::Window) window->getPeer()->getNativeHandle(); }

    // The window's area on the screen, read from the server: a window
    // manager's frame moves it from where the host placed it.
    juce::Rectangle<int> screenArea() const
    {
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates (input, hostWindow(), DefaultRootWindow (input), 0, 0, &x, &y, &child);
        return { x, y, window->getWidth(), window->getHeight() };
    }

    juce::Rectangle<int> part (juce::Rectangle<float> fractions) const { return partOf (screenArea(), fractions); }

    double shareOf (juce::Colour colour) const { return display->colourShare (screenArea(), colour); }

    juce::Image grabList() const { return display->grab (part (presetList)); }

    // How much of the preset list's place differs from before: near 0 where
    // it shows what it showed.
    double listChangedSince (const juce::Image& before) const
    {
        return ImageDifference (grabList(), before, 24).getChangedShare();
    }

    // A folder's row in the open browser is filled with the accent colour.
    bool showsSelected (juce::Rectangle<float> row) const
    {
        return display->colourShare (part (row), accent, accentTolerance) > 0.5;
    }

    bool showsTheEditor() const { return shareOf (pageBackground) > 0.05; }
    bool showsTheValueBox() const { return shareOf (valueBox) > 0.02; }
    // The value editor's field drawn with its focus outline.
    bool showsTheValueFieldFocused() const { return display->colourShare (part (valueText), accent, accentTolerance) > 0.05; }

    // The plug-in's own window: the deepest one under the editor's middle,
    // inside the host's.
    ::Window pluginWindow() const
    {
        const auto middle = screenArea().getCentre();
        const auto window = XTestInput::windowAt (input, middle.x, middle.y);
        return window != hostWindow() && XTestInput::isInside (input, window, hostWindow()) ? window : None;
    }

    bool pluginHasFocus() const
    {
        const auto plugin = pluginWindow();
        return plugin != None && XTestInput::isInside (input, XTestInput::focusedWindow (input), plugin);
    }

    void click (Spot spot, unsigned int button = 1)
    {
        const auto point = pointIn (screenArea(), spot);
        XTestInput::click (input, point.x, point.y, button);
    }

    // Undecorated, the window itself stands there, frame or not.
    static constexpr juce::Point<int> hostPlace { 40, 40 };

    HostedPlugin plugin;
    std::unique_ptr<WindowManagerSession> windowManager;
    std::unique_ptr<juce::AudioProcessorEditor> window;
};

std::string describe (const testing::TestParamInfo<Desktop>& info)
{
    return info.param == Desktop::bare ? "OnTheBareDisplay" : "UnderAWindowManager";
}

struct ValueCase
{
    const char* parameter;
    EditorSpots::Spot knob;
    const char* typed;
};

const ValueCase valueCases[] = {
    { "SequencerLength", lengthKnob, "7" },
    { "SequencerAmount", amountKnob, "40" },
    { "SequencerSmoothSize", smoothKnob, "25" },
    { "SequencerLength", lengthKnob, "12" },
    { "SequencerAmount", amountKnob, "75" },
    { "SequencerSmoothSize", smoothKnob, "50" },
};

TEST_P (EditorWindowKeyboardTest, AValueTypedIntoTheValueEditorSetsItsParameterAndClosesTheBox)
{
    for (const auto& valueCase : valueCases)
    {
        SCOPED_TRACE (std::string (valueCase.parameter) + " typed " + valueCase.typed);
        auto* parameter = plugin.findParameter (valueCase.parameter);
        ASSERT_NE (parameter, nullptr);
        const auto expected = parameter->getValueForText (valueCase.typed);
        ASSERT_GT (std::abs (parameter->getValue() - expected), 0.001f) << "the case must change the value";

        click (valueCase.knob, 3);
        ASSERT_TRUE (waitFor ([&]
                              { return showsTheValueBox(); }))
            << "a right click on the knob showed no value editor";
        ASSERT_TRUE (waitFor ([&]
                              { return pluginHasFocus(); }))
            << "the value editor shows, but the plug-in's window (0x" << std::hex << pluginWindow()
            << ") did not take the keyboard: the X focus is on 0x" << XTestInput::focusedWindow (input);

        ASSERT_TRUE (XTestInput::type (input, valueCase.typed));
        ASSERT_TRUE (XTestInput::pressKey (input, XK_Return));
        EXPECT_TRUE (waitFor ([&]
                              { return std::abs (parameter->getValue() - expected) < 0.001f; }))
            << "the parameter is " << parameter->getCurrentValueAsText() << ", not " << valueCase.typed;
        EXPECT_TRUE (waitFor ([&]
                              { return ! showsTheValueBox(); }))
            << "the value editor stays open after Return";

        if (HasFailure())
            return;
    }
}

// Every opening of the browser starts with its search field focused; the
// click that follows at once on another folder must not be lost to it.
TEST_P (EditorWindowKeyboardTest, TheFirstClickOnAFolderAfterTheBrowserOpensSelectsIt)
{
    for (int opening = 0; opening < 6; ++opening)
    {
        SCOPED_TRACE ("opening " + std::to_string (opening + 1));
        const auto lowPass = opening % 2 == 0;
        const auto row = lowPass ? lowPassFolderRow : allFolderRow;
        const auto closed = grabList();
        click (presetName);
        ASSERT_TRUE (waitFor ([&]
                              { return listChangedSince (closed) > 0.3; }))
            << "the preset browser did not open";
        ASSERT_FALSE (showsSelected (row)) << "the folder shows selected before the click: the case checks nothing";

        click (lowPass ? lowPassFolder : allFolder);
        EXPECT_TRUE (waitFor ([&]
                              { return showsSelected (row); }))
            << "the first click on " << (lowPass ? "A. LOW PASS" : "ALL") << " did not select it";

        const auto selected = grabList();
        click (browserDone);
        ASSERT_TRUE (waitFor ([&]
                              { return listChangedSince (selected) > 0.3; }))
            << "the preset browser did not close";

        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P (EditorWindowKeyboard, EditorWindowKeyboardTest, testing::Values (Desktop::bare, Desktop::windowManager), describe);

// With a field open, the user goes to another application with the window
// manager's Alt+Tab, the pointer still over the editor: the keyboard is the
// other application's from then on, whether or not the user typed into the
// field first. The framework's hosting focuses the plug-in's window with no
// time whenever the plug-in asks for the focus, so an editor that asked
// would take the keyboard from the other application for good.
class EditorWindowLeftForAnotherApplicationTest : public EditorWindowKeyboardTest
{
};

TEST_P (EditorWindowLeftForAnotherApplicationTest, AltTabFromAnOpenFieldLeavesTheKeyboardWithTheOtherApplication)
{
    const auto area = screenArea();
    const OtherApplicationWindow other (input, { area.getRight() + 40, area.getY(), 200, 200 });
    ASSERT_TRUE (waitFor ([&]
                          { return other.isViewable(); }));

    enum class Field
    {
        none,
        justOpened,
        typedInto
    };

    for (const auto field : { Field::none, Field::justOpened, Field::typedInto })
    {
        SCOPED_TRACE (field == Field::none ? "with no field open" : field == Field::justOpened ? "with the field just opened"
                                                                                               : "after typing into the field");

        // The user works in the host's window, and opens the value editor.
        // The window manager, whose switcher moves on from the window it
        // took for the focused one, has seen the click too.
        click (sequencerTitle);
        ASSERT_TRUE (waitFor ([&]
                              { return ! showsTheValueBox() && XTestInput::isInside (input, XTestInput::focusedWindow (input), hostWindow())
                                       && windowManager->activeWindow() == hostWindow(); }))
            << "a click into the host's window did not focus it";

        if (field != Field::none)
        {
            click (lengthKnob, 3);
            ASSERT_TRUE (waitFor ([&]
                                  { return showsTheValueBox() && showsTheValueFieldFocused() && pluginHasFocus(); }))
                << "the value editor did not show with its field focused and the keyboard";
        }

        if (field == Field::typedInto)
        {
            const auto shown = display->grab (part (valueText));
            ASSERT_TRUE (XTestInput::type (input, "4"));
            ASSERT_TRUE (waitFor ([&]
                                  { return ImageDifference (display->grab (part (valueText)), shown, 24).getChangedShare() > 0.05; }))
                << "the typed key did not reach the field";
        }

        // The host has handled all that came of the click and the typing
        // (the framework's hosting focuses its embedded window with no time
        // whenever its embedding component gains the focus): what it does
        // after Alt+Tab is its answer to the switch.
        XTestInput::syncWith (input, []
                              { pumpPending(); });
        ASSERT_TRUE (windowManager->switchToNextWindow()) << "the window manager showed no window switcher for Alt+Tab";
        ASSERT_TRUE (waitFor ([&]
                              { return XTestInput::focusedWindow (input) == other.get(); }))
            << "the keyboard never reached the other application's window (0x" << std::hex << other.get() << "): the X focus is on 0x"
            << XTestInput::focusedWindow (input) << " (the host's window is 0x" << hostWindow() << ", the plug-in's 0x" << pluginWindow()
            << "), the window manager's active window 0x" << windowManager->activeWindow();

        // The plug-in heard of the loss (its field no longer shows focused),
        // and the host has handled whatever that made the plug-in ask.
        EXPECT_TRUE (waitFor ([&]
                              { return ! showsTheValueFieldFocused() || XTestInput::focusedWindow (input) != other.get(); }));

        for (int round = 0; round < 4; ++round)
            XTestInput::syncWith (input, []
                                  { pumpPending(); });

        EXPECT_EQ (XTestInput::focusedWindow (input), other.get())
            << "the keyboard came back from the other application: the X focus is on 0x" << std::hex << XTestInput::focusedWindow (input)
            << " (the host's window is 0x" << hostWindow() << ", the plug-in's 0x" << pluginWindow() << ")";
        EXPECT_FALSE (showsTheValueFieldFocused()) << "the field shows focused while the keyboard is elsewhere";

        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P (EditorWindowKeyboard, EditorWindowLeftForAnotherApplicationTest, testing::Values (Desktop::windowManager), describe);
} // namespace
