#include "FavouritesText.h"

#include "EscapedName.h"

#include <algorithm>
#include <string>
#include <utility>

// Both directions work on the UTF-8 bytes: a byte string grows without
// copying itself over again, so a large text from a file costs one pass.

juce::String FavouritesText::write (const std::vector<Entry>& entries)
{
    std::string text;

    for (const auto& [directory, name] : entries)
    {
        const auto line = EscapedName::escape (directory) + "/" + EscapedName::escape (name) + "\n";
        const auto length = line.getNumBytesAsUTF8();

        // A text the reader refuses would lose every favourite, not only
        // the last ones.
        if (text.size() + length > maximumBytes)
            break;

        text.append (line.toRawUTF8(), length);
    }

    // Valid UTF-8: each line is escaped text.
    return InputGuard::toText (text.data(), text.size()).value_or (juce::String());
}

std::vector<FavouritesText::Entry> FavouritesText::read (const juce::String& text)
{
    std::vector<Entry> entries;
    std::string parts[2];
    int slashes = 0;

    for (auto* byte = text.toRawUTF8();; ++byte)
    {
        const auto current = *byte;

        if (current == 0 || current == '\n')
        {
            // An entry whose escapes spell bytes that are not UTF-8 is
            // dropped: listing leaves out files with such names, so it
            // could mark no preset.
            auto directory = InputGuard::toText (parts[0].data(), parts[0].size());
            auto name = InputGuard::toText (parts[1].data(), parts[1].size());

            if (slashes == 1 && directory.has_value() && name.has_value())
                entries.emplace_back (std::move (*directory), std::move (*name));

            if (current == 0)
                return entries;

            parts[0].clear();
            parts[1].clear();
            slashes = 0;
            continue;
        }

        auto& part = parts[std::min (slashes, 1)];
        char escaped = 0;

        if (const auto length = EscapedName::readEscape (byte, escaped); length > 0)
        {
            part.push_back (escaped);
            byte += length - 1;
        }
        else if (current == '/')
        {
            ++slashes;
        }
        else
        {
            part.push_back (current);
        }
    }
}

juce::String FavouritesText::change (const juce::String& text, const std::vector<Change>& changes)
{
    auto entries = read (text);

    for (const auto& [entry, on] : changes)
    {
        const auto found = std::find (entries.begin(), entries.end(), entry);

        if (on && found == entries.end())
            entries.push_back (entry);
        else if (! on)
            entries.erase (std::remove (entries.begin(), entries.end(), entry), entries.end());
    }

    return write (entries);
}

juce::String FavouritesText::unite (const juce::String& text, const juce::String& other)
{
    std::vector<Change> additions;

    for (auto& entry : read (other))
        additions.push_back ({ std::move (entry), true });

    return change (text, additions);
}
