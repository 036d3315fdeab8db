#pragma once

#include "FilterDSPKernel.h"
#include "ParameterBufferList.h"

#include <atomic>
#include <cstdint>
#include <map>

// The plug-in's whole signal path: the host transport drives a clock and a
// curve sequencer, whose smoothed output modulates one of eleven effects;
// the result is mixed with the dry input.
class VorlenSequencerDSPKernel : public FilterDSPKernel
{
public:
    VorlenSequencerDSPKernel();
    ~VorlenSequencerDSPKernel() override;

    void resetState() override {}
    float randomizeValue (std::map<int, float> chosenSoFar, int index, float value) override;
    void prepare() override;
    void process (uint64_t numSamples, int64_t startOffset, int32_t busIndex) override;
    void applyParameter (int32_t index, float value) override;

    // The step being played, -1 before the first (any thread).
    int getCurrentStep() const noexcept { return currentStepForDisplay.load (std::memory_order_relaxed); }
    // This block's per-sample values of a smoothed parameter (audio thread).
    float* getParameterBuffer (int index) { return bufferList.getBuffer (index); }

private:
    ParameterBufferList bufferList;
    std::atomic<int> currentStepForDisplay { -1 };
};
