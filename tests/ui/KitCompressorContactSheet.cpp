/*
 * Draws a contact sheet of the dynamics and granulizer views in varied states and saves it as an
 * image. Each draw function writes live values through the kernel and parameter values through the
 * processor. It then builds and attaches a view, sets the look's flags, places the view with a
 * caption and ends the row. drawSheet runs all four rows with a fresh Rig under a ButtonPainting
 * scale and returns the lowest y it used. The test draws the sheet twice, at scales 1.0 and 1.5,
 * with the second stacked under the first.
 */
#include "ContactSheetSupport.h"
#include "KitCompressorRig.h"

#include "ui/containers/kit/CompressorViewContainer.h"
#include "ui/containers/kit/DoubleCompressorViewContainer.h"
#include "ui/containers/kit/GranulizerViewContainer.h"
#include "ui/containers/kit/MultibandCompressorContainer.h"
#include "ui/look/UIColours.h"

#include <gtest/gtest.h>

using namespace ContactSheetSupport;
namespace Rig = KitCompressorRig;

namespace
{
// Writes the curve entry's five live values in slot order: threshold, slope, knee, level, make-up
// gain.
void setCurve (Rig::Rig& rig, float threshold, float slope, float knee, float level, float makeup)
{
    const float values[] = { threshold, slope, knee, level, makeup };
    for (int slot = 0; slot < 5; ++slot)
        rig.kernel.setUiValue (Rig::curve, slot, values[slot]);
}

void drawCompressors (SheetLayout& sheet, Rig::Rig& rig)
{
    struct Look
    {
        float threshold, slope, knee, level, makeup;
        bool dimmed;
        const char* caption;
    };
    // Slope is the reciprocal of the ratio in each caption: 0.5 is 2:1, 0.25 is 4:1 and 0.1 is
    // 10:1.
    const Look looks[] = {
        { -30.0f, 0.5f, 0.0f, 60.0f, 0.0f, false, "compressor: -30 dB, 2:1, hard knee, level 60" },
        { -24.0f, 0.25f, 12.0f, 90.0f, 6.0f, false, "-24 dB, 4:1, 12 dB knee, +6 dB, level 90" },
        { 0.0f, 0.5f, 0.0f, 20.0f, 12.0f, false, "0 dB threshold: diagonal lifted 12 dB" },
        { -60.0f, 0.1f, 6.0f, 40.0f, 0.0f, true, "-60 dB, 10:1, dimmed" },
    };
    for (const auto& look : looks)
    {
        // The curve values are written before each container is built and attached, so every look
        // starts from its own values.
        setCurve (rig, look.threshold, look.slope, look.knee, look.level, look.makeup);
        // Binds the same three entries the builder test passes for the compressor code: the curve
        // display, threshold and ratio.
        CompressorViewContainer compressor (Rig::displayAt (rig.processor, Rig::curve), rig.processor.parameterAt (Rig::threshold), rig.processor.parameterAt (Rig::ratio), "Compressor");
        compressor.attachToState (rig.tree);
        compressor.setDimmed (look.dimmed);
        sheet.place (compressor, 150, 170, look.caption);
    }
    sheet.newRow();
}

void drawDoubleCompressors (SheetLayout& sheet, Rig::Rig& rig)
{
    struct Look
    {
        float upper, lower, level;
        bool lowerSegment, meter, dimmed;
        const char* caption;
    };
    const Look looks[] = {
        { -20.0f, -40.0f, -30.0f, true, true, false, "double: -20 / -40 dB, level -30" },
        { -30.0f, -30.0f, -10.0f, true, true, false, "equal thresholds: knees meet" },
        { -12.0f, -48.0f, -30.0f, false, true, false, "no lower segment" },
        { -20.0f, -40.0f, -30.0f, true, false, false, "meter off" },
        { -20.0f, -40.0f, -30.0f, true, true, true, "dimmed" },
    };
    for (const auto& look : looks)
    {
        // Thresholds are host parameters and are set as plain values, while level is a one-value
        // display entry written through kernel slot 0.
        rig.processor.setPlain (Rig::upperThreshold, look.upper);
        rig.processor.setPlain (Rig::lowerThreshold, look.lower);
        rig.kernel.setUiValue (Rig::level, 0, look.level);
        DoubleCompressorViewContainer compressor (Rig::displayAt (rig.processor, Rig::level), rig.processor.parameterAt (Rig::upperThreshold), rig.processor.parameterAt (Rig::lowerThreshold), "Expander");
        compressor.attachToState (rig.tree);
        // lowerSegmentOn lives on the view and meterOn on the container, so the two flags are set
        // in different places.
        compressor.getView().lowerSegmentOn = look.lowerSegment;
        compressor.meterOn = look.meter;
        compressor.setDimmed (look.dimmed);
        sheet.place (compressor, 150, 170, look.caption);
    }
    sheet.newRow();
}

void drawMultibands (SheetLayout& sheet, Rig::Rig& rig)
{
    // Six live values in slot order, which the rig describes as a peak and a bar for each of three
    // bands.
    const float levels[] = { -8.0f, -20.0f, -3.0f, -12.0f, -30.0f, -42.0f };
    for (int slot = 0; slot < 6; ++slot)
        rig.kernel.setUiValue (Rig::bandLevels, slot, levels[slot]);
    for (int band = 0; band < 3; ++band)
    {
        // Per band 0, 1 and 2: upper thresholds are -10, -14 and -18 dB, lower thresholds are -50,
        // -44 and -38 dB, upper ratios are 2, 3 and 4, and every lower ratio is 1.5.
        rig.processor.setPlain (Rig::bandThreshold (band, true), -10.0f - 4.0f * static_cast<float> (band));
        rig.processor.setPlain (Rig::bandThreshold (band, false), -50.0f + 6.0f * static_cast<float> (band));
        rig.processor.setPlain (Rig::bandRatio (band, true), 2.0f + static_cast<float> (band));
        rig.processor.setPlain (Rig::bandRatio (band, false), 1.5f);
    }

    {
        // The six-entry list carries thresholds only, so no ratio parameters are bound.
        MultibandCompressorContainer bands (Rig::displayAt (rig.processor, Rig::bandLevels), Rig::bandExtras (rig.processor, false), "Bands");
        bands.attachToState (rig.tree);
        sheet.place (bands, 240, 200, "multiband, six extras");
    }
    {
        MultibandCompressorContainer bands (Rig::displayAt (rig.processor, Rig::bandLevels), Rig::bandExtras (rig.processor, true), "Bands");
        bands.attachToState (rig.tree);
        // Every band shows its ratio lines before the per-band hover, mute and bypass states are
        // set.
        for (auto& band : bands.bands)
            band->showRatioLines = true;
        bands.getBand (0).getView().upperHovered = true;
        bands.getBand (1).muted = true;
        bands.getBand (2).bypassed = true;
        bands.getBand (2).getView().lowerHovered = true;
        sheet.place (bands, 240, 200, "ratio lines; low: upper hovered; mid: muted; high: bypassed, lower hovered");
    }
    {
        MultibandCompressorContainer bands (Rig::displayAt (rig.processor, Rig::bandLevels), Rig::bandExtras (rig.processor, true), "Bands");
        bands.attachToState (rig.tree);
        bands.getBand (0).sectionsShown = { false, true };
        bands.getBand (1).sectionsShown = { true, false };
        bands.getBand (2).regionsOn = false;
        bands.setAccentColour (UIColours::red);
        sheet.place (bands, 240, 200, "low: lower only; mid: upper only; high: regions off; red accent");
    }
    {
        MultibandCompressorContainer bands (Rig::displayAt (rig.processor, Rig::bandLevels), Rig::bandExtras (rig.processor, true), "Bands");
        bands.attachToState (rig.tree);
        bands.setDimmed (true);
        sheet.place (bands, 240, 200, "dimmed");
    }
    sheet.newRow();
}

void drawGranulizers (SheetLayout& sheet)
{
    const auto fill = [] (GranulizerViewContainer& container, int count)
    {
        // Every fill uses seed 7, so grains repeat across runs and both scales; the 12-grain view
        // draws the first 12 of the 40.
        juce::Random random (7);
        for (int i = 0; i < count; ++i)
        {
            Grain grain;
            // Ranges: depth is 0 to 3000, travel 500 to 4500, pan -1 to 1, colour index 0 to 3 and
            // size 0.5 to 1.5.
            grain.depth = random.nextFloat() * 3000.0f;
            grain.travel = 500.0f + random.nextFloat() * 4000.0f;
            grain.pan = random.nextFloat() * 2.0f - 1.0f;
            grain.colourIndex = random.nextInt (4);
            grain.height = random.nextFloat();
            grain.size = 0.5f + random.nextFloat();
            grain.phase = random.nextFloat();
            grain.reverse = random.nextBool();
            grain.envelopeShape = random.nextFloat();
            container.getGrainsView().grains.push_back (grain);
        }
    };
    {
        // Built with no parameter and never attached; only the grains pushed into its view are
        // drawn.
        GranulizerViewContainer granulizer (nullptr, "Grains");
        sheet.place (granulizer, 260, 180, "granulizer: empty grid");
    }
    {
        GranulizerViewContainer granulizer (nullptr, "Grains");
        fill (granulizer, 40);
        sheet.place (granulizer, 260, 180, "40 grains");
    }
    {
        GranulizerViewContainer granulizer (nullptr, "Grains");
        fill (granulizer, 12);
        granulizer.setDimmed (true);
        sheet.place (granulizer, 180, 120, "12 grains, small, dimmed title");
    }
    sheet.newRow();
}

int drawSheet (juce::Graphics& g, juce::Point<int> origin, float scale)
{
    // The painting scale holds for the whole of drawSheet and ends when it returns.
    ButtonPainting::ScopedScale scaled (scale);
    Rig::Rig rig;
    SheetLayout sheet (g, origin, scale);
    drawCompressors (sheet, rig);
    drawDoubleCompressors (sheet, rig);
    drawMultibands (sheet, rig);
    drawGranulizers (sheet);
    // The lowest y the sheet reached, which the caller uses to place the next sheet.
    return sheet.bottom();
}
} // namespace

TEST (ContactSheet, KitCompressor)
{
    // A cleared 1700 by 2600 canvas, large enough for both scales stacked.
    juce::Image image (juce::Image::ARGB, 1700, 2600, true);
    int bottom = 0;
    {
        // The Graphics object is scoped so it is gone before the image is saved.
        juce::Graphics g (image);
        g.fillAll (UIColours::background);
        bottom = juce::jmax (drawSheet (g, { 10, 10 }, 1.0f), bottom);
        // The second sheet starts 20 px below the first, and jmax keeps whichever bottom is lower.
        bottom = juce::jmax (drawSheet (g, { 10, bottom + 20 }, 1.5f), bottom);
    }
    // Passes bottom, the lowest y either sheet reached, along with the image and its name.
    saveContactSheet (image, bottom, "KitCompressor");
}
