#include "Cutoff.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace
{
constexpr float lowestFrequency = 18.0f;
constexpr float lowestResonanceDb = -12.0f;
constexpr float highestResonanceDb = 12.0f;
constexpr double pi = 3.14159265358979323846;
} // namespace

Cutoff::Cutoff (Mode filterMode)
    : mode (filterMode)
    , resonance (allocFilledBuffer (0.0f))
    , designs { allocFilledBuffer (1.0f), allocFilledBuffer (0.0f), allocFilledBuffer (0.0f), allocFilledBuffer (1.0f), allocFilledBuffer (1.0f) }
{
}

Cutoff::~Cutoff() = default;

void Cutoff::prepare (int numChannels, double newSampleRate)
{
    Effect::prepare (numChannels, newSampleRate);
    sampleRate = newSampleRate;
    designRate = static_cast<float> (newSampleRate);
    dampingPending = true;
    lastAngle = 0.0f;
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
        q[k] = (highestResonanceDb - lowestResonanceDb) * one[k * coefficientInterval] + lowestResonanceDb;
    }

    noteToFrequencyBuffer (frequency, numDesigns);

    // Just below Nyquist the bilinear design folds over; keep a margin.
    const auto highestFrequency = static_cast<float> (sampleRate / 2.1);

    for (int k = 0; k < numDesigns; ++k)
        frequency[k] = std::min (std::max (frequency[k], lowestFrequency), highestFrequency);

    designBlock (numDesigns);
    designedSamples = std::max (numSamples, 0);
}

// tan (pi f / rate), in the precision designBiquad uses; on the way, the
// memory scale of every design (see scaleMemoryForFallingCutoff).
void Cutoff::warpFrequencies (float* frequency, int numDesigns)
{
    const auto rate = static_cast<double> (designRate);

    for (int k = 0; k < numDesigns; ++k)
        frequency[k] = static_cast<float> (static_cast<double> (frequency[k]) * pi / rate);

    scaleMemoryForFallingCutoff (frequency, numDesigns);

    for (int k = 0; k < numDesigns; ++k)
        frequency[k] = std::tan (frequency[k]);
}

// When the cutoff falls faster than the section can follow, its memory
// still holds what the higher cutoff let through (the low pass and band
// pass) or took away (the high pass), and would release it at the new,
// slow rate: a thump that rings for tens of milliseconds, and on a high
// pass an offset added to the signal. Above its cutoff a low pass's
// response falls with the square of the cutoff and a band pass's with the
// cutoff, so the memory is scaled by the step's frequency ratio to that
// power (the high pass, whose memory is its low-pass complement, by the
// ratio). A held or rising cutoff leaves the memory as it is, so every
// static response stays exactly the design's.
void Cutoff::scaleMemoryForFallingCutoff (const float* angle, int numDesigns)
{
    for (int k = 0; k < numDesigns; ++k)
    {
        const float ratio = angle[k] < lastAngle ? angle[k] / lastAngle : 1.0f;
        designs.memoryScale[static_cast<size_t> (k)] = mode == lowPass ? ratio * ratio : ratio;
        lastAngle = angle[k];
    }
}

// The resonance nearly always holds still: one power per change.
void Cutoff::resonancesToDamping (float* resonanceDb, int numDesigns)
{
    for (int k = 0; k < numDesigns; ++k)
    {
        if (dampingPending || resonanceDb[k] != lastResonance)
        {
            lastResonance = resonanceDb[k];
            lastDamping = 1.0f / makeBiquadFactors (lastResonance, 0.0f, static_cast<int> (mode)).Q;
            dampingPending = false;
        }

        resonanceDb[k] = lastDamping;
    }
}

