// The built bundle in a GTK 2 host (tests/gtkhost, a process of its own)
// under a window manager, as a user meets it in a GTK DAW: the view in a
// GtkSocket, the space bar bound on the host's window like a transport,
// GDK's X error handler that ends the host on any error, and real X input
// (XTest) from this process. Typing must reach every field the user opens,
// the keyboard must come back to the host the moment the field is left, two
// editors must never take each other's keyboard, and a window that vanished
// must not take the host down.
//
// Needs an X display with the XTEST extension and openbox: CTest runs these
// under the Xvfb its fixture starts; each test runs the window manager for
// its own duration.

#include "EditorSpots.h"
#include "Eventually.h"
#include "GtkHostProcess.h"
#include "ImageDifference.h"
#include "TemporaryHome.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include "OtherApplicationWindow.h"
#include "WindowManagerSession.h"
#include "XTestInput.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

namespace
{
using namespace EditorSpots;

constexpr int openings = 10;

// Each check asks the host or reads the screen back: a pause between them
// leaves the machine to the host.
template <typename Condition>
bool waitFor (Condition condition, int timeoutMilliseconds = int (Eventually::deadline.count()))
{
    return waitUntil (condition, std::chrono::milliseconds (timeoutMilliseconds), std::chrono::milliseconds (10));
}

// One editor window of the GTK host, as it reported it.
struct HostWindow
{
    int index = -1;
    juce::Rectangle<int> area; // the socket's, on the screen
    ::Window topLevel = 0, socket = 0, plugin = 0;
    bool adopted = false; // GtkSocket has taken the view's window as its plug
    juce::Point<int> viewSize; // as the view reports it

    // The view reports the size its window has.
    bool viewFills() const { return viewSize == juce::Point<int> (area.getWidth(), area.getHeight()); }

    juce::Point<int> at (Spot spot) const { return pointIn (area, spot); }
    juce::Rectangle<int> part (juce::Rectangle<float> fractions) const { return partOf (area, fractions); }
};

enum class Field
{
    search,
    saveAsName,
    valueFromKnob,
    valueFromStep
};

enum class Leave
{
    pressReturn,
    pressEscape,
    clickElsewhere
};

std::string describe (Field field)
{
    switch (field)
    {
        case Field::search:
            return "Search";
        case Field::saveAsName:
            return "SaveAsName";
        case Field::valueFromKnob:
            return "ValueEditorFromAKnob";
        case Field::valueFromStep:
            return "ValueEditorFromAStep";
    }

    return {};
}

std::string describe (Leave leave)
{
    switch (leave)
    {
        case Leave::pressReturn:
            return "Return";
        case Leave::pressEscape:
            return "Escape";
        case Leave::clickElsewhere:
            return "AClickElsewhere";
    }

    return {};
}

// Every focus change of one window, as another client sees it.
class FocusChanges
{
public:
    explicit FocusChanges (::Window watched)
        : connection (XOpenDisplay (nullptr))
        , window (watched)
    {
        if (connection != nullptr)
        {
            XSelectInput (connection, window, FocusChangeMask);
            XSync (connection, False);
        }
    }

    ~FocusChanges()
    {
        if (connection != nullptr)
            XCloseDisplay (connection);
    }

    FocusChanges (const FocusChanges&) = delete;
    FocusChanges& operator= (const FocusChanges&) = delete;

    bool isWatching() const { return connection != nullptr; }

