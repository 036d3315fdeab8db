/*
 * Tests for the wavetable window and its container. A KitRig processor supplies two host
 * parameters and two display buffers, and TableOwner writes waves into the table buffer and raises
 * the changed flag that a container tick reads. The window tests call addWave and paint directly
 * to check where waves and stack lines land. The container tests check layout at two scales, the
 * mode toggle, how a claimed wave count is checked against the table, live values, mouse gestures,
 * host sync, configurations with nothing attached, builder wiring, and a table filled on another
 * thread.
 */
#include "ButtonPainting.h"
#include "ContainerTestSupport.h"
#include "KitRig.h"

#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/containers/kit/WavetableViewContainer.h"
#include "ui/look/UIScale.h"
#include "ui/look/kit/WavetableWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <thread>

using namespace ContainerTestSupport;
using ButtonPainting::countNear;
using ButtonPainting::pixelIs;
using ButtonPainting::ScopedScale;

namespace
{
// Entry indices into the rig; the order must match the entries that wavetableEntries returns.
enum Index
{
    positionIndex = 0,
    otherIndex = 1,
    tableIndex = 2,
    liveIndex = 3
};

// Wave k of the table starts at sample k * samplesPerWave. On a 400-wide view, sample i lands at x
// = i.
constexpr int samplesPerWave = 400;
// The tests expect the stack lines in this colour without ever setting one.
const juce::Colour accent (0xff00b8f8);

// A position and a second parameter on the ranges the mouse writes (0 .. 100
// and -100 .. 100), a display entry whose buffer carries three waves, and
// one that publishes live values of the two parameters (the engine keeps
// none for host parameters).
std::vector<KitRig::Entry> wavetableEntries()
{
    // The table display holds 3 * 400 = 1200 floats, which is room for three waves. The live
    // display holds two values: element 0 for position and element 1 for the second parameter.
    return { KitRig::parameter (positionIndex, "TablePosition", 0.0f, 100.0f, 0.0f, ParameterUnit::Percent),
             KitRig::parameter (otherIndex, "TableDetune", -100.0f, 100.0f, 0.0f),
             KitRig::display (tableIndex, "TableSamples", 3 * samplesPerWave),
             KitRig::display (liveIndex, "TableLive", 2) };
}

// The table's owner: fills the waves, then raises the changed flag.
struct TableOwner
{
    // Holds a reference, so the processor must outlive the owner.
    explicit TableOwner (KitRig::Processor& rig)
        : processor (rig)
    {
    }

    // Writes sample i of wave k at index k * 400 + i, so sample 5 of the second wave goes to index
    // 405. The count and the flag are stored only after all samples are written.
    void fill (const std::vector<std::function<float (int)>>& waves)
    {
        for (size_t k = 0; k < waves.size(); ++k)
            for (int i = 0; i < samplesPerWave; ++i)
                processor.getKernel().setUiValue (tableIndex, static_cast<int> (k) * samplesPerWave + i, waves[k](i));
        // The flag is raised after the count is stored, so a tick that sees the flag also sees
        // this count.
        waveCount = static_cast<int32_t> (waves.size());
        changed = true;
    }

    // The sample count may be smaller than the buffer; the validation test uses that to shorten
    // the table. The view keeps raw pointers to the owner's atomics, so the owner must outlive the
    // view.
    void connect (WavetableWindow& view, int sampleCount = 3 * samplesPerWave)
    {
        view.table = { processor.getKernel().getUiValueBuffer (tableIndex), sampleCount };
        view.waveCountSource = &waveCount;
        view.tableChanged = &changed;
    }

