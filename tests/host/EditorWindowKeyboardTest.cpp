// The editor embedded by the framework's own VST3 hosting (the host's
// window holds the plug-in's view in an XEmbed component), driven with real
// X input (XTest) as a user drives it, on the bare test display where the
// host itself keeps the keyboard focus on its window, and under a window
// manager that focuses windows on clicks: a value typed into the value
// editor must set its parameter and close the box, knob after knob, and the
// first click on a folder after the preset browser opens selects it.
//
// Needs an X display with the XTEST extension, and openbox: CTest runs these
// under the Xvfb its fixture starts.

#include "Eventually.h"
#include "HostedPlugin.h"
#include "ImageDifference.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include "WindowManagerSession.h"
#include "XTestInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
// Points of the editor at its base size (860 x 330), as fractions of it.
struct Spot
{
    float x, y;
};

constexpr Spot presetName { 0.5f, 0.05f };
constexpr Spot lengthKnob { 0.044f, 0.35f };
constexpr Spot amountKnob { 0.779f, 0.35f };
constexpr Spot smoothKnob { 0.779f, 0.888f };
constexpr Spot allFolder { 0.06f, 0.233f };
constexpr Spot lowPassFolder { 0.06f, 0.465f };
constexpr Spot browserDone { 0.875f, 0.945f };

const juce::Rectangle<float> presetList { 0.42f, 0.2f, 0.55f, 0.6f };

// The value editor's box, drawn in the middle of the page while it shows.
const juce::Colour valueBoxColour { 0xff003d52 };

enum class Desktop
{
    bare,
    windowManager
};

class EditorWindowKeyboardTest : public testing::TestWithParam<Desktop>
{
protected:
    static void SetUpTestSuite()
    {
        display = TestDisplay::connect (displayError);

        int event = 0, error = 0, major = 0, minor = 0;

        if (display != nullptr && ((input = XOpenDisplay (nullptr)) == nullptr || ! XTestQueryExtension (input, &event, &error, &major, &minor)))
            displayError = "the test display has no XTEST extension";
    }

    void SetUp() override
    {
        ASSERT_NE (display, nullptr) << displayError;
        ASSERT_NE (input, nullptr) << displayError;
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();

        if (GetParam() == Desktop::windowManager)
        {
            windowManager = std::make_unique<WindowManagerSession> (input);
            ASSERT_EQ (windowManager->getStartError(), "");
        }

        window.reset (plugin->createEditorIfNeeded());
        ASSERT_NE (window, nullptr);
        window->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        window->setTopLeftPosition (40, 40);
        window->setVisible (true);
        ASSERT_TRUE (waitFor ([&]
                              { return showsTheEditor(); }))
            << "the editor did not draw into the host's window";

        // The host has the keyboard, as a host's window the user works in.
        XSetInputFocus (input, hostWindow(), RevertToParent, CurrentTime);
        XSync (input, False);

        ASSERT_TRUE (waitFor ([&]
                              { return XTestInput::isInside (input, XTestInput::focusedWindow (input), hostWindow()); }))
            << "the host's window never got the keyboard focus";
    }

    void TearDown() override
    {
        window.reset();
        pumpPending();
        windowManager.reset();
    }

    static bool waitFor (std::function<bool()> condition) { return pumpUntil (condition); }

    ::Window hostWindow() const { return (::Window) window->getPeer()->getNativeHandle(); }

    // The window's area on the screen, read from the server: a window
    // manager's frame moves it from where the host placed it.
    juce::Rectangle<int> screenArea() const
    {
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates (input, hostWindow(), DefaultRootWindow (input), 0, 0, &x, &y, &child);
        return { x, y, window->getWidth(), window->getHeight() };
    }

    juce::Point<int> screenPoint (Spot spot) const
    {
        const auto area = screenArea();
        return { area.getX() + int (spot.x * float (area.getWidth())), area.getY() + int (spot.y * float (area.getHeight())) };
    }

    double shareOf (juce::Colour colour) const
    {
        const auto image = display->grab (screenArea());
        int matching = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                matching += image.getPixelAt (x, y) == colour ? 1 : 0;

        return image.isValid() ? double (matching) / double (image.getWidth() * image.getHeight()) : 0.0;
    }

    juce::Rectangle<int> part (juce::Rectangle<float> fractions) const
    {
        const auto area = screenArea();
        return { area.getX() + int (fractions.getX() * float (area.getWidth())),
                 area.getY() + int (fractions.getY() * float (area.getHeight())),
                 int (fractions.getWidth() * float (area.getWidth())),
                 int (fractions.getHeight() * float (area.getHeight())) };
    }