    // The changes the server has reported so far.
    int count()
    {
        XSync (connection, False);

        while (XPending (connection) > 0)
        {
            XEvent event;
            XNextEvent (connection, &event);

            if ((event.type == FocusIn || event.type == FocusOut) && event.xfocus.window == window)
                ++changes;
        }

        return changes;
    }

private:
    ::Display* connection;
    ::Window window;
    int changes = 0;
};

class GtkHostWindowTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The plug-in's user presets go below the home folder, which the
        // host inherits.
        home = useTemporaryHome();
        std::string error;
        x = XTestInput::connect (error);
        displayError = error;
    }

    void SetUp() override
    {
        ASSERT_TRUE (displayError.isEmpty()) << displayError;
        windowManager = std::make_unique<WindowManagerSession> (x);
        ASSERT_EQ (windowManager->getStartError(), "");
        host = std::make_unique<GtkHostProcess>();
        ASSERT_EQ (host->getStartError(), "");
    }

    void TearDown() override
    {
        host.reset();
        windowManager.reset();
    }

    static const TestDisplay& screen()
    {
        juce::String error;
        return *TestDisplay::connect (error);
    }

    std::string ask (const std::string& request)
    {
        std::string answer;
        EXPECT_TRUE (host->ask (request, answer)) << answer;
        return answer;
    }

    // A new instance's editor in a new window of the host, shown, painted
    // (its own page, not the socket's light grey, which is bright too)
    // and focused by the window manager, at the size it keeps. GtkSocket
    // resizes the view's window when it adopts it, and the editor then
    // asks for the size its limits allow: until both have happened the
    // editor may still change size under the test's clicks.
    HostWindow open()
    {
        HostWindow window;
        std::string answer;

        if (! host->ask ("open", answer))
        {
            ADD_FAILURE() << answer;
            return window;
        }

        window.index = std::stoi (answer);
        waitUntilShown (window);
        return window;
    }

    // The editor of window shows in its window, at the size it keeps
    // (window.index is -1 where it does not).
    void waitUntilShown (HostWindow& window)
    {
        // What was missing at the last look, for the failure message.
        std::string missing = "the host's geometry";
        const auto shown = waitFor ([&]
                                    {
                                        if (! readGeometry (window))
                                            return false;

                                        XWindowAttributes attributes;
                                        const auto viewable = window.plugin != 0 && XGetWindowAttributes (x, window.plugin, &attributes) != 0
                                                              && attributes.map_state == IsViewable;
                                        missing = ! (window.plugin != 0 && window.adopted) ? "the socket's plug"
                                                  : ! window.viewFills()                  ? "the view's size"
                                                  : ! viewable                            ? "the plug-in's window mapped"
                                                  : ! (attributes.width == window.area.getWidth() && attributes.height == window.area.getHeight())
                                                      ? "the plug-in's window at the socket's size"
                                                  : ! (screen().brightShare (window.part ({ 0.0f, 0.0f, 1.0f, 0.1f })) > 0.01
                                                       && screen().colourShare (window.area, pageBackground) > 0.05)
                                                      ? "the editor drawn"
                                                  : ask ("active " + std::to_string (window.index)) != "1" ? "the window active"
                                                                                                           : "";
                                        return missing.empty(); });

        // Nothing the host or the editor still had to handle changes it.
        const auto keepsItsSize = [&]
        {
            const auto shownArea = window.area;
            syncWithHost();
            return readGeometry (window) && window.area == shownArea && window.viewFills();
        };

        if (! shown || ! waitFor (keepsItsSize))
        {
            ADD_FAILURE() << "editor window " << window.index << " did not show, painted and focused: "
                          << (shown ? "its size kept changing" : "missing " + missing) << "; " << describeFocus (window) << " ("
                          << saveScreen() << ")";
            window.index = -1;
        }
    }

    bool readGeometry (HostWindow& window)
    {
        std::string answer;

        if (! host->ask ("geometry " + std::to_string (window.index), answer))
            return false;

        std::istringstream in (answer);
        int left = 0, top = 0, width = 0, height = 0, adopted = 0, viewWidth = 0, viewHeight = 0;
        in >> left >> top >> width >> height >> window.topLevel >> window.socket >> window.plugin >> adopted >> viewWidth >> viewHeight;
        window.area = { left, top, width, height };
        window.adopted = adopted != 0;
        window.viewSize = { viewWidth, viewHeight };
        return ! in.fail();
    }

    long callbacks()
    {
        std::string answer;
        return host->ask ("callbacks", answer) ? std::stol (answer) : -1;
    }

    // The host's loop has run the plug-in's events, timers and repaints a
    // few times more (the repaint timer among them, many times a second),
    // or the host is gone.
    void letThePluginRun()
    {
        const auto before = callbacks();
        waitFor ([&]
                 {
                     const auto now = callbacks();
                     return now < 0 || now >= before + 10; });
    }

    // Before a check that something did not happen: the X server has
    // processed this test's input, and the host has handled what came of it.
    void syncWithHost()
    {
        XTestInput::syncWith (x, [this]
                              { ask ("ping"); });
    }

    void click (const HostWindow& window, Spot spot, unsigned int button = 1)
    {
        const auto point = window.at (spot);
        XTestInput::click (x, point.x, point.y, button);
    }

    void pressKey (KeySym symbol) { ASSERT_TRUE (XTestInput::pressKey (x, symbol)) << "no key for symbol " << symbol; }

    // Lower-case letters, digits and '.'.
    void type (const std::string& text) { ASSERT_TRUE (XTestInput::type (x, text)) << "no key for a character of " << text; }

    ::Window focusedWindow() const { return XTestInput::focusedWindow (x); }

    bool pluginHasFocus (const HostWindow& window) const { return XTestInput::isInside (x, focusedWindow(), window.plugin); }

    std::string describeFocus (const HostWindow& window) const
    {
        std::ostringstream out;
        out << std::hex << "X focus on 0x" << focusedWindow() << " (plug-in 0x" << window.plugin << ", socket 0x"
            << window.socket << ", top-level 0x" << window.topLevel << ", its frame 0x" << windowManager->frameOf (window.topLevel) << ")";
        return out.str();
    }

    // The share of part drawn in the focus outline's colour.
    static double outlineShare (juce::Rectangle<int> part) { return screen().colourShare (part, accent, accentTolerance); }

    // How much of part differs from before: near 1 where something new
    // covers it, near 0 where it shows what it showed.
    static double changedShare (const juce::Image& before, juce::Rectangle<int> part)
    {
        return ImageDifference (screen().grab (part), before, 24).getChangedShare();
    }

    struct Snapshot
    {
        std::string parameters, preset;
        bool operator== (const Snapshot& other) const { return parameters == other.parameters && preset == other.preset; }
    };

    Snapshot snapshot (const HostWindow& window)
    {
        const auto index = std::to_string (window.index);
        return { ask ("params " + index), ask ("preset " + index) };
    }

    // -1 when the host gave no count (the failed request is reported).
    long counter()
    {
        const juce::String answer (ask ("counter"));
        return answer.isNotEmpty() && answer.containsOnly ("0123456789") ? long (answer.getLargeIntValue()) : -1;
    }

    // NaN when the host gave no value (the failed request is reported).
    double parameter (const HostWindow& window, const std::string& title)
    {
        std::string answer;

        if (! host->ask ("param " + std::to_string (window.index) + " " + title, answer))
        {
            ADD_FAILURE() << answer;
            return std::nan ("");
        }

        return std::stod (answer);
    }

    // Once the field is left, the keyboard is the host's again: the X focus
    // leaves the plug-in, and the next space bar moves the host's counter
    // and nothing of the plug-in.
    testing::AssertionResult spaceReachesTheHost (const HostWindow& window)
    {
        // A click that left the field went to the window manager first,
        // which focused the host's window before it passed the click on to
        // the plug-in: the plug-in, which takes the focus on every click,
        // has handled it (and given the keyboard back) only once both have.
        if (! windowManager->roundTrip())
            return testing::AssertionFailure() << "the window manager stopped answering";

        syncWithHost();

        if (! waitFor ([&]
                       { return ! pluginHasFocus (window); }))
            return testing::AssertionFailure() << "the field was left, but the plug-in kept the X focus; " << describeFocus (window);

        const auto before = snapshot (window);
        const auto count = counter();
        pressKey (XK_space);

        if (! waitFor ([&]
                       { return counter() == count + 1; }))
            return testing::AssertionFailure() << "the space bar did not reach the host's binding; " << describeFocus (window) << "; " << saveScreen();

        syncWithHost();

        if (! (snapshot (window) == before))
            return testing::AssertionFailure() << "the plug-in reacted to the host's space bar";

        return testing::AssertionSuccess();
    }

    // A field's dialog or box on the screen: the part it covers, and how
    // that part looked with it shown.
    struct ShownField
    {
        juce::Rectangle<int> part;
        juce::Image shown;
    };

    // Opens field and waits until it shows, shows its field focused, and
    // the plug-in's window holds the keyboard.
    testing::AssertionResult openField (const HostWindow& window, Field field, ShownField& onScreen)
    {
        // Where a field's box or dialog goes, what a click opens it with, and
        // the field itself.
        const auto opens = [&] (juce::Rectangle<float> part, Spot spot, unsigned int button, juce::Rectangle<float> text, const char* what)
        {
            onScreen.part = window.part (part);
            const auto before = screen().grab (onScreen.part);
            click (window, spot, button);

            if (! waitFor ([&]
                           { return changedShare (before, onScreen.part) > 0.5; }))
                return testing::AssertionFailure() << what << " did not show (" << saveScreen() << ")";

            // As a user does, type once the field shows that it is focused.
            if (! waitFor ([&]
                           { return outlineShare (window.part (text)) > 0.05; }))
                return testing::AssertionFailure() << "the field of " << what << " did not show focused; " << describeFocus (window) << " (" << saveScreen() << ")";

            return testing::AssertionSuccess();
        };

        testing::AssertionResult shown = testing::AssertionSuccess();

        switch (field)
        {
            case Field::search:
                // The browser opens with its search field focused.
                shown = opens (presetList, presetName, 1, searchText, "the preset browser");
                break;
            case Field::saveAsName:
                shown = opens (presetList, presetName, 1, searchText, "the preset browser");

                if (shown)
                    shown = opens (saveAsDialog, saveAsButton, 1, saveAsText, "the save-as dialog");
                break;
            case Field::valueFromKnob:
                shown = opens (valueEditor, lengthKnob, 3, valueText, "the value editor (LENGTH)");
                break;
            case Field::valueFromStep:
                shown = opens (valueEditor, firstStep, 3, valueText, "the value editor (first step)");
                break;
        }

        if (! shown)
            return shown;

        if (! waitFor ([&]
                       { return pluginHasFocus (window); }))
            return testing::AssertionFailure() << "the field shows focused, but the plug-in's window did not take the keyboard; " << describeFocus (window);

        onScreen.shown = screen().grab (onScreen.part);
        return testing::AssertionSuccess();
    }

    // The dialog or box is gone: what lay under it shows again.
    testing::AssertionResult closes (const ShownField& onScreen, const std::string& what)
    {
        return waitFor ([&]
                        { return changedShare (onScreen.shown, onScreen.part) > 0.4; })
                   ? testing::AssertionSuccess()
                   : testing::AssertionFailure() << what << " stayed open (" << saveScreen() << ")";
    }

    // The whole screen as a picture below the test's home, for a failure
    // message.
    static std::string saveScreen()
    {
        static int count = 0;
        const auto file = juce::File (juce::String (home)).getChildFile ("screen-" + juce::String (++count) + ".png");
        const auto image = screen().grab ({ 0, 0, 1920, 1080 });
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
        return "the screen is in " + file.getFullPathName().toStdString();
    }

    // The browser closed with its DONE button: the page shows again where
    // its list was.
    testing::AssertionResult closeBrowser (const HostWindow& window)
    {
        const auto list = window.part (presetList);
        const auto open = screen().grab (list);
        click (window, browserDone);
        return waitFor ([&]
                        { return changedShare (open, list) > 0.5; })
                   ? testing::AssertionSuccess()
                   : testing::AssertionFailure() << "the preset browser did not close (" << saveScreen() << ")";
    }

    static juce::File findUserPreset (const juce::String& name)
    {
        const auto folder = juce::File (juce::String (home)).getChildFile ("Documents/KAVRON/KAVRON Vorlen FX/Presets");

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, name + ".msprs"))
            return file;

        return {};
    }

    static inline std::string home;
    static inline ::Display* x = nullptr;
    static inline juce::String displayError;

    std::unique_ptr<WindowManagerSession> windowManager;
    std::unique_ptr<GtkHostProcess> host;
};

