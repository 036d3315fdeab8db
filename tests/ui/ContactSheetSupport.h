#pragma once

#include "ContactSheetCheck.h"
#include "ContainerTestSupport.h"

#include "ui/containers/MutableContainer.h"
#include "ui/look/UIColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>

// Shared by the contact sheets: the place they are written to, and a layout
// that draws pieces left to right in rows, each with a caption under it.
namespace ContactSheetSupport
{
// The image cut to its drawn rows, written as <name>.png in the build
// tree's contact-sheets folder and compared with its reference.
inline void saveContactSheet (juce::Image image, int bottom, const juce::String& name)
{
    ASSERT_LE (bottom, image.getHeight());
    EXPECT_TRUE (matchesReferenceSheet (image.getClippedImage ({ 0, 0, image.getWidth(), bottom }), name));
}

class SheetLayout
{
public:
    SheetLayout (juce::Graphics& graphics, juce::Point<int> origin, float sheetScale)
        : g (graphics)
        , left (origin.x)
        , x (origin.x)
        , y (origin.y)
        , scale (sheetScale)
    {
        g.setColour (UIColours::light);
        g.setFont (18.0f);
        g.drawText ("scale " + juce::String (sheetScale, 1) + (sheetScale == 1.0f ? " (reference height 330)" : ""), x, y, 600, 24, juce::Justification::left);
        y += 32;
    }

    int size (int units) const { return static_cast<int> (static_cast<float> (units) * scale); }

    // Lays the container out at the scaled size, ticks it once as the
    // editor would, and draws it.
    void place (UIContainer& container, int width, int height, const juce::String& caption)
    {
        container.setBounds (0, 0, size (width), size (height));
        ContainerTestSupport::tick (container);
        if (auto* panel = dynamic_cast<MutableContainer*> (&container))
            panel->refreshDisplay();
        draw (container.getLocalBounds(), caption, [&container] (juce::Graphics& graphics)
              { container.paintEntireComponent (graphics, false); });
    }

    // Draws into the area, clipped to it: looks fill "everything".
    void draw (juce::Rectangle<int> area, const juce::String& caption, const std::function<void (juce::Graphics&)>& painter)
    {
        g.saveState();
        g.setOrigin (x, y);
        g.setColour (UIColours::white.withAlpha (0.08f));
        g.drawRect (area);
        g.reduceClipRegion (area);
        painter (g);
        g.restoreState();
        g.setColour (UIColours::grey);
        g.setFont (12.0f);
        g.drawFittedText (caption, x - 6, y + area.getHeight() + 3, area.getWidth() + 12, 28, juce::Justification::centredTop, 2);
        x += area.getWidth() + size (16);
        rowHeight = std::max (rowHeight, area.getHeight() + 36);
    }

    void newRow()
    {
        x = left;
        y += rowHeight + 8;
        rowHeight = 0;
    }

    int bottom() const { return y + rowHeight; }

private:
    juce::Graphics& g;
    int left, x, y, rowHeight = 0;
    float scale;
};
} // namespace ContactSheetSupport
