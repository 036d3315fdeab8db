#pragma once

#include "ui/look/HostParameterEdit.h"
#include "ui/look/kit/LiveValueSpan.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>

// A wavetable display: the wave at the current table position in white and,
// in 3D mode, a stack of waves sampled across the table behind it (the first
// wave lowest, the last highest). Clicking or dragging sets two parameters
// from the mouse position: the height the vertical one, the width the
// horizontal one, one undo step and one change gesture per press.
//
// The owner points the view at the wave samples, their wave count and a
// changed flag, which may be written on another thread; without a table, or
// with a table too short for the waves, the view draws its frame only.
// Everything else runs on the message thread.
class WavetableWindow : public juce::Component
{
public:
    WavetableWindow();
    ~WavetableWindow() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    // Adds the wave at a table position (0 .. 1) as a sub-path; adds nothing
    // when the table does not hold both waves it blends.
    void addWave (juce::Path& path, float tablePosition) const;
    // Empties both cached drawings, so that the next paint rebuilds them.
    void dropPaths();

    // How many whole waves of samplesPerWave the table holds.
    uint64_t wavesInTable() const noexcept;

    juce::AudioProcessorValueTreeState* state = nullptr;
    bool dimmed = false;
    juce::Colour colour { 0xff00b8f8 };
    juce::RangedAudioParameter* verticalHostParameter = nullptr;
    juce::RangedAudioParameter* horizontalHostParameter = nullptr;
    // Engine values of the two parameters, when the engine publishes them.
    LiveValueSpan positionLive;
    LiveValueSpan otherLive;
    // The wave samples, wave after wave: sample i of wave k at
    // k * samplesPerWave + i; count is the number of samples it holds.
    LiveValueSpan table;
    const std::atomic<int32_t>* waveCountSource = nullptr;
    // Raised by whoever changed the table (after the samples and the count),
    // cleared by the container when it takes the new table.
    std::atomic<bool>* tableChanged = nullptr;
    uint64_t samplesPerWave = 400;
    uint64_t maxWavesShown = 6;
    uint64_t waveCount = 2;
    uint64_t wavesShown = 2;
    juce::Path stackPath;
    juce::Path wavePath;
    float position = 0.0f;
    float otherValue = 0.0f;
    bool threeD = true;

private:
    void writeFromMouse (const juce::MouseEvent& event);

    HostParameterEdit edit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableWindow)
};
