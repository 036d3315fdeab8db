/*
 * Paints a column of lamps, each placed by lampBounds() and filled at an alpha taken from its
 * level.
 */
#include "ui/look/kit/LEDView.h"

#include "ui/look/OpacityByte.h"

#include <algorithm>

LEDView::LEDView()
    : values (1, 0.0f)
{
}

void LEDView::setCount (int newCount)
{
    count = std::max (0, newCount);
    values.assign (static_cast<size_t> (count), 0.0f);
}

juce::Rectangle<float> LEDView::lampBounds (int lamp) const
{
    const auto width = static_cast<float> (getWidth());
    // Example: 20 x 100 pixels with 4 lamps give cells of 25, a diameter of 12 and lamp 1 at (4,
    // 31.5); a count of 0 divides by 1 instead.
    const auto cell = static_cast<float> (getHeight()) / static_cast<float> (std::max (count, 1));
    const auto diameter = std::min (0.6f * width, cell);
    return { (width - diameter) / 2.0f, static_cast<float> (lamp) * cell + (cell - diameter) / 2.0f, diameter, diameter };
}

void LEDView::paint (juce::Graphics& g)
{
    // Bounded by values.size() as well, since the public values vector can be resized apart from
    // count.
    for (int lamp = 0; lamp < count && static_cast<size_t> (lamp) < values.size(); ++lamp)
    {
        const auto level = values[static_cast<size_t> (lamp)];
        g.setColour (colour.withAlpha (opacityToAlphaByte (0.4f + 0.6f * (std::isfinite (level) ? level : 0.0f))));
        g.fillEllipse (lampBounds (lamp));
    }
}
