#pragma once

#include "VectorPrimitives.h"

#include <string_view>

// One of the sounds the sequencer kernel can apply. Each block the kernel
// hands the selected effect the smoothed modulation (0 .. 1) and the three
// secondary parameters; the effect turns them into its own control signals
// once per block (mapParameters) and then processes a copy of every input
// channel in place. Exactly one effect runs at a time.
class Effect
{
public:
    // Indices into the inputs handed to mapParameters.
    enum Input
    {
        modulationInput = 0,
        secondaryOneInput,
        secondaryTwoInput,
        secondaryThreeInput,
        numInputs
    };

    Effect();
    virtual ~Effect() = default;

    Effect (const Effect&) = delete;
    Effect& operator= (const Effect&) = delete;

    virtual void prepare (int numChannels, double sampleRate);
    // inputs: modulation and the secondary parameters One, Two, Three,
    // numSamples values each (at most workBufferSize).
    virtual void mapParameters (int numSamples, const float* const* inputs);
    virtual void processChannel (float* buffer, int numSamples, int channel) = 0;
    // Every channel at once (buffers[c] is channel c, none null). Effects
    // whose channels share work, or whose per-sample loops can run the
    // channels side by side, override it; the result must equal processing
    // each channel in turn.
    virtual void processChannels (float* const* buffers, int numChannels, int numSamples);
    // Called when the kernel switches away from this effect.
    virtual void reset() = 0;
    // Where the sequencer's amount pulls the modulation: the value at which
    // the effect is transparent or at rest.
    virtual float getNeutralValue() const = 0;
    virtual bool needsModulationSmoothing() const { return false; }
    virtual float getModulationSmoothingFrequency() const { return 100.0f; }
    // How long the effect can sound on after its input falls silent (until
    // 60 dB below the input), at its most ringing settings; 0 for effects
    // without memory worth reporting.
    virtual double getTailSeconds() const { return 0.0; }
    // Equals the effect's entry of effectTypeNames.
    virtual std::string_view getName() const = 0;

    int getNumChannels() const noexcept { return channels; }

protected:
    int channels = 2;
    // The first control signal; the base fills it with the modulation.
    WorkBuffer main;
};
