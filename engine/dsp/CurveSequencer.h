#pragma once

#include "Sequencer.h"
#include "StepData.h"
#include "VectorPrimitives.h"

#include <cstdint>
#include <limits>
#include <vector>

// The modulation source: per-sample values in 0..1 drawn from up to 16 steps,
// each with a value and a curve shape, advanced by the clock's gate and
// positioned by the host's beat position. A per-step random offset is scaled
// by the randomness input, the amount pulls the curve toward the neutral value
// and every step change is cross-faded over smoothSamples.
//
// The owner calls setTransport (or writes ppq and tempo) before every render.
class CurveSequencer : public Sequencer
{
public:
    CurveSequencer();
    ~CurveSequencer() override = default;

    // gate from the Clock; amount and randomness per sample in 0..1; out
    // receives the modulation. All arrays hold numSamples floats (<= 4096).
    void render (const float* gate, const float* amount, const float* randomness, float* out, int numSamples);

    // Positions the sequencer at the first sample of this call exactly as the
    // Clock does for the same host block, so that both agree on every step
    // boundary: ppq = hostPpq + startOffset * tempo / 60 / sampleRate. While
    // the transport stands still its position does not move, so the synced
    // curve holds the value at hostPpq instead of restarting its approach to
    // the next step at every block.
    void setTransport (double hostTempo, double hostPpq, int startOffset, bool playing = true);

    void resetPosition() override;

    // Step edits take effect at the next step change. Indices outside the
    // steps are ignored.
    void setStepValue (int index, float value);
    void setStepCurve (int index, int curve);
    void setStepsPerBeat (double newStepsPerBeat) { stepsPerBeat = newStepsPerBeat; }
    // Cross-fade length in samples (negative counts as 0).
    void setSmoothSamples (int samples);
    // The value the amount pulls toward; before the first step it is also the
    // value being played.
    void setNeutral (float newNeutral);

    // The last rendered value (0..1, before any bipolar scaling).
    float getOutput() const noexcept { return curveOutput; }

    std::vector<StepData> steps;
    int smoothSamples = 0;
    bool bipolar = false;
    // Free mode options.
    bool gateIgnored = false;
    bool looping = true;
    bool gateAdvances = true;
    bool useSharedStep = true;
    int* sharedStep = nullptr;

    float nextValue = 0.0f;
    int nextCurve = 1;
    float currentValue = 0.0f;
    int currentCurve = 1;
    float neutral = 0.0f;
    float curveOutput = 1.0f;
    float smoothStart = 1.0f;
    // Beat-grid index of the loaded step.
    int stepCounter = 0;
    double phase = 0.0;
    int stepCount = maxSteps;
    float currentOffset = 0.0f;
    float nextOffset = 0.0f;
    int smoothCounter = 0;
    double freePhase = 0.0;
    bool running = true;
    uint64_t cycles = 0;
    // False while the host transport is stopped.
    bool positionMoves = true;

private:
    void renderSynced (const float* gate, const float* amount, const float* randomness, float* out, int numSamples, double beatsPerSample);
    void renderFree (const float* gate, const float* amount, const float* randomness, float* out, int numSamples, double beatsPerSample);
    // Loads the step of the beat grid at ppq (a gate arrived).
    void startGridStep();
    // numSamples samples of the loaded step, the first ending at ppq.
    void renderStep (const float* amount, const float* randomness, float* out, int numSamples, double beatsPerSample);
    static void writePhases (float* phases, int n, double startPhase, double phasePerSample);
    static void raisedCosineInPlace (float* t, float* scratch, int n);
    // scratch receives n floats.
    void interpolateStep (const float* t, const float* amount, const float* randomness, float* out, float* scratch, int n) const;
    void applyCrossFade (float* out, int n);

    // tempo / 60 / sampleRate, recomputed only when either changes.
    double getBeatsPerSample();
    void loadStep();
    void advanceFree (float gate, double beatsPerSample);
    float curveValue (float amount, float randomness) const;
    float crossFade (float value) const;

    // Phases, then curve shapes, of the samples being rendered.
    WorkBuffer phaseBuffer;
    // Sine arguments and results.
    WorkBuffer sineBuffer;
    // NaN keys: the first call always computes.
    double cachedBeatsPerSample = 0.0;
    double cachedTempo = std::numeric_limits<double>::quiet_NaN();
    double cachedSampleRate = std::numeric_limits<double>::quiet_NaN();
};