    // The three members that connect hands to the view.
    KitRig::Processor& processor;
    std::atomic<int32_t> waveCount { 0 };
    std::atomic<bool> changed { false };
};

// A constant wave draws as a level line of zero height, which makes its depth easy to measure.
std::function<float (int)> constant (float value)
{
    return [value] (int)
    { return value; };
}

// Gives `cycles` full periods over one wave. For example, sine (1, 1) at sample 100 is sin (pi /
// 2) = 1.
std::function<float (int)> sine (float amplitude, float cycles)
{
    return [=] (int i)
    { return amplitude * std::sin (2.0f * juce::MathConstants<float>::pi * cycles * static_cast<float> (i) / samplesPerWave); };
}

// Pixels of the colour at any coverage (a thin line drawn over nothing
// keeps its colour and only loses alpha).
int countTinted (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    // A pixel counts if its alpha is above 0x40 and, once its alpha is replaced by the target's,
    // it lies within 12 of the target colour.
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // Swapping the alpha lets a faint anti-aliased edge still match its colour.
            count += pixel.getAlpha() > 0x40 && ButtonPainting::isNear (pixel.withAlpha (colour.getAlpha()), colour, 12) ? 1 : 0;
        }
    return count;
}

// Nothing but the white frame: no wave and no stack inside it.
testing::AssertionResult showsFrameOnly (WavetableWindow& view)
{
    // Shrinking by 3 pixels leaves out the frame itself, so any white or accent pixel found must
    // come from a wave or the stack.
    const auto image = ButtonPainting::paint (view);
    const auto inside = view.getLocalBounds().reduced (3);
    const auto white = countTinted (image, inside, juce::Colours::white);
    const auto stack = countTinted (image, inside, accent);
    if (white == 0 && stack == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << white << " white and " << stack << " accent pixels inside the frame";
}

// Records the y of each startNewSubPath. For a stack of level lines this gives one depth per line,
// in drawing order.
std::vector<float> subPathHeights (const juce::Path& path)
{
    std::vector<float> heights;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            heights.push_back (it.y1);
    return heights;
}

// The table is connected before attachToState and the first tick, so that tick already takes the
// owner's waves. The owner must outlive the returned container.
std::unique_ptr<WavetableViewContainer> makeWavetable (KitRig::Processor& processor, TableOwner& owner, int width = 400, int height = 300)
{
    auto wavetable = std::make_unique<WavetableViewContainer> (processor.parameterAt (positionIndex), processor.parameterAt (otherIndex), "Wavetable");
    owner.connect (wavetable->getView());
    wavetable->setBounds (0, 0, width, height);
    wavetable->attachToState (processor.getParameterTree());
    tick (*wavetable);
    return wavetable;
}
} // namespace

