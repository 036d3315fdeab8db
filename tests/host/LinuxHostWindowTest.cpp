// The built bundle in a host made on the bare VST3 interfaces that behaves
// like a Linux DAW (Ardour): its own top-level X window with a child the
// plug-in's view is attached to, one run loop shared by every frame and
// served by the host's loop, the X keyboard focus held by the host's window,
// sizes set only through onSize, and real X input (XTest) for clicks and
// keys. Typing must reach the editor's text fields and the focus come back
// to the host afterwards; keys forwarded through onKeyDown must work too;
// removing one of two views must leave the other working; a host's size
// beyond the editor's limits must be corrected.
//
// Needs an X display with the XTEST extension: CTest runs these under the
// Xvfb its fixture starts.

#include "EditorSpots.h"
#include "Eventually.h"
#include "ImageDifference.h"
#include "TemporaryHome.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include "HostFrameWindow.h"
#include "HostRunLoop.h"
#include "RawPluginInstance.h"
#include "XTestInput.h"

#include <X11/keysym.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Steinberg;

namespace
{
using namespace EditorSpots;

// VirtualKeyCodes and KeyModifier of the SDK's keycodes.h, which the
// framework's copy of the interfaces does not carry.
constexpr int16 vstKeyBack = 1, vstKeyReturn = 4, vstKeyEscape = 6, vstKeySpace = 7;
constexpr int16 vstKeyNumpad0 = 24, vstKeyDecimal = 38; // KEY_NUMPAD0 to 9 run on from 24

// What the screen shows of a part of the editor given in fractions of its
// size.
juce::Image grabPart (const HostFrameWindow& window, juce::Rectangle<float> part)
{
    juce::String error;
    int width = 0, height = 0;

    if (! window.getPluginWindowSize (width, height))
        return {};

    return TestDisplay::connect (error)->grab (partOf ({ window.getScreenX(), window.getScreenY(), width, height }, part));
}

// The share of bright pixels (text, the highlighted row) in a part of the
// editor given in fractions of its size: near 0 where it lists nothing.
double brightShare (const HostFrameWindow& window, juce::Rectangle<float> part)
{
    return TestDisplay::brightShareOf (grabPart (window, part));
}

// The share of pixels in which two pictures of the same part differ (all
// of them when the sizes differ).
double changedShare (const juce::Image& before, const juce::Image& after)
{
    return ImageDifference (after, before, 0).getChangedShare();
}

class LinuxHostWindowTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The plug-in's user presets go below this process's own home.
        home = useTemporaryHome();
        std::string error;
        host = XTestInput::connect (error);
        displayError = error;
    }

    void SetUp() override
    {
        ASSERT_TRUE (displayError.isEmpty()) << displayError;
        ASSERT_NE (host, nullptr);
    }

    void TearDown() override
    {
        windows.clear();
        servePending();
        instances.clear();
    }

    // A new instance with its editor attached to a window of the host,
    // which then takes the keyboard focus as the DAW's window has it.
    HostFrameWindow* open()
    {
        instances.push_back (std::make_unique<RawPluginInstance>());
        const auto error = instances.back()->load();
        EXPECT_TRUE (error.empty()) << error;

        if (! error.empty())
            return nullptr;

        windows.push_back (std::make_unique<HostFrameWindow> (host, runLoop));
        auto& window = *windows.back();
        EXPECT_TRUE (window.attach (instances.back()->createView()));
        EXPECT_TRUE (serveUntil ([&]
                                 { return brightShare (window, wholeEditor) > 0.001; }))
            << "the attached view drew nothing";
        XSetInputFocus (host, window.getTopLevel(), RevertToParent, CurrentTime);
        XSync (host, False);
        EXPECT_TRUE (serveUntil ([&]
                                 { return hostHasFocus (window); }))
            << "the host's window did not get the keyboard focus";
        return &window;
    }

    RawPluginInstance& instance (size_t index = 0) { return *instances[index]; }

    // One pass of the host's loop, waiting up to milliseconds for anything
    // to do: the plug-in's descriptors and timers, the host's own X events,
    // and (unless held back) the views' resize requests granted. Whether
    // any descriptor was ready.
    bool serve (int milliseconds, bool grantResizes = true)
    {
        const auto ready = runLoop.serve (milliseconds, ConnectionNumber (host));

        while (XPending (host) > 0)
        {
            XEvent event;
            XNextEvent (host, &event);
        }

        for (auto& window : windows)
            if (grantResizes)
                window->grantPendingResize();

        return ready;
    }

    // What is waiting already (the plug-in's X events and messages, the
    // host's), handled until nothing is left. Waits for nothing more.
    void servePending (bool grantResizes = true)
    {
        for (int pass = 0; pass < 1000 && serve (0, grantResizes); ++pass)
        {
        }
    }

    // The host's loop, until condition holds or a generous deadline passed.
    template <typename Condition>
    bool serveUntil (Condition condition, bool grantResizes = true)
    {
        return stepUntil (condition, [&]
                          { serve (10, grantResizes); });
    }

    // Before a check that something did not happen: the X server has
    // processed this test's input, and the host's loop has handled what came
    // of it.
    void syncWithHost()
    {
        XTestInput::syncWith (host, [this]
                              { servePending(); });
    }

    void click (const HostFrameWindow& window, Spot spot, unsigned int button = 1)
    {
        int width = 0, height = 0;
        ASSERT_TRUE (window.getPluginWindowSize (width, height));
        const auto point = pointIn ({ window.getScreenX(), window.getScreenY(), width, height }, spot);
        XTestInput::click (host, point.x, point.y, button);
        servePending();
    }

    // A click on the preset's name, and the browser drawn over the place
    // of its list. What that place showed before, to tell when it closes.
    juce::Image openBrowser (const HostFrameWindow& window)
    {
        const auto closed = grabPart (window, presetList);
        click (window, presetName);
        EXPECT_TRUE (serveUntil ([&]
                                 { return changedShare (closed, grabPart (window, presetList)) > 0.3; }))
            << "the browser did not open over the editor";
        return closed;
    }

    void pressKey (KeySym symbol)
    {
        ASSERT_TRUE (XTestInput::pressKey (host, symbol)) << "no key for symbol " << symbol;
        servePending();
    }

    // Lower-case letters, digits and '.', typed as X key events.
    void type (const std::string& text)
    {
        ASSERT_TRUE (XTestInput::type (host, text)) << "no key for a character of " << text;
        servePending();
    }

    // The same typing forwarded through the view, as a host that hands keys
    // on does; the results of onKeyDown.
    std::vector<tresult> forward (IPlugView& view, const std::u16string& text)
    {
        std::vector<tresult> results;

        for (auto character : text)
        {
            results.push_back (view.onKeyDown (character, 0, 0));
            view.onKeyUp (character, 0, 0);
        }

        servePending();
        return results;
    }

    bool pluginHasFocus (const HostFrameWindow& window) const
    {
        const auto pluginWindow = window.getPluginWindow();
        return pluginWindow != 0 && XTestInput::isInside (host, XTestInput::focusedWindow (host), pluginWindow);
    }

    bool hostHasFocus (const HostFrameWindow& window) const
    {
        return XTestInput::isInside (host, XTestInput::focusedWindow (host), window.getTopLevel()) && ! pluginHasFocus (window);
    }

    std::vector<double> parameterValues (RawPluginInstance& plugin) const
    {
        std::vector<double> values;
        auto* controller = plugin.getController();

        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info {};
            controller->getParameterInfo (i, info);
            values.push_back (controller->getParamNormalized (info.id));
        }

        return values;
    }

    static juce::File userPresetFolder()
    {
        return juce::File (juce::String (home)).getChildFile ("Documents/KAVRON/KAVRON Vorlen FX/Presets");
    }

    static juce::File findUserPreset (const juce::String& name)
    {
        for (const auto& file : userPresetFolder().findChildFiles (juce::File::findFiles, true, name + ".msprs"))
            return file;

        return {};
    }

    static inline std::string home;
    static inline ::Display* host = nullptr;
    static inline juce::String displayError;

    HostRunLoop runLoop;
    std::vector<std::unique_ptr<RawPluginInstance>> instances;
    std::vector<std::unique_ptr<HostFrameWindow>> windows;
};

