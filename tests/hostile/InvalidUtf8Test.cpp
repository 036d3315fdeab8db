// Bytes that are not UTF-8, through every path where bytes from outside
// become text: a lone lead byte at the end and in the middle, sequences cut
// short, overlong forms, surrogates and code points above U+10FFFF. Each
// path has one stated outcome for all of them, and under the sanitizers
// nothing reads past the end of what it was given.

#include "HostStateTarget.h"
#include "HostileInputSupport.h"
#include "InputGuard.h"
#include "PresetFiles.h"
#include "ProcessorTestSupport.h"
#include "SettingsFileTarget.h"

#include <fstream>
#include <string_view>

namespace
{
using namespace hostile_test;

struct Sequence
{
    std::string what;
    std::string bytes;
};

// Each sequence stands between "NA" and "ME" and at the end after "NAME".
std::vector<Sequence> invalidSequences()
{
    std::vector<Sequence> sequences;

    for (int lead = 0xc0; lead <= 0xff; ++lead)
        sequences.push_back ({ "lone lead byte " + juce::String::toHexString (lead).toStdString(), std::string (1, static_cast<char> (lead)) });

    const std::pair<const char*, const char*> others[] = {
        { "2-byte sequence without its continuation", "\xc3" },
        { "3-byte sequence cut after two", "\xe2\x82" },
        { "3-byte sequence cut after one", "\xe2" },
        { "4-byte sequence cut after three", "\xf0\x9f\x98" },
        { "4-byte sequence cut after two", "\xf0\x9f" },
        { "overlong '/' in two bytes", "\xc0\xaf" },
        { "overlong NUL in two bytes", "\xc0\x80" },
        { "overlong in two bytes, highest", "\xc1\xbf" },
        { "overlong '/' in three bytes", "\xe0\x80\xaf" },
        { "overlong '/' in four bytes", "\xf0\x80\x80\xaf" },
        { "first high surrogate", "\xed\xa0\x80" },
        { "last low surrogate", "\xed\xbf\xbf" },
        { "surrogate pair encoded one by one", "\xed\xa0\xbd\xed\xb2\xa9" },
        { "U+110000", "\xf4\x90\x80\x80" },
        { "largest four-byte form", "\xf7\xbf\xbf\xbf" },
        { "five-byte form", "\xf8\x88\x80\x80\x80" },
        { "six-byte form", "\xfc\x84\x80\x80\x80\x80" },
        { "lone continuation byte", "\x80" },
        { "last continuation byte", "\xbf" },
    };

    for (const auto& [what, bytes] : others)
        sequences.push_back ({ what, bytes });

    return sequences;
}

struct Placed
{
    std::string what;
    std::string bytes;
};

std::vector<Placed> invalidNames()
{
    std::vector<Placed> names;

    for (const auto& sequence : invalidSequences())
    {
        names.push_back ({ sequence.what + " in the middle", "NA" + sequence.bytes + "ME" });
        names.push_back ({ sequence.what + " at the end", "NAME" + sequence.bytes });
    }

    return names;
}

// Each byte as the escape syntax of preset names writes it.
std::string escaped (const std::string& bytes)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string text;

    for (const auto byte : bytes)
    {
        const auto value = static_cast<unsigned char> (byte);
        text += { '\\', 'x', hexDigits[value >> 4], hexDigits[value & 0x0f] };
    }

    return text;
}

class InvalidUtf8Test : public HostileHomeTest
{
protected:
    void writeFile (const std::string& name, const std::string& contents) const
    {
        std::ofstream (userPresetFolder().getFullPathName().toStdString() + "/" + name, std::ios::binary) << contents;
    }
};

// Outcome: refused, each of them; the same bytes made valid are taken.
TEST_F (InvalidUtf8Test, TheConversionOfOutsideBytesRefusesThem)
{
    for (const auto& [what, bytes] : invalidNames())
    {
        SCOPED_TRACE (what);
        EXPECT_FALSE (InputGuard::toText (bytes.data(), bytes.size()).has_value());
    }

    const std::string valid = "NA\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80ME";
    EXPECT_EQ (InputGuard::toText (valid.data(), valid.size()), juce::String::fromUTF8 (valid.data(), static_cast<int> (valid.size())));
}

// Outcome: a string the framework made of such bytes is walked one
// character per byte that does not continue a sequence, up to its
// terminator and never past it.
TEST_F (InvalidUtf8Test, TheFrameworksIterationStopsAtTheTerminator)
{
    for (const auto& [what, bytes] : invalidNames())
    {
        SCOPED_TRACE (what);
        const auto text = juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size()));
        ASSERT_EQ (std::string_view (text.toRawUTF8()), bytes) << "kept as they are";

        const auto start = text.getCharPointer();
        auto walker = start;
        size_t steps = 0;

        while (! walker.isEmpty() && steps <= bytes.size())
        {
            ++walker;
            ++steps;
        }

        EXPECT_EQ (walker.getAddress(), start.getAddress() + bytes.size());
        EXPECT_LE (static_cast<size_t> (text.length()), steps);
        EXPECT_TRUE (text.toUpperCase().startsWith ("NA"));
        EXPECT_TRUE (text.toLowerCase().startsWith ("na"));

        // A search finds nothing past the end (a sequence that decodes to
        // 0 ends the text for it).
        EXPECT_LE (text.indexOf ("ME"), text.length() - 2);
    }
}

