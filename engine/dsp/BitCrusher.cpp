#include "BitCrusher.h"

#include "VectorPrimitives.h"

#include <algorithm>
#include <cmath>

namespace
{
// Like clampValue, but NaN lands on the lower limit instead of passing.
float clampOrLower (float value, float lower, float upper)
{
    return value >= lower ? (value <= upper ? value : upper) : lower;
}
} // namespace

void BitCrusher::prepare (int numChannels, double newSampleRate)
{
    ProcessBlock::prepare (numChannels, newSampleRate);
    const auto size = static_cast<size_t> (numChannels > 0 ? numChannels : 0);
    held.resize (size, 0.0f);
    holdCounters.resize (size, 0.0f);
}

void BitCrusher::reset()
{
    std::fill (held.begin(), held.end(), 0.0f);
    std::fill (holdCounters.begin(), holdCounters.end(), 0.0f);
}

float BitCrusher::levelsFor (float bits)
{
    // A NaN never equals itself, so it is simply computed every time.
    if (bits != cachedBits)
    {
        cachedLevels = static_cast<float> (std::pow (2.0, static_cast<double> (clampOrLower (bits - 1.0f, 0.0f, 15.0f))));
        cachedBits = bits;
    }

    return cachedLevels;
}

void BitCrusher::process (float* buffer, int numSamples, int channel, float bits, float rate)
{
    if (buffer == nullptr || numSamples <= 0 || channel < 0 || channel >= static_cast<int> (held.size()))
        return;

    if (bits == 16.0f && rate == 1.0f)
        return;

    const float levels = levelsFor (bits);
    const float r = clampOrLower (rate, 0.0f, 1.0f);
    const float holdLength = clampOrLower (std::trunc (64.0f - 64.0f * r), 0.0f, 64.0f);

    const auto c = static_cast<size_t> (channel);
    // Locals, not references into the vectors: the buffer could alias them
    // as far as the compiler knows, which would force a reload every sample.
    float heldValue = held[c];
    float counter = holdCounters[c];

    // levels is a power of two, so multiplying by its reciprocal equals the
    // division exactly.
    const float inverseLevels = 1.0f / levels;

    if (holdLength == 0.0f && counter <= 0.0f)
    {
        // Every sample is taken: quantise the block as a whole.
        vectorMultiplyConstant (buffer, levels, buffer, numSamples);
        vectorTrunc (buffer, buffer, numSamples);
        vectorMultiplyConstant (buffer, inverseLevels, buffer, numSamples);
        held[c] = buffer[numSamples - 1];
        holdCounters[c] = 0.0f;
        return;
    }

    // Whole runs of held samples at once: a new value is taken, then repeated
    // for the counter's remaining samples.
    int i = 0;

    while (i < numSamples)
    {
        if (counter > 0.0f)
        {
            const int run = static_cast<int> (std::min (std::ceil (counter), static_cast<float> (numSamples - i)));
            std::fill (buffer + i, buffer + i + run, heldValue);
            counter -= static_cast<float> (run);
            i += run;
        }
        else
        {
            heldValue = std::trunc (levels * buffer[i]) * inverseLevels;
            buffer[i] = heldValue;
            counter = holdLength;
            ++i;
        }
    }

    held[c] = heldValue;
    holdCounters[c] = counter;
}
