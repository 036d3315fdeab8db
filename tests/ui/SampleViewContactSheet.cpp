/*
 * Paints the sample view container in six states, two per row, at scales 1 and 1.5 into one image
 * and saves it as the KitSample contact sheet for a person to inspect. Each state gets its own
 * processor with a few plain parameter values set, loads a stereo, mono or missing file and is
 * ticked once; some also get a zoom gesture or read heads set by hand, and each is placed with a
 * caption. Only writing the two audio files is asserted.
 */
#include "ButtonPainting.h"
#include "ContactSheetSupport.h"
#include "ContainerTestSupport.h"
#include "SampleViewTestSupport.h"

#include "ui/containers/kit/SampleViewContainer.h"
#include "ui/look/UIColours.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ContactSheetSupport;
using namespace ContainerTestSupport;
using namespace SampleViewTestSupport;

namespace
{
// The cell size before scaling; sheet.size scales it for the current sheet.
constexpr int sheetWidth = 360;
constexpr int sheetHeight = 180;

// A container at the sheet's size for the scale, showing the file.
std::unique_ptr<SampleViewContainer> containerFor (KitRig::Processor& processor, SheetLayout& sheet, const juce::File& file)
{
    // The tick applies the loaded file and any pending parameter values to the view before the
    // sheet paints it.
    auto container = makeContainer (processor, sheet.size (sheetWidth), sheet.size (sheetHeight));
    container->loadAudioFile (file);
    tick (*container);
    return container;
}

// Simulates a drag in the view that starts at the top edge at proportion x of the width and ends
// fractionOfHeight down, moved sideways by pan widths. The view treats the vertical distance as
// zoom and the sideways distance as pan. Going by the captions, a full-height drag gives zoom 4
// and a half-height drag gives 2.5.
void zoom (SampleView& view, float x, float fractionOfHeight, float pan = 0.0f)
{
    const juce::Point<float> press (x * static_cast<float> (view.getWidth()), 0.0f);
    const juce::Point<float> to (press.x + pan * static_cast<float> (view.getWidth()), fractionOfHeight * static_cast<float> (view.getHeight()));
    view.mouseDown (leftAt (view, press, press, false));
    view.mouseDrag (leftAt (view, to, press, true));
    view.mouseUp (mouseEvent (view, to, juce::ModifierKeys(), press, true));
}

void drawSampleViews (SheetLayout& sheet, const juce::File& stereo, const juce::File& mono, const juce::File& missing)
{
    {
        KitRig::Processor processor (sampleViewEntries());
        auto container = containerFor (processor, sheet, stereo);
        sheet.place (*container, sheetWidth, sheetHeight, "stereo: start 10%, end 80%, loop from 40% shaped 50%");
    }
    {
        KitRig::Processor processor (sampleViewEntries());
        // Parameter 5 at 1 makes the loop region rectangular, as the container tests show for its
        // mode.
        processor.setPlain (5, 1.0f);
        auto container = containerFor (processor, sheet, stereo);
        auto& view = container->getSampleView();
        zoom (view, 0.25f, 1.0f);
        // The read heads are set on the window by hand after the zoom. They come in proportions of
        // the sample, so they follow the zoom.
        view.window->readHeads->lines = { { 0.3f, 1.0f }, { 0.35f, 0.4f } };
        view.window->readHeads->dots = { { 0, 0.3f, 0.5f, 1.0f }, { 1, 0.3f, -0.25f, 1.0f } };
        sheet.place (*container, sheetWidth, sheetHeight, "zoom 4 at 25% (gap 25-30% widened), rectangular loop, read heads");
    }
    sheet.newRow();
    {
        KitRig::Processor processor (sampleViewEntries());
        processor.setPlain (0, 1.0f);
        // -6.0206 dB is an amplitude of 0.5; parameter 0 at 1 reverses the sample, and parameter 5
        // at 2 hides the loop.
        processor.setPlain (1, -6.0206f);
        processor.setPlain (5, 2.0f);
        auto container = containerFor (processor, sheet, stereo);
        sheet.place (*container, sheetWidth, sheetHeight, "reversed, -6 dB, loop hidden (gap now at 70-75%)");
    }
    {
        KitRig::Processor processor (sampleViewEntries());
        auto container = containerFor (processor, sheet, stereo);
        auto& view = container->getSampleView();
        zoom (view, 0.5f, 0.5f, 0.1f);
        // The gesture held: anchor line shown; the loop start pressed.
        view.zoomStarted();
        view.window->controlView->getCursor (2).pressed = true;
        sheet.place (*container, sheetWidth, sheetHeight, "zoom 2.5 panned right, anchor shown, loop start pressed (light)");
    }
    sheet.newRow();
    {
        KitRig::Processor processor (sampleViewEntries());
        // Parameter 7 is the loop shape in percent; 100 draws the triangle.
        processor.setPlain (7, 100.0f);
        auto container = containerFor (processor, sheet, mono);
        sheet.place (*container, sheetWidth, sheetHeight, "mono: one row, loop shaped 100% (triangle)");
    }
    {
        KitRig::Processor processor (sampleViewEntries());
        auto container = containerFor (processor, sheet, missing);
        // fileDragOver is set directly, with no drag, so that the tint is drawn.
        container->getSampleView().fileDragOver = true;
        sheet.place (*container, sheetWidth, sheetHeight, "missing file: empty view, a file dragged over");
    }
    sheet.newRow();
}

// The scale is held for the whole sheet, so every container is made and painted at it. The sheet's
// bottom is returned so the next sheet can start below it.
int drawSheet (juce::Graphics& g, juce::Point<int> origin, float scale, const ScratchFolder& folder)
{
    ButtonPainting::ScopedScale scaled (scale);
    SheetLayout sheet (g, origin, scale);
    drawSampleViews (sheet, folder.file ("stereo.wav"), folder.file ("mono.wav"), folder.file ("missing.wav"));
    return sheet.bottom();
}
} // namespace

TEST (ContactSheet, KitSample)
{
    ScratchFolder folder;
    ASSERT_TRUE (writeStereoWav (folder.file ("stereo.wav")));
    // The mono file holds 20000 frames of a slow 0.8-amplitude sine, with every odd frame scaled
    // to 0.6 of it.
    ASSERT_TRUE (writeWav (folder.file ("mono.wav"), 1, 20000, [] (int, int frame)
                           { return 0.8f * std::sin (static_cast<float> (frame) * 0.0031f) * (frame % 2 == 0 ? 1.0f : 0.6f); }));

    juce::Image image (juce::Image::ARGB, 1400, 2200, true);
    int bottom = 0;
    {
        juce::Graphics g (image);
        g.fillAll (UIColours::background);
        // The second sheet starts 20 pixels below the first one's bottom; bottom keeps the lowest
        // point drawn, for saving.
        bottom = juce::jmax (drawSheet (g, { 10, 10 }, 1.0f, folder), bottom);
        bottom = juce::jmax (drawSheet (g, { 10, bottom + 20 }, 1.5f, folder), bottom);
    }
    saveContactSheet (image, bottom, "KitSample");
}
