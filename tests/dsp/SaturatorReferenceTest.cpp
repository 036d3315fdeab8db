#include "Saturator.h"
#include "ToneAnalysis.h"
#include "Waveshaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

// Warmth as a chain of general blocks: pre-gain, the waveshaper's
// normalised tanh driven by the modulation, make-down.
class ReferenceWarmth
{
public:
    ReferenceWarmth()
    {
        shaper.prepare (2, sampleRate);
        shaper.type = 2;
        shaper.harmonicsOn = false;
        shaper.dcFilterOn = false;
    }

    void process (float* x, int n, int channel, const float* m, const float* one)
    {
        for (int i = 0; i < n; ++i)
        {
            const float base = 1.0f + one[i];
            x[i] *= base * base * base;
        }

        WaveshaperParameters parameters;
        parameters.drive = BlockParameterValue::ofBuffer (m);
        shaper.process (x, n, channel, parameters);

        for (int i = 0; i < n; ++i)
            x[i] *= 0.3f;
    }

private:
    Waveshaper shaper;
};
} // namespace

// Blocks with a held drive (the scalar path, including the drive whose
// normaliser is zero) and with a moving one, against the general blocks:
// equal to the bit.
TEST (Saturator, EqualsTheWaveshaperChain)
{
    Saturator effect;
    effect.prepare (2, sampleRate);
    ReferenceWarmth reference;
    const auto input = ToneAnalysis::sine (300.0, sampleRate, 4096, 0.9);
    std::vector<float> m (512), one (512), zero (512, 0.0f);

    struct Block
    {
        int n;
        float heldDrive; // below 0: a moving drive
    };

    for (const Block block : { Block { 512, 0.3f }, Block { 37, -1.0f }, Block { 512, -1.0f }, Block { 1, 0.7f }, Block { 64, -0.05f }, Block { 200, 0.0f }, Block { 300, -1.0f } })
    {
        SCOPED_TRACE (block.n);

        for (int i = 0; i < block.n; ++i)
        {
            const auto t = static_cast<float> (i) / static_cast<float> (block.n);
            m[static_cast<size_t> (i)] = block.heldDrive >= -0.5f ? block.heldDrive : 1.05f * t - 0.02f;
            one[static_cast<size_t> (i)] = 0.5f + 0.5f * std::sin (9.0f * t);
        }

        const float* inputs[Effect::numInputs] = { m.data(), one.data(), zero.data(), zero.data() };
        effect.mapParameters (block.n, inputs);

        for (int c = 0; c < 2; ++c)
        {
            std::vector<float> ours (input.begin() + c * 100, input.begin() + c * 100 + block.n);
            auto theirs = ours;
            effect.processChannel (ours.data(), block.n, c);
            reference.process (theirs.data(), block.n, c, m.data(), one.data());

            for (size_t i = 0; i < ours.size(); ++i)
                ASSERT_EQ (ours[i], theirs[i]) << "channel " << c << " sample " << i;
        }
    }
}
