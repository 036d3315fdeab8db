#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/look/kit/DoubleFilterView.h"

#include <memory>
#include <string>

class OnOffContainer;

// Two filters of up to four parameters each (frequency, resonance, gain,
// on/off) on one response display, the two told apart by shades of the
// accent. Host changes arrive on any thread and show on the editor's next
// tick, as do the engine's live values; a right click opens the value editor
// for both frequencies, the second filter's first.
class DoubleFilterContainer : public UIContainer
    , private juce::AudioProcessorValueTreeState::Listener
{
public:
    DoubleFilterContainer (const DoubleFilterView::Group& group1, const DoubleFilterView::Group& group2, std::string name);
    ~DoubleFilterContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refreshDisplay() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;

    DoubleFilterView& getView() noexcept { return *view; }
    // Filter 1's or filter 2's on/off button, or null when it has none.
    OnOffContainer* onOffButton (int filter) const noexcept;

    // The accent's darker and lighter shades the two filters wear.
    static juce::Colour darkerShade (juce::Colour accent);
    static juce::Colour lighterShade (juce::Colour accent);

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void applyColours();

    std::unique_ptr<DoubleFilterView> view;
    juce::AudioProcessorValueTreeState* listenedState = nullptr;
};
