#pragma once

#include "ui/look/CommonLookAndFeel.h"

#include <cstdint>

// The look of the parameter containers' and the page selector's buttons:
// pill-shaped push buttons, and toggles that show a text ("ON"/"OFF" unless
// the owner says otherwise) or, in icon mode, a drawing chosen by the
// button's text: a power symbol, a record/stop symbol or a named icon.
// The owning container writes the members; each paint reads them.
class ButtonLookAndFeel : public CommonLookAndFeel
{
public:
    ButtonLookAndFeel() = default;

    juce::String onText { "ON" };
    juce::String offText { "OFF" };
    bool useCustomColours = false;
    uint32_t onTextColour = 0xff000000;
    uint32_t offTextColour = 0xff000000;
    uint32_t onFillColour = 0xff000000;
    // Also the base of the dark fill, with or without custom colours.
    uint32_t offFillColour = 0xff000000;
    bool square = false;
    bool led = false;
    bool recordStyle = false;
    bool drawIcon = false;
    bool outline = true;
    bool darkFillWhenOff = false;
    bool smallText = false;
    // Longest text shown, in characters; 0 or less shows the whole text.
    int32_t maxTextLength = -1;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

private:
    juce::Colour toggleBaseColour (bool on) const;
    juce::Rectangle<float> toggleBox (float width, float height) const;
    void drawToggleBackground (juce::Graphics&, juce::Rectangle<float> box, bool on, float height) const;
    void drawToggleGraphic (juce::Graphics&, const juce::ToggleButton&, juce::Rectangle<float> box, bool on) const;
    void drawPowerSymbol (juce::Graphics&, juce::Rectangle<float> box, bool on) const;
    void drawRecordSymbol (juce::Graphics&, juce::Rectangle<float> box, bool on) const;
    void drawNamedIcon (juce::Graphics&, const juce::String& name, juce::Rectangle<float> box) const;
    void drawToggleText (juce::Graphics&, const juce::ToggleButton&, bool on) const;
    juce::String toggleText (const juce::ToggleButton&, bool on) const;
};
