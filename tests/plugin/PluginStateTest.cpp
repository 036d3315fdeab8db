/*
 * Tests save and restore the processor's state. The saved form is the parameter tree as XML in the
 * binary form that getXmlFromBinary reads, with the preset name and modified mark as attributes of
 * the root. Helpers build that binary form by hand so tests can feed in bad markers, counts and
 * text, and compare every normalised parameter value before and after. A restore must replace the
 * values, clear the undo history and flag a kernel reset, while unreadable data changes nothing.
 * Restored values are clamped to each parameter's range, and the preset name and mark travel with
 * the state.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Index = VorlenSequencerParameterList::Index;

// Writes the marker, then a count, then the text and a closing zero byte; the marker and count are
// parameters so that cases can make either one wrong.
juce::MemoryBlock binaryState (const juce::String& text, int count, int marker = 0x21324356)
{
    juce::MemoryOutputStream out;
    out.writeInt (marker);
    out.writeInt (count);
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

// The well-formed case, where the count is the text's UTF-8 byte length.
juce::MemoryBlock binaryState (const juce::String& text)
{
    return binaryState (text, text.getNumBytesAsUTF8());
}

void restore (PluginProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), (int) state.getSize());
}

// Returns null when the saved block cannot be read back as XML, which the callers assert against.
std::unique_ptr<juce::XmlElement> savedXml (PluginProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
}

// Moves five parameters away from where they start, DryWet among them from its default of 100 to
// 60, so that a restored instance differs from a fresh one in several places.
void changeSomeParameters (PluginProcessor& processor)
{
    setPlainValue (processor, "EffectType", 9.0f);
    setPlainValue (processor, "SequencerSnap", 1.0f);
    setPlainValue (processor, "Step12Curve", 0.0f);
    setPlainValue (processor, "SequencerSmoothSize", 300.0f);
    setPlainValue (processor, "DryWet", 60.0f);
}
} // namespace

TEST (PluginState, RoundTripsIntoAFreshInstance)
{
    VorlenFXProcessor original;
    changeSomeParameters (original);
    juce::MemoryBlock state;
    original.getStateInformation (state);

    VorlenFXProcessor restored;
    // After this edit and copyState the undo manager can undo, so the later check shows that the
    // restore clears the history.
    setPlainValue (restored, "Step01Value", 0.2f);
    restored.copyState();
    ASSERT_TRUE (restored.getUndoManager().canUndo());

    restore (restored, state);

    EXPECT_EQ (normalisedValues (restored), normalisedValues (original));
    EXPECT_FALSE (restored.getUndoManager().canUndo());
    // The restore asks the kernel to reset, and the request can be seen here before any audio
    // runs.
    EXPECT_TRUE (restored.getKernel().resetPending.load());

    auto& kernel = restored.getKernel();
    // Moves the restored values into the kernel's smoothers so they can be read without processing
    // audio.
    kernel.applyPendingParameterChanges();
    const auto& list = *kernel.getParameterList();
    EXPECT_EQ (list.getParameter (Index::EffectType)->smoother.getValue(), 9.0f);
    EXPECT_FLOAT_EQ (list.getParameter (Index::DryWet)->smoother.getValue(), 60.0f);
    // The original never changed the first step, so the restore takes this instance's edited 0.2
    // back to the original's 1.0.
    EXPECT_EQ (list.getParameter (Index::FirstStepValue)->smoother.getValue(), 1.0f);
}

TEST (PluginState, IsTheParameterTreeWithThePresetNameAndMark)
{
    VorlenFXProcessor processor;
    const auto xml = savedXml (processor);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Parameters"));
    // One child element per saved parameter, 43 in all.
    EXPECT_EQ (xml->getNumChildElements(), 43);
    // The preset catalogue keeps names in upper case.
    EXPECT_TRUE (xml->getStringAttribute ("PresetName").equalsIgnoreCase ("Default"));
    EXPECT_EQ (xml->getStringAttribute ("HasPresetBeenModified"), "0");

    auto* dryWet = xml->getChildByAttribute ("id", "DryWet");
    ASSERT_NE (dryWet, nullptr);
    // Each parameter is a PARAM element with id and value attributes; values are stored in plain
    // units, so DryWet's default reads 100.
    EXPECT_TRUE (dryWet->hasTagName ("PARAM"));
    EXPECT_EQ (dryWet->getDoubleAttribute ("value"), 100.0);
}

TEST (PluginState, DataItCannotReadChangesNothing)
{
    const juce::String ours = "<Parameters><PARAM id=\"DryWet\" value=\"10\"/></Parameters>";

    struct Case
    {
        const char* what;
        juce::MemoryBlock data;
    };

    // Each case is wrong in one way: empty data, a header with no text, a marker off by one, a
    // count of zero, a count that is negative as an int, the wrong root element, cut-off XML, or
    // text with no header at all.
    const Case cases[] = {
        { "nothing", {} },
        { "only the marker and a count", juce::MemoryBlock ("\x56\x43\x32\x21\x05\x00\x00\x00", 8) },
        { "a wrong marker", binaryState (ours, ours.length(), 0x21324357) },
        { "a count of zero", binaryState (ours, 0) },
        { "a count with the top bit set", binaryState (ours, (int) 0x80000010u) },
        { "another root element", binaryState ("<Other><PARAM id=\"DryWet\" value=\"10\"/></Other>") },
        { "text that is not XML", binaryState ("<Parameters><PARAM id=") },
        { "plain text", juce::MemoryBlock ("Parameters DryWet 10", 20) },
    };

    VorlenFXProcessor processor;
    changeSomeParameters (processor);
    const auto before = normalisedValues (processor);
    // Cleared after changeSomeParameters so the checks below can tell whether a failed restore
    // asked for a reset.
    processor.getKernel().resetPending.store (false);

    for (const auto& c : cases)
    {
        restore (processor, c.data);
        EXPECT_EQ (normalisedValues (processor), before) << c.what;
        EXPECT_FALSE (processor.getKernel().resetPending.load()) << c.what;
    }

    // A null pointer with a non-zero size is refused too.
    processor.setStateInformation (nullptr, 64);
    EXPECT_EQ (normalisedValues (processor), before);

    // The same text in a well-formed block is read.
    restore (processor, binaryState (ours));
    EXPECT_FLOAT_EQ (plainValue (processor, "DryWet"), 10.0f);
}

TEST (PluginState, RestoredValuesAreClampedAndNonNumbersIgnored)
{
    struct Case
    {
        const char* id;
        const char* storedValue;
        float expected;
    };

    // Finite values outside the range are clamped to the nearest bound: DryWet 250 becomes 100,
    // SequencerLength 99 becomes 16, and SequencerSmoothSize 0 becomes its minimum of 1.
    const Case cases[] = {
        { "DryWet", "250", 100.0f },
        { "DryWet", "-1e9", 0.0f },
        { "SequencerLength", "99", 16.0f },
        { "SequencerStepsPerBeat", "-4", 0.0f },
        { "SequencerSmoothSize", "0", 1.0f },
        // Not finite: the parameter keeps the value it had (60 and 7).
        { "DryWet", "nan", 60.0f },
        { "DryWet", "inf", 60.0f },
        { "SequencerLength", "-inf", 7.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " = " + c.storedValue);
        VorlenFXProcessor processor;
        // Known starting values, so it can be seen that a non-finite stored value leaves them
        // alone.
        setPlainValue (processor, "DryWet", 60.0f);
        setPlainValue (processor, "SequencerLength", 7.0f);

        restore (processor, binaryState ("<Parameters><PARAM id=\"" + juce::String (c.id) + "\" value=\"" + c.storedValue + "\"/></Parameters>"));
        EXPECT_FLOAT_EQ (plainValue (processor, c.id), c.expected);

        auto& kernel = processor.getKernel();
        kernel.applyPendingParameterChanges();
        const auto* parameter = kernel.getParameterList()->findParameter (c.id);
        EXPECT_TRUE (std::isfinite (parameter->smoother.getValue()));
        // The kernel's value must also stay finite and inside the parameter's range in its own
        // units, which is minimum and maximum times scale.
        EXPECT_GE (parameter->smoother.getValue(), parameter->minimum * parameter->scale);
        EXPECT_LE (parameter->smoother.getValue(), parameter->maximum * parameter->scale);
    }
}

TEST (PluginState, StateWithoutPresetAttributesStillRestoresParameters)
{
    VorlenFXProcessor processor;
    // The root has no PresetName or HasPresetBeenModified attribute at all.
    restore (processor, binaryState ("<Parameters><PARAM id=\"EffectType\" value=\"10\"/></Parameters>"));
    EXPECT_FLOAT_EQ (plainValue (processor, "EffectType"), 10.0f);

    const auto xml = savedXml (processor);
    ASSERT_NE (xml, nullptr);
    // The preset name stays the default one.
    EXPECT_TRUE (xml->getStringAttribute ("PresetName").equalsIgnoreCase ("Default"));
}

TEST (PluginState, WorksOnAnInstanceThatNeverProcessed)
{
    VorlenFXProcessor first;
    juce::MemoryBlock state;
    first.getStateInformation (state);
    // More than eight bytes, so there is text after the marker and count.
    EXPECT_GT (state.getSize(), 8u);

    VorlenFXProcessor second;
    restore (second, state);
    EXPECT_EQ (normalisedValues (second), normalisedValues (first));

    second.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    second.processBlock (buffer, midi);
    // Silence in gives silence out after a restore on an instance that never processed before.
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
}

TEST (PluginState, CarriesThePresetNameAndModifiedMark)
{
    VorlenFXProcessor original;

    // Skipped rather than failed when the build has no preset manager.
    if (original.getPresetManager() == nullptr)
        GTEST_SKIP() << "this build has no preset manager";

    auto& originalPresets = *original.getPresetManager();
    // Both marks start clear, so only the edits below can set them.
    originalPresets.modified.store (false);
    originalPresets.nameChanged.store (false);

    // Any change marks the preset as modified, even one back to its value.
    setPlainValue (original, "DryWet", 100.0f);
    setPlainValue (original, "DryWet", 33.0f);
    EXPECT_TRUE (originalPresets.modified.load());
    EXPECT_TRUE (originalPresets.nameChanged.load());

    const auto xml = savedXml (original);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("HasPresetBeenModified"), "1");
    const auto presetName = xml->getStringAttribute ("PresetName");

    juce::MemoryBlock state;
    original.getStateInformation (state);
    VorlenFXProcessor restored;
    restore (restored, state);

    // The mark comes back although the restored values just set it anyway,
    // and the preset is selected without being loaded again.
    auto& restoredPresets = *restored.getPresetManager();
    EXPECT_TRUE (restoredPresets.modified.load());
    // The restored name is the saved one, and the same preset becomes the current one.
    EXPECT_EQ (restoredPresets.getRestoredPresetName(), presetName);
    EXPECT_EQ (restoredPresets.getCurrentPresetName(), presetName);
    EXPECT_FLOAT_EQ (plainValue (restored, "DryWet"), 33.0f);

    // A state saved unmodified restores unmodified, whatever its values did.
    juce::ValueTree tree ("Parameters");
    tree.setProperty ("PresetName", presetName, nullptr);
    tree.setProperty ("HasPresetBeenModified", false, nullptr);
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "DryWet" }, { "value", 12.0 } }), nullptr);
    juce::MemoryBlock unmodified;
    // copyXmlToBinary produces the form getXmlFromBinary reads, so only the attribute differs from
    // a state saved while modified.
    juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), unmodified);
    restore (restored, unmodified);
    // Setting DryWet to 12 would itself mark the preset as modified, but the saved mark of false
    // is what remains.
    EXPECT_FALSE (restoredPresets.modified.load());
    EXPECT_FLOAT_EQ (plainValue (restored, "DryWet"), 12.0f);
}
