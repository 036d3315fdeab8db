#include "TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// The home folder a test process made for itself (TemporaryHome.h) goes
// once every test has passed; after a failure it stays, with what the
// failing test left there (a screenshot its message names). A home shared
// with the test that started this process is that test's.
void removeTemporaryHome()
{
    if (std::getenv (sharedHomeVariable) != nullptr)
        return;

    const auto* home = std::getenv ("HOME");
    const std::string prefix = "/tmp/vorlen-test-home-";

    if (home != nullptr && std::string (home).rfind (prefix, 0) == 0 && std::string (home).size() > prefix.size())
    {
        std::error_code ignored;
        std::filesystem::remove_all (home, ignored);
    }
}
} // namespace

// JUCE objects need the framework's message manager and singletons alive for
// the whole run.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    if (result == 0)
        removeTemporaryHome();

    return result;
}
