// The framework's own X connection: the host's answer must come in order
// with the keys the server delivers to the editor's window.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/editor/keyboard/HostKeyForwarding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
#include <utility>
#include <vector>

namespace
{
// Xlib's KeyPress, which the framework's headers take away: its name is
// the framework's key class.
constexpr int keyPressEvent = 2;

juce::X11Symbols& symbols()
{
    return *juce::X11Symbols::getInstance();
}

// The editors of this plug-in share the framework's connection, and with it
// its event mask on the root window: the first wait adds the structure
// events the host's answer comes with, the last one takes them away again.
class RootStructureEvents
{
public:
    static void listen (::Display* x, ::Window root)
    {
        if (listeners++ > 0)
            return;

        XWindowAttributes attributes {};
        maskBefore = symbols().xGetWindowAttributes (x, root, &attributes) != 0 ? attributes.your_event_mask : NoEventMask;
        symbols().xSelectInput (x, root, maskBefore | SubstructureNotifyMask);
    }

    static void stopListening (::Display* x, ::Window root)
    {
        if (--listeners == 0)
            symbols().xSelectInput (x, root, maskBefore);
    }

    // A change to one of the root's children, which the framework hears of
    // only because a wait asked for them: the framework would look up the
    // window tree for each.
    static bool isOneOnlyAWaitAskedFor (const XEvent& event, ::Window root)
    {
        if (listeners == 0 || (maskBefore & SubstructureNotifyMask) != 0 || event.xany.window != root)
            return false;

        switch (event.type)
        {
            case CreateNotify:
            case DestroyNotify:
            case MapNotify:
            case UnmapNotify:
            case ReparentNotify:
            case ConfigureNotify:
            case GravityNotify:
            case CirculateNotify:
                return true;
            default:
                return false;
        }
    }

private:
    static inline int listeners = 0;
    static inline long maskBefore = NoEventMask;
};
} // namespace

class HostKeyForwarding::Wait final : private juce::XWindowSystem::EventFilter
    , private juce::Timer
{
public:
    explicit Wait (::Display* display)
        : x (display)
        , root (DefaultRootWindow (display))
    {
    }

    // The editor is going: what it still held goes with it.
    ~Wait() override
    {
        held.clear();
        end();
    }

    Wait (const Wait&) = delete;
    Wait& operator= (const Wait&) = delete;

    void pingHost (::Window editorWindow, ::Window hostTopLevel)
    {
        // A wait for another pair of windows (the editor moved to another
        // host's window) ends first.
        if (waiting && (editorWindow != editor || hostTopLevel != topLevel))
            end();

        editor = editorWindow;
        topLevel = hostTopLevel;
        juce::XWindowSystemUtilities::ScopedXErrorTrap trap;

        if (! waiting)
        {
            juce::XWindowSystem::getInstance()->addEventFilter (this);
            RootStructureEvents::listen (x, root);
            waiting = true;
        }

        XEvent ping {};
        ping.xclient.type = ClientMessage;
        ping.xclient.window = topLevel;
        ping.xclient.message_type = juce::XWindowSystem::getInstance()->getAtoms().protocols;
        ping.xclient.format = 32;
        ping.xclient.data.l[0] = long (pingAtom());
        // The host sends the message back whole: which editor's wait, and
        // which of its pings, it answers.
        ping.xclient.data.l[2] = long (topLevel);
        ping.xclient.data.l[3] = long (editor);
        ping.xclient.data.l[4] = ++lastPing;
        symbols().xSendEvent (x, topLevel, False, NoEventMask, &ping);
        symbols().xFlush (x);
        startTimer (HostKeyForwarding::longestWaitMs);
    }

    bool isWaiting() const { return waiting; }

private:
    Atom pingAtom() const { return juce::XWindowSystemUtilities::Atoms::getCreating (x, "_NET_WM_PING"); }

    bool filterEvent (XEvent& event) override
    {
        if (isAnswer (event))
        {
            if (event.xclient.data.l[4] == lastPing)
                end();

            return true;
        }

        if (RootStructureEvents::isOneOnlyAWaitAskedFor (event, root))
            return true;

        // Keys the host forwards carry send_event, and were typed before
        // any the server delivers now.
        if (waiting && ! handingOn && (event.type == keyPressEvent || event.type == KeyRelease) && event.xkey.window == editor
            && ! event.xkey.send_event)
        {
            held.push_back (event);
            return true;
        }

        return false;
    }

    bool isAnswer (const XEvent& event) const
    {
        // The host sends its answer to the root window.
        return event.type == ClientMessage && event.xclient.window == root && event.xclient.format == 32
               && event.xclient.message_type == juce::XWindowSystem::getInstance()->getAtoms().protocols
               && Atom (event.xclient.data.l[0]) == pingAtom() && ::Window (event.xclient.data.l[2]) == topLevel
               && ::Window (event.xclient.data.l[3]) == editor;
    }

    void timerCallback() override { end(); }

    // The held keys are handled now, in the order they came, after every
    // key the host forwarded.
    void end()
    {
        if (! waiting)
            return;

        waiting = false;
        stopTimer();
        juce::XWindowSystem::getInstance()->removeEventFilter (this);

        {
            juce::XWindowSystemUtilities::ScopedXErrorTrap trap;
            RootStructureEvents::stopListening (x, root);
        }

        // A key handled here may make the editor take the keyboard back
        // again and wait anew: the keys still to hand on were typed before
        // any that wait then holds.
        const juce::ScopedValueSetter<bool> handing (handingOn, true);

        for (auto& event : std::exchange (held, {}))
            juce::XWindowSystem::handleEvent (event);
    }

    ::Display* x;
    ::Window root;
    ::Window editor = 0, topLevel = 0;
    long lastPing = 0;
    bool waiting = false, handingOn = false;
    std::vector<XEvent> held;
};

HostKeyForwarding::HostKeyForwarding() = default;

HostKeyForwarding::~HostKeyForwarding() = default;

void HostKeyForwarding::waitForHost (unsigned long editorWindow, unsigned long hostTopLevel)
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto* x = juce::XWindowSystem::getInstance()->getDisplay();

    if (x == nullptr || editorWindow == 0 || hostTopLevel == 0)
        return;

    if (wait == nullptr)
        wait = std::make_unique<Wait> (x);

    wait->pingHost (::Window (editorWindow), ::Window (hostTopLevel));
}

bool HostKeyForwarding::isWaiting() const
{
    return wait != nullptr && wait->isWaiting();
}
#else
class HostKeyForwarding::Wait
{
};

HostKeyForwarding::HostKeyForwarding() = default;

HostKeyForwarding::~HostKeyForwarding() = default;

void HostKeyForwarding::waitForHost (unsigned long, unsigned long)
{
}

bool HostKeyForwarding::isWaiting() const
{
    return false;
}
#endif
