#include "SettingsFileTarget.h"

#include "PresetFileTarget.h"
#include "PresetFiles.h"
#include "SettingsStore.h"

#include <fstream>
#include <set>

namespace
{
std::set<std::pair<juce::String, juce::String>> favouritesOf (PresetManager& manager)
{
    std::set<std::pair<juce::String, juce::String>> marked;

    for (auto* preset : manager.getPresets())
        if (manager.isFavourite (preset))
            marked.emplace (preset->directory->name, preset->name);

    return marked;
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

    auto& manager = *processor->getPresetManager();
    processor->loadFavourites();
    const auto loaded = favouritesOf (manager);

    manager.saveFavourites();
    processor->loadFavourites();

    if (favouritesOf (manager) != loaded)
        fail ("favourites changed when saved and read again");
}
