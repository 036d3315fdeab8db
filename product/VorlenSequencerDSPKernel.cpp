#include "VorlenSequencerDSPKernel.h"

#include "Clock.h"
#include "Crusher.h"
#include "CurveSequencer.h"
#include "Cutoff.h"
#include "Delay.h"
#include "DryWet.h"
#include "FreqShifter.h"
#include "Pan.h"
#include "Pitch.h"
#include "RingModulator.h"
#include "Saturator.h"
#include "Volume.h"
#include "VorlenSequencerParameterList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
using List = VorlenSequencerParameterList;

constexpr double smoothingResonanceDb = -3.0;
// Finite samples beyond +-1e6 (120 dB above full scale) are limited in
// the effect path, where resonant filters and feedback could otherwise
// overflow to infinity and poison their memories.
constexpr float largestEffectInput = 1.0e6f;
constexpr double lowestTempo = 1.0;
constexpr double highestTempo = 2000.0;

int roundedIndex (float value, int lowest, int highest)
{
    if (! std::isfinite (value))
        return lowest;

    return std::clamp (static_cast<int> (std::roundf (value)), lowest, highest);
}

bool isStepIndex (int index)
{
    return index >= List::FirstStepCurve && index < List::FirstStepCurve + 2 * List::stepCount;
}

// Copies src into dst with non-finite samples as silence and finite ones
// limited, so nothing the host sends can leave an effect's state
// non-finite. Branch-free on the bit pattern, which stays right under any
// floating-point optimisation flags.
void copySanitised (const float* src, float* dst, int n)
{
    for (int i = 0; i < n; ++i)
    {
        uint32_t bits;
        std::memcpy (&bits, src + i, sizeof (bits));
        const bool finite = (bits & 0x7f800000u) != 0x7f800000u;
        const float x = finite ? src[i] : 0.0f;
        dst[i] = std::min (std::max (x, -largestEffectInput), largestEffectInput);
    }
}

// The magnitude bits of a float order like its magnitude, with infinities
// and NaNs above every finite value.
int32_t magnitudeBits (float x)
{
    uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return static_cast<int32_t> (bits & 0x7fffffffu);
}

// Copies src into dst and tells whether every sample was finite and within
// the limit, i.e. whether the plain copy is already the sanitised one.
// Integer-only, so it vectorises on the baseline instruction set; the
// sanitising pass only runs for the rare block that needs it.
bool copyWithinLimit (const float* src, float* dst, int n)
{
    const int32_t limit = magnitudeBits (largestEffectInput);
    int32_t outside = 0;

    for (int i = 0; i < n; ++i)
    {
        uint32_t bits;
        std::memcpy (&bits, src + i, sizeof (bits));
        dst[i] = src[i];
        // Negative exactly when the magnitude is above the limit.
        outside |= limit - static_cast<int32_t> (bits & 0x7fffffffu);
    }

    return outside >= 0;
}

void copyForEffect (const float* src, float* dst, int n)
{
    if (! copyWithinLimit (src, dst, n))
        copySanitised (src, dst, n);
}
} // namespace

VorlenSequencerDSPKernel::VorlenSequencerDSPKernel()
    : dryWet (std::make_unique<KavronDSP::DryWet>())
    , clock (std::make_unique<Clock>())
    , sequencer (std::make_unique<CurveSequencer>())
    , volume (std::make_unique<Volume>())
    , pan (std::make_unique<Pan>())
    , lowPass (std::make_unique<Cutoff> (Cutoff::lowPass))
    , highPass (std::make_unique<Cutoff> (Cutoff::highPass))
    , bandPass (std::make_unique<Cutoff> (Cutoff::bandPass))
    , freqShifter (std::make_unique<FreqShifter>())
    , pitch (std::make_unique<Pitch>())
    , ringModulator (std::make_unique<RingModulator>())
    , delay (std::make_unique<Delay>())
    , saturator (std::make_unique<Saturator>())
    , crusher (std::make_unique<Crusher>())
    , gate (allocFilledBuffer (0.0f))
    , modulation (allocFilledBuffer (1.0f))
    , silence (allocFilledBuffer (0.0f))
    , scratch { allocFilledBuffer (0.0f), allocFilledBuffer (0.0f) }
{
    effects.reserve (effectCount);
    stateChanged[0] = true;
    stateChanged[1] = true;

    bindParameterList (std::make_unique<VorlenSequencerParameterList>());
    applyDefaults();

    // Until the first step plays, the sequencer rests at the neutral value.
    sequencer->setNeutral (1.0f);
    dryWet->setEqualGain (false);
}

VorlenSequencerDSPKernel::~VorlenSequencerDSPKernel() = default;

void VorlenSequencerDSPKernel::applyDefaults()
{
    auto* list = getParameterList();

    for (auto* parameter : list->getAutomatable())
        setParameter (parameter->index, parameter->defaultValue, rampSamples.load());

    applyPendingParameterChanges();

    // Defaults start at rest: no ramp from 0 towards them on the first block.
    for (auto* parameter : list->getAutomatable())
        if (parameter->smoother.hasRamp())
            parameter->smoother.ramp->settle();
}

