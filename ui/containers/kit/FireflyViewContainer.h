#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/look/kit/FireflyWing.h"

#include <array>
#include <memory>
#include <string>

class DSPKernel;
class ParameterUI;

// A firefly whose front and back wing pairs open and close with two engine
// values, and two labels naming two engine frequencies as musical notes. It
// binds no host parameter: everything comes from the live values the kernel
// keeps for its display entry, read on the editor's timer:
// [0] front-wing fold, [1] back-wing fold, [2] left and [3] right frequency
// in hertz. A display entry with fewer values shows only what it has.
class FireflyViewContainer : public UIContainer
{
public:
    FireflyViewContainer (ParameterUI* display, std::string name);
    ~FireflyViewContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void refreshDisplay() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The three-line text of a frequency: note name, deviation from that
    // note in semitones, and the frequency ("A4", "+0.00", "440.0Hz").
    // Non-finite frequencies give an empty text.
    static juce::String frequencyText (float frequency);

    // "C" .. "B" and the octave of a MIDI note number: 69 is "A4", 60 "C4".
    static juce::String noteName (long note);

    FireflyWing& getWing (int index) { return *wings[static_cast<size_t> (index)]; }
    juce::Label& getLeftLabel() noexcept { return *leftLabel; }
    juce::Label& getRightLabel() noexcept { return *rightLabel; }
    float getFrontFold() const noexcept { return frontFold; }
    float getBackFold() const noexcept { return backFold; }

    // Nothing here sets it; an owner that wants the front wings lit does.
    bool lit = false;

private:
    // Live values: the two folds first, then the two frequencies.
    static constexpr int foldValues = 2;
    static constexpr int allValues = 4;

    // The kernel's live values of the display entry, or null when it keeps
    // fewer than needed.
    const std::atomic<float>* liveValues (int needed) const;
    bool refreshFolds();
    void refreshFrequencies();
    void placeWings();

    DSPKernel* kernel = nullptr;
    std::unique_ptr<juce::Label> leftLabel;
    std::unique_ptr<juce::Label> rightLabel;
    std::array<juce::Label*, 2> labels {};
    juce::Font font;
    float frontFold = 0.0f;
    float backFold = 0.0f;
    std::array<float, 2> lastFrequencies {};
    std::array<std::unique_ptr<FireflyWing>, 4> wings;
    bool lastLit = false;
};
