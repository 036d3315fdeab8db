/*
 * Checks how CompressorWindow draws and how CompressorViewContainer wires it to the processor.
 * Drawing tests write curve values straight into the window through show, paint it, and probe
 * pixels at fractions of its size for the accent curve, the dashed white diagonal and the level
 * shade. Interaction tests build the container from a Rig with makeCompressor, drag across the
 * view, and read back threshold and ratio values, host gesture counts and undo. Container tests
 * push live values through the rig's kernel, tick, and check that missing buffers, parameters or
 * space draw from zeros and write nothing.
 */
#include "KitCompressorPainting.h"
#include "KitCompressorRig.h"

#include "ui/containers/ContainerLayout.h"
#include "ui/containers/kit/CompressorViewContainer.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"
#include "ui/look/kit/CompressorWindow.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ContainerTestSupport;
using namespace KitCompressorPainting;
using ButtonPainting::ScopedScale;
using KitCompressorRig::Rig;

namespace
{
// NaN and the infinities are inputs no engine should send; the tests only require that drawing
// stays finite and inside the view.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

struct Curve
{
    float threshold, slope, knee, makeupGain;
};

// The default level of 20 is the one that shades nothing, so tests about the curve are not
// disturbed by the shade.
void show (CompressorWindow& view, Curve curve, float level = 20.0f)
{
    view.threshold = curve.threshold;
    view.slope = curve.slope;
    view.knee = curve.knee;
    view.makeupGain = curve.makeupGain;
    view.level = level;
}

// The container is bound to the rig's tree. The live-values test shows that this makes the view's
// diagonal and cross parameters the tree's Threshold and Ratio.
std::unique_ptr<CompressorViewContainer> makeCompressor (Rig& rig, int display = KitCompressorRig::curve)
{
    auto compressor = std::make_unique<CompressorViewContainer> (KitCompressorRig::displayAt (rig.processor, display),
                                                                 rig.processor.parameterAt (KitCompressorRig::threshold),
                                                                 rig.processor.parameterAt (KitCompressorRig::ratio),
                                                                 "Compressor");
    compressor->setBounds (0, 0, 260, 300);
    compressor->attachToState (rig.tree);
    return compressor;
}
} // namespace

// Points are fractions of the image with y measured down from the top, and the cases imply -60 to
// 0 dB on both axes. For example, in the first case an input of 0.75 is -15 dB; the output is -30
// + 0.5 × 15 = -22.5 dB, which is 0.375 from the top.
TEST (CompressorWindow, DrawsTheCurveThroughThresholdKneeSlopeAndMakeupAtBothScales)
{
    struct Case
    {
        const char* what;
        Curve curve;
        std::vector<juce::Point<float>> onCurve;
        std::vector<juce::Point<float>> offCurve;
    };
    const std::vector<Case> cases {
        { "1:1 to -30 dB, then half the slope", { -30.0f, 0.5f, 0.0f, 0.0f }, { { 0.25f, 0.75f }, { 0.5f, 0.5f }, { 0.75f, 0.375f }, { 0.97f, 0.265f } }, { { 0.75f, 0.25f } } },
        { "threshold at 0 dB: the diagonal lifted by 12 dB of make-up", { 0.0f, 0.5f, 0.0f, 12.0f }, { { 0.5f, 0.3f }, { 0.25f, 0.55f }, { 0.03f, 0.77f } }, { { 0.5f, 0.5f } } },
        { "threshold at -60 dB: the bend in the bottom-left corner", { -60.0f, 0.25f, 0.0f, 0.0f }, { { 0.5f, 0.875f }, { 0.97f, 0.7575f } }, { { 0.5f, 0.5f } } },
        { "a 12 dB knee rounds the corner below it", { -30.0f, 0.0f, 12.0f, 0.0f }, { { 0.5f, 0.55f }, { 0.2f, 0.8f }, { 0.8f, 0.5f } }, { { 0.5f, 0.5f } } },
        { "no knee: a sharp corner at the threshold", { -30.0f, 0.0f, 0.0f, 0.0f }, { { 0.5f, 0.5f }, { 0.8f, 0.5f } }, { { 0.5f, 0.55f } } },
    };

    // The view is sized 200 × ratio, so the same fractions mark the same curve points at both
    // scales.
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        for (const auto& c : cases)
        {
            CompressorWindow view;
            view.setBounds (0, 0, static_cast<int> (200.0f * ratio), static_cast<int> (200.0f * ratio));
            show (view, c.curve);
            const auto image = ButtonPainting::paint (view);
            for (const auto& p : c.onCurve)
                EXPECT_TRUE (lineNear (image, at (image, p.x, p.y), UIColours::accent)) << c.what << " at " << p.toString() << ", scale " << ratio;
            for (const auto& p : c.offCurve)
                EXPECT_FALSE (lineNear (image, at (image, p.x, p.y), UIColours::accent, 1)) << c.what << " at " << p.toString() << ", scale " << ratio;
        }
    }
}