// Outcome: the name is not found (no listed preset has it, and the state
// is one the plug-in could have saved); the parameters restore.
TEST_F (InvalidUtf8Test, AnEscapedNameInAHostStateIsNotFoundAndTheParametersRestore)
{
    const auto processor = createProcessor();
    auto& manager = *processor->getPresetManager();

    for (const auto& [what, bytes] : invalidNames())
    {
        SCOPED_TRACE (what);
        ASSERT_TRUE (manager.selectPresetByName ("Acid Line", true));
        setPlainValue (*processor, "DryWet", 60.0f);

        const auto state = binaryState ("<Parameters PresetName=\"" + escaped (bytes) + "\" PresetNameEscaped=\"1\" HasPresetBeenModified=\"0\">"
                                        + "<PARAM id=\"DryWet\" value=\"33\"/></Parameters>");
        finishWithin (30.0, "restoring a state", [&]
                      { processor->setStateInformation (state.getData(), static_cast<int> (state.getSize())); });

        EXPECT_FLOAT_EQ (plainValue (*processor, "DryWet"), 33.0f);
        EXPECT_FALSE (manager.getCurrentPresetName().startsWith ("NA"));
        HostStateTarget::checkSavedState (savedState (*processor));
    }
}

// Outcome: the whole state is refused, as any text that is not UTF-8:
// neither parameters nor preset change.
TEST_F (InvalidUtf8Test, RawBytesInAHostStateRefuseTheWholeState)
{
    const auto processor = createProcessor();
    auto& manager = *processor->getPresetManager();
    ASSERT_TRUE (manager.selectPresetByName ("Acid Line", true));
    setPlainValue (*processor, "DryWet", 60.0f);
    const auto before = normalisedValues (*processor);

    for (const auto& [what, bytes] : invalidNames())
    {
        SCOPED_TRACE (what);
        const auto state = binaryState ("<Parameters PresetName=\"" + bytes + "\" HasPresetBeenModified=\"0\"><PARAM id=\"DryWet\" value=\"33\"/></Parameters>");
        finishWithin (30.0, "restoring a state", [&]
                      { processor->setStateInformation (state.getData(), static_cast<int> (state.getSize())); });

        EXPECT_EQ (normalisedValues (*processor), before);
        EXPECT_EQ (manager.getCurrentPresetName(), "ACID LINE");
    }
}

// Outcome: an escaped favourite that spells such bytes is dropped and the
// others stay; such bytes as they are refuse the settings file's whole
// favourites text, which then marks nothing, and the instance keeps the
// favourites it had.
TEST_F (InvalidUtf8Test, FavouritesThatAreNoTextAreDroppedAndCostTheOthersNothing)
{
    for (const auto* name : { "First", "Last" })
        ASSERT_TRUE (userPresetFolder().getChildFile (juce::String (name) + ".msprs").replaceWithText ("<plist><dict/></plist>"));

    const auto processor = createProcessor();
    auto& manager = *processor->getPresetManager();
    const auto file = processor->getSettingsStore().getFile();
    const auto load = [&] (const std::string& text)
    {
        const auto settings = SettingsFileTarget::plainSettingsFile (text.data(), text.size());
        ASSERT_TRUE (replaceFileWithData (file, settings.getData(), settings.getSize()));
        processor->loadFavourites();
    };
    const std::vector<juce::String> first { "USER/FIRST" };

    for (const auto& [what, bytes] : invalidNames())
    {
        SCOPED_TRACE (what);
        load ("USER/FIRST\nUSER/" + escaped (bytes) + "\n");
        EXPECT_EQ (favouriteNames (manager), first);

        load ("USER/LAST\nUSER/" + bytes + "\n");
        EXPECT_EQ (favouriteNames (manager), first);
    }
}

