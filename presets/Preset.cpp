/*
 * Builds presets so that each one is tagged ALL first and, except the DEFAULT entry, appears in
 * its directory's presets from construction until destruction. Every constructor runs the private
 * Unlisted one, which sets the first tag and checks the directory. The public constructors then
 * add their tags and categories and append the preset to the directory's list. The destructor
 * takes it out of that list again, which changes nothing for the unlisted DEFAULT entry. The
 * factory functions set the source after construction.
 */
#include "Preset.h"

#include "PresetDirectory.h"

#include <algorithm>

namespace
{
const juce::String allTag { "ALL" };
const juce::String userTag { "USER" };
const juce::String favouritesTag { "FAVOURITES" };
} // namespace

Preset::Preset (juce::String presetName,
                PresetDirectory* owningDirectory,
                const std::vector<juce::String>& extraTags,
                std::vector<juce::String> presetCategories)
    : Preset (Unlisted {}, std::move (presetName), owningDirectory)
{
    tags.insert (tags.end(), extraTags.begin(), extraTags.end());
    categories = std::move (presetCategories);
    // Appending happens only here, after tags and categories are set; the Unlisted constructor
    // alone leaves the preset out of the list.
    directory->presets.push_back (this);
}

Preset::Preset (juce::String filePath,
                juce::String presetName,
                PresetDirectory* owningDirectory,
                const std::vector<juce::String>& extraTags,
                std::vector<juce::String> presetCategories)
    : Preset (std::move (presetName), owningDirectory, extraTags, std::move (presetCategories))
{
    source = Source::pack;
    path = std::move (filePath);
}

Preset::Preset (Unlisted, juce::String presetName, PresetDirectory* owningDirectory)
    : PresetObject (std::move (presetName))
    , directory (owningDirectory)
    , tags { allTag }
{
    jassert (directory != nullptr);
}

Preset::~Preset()
{
    // Removes every pointer to this preset, so nothing in the directory's list is left pointing at
    // a deleted preset.
    directory->removePreset (this);
}

Preset* Preset::createUserPreset (const juce::File& file,
                                  juce::String presetName,
                                  PresetDirectory* userDirectory,
                                  std::vector<juce::String> presetCategories)
{
    // Tags become ALL then USER; the path constructor sets the source to pack, so it is
    // overwritten on the next line.
    auto* preset = new Preset (file.getFullPathName(), std::move (presetName), userDirectory, { userTag }, std::move (presetCategories));
    preset->source = Source::user;
    return preset;
}

Preset* Preset::createDefaultEntry (PresetDirectory* allDirectory)
{
    return new Preset (Unlisted {}, "DEFAULT", allDirectory);
}

void Preset::setFavourite (bool on)
{
    favourite = on;

    if (on)
        tags.push_back (favouritesTag);
    else
        tags.erase (std::remove (tags.begin(), tags.end(), favouritesTag), tags.end());
}

bool Preset::hasTag (const juce::String& tag) const
{
    return std::find (tags.begin(), tags.end(), tag) != tags.end();
}

bool comparePresets (const Preset* a, const Preset* b)
{
    const auto aIsDefault = a->source == Preset::Source::defaultEntry;
    const auto bIsDefault = b->source == Preset::Source::defaultEntry;

    // When exactly one is the DEFAULT entry, it sorts first; two DEFAULT entries fall through to
    // the name comparison, which keeps the order strict.
    if (aIsDefault != bIsDefault)
        return aIsDefault;

    return a->name < b->name;
}
