/*
 * Checks that ContainerBuilder maps each code from 0 to 32 to its container type, over a KitRig
 * processor that has four host parameters and one display entry. The everyCode table drives a loop
 * that builds every code twice. The first build gets three extras, three labels and two colours,
 * and the second gets none of them. Each result is checked by a dynamic_cast predicate and then
 * passed to exercise, which attaches, sizes, ticks and paints it into an offscreen image. A second
 * test passes codes outside the range and swaps display and host entries, and requires that no
 * exception escapes.
 */
#include "KitRig.h"

#include "ui/containers/CurveSequencerContainer.h"
#include "ui/containers/KnobContainer.h"
#include "ui/containers/MutableContainer.h"
#include "ui/containers/OnOffContainer.h"
#include "ui/containers/PeakMeterContainer.h"
#include "ui/containers/RadioContainer.h"
#include "ui/containers/SimpleButtonContainer.h"
#include "ui/containers/SliderContainer.h"
#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/containers/kit/ADSRContainer.h"
#include "ui/containers/kit/BitFlagsGroupContainer.h"
#include "ui/containers/kit/CompressorViewContainer.h"
#include "ui/containers/kit/DoubleCompressorViewContainer.h"
#include "ui/containers/kit/DoubleFilterContainer.h"
#include "ui/containers/kit/DoubleSliderContainer.h"
#include "ui/containers/kit/DropdownListContainer.h"
#include "ui/containers/kit/FilterContainer.h"
#include "ui/containers/kit/FireflyViewContainer.h"
#include "ui/containers/kit/GranulizerViewContainer.h"
#include "ui/containers/kit/LEDContainer.h"
#include "ui/containers/kit/MultiOscilloscopeContainer.h"
#include "ui/containers/kit/MultibandCompressorContainer.h"
#include "ui/containers/kit/OnOffGroupContainer.h"
#include "ui/containers/kit/PhaserViewContainer.h"
#include "ui/containers/kit/SampleViewContainer.h"
#include "ui/containers/kit/SimpleCurveContainer.h"
#include "ui/containers/kit/StepSequencerContainer.h"
#include "ui/containers/kit/TableWaveshaperViewContainer.h"
#include "ui/containers/kit/TimeStopXYControlContainer.h"
#include "ui/containers/kit/WaveformKnobContainer.h"
#include "ui/containers/kit/WaveshaperViewContainer.h"
#include "ui/containers/kit/WavetableViewContainer.h"
#include "ui/containers/kit/XYControlContainer.h"
#include "ui/containers/kit/XYMidiContainer.h"
#include "ui/look/kit/XYControlView.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
// Host parameters 0..3 and a display entry with several live values: enough
// for every code's extra parameters.
enum : int
{
    // These values are also the indices passed to processor.entry, so their order must match the
    // order of the entries in kitEntries.
    mainIndex,
    firstExtra,
    secondExtra,
    thirdExtra,
    liveIndex
};

// Gives the processor its entries. The second extra has the OffOn unit, so codes that bind a
// switch get a parameter of that kind, and the display entry serves the codes whose row sets
// mainIsDisplay.
std::vector<KitRig::Entry> kitEntries()
{
    return { KitRig::parameter (mainIndex, "Main", 0.0f, 1.0f, 0.5f),
             KitRig::parameter (firstExtra, "First", 0.0f, 1.0f, 0.25f),
             KitRig::parameter (secondExtra, "Second", 0.0f, 1.0f, 0.0f, ParameterUnit::OffOn),
             KitRig::parameter (thirdExtra, "Third", 0.0f, 1.0f, 0.75f),
             KitRig::display (liveIndex, "Live", 8) };
}

// The predicate is true when the container's dynamic type is Type or a class derived from it,
// because that is the rule dynamic_cast follows.
template <typename Type>
std::function<bool (UIContainer*)> is()
{
    return [] (UIContainer* c)
    { return dynamic_cast<Type*> (c) != nullptr; };
}

// What a code builds from a full description, and whether it builds
// anything when its extra parameters are left out.
struct CodeRow
{
    // The integer passed to ContainerBuilder::build as the control's code.
    int32_t code;
    // True for codes 14, 15, 17, 18, 25 and 29 to 32, whose main parameter is the display entry
    // liveIndex rather than the host parameter mainIndex.
    bool mainIsDisplay;
    std::function<bool (UIContainer*)> isExpected;
    // When false, the build with no extras, labels or colours must return null.
    bool buildsWithoutExtras;
};

// One row per code, from 0 to 32 in order. The test asserts exactly 33 rows, so adding a code
// needs a new row here and a new count there.
std::vector<CodeRow> everyCode()
{
    return {
        { 0, false, is<SliderContainer>(), true },
        { 1, false, is<DoubleSliderContainer>(), false },
        { 2, false, is<KnobContainer>(), true },
        { 3, false, is<WaveformKnobContainer>(), true },
        { 4, false, is<OnOffContainer>(), true },
        { 5, false, is<OnOffGroupContainer>(), true },
        { 6, false, is<BitFlagsGroupContainer>(), true },
        { 7, false, is<SimpleButtonContainer>(), true },
        { 8, false, is<XYControlContainer<XYControlView>>(), false },
        { 9, false, is<TimeStopXYControlContainer>(), false },
        { 10, false, is<XYMidiContainer>(), false },
        { 11, false, is<FilterContainer>(), false },
        { 12, false, is<DoubleFilterContainer>(), true },
        { 13, false, is<RadioContainer>(), true },
        { 14, true, is<PeakMeterContainer>(), true },
        { 15, true, is<LEDContainer>(), true },
        { 16, false, is<DropdownListContainer>(), true },
        { 17, true, is<MultiOscilloscopeContainer>(), true },
        { 18, true, is<GranulizerViewContainer>(), true },
        { 19, false, is<StepSequencerContainer>(), true },
        { 20, false, is<CurveSequencerContainer>(), true },
        { 21, false, is<WaveshaperViewContainer>(), true },
        { 22, false, is<PhaserViewContainer>(), false },
        { 23, false, is<MutableContainer>(), true },
        { 24, false, is<ADSRContainer>(), true },
        { 25, true, is<FireflyViewContainer>(), true },
        { 26, false, is<WavetableViewContainer>(), false },
        { 27, false, is<TableWaveshaperViewContainer>(), false },
        { 28, false, is<SimpleCurveContainer>(), true },
        { 29, true, is<CompressorViewContainer>(), false },
        { 30, true, is<MultibandCompressorContainer>(), true },
        { 31, true, is<DoubleCompressorViewContainer>(), false },
        { 32, true, is<SampleViewContainer>(), true },
    };
}

