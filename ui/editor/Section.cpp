/*
 * Lays out one titled block of control containers in weighted columns of stacked cells, paints a
 * fading wash of the section colour behind them, and passes that colour on as their accent.
 * Containers arrive through addContainer keyed by control index. The section's power and LED
 * controls go to the corners of the title row; all others go into a map that layout and colouring
 * look up by index. Each resize first computes the inset inner area, then the title row's height,
 * then the cells, which share out what height remains below the title.
 */
#include "ui/editor/Section.h"

#include "ui/containers/OnOffContainer.h"
#include "ui/containers/UIContainer.h"
#include "ui/containers/kit/LEDContainer.h"
#include "ui/look/UIFonts.h"
#include "ui/look/UIScale.h"

#include <algorithm>
#include <cmath>

namespace
{
// Layout values are truncated towards zero; anything not finite (a broken
// weight reaching a division) places nothing rather than wrapping.
int truncated (float value)
{
    // Infinity or NaN, for example a weight sum that divides to infinity, yields 0.
    if (! std::isfinite (value))
        return 0;
    // Clamping first keeps the float-to-int conversion within int range, where an out-of-range
    // cast would be undefined.
    return (int) std::clamp (value, -1.0e9f, 1.0e9f);
}

juce::Rectangle<int> truncatedBounds (float x, float y, float w, float h)
{
    // Negative widths or heights become 0, so a bad layout gives empty bounds rather than inverted
    // ones.
    return { truncated (x), truncated (y), std::max (0, truncated (w)), std::max (0, truncated (h)) };
}
} // namespace

Section::Section (std::vector<SectionColumn> sectionColumns, std::string sectionTitle, uint32_t sectionColour, bool isUntitled)
    : colour (sectionColour)
    , title (std::move (sectionTitle))
    , columns (std::move (sectionColumns))
    , untitled (isUntitled)
    , titleLabel (std::make_unique<juce::Label>())
{
    setUpTitle();
}

Section::~Section() = default;

void Section::setUpTitle()
{
    if (untitled)
        return;

    // Uppercases ASCII letters only; any other byte, including parts of multi-byte UTF-8
    // characters, passes through unchanged.
    std::transform (title.begin(), title.end(), title.begin(), [] (char c)
                    { return (c >= 'a' && c <= 'z') ? char (c - 'a' + 'A') : c; });
    titleLabel->setText (juce::String (title), juce::dontSendNotification);
    titleLabel->setJustificationType (juce::Justification::centred);
    titleLabel->setColour (juce::Label::textColourId, juce::Colour (colour));
    addAndMakeVisible (*titleLabel);
}

void Section::resized()
{
    // The margin is at least one pixel, and the horizontal margin is twice the vertical one: a
    // scaled unit of 4 gives mx 8 and my 4, so a 200-wide section has an inner width of 184.
    const auto margin = std::max (1.0f, UIScale::scaled (UIScale::spacingUnit));
    const auto mx = (int) (2.0f * margin);
    const auto my = (int) margin;
    innerArea = { mx, my, std::max (0, getWidth() - 2 * mx), std::max (0, getHeight() - 2 * my) };
    layoutTitle();
    layoutCells();
}

void Section::layoutTitle()
{
    if (untitled)
    {
        titleHeight = 0.0f;
    }
    else
    {
        auto font = getScaledFont();
        // The title uses 1.5 times the scaled font height, kept between 0.1 and 10000; the row is
        // 1.1 times that. A 12-pixel font gives 18, so titleHeight is 19.8 and the label is 19
        // pixels high.
        const auto height = std::clamp (1.5f * font.getHeight(), 0.1f, 10000.0f);
        if (std::abs (height - font.getHeight()) > 1.0e-6f)
            font.setHeight (height);
        titleLabel->setFont (font);
        titleHeight = 1.1f * font.getHeight();
        titleLabel->setBounds (innerArea.getX(), innerArea.getY(), innerArea.getWidth(), (int) titleHeight);
    }

    // The power and LED controls are squares as tall as the title row, placed at the section's
    // outer left and right edges rather than inside the margins; untitled sections give them zero
    // size.
    const auto side = (int) titleHeight;
    if (powerContainer != nullptr)
        powerContainer->setBounds (0, innerArea.getY(), side, side);
    if (ledContainer != nullptr)
        ledContainer->setBounds (getWidth() - side, innerArea.getY(), side, side);
}

