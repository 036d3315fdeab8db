#include "PresetFolders.h"

#include "PresetFiles.h"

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
    return descend (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory), sub);
}

juce::File getCommonDataFolder (const juce::String& sub)
{
    return descend (commonDataRoot(), sub);
}

bool ensureFolderExists (const juce::File& folder)
{
    if (folder == juce::File())
        return false;

    if (folder.exists())
        return true;

    return folder.createDirectory().wasOk();
}
