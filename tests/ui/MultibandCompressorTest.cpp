/*
 * Checks the multiband compressor's band views and their container by building them over a test
 * rig's processor, parameter tree and kernel. The views are painted into images and their pixels
 * are compared, and the mouse handlers are called directly. HostReport and the undo manager
 * confirm that a drag forms complete edits. makeMultiband gives each test a container that is laid
 * out, attached and ticked once. lowBandView then pins the low band's thresholds and size so that
 * expected pixel rows follow from simple arithmetic. Tests change parameters on rig.processor and
 * then repaint or tick to see the effect.
 */
#include "KitCompressorPainting.h"
#include "KitCompressorRig.h"

#include "ui/containers/ContainerLayout.h"
#include "ui/containers/kit/MultibandCompressorContainer.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"
#include "ui/look/kit/MultibandCompressorBandView.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

using namespace ContainerTestSupport;
using namespace KitCompressorPainting;
using ButtonPainting::ScopedScale;
using KitCompressorRig::bandRatio;
using KitCompressorRig::bandThreshold;
using KitCompressorRig::Rig;

namespace
{
// withRatios chooses whether the extras include the ratio parameters, which the container reports
// as hasRatios. levels chooses which live-value entry the display reads. The container is attached
// to the tree and then ticked once, so tests start from a refreshed state.
std::unique_ptr<MultibandCompressorContainer> makeMultiband (Rig& rig, bool withRatios = true, int levels = KitCompressorRig::bandLevels)
{
    auto multiband = std::make_unique<MultibandCompressorContainer> (KitCompressorRig::displayAt (rig.processor, levels),
                                                                     KitCompressorRig::bandExtras (rig.processor, withRatios),
                                                                     "Bands");
    multiband->setBounds (0, 0, 300, 330);
    multiband->attachToState (rig.tree);
    tick (*multiband);
    return multiband;
}

// The low band's view at a fixed size, thresholds at -10 and -50 dB: a
// level m lies at y = -5 m on a 300-pixel view.
MultibandCompressorBandView& lowBandView (MultibandCompressorContainer& multiband, Rig& rig, int width = 120, int height = 300)
{
    // On the 300-pixel view, -10 dB lands at y = 50 and -50 dB at y = 250. The pixel rows checked
    // in the tests below rest on these two numbers.
    rig.processor.setPlain (bandThreshold (0, true), -10.0f);
    rig.processor.setPlain (bandThreshold (0, false), -50.0f);
    auto& view = multiband.getBand (0).getView();
    view.setBounds (0, 0, width, height);
    return view;
}

// Keeps the order of the drag targets, so tests can compare the result with an expected vector by
// plain equality.
std::vector<juce::RangedAudioParameter*> targetsOf (const MultibandCompressorBandView& view)
{
    std::vector<juce::RangedAudioParameter*> targets;
    for (const auto& target : view.drag.targets)
        targets.push_back (target.parameter);
    return targets;
}

// How much white a column holds around a threshold line: the region
// colours have no red, so red is the line's alone.
float whiteInColumn (const juce::Image& image, int x, int fromY, int toY)
{
    // A fully opaque white pixel adds 1, so a crisp one-pixel line sums to 1. The total therefore
    // approximates the line's width in pixels.
    float sum = 0.0f;
    for (int y = fromY; y <= toY; ++y)
        sum += image.getPixelAt (x, y).getFloatRed() * image.getPixelAt (x, y).getFloatAlpha();
    return sum;
}
} // namespace

