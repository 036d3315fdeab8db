#pragma once

#include "Preset.h"
#include "PresetData.h"
#include "PresetDirectory.h"
#include "PresetDirectoryDelegate.h"
#include "PresetManagerDelegate.h"
#include "PresetParser.h"
#include "PresetSaveResult.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class DSPKernel;

// Owns the preset catalogue of one plug-in instance: the directories, every
// preset (DEFAULT, the factory archive's, the user's), the browser's filters,
// the current preset and the flags through which the processor, the editor
// and the header learn what changed.
//
// There is one current preset, which the header names, the browser
// highlights, SAVE and DELETE act on and the host state names. It is a
// listed preset, or a name no listed preset carries (a restored preset of
// another machine, or a current preset that left the catalogue: deleted, or
// its file no longer opens), or none.
//
// Threads: everything here runs on the message thread except
// - the background category scan (a worker started by initialise),
// - the host's state calls (selectRestoredPreset, getCurrentPresetName,
//   setRestoredPresetName), which may come from the host's own thread and
//   change the current preset there: the editor follows through
//   currentChanged and nameChanged on the message thread,
// - the flags, which parameter changes set from any thread, the audio
//   thread included.
// The catalogue (lists, each preset's tags, favourite mark and categories,
// current preset, filters) is guarded by one lock that the audio thread
// never takes; the flags are atomics. Presets are deleted only on the
// message thread, so message-thread code may keep the pointers it got until
// it calls savePresetAs, savePreset, deletePreset or initialise again.
class PresetManager : public PresetDirectoryDelegate
{
public:
    enum class SourceMode : int32_t
    {
        // Factory presets from the archive embedded in the plug-in.
        factoryArchive = 3,
        // Packs from folders under the common application-data folder.
        folderPacks = 4
    };

    // Takes ownership of parser. archiveData (a ZIP file) must outlive the
    // manager; it is read without being copied. Nothing is read until
    // initialise.
    PresetManager (std::string presetExtension,
                   const void* archiveData,
                   size_t archiveSize,
                   std::string defaultPresetName,
                   PresetParser* presetParser);
    // Stops the category scan and waits for it before anything is deleted.
    ~PresetManager() override;

    // A directory's presets changed: the next refresh re-sorts and
    // reapplies the favourites.
    void directoryContentChanged() override;

    // Applies preset's contents through the delegate and makes it the
    // current preset. False (nothing applied) for null, a preset no longer
    // in the catalogue, the current preset, or one whose file cannot be
    // opened (gone, or kept from the plug-in by permissions or a path too
    // long): that preset leaves the catalogue (the user presets are listed
    // again, the packs' presets that cannot be opened dropped; the listing
    // asks InputGuard::canOpen too) and listChanged is set. A failed load
    // leaves the current preset as it was; when it was one of the presets
    // that went, it stays current by name, unlisted. A file that opens but
    // that InputGuard refuses or that is no preset applies the defaults.
    virtual bool loadPreset (Preset* preset);

    // Once, on the message thread, at the end of the processor's
    // construction: reads the factory archive and the user's presets, loads
    // the default preset, performs the first refresh and starts the category
    // scan.
    void initialise (PresetManagerDelegate* processor, DSPKernel* kernel, juce::ValueTree defaultParameterState);

    // The one-time refresh (sort, favourites reload, listChanged) whenever
    // refreshPending is set. Message thread only: the processor's timer
    // calls it; it reads the settings store and must never run on the audio
    // thread.
    void performRefreshIfPending();

    // Finds the first preset named name (upper-cased, exact) and, with load,
    // loads it; without, makes it current without applying anything. When
    // the current preset carries that name it wins over earlier presets of
    // the same name, so reselecting a just-saved user preset never picks a
    // factory preset or DEFAULT instead. False when no preset has the name.
    bool selectPresetByName (const juce::String& name, bool load);

    // Presets carrying the directory filter's tag (ALL when none), with at
    // least one of the filter categories (when any) and whose name contains
    // the search text (ignoring case), in catalogue order.
    std::vector<Preset*> getFilteredPresets() const;