// Waves 0.5, 1 and -1 (constants, so each wave is a level line) on a 400 x
// 200 view: where the wave at a position lies, by mode and stack size.
TEST (WavetableWindow, TheWaveAtAPositionBlendsItsTwoWavesAndSitsAtItsDepth)
{
    KitRig::Processor processor (wavetableEntries());
    TableOwner owner (processor);
    owner.fill ({ constant (0.5f), constant (1.0f), constant (-1.0f) });
    WavetableWindow view;
    owner.connect (view);
    view.setBounds (0, 0, 400, 200);

    // One addWave call per case: the mode, the table size, how many waves the stack shows, the
    // position, and the expected line height as a fraction of the view height.
    struct Case
    {
        bool threeD;
        uint64_t waveCount;
        uint64_t wavesShown;
        float position;
        float expectedY;
    };
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // In 2D a wave is centred at 0.5 with amplitude 0.45. Position 0.25 of three waves falls
    // halfway between the first two, so 0.5 and 1 blend to 0.75 and the line sits at 0.5 - 0.45 *
    // 0.75. A position of 3 stops at the last wave, -1, which gives 0.95. NaN reads as the first
    // wave, 0.5. In 3D the amplitude is 0.38 divided by the waves shown.
    for (const auto& c : std::vector<Case> {
             { false, 3, 3, 0.25f, 0.5f - 0.45f * 0.75f },
             { false, 3, 3, 0.75f, 0.5f },
             { false, 3, 3, 1.0f, 0.95f },
             { false, 3, 3, 3.0f, 0.95f },
             { false, 3, 3, nan, 0.5f - 0.45f * 0.5f },
             { true, 3, 3, 0.0f, 0.8f - 0.38f / 3.0f * 0.5f },
             { true, 3, 3, 0.5f, 0.5f - 0.38f / 3.0f },
             { true, 3, 2, 1.0f, 0.25f + 0.19f },
             { true, 1, 1, 0.7f, 0.5f - 0.38f * 0.5f },
             { true, 2, 2, 0.25f, 0.625f - 0.19f * 0.625f } })
    {
        // The fields are set directly, so no tick or table check runs between cases.
        view.threeD = c.threeD;
        view.waveCount = c.waveCount;
        view.wavesShown = c.wavesShown;
        juce::Path wave;
        view.addWave (wave, c.position);
        const auto bounds = wave.getBounds();
        // The path's top edge is the line's height, because a constant wave has no thickness.
        EXPECT_NEAR (bounds.getY(), c.expectedY * 200.0f, 1.0e-3f) << c.threeD << " " << c.waveCount << " " << c.position;
        EXPECT_NEAR (bounds.getHeight(), 0.0f, 1.0e-3f);
        EXPECT_EQ (bounds.getX(), 0.0f);
        // The wave spans the full width, 0 to 399 on a 400-wide view.
        EXPECT_FLOAT_EQ (bounds.getRight(), 399.0f);
    }

    // Sample by sample, at the points the wave fixes.
    owner.fill ({ sine (1.0f, 1.0f), sine (0.5f, 2.0f) });
    view.threeD = false;
    view.waveCount = 2;
    juce::Path wave;
    // Position 0.5 of two waves gives equal weight to each.
    view.addWave (wave, 0.5f);
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (wave); it.next();)
        points.emplace_back (it.x1, it.y1);
    // One path point per sample of a wave.
    ASSERT_EQ (points.size(), size_t (samplesPerWave));
    for (const auto i : { 0, 50, 100, 333 })
    {
        // The expected value is half of each wave at sample i. It is then mapped through the 2D
        // formula 0.5 - 0.45 * v.
        const auto v = 0.5f * sine (1.0f, 1.0f) (i) + 0.5f * sine (0.5f, 2.0f) (i);
        EXPECT_FLOAT_EQ (points[size_t (i)].x, static_cast<float> (i));
        EXPECT_NEAR (points[size_t (i)].y, (0.5f - 0.45f * v) * 200.0f, 1.0e-3f) << i;
    }
}

TEST (WavetableWindow, TheStackRunsAcrossTheTableFirstWaveLowest)
{
    KitRig::Processor processor (wavetableEntries());
    TableOwner owner (processor);
    owner.fill ({ constant (0.0f), constant (0.0f), constant (0.0f) });
    WavetableWindow view;
    owner.connect (view);
    view.setBounds (0, 0, 400, 200);
    // waveCount is set directly, with no tick. Only wavesShown changes between cases.
    view.waveCount = 3;

    // Larger y is lower on screen, so the first wave is lowest. Three lines sit at 0.8, 0.5 and
    // 0.2, two at 0.75 and 0.25, and one alone at two thirds.
    for (const auto& [shown, expected] : std::vector<std::pair<uint64_t, std::vector<float>>> {
             { 3, { 0.8f, 0.5f, 0.2f } },
             { 2, { 0.75f, 0.25f } },
             { 1, { 2.0f / 3.0f } } })
    {
        view.wavesShown = shown;
        // Drops the cached paths so the next paint rebuilds stackPath for the new wavesShown.
        view.dropPaths();
        ButtonPainting::paint (view);
        const auto heights = subPathHeights (view.stackPath);
        ASSERT_EQ (heights.size(), expected.size()) << shown;
        for (size_t k = 0; k < heights.size(); ++k)
            EXPECT_NEAR (heights[k], expected[k] * 200.0f, 1.0e-3f) << shown << " " << k;
    }
}

