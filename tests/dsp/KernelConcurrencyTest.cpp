#include "Eventually.h"
#include "KernelRig.h"
#include "ToneAnalysis.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

// The editor and the host change the effect type, the steps and the rate
// from the message thread while the audio thread runs blocks. Every change
// must reach the audio thread through the kernel's hand-over (run under
// ThreadSanitizer to see the races this would otherwise hide), and the
// output stays finite whatever the interleaving.
TEST (KernelConcurrency, EditsFromAnotherThreadWhileProcessing)
{
    using List = VorlenSequencerParameterList;

    KernelRig rig (2, 48000.0);
    rig.set (List::SecondaryParameterOne, 0.8f);
    std::atomic<bool> running { true };
    std::atomic<int> blocksDone { 0 };
    bool finite = true;

    std::thread audio ([&]
                       {
        auto block = ToneAnalysis::sine (440.0, 48000.0, 256, 0.5);
        std::vector<float> left (256), right (256);

        while (running.load())
        {
            left = block;
            right = block;
            rig.processHostBlock ({ left.data(), right.data() }, { left.data(), right.data() }, 256);

            for (size_t i = 0; i < left.size(); ++i)
                finite = finite && std::isfinite (left[i]) && std::isfinite (right[i]);

            blocksDone.fetch_add (1);
        } });

    for (int edit = 0; edit < 2000; ++edit)
    {
        rig.kernel->setParameter (List::EffectType, static_cast<float> (edit % 11), 0);
        rig.kernel->setParameter (List::stepValueIndex (edit % 16), static_cast<float> (edit % 7) / 6.0f, 0);
        rig.kernel->setParameter (List::stepCurveIndex (edit % 16), static_cast<float> (edit % 5), 0);
        rig.kernel->setParameter (List::SequencerStepsPerBeat, static_cast<float> (edit % 10), 0);
        rig.kernel->setParameter (List::SequencerLength, static_cast<float> (4 + edit % 13), 0);
        rig.kernel->setParameter (List::SequencerSmoothSize, static_cast<float> (1 + edit % 100), 0);

        // What the editor's timer reads.
        EXPECT_GE (rig.kernel->getCurrentStep(), -1);
        EXPECT_TRUE (std::isfinite (rig.kernel->getUiValue (List::SequencerValueMeter)));

        if (edit % 64 == 0)
            std::this_thread::yield();
    }

    // Let the audio thread serve the last edits before stopping.
    const int seen = blocksDone.load();

    EXPECT_TRUE (waitUntil ([&]
                            { return blocksDone.load() >= seen + 4; }))
        << "the audio thread stopped serving blocks";

    running.store (false);
    audio.join();

    EXPECT_TRUE (finite);
    EXPECT_GT (blocksDone.load(), 0);
    // The last edit (1999) chose effect 1999 % 11.
    EXPECT_EQ (rig.kernel->getCurrentEffectIndex(), 1999 % 11);
}
