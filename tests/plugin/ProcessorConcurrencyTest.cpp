// The message thread edits, randomises, restores and saves while the audio
// thread processes and automates. Built with ThreadSanitizer this shows any
// unsynchronised hand-over; without it, it still checks that the output
// stays finite and every parameter ends inside its range.

#include "Eventually.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

TEST (ProcessorConcurrency, MessageThreadWorkWhileAudioRuns)
{
    VorlenFXProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::MemoryBlock savedState;
    processor.getStateInformation (savedState);

    std::atomic<bool> running { true };
    std::atomic<bool> outputFinite { true };
    std::atomic<int> blocks { 0 };
    auto& automatedSteps = hostParameter (processor, "Step02Value");

    std::thread audioThread ([&]
                             {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        int block = 0;

        while (running.load())
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                for (int channel = 0; channel < 2; ++channel)
                    buffer.setSample (channel, i, 0.5f * std::sin (0.03f * float (block * 256 + i)));

            // Host automation arrives on this thread between blocks.
            automatedSteps.setValueNotifyingHost ((block % 10) / 10.0f);
            processor.processBlock (buffer, midi);

            if (! std::isfinite (buffer.getMagnitude (0, buffer.getNumSamples())))
                outputFinite.store (false);

            blocks.store (++block);
        } });

    // Enough rounds, and enough blocks processed meanwhile, for the two
    // threads to overlap many times.
    for (int round = 0; round < 200 || blocks.load() < 300; ++round)
    {
        setPlainValue (processor, "EffectType", (float) (round % 11));
        setPlainValue (processor, "SequencerStepsPerBeat", (float) (round % 10));
        setPlainValue (processor, "DryWet", (float) (round % 101));

        if (round % 20 == 5)
            processor.randomizeParameters();

        if (round % 20 == 10)
            processor.setStateInformation (savedState.getData(), (int) savedState.getSize());

        if (round % 20 == 15)
        {
            juce::MemoryBlock state;
            processor.getStateInformation (state);
        }

        std::this_thread::yield();
    }

    // Let the audio thread serve what the last round left pending.
    const auto target = blocks.load() + 3;

    EXPECT_TRUE (waitUntil ([&]
                            { return blocks.load() >= target; }))
        << "the audio thread stopped serving blocks";

    running.store (false);
    audioThread.join();

    EXPECT_TRUE (outputFinite.load());
    EXPECT_GT (blocks.load(), 3);

    for (const auto* parameter : processor.getKernel().getParameterList()->getAutomatable())
    {
        const auto value = parameter->smoother.getValue();
        EXPECT_GE (value, parameter->minimum * parameter->scale) << parameter->id;
        EXPECT_LE (value, parameter->maximum * parameter->scale) << parameter->id;
    }
}
