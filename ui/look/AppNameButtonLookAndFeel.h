#pragma once

#include "ui/look/PresetButtonLookAndFeel.h"

// The header's product-name button: the product's name in white with its
// version beneath in the accent colour, both left-aligned.
class AppNameButtonLookAndFeel : public PresetButtonLookAndFeel
{
public:
    static constexpr const char* productName = "KAVRON Vorlen FX";

    // "v" and the version number, e.g. "v1.2.2".
    static juce::String versionText();

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};
