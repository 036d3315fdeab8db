#pragma once

#include "PackInfo.h"
#include "PresetData.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <vector>

class ParameterList;

// Turns preset property lists into parameter states and back, reads a
// preset's categories (fully, or line by line when laid out as written) and
// reads pack information. Stateless apart from stringKeys, so the category
// scan may call scanCategories from its worker thread.
class PresetParser
{
public:
    PresetParser() = default;
    explicit PresetParser (std::vector<juce::String> keysToCollect);
    virtual ~PresetParser() = default;

    // A copy of defaultState with the document's values written into it.
    // Numbers that are not finite or not numbers keep their default; numbers
    // outside a parameter's range are clamped to it.
    virtual PresetData readPreset (const juce::ValueTree& defaultState,
                                   juce::XmlDocument* document,
                                   ParameterList* parameters);
    // The property list for state: "Categories" first (when there are any),
    // then one key per parameter in ascending id order.
    virtual std::unique_ptr<juce::XmlElement> writePreset (const juce::ValueTree& state,
                                                           ParameterList* parameters,
                                                           const std::vector<juce::String>& categories);
    // Hook for products that store more than parameters.
    virtual void writeExtraEntries (juce::XmlElement& dictionary);
    virtual PackInfo readPackInfo (juce::XmlDocument* document);
    // Hooks around the host state; nothing to do here.
    virtual void writeExtraState (juce::ValueTree& state);
    virtual void readExtraState (const juce::XmlElement& stateXml);

    // The preset's lower-case categories; empty when the document does not
    // parse or carries none.
    std::vector<juce::String> readCategories (juce::XmlDocument* document) const;
    // The same from a preset file's text that InputGuard accepted. A file
    // laid out as writePreset and toFileText lay it out (every factory
    // preset) is read line by line up to the end of its categories, without
    // building a tree, so hundreds of presets are listed quickly while the
    // plug-in is being created; any other text goes to the full reader.
    std::vector<juce::String> readCategoriesFromText (const juce::String& fileText) const;
    // The same from the file at path, for the background scan. Files
    // InputGuard refuses have none.
    std::vector<juce::String> scanCategories (const juce::String& path) const;

    // The file text: XML declaration, CR LF line ends, 2-space indentation.
    static juce::String toFileText (const juce::XmlElement& root);
    // A number as preset files store it: six significant digits at most,
    // shortest general notation.
    static juce::String formatNumber (double value);

    // Keys whose string values readPreset also collects into PresetData::strings.
    std::vector<juce::String> stringKeys;

private:
    void readStringValue (juce::ValueTree& state, const juce::String& key, const juce::String& text, ParameterList* parameters) const;
};