    // Writes the current parameter state as the user preset name (file name
    // as typed, found again ignoring case), then makes it the current
    // preset and clears modified. Nothing changes on disk for a name that
    // is not a safe file name, an unavailable user folder, a failed write,
    // or a name that matches several files ignoring case (nameAmbiguous).
    PresetSaveResult savePresetAs (const juce::String& name, const std::vector<juce::String>& categories);
    // SAVE: writes the current parameter state, with the preset's
    // categories, over the user preset's own file (the one it was listed
    // and loaded from, in whichever folder), then makes it the current
    // preset and clears modified. Nothing else is written. fileGone, with
    // nothing written, when no file stands there any more; notSaved for a
    // preset that is not a listed user preset, or a failed write (the old
    // file stays).
    PresetSaveResult savePreset (Preset* preset);
    // Deletes a user preset's file (and the legacy copy of the same name).
    // When it was the current preset, it stays current by name, unlisted:
    // its values are still what plays. False for factory presets, DEFAULT,
    // presets not in the catalogue or files already gone.
    bool deletePreset (Preset* preset);

    // Hands the stars set or cleared here since the last save to the
    // delegate, which stores only those in the favourites every instance
    // shares, then shows the shared favourites it returns. A star that
    // could not be stored stays shown and goes with the next save. Nothing
    // is handed over before favourites were loaded or marked here.
    void saveFavourites();
    // The stars set or cleared here that are not stored yet (a save that
    // failed, or none made since), in catalogue order.
    std::vector<FavouritesText::Change> getUnsavedFavourites();
    // Shows a stored favourites text: the presets it names are marked, the
    // others not, except those whose star changed here and is not stored
    // yet. Entries naming no preset here mark nothing and stay stored: a
    // save writes only the stars that changed.
    void applyFavourites (const juce::String& text);
    // The browser's star (which may also set the preset's mark itself);
    // call saveFavourites afterwards.
    void setFavourite (Preset* preset, bool on);
    bool isFavourite (const Preset* preset) const;
    std::vector<juce::String> getCategories (const Preset* preset) const;

    // Null while the current preset is unlisted or none.
    Preset* getCurrentPreset() const;
    // The current preset's name, listed or not; the empty text for none.
    juce::String getCurrentPresetName() const;
    // The preset the browser shows selected and the header's arrows step
    // from: always the current one.
    Preset* getSelectedPreset() const;
    // Copies of the lists, in catalogue order.
    std::vector<Preset*> getPresets() const;
    std::vector<PresetDirectory*> getDirectories() const;
    PresetDirectory* getUserDirectory() const noexcept { return userDirectory; }

    void setDirectoryFilter (PresetDirectory* directory);
    PresetDirectory* getDirectoryFilter() const;
    void setCategoryFilter (std::vector<juce::String> categories);
    std::vector<juce::String> getCategoryFilter() const;
    void setSearchText (const juce::String& text);
    juce::String getSearchText() const;

    // After a host state was restored: keeps its preset name and makes the
    // preset of that name current without loading it. When no preset here
    // has the name, the name is current, unlisted, until a preset is loaded
    // or saved. An empty name reads as the default preset's, which a state
    // saved with none current names.
    void selectRestoredPreset (const juce::String& name);
    // The preset name taken from a restored host state.
    void setRestoredPresetName (const juce::String& name);
    juce::String getRestoredPresetName() const;

    PresetParser& getParser() noexcept { return *parser; }
    SourceMode getSourceMode() const noexcept { return sourceMode; }
    // Before initialise only.
    void setSourceMode (SourceMode mode) noexcept { sourceMode = mode; }
    // The folder whose subfolders are the folder packs; by default "Presets"
    // in the product's common application-data folder. Before initialise
    // only.
    void setPackRootFolder (const juce::File& folder) { packRootFolder = folder; }

    // Blocks until the category scan has finished.
    void waitForBackgroundTasks();

    // The parameters differ from the current preset (header "*", host state).
    std::atomic<bool> modified { false };
    // The header must show the current preset's name again.
    std::atomic<bool> nameChanged { true };
    // The current preset changed: the browser must highlight it again.
    std::atomic<bool> currentChanged { true };
    // The editor must rebuild the browser's preset list.
    std::atomic<bool> listChanged { false };
    // performRefreshIfPending has work to do.
    std::atomic<bool> refreshPending { true };

protected:
    // Hooks for product subclasses; nothing to do here.
    virtual void onKernelAttached (DSPKernel* kernel);
    virtual void onPresetLoaded (Preset* preset, PresetData data);
    virtual void onPresetsCollected();
    virtual void onInitialised();

private:
    struct UserFile
    {
        juce::File file;
        juce::String name;
        std::vector<juce::String> categories;
    };