// gainToProportion maps -60 to 0 dB linearly onto 0 to 1 and clamps outside that range: -30 gives
// 0.5, +6 gives 1, and -90 gives 0. NaN also gives 0.
TEST (MultibandCompressorBandView, DerivesItsColoursFromTheAccentAtConstruction)
{
    MultibandCompressorBandView view;
    EXPECT_EQ (view.upperRegionColour, juce::Colour (0, 131, 177));
    EXPECT_EQ (view.lowerRegionColour, juce::Colour (72, 204, 250));
    EXPECT_EQ (view.bypassedMeterColour, juce::Colour (170, 161, 159));
    EXPECT_EQ (view.meterColour, UIColours::green);
    for (const auto& [level, proportion] : std::vector<std::pair<float, float>> { { 0.0f, 1.0f }, { -30.0f, 0.5f }, { -60.0f, 0.0f }, { 6.0f, 1.0f }, { -90.0f, 0.0f }, { std::numeric_limits<float>::quiet_NaN(), 0.0f } })
        EXPECT_EQ (view.gainToProportion (level), proportion) << level;
}

TEST (MultibandCompressorBandView, ShadesTheRegionsBeyondTheThresholdsAndDrawsTheLevelsAtBothScales)
{
    Rig rig;
    auto multiband = makeMultiband (rig);
    auto& band = multiband->getBand (0);
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        // Scaling both the view and the UI keeps each level at the same fraction of the height, so
        // one set of fractions serves both passes.
        const auto h = 300.0f * ratio;
        auto& view = lowBandView (*multiband, rig, static_cast<int> (120.0f * ratio), static_cast<int> (h));
        // The first value is the peak and the second the bar. With h = 300, the bar's top is at y
        // = 150, the row at 0.7h = 210 lies inside the bar, and 0.4h = 120 lies above it. The peak
        // mark sits near 0.1h = 30.
        view.bandLevels = { -6.0f, -30.0f };
        auto image = ButtonPainting::paint (view);
        const auto centre = 60.0f * ratio;

        // Above -10 dB the darker accent, below -50 dB the lighter one, both
        // at 0.4; nothing in between away from the bar.
        EXPECT_TRUE (ButtonPainting::pixelIs (image, { 10.0f, h / 12.0f }, view.upperRegionColour.withAlpha (0.4f), 4)) << ratio;
        EXPECT_TRUE (ButtonPainting::pixelIs (image, { 10.0f, h * 0.92f }, view.lowerRegionColour.withAlpha (0.4f), 4)) << ratio;
        EXPECT_EQ (alphaAt (image, { 10.0f, h / 2.0f }), 0) << ratio;
        EXPECT_TRUE (lineNear (image, { 10.0f, h / 6.0f }, UIColours::white, 1, 0x60)) << ratio;
        EXPECT_TRUE (lineNear (image, { 10.0f, h * 5.0f / 6.0f }, UIColours::white, 1, 0x60)) << ratio;

        // The bar up to -30 dB, 8 line widths wide; the peak mark at -6 dB.
        const auto halfBar = 4.0f * scaledLineWidth();
        EXPECT_TRUE (ButtonPainting::pixelIs (image, { centre, h * 0.7f }, UIColours::green)) << ratio;
        EXPECT_TRUE (ButtonPainting::pixelIs (image, { centre + halfBar - 1.0f, h * 0.7f }, UIColours::green)) << ratio;
        EXPECT_FALSE (ButtonPainting::pixelIs (image, { centre + halfBar + 1.0f, h * 0.7f }, UIColours::green)) << ratio;
        EXPECT_EQ (alphaAt (image, { centre, h * 0.4f }), 0) << ratio;
        EXPECT_TRUE (ButtonPainting::pixelIs (image, { centre, h * 0.1f + scaledLineWidth() }, UIColours::orange)) << ratio;

        // Muted regions fade to 0.1; a bypassed band greys its bar and halves
        // its peak mark.
        band.muted = true;
        band.bypassed = true;
        image = ButtonPainting::paint (view);
        // An alpha of 26 is the muted 0.1 of 255, which is 25.5.
        EXPECT_NEAR (alphaAt (image, { 10.0f, h / 12.0f }), 26, 2) << ratio;
        // The expected 141 below is the half-alpha peak mark composited over the muted region:
        // 127.5 + 25.5 × 0.5 ≈ 140.
        EXPECT_TRUE (ButtonPainting::pixelIs (image, { centre, h * 0.7f }, view.bypassedMeterColour)) << ratio;
        // (Half alpha over the muted region's tenth.)
        EXPECT_NEAR (alphaAt (image, { centre, h * 0.1f + scaledLineWidth() }), 141, 4) << ratio;
        // The second pass of the loop reuses the same band, so its flags must be back at their
        // defaults before the next checks.
        band.muted = band.bypassed = false;

        // Dimmed: no levels, and the threshold lines at half alpha.
        view.dimmed = true;
        image = ButtonPainting::paint (view);
        EXPECT_EQ (alphaAt (image, { centre, h * 0.7f }), 0) << ratio;
        // The last argument here is stricter than the 0x60 used earlier, which separates a
        // half-alpha line from a full one.
        EXPECT_FALSE (lineNear (image, { 10.0f, h * 5.0f / 6.0f }, UIColours::white, 1, 0x90)) << ratio;
        view.dimmed = false;

        // The regions follow their switches.
        band.sectionsShown = { false, true };
        // Hiding the upper section clears only the region above -10 dB. Turning regionsOn off
        // below then clears the lower one too.
        image = ButtonPainting::paint (view);
        EXPECT_EQ (alphaAt (image, { 10.0f, h / 12.0f }), 0) << ratio;
        EXPECT_GT (alphaAt (image, { 10.0f, h * 0.92f }), 0) << ratio;
        band.regionsOn = false;
        image = ButtonPainting::paint (view);
        EXPECT_EQ (alphaAt (image, { 10.0f, h * 0.92f }), 0) << ratio;
        band.regionsOn = true;
        band.sectionsShown = { true, true };
    }
}

