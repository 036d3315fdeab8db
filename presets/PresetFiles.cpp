#include "PresetFiles.h"

#include <algorithm>

namespace
{
// Leaves room for the extension and the temporary file's additions
// inside the common 255-byte limit of a file name.
constexpr size_t maximumNameBytes = 200;

// Path separators, and what common file systems refuse in a name.
const juce::String refusedCharacters { "/\\<>:\"|?*" };
} // namespace

bool isSafePresetName (const juce::String& name)
{
    if (name.trim().isEmpty() || name.getNumBytesAsUTF8() > maximumNameBytes)
        return false;

    if (name.startsWithChar ('.') || name.endsWithChar ('.') || name.endsWithChar (' ') || name.contains (".."))
        return false;

    for (auto character : name)
    {
        if (character < 0x20 || character == 0x7f)
            return false;

        if (refusedCharacters.containsChar (character))
            return false;
    }

    return true;
}

juce::File findFileIgnoringCase (const juce::File& folder, const juce::String& fileName)
{
    if (fileName.isEmpty() || ! folder.isDirectory())
        return {};

    const auto exact = folder.getChildFile (fileName);

    if (exact.existsAsFile() && ! exact.isHidden())
        return exact;

    std::vector<juce::File> matches;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles | juce::File::ignoreHiddenFiles))
        if (entry.getFile().getFileName().equalsIgnoreCase (fileName))
            matches.push_back (entry.getFile());

    if (matches.empty())
        return {};

    // Directory order is arbitrary; several spellings must resolve the same
    // way every time.
    return *std::min_element (matches.begin(), matches.end(), [] (const juce::File& a, const juce::File& b)
                              { return a.getFullPathName() < b.getFullPathName(); });
}

juce::File getTemporaryFileFor (const juce::File& target)
{
    return target.getSiblingFile ("." + target.getFileName() + ".tmp");
}

bool replaceFileWithText (const juce::File& target, const juce::String& text)
{
    const auto temporary = getTemporaryFileFor (target);

    if (temporary.exists() && ! temporary.deleteFile())
        return false;

    {
        juce::FileOutputStream out (temporary);

        if (! out.openedOk())
            return false;

        const auto written = out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.flush();

        if (! written || out.getStatus().failed())
        {
            temporary.deleteFile();
            return false;
        }
    }

    if (temporary.replaceFileIn (target))
        return true;

    temporary.deleteFile();
    return false;
}
