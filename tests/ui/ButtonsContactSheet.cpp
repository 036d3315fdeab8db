/*
 * Paints a contact sheet of button looks and editor icons at scales 1.0 and 1.5 side by side in
 * one image, then passes the used height to saveContactSheet to compare it with its reference. A
 * SheetWriter holds the drawing cursor. heading and row each start a new row, and cell paints a
 * sized component at the cursor and moves right, so each section calls heading, then row, then its
 * cells. Each section builds its look-and-feel objects, makes a fresh button per cell with prepare
 * and putInto, and hands it to cell. drawSheet runs the sections in a fixed order under one
 * ScopedScale and returns how far down it drew.
 */
#include "ButtonPainting.h"
#include "ContactSheetSupport.h"

#include "ui/editor/icons/DicePath.h"
#include "ui/editor/icons/PresetPackPath.h"
#include "ui/editor/icons/StarPath.h"
#include "ui/editor/icons/UndoPath.h"
#include "ui/editor/icons/WebUrlPath.h"
#include "ui/look/AppNameButtonLookAndFeel.h"
#include "ui/look/ButtonLookAndFeel.h"
#include "ui/look/NamedToggleIcon.h"
#include "ui/look/PresetButtonLookAndFeel.h"
#include "ui/look/UIColours.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace ButtonPainting;

namespace
{
// The order fixes the N/H/P order of every row; toggle labels use only the first character of
// nameOf for each state.
constexpr MouseState allStates[] = { MouseState::normal, MouseState::hover, MouseState::pressed };

// Lays out captioned rows of cells on one sheet at one scale.
class SheetWriter
{
public:
    // x and left both start at the origin; left is where every new row returns to. rowHeight
    // starts at 0, so the first newRow moves y by nothing.
    SheetWriter (juce::Graphics& graphics, juce::Point<int> origin, float scaleRatio)
        : g (graphics)
        , ratio (scaleRatio)
        , x (origin.x)
        , left (origin.x)
        , y (origin.y)
    {
    }

    // Every layout size goes through here, so one sheet written at ratio 1.5 is the 1.0 sheet
    // enlarged; for example, the 110-unit caption column becomes 165 pixels.
    int scaled (float size) const { return juce::roundToInt (size * ratio); }

    // newRow(0) closes the open row, adding its height and label gap, and leaves rowHeight at 0.
    // The row after the heading therefore adds nothing, and only the 22 units below move y down.
    void heading (const juce::String& text)
    {
        newRow (0);
        g.setColour (UIColours::light);
        g.setFont (juce::Font (scaled (15.0f), juce::Font::bold));
        g.drawText (text, left, y, scaled (900.0f), scaled (20.0f), juce::Justification::centredLeft);
        y += scaled (22.0f);
    }

    // The caption takes the first captionWidth pixels of the row, 4 fewer so it never touches the
    // first cell, and wraps to at most two lines. Cells start after it at the row's full height.
    void row (const juce::String& caption, int height)
    {
        newRow (height);
        g.setColour (UIColours::grey);
        g.setFont (juce::Font (scaled (11.0f)));
        g.drawFittedText (caption, left, y, captionWidth() - 4, height, juce::Justification::centredLeft, 2);
        x = left + captionWidth();
        rowHeight = height;
    }

    // The component paints with its origin at the cursor, clipped to its own width and the row
    // height. ScopedSaveState undoes the origin and clip before the label is drawn in sheet
    // coordinates, just under the row, inside the 14-unit gap that newRow leaves.
    void cell (juce::Component& component, const juce::String& label = {})
    {
        const auto width = component.getWidth();
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (x, y);
            g.reduceClipRegion (0, 0, width, rowHeight);
            component.paintEntireComponent (g, true);
        }
        if (label.isNotEmpty())
        {
            g.setColour (UIColours::grey);
            g.setFont (juce::Font (scaled (9.0f)));
            g.drawText (label, x, y + rowHeight, width, scaled (11.0f), juce::Justification::centred);
        }
        x += width + scaled (6.0f);
    }

