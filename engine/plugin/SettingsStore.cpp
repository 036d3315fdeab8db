#include "SettingsStore.h"

#include "InputGuard.h"
#include "PresetFiles.h"
#include "PresetFolders.h"
#include "SettingsFileLock.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace
{
constexpr int compressionLevel = 9;

bool isStoredKey (const juce::String& key)
{
    return key == SettingsStore::productKey || key == SettingsStore::favouritesKey;
}

// Inflates at most InputGuard::maximumTextBytes into result (nothing when
// the data is not a zlib stream); true when there was more.
bool inflateUpToCap (const char* data, size_t size, juce::MemoryBlock& result)
{
    juce::MemoryInputStream compressed (data, size, false);
    juce::GZIPDecompressorInputStream stream (compressed);
    const auto read = stream.readIntoMemoryBlock (result, static_cast<ssize_t> (InputGuard::maximumTextBytes + 1));

    if (read <= InputGuard::maximumTextBytes)
        return false;

    result.setSize (InputGuard::maximumTextBytes);
    return true;
}

// The next zero-terminated UTF-8 text at position; false when there is no
// terminator left.
bool readText (const juce::MemoryBlock& body, size_t& position, juce::String& text, bool& valid)
{
    const auto* start = static_cast<const char*> (body.getData()) + position;
    const auto* zero = static_cast<const char*> (std::memchr (start, 0, body.getSize() - position));

    if (zero == nullptr)
        return false;

    const auto length = static_cast<size_t> (zero - start);
    // A text that is not UTF-8 is refused, and the caller drops the value.
    auto decoded = InputGuard::toText (start, length);
    valid = decoded.has_value();
    text = std::move (decoded).value_or (juce::String());
    position += length + 1;
    return true;
}

// The whole lines of the text at position, which runs to the end of body
// without its terminator: a favourites text cut at the cap keeps every
// favourite before the cut.
juce::String wholeLinesAt (const juce::MemoryBlock& body, size_t position)
{
    const std::string_view rest { static_cast<const char*> (body.getData()) + position, body.getSize() - position };
    const auto lastLineEnd = rest.rfind ('\n');

    if (lastLineEnd == std::string_view::npos)
        return {};

    // Lines that are not UTF-8 are refused with the rest, as a whole text
    // would be.
    return InputGuard::toText (rest.data(), lastLineEnd + 1).value_or (juce::String());
}

// The framework's binary layout: a count, then key and value texts. cut
// tells that body is the first part of a longer one.
bool parseBody (const juce::MemoryBlock& body, bool cut, juce::StringPairArray& values)
{
    if (body.getSize() < 4)
        return false;

    // A negative count reads nothing; it is only counted down while positive.
    const auto count = static_cast<int32_t> (juce::ByteOrder::littleEndianInt (body.getData()));
    size_t position = 4;

    for (auto remaining = count; remaining > 0 && position < body.getSize(); --remaining)
    {
        juce::String key, value;
        bool keyValid = false, valueValid = false;

        if (! readText (body, position, key, keyValid))
            break;

        if (! readText (body, position, value, valueValid))
        {
            if (cut && keyValid && key == SettingsStore::favouritesKey)
                if (const auto lines = wholeLinesAt (body, position); lines.isNotEmpty())
                    values.set (key, lines);

            break;
        }

        // Only our own keys: the file is ours, and a long list of others
        // would cost time at every read.
        if (keyValid && valueValid && isStoredKey (key))
            values.set (key, value);
    }

    return true;
}

// The closing wait of the whole process, in lock requests of
// SettingsStore::lockTimeoutMs each, rather than one for each instance: a
// host closes a project's instances one after another on its message
// thread, so a wait for each would freeze it for the bound times the number
// of instances while another process holds the lock. Counted in requests,
// not by the clock, so that the bound holds however slow each request is
// and shows in the count of requests like any other write. One count, in
// two parts: asking again takes only from the part above the late
// requests, and an instance's first request takes from either, so every
// closing asks at least once (the lock may have been let go since the
// wait was spent) and most of them wait a write's wait for it; a first
// request that finds both parts spent only tries the lock. Having the lock,
// in any write, renews the whole count: whatever held it did let go. Until
// then a stuck lock costs the process one closing wait and the late
// requests, not a wait for each closing. Atomic: a host may close
// instances on more than one thread.
constexpr int closingLockRequests = SettingsStore::closingLockTimeoutMs / SettingsStore::lockTimeoutMs;
constexpr int lateClosingLockRequests = SettingsStore::lateClosingLockTimeoutMs / SettingsStore::lockTimeoutMs;
static_assert (SettingsStore::closingLockTimeoutMs % SettingsStore::lockTimeoutMs == 0);
static_assert (SettingsStore::lateClosingLockTimeoutMs % SettingsStore::lockTimeoutMs == 0);
std::atomic<int> closingLockRequestsLeft { closingLockRequests + lateClosingLockRequests };

// Takes one of the process's closing requests when more than kept are left.
bool takeClosingLockRequest (int kept)
{
    auto left = closingLockRequestsLeft.load();

    while (left > kept)
        if (closingLockRequestsLeft.compare_exchange_weak (left, left - 1))
            return true;

    return false;
}

// The settings folder's lock, waiting at most timeoutMs for it; null when it
// was not had.
std::unique_ptr<SettingsFileLock> requestLock (const juce::File& folder, int timeoutMs)
{
    auto lock = std::make_unique<SettingsFileLock> (folder, timeoutMs);

    if (! lock->isLocked())
        return nullptr;

    closingLockRequestsLeft.store (closingLockRequests + lateClosingLockRequests);
    return lock;
}

// The lock for a closing instance: asked for once whatever is left of the
// process's closing wait, then as often as it has requests above the late
// ones; null when it was never had.
std::unique_ptr<SettingsFileLock> requestLockOnClosing (const juce::File& folder)
{
    const auto firstTimeoutMs = takeClosingLockRequest (0) ? SettingsStore::lockTimeoutMs : 0;

    if (auto lock = requestLock (folder, firstTimeoutMs))
        return lock;

    while (takeClosingLockRequest (lateClosingLockRequests))
        if (auto lock = requestLock (folder, SettingsStore::lockTimeoutMs))
            return lock;

    return nullptr;
}

// The settings folder's lock, asked for at least once; null when it was
// never had: another process held it all the while.
std::unique_ptr<SettingsFileLock> lockFolder (const juce::File& folder, SettingsStore::LockWait wait)
{
    if (wait == SettingsStore::LockWait::usual)
        return requestLock (folder, SettingsStore::lockTimeoutMs);

    return requestLockOnClosing (folder);
}
} // namespace

