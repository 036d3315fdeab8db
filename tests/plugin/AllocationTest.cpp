// Nothing the processor does on the audio thread may allocate: every
// allocation made by the processing thread while it processes a block or
// receives host automation is counted (AllocationCounter). The same counter
// measures the memory one instance holds.

#include "AllocationCounter.h"
#include "HostPlayHead.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

// What one whole instance (processor, parameter tree, presets and signal
// core) holds once created and prepared at 48 kHz stereo: the figure the
// README quotes (about 5.5 MB, of which the signal core is about 4.7 MB,
// see KernelMemory). The largest part is the pitch shifter's 5-second input
// store, one per channel (1.8 MB), which both of its taps read; a copy per
// tap would take the total to 7.3 MB.
TEST (Allocation, OneInstanceStaysWithinItsMemoryBudget)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer owns the allocation functions";

    long long heldBytes = 0;
    std::unique_ptr<VorlenFXProcessor> processor;
    {
        AllocationCounter::MeasureOnThisThread measuring (heldBytes);
        processor = std::make_unique<VorlenFXProcessor>();
        processor->prepareToPlay (48000.0, 512);
    }

    const double megabytes = static_cast<double> (heldBytes) / (1024.0 * 1024.0);
    RecordProperty ("HeldMegabytes", std::to_string (megabytes));
    std::printf ("One instance at 48 kHz stereo holds %.2f MB\n", megabytes);
    constexpr double budgetMegabytes = 6.25;
    EXPECT_LT (megabytes, budgetMegabytes);
    EXPECT_GT (megabytes, 1.0);
}

TEST (Allocation, TheAudioThreadNeverAllocates)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer owns the allocation functions";

    {
        // The counter itself works. The blocks' addresses go through
        // volatile pointers, or the optimiser drops each pair of calls.
        int probes = 0;
        AllocationCounter::CountOnThisThread counting (probes);
        int* volatile probe = new int (7);
        delete probe;
        void* volatile block = std::malloc (16);
        std::free (block);
        ASSERT_EQ (probes, 2);
    }

    VorlenFXProcessor processor;
    HostPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 512);

    std::vector<juce::RangedAudioParameter*> automated;

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->getParameterID() != "EffectType")
            automated.push_back (ranged);

    auto& effectType = hostParameter (processor, "EffectType");
    constexpr int effectCount = 11;
    const int blockSizes[] = { 512, 1, 64, 4096, 6000, 333 };

    juce::AudioBuffer<float> storage (2, 6000);
    juce::MidiBuffer midi;
    midi.ensureSize (256);
    int blockCount = 0;
    int allocations = 0;

    std::thread audioThread ([&]
                             {
        for (int effect = 0; effect < effectCount; ++effect)
        {
            for (const auto blockSize : blockSizes)
            {
                juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), 2, blockSize);

                for (int i = 0; i < blockSize; ++i)
                    for (int channel = 0; channel < 2; ++channel)
                        block.setSample (channel, i, 0.5f * std::sin (0.05f * float (playHead.transport.timeInSamples + i)));

                // The very first block may do one-time work; every later
                // block, effect switch and automation is counted.
                std::optional<AllocationCounter::CountOnThisThread> counting;

                if (blockCount++ > 0)
                    counting.emplace (allocations);

                effectType.setValueNotifyingHost (effectType.convertTo0to1 ((float) effect));

                for (size_t p = 0; p < automated.size(); ++p)
                    automated[p]->setValueNotifyingHost (std::fmod (0.37f * float (p + 1) + 0.11f * float (blockCount), 1.0f));

                processor.processBlock (block, midi);
                counting.reset();
                playHead.advance (blockSize, 48000.0);
            }
        } });
    audioThread.join();

    EXPECT_EQ (allocations, 0);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < storage.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (storage.getSample (channel, i)));
}
