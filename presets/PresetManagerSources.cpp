// Where presets come from and how user presets reach the disk: the factory
// archive, the user's folders, folder packs, saving and deleting, and the
// background category scan.

#include "InputGuard.h"
#include "PackPicture.h"
#include "PresetFiles.h"
#include "PresetFolders.h"
#include "PresetManager.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{
const char* const userPresetFolderName = "Presets";
const char* const packInfoFileName = "packInfo.plist";
const char* const packImageFileName = "packImage.png";
// Keeps the scan from competing with the host for the disk.
constexpr int scanPauseMilliseconds = 4;

// The folder of an archive entry below the archive's root folder
// ("Presets/A. Low Pass/x" -> "A. LOW PASS"); empty for the root itself
// and for entries lying directly in it.
juce::String archiveFolderName (const juce::String& entryName)
{
    const auto belowRoot = entryName.fromFirstOccurrenceOf ("/", false, false);

    if (! belowRoot.containsChar ('/'))
        return {};

    return belowRoot.upToFirstOccurrenceOf ("/", false, false).toUpperCase();
}

// The preset files in folder: those a load can open. A folder's listing
// names its entries even when they cannot be opened (the folder without
// search permission, a path too long); listed, such a preset would only
// fail when clicked.
std::vector<juce::File> presetFilesIn (const juce::File& folder, const juce::String& extension)
{
    auto files = listFolder (folder, FolderEntries::files);
    files.erase (std::remove_if (files.begin(), files.end(), [&] (const juce::File& file)
                                 { return ! file.hasFileExtension (extension) || ! InputGuard::canOpen (file); }),
                 files.end());
    return files;
}

juce::String presetNameOf (const juce::File& file)
{
    return file.getFileNameWithoutExtension().toUpperCase();
}
} // namespace

//==============================================================================
void PresetManager::loadFactoryArchive()
{
    if (archive == nullptr)
        return;

    const auto extensionLength = static_cast<int> (extension.size()) + 1;

    for (int i = 0; i < archive->getNumEntries(); ++i)
    {
        const auto entryName = archive->getEntry (i)->filename;
        const auto folderName = archiveFolderName (entryName);

        // Entries outside any folder have no directory to belong to.
        if (folderName.isEmpty())
            continue;

        auto* directory = findOrCreatePackDirectory (folderName);

        if (entryName.endsWithChar ('/'))
            continue;

        if (extension.empty() || entryName.endsWithIgnoreCase ("." + juce::String (extension)))
        {
            auto name = entryName.dropLastCharacters (extensionLength);

            for (int cut = 0; cut < 2; ++cut)
                if (name.containsChar ('/'))
                    name = name.fromFirstOccurrenceOf ("/", false, false);

            addArchivePreset (i, directory, name.toUpperCase());
        }
        else if (entryName.endsWith (packInfoFileName))
        {
            juce::XmlDocument document { readArchiveEntryText (i) };
            const auto info = parser->readPackInfo (&document);
            const juce::ScopedLock lock (catalogueLock);
            directory->packInfo = info;
        }
        else if (entryName.endsWith (packImageFileName))
        {
            if (std::unique_ptr<juce::InputStream> stream { archive->createStreamForEntry (i) })
            {
                auto image = juce::ImageFileFormat::loadFrom (*stream);
                const juce::ScopedLock lock (catalogueLock);
                directory->image = image;
            }
        }
    }
}

juce::String PresetManager::readArchiveEntryText (int entryIndex) const
{
    if (archive == nullptr)
        return {};

    std::unique_ptr<juce::InputStream> stream { archive->createStreamForEntry (entryIndex) };

    if (stream == nullptr)
        return {};

    juce::MemoryBlock data;
    stream->readIntoMemoryBlock (data, static_cast<ssize_t> (InputGuard::maximumTextBytes + 1));
    return InputGuard::toXmlText (data.getData(), data.getSize());
}