struct FieldCase
{
    Field field;
    Leave leave;
};

void PrintTo (const FieldCase& c, std::ostream* out)
{
    *out << describe (c.field) << " left by " << describe (c.leave);
}

class GtkHostFieldTest : public GtkHostWindowTest
    , public testing::WithParamInterface<FieldCase>
{
};

// Each opening types something the field shows or applies (a search no
// preset matches, a name, a value), leaves the field, and then presses the
// space bar for the host.
TEST_P (GtkHostFieldTest, TypingReachesTheFieldAndTheSpaceBarTheHostOnceItIsLeft)
{
    const auto [field, leave] = GetParam();
    const auto window = open();
    ASSERT_GE (window.index, 0);
    double fullList = -1.0;

    for (int opening = 0; opening < openings; ++opening)
    {
        SCOPED_TRACE ("opening " + std::to_string (opening + 1) + " of " + std::to_string (openings));
        ShownField onScreen;
        ASSERT_TRUE (openField (window, field, onScreen));

        const auto name = "gtk" + describe (leave).substr (0, 3) + std::to_string (opening);
        const auto length = 5 + opening;
        const auto stepValue = 0.05 + 0.1 * opening;
        const auto lengthBefore = parameter (window, "SequencerLength");
        const auto stepBefore = parameter (window, "Step01Value");

        switch (field)
        {
            case Field::search:
            {
                // The browser keeps its search when it closes: the last
                // opening's text is erased first.
                if (fullList < 0.0)
                    fullList = screen().brightShare (window.part (presetList));
                else
                    for (int i = 0; i < 6; ++i)
                        pressKey (XK_BackSpace);

                ASSERT_TRUE (waitFor ([&]
                                      { return screen().brightShare (window.part (presetList)) > 0.8 * fullList; }))
                    << "the emptied search does not list every preset again: the keys did not reach the search field";
                type ("zqxzqx");
                ASSERT_TRUE (waitFor ([&]
                                      { return screen().brightShare (window.part (presetList)) < 0.2 * fullList; }))
                    << "a search no preset matches still lists presets: the typing did not reach the search field";
                break;
            }
            case Field::saveAsName:
                type (juce::String (name).toLowerCase().toStdString());
                break;
            case Field::valueFromKnob:
                type (std::to_string (length));
                break;
            case Field::valueFromStep:
                type (juce::String (stepValue, 2).toStdString());
                break;
        }

        const auto lowerName = juce::String (name).toLowerCase();

        switch (leave)
        {
            case Leave::pressReturn:
                pressKey (XK_Return);
                break;
            case Leave::pressEscape:
                pressKey (XK_Escape);
                break;
            case Leave::clickElsewhere:
                // Beside the value editor's box; the browser's first
                // category; the save-as dialog's CANCEL (it covers the
                // browser until it is answered).
                click (window, field == Field::search ? allFolder : field == Field::saveAsName ? cancelButton
                                                                                               : sequencerTitle);
                break;
        }

        // What the field does with the way it was left.
        if (field != Field::search)
            ASSERT_TRUE (closes (onScreen, (field == Field::saveAsName ? "the save-as dialog" : "the value editor") + (" after " + describe (leave))));

        if (leave == Leave::pressReturn)
        {
            if (field == Field::saveAsName)
                ASSERT_TRUE (waitFor ([&]
                                      { return findUserPreset (lowerName).existsAsFile() && lowerName.equalsIgnoreCase (juce::String (ask ("preset " + std::to_string (window.index)))); }))
                    << "the typed name " << lowerName << " was not saved and made current";
            else if (field == Field::valueFromKnob)
                ASSERT_TRUE (waitFor ([&]
                                      { return std::abs (parameter (window, "SequencerLength") - (length - 4) / 12.0) < 0.001; }))
                    << "LENGTH is " << parameter (window, "SequencerLength") << " after typing " << length;
            else if (field == Field::valueFromStep)
                ASSERT_TRUE (waitFor ([&]
                                      { return std::abs (parameter (window, "Step01Value") - stepValue) < 0.001; }))
                    << "the first step is " << parameter (window, "Step01Value") << " after typing " << stepValue;
        }
        else if (leave == Leave::pressEscape)
        {
            // Escape cancels: nothing typed is applied.
            syncWithHost();
            EXPECT_EQ (parameter (window, "SequencerLength"), lengthBefore);
            EXPECT_EQ (parameter (window, "Step01Value"), stepBefore);
            EXPECT_FALSE (findUserPreset (lowerName).existsAsFile());
        }

        ASSERT_TRUE (spaceReachesTheHost (window));

        if (field == Field::search || field == Field::saveAsName)
            ASSERT_TRUE (closeBrowser (window));
    }
}

