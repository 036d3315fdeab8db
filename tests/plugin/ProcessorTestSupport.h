/*
 * Test helpers: a kernel that records how the processor calls it, a processor that wraps that
 * kernel in the product's bus layout, and free functions that find a host parameter by id and move
 * values between plain and normalised form. Tests read the recorded calls through
 * RecordingProcessor::recorder().
 */
#pragma once

#include "EffectProcessor.h"
#include "VorlenFXProcessor.h"
#include "VorlenSequencerParameterList.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// An effect kernel with the product's parameter list that records how the
// processor calls it, into storage reserved up front (it must not allocate
// while processing either).
class RecordingKernel final : public FilterDSPKernel
{
public:
    struct ProcessCall
    {
        uint64_t numSamples;
        int64_t startOffset;
        int32_t bus;
        const float* input[2];
        float* output[2];
    };

    struct MidiCall
    {
        int64_t samplePosition;
        uint8_t status;
    };

    RecordingKernel()
    {
        bindParameterList (std::make_unique<VorlenSequencerParameterList>());
        processCalls.reserve (256);
        midiCalls.reserve (256);
    }

    void resetState() override {}
    void applyParameter (int32_t, float) override {}

    void process (uint64_t numSamples, int64_t startOffset, int32_t bus) override
    {
        FilterDSPKernel::process (numSamples, startOffset, bus);

        // Recording stops once the capacity reserved in the constructor is reached, so push_back
        // never reallocates here; calls after the 256th are dropped without notice.
        if (processCalls.size() < processCalls.capacity())
            processCalls.push_back ({ numSamples,
                                      startOffset,
                                      bus,
                                      { getInputChannel (bus, 0), getInputChannel (bus, 1) },
                                      { getOutputChannel (bus, 0), getOutputChannel (bus, 1) } });
    }

    void handleMidiEvent (const uint8_t* data, int size, int64_t, int64_t samplePosition) override
    {
        // Only the first byte of each event is kept, and empty events are skipped so data[0] is
        // never read.
        if (size > 0 && midiCalls.size() < midiCalls.capacity())
            midiCalls.push_back ({ samplePosition, data[0] });
    }

    // Tests read these vectors after processing; nothing here clears them.
    std::vector<ProcessCall> processCalls;
    std::vector<MidiCall> midiCalls;
};

// The product's chain around a RecordingKernel.
class RecordingProcessor final : public EffectProcessor
{
public:
    RecordingProcessor()
        : EffectProcessor (std::make_unique<RecordingKernel>(), "test", nullptr, VorlenFXProcessor::createBuses())
    {
    }

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    // The cast relies on the kernel being the RecordingKernel that the constructor passes in.
    RecordingKernel& recorder() const { return static_cast<RecordingKernel&> (getKernel()); }
};

// Normalised values of every host parameter, in host order.
inline std::vector<float> normalisedValues (juce::AudioProcessor& processor)
{
    std::vector<float> values;

    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());

    return values;
}

inline juce::RangedAudioParameter& hostParameter (PluginProcessor& processor, const juce::String& id)
{
    auto* parameter = processor.getParameterTree().getParameter (id);
    // An unknown id stops debug builds here.
    jassert (parameter != nullptr);
    return *parameter;
}

// Sets a host parameter from a plain value, as a host or an editor would.
inline void setPlainValue (PluginProcessor& processor, const juce::String& id, float value)
{
    auto& parameter = hostParameter (processor, id);
    // The plain value is mapped through the parameter's own range; for a linear 0 to 100 range, 50
    // becomes 0.5.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

inline float plainValue (PluginProcessor& processor, const juce::String& id)
{
    auto& parameter = hostParameter (processor, id);
    // This is the inverse of setPlainValue, so it returns the plain value as the parameter's range
    // maps it back.
    return parameter.convertFrom0to1 (parameter.getValue());
}
