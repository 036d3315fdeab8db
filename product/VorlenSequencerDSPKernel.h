#pragma once

#include "FilterDSPKernel.h"
#include "ModulationLowPass.h"
#include "ParameterBufferList.h"
#include "VectorPrimitives.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class Clock;
class CurveSequencer;
class Effect;
class Volume;
class Pan;
class Cutoff;
class FreqShifter;
class Pitch;
class RingModulator;
class Delay;
class Saturator;
class Crusher;

namespace KavronDSP
{
class DryWet;
}

// The plug-in's whole signal path: the host transport drives a clock and a
// curve sequencer, whose smoothed output modulates one of eleven effects;
// the result is mixed with the dry input.
//
// Parameter changes, including a new effect type (which resets the effect
// being left), are applied by the base at the start of a process call, so
// they never land while an effect is processing.
class VorlenSequencerDSPKernel : public FilterDSPKernel
{
public:
    static constexpr int effectCount = 11;
    // The host's channel tables hold two channels per bus.
    static constexpr int maxChannels = 2;

    VorlenSequencerDSPKernel();
    ~VorlenSequencerDSPKernel() override;

    void resetState() override {}
    float randomizeValue (std::map<int, float> chosenSoFar, int index, float value) override;
    void prepare() override;
    void process (uint64_t numSamples, int64_t startOffset, int32_t busIndex) override;
    void applyParameter (int32_t index, float value) override;
    double getTailSeconds() const override;

    // The step being played, -1 before the first (any thread).
    int getCurrentStep() const noexcept;
    // How often the host transport has started playing (any thread): the
    // editor tells a new run from the last one by it, since the step stays
    // where it was while the transport stands still.
    uint32_t getTransportStarts() const noexcept { return transportStarts.load (std::memory_order_acquire); }
    // This block's per-sample values of a smoothed parameter (audio thread).
    float* getParameterBuffer (int index) { return bufferList.getBuffer (index); }

    // Inspection for tests and the editor's diagnostics (audio stopped or
    // audio thread).
    int getCurrentEffectIndex() const noexcept { return currentEffect; }
    Effect* getEffect (int effectType) const noexcept;
    const CurveSequencer& getSequencer() const noexcept { return *sequencer; }
    // The smoothed modulation of the last block.
    const float* getModulation() const noexcept { return modulation.get(); }

private:
    void applyDefaults();
    void applyEffectType (float value);
    void deriveNeutralValue();
    void deriveSmoothSamples (float milliseconds);
    void renderChunk (int numSamples, int64_t startOffset);
    void renderModulation (int numSamples, int64_t startOffset);
    void smoothModulation (int numSamples, const Effect& effect);
    void processChannels (int numSamples, int64_t startOffset, Effect& effect, const float* mix);
    void passThrough (int numSamples, int64_t startOffset);
    int processedChannels() const noexcept;
    // In construction order (not effect-type order).
    std::array<Effect*, effectCount> ownedEffects() const noexcept;

    ParameterBufferList bufferList;
    std::unique_ptr<KavronDSP::DryWet> dryWet;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<CurveSequencer> sequencer;
    std::unique_ptr<Volume> volume;
    std::unique_ptr<Pan> pan;
    std::unique_ptr<Cutoff> lowPass, highPass, bandPass;
    std::unique_ptr<FreqShifter> freqShifter;
    std::unique_ptr<Pitch> pitch;
    std::unique_ptr<RingModulator> ringModulator;
    std::unique_ptr<Delay> delay;
    std::unique_ptr<Saturator> saturator;
    std::unique_ptr<Crusher> crusher;
    // The modulation smoother, redesigned only when the effect's smoothing
    // frequency changes.
    ModulationLowPass smoother;
    float smootherFrequency = 0.0f;
    // In effect-type order once prepared; empty before.
    std::vector<Effect*> effects;
    int currentEffect = -1;
    WorkBuffer gate, modulation, silence;
    // The effect's copy of each channel.
    std::array<WorkBuffer, maxChannels> scratch;
    double lastValidTempo = 120.0;
    bool wasPlaying = false;
    std::atomic<uint32_t> transportStarts { 0 };

    static constexpr std::array<double, 10> rateTable { 0.0625, 0.125, 0.25, 0.5, 1.0, 2.0, 3.0, 4.0, 6.0, 8.0 };
};
