/*
 * Builds and keeps the preset catalogue. The constructor makes the ALL, favourites and user
 * directories; initialise fills the catalogue from the factory archive or the folder packs plus
 * the user folder, loads the default preset, runs the first refresh and starts the category scan
 * on a worker. Loading copies what it needs under catalogueLock, reads the file without it, then
 * checks isLive again before making the preset current. Favourites are kept as storedFavourites
 * (as last read or saved) and unsavedFavourites (stars changed here); isShownAsFavourite merges
 * the two.
 */
#include "PresetManager.h"

#include "EmbeddedPresetResources.h"
#include "FavouritesText.h"
#include "InputGuard.h"

#include <algorithm>
#include <set>

namespace
{
// The tag every preset is matched against when no directory filter is set.
const juce::String allTag { "ALL" };
} // namespace

PresetManager::PresetManager (std::string presetExtension,
                              const void* archiveBytes,
                              size_t archiveByteCount,
                              std::string defaultName,
                              PresetParser* presetParser)
    : parser (presetParser != nullptr ? presetParser : new PresetParser())
    , extension (std::move (presetExtension))
    , defaultPresetName (std::move (defaultName))
    , archiveData (archiveBytes)
    , archiveSize (archiveByteCount)
{
    auto user = std::make_unique<PresetDirectory> (PresetDirectory::Type::user, juce::String());
    auto all = std::make_unique<PresetDirectory> (PresetDirectory::Type::all, juce::String());
    auto favourites = std::make_unique<PresetDirectory> (PresetDirectory::Type::favourites, juce::String());
    // The raw pointer is taken before the move; the directory keeps its address inside
    // directories, which owns it.
    userDirectory = user.get();

    // getDirectories returns them in this order: all, favourites, user.
    directories.push_back (std::move (all));
    directories.push_back (std::move (favourites));
    directories.push_back (std::move (user));
}

PresetManager::~PresetManager()
{
    // The scan is told to stop and woken from its pause before waiting, and only after it ends are
    // presets cleared, before the directories that each preset's directory pointer refers to.
    scanRunning = false;
    scanStopRequested.signal();
    waitForBackgroundTasks();

    const juce::ScopedLock lock (catalogueLock);
    currentPreset = nullptr;
    presets.clear();
    directories.clear();
}

void PresetManager::directoryContentChanged()
{
    // Only a flag: the sorting and the favourites reload happen later in performRefreshIfPending.
    refreshPending = true;
}

void PresetManager::initialise (PresetManagerDelegate* processor, DSPKernel* kernel, juce::ValueTree defaultParameterState)
{
    delegate = processor;
    // A copy, so later changes to the caller's tree do not change the defaults that readPresetData
    // falls back to.
    defaultState = defaultParameterState.createCopy();
    onKernelAttached (kernel);

    if (sourceMode == SourceMode::factoryArchive)
    {
        if (archiveData != nullptr && archiveSize > 0)
        {
            // Neither object copies or owns what it reads (both false): the stream reads
            // archiveData in place, and archive reads through archiveStream, which is declared
            // first and so is destroyed after it.
            archiveStream = std::make_unique<juce::MemoryInputStream> (archiveData, archiveSize, false);
            archive = std::make_unique<juce::ZipFile> (archiveStream.get(), false);
        }

        loadFactoryArchive();
    }
    else
    {
        loadFolderPacks();
    }

    sortAndInsertDefault();
    reloadUserPresets();
    onPresetsCollected();
    onInitialised();
    applyUserPicture();

    // Loaded, not just selected, so its values reach the delegate; nothing is current yet, so
    // loadPreset does not refuse it as the current preset.
    if (! defaultPresetName.empty())
        selectPresetByName (juce::String (defaultPresetName), true);

    // refreshPending starts true, so unless something cleared it meanwhile this call sorts,
    // reloads favourites and sets listChanged.
    performRefreshIfPending();

    scanRunning = true;
    // scanRunning is set before the launch so the worker sees it; the future is kept so that
    // waitForBackgroundTasks and the destructor can wait on the scan.
    backgroundTasks.push_back (std::async (std::launch::async, [this]
                                           { runCategoriesScan(); }));
}

