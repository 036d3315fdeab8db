/*
 * Paints every preset-browser dialog state, two about boxes and the page selector into one image
 * at scales 1 and 1.5, then compares that image with a stored reference sheet. Each Panel pairs a
 * caption with a draw function that builds its components fresh at the given size, so no state
 * carries from one panel to the next. drawScale lays the panels out two per row under captions,
 * moves the graphics origin into each panel's area, and returns the y just below what it drew so
 * the second scale starts beneath the first.
 */
#include "ButtonPainting.h"
#include "ContactSheetCheck.h"
#include "OverlayEvents.h"

#include "ui/editor/PageSelector.h"
#include "ui/editor/browser/ConfirmDialog.h"
#include "ui/editor/browser/PresetBrowser.h"
#include "ui/editor/browser/SaveAsDialog.h"
#include "ui/editor/overlays/AboutOverlay.h"
#include "ui/look/UIColours.h"

#include <gtest/gtest.h>

#include <functional>

using namespace OverlayEvents;

namespace
{
// Product window at scale 1: 860 x 330, the header 35/360 of the height.
constexpr int referenceWidth = 860;
// These two values only size the panels; the header height subtracted from them comes from
// UIScale.
constexpr float referenceHeight = 330.0f;

// Every action fails with a fixed reason, so the panels that press Save or Delete show that reason
// in place of the question or title.
class RefusingDelegate : public ConfirmDialogDelegate
    , public SaveAsDialogDelegate
{
public:
    PresetActionResult confirmed (int32_t) override { return PresetActionResult::failure ("The preset file could not be deleted: the folder is not writable."); }
    PresetActionResult saveAs (juce::String, std::vector<juce::String>) override { return PresetActionResult::failure ("The preset could not be saved: the folder is not writable."); }
};

struct Panel
{
    juce::String caption;
    // Makes the panel's components at the given size and paints them.
    std::function<void (juce::Graphics&, juce::Rectangle<int> area)> draw;
};

// Paints dialog over an empty preset browser of the same size, as it appears.
void paintOverBrowser (juce::Graphics& g, juce::Component& dialog, juce::Rectangle<int> area)
{
    // The browser is built per call and painted first, so the dialog's dimming lands over a real
    // browser. Zero-origin bounds are right here because the caller has already moved the graphics
    // origin to the panel's top-left.
    PresetBrowser browser ({}, false);
    browser.setBounds (area.withZeroOrigin());
    browser.setVisible (true);
    browser.paintEntireComponent (g, true);
    dialog.setBounds (area.withZeroOrigin());
    dialog.paintEntireComponent (g, true);
}

template <typename DialogType>
Panel dialogPanel (const juce::String& caption, std::function<void (DialogType&, juce::Component& parent)> prepare)
{
    return { caption, [prepare] (juce::Graphics& g, juce::Rectangle<int> area)
             {
                 // The delegate is declared before the placed dialog, so it is destroyed after the
                 // dialog that holds its address. prepare runs after placement, so its clicks and
                 // typing reach a dialog that already has a parent.
                 RefusingDelegate delegate;
                 PlacedOver<DialogType> shown (area.getWidth(), area.getHeight(), &delegate);
                 prepare (shown.component, shown.parent);
                 paintOverBrowser (g, shown.component, area);
             } };
}

std::vector<Panel> panels()
{
    std::vector<Panel> list;
    list.push_back (dialogPanel<ConfirmDialog> ("confirm: delete", [] (ConfirmDialog& dialog, juce::Component&)
                                                { dialog.setMode (ConfirmDialog::deleteMode); }));
    list.push_back (dialogPanel<ConfirmDialog> ("confirm: overwrite", [] (ConfirmDialog& dialog, juce::Component&)
                                                { dialog.setMode (ConfirmDialog::overwriteMode); }));
    // Confirming with RefusingDelegate leaves the dialog open, showing the delegate's reason.
    list.push_back (dialogPanel<ConfirmDialog> ("confirm: delete failed, reason shown", [] (ConfirmDialog& dialog, juce::Component& parent)
                                                { clickOn (parent, dialog.getConfirmButton()); }));
    list.push_back (dialogPanel<SaveAsDialog> ("save as: empty", [] (SaveAsDialog&, juce::Component&) {}));
    list.push_back (dialogPanel<SaveAsDialog> ("save as: name typed", [] (SaveAsDialog& dialog, juce::Component&)
                                               { type (dialog.getNameEditor(), "NIGHT DRIVE"); }));
    // The leading ../ is turned away by the dialog's own name check, so this panel shows the
    // dialog's reason and not the delegate's.
    list.push_back (dialogPanel<SaveAsDialog> ("save as: name refused, reason shown", [] (SaveAsDialog& dialog, juce::Component& parent)
                                               {
                                                   type (dialog.getNameEditor(), "../NIGHT DRIVE");
                                                   clickOn (parent, dialog.getSaveButton()); }));
    // An accepted name reaches RefusingDelegate, and its failure text is what this panel shows.
    list.push_back (dialogPanel<SaveAsDialog> ("save as: save failed, reason shown", [] (SaveAsDialog& dialog, juce::Component& parent)
                                               {
                                                   type (dialog.getNameEditor(), "NIGHT DRIVE");
                                                   clickOn (parent, dialog.getSaveButton()); }));
    list.push_back ({ "about box (no logo document, no image)", [] (juce::Graphics& g, juce::Rectangle<int> area)
                      {
                          AboutOverlay about (nullptr, {});
                          about.setBounds (area.withZeroOrigin());
                          about.setVisible (true);
                          about.paintEntireComponent (g, true);
                      } });
    list.push_back ({ "about box with a logo document and a link", [] (juce::Graphics& g, juce::Rectangle<int> area)
                      {
                          const auto logo = juce::parseXML (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)"
                                                            R"(<circle cx="50" cy="50" r="40" fill="none" stroke="#00b8f8" stroke-width="8"/>)"
                                                            R"(<path d="M30 65 L50 30 L70 65 Z" fill="#eee2df"/></svg>)");
                          AboutOverlay about (logo.get(), {});
                          about.setLinkAddress ("https://www.example.org/vorlen-fx/");
                          about.setBounds (area.withZeroOrigin());
                          about.setVisible (true);
                          about.paintEntireComponent (g, true);
                      } });
    return list;
}

// The page selector as the editor sets it up, three pages, the first shown.
void drawPageSelector (juce::Graphics& g, juce::Rectangle<int> area)
{
    PageSelector selector (nullptr);
    ButtonPainting::pageSelectorStyle (selector.getButtonLookAndFeel());
    selector.setBounds (area.withZeroOrigin());
    selector.setPages ({ "MAIN", "MODULATION", "EFFECTS" }, 0);
    selector.setVisible (true);
    g.setColour (UIColours::background);
    g.fillRect (area.withZeroOrigin());
    selector.paintEntireComponent (g, true);
}

// Draws one scale's block from origin and returns the y for the next block. At ratio 1.5 the width
// is 860 × 1.5 = 1290, the caption 27 and the gap 18. The right column then starts at 10 + 1290 +
// 18 = 1318 and ends at 2608, inside the 2640-pixel image.
int drawScale (juce::Graphics& g, juce::Point<int> origin, float ratio)
{
    const ButtonPainting::ScopedScale scale (ratio);
    const auto width = static_cast<int> (static_cast<float> (referenceWidth) * ratio);
    const auto windowHeight = referenceHeight * ratio;
    const auto overlayHeight = static_cast<int> (windowHeight - UIScale::headerHeight * ratio);
    const auto captionHeight = static_cast<int> (18.0f * ratio);
    const auto gap = static_cast<int> (12.0f * ratio);

    const auto caption = [&] (const juce::String& text, juce::Point<int> at)
    {
        g.setColour (UIColours::light);
        g.setFont (juce::Font (14.0f * ratio));
        g.drawText (text, at.x, at.y, width, captionHeight, juce::Justification::centredLeft);
    };

    caption ("Scale " + juce::String (ratio, 1) + "x: overlays " + juce::String (width) + " x " + juce::String (overlayHeight), origin);
    auto y = origin.y + captionHeight + gap;
    const auto all = panels();
    for (size_t index = 0; index < all.size(); ++index)
    {
        // Even-numbered panels go left and odd-numbered ones right. y advances only after a
        // right-hand panel or the last panel, so the nine panels take five rows with the last row
        // half filled.
        const auto column = static_cast<int> (index % 2);
        const auto x = origin.x + column * (width + gap);
        caption (all[index].caption, { x, y });
        const juce::Rectangle<int> area (x, y + captionHeight, width, overlayHeight);
        {
            // The saved state restores origin and clip after each panel, so one panel can neither
            // spill into its neighbour nor shift the next panel's coordinates.
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (area.getPosition());
            g.reduceClipRegion (area.withZeroOrigin());
            all[index].draw (g, area);
        }
        if (column == 1 || index + 1 == all.size())
            y += captionHeight + overlayHeight + gap;
    }

    // The strip is 25/360 of the window height: 22 pixels at scale 1 (25/360 × 330 = 22.9,
    // truncated) and 34 at scale 1.5 (34.375).
    const auto selectorHeight = static_cast<int> (25.0f / 360.0f * windowHeight);
    caption ("page selector, three pages, MAIN shown", { origin.x, y });
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin ({ origin.x, y + captionHeight });
        g.reduceClipRegion (0, 0, width, selectorHeight);
        drawPageSelector (g, { origin.x, y + captionHeight, width, selectorHeight });
    }
    return y + captionHeight + selectorHeight + gap;
}

} // namespace

TEST (ContactSheet, Dialogs)
{
    // The image is made large enough for both scales. The assert below checks that the blocks
    // really fit before the unused bottom is cut off, so the reference comparison sees only drawn
    // content.
    juce::Image image (juce::Image::ARGB, 2640, 4800, true);
    int bottom = 0;
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff3a3a3a));
        bottom = drawScale (g, { 10, 10 }, 1.0f);
        // The second block starts 20 pixels below where the first one ended.
        bottom = drawScale (g, { 10, bottom + 20 }, 1.5f);
    }
    ASSERT_LE (bottom, image.getHeight());
    image = image.getClippedImage ({ 0, 0, image.getWidth(), bottom });

    ASSERT_TRUE (matchesReferenceSheet (image, "Dialogs"));
}
