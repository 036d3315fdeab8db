#include "FavouritesText.h"

#include <algorithm>
#include <string>

// Both directions work on the UTF-8 bytes: the characters that matter are
// ASCII, and a byte string grows without copying itself over again, so a
// large text from a file costs one pass.

juce::String FavouritesText::escape (const juce::String& name)
{
    std::string result;

    for (auto* byte = name.toRawUTF8(); *byte != 0; ++byte)
    {
        if (*byte == '\\' || *byte == '/')
            result.push_back ('\\');

        result.push_back (*byte == '\n' ? '\\' : *byte);

        if (*byte == '\n')
            result.push_back ('n');
    }

    return juce::String::fromUTF8 (result.data(), static_cast<int> (result.size()));
}

juce::String FavouritesText::write (const std::vector<Entry>& entries)
{
    juce::String text;

    for (const auto& [directory, name] : entries)
        text << escape (directory) << "/" << escape (name) << "\n";

    return text;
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
            if (slashes == 1)
                entries.emplace_back (juce::String::fromUTF8 (parts[0].data(), static_cast<int> (parts[0].size())),
                                      juce::String::fromUTF8 (parts[1].data(), static_cast<int> (parts[1].size())));

            if (current == 0)
                return entries;

            parts[0].clear();
            parts[1].clear();
            slashes = 0;
            continue;
        }

        const auto next = byte[1];
        auto& part = parts[std::min (slashes, 1)];

        if (current == '/')
        {
            ++slashes;
        }
        else if (current == '\\' && (next == '\\' || next == '/' || next == 'n'))
        {
            part.push_back (next == 'n' ? '\n' : next);
            ++byte;
        }
        else
        {
            part.push_back (current);
        }
    }
}