void PresetManager::applyUserPicture()
{
    // Decoded outside the lock; no picture data gives an invalid Image.
    const auto picture = getUserPresetsPicture();
    auto image = picture.data != nullptr ? juce::ImageFileFormat::loadFrom (picture.data, picture.size) : juce::Image();

    const juce::ScopedLock lock (catalogueLock);
    userDirectory->packInfo.packName = "User Presets";
    userDirectory->packInfo.packDescription = "Your own amazing presets!";
    userDirectory->image = image;
}

void PresetManager::performRefreshIfPending()
{
    // exchange reads and clears the flag in one step, so a change flagged while this refresh runs
    // sets it again and is handled on the next call rather than lost.
    if (! refreshPending.exchange (false))
        return;

    {
        const juce::ScopedLock lock (catalogueLock);
        sortPresets();
    }

    if (delegate != nullptr)
        delegate->loadFavourites();

    listChanged = true;
}

bool PresetManager::loadPreset (Preset* preset)
{
    if (preset == nullptr)
        return false;

    // Copied under the lock so the file can then be read without holding catalogueLock.
    Preset::Source source;
    juce::String path;
    int archiveEntry;
    bool isCurrent;

    {
        const juce::ScopedLock lock (catalogueLock);

        if (! isLive (preset))
            return false;

        isCurrent = preset == currentPreset;
        source = preset->source;
        path = preset->path;
        archiveEntry = preset->archiveEntry;
    }

    // A file that cannot be opened (deleted, moved, made unreadable behind
    // the plug-in's back) would load as the defaults: load nothing and have
    // the list rebuilt without it, even when it is the current preset,
    // which then stays current by name only (its values still play). The
    // listing asks the same question, so the preset leaves the list and is
    // not offered again.
    if (isCurrent)
    {
        // The current preset is never applied again; only one with a path that no longer opens
        // makes the catalogue drop its unopenable presets. The result is false in every case.
        if (path.isNotEmpty() && ! InputGuard::canOpen (juce::File (path)))
            return forgetPresetsThatCannotBeOpened (source);

        return false;
    }

    // Opened once, so that a file replaced meanwhile fails here too.
    auto data = readPresetData (source, path, archiveEntry);

    if (! data.has_value())
        return forgetPresetsThatCannotBeOpened (source);

    if (delegate != nullptr)
        delegate->replaceState (data->state);

    // The parameters now equal the loaded preset; nameChanged is raised even when setCurrentPreset
    // below changes nothing.
    modified = false;
    nameChanged = true;
    onPresetLoaded (preset, std::move (*data));

    const juce::ScopedLock lock (catalogueLock);

    // The lock was released during the read, so the preset may have left the catalogue: then its
    // values are applied but it is not made current.
    if (isLive (preset))
        setCurrentPreset (preset);

    return true;
}

bool PresetManager::forgetPresetsThatCannotBeOpened (Preset::Source source)
{
    // User presets are listed again from disk, pack presets are filtered in place; other sources
    // change nothing here but still set listChanged.
    if (source == Preset::Source::user)
        reloadUserPresets();
    else if (source == Preset::Source::pack)
        removePackPresetsThatCannotBeOpened();

    listChanged = true;
    return false;
}

