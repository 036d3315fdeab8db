// Host states a project may hold: each goes through the real processor's
// setStateInformation. Refused states change nothing; accepted ones keep
// only what the plug-in understands.

#include "HostStateTarget.h"
#include "HostileInputSupport.h"
#include "InputGuard.h"
#include "ProcessorTestSupport.h"

#include <fstream>

namespace
{
using namespace hostile_test;

// Fixture with a processor that already has Acid Line selected and two values edited away from it.
// Every test measures a restore against this known state, which is not the defaults.
class HostileStateTest : public HostileHomeTest
{
protected:
    void SetUp() override
    {
        HostileHomeTest::SetUp();
        processor = std::make_unique<VorlenFXProcessor>();
        auto& manager = *processor->getPresetManager();
        ASSERT_TRUE (manager.selectPresetByName ("Acid Line", true));
        // The later tests expect these values to survive: EffectType must still read 4 after a
        // non-finite or overflowing value, and the preset must stay marked modified after a
        // refused state.
        setPlainValue (*processor, "DryWet", 60.0f);
        setPlainValue (*processor, "EffectType", 4.0f);
    }

    // The 30-second bound turns a hang inside setStateInformation into a test failure instead of a
    // stalled run. The size is narrowed to int because that call takes an int length.
    void restore (const juce::MemoryBlock& state)
    {
        finishWithin (30.0, "restoring a state", [&]
                      { processor->setStateInformation (state.getData(), static_cast<int> (state.getSize())); });
    }