std::vector<FieldCase> allFieldCases()
{
    std::vector<FieldCase> cases;

    for (auto field : { Field::search, Field::saveAsName, Field::valueFromKnob, Field::valueFromStep })
        for (auto leave : { Leave::pressReturn, Leave::pressEscape, Leave::clickElsewhere })
            cases.push_back ({ field, leave });

    return cases;
}

INSTANTIATE_TEST_SUITE_P (GtkHostWindow, GtkHostFieldTest, testing::ValuesIn (allFieldCases()), [] (const testing::TestParamInfo<FieldCase>& info)
                          { return describe (info.param.field) + "LeftBy" + describe (info.param.leave); });

// The host sizes its socket from the view's getSize before attaching it;
// the editor must open at that size (its base size in a fresh home), not
// at the size GtkSocket's window has before the host lays it out.
TEST_F (GtkHostWindowTest, ANewWindowShowsTheEditorAtItsBaseSize)
{
    for (int opening = 0; opening < 2; ++opening)
    {
        SCOPED_TRACE ("window " + std::to_string (opening));
        const auto window = open();
        ASSERT_GE (window.index, 0);
        EXPECT_EQ (window.area.getWidth(), baseWidth);
        EXPECT_EQ (window.area.getHeight(), baseHeight);
        EXPECT_TRUE (window.viewFills()) << "the view reports " << window.viewSize.toString() << " in a window of "
                                         << window.area.getWidth() << " x " << window.area.getHeight();
    }
}