float VorlenSequencerDSPKernel::randomizeValue (std::map<int, float>, int index, float value)
{
    // Amount tends high, randomness and smoothing low, and the mix stays at
    // least half wet, so a random patch is mostly audible and usable.
    switch (index)
    {
        case List::SequencerAmount:
            return 100.0f * std::pow (randomUnit(), 0.1f);
        case List::SequencerRandomness:
            return 100.0f * std::pow (randomUnit(), 5.0f);
        case List::SequencerSmoothSize:
            return 1000.0f * std::pow (randomUnit(), 5.0f);
        case List::DryWet:
            return 50.0f + 50.0f * randomUnit();
        default:
            return value;
    }
}

void VorlenSequencerDSPKernel::prepare()
{
    FilterDSPKernel::prepare();

    const int numChannels = processedChannels();

    dryWet->prepare (numChannels, sampleRate);
    smoother.reset();
    smootherFrequency = 0.0f;

    effects.clear();

    for (const auto& name : effectTypeNames)
    {
        for (auto* effect : ownedEffects())
        {
            if (effect->getName() == name)
            {
                effect->prepare (numChannels, sampleRate);
                effects.push_back (effect);
            }
        }
    }

    clock->prepare (1, sampleRate);
    sequencer->prepare (1, sampleRate);

    // Both depend on state that may have been restored before this prepare,
    // or on the sample rate that just changed.
    deriveNeutralValue();

    if (auto* smoothSize = getParameterList()->getParameter (List::SequencerSmoothSize))
        deriveSmoothSamples (smoothSize->smoother.getValue());
}

std::array<Effect*, VorlenSequencerDSPKernel::effectCount> VorlenSequencerDSPKernel::ownedEffects() const noexcept
{
    return { volume.get(), pan.get(), lowPass.get(), highPass.get(), bandPass.get(), freqShifter.get(), pitch.get(), ringModulator.get(), delay.get(), saturator.get(), crusher.get() };
}

double VorlenSequencerDSPKernel::getTailSeconds() const
{
    // Any effect may be selected at any time, so the longest of them all.
    double longest = 0.0;

    for (const auto* effect : ownedEffects())
        longest = std::max (longest, effect->getTailSeconds());

    return longest;
}

int VorlenSequencerDSPKernel::processedChannels() const noexcept
{
    return std::clamp (static_cast<int> (channels), 0, maxChannels);
}

Effect* VorlenSequencerDSPKernel::getEffect (int effectType) const noexcept
{
    if (effectType < 0 || effectType >= static_cast<int> (effects.size()))
        return nullptr;

    return effects[static_cast<size_t> (effectType)];
}

void VorlenSequencerDSPKernel::applyParameter (int32_t index, float value)
{
    if (index == List::EffectType)
    {
        applyEffectType (value);
    }
    else if (index == List::SequencerStepsPerBeat)
    {
        const double stepsPerBeat = rateTable[static_cast<size_t> (roundedIndex (value, 0, static_cast<int> (rateTable.size()) - 1))];
        clock->stepsPerBeat = stepsPerBeat;
        sequencer->setStepsPerBeat (stepsPerBeat);
    }
    else if (index == List::SequencerLength)
    {
        sequencer->setLength (roundedIndex (value, 4, List::stepCount));
    }
    else if (index == List::SequencerSmoothSize)
    {
        deriveSmoothSamples (value);
    }
    else if (isStepIndex (index))
    {
        const int step = (index - List::FirstStepCurve) / 2;

        if ((index - List::FirstStepCurve) % 2 == 0)
            sequencer->setStepCurve (step, roundedIndex (value, 0, 4));
        else if (std::isfinite (value))
            sequencer->setStepValue (step, clampValue (value, 0.0f, 1.0f));
    }
}

void VorlenSequencerDSPKernel::applyEffectType (float value)
{
    if (auto* left = getEffect (currentEffect))
        left->reset();

    currentEffect = roundedIndex (value, 0, effectCount - 1);
    deriveNeutralValue();
}

void VorlenSequencerDSPKernel::deriveNeutralValue()
{
    if (auto* effect = getEffect (currentEffect))
        sequencer->setNeutral (effect->getNeutralValue());
}

void VorlenSequencerDSPKernel::deriveSmoothSamples (float milliseconds)
{
    if (! std::isfinite (milliseconds))
        return;

    const float seconds = clampValue (milliseconds, 0.0f, 1000.0f) * 0.001f;
    sequencer->setSmoothSamples (static_cast<int> (std::floor (static_cast<double> (seconds) * sampleRate)));
}

int VorlenSequencerDSPKernel::getCurrentStep() const noexcept
{
    return sequencer->getCurrentStep();
}

