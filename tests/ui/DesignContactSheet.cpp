#include "ContactSheetCheck.h"
#include "DesignTestSupport.h"

#include "ui/containers/RadioContainer.h"
#include "ui/look/UIColours.h"

#include <gtest/gtest.h>

using namespace DesignTestSupport;

namespace
{
// The product's page with every control, as the window shows it below the
// header, at a window height.
void drawPage (juce::Graphics& g, float scale, int top)
{
    PageArea area (330.0f * scale);
    BuiltDesign built;
    // The selector in one row without a title, as the product's window sets
    // it up; the secondary panel stays empty until a mode is chosen.
    auto& selector = dynamic_cast<RadioContainer&> (*built.containers.at (0));
    selector.horizontal = true;
    selector.hideTitle();
    auto& page = *built.design.pages.front();
    page.setBounds (0, 0, (int) (860.0f * scale), area.height);

    g.saveState();
    g.setOrigin (10, top);
    g.setColour (UIColours::background);
    g.fillRect (page.getLocalBounds());
    page.paintEntireComponent (g, false);
    g.restoreState();

    g.setColour (UIColours::grey);
    g.setFont (14.0f);
    g.drawText (juce::String (page.getWidth()) + " x " + juce::String (area.height) + " page of a "
                    + juce::String ((int) (860.0f * scale)) + " x " + juce::String ((int) (330.0f * scale)) + " window",
                10,
                top + area.height + 4,
                600,
                18,
                juce::Justification::left);
}
} // namespace

TEST (ContactSheet, Design)
{
    juce::Image sheet (juce::Image::ARGB, 1310, 330 + 495 + 80, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colours::black);
        drawPage (g, 1.0f, 10);
        drawPage (g, 1.5f, 340);
    }

    EXPECT_TRUE (matchesReferenceSheet (sheet, "Design"));
}
