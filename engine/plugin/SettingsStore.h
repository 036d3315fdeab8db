#pragma once

#include "FavouritesText.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

// The per-user settings file shared by every instance of the plug-in, in
// this process and in others: the product's name (so the file says what
// wrote it) and the favourites text of the preset browser. The favourites
// are the file's, not an instance's: a star is read, applied and written
// back in one step under the settings lock (SettingsFileLock), so it changes
// only itself, and every other write keeps the favourites the file holds
// then. Reads take no lock: every write renames a whole new file over the
// old one, so a reader sees one or the other, never a mix. Nor does a store
// with nothing to write, so that a stuck process holding the lock holds up
// no instance that only opens and closes: the product's name is written
// only when the file lacks it or holds another, and the destruction writes
// only what is still unwritten (a write the lock was not had for). A write
// waits a quarter of a second for the lock; what it could not write stays
// for the next. Only the stars an instance closes with have no next write:
// they wait longer (LockWait::closing), within a wait the closing instances
// of the process share, and what still could not be written is for the
// caller to report (getLastWriteFailure, getLastWriteCause). Message thread
// only: it reads and writes a file, and may wait for the lock.
//
// The file is the framework's compressed binary properties file, but read
// and written here: the framework's reader opens whatever stands at the path
// (a FIFO blocks it for ever), inflates without bound and parses XML files
// from disk. Read through InputGuard: a regular file of at most
// InputGuard::maximumTextBytes whose keys and values are valid UTF-8, of
// which at most as much is inflated: a favourites text cut there keeps its
// whole lines (FavouritesText writes less, but older writers did not).
// Anything else reads as no settings. Written to a fresh temporary file in
// the same folder that then replaces the old one.
class SettingsStore
{
public:
    static constexpr const char* productName = "KAVRON Vorlen FX";
    static constexpr const char* productKey = "Product";
    static constexpr const char* favouritesKey = "Favourites";
    // Property-file markers: "PROP" (plain) and "CPRP" (compressed).
    static constexpr int plainMarker = 0x504f5250;
    static constexpr int compressedMarker = 0x50525043;
    // How long a write waits for another instance's, on the host's message
    // thread. A write of a few dozen stars takes well under a millisecond;
    // the longest there is (the largest favourites text the writer makes:
    // about 1 MiB read, inflated, changed, compressed and written) some
    // 70 ms, so this outlasts a few of those in turn. A process that holds
    // the lock longer is stuck, and costs the host no more than this pause,
    // once per write (but for the stars an instance closes with, below);
    // what was not written stays for the next write.
    static constexpr int lockTimeoutMs = 250;
    // How long the stars an instance closes with wait for the lock: nothing
    // writes them afterwards, so this is as long as a write can take on a
    // busy machine, not a stuck one. The largest write takes about 70 ms on
    // an idle machine; a loaded CI machine or a desktop under load can be
    // ten times slower and more, with other instances' writes queued ahead.
    // The host's message thread is blocked meanwhile (a project closing, a
    // plug-in removed), so a few seconds is the most a user should wait:
    // this bounds the asking again of all the instances of the process
    // that close while the lock stays held, together, not each one's.
    // Having the lock again renews it.
    static constexpr int closingLockTimeoutMs = 3000;
    // How long, in all, the instances that close once that wait is spent
    // may wait for the lock, each asking once as long as a write does. The
    // lock may have been let go since the wait was spent, with nothing
    // written after, and only asking finds that out; yet a host closing a
    // project of many instances against a stuck lock must not wait a
    // write's wait for each. So the process's instances closing while the
    // lock stays held keep the host waiting this plus closingLockTimeoutMs
    // at most, however many they are: twice as long as one closing, where
    // a write's wait for each would be many times that. Past both, a
    // closing instance's one request only tries the lock, which still finds
    // it let go. Having the lock again renews this with the closing wait.
    static constexpr int lateClosingLockTimeoutMs = 3000;

    // How long a change of stars waits for the lock.
    enum class LockWait
    {
        // As every other write: lockTimeoutMs.
        usual,
        // The instance closes with these stars unwritten: asking once,
        // then again every lockTimeoutMs for as long as is left of the
        // process's closing wait (closingLockTimeoutMs). The first request
        // waits lockTimeoutMs too, but once both that wait and
        // lateClosingLockTimeoutMs are spent, it only tries the lock.
        closing
    };

    // Why the last write did not happen.
    enum class WriteFailure
    {
        none,
        // No usable settings path (a home folder that is not UTF-8), which
        // was reported when the store was made.
        noSettingsPath,
        // Another process held the settings lock at every request made for
        // this write (at least one always is).
        lockBusy,
        // The folder or the file could not be written; getLastWriteCause
        // says why.
        notWritten
    };

