#pragma once

#include "ui/containers/HostParameterEdit.h"
#include "ui/look/FilterResponse.h"
#include "ui/look/ParameterBinding.h"
#include "ui/look/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <string>

class Parameter;

// A filter pad: the mouse sets a cutoff horizontally, on a note scale, and a
// resonance in dB vertically, and the view draws the filter's magnitude
// response with a line naming both values. The point stays where it is
// released. When the engine publishes live values of the two parameters
// (cutoff as a note), the filter as it currently sounds shows as a second,
// translucent curve behind.
//
// Threads: the owner's listener calls setParameterValue on whatever thread
// changed a parameter; it stores a proportion and raises needsRepaint, both
// atomic. Everything else runs on the message thread; update() applies the
// repaint on the editor's timer.
class FilterView : public UIView
{
public:
    FilterView();
    ~FilterView() override;

    void setState (juce::AudioProcessorValueTreeState* newState);

    // The proportions of both host parameters' current values.
    void readParameterValues();
    // A host value of the parameter with this id; other ids are ignored.
    void setParameterValue (const std::string& parameterID, float value);
    // Takes live values and repaint requests; the container's timer calls it.
    void update();

    // Writes the value at a proportion of the binding's range into the host
    // parameter: on a note scale for the cutoff, linearly otherwise.
    void setParameterFromProportion (float proportion, juce::RangedAudioParameter* host, const ParameterBinding* binding);

    // The filled area under the response of a filter at this cutoff and
    // resonance, in view coordinates.
    juce::Path buildResponsePath (float frequency, float resonanceDb) const;
    // The level in dB the response path shows at pixel column x.
    float levelAtColumn (float frequency, float resonanceDb, int x) const;
    static juce::String labelText (float frequency, float resonanceDb);

    bool hasLiveValues() const noexcept { return xLiveValue != nullptr && yLiveValue != nullptr; }
    float shownX() const noexcept;
    float shownY() const noexcept;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    std::unique_ptr<ParameterBinding> xBinding;
    std::unique_ptr<ParameterBinding> yBinding;
    juce::RangedAudioParameter* xHostParameter = nullptr;
    juce::RangedAudioParameter* yHostParameter = nullptr;
    Parameter* xParameter = nullptr;
    Parameter* yParameter = nullptr;
    juce::AudioProcessorValueTreeState* state = nullptr;
    const std::atomic<float>* xLiveValue = nullptr;
    const std::atomic<float>* yLiveValue = nullptr;
    std::atomic<bool> needsRepaint { false };
    std::atomic<float> xProportion { 0.0f };
    std::atomic<float> yProportion { 0.0f };
    bool dragging = false;

    float lastLiveFrequency = 0.0f;
    float lastLiveResonance = 0.0f;
    int filterType = 0;
    int stages = 1;
    FilterResponse axes;
    juce::Label label;
    juce::Path responsePath;
    juce::Path livePath;

private:
    void dragTo (const juce::MouseEvent& event);
    void emptyPaths();
    float hostValue (const juce::RangedAudioParameter* host, float fallback) const;

    HostParameterEdit edit;
};
