#pragma once

// How often a folder is listed: every listing opens the folder itself, and
// the kernel (inotify) queues each such open as it happens, whoever makes
// it (this process, a hosted plug-in in it, another process). Looking at
// the folder (stat), changing its mode and opening the files inside it do
// not count. Counts from its construction.
//
//   FolderListingCounter listings { presetFolder };
//   ASSERT_TRUE (listings.isWatching()) << listings.getError();
//   ...                                     // the work that may list it
//   EXPECT_EQ (listings.count(), 1);
//
// An open made in this process is queued before the open returns, so once
// the work is done, count() has it.

#include <filesystem>
#include <string>

class FolderListingCounter
{
public:
    explicit FolderListingCounter (const std::filesystem::path& folder);
    ~FolderListingCounter();

    FolderListingCounter (const FolderListingCounter&) = delete;
    FolderListingCounter& operator= (const FolderListingCounter&) = delete;

    bool isWatching() const noexcept { return descriptor >= 0; }
    const std::string& getError() const noexcept { return error; }

    // The listings so far, with what the kernel queued since the last call.
    // Allocates nothing and takes no lock: a signal handler may call it.
    int count() noexcept;

    // The kernel's queue ran over (thousands of listings not yet counted):
    // the folder was listed at least count() times.
    bool overflowed() const noexcept { return lost; }

private:
    void takeQueued() noexcept;

    int descriptor = -1;
    int listings = 0;
    bool lost = false;
    std::string error;
    alignas (8) char events[4096];
};