    struct ScanItem
    {
        juce::String path;
        bool scanned;
    };

    // Sources (PresetManagerSources.cpp).
    void loadFactoryArchive();
    void addArchivePreset (int entryIndex, PresetDirectory* directory, const juce::String& name);
    void loadFolderPacks();
    void addPackFilePreset (const juce::File& file, PresetDirectory* directory);
    void removePackPresetsThatCannotBeOpened();
    // The catalogue after a load found a file unopenable: false.
    bool forgetPresetsThatCannotBeOpened (Preset::Source source);
    void sortAndInsertDefault();
    void reloadUserPresets();
    std::vector<UserFile> listUserFiles (bool& folderAvailable) const;
    void addUserPreset (const juce::File& file, const juce::String& name, std::vector<juce::String> categories);
    void deleteLegacyUserPreset (const juce::String& name) const;
    // The current parameter state with categories, replacing target.
    bool writeCurrentState (const juce::File& target, const std::vector<juce::String>& categories) const;
    // After a save: lists the user presets again, makes the one read from
    // target current and clears modified.
    void selectSavedPreset (const juce::File& target);
    void runCategoriesScan();
    PresetDirectory* findOrCreatePackDirectory (const juce::String& name);
    juce::String readArchiveEntryText (int entryIndex) const;

    // Catalogue helpers; the caller holds catalogueLock.
    bool isLive (const Preset* preset) const;
    // Makes preset current, or with null the unlisted name (none when
    // empty), and raises currentChanged and nameChanged when that changes
    // what is current.
    void setCurrentPreset (Preset* preset, const juce::String& unlistedName = {});
    void sortPresets();
    void removePresetAt (size_t index);
    // The stars changed since the last save, in catalogue order (entries of
    // presets gone since at the end).
    std::vector<FavouritesText::Change> collectUnsavedFavourites();
    // Its star changed here and not yet stored, else the stored favourites.
    bool isShownAsFavourite (const FavouritesText::Entry& entry) const;

    // Nothing when the preset's file cannot be opened.
    std::optional<PresetData> readPresetData (Preset::Source source, const juce::String& path, int archiveEntry) const;
    void applyUserPicture();

    std::unique_ptr<PresetParser> parser;
    const std::string extension;
    const std::string defaultPresetName;
    const void* const archiveData;
    const size_t archiveSize;
    std::unique_ptr<juce::MemoryInputStream> archiveStream;
    std::unique_ptr<juce::ZipFile> archive;
    SourceMode sourceMode = SourceMode::factoryArchive;
    juce::File packRootFolder;

    PresetManagerDelegate* delegate = nullptr;
    juce::ValueTree defaultState;

    mutable juce::CriticalSection catalogueLock;
    // Owned; presets are deleted before the directories they point to.
    std::vector<std::unique_ptr<PresetDirectory>> directories;
    std::vector<std::unique_ptr<Preset>> presets;
    PresetDirectory* userDirectory = nullptr;
    Preset* currentPreset = nullptr;
    PresetDirectory* directoryFilter = nullptr;
    std::vector<juce::String> categoryFilter;
    juce::String searchText;
    juce::String restoredPresetName;
    // The current preset's name while it is unlisted.
    juce::String unlistedCurrentName;
    // Favourites were read from the settings or marked here: only then does
    // a save reach the delegate.
    bool favouritesKnown = false;
    // The stored favourites as last read or saved, and the stars changed
    // here since (entry and mark) that are not stored yet.
    std::set<FavouritesText::Entry> storedFavourites;
    std::map<FavouritesText::Entry, bool> unsavedFavourites;

    std::atomic<bool> scanRunning { true };
    // Signalled when the scan must stop, so it leaves its pause at once and
    // destruction does not wait out the pause.
    juce::WaitableEvent scanStopRequested { true };
    std::vector<std::future<void>> backgroundTasks;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