TEST (WavetableViewContainer, LaysOutViewSlidersAndToggleAndPaintsTheStackAtBothScales)
{
    KitRig::Processor processor (wavetableEntries());
    TableOwner owner (processor);
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        owner.fill ({ constant (0.0f), constant (0.0f), constant (0.0f) });
        auto wavetable = makeWavetable (processor, owner, static_cast<int> (400.0f * ratio), static_cast<int> (300.0f * ratio));
        // The layout is checked against spacing s. f is the inner width (width minus 2s) and e is
        // the height minus 4s. The right column is 0.11 f wide and the bottom row is 0.09 e high.
        const auto s = scaledSpacing();
        const auto f = static_cast<float> (wavetable->getWidth()) - 2.0f * s;
        const auto e = static_cast<float> (wavetable->getHeight()) - 4.0f * s;
        const auto cw = 0.11f * f;
        const auto rh = 0.09f * e;
        const auto box = [] (float x, float y, float w, float h)
        { return juce::Rectangle<int> (static_cast<int> (x), static_cast<int> (y), static_cast<int> (w), static_cast<int> (h)); };
        // The view takes the top left, down to the bottom row and across to the right column.
        EXPECT_EQ (wavetable->getView().getBounds(), box (s, 2.0f * s, f - cw, e - rh)) << ratio;
        EXPECT_EQ (wavetable->getPositionSlider().getBounds(), box (f + s - cw, 2.0f * s, cw, e - rh)) << ratio;
        EXPECT_EQ (wavetable->getOtherSlider().getBounds(), box (s, e + 2.0f * s - rh + s, f - cw, rh)) << ratio;
        // The mode button shares the bottom row with the second slider. It is inset by s / 2 and
        // is s narrower than the column.
        EXPECT_EQ (wavetable->getModeButton().getBounds(), box (s / 2.0f + f + s - cw, e + 2.0f * s - rh + s, cw - s, rh)) << ratio;
        EXPECT_TRUE (wavetable->getTitleLabel().getBounds().isEmpty());
        EXPECT_FALSE (wavetable->showTitle);
        EXPECT_EQ (wavetable->getOtherSlider().getSlider().getSliderStyle(), juce::Slider::LinearHorizontal);
        EXPECT_EQ (wavetable->getPositionSlider().getSlider().getSliderStyle(), juce::Slider::LinearVertical);
        EXPECT_EQ (wavetable->getOtherSlider().currentTitleHeight, 0.0f);
        // Under the view the slider keeps its right margin only.
        EXPECT_EQ (wavetable->getOtherSlider().getSlider().getWidth(), static_cast<int> (static_cast<float> (wavetable->getOtherSlider().getWidth()) - s)) << ratio;
        EXPECT_EQ (wavetable->getPositionSlider().getSlider().getWidth(), static_cast<int> (static_cast<float> (wavetable->getPositionSlider().getWidth()) - 2.0f * s)) << ratio;

        // The first tick took the three waves: a stack of three level lines
        // at 0.8, 0.5 and 0.2 of the height, the current wave white over the
        // lowest, and a white frame.
        auto& view = wavetable->getView();
        EXPECT_EQ (view.waveCount, 3u);
        EXPECT_EQ (view.wavesShown, 3u);
        const auto image = ButtonPainting::paint (view);
        const auto w = static_cast<float> (view.getWidth());
        const auto h = static_cast<float> (view.getHeight());
        // Position 0 puts the current wave on the lowest line at 0.8. That line shows white, and
        // the lines at 0.5 and 0.2 keep the accent.
        for (const auto level : { 0.5f, 0.2f })
            EXPECT_GT (countTinted (image, { static_cast<int> (w / 2.0f), static_cast<int> (level * h) - 1, 1, 3 }, accent), 0) << ratio << " " << level;
        EXPECT_GT (countNear (image, { static_cast<int> (w / 2.0f), static_cast<int> (0.8f * h) - 1, 1, 3 }, juce::Colours::white, 12), 0) << ratio;
        // A band between lines at 0.35 of the height must hold no accent.
        EXPECT_EQ (countTinted (image, { 4, static_cast<int> (0.35f * h), static_cast<int> (w) - 8, 4 }, accent), 0) << ratio;
        // The wide tolerance of 140 accepts the anti-aliased frame pixel at the left edge.
        EXPECT_GT (countNear (image, { 0, static_cast<int> (h / 3.0f), 1, 1 }, juce::Colours::white, 140), 0) << ratio << " frame";
        // The toggle starts on, matching the 3D stack painted above.
        EXPECT_EQ (wavetable->getModeButton().getToggleState(), true);
    }
}

