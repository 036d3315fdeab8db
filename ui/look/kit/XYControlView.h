#pragma once

#include "ui/look/HostParameterEdit.h"
#include "ui/look/ParameterBinding.h"
#include "ui/look/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <string>

class Parameter;

// A two-parameter pad: the mouse position sets one parameter horizontally and
// another vertically. By default it is a spring-back pad: fills and handle
// show only while dragging, and on release both parameters return to the
// point (defaultX, defaultY). Latched, the point stays where it was released.
//
// Threads: the owner's listener writes the proportions and needsRepaint on
// whatever thread changed a parameter; everything else is the message
// thread's. The view writes host parameters itself, a press to its release
// being one undo step and one change gesture per parameter.
class XYControlView : public UIView
{
public:
    XYControlView() = default;
    ~XYControlView() override;

    // Repaints once when a repaint was asked for; the owner calls it on every
    // editor tick.
    virtual void update();
    // Writes rangeStart + proportion x (rangeEnd - rangeStart) into the host
    // parameter, in real units, within the current edit.
    virtual void setParameterFromProportion (float proportion, juce::RangedAudioParameter* host, const ParameterBinding* binding);
    // The binding's linear proportion of a value; left untouched without a
    // usable range or value.
    virtual void proportionFromValue (float value, float* proportion, const ParameterBinding* binding) const;

    // A host value for one of the two bindings; other ids are ignored. Any
    // thread; no repaint.
    void setParameterValue (const std::string& parameterID, float value);
    // Both proportions from the host parameters' normalised values.
    void readParameterValues();
    void dragTo (const juce::MouseEvent& event);
    // Unlatching returns the point to (defaultX, defaultY) and writes both
    // parameters there, as one undo step.
    void setLatched (bool shouldLatch);
    void setState (juce::AudioProcessorValueTreeState* newState);

    // The point where it is drawn: within 0 .. 1 (0 when not a number).
    float shownX() const noexcept;
    float shownY() const noexcept;
    // The handle's diameter for the current hover state.
    float handleDiameter() const;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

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
    float defaultX = 0.0f;
    float defaultY = 0.0f;
    bool dragging = false;
    bool showHandle = true;
    bool markerOnlyWhileDragging = true;
    bool showFills = true;
    std::atomic<bool> latched { false };
    bool hovering = false;

protected:
    // Starts the press's edit, then drags to it.
    void beginDrag (const juce::MouseEvent& event);
    // The point back at its defaults, both parameters written there.
    void returnToDefault();

    HostParameterEdit edit;
};
