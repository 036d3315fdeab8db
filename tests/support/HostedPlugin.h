#pragma once

#include <vector>

// HostedPlugin: the BUILT VST3 bundle loaded through the framework's VST3
// hosting, driven the way a host drives it. Use it for end-to-end tests of
// what a host sees: the module's identity, parameters, buses, audio and state.
//
//   HostedPlugin plugin;                       // loads the bundle
//   ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
//   ASSERT_TRUE (plugin.prepare (48000.0, 512, 2));   // stereo in = out
//   plugin.setParameter ("EffectType", 3.0f);  // plain value, as typed into a host
//   plugin.playHead.transport.bpm = 120.0;     // what the plug-in's play head reports
//   auto buffer = HostedPlugin::makeSine (1000.0, 48000.0, 48000, 2);
//   plugin.process (buffer, 512);              // in place, 512 samples per call
//
// Parameter changes are delivered like host automation: the plug-in receives
// them at the start of the next processed block, on the processing thread.
// The play head advances after every block by the block's length (samples,
// and quarter notes while playing), so consecutive calls of process continue
// the same timeline; set playHead.transport to jump.
//
// The plug-in's own state bytes (what it writes in getStateInformation,
// followed by the VST3 client layer's private block) are reached through
// getPluginState and setPluginState, so tests can inspect or corrupt them.
//
// Every instance loads its own plug-in instance; the bundle is scanned once
// per process. Construct and use it on the test's main (message) thread.

#include <juce_audio_processors/juce_audio_processors.h>

#include "HostPlayHead.h"

#include <cstdint>
#include <memory>

class HostedPlugin
{
public:
    HostedPlugin();
    ~HostedPlugin();

    bool isLoaded() const noexcept { return instance != nullptr; }
    const juce::String& getLoadError() const noexcept { return loadError; }
    juce::AudioPluginInstance& get() const { return *instance; }
    juce::AudioPluginInstance* operator->() const { return instance.get(); }
    const juce::PluginDescription& getDescription() const;

    // Sets both main buses to numChannels (1 or 2, input = output) and
    // prepares the plug-in; false when it refuses the layout.
    bool prepare (double sampleRate, int maximumBlockSize, int numChannels = 2);
    double getSampleRate() const noexcept { return sampleRate; }

    // The host parameter named name, or null.
    juce::AudioProcessorParameter* findParameter (const juce::String& name) const;
    // Sets a parameter from its plain value; the plug-in itself converts the
    // value's text, as when a user types it into a host's parameter field.
    void setParameter (const juce::String& name, float plainValue);
    void setNormalisedParameter (const juce::String& name, float normalisedValue);
    float getNormalisedParameter (const juce::String& name) const;
    juce::String getParameterText (const juce::String& name) const;

    // Processes every sample of buffer in place, numSamples at a time (the
    // last block may be shorter), advancing the play head after each block.
    void process (juce::AudioBuffer<float>& buffer, int blockSize);
    // Processes the whole buffer as one block.
    void processBlock (juce::AudioBuffer<float>& buffer);

    // Every host parameter's normalised value, in host order.
    std::vector<float> getNormalisedValues() const;

    juce::MemoryBlock getPluginState() const;
    void setPluginState (const void* data, size_t numBytes);

    // A sine of the given amplitude on every channel.
    static juce::AudioBuffer<float> makeSine (double frequency, double sampleRate, int numSamples, int numChannels, float amplitude = 0.5f);
    // State bytes in the framework's binary XML form (marker, byte count,
    // text, terminating zero) with a count of the caller's choice, to make
    // well-formed and broken states alike.
    static juce::MemoryBlock makeBinaryXmlState (const juce::String& text, int count);
    static bool isFinite (const juce::AudioBuffer<float>& buffer);

    HostPlayHead playHead;

private:
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String loadError;
    double sampleRate = 48000.0;
    int maximumBlockSize = 512;
    bool prepared = false;
};
