#include "Cutoff.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float lowestFrequency = 18.0f;
constexpr double pi = 3.14159265358979323846;

// runBiquadSection on two channels at once, each with its own memory.
void runSectionPair (float* x, float* z, int n, const Cutoff::Section& k, Cutoff::Memory& left, Cutoff::Memory& right)
{
    float s1 = left.s1, s2 = left.s2, t1 = right.s1, t2 = right.s2;

    for (int i = 0; i < n; ++i)
    {
        x[i] = processBiquadSample (k, x[i], s1, s2);
        z[i] = processBiquadSample (k, z[i], t1, t2);
    }

    left = { s1, s2 };
    right = { t1, t2 };
    dropNonFiniteMemory (left);
    dropNonFiniteMemory (right);
}
} // namespace

Cutoff::Cutoff (Mode filterMode)
    : mode (filterMode)
    , resonance (allocFilledBuffer (0.0f))
    , designs { allocFilledBuffer (0.0f), allocFilledBuffer (0.0f), allocFilledBuffer (0.0f), allocFilledBuffer (0.0f), allocFilledBuffer (0.0f) }
{
}

Cutoff::~Cutoff() = default;

void Cutoff::prepare (int numChannels, double newSampleRate)
{
    Effect::prepare (numChannels, newSampleRate);
    sampleRate = newSampleRate;
    designRate = static_cast<float> (newSampleRate);
    qPending = true;
    designedSamples = 0;
    memories.assign (static_cast<size_t> (std::max (numChannels, 0)), Memory {});
}

void Cutoff::mapParameters (int numSamples, const float* const* inputs)
{
    // Only the first sample of each coefficient interval is designed for,
    // so only those are mapped (element by element, the same values as a
    // mapping of the whole block).
    const float* m = inputs[modulationInput];
    const float* one = inputs[secondaryOneInput];
    float* frequency = main.get();
    float* q = resonance.get();
    const int numDesigns = (std::max (numSamples, 0) + coefficientInterval - 1) / coefficientInterval;

    for (int k = 0; k < numDesigns; ++k)
    {
        frequency[k] = 120.0f * m[k * coefficientInterval] + 14.0f;
        q[k] = 24.0f * one[k * coefficientInterval] - 12.0f;
    }

    noteToFrequencyBuffer (frequency, numDesigns);

    // Just below Nyquist the bilinear design folds over; keep a margin.
    const auto highestFrequency = static_cast<float> (sampleRate / 2.1);

    for (int k = 0; k < numDesigns; ++k)
        frequency[k] = std::min (std::max (frequency[k], lowestFrequency), highestFrequency);

    designBlock (numDesigns);
    designedSamples = std::max (numSamples, 0);
}

// tan (pi f / rate), in the precision designBiquad uses.
void Cutoff::warpFrequencies (float* frequency, int numDesigns) const
{
    const auto rate = static_cast<double> (designRate);

    for (int k = 0; k < numDesigns; ++k)
        frequency[k] = static_cast<float> (static_cast<double> (frequency[k]) * pi / rate);

    for (int k = 0; k < numDesigns; ++k)
        frequency[k] = std::tan (frequency[k]);
}

// The resonance nearly always holds still: one power per change.
void Cutoff::resonancesToQ (float* resonanceDb, int numDesigns)
{
    for (int k = 0; k < numDesigns; ++k)
    {
        if (qPending || resonanceDb[k] != lastResonance)
        {
            lastResonance = resonanceDb[k];
            lastQ = makeBiquadFactors (lastResonance, 0.0f, static_cast<int> (mode)).Q;
            qPending = false;
        }

        resonanceDb[k] = lastQ;
    }
}

// designBiquad's low-, high- and band-pass over the whole block, term by
// term in the same order (so the same to the bit), then folded into the
// filter loop's form in double as the vector primitives' biquad does.
void Cutoff::designBlock (int numDesigns)
{
    float* warped = main.get();
    float* q = resonance.get();
    warpFrequencies (warped, numDesigns);
    resonancesToQ (q, numDesigns);

    const bool low = mode == lowPass, high = mode == highPass;

    for (int k = 0; k < numDesigns; ++k)
    {
        const float K = warped[k];
        const float K2 = K * K;
        const float KQ = K / q[k];
        const float D = 1.0f + KQ + K2;
        const float reciprocal = 1.0f / D;
        const float n0 = low ? K2 : (high ? 1.0f : KQ);
        const float n1 = low ? 2.0f * K2 : (high ? -2.0f : 0.0f);
        const float n2 = low ? K2 : (high ? 1.0f : -KQ);
        const float b0 = n0 * reciprocal;
        const float a1 = 2.0f * (K2 - 1.0f) * reciprocal;
        const float a2 = (1.0f - KQ + K2) * reciprocal;

        const auto i = static_cast<size_t> (k);
        designs.b0[i] = b0;
        designs.c1[i] = static_cast<float> (static_cast<double> (n1 * reciprocal) - static_cast<double> (a1) * static_cast<double> (b0));
        designs.c2[i] = static_cast<float> (static_cast<double> (n2 * reciprocal) - static_cast<double> (a2) * static_cast<double> (b0));
        designs.a1[i] = a1;
        designs.a2[i] = a2;
    }
}

Cutoff::Section Cutoff::DesignTable::at (int k) const noexcept
{
    const auto i = static_cast<size_t> (k);
    return { b0[i], c1[i], c2[i], a1[i], a2[i] };
}

int Cutoff::processedLength (int numSamples) const noexcept
{
    return std::min (numSamples, designedSamples);
}

void Cutoff::processChannel (float* buffer, int numSamples, int channel)
{
    if (channel < 0 || channel >= static_cast<int> (memories.size()))
        return;

    auto& memory = memories[static_cast<size_t> (channel)];
    const int length = processedLength (numSamples);

    for (int start = 0, k = 0; start < length; start += coefficientInterval, ++k)
        runBiquadSection (buffer + start, std::min (coefficientInterval, length - start), designs.at (k), memory);
}

void Cutoff::processChannels (float* const* buffers, int numChannels, int numSamples)
{
    if (numChannels != 2 || memories.size() < 2)
    {
        Effect::processChannels (buffers, numChannels, numSamples);
        return;
    }

    const int length = processedLength (numSamples);

    for (int start = 0, k = 0; start < length; start += coefficientInterval, ++k)
        runSectionPair (buffers[0] + start, buffers[1] + start, std::min (coefficientInterval, length - start), designs.at (k), memories[0], memories[1]);
}

std::string_view Cutoff::getName() const
{
    switch (mode)
    {
        case highPass:
            return "High Pass";
        case bandPass:
            return "Band Pass";
        case lowPass:
        default:
            return "Low Pass";
    }
}