// The state-variable sections of designBiquad's low-, high- and band-pass:
// the same warped frequency and Q, side by side for the whole block.
void Cutoff::designBlock (int numDesigns)
{
    float* warped = main.get();
    float* damping = resonance.get();
    warpFrequencies (warped, numDesigns);
    resonancesToDamping (damping, numDesigns);

    for (int k = 0; k < numDesigns; ++k)
    {
        const auto section = makeStateVariableSection (warped[k], damping[k]);
        const auto i = static_cast<size_t> (k);
        designs.a1[i] = section.a1;
        designs.a2[i] = section.a2;
        designs.a3[i] = section.a3;
        designs.k[i] = section.k;
    }
}

Cutoff::Section Cutoff::DesignTable::at (int index) const noexcept
{
    const auto i = static_cast<size_t> (index);
    return { a1[i], a2[i], a3[i], k[i] };
}

int Cutoff::processedLength (int numSamples) const noexcept
{
    return std::min (numSamples, designedSamples);
}

// The memory runs in a local copy: through the reference, every sample's
// store to the buffer could alias it, and the compiler would write the
// memory back and reload it each sample.
template <int type>
void Cutoff::runChannel (float* buffer, int length, Memory& channelMemory) const
{
    Memory memory = channelMemory;

    for (int start = 0, k = 0; start < length; start += coefficientInterval, ++k)
    {
        const auto section = designs.at (k);
        const int end = std::min (start + coefficientInterval, length);
        scaleMemory (memory, designs.memoryScale[static_cast<size_t> (k)]);

        for (int i = start; i < end; ++i)
            buffer[i] = processStateVariableSample<type> (section, buffer[i], memory);

        dropNonFiniteMemory (memory);
    }

    channelMemory = memory;
}

// Two channels side by side: their recursions are independent, so the
// processor overlaps them.
template <int type>
void Cutoff::runChannelPair (float* left, float* right, int length)
{
    Memory l = memories[0], r = memories[1];

    for (int start = 0, k = 0; start < length; start += coefficientInterval, ++k)
    {
        const auto section = designs.at (k);
        const int end = std::min (start + coefficientInterval, length);
        const float scale = designs.memoryScale[static_cast<size_t> (k)];
        scaleMemory (l, scale);
        scaleMemory (r, scale);

        for (int i = start; i < end; ++i)
        {
            left[i] = processStateVariableSample<type> (section, left[i], l);
            right[i] = processStateVariableSample<type> (section, right[i], r);
        }

        dropNonFiniteMemory (l);
        dropNonFiniteMemory (r);
    }

    memories[0] = l;
    memories[1] = r;
}

template <typename Run>
void Cutoff::forMode (Run&& run) const
{
    switch (mode)
    {
        case highPass:
            run (std::integral_constant<int, biquadHighPass> {});
            break;
        case bandPass:
            run (std::integral_constant<int, biquadBandPass> {});
            break;
        case lowPass:
        default:
            run (std::integral_constant<int, biquadLowPass> {});
            break;
    }
}

void Cutoff::processChannel (float* buffer, int numSamples, int channel)
{
    if (channel < 0 || channel >= static_cast<int> (memories.size()))
        return;

    auto& memory = memories[static_cast<size_t> (channel)];
    const int length = processedLength (numSamples);
    forMode ([&] (auto type)
             { runChannel<decltype (type)::value> (buffer, length, memory); });
}

void Cutoff::processChannels (float* const* buffers, int numChannels, int numSamples)
{
    if (numChannels != 2 || memories.size() < 2)
    {
        Effect::processChannels (buffers, numChannels, numSamples);
        return;
    }

    const int length = processedLength (numSamples);
    forMode ([&] (auto type)
             { runChannelPair<decltype (type)::value> (buffers[0], buffers[1], length); });
}

double Cutoff::getTailSeconds() const
{
    // The envelope of a section's ringing falls as exp (-pi f t / Q).
    const double q = std::pow (10.0, highestResonanceDb / 20.0);
    return std::log (1000.0) * q / (pi * static_cast<double> (lowestFrequency));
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
