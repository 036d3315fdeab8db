#include "SettingsFileTarget.h"

#include "EscapedName.h"
#include "FavouritesText.h"
#include "PresetFileTarget.h"
#include "PresetFiles.h"
#include "SettingsStore.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>

namespace
{
using Marks = std::set<FavouritesText::Entry>;

FavouritesText::Entry entryOf (const Preset& preset)
{
    return { preset.directory->name, preset.name };
}

Marks favouritesOf (PresetManager& manager)
{
    Marks marked;

    for (auto* preset : manager.getPresets())
        if (manager.isFavourite (preset))
            marked.insert (entryOf (*preset));

    return marked;
}

// The listed presets that entries name.
Marks listedAmong (PresetManager& manager, const std::vector<FavouritesText::Entry>& entries)
{
    const Marks named (entries.begin(), entries.end());
    Marks listed;

    for (auto* preset : manager.getPresets())
        if (named.count (entryOf (*preset)) != 0)
            listed.insert (entryOf (*preset));

    return listed;
}

// The favourites text of the settings file as it is on disk, read apart
// from the store; nothing when the file is no settings file.
std::optional<juce::String> favouritesOnDisk (const juce::File& file)
{
    juce::MemoryBlock bytes;
    juce::StringPairArray values;

    if (! file.loadFileAsData (bytes) || ! SettingsStore::parse (bytes.getData(), bytes.getSize(), values))
        return std::nullopt;

    return values[SettingsStore::favouritesKey];
}

// Whether read holds the first entries of written, in order, and leaves out
// only what the writer had no room for.
bool isWhatTheWriterKeeps (const std::vector<FavouritesText::Entry>& read, const std::vector<FavouritesText::Entry>& written)
{
    if (read.size() > written.size() || ! std::equal (read.begin(), read.end(), written.begin()))
        return false;

    if (read.size() == written.size())
        return true;

    const auto& [directory, name] = written[read.size()];
    const auto nextLine = EscapedName::escape (directory) + "/" + EscapedName::escape (name) + "\n";
    return static_cast<size_t> (FavouritesText::write (read).getNumBytesAsUTF8() + nextLine.getNumBytesAsUTF8()) > FavouritesText::maximumBytes;
}
} // namespace

juce::MemoryBlock SettingsFileTarget::plainSettingsFile (const void* favourites, size_t size)
{
    juce::MemoryOutputStream out;
    out.writeInt (SettingsStore::plainMarker);
    out.writeInt (2);
    out.writeString (SettingsStore::productKey);
    out.writeString (SettingsStore::productName);
    out.writeString (SettingsStore::favouritesKey);
    out.write (favourites, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}

const std::vector<juce::String>& SettingsFileTarget::awkwardPresetNames()
{
    static const std::vector<juce::String> names { "My \"Preset", "\"Quoted\"", "Back\\slash", "Back\\n", "Line\nBreak", "Tab\tStop", "Trailing\\" };
    return names;
}

const std::vector<std::string>& SettingsFileTarget::namesThatAreNoText()
{
    // An encoded surrogate and a sequence above U+10FFFF, as archives and
    // other systems hold them, a Latin-1 letter and a lone lead byte.
    static const std::vector<std::string> names { "Sur\xed\xa0\x80rogate", "Beyond\xf4\x90\x80\x80", "Caf\xe9", "Beyond\xf8" };
    return names;
}

void SettingsFileTarget::addAwkwardUserPresets()
{
    const auto folder = PresetFileTarget::userPresetFolder();
    folder.createDirectory();

    for (const auto& name : awkwardPresetNames())
        folder.getChildFile (name + ".msprs").replaceWithText ("<plist><dict/></plist>");

    // Written by path bytes: no text of the plug-in's holds these names.
    for (const auto& name : namesThatAreNoText())
        std::ofstream (folder.getFullPathName().toStdString() + "/" + name + ".msprs") << "<plist><dict/></plist>";
}

SettingsFileTarget::SettingsFileTarget()
{
    addAwkwardUserPresets();
    processor = std::make_unique<VorlenFXProcessor>();
}

void SettingsFileTarget::corruptWrittenFavourites (std::function<juce::String (const juce::String&)> corruption)
{
    corruptWritten = std::move (corruption);
}

void SettingsFileTarget::run (const uint8_t* data, size_t size)
{
    const auto marker = size >= 4 ? static_cast<int> (juce::ByteOrder::littleEndianInt (data)) : 0;
    const auto marked = marker == SettingsStore::plainMarker || marker == SettingsStore::compressedMarker;
    const auto bytes = marked ? juce::MemoryBlock (data, size) : plainSettingsFile (data, size);
    const auto file = processor->getSettingsStore().getFile();

    if (! replaceFileWithData (file, bytes.getData(), bytes.getSize()))
        fail ("cannot write the settings file");

    juce::StringPairArray values;
    SettingsStore::parse (bytes.getData(), bytes.getSize(), values);

    processor->loadFavourites();
    checkRoundTrip (toggledPreset (data, size));
}

FavouritesText::Entry SettingsFileTarget::toggledPreset (const uint8_t* data, size_t size) const
{
    std::vector<FavouritesText::Entry> awkward;

    for (auto* preset : processor->getPresetManager()->getPresets())
        if (preset->source == Preset::Source::user)
            awkward.push_back (entryOf (*preset));

    if (awkward.empty())
        fail ("the user presets of awkward names are not listed");

    const auto pick = size + (size > 0 ? data[size - 1] : 0u);
    return awkward[pick % awkward.size()];
}

void SettingsFileTarget::checkRoundTrip (const FavouritesText::Entry& toggled)
{
    auto& store = processor->getSettingsStore();
    auto& manager = *processor->getPresetManager();

    // What the file held, every entry (those naming no listed preset too),
    // with the star of one awkward name toggled: the store escapes them all
    // again. A star set goes first, where the writer has room for it.
    auto written = FavouritesText::read (store.loadFavourites());
    const auto wasOn = std::find (written.begin(), written.end(), toggled) != written.end();
    written.erase (std::remove (written.begin(), written.end(), toggled), written.end());

    if (! wasOn)
        written.insert (written.begin(), toggled);

    if (! store.saveFavourites (FavouritesText::write (written)))
        fail ("cannot write the favourites");

    if (corruptWritten != nullptr)
        corruptFile();

    // Read back apart from the store: what was written, as far as the
    // writer had room.
    const auto onDisk = favouritesOnDisk (store.getFile());
    const auto readBack = onDisk.has_value() ? FavouritesText::read (*onDisk) : std::vector<FavouritesText::Entry>();

    if (! onDisk.has_value() || ! isWhatTheWriterKeeps (readBack, written))
        fail ("the favourites read back are not those written");

    // And through the processor: the presets it marks are those named.
    processor->loadFavourites();
    const auto shown = favouritesOf (manager);

    if (shown != listedAmong (manager, readBack) || (shown.count (toggled) != 0) == wasOn)
        fail ("favourites changed when saved and read again");
}

void SettingsFileTarget::corruptFile() const
{
    const auto file = processor->getSettingsStore().getFile();
    juce::MemoryBlock bytes;
    juce::StringPairArray values;

    if (! file.loadFileAsData (bytes) || ! SettingsStore::parse (bytes.getData(), bytes.getSize(), values))
        return;

    values.set (SettingsStore::favouritesKey, corruptWritten (values[SettingsStore::favouritesKey]));
    const auto corrupted = SettingsStore::serialise (values);
    replaceFileWithData (file, corrupted.getData(), corrupted.getSize());
}