// Attaching, ticking and painting a built control must not fault whatever
// it was given.
void exercise (UIContainer& container, KitRig::Processor& processor)
{
    // Binds the container to the host tree before it is sized and drawn, in the same order the
    // other tests use.
    container.attachToState (processor.getParameterTree());
    container.setBounds (0, 0, 240, 160);
    // Unlike the tick helper used in the other tests, this calls refreshDisplay whether or not the
    // container asks for timer refreshes, so every code runs its refresh path.
    container.applyPendingRepaint();
    container.refreshDisplay();
    // The last argument clears the 240 by 160 image, so painting starts from transparent pixels;
    // the size matches the bounds set above.
    juce::Image image (juce::Image::ARGB, 240, 160, true);
    juce::Graphics g (image);
    // Passing false means the component's alpha level is honoured while painting.
    container.paintEntireComponent (g, false);
}
} // namespace

// Every code of the vocabulary, from a full description and from one that
// leaves out the extra parameters: the control, or null where the control
// reads an extra parameter it was not given; never an exception.
TEST (ContainerBuilderKitCodes, EveryCodeBuildsItsControlOrNullWithoutTheExtrasItReads)
{
    // The extras are passed to every code in this same order (first, second, third), whether or
    // not that code reads them.
    KitRig::Processor processor (kitEntries());
    ContainerBuilder builder;
    const std::vector<ParameterBase*> extras { processor.entry (firstExtra), processor.entry (secondExtra), processor.entry (thirdExtra) };

    const auto rows = everyCode();
    // This is ASSERT rather than EXPECT, so a table that has drifted from 33 codes stops the test
    // before the loop runs.
    ASSERT_EQ (rows.size(), 33u);
    for (const auto& row : rows)
    {
        // Adds the code to every failure message raised inside this iteration.
        SCOPED_TRACE (row.code);
        auto* main = processor.entry (row.mainIsDisplay ? liveIndex : mainIndex);

        std::unique_ptr<UIContainer> full;
        ASSERT_NO_THROW (full = builder.build (main, "Kit", row.code, extras, { "Style", "B", "C" }, { 0xffff0000u, 0xff00ff00u }));
        // The test stops the iteration here on null, because exercise dereferences the container.
        ASSERT_NE (full, nullptr);
        EXPECT_TRUE (row.isExpected (full.get()));
        exercise (*full, processor);

        std::unique_ptr<UIContainer> bare;
        // The bare build passes empty extras, labels and colours, so each code shows whether it
        // needs any of them to build.
        ASSERT_NO_THROW (bare = builder.build (main, "Kit", row.code, {}, {}, {}));
        // Compares the null-or-not outcome with the row. For example, code 1
        // (DoubleSliderContainer) must come back null and code 0 (SliderContainer) must not.
        EXPECT_EQ (bare != nullptr, row.buildsWithoutExtras);
        if (bare != nullptr)
            exercise (*bare, processor);
    }
}

// Codes just past each end of 0 to 32 and the int32_t extremes must build nothing. Every code
// given the wrong kind of main entry and display entries as all three extras may build or not, but
// must not throw.
TEST (ContainerBuilderKitCodes, CodesOutsideTheVocabularyAndWrongKindsOfParameters)
{
    KitRig::Processor processor (kitEntries());
    ContainerBuilder builder;

    // Covers the neighbours of the range, -1, 33 and 34, along with far values and both int32_t
    // limits. The streamed code names the failing value.
    for (int32_t code : { -1, 33, 34, 1000, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max() })
        EXPECT_EQ (builder.build (processor.entry (mainIndex), "X", code, {}, {}, {}), nullptr) << code;

    // A display entry where host parameters belong (and the reverse) gives
    // null typed pointers and a control that draws its default look.
    auto* live = processor.entry (liveIndex);
    for (const auto& row : everyCode())
    {
        SCOPED_TRACE (row.code);
        // Swaps the main entry: codes that expect the display entry get the host parameter, and
        // all other codes get the display entry.
        auto* wrongMain = row.mainIsDisplay ? processor.entry (mainIndex) : live;
        std::unique_ptr<UIContainer> built;
        // Passes one label and no colours. Only the absence of an exception is required, so a null
        // result is acceptable here.
        ASSERT_NO_THROW (built = builder.build (wrongMain, "X", row.code, { live, live, live }, { "S" }, {}));
        if (built != nullptr)
            exercise (*built, processor);
    }

    // The XY-MIDI pad without its hold parameter has no hold button.
    auto pad = builder.build (processor.entry (mainIndex), "Pad", ContainerBuilder::xyMidi, { processor.entry (firstExtra) }, {}, {});
    // The pad is still built with a single extra, while the table expects code 10 with no extras
    // at all to give null.
    ASSERT_NE (dynamic_cast<XYMidiContainer*> (pad.get()), nullptr);
}
