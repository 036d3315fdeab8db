/*
 * Checks that an Overlay hides itself when pressed outside its content area, and that
 * AlertOverlay's box, label and dismissal behave as expected. InsetOverlay sets its content area
 * to its bounds inset by 20 pixels on each resize, which gives the press tests a known box.
 */
#include "MouseEvents.h"
#include "ui/editor/overlays/AlertOverlay.h"

#include <gtest/gtest.h>

namespace
{
juce::MouseEvent pressAt (juce::Component& component, juce::Point<float> position)
{
    return mouseEvent (component, position, juce::ModifierKeys::leftButtonModifier, position);
}

class InsetOverlay : public Overlay
{
public:
    void resized() override { contentArea = getLocalBounds().reduced (20); }
};
} // namespace

TEST (Overlay, APressBesideTheBoxHidesItAndOneOnItDoesNot)
{
    InsetOverlay overlay;
    overlay.setBounds (0, 0, 200, 100);
    overlay.setVisible (true);

    overlay.mouseDown (pressAt (overlay, { 100, 50 }));
    EXPECT_TRUE (overlay.isVisible());
    // At a width of 200 the box spans x = 20 up to but not including 180, so a press at 180 is
    // outside it.
    overlay.mouseDown (pressAt (overlay, { 180, 50 })); // right edge of the box is outside
    EXPECT_FALSE (overlay.isVisible());

    overlay.setVisible (true);
    overlay.mouseDown (pressAt (overlay, { 5, 5 }));
    EXPECT_FALSE (overlay.isVisible());
}

TEST (Overlay, TheAlertDrawsItsBoxAt85PercentAndAnyPressDismissesIt)
{
    AlertOverlay alert;
    alert.setBounds (0, 0, 300, 120);
    EXPECT_FALSE (alert.isVisible());

    alert.setMessage ("Preset saved");
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getMessageLabel().getText(), "Preset saved");
    // The label font is 8% of the overlay's height: 0.08 × 120 = 9.6.
    EXPECT_NEAR (alert.getMessageLabel().getFont().getHeight(), 0.08f * 120.0f, 1e-3f);

    juce::Image image (juce::Image::ARGB, 300, 120, true);
    {
        juce::Graphics g (image);
        alert.paint (g);
    }
    const auto centre = image.getPixelAt (150, 60);
    // 0xd9 is 217, which is 85% of 255 rounded up.
    EXPECT_EQ (centre.getAlpha(), 0xd9);

    alert.mouseDown (pressAt (alert, { 150, 60 }));
    EXPECT_FALSE (alert.isVisible());
}

TEST (Overlay, AnEmptyOverlayDrawsNothingAndEveryPressIsOutside)
{
    AlertOverlay alert;
    alert.setVisible (true);
    alert.setBounds (0, 0, 0, 0);
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    {
        juce::Graphics g (image);
        alert.paint (g);
    }
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);

    InsetOverlay overlay;
    overlay.setVisible (true);
    // With no bounds set, even a press at the origin counts as beside the box.
    overlay.mouseDown (pressAt (overlay, { 0, 0 }));
    EXPECT_FALSE (overlay.isVisible());
}
