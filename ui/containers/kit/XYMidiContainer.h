#pragma once

#include "ui/containers/OnOffContainer.h"
#include "ui/containers/kit/XYControlContainer.h"
#include "ui/look/PendingValue.h"
#include "ui/look/kit/XYMidiView.h"

// The XY-MIDI pad with an optional "HOLD" button in its bottom-right corner,
// bound to a third parameter: while hold is off the pad springs back to its
// middle on release; while it is on the point stays where it was released.
// Without a hold parameter the pad stays latched.
class XYMidiContainer : public XYControlContainer<XYMidiView>
{
public:
    XYMidiContainer (Parameter* x, Parameter* y, Parameter* hold, std::string name);
    ~XYMidiContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refreshDisplay() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;

    // Null without a hold parameter.
    OnOffContainer* getHoldButton() noexcept { return hold.get(); }

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    bool isHoldParameter (const juce::String& parameterID) const;

    std::unique_ptr<OnOffContainer> hold;
    // A hold change from another thread; the pad's return to its middle
    // writes parameters, which happens on the editor's tick.
    PendingValue<bool> pendingLatch;
};
