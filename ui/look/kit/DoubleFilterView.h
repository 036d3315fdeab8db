#pragma once

#include "ui/look/HostParameterEdit.h"
#include "ui/look/PendingValue.h"
#include "ui/look/kit/FilterResponse.h"
#include "ui/look/ParameterBinding.h"
#include "ui/look/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

class Parameter;

// A pair of filters (a low-pass and a high-pass unless the owner says
// otherwise) drawn as one combined magnitude response, with a handle per
// filter: dragging a handle sets its frequency horizontally (on a note scale)
// and its resonance, or a peak filter's gain, vertically. Each filter may
// have an on/off button and shows a two-line value label. A filter without
// an on/off parameter counts as on.
//
// Threads: setParameterValue runs on whatever thread changed a parameter and
// only posts the value; update() applies posted values and live values on
// the editor's timer. Everything else runs on the message thread.
class DoubleFilterView : public UIView
{
public:
    // Binding slots: frequency, resonance, gain and on/off of filter 1, then
    // of filter 2.
    enum Slot
    {
        frequency1 = 0,
        resonance1,
        gain1,
        onOff1,
        frequency2,
        resonance2,
        gain2,
        onOff2,
        slotCount
    };

    // The parameters of one filter in slot order; any may be null.
    using Group = std::array<Parameter*, 4>;

    // Makes a filter's on/off button for its parameter, with the text the
    // button shows; the owner decides what kind of button that is, the view
    // places it.
    using ButtonFactory = std::function<std::unique_ptr<juce::Component> (Parameter* onOff, const std::string& text)>;

    // Without a factory, or for a filter without an on/off parameter, there
    // is no button.
    DoubleFilterView (const Group& group1, const Group& group2, const ButtonFactory& makeButton = {});
    ~DoubleFilterView() override;

    void setState (juce::AudioProcessorValueTreeState* newState);

    // A host value of the parameter with this id; any thread.
    void setParameterValue (const std::string& parameterID, float value);
    // Applies posted host values and changed live values; repaints when
    // anything changed.
    void update();

    void setParameterFromProportion (float proportion, juce::RangedAudioParameter* host, const ParameterBinding* binding);

    // The settings one filter is drawn with.
    struct Settings
    {
        float frequency = 1000.0f;
        float resonanceDb = 0.0f;
        float gainDb = 0.0f;
    };
    juce::Path buildMagnitudePath (const Settings& filter1, const Settings& filter2);
    // The level in dB the magnitude path shows at pixel column x.
    float levelAtColumn (const Settings& filter1, const Settings& filter2, int x) const;
    void updateLabels (int filter, float frequency, float resonanceDb);

    // The host values of a filter (its binding's start for a missing one).
    Settings hostSettings (int filter) const;
    bool isOn (int filter) const noexcept { return filter == 1 ? filter1On : filter2On; }
    juce::Point<int> handlePosition (int filter) const noexcept { return filter == 1 ? handle1 : handle2; }
    bool hasLiveValues() const noexcept;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    std::array<std::unique_ptr<ParameterBinding>, slotCount> bindings;
    std::array<juce::RangedAudioParameter*, slotCount> hostParameters {};
    std::array<Parameter*, slotCount> parameters {};
    // x and y of filter 1's handle, then of filter 2's, within 0 .. 1.
    std::array<float, 4> proportions {};
    bool filter1On = true;
    bool filter2On = true;
    FilterResponse axes;
    std::atomic<bool> needsRepaint { false };
    std::unique_ptr<juce::Component> onOffButton1;
    std::unique_ptr<juce::Component> onOffButton2;
    juce::Label label1;
    juce::Label label2;
    juce::Point<int> handle1;
    juce::Point<int> handle2;
    juce::Path responsePath;
    juce::Path handlePath1;
    juce::Path handlePath2;
    juce::Path livePath;
    // Frequency (as a note), resonance and gain of filter 1, then of filter 2.
    std::array<const std::atomic<float>*, 6> liveValues {};
    std::array<float, 6> lastLiveValues {};
    bool hovering = false;
    juce::Point<int> hoverPosition;
    bool hoverNearFilter1 = false;
    bool dragging = false;
    bool dragFilter1 = false;
    juce::Colour handleColour1 = UIColours::accent;
    juce::Colour handleColour2 = UIColours::accent;
    int filterType1 = 0;
    int filterType2 = 1;

private:
    void dragTo (juce::Point<int> position);
    void applyPostedValues();
    void placeHandles();
    void emptyPaths();
    bool nearerToFilter1 (juce::Point<int> position) const;
    juce::Point<int> handleFor (const Settings& settings, int type) const;
    float levelShown (const Settings& settings, int type) const;
    float hostValue (int slot, float fallback) const;
    double magnitudeAt (const BiquadCoefficients& first, const BiquadCoefficients& second, float frequency) const;
    void addHandle (juce::Path& path, juce::Point<int> centre, float diameter) const;

    std::array<PendingValue<float>, slotCount> posted;
    HostParameterEdit edit;
};