TEST (WavetableViewContainer, TheToggleSwitchesTo2DAndTheNextTickRereadsTheTable)
{
    KitRig::Processor processor (wavetableEntries());
    TableOwner owner (processor);
    owner.fill ({ constant (0.0f), constant (0.5f) });
    auto wavetable = makeWavetable (processor, owner);
    auto& view = wavetable->getView();
    std::atomic<bool> mirrored { true };
    // The toggle mirrors its state into this atomic as well as into the view.
    wavetable->threeDTarget = &mirrored;
    EXPECT_EQ (view.waveCount, 2u);
    // The first tick inside makeWavetable has already cleared the flag that fill raised.
    EXPECT_FALSE (owner.changed.load());

    // Clicking switches to 2D and raises the owner's flag, so the next tick reads the table again.
    // That tick clears the flag.
    clickOn (wavetable->getModeButton());
    EXPECT_FALSE (view.threeD);
    EXPECT_FALSE (mirrored.load());
    EXPECT_TRUE (owner.changed.load());
    tick (*wavetable);
    EXPECT_FALSE (owner.changed.load());

    // 2D: one white wave at the middle, no stack.
    const auto image = ButtonPainting::paint (view);
    EXPECT_EQ (countTinted (image, view.getLocalBounds().reduced (3), accent), 0);
    EXPECT_GT (countNear (image, { view.getWidth() / 2, view.getHeight() / 2 - 1, 1, 3 }, juce::Colours::white, 12), 0);

    clickOn (wavetable->getModeButton());
    EXPECT_TRUE (view.threeD);
    EXPECT_TRUE (mirrored.load());
}

// What the owner claims against what its table holds (three waves).
TEST (WavetableViewContainer, AChangedTableShowsOnlyTheWavesItHolds)
{
    KitRig::Processor processor (wavetableEntries());
    TableOwner owner (processor);
    owner.fill ({ constant (0.0f), constant (0.0f), constant (0.0f) });
    auto wavetable = makeWavetable (processor, owner);
    auto& view = wavetable->getView();

    // The claimed count is kept between 1 and the whole waves in the sample count. 10 claimed with
    // 1200 samples gives 3, zero or a negative count gives 1, 1000 samples hold only 2 waves, and
    // 399 samples still report 1.
    for (const auto& [claimed, sampleCount, expectedCount, expectedShown] : std::vector<std::tuple<int32_t, int, uint64_t, uint64_t>> {
             { 3, 1200, 3, 3 },
             { 10, 1200, 3, 3 },
             { 0, 1200, 1, 1 },
             { -4, 1200, 1, 1 },
             { 3, 1000, 2, 2 },
             { 3, 399, 1, 1 } })
    {
        // Reconnecting sets the table's sample count for this case only.
        owner.connect (view, sampleCount);
        owner.waveCount = claimed;
        owner.changed = true;
        // Painting first builds both paths, so the test can see that the tick drops them.
        ButtonPainting::paint (view);
        tick (*wavetable);
        EXPECT_FALSE (owner.changed.load());
        EXPECT_EQ (view.waveCount, expectedCount) << claimed << " " << sampleCount;
        EXPECT_EQ (view.wavesShown, expectedShown) << claimed << " " << sampleCount;
        EXPECT_TRUE (view.stackPath.isEmpty());
        EXPECT_TRUE (view.wavePath.isEmpty());
    }

    // More waves than the stack shows.
    view.maxWavesShown = 2;
    owner.connect (view);
    owner.waveCount = 3;
    owner.changed = true;
    tick (*wavetable);
    EXPECT_EQ (view.waveCount, 3u);
    EXPECT_EQ (view.wavesShown, 2u);

    // A table shorter than one wave draws the frame alone.
    owner.connect (view, 399);
    owner.changed = true;
    tick (*wavetable);
    EXPECT_TRUE (showsFrameOnly (view));
}

