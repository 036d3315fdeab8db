#pragma once

#include "FuzzTarget.h"

#include <juce_core/juce_core.h>

// The input guard against the framework's XML reader: whatever text the
// guard accepts, the reader must read within a time budget into a tree of
// exactly the elements the guard counted, no deeper than the guard's limit.
// A guard that reads any construct differently from the reader lets hidden
// markup through, and this is where that shows.
class GuardReaderTarget final : public FuzzTarget
{
public:
    void run (const uint8_t* data, size_t size) override;

    // Far more than a megabyte of text takes the reader, even sanitized.
    static constexpr int readerBudgetMilliseconds = 20000;

private:
    // The reader's tree, or a failure when it takes longer than the budget.
    static std::unique_ptr<juce::XmlElement> readWithinBudget (const juce::String& text);
};
