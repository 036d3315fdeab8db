#include "PresetParser.h"

#include "InputGuard.h"
#include "ParameterList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace
{
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };
const juce::String categoriesKey { "Categories" };

// The element holding the key/value pairs, or null when the document
// does not parse or its root is empty.
std::unique_ptr<juce::XmlElement> parseRoot (juce::XmlDocument* document)
{
    if (document == nullptr)
        return {};

    auto root = document->getDocumentElement();

    if (root == nullptr || root->getFirstChildElement() == nullptr)
        return {};

    return root;
}

// The lower-case texts of the first array under the categories key.
std::vector<juce::String> categoriesOf (const juce::XmlElement& root)
{
    std::vector<juce::String> result;
    juce::String key;

    for (auto* element : root.getFirstChildElement()->getChildIterator())
    {
        if (element->hasTagName ("key"))
        {
            key = element->getAllSubText();
        }
        else if (element->hasTagName ("array") && key == categoriesKey)
        {
            for (auto* item : element->getChildIterator())
            {
                const auto text = item->getAllSubText();

                if (text.isNotEmpty())
                    result.push_back (text.toLowerCase());
            }

            break;
        }
    }

    return result;
}

Parameter* findParameter (ParameterList* parameters, const juce::String& key)
{
    return parameters == nullptr ? nullptr : parameters->findParameter (key.toStdString());
}

double clampToRange (const Parameter& parameter, double value)
{
    return juce::jlimit (static_cast<double> (parameter.minimum), static_cast<double> (parameter.maximum), value);
}

bool hasLinks (const Parameter* parameter)
{
    return parameter != nullptr && parameter->links != nullptr && ! parameter->links->empty();
}

// Text-stored values are indices; walking the range stays bounded even
// for a parameter declared with a huge one.
constexpr int maximumTextIndices = 65536;

