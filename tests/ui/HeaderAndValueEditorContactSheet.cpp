/*
 * Paints a contact sheet of the plugin header and the value-editor overlay at scales 1 and 1.5,
 * then compares it with a stored reference image. SheetPainter draws onto one shared Graphics from
 * the top down. Each drawScale call writes captions, renders components to images at the current
 * scale and places them, advancing y by the caption height, the component height and a gap, and it
 * returns the next free y. The test stacks the second scale under the first, crops the sheet to
 * the last bottom and hands it to matchesReferenceSheet.
 */
#include "ButtonPainting.h"
#include "ContactSheetCheck.h"
#include "TemporaryHome.h"

#include "ui/editor/PluginHeader.h"
#include "ui/editor/overlays/ControlEditorOverlay.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"

#include "Parameter.h"
#include "VorlenFXProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Evaluated at static initialisation, before any test in this file runs.
const auto testHome = useTemporaryHome();

constexpr int referenceWidth = 860;
constexpr float referenceHeight = 330.0f;

class SheetPainter
{
public:
    SheetPainter (juce::Graphics& graphics, VorlenFXProcessor& plugin)
        : g (graphics)
        , processor (plugin)
    {
    }

    // Returns the y just below everything drawn. All sizes follow ratio, so at 1.5 the width is
    // 1290 pixels, which still fits the 1320-pixel-wide sheet when drawn from x 10.
    int drawScale (juce::Point<int> origin, float ratio)
    {
        // ScopedScale holds the UI scale only for this call; the components below are built inside
        // it so they lay out at ratio.
        const ButtonPainting::ScopedScale scale (ratio);
        width = static_cast<int> (static_cast<float> (referenceWidth) * ratio);
        captionHeight = static_cast<int> (18.0f * ratio);
        captionFont = 14.0f * ratio;
        gap = static_cast<int> (12.0f * ratio);
        const auto headerHeight = static_cast<int> (UIScale::headerHeight * ratio);
        // The overlay takes whatever the header leaves of the reference height, so header and
        // overlay together make int(330 * ratio), give or take rounding.
        const auto overlayHeight = static_cast<int> (referenceHeight * ratio) - headerHeight;

        auto y = origin.y;
        caption ("Scale " + juce::String (ratio, 1) + "x: header without web addresses, " + juce::String (width) + " x " + juce::String (headerHeight), { origin.x, y });
        y += captionHeight;
        y = drawHeader ({ origin.x, y }, headerHeight, false) + gap;
        caption ("header with link, help and update notice, preset not modified", { origin.x, y });
        y += captionHeight;
        y = drawHeader ({ origin.x, y }, headerHeight, true) + gap;

        caption ("value editor, one row (percent)", { origin.x, y });
        y += captionHeight;
        y = drawValueEditor ({ origin.x, y }, overlayHeight, 1) + gap;
        caption ("value editor, two rows (percent, rate shown as a period)", { origin.x, y });
        y += captionHeight;
        return drawValueEditor ({ origin.x, y }, overlayHeight, 2) + gap;
    }

private:
    void caption (const juce::String& text, juce::Point<int> at)
    {
        g.setColour (UIColours::light);
        g.setFont (juce::Font (captionFont));
        g.drawText (text, at.x, at.y, width, captionHeight, juce::Justification::centredLeft);
    }

    void drawImage (const juce::Image& image, juce::Point<int> at)
    {
        g.drawImageAt (image, at.x, at.y);
    }

    int drawHeader (juce::Point<int> at, int height, bool withNotices)
    {
        PluginHeader header (nullptr, {}, {}, {}, false, VorlenFXProcessor::productIdentifier);
        // The header shares the processor's preset manager, so the flags set here persist into
        // later calls; each call sets them again before refresh.
        header.presetManager = processor.getPresetManager();
        // Modified is set only for the plain header, so the header with notices shows an
        // unmodified preset, as its caption says.
        header.presetManager->modified = ! withNotices;
        header.setPresetName ("NIGHT DRIVE");
        // Without notices as a build without web addresses shows it.
        const juce::String address = withNotices ? "https://www.example.org/" : "";
        // An empty address is used for all three links in the plain variant and a filled one in
        // the other, so one sheet shows both.
        header.linkAddress = header.helpAddress = header.updateAddress = address;
        header.latestVersion = withNotices ? "1.3.0" : "";
        header.presetManager->nameChanged = false;
        header.refresh();
        // The undo button is enabled only in the variant with notices, so both of its states
        // appear on the sheet.
        header.getUndoButton().setEnabled (withNotices);
        header.setBounds (0, 0, width, height);
        header.setVisible (true);
        drawImage (ButtonPainting::paint (header, UIColours::background), at);
        return at.y + height;
    }

    int drawValueEditor (juce::Point<int> at, int height, int rows)
    {
        auto* list = processor.getParameterList();
        auto* amount = list->findParameter ("SequencerAmount");
        auto& tree = processor.getParameterTree();
        std::vector<ControlEditorParameter::BoundRequest> requests { { tree.getParameter ("SequencerAmount"),
                                                                       ControlEditorRequest ("SEQUENCER AMOUNT", amount) } };
        ParameterSpec rateSpec;
        rateSpec.minimum = 0.1f;
        rateSpec.maximum = 20.0f;
        rateSpec.unit = ParameterUnit::Rate;
        // rate and rateHost are declared before the overlay, so the overlay, which holds requests
        // pointing at them, is destroyed first when the function returns.
        Parameter rate (0, "Rate", rateSpec, 4.0f);
        juce::AudioParameterFloat rateHost ("Rate", "Rate", { 0.1f, 20.0f }, 4.0f);
        // The second row is a rate parameter ranging from 0.1 to 20 with a value of 4, which the
        // caption says is shown as a period.
        if (rows == 2)
            requests.push_back ({ &rateHost, ControlEditorRequest ("LFO RATE", &rate) });

        ControlEditorOverlay overlay;
        overlay.setBounds (0, 0, width, height);
        overlay.setRequests (requests);
        overlay.setVisible (true);
        juce::Image image (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics pageGraphics (image);
            pageGraphics.fillAll (juce::Colour (0xff2a2a2a));
            overlay.paintEntireComponent (pageGraphics, true);
        }
        drawImage (image, at);
        return at.y + height;
    }

    juce::Graphics& g;
    VorlenFXProcessor& processor;
    int width = 0;
    int captionHeight = 0;
    float captionFont = 14.0f;
    int gap = 0;
};
} // namespace

TEST (ContactSheet, HeaderAndValueEditor)
{
    VorlenFXProcessor processor;
    // The sheet is made larger than both scales need; the assert below checks that the drawn
    // content did not run past it.
    juce::Image image (juce::Image::ARGB, 1320, 2400, true);
    int bottom = 0;
    {
        // The sheet's Graphics is scoped to this block so it ends before the image is cropped and
        // compared.
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff3a3a3a));
        SheetPainter painter (g, processor);
        bottom = painter.drawScale ({ 10, 10 }, 1.0f);
        bottom = painter.drawScale ({ 10, bottom + 20 }, 1.5f);
    }
    ASSERT_LE (bottom, image.getHeight());
    // Cropping to bottom removes the unused lower part, so the comparison covers only drawn
    // content.
    image = image.getClippedImage ({ 0, 0, image.getWidth(), bottom });

    ASSERT_TRUE (matchesReferenceSheet (image, "HeaderAndValueEditor"));
}
