#pragma once

#include "PitchShifterChannel.h"
#include "ProcessBlock.h"
#include "VectorPrimitives.h"

#include <memory>
#include <vector>

struct PitchShifterParameters
{
    BlockParameterValue window; // ms
    BlockParameterValue pitch; // semitones
    bool useParameterPitch = false;
};

// Transposes by reading the input back through two taps whose delays sweep
// between 0 and the window length, half a sweep apart, each faded by a
// half-sine window. The sweep speed, (1 - ratio) / window, sets the
// transposition; it is taken once per sub-block from the sub-block's first
// pitch and the call's first window value, while the tap delays follow the
// window per sample.
class PitchShifter : public MultiChannelProcessBlock<PitchShifterParameters>
{
public:
    PitchShifter();
    ~PitchShifter() override;

    // Re-creates every channel (buffers sized for maxMs). Allocates.
    void prepare (int numChannels, double newSampleRate) override;
    // Silences the audio; phases and positions are kept.
    void reset() override;
    void process (float* buffer, int numSamples, int channel, const PitchShifterParameters& parameters) override;
    // Channels 0 and 1 with the same parameters, exactly as two calls of
    // process: the steps they share run as one vector pass each.
    void processPair (float* left, float* right, int numSamples, const PitchShifterParameters& parameters);

    // Transposition in semitones used when the parameters carry none.
    void setNoteOffset (int semitones) { noteOffset = semitones; }
    void setFineOffset (float semitones) { fineOffset = semitones; }
    // Splits each call into this many sub-blocks (at least 1).
    void setSubBlockDivisions (int divisions) { subBlockDivisions = divisions < 1 ? 1 : divisions; }

    float getPhase (int channel) const { return channelStates[(size_t) channel]->phase; }

    static constexpr float maxMs = 5000.0f;

private:
    // numChannels (1 or 2) channels' sub-blocks of n samples at offset.
    void processSubBlock (float* const* buffers, int numChannels, int n, int offset, PitchShifterChannel* const* states, const PitchShifterParameters& parameters, float firstWindow);
    // The phase step per sample of the sub-block at offset.
    float sweepIncrement (int offset, const PitchShifterParameters& parameters, float firstWindow) const;

    int noteOffset = 0;
    float fineOffset = 0.0f;
    int subBlockDivisions = 1;
    std::vector<std::unique_ptr<PitchShifterChannel>> channelStates;
    // Every channel's first tap's phases (then gains), followed by every
    // channel's second tap's, and the taps' delays in the same order:
    // 4 * workBufferSize each, room for two channels.
    std::unique_ptr<float[]> phases;
    std::unique_ptr<float[]> delays;
    // The frequency of the untransposed note, fixed.
    float middleFrequency;
};