SettingsStore::SettingsStore()
    // A settings path that is not UTF-8 leaves the store without a file:
    // nothing is read, written or locked.
    : file (outsidePathIfUtf8 (createOptions().getDefaultFile(), OutsidePathUse::settings))
{
    reload();

    // Creating a store writes (and waits for the lock) only when the file
    // lacks the name or holds another; whatever else a write is due for
    // waits for the next one.
    if (properties.getValue (productKey) != productName)
    {
        properties.setValue (productKey, productName);
        save();
    }
}

SettingsStore::~SettingsStore()
{
    save();
}

juce::PropertiesFile::Options SettingsStore::createOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = productName;
#if JUCE_LINUX || JUCE_BSD
    // On these systems the framework puts the folder straight into the home
    // folder; keep it with the other per-user settings instead.
    options.folderName = juce::String (".config/KAVRON/") + productName;
#else
    options.folderName = juce::String ("KAVRON/") + productName;
#endif
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    options.millisecondsBeforeSaving = 3000;
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    return options;
}

bool SettingsStore::parse (const void* data, size_t size, juce::StringPairArray& values, bool* cutAtCap)
{
    if (data == nullptr || size < 4)
        return false;

    const auto* bytes = static_cast<const char*> (data);
    const auto marker = static_cast<int> (juce::ByteOrder::littleEndianInt (bytes));
    juce::MemoryBlock body;
    bool cut = false;

    if (marker == compressedMarker)
    {
        cut = inflateUpToCap (bytes + 4, size - 4, body);
    }
    else if (marker == plainMarker)
    {
        body.append (bytes + 4, size - 4);
    }
    else
    {
        return false;
    }

    if (cutAtCap != nullptr)
        *cutAtCap = cut;

    return parseBody (body, cut, values);
}