    // How much of the preset list's place differs from before: near 0 where
    // it shows what it showed.
    double listChangedSince (const juce::Image& before) const
    {
        const ImageDifference difference (display->grab (part (presetList)), before, 24);
        return difference.sizesMatch() ? double (difference.getChangedPixels()) / double (before.getWidth() * before.getHeight()) : 1.0;
    }

    // The preset list's place once it stops changing between two looks.
    juce::Image settledList() const
    {
        auto last = display->grab (part (presetList));
        waitFor ([&]
                 {
                     const auto changed = listChangedSince (last);
                     last = display->grab (part (presetList));
                     return changed < 0.002; });
        return last;
    }

    bool showsTheEditor() const { return shareOf (juce::Colour (0xff1d1d1d)) > 0.05; }
    bool showsTheValueBox() const { return shareOf (valueBoxColour) > 0.02; }

    void click (Spot spot, unsigned int button = 1)
    {
        const auto point = screenPoint (spot);
        XTestFakeMotionEvent (input, -1, point.x, point.y, CurrentTime);
        XTestFakeButtonEvent (input, button, True, CurrentTime);
        XTestFakeButtonEvent (input, button, False, CurrentTime);
        XSync (input, False);
    }

    void type (const std::string& text)
    {
        for (auto character : text)
            ASSERT_TRUE (XTestInput::pressKey (input, character == '.' ? XK_period : KeySym (character)));
    }

    static inline TestDisplay* display = nullptr;
    static inline ::Display* input = nullptr;
    static inline juce::String displayError;

    HostedPlugin plugin;
    std::unique_ptr<WindowManagerSession> windowManager;
    std::unique_ptr<juce::AudioProcessorEditor> window;
};

std::string describe (const testing::TestParamInfo<Desktop>& info)
{
    return info.param == Desktop::bare ? "OnTheBareDisplay" : "UnderAWindowManager";
}

struct ValueCase
{
    const char* parameter;
    Spot knob;
    const char* typed;
};

const ValueCase valueCases[] = {
    { "SequencerLength", lengthKnob, "7" },
    { "SequencerAmount", amountKnob, "40" },
    { "SequencerSmoothSize", smoothKnob, "25" },
    { "SequencerLength", lengthKnob, "12" },
    { "SequencerAmount", amountKnob, "75" },
    { "SequencerSmoothSize", smoothKnob, "50" },
};

TEST_P (EditorWindowKeyboardTest, AValueTypedIntoTheValueEditorSetsItsParameterAndClosesTheBox)
{
    for (const auto& valueCase : valueCases)
    {
        SCOPED_TRACE (std::string (valueCase.parameter) + " typed " + valueCase.typed);
        auto* parameter = plugin.findParameter (valueCase.parameter);
        ASSERT_NE (parameter, nullptr);
        const auto expected = parameter->getValueForText (valueCase.typed);
        ASSERT_GT (std::abs (parameter->getValue() - expected), 0.001f) << "the case must change the value";

        click (valueCase.knob, 3);
        ASSERT_TRUE (waitFor ([&]
                              { return showsTheValueBox(); }))
            << "a right click on the knob showed no value editor";

        type (valueCase.typed);
        ASSERT_TRUE (XTestInput::pressKey (input, XK_Return));
        EXPECT_TRUE (waitFor ([&]
                              { return std::abs (parameter->getValue() - expected) < 0.001f; }))
            << "the parameter is " << parameter->getCurrentValueAsText() << ", not " << valueCase.typed;
        EXPECT_TRUE (waitFor ([&]
                              { return ! showsTheValueBox(); }))
            << "the value editor stays open after Return";

        if (HasFailure())
            return;
    }
}

// Every opening of the browser starts with its search field focused; the
// click that follows at once on another folder must not be lost to it.
TEST_P (EditorWindowKeyboardTest, TheFirstClickOnAFolderAfterTheBrowserOpensSelectsIt)
{
    for (int opening = 0; opening < 6; ++opening)
    {
        SCOPED_TRACE ("opening " + std::to_string (opening + 1));
        const auto closed = settledList();
        click (presetName);
        ASSERT_TRUE (waitFor ([&]
                              { return listChangedSince (closed) > 0.3; }))
            << "the preset browser did not open";

        const auto open = settledList();
        click (opening % 2 == 0 ? lowPassFolder : allFolder);
        EXPECT_TRUE (waitFor ([&]
                              { return listChangedSince (open) > 0.05; }))
            << "the first click on " << (opening % 2 == 0 ? "A. LOW PASS" : "ALL") << " did not select it";

        const auto selected = settledList();
        click (browserDone);
        ASSERT_TRUE (waitFor ([&]
                              { return listChangedSince (selected) > 0.3; }))
            << "the preset browser did not close";

        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P (EditorWindowKeyboard, EditorWindowKeyboardTest, testing::Values (Desktop::bare, Desktop::windowManager), describe);
} // namespace