std::optional<PresetData> PresetManager::readPresetData (Preset::Source source, const juce::String& path, int archiveEntry) const
{
    // Without a delegate the parser is given a null parameter list.
    auto* parameters = delegate != nullptr ? delegate->getParameterList() : nullptr;

    switch (source)
    {
        case Preset::Source::user:
        case Preset::Source::pack:
        {
            bool opened = false;
            // Whether the file opened is reported apart from the bytes: a file that opens but is
            // refused gives opened true and no bytes, which reads as the defaults below.
            const auto bytes = InputGuard::readFile (juce::File (path), InputGuard::maximumTextBytes, opened);

            if (! opened)
                return std::nullopt;

            // A file the guard refuses gives no document: like any file
            // that is no preset, it reads as the defaults.
            juce::XmlDocument document { bytes.has_value() ? InputGuard::toXmlText (bytes->getData(), bytes->getSize()) : juce::String() };
            return parser->readPreset (defaultState, &document, parameters);
        }

        case Preset::Source::factory:
        {
            // An archive entry has no opened check: whatever text readArchiveEntryText gives goes
            // to the parser.
            juce::XmlDocument document { readArchiveEntryText (archiveEntry) };
            return parser->readPreset (defaultState, &document, parameters);
        }

        case Preset::Source::defaultEntry:
            break;
    }

    // Reached by defaultEntry: a fresh copy of the defaults, so applying it cannot alter
    // defaultState.
    return PresetData { defaultState.createCopy(), {} };
}

bool PresetManager::selectPresetByName (const juce::String& name, bool load)
{
    // A preset matches only when its stored name equals the upper-cased text exactly: "Warm Pad"
    // looks for "WARM PAD".
    const auto wanted = name.toUpperCase();
    Preset* found = nullptr;

    {
        const juce::ScopedLock lock (catalogueLock);

        if (currentPreset != nullptr && currentPreset->name == wanted)
        {
            found = currentPreset;
        }
        else
        {
            const auto it = std::find_if (presets.begin(), presets.end(), [&] (const auto& preset)
                                          { return preset->name == wanted; });

            if (it != presets.end())
                found = it->get();
        }

        if (found == nullptr)
            return false;

        if (! load)
        {
            setCurrentPreset (found);
            return true;
        }
    }

    // The lock is released first; loadPreset takes it itself and checks found again. True means a
    // preset was found: reselecting the current preset loads nothing and still answers true.
    loadPreset (found);
    return true;
}

std::vector<Preset*> PresetManager::getFilteredPresets() const
{
    const juce::ScopedLock lock (catalogueLock);

    const auto tag = directoryFilter != nullptr ? directoryFilter->name : allTag;
    const auto search = searchText.toLowerCase();
    std::vector<Preset*> result;

    for (const auto& preset : presets)
    {
        if (! preset->hasTag (tag))
            continue;

        if (! categoryFilter.empty())
        {
            const auto& categories = preset->categories;
            // Exact, case-sensitive matches; any one is enough: filter {Bass, Lead} passes a
            // preset whose categories are {Lead}.
            const auto matches = std::any_of (categoryFilter.begin(), categoryFilter.end(), [&] (const juce::String& wanted)
                                              { return std::find (categories.begin(), categories.end(), wanted) != categories.end(); });

            if (! matches)
                continue;
        }

        // Substring match with both sides lower-cased: "pad" finds "WARM PAD".
        if (search.isNotEmpty() && ! preset->name.toLowerCase().contains (search))
            continue;

        result.push_back (preset.get());
    }

    return result;
}

std::vector<FavouritesText::Change> PresetManager::collectUnsavedFavourites()
{
    // Two passes: the first records every star that differs from what is stored and refreshes any
    // entry already unsaved; the second builds the changes, one per entry, in catalogue order,
    // then those of presets gone since.
    const auto entryOf = [] (const Preset& preset) -> FavouritesText::Entry
    { return { preset.directory->name, preset.name }; };

    // The browser's star sets the mark itself, so the marks are compared
    // with what is stored.
    for (const auto& preset : presets)
    {
        const auto entry = entryOf (*preset);

        // An entry already unsaved stays unsaved even when its mark goes back to the stored value:
        // stored A, star cleared, then set again leaves unsaved[A] = true until a save confirms
        // it. Presets sharing an entry write it in turn, the later one winning.
        if (preset->favourite != (storedFavourites.count (entry) != 0) || unsavedFavourites.count (entry) != 0)
            unsavedFavourites[entry] = preset->favourite;
    }

    std::vector<FavouritesText::Change> changes;
    std::set<FavouritesText::Entry> listed;

    for (const auto& preset : presets)
        if (const auto entry = entryOf (*preset); listed.insert (entry).second)
            if (const auto unsaved = unsavedFavourites.find (entry); unsaved != unsavedFavourites.end())
                changes.push_back ({ entry, unsaved->second });

    for (const auto& [entry, on] : unsavedFavourites)
        if (listed.count (entry) == 0)
            changes.push_back ({ entry, on });

    return changes;
}