TEST_F (GtkHostWindowTest, TwoEditorsInTwoWindowsEachTakeTheirOwnKeys)
{
    const auto first = open();
    const auto second = open();
    ASSERT_GE (first.index, 0);
    ASSERT_GE (second.index, 0);
    ASSERT_FALSE (first.area.intersects (second.area)) << "the window manager placed the two windows over each other";

    const auto focusStaysOutOf = [&] (const HostWindow& other)
    {
        syncWithHost();
        return pluginHasFocus (other) ? testing::AssertionFailure() << "the X focus ended in the other editor; " << describeFocus (other)
                                      : testing::AssertionSuccess();
    };

    struct Typing
    {
        const HostWindow& window;
        const HostWindow& other;
        int length;
        std::string name;
    };

    for (const auto& typing : { Typing { first, second, 7, "firstwindow" }, Typing { second, first, 9, "secondwindow" }, Typing { first, second, 11, "firstagain" } })
    {
        SCOPED_TRACE ("typing into editor window " + std::to_string (typing.window.index));
        const auto otherBefore = snapshot (typing.other);
        ShownField onScreen;

        ASSERT_TRUE (openField (typing.window, Field::valueFromKnob, onScreen));
        EXPECT_TRUE (focusStaysOutOf (typing.other));
        type (std::to_string (typing.length));
        pressKey (XK_Return);
        EXPECT_TRUE (waitFor ([&]
                              { return std::abs (parameter (typing.window, "SequencerLength") - (typing.length - 4) / 12.0) < 0.001; }))
            << "LENGTH is " << parameter (typing.window, "SequencerLength") << " after typing " << typing.length;
        EXPECT_TRUE (closes (onScreen, "the value editor"));
        EXPECT_TRUE (focusStaysOutOf (typing.other));

        ASSERT_TRUE (openField (typing.window, Field::saveAsName, onScreen));
        EXPECT_TRUE (focusStaysOutOf (typing.other));
        type (typing.name);
        pressKey (XK_Return);
        EXPECT_TRUE (waitFor ([&]
                              { return juce::String (typing.name).equalsIgnoreCase (juce::String (ask ("preset " + std::to_string (typing.window.index)))); }))
            << "the name typed into this editor's save-as dialog was not saved";
        EXPECT_TRUE (focusStaysOutOf (typing.other));
        ASSERT_TRUE (closeBrowser (typing.window));

        // A plain button of one editor leaves the other's keyboard alone.
        const auto snap = parameter (typing.window, "SequencerSnap");
        click (typing.window, snapButton);
        EXPECT_TRUE (waitFor ([&]
                              { return parameter (typing.window, "SequencerSnap") != snap; }));
        EXPECT_TRUE (focusStaysOutOf (typing.other)); // a sync point too
        EXPECT_EQ (snapshot (typing.other), otherBefore) << "typing into one editor changed the other";
    }
}

// A window that held the X focus before the user came to the editor is
// gone by the time the field is left: handing the keyboard back must not
// raise an X error, which would end a GTK host.
TEST_F (GtkHostWindowTest, AWindowThatVanishedWhileAFieldWasFocusedDoesNotEndTheHost)
{
    const auto window = open();
    ASSERT_GE (window.index, 0);

    for (auto field : { Field::search, Field::saveAsName, Field::valueFromKnob })
    {
        SCOPED_TRACE (describe (field));

        // Another application's window, beside the host's, with the focus.
        OtherApplicationWindow other (x, { window.area.getRight() + 40, window.area.getY(), 200, 200 });
        ASSERT_TRUE (waitFor ([&]
                              { return other.isViewable(); }));
        XSetInputFocus (x, other.get(), RevertToPointerRoot, CurrentTime);
        ASSERT_TRUE (waitFor ([&]
                              { return focusedWindow() == other.get(); }));

        // The pointer enters the editor, the field is opened and focused.
        const auto point = window.at (sequencerTitle);
        XTestFakeMotionEvent (x, -1, point.x, point.y, CurrentTime);
        XSync (x, False);
        ShownField onScreen;
        ASSERT_TRUE (openField (window, field, onScreen));

        other.destroy();
        pressKey (XK_Escape);

        std::string answer;
        ASSERT_TRUE (host->ask ("ping", answer)) << answer;
        ASSERT_TRUE (spaceReachesTheHost (window));

        if (field != Field::valueFromKnob)
            ASSERT_TRUE (closeBrowser (window));
    }
}
} // namespace

class GtkHostWindowFocusTest : public GtkHostWindowTest
{
protected:
    int takenBack (const HostWindow& window)
    {
        const juce::String answer (ask ("takenback " + std::to_string (window.index)));
        return answer.containsOnly ("0123456789") ? answer.getIntValue() : -1;
    }

    // Shows the value editor with a right click on LENGTH; whether it showed.
    testing::AssertionResult showValueEditor (const HostWindow& window)
    {
        const auto part = window.part (valueEditor);
        const auto before = screen().grab (part);
        click (window, lengthKnob, 3);
        return waitFor ([&]
                        { return changedShare (before, part) > 0.5; })
                   ? testing::AssertionSuccess()
                   : testing::AssertionFailure() << "the value editor did not show (" << saveScreen() << ")";
    }
};

// Some hosts take the X focus back to their own window whenever something
// inside it takes it. The editor must not answer each loss by taking it
// again: the two would trade the focus for as long as the pointer stays on
// the editor, and the keys would go wherever it happened to be.
TEST_F (GtkHostWindowFocusTest, AHostThatTakesTheFocusBackKeepsItWithoutAFight)
{
    const auto window = open();
    ASSERT_GE (window.index, 0);

    // Any other host leaves the keyboard to the field.
    ShownField onScreen;
    ASSERT_TRUE (openField (window, Field::valueFromKnob, onScreen));
    pressKey (XK_Escape);
    ASSERT_TRUE (closes (onScreen, "the value editor"));
    ASSERT_TRUE (spaceReachesTheHost (window));

    ask ("takeback " + std::to_string (window.index));
    FocusChanges changes (window.plugin);
    ASSERT_TRUE (changes.isWatching());
    ASSERT_TRUE (showValueEditor (window));
    ASSERT_TRUE (waitFor ([&]
                          { return takenBack (window) > 0 && ! pluginHasFocus (window); }))
        << "the host never took the focus back; " << describeFocus (window);

    // A fight goes on by itself: each turn of the host's loop would add to
    // it while the pointer stays on the editor.
    for (int round = 0; round < 50; ++round)
        syncWithHost();

    EXPECT_LE (changes.count(), 8) << "the editor's window and the host traded the focus";
    EXPECT_LE (takenBack (window), 4);
    EXPECT_FALSE (pluginHasFocus (window)) << describeFocus (window);
    EXPECT_TRUE (spaceReachesTheHost (window));
}

