/*
 * Writes fuzz bytes into the file of a listed user preset and reads it through the preset
 * manager's paths: three ways of reading categories that must agree, pack information, and then
 * loading. The constructor writes a valid file before it creates the processor, so the preset is
 * listed; each run only rewrites that file. Loading DEFAULT first gives a baseline that a refused
 * file must leave unchanged.
 */
#include "PresetFileTarget.h"

#include "HostStateTarget.h"
#include "InputGuard.h"
#include "PresetFiles.h"

namespace
{
Preset* findPreset (PresetManager& manager, const juce::String& name, Preset::Source source)
{
    // A preset matches only when both name and source match, so a same-named preset from another
    // source is skipped.
    for (auto* preset : manager.getPresets())
        if (preset->name == name && preset->source == source)
            return preset;

    return nullptr;
}

std::vector<float> valuesOf (juce::AudioProcessor& processor)
{
    std::vector<float> values;

    // Normalised values in the processor's parameter order, so two snapshots compare element by
    // element.
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());

    return values;
}
} // namespace

juce::File PresetFileTarget::userPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("KAVRON/KAVRON Vorlen FX/Presets");
}

PresetFileTarget::PresetFileTarget()
    : file (userPresetFolder().getChildFile ("Fuzz.msprs"))
{
    // The preset must be listed before its file turns hostile.
    userPresetFolder().createDirectory();
    file.replaceWithText ("<plist><dict><key>DryWet</key><real>50</real></dict></plist>");
    processor = std::make_unique<VorlenFXProcessor>();
}

void PresetFileTarget::run (const uint8_t* data, size_t size)
{
    if (! replaceFileWithData (file, data, size))
        fail ("cannot write the preset file");

    auto& manager = *processor->getPresetManager();
    auto& parser = manager.getParser();

    // What listing, the category scan and pack folders read.
    const auto text = InputGuard::readXmlFile (file);
    juce::XmlDocument document { text };
    // The categories read from the guard's text are the reference for the other two readers.
    const auto categories = parser.readCategories (&document);

    // The list must show what the full reader reads.
    if (parser.readCategoriesFromText (text) != categories || parser.scanCategories (file.getFullPathName()) != categories)
        fail ("the listed categories differ from the full reader's");

    // The result is unused; the call runs the pack-information reader on the input.
    parser.readPackInfo (&document);

    auto* defaultEntry = findPreset (manager, "DEFAULT", Preset::Source::defaultEntry);
    auto* fuzzed = findPreset (manager, "FUZZ", Preset::Source::user);

    if (defaultEntry == nullptr || fuzzed == nullptr)
        fail ("the presets are no longer listed");

    manager.loadPreset (defaultEntry);
    // Values after DEFAULT, the baseline for a refused file.
    const auto before = valuesOf (*processor);
    const auto loaded = manager.loadPreset (fuzzed);
    HostStateTarget::checkParameters (*processor);

    if (! loaded || manager.getCurrentPreset() != fuzzed)
        fail ("the preset file did not load");

    // DEFAULT was loaded just before: a refused file reads as the defaults.
    if (text.isEmpty() && valuesOf (*processor) != before)
        fail ("a refused preset file set parameters");
}
