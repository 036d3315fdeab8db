#include "Phasor.h"

#include "SyncDetector.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr int maxShiftedChannels = 64;

// Whole cycles dropped, toward zero; a non-finite phase (from a
// non-finite frequency) restarts at 0 instead of sticking forever.
float wrapCycles (double cycles)
{
    if (! std::isfinite (cycles))
        return 0.0f;

    return static_cast<float> (cycles - std::trunc (cycles));
}

const float* offsetPointer (const float* values, int offset)
{
    return values != nullptr ? values + offset : nullptr;
}
} // namespace

void Phasor::process (float* out, int numSamples, int channel, const PhasorParameters& parameters)
{
    if (out == nullptr || numSamples <= 0 || channel < 0 || channel >= static_cast<int> (phases.size()))
        return;

    // The work buffer holds one engine block; longer calls run in pieces.
    for (int start = 0; start < numSamples; start += workBufferSize)
    {
        const int n = std::min (workBufferSize, numSamples - start);

        PhasorParameters piece = parameters;
        piece.phaseOffset = offsetPointer (parameters.phaseOffset, start);
        piece.shape = offsetPointer (parameters.shape, start);
        piece.sync = offsetPointer (parameters.sync, start);

        if (parameters.frequency.usesBuffer)
            piece.frequency = BlockParameterValue::ofBuffer (offsetPointer (parameters.frequency.buffer, start));

        // Only the entries below numChannelPhaseOffsets are ever read, so the
        // table is filled that far instead of cleared whole on every call.
        std::array<const float*, maxShiftedChannels> channelOffsets;

        if (parameters.channelPhaseOffsets != nullptr)
        {
            piece.numChannelPhaseOffsets = std::min (parameters.numChannelPhaseOffsets, maxShiftedChannels);

            for (int c = 0; c < piece.numChannelPhaseOffsets; ++c)
                channelOffsets[static_cast<size_t> (c)] = offsetPointer (parameters.channelPhaseOffsets[c], start);

            piece.channelPhaseOffsets = channelOffsets.data();
        }

        renderPhase (out + start, n, channel, piece);
        renderWaveform (out + start, n, channel, piece);
    }
}

void Phasor::renderPhase (float* out, int n, int channel, const PhasorParameters& parameters)
{
    float& phase = phases[static_cast<size_t> (channel)];
    const bool frequencyFromBuffer = parameters.frequency.usesBuffer && parameters.frequency.buffer != nullptr;

    if (syncEnabled && parameters.sync != nullptr)
        renderSynced (out, n, phase, parameters);
    else if (frequencyFromBuffer)
        renderFromBuffer (out, n, phase, parameters.frequency.buffer);
    else
        renderConstant (out, n, phase, parameters.frequency.constant);
}

void Phasor::renderFromBuffer (float* out, int n, float& phase, const float* frequency)
{
    // Accumulated in cycles x sampleRate, so that each sample adds its
    // frequency; divided by the rate once for the whole block.
    const double start = static_cast<double> (phase) * sampleRate;
    const auto inverseRate = static_cast<float> (1.0 / sampleRate);
    float low = 0.0f, high = 0.0f;
    vectorMinMax (frequency, n, &low, &high);

    double end = 0.0;

    if (low == high)
    {
        float* acc = work.get();
        vectorSlope (acc, n, static_cast<float> (start), low);
        vectorMultiplyConstant (acc, inverseRate, out, n);
        end = start + static_cast<double> (low) * n;
    }
    else
    {
        // A double running sum does not drift over long blocks of high
        // frequencies the way a float one would. The scaling to cycles
        // happens in the same pass: a vector pass over values just stored
        // one by one would wait for each store to land.
        double sum = start;

        for (int i = 0; i < n; ++i)
        {
            // Read before the write, so out may be the frequency buffer.
            const auto increment = static_cast<double> (frequency[i]);
            out[i] = static_cast<float> (sum) * inverseRate;
            sum += increment;
        }

        end = sum;
    }

    phase = wrapCycles (end / sampleRate);
}

void Phasor::renderConstant (float* out, int n, float& phase, float frequency)
{
    const auto increment = static_cast<float> (static_cast<double> (frequency) / sampleRate);
    vectorSlope (out, n, phase, increment);
    phase = wrapCycles (static_cast<double> (increment) + static_cast<double> (out[n - 1]));
}

void Phasor::renderSynced (float* out, int n, float& phase, const PhasorParameters& parameters)
{
    const int numPositions = syncDetector->detect (parameters.sync, n);
    const auto& positions = syncDetector->positions;
    const BlockParameterValue& frequency = parameters.frequency;
    const bool frequencyFromBuffer = frequency.usesBuffer && frequency.buffer != nullptr;

    // A sync signal already high at the block start restarts the cycle.
    double sum = parameters.sync[0] > 0.0f ? 0.0 : static_cast<double> (phase) * sampleRate;
    int next = 0;
    float* acc = work.get();

    for (int i = 0; i < n; ++i)
    {
        if (next < numPositions && positions[static_cast<size_t> (next)] == static_cast<uint64_t> (i))
        {
            sum = 0.0;
            ++next;
        }

        acc[i] = static_cast<float> (sum);
        sum += static_cast<double> (frequencyFromBuffer ? frequency.buffer[i] : frequency.constant);
    }

    vectorMultiplyConstant (acc, static_cast<float> (1.0 / sampleRate), out, n);
    phase = wrapCycles (sum / sampleRate);
}