TEST (WavetableViewContainer, LiveValuesRedrawTheWaveOrTheWholeDisplayOnTheNextTick)
{
    KitRig::Processor processor (wavetableEntries());
    TableOwner owner (processor);
    owner.fill ({ constant (0.0f), constant (1.0f), constant (0.0f) });
    auto wavetable = makeWavetable (processor, owner);
    auto& view = wavetable->getView();

    // Host parameters carry no live values in this engine.
    EXPECT_EQ (view.positionLive.values, nullptr);
    EXPECT_EQ (view.otherLive.values, nullptr);

    auto& kernel = processor.getKernel();
    const auto* live = kernel.getUiValueBuffer (liveIndex);
    // Both sources read single values from the live display: position from element 0 and the
    // second parameter from element 1.
    view.positionLive = { live, 1 };
    view.otherLive = { live + 1, 1 };

    ButtonPainting::paint (view);
    // A new live position drops only the wave path; the stack does not depend on position.
    kernel.setUiValue (liveIndex, 0, 0.5f);
    tick (*wavetable);
    EXPECT_EQ (view.position, 0.5f);
    EXPECT_TRUE (view.wavePath.isEmpty());
    EXPECT_FALSE (view.stackPath.isEmpty()) << "the stack stays";
    ButtonPainting::paint (view);
    // Position 0.5 of three waves is exactly the middle wave, value 1, at depth 0.5 with amplitude
    // 0.38 / 3.
    EXPECT_NEAR (view.wavePath.getBounds().getY(), (0.5f - 0.38f / 3.0f) * static_cast<float> (view.getHeight()), 1.0e-3f);

    // A new value of the second parameter drops both paths.
    kernel.setUiValue (liveIndex, 1, 0.25f);
    tick (*wavetable);
    EXPECT_EQ (view.otherValue, 0.25f);
    EXPECT_TRUE (view.stackPath.isEmpty());
    EXPECT_TRUE (view.wavePath.isEmpty());

    // Unchanged, not a number, or past the end of the table.
    for (const auto& [value, expected] : std::vector<std::pair<float, float>> {
             { 0.5f, 0.5f },
             { std::numeric_limits<float>::quiet_NaN(), 0.5f },
             { std::numeric_limits<float>::infinity(), 0.5f },
             { 7.0f, 1.0f },
             { -2.0f, 0.0f } })
    {
        ButtonPainting::paint (view);
        kernel.setUiValue (liveIndex, 0, value);
        tick (*wavetable);
        EXPECT_EQ (view.position, expected) << value;
        EXPECT_EQ (view.wavePath.isEmpty(), expected != 0.5f) << value;
        kernel.setUiValue (liveIndex, 0, 0.5f);
        tick (*wavetable);
    }
}

TEST (WavetableViewContainer, DraggingOnTheViewWritesBothParametersInOneGestureAndUndoStep)
{
    KitRig::Processor processor (wavetableEntries());
    TableOwner owner (processor);
    auto wavetable = makeWavetable (processor, owner);
    auto& view = wavetable->getView();
    // Clearing history makes the single undo below revert exactly this drag.
    processor.getUndoManager().clearUndoHistory();
    HostReport report (processor);

    const auto w = static_cast<float> (view.getWidth());
    const auto h = static_cast<float> (view.getHeight());
    dragFromTo (view, { 10.0f, 20.0f }, { 150.0f, 60.0f });
    // The vertical axis writes position as (1 - y / h) * 100, with the top at 100. The horizontal
    // axis writes the second parameter as x * 200 / w - 100, so x = 0 gives -100.
    EXPECT_NEAR (processor.plainValue (positionIndex), (1.0f - 60.0f / h) * 100.0f, 0.01f);
    EXPECT_NEAR (processor.plainValue (otherIndex), 150.0f * 200.0f / w - 100.0f, 0.01f);
    // One begin and one end for each of the two parameters.
    EXPECT_EQ (report.begins, 2);
    EXPECT_EQ (report.ends, 2);

    // One undo step restores both parameters to their defaults.
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_EQ (processor.plainValue (positionIndex), 0.0f);
    EXPECT_EQ (processor.plainValue (otherIndex), 0.0f);

    // Past the edges the values stop at their ranges.
    dragFromTo (view, { 10.0f, 20.0f }, { 2.0f * w, -h });
    EXPECT_EQ (processor.plainValue (positionIndex), 100.0f);
    EXPECT_EQ (processor.plainValue (otherIndex), 100.0f);

    // The right button writes nothing; on the container it asks for both
    // values in the value editor, position first.
    RecordingDelegate editor;
    wavetable->delegate = &editor;
    // A fresh report, so it counts only the right-button events below.
    const HostReport rightOnly (processor);
    const auto right = juce::ModifierKeys::rightButtonModifier;
    view.mouseDown (pressAt (view, { 50.0f, 50.0f }, right));
    view.mouseDrag (mouseEvent (view, { 90.0f, 90.0f }, right, { 50.0f, 50.0f }, true));
    // Only the container's right press reaches the editor: one request holding two entries,
    // position first.
    wavetable->mouseDown (pressAt (*wavetable, { 50.0f, 50.0f }, right));
    EXPECT_EQ (rightOnly.changes, 0);
    ASSERT_EQ (editor.received.size(), 1u);
    ASSERT_EQ (editor.received[0].size(), 2u);
    EXPECT_EQ (editor.received[0][0].name, "TABLE POSITION");
    EXPECT_EQ (editor.received[0][0].parameter, processor.parameterAt (positionIndex));
    EXPECT_EQ (editor.received[0][1].name, "TABLE DETUNE");
}