// Rows 44 to 56 frame the upper threshold line at y = 50, so the white sum measures that line's
// width alone.
TEST (MultibandCompressorBandView, AHoveredThresholdLineDoublesItsWidth)
{
    Rig rig;
    auto multiband = makeMultiband (rig);
    auto& view = lowBandView (*multiband, rig);
    const auto plain = whiteInColumn (ButtonPainting::paint (view), 10, 44, 56);
    EXPECT_NEAR (plain, scaledLineWidth(), 0.1f);

    // -12 dB lies within 3 dB of the upper threshold.
    view.mouseMove (mouseEvent (view, { 10.0f, 60.0f }, {}, { 10.0f, 60.0f }));
    EXPECT_TRUE (view.upperHovered);
    EXPECT_FALSE (view.lowerHovered);
    EXPECT_NEAR (whiteInColumn (ButtonPainting::paint (view), 10, 44, 56), 2.0f * scaledLineWidth(), 0.1f);
    // Not while dimmed.
    view.dimmed = true;
    // When dimmed, the line is drawn at half alpha and at its normal width even while hovered, so
    // the sum falls to half a width.
    EXPECT_NEAR (whiteInColumn (ButtonPainting::paint (view), 10, 44, 56), 0.5f * scaledLineWidth(), 0.1f);
    view.dimmed = false;

    // y = 240 is -48 dB, within 3 dB of the -50 dB line.
    view.mouseMove (mouseEvent (view, { 10.0f, 240.0f }, {}, { 10.0f, 240.0f }));
    EXPECT_FALSE (view.upperHovered);
    EXPECT_TRUE (view.lowerHovered);
    // y = 150 is -30 dB, 20 dB from either line, yet both count as hovered, just as a press there
    // takes both.
    view.mouseMove (mouseEvent (view, { 10.0f, 150.0f }, {}, { 10.0f, 150.0f }));
    EXPECT_TRUE (view.upperHovered);
    EXPECT_TRUE (view.lowerHovered);
    // Leaving the view clears both flags, whatever the position in the exit event.
    view.mouseExit (mouseEvent (view, { 10.0f, 400.0f }, {}, { 10.0f, 400.0f }));
    EXPECT_FALSE (view.upperHovered);
    EXPECT_FALSE (view.lowerHovered);
}

