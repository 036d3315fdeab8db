/*
 * Feeds fuzz bytes to the processor as a host's saved state. It then checks the parameters, checks
 * the shape of the state the processor saves, and checks that this state reloads byte for byte.
 * checkParameters and checkSavedState are static, so other targets can reuse them;
 * PresetFileTarget calls checkParameters.
 */
#include "HostStateTarget.h"

#include "HostStateReader.h"
#include "InputGuard.h"
#include "SettingsFileTarget.h"

#include <cmath>
#include <cstring>

HostStateTarget::HostStateTarget()
{
    // Written before the processor is made, so the awkward presets are in its list and a state can
    // name one.
    SettingsFileTarget::addAwkwardUserPresets();
    processor = std::make_unique<VorlenFXProcessor>();
}

juce::MemoryBlock HostStateTarget::wrapAsState (const void* text, size_t size)
{
    juce::MemoryOutputStream out;
    // The layout is the marker, the byte count, the text and a zero byte; MemoryOutputStream
    // writes ints little-endian, which matches the marker test in run.
    out.writeInt (static_cast<int> (HostStateReader::marker));
    out.writeInt (static_cast<int> (size));
    out.write (text, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}

void HostStateTarget::run (const uint8_t* data, size_t size)
{
    // Input that already starts with the marker is passed unchanged, so the fuzzer can also reach
    // the binary header itself.
    const auto marked = size >= 4 && juce::ByteOrder::littleEndianInt (data) == HostStateReader::marker;
    const auto state = marked ? juce::MemoryBlock (data, size) : wrapAsState (data, size);
    // Clamped because setStateInformation takes an int size.
    processor->setStateInformation (state.getData(), static_cast<int> (std::min<size_t> (state.getSize(), INT32_MAX)));
    checkParameters (*processor);

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    checkSavedState (saved);

    // What the plug-in writes it must read back: a project saved now
    // reopens as it was.
    processor->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    juce::MemoryBlock savedAgain;
    processor->getStateInformation (savedAgain);

    // Compares the bytes of the two saves, so any value or attribute that drifts between a load
    // and a save shows here.
    if (savedAgain != saved)
        fail ("the saved state does not restore as itself");
}

void HostStateTarget::checkParameters (juce::AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();

        // Host parameter values are normalised, so anything outside [0, 1] or not finite is a
        // broken promise.
        if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
            fail ("parameter " + parameter->getName (64).toStdString() + " holds " + std::to_string (value));
    }
}

void HostStateTarget::checkSavedState (const juce::MemoryBlock& state)
{
    const auto xml = HostStateReader::read (state.getData(), static_cast<int> (state.getSize()));

    if (xml == nullptr || ! xml->hasTagName ("Parameters"))
        fail ("the saved state does not read back");

    const auto escaped = xml->hasAttribute ("PresetNameEscaped");

    // The root holds PresetName and HasPresetBeenModified, plus PresetNameEscaped when present: 2
    // or 3 attributes, nothing else.
    if (xml->getNumAttributes() != (escaped ? 3 : 2) || ! xml->hasAttribute ("PresetName") || ! xml->hasAttribute ("HasPresetBeenModified"))
        fail ("the saved state's root holds more than the preset name and mark");

    juce::StringArray ids;

    for (const auto* child : xml->getChildIterator())
    {
        double value = 0.0;

        // Each child must be a PARAM with exactly two attributes, one of them a value that parses
        // as a finite number.
        if (! child->hasTagName ("PARAM") || child->getNumAttributes() != 2
            || ! InputGuard::parseFiniteNumber (child->getStringAttribute ("value"), value))
            fail ("the saved state holds a child that is not one of our parameters: " + child->toString().toStdString());

        ids.addIfNotAlreadyThere (child->getStringAttribute ("id"));
    }

    // addIfNotAlreadyThere drops repeated ids, so a duplicate leaves ids smaller than the child
    // count; the count must also be exactly 43.
    if (ids.size() != xml->getNumChildElements() || ids.size() != 43)
        fail ("the saved state does not hold each of the 43 parameters once");
}