TEST (CompressorWindow, DrawsTheDashedDiagonalAndAWhiteOutlineOfTheLineWidth)
{
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        CompressorWindow view;
        view.setBounds (0, 0, 300, 300);
        // The curve lies on the diagonal up to -60 dB only, then flat: the
        // diagonal above it shows alone.
        show (view, { -60.0f, 0.0f, 0.0f, 0.0f });
        const auto image = ButtonPainting::paint (view);

        // Samples the anti-diagonal of the 300-pixel image from x = 20 to 279, which is 260
        // pixels, so half of them would be about 130.
        int whiteOnDiagonal = 0;
        for (int x = 20; x < 280; ++x)
            whiteOnDiagonal += ButtonPainting::isNear (image.getPixelAt (x, 299 - x), UIColours::white, 120) ? 1 : 0;
        // Dashes as long as their gaps: about half the diagonal is white.
        EXPECT_GT (whiteOnDiagonal, 80) << ratio;
        EXPECT_LT (whiteOnDiagonal, 190) << ratio;

        // The outline is half the line width, at least a half pixel.
        EXPECT_TRUE (lineNear (image, { 150.0f, 0.0f }, UIColours::white, 0, 0x60)) << ratio;
        EXPECT_TRUE (lineNear (image, { 0.0f, 150.0f }, UIColours::white, 0, 0x60)) << ratio;
        // Three pixels in from the top edge nothing is drawn, so the outline stays a thin edge
        // line.
        EXPECT_EQ (alphaAt (image, { 150.0f, 3.0f }), 0) << ratio;
    }
}

TEST (CompressorWindow, ShadesTheLevelUnderTheCurveFromTheLeft)
{
    // The engine's level 20 shows nothing; each 80 above it widens the shade
    // to the full width at two thirds of that.
    struct Case
    {
        float level;
        float shadedWidth;
    };
    // Levels above the range, including +infinity, shade the full width. Zero, NaN and -infinity
    // shade nothing.
    const Case cases[] = { { 20.0f, 0.0f }, { 0.0f, 0.0f }, { 60.0f, 0.25f }, { 80.0f, 0.625f }, { 100.0f, 1.0f }, { 500.0f, 1.0f }, { notANumber, 0.0f }, { infinity, 1.0f }, { -infinity, 0.0f } };
    for (const auto& c : cases)
    {
        CompressorWindow view;
        view.setBounds (0, 0, 400, 400);
        show (view, { -30.0f, 0.5f, 0.0f, 0.0f }, c.level);
        const auto image = ButtonPainting::paint (view);
        // (Just above the bottom edge, under the curve and clear of the
        // diagonal.)
        const auto shaded = [&image] (float x)
        { return alphaAt (image, at (image, x, 0.985f)); };
        // The probes sit 0.05 inside and 0.05 outside the shade's edge. A width of 0 skips the
        // inside probe and a width of 1 skips the outside one, since no pixel lies beyond.
        if (c.shadedWidth > 0.0f)
            EXPECT_NEAR (shaded (c.shadedWidth - 0.05f), 0x33, 2) << c.level;
        if (c.shadedWidth < 1.0f)
            EXPECT_EQ (shaded (c.shadedWidth + 0.05f), 0) << c.level;
        // Above the curve nothing is shaded.
        EXPECT_EQ (alphaAt (image, at (image, 0.2f, 0.1f)), 0) << c.level;
    }
}

