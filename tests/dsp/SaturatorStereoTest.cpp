#include "Saturator.h"
#include "ToneAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Both channels of a block in one call share their tanh pass; each must come
// out exactly as it does on its own, with a held drive (including the one
// whose normaliser is zero) and with a moving one, for odd and full lengths.
TEST (Saturator, StereoBlockEqualsChannelByChannel)
{
    constexpr double sampleRate = 48000.0;
    Saturator stereo, single;
    stereo.prepare (2, sampleRate);
    single.prepare (2, sampleRate);
    const auto input = ToneAnalysis::sine (300.0, sampleRate, workBufferSize + 100, 0.9);
    std::vector<float> m (workBufferSize), one (workBufferSize), zero (workBufferSize, 0.0f);

    struct Block
    {
        int n;
        float heldDrive; // below 0: a moving drive
    };

    for (const Block block : { Block { 32, 0.3f }, Block { 37, -1.0f }, Block { 512, -1.0f }, Block { 1, 0.7f }, Block { 64, -0.05f }, Block { workBufferSize, -1.0f } })
    {
        SCOPED_TRACE (block.n);

        for (int i = 0; i < block.n; ++i)
        {
            const auto t = static_cast<float> (i) / static_cast<float> (block.n);
            m[static_cast<size_t> (i)] = block.heldDrive >= -0.5f ? block.heldDrive : 1.05f * t - 0.02f;
            one[static_cast<size_t> (i)] = 0.5f + 0.5f * std::sin (9.0f * t);
        }

        const float* inputs[Effect::numInputs] = { m.data(), one.data(), zero.data(), zero.data() };
        stereo.mapParameters (block.n, inputs);
        single.mapParameters (block.n, inputs);

        std::vector<float> left (input.begin(), input.begin() + block.n);
        std::vector<float> right (input.begin() + 100, input.begin() + 100 + block.n);
        auto expectedLeft = left, expectedRight = right;

        float* buffers[] = { left.data(), right.data() };
        stereo.processChannels (buffers, 2, block.n);
        single.processChannel (expectedLeft.data(), block.n, 0);
        single.processChannel (expectedRight.data(), block.n, 1);

        ASSERT_EQ (left, expectedLeft);
        ASSERT_EQ (right, expectedRight);
    }
}
