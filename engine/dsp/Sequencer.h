#pragma once

#include "ProcessBlock.h"

#include <atomic>
#include <vector>

// A plain step sequencer: on every gate it jumps to a step (from the beat grid
// when synced, the next one otherwise) and holds that step's value plus a
// random deviation. Also the base of CurveSequencer, which shares the step
// position and transport fields.
class Sequencer : public ProcessBlock
{
public:
    static constexpr int maxSteps = 16;

    Sequencer();
    ~Sequencer() override = default;

    // Renders held step values for the gates in gate; startOffset advances ppq
    // to the first sample of this call.
    void process (const float* gate, float* out, int numSamples, int startOffset);

    virtual void resetPosition();

    // The step being played (-1 before the first), safe to read from any
    // thread; refreshed at the end of every rendered block.
    int getCurrentStep() const noexcept { return publishedStep.load (std::memory_order_relaxed); }

    // Length in steps, limited to 1 .. maxSteps.
    void setLength (int newLength);

    int startStep = -1;
    bool synced = true;
    float deviationPercent = 0.0f;
    // Gates per step in free mode.
    int divisions = 1;
    std::vector<float> stepValues;
    double stepsPerBeat = 4.0;
    int currentStep = -1;
    int length = maxSteps;
    // Transport: position in beats of the next sample to render, and tempo.
    double ppq = 0.0;
    double tempo = 120.0;
    int gateCounter = 0;
    float output = 0.0f;
    float deviation = 0.0f;

protected:
    // length as an index range that never divides by zero or leaves the steps.
    int safeLength() const noexcept;
    void publishCurrentStep() noexcept { publishedStep.store (currentStep, std::memory_order_relaxed); }

private:
    std::atomic<int> publishedStep { -1 };
};
