// The editor of the built bundle in a real top-level window, hosted the way
// a VST3 host shows it: the host's window on the desktop, the plug-in's view
// embedded in it. The window opens at the size for its screen, resizes only
// within its limits and aspect ratio, reopens at its last size, and survives
// being opened and closed while the audio thread plays.
//
// Needs an X display: CTest runs these under the Xvfb its fixture starts.

#include "ContactSheetFile.h"
#include "EditorSpots.h"
#include "Eventually.h"
#include "HostedPlugin.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace juce
{
// Sizes in failure messages as "x y width height".
inline void PrintTo (const Rectangle<int>& rectangle, std::ostream* out)
{
    *out << rectangle.toString();
}
} // namespace juce

namespace
{
using EditorSpots::baseHeight;
using EditorSpots::baseWidth;
const juce::Rectangle<int> smallest { EditorSpots::smallestWidth, EditorSpots::smallestHeight };
const juce::Rectangle<int> largest { EditorSpots::largestWidth, EditorSpots::largestHeight };

using Window = std::unique_ptr<juce::AudioProcessorEditor>;

juce::Rectangle<int> sizeOf (const juce::Component& component)
{
    return component.getLocalBounds();
}

// The size a first window opens at on a screen whose user area is
// screenWidth wide: the base size, narrowed to 80% of a smaller screen with
// the height following the base aspect ratio.
juce::Rectangle<int> openingSizeFor (int screenWidth)
{
    const auto width = std::min (float (baseWidth), 0.8f * float (screenWidth));
    const auto height = width * float (baseHeight) / float (baseWidth);
    return { int (width), int (height) };
}

int mainScreenWidth()
{
    const auto* screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return screen != nullptr ? screen->userArea.getWidth() : 0;
}

// Plays a sine through the plug-in on a thread of its own, in blocks of 512
// samples at about the pace of a real device, until stopped.
class AudioThread
{
public:
    explicit AudioThread (HostedPlugin& pluginToPlay)
        : plugin (pluginToPlay)
        , thread ([this]
                  { run(); })
    {
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;

        if (thread.joinable())
            thread.join();
    }

