/*
 * Brackets host parameter writes into edits. begin settles the tree and opens an undo transaction.
 * Each write opens a parameter's change gesture on its first write of the edit. end closes those
 * gestures and settles the tree again. A write made outside an edit is wrapped by writeOnce in an
 * edit of its own.
 */
#include "ui/look/HostParameterEdit.h"

#include <cmath>

namespace
{
void settle (juce::AudioProcessorValueTreeState* state)
{
    // Copying the state makes the tree take every pending parameter value.
    if (state != nullptr && state->undoManager != nullptr)
        state->copyState();
}
} // namespace

HostParameterEdit::HostParameterEdit (juce::AudioProcessorValueTreeState* parameterTree)
    : state (parameterTree)
{
}

HostParameterEdit::~HostParameterEdit()
{
    // Closing any open edit here leaves no gesture open on a parameter after the edit is gone.
    end();
}

void HostParameterEdit::begin()
{
    // A begin during an open edit first closes it, so gestures never nest and each edit gets its
    // own transaction.
    end();
    settle (state);
    if (state != nullptr && state->undoManager != nullptr)
        state->undoManager->beginNewTransaction();
    active = true;
}

void HostParameterEdit::write (juce::RangedAudioParameter* parameter, float plainValue)
{
    if (parameter == nullptr || ! std::isfinite (plainValue))
        return;

    // Outside an edit, writeOnce brackets this call; the nested write then finds active set.
    if (! active)
    {
        writeOnce (parameter, plainValue);
        return;
    }

    if (! touched.contains (parameter))
    {
        touched.add (parameter);
        parameter->beginChangeGesture();
    }

    const auto& range = parameter->getNormalisableRange();
    // The value is clamped, snapped and normalised, and only a changed normalised value reaches
    // the host, so repeated drag positions send nothing.
    const auto normalised = range.convertTo0to1 (range.snapToLegalValue (juce::jlimit (range.start, range.end, plainValue)));
    if (normalised != parameter->getValue())
        parameter->setValueNotifyingHost (normalised);
}

void HostParameterEdit::end()
{
    if (! active)
        return;
    for (auto* parameter : touched)
        parameter->endChangeGesture();
    touched.clearQuick();
    active = false;
    // Settling after active is cleared files this edit's changes under its own transaction.
    settle (state);
}

void HostParameterEdit::writeOnce (juce::RangedAudioParameter* parameter, float plainValue)
{
    begin();
    write (parameter, plainValue);
    end();
}
