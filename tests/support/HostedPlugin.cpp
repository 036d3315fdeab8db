/*
 * Loads the built VST3 bundle through JUCE's VST3 hosting and drives it the way a host would. The
 * bundle is scanned once per process into function-local statics, and each HostedPlugin creates
 * its own instance from the first description found, with its own HostPlayHead attached. prepare
 * fixes the bus layout, rate and block size before processing, and the destructor releases
 * resources only when the last prepare succeeded. The state calls unwrap the plug-in's raw bytes
 * from the XML form the framework's VST3 hosting uses, and wrap them back into it; static helpers
 * build test signals and state bytes.
 */
#include "HostedPlugin.h"

#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The plug-in writes its per-user settings below the home folder; a
// hosting test process keeps them out of the real one.
const auto testHome = useTemporaryHome();

// Scanning a bundle loads and unloads the module, so it is done once.
const juce::PluginDescription* findBundleDescription (juce::String& error)
{
    // These statics outlive every HostedPlugin, so all instances share the scanned descriptions
    // and the first scan's error for the rest of the process.
    static juce::OwnedArray<juce::PluginDescription> types;
    static juce::String scanError;
    static bool scanned = false;

    if (! scanned)
    {
        // The flag is set before scanning, so a failed scan is not retried; later calls get the
        // same error and null.
        scanned = true;
        const juce::File bundle (VORLEN_VST3_BUNDLE_PATH);

        if (! bundle.exists())
            scanError = "no bundle at " + bundle.getFullPathName();
        else
            juce::VST3PluginFormat().findAllTypesForFile (types, bundle.getFullPathName());

        // A bundle that exists but yields no types gets its own message, so a null result never
        // comes with an empty error.
        if (scanError.isEmpty() && types.isEmpty())
            scanError = "the bundle offers no plug-in";
    }

    error = scanError;
    // error is assigned on every call, so nothing the caller left in the variable survives; only
    // the first type is ever used.
    return types.isEmpty() ? nullptr : types.getFirst();
}
} // namespace

HostedPlugin::HostedPlugin()
{
    if (auto* description = findBundleDescription (loadError))
    {
        juce::VST3PluginFormat format;
        // Creation uses the member defaults of 48000 Hz and 512 samples until prepare replaces
        // them; the call may fill loadError itself.
        instance = format.createInstanceFromDescription (*description, sampleRate, maximumBlockSize, loadError);

        // The play head is attached at creation, so every later block reads this object's
        // transport.
        if (instance != nullptr)
            instance->setPlayHead (&playHead);
        else if (loadError.isEmpty())
            loadError = "the plug-in could not be created";
    }
}

HostedPlugin::~HostedPlugin()
{
    // releaseResources is paired only with a prepareToPlay that actually ran.
    if (instance != nullptr && prepared)
        instance->releaseResources();
}

const juce::PluginDescription& HostedPlugin::getDescription() const
{
    juce::String unused;
    return *findBundleDescription (unused);
}

bool HostedPlugin::prepare (double newSampleRate, int newMaximumBlockSize, int numChannels)
{
    // A repeated prepare first releases the earlier one, keeping prepareToPlay and
    // releaseResources paired.
    if (prepared)
        instance->releaseResources();

    // Cleared before the layout is tried, so a refused layout leaves the plug-in unprepared and
    // the destructor will not release it.
    prepared = false;
    // canonicalChannelSet gives mono for 1 and stereo for 2; input and output get the same set.
    const auto set = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);

    if (! instance->setBusesLayout (layout))
        return false;

    // Stored before any processing, so playHead.advance converts samples to quarter notes at the
    // new rate.
    sampleRate = newSampleRate;
    maximumBlockSize = newMaximumBlockSize;
    instance->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    instance->prepareToPlay (sampleRate, maximumBlockSize);
    prepared = true;
    return true;
}

juce::AudioProcessorParameter* HostedPlugin::findParameter (const juce::String& name) const
{
    // Names are compared exactly, as the host shows them up to 128 characters; the first match
    // wins.
    for (auto* parameter : instance->getParameters())
        if (parameter->getName (128) == name)
            return parameter;

    return nullptr;
}