void Section::layoutCells()
{
    float weightSum = 0.0f;
    // The tallest column, in gap plus height units, sets one unit height for every column, so
    // shorter columns leave space at the bottom.
    float maxUnits = 0.0f;
    for (const auto& column : columns)
    {
        weightSum += column.weight;
        float units = 0.0f;
        for (const auto& cell : column.cells)
            units += cell.gapUnits + cell.heightUnits;
        maxUnits = std::max (maxUnits, units);
    }

    // Zero sums describe nothing to share out: the cells get no size.
    const auto unitH = maxUnits > 0.0f ? std::max (0.0f, ((float) innerArea.getHeight() - titleHeight) / maxUnits) : 0.0f;
    const auto unitW = weightSum > 0.0f ? (float) innerArea.getWidth() / weightSum : 0.0f;

    float before = 0.0f;
    for (const auto& column : columns)
    {
        float units = 0.0f;
        for (const auto& cell : column.cells)
        {
            units += cell.gapUnits;
            // Example: inner area at 8,4 sized 184 by 100, title 19.8, weights 1 and 3, tallest
            // column 4 units. Then unitH is 20.05 and unitW is 46. A two-unit cell at the top of
            // the second column gets x 54, y 23, width 139 and height 41. The extra pixel makes
            // truncated neighbours touch.
            const auto bounds = truncatedBounds ((float) innerArea.getX() + unitW * before,
                                                 units * unitH + (float) innerArea.getY() + titleHeight,
                                                 cell.widthFactor * column.weight * unitW + 1.0f,
                                                 cell.heightUnits * unitH + 1.0f);
            if (auto* container = findContainer (cell.controlIndex))
                container->setBounds (bounds);
            // Extra controls take the same bounds as the cell's main control, so they lie on top
            // of it.
            for (auto extra : cell.extraControlIndices)
                if (auto* container = findContainer (extra))
                    container->setBounds (bounds);
            units += cell.heightUnits;
        }
        before += column.weight;
    }
}

void Section::paint (juce::Graphics& g)
{
    const auto base = juce::Colour (colour);
    const auto h = std::max (0, getHeight() - 2);
    // A vertical wash from alpha 0x36 at the top to alpha 3 at the bottom, inset by one pixel on
    // every side.
    g.setGradientFill (juce::ColourGradient (base.withAlpha ((juce::uint8) 0x36), 0.0f, 1.0f, base.withAlpha ((juce::uint8) 3), 0.0f, (float) h, false));
    g.fillRect (1, 1, std::max (0, getWidth() - 2), h);
}

std::vector<int32_t> Section::getControlIndices() const
{
    // Order: power (only when enabled), then the LED, then each cell's main index followed by its
    // extras, column by column; duplicates are kept.
    std::vector<int32_t> indices;
    if (powerEnabled && powerControlIndex >= 0)
        indices.push_back (powerControlIndex);
    if (ledControlIndex >= 0)
        indices.push_back (ledControlIndex);
    for (const auto& column : columns)
    {
        for (const auto& cell : column.cells)
        {
            indices.push_back (cell.controlIndex);
            indices.insert (indices.end(), cell.extraControlIndices.begin(), cell.extraControlIndices.end());
        }
    }
    return indices;
}

void Section::addContainer (int32_t index, UIContainer* container)
{
    if (container == nullptr)
        return;

    // Every container becomes a child first; only one that is taken as power or LED stays out of
    // the map. A later container with the same index replaces the earlier map entry.
    addAndMakeVisible (*container);
    auto* power = dynamic_cast<OnOffContainer*> (container);
    if (index == powerControlIndex && powerEnabled && power != nullptr)
        takePowerControl (*power);
    else if (auto* led = dynamic_cast<LEDContainer*> (container); index == ledControlIndex && led != nullptr)
        takeLedControl (*led);
    else
        containers[index] = container;
}

void Section::takePowerControl (OnOffContainer& container)
{
    powerContainer = &container;
    // The power control shows only an LED icon, with no title and no on or off text.
    container.hideTitle();
    container.look.onText = {};
    container.look.offText = {};
    container.look.led = true;
    container.look.drawIcon = true;
}

// The title row's light flashes on the section's events and fades, rather
// than standing lit while a value holds.
void Section::takeLedControl (LEDContainer& container)
{
    ledContainer = &container;
    container.hideTitle();
    container.getView().decaying = true;
}

void Section::applyColour()
{
    const auto accent = juce::Colour (colour);
    for (const auto& column : columns)
    {
        for (const auto& cell : column.cells)
        {
            if (powerContainer != nullptr)
                powerContainer->setAccentColour (accent);
            if (ledContainer != nullptr)
                ledContainer->setAccentColour (accent);
            colourContainer (cell.controlIndex, accent, false);
            for (auto extra : cell.extraControlIndices)
                colourContainer (extra, accent, true);
        }
    }
}

void Section::setColour (uint32_t newColour, const std::vector<int32_t>& excluded)
{
    colour = newColour;
    const auto accent = juce::Colour (colour);
    titleLabel->setColour (juce::Label::textColourId, accent);
    if (powerContainer != nullptr)
        powerContainer->setAccentColour (accent);
    if (ledContainer != nullptr)
        ledContainer->setAccentColour (accent);

    for (const auto& column : columns)
    {
        for (const auto& cell : column.cells)
        {
            // Only the cell's main index is checked: an excluded main index skips its extras too,
            // and listing an extra's own index does not exclude it.
            if (std::find (excluded.begin(), excluded.end(), cell.controlIndex) != excluded.end())
                continue;
            colourContainer (cell.controlIndex, accent, false);
            for (auto extra : cell.extraControlIndices)
                colourContainer (extra, accent, false);
        }
    }
    repaint();
}

UIContainer* Section::findContainer (int32_t index) const
{
    // A cell without a container is a fault of the description; it is left
    // empty rather than taking the editor down.
    const auto found = containers.find (index);
    return found != containers.end() ? found->second : nullptr;
}

void Section::colourContainer (int32_t index, juce::Colour accent, bool hide) const
{
    if (auto* container = findContainer (index))
    {
        // Hiding comes before colouring, and nothing here shows the container again.
        if (hide)
            container->setVisible (false);
        container->setAccentColour (accent);
    }
}
