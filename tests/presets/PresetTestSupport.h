#pragma once

#include "FolderContents.h"
#include "PresetManager.h"
#include "VorlenSequencerParameterList.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace presets_test
{
// The parameter state as the processor's parameter tree keeps it: one
// child per host parameter, in ascending id order, with plain values.
juce::ValueTree makeDefaultState (const ParameterList& list);
void setStateValue (juce::ValueTree& state, const juce::String& id, double value);
double getStateValue (const juce::ValueTree& state, const juce::String& id);

// Stands in for the processor: keeps the parameter state and a
// favourites store in memory (failWrites makes its writes fail).
class FakeProcessor : public PresetManagerDelegate
{
public:
    FakeProcessor();

    void replaceState (juce::ValueTree newState) override;
    std::optional<juce::String> changeFavourites (const std::vector<FavouritesText::Change>& changes) override;
    void loadFavourites() override;
    ParameterList* getParameterList() override { return &parameters; }
    juce::ValueTree copyState() override { return state.createCopy(); }

    VorlenSequencerParameterList parameters;
    juce::ValueTree state;
    PresetManager* manager = nullptr;
    juce::String storedFavourites;
    int replaceCount = 0;
    int saveFavouritesCount = 0;
    bool failWrites = false;
    int loadFavouritesCount = 0;
};

// A ZIP archive in memory; names ending in '/' become folder entries.
juce::MemoryBlock buildArchive (const std::vector<std::pair<juce::String, juce::String>>& entries);

// Preset file text for the given values over the defaults.
juce::String presetText (const std::map<juce::String, double>& values, const std::vector<juce::String>& categories = {});

// Every test gets a HOME of its own, so user folders never leak between
// tests or into the machine's real Documents folder.
class TemporaryHomeTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    juce::File documents() const { return home.getChildFile ("Documents"); }
    juce::File productFolder() const { return documents().getChildFile ("KAVRON").getChildFile ("KAVRON Vorlen FX"); }
    juce::File userPresetFolder() const { return productFolder().getChildFile ("Presets"); }

    juce::File home;

private:
    juce::String previousHome;
};

// While it lives, no file of this process may grow past a few bytes: writes
// fail as on a full disk (running as root, permissions would not stop them).
class FailingWrites
{
public:
    FailingWrites();
    ~FailingWrites();

private:
    struct Saved;
    std::unique_ptr<Saved> saved;
};

// Files in folder (hidden ones too), for checks that nothing was left behind.
int countEntries (const juce::File& folder);

// contentsBelow (FolderContents.h) of folder.
FolderContents contentsBelow (const juce::File& folder);

// A folder below base (created, with the folders on the way) whose path is
// pathBytes long, give or take a few bytes: deep enough that an entry's
// path passes the system's limit while the folder's own does not.
juce::File makeFolderOfPathLength (const juce::File& base, size_t pathBytes);
// Writes text as the file called name in folder, opened through the folder
// so that it works whatever the length of the whole path.
bool writeFileIn (const juce::File& folder, const std::string& name, const std::string& text);

// A small factory archive: three folders (out of order), five presets.
const juce::MemoryBlock& smallFactoryArchive();

// A manager over an archive with a fake processor, initialised.
struct ManagerRig
{
    explicit ManagerRig (const juce::MemoryBlock& archive);
    ManagerRig (const void* archiveData, size_t archiveSize);
    // One that reads its packs from the folders in packRoot instead of an
    // archive.
    explicit ManagerRig (const juce::File& packRoot);
    ~ManagerRig();

    Preset* find (const juce::String& name, Preset::Source source) const;
    std::vector<juce::String> names (const std::vector<Preset*>& list) const;

    FakeProcessor processor;
    std::unique_ptr<PresetManager> manager;
};
} // namespace presets_test