TEST (WavetableViewContainer, HostChangesMoveTheSlidersAndColourAndDimmingReachEveryPart)
{
    KitRig::Processor processor (wavetableEntries());
    TableOwner owner (processor);
    auto wavetable = makeWavetable (processor, owner);

    processor.setPlain (positionIndex, 75.0f);
    processor.setPlain (otherIndex, -50.0f);
    // Host changes reach the sliders only after pending messages are delivered and a tick runs.
    deliverPendingMessages();
    tick (*wavetable);
    EXPECT_NEAR (wavetable->getPositionSlider().getSlider().getValue(), 75.0, 0.01);
    EXPECT_NEAR (wavetable->getOtherSlider().getSlider().getValue(), -50.0, 0.01);

    const juce::Colour green (0xff54bd61);
    // The accent colour reaches the view and both slider looks.
    wavetable->setAccentColour (green);
    EXPECT_EQ (wavetable->getView().colour, green);
    EXPECT_EQ (wavetable->getPositionSlider().look.accent, green);
    EXPECT_EQ (wavetable->getOtherSlider().look.accent, green);

    wavetable->setDimmed (true);
    EXPECT_TRUE (wavetable->getView().dimmed);
    EXPECT_TRUE (wavetable->getPositionSlider().look.dimmed);
    EXPECT_TRUE (wavetable->getOtherSlider().look.dimmed);
    // A tick after dimming leaves no repaint pending.
    tick (*wavetable);
    EXPECT_FALSE (wavetable->needsRepaint);
}

TEST (WavetableViewContainer, WithoutTableFlagsOrParametersItDrawsTheEmptyLookAndWritesNothing)
{
    KitRig::Processor processor (wavetableEntries());
    HostReport report (processor);

    // No table, count or changed flag: ticks, toggles and paints are safe.
    WavetableViewContainer bare (processor.parameterAt (positionIndex), processor.parameterAt (otherIndex), "");
    bare.setBounds (0, 0, 300, 200);
    bare.attachToState (processor.getParameterTree());
    tick (bare);
    clickOn (bare.getModeButton());
    tick (bare);
    auto& view = bare.getView();
    EXPECT_TRUE (showsFrameOnly (view));

    // A changed flag with no count source: one wave at most.
    std::atomic<bool> changed { true };
    // A changed flag with nothing behind it gives a count of 1, the lower bound.
    view.tableChanged = &changed;
    tick (bare);
    EXPECT_EQ (view.waveCount, 1u);

    // No parameters at all, zero-sized bounds.
    WavetableViewContainer empty (nullptr, nullptr, "Empty");
    empty.attachToState (processor.getParameterTree());
    RecordingDelegate editor;
    empty.delegate = &editor;
    for (const auto& bounds : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 20, 8), juce::Rectangle<int> (0, 0, 300, 200) })
    {
        empty.setBounds (bounds);
        tick (empty);
        ButtonPainting::paint (empty);
        dragFromTo (empty.getView(), { 1.0f, 1.0f }, { 5.0f, 5.0f });
    }
    empty.mouseDown (pressAt (empty, { 10.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier));
    // With no parameters the right press sends no request, and the report across the whole test
    // shows no change.
    EXPECT_TRUE (editor.received.empty());
    EXPECT_EQ (report.changes, 0);
}

