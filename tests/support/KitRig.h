#pragma once

#include "DSPKernel.h"
#include "ParameterList.h"
#include "ParameterSpec.h"
#include "ParameterUnit.h"
#include "PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>
#include <vector>

// A processor for the widget kit's controls, which this product's window does
// not use: a parameter list made from a table, a kernel that only keeps those
// parameters and their live values, and the real parameter tree, undo manager
// and change gestures of PluginProcessor over them. Kit tests describe the
// parameters their control binds to, attach the control to getParameterTree()
// and write live values through getKernel().setUiValue.
namespace KitRig
{
// One row of the table. A row with uiValueCount > 0 is a display entry (a
// ParameterUI with that many live values); any other row is a host parameter.
struct Entry
{
    int index = 0;
    std::string id;
    ParameterSpec spec;
    float defaultValue = 0.0f;
    int32_t uiValueCount = 0;
};

// A host parameter of range minimum .. maximum in unit.
inline Entry parameter (int index, std::string id, float minimum, float maximum, float defaultValue, int32_t unit = ParameterUnit::Number)
{
    Entry entry;
    entry.index = index;
    entry.id = std::move (id);
    entry.spec.minimum = minimum;
    entry.spec.maximum = maximum;
    entry.spec.unit = unit;
    entry.defaultValue = defaultValue;
    return entry;
}

// A host parameter whose value is an index into labels.
inline Entry choice (int index, std::string id, std::vector<std::string> labels, float defaultValue = 0.0f)
{
    auto entry = parameter (index, std::move (id), 0.0f, float (labels.size() > 1 ? labels.size() - 1 : 1), defaultValue, ParameterUnit::Integer);
    entry.spec.labels = std::move (labels);
    return entry;
}

// A display entry with valueCount live values.
inline Entry display (int index, std::string id, int32_t valueCount = 1)
{
    Entry entry;
    entry.index = index;
    entry.id = std::move (id);
    entry.uiValueCount = valueCount;
    return entry;
}

class List : public ParameterList
{
public:
    explicit List (const std::vector<Entry>& entries)
    {
        int size = 0;
        for (const auto& entry : entries)
            size = std::max (size, entry.index + 1);
        setSize (size);

        for (const auto& entry : entries)
        {
            if (entry.uiValueCount > 0)
                addUIParameter (entry.index, entry.id, entry.uiValueCount);
            else
                addParameter (entry.index, entry.id, entry.spec, entry.defaultValue);
        }
    }

    std::vector<int> getLinkedIndices() const override { return {}; }
};

class Kernel : public DSPKernel
{
public:
    explicit Kernel (const std::vector<Entry>& entries)
    {
        bindParameterList (std::make_unique<List> (entries));
        applyPendingParameterChanges();
    }

    void resetState() override {}
    void applyParameter (int32_t, float) override {}
};

class Processor : public PluginProcessor
{
public:
    explicit Processor (const std::vector<Entry>& entries)
        : PluginProcessor (std::make_unique<Kernel> (entries), "kittest", nullptr, createBuses())
    {
    }

    void processAudio (juce::AudioBuffer<float>&, uint64_t, int64_t) override {}
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    // The list's entry at index (host parameter or display entry), or null.
    ParameterBase* entry (int index) const { return getKernel().getParameterList()->getEntry (index); }
    Parameter* parameterAt (int index) const { return getKernel().getParameterList()->getParameter (index); }

    // Sets a host parameter to a plain value as a host would (message thread).
    void setPlain (int index, float plainValue)
    {
        if (auto* p = parameterAt (index))
            if (auto* host = getParameterTree().getParameter (juce::String (p->id)))
                host->setValueNotifyingHost (host->convertTo0to1 (plainValue));
    }

    float plainValue (int index)
    {
        if (auto* p = parameterAt (index))
            if (auto* host = getParameterTree().getParameter (juce::String (p->id)))
                return host->convertFrom0to1 (host->getValue());
        return 0.0f;
    }

    static BusesProperties createBuses()
    {
        return BusesProperties()
            .withInput ("Input", juce::AudioChannelSet::stereo(), true)
            .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    }
};
} // namespace KitRig
