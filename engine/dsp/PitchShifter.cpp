/*
 * Transposes one channel, or channels 0 and 1 together, by storing the input in each channel's
 * circular buffer and reading it back through two taps whose delays sweep across the window.
 * process and processPair handle at most workBufferSize samples per call, cut them into
 * subBlockDivisions sub-blocks and pass each to processSubBlock, which lays every channel's taps
 * out side by side in the shared phases and delays arrays. Each channel's phase carries the sweep
 * from one sub-block and call to the next. prepare must run first, because it creates the channel
 * states that processing looks up.
 */
#include "PitchShifter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float pi = 3.14159265358979323846f;

// x minus its integer part toward zero, for a single value.
float fractionOf (float x)
{
    // For negative x the result lies in (-1, 0], e.g. -1.25 gives -0.25, so a downward sweep keeps
    // a negative phase.
    return x - std::trunc (x);
}
} // namespace

// middleFrequency is the frequency of note 60, so note 60 gives a ratio of 1 and no transposition.
PitchShifter::PitchShifter()
    : phases (std::make_unique<float[]> (4 * static_cast<size_t> (workBufferSize)))
    , delays (std::make_unique<float[]> (4 * static_cast<size_t> (workBufferSize)))
    , middleFrequency (noteToFrequency (60.0f))
{
}

PitchShifter::~PitchShifter() = default;

void PitchShifter::prepare (int numChannels, double newSampleRate)
{
    // A negative count becomes 0, which leaves no channel states, so every later process call
    // returns at once.
    ProcessBlock::prepare (std::max (numChannels, 0), newSampleRate);

    // Old states are destroyed, so every channel restarts with phase 0 and a new buffer.
    channelStates.clear();

    for (int c = 0; c < channels; ++c)
        channelStates.push_back (std::make_unique<PitchShifterChannel> (static_cast<float> (sampleRate), maxMs));
}

void PitchShifter::reset()
{
    for (auto& state : channelStates)
        state->clear();
}

void PitchShifter::process (float* buffer, int numSamples, int channel, const PitchShifterParameters& parameters)
{
    if (buffer == nullptr || numSamples < 1 || channel < 0 || channel >= static_cast<int> (channelStates.size()))
        return;

    // The scratch arrays hold workBufferSize samples per tap, so samples past that are left as
    // they were.
    const int n = std::min (numSamples, workBufferSize);
    // Ceiling division, e.g. n 512 with 3 divisions gives 171, so the sub-blocks are 171, 171 and
    // 170.
    const int subBlock = (n + subBlockDivisions - 1) / subBlockDivisions;
    // Sample 0's window sets the sweep speed of every sub-block in this call.
    const float firstWindow = parameters.window.at (0);
    // A one-element array lets mono use the same channel-indexed path as the pair.
    PitchShifterChannel* const states[] = { channelStates[(size_t) channel].get() };

    for (int start = 0; start < n; start += subBlock)
    {
        float* const buffers[] = { buffer + start };
        processSubBlock (buffers, 1, std::min (subBlock, n - start), start, states, parameters, firstWindow);
    }
}

void PitchShifter::processPair (float* left, float* right, int numSamples, const PitchShifterParameters& parameters)
{
    // Falls back to two single-channel calls, which reject a null buffer or a missing channel on
    // their own.
    if (left == nullptr || right == nullptr || numSamples < 1 || channelStates.size() < 2)
    {
        process (left, numSamples, 0, parameters);
        process (right, numSamples, 1, parameters);
        return;
    }

    const int n = std::min (numSamples, workBufferSize);
    const int subBlock = (n + subBlockDivisions - 1) / subBlockDivisions;
    const float firstWindow = parameters.window.at (0);
    PitchShifterChannel* const states[] = { channelStates[0].get(), channelStates[1].get() };

    for (int start = 0; start < n; start += subBlock)
    {
        float* const buffers[] = { left + start, right + start };
        processSubBlock (buffers, 2, std::min (subBlock, n - start), start, states, parameters, firstWindow);
    }
}