TEST_F (LinuxHostWindowTest, ANameTypedIntoSaveAsIsSavedAndTheFocusReturnsToTheHost)
{
    auto* window = open();
    ASSERT_NE (window, nullptr);
    ASSERT_TRUE (hostHasFocus (*window));

    openBrowser (*window);
    click (*window, saveAsButton);
    EXPECT_TRUE (serveUntil ([&]
                             { return pluginHasFocus (*window); }))
        << "the name field shows with the focus, but the plug-in's window did not take the keyboard";

    type ("typed.name1");
    pressKey (XK_Return);
    EXPECT_TRUE (serveUntil ([&]
                             { return findUserPreset ("typed.name1").existsAsFile(); }))
        << "no typed.name1.msprs below " << userPresetFolder().getFullPathName();

    EXPECT_TRUE (serveUntil ([&]
                             { return hostHasFocus (*window); }))
        << "the dialog closed, but the keyboard focus stayed with the plug-in";
}

TEST_F (LinuxHostWindowTest, TypingIntoTheSearchFieldNarrowsThePresetList)
{
    auto* window = open();
    ASSERT_NE (window, nullptr);

    openBrowser (*window);
    const auto listed = brightShare (*window, presetList);
    ASSERT_GT (listed, 0.01) << "the browser's preset list shows no presets to narrow";

    click (*window, searchField);
    EXPECT_TRUE (serveUntil ([&]
                             { return pluginHasFocus (*window); }))
        << "the search field has the focus, the plug-in's window not the keyboard";
    type ("zqxzqx");
    EXPECT_TRUE (serveUntil ([&]
                             { return brightShare (*window, presetList) < 0.2 * listed; }))
        << "a search no preset matches still lists presets (" << brightShare (*window, presetList)
        << " of the list bright, " << listed << " before)";

    for (int i = 0; i < 6; ++i)
        pressKey (XK_BackSpace);

    EXPECT_TRUE (serveUntil ([&]
                             { return brightShare (*window, presetList) > 0.5 * listed; }))
        << "the search erased again, the list stays empty";

    pressKey (XK_Escape);
    EXPECT_TRUE (serveUntil ([&]
                             { return hostHasFocus (*window); }))
        << "Escape left the field, but the keyboard focus stayed with the plug-in";
}

