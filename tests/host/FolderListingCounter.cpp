#include "FolderListingCounter.h"

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

FolderListingCounter::FolderListingCounter (const std::filesystem::path& folder)
    : descriptor (inotify_init1 (IN_NONBLOCK | IN_CLOEXEC))
{
    if (descriptor < 0)
    {
        error = std::string ("no inotify instance: ") + std::strerror (errno);
        return;
    }

    // Needs the folder's read permission only, not its search permission.
    // The closes are watched too: the kernel merges an event into the one
    // queued just before it when the two are alike, so listings one after
    // the other would read as one; with its close between them, each open
    // stays an event of its own.
    if (inotify_add_watch (descriptor, folder.c_str(), IN_OPEN | IN_CLOSE_NOWRITE | IN_ONLYDIR) < 0)
    {
        error = "cannot watch " + folder.string() + ": " + std::strerror (errno);
        close (descriptor);
        descriptor = -1;
    }
}

FolderListingCounter::~FolderListingCounter()
{
    if (descriptor >= 0)
        close (descriptor);
}

int FolderListingCounter::count() noexcept
{
    if (descriptor >= 0)
        takeQueued();

    return listings;
}

void FolderListingCounter::takeQueued() noexcept
{
    for (;;)
    {
        const auto length = read (descriptor, events, sizeof (events));

        if (length <= 0)
            return;

        for (ssize_t offset = 0; offset + static_cast<ssize_t> (sizeof (inotify_event)) <= length;)
        {
            inotify_event event;
            std::memcpy (&event, events + offset, sizeof (event));
            offset += static_cast<ssize_t> (sizeof (event) + event.len);

            // The folder itself comes without a name; a file opened inside
            // it would come with its own.
            if ((event.mask & IN_OPEN) != 0 && (event.mask & IN_ISDIR) != 0 && event.len == 0)
                ++listings;

            if ((event.mask & IN_Q_OVERFLOW) != 0)
                lost = true;
        }
    }
}