PresetDirectory* PresetManager::findOrCreatePackDirectory (const juce::String& name)
{
    const juce::ScopedLock lock (catalogueLock);

    for (const auto& directory : directories)
        if (directory->getType() == PresetDirectory::Type::pack && directory->name == name)
            return directory.get();

    auto directory = std::make_unique<PresetDirectory> (PresetDirectory::Type::pack, name);
    directory->delegate = this;
    directories.push_back (std::move (directory));
    return directories.back().get();
}

void PresetManager::addArchivePreset (int entryIndex, PresetDirectory* directory, const juce::String& name)
{
    auto categories = parser->readCategoriesFromText (readArchiveEntryText (entryIndex));

    const juce::ScopedLock lock (catalogueLock);
    auto preset = std::make_unique<Preset> (name, directory, std::vector<juce::String> { directory->name }, std::move (categories));
    preset->source = Preset::Source::factory;
    preset->archiveEntry = entryIndex;
    presets.push_back (std::move (preset));
}

//==============================================================================
void PresetManager::loadFolderPacks()
{
    const auto root = packRootFolder != juce::File() ? packRootFolder : getCommonDataFolder (userPresetFolderName);

    if (! root.isDirectory())
        return;

    for (const auto& folder : listFolder (root, FolderEntries::folders))
    {
        PresetDirectory* directory = nullptr;

        {
            const juce::ScopedLock lock (catalogueLock);
            auto created = std::make_unique<PresetDirectory> (folder.getFullPathName());
            created->delegate = this;
            directory = created.get();
            directories.push_back (std::move (created));
        }

        for (const auto& file : presetFilesIn (folder, juce::String (extension)))
            addPackFilePreset (file, directory);

        const auto infoFile = fileInFolder (folder, packInfoFileName);

        if (InputGuard::isRegularFile (infoFile))
        {
            juce::XmlDocument document { InputGuard::readXmlFile (infoFile) };
            const auto info = parser->readPackInfo (&document);
            const juce::ScopedLock lock (catalogueLock);
            directory->packInfo = info;
        }

        if (const auto imageData = InputGuard::readFile (fileInFolder (folder, packImageFileName), InputGuard::maximumImageBytes))
        {
            auto image = PackPicture::decode (imageData->getData(), imageData->getSize());
            const juce::ScopedLock lock (catalogueLock);
            directory->image = image;
        }
    }
}

void PresetManager::addPackFilePreset (const juce::File& file, PresetDirectory* directory)
{
    // Categories come from the background scan.
    const juce::ScopedLock lock (catalogueLock);
    presets.push_back (std::make_unique<Preset> (file.getFullPathName(), presetNameOf (file), directory, std::vector<juce::String> { directory->name }, std::vector<juce::String>()));
}

void PresetManager::removePackPresetsThatCannotBeOpened()
{
    std::vector<std::pair<Preset*, juce::String>> packPresets;

    {
        const juce::ScopedLock lock (catalogueLock);

        for (const auto& preset : presets)
            if (preset->source == Preset::Source::pack)
                packPresets.emplace_back (preset.get(), preset->path);
    }

    // The files are looked at without the lock: a host thread asking for
    // the preset name must not wait on the disk.
    std::set<Preset*> gone;

    for (const auto& [preset, path] : packPresets)
        if (! InputGuard::canOpen (juce::File (path)))
            gone.insert (preset);

    const juce::ScopedLock lock (catalogueLock);

    for (auto i = presets.size(); i-- > 0;)
        if (gone.count (presets[i].get()) != 0)
            removePresetAt (i);
}

//==============================================================================
void PresetManager::sortAndInsertDefault()
{
    const juce::ScopedLock lock (catalogueLock);

    std::sort (directories.begin(), directories.end(), [] (const auto& a, const auto& b)
               { return comparePresetDirectories (a.get(), b.get()); });
    sortPresets();

    presets.insert (presets.begin(), std::unique_ptr<Preset> (Preset::createDefaultEntry (directories.front().get())));
}