TEST (MultibandCompressorBandView, RatioLinesFadeAsOneOverTheirNumberAndNeedRatioParameters)
{
    Rig rig;
    auto withRatios = makeMultiband (rig, true);
    auto withoutRatios = makeMultiband (rig, false);
    rig.processor.setPlain (bandRatio (0, true), 2.0f);
    rig.processor.setPlain (bandRatio (0, false), 2.0f);

    // The ratio lines of a band region: the upper one at 50 px, so ratio 2
    // puts the first line at 25 px and the second on the top edge.
    const auto lineAt = [] (const juce::Image& image, int y)
    { return image.getPixelAt (10, y) != image.getPixelAt (10, 35); };
    // The parameters share one rig. The ratios are set on the processor for both containers, but
    // only the one built with ratios binds them.
    for (auto* multiband : { withRatios.get(), withoutRatios.get() })
    {
        auto& band = multiband->getBand (0);
        auto& view = lowBandView (*multiband, rig);
        EXPECT_FALSE (lineAt (ButtonPainting::paint (view), 25));
        band.showRatioLines = true;
        const auto image = ButtonPainting::paint (view);
        // Lines are drawn only when the band has ratio parameters bound, even with showRatioLines
        // on. Rows 24 and 25 are both accepted to allow for rounding.
        const auto bound = band.hasRatios;
        EXPECT_EQ (lineAt (image, 25) || lineAt (image, 24), bound);
        // Below the lower threshold (250 px) the first line lies half way
        // to the bottom.
        EXPECT_EQ (image.getPixelAt (10, 275) != image.getPixelAt (10, 285) || image.getPixelAt (10, 274) != image.getPixelAt (10, 285), bound);
    }

    // Ratio 1: the first line on the region's edge, the rest outside it.
    auto& view = lowBandView (*withRatios, rig);
    // With a ratio of 1, the first line falls on the threshold at y = 50, so the region's interior
    // keeps its background.
    rig.processor.setPlain (bandRatio (0, true), 1.0f);
    const auto image = ButtonPainting::paint (view);
    // Rows 2 to 47 leave out the top edge and the threshold line's own width.
    for (int y = 2; y < 48; ++y)
        EXPECT_EQ (image.getPixelAt (10, y), image.getPixelAt (10, 35)) << y;
}