    int getBlockCount() const { return blocks.load(); }
    bool allFinite() const { return finite.load(); }

private:
    void run()
    {
        const auto sine = HostedPlugin::makeSine (220.0, plugin.getSampleRate(), 512, 2);
        juce::AudioBuffer<float> block (2, 512);

        while (running)
        {
            block.makeCopyOf (sine, true);
            plugin.processBlock (block);

            if (! HostedPlugin::isFinite (block))
                finite = false;

            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    HostedPlugin& plugin;
    std::atomic<bool> running { true };
    std::atomic<bool> finite { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

class EditorWindowHostTest : public testing::Test
{
protected:
    // Before the first plug-in is loaded: loading it may open the
    // framework's connection to the display already.
    static void SetUpTestSuite()
    {
        display = TestDisplay::connect (displayError);
    }

    void SetUp() override
    {
        ASSERT_NE (display, nullptr) << displayError;
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    }

    // The host's window for the plug-in's editor on the desktop, shown, with
    // the plug-in's view attached and drawn into it.
    Window open()
    {
        Window window (plugin->createEditorIfNeeded());

        if (window != nullptr)
            show (*window);

        return window;
    }

    void show (juce::AudioProcessorEditor& window)
    {
        // The host's window attaches the plug-in's view when it becomes
        // visible on the desktop.
        window.setVisible (false);
        window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setTopLeftPosition (40, 40);
        window.setVisible (true);
        EXPECT_TRUE (pumpUntil ([&]
                                { return embeddedSize (window) == sizeOf (window); }))
            << "the plug-in's view did not take the window's size " << sizeOf (window).toString()
            << " (it has " << embeddedSize (window).toString() << ")";
    }

    // The size of the plug-in's own X window inside the host's window.
    juce::Rectangle<int> embeddedSize (const juce::Component& window) const
    {
        return display->innermostWindowAt (window.getScreenBounds().getCentre());
    }

    // Asks for a size as a host does when the user drags the window's
    // corner; returns the size the window ends up with.
    juce::Rectangle<int> resize (juce::AudioProcessorEditor& window, int width, int height)
    {
        window.setSize (width, height);
        EXPECT_TRUE (pumpUntil ([&]
                                { return embeddedSize (window) == sizeOf (window); }))
            << "after asking for " << width << " x " << height << " the plug-in's view has "
            << embeddedSize (window).toString() << ", the window " << sizeOf (window).toString();
        return sizeOf (window);
    }

    // The share of the window's pixels in colour.
    double shareOf (const juce::Component& window, juce::Colour colour) const
    {
        return display->colourShare (window.getScreenBounds(), colour);
    }

    // Whether the screen shows the editor's drawing over the whole window:
    // its background colour in places, and hardly any of the black that
    // the host's window shows where the plug-in drew nothing.
    testing::AssertionResult showsTheEditor (const juce::Component& window) const
    {
        const auto background = shareOf (window, editorBackground);
        const auto black = shareOf (window, hostBlack);

        if (background > 0.05 && black < 0.01)
            return testing::AssertionSuccess();

        return testing::AssertionFailure() << "the editor's background fills " << background * 100.0
                                           << "% of the window, the host's black " << black * 100.0 << "%";
    }

    // Waits until the window shows the editor's drawing, then says whether
    // it does (with the shares of colour when not).
    testing::AssertionResult drawsTheEditor (const juce::Component& window) const
    {
        pumpUntil ([&]
                   { return showsTheEditor (window) && embeddedSize (window) == sizeOf (window); });

        if (embeddedSize (window) != sizeOf (window))
            return testing::AssertionFailure() << "the plug-in's view has " << embeddedSize (window).toString()
                                               << ", the window " << sizeOf (window).toString();

        return showsTheEditor (window);
    }

    static inline const juce::Colour editorBackground = EditorSpots::pageBackground;
    static inline const juce::Colour hostBlack { 0xff000000 };

    static inline TestDisplay* display = nullptr;
    static inline juce::String displayError;
    HostedPlugin plugin;
};

TEST_F (EditorWindowHostTest, OpensInATopLevelWindowAtTheSizeForItsScreen)
{
    const auto windowsBefore = display->countWindows();
    auto window = open();
    ASSERT_NE (window, nullptr);

    EXPECT_TRUE (window->isOnDesktop());
    ASSERT_NE (window->getPeer(), nullptr);
    EXPECT_GT (display->countWindows(), windowsBefore);

    const auto screenWidth = mainScreenWidth();
    ASSERT_GE (screenWidth, 1075) << "the fixture's screen must be wide enough for the base size";
    EXPECT_EQ (openingSizeFor (screenWidth), (juce::Rectangle<int> { baseWidth, baseHeight }));
    EXPECT_EQ (sizeOf (*window), openingSizeFor (screenWidth));
    EXPECT_EQ (embeddedSize (*window), sizeOf (*window));

    // What the screen shows is the editor's drawing, not the host's empty
    // black window.
    EXPECT_TRUE (drawsTheEditor (*window));
    EXPECT_TRUE (writeContactSheet (display->grab (window->getScreenBounds()), "EditorWindow"));
}

struct ResizeCase
{
    const char* what;
    juce::Rectangle<int> request;
    juce::Rectangle<int> expected;
};

// The window keeps the base aspect ratio (860 : 330) within its limits; of
// width and height, the one that would break the ratio follows the other
// (rounded up to whole pixels), and a size beyond a limit stops at it.
const ResizeCase resizeCases[] = {
    { "the base size", { 860, 330 }, { 860, 330 } },
    // The framework's VST3 layer divides by the ratio in single precision
    // (396.00003) before rounding up.
    { "1.2 times the base size", { 1032, 396 }, { 1032, 397 } },
    { "the smallest size", { 688, 264 }, { 688, 264 } },
    { "the largest size", { 1290, 495 }, { 1290, 495 } },
    { "below the smallest", { 300, 100 }, { 688, 264 } },
    { "nothing at all", { 0, 0 }, { 688, 264 } },
    { "one pixel", { 1, 1 }, { 688, 264 } },
    { "above the largest", { 4000, 2000 }, { 1290, 495 } },
    { "too wide for its height", { 1200, 300 }, { 782, 300 } },
    { "too tall for its width", { 900, 480 }, { 900, 346 } },
    { "full width, no height", { 1290, 10 }, { 688, 264 } },
    { "no width, full height", { 10, 495 }, { 688, 264 } },
    { "an odd size", { 977, 377 }, { 977, 375 } },
    { "wider than the largest at a fitting height", { 1500, 400 }, { 1043, 400 } },
};

TEST_F (EditorWindowHostTest, ResizesOnlyWithinItsLimitsKeepingItsAspectRatio)
{
    auto window = open();
    ASSERT_NE (window, nullptr);

    for (const auto& resizeCase : resizeCases)
    {
        SCOPED_TRACE (resizeCase.what);
        const auto size = resize (*window, resizeCase.request.getWidth(), resizeCase.request.getHeight());
        EXPECT_EQ (size, resizeCase.expected);

        EXPECT_GE (size.getWidth(), smallest.getWidth());
        EXPECT_GE (size.getHeight(), smallest.getHeight());
        EXPECT_LE (size.getWidth(), largest.getWidth());
        EXPECT_LE (size.getHeight(), largest.getHeight());
        EXPECT_NEAR (size.getWidth() * baseHeight, size.getHeight() * baseWidth, baseWidth)
            << "more than a pixel off the aspect ratio at " << size.toString();

        // The plug-in draws the whole of its new size.
        EXPECT_TRUE (drawsTheEditor (*window));
    }
}

TEST_F (EditorWindowHostTest, ReopensAtTheLastSize)
{
    for (const auto& request : { juce::Rectangle<int> { 1032, 396 }, juce::Rectangle<int> { 1200, 300 } })
    {
        auto window = open();
        ASSERT_NE (window, nullptr);
        const auto lastSize = resize (*window, request.getWidth(), request.getHeight());
        window.reset();
        pumpPending();

        window = open();
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (sizeOf (*window), lastSize);
        EXPECT_EQ (embeddedSize (*window), lastSize);
    }
}

TEST_F (EditorWindowHostTest, OpenAndCloseWhileTheAudioPlaysLeavesNothingBehind)
{
    ASSERT_TRUE (plugin.prepare (48000.0, 512, 2));

    // The framework keeps a hidden window of its own for the rest of the
    // process once the first window opened; count from after that.
    open().reset();
    pumpPending();
    const auto windowsBefore = display->countWindows();
    const auto desktopComponentsBefore = juce::Desktop::getInstance().getNumComponents();
    const auto expectedSize = openingSizeFor (mainScreenWidth());

    {
        AudioThread audio (plugin);

        for (int cycle = 0; cycle < 20; ++cycle)
        {
            SCOPED_TRACE ("cycle " + std::to_string (cycle));
            auto window = open();
            ASSERT_NE (window, nullptr);
            EXPECT_EQ (sizeOf (*window), expectedSize);

            // Drawn, with blocks played meanwhile: the editor's refresh ran
            // while the audio thread did.
            const auto blocksBefore = audio.getBlockCount();
            EXPECT_TRUE (pumpUntil ([&]
                                    { return audio.getBlockCount() > blocksBefore + 2; }));
            EXPECT_TRUE (drawsTheEditor (*window));
            window.reset();
            pumpPending();
        }

        audio.stop();
        EXPECT_GT (audio.getBlockCount(), 0);
        EXPECT_TRUE (audio.allFinite());
    }

    EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    EXPECT_TRUE (pumpUntil ([&]
                            { return display->countWindows() == windowsBefore; }))
        << display->countWindows() << " X windows left, " << windowsBefore << " before";
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopComponentsBefore);

    // The plug-in still plays after its last window closed.
    auto buffer = HostedPlugin::makeSine (220.0, 48000.0, 4096, 2);
    plugin.process (buffer, 512);
    EXPECT_TRUE (HostedPlugin::isFinite (buffer));
}

TEST_F (EditorWindowHostTest, OpensBeforeThePluginIsPrepared)
{
    {
        auto window = open();
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (sizeOf (*window), openingSizeFor (mainScreenWidth()));
        EXPECT_TRUE (drawsTheEditor (*window));
    }

    pumpPending();
    ASSERT_TRUE (plugin.prepare (48000.0, 512, 2));
    auto buffer = HostedPlugin::makeSine (220.0, 48000.0, 4096, 2);
    plugin.process (buffer, 512);
    EXPECT_TRUE (HostedPlugin::isFinite (buffer));

    auto window = open();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (drawsTheEditor (*window));
}

TEST_F (EditorWindowHostTest, TwoWindowsInARow)
{
    // Closed and opened again before any message is handled in between.
    {
        Window first (plugin->createEditorIfNeeded());
        ASSERT_NE (first, nullptr);
        show (*first);
        first.reset();
        Window second (plugin->createEditorIfNeeded());
        ASSERT_NE (second, nullptr);
        show (*second);
        EXPECT_EQ (sizeOf (*second), openingSizeFor (mainScreenWidth()));
        EXPECT_TRUE (drawsTheEditor (*second));
    }

    pumpPending();

    // A second window asked for while the first is open: the plug-in has
    // one editor at a time, so there is none, or one that works as well.
    auto first = open();
    ASSERT_NE (first, nullptr);
    Window second (plugin->createEditor());

    if (second != nullptr)
    {
        show (*second);
        EXPECT_TRUE (drawsTheEditor (*second));
        second.reset();
    }

    pumpPending();
    EXPECT_TRUE (drawsTheEditor (*first));
}
} // namespace
