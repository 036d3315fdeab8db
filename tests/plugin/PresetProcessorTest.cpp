// The product processor with its preset manager: the catalogue it starts
// with, factory presets reaching the host parameters, and favourites kept in
// the per-user settings from one instance to the next.

#include "EmbeddedPresetResources.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Each test starts from an empty home: no user presets, no settings.
class PresetProcessorTest : public testing::Test
{
protected:
    // Points HOME at a new temporary directory so the user preset folder and settings are looked
    // up there; createTempFile only picks an unused name, and createDirectory creates it.
    void SetUp() override
    {
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        home = juce::File::createTempFile ("home");
        ASSERT_TRUE (home.createDirectory().wasOk());
        // setenv is POSIX; the final 1 overwrites the current value.
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    // Restores the previous HOME before removing the temporary one and everything written into it.
    void TearDown() override
    {
        setenv ("HOME", previousHome.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    juce::File userPresetFolder() const
    {
        // The user preset folder under the temporary home, where tests write preset files before
        // creating a processor.
        return home.getChildFile ("Documents/KAVRON/KAVRON Vorlen FX/Presets");
    }

    juce::File home;
    juce::String previousHome;
};

// The list index of the parameter with that id, or -1.
int parameterIndex (const PluginProcessor& processor, const juce::String& id)
{
    // Walks the kernel's parameter list in order and asks the processor whether entry i has the
    // id; the first match is returned.
    for (int i = 0; i < processor.getKernel().getParameterList()->size(); ++i)
        if (processor.parameterHasId (id, i))
            return i;

    return -1;
}

// The plist dictionary of a preset file: key -> number or text.
std::map<juce::String, juce::var> presetValues (const juce::String& text)
{
    std::map<juce::String, juce::var> values;
    const auto xml = juce::parseXML (text);
    // A missing or unparsable document, or one with no dict, gives an empty map.
    const auto* dict = xml != nullptr ? xml->getChildByName ("dict") : nullptr;

    if (dict == nullptr)
        return values;

    // A plist dict lists each key element followed by its value. Stepping one element at a time
    // also visits each value, which the key tag check below skips.
    for (auto* key = dict->getFirstChildElement(); key != nullptr; key = key->getNextElement())
    {
        auto* value = key->getNextElement();

        // A key with nothing after it has no value and is skipped.
        if (! key->hasTagName ("key") || value == nullptr)
            continue;

        // Real and integer values become doubles, string values stay text, and any other kind of
        // value is left out.
        if (value->hasTagName ("real") || value->hasTagName ("integer"))
            values[key->getAllSubText()] = value->getAllSubText().getDoubleValue();
        else if (value->hasTagName ("string"))
            values[key->getAllSubText()] = value->getAllSubText();
    }

    return values;
}

juce::String archiveEntryText (juce::ZipFile& archive, int entry)
{
    std::unique_ptr<juce::InputStream> stream (archive.createStreamForEntry (entry));
    // Returns an empty string when the entry cannot be opened, which presetValues turns into an
    // empty map.
    return stream != nullptr ? stream->readEntireStreamAsString() : juce::String();
}

// Keeps the catalogue order of getPresets.
std::vector<Preset*> presetsFrom (const PresetManager& manager, Preset::Source source)
{
    std::vector<Preset*> found;

    for (auto* preset : manager.getPresets())
        if (preset->source == source)
            found.push_back (preset);

    return found;
}
} // namespace

TEST_F (PresetProcessorTest, StartsWithDefaultFactoryAndUserPresetsAndDefaultCurrent)
{
    // Two user preset files with empty dictionaries; only their file names matter here.
    ASSERT_TRUE (userPresetFolder().createDirectory().wasOk());
    ASSERT_TRUE (userPresetFolder().getChildFile ("My Sweep.msprs").replaceWithText ("<plist><dict/></plist>"));
    ASSERT_TRUE (userPresetFolder().getChildFile ("another.msprs").replaceWithText ("<plist><dict/></plist>"));

    VorlenFXProcessor processor;
    auto* manager = processor.getPresetManager();
    ASSERT_NE (manager, nullptr);

    const auto presets = manager->getPresets();
    // One default entry, 143 factory presets and the 2 user files, 146 in all, with the default
    // entry first.
    ASSERT_EQ (presets.size(), 1u + 143u + 2u);
    EXPECT_EQ (presets.front()->source, Preset::Source::defaultEntry);
    EXPECT_EQ (presetsFrom (*manager, Preset::Source::factory).size(), 143u);

    std::vector<juce::String> userNames;

    for (auto* preset : presetsFrom (*manager, Preset::Source::user))
        userNames.push_back (preset->name);

    // User preset names are the file names without the .msprs extension, in upper case, with
    // ANOTHER listed first although My Sweep was written first.
    EXPECT_EQ (userNames, (std::vector<juce::String> { "ANOTHER", "MY SWEEP" }));
    EXPECT_EQ (manager->getCurrentPreset(), presets.front());
    EXPECT_EQ (manager->getCurrentPresetName(), "DEFAULT");
    EXPECT_FALSE (manager->modified.load());
}

TEST_F (PresetProcessorTest, LoadingFactoryPresetsSetsTheHostParametersAndClearsTheMark)
{
    const auto resource = getFactoryPresetArchive();
    ASSERT_NE (resource.data, nullptr);
    // false means the stream reads the embedded archive in place rather than copying it.
    juce::MemoryInputStream archiveStream (resource.data, resource.size, false);
    juce::ZipFile archive (archiveStream);

    VorlenFXProcessor processor;
    auto& manager = *processor.getPresetManager();
    auto& tree = processor.getParameterTree();
    const auto factoryPresets = presetsFrom (manager, Preset::Source::factory);
    ASSERT_EQ (factoryPresets.size(), 143u);

    for (auto* preset : factoryPresets)
    {
        SCOPED_TRACE (preset->name.toStdString());

        // Any edit marks the current preset modified; a load clears it.
        setPlainValue (processor, "SequencerRandomness", 33.0f);
        ASSERT_TRUE (manager.modified.load());

        ASSERT_TRUE (manager.loadPreset (preset));
        EXPECT_FALSE (manager.modified.load());
        EXPECT_EQ (manager.getCurrentPreset(), preset);

        const auto values = presetValues (archiveEntryText (archive, preset->archiveEntry));
        // Every preset file holds more than 40 values, so an entry that cannot be read fails here
        // instead of passing with nothing compared.
        ASSERT_GT (values.size(), 40u);

        for (const auto& [id, value] : values)
        {
            // Keys that are not host parameter ids are skipped.
            auto* parameter = tree.getParameter (id);

            if (parameter == nullptr)
                continue;

            // Text values are compared with the parameter's own text for its current value.
            if (value.isString())
            {
                EXPECT_EQ (parameter->getCurrentValueAsText(), value.toString()) << id;
                continue;
            }

            // Host parameters may hold a value on their normalised grid, so
            // compare positions within a thousandth of the range.
            const auto index = parameterIndex (processor, id);
            ASSERT_GE (index, 0) << id;
            const auto expected = parameter->convertTo0to1 ((float) static_cast<double> (value));
            // A tolerance of 1.5e-3 of the range is 0.15 units on a parameter from 0 to 100.
            EXPECT_NEAR (parameter->convertTo0to1 (processor.getParameterValue (index)), expected, 1.5e-3f) << id;
        }
    }
}

TEST_F (PresetProcessorTest, FavouritesReachTheNextInstance)
{
    ASSERT_TRUE (userPresetFolder().createDirectory().wasOk());
    ASSERT_TRUE (userPresetFolder().getChildFile ("Mine.msprs").replaceWithText ("<plist><dict/></plist>"));

    // Names every favourite as directory/name in catalogue order, the same form and order as the
    // expected list below.
    const auto marked = [] (const PresetManager& manager)
    {
        std::vector<juce::String> names;

        for (auto* preset : manager.getPresets())
            if (manager.isFavourite (preset))
                names.push_back (preset->directory->name + "/" + preset->name);

        return names;
    };

    // One factory preset and the user file, listed in the order they appear in the catalogue.
    const std::vector<juce::String> favourites { "K. DELAY/CHORUS DRIFT", "USER/MINE" };

    {
        // The first instance is destroyed at the end of this block, so the second instance below
        // does not share it and must get the favourites from what was saved.
        VorlenFXProcessor first;
        auto& manager = *first.getPresetManager();
        EXPECT_TRUE (marked (manager).empty());

        for (auto* preset : manager.getPresets())
            if (std::find (favourites.begin(), favourites.end(), preset->directory->name + "/" + preset->name) != favourites.end())
                manager.setFavourite (preset, true);

        manager.saveFavourites();
        ASSERT_EQ (marked (manager), favourites);
    }

    VorlenFXProcessor second;
    auto& manager = *second.getPresetManager();
    EXPECT_EQ (marked (manager), favourites);

    // Filtering by the favourites directory must list just the two marked presets.
    const auto directories = manager.getDirectories();
    const auto favouritesDirectory = std::find_if (directories.begin(), directories.end(), [] (auto* directory)
                                                   { return directory->getType() == PresetDirectory::Type::favourites; });
    ASSERT_NE (favouritesDirectory, directories.end());
    manager.setDirectoryFilter (*favouritesDirectory);
    EXPECT_EQ (manager.getFilteredPresets().size(), favourites.size());
}
