// The editor's X keyboard focus against window trees made here the way
// hosts and window managers make them, on the test display: which window
// counts as the host's top-level, where the keyboard goes and comes back,
// and how many times each step waits on the X server. The server itself
// counts those waits: the RECORD extension reports every reply it sends the
// framework's connection.

// The framework's own connection, to mark where a step's requests end.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <gtest/gtest.h>

#include "Eventually.h"
#include "TestDisplay.h"
#include "ui/editor/keyboard/HostKeyForwarding.h"
#include "ui/editor/keyboard/HostKeyboardFocus.h"
#include "ui/editor/keyboard/X11KeyboardFocus.h"

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

#include "XTestInput.h"

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{

// The replies the server sends one client, as the RECORD extension reports
// them: each is a wait of that client on the server.
class ReplyCounter
{
public:
    ReplyCounter (::Display* control, ::Window windowOfClient)
        : controlConnection (control)
        , dataConnection (XOpenDisplay (nullptr))
    {
        int major = 0, minor = 0;

        if (dataConnection == nullptr || ! XRecordQueryVersion (control, &major, &minor))
            return;

        auto* range = XRecordAllocRange();
        range->core_replies = { 1, 127 };
        XRecordClientSpec client = windowOfClient;
        context = XRecordCreateContext (control, 0, &client, 1, &range, 1);
        XFree (range);
        XSync (control, False);

        if (context != 0)
            XRecordEnableContextAsync (dataConnection, context, onIntercepted, reinterpret_cast<XPointer> (this));
    }

    ~ReplyCounter()
    {
        if (context != 0)
        {
            XRecordDisableContext (controlConnection, context);
            XRecordFreeContext (controlConnection, context);
            XSync (controlConnection, False);
        }

        if (dataConnection != nullptr)
            XCloseDisplay (dataConnection);
    }

    ReplyCounter (const ReplyCounter&) = delete;
    ReplyCounter& operator= (const ReplyCounter&) = delete;

    bool isRecording() const { return context != 0; }

    // The replies to the client's requests up to and including the one of
    // serial, once the server has reported them all; -1, with a failure
    // reported, where it never did.
    int repliesUpTo (unsigned long serial)
    {
        const auto reported = waitUntil ([&]
                                         {
                                             XRecordProcessReplies (dataConnection);
                                             return lastSerial >= serial; });

        if (! reported)
        {
            ADD_FAILURE() << "the server never reported the reply to request " << serial << " (the last was " << lastSerial << ")";
            return -1;
        }

        return replies;
    }

private:
    static void onIntercepted (XPointer self, XRecordInterceptData* data)
    {
        auto* counter = reinterpret_cast<ReplyCounter*> (self);

        if (data->category == XRecordFromServer && data->data != nullptr && data->data[0] == X_Reply)
        {
            ++counter->replies;
            counter->lastSerial = std::max (counter->lastSerial, (unsigned long) data->client_seq);
        }

        XRecordFreeData (data);
    }

    ::Display* controlConnection;
    ::Display* dataConnection;
    XRecordContext context = 0;
    int replies = 0;
    unsigned long lastSerial = 0;
};

// An editor standing for the plug-in's, with its own window and fields to
// type into, in their order for the tab key.
class Editor : public juce::Component
{
public:
    Editor()
    {
        int top = 20;

        for (auto* each : { &field, &second, &third })
        {
            addAndMakeVisible (*each);
            each->setBounds (20, top, 200, 30);
            top += 50;
        }

        setSize (300, 200);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }

    // The window's own handling of keys no field used.
    bool keyPressed (const juce::KeyPress& key) override
    {
        keysHeard.push_back (key);
        return false;
    }

    juce::TextEditor field, second, third;
    std::vector<juce::KeyPress> keysHeard;
};

class X11KeyboardFocusTest : public testing::Test
{
public:
    static void SetUpTestSuite()
    {
        juce::String error;
        TestDisplay::connect (error);
        displayError = error;
    }

    void SetUp() override
    {
        ASSERT_TRUE (displayError.isEmpty()) << displayError;
        x = XOpenDisplay (nullptr);
        ASSERT_NE (x, nullptr);
        root = DefaultRootWindow (x);
    }

    void TearDown() override
    {
        if (editor != nullptr)
            editor->removeFromDesktop();

        editor.reset();

        for (auto it = made.rbegin(); it != made.rend(); ++it)
            XDestroyWindow (x, *it);

        if (x != nullptr)
            XCloseDisplay (x);
    }

    ::Window makeWindow (::Window parent, juce::Rectangle<int> area)
    {
        const auto window = XCreateSimpleWindow (x, parent, area.getX(), area.getY(), (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), 0, 0, 0);
        XMapWindow (x, window);
        // The framework's connection may use it next.
        XSync (x, False);
        made.push_back (window);
        return window;
    }

    // What a window manager marks its clients with.
    void markManaged (::Window window)
    {
        const long state[] = { NormalState, 0 };
        const auto atom = XInternAtom (x, "WM_STATE", False);
        XChangeProperty (x, window, atom, atom, 32, PropModeReplace, reinterpret_cast<const unsigned char*> (state), 2);
    }

    // A GTK host's top-level: managed, keeping its focus on a small child
    // it names, and asking for WM_TAKE_FOCUS.
    ::Window makeHostTopLevel (::Window& focusChild)
    {
        const auto topLevel = makeWindow (root, { 100, 100, 500, 400 });
        markManaged (topLevel);
        focusChild = makeWindow (topLevel, { -1, -1, 1, 1 });
        const long named[] = { long (focusChild) };
        XChangeProperty (x, topLevel, XInternAtom (x, "_NET_WM_USER_TIME_WINDOW", False), XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*> (named), 1);
        Atom protocols[] = { XInternAtom (x, "WM_TAKE_FOCUS", False), XInternAtom (x, "_NET_WM_PING", False) };
        XSetWMProtocols (x, topLevel, protocols, 2);
        XSync (x, False);
        return topLevel;
    }

    // The editor's window, inside parent (on the root for 0), shown.
    ::Window showEditor (::Window parent)
    {
        editor = std::make_unique<Editor>();
        editor->addToDesktop (0, parent == 0 ? nullptr : reinterpret_cast<void*> (parent));
        editor->setVisible (true);
        const auto window = (::Window) editor->getPeer()->getNativeHandle();
        // No event loop runs here to send the framework's requests out.
        XFlush (frameworkConnection());
        EXPECT_TRUE (waitUntil ([&]
                                { return XTestInput::isViewable (x, window); }));
        return window;
    }

    ::Window focused() const { return XTestInput::focusedWindow (x); }

    // The framework's own connection makes a request with a reply, and
    // its serial marks the end of what was counted before it.
    static ::Display* frameworkConnection()
    {
        return juce::XWindowSystem::getInstance()->getDisplay();
    }

    static unsigned long markerSerial()
    {
        auto* framework = frameworkConnection();
        XSync (framework, False);
        return LastKnownRequestProcessed (framework);
    }

    // The waits on the server that step makes, counted by the server; -1,
    // with a failure reported, where the server's count never came.
    int roundTripsOf (ReplyCounter& counter, const std::function<void()>& step)
    {
        const auto before = counter.repliesUpTo (markerSerial());
        step();
        const auto after = counter.repliesUpTo (markerSerial());

        // The marker's own reply is not the step's.
        return before < 0 || after < 0 ? -1 : after - before - 1;
    }

    static inline juce::String displayError;
    ::Display* x = nullptr;
    ::Window root = 0;
    std::vector<::Window> made;
    std::unique_ptr<Editor> editor;
};

TEST_F (X11KeyboardFocusTest, TakingAndGivingBackTheKeyboardWaitsOnTheServerAFewTimesOnly)
{
    ::Window focusChild = 0;
    const auto topLevel = makeHostTopLevel (focusChild);
    const auto socket = makeWindow (topLevel, { 0, 0, 400, 300 });
    const auto editorWindow = showEditor (socket);
    XSetInputFocus (x, focusChild, RevertToParent, CurrentTime);
    XSync (x, False);

    X11KeyboardFocus focus (*editor);
    ReplyCounter counter (x, editorWindow);
    ASSERT_TRUE (counter.isRecording()) << "the test display has no RECORD extension";

    const auto locating = roundTripsOf (counter, [&]
                                        { focus.locateHost(); });
    const auto& host = focus.getHostWindows();
    EXPECT_EQ (host.embedder, socket);
    EXPECT_EQ (host.topLevel, topLevel);
    EXPECT_EQ (host.focusWindow, focusChild);
    EXPECT_TRUE (host.takesFocusMessage);

    // The whole take: the editor's window takes the X focus, and the field
    // the framework's, which asks the server about the window's focus.
    const auto taking = roundTripsOf (counter, [&]
                                      { focus.take (&editor->field); });
    EXPECT_EQ (focused(), editorWindow);
    EXPECT_TRUE (editor->field.hasKeyboardFocus (false));

    // The field has the framework's focus already: the requests only.
    const auto takingAgain = roundTripsOf (counter, [&]
                                           { focus.take (&editor->field); });
    const auto givingBack = roundTripsOf (counter, [&]
                                          { focus.giveBack(); });
    EXPECT_EQ (focused(), focusChild);

    // Given back already: one look at the focus, nothing more.
    const auto givingBackAgain = roundTripsOf (counter, [&]
                                               { focus.giveBack(); });
    EXPECT_EQ (focused(), focusChild);

    // Three windows up to the top-level and its properties, once per field
    // opened (the atom's name is asked once per connection). Taking: the two
    // requests wait for nothing, the framework's focusing of the field asks
    // whether its window shows (more than once), is viewable and holds the
    // focus (twice). Giving back: a look at the focus, one up each window to
    // the top-level to see it is still the host's, and one wait for the
    // request. A count outside its bounds, low or high, is a fault of the
    // code or of the count.
    const auto within = [] (int count, int least, int most)
    { return count >= least && count <= most; };
    const auto counts = "locate " + std::to_string (locating) + ", take " + std::to_string (taking) + ", take again "
                        + std::to_string (takingAgain) + ", give back " + std::to_string (givingBack) + ", again "
                        + std::to_string (givingBackAgain);
    EXPECT_TRUE (within (locating, 8, 9)) << counts;
    EXPECT_TRUE (within (taking, 4, 6)) << counts;
    EXPECT_TRUE (within (takingAgain, 1, 1)) << counts;
    EXPECT_TRUE (within (givingBack, 4, 4)) << counts;
    EXPECT_TRUE (within (givingBackAgain, 1, 1)) << counts;
    RecordProperty ("roundTrips", juce::String::formatted ("locate %d, take %d, give back %d", locating, taking, givingBack).toStdString());
}

// A host that docks and undocks its editors moves the window it embedded
// one in to another of its top-levels, the editor's window inside: the
// keyboard goes back to the top-level the editor is in now.
TEST_F (X11KeyboardFocusTest, TheKeyboardGoesBackToTheTopLevelTheEditorWasMovedTo)
{
    ::Window firstFocusChild = 0, secondFocusChild = 0;
    const auto first = makeHostTopLevel (firstFocusChild);
    const auto second = makeHostTopLevel (secondFocusChild);
    const auto socket = makeWindow (first, { 0, 0, 400, 300 });
    const auto editorWindow = showEditor (socket);

    X11KeyboardFocus focus (*editor);
    focus.locateHost();
    ASSERT_EQ (focus.getHostWindows().topLevel, first);

    XReparentWindow (x, socket, second, 0, 0);
    XSync (x, False);
    ASSERT_TRUE (waitUntil ([&]
                            { return XTestInput::isViewable (x, editorWindow); }));
    focus.take();
    ASSERT_TRUE (waitUntil ([&]
                            { return focused() == editorWindow; }));

    focus.giveBack();
    EXPECT_EQ (focused(), secondFocusChild);
    EXPECT_EQ (focus.getHostWindows().topLevel, second);
}

// A window manager puts every top-level in a frame of its own, and marks the
// top-level itself: an editor that is such a top-level is embedded in
// nothing, and its frame is no host's window.
TEST_F (X11KeyboardFocusTest, WhichWindowIsTheHostsTopLevel)
{
    struct Case
    {
        const char* what;
        std::function<::Window (X11KeyboardFocusTest&, ::Window& expectedTopLevel)> arrange;
    };

    const std::vector<Case> cases {
        { "embedded in a managed host's top-level", [] (X11KeyboardFocusTest& t, ::Window& expected)
          {
              ::Window focusChild = 0;
              expected = t.makeHostTopLevel (focusChild);
              return t.showEditor (t.makeWindow (expected, { 0, 0, 400, 300 }));
          } },
        { "embedded, with no window manager", [] (X11KeyboardFocusTest& t, ::Window& expected)
          {
              expected = t.makeWindow (t.root, { 100, 100, 500, 400 });
              return t.showEditor (t.makeWindow (expected, { 0, 0, 400, 300 }));
          } },
        { "a managed top-level in a window manager's frame", [] (X11KeyboardFocusTest& t, ::Window& expected)
          {
              expected = 0;
              const auto frame = t.makeWindow (t.root, { 100, 100, 500, 400 });
              const auto window = t.showEditor (0);
              XReparentWindow (t.x, window, frame, 0, 20);
              t.markManaged (window);
              XSync (t.x, False);
              return window;
          } },
        { "a top-level with no window manager", [] (X11KeyboardFocusTest& t, ::Window& expected)
          {
              expected = 0;
              return t.showEditor (0);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ::Window expected = 0;
        const auto editorWindow = c.arrange (*this, expected);
        X11KeyboardFocus focus (*editor);
        EXPECT_EQ (focus.isEmbedded(), expected != 0);
        EXPECT_EQ (focus.getHostWindows().topLevel, expected);
        EXPECT_EQ (focus.getHostWindows().editor, editorWindow);
        editor->removeFromDesktop();
        editor.reset();
    }
}
} // namespace

namespace
{
// Xlib is not set up for threads in a plug-in and the error trap is
// process-wide: a request from another thread is not made at all.
TEST_F (X11KeyboardFocusTest, OffTheMessageThreadNothingIsAsked)
{
#if JUCE_DEBUG
    GTEST_SKIP() << "a debug build stops at the assertion that guards this";
#endif
    ::Window focusChild = 0;
    const auto topLevel = makeHostTopLevel (focusChild);
    const auto editorWindow = showEditor (makeWindow (topLevel, { 0, 0, 400, 300 }));
    XSetInputFocus (x, focusChild, RevertToParent, CurrentTime);
    XSync (x, False);

    X11KeyboardFocus focus (*editor);
    focus.locateHost();
    ASSERT_TRUE (focus.isEmbedded());
    ReplyCounter counter (x, editorWindow);
    ASSERT_TRUE (counter.isRecording()) << "the test display has no RECORD extension";

    const auto elsewhere = roundTripsOf (counter, [&]
                                         { std::thread ([&]
                                                        { focus.locateHost(); focus.take(); focus.giveBack(); })
                                               .join(); });
    EXPECT_EQ (elsewhere, 0);
    EXPECT_EQ (focused(), focusChild);
}
} // namespace

namespace
{
// The editor's keyboard in a GTK host's window, this test standing for the
// host: it takes the X focus to its focus window as GDK answers a click
// late, forwards keys to the editor's window as GtkSocket does (sent events,
// with the time the server gave them), and answers the editor's pings when
// it chooses.
class HostKeyboardFocusTest : public X11KeyboardFocusTest
{
protected:
    void SetUp() override
    {
        X11KeyboardFocusTest::SetUp();

        if (HasFatalFailure())
            return;

        topLevel = makeHostTopLevel (focusChild);
        editorWindow = showEditor (makeWindow (topLevel, { 0, 0, 400, 300 }));
        keyboard = std::make_unique<HostKeyboardFocus> (*editor);
        XSelectInput (x, topLevel, PropertyChangeMask);
        XSetInputFocus (x, focusChild, RevertToParent, CurrentTime);
        XSync (x, False);
    }

    void TearDown() override
    {
        keyboard.reset();
        X11KeyboardFocusTest::TearDown();
    }

    // The host's focus window takes the X focus with no time, as a host that
    // answers the click before the editor asked again: the editor's own
    // requests, which carry the click's time, cannot take it back. Once the
    // server's clock has passed the click's millisecond: of equal times, the
    // server takes the last request.
    void hostHasTheKeyboard()
    {
        const auto clicked = serverTime();
        ASSERT_TRUE (waitUntil ([&]
                                { return serverTime() != clicked; }));
        XSetInputFocus (x, focusChild, RevertToParent, CurrentTime);
        XSync (x, False);
    }

    // A click on field, as the user opens it: the editor takes the keyboard.
    testing::AssertionResult clickInto (juce::TextEditor& field)
    {
        // The framework places an embedded window by its parent, not the
        // screen: where it lies is the server's to say.
        int left = 0, top = 0;
        ::Window child = 0;
        XTranslateCoordinates (x, editorWindow, root, 0, 0, &left, &top, &child);
        const auto centre = field.getBoundsInParent().getCentre() + juce::Point<int> (left, top);
        XTestInput::click (x, centre.x, centre.y);

        if (! pumpUntil ([&]
                         { return field.hasKeyboardFocus (false) && focused() == editorWindow; }))
            return testing::AssertionFailure() << "the click did not give the field the keyboard";

        return testing::AssertionSuccess();
    }

    // The server's time now, read from a property change's event.
    ::Time serverTime()
    {
        XChangeProperty (x, topLevel, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XEvent event {};
        XWindowEvent (x, topLevel, PropertyChangeMask, &event);
        return event.xproperty.time;
    }

    // A key the host received in its focus window and sends on to the
    // editor's window.
    void forward (KeySym symbol)
    {
        XEvent event {};
        event.xkey.type = 2; // KeyPress, a name the framework takes for its own class
        event.xkey.window = editorWindow;
        event.xkey.root = root;
        event.xkey.time = serverTime();
        event.xkey.keycode = XKeysymToKeycode (x, symbol);
        event.xkey.same_screen = True;
        XSendEvent (x, editorWindow, False, NoEventMask, &event);
        XSync (x, False);
    }

    // Keys the server delivers to the window with the X focus.
    void type (const std::string& text)
    {
        ASSERT_TRUE (XTestInput::type (x, text));
    }

    // The editor's pings to the host so far, oldest first.
    std::vector<XEvent> pingsReceived()
    {
        XSync (x, False);
        XEvent event {};

        while (XCheckTypedWindowEvent (x, topLevel, ClientMessage, &event))
            if (Atom (event.xclient.data.l[0]) == XInternAtom (x, "_NET_WM_PING", False))
                pings.push_back (event);

        return pings;
    }

    // The host's answer to ping, as GDK sends it: back to the root.
    void answer (XEvent ping)
    {
        ping.xclient.window = root;
        XSendEvent (x, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &ping);
        XSync (x, False);
    }

    // The editor has handled every event the server has sent it so far.
    void letTheEditorRun()
    {
        for (int round = 0; round < 3; ++round)
            XTestInput::syncWith (frameworkConnection(), []
                                  { pumpPending(); });
    }

    ::Window focusChild = 0, topLevel = 0, editorWindow = 0;
    std::unique_ptr<HostKeyboardFocus> keyboard;
    std::vector<XEvent> pings;
};

// The host took the keyboard before the editor asked again, and forwards
// what was typed meanwhile: the first forwarded key takes the keyboard back
// for the field. Keys typed after that come straight from the server, while
// the host may still have earlier ones to forward: they wait for the
// host's answer to the editor's last ping (or, from a host that never
// answers, for a while), and every key lands in the order typed.
TEST_F (HostKeyboardFocusTest, KeysTheServerDeliversAfterATakeBackWaitForThoseTheHostStillForwards)
{
    for (const auto answered : { true, false })
    {
        SCOPED_TRACE (answered ? "the host answers" : "the host never answers");
        editor->field.clear();
        ASSERT_TRUE (clickInto (editor->field));
        hostHasTheKeyboard();
        ASSERT_TRUE (pumpUntil ([&]
                                { return ! editor->field.hasKeyboardFocus (false); }));

        forward (XK_a);
        ASSERT_TRUE (pumpUntil ([&]
                                { return editor->field.getText() == "a" && focused() == editorWindow; }))
            << "the forwarded key did not take the keyboard back for the field: it reads " << editor->field.getText();

        type ("cd");
        forward (XK_b);
        letTheEditorRun();
        EXPECT_EQ (editor->field.getText(), "ab") << "keys typed after the take-back overtook one the host forwarded";

        const auto sent = pingsReceived();
        ASSERT_GE (sent.size(), 2u) << "no ping followed each take-back";

        if (answered)
        {
            // An answer to an earlier ping says nothing of keys typed since.
            answer (sent[sent.size() - 2]);
            letTheEditorRun();
            EXPECT_EQ (editor->field.getText(), "ab");
            answer (sent.back());
        }

        EXPECT_TRUE (pumpUntil ([&]
                                { return editor->field.getText() == "abcd"; }))
            << "the field reads " << editor->field.getText();

        // The wait is over: keys go straight on again.
        type ("e");
        EXPECT_TRUE (pumpUntil ([&]
                                { return editor->field.getText() == "abcde"; }))
            << "the field reads " << editor->field.getText();

        if (HasFailure())
            return;
    }
}

// A key the host forwards while the field lost the keyboard goes its whole
// way once: the window hears a key nothing used once, and a tab key moves
// the focus one field on, not two.
TEST_F (HostKeyboardFocusTest, AForwardedKeyTheFieldDoesNotUseIsHandledOnce)
{
    for (const auto symbol : { XK_F5, XK_Tab })
    {
        SCOPED_TRACE (symbol == XK_Tab ? "a tab key" : "F5");
        ASSERT_TRUE (clickInto (editor->field));
        hostHasTheKeyboard();
        ASSERT_TRUE (pumpUntil ([&]
                                { return ! editor->field.hasKeyboardFocus (false); }));
        editor->keysHeard.clear();

        forward (symbol);
        ASSERT_TRUE (pumpUntil ([&]
                                { return focused() == editorWindow; }))
            << "the forwarded key did not take the keyboard back";
        letTheEditorRun();

        if (symbol == XK_Tab)
            EXPECT_TRUE (editor->second.hasKeyboardFocus (false))
                << (editor->third.hasKeyboardFocus (false) ? "the tab key moved the focus two fields on" : "the focus did not move to the next field");
        else
            EXPECT_EQ (editor->keysHeard.size(), 1u) << "the window heard the key more than once, or never";

        EXPECT_EQ (editor->field.getText(), "");

        if (HasFailure())
            return;
    }
}
} // namespace
