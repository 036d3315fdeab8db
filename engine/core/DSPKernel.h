#pragma once

#include "ParameterList.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The processor's whole interface to the signal core: transport, sample rate,
// smoothing length, the parameter list and the live display values.
//
// Threads: setParameter may be called from any thread. It only records the
// request in a lock-free per-parameter slot; applyPendingParameterChanges()
// serves the recorded requests (clamping, ramps, applyParameter) on the
// thread that owns the parameter state: the audio thread at the start of
// every process call, or the message thread while audio is stopped (the
// kernel's constructor, right before prepare). Ramps, plain values and
// whatever applyParameter touches are therefore only ever written by one
// thread at a time.
class DSPKernel
{
public:
    // Host transport, written by the processor before every block (audio
    // thread). A value the host does not report keeps its last value.
    struct Transport
    {
        double tempo = 120.0;
        double timeSignatureNumerator = 4.0;
        int32_t timeSignatureDenominator = 4;
        // Position in quarter notes.
        double ppqPosition = 0.0;
        bool playing = false;
        double timeInSamples = 0.0;
        // Loop points in quarter notes.
        double loopStart = 0.0;
        double loopEnd = 0.0;
    };

    DSPKernel();
    virtual ~DSPKernel();

    DSPKernel (const DSPKernel&) = delete;
    DSPKernel& operator= (const DSPKernel&) = delete;

    // Clears the signal state.
    virtual void resetState() = 0;
    // Reshapes a randomly drawn value; chosenSoFar maps the indices already
    // drawn in this round to their values.
    virtual float randomizeValue (std::map<int, float> chosenSoFar, int index, float value);
    // Maps the id of a parameter link to the id it resolves to.
    virtual std::string mapParameterId (const std::string& id);
    // Called after the processor has set sampleRate, nyquist, channels and
    // the ramp length (message thread, audio stopped).
    virtual void prepare() {}
    virtual void reset() {}
    // Block-start work: serves pending parameter changes and a pending
    // reset, and retargets ramps that asked for it. Subclasses call it first.
    virtual void process (uint64_t numSamples, int64_t startOffset, int32_t busIndex);
    // One MIDI message of size bytes; time in milliseconds since the
    // processor was built, samplePosition inside the block.
    virtual void handleMidiEvent (const uint8_t* data, int size, int64_t time, int64_t samplePosition);
    // Applies an Immediate parameter; value lies inside the parameter's range.
    virtual void applyParameter (int32_t index, float value) = 0;
    virtual int32_t getLatencySamples() const { return 0; }
    // How long the output can sound on after the input falls silent (any
    // thread; a constant of the kernel).
    virtual double getTailSeconds() const { return 0.0; }
    // Records a new plain value for the automatable parameter at index, to be
    // ramped over at least requestedRampSamples (any thread, lock-free). An
    // index that names no automatable parameter, or a NaN value, is ignored.
    virtual void setParameter (int32_t index, float value, uint64_t requestedRampSamples);

    // Serves every recorded setParameter request in the list's creation
    // order. Audio thread at the block start, or the message thread while
    // audio is stopped; never from two threads at once.
    void applyPendingParameterChanges();

    // Takes ownership of list, sizes the display arrays and resolves links.
    // Only the first call has an effect.
    void bindParameterList (std::unique_ptr<ParameterList> list);
    ParameterList* getParameterList() const noexcept { return parameterList.get(); }

    // Random values for every automatable parameter that is not excluded, in
    // creation order; the values are not applied here. Marks the signal state
    // for a reset at the next block. Message thread.
    std::vector<std::pair<Parameter*, float>> randomizeParameters();

    // Sets the default smoothing length of the kernel and of its list.
    void setRampSamples (uint64_t samples) noexcept;
    double getSampleRate() const noexcept { return sampleRate; }

    // Live display values (written by the audio thread, read by the editor).
    // Out-of-range indices or slots read 0 and are not written.
    float getUiValue (int index, int slot = 0) const noexcept;
    void setUiValue (int index, int slot, float value) noexcept;
    int getUiValueCount (int index) const noexcept;
    // The first of getUiValueCount (index) values, or null when there are none.
    const std::atomic<float>* getUiValueBuffer (int index) const noexcept;
    uint8_t getUiFlag (int index) const noexcept;
    void setUiFlag (int index, uint8_t value) noexcept;

    // Change marks that subclasses may raise; nothing in the engine reads them.
    bool stateChanged[2] = { false, false };
    Transport transport;
    // Output channels provided by the processor for instrument kernels; null
    // for effects.
    float** outputChannels = nullptr;
    // Written by the processor at prepare (message thread, audio stopped).
    float inverseNyquist = 0.0f;
    float nyquist = 0.0f;
    std::atomic<uint64_t> rampSamples { 0 };
    double sampleRate = 44100.0;
    int32_t channels = 2;
    // Set by the editor's constructor and cleared by its destructor.
    std::atomic<bool> editorOpen { true };
    // Set by randomising and by state replacement; the next process call
    // clears the signal state.
    std::atomic<bool> resetPending { false };

private:
    // The latest request for one parameter: value and requested ramp length
    // packed into one word so they are always read as a pair.
    struct PendingChange
    {
        std::atomic<uint64_t> request { 0 };
        std::atomic<bool> dirty { false };
    };

    void serveChange (Parameter& parameter, float value, uint64_t requestedRampSamples);
    void applyImmediate (Parameter& parameter, float value);
    float smoothedTarget (Parameter& parameter, float value) const;
    void retargetRequestedRamps();
    float randomValueFor (const Parameter& parameter) const;
    void resolveLinks();

    std::unique_ptr<ParameterList> parameterList;
    bool listBound = false;
    // Per list index; null for display entries.
    std::vector<Parameter*> parameterByIndex;
    std::unique_ptr<PendingChange[]> pendingChanges;
    std::atomic<bool> changesPending { false };
    std::vector<std::unique_ptr<std::atomic<float>[]>> uiValues;
    std::vector<int> uiValueCounts;
    std::unique_ptr<std::atomic<uint8_t>[]> uiFlags;
};
