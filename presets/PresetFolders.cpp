#include "PresetFolders.h"

#include "InputGuard.h"
#include "PresetFiles.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace
{
const char* const makerFolderName = "KAVRON";
const char* const productFolderName = "KAVRON Vorlen FX";

juce::File descend (juce::File folder, const juce::String& sub)
{
    if (folder == juce::File())
        return {};

    juce::StringArray levels { makerFolderName, productFolderName };

    if (sub.isNotEmpty())
        levels.add (sub);

    for (const auto& level : levels)
    {
        folder = fileInFolder (folder, level);

        if (! ensureFolderExists (folder))
            return {};
    }

    return folder;
}

// The path's bytes as a line can show them: printable ASCII as it is,
// anything else as \x and two hex digits.
std::string printable (const char* bytes)
{
    std::string text;

    for (const auto* p = bytes; *p != 0; ++p)
    {
        const auto byte = static_cast<unsigned char> (*p);

        if (byte >= 0x20 && byte < 0x7f && byte != '\\')
        {
            text += static_cast<char> (byte);
        }
        else
        {
            char escaped[5];
            std::snprintf (escaped, sizeof (escaped), "\\x%02x", byte);
            text += escaped;
        }
    }

    return text;
}

void reportUnavailable (const char* bytes, OutsidePathUse use)
{
    // Once for each path: every instance asks again, and a host's log must
    // not fill with the same line.
    static std::mutex lock;
    static std::string reported[2];
    const std::lock_guard<std::mutex> guard (lock);
    auto& last = reported[static_cast<size_t> (use)];

    if (last == bytes)
        return;

    last = bytes;
    const auto* outcome = use == OutsidePathUse::userPresets ? "user presets are unavailable; the factory presets work as usual"
                                                             : "favourites and settings are not stored";
    std::fprintf (stderr, "KAVRON Vorlen FX: the path \"%s\" is not valid UTF-8 (a home folder named in another encoding?): %s.\n", printable (bytes).c_str(), outcome);
    std::fflush (stderr);
}

juce::File commonDataRoot()
{
#if JUCE_WINDOWS
    return juce::File ("C:/ProgramData");
#else
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
#endif
}
} // namespace

juce::File getUserDataFolder (const juce::String& sub)
{
    // No Documents folder means no user folder at all, rather than one
    // relative to wherever the host happens to run.
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    return descend (outsidePathIfUtf8 (documents, OutsidePathUse::userPresets), sub);
}

juce::File getCommonDataFolder (const juce::String& sub)
{
    return descend (commonDataRoot(), sub);
}

juce::File outsidePathIfUtf8 (const juce::File& path, OutsidePathUse use)
{
    const auto* bytes = path.getFullPathName().toRawUTF8();

    if (InputGuard::isValidText (bytes, std::strlen (bytes)))
        return path;

    reportUnavailable (bytes, use);
    return {};
}

bool ensureFolderExists (const juce::File& folder)
{
    if (folder == juce::File())
        return false;

    if (folder.exists())
        return true;

    return folder.createDirectory().wasOk();
}
