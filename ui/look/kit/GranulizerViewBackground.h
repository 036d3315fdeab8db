#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The floor under the granulizer's grains: a grid receding into the depth,
// drawn in perspective and clipped to the view.
class GranulizerViewBackground : public juce::Component
{
public:
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The grid for the current size, built on the first paint after a resize.
    juce::Path gridPath;

    static juce::Colour gridColour();

private:
    void buildGrid();
};