// The view is 200×200 and the drag starts at its centre. Along the diagonal, 0.1 of the 60 dB
// threshold range is 6 dB, giving -30 + 6 = -24. Across it, 0.2 of the ratio range from 1 to 20
// adds 3.8.
TEST (CompressorWindow, ADragMovesOneParameterAlongTheDiagonalAndOneAcrossInOneEdit)
{
    Rig rig;
    auto compressor = makeCompressor (rig);
    auto& view = compressor->getView();
    view.setBounds (0, 0, 200, 200);
    rig.processor.setPlain (KitCompressorRig::threshold, -30.0f);
    rig.processor.setPlain (KitCompressorRig::ratio, 1.0f);
    // The history is cleared, so the single undo below can only revert the drag.
    rig.processor.getUndoManager().clearUndoHistory();
    HostReport report (rig.processor);

    // 40 pixels right: 0.1 along the diagonal (of 283 pixels, a cosine of
    // 45 degrees) and 0.2 across it (of half the diagonal).
    dragFromTo (view, { 100.0f, 100.0f }, { 140.0f, 100.0f });
    EXPECT_NEAR (rig.processor.plainValue (KitCompressorRig::threshold), -24.0f, 0.05f);
    EXPECT_NEAR (rig.processor.plainValue (KitCompressorRig::ratio), 1.0f + 19.0f * 0.2f, 0.02f);
    // Two begins and two ends mean one gesture for each parameter the drag touched.
    EXPECT_EQ (report.begins, 2);
    EXPECT_EQ (report.ends, 2);

    // One undo restores both parameters, so the drag went into a single undo step.
    ASSERT_TRUE (rig.processor.getUndoManager().undo());
    EXPECT_NEAR (rig.processor.plainValue (KitCompressorRig::threshold), -30.0f, 0.01f);
    EXPECT_NEAR (rig.processor.plainValue (KitCompressorRig::ratio), 1.0f, 0.01f);

    // Upwards raises the diagonal one and lowers the cross one; both stop
    // at their ends.
    rig.processor.setPlain (KitCompressorRig::ratio, 10.5f);
    dragFromTo (view, { 100.0f, 100.0f }, { 100.0f, 60.0f });
    EXPECT_NEAR (rig.processor.plainValue (KitCompressorRig::threshold), -24.0f, 0.05f);
    EXPECT_NEAR (rig.processor.plainValue (KitCompressorRig::ratio), 10.5f - 19.0f * 0.2f, 0.02f);
    // A drag down and to the right has no part along the up-right diagonal, so the threshold stays
    // at -24 while the large cross part pins the ratio at its top of 20.
    dragFromTo (view, { 100.0f, 100.0f }, { 900.0f, 900.0f });
    EXPECT_NEAR (rig.processor.plainValue (KitCompressorRig::threshold), -24.0f, 0.05f);
    EXPECT_EQ (rig.processor.plainValue (KitCompressorRig::ratio), 20.0f);
    // A large drag to the left is negative in both directions, pinning the threshold at -60 and
    // the ratio at 1.
    dragFromTo (view, { 100.0f, 100.0f }, { -900.0f, 100.0f });
    EXPECT_EQ (rig.processor.plainValue (KitCompressorRig::threshold), -60.0f);
    EXPECT_EQ (rig.processor.plainValue (KitCompressorRig::ratio), 1.0f);

    // A right press is the container's (the value editor): it writes nothing.
    HostReport rightReport (rig.processor);
    const auto right = juce::ModifierKeys::rightButtonModifier;
    view.mouseDown (mouseEvent (view, { 100.0f, 100.0f }, right, { 100.0f, 100.0f }));
    view.mouseDrag (mouseEvent (view, { 150.0f, 50.0f }, right, { 100.0f, 100.0f }, true));
    // The release carries no button modifiers, as a real mouse-up would.
    view.mouseUp (mouseEvent (view, { 150.0f, 50.0f }, juce::ModifierKeys(), { 100.0f, 100.0f }, true));
    EXPECT_EQ (rightReport.changes, 0);
    EXPECT_EQ (rightReport.begins, 0);
}