TEST (MultibandCompressorBandView, APressTakesTheNearestThresholdOrBothAndOneDragIsOneEdit)
{
    Rig rig;
    auto multiband = makeMultiband (rig);
    auto& view = lowBandView (*multiband, rig);
    auto* upper = rig.tree.getParameter ("LowUpperThreshold");
    auto* lower = rig.tree.getParameter ("LowLowerThreshold");

    struct Press
    {
        float y; // level -y / 5 dB
        std::vector<juce::RangedAudioParameter*> targets;
    };
    // A press within 3 dB (15 px) of one threshold takes that line alone, and anywhere farther
    // between the lines takes both. For example, 65 px (-13 dB) is exactly 3 dB from -10 and takes
    // the upper line only. 67.5 px (-13.5 dB) takes both. 235 px (-47 dB) takes the lower line
    // only.
    const std::vector<Press> presses { { 25.0f, { upper } }, { 65.0f, { upper } }, { 67.5f, { upper, lower } }, { 150.0f, { upper, lower } }, { 232.5f, { upper, lower } }, { 235.0f, { lower } }, { 290.0f, { lower } } };
    for (const auto& press : presses)
    {
        view.mouseDown (mouseEvent (view, { 10.0f, press.y }, juce::ModifierKeys::leftButtonModifier, { 10.0f, press.y }));
        EXPECT_EQ (targetsOf (view), press.targets) << press.y;
        view.mouseUp (mouseEvent (view, { 10.0f, press.y }, {}, { 10.0f, press.y }));
        // Releasing the mouse empties the drag targets, so a press never inherits targets from the
        // one before it.
        EXPECT_TRUE (view.drag.targets.empty());
    }

    struct Drag
    {
        // from and to are view rows in pixels, and the two after values are the expected
        // thresholds in dB.
        float from, to, upperAfter, lowerAfter;
    };
    // Both move together from between them; one dragged past the other
    // takes it along, and the two end equal.
    const Drag drags[] = { { 150.0f, 120.0f, -4.0f, -44.0f }, { 60.0f, 150.0f, -28.0f, -50.0f }, { 250.0f, 25.0f, -5.0f, -5.0f }, { 60.0f, 290.0f, -56.0f, -56.0f }, { 150.0f, -900.0f, 0.0f, 0.0f } };
    // Each 5 px moved is 1 dB. From 150 to 120 both lines rise by 6 dB, to -4 and -44. From 60 the
    // upper line alone falls 18 dB to -28. From 250 the lower line rises 45 dB to -5, pushing the
    // upper line up with it. From 60 to 290 the upper line falls to -56 and pushes the lower one
    // down. A move to -900 clamps both at 0 dB.
    for (const auto& d : drags)
    {
        rig.processor.setPlain (bandThreshold (0, true), -10.0f);
        rig.processor.setPlain (bandThreshold (0, false), -50.0f);
        // Clearing the history makes the single undo below revert exactly this drag. Undoing both
        // thresholds in one step shows that the drag was one edit.
        rig.processor.getUndoManager().clearUndoHistory();
        HostReport report (rig.processor);
        dragFromTo (view, { 10.0f, d.from }, { 10.0f, d.to });
        EXPECT_NEAR (rig.processor.plainValue (bandThreshold (0, true)), d.upperAfter, 0.05f) << d.from << " -> " << d.to;
        EXPECT_NEAR (rig.processor.plainValue (bandThreshold (0, false)), d.lowerAfter, 0.05f) << d.from << " -> " << d.to;
        EXPECT_EQ (report.begins, report.ends);
        EXPECT_GE (report.begins, 1);
        ASSERT_TRUE (rig.processor.getUndoManager().undo());
        EXPECT_NEAR (rig.processor.plainValue (bandThreshold (0, true)), -10.0f, 0.01f);
        EXPECT_NEAR (rig.processor.plainValue (bandThreshold (0, false)), -50.0f, 0.01f);
    }
}

TEST (MultibandCompressorContainer, LaysOutThreeBandsOverTheirParametersAndLiveLevels)
{
    Rig rig;
    auto multiband = makeMultiband (rig);
    EXPECT_TRUE (multiband->hasRatios);
    EXPECT_TRUE (multiband->needsTimerRefresh);
    const char* titles[] = { "LOW", "MID", "HIGH" };
    // 301 pixels split into three 100-pixel bands at x = 0, 100 and 200. The leftover pixel
    // belongs to no band.
    multiband->setBounds (0, 0, 301, 200);
    for (int band = 0; band < 3; ++band)
    {
        auto& container = multiband->getBand (static_cast<size_t> (band));
        EXPECT_EQ (container.getName(), titles[band]);
        EXPECT_EQ (container.getBounds(), juce::Rectangle<int> (100 * band, 0, 100, 200));
        EXPECT_EQ (container.getView().getBounds(), areaBelowTitle (container));
        EXPECT_EQ (container.getView().lowerThresholdParameter, rig.tree.getParameter (juce::String (KitCompressorRig::bandNames[band]) + "LowerThreshold"));
        EXPECT_EQ (container.getView().upperRatioParameter, rig.tree.getParameter (juce::String (KitCompressorRig::bandNames[band]) + "UpperRatio"));
        EXPECT_EQ (container.delegate, nullptr);
    }

    // Two live values per band: peak, then bar.
    for (int slot = 0; slot < 6; ++slot)
        rig.kernel.setUiValue (KitCompressorRig::bandLevels, slot, -5.0f * static_cast<float> (slot + 1));
    tick (*multiband);
    EXPECT_EQ (multiband->getBand (1).getView().bandLevels[0], -15.0f);
    EXPECT_EQ (multiband->getBand (1).getView().bandLevels[1], -20.0f);
    EXPECT_EQ (multiband->getBand (2).getView().bandLevels[1], -30.0f);

    // Six extras: thresholds only, no ratios bound.
    auto plain = makeMultiband (rig, false);
    EXPECT_FALSE (plain->hasRatios);
    EXPECT_EQ (plain->getBand (2).getView().upperThresholdParameter, rig.tree.getParameter ("HighUpperThreshold"));
    EXPECT_EQ (plain->getBand (2).getView().upperRatioParameter, nullptr);
    EXPECT_EQ (plain->getBand (2).lowerRatioEntry, nullptr);
}

