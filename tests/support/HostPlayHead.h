#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

// The transport a host reports through its play head.
struct HostTransport
{
    bool playing = true;
    double bpm = 120.0;
    int numerator = 4;
    int denominator = 4;
    double ppqPosition = 0.0;
    int64_t timeInSamples = 0;
};

// A host's play head whose timeline the test or benchmark moves on block by
// block.
class HostPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (transport.playing);
        info.setBpm (transport.bpm);
        info.setTimeSignature (TimeSignature { transport.numerator, transport.denominator });
        info.setPpqPosition (transport.ppqPosition);
        info.setTimeInSamples (transport.timeInSamples);
        return info;
    }

    // Moves the timeline on by numSamples at sampleRate: the sample position
    // always, the quarter-note position while playing.
    void advance (int numSamples, double sampleRate)
    {
        transport.timeInSamples += numSamples;

        if (transport.playing)
            transport.ppqPosition += numSamples / sampleRate * transport.bpm / 60.0;
    }

    HostTransport transport;
};