TEST (CompressorViewContainer, LiveValuesShowAfterATickAndAShortBufferIsReadOnlyAsFarAsItGoes)
{
    Rig rig;
    auto compressor = makeCompressor (rig);
    auto& view = compressor->getView();
    EXPECT_TRUE (compressor->needsTimerRefresh);
    EXPECT_EQ (view.diagonalHostParameter, rig.tree.getParameter ("Threshold"));
    EXPECT_EQ (view.crossHostParameter, rig.tree.getParameter ("Ratio"));
    EXPECT_EQ (view.getBounds(), areaBelowTitle (*compressor));

    // The order of the slots, as the assertions read them, is threshold, slope, knee, level and
    // make-up gain.
    const float live[] = { -24.0f, 0.25f, 6.0f, 70.0f, 3.0f };
    for (int slot = 0; slot < 5; ++slot)
        rig.kernel.setUiValue (KitCompressorRig::curve, slot, live[slot]);
    // Values set in the kernel reach the view only on a tick.
    EXPECT_EQ (view.threshold, 0.0f);
    tick (*compressor);
    EXPECT_EQ (view.threshold, -24.0f);
    EXPECT_EQ (view.slope, 0.25f);
    EXPECT_EQ (view.knee, 6.0f);
    EXPECT_EQ (view.level, 70.0f);
    EXPECT_EQ (view.makeupGain, 3.0f);

    // An engine that keeps one value for the entry: the threshold follows,
    // the rest stay at 0 and nothing is read past the buffer.
    auto short_ = makeCompressor (rig, KitCompressorRig::oneValueCurve);
    auto& shortView = short_->getView();
    EXPECT_NE (shortView.liveValues[0], nullptr);
    for (size_t slot = 1; slot < shortView.liveValues.size(); ++slot)
        EXPECT_EQ (shortView.liveValues[slot], nullptr) << slot;
    rig.kernel.setUiValue (KitCompressorRig::oneValueCurve, 0, -12.0f);
    tick (*short_);
    EXPECT_EQ (shortView.threshold, -12.0f);
    EXPECT_EQ (shortView.slope, 0.0f);
    EXPECT_EQ (shortView.makeupGain, 0.0f);
    // Painting after the short read only has to finish.
    ButtonPainting::paint (*short_);
}

TEST (CompressorViewContainer, WithoutLiveValuesOrParametersItDrawsFromZerosAndWritesNothing)
{
    Rig rig;
    HostReport report (rig.processor);
    // A host parameter where the display entry belongs, and no extras.
    CompressorViewContainer compressor (nullptr, nullptr, nullptr, "");
    compressor.attachToState (rig.tree);
    for (const auto& slot : compressor.getView().liveValues)
        EXPECT_EQ (slot, nullptr);

    // The sizes include zero and one too small for a title, and each one is ticked, painted and
    // dragged without a parameter to write to.
    for (const auto& bounds : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 40, 8), juce::Rectangle<int> (0, 0, 200, 240) })
    {
        compressor.setBounds (bounds);
        tick (compressor);
        ButtonPainting::paint (compressor);
        dragFromTo (compressor.getView(), { 1.0f, 1.0f }, { 60.0f, 30.0f });
    }
    EXPECT_EQ (compressor.getView().threshold, 0.0f);
    EXPECT_EQ (report.changes, 0);

    // Values no compressor produces draw at the view's edges, inside it.
    auto& view = compressor.getView();
    for (const auto& curve : std::vector<Curve> { { notANumber, notANumber, notANumber, notANumber }, { infinity, -infinity, infinity, -infinity }, { -1.0e30f, 1.0e30f, -5.0f, 1.0e30f } })
    {
        show (view, curve, notANumber);
        // Even NaN, infinite or huge inputs must give a curve whose bounds are finite.
        EXPECT_TRUE (view.createCurve (true).getBounds().isFinite());
        ButtonPainting::paint (view);
    }
}
