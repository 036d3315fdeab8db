#pragma once

#include "ProcessBlock.h"
#include "VectorPrimitives.h"

#include <memory>
#include <vector>

class SyncDetector;
class Waveshaper;

struct PhasorParameters
{
    // Phase offsets in cycles added per channel: channelPhaseOffsets[c] for
    // c below numChannelPhaseOffsets; entries may be null.
    const float* const* channelPhaseOffsets = nullptr;
    int numChannelPhaseOffsets = 0;
    // Phase offset in cycles added to every channel (or null).
    const float* phaseOffset = nullptr;
    // Drive of the shaper per sample; null leaves the waveform unshaped.
    const float* shape = nullptr;
    // Hard-sync signal (or null).
    const float* sync = nullptr;
    // Hz, per sample or constant.
    BlockParameterValue frequency;
};

// Oscillator core: accumulates a phase per channel and renders it in cycles,
// wrapped to 0..1 after offsets and optional shaping. The stored phase of a
// channel is always in cycles, whichever kind of frequency drove the block, so
// switching between a frequency buffer and a constant keeps the phase.
class PhasorBase : public MultiChannelProcessBlock<PhasorParameters>
{
public:
    PhasorBase();
    ~PhasorBase() override;

    void prepare (int numChannels, double newSampleRate) override;
    void reset() override;

    virtual void resetPhase (int channel);
    virtual void setSyncEnabled (bool on);
    // Applies offsets and shaping to the phase in out and wraps it.
    virtual void renderWaveform (float* out, int numSamples, int channel, const PhasorParameters& parameters);

    // Constant offset in cycles.
    float phaseOffset = 0.0f;
    std::unique_ptr<Waveshaper> shaper;
    std::unique_ptr<SyncDetector> syncDetector;
    bool syncEnabled = false;
    std::vector<float> phases;
    WorkBuffer work;
};
