/*
 * Finds the folders presets live in and creates each missing level. getUserDataFolder starts from
 * the user's Documents folder and getCommonDataFolder from the system-wide data folder; both walk
 * maker, product and the optional sub through descend, which gives an empty File as soon as one
 * level cannot be made. A Documents path that is not valid UTF-8 becomes an empty File before
 * descend sees it, and reportUnavailable writes the stderr line about it under a lock shared by
 * every caller.
 */
#include "PresetFolders.h"

#include "InputGuard.h"
#include "PresetFiles.h"
#include "StderrLine.h"

#include <cstring>
#include <mutex>
#include <string>

namespace
{
const char* const makerFolderName = "KAVRON";
const char* const productFolderName = "KAVRON Vorlen FX";

// Each level is named through fileInFolder and created before the next is named, so an empty
// result means some level failed; levels already created stay on disk.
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

void reportUnavailable (const char* bytes, OutsidePathUse use)
{
    // Once for each path: every instance asks again, and a host's log must
    // not fill with the same line.
    static std::mutex lock;
    // One remembered path for each OutsidePathUse, indexed by its value (userPresets 0, settings
    // 1). Only the last path is kept, so a different path for the same use replaces it and is
    // reported again.
    static std::string reported[2];
    const std::lock_guard<std::mutex> guard (lock);
    auto& last = reported[static_cast<size_t> (use)];

    if (last == bytes)
        return;

    last = bytes;
    const auto* outcome = use == OutsidePathUse::userPresets ? "user presets are unavailable; the factory presets work as usual"
                                                             : "favourites and settings are not stored";
    StderrLine::write ("the path \"" + StderrLine::printable (bytes, StderrLine::NonAscii::escape)
                       + "\" is not valid UTF-8 (a home folder named in another encoding?): " + outcome + ".");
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

    // strlen stops at the first zero byte, which toRawUTF8 puts at the end of the path.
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

    // createDirectory also creates missing parents, so one call covers a whole missing chain.
    return folder.createDirectory().wasOk();
}
