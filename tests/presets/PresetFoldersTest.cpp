/*
 * Checks the preset folder helpers against a temporary home. The user data folder is built level
 * by level on first use, and it comes back as a default File when a file blocks one of its levels.
 * Preset names are screened before they become file names. Lookups prefer the exact spelling over
 * a case-insensitive match. File replacement keeps the old contents when a write fails and reports
 * why through a std::error_code. The TemporaryHomeTest fixture supplies documents(),
 * productFolder() and userPresetFolder() under that home, and a live FailingWrites makes writes
 * fail as on a full disk.
 */
#include "PresetFolders.h"
#include "PresetFiles.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <system_error>

namespace
{
using namespace presets_test;

using PresetFoldersTest = TemporaryHomeTest;

TEST_F (PresetFoldersTest, UserFolderLevelsAreCreatedOnFirstUse)
{
    // Starting with no Documents folder at all shows that the call below creates every missing
    // level, not only the last one.
    ASSERT_FALSE (documents().exists());

    EXPECT_EQ (getUserDataFolder ("Presets"), userPresetFolder());
    EXPECT_TRUE (userPresetFolder().isDirectory());
    // An empty subfolder name yields the product folder itself, the level that holds Presets.
    EXPECT_EQ (getUserDataFolder ({}), productFolder());
}

TEST_F (PresetFoldersTest, FileStandingAtAFolderLevel)
{
    ASSERT_TRUE (productFolder().createDirectory().wasOk());
    // The parent level is a real folder, but a plain file stands where the Presets folder should
    // be.
    ASSERT_TRUE (userPresetFolder().replaceWithText ("not a folder"));

    // Something exists there, so the level counts as present.
    EXPECT_TRUE (ensureFolderExists (userPresetFolder()));
    EXPECT_EQ (getUserDataFolder ("Presets"), userPresetFolder());

    // A file in place of a level that must hold another one makes the
    // whole folder unavailable.
    ASSERT_TRUE (productFolder().deleteRecursively());
    // With a file in place of the maker level, no folder beneath it can be created, so
    // getUserDataFolder gives a default File instead of a path that cannot exist.
    ASSERT_TRUE (documents().getChildFile ("KAVRON").replaceWithText ("not a folder"));
    EXPECT_EQ (getUserDataFolder ("Presets"), juce::File());
    // A default File never counts as an existing folder, so a failed lookup can be passed straight
    // on.
    EXPECT_FALSE (ensureFolderExists (juce::File()));
}

TEST (PresetFiles, NamesThatCannotBecomeSafeFileNamesAreRefused)
{
    // The accepted names cover leading spaces and dashes, an inner single dot, most punctuation,
    // non-ASCII letters and exactly 200 characters.
    const juce::String good[] = {
        "My Preset",
        " Major Octave Down",
        "-Init Pitch",
        "1 to 32",
        "a.b",
        "R&B (dub) [2] {x} 100% #1 @home ~ ' ; , = + !",
        juce::CharPointer_UTF8 ("\xc3\x9c"
                                "ber B\xc3\xa4ss"),
        juce::String::repeatedString ("x", 200),
    };
    // The refused names cover empty or blank names, both path separators, any double dot, a
    // trailing dot or space, a leading dot, the characters Windows reserves, control characters
    // including DEL, and 201 characters, one past the accepted length.
    const juce::String bad[] = {
        "",
        "   ",
        "a/b",
        "a\\b",
        "..",
        "a..b",
        "../escape",
        "x.",
        "x ",
        ".hidden",
        "a<b",
        "a>b",
        "a:b",
        "a\"b",
        "a|b",
        "a?b",
        "a*b",
        "tab\there",
        "line\nbreak",
        "bell\x07",
        "del\x7f",
        juce::String::repeatedString ("x", 201),
    };

    for (const auto& name : good)
        EXPECT_TRUE (isSafePresetName (name)) << name;

    for (const auto& name : bad)
        EXPECT_FALSE (isSafePresetName (name)) << name;
}

TEST_F (PresetFoldersTest, FilesAreFoundIgnoringCaseExactSpellingFirst)
{
    const auto folder = userPresetFolder();
    ASSERT_TRUE (folder.createDirectory().wasOk());
    // Two files differing only in case are both present, so the lookup has two case-insensitive
    // matches to choose from.
    ASSERT_TRUE (folder.getChildFile ("My Preset.msprs").replaceWithText ("a"));
    ASSERT_TRUE (folder.getChildFile ("MY PRESET.msprs").replaceWithText ("b"));
    ASSERT_TRUE (folder.getChildFile ("Folder.msprs").createDirectory().wasOk());

    EXPECT_EQ (findFileIgnoringCase (folder, "My Preset.msprs").getFileName(), "My Preset.msprs");
    EXPECT_EQ (findFileIgnoringCase (folder, "MY PRESET.msprs").getFileName(), "MY PRESET.msprs");
    // No file has this exact spelling, so the case-insensitive match is taken, and here that is
    // the upper-case file.
    EXPECT_EQ (findFileIgnoringCase (folder, "my preset.MSPRS").getFileName(), "MY PRESET.msprs");
    // A directory whose name matches is passed over; only regular files are returned.
    EXPECT_EQ (findFileIgnoringCase (folder, "folder.msprs"), juce::File());
    EXPECT_EQ (findFileIgnoringCase (folder, "missing.msprs"), juce::File());
    // Searching a folder that does not exist yields a default File rather than an error.
    EXPECT_EQ (findFileIgnoringCase (folder.getChildFile ("nowhere"), "My Preset.msprs"), juce::File());
}

TEST_F (PresetFoldersTest, FailedWritesKeepTheOldFile)
{
    const auto target = documents().getChildFile ("Keep.msprs");
    ASSERT_TRUE (documents().createDirectory().wasOk());
    ASSERT_TRUE (target.replaceWithText ("old contents"));

    // The replacement goes through a temporary file, which must be gone afterwards, leaving the
    // target as the folder's only entry.
    EXPECT_TRUE (replaceFileWithText (target, "new contents"));
    EXPECT_EQ (target.loadFileAsString(), "new contents");
    EXPECT_EQ (countEntries (documents()), 1) << "no temporary file is left";

    // The disk fills up while the new contents are written.
    {
        // FailingWrites is scoped so that writes work again before the file is read back.
        const FailingWrites full;
        EXPECT_FALSE (replaceFileWithText (target, "lost contents that do not fit"));
    }
    EXPECT_EQ (target.loadFileAsString(), "new contents");
    EXPECT_EQ (countEntries (documents()), 1);

    // A folder where the target goes: the write cannot finish.
    const auto folderTarget = documents().getChildFile ("Taken.msprs");
    ASSERT_TRUE (folderTarget.getChildFile ("inside").createDirectory().wasOk());
    // A non-empty directory at the target path cannot be replaced; it survives intact, and
    // Keep.msprs and Taken.msprs are the two entries left.
    EXPECT_FALSE (replaceFileWithText (folderTarget, "contents"));
    EXPECT_TRUE (folderTarget.isDirectory());
    EXPECT_EQ (countEntries (documents()), 2);
}

TEST_F (PresetFoldersTest, AFailedWriteTellsWhyAndASucceedingOneClearsIt)
{
    ASSERT_TRUE (documents().createDirectory().wasOk());
    const auto target = documents().getChildFile ("Keep.msprs");
    const auto aFolder = documents().getChildFile ("Taken.msprs");
    ASSERT_TRUE (aFolder.createDirectory().wasOk());
    const auto beneathAFile = documents().getChildFile ("plain").getChildFile ("Keep.msprs");
    ASSERT_TRUE (beneathAFile.getParentDirectory().replaceWithText ("a file, not a folder"));

    struct Case
    {
        const char* name;
        juce::File target;
        bool diskFull;
        std::errc expected;
    };
    const std::string text = "contents longer than a full disk takes";
    // One error_code is reused for every call, so the successful write at the end must reset it
    // rather than keep the last failure.
    std::error_code failure;

    // Each case maps a failure to the std::errc it must report: a full disk gives file_too_large,
    // a directory at the target gives is_a_directory, and a file standing where the parent folder
    // goes gives not_a_directory.
    for (const auto& [name, where, diskFull, expected] : { Case { "a full disk", target, true, std::errc::file_too_large },
                                                           Case { "a folder where the file goes", aFolder, false, std::errc::is_a_directory },
                                                           Case { "a file where its folder goes", beneathAFile, false, std::errc::not_a_directory } })
    {
        SCOPED_TRACE (name);
        // Held in an optional so that only the disk-full case installs FailingWrites, which is
        // destroyed at the end of that iteration.
        std::optional<FailingWrites> full;

        if (diskFull)
            full.emplace();

        EXPECT_FALSE (replaceFileWithData (where, text.data(), text.size(), failure));
        EXPECT_EQ (failure, std::make_error_code (expected)) << failure.message();
    }

    EXPECT_TRUE (replaceFileWithData (target, text.data(), text.size(), failure));
    EXPECT_FALSE (failure) << failure.message();
    EXPECT_EQ (target.loadFileAsString().toStdString(), text);
}
} // namespace