TEST_F (LinuxHostWindowTest, AValueTypedIntoTheValueEditorSetsTheParameter)
{
    auto* window = open();
    ASSERT_NE (window, nullptr);
    const auto dryWet = instance().findParameter (u"DryWet");
    ASSERT_NE (dryWet, Vst::ParamID (-1));
    ASSERT_GT (instance().getNormalized (dryWet), 0.99);

    click (*window, dryWetSlider, 3);
    EXPECT_TRUE (serveUntil ([&]
                             { return pluginHasFocus (*window); }))
        << "the value editor shows its field with the focus, but the plug-in's window did not take the keyboard";

    type ("25");
    pressKey (XK_Return);
    EXPECT_TRUE (serveUntil ([&]
                             { return std::abs (instance().getNormalized (dryWet) - 0.25) < 0.005; }))
        << "DryWet is " << instance().getNormalized (dryWet) << " after typing 25 %";
    EXPECT_TRUE (serveUntil ([&]
                             { return hostHasFocus (*window); }))
        << "the value editor closed, but the keyboard focus stayed with the plug-in";
}

TEST_F (LinuxHostWindowTest, KeysForwardedThroughTheViewReachTheFocusedField)
{
    auto* window = open();
    ASSERT_NE (window, nullptr);
    auto& view = *window->getView();

    // Nothing to type into: the host keeps its space bar.
    EXPECT_EQ (view.onKeyDown (u' ', 0, 0), kResultFalse);
    EXPECT_EQ (view.onKeyUp (u' ', 0, 0), kResultFalse);
    EXPECT_EQ (view.onKeyDown (0, vstKeySpace, 0), kResultFalse);

    openBrowser (*window);
    click (*window, saveAsButton);
    ASSERT_TRUE (serveUntil ([&]
                             { return pluginHasFocus (*window); }))
        << "the name field shows with the focus, but the plug-in's window did not take the keyboard";

    for (const auto result : forward (view, u"forwarded.x"))
        EXPECT_EQ (result, kResultTrue);

    // Backspace takes the x back; Return saves.
    EXPECT_EQ (view.onKeyDown (0, vstKeyBack, 0), kResultTrue);
    EXPECT_EQ (view.onKeyUp (0, vstKeyBack, 0), kResultTrue);
    forward (view, u"name3");

    // A keypad key that comes with its character types it; one without
    // types nothing and is left to the host.
    const struct
    {
        char16 character;
        int16 code;
        tresult used;
    } keypad[] {
        { u'4', vstKeyNumpad0 + 4, kResultTrue },
        { 0, vstKeyNumpad0 + 5, kResultFalse },
        { u'.', vstKeyDecimal, kResultTrue },
        { u'0', vstKeyNumpad0, kResultTrue }
    };
    for (const auto& key : keypad)
    {
        EXPECT_EQ (view.onKeyDown (key.character, key.code, 0), key.used) << "keypad key " << key.code;
        EXPECT_EQ (view.onKeyUp (key.character, key.code, 0), key.used) << "keypad key " << key.code;
    }

    EXPECT_EQ (view.onKeyDown (0, vstKeyReturn, 0), kResultTrue);
    EXPECT_TRUE (serveUntil ([&]
                             { return findUserPreset ("forwarded.name34.0").existsAsFile(); }))
        << "no forwarded.name34.0.msprs below " << userPresetFolder().getFullPathName();

    EXPECT_TRUE (serveUntil ([&]
                             { return hostHasFocus (*window); }))
        << "the dialog closed, but the keyboard focus stayed with the plug-in";

    // With the browser closed and no field left, space is the host's again.
    // Closed, the list's place shows the page again: it differs from the
    // open browser's list. (The page itself may be drawn a little later
    // than the grab before the browser opened: a new editor's curves can
    // take a moment to show the instance's steps.)
    const auto openList = grabPart (*window, presetList);
    click (*window, presetName);
    EXPECT_TRUE (serveUntil ([&]
                             { return changedShare (openList, grabPart (*window, presetList)) > 0.3; }))
        << "the browser did not close: " << changedShare (openList, grabPart (*window, presetList)) * 100.0
        << "% of its list's place differs from the open list";
    syncWithHost();
    EXPECT_EQ (view.onKeyDown (u' ', 0, 0), kResultFalse);
    EXPECT_EQ (view.onKeyDown (0, vstKeyEscape, 0), kResultFalse);
}