    // An extra 14 units between groups in one row, such as the plain and dimmed halves of a toggle
    // row.
    void gap() { x += scaled (14.0f); }

    // graphics, position and advance let editorIcons draw paths with no component while keeping
    // the same 6-unit spacing that cell uses.
    juce::Graphics& graphics() { return g; }
    juce::Point<int> position() const { return { x, y }; }
    void advance (int width) { x += width + scaled (6.0f); }

    // Includes the last row's label gap, so labels under the final row are kept when the image is
    // cut to this height.
    int bottom() const { return y + rowHeight + scaled (14.0f); }

private:
    int captionWidth() const { return scaled (110.0f); }

    // A positive rowHeight means a row is still open. At ratio 1, closing a 26-pixel row moves y
    // down by 26 + 14 = 40.
    void newRow (int height)
    {
        y += rowHeight > 0 ? rowHeight + scaled (14.0f) : 0;
        rowHeight = height;
        x = left;
    }

    juce::Graphics& g;
    float ratio;
    int x, left, y;
    int rowHeight = 0;
};

// Each cell gets its own button, so one cell's toggle or mouse state never carries into the next.
// The toggle state is set before putInto applies the mouse state.
template <typename ButtonType>
void addButton (SheetWriter& sheet, juce::LookAndFeel& look, int width, int height, const juce::String& text, bool on, MouseState state, const juce::String& label)
{
    ButtonType button;
    prepare (button, look, width, height, text);
    button.setToggleState (on, juce::dontSendNotification);
    putInto (button, state);
    sheet.cell (button, label);
}

// Three looks, plain, dimmed and small text, each drawn in a row of three mouse states plus one
// longer two-word label. Each look is declared inside the loop and outlives its buttons, which are
// destroyed inside addButton.
void pushButtons (SheetWriter& sheet)
{
    sheet.heading ("Push buttons (ButtonLookAndFeel)");
    const auto width = sheet.scaled (80.0f);
    const auto height = sheet.scaled (26.0f);
    for (const auto variant : { 0, 1, 2 })
    {
        ButtonLookAndFeel look;
        look.dimmed = variant == 1;
        look.smallText = variant == 2;
        sheet.row (variant == 0 ? "plain" : variant == 1 ? "dimmed"
                                                         : "small text",
                   height);
        for (const auto state : allStates)
            addButton<juce::TextButton> (sheet, look, width, height, "RESET", false, state, nameOf (state));
        addButton<juce::TextButton> (sheet, look, width, height, "TWO WORDS", false, MouseState::normal, "normal");
    }
}

using Configure = std::function<void (ButtonLookAndFeel&)>;

// One row of a toggle style: off and on in each mouse state, then dimmed.
struct ToggleVariant
{
    juce::String caption;
    juce::String text;
    Configure configure;
};

// Each variant fills one row: a plain half and a dimmed half, each off then on across all three
// states, so 12 cells split by a gap. For example, dimmed, on, pressed is labelled "dim on " plus
// the first letter of nameOf(pressed).
void toggleRows (SheetWriter& sheet, const std::vector<ToggleVariant>& variants, int width, int height)
{
    for (const auto& variant : variants)
    {
        sheet.row (variant.caption, height);
        for (const auto dimmed : { false, true })
        {
            ButtonLookAndFeel look;
            // configure runs before dimmed is set, so the loop alone decides dimming even if a
            // variant's lambda touches it.
            variant.configure (look);
            look.dimmed = dimmed;
            for (const auto on : { false, true })
                for (const auto state : allStates)
                    addButton<juce::ToggleButton> (sheet, look, width, height, variant.text, on, state, juce::String (dimmed ? "dim " : "") + (on ? "on " : "off ") + juce::String (nameOf (state)).substring (0, 1));
            sheet.gap();
        }
    }
}