float PitchShifter::sweepIncrement (int offset, const PitchShifterParameters& parameters, float firstWindow) const
{
    const float note = parameters.useParameterPitch ? parameters.pitch.at (offset) + 60.0f
                                                    : static_cast<float> (noteOffset) + 60.0f + fineOffset;
    // Ratio of the note's frequency to the middle one. Example: window 100 ms at 48000 Hz with
    // ratio 2 gives (1 - 2) / 0.1 / 48000, about -0.000208 per sample.
    const float ratio = noteToFrequency (note) / middleFrequency;

    // The phase step per sample: one sweep of the window takes
    // window / |1 - ratio| seconds (negative when transposing up).
    const auto increment = static_cast<float> ((static_cast<double> (1.0f - ratio) / (static_cast<double> (firstWindow) * 0.001)) / sampleRate);
    // A zero window divides by zero, giving an infinite or NaN step; 0 then freezes the sweep.
    return std::isfinite (increment) ? increment : 0.0f;
}

void PitchShifter::processSubBlock (float* const* buffers, int numChannels, int n, int offset, PitchShifterChannel* const* states, const PitchShifterParameters& parameters, float firstWindow)
{
    const float increment = sweepIncrement (offset, parameters, firstWindow);
    // Channel c's first tap at c * n, its second tap at (numChannels + c) * n.
    const int count = numChannels * n;
    float* a = phases.get();
    float* b = a + count;
    float* dA = delays.get();
    float* dB = dA + count;

    for (int c = 0; c < numChannels; ++c)
    {
        auto& state = *states[c];
        // The input is stored before the taps read, so the stored signal covers this sub-block.
        state.buffer.write (buffers[c], n);

        // A NaN or infinite phase would spread to every sample, so it restarts at 0.
        if (! std::isfinite (state.phase))
            state.phase = 0.0f;

        float* channelPhases = a + c * n;
        vectorSlope (channelPhases, n, state.phase, increment);
        vectorFrac (channelPhases, channelPhases, n);
        // The next sub-block starts one step past this one's last sample.
        state.phase = fractionOf (channelPhases[n - 1] + increment);
    }

    // Both phases into 0..1, half a sweep apart.
    vectorAddConstantInPlace (1.0f, a, count);
    vectorFrac (a, a, count);
    // b is a shifted by half a sweep, e.g. a 0.8 gives 2.3, wrapped to 0.3.
    vectorAddConstant (a, 1.5f, b, count);
    vectorFrac (b, b, count);

    if (parameters.window.usesBuffer && parameters.window.buffer != nullptr)
    {
        // delay = phase × window ms × 0.001, e.g. phase 0.5 with 100 ms gives 0.05.
        const float* window = parameters.window.buffer + offset;

        for (int tap = 0; tap < 2 * numChannels; ++tap)
            for (int i = 0; i < n; ++i)
                dA[tap * n + i] = a[tap * n + i] * window[i];

        vectorMultiplyConstant (dA, 0.001f, dA, 2 * count);
    }
    else
    {
        vectorMultiplyConstant (a, parameters.window.constant * 0.001f, dA, 2 * count);
    }

    // Half-sine gains, 0 at both ends of a sweep (where a tap's delay jumps)
    // and 1 in its middle: cos (pi * (phase - 0.5)).
    vectorAddConstantInPlace (-0.5f, a, 2 * count);
    // The delays must be taken from the phases before this turns a and b into gains in place.
    vectorMultiplyConstant (a, pi, a, 2 * count);
    vectorCos (a, a, 2 * count);

    for (int c = 0; c < numChannels; ++c)
    {
        auto& state = *states[c];
        state.readerA.read (dA + c * n, state.tapA.get(), state.buffer, n);
        state.readerB.read (dB + c * n, state.tapB.get(), state.buffer, n);

        // Output = tapA × gain A + tapB × gain B. Since b is a ± 0.5, the gains are sin (pi a) and
        // ±cos (pi a), so their squares always sum to 1.
        vectorMultiply (state.tapA.get(), a + c * n, buffers[c], n);
        multiplyAdd (state.tapB.get(), b + c * n, buffers[c], buffers[c], n);
    }
}
