/*
 * Holds the parts every oscillator shares: a phase per channel, a waveshaper, a sync detector and
 * a zeroed work buffer. prepare sizes the shaper and the phase list, and reset clears all three
 * stateful parts. renderWaveform turns a block of rendered phases into output by adding the
 * constant, shared and per-channel offsets, optionally wrapping and shaping, and wrapping again.
 */
#include "PhasorBase.h"

#include "SyncDetector.h"
#include "Waveshaper.h"

#include <algorithm>

PhasorBase::PhasorBase()
    : shaper (std::make_unique<Waveshaper>())
    // Created up front rather than when sync is first switched on, so that
    // switching it on never allocates, whichever thread does it.
    , syncDetector (std::make_unique<SyncDetector>())
    , phases (static_cast<size_t> (channels), 0.0f)
    , work (allocFilledBuffer (0.0f))
{
}

PhasorBase::~PhasorBase() = default;

void PhasorBase::prepare (int numChannels, double newSampleRate)
{
    ProcessBlock::prepare (numChannels, newSampleRate);
    shaper->prepare (numChannels, newSampleRate);
    // Channels that already existed keep their phase, new ones start at 0, and a negative count
    // leaves none.
    phases.resize (static_cast<size_t> (std::max (numChannels, 0)), 0.0f);
}

void PhasorBase::reset()
{
    shaper->reset();
    syncDetector->reset();
    std::fill (phases.begin(), phases.end(), 0.0f);
}

void PhasorBase::resetPhase (int channel)
{
    // Out-of-range channels are ignored.
    if (channel >= 0 && channel < static_cast<int> (phases.size()))
        phases[static_cast<size_t> (channel)] = 0.0f;
}

void PhasorBase::setSyncEnabled (bool on)
{
    syncEnabled = on;
}

void PhasorBase::renderWaveform (float* out, int numSamples, int channel, const PhasorParameters& parameters)
{
    if (out == nullptr || numSamples <= 0)
        return;

    // The offsets are plain additions, so their order changes only the rounding.
    if (phaseOffset != 0.0f)
        vectorAddConstantInPlace (phaseOffset, out, numSamples);

    if (parameters.phaseOffset != nullptr)
        vectorAddInPlace (parameters.phaseOffset, out, numSamples);

    const bool hasChannelOffset = parameters.channelPhaseOffsets != nullptr
                                  && channel >= 0
                                  && channel < parameters.numChannelPhaseOffsets
                                  && parameters.channelPhaseOffsets[channel] != nullptr;

    // A channel without its own entry, or with a null one, gets only the shared offsets.
    if (hasChannelOffset)
        vectorAddInPlace (parameters.channelPhaseOffsets[channel], out, numSamples);

    if (parameters.shape != nullptr)
    {
        // The curves bend one cycle, 0..1.
        vectorFrac (out, out, numSamples);

        // The shape buffer drives the shaper per sample; the other shaping settings stay at their
        // defaults.
        WaveshaperParameters shaping;
        shaping.drive = BlockParameterValue::ofBuffer (parameters.shape);
        shaper->process (out, numSamples, channel, shaping);
    }

    // Wraps again, so the output is a fraction whatever the offsets and the shaper added.
    vectorFrac (out, out, numSamples);
}