void textToggles (SheetWriter& sheet)
{
    sheet.heading ("Toggles with text: off N/H/P, on N/H/P; then dimmed");
    const std::vector<ToggleVariant> variants {
        { "default ON/OFF", {}, [] (ButtonLookAndFeel&) {} },
        { "own text", "SYNC", [] (ButtonLookAndFeel&) {} },
        { "page selector (custom, dark fill, small)", "MAIN", ButtonPainting::pageSelectorStyle },
        { "square", {}, [] (ButtonLookAndFeel& look)
          { look.square = true; } },
        { "no outline", "SYNC", [] (ButtonLookAndFeel& look)
          { look.outline = false; } },
        { "dark fill (default colours)", "SYNC", [] (ButtonLookAndFeel& look)
          { look.darkFillWhenOff = true; } },
        { "3 characters: SNAP OFF", "SNAP OFF", [] (ButtonLookAndFeel& look)
          { look.maxTextLength = 3; } },
        { "onText 3D / offText 2D", {}, [] (ButtonLookAndFeel& look)
          { look.onText = "3D"; look.offText = "2D"; } },
    };
    // All text toggles share one 56×24-unit cell, so differences between rows come only from the
    // look's settings.
    toggleRows (sheet, variants, sheet.scaled (56.0f), sheet.scaled (24.0f));
}

// The symbol styles are drawn in square cells, 36 units on each side.
void symbolToggles (SheetWriter& sheet)
{
    sheet.heading ("Power and record symbols");
    const std::vector<ToggleVariant> variants {
        { "led", {}, [] (ButtonLookAndFeel& look)
          { look.led = look.drawIcon = true; } },
        { "record", {}, [] (ButtonLookAndFeel& look)
          { look.recordStyle = look.drawIcon = true; } },
    };
    const auto side = sheet.scaled (36.0f);
    toggleRows (sheet, variants, side, side);
}

// One row for each name that NamedToggleIcon::names() returns, with the name as both caption and
// button text. Two extra rows follow: a square look, and a text the caption marks as not in the
// list.
void namedIcons (SheetWriter& sheet)
{
    sheet.heading ("Named icons: off N/H/P, on N/H/P; then dimmed");
    const auto iconMode = [] (ButtonLookAndFeel& look)
    { look.drawIcon = true; };
    std::vector<ToggleVariant> variants;
    for (const auto& name : NamedToggleIcon::names())
        variants.push_back ({ name, name, iconMode });
    variants.push_back ({ "square: saw", "saw", [] (ButtonLookAndFeel& look)
                          { look.drawIcon = look.square = true; } });
    variants.push_back ({ "unlisted: Sin", "Sin", iconMode });
    toggleRows (sheet, variants, sheet.scaled (50.0f), sheet.scaled (30.0f));
}

// One PresetButtonLookAndFeel serves every button in this section. colourIn gives each button the
// same fill and text colours, so rows differ only in toggle state, mouse state, enablement and
// outline.
void presetLooks (SheetWriter& sheet)
{
    sheet.heading ("Preset-button and app-name looks");
    PresetButtonLookAndFeel look;
    const auto width = sheet.scaled (90.0f);
    const auto height = sheet.scaled (24.0f);
    const auto colourIn = [] (juce::Button& button)
    {
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2a2a2a));
        button.setColour (juce::TextButton::buttonOnColourId, UIColours::accent);
        button.setColour (juce::TextButton::textColourOnId, UIColours::light);
        button.setColour (juce::TextButton::textColourOffId, UIColours::light);
    };

    sheet.row ("text button", height);
    for (const auto state : allStates)
    {
        juce::TextButton button;
        prepare (button, look, width, height, "SAVE AS");
        colourIn (button);
        putInto (button, state);
        sheet.cell (button, nameOf (state));
    }
    // The disabled button is drawn only in its untouched mouse state.
    juce::TextButton disabled;
    prepare (disabled, look, width, height, "DELETE");
    colourIn (disabled);
    disabled.setEnabled (false);
    sheet.cell (disabled, "disabled");

    for (const auto outline : { true, false })
    {
        sheet.row (outline ? "toggle" : "toggle, no outline", height);
        for (const auto on : { false, true })
        {
            for (const auto state : allStates)
            {
                juce::ToggleButton button;
                prepare (button, look, width, height, "FAVOURITES");
                colourIn (button);
                if (! outline)
                    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0x00000000));
                button.setToggleState (on, juce::dontSendNotification);
                putInto (button, state);
                sheet.cell (button, juce::String (outline ? "" : "no line ") + (on ? "on " : "off ") + juce::String (nameOf (state)).substring (0, 1));
            }
        }
    }

    // The app-name button gets transparent-black fill and on-text colours, so whatever the look
    // draws beyond those colours is what shows.
    AppNameButtonLookAndFeel appName;
    sheet.row ("app name", sheet.scaled (34.0f));
    juce::TextButton nameButton;
    prepare (nameButton, appName, sheet.scaled (150.0f), sheet.scaled (34.0f));
    nameButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    nameButton.setColour (juce::TextButton::textColourOnId, juce::Colours::transparentBlack);
    sheet.cell (nameButton);
}

