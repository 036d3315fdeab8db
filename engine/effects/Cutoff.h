#pragma once

#include "BiquadDesign.h"
#include "Effect.h"
#include "StateVariableSection.h"

#include <memory>
#include <vector>

// A resonant low-, high- or band-pass whose cutoff sweeps with the
// modulation over the whole audible range (note 14 .. 134) and whose
// resonance follows secondary parameter One (-12 .. +12 dB).
//
// The design follows the cutoff every four samples. All channels share one
// cutoff curve, so the designs are made once per block in mapParameters and
// every channel runs its own filter memory through them. The sections run
// in the state-variable form, whose memory holds signal rather than energy
// scaled for one set of coefficients, and a falling cutoff takes the memory
// down with it: a held cutoff responds exactly as the biquad design, and a
// cutoff that jumps (a gate pattern with short smoothing) neither
// overshoots nor rings on far above the filter's static response.
class Cutoff : public Effect
{
public:
    enum Mode
    {
        lowPass = biquadLowPass,
        highPass = biquadHighPass,
        bandPass = biquadBandPass
    };

    // Samples per coefficient design.
    static constexpr int coefficientInterval = 4;

    explicit Cutoff (Mode filterMode);
    ~Cutoff() override;

    // Creates silent filter memories for every channel.
    void prepare (int numChannels, double sampleRate) override;
    void mapParameters (int numSamples, const float* const* inputs) override;
    void processChannel (float* buffer, int numSamples, int channel) override;
    // Two channels run side by side: their recursions are independent, so
    // the processor overlaps them.
    void processChannels (float* const* buffers, int numChannels, int numSamples) override;
    // Keeps the filter memory, so an effect left and selected again carries on
    // from where it was.
    void reset() override {}
    float getNeutralValue() const override { return mode == highPass ? 0.0f : 1.0f; }
    bool needsModulationSmoothing() const override { return true; }
    // The lowest cutoff at the highest resonance.
    double getTailSeconds() const override;
    std::string_view getName() const override;

    Mode getMode() const noexcept { return mode; }

    using Section = StateVariableSection;
    using Memory = StateVariableMemory;

private:
    // The designs of a block side by side, one array per term, so the
    // arithmetic runs as vector loops.
    struct DesignTable
    {
        WorkBuffer a1, a2, a3, k;
        // Applied to the memory before the design's samples.
        WorkBuffer memoryScale;
        Section at (int index) const noexcept;
    };

    void designBlock (int numDesigns);
    void warpFrequencies (float* frequency, int numDesigns);
    void scaleMemoryForFallingCutoff (const float* angle, int numDesigns);
    void resonancesToDamping (float* resonanceDb, int numDesigns);
    int processedLength (int numSamples) const noexcept;
    // Calls run with the mode as a std::integral_constant.
    template <typename Run>
    void forMode (Run&& run) const;
    template <int type>
    void runChannel (float* buffer, int length, Memory& memory) const;
    template <int type>
    void runChannelPair (float* left, float* right, int length);

    const Mode mode;
    double sampleRate = 44100.0;
    WorkBuffer resonance;
    // One design per coefficient interval of the current block.
    DesignTable designs;
    int designedSamples = 0;
    float designRate = 44100.0f;
    float lastResonance = 0.0f;
    float lastDamping = 1.0f;
    // pi f / rate of the last design (0: none yet).
    float lastAngle = 0.0f;
    bool dampingPending = true;
    std::vector<Memory> memories;
};
