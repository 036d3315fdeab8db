#pragma once

#include "ui/look/CommonLookAndFeel.h"

// The look of the kit's drop-down list: the combo box itself stays
// invisible (the list draws its own label and arrows over it) and its popup
// shows every item as a coloured bar with a centred white text over a dark,
// tinted background.
class ComboBoxLookAndFeel : public CommonLookAndFeel
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g,
                            const juce::Rectangle<int>& area,
                            bool isSeparator,
                            bool isActive,
                            bool isHighlighted,
                            bool isTicked,
                            bool hasSubMenu,
                            const juce::String& text,
                            const juce::String& shortcutKeyText,
                            const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;

    // The colour of an item bar: the full colour for the current item,
    // brighter under the mouse, half as bright otherwise.
    static juce::Colour itemColour (juce::Colour base, bool isHighlighted, bool isTicked);

    juce::Colour menuColour = UIColours::accent;
    bool largeFont = false;
};