TEST (WavetableViewContainer, BuilderMakesItFromCode26WithTheFirstExtraParameter)
{
    KitRig::Processor processor (wavetableEntries());
    ContainerBuilder builder;

    // The position entry binds vertically and the first extra entry binds horizontally.
    auto built = builder.build (processor.entry (positionIndex), "Table", ContainerBuilder::wavetable, { processor.entry (otherIndex) }, {}, {});
    auto* wavetable = dynamic_cast<WavetableViewContainer*> (built.get());
    ASSERT_NE (wavetable, nullptr);
    EXPECT_EQ (wavetable->parameter, processor.entry (positionIndex));
    // The container asks for timer ticks, which carry table and live updates.
    EXPECT_TRUE (wavetable->needsTimerRefresh);
    wavetable->setBounds (0, 0, 300, 200);
    wavetable->attachToState (processor.getParameterTree());
    // The host parameters are bound only by attachToState, looked up by the entries' names.
    EXPECT_EQ (wavetable->getView().verticalHostParameter, processor.getParameterTree().getParameter ("TablePosition"));
    EXPECT_EQ (wavetable->getView().horizontalHostParameter, processor.getParameterTree().getParameter ("TableDetune"));

    // Without an extra entry the builder returns null.
    EXPECT_EQ (builder.build (processor.entry (positionIndex), "Table", ContainerBuilder::wavetable, {}, {}, {}), nullptr);

    // Display entries are the wrong kind: the container binds nothing there.
    auto wrongKind = builder.build (processor.entry (tableIndex), "", ContainerBuilder::wavetable, { processor.entry (liveIndex) }, {}, {});
    ASSERT_NE (dynamic_cast<WavetableViewContainer*> (wrongKind.get()), nullptr);
    EXPECT_EQ (wrongKind->parameter, nullptr);
    wrongKind->attachToState (processor.getParameterTree());
    EXPECT_EQ (dynamic_cast<WavetableViewContainer*> (wrongKind.get())->getView().verticalHostParameter, nullptr);
}

// The engine fills the table and raises the flag on its own thread while the
// editor ticks and paints; the last table it raised is the one shown.
TEST (WavetableViewContainer, ATableFilledOnAnotherThreadIsTakenWhole)
{
    KitRig::Processor processor (wavetableEntries());
    TableOwner owner (processor);
    auto wavetable = makeWavetable (processor, owner);
    auto& view = wavetable->getView();
    view.threeD = false;

    std::atomic<bool> done { false };
    // The engine thread refills the table 40 times with two waves whose first level cycles through
    // 0, 0.1 and 0.2, then ends with three waves at 0.5.
    std::thread engine ([&]
                        {
                            for (int round = 0; round < 40; ++round)
                                owner.fill ({ constant (0.1f * static_cast<float> (round % 3)), constant (0.0f) });
                            owner.fill ({ constant (0.5f), constant (0.5f), constant (0.5f) });
                            done = true; });
    // The main thread keeps ticking and painting while the engine fills.
    while (! done.load())
    {
        tick (*wavetable);
        ButtonPainting::paint (view);
    }
    engine.join();
    // The last fill may land after the loop's final tick, so one more tick takes it.
    tick (*wavetable);
    EXPECT_EQ (view.waveCount, 3u);
    ButtonPainting::paint (view);
    // In 2D at position 0 the first wave, 0.5, sits at 0.5 - 0.45 * 0.5 of the height.
    EXPECT_NEAR (view.wavePath.getBounds().getY(), (0.5f - 0.45f * 0.5f) * static_cast<float> (view.getHeight()), 1.0e-3f);
}