TEST (MultibandCompressorContainer, ReadsOnlyTheLiveLevelsTheEngineKeeps)
{
    Rig rig;
    // Three values: the low band's two and half of the middle band's.
    auto multiband = makeMultiband (rig, true, KitCompressorRig::shortBandLevels);
    // A band is bound only when both of its values exist, so the middle band's single value is not
    // enough.
    EXPECT_NE (multiband->getBand (0).bandLive, nullptr);
    EXPECT_EQ (multiband->getBand (1).bandLive, nullptr);
    EXPECT_EQ (multiband->getBand (2).bandLive, nullptr);
    rig.kernel.setUiValue (KitCompressorRig::shortBandLevels, 0, -3.0f);
    rig.kernel.setUiValue (KitCompressorRig::shortBandLevels, 2, -9.0f);
    tick (*multiband);
    EXPECT_EQ (multiband->getBand (0).getView().bandLevels[0], -3.0f);
    // The unbound middle band keeps -60 dB, the bottom of the meter scale. Painting then runs with
    // bands that have no live entry.
    EXPECT_EQ (multiband->getBand (1).getView().bandLevels[0], -60.0f);
    ButtonPainting::paint (*multiband);

    // A one-value entry and no entry at all leave every band without levels.
    for (auto* display : { KitCompressorRig::displayAt (rig.processor, KitCompressorRig::level), static_cast<ParameterUI*> (nullptr) })
    {
        // An entry that holds one value, or no display at all, binds no band. This holds even
        // without bounds or a tick.
        MultibandCompressorContainer bands (display, KitCompressorRig::bandExtras (rig.processor, false), "");
        bands.attachToState (rig.tree);
        for (size_t band = 0; band < 3; ++band)
            EXPECT_EQ (bands.getBand (band).bandLive, nullptr);
    }
}

TEST (MultibandCompressorContainer, ThresholdChangesFromAnyThreadRepaintOnTheNextTick)
{
    Rig rig;
    auto multiband = makeMultiband (rig);
    auto& band = multiband->getBand (1);
    EXPECT_FALSE (band.thresholdsChanged.load());
    // The write happens on another thread, and only the band's atomic flag records it. The next
    // tick consumes the flag, which is what the later check confirms.
    std::thread host ([&rig]
                      { rig.processor.setPlain (bandThreshold (1, true), -20.0f); });
    host.join();
    EXPECT_TRUE (band.thresholdsChanged.load());
    EXPECT_FALSE (multiband->getBand (0).thresholdsChanged.load());
    tick (*multiband);
    EXPECT_FALSE (band.thresholdsChanged.load());

    // The ratios are listened to as well, when bound.
    rig.processor.setPlain (bandRatio (1, false), 8.0f);
    EXPECT_TRUE (band.thresholdsChanged.load());
}