std::vector<PresetManager::UserFile> PresetManager::listUserFiles (bool& folderAvailable) const
{
    std::vector<UserFile> result;
    const auto folder = getUserDataFolder (userPresetFolderName);
    folderAvailable = folder != juce::File() && folder.exists();

    if (! folderAvailable)
        return result;

    const auto addFile = [&] (const juce::File& file)
    {
        result.push_back ({ file, presetNameOf (file), parser->readCategoriesFromText (InputGuard::readXmlFile (file)) });
    };

    juce::StringArray names;

    for (const auto& file : presetFilesIn (folder, juce::String (extension)))
    {
        names.add (presetNameOf (file));
        addFile (file);
    }

    // Earlier versions kept user presets in the product folder itself; a
    // preset of the same name in the user preset folder hides them.
    for (const auto& file : presetFilesIn (getUserDataFolder ({}), juce::String (extension)))
        if (! names.contains (presetNameOf (file)))
            addFile (file);

    return result;
}

void PresetManager::reloadUserPresets()
{
    bool folderAvailable = false;
    auto files = listUserFiles (folderAvailable);

    {
        const juce::ScopedLock lock (catalogueLock);

        // Presets whose file is still there stay the same objects, so the
        // current and selected preset and the browser's rows stay valid;
        // only presets whose file went away are deleted. Looked up by path
        // through a map: folders may hold hundreds of presets.
        std::multimap<juce::String, Preset*> unlisted;

        for (const auto& preset : presets)
            if (preset->source == Preset::Source::user)
                unlisted.emplace (preset->path, preset.get());

        for (auto& userFile : files)
        {
            const auto existing = unlisted.find (userFile.file.getFullPathName());

            if (existing != unlisted.end())
            {
                existing->second->categories = std::move (userFile.categories);
                unlisted.erase (existing);
            }
            else
            {
                addUserPreset (userFile.file, userFile.name, std::move (userFile.categories));
            }
        }

        std::set<Preset*> gone;

        for (const auto& entry : unlisted)
            gone.insert (entry.second);

        for (auto i = presets.size(); i-- > 0;)
            if (gone.count (presets[i].get()) != 0)
                removePresetAt (i);

        if (! folderAvailable)
            return;

        sortPresets();
    }

    if (delegate != nullptr)
        delegate->loadFavourites();
}

void PresetManager::addUserPreset (const juce::File& file, const juce::String& name, std::vector<juce::String> categories)
{
    auto* preset = Preset::createUserPreset (file, name, userDirectory, std::move (categories));
    presets.push_back (std::unique_ptr<Preset> (preset));

    // A preset saved under a name that is still a favourite is one again,
    // and a save before the favourites are read must not take it for a
    // cleared star.
    if (isShownAsFavourite ({ userDirectory->name, preset->name }))
        preset->setFavourite (true);
}

void PresetManager::removePresetAt (size_t index)
{
    auto* preset = presets[index].get();

    // Its values are still what plays: the header and the next saved state
    // keep naming it.
    if (currentPreset == preset)
        setCurrentPreset (nullptr, preset->name);

    presets.erase (presets.begin() + static_cast<std::ptrdiff_t> (index));
}

//==============================================================================
void PresetManager::deleteLegacyUserPreset (const juce::String& name) const
{
    const auto legacy = findFileIgnoringCase (getUserDataFolder ({}), name + "." + juce::String (extension));

    if (legacy.existsAsFile())
        legacy.deleteFile();
}

bool PresetManager::writeCurrentState (const juce::File& target, const std::vector<juce::String>& categories) const
{
    if (delegate == nullptr)
        return false;

    const auto xml = parser->writePreset (delegate->copyState(), delegate->getParameterList(), categories);
    return xml != nullptr && replaceFileWithText (target, PresetParser::toFileText (*xml));
}

void PresetManager::selectSavedPreset (const juce::File& target)
{
    reloadUserPresets();

    {
        // Selected by its file, not by name: a factory preset, DEFAULT or
        // a user file of the same name in another case must not be picked
        // (and loaded) instead.
        const juce::ScopedLock lock (catalogueLock);
        const auto path = target.getFullPathName();
        const auto saved = std::find_if (presets.begin(), presets.end(), [&] (const auto& preset)
                                         { return preset->source == Preset::Source::user && preset->path == path; });

        if (saved != presets.end())
            setCurrentPreset (saved->get());
    }

    modified = false;
    nameChanged = true;
}

