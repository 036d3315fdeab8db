/*
 * Builds one toggle per category name and places the toggles either in a single row, with widths
 * in proportion to the names, or in wrapped rows centred in the width. Layout takes two steps:
 * layoutButtons turns a width into float ButtonPlacement records before the bounds are set, and
 * resized turns those records into integer bounds, splitting the height evenly among the rows. A
 * toggle click updates the marked list and reports the whole list, while setSelected replaces the
 * list without a report.
 */
#include "ui/editor/browser/CategoriesSelector.h"

#include "ui/look/UIColours.h"

#include <algorithm>

namespace
{
// A name's share of the width: its characters plus one for the gaps.
float weightOf (const juce::Button& button)
{
    // For example "BASS" weighs 5.
    return static_cast<float> (button.getButtonText().length() + 1);
}

// Spreads a row's placements evenly around the middle of width.
void centreRow (CategoriesSelector::Row& row, float rowWidth, float width)
{
    // For example a row 200 wide in a width of 300 starts at x = 50.
    auto x = (width - rowWidth) / 2.0f;

    for (auto& placement : row)
    {
        placement.x = x;
        x += placement.width;
    }
}
} // namespace

CategoriesSelector::CategoriesSelector() = default;

CategoriesSelector::~CategoriesSelector()
{
    for (auto& button : buttons)
        button->setLookAndFeel (nullptr);
}

void CategoriesSelector::setCategories (const std::vector<juce::String>& names)
{
    // Each call appends to the buttons already present.
    for (const auto& name : names)
    {
        auto button = std::make_unique<juce::ToggleButton> (name.toUpperCase());
        button->setName ({});
        button->setLookAndFeel (&lookAndFeel);
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff252525));
        button->setColour (juce::TextButton::buttonOnColourId, UIColours::accent);
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0x00000000));

        auto* raw = button.get();
        // Captures the name in its given case; categoryToggled lower-cases it, so the marked list
        // stays lower case although the button shows upper case.
        button->onClick = [this, name, raw]
        { categoryToggled (name, *raw); };

        addAndMakeVisible (raw);
        buttons.push_back (std::move (button));
    }
}

void CategoriesSelector::setSelected (const std::vector<juce::String>& list)
{
    for (auto& button : buttons)
    {
        // The button text is lower-cased before the lookup, so only lower-case entries in list can
        // match.
        const auto text = button->getButtonText().toLowerCase();
        const auto on = std::find (list.begin(), list.end(), text) != list.end();
        button->setToggleState (on, juce::dontSendNotification);
    }

    // Kept exactly as given, order included.
    selected = list;
}

void CategoriesSelector::categoryToggled (const juce::String& name, juce::ToggleButton& button)
{
    const auto lower = name.toLowerCase();

    if (button.getToggleState())
        selected.push_back (lower);
    else
        selected.erase (std::remove (selected.begin(), selected.end(), lower), selected.end());

    if (delegate != nullptr)
        delegate->categoriesChanged (selected);
}

int CategoriesSelector::layoutButtons (float width)
{
    if (buttons.empty())
        return 0;

    // Starts over with one empty row, which both layouts fill.
    rows.assign (1, Row {});

    if (singleLine)
        layoutSingleLine (width);
    else
        layoutWrapped (width);

    return static_cast<int> (rows.size());
}

void CategoriesSelector::layoutSingleLine (float width)
{
    auto total = 0.0f;

    for (const auto& button : buttons)
        total += weightOf (*button);

    auto x = 0.0f;

    for (const auto& button : buttons)
    {
        // With "BASS" (5), "LEAD" (5) and "PAD" (4) the total is 14, so a width of 280 gives
        // widths of 100, 100 and 80.
        const auto w = weightOf (*button) / total * width;
        rows.front().push_back ({ button.get(), x, 0.0f, w });
        x += w;
    }
}

void CategoriesSelector::layoutWrapped (float width)
{
    auto rowWidth = 0.0f;
    auto row = 0;

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        // About 8.5 weight units fill a third of the width: "BASS" (5) in a width of 300 gets 5 /
        // 8.5 * 300 / 3, about 58.8.
        const auto w = weightOf (*buttons[i]) / 8.5f * width / 3.0f;

        // A name too wide for the rest of the row starts the next one, even
        // when this row is still empty.
        if (rowWidth + w >= width)
        {
            // The finished row is centred by the summed width of its buttons.
            centreRow (rows.back(), rowWidth, width);
            rows.emplace_back();
            ++row;
            rowWidth = 0.0f;
        }

        // The x given here is an offset within the row, which centreRow later replaces.
        rows.back().push_back ({ buttons[i].get(), rowWidth, static_cast<float> (row), w });

        // The last button's row is centred with that button's own width included.
        if (i + 1 == buttons.size())
            centreRow (rows.back(), rowWidth + w, width);

        rowWidth += w;
    }
}

void CategoriesSelector::resized()
{
    area = getLocalBounds();

    if (rows.empty())
        return;

    const auto rowCount = static_cast<float> (rows.size());
    // Truncated: a height of 100 with 3 rows gives rows 33 high.
    const auto rowHeight = static_cast<int> (static_cast<float> (area.getHeight()) / rowCount);

    // Each row's top is its share of the height, so row 2 of 3 in a height of 100 starts at y =
    // 66.
    for (const auto& row : rows)
        for (const auto& placement : row)
            placement.button->setBounds (static_cast<int> (static_cast<float> (area.getX()) + placement.x),
                                         static_cast<int> (placement.row / rowCount * static_cast<float> (area.getHeight()) + static_cast<float> (area.getY())),
                                         static_cast<int> (placement.width),
                                         rowHeight);
}
