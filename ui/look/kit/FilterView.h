#pragma once

#include "ui/look/kit/FilterResponse.h"
#include "ui/look/kit/XYControlView.h"

// A filter pad: the mouse sets a cutoff horizontally, on a note scale, and a
// resonance in dB vertically, and the view draws the filter's magnitude
// response with a line naming both values. The point stays where it is
// released. When the engine publishes live values of the two parameters
// (cutoff as a note), the filter as it currently sounds shows as a second,
// translucent curve behind.
//
// Threads: as the pad it is built on; the live values are read on the
// editor's timer, in update().
class FilterView : public XYControlView
{
public:
    FilterView();

    // Takes live values and repaint requests, dropping the cached curves when
    // either changed; the container's timer calls it.
    void update() override;

    // Writes the value at a proportion of the binding's range into the host
    // parameter: on a note scale for the cutoff, linearly otherwise.
    void setParameterFromProportion (float proportion, juce::RangedAudioParameter* host, const ParameterBinding* binding) override;

    // The filled area under the response of a filter at this cutoff and
    // resonance, in view coordinates.
    juce::Path buildResponsePath (float frequency, float resonanceDb) const;
    // The level in dB the response path shows at pixel column x.
    float levelAtColumn (float frequency, float resonanceDb, int x) const;
    static juce::String labelText (float frequency, float resonanceDb);

    bool hasLiveValues() const noexcept { return xLiveValue != nullptr && yLiveValue != nullptr; }

    void resized() override;
    void paint (juce::Graphics& g) override;

    float lastLiveFrequency = 0.0f;
    float lastLiveResonance = 0.0f;
    int filterType = 0;
    int stages = 1;
    FilterResponse axes;
    juce::Label label;
    juce::Path responsePath;
    juce::Path livePath;

private:
    void emptyPaths();
    float hostValue (const juce::RangedAudioParameter* host, float fallback) const;
};
