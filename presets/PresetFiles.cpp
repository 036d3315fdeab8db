#include "PresetFiles.h"

#include "InputGuard.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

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

juce::File fileInFolder (const juce::File& folder, const juce::String& name)
{
    if (folder == juce::File() || name.isEmpty() || name == "." || name == "..")
        return {};

    if (name.containsChar ('/') || name.containsChar (juce::File::getSeparatorChar()))
        return {};

    return juce::File::createFileWithoutCheckingPath (juce::File::addTrailingSeparator (folder.getFullPathName()) + name);
}

std::vector<juce::File> listFolder (const juce::File& folder, FolderEntries kind)
{
    std::vector<juce::File> entries;

    if (! folder.isDirectory())
        return entries;

    // The standard iterator gives each name as its bytes, before anything
    // makes text of them, and knows each entry's type from the listing
    // itself; the framework's asks the file system about every file, which
    // adds up over hundreds of presets while the plug-in is being created.
    std::error_code error;
    const std::filesystem::path folderPath { folder.getFullPathName().toStdString() };

    for (std::filesystem::directory_iterator entry { folderPath, error }, end; ! error && entry != end; entry.increment (error))
    {
        const auto bytes = entry->path().filename().native();
        const auto name = InputGuard::toText (bytes.data(), bytes.size());
        std::error_code typeError;
        const auto wanted = kind == FolderEntries::files ? entry->is_regular_file (typeError) : entry->is_directory (typeError);

        if (name.has_value() && ! name->startsWithChar ('.') && wanted && ! typeError)
            entries.push_back (fileInFolder (folder, *name));
    }

    std::sort (entries.begin(), entries.end());
    return entries;
}

juce::File findFileIgnoringCase (const juce::File& folder, const juce::String& fileName)
{
    if (fileName.isEmpty() || ! folder.isDirectory())
        return {};

    const auto exact = fileInFolder (folder, fileName);

    if (exact == juce::File())
        return {};

    if (exact.existsAsFile() && ! exact.isHidden())
        return exact;

    // Sorted: several spellings must resolve the same way every time.
    const auto matches = findFilesIgnoringCase (folder, fileName);
    return matches.empty() ? juce::File() : matches.front();
}

std::vector<juce::File> findFilesIgnoringCase (const juce::File& folder, const juce::String& fileName)
{
    std::vector<juce::File> matches;

    if (fileName.isEmpty())
        return matches;

    for (const auto& file : listFolder (folder, FolderEntries::files))
        if (file.getFileName().equalsIgnoreCase (fileName))
            matches.push_back (file);

    return matches;
}

namespace
{
constexpr int temporaryNameAttempts = 16;

juce::File uniqueTemporaryFileFor (const juce::File& target)
{
    const auto suffix = juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    return fileInFolder (target.getParentDirectory(), "." + target.getFileName() + "." + suffix + ".tmp");
}

// Creates file for writing; fails when anything, a dangling link included,
// already stands at its path.
std::FILE* createExclusively (const juce::File& file)
{
    return std::fopen (file.getFullPathName().toRawUTF8(), "wbx");
}

// Why nothing can replace target: no path, or a folder standing there.
std::error_code refusalOf (const juce::File& target)
{
    if (target == juce::File())
        return std::make_error_code (std::errc::invalid_argument);

    if (target.isDirectory())
        return std::make_error_code (std::errc::is_a_directory);

    return {};
}

// A new temporary file beside target, open for writing, and its name in
// temporary; null, with errno telling why, when none could be made.
std::FILE* createTemporaryFor (const juce::File& target, juce::File& temporary)
{
    std::FILE* out = nullptr;

    for (int attempt = 0; attempt < temporaryNameAttempts && out == nullptr; ++attempt)
    {
        temporary = uniqueTemporaryFileFor (target);
        out = createExclusively (temporary);
    }

    return out;
}

std::error_code lastSystemError()
{
    return { errno, std::generic_category() };
}

// Writes and closes out; the error of the first step that failed (a full
// disk shows at the flush as often as at the write).
std::error_code writeAll (std::FILE* out, const void* data, size_t size)
{
    std::error_code error;

    if (size != 0 && std::fwrite (data, 1, size, out) != size)
        error = lastSystemError();

    if (std::fflush (out) != 0 && ! error)
        error = lastSystemError();

    if (std::fclose (out) != 0 && ! error)
        error = lastSystemError();

    return error;
}
} // namespace

bool replaceFileWithData (const juce::File& target, const void* data, size_t size)
{
    std::error_code failure;
    return replaceFileWithData (target, data, size, failure);
}

bool replaceFileWithData (const juce::File& target, const void* data, size_t size, std::error_code& failure)
{
    failure = refusalOf (target);

    if (failure)
        return false;

    juce::File temporary;
    auto* out = createTemporaryFor (target, temporary);

    if (out == nullptr)
    {
        failure = lastSystemError();
        return false;
    }

    failure = writeAll (out, data, size);

    if (! failure)
        std::filesystem::rename (temporary.getFullPathName().toStdString(), target.getFullPathName().toStdString(), failure);

    if (! failure)
        return true;

    std::error_code ignored;
    std::filesystem::remove (temporary.getFullPathName().toStdString(), ignored);
    return false;
}

bool replaceFileWithText (const juce::File& target, const juce::String& text)
{
    return replaceFileWithData (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