// The user opens a field and at once clicks into another application, before
// the host has handled the first click (a busy machine): the keyboard stays
// with the other application. A focus request made for the first click
// carries that click's time, and the server drops it as older than the
// user's last focus change.
TEST_F (GtkHostWindowFocusTest, AClickIntoAnotherApplicationRightAfterAFieldOpensKeepsTheKeyboardThere)
{
    const auto window = open();
    ASSERT_GE (window.index, 0);

    const OtherApplicationWindow other (x, { window.area.getRight() + 40, window.area.getY(), 200, 200 });
    ASSERT_TRUE (waitFor ([&]
                          { return other.isViewable(); }));

    const auto part = window.part (valueEditor);
    const auto before = screen().grab (part);
    const auto knob = window.at (lengthKnob);
    const auto elsewhere = other.centre();

    host->pause();
    XTestFakeMotionEvent (x, -1, knob.x, knob.y, CurrentTime);
    XTestFakeButtonEvent (x, 3, True, CurrentTime);
    XTestFakeButtonEvent (x, 3, False, CurrentTime);
    // The server stamps events with its time in milliseconds: the second
    // click goes in a few later, so that it is the later one on the server's
    // clock too (a request with the same time as the last focus change
    // still counts).
    XTestFakeMotionEvent (x, -1, elsewhere.x, elsewhere.y, CurrentTime);
    XTestFakeButtonEvent (x, 1, True, 5);
    XTestFakeButtonEvent (x, 1, False, CurrentTime);
    XSync (x, False);
    const auto otherFocused = waitFor ([&]
                                       { return focusedWindow() == other.get(); });
    host->resume();
    ASSERT_TRUE (otherFocused) << "the window manager did not focus the other application's window; " << describeFocus (window);

    ASSERT_TRUE (waitFor ([&]
                          { return changedShare (before, part) > 0.5; }))
        << "the host never handled the click that opens the value editor (" << saveScreen() << ")";
    syncWithHost();

    EXPECT_EQ (focusedWindow(), other.get()) << "a request for the earlier click took the keyboard; " << describeFocus (window);
}

// With a field open, the user goes to another application with the window
// manager's Alt+Tab, the pointer still over the editor: the keyboard stays
// with the other application, whether or not the user typed first.
TEST_F (GtkHostWindowFocusTest, AltTabFromAnOpenFieldLeavesTheKeyboardWithTheOtherApplication)
{
    const auto window = open();
    ASSERT_GE (window.index, 0);
    const OtherApplicationWindow other (x, { window.area.getRight() + 40, window.area.getY(), 200, 200 });
    ASSERT_TRUE (waitFor ([&]
                          { return other.isViewable(); }));

    for (const std::string typed : { "", "4" })
    {
        SCOPED_TRACE (typed.empty() ? "with the field just opened" : "after typing into the field");
        ShownField onScreen;
        ASSERT_TRUE (openField (window, Field::valueFromKnob, onScreen));

        if (! typed.empty())
        {
            type (typed);
            syncWithHost();
        }

        // The window manager's switcher moves on from the window it took
        // for the focused one.
        ASSERT_TRUE (waitFor ([&]
                              { return windowManager->activeWindow() == window.topLevel; }))
            << "the window manager does not take the host's window for the focused one; " << describeFocus (window);
        syncWithHost();
        ASSERT_TRUE (windowManager->switchToNextWindow()) << "the window manager showed no window switcher for Alt+Tab";
        ASSERT_TRUE (waitFor ([&]
                              { return focusedWindow() == other.get(); }))
            << "the keyboard never reached the other application's window; " << describeFocus (window);

        for (int round = 0; round < 4; ++round)
            syncWithHost();

        EXPECT_EQ (focusedWindow(), other.get()) << "the keyboard came back from the other application; " << describeFocus (window);

        // The window switcher showed in the middle of the screen, over the
        // box: the editor has drawn it again (its field no longer focused)
        // before the screen tells whether it closes.
        ASSERT_TRUE (waitFor ([&]
                              { return changedShare (onScreen.shown, onScreen.part) < 0.3; }))
            << "the editor did not draw the value editor again where the window switcher was (" << saveScreen() << ")";
        EXPECT_LT (outlineShare (window.part (valueText)), 0.05) << "the field shows focused while the keyboard is elsewhere";

        // Back in the host's window, a click beside the box closes it.
        click (window, sequencerTitle);
        ASSERT_TRUE (closes (onScreen, "the value editor after a click beside it"));
        ASSERT_TRUE (waitFor ([&]
                              { return XTestInput::isInside (x, focusedWindow(), window.topLevel); }))
            << "the click did not bring the keyboard back to the host's window; " << describeFocus (window);

        if (HasFailure())
            return;
    }
}

// A busy GTK host answers the window manager's WM_TAKE_FOCUS for the click
// that opened a field late: after the field showed focused, and maybe after
// the user began to type, GDK focuses its own focus window with the click's
// time. The editor's request for the field carried that time too where
// the click's press and release share a millisecond (as XTest makes them,
// and remote desktops too), and the server takes the last of equal times.
// An answer that comes after the editor asked again with a later time
// changes nothing; one that comes before takes the keyboard to the host's
// window, and the keys typed until the editor has it back reach the host,
// which forwards them to the editor. Either way every key must reach the
// field, in the order typed, Return last, and the keyboard must go back to
// the host once the field is left.
struct LateAnswer
{
    size_t typedBeforeTheAnswer;
    // Whether the answer comes before the editor asked again (the server
    // takes it), or after (the server drops it).
    bool accepted;
};

class GtkHostLateFocusAnswerTest : public GtkHostWindowFocusTest
    , public testing::WithParamInterface<LateAnswer>
{
};