void HostedPlugin::setParameter (const juce::String& name, float plainValue)
{
    if (auto* parameter = findParameter (name))
        parameter->setValueNotifyingHost (parameter->getValueForText (juce::String (plainValue)));
}

void HostedPlugin::setNormalisedParameter (const juce::String& name, float normalisedValue)
{
    if (auto* parameter = findParameter (name))
        parameter->setValueNotifyingHost (normalisedValue);
}

float HostedPlugin::getNormalisedParameter (const juce::String& name) const
{
    auto* parameter = findParameter (name);
    // -1 lies outside the normalised range of 0 to 1, so it marks an unknown name.
    return parameter != nullptr ? parameter->getValue() : -1.0f;
}

juce::String HostedPlugin::getParameterText (const juce::String& name) const
{
    auto* parameter = findParameter (name);
    return parameter != nullptr ? parameter->getCurrentValueAsText() : juce::String();
}

void HostedPlugin::process (juce::AudioBuffer<float>& buffer, int blockSize)
{
    const auto total = buffer.getNumSamples();

    for (int start = 0; start < total; start += blockSize)
    {
        // With 1000 samples and blockSize 512 the blocks start at 0 and 512, with lengths 512 and
        // 488.
        const auto length = std::min (blockSize, total - start);
        // The block refers to buffer's own channel memory from start, so the plug-in writes in
        // place without a copy.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        processBlock (block);
    }
}

void HostedPlugin::processBlock (juce::AudioBuffer<float>& buffer)
{
    // Each block gets an empty MIDI buffer; no MIDI reaches the plug-in and whatever it emits is
    // dropped.
    juce::MidiBuffer midi;
    instance->processBlock (buffer, midi);
    // Advancing after processing means the plug-in reads the position of the block's first sample.
    playHead.advance (buffer.getNumSamples(), sampleRate);
}

juce::MemoryBlock HostedPlugin::getPluginState() const
{
    juce::MemoryBlock hostState;
    instance->getStateInformation (hostState);
    juce::MemoryBlock pluginState;

    // The result stays empty when the host state is not binary XML or has no IComponent child.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            pluginState.fromBase64Encoding (component->getAllSubText());

    return pluginState;
}

void HostedPlugin::setPluginState (const void* data, size_t numBytes)
{
    // The framework's VST3 hosting keeps a plug-in's state as its component
    // state in base 64 inside an XML element; wrap the bytes the same way.
    juce::XmlElement hostState ("VST3PluginState");
    hostState.createNewChildElement ("IComponent")->addTextElement (juce::MemoryBlock (data, numBytes).toBase64Encoding());
    juce::MemoryBlock binary;
    // This is the binary XML form that getPluginState unpacks, so the two calls round-trip.
    juce::AudioProcessor::copyXmlToBinary (hostState, binary);
    instance->setStateInformation (binary.getData(), (int) binary.getSize());
}

std::vector<float> HostedPlugin::getNormalisedValues() const
{
    std::vector<float> values;

    for (auto* parameter : instance->getParameters())
        values.push_back (parameter->getValue());

    return values;
}

juce::AudioBuffer<float> HostedPlugin::makeSine (double frequency, double rate, int numSamples, int numChannels, float amplitude)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        // The phase is computed from i for every sample instead of being accumulated; at 1000 Hz
        // and 48000 Hz one cycle spans 48 samples.
        const auto value = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate);

        for (int channel = 0; channel < numChannels; ++channel)
            buffer.setSample (channel, i, value);
    }

    return buffer;
}

bool HostedPlugin::isFinite (const juce::AudioBuffer<float>& buffer)
{
    // Returns at the first NaN or infinity on any channel.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;

    return true;
}

juce::MemoryBlock HostedPlugin::makeBinaryXmlState (const juce::String& text, int count)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt (count);
    // operator<< writes the text's UTF-8 bytes without a terminator, hence the explicit zero byte
    // after it.
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}
