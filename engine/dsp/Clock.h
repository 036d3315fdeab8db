#pragma once

#include "ProcessBlock.h"

#include <cstdint>

// Turns the host transport into a gate: 1.0 on the sample at which a sequencer
// step begins, 0.0 elsewhere. Tempo-synchronised by default; a free-running
// mode with swing and a trigger probability is available.
//
// The owner calls updateTransport at the start of every block, zeroes the gate
// and then renders it with renderSyncedTriggers (synced) or renderFreeTriggers.
class Clock : public ProcessBlock
{
public:
    Clock() = default;

    void prepare (int numChannels, double newSampleRate) override;
    void reset() override;

    // Host transport of the current host block: tempo in bpm, position of its
    // first sample in beats, and whether it plays. Starting playback forgets
    // the last tick so that a start exactly on a step boundary triggers.
    void updateTransport (double hostTempo, double hostPpq, bool hostPlaying);

    // Writes 1.0 where a step begins (or 0.0 when the probability suppresses
    // it); out must hold numSamples zeroes. startOffset is the position of this
    // call's first sample within the host block whose transport was given.
    void renderSyncedTriggers (float* out, int numSamples, int startOffset);

    // Periodic triggers every periodMs, ignoring the transport.
    void renderFreeTriggers (float* out, int numSamples);

    // Draws one random number; true with a chance of probability percent.
    bool passesProbability();

    // Tick resolution for the current stepsPerBeat (at least 1).
    int getTicksPerStep() const;

    bool synced = true;
    // 0..1: delays every odd step (synced) or alternates long and short
    // periods (free-running).
    double swing = 0.0;
    // Percent chance that a due trigger is emitted.
    double probability = 100.0;
    double stepsPerBeat = 4.0;
    int ticksPerBeat = 96;
    float periodMs = 250.0f;
    int stepOffset = 0;

    // Transport, refreshed by updateTransport.
    double tempo = 120.0;
    double ppq = 0.0;
    bool playing = false;

    int lastTick = -1;
    int freeCounter = 0;
    bool pendingTrigger = false;
    bool longHalf = false;

private:
    // What the step grid is derived from; the grid is rebuilt when any of
    // it changes, which is rare, instead of at every call.
    struct GridSettings
    {
        double tempo;
        double sampleRate;
        double stepsPerBeat;
        double swing;
        int ticksPerBeat;
        int stepOffset;

        bool operator== (const GridSettings& other) const noexcept
        {
            return tempo == other.tempo && sampleRate == other.sampleRate && stepsPerBeat == other.stepsPerBeat
                   && swing == other.swing && ticksPerBeat == other.ticksPerBeat && stepOffset == other.stepOffset;
        }
    };

    struct StepGrid
    {
        int64_t samplesPerBeat = 1;
        double beatsPerSample = 0.0;
        // 64 bits: remainders add ticksPerStep, which may be near INT_MAX.
        int64_t ticksPerStep = 1;
        int64_t stepPhase = 0;
        int64_t samplesPerStep = 1;
        int64_t swingDelay = 0;
        double swingEnd = 0.0;
    };

    // Where a renderSyncedTriggers call starts. Its sample index on the host
    // timeline is only needed while a swung step waits for its window.
    struct CallPosition
    {
        double hostPpq = 0.0;
        int startOffset = 0;
        bool firstSampleKnown = false;
        int64_t firstSampleOnTimeline = 0;

        int64_t firstSample (const StepGrid& stepGrid);
    };

    void refreshGrid();
    // Gate value of sample i, whose end position is in ppq.
    float renderTick (int i, CallPosition& position);

    GridSettings gridSettings {};
    bool gridValid = false;
    StepGrid grid;
};