TEST_P (GtkHostLateFocusAnswerTest, EveryKeyTypedIntoTheFieldReachesItInOrder)
{
    const auto [typedBeforeTheAnswer, accepted] = GetParam();
    const auto window = open();
    ASSERT_GE (window.index, 0);
    const auto index = std::to_string (window.index);

    for (int opening = 0; opening < 3; ++opening)
    {
        SCOPED_TRACE ("opening " + std::to_string (opening + 1));
        ask ("holdtakefocus " + index);
        ShownField onScreen;
        ASSERT_TRUE (openField (window, Field::saveAsName, onScreen));

        // Enough keys after the answer for some to reach the host before
        // the editor has the keyboard back, and some after.
        const auto name = std::string (accepted ? "gap" : "late") + std::to_string (typedBeforeTheAnswer) + "x" + std::to_string (opening)
                          + (accepted ? "qwertyuiop" : "");
        type (name.substr (0, typedBeforeTheAnswer));

        // The first keys are in the field before the host answers.
        if (typedBeforeTheAnswer > 0)
            syncWithHost();

        // Late: the plug-in has run its timers since the field opened.
        letThePluginRun();
        std::string answer;
        ASSERT_TRUE (host->ask (accepted ? "answerheld " + index + " now" : "answerheld " + index, answer)) << answer;

        if (accepted)
            ASSERT_EQ (answer, "moved") << "the host's answer did not take the keyboard: the case checks nothing";

        type (name.substr (typedBeforeTheAnswer));
        pressKey (XK_Return);

        ASSERT_TRUE (closes (onScreen, "the save-as dialog after Return"));
        ASSERT_TRUE (waitFor ([&]
                              { return findUserPreset (name).existsAsFile() && juce::String (name).equalsIgnoreCase (juce::String (ask ("preset " + index))); }))
            << "the typed name " << name << " was not saved and made current (the host's answer " << answer << " the focus, the current preset is "
            << ask ("preset " + index) << "); " << describeFocus (window);
        ASSERT_TRUE (spaceReachesTheHost (window));
        ASSERT_TRUE (closeBrowser (window));
    }
}

INSTANTIATE_TEST_SUITE_P (GtkHostWindow, GtkHostLateFocusAnswerTest, testing::Values (LateAnswer { 0, false }, LateAnswer { 1, false }, LateAnswer { 3, false }, LateAnswer { 0, true }, LateAnswer { 1, true }, LateAnswer { 3, true }), [] (const testing::TestParamInfo<LateAnswer>& info)
                          { return std::to_string (info.param.typedBeforeTheAnswer) + "KeysTypedBeforeAn" + (info.param.accepted ? "Accepted" : "Outdated") + "Answer"; });

namespace
{
// Windows vanish under the editor: the host's own, destroyed before it
// removes the view (as hosts do at quit), or the editor's, destroyed by
// another client. No X error of the plug-in's may reach GDK's handler,
// which would end the host, and with it everything the user had not saved.
class GtkHostWindowVanishTest : public GtkHostWindowTest
{
protected:
    // The host still answers, and GDK's handler never saw an X error.
    testing::AssertionResult hostLivesWithoutXErrors()
    {
        std::string answer;

        if (! host->ask ("ping", answer))
            return testing::AssertionFailure() << answer;

        const auto errors = host->readErrors();

        if (errors.find ("X Window System error") != std::string::npos)
            return testing::AssertionFailure() << "the host reported an X error: " << errors;

        return testing::AssertionSuccess();
    }

    // How often the host's loop has called into the plug-in; -1 once the
    // host gave no count.
    // A drag across the first steps, as a user draws them.
    void dragAcrossSteps (const HostWindow& window)
    {
        const auto from = window.at (firstStep);
        XTestFakeMotionEvent (x, -1, from.x, from.y, CurrentTime);
        XTestFakeButtonEvent (x, 1, True, CurrentTime);

        for (int step = 1; step <= 8; ++step)
            XTestFakeMotionEvent (x, -1, from.x + step * window.area.getWidth() / 40, from.y - step * 4, CurrentTime);

        XTestFakeButtonEvent (x, 1, False, CurrentTime);
        XSync (x, False);
    }