juce::MemoryBlock SettingsStore::serialise (const juce::StringPairArray& values)
{
    juce::MemoryOutputStream out;
    out.writeInt (compressedMarker);

    {
        juce::GZIPCompressorOutputStream compressed (out, compressionLevel);
        compressed.writeInt (values.size());

        for (int i = 0; i < values.size(); ++i)
        {
            compressed.writeString (values.getAllKeys()[i]);
            compressed.writeString (values.getAllValues()[i]);
        }
    }

    return out.getMemoryBlock();
}

bool SettingsStore::FileStamp::operator== (const FileStamp& other) const
{
    return identity == other.identity && modified == other.modified && size == other.size;
}

SettingsStore::FileStamp SettingsStore::stampOf (const juce::File& file)
{
    // A write renames a new file over the old one, so the identity alone
    // tells most writes apart; time and size catch a reused one.
    if (! file.existsAsFile())
        return {};

    return { file.getFileIdentifier(), file.getLastModificationTime().toMilliseconds(), file.getSize() };
}

std::optional<juce::StringPairArray> SettingsStore::readFile (bool& cut) const
{
    const auto data = InputGuard::readFile (file, InputGuard::maximumTextBytes);
    juce::StringPairArray values;

    if (! data.has_value() || ! parse (data->getData(), data->getSize(), values, &cut))
        return std::nullopt;

    return values;
}

void SettingsStore::reload()
{
    const juce::ScopedLock lock (fileLock);
    // Taken before the read: a write landing meanwhile shows as a change.
    seen = stampOf (file);
    bool cut = false;
    const auto fromFile = readFile (cut);

    // A file that holds no favourites (missing, refused, or without them)
    // may have lost those known here: the next write puts them back.
    if (! holdsFavourites (fromFile))
        favouritesToRestore = favouritesToRestore || properties.getValue (favouritesKey).isNotEmpty();

    // A file that is missing or refused does not hold our values: the next
    // save writes them.
    if (! fromFile.has_value())
    {
        properties.changed = properties.getAllProperties().size() > 0;
        return;
    }

    // What the file holds is not a change of ours to write back, unless it
    // was more than the reader takes: the next save writes what was read.
    const auto changed = properties.changed || cut;
    const auto favourites = favouritesToKeep (fromFile);

    for (const auto& key : fromFile->getAllKeys())
        properties.setValue (key, (*fromFile)[key]);

    properties.setValue (favouritesKey, favourites);
    properties.changed = changed;
}

bool SettingsStore::holdsFavourites (const std::optional<juce::StringPairArray>& fromFile)
{
    return fromFile.has_value() && fromFile->containsKey (favouritesKey);
}

juce::String SettingsStore::favouritesToKeep (const std::optional<juce::StringPairArray>& fromFile) const
{
    const auto known = properties.getValue (favouritesKey);

    if (! holdsFavourites (fromFile))
        return known;

    const auto shared = (*fromFile)[favouritesKey];
    return favouritesToRestore ? FavouritesText::unite (shared, known) : shared;
}