void VorlenSequencerDSPKernel::process (uint64_t numSamples, int64_t startOffset, int32_t busIndex)
{
    FilterDSPKernel::process (numSamples, startOffset, busIndex);

    if (busIndex != 0 || startOffset < 0)
        return;

    // The processor never hands over more than a work buffer; should a caller
    // do so, the block is processed in pieces rather than cut short.
    for (uint64_t done = 0; done < numSamples; done += workBufferSize)
    {
        const auto length = static_cast<int> (std::min<uint64_t> (numSamples - done, workBufferSize));
        renderChunk (length, startOffset + static_cast<int64_t> (done));
    }
}

void VorlenSequencerDSPKernel::renderChunk (int numSamples, int64_t startOffset)
{
    getParameterList()->renderRamps (static_cast<uint64_t> (numSamples), bufferList);

    renderModulation (numSamples, startOffset);

    Effect* effect = getEffect (currentEffect);
    const float* mix = bufferList.getBuffer (List::DryWet);
    const float* inputs[Effect::numInputs] = { modulation.get(),
                                               bufferList.getBuffer (List::SecondaryParameterOne),
                                               bufferList.getBuffer (List::SecondaryParameterTwo),
                                               bufferList.getBuffer (List::SecondaryParameterThree) };

    // Not prepared yet (no effect has its channel state), or a parameter
    // that was never published: the signal passes unchanged.
    if (effect == nullptr || mix == nullptr || std::find (std::begin (inputs), std::end (inputs), nullptr) != std::end (inputs))
    {
        passThrough (numSamples, startOffset);
        return;
    }

    smoothModulation (numSamples, *effect);
    effect->mapParameters (numSamples, inputs);
    processChannels (numSamples, startOffset, *effect, mix);
}

void VorlenSequencerDSPKernel::renderModulation (int numSamples, int64_t startOffset)
{
    if (std::isfinite (transport.tempo) && transport.tempo > 0.0)
        lastValidTempo = std::clamp (transport.tempo, lowestTempo, highestTempo);

    const double ppq = std::isfinite (transport.ppqPosition) ? transport.ppqPosition : 0.0;
    const auto offset = static_cast<int> (startOffset);

    // Either render writes every sample of the gate, silent ones included.
    clock->updateTransport (lastValidTempo, ppq, transport.playing);
    const auto starting = transport.playing && ! wasPlaying;
    wasPlaying = transport.playing;

    if (clock->synced)
        clock->renderSyncedTriggers (gate.get(), numSamples, offset);
    else
        clock->renderFreeTriggers (gate.get(), numSamples);

    const float* amount = bufferList.getBuffer (List::SequencerAmount);
    const float* randomness = bufferList.getBuffer (List::SequencerRandomness);

    if (amount == nullptr || randomness == nullptr)
        return;

    sequencer->setTransport (lastValidTempo, ppq, offset, transport.playing);
    sequencer->render (gate.get(), amount, randomness, modulation.get(), numSamples);
    // Counted once the new run's first step is published, so the editor
    // never pairs the new run with the last run's step.
    if (starting)
        transportStarts.fetch_add (1, std::memory_order_release);

    setUiValue (List::SequencerValueMeter, 0, 1.0f - sequencer->getOutput());
}

void VorlenSequencerDSPKernel::smoothModulation (int numSamples, const Effect& effect)
{
    // Every effect gets the smoothed curve: it takes the edges off steps that
    // the sequencer's own cross-fade leaves sharp (short smooth sizes).
    const float frequency = effect.getModulationSmoothingFrequency();

    if (frequency != smootherFrequency)
    {
        smoother.design (frequency, smoothingResonanceDb, sampleRate);
        smootherFrequency = frequency;
    }

    smoother.process (modulation.get(), numSamples);
}

void VorlenSequencerDSPKernel::processChannels (int numSamples, int64_t startOffset, Effect& effect, const float* mix)
{
    const int numChannels = std::min (processedChannels(), effect.getNumChannels());
    const float* dry[maxChannels] = {};
    float* wet[maxChannels] = {};
    bool allOutputs = true;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const float* input = getInputChannel (0, channel);
        dry[channel] = input != nullptr ? input + startOffset : silence.get();
        wet[channel] = scratch[static_cast<size_t> (channel)].get();
        allOutputs = allOutputs && getOutputChannel (0, channel) != nullptr;
        copyForEffect (dry[channel], wet[channel], numSamples);
    }

    // Normally every channel has an output and the effect runs them side by
    // side; a missing output skips just that channel.
    if (allOutputs)
        effect.processChannels (wet, numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        float* output = getOutputChannel (0, channel);

        if (output == nullptr)
            continue;

        if (! allOutputs)
            effect.processChannel (wet[channel], numSamples, channel);

        dryWet->process (dry[channel], wet[channel], output + startOffset, numSamples, mix);
    }
}

void VorlenSequencerDSPKernel::passThrough (int numSamples, int64_t startOffset)
{
    for (int channel = 0; channel < processedChannels(); ++channel)
    {
        const float* input = getInputChannel (0, channel);
        float* output = getOutputChannel (0, channel);

        if (output == nullptr)
            continue;

        if (input == nullptr)
            vectorZero (output + startOffset, numSamples);
        else if (input != output)
            vectorCopy (input + startOffset, output + startOffset, numSamples);
    }
}