TEST (MultibandCompressorContainer, ARightClickOnABandAsksForItsThresholdsOnlyAndDimmingReachesTheBandTitles)
{
    Rig rig;
    RecordingDelegate editor;
    auto multiband = std::make_unique<MultibandCompressorContainer> (KitCompressorRig::displayAt (rig.processor, KitCompressorRig::bandLevels),
                                                                     KitCompressorRig::bandExtras (rig.processor, true),
                                                                     "Bands");
    multiband->delegate = &editor;
    multiband->setBounds (0, 0, 300, 300);
    multiband->attachToState (rig.tree);

    // Every listener of the press hears it, as the framework delivers it:
    // the view, the band container and the multiband container.
    auto& view = multiband->getBand (2).getView();
    const auto right = juce::ModifierKeys::rightButtonModifier;
    const auto press = mouseEvent (view, { 20.0f, 20.0f }, right, { 20.0f, 20.0f });
    // The three handlers together must produce one request, not three. It lists the lower
    // threshold before the upper one.
    view.mouseDown (press);
    multiband->getBand (2).mouseDown (press.getEventRelativeTo (&multiband->getBand (2)));
    multiband->mouseDown (press.getEventRelativeTo (multiband.get()));
    ASSERT_EQ (editor.received.size(), 1u);
    ASSERT_EQ (editor.received[0].size(), 2u);
    EXPECT_EQ (editor.received[0][0].name, "HIGH LOWER THRESHOLD");
    EXPECT_EQ (editor.received[0][1].name, "HIGH UPPER THRESHOLD");
    EXPECT_EQ (editor.received[0][1].parameter, rig.processor.parameterAt (bandThreshold (2, true)));

    // The accent and dimming reach every band, its view and its title after the tick. A title
    // alpha of 0x66 is 102, which is 0.4 of 255.
    multiband->setAccentColour (UIColours::red);
    multiband->setDimmed (true);
    tick (*multiband);
    for (size_t band = 0; band < 3; ++band)
    {
        EXPECT_EQ (multiband->getBand (band).accentColour, UIColours::red);
        EXPECT_TRUE (multiband->getBand (band).getView().dimmed);
        EXPECT_EQ (titleColour (multiband->getBand (band)).getAlpha(), 0x66) << band;
    }
}

TEST (MultibandCompressorContainer, FewerExtrasThanBandsNeedLeaveThoseBandsEmptyAndWriteNothing)
{
    Rig rig;
    HostReport report (rig.processor);
    auto extras = KitCompressorRig::bandExtras (rig.processor, false);
    // With no ratios, the extras run lower then upper per band. Cutting them to three gives band 0
    // both thresholds, band 1 only its lower one, and band 2 none.
    extras.resize (3);
    MultibandCompressorContainer multiband (nullptr, extras, "Few");
    multiband.attachToState (rig.tree);
    EXPECT_EQ (multiband.getBand (1).lowerThresholdEntry, extras[2]);
    EXPECT_EQ (multiband.getBand (1).upperThresholdEntry, nullptr);
    EXPECT_EQ (multiband.getBand (2).lowerThresholdEntry, nullptr);

    RecordingDelegate editor;
    // Zero, tiny and normal bounds are each tried. A paint, drag, hover and right-click on the
    // empty band must write no parameter and ask the delegate for nothing.
    for (const auto& bounds : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 2, 9), juce::Rectangle<int> (0, 0, 300, 300) })
    {
        multiband.setBounds (bounds);
        tick (multiband);
        ButtonPainting::paint (multiband);
        auto& empty = multiband.getBand (2);
        empty.delegate = &editor;
        dragFromTo (empty.getView(), { 5.0f, 5.0f }, { 5.0f, 200.0f });
        empty.getView().mouseMove (mouseEvent (empty.getView(), { 5.0f, 5.0f }, {}, { 5.0f, 5.0f }));
        empty.mouseDown (mouseEvent (empty, { 5.0f, 5.0f }, juce::ModifierKeys::rightButtonModifier, { 5.0f, 5.0f }));
    }
    EXPECT_EQ (report.changes, 0);
    EXPECT_TRUE (editor.received.empty());
}