    std::unique_ptr<VorlenFXProcessor> processor;
};

// Concatenates part the given number of times, reserving the whole length first. For example,
// ("<a>", 3) gives "<a><a><a>", 9 bytes, so 30,000 copies come to 90,000 bytes of opening tags.
std::string repeated (const std::string& part, size_t times)
{
    std::string result;
    result.reserve (part.size() * times);

    for (size_t i = 0; i < times; ++i)
        result += part;

    return result;
}

// Builds distinct attribute names, so the parser never sees a duplicate attribute. A count of 2
// gives ` u0="x" u1="x"`.
std::string unknownAttributes (size_t count)
{
    std::string attributes;

    for (size_t i = 0; i < count; ++i)
        attributes += " u" + std::to_string (i) + "=\"x\"";

    return attributes;
}

TEST_F (HostileStateTest, RefusedStatesChangeNeitherParametersNorPreset)
{
    // The FIFO has no writer, so any parser that opened it as an external DTD would block; the
    // restore bound catches that.
    makeFifo (home.getChildFile ("fifo"));
    const auto fifo = home.getChildFile ("fifo").getFullPathName().toStdString();

    const std::vector<std::pair<std::string, juce::MemoryBlock>> cases {
        { "UTF-8 lead byte at the end", binaryState ("<Parameters>x\xfc") },
        { "the 14 bytes alone", juce::MemoryBlock ("\x56\x43\x32\x21\x0e\x00\x00\x00<Parameters>x\xfc", 22) },
        { "instruction followed by text", binaryState ("<Parameters><?x?>a</Parameters>") },
        { "30,000 nested elements", binaryState ("<Parameters>" + repeated ("<a>", 30000) + "</Parameters>") },
        { "self-referencing entity", binaryState ("<!DOCTYPE Parameters [<!ENTITY a \"&a;&a;\">]><Parameters PresetName=\"&a;\"/>") },
        { "external DTD of /dev/zero", binaryState ("<!DOCTYPE Parameters SYSTEM \"/dev/zero\"><Parameters PresetName=\"&x;\"/>") },
        { "external DTD of a FIFO", binaryState ("<!DOCTYPE Parameters SYSTEM \"" + fifo + "\"><Parameters PresetName=\"&x;\"/>") },
        { "character reference at the end", binaryState ("<Parameters PresetName=\"&#x") },
        { "200,000 unknown attributes", binaryState ("<Parameters" + unknownAttributes (200000) + "/>") },
        { "text over the cap", binaryState ("<Parameters>" + std::string (InputGuard::maximumTextBytes, ' ') + "</Parameters>") },
        { "comment opener hiding an instruction", binaryState ("<Parameters><!--> <![CDATA[ --> <?x?>x ]]></Parameters>") },
        { "short comment hiding nesting", binaryState ("<Parameters><!---> <![CDATA[ --> " + repeated ("<a>", 40000) + " ]]></Parameters>") },
    };

    // Baseline taken once before the loop. Each refused case must leave values, preset, modified
    // mark and saved state exactly as they are here, so nothing may be partly applied.
    auto& manager = *processor->getPresetManager();
    const auto values = normalisedValues (*processor);
    auto* current = manager.getCurrentPreset();
    const auto saved = savedState (*processor);

    for (const auto& [name, state] : cases)
    {
        SCOPED_TRACE (name);
        const auto readBefore = bytesReadSoFar();
        restore (state);
        // Bytes read per restore are held under four times the text cap. This covers the cases
        // naming /dev/zero or a FIFO, which would otherwise read without end.
        EXPECT_LT (bytesReadSoFar() - readBefore, 4u * InputGuard::maximumTextBytes);
        EXPECT_EQ (normalisedValues (*processor), values);
        EXPECT_EQ (manager.getCurrentPreset(), current);
        EXPECT_TRUE (manager.modified);
        EXPECT_EQ (savedState (*processor), saved);
    }
}

TEST_F (HostileStateTest, DuplicatesTakeTheirFirstValueAndLaterEditsAreSaved)
{
    // DryWet carries two value attributes and SequencerLength two PARAM elements; the first of
    // each wins. EffectType is infinite, so it must be skipped rather than clamped.
    restore (binaryState ("<Parameters PresetName=\"DEFAULT\" HasPresetBeenModified=\"1\">"
                          "<PARAM id=\"DryWet\" value=\"40\" value=\"nan\"/>"
                          "<PARAM id=\"SequencerLength\" value=\"5\"/><PARAM id=\"SequencerLength\" value=\"9\"/>"
                          "<PARAM id=\"EffectType\" value=\"inf\"/></Parameters>"));

    EXPECT_FLOAT_EQ (plainValue (*processor, "DryWet"), 40.0f);
    EXPECT_FLOAT_EQ (plainValue (*processor, "SequencerLength"), 5.0f);
    EXPECT_FLOAT_EQ (plainValue (*processor, "EffectType"), 4.0f) << "a value that is not finite keeps the current one";
    // The saved state holds the applied 40, written as "40.0", and none of the duplicate text.
    EXPECT_EQ (savedXml (*processor)->getChildByAttribute ("id", "DryWet")->getStringAttribute ("value"), "40.0");

    // An edit after the restore must reach the saved state, so the restored value is not stuck.
    setPlainValue (*processor, "DryWet", 70.0f);
    EXPECT_EQ (savedXml (*processor)->getChildByAttribute ("id", "DryWet")->getStringAttribute ("value"), "70.0");
}

TEST_F (HostileStateTest, ValuesThatRoundToZeroApplyAsZeroThenClamp)
{
    // 1e-400 underflows a double to 0. The SequencerLength text rounds to negative zero and then
    // clamps up to its range start. 1e400 overflows, so EffectType keeps the 4 from SetUp.
    restore (binaryState ("<Parameters PresetName=\"DEFAULT\" HasPresetBeenModified=\"1\">"
                          "<PARAM id=\"DryWet\" value=\"1e-400\"/><PARAM id=\"SequencerLength\" value=\"-0.0000000001e-999999999999\"/>"
                          "<PARAM id=\"EffectType\" value=\"1e400\"/></Parameters>"));

    EXPECT_FLOAT_EQ (plainValue (*processor, "DryWet"), 0.0f);
    EXPECT_FLOAT_EQ (plainValue (*processor, "SequencerLength"), hostParameter (*processor, "SequencerLength").getNormalisableRange().start);
    EXPECT_FLOAT_EQ (plainValue (*processor, "EffectType"), 4.0f) << "a value beyond the largest keeps the current one";
}

TEST_F (HostileStateTest, UnknownAttributesAndChildrenAreDropped)
{
    // Only the PARAM with a known id applies. The wrong element name, the unknown id, the extra
    // attribute, the text and the child are all ignored, as are the 20,000 root attributes.
    restore (binaryState ("<Parameters PresetName=\"DEFAULT\" HasPresetBeenModified=\"0\"" + unknownAttributes (20000) + ">"
                                                                                                                         "<Unknown id=\"DryWet\" value=\"1\"/><PARAM id=\"NotOurs\" value=\"3\"/>"
                                                                                                                         "<PARAM id=\"DryWet\" value=\"25\" extra=\"kept?\">text<Child/></PARAM></Parameters>"));

    EXPECT_FLOAT_EQ (plainValue (*processor, "DryWet"), 25.0f);
    // Aborts with the reason unless the state holds exactly the 43
    // parameters (id and value each), the name and the mark.
    HostStateTarget::checkSavedState (savedState (*processor));
}

TEST_F (HostileStateTest, APresetOfAnotherMachineIsNeitherDefaultNorLost)
{
    // The name matches no preset here. The test expects the preset to be null while the name and
    // the given modified mark of "0" are kept and written back.
    restore (binaryState ("<Parameters PresetName=\"ELSEWHERE\" HasPresetBeenModified=\"0\"><PARAM id=\"DryWet\" value=\"33\"/></Parameters>"));
    auto& manager = *processor->getPresetManager();

    EXPECT_EQ (manager.getCurrentPreset(), nullptr);
    EXPECT_EQ (manager.getCurrentPresetName(), "ELSEWHERE");
    EXPECT_FLOAT_EQ (plainValue (*processor, "DryWet"), 33.0f);
    EXPECT_EQ (savedXml (*processor)->getStringAttribute ("PresetName"), "ELSEWHERE");
    EXPECT_EQ (savedXml (*processor)->getStringAttribute ("HasPresetBeenModified"), "0");

    // A state of a preset this machine has selects it as before.
    restore (binaryState ("<Parameters PresetName=\"ACID LINE\" HasPresetBeenModified=\"1\"/>"));
    EXPECT_EQ (manager.getCurrentPreset(), findPreset (manager, "ACID LINE"));
    EXPECT_EQ (savedXml (*processor)->getStringAttribute ("PresetName"), "ACID LINE");

    // Loading a preset forgets the foreign name.
    restore (binaryState ("<Parameters PresetName=\"ELSEWHERE\" HasPresetBeenModified=\"1\"/>"));
    // Selecting a real preset replaces the foreign name in the saved state.
    ASSERT_TRUE (manager.selectPresetByName ("Default", true));
    EXPECT_EQ (savedXml (*processor)->getStringAttribute ("PresetName"), "DEFAULT");
}

// Fixture without a processor, because each case below creates its own over a freshly filled
// folder.
class OddPresetNameStateTest : public HostileHomeTest
{
protected:
    // The folder holds one user preset.
    static Preset* userPreset (PresetManager& manager)
    {
        // Returns the first preset whose source is user, or nullptr when listing found none.
        for (auto* preset : manager.getPresets())
            if (preset->source == Preset::Source::user)
                return preset;

        return nullptr;
    }
};

TEST_F (OddPresetNameStateTest, AProjectNamingAPresetThatIsNoTextRestoresItsParameters)
{
    // File names as archives and other systems hold them (an encoded UTF-16
    // surrogate, a sequence above U+10FFFF, a Latin-1 letter), written by
    // path bytes, and a project an earlier version saved with such a preset
    // selected: its name escaped. Listing leaves the files out, so the name
    // is not found; the parameters restore all the same.
    const std::pair<const char*, const char*> cases[] = {
        { "Sur\xed\xa0\x80rogate.msprs", "SUR\\xed\\xa0\\x80ROGATE" },
        { "Beyond\xf4\x90\x80\x80.msprs", "BEYOND\\xf4\\x90\\x80\\x80" },
        { "Caf\xe9.msprs", "CAF\\xe9" },
    };

    for (const auto& [fileName, escapedName] : cases)
    {
        SCOPED_TRACE (fileName);
        // The folder is emptied for each case so the one odd file is its only content.
        ASSERT_TRUE (userPresetFolder().deleteRecursively());
        ASSERT_TRUE (userPresetFolder().createDirectory());
        const auto path = userPresetFolder().getFullPathName().toStdString() + "/" + fileName;
        // std::ofstream takes the raw bytes as the path, so the name reaches the disk without any
        // conversion to text.
        std::ofstream (path) << "<plist><dict><key>DryWet</key><real>25</real></dict></plist>";

        const auto restored = createProcessor();
        auto& manager = *restored->getPresetManager();
        EXPECT_EQ (userPreset (manager), nullptr);

        // PresetNameEscaped="1" marks the name as escaped; the test expects the parameters to
        // apply even though no preset has this name.
        const auto project = binaryState (std::string ("<Parameters PresetName=\"") + escapedName + "\" PresetNameEscaped=\"1\" HasPresetBeenModified=\"1\">"
                                          + "<PARAM id=\"DryWet\" value=\"25\"/></Parameters>");
        finishWithin (30.0, "restoring the project", [&]
                      { restored->setStateInformation (project.getData(), static_cast<int> (project.getSize())); });

        EXPECT_FLOAT_EQ (plainValue (*restored, "DryWet"), 25.0f);
        // Compares only the first three characters, such as "SUR" or "CAF". Neither the escaped
        // form nor any decoded form of it may become the current name.
        EXPECT_FALSE (manager.getCurrentPresetName().startsWithIgnoreCase (juce::String (escapedName).substring (0, 3)));
        HostStateTarget::checkSavedState (savedState (*restored));
        EXPECT_TRUE (std::ifstream (path).good()) << "the file is left alone";
    }
}

TEST_F (HostileStateTest, OnlyAStateThatSaysSoHasItsPresetNameUnescaped)
{
    auto& manager = *processor->getPresetManager();
    // Escapes are decoded only when PresetNameEscaped is "1". Otherwise, including "0", the
    // backslashes stay literal. The last case decodes to ACID LINE, which then selects that
    // preset.
    const std::pair<const char*, juce::String> cases[] = {
        { "<Parameters PresetName=\"BACK\\x41\\\\SLASH\" HasPresetBeenModified=\"1\"/>", "BACK\\x41\\\\SLASH" },
        { "<Parameters PresetName=\"BACK\\x41\\\\SLASH\" PresetNameEscaped=\"1\" HasPresetBeenModified=\"1\"/>", "BACKA\\SLASH" },
        { "<Parameters PresetName=\"BACK\\x41\\\\SLASH\" PresetNameEscaped=\"0\" HasPresetBeenModified=\"1\"/>", "BACK\\x41\\\\SLASH" },
        { "<Parameters PresetName=\"ACID\\x20LINE\" PresetNameEscaped=\"1\" HasPresetBeenModified=\"1\"/>", "ACID LINE" },
    };

    for (const auto& [state, expected] : cases)
    {
        SCOPED_TRACE (state);
        restore (binaryState (state));
        EXPECT_EQ (manager.getCurrentPresetName(), expected);
        // A name that is text is saved as it is, so the escape attribute never appears in a saved
        // state.
        EXPECT_FALSE (savedXml (*processor)->hasAttribute ("PresetNameEscaped")) << "a name that is text is written as it is";
    }

    EXPECT_EQ (manager.getCurrentPreset(), findPreset (manager, "ACID LINE"));

    // A NUL byte is in no name: the state's parameters apply, its name not.
    restore (binaryState ("<Parameters PresetName=\"A\\x00B\" PresetNameEscaped=\"1\" HasPresetBeenModified=\"1\"><PARAM id=\"DryWet\" value=\"33\"/></Parameters>"));
    EXPECT_FLOAT_EQ (plainValue (*processor, "DryWet"), 33.0f);
    EXPECT_NE (manager.getCurrentPresetName(), "A");
    HostStateTarget::checkSavedState (savedState (*processor));
}
} // namespace
