#pragma once

#include "VorlenFXProcessor.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <vector>

namespace hostile_test
{
// Every test gets a HOME of its own: the processors under test read and
// write the user's preset folder and settings file there.
class HostileHomeTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    juce::File documents() const { return home.getChildFile ("Documents"); }
    juce::File productFolder() const { return documents().getChildFile ("KAVRON/KAVRON Vorlen FX"); }
    juce::File userPresetFolder() const { return productFolder().getChildFile ("Presets"); }
    juce::File settingsFile() const { return home.getChildFile (".config/KAVRON/KAVRON Vorlen FX/KAVRON Vorlen FX.settings"); }
    // A folder beside the plug-in's that links may point into; nothing in
    // it may change.
    juce::File outside() const { return home.getChildFile ("outside"); }

    // Creation reads the home's folders and settings: a hang there must not
    // wait for the CTest timeout to show.
    static std::unique_ptr<VorlenFXProcessor> createProcessor();

    juce::File home;

private:
    juce::String previousHome;
};

// Runs action on a thread of its own and aborts the test process when it
// has not returned within seconds: a hang must not wait for the CTest
// timeout to show.
void finishWithin (double seconds, const char* what, const std::function<void()>& action);

// Bytes this process has read through read() and friends so far.
uint64_t bytesReadSoFar();

// Links, FIFOs and sparse files.
void makeFifo (const juce::File& file);
void makeLink (const juce::File& link, const juce::String& target);
void makeSparseFile (const juce::File& file, uint64_t size);

// Relative path and contents of every file below folder (links as their
// target text), for checks that nothing there changed.
std::vector<std::string> snapshot (const juce::File& folder);

// The framework's binary form of text, as a host stores it.
juce::MemoryBlock binaryState (const std::string& text);
// What the processor saves now, and its document element.
juce::MemoryBlock savedState (juce::AudioProcessor& processor);
std::unique_ptr<juce::XmlElement> savedXml (juce::AudioProcessor& processor);

// The regression and seed inputs of a fuzz target, by file name.
std::vector<std::pair<std::string, std::string>> fuzzInputs (const std::string& kind, const std::string& target);

Preset* findPreset (PresetManager& manager, const juce::String& name);
std::vector<juce::String> favouriteNames (PresetManager& manager);
} // namespace hostile_test