PresetSaveResult PresetManager::savePresetAs (const juce::String& name, const std::vector<juce::String>& categories)
{
    using Outcome = PresetSaveResult::Outcome;
    const auto folder = getUserDataFolder (userPresetFolderName);

    if (delegate == nullptr || ! isSafePresetName (name) || folder == juce::File() || ! folder.isDirectory())
        return { Outcome::notSaved };

    // A name is found again ignoring case, so that saving under it in
    // another case keeps one preset. Files copied in from a system that
    // tells case apart may spell it several ways; the list shows them
    // alike, and the typed name (the field offers the upper-cased one)
    // does not tell which the user means: write none of them.
    const auto fileName = name + "." + juce::String (extension);
    const auto alike = findFilesIgnoringCase (folder, fileName);

    if (alike.size() > 1)
        return { Outcome::nameAmbiguous };

    const auto target = alike.empty() ? fileInFolder (folder, fileName) : alike.front();

    // The old file and the legacy copy stay until the new contents are
    // safely on disk.
    if (target == juce::File() || target.isDirectory() || ! writeCurrentState (target, categories))
        return { Outcome::notSaved };

    deleteLegacyUserPreset (name);
    selectSavedPreset (target);
    return { Outcome::saved };
}

PresetSaveResult PresetManager::savePreset (Preset* preset)
{
    using Outcome = PresetSaveResult::Outcome;
    juce::File file;
    std::vector<juce::String> categories;

    {
        const juce::ScopedLock lock (catalogueLock);

        // The file the preset was read from, never one found by its name:
        // the name is upper-cased, and another preset's file may carry it
        // in another case.
        if (! isLive (preset) || preset->source != Preset::Source::user)
            return { Outcome::notSaved };

        file = juce::File (preset->path);
        categories = preset->categories;
    }

    // Gone (deleted, moved, renamed, or something that is no file in its
    // place): there is nothing of this preset left to overwrite, and any
    // other file is another preset's.
    if (! InputGuard::isRegularFile (file))
        return { Outcome::fileGone };

    if (! writeCurrentState (file, categories))
        return { Outcome::notSaved };

    selectSavedPreset (file);
    return { Outcome::saved };
}

bool PresetManager::deletePreset (Preset* preset)
{
    juce::File file;
    juce::String name;

    {
        const juce::ScopedLock lock (catalogueLock);

        // Only a user preset's own file; factory presets and DEFAULT have
        // none, and a name alone could point at another preset's file.
        if (! isLive (preset) || preset->source != Preset::Source::user)
            return false;

        file = juce::File (preset->path);
        name = preset->name;
    }

    if (! file.existsAsFile() || ! file.deleteFile())
        return false;

    // The reload drops the preset; when it was current it stays so by name.
    deleteLegacyUserPreset (name);
    reloadUserPresets();
    saveFavourites();
    return true;
}

//==============================================================================
void PresetManager::runCategoriesScan()
{
    // Works on a snapshot of paths and writes back by path under the lock,
    // so presets may be sorted, added or deleted while it runs.
    std::vector<ScanItem> items;

    {
        const juce::ScopedLock lock (catalogueLock);
        items.reserve (presets.size());

        for (const auto& preset : presets)
            items.push_back ({ preset->path, preset->source != Preset::Source::factory && preset->path.isNotEmpty() });
    }

    for (const auto& item : items)
    {
        if (item.scanned)
        {
            auto categories = parser->scanCategories (item.path);
            const juce::ScopedLock lock (catalogueLock);

            for (const auto& preset : presets)
                if (preset->source != Preset::Source::factory && preset->path == item.path)
                    preset->categories = categories;
        }

        scanStopRequested.wait (scanPauseMilliseconds);

        if (! scanRunning)
            return;
    }
}