    SettingsStore();
    ~SettingsStore();

    // Where the file lives and in which form it is stored.
    static juce::PropertiesFile::Options createOptions();

    // Sets and clears favourites in the file: under the settings lock it is
    // read, the changes are applied to the favourites it holds and it is
    // written back, so what other instances wrote stays. Returns the
    // favourites text the file then holds; nothing when it could not be
    // written (the file is left as it was). With no changes, and nothing
    // else to write, the file is only read, without the lock. wait applies
    // only when there are changes: a store with nothing of its own to write
    // never waits longer than usual.
    std::optional<juce::String> changeFavourites (const std::vector<FavouritesText::Change>& changes, LockWait wait = LockWait::usual);
    // Replaces the favourites text as a whole, under the same lock; false
    // when the file could not be written.
    bool saveFavourites (const juce::String& text);
    // Reads the file again (other instances may have written it) and returns
    // its favourites text (the empty text when every star was cleared); the
    // text last known when the file cannot be read or holds none.
    juce::String loadFavourites();
    // The file was written by another instance or process since this store
    // last read or wrote it. Looks at the file's identity, time and size
    // only, so it may be asked often.
    bool hasChangedOnDisk();

    // The values as last read or set; save() writes them when changed.
    juce::PropertySet& getProperties() noexcept { return properties; }
    // Writes the values when changed (or favourites the file lost), with
    // the favourites as the file holds them now rather than as last read.
    // True, taking no lock, when there is nothing to write; false, with the
    // file as it was, when it could not be written.
    bool save();
    juce::File getFile() const { return file; }
    // Why the last write this store tried failed; none after one that
    // succeeded or found nothing to write.
    WriteFailure getLastWriteFailure() const;
    // For a write that failed as notWritten, the system's account of the
    // step that failed; empty otherwise.
    std::string getLastWriteCause() const;

    // The values of a settings file's bytes; false when they are not one.
    // cutAtCap, when given, tells whether the file held more than was read.
    static bool parse (const void* data, size_t size, juce::StringPairArray& values, bool* cutAtCap = nullptr);
    // The compressed file form of values.
    static juce::MemoryBlock serialise (const juce::StringPairArray& values);

private:
    class Values : public juce::PropertySet
    {
    public:
        bool changed = false;

    private:
        void propertyChanged() override { changed = true; }
    };

    // What tells one state of the file from another.
    struct FileStamp
    {
        juce::uint64 identity = 0;
        juce::int64 modified = 0;
        juce::int64 size = -1;

        bool operator== (const FileStamp& other) const;
        bool operator!= (const FileStamp& other) const { return ! operator== (other); }
    };

    static FileStamp stampOf (const juce::File& file);
    // The file's values; nothing when it is missing or refused.
    std::optional<juce::StringPairArray> readFile (bool& cut) const;
    void reload();
    // The values were changed here, or the file was refused, cut or lost
    // favourites known here: a write is due. Under fileLock.
    bool hasUnwrittenValues() const;
    // The file was read and holds a favourites text (the empty one when
    // every star was cleared).
    static bool holdsFavourites (const std::optional<juce::StringPairArray>& fromFile);
    // The favourites a write keeps: the file's (the last known when it
    // holds none), with the last known added back when a file that held
    // none may have lost them.
    juce::String favouritesToKeep (const std::optional<juce::StringPairArray>& fromFile) const;
    // Under the settings lock: reads the file, lets update change the values
    // to write (true when they must be written) and writes them. The
    // favourites text the file then holds; nothing when the lock could not
    // be had or the file not written.
    std::optional<juce::String> rewrite (const std::function<bool (juce::StringPairArray&)>& update, LockWait wait = LockWait::usual);
    // The same, once the settings lock is held.
    std::optional<juce::String> rewriteLocked (const std::function<bool (juce::StringPairArray&)>& update);
    // Writes values as the file; the system's error when it could not.
    std::error_code write (const juce::StringPairArray& values);
    // Keeps why this write failed for the caller (getLastWriteFailure,
    // getLastWriteCause); what rewrite returns for a failed write.
    std::nullopt_t failWith (WriteFailure failure, std::string cause = {});

    const juce::File file;
    Values properties;
    // The file as this store last read or wrote it.
    FileStamp seen;
    // The file could not be read, or held no favourites, while favourites
    // were known here: they may be lost from it, and the next write puts
    // them back.
    bool favouritesToRestore = false;
    WriteFailure lastWriteFailure = WriteFailure::none;
    std::string lastWriteCause;
    juce::CriticalSection fileLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsStore)
};
