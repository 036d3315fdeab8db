#pragma once

#include <cstdlib>
#include <string>

// The plug-in keeps per-user settings below the home folder. A test process
// calls this before anything reads the home folder (a static initialiser is
// early enough), so tests never touch the real user's settings and always
// start without any. Returns the new home folder. A process that a test
// starts to share its settings takes the home that sharedHomeVariable
// names instead, and leaves it to the test.
inline constexpr const char* sharedHomeVariable = "VORLEN_TEST_SHARED_HOME";

inline std::string useTemporaryHome()
{
    static const std::string home = []
    {
        if (const char* shared = std::getenv (sharedHomeVariable); shared != nullptr && *shared != 0)
        {
            setenv ("HOME", shared, 1);
            return std::string (shared);
        }

        char pattern[] = "/tmp/vorlen-test-home-XXXXXX";
        const char* folder = mkdtemp (pattern);
        const std::string path = folder != nullptr ? folder : "/tmp";
        setenv ("HOME", path.c_str(), 1);
        return path;
    }();
    return home;
}