// Each icon is drawn at four sizes on a dark square in a 100-unit row, which is tall enough for
// the largest. The star is filled and the others are stroked.
void editorIcons (SheetWriter& sheet)
{
    sheet.heading ("Editor icons at 16, 24, 40 and 100 pixels (scaled)");
    struct Entry
    {
        const char* name;
        std::unique_ptr<IconPath> icon;
        bool filled;
    };
    Entry entries[] = { { "dice", std::make_unique<DicePath>(), false },
                        { "undo", std::make_unique<UndoPath>(), false },
                        { "web link", std::make_unique<WebUrlPath>(), false },
                        { "pack", std::make_unique<PresetPackPath>(), false },
                        { "star", std::make_unique<StarPath>(), true } };
    for (auto& entry : entries)
    {
        sheet.row (entry.name, sheet.scaled (100.0f));
        for (const auto size : { 16.0f, 24.0f, 40.0f, 100.0f })
        {
            // The size is rounded to whole pixels first, so the backing square, the path and the
            // advance all agree.
            const auto side = static_cast<float> (sheet.scaled (size));
            // The path is built at the origin and then translated to the cursor, so createPath
            // only ever sees a square that starts at zero.
            auto path = entry.icon->createPath (0.0f, 0.0f, side, side);
            const auto origin = sheet.position().toFloat();
            auto& g = sheet.graphics();
            g.setColour (juce::Colour (0xff2a2a2a));
            g.fillRect (origin.x, origin.y, side, side);
            path.applyTransform (juce::AffineTransform::translation (origin));
            g.setColour (juce::Colours::white);
            if (entry.filled)
                g.fillPath (path);
            else
                g.strokePath (path, juce::PathStrokeType (side / 30.0f * 1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
            sheet.advance (static_cast<int> (side));
        }
    }
}

// scale lives for the whole call, so every section is drawn under the same ScopedScale as the
// layout ratio.
int drawSheet (juce::Graphics& g, juce::Point<int> origin, float ratio)
{
    const ScopedScale scale (ratio);
    SheetWriter sheet (g, origin, ratio);
    sheet.heading ("Scale " + juce::String (ratio, 1) + "x (reference height 330)");
    pushButtons (sheet);
    textToggles (sheet);
    symbolToggles (sheet);
    namedIcons (sheet);
    presetLooks (sheet);
    editorIcons (sheet);
    return sheet.bottom();
}

} // namespace

// The image is 2560×4000 and starts transparent. The two scales are drawn at x = 10 and x = 1040,
// and the taller sheet sets the cut.
TEST (ContactSheet, Buttons)
{
    juce::Image image (juce::Image::ARGB, 2560, 4000, true);
    int bottom = 0;
    {
        // The Graphics is in its own scope, so it is destroyed before the image is saved.
        juce::Graphics g (image);
        g.fillAll (UIColours::background);
        bottom = juce::jmax (drawSheet (g, { 10, 10 }, 1.0f), bottom);
        bottom = juce::jmax (drawSheet (g, { 1040, 10 }, 1.5f), bottom);
    }
    ContactSheetSupport::saveContactSheet (image, bottom, "Buttons");
}