void PresetManager::saveFavourites()
{
    std::vector<FavouritesText::Change> changes;

    {
        const juce::ScopedLock lock (catalogueLock);
        changes = collectUnsavedFavourites();

        // Once favourites are known, a save reaches the delegate even with no changes, so the
        // returned shared text is shown again.
        if (! changes.empty())
            favouritesKnown = true;
        else if (! favouritesKnown)
            return;
    }

    if (delegate == nullptr)
        return;

    // Called without the lock; no value means nothing was stored, and every change stays unsaved.
    const auto stored = delegate->changeFavourites (changes);

    if (! stored.has_value())
        return;

    {
        const juce::ScopedLock lock (catalogueLock);
        const auto entries = FavouritesText::read (*stored);
        const std::set<FavouritesText::Entry> named (entries.begin(), entries.end());

        // A star the store could not take (a full text) stays unsaved.
        for (const auto& [entry, on] : changes)
            if ((named.count (entry) != 0) == on)
                unsavedFavourites.erase (entry);
    }

    applyFavourites (*stored);
}

std::vector<FavouritesText::Change> PresetManager::getUnsavedFavourites()
{
    const juce::ScopedLock lock (catalogueLock);
    return collectUnsavedFavourites();
}

bool PresetManager::isShownAsFavourite (const FavouritesText::Entry& entry) const
{
    const auto unsaved = unsavedFavourites.find (entry);
    return unsaved != unsavedFavourites.end() ? unsaved->second : storedFavourites.count (entry) != 0;
}

void PresetManager::applyFavourites (const juce::String& text)
{
    const auto entries = FavouritesText::read (text);

    const juce::ScopedLock lock (catalogueLock);
    storedFavourites = { entries.begin(), entries.end() };
    favouritesKnown = true;

    for (const auto& preset : presets)
    {
        // Every mark is recomputed from isShownAsFavourite, so unsaved stars keep showing over the
        // stored text.
        preset->setFavourite (false);

        if (isShownAsFavourite ({ preset->directory->name, preset->name }))
            preset->setFavourite (true);
    }
}

void PresetManager::setFavourite (Preset* preset, bool on)
{
    const juce::ScopedLock lock (catalogueLock);

    // A pointer no longer in the catalogue is ignored; a live one sets favouritesKnown even when
    // its mark does not change, so the next saveFavourites reaches the delegate.
    if (isLive (preset))
    {
        preset->setFavourite (false);

        if (on)
            preset->setFavourite (true);

        favouritesKnown = true;
    }
}

bool PresetManager::isFavourite (const Preset* preset) const
{
    const juce::ScopedLock lock (catalogueLock);
    return isLive (preset) && preset->favourite;
}

std::vector<juce::String> PresetManager::getCategories (const Preset* preset) const
{
    const juce::ScopedLock lock (catalogueLock);
    return isLive (preset) ? preset->categories : std::vector<juce::String>();
}

Preset* PresetManager::getCurrentPreset() const
{
    const juce::ScopedLock lock (catalogueLock);
    return currentPreset;
}

juce::String PresetManager::getCurrentPresetName() const
{
    const juce::ScopedLock lock (catalogueLock);
    // While the current preset is unlisted its name comes from unlistedCurrentName; empty when
    // there is none.
    return currentPreset != nullptr ? currentPreset->name : unlistedCurrentName;
}