    // The editor takes typing into its value editor and a click on a
    // button, each changing a parameter.
    testing::AssertionResult keepsWorking (const HostWindow& window, int length)
    {
        ShownField onScreen;

        if (auto shown = openField (window, Field::valueFromKnob, onScreen); ! shown)
            return shown;

        type (std::to_string (length));
        pressKey (XK_Return);

        if (! waitFor ([&]
                       { return std::abs (parameter (window, "SequencerLength") - (length - 4) / 12.0) < 0.001; }))
            return testing::AssertionFailure() << "LENGTH is " << parameter (window, "SequencerLength") << " after typing " << length;

        if (! closes (onScreen, "the value editor"))
            return testing::AssertionFailure() << "the value editor stayed open after Return";

        const auto snap = parameter (window, "SequencerSnap");
        click (window, snapButton);

        if (! waitFor ([&]
                       { return parameter (window, "SequencerSnap") != snap; }))
            return testing::AssertionFailure() << "a click on the snap button changed nothing";

        return testing::AssertionSuccess();
    }
};

enum class Moment
{
    rightAfterOpening,
    idle,
    withTheValueEditorOpen,
    rightAfterADrag
};

std::string describe (Moment moment)
{
    switch (moment)
    {
        case Moment::rightAfterOpening:
            return "right after opening";
        case Moment::idle:
            return "idle";
        case Moment::withTheValueEditorOpen:
            return "with the value editor open";
        case Moment::rightAfterADrag:
            return "right after a drag";
    }

    return {};
}

// The host destroys its window, and everything inside it, while the view
// is still attached, then removes the view: at once, or after its loop
// has run the plug-in's timers and events once more.
TEST_F (GtkHostWindowVanishTest, AHostThatDestroysItsWindowBeforeRemovingTheViewLives)
{
    constexpr int rounds = 6;

    for (int round = 0; round < rounds; ++round)
    {
        for (auto moment : { Moment::rightAfterOpening, Moment::idle, Moment::withTheValueEditorOpen, Moment::rightAfterADrag })
        {
            const auto handledBetween = round % 2 == 0;
            SCOPED_TRACE ("round " + std::to_string (round + 1) + ", " + describe (moment) + (handledBetween ? ", the host's loop run between" : ""));
            HostWindow window;

            if (moment == Moment::rightAfterOpening)
                window.index = std::stoi (ask ("open"));
            else
                window = open();

            ASSERT_GE (window.index, 0);

            if (moment == Moment::withTheValueEditorOpen)
            {
                ShownField onScreen;
                ASSERT_TRUE (openField (window, Field::valueFromKnob, onScreen));
            }
            else if (moment == Moment::rightAfterADrag)
            {
                dragAcrossSteps (window);
            }

            const auto index = std::to_string (window.index);
            ask ("destroy " + index);

            if (handledBetween)
                letThePluginRun();

            ask ("close " + index);
            syncWithHost();
            ASSERT_TRUE (hostLivesWithoutXErrors());
        }
    }
}

// Some hosts let go of the view without calling removed(): at quit, with
// the editor's window gone already (taken along with the host's own, or
// destroyed by another client) or still there. The view's destructor then
// destroys the editor's window, which may be gone without the plug-in
// knowing, and the host lives, with its other editor working.
TEST_F (GtkHostWindowVanishTest, AViewReleasedWithoutRemovedEndsNotTheHost)
{
    enum class Before
    {
        editorWindowDestroyedInTheSameTurn,
        editorWindowDestroyedByAnotherClient,
        hostWindowDestroyed,
        nothing
    };

    const auto describe = [] (Before before)
    {
        switch (before)
        {
            case Before::editorWindowDestroyedInTheSameTurn:
                return "the editor's window destroyed by the host in the same turn";
            case Before::editorWindowDestroyedByAnotherClient:
                return "the editor's window destroyed by another client just before";
            case Before::hostWindowDestroyed:
                return "the host's window destroyed before";
            case Before::nothing:
                return "the windows all there";
        }

        return "";
    };

    const auto other = open();
    ASSERT_GE (other.index, 0);
    int length = 6;

    for (const auto before : { Before::editorWindowDestroyedInTheSameTurn, Before::editorWindowDestroyedByAnotherClient, Before::hostWindowDestroyed, Before::nothing })
    {
        SCOPED_TRACE (describe (before));
        const auto window = open();
        ASSERT_GE (window.index, 0);
        const auto index = std::to_string (window.index);

        if (before == Before::editorWindowDestroyedInTheSameTurn)
        {
            ask ("drop " + index);
        }
        else
        {
            // The plug-in may or may not have heard of a window destroyed
            // by another client when the view goes.
            if (before == Before::editorWindowDestroyedByAnotherClient)
            {
                XDestroyWindow (x, window.plugin);
                XSync (x, False);
            }
            else if (before == Before::hostWindowDestroyed)
            {
                ask ("destroy " + index);
            }

            ask ("release " + index);
        }

        syncWithHost();
        ASSERT_TRUE (hostLivesWithoutXErrors());
        ask ("close " + index);
        EXPECT_TRUE (keepsWorking (other, ++length));
        EXPECT_TRUE (hostLivesWithoutXErrors());
    }
}

// Another client destroys the editor's X window (as xdotool windowclose
// does), with or without a field open: the host lives, that editor closes
// cleanly, and the host's other editor goes on working.
TEST_F (GtkHostWindowVanishTest, AnEditorWindowAnotherClientDestroysEndsNeitherTheHostNorItsOtherEditors)
{
    const auto other = open();
    ASSERT_GE (other.index, 0);
    int length = 6;

    for (const auto withField : { false, true })
    {
        SCOPED_TRACE (withField ? "with the value editor open" : "with no field open");
        const auto window = open();
        ASSERT_GE (window.index, 0);

        if (withField)
        {
            ShownField onScreen;
            ASSERT_TRUE (openField (window, Field::valueFromKnob, onScreen));
        }

        XDestroyWindow (x, window.plugin);
        XSync (x, False);

        // The editor's timers repaint and resize many times a second: the
        // host runs them for a while with the window gone.
        letThePluginRun();

        ASSERT_TRUE (hostLivesWithoutXErrors());
        ask ("close " + std::to_string (window.index));
        syncWithHost();
        ASSERT_TRUE (hostLivesWithoutXErrors());

        EXPECT_TRUE (keepsWorking (other, ++length));
        EXPECT_TRUE (hostLivesWithoutXErrors());
    }
}

// Hosts that dock and undock editors take the view out of one window and
// attach it to another. The editor shows whole in the new window, takes
// typing there, and gives the keyboard back to the new window's host.
TEST_F (GtkHostWindowVanishTest, AViewAttachedToANewWindowWorksThereWhole)
{
    auto window = open();
    ASSERT_GE (window.index, 0);
    const auto before = screen().grab (window.area);
    const auto oldTopLevel = window.topLevel;

    // The value editor open when the view moves.
    ShownField onScreen;
    ASSERT_TRUE (openField (window, Field::valueFromKnob, onScreen));

    ask ("reattach " + std::to_string (window.index));
    waitUntilShown (window);
    ASSERT_GE (window.index, 0);
    ASSERT_NE (window.topLevel, oldTopLevel);
    EXPECT_EQ (window.area.getWidth(), before.getWidth());
    EXPECT_EQ (window.area.getHeight(), before.getHeight());
    EXPECT_TRUE (waitFor ([&]
                          { return ImageDifference (screen().grab (window.area), before, 24).getChangedShare() < 0.02; }))
        << "the editor in the new window is not drawn as it was in the old one (" << saveScreen() << ")";

    EXPECT_TRUE (keepsWorking (window, 9));

    ASSERT_TRUE (openField (window, Field::valueFromKnob, onScreen));
    type ("12");
    pressKey (XK_Escape);
    ASSERT_TRUE (closes (onScreen, "the value editor"));
    ASSERT_TRUE (spaceReachesTheHost (window));
    EXPECT_TRUE (XTestInput::isInside (x, focusedWindow(), window.topLevel)) << "the keyboard went elsewhere than the new window; " << describeFocus (window);
    EXPECT_TRUE (hostLivesWithoutXErrors());
}
} // namespace
