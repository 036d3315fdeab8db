// The editor opened by a JUCE host on a display where no window manager ever
// ran, as validators and CI open it: an X server of the test's own that
// resets when its last client leaves, so every opening meets a server
// without the atoms a window manager or an earlier client would have made.
// Each opening is a host process of its own (tests/host/opener) that keeps
// Xlib's default error handler: an X error ends it, and the test sees the
// exit code and the error text.

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

namespace
{
constexpr int openings = 20;

class FreshServer
{
public:
    FreshServer()
    {
        juce::ChildProcess start;

        if (start.start (juce::StringArray { VORLEN_TEST_DISPLAY_SCRIPT, "start", folder.getFullPathName() }))
        {
            const auto output = start.readAllProcessOutput();
            const auto number = folder.getChildFile ("display").loadFileAsString().trim();

            if (start.getExitCode() == 0 && number.isNotEmpty())
                name = ":" + number;
            else
                error = output;
        }
        else
        {
            error = "test-display.sh did not start";
        }
    }

    ~FreshServer()
    {
        juce::ChildProcess stop;

        if (stop.start (juce::StringArray { VORLEN_TEST_DISPLAY_SCRIPT, "stop", folder.getFullPathName() }))
            stop.waitForProcessToFinish (30000);

        folder.deleteRecursively();
    }

    juce::String name, error;

private:
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vorlen-fresh-display", {});
};

TEST (EditorWindowFreshServerTest, AJuceHostOpensTheEditorWithoutAnXErrorEveryTime)
{
    FreshServer server;
    ASSERT_TRUE (server.name.isNotEmpty()) << server.error;

    for (int opening = 1; opening <= openings; ++opening)
    {
        // No connection of this process keeps the server from resetting
        // between the openings.
        juce::ChildProcess host;
        ASSERT_TRUE (host.start (juce::StringArray { "env", "-u", "VORLEN_TEST_DISPLAY_FILE", "DISPLAY=" + server.name, VORLEN_EDITOR_OPENER }))
            << "the host did not start";
        const auto output = host.readAllProcessOutput();
        ASSERT_TRUE (host.waitForProcessToFinish (60000)) << "opening " << opening << " did not finish";
        EXPECT_EQ (host.getExitCode(), 0u) << "opening " << opening << " of " << openings << ":\n"
                                           << output;
        EXPECT_FALSE (output.contains ("X Error")) << "opening " << opening << ":\n"
                                                   << output;
    }
}
} // namespace
