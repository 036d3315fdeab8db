#include "Cutoff.h"

#include <algorithm>

namespace
{
constexpr float lowestFrequency = 18.0f;
constexpr int designsPerBlock = (workBufferSize + Cutoff::coefficientInterval - 1) / Cutoff::coefficientInterval;

// Memory that overflowed would keep the filter silent (NaN) for good: it is
// dropped, so the filter recovers from the next sub-block on. x - x is
// zero exactly for finite x.
void recoverIfNonFinite (Cutoff::Memory& memory)
{
    const float probe = (memory.s1 - memory.s1) + (memory.s2 - memory.s2);

    if (probe != 0.0f)
        memory = {};
}

void runSection (float* x, int n, const Cutoff::Section& k, Cutoff::Memory& memory)
{
    float s1 = memory.s1, s2 = memory.s2;

    for (int i = 0; i < n; ++i)
    {
        const float in = x[i];
        const float y = k.b0 * in + s1;
        const float next = k.c1 * in + s2 - k.a1 * s1;
        s2 = k.c2 * in - k.a2 * s1;
        s1 = next;
        x[i] = y;
    }

    memory = { s1, s2 };
    recoverIfNonFinite (memory);
}

// runSection on two channels at once, each with its own memory.
void runSectionPair (float* x, float* z, int n, const Cutoff::Section& k, Cutoff::Memory& left, Cutoff::Memory& right)
{
    float s1 = left.s1, s2 = left.s2, t1 = right.s1, t2 = right.s2;

    for (int i = 0; i < n; ++i)
    {
        const float in = x[i];
        const float y = k.b0 * in + s1;
        const float nextS = k.c1 * in + s2 - k.a1 * s1;
        s2 = k.c2 * in - k.a2 * s1;
        s1 = nextS;
        x[i] = y;

        const float other = z[i];
        const float w = k.b0 * other + t1;
        const float nextT = k.c1 * other + t2 - k.a1 * t1;
        t2 = k.c2 * other - k.a2 * t1;
        t1 = nextT;
        z[i] = w;
    }

    left = { s1, s2 };
    right = { t1, t2 };
    recoverIfNonFinite (left);
    recoverIfNonFinite (right);
}
} // namespace

Cutoff::Cutoff (Mode filterMode)
    : mode (filterMode)
    , resonance (allocFilledBuffer (0.0f))
    , designs (new Section[designsPerBlock])
{
}

Cutoff::~Cutoff() = default;

void Cutoff::prepare (int numChannels, double newSampleRate)
{
    Effect::prepare (numChannels, newSampleRate);
    sampleRate = newSampleRate;
    coefficients.sampleRate = static_cast<float> (newSampleRate);
    redesignPending = true;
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

void Cutoff::designBlock (int numDesigns)
{
    const float* frequency = main.get();
    const float* q = resonance.get();

    for (int k = 0; k < numDesigns; ++k)
    {
        const float f = frequency[k];
        const float r = q[k];

        if (redesignPending || f != lastFrequency || r != lastResonance)
        {
            lastDesign = designSection (f, r);
            lastFrequency = f;
            lastResonance = r;
            redesignPending = false;
        }

        designs[static_cast<size_t> (k)] = lastDesign;
    }
}

Cutoff::Section Cutoff::designSection (float frequency, float resonanceDb)
{
    const int type = static_cast<int> (mode);

    if (redesignPending || resonanceDb != lastResonance)
        factors = makeBiquadFactors (resonanceDb, 0.0f, type);

    designBiquad (coefficients, frequency, resonanceDb, 0.0f, type, factors);

    // The folded terms in double, as the vector primitives' biquad makes them.
    const auto& c = coefficients;
    const double b0 = c.b0, a1 = c.a1, a2 = c.a2;
    return { c.b0, static_cast<float> (c.b1 - a1 * b0), static_cast<float> (c.b2 - a2 * b0), c.a1, c.a2 };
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
        runSection (buffer + start, std::min (coefficientInterval, length - start), designs[static_cast<size_t> (k)], memory);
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
        runSectionPair (buffers[0] + start, buffers[1] + start, std::min (coefficientInterval, length - start), designs[static_cast<size_t> (k)], memories[0], memories[1]);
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
