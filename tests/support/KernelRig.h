#pragma once

#include "VorlenSequencerDSPKernel.h"
#include "VorlenSequencerParameterList.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// Drives the sequencer kernel the way the processor does: transport set per
// host block, channel tables at the host block's first sample, and blocks
// longer than 4096 samples cut into calls of at most 4096 with their start
// offsets. The transport plays at a fixed tempo and advances with every
// block.
class KernelRig
{
public:
    using List = VorlenSequencerParameterList;

    explicit KernelRig (int numChannels = 2, double rate = 48000.0, double bpm = 120.0)
        : kernel (std::make_unique<VorlenSequencerDSPKernel>())
        , sampleRate (rate)
        , tempo (bpm)
    {
        kernel->channels = numChannels;
        kernel->sampleRate = rate;
        kernel->nyquist = static_cast<float> (rate * 0.5);
        kernel->inverseNyquist = 1.0f / kernel->nyquist;
        kernel->setRampSamples (static_cast<uint64_t> (std::floor (rate * 0.019999999552965164)));
        kernel->applyPendingParameterChanges();
        kernel->prepare();
    }

    // A parameter change as the host or the editor makes it; applied at the
    // next block.
    void set (int index, float value) { kernel->setParameter (index, value, 0); }

    void setAllSteps (float value, int curve)
    {
        for (int step = 0; step < List::stepCount; ++step)
        {
            set (List::stepValueIndex (step), value);
            set (List::stepCurveIndex (step), static_cast<float> (curve));
        }
    }

    // One host block; in and out hold one pointer per channel (out may equal
    // in, as hosts often process in place).
    void processHostBlock (const std::vector<const float*>& in, const std::vector<float*>& out, int numSamples)
    {
        for (int c = 0; c < 2; ++c)
        {
            kernel->setInputChannel (0, c, c < static_cast<int> (in.size()) ? in[static_cast<size_t> (c)] : nullptr);
            kernel->setOutputChannel (0, c, c < static_cast<int> (out.size()) ? out[static_cast<size_t> (c)] : nullptr);
        }

        kernel->transport.tempo = tempo;
        kernel->transport.playing = playing;
        kernel->transport.ppqPosition = static_cast<double> (position) / sampleRate * tempo / 60.0;
        kernel->transport.timeInSamples = static_cast<double> (position);

        for (int offset = 0; offset < numSamples; offset += 4096)
            kernel->process (static_cast<uint64_t> (std::min (4096, numSamples - offset)), offset, 0);

        if (playing)
            position += numSamples;
    }

    // Runs a whole signal through in host blocks of blockSize, in place.
    void run (std::vector<std::vector<float>>& channels, int blockSize)
    {
        const int length = static_cast<int> (channels.front().size());

        for (int start = 0; start < length; start += blockSize)
        {
            const int n = std::min (blockSize, length - start);
            std::vector<const float*> in;
            std::vector<float*> out;

            for (auto& channel : channels)
            {
                in.push_back (channel.data() + start);
                out.push_back (channel.data() + start);
            }

            processHostBlock (in, out, n);
        }
    }

    // Processes silence for a while so that ramps, the sequencer's
    // cross-fade and the modulation smoother settle.
    void settle (int numSamples)
    {
        std::vector<std::vector<float>> silence (static_cast<size_t> (kernel->channels), std::vector<float> (static_cast<size_t> (numSamples), 0.0f));
        run (silence, 512);
    }

    std::unique_ptr<VorlenSequencerDSPKernel> kernel;
    double sampleRate;
    double tempo;
    bool playing = true;
    int64_t position = 0;
};