void PresetManager::selectRestoredPreset (const juce::String& name)
{
    setRestoredPresetName (name);

    // A state saved while no preset was current names the default preset: a
    // state that names none reads the same, so it saves again as it came.
    // The preset current before has nothing to do with its values.
    const auto named = name.isNotEmpty() ? name : juce::String (defaultPresetName);

    if (named.isNotEmpty() && selectPresetByName (named, false))
        return;

    // A preset of another machine: the sound is none of ours, and the name
    // must reach the next saved state.
    const juce::ScopedLock lock (catalogueLock);
    // Nothing is loaded: the parameters the host restored stay, under a name no listed preset
    // carries.
    setCurrentPreset (nullptr, named);
}

void PresetManager::setCurrentPreset (Preset* preset, const juce::String& unlistedName)
{
    // A listed preset makes the unlisted name empty, whatever was passed.
    const auto name = preset != nullptr ? juce::String() : unlistedName;

    // Nothing changes, so no flag is raised and the editor does no extra work.
    if (preset == currentPreset && name == unlistedCurrentName)
        return;

    currentPreset = preset;
    unlistedCurrentName = name;
    currentChanged = true;
    nameChanged = true;
}

Preset* PresetManager::getSelectedPreset() const
{
    return getCurrentPreset();
}

std::vector<Preset*> PresetManager::getPresets() const
{
    const juce::ScopedLock lock (catalogueLock);
    std::vector<Preset*> result;
    result.reserve (presets.size());

    for (const auto& preset : presets)
        result.push_back (preset.get());

    return result;
}

std::vector<PresetDirectory*> PresetManager::getDirectories() const
{
    const juce::ScopedLock lock (catalogueLock);
    std::vector<PresetDirectory*> result;
    result.reserve (directories.size());

    for (const auto& directory : directories)
        result.push_back (directory.get());

    return result;
}

void PresetManager::setDirectoryFilter (PresetDirectory* directory)
{
    const juce::ScopedLock lock (catalogueLock);
    directoryFilter = directory;
}

PresetDirectory* PresetManager::getDirectoryFilter() const
{
    const juce::ScopedLock lock (catalogueLock);
    return directoryFilter;
}

void PresetManager::setCategoryFilter (std::vector<juce::String> categories)
{
    const juce::ScopedLock lock (catalogueLock);
    categoryFilter = std::move (categories);
}

std::vector<juce::String> PresetManager::getCategoryFilter() const
{
    const juce::ScopedLock lock (catalogueLock);
    return categoryFilter;
}

void PresetManager::setSearchText (const juce::String& text)
{
    const juce::ScopedLock lock (catalogueLock);
    searchText = text;
}

juce::String PresetManager::getSearchText() const
{
    const juce::ScopedLock lock (catalogueLock);
    return searchText;
}

void PresetManager::setRestoredPresetName (const juce::String& name)
{
    const juce::ScopedLock lock (catalogueLock);
    restoredPresetName = name;
}

juce::String PresetManager::getRestoredPresetName() const
{
    const juce::ScopedLock lock (catalogueLock);
    return restoredPresetName;
}

void PresetManager::waitForBackgroundTasks()
{
    // Every stored future is waited on, finished ones included; they stay in the vector.
    for (auto& task : backgroundTasks)
        if (task.valid())
            task.wait();
}

// Compares addresses only, so a pointer to a deleted preset is never dereferenced here; the search
// is linear in the number of presets.
bool PresetManager::isLive (const Preset* preset) const
{
    return preset != nullptr
           && std::any_of (presets.begin(), presets.end(), [preset] (const auto& owned)
                           { return owned.get() == preset; });
}

void PresetManager::sortPresets()
{
    // std::sort is not stable: presets that compare equal may change their relative order on each
    // sort.
    std::sort (presets.begin(), presets.end(), [] (const auto& a, const auto& b)
               { return comparePresets (a.get(), b.get()); });
}

// The hooks do nothing here; initialise and loadPreset call them at fixed points for subclasses.
void PresetManager::onKernelAttached (DSPKernel*) {}

void PresetManager::onPresetLoaded (Preset*, PresetData) {}

void PresetManager::onPresetsCollected() {}

void PresetManager::onInitialised() {}