// The character a reference at the start of text stands for (the five
// predefined entities and numeric references, as the framework's reader
// takes them from the guard's checked text), and its length; 0 when it is
// none of those.
size_t decodeReference (std::string_view text, juce::juce_wchar& character)
{
    static constexpr std::pair<std::string_view, char> named[] { { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' }, { "&quot;", '"' }, { "&apos;", '\'' } };

    for (const auto& [entity, replacement] : named)
    {
        if (text.substr (0, entity.size()) == entity)
        {
            character = replacement;
            return entity.size();
        }
    }

    const auto hex = text.substr (0, 3) == "&#x";
    const auto digitsAt = hex ? 3u : 2u;
    const auto end = text.find (';');

    if (text.substr (0, 2) != "&#" || end == std::string_view::npos || end <= digitsAt)
        return 0;

    uint32_t code = 0;
    const auto parsed = std::from_chars (text.data() + digitsAt, text.data() + end, code, hex ? 16 : 10);

    if (parsed.ec != std::errc() || parsed.ptr != text.data() + end || code == 0 || code > 0x10ffff)
        return 0;

    character = static_cast<juce::juce_wchar> (code);
    return end + 1;
}

// The text of an element's content as the framework's reader gives it, for
// content that is plain text with references; nothing for content holding
// markup or carriage returns (which the reader treats in ways of its own).
std::optional<juce::String> decodeContent (std::string_view content)
{
    if (content.find_first_of ("<\r") != std::string_view::npos)
        return std::nullopt;

    juce::String result;
    size_t plainStart = 0;

    for (size_t i = 0; i < content.size();)
    {
        if (content[i] != '&')
        {
            ++i;
            continue;
        }

        juce::juce_wchar character = 0;
        const auto length = decodeReference (content.substr (i), character);

        if (length == 0)
            return std::nullopt;

        const auto plain = InputGuard::toText (content.data() + plainStart, i - plainStart);

        if (! plain.has_value())
            return std::nullopt;

        result += *plain;
        result += juce::String::charToString (character);
        i += length;
        plainStart = i;
    }

    // Content that is not UTF-8 is no text: refused like markup.
    const auto plain = InputGuard::toText (content.data() + plainStart, content.size() - plainStart);

    if (! plain.has_value())
        return std::nullopt;

    return result + *plain;
}

// The lines of a file as the plug-in writes it: CR LF ends, leading spaces.
class PlainLines
{
public:
    explicit PlainLines (std::string_view textToRead)
        : text (textToRead)
    {
    }

    // The next line without its end and indentation; nothing after the last.
    std::optional<std::string_view> next()
    {
        if (position >= text.size())
            return std::nullopt;

        const auto end = std::min (text.find ('\n', position), text.size());
        auto line = text.substr (position, end - position);
        position = end + 1;

        if (! line.empty() && line.back() == '\r')
            line.remove_suffix (1);

        line.remove_prefix (std::min (line.find_first_not_of (' '), line.size()));
        return line;
    }

private:
    std::string_view text;
    size_t position = 0;
};

struct PlainElement
{
    std::string_view tag;
    juce::String text;
};

// A line that is one element of a tag of letters holding plain text, as in
// "<key>DryWet</key>", with its text as the framework's reader gives it.
std::optional<PlainElement> plainElement (std::string_view line)
{
    const auto tagEnd = line.find ('>');

    if (line.size() < 2 || line[0] != '<' || tagEnd == std::string_view::npos || tagEnd == 1)
        return std::nullopt;

    const auto tag = line.substr (1, tagEnd - 1);

    if (! std::all_of (tag.begin(), tag.end(), [] (char c)
                       { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }))
        return std::nullopt;

    const auto closing = "</" + std::string (tag) + ">";
    const auto contentStart = tagEnd + 1;

    if (line.size() < contentStart + closing.size() || line.substr (line.size() - closing.size()) != closing)
        return std::nullopt;

    const auto text = decodeContent (line.substr (contentStart, line.size() - closing.size() - contentStart));

    if (! text.has_value())
        return std::nullopt;

    return PlainElement { tag, *text };
}

// The categories of a preset file laid out exactly as writePreset and
// toFileText lay it out (the factory presets are too): the declaration,
// the property list, one key or value element a line, the categories'
// strings one a line in their array. Nothing when the text is laid out in
// any other way, even one the framework's reader reads alike: what it reads
// then is for the reader to say.
std::optional<std::vector<juce::String>> scanPlainLayout (std::string_view text)
{
    PlainLines lines { text };
    auto line = lines.next();

    if (line == std::string_view ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
        while ((line = lines.next()) == std::string_view())
            ;

    if (line != std::string_view ("<plist version=\"1.0\">") || lines.next() != std::string_view ("<dict>"))
        return std::nullopt;

    for (line = lines.next(); line.has_value() && *line != "</dict>"; line = lines.next())
    {
        const auto element = plainElement (*line);

        if (! element.has_value() || (element->tag != "key" && element->tag != "string" && element->tag != "real" && element->tag != "integer"))
            return std::nullopt;

        if (element->tag != "key" || element->text != categoriesKey)
            continue;

        line = lines.next();

        if (line == std::string_view ("<array/>"))
            return std::vector<juce::String>();

        if (line != std::string_view ("<array>"))
            return std::nullopt;

        std::vector<juce::String> result;

        for (line = lines.next(); line.has_value() && *line != "</array>"; line = lines.next())
        {
            const auto item = plainElement (*line);

            if (! item.has_value() || item->tag != "string")
                return std::nullopt;

            // The reader drops text that is only blanks, so the element
            // reads empty and names no category.
            if (item->text.containsNonWhitespaceChars())
                result.push_back (item->text.toLowerCase());
        }

        return line.has_value() ? std::optional<std::vector<juce::String>> (std::move (result)) : std::nullopt;
    }

    return line.has_value() ? std::optional<std::vector<juce::String>> (std::vector<juce::String>()) : std::nullopt;
}
} // namespace

PresetParser::PresetParser (std::vector<juce::String> keysToCollect)
    : stringKeys (std::move (keysToCollect))
{
}

PresetData PresetParser::readPreset (const juce::ValueTree& defaultState,
                                     juce::XmlDocument* document,
                                     ParameterList* parameters)
{
    PresetData data;
    data.state = defaultState.createCopy();

    const auto root = parseRoot (document);

    if (root == nullptr)
        return data;

    juce::String key;

    for (auto* element : root->getFirstChildElement()->getChildIterator())
    {
        if (element->hasTagName ("key"))
        {
            key = element->getAllSubText();
        }
        else if (element->hasTagName ("real") || element->hasTagName ("integer"))
        {
            auto child = data.state.getChildWithProperty (idProperty, key);
            double value = 0.0;

            // A value that is not a finite number keeps the default: it must
            // never reach the kernel.
            if (! child.isValid() || ! InputGuard::parseFiniteNumber (element->getAllSubText(), value))
                continue;

            if (auto* parameter = findParameter (parameters, key))
                value = clampToRange (*parameter, value);

            child.setProperty (valueProperty, value, nullptr);
        }
        else if (element->hasTagName ("string"))
        {
            const auto text = element->getAllSubText();

            if (text.isEmpty())
                continue;

            if (std::find (stringKeys.begin(), stringKeys.end(), key) != stringKeys.end())
                data.strings[key] = text;

            readStringValue (data.state, key, text, parameters);
        }
    }

    return data;
}

void PresetParser::readStringValue (juce::ValueTree& state, const juce::String& key, const juce::String& text, ParameterList* parameters) const
{
    auto* parameter = findParameter (parameters, key);

    if (parameter == nullptr)
        return;

    auto child = state.getChildWithProperty (idProperty, key);

    if (! child.isValid())
        return;

    const auto wanted = text.toStdString();

    if (hasLinks (parameter))
    {
        const auto& links = *parameter->links;

        for (size_t i = 0; i < links.size(); ++i)
        {
            if (links[i].id == wanted)
            {
                child.setProperty (valueProperty, static_cast<double> (i), nullptr);
                return;
            }
        }

        return;
    }

    if (! parameter->hasFlag (ParameterFlags::StoredAsText))
        return;

    double value = clampToRange (*parameter, 0.0);
    const auto first = static_cast<int> (parameter->minimum);

    for (int i = first; static_cast<float> (i) <= parameter->maximum && i - first < maximumTextIndices; ++i)
    {
        if (parameter->valueToText (static_cast<float> (i)) == wanted)
        {
            value = static_cast<double> (i);
            break;
        }
    }

    child.setProperty (valueProperty, value, nullptr);
}

std::unique_ptr<juce::XmlElement> PresetParser::writePreset (const juce::ValueTree& state,
                                                             ParameterList* parameters,
                                                             const std::vector<juce::String>& categories)
{
    auto root = std::make_unique<juce::XmlElement> ("plist");
    root->setAttribute ("version", "1.0");
    auto* dictionary = root->createNewChildElement ("dict");

    if (! categories.empty())
    {
        dictionary->createNewChildElement ("key")->addTextElement (categoriesKey);
        auto* array = dictionary->createNewChildElement ("array");

        for (const auto& category : categories)
            array->createNewChildElement ("string")->addTextElement (category.toLowerCase());
    }

    writeExtraEntries (*dictionary);

    // Files list the parameters in ascending id order whatever order the
    // state keeps them in, so every writer produces the same layout.
    std::vector<juce::ValueTree> children;

    for (const auto& child : state)
        children.push_back (child);

    std::stable_sort (children.begin(), children.end(), [] (const juce::ValueTree& a, const juce::ValueTree& b)
                      { return a.getProperty (idProperty).toString() < b.getProperty (idProperty).toString(); });

    for (const auto& child : children)
    {
        const auto key = child.getProperty (idProperty).toString();
        auto value = static_cast<double> (child.getProperty (valueProperty));
        auto* parameter = findParameter (parameters, key);

        if (! std::isfinite (value))
        {
            if (parameter == nullptr)
                continue;

            value = parameter->defaultValue;
        }

        juce::String valueTag = "real";
        juce::String valueText;

        if (hasLinks (parameter) && value >= 0.0 && value < static_cast<double> (parameter->links->size()))
        {
            valueTag = "string";
            valueText = (*parameter->links)[static_cast<size_t> (value)].id;
        }
        else if (parameter != nullptr && ! hasLinks (parameter) && parameter->hasFlag (ParameterFlags::StoredAsText))
        {
            valueTag = "string";
            const auto index = static_cast<int> (clampToRange (*parameter, value));
            valueText = parameter->valueToText (static_cast<float> (index));
        }
        else
        {
            valueText = formatNumber (value);
        }

        dictionary->createNewChildElement ("key")->addTextElement (key);
        // A text element even when empty, so an empty value reads
        // "<string></string>" rather than a self-closing tag.
        dictionary->createNewChildElement (valueTag)->addTextElement (valueText);
    }

    return root;
}

void PresetParser::writeExtraEntries (juce::XmlElement&) {}

PackInfo PresetParser::readPackInfo (juce::XmlDocument* document)
{
    PackInfo info;
    info.type = PresetDirectoryType::pack;

    const auto root = parseRoot (document);

    if (root == nullptr)
        return info;

    juce::String key;
    bool desktopDescriptionApplied = false;

    for (auto* element : root->getFirstChildElement()->getChildIterator())
    {
        if (element->hasTagName ("key"))
        {
            key = element->getAllSubText();
            continue;
        }

        if (! element->hasTagName ("string"))
            continue;

        const auto text = element->getAllSubText();

        if (key == "PackName")
        {
            info.packName = text;
        }
        else if (key == "PackDescription_desktop")
        {
            info.packDescription = text;
            desktopDescriptionApplied = true;
        }
        else if (key == "PackDescription")
        {
            if (! desktopDescriptionApplied)
                info.packDescription = text;
        }
        else if (key == "WebURL")
        {
            info.webUrl = juce::URL (text);
        }
    }

    return info;
}

void PresetParser::writeExtraState (juce::ValueTree&) {}

void PresetParser::readExtraState (const juce::XmlElement&) {}

std::vector<juce::String> PresetParser::readCategories (juce::XmlDocument* document) const
{
    const auto root = parseRoot (document);
    return root != nullptr ? categoriesOf (*root) : std::vector<juce::String>();
}

std::vector<juce::String> PresetParser::readCategoriesFromText (const juce::String& fileText) const
{
    if (auto scanned = scanPlainLayout ({ fileText.toRawUTF8(), fileText.getNumBytesAsUTF8() }))
        return std::move (*scanned);

    juce::XmlDocument whole { fileText };
    return readCategories (&whole);
}

std::vector<juce::String> PresetParser::scanCategories (const juce::String& path) const
{
    if (path.isEmpty())
        return {};

    // The same guarded read as every other: a file that would not load
    // shows no categories either.
    return readCategoriesFromText (InputGuard::readXmlFile (juce::File (path)));
}

juce::String PresetParser::toFileText (const juce::XmlElement& root)
{
    // The framework's default format is exactly the file layout: the
    // declaration and an empty line, CR LF, 2-space indentation, and every
    // character outside printable ASCII written as a character reference.
    return root.toString();
}

juce::String PresetParser::formatNumber (double value)
{
    char buffer[48];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), static_cast<float> (value), std::chars_format::general, 6);
    return juce::String (buffer, static_cast<size_t> (result.ptr - buffer));
}
