#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of the editor shell's buttons and labels (header, preset browser,
// dialogs, about box, value editor, category selector). Its colours come
// from each button's TextButton colour IDs, which the owners set per button;
// where a button sets none, the look's own defaults apply. The text of text
// buttons is JUCE's, in the font given here.
class PresetButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    juce::Font getLabelFont (juce::Label&) override;
};