TEST_F (LinuxHostWindowTest, RemovingOneOfTwoViewsLeavesTheOtherWorking)
{
    auto* first = open();
    auto* second = open();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    const auto before = parameterValues (instance (1));

    first->detach();
    servePending();

    click (*second, snapButton);
    EXPECT_TRUE (serveUntil ([&]
                             { return parameterValues (instance (1)) != before; }))
        << "a click into the remaining editor changed no parameter";
    EXPECT_GT (instance (1).countEdits(), 0);
}

struct HostSizeCase
{
    int width, height;
};

TEST_F (LinuxHostWindowTest, AHostSizeBeyondTheLimitsIsCorrectedAtTheDesignsAspect)
{
    auto* window = open();
    ASSERT_NE (window, nullptr);

    for (const auto& size : { HostSizeCase { 1600, 434 }, HostSizeCase { 700, 600 }, HostSizeCase { 2000, 767 } })
    {
        SCOPED_TRACE (std::to_string (size.width) + " x " + std::to_string (size.height));
        const auto requestsBefore = window->countResizeRequests();
        window->resizeByHost (size.width, size.height);
        EXPECT_GT (window->countResizeRequests(), requestsBefore) << "the host was not asked for an allowed size";

        // Laid out at the allowed size before the host grants it.
        int width = 0, height = 0;
        const auto laidOutAsRequested = [&]
        {
            const auto request = window->getLastRequest();
            return window->getPluginWindowSize (width, height) && width == request.getWidth() && height == request.getHeight();
        };
        EXPECT_TRUE (serveUntil (laidOutAsRequested, false)) << "the editor was not laid out at the size it asked for";
        ASSERT_TRUE (window->getPluginWindowSize (width, height));
        EXPECT_GE (width, smallestWidth);
        EXPECT_GE (height, smallestHeight);
        EXPECT_LE (width, largestWidth);
        EXPECT_LE (height, largestHeight);
        EXPECT_NEAR (width * baseHeight, height * baseWidth, baseWidth)
            << "more than a pixel off the design's aspect at " << width << " x " << height;

        const auto request = window->getLastRequest();
        EXPECT_EQ (request.getWidth(), width);
        EXPECT_EQ (request.getHeight(), height);

        // Granted, the size holds without another request: nothing the
        // grant set off asks again.
        const auto requestsGranted = window->countResizeRequests();
        syncWithHost();
        int grantedWidth = 0, grantedHeight = 0;
        ASSERT_TRUE (window->getPluginWindowSize (grantedWidth, grantedHeight));
        EXPECT_EQ (grantedWidth, width);
        EXPECT_EQ (grantedHeight, height);
        EXPECT_EQ (window->countResizeRequests(), requestsGranted);
    }
}

// A GTK host passes on its socket's allocation, which is 1 x 1 until the
// socket is laid out: the editor keeps its size and asks for no other,
// and the host's real size then finds it as it was.
TEST_F (LinuxHostWindowTest, TheOneByOneOfAHostWindowNotYetLaidOutLeavesTheEditorItsSize)
{
    auto* window = open();
    ASSERT_NE (window, nullptr);
    int width = 0, height = 0;
    ASSERT_TRUE (window->getPluginWindowSize (width, height));
    const auto requestsBefore = window->countResizeRequests();

    window->resizeByHost (1, 1);
    syncWithHost();
    EXPECT_EQ (window->countResizeRequests(), requestsBefore) << "the editor asked the host for another size";

    window->resizeByHost (width, height);
    syncWithHost();
    int laidOutWidth = 0, laidOutHeight = 0;
    ASSERT_TRUE (window->getPluginWindowSize (laidOutWidth, laidOutHeight));
    EXPECT_EQ (laidOutWidth, width);
    EXPECT_EQ (laidOutHeight, height);
    EXPECT_EQ (window->countResizeRequests(), requestsBefore);
}
} // namespace