// Outcome: the file is refused as a whole: listed, with no categories, and
// it loads as the defaults; a pack's information reads as none.
TEST_F (InvalidUtf8Test, APresetFileOrPackInformationHoldingThemIsRefused)
{
    writeFile ("Holder.msprs", "<plist><dict/></plist>");
    const auto processor = createProcessor();
    auto& manager = *processor->getPresetManager();
    auto& parser = manager.getParser();
    const auto defaults = normalisedValues (*processor);
    auto* holder = findPreset (manager, "HOLDER");
    ASSERT_NE (holder, nullptr);
    const auto path = userPresetFolder().getChildFile ("Holder.msprs");

    for (const auto& [what, bytes] : invalidNames())
    {
        SCOPED_TRACE (what);
        writeFile ("Holder.msprs", "<plist><dict><key>Categories</key><array><string>" + bytes + "</string></array>" + "<key>DryWet</key><real>42</real></dict></plist>");
        EXPECT_TRUE (parser.scanCategories (path.getFullPathName()).empty());
        ASSERT_TRUE (manager.selectPresetByName ("Acid Line", true));
        EXPECT_TRUE (manager.loadPreset (holder));
        EXPECT_EQ (normalisedValues (*processor), defaults);

        const std::string info = "<plist><dict><key>PackName</key><string>" + bytes + "</string></dict></plist>";
        juce::XmlDocument document { InputGuard::toXmlText (info.data(), info.size()) };
        EXPECT_TRUE (parser.readPackInfo (&document).packName.isEmpty());
    }

    const std::string info = "<plist><dict><key>PackName</key><string>NA\xc3\x89ME</string></dict></plist>";
    juce::XmlDocument document { InputGuard::toXmlText (info.data(), info.size()) };
    EXPECT_EQ (parser.readPackInfo (&document).packName, juce::String::fromUTF8 ("NA\xc3\x89ME")) << "the same text, valid, is read";
}

// Outcome: a user preset whose file name holds them is left out of the
// list, and its file is left alone; the others are listed, found by
// search, sorted and loaded as ever.
TEST_F (InvalidUtf8Test, AUserPresetWhoseFileNameIsNoTextIsLeftOut)
{
    const auto names = invalidNames();

    for (size_t i = 0; i < names.size(); ++i)
        writeFile (std::to_string (i) + " " + names[i].bytes + ".msprs", "<plist><dict/></plist>");

    writeFile ("Named.msprs", "<plist><dict><key>DryWet</key><real>42</real></dict></plist>");
    const auto before = snapshot (userPresetFolder());

    const auto processor = createProcessor();
    auto& manager = *processor->getPresetManager();
    finishWithin (30.0, "the category scan", [&]
                  { manager.waitForBackgroundTasks(); });

    std::vector<juce::String> listed;

    for (auto* preset : manager.getPresets())
        if (preset->source == Preset::Source::user)
            listed.push_back (preset->name);

    EXPECT_EQ (listed, std::vector<juce::String> { "NAMED" });

    manager.setSearchText ("na");
    const auto found = manager.getFilteredPresets();
    EXPECT_NE (std::find (found.begin(), found.end(), findPreset (manager, "NAMED")), found.end());
    manager.setSearchText ({});

    ASSERT_TRUE (manager.loadPreset (findPreset (manager, "NAMED")));
    EXPECT_FLOAT_EQ (plainValue (*processor, "DryWet"), 42.0f);
    EXPECT_EQ (snapshot (userPresetFolder()), before);
}

// A preset copied from an older system, its name in Latin-1, beside names
// in UTF-8: the browser's list leaves it out, search and sort run over the
// others, and saving and deleting beside it leave its file alone.
TEST_F (InvalidUtf8Test, ALatin1NamedPresetIsLeftOutOfTheBrowsersListSearchAndSort)
{
    writeFile ("Caf\xe9.msprs", "<plist><dict/></plist>");
    writeFile ("Caf\xc3\xa9 Noir.msprs", "<plist><dict/></plist>");
    writeFile ("Cafe.msprs", "<plist><dict/></plist>");
    const auto latin1 = userPresetFolder().getFullPathName().toStdString() + "/Caf\xe9.msprs";

    const auto processor = createProcessor();
    auto& manager = *processor->getPresetManager();
    const auto userNames = [&] (const std::vector<Preset*>& presets)
    {
        std::vector<juce::String> names;

        for (auto* preset : presets)
            if (preset->source == Preset::Source::user)
                names.push_back (preset->name);

        return names;
    };
    const auto noir = juce::String::fromUTF8 ("Caf\xc3\xa9 Noir").toUpperCase();

    EXPECT_EQ (userNames (manager.getPresets()), (std::vector<juce::String> { "CAFE", noir }));
    manager.setSearchText ("caf");
    EXPECT_EQ (userNames (manager.getFilteredPresets()), (std::vector<juce::String> { "CAFE", noir }));
    manager.setSearchText ({});

    ASSERT_TRUE (manager.savePresetAs ("Cafa", {}));
    EXPECT_EQ (userNames (manager.getPresets()), (std::vector<juce::String> { "CAFA", "CAFE", noir }));
    ASSERT_TRUE (manager.deletePreset (findPreset (manager, "CAFE")));
    EXPECT_EQ (userNames (manager.getPresets()), (std::vector<juce::String> { "CAFA", noir }));
    EXPECT_TRUE (std::ifstream (latin1).good()) << "the Latin-1 file is left alone";
}
} // namespace
