#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <system_error>

// Every entry below a folder (hidden ones too) by its path relative to the
// folder: a file's contents, a link's target after "-> ", a folder's "/".
// Taken before and after an action, it tells what the action wrote.
using FolderContents = std::map<std::string, std::string>;

inline FolderContents contentsBelow (const std::filesystem::path& root)
{
    FolderContents contents;
    std::error_code error;

    for (std::filesystem::recursive_directory_iterator entry { root, error }, end; ! error && entry != end; entry.increment (error))
    {
        auto& described = contents[std::filesystem::relative (entry->path(), root).string()];

        if (entry->is_symlink())
        {
            described = "-> " + std::filesystem::read_symlink (entry->path()).string();
        }
        else if (entry->is_directory())
        {
            described = "/";
        }
        else
        {
            std::ifstream in (entry->path(), std::ios::binary);
            described.assign (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
        }
    }

    return contents;
}

// The relative paths whose entries were added, removed or changed.
inline std::set<std::string> changedPaths (const FolderContents& before, const FolderContents& after)
{
    std::set<std::string> changed;

    for (const auto& [path, described] : before)
        if (const auto found = after.find (path); found == after.end() || found->second != described)
            changed.insert (path);

    for (const auto& entry : after)
        if (before.count (entry.first) == 0)
            changed.insert (entry.first);

    return changed;
}