std::optional<juce::String> SettingsStore::rewrite (const std::function<bool (juce::StringPairArray&)>& update, LockWait wait)
{
    const juce::ScopedLock lock (fileLock);
    lastWriteFailure = WriteFailure::none;
    lastWriteCause.clear();

    // No usable settings path (see the constructor): nothing to lock or write.
    if (file == juce::File())
        return failWith (WriteFailure::noSettingsPath);

    const auto folder = file.getParentDirectory();

    if (const auto made = folder.createDirectory(); made.failed())
        return failWith (WriteFailure::notWritten, "its folder could not be made: " + made.getErrorMessage().toStdString());

    const auto sharedLock = lockFolder (folder, wait);

    if (sharedLock == nullptr)
        return failWith (WriteFailure::lockBusy);

    return rewriteLocked (update);
}

std::nullopt_t SettingsStore::failWith (WriteFailure failure, std::string cause)
{
    lastWriteFailure = failure;
    lastWriteCause = std::move (cause);
    return std::nullopt;
}

std::optional<juce::String> SettingsStore::rewriteLocked (const std::function<bool (juce::StringPairArray&)>& update)
{
    const auto stamp = stampOf (file);
    bool cut = false;
    const auto fromFile = readFile (cut);
    auto values = properties.getAllProperties();
    values.set (favouritesKey, favouritesToKeep (fromFile));
    const auto mustWrite = update (values) || favouritesToRestore || cut || ! holdsFavourites (fromFile);
    const auto favourites = values[favouritesKey];

    if (! mustWrite)
    {
        // Nothing to write, but what was read is what the file holds.
        seen = stamp;
        const auto changed = properties.changed;
        properties.setValue (favouritesKey, favourites);
        properties.changed = changed;
        return favourites;
    }

    if (const auto failure = write (values))
        return failWith (WriteFailure::notWritten, failure.message());

    return favourites;
}

std::error_code SettingsStore::write (const juce::StringPairArray& values)
{
    const auto data = serialise (values);

    if (std::error_code failure; ! replaceFileWithData (file, data.getData(), data.getSize(), failure))
        return failure;

    // Still under the settings lock: nobody else has written since.
    seen = stampOf (file);

    for (const auto& key : values.getAllKeys())
        properties.setValue (key, values[key]);

    properties.changed = false;
    favouritesToRestore = false;
    return {};
}

bool SettingsStore::hasUnwrittenValues() const
{
    return properties.changed || favouritesToRestore;
}

bool SettingsStore::save()
{
    {
        const juce::ScopedLock lock (fileLock);

        if (! hasUnwrittenValues())
            return true;
    }

    return rewrite ([] (juce::StringPairArray&)
                    { return true; })
        .has_value();
}

std::optional<juce::String> SettingsStore::changeFavourites (const std::vector<FavouritesText::Change>& changes, LockWait wait)
{
    // No star to change (an instance that closes, a browser that saves what
    // it never changed) asks only for what the file holds: a read.
    if (changes.empty())
    {
        const juce::ScopedLock lock (fileLock);
        reload();

        if (! hasUnwrittenValues())
            return properties.getValue (favouritesKey);
    }

    return rewrite ([&changes] (juce::StringPairArray& values)
                    {
                        const auto before = values[favouritesKey];
                        values.set (favouritesKey, FavouritesText::change (before, changes));
                        return values[favouritesKey] != before; },
                    changes.empty() ? LockWait::usual : wait);
}

bool SettingsStore::saveFavourites (const juce::String& text)
{
    return rewrite ([&text] (juce::StringPairArray& values)
                    {
                        values.set (favouritesKey, text);
                        return true; })
        .has_value();
}

juce::String SettingsStore::loadFavourites()
{
    const juce::ScopedLock lock (fileLock);
    reload();
    return properties.getValue (favouritesKey);
}

SettingsStore::WriteFailure SettingsStore::getLastWriteFailure() const
{
    const juce::ScopedLock lock (fileLock);
    return lastWriteFailure;
}

std::string SettingsStore::getLastWriteCause() const
{
    const juce::ScopedLock lock (fileLock);
    return lastWriteCause;
}

bool SettingsStore::hasChangedOnDisk()
{
    const juce::ScopedLock lock (fileLock);
    return stampOf (file) != seen;
}
