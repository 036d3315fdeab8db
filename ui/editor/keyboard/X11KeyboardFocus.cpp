// The framework's own X connection and its symbols: requests on a second
// connection reach the server in no fixed order with the framework's own
// focus requests, so a hand-back could land after the framework's next
// take and undo it.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/editor/keyboard/X11KeyboardFocus.h"
#include "ui/editor/keyboard/XServerTime.h"

#if JUCE_LINUX || JUCE_BSD
#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

namespace
{
juce::X11Symbols& symbols()
{
    return *juce::X11Symbols::getInstance();
}

// Null without a display, and off the message thread: Xlib is not set up
// for threads in a plug-in, and the error trap below is process-wide.
::Display* display()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (! juce::MessageManager::existsAndIsCurrentThread())
        return nullptr;

    return juce::XWindowSystem::getInstance()->getDisplay();
}

const juce::XWindowSystemUtilities::Atoms& atoms()
{
    return juce::XWindowSystem::getInstance()->getAtoms();
}

// The time of the key or click the user made last: the server drops a focus
// request older than the last focus change, so one made for a click the
// user has since answered by going elsewhere changes nothing.
::Time userTime()
{
    return juce::XWindowSystem::getInstance()->getLastUserEventTime();
}

// Requests on the framework's connection whose errors are counted instead
// of reaching the host's handler: the framework's own trap, which nests in
// the one the framework opens around each call from the host and ends
// with one wait on the server only where a request is still unanswered.
using TrappedRequests = juce::XWindowSystemUtilities::ScopedXErrorTrap;

struct Parentage
{
    ::Window root = 0, parent = 0;
};

bool parentageOf (::Display* x, ::Window window, Parentage& parentage)
{
    ::Window* children = nullptr;
    unsigned int count = 0;
    const auto status = symbols().xQueryTree (x, window, &parentage.root, &parentage.parent, &children, &count);

    if (children != nullptr)
        symbols().xFree (children);

    return status != 0;
}

bool hasProperty (::Display* x, ::Window window, Atom property)
{
    juce::XWindowSystemUtilities::GetXProperty read (x, window, property, 0, 1, false, AnyPropertyType);
    return read.success && read.actualType != None;
}

// A property's 32-bit items; empty where the window has none.
std::vector<long> itemsOf (::Display* x, ::Window window, Atom property, Atom type)
{
    juce::XWindowSystemUtilities::GetXProperty read (x, window, property, 0, 64, false, type);

    if (! read.success || read.actualFormat != 32)
        return {};

    const auto* items = reinterpret_cast<const long*> (read.data);
    return { items, items + read.numItems };
}

// Whether a window manager is running on the window's screen.
bool windowManagerRuns (::Display* x, ::Window root)
{
    for (int screen = 0; screen < ScreenCount (x); ++screen)
        if (RootWindow (x, screen) == root)
        {
            const auto selection = "WM_S" + std::to_string (screen);
            return symbols().xGetSelectionOwner (x, symbols().xInternAtom (x, selection.c_str(), False)) != None;
        }

    return false;
}

// The host's top-level above the editor's window: the nearest window a
// window manager marks with WM_STATE. Where no window on the way up has
// it, the child of the root, as long as no window manager runs (else that
// child is a frame, or no host's window at all). None where the editor's
// window is a top-level itself.
void findTopLevel (::Display* x, X11KeyboardFocus::HostWindows& host)
{
    Parentage parentage;

    if (! parentageOf (x, host.editor, parentage) || parentage.parent == parentage.root
        || hasProperty (x, host.editor, atoms().state))
        return;

    host.embedder = parentage.parent;

    for (auto window = host.embedder; window != 0;)
    {
        if (hasProperty (x, window, atoms().state))
        {
            host.topLevel = window;
            return;
        }

        if (! parentageOf (x, window, parentage))
            return;

        if (parentage.parent == parentage.root)
        {
            host.topLevel = windowManagerRuns (x, parentage.root) ? 0 : window;
            return;
        }

        window = parentage.parent;
    }
}

// GTK keeps the top-level's focus on a small child that the top-level names;
// a window it names outside itself is not taken.
void findFocusTarget (::Display* x, X11KeyboardFocus::HostWindows& host)
{
    const auto named = itemsOf (x, host.topLevel, atoms().getCreating (x, "_NET_WM_USER_TIME_WINDOW"), XA_WINDOW);
    Parentage parentage;

    if (! named.empty() && ::Window (named.front()) != host.topLevel && parentageOf (x, ::Window (named.front()), parentage)
        && parentage.parent == host.topLevel)
        host.focusWindow = ::Window (named.front());

    const auto protocols = itemsOf (x, host.topLevel, atoms().protocols, XA_ATOM);
    const auto asksFor = [&protocols] (Atom protocol)
    { return std::find (protocols.begin(), protocols.end(), long (protocol)) != protocols.end(); };
    host.takesFocusMessage = asksFor (atoms().protocolList[juce::XWindowSystemUtilities::Atoms::TAKE_FOCUS]);
    host.answersPings = asksFor (atoms().protocolList[juce::XWindowSystemUtilities::Atoms::PING]);
}

void sendClientMessage (::Display* x, ::Window target, Atom type, std::initializer_list<long> items)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    int i = 0;

    for (auto item : items)
        event.xclient.data.l[i++] = item;

    symbols().xSendEvent (x, target, False, NoEventMask, &event);
}

// Looks up the host's windows above the editor's; nothing where a request
// failed (a window on the way vanished).
void locate (::Display* x, X11KeyboardFocus::HostWindows& host)
{
    TrappedRequests requests;
    host = { host.editor };
    findTopLevel (x, host);

    if (host.topLevel != 0)
        findFocusTarget (x, host);

    // Every request here waited for its reply, errors included.
    if (requests.hasFailed())
        host = { host.editor };
}

// Whether topLevel still lies above window: a host that docks and undocks
// its editors moves the window it embedded one in to another top-level,
// with the editor's window inside.
bool liesBelow (::Display* x, ::Window window, ::Window topLevel)
{
    Parentage parentage;

    while (parentageOf (x, window, parentage) && parentage.parent != parentage.root)
    {
        if (parentage.parent == topLevel)
            return true;

        window = parentage.parent;
    }

    return false;
}

::Window focusedWindow (::Display* x)
{
    ::Window focused = 0;
    int revert = 0;
    symbols().xGetInputFocus (x, &focused, &revert);
    return focused;
}

::Window windowOf (juce::Component& editor)
{
    auto* peer = editor.getPeer();
    return peer != nullptr ? (::Window) peer->getNativeHandle() : 0;
}
} // namespace

X11KeyboardFocus::X11KeyboardFocus (juce::Component& editorToServe)
    : editor (editorToServe)
{
}

void X11KeyboardFocus::locateHost()
{
    auto* x = display();

    if (x == nullptr)
        return;

    host = { windowOf (editor) };

    if (host.editor == 0)
        return;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    locate (x, host);
}

bool X11KeyboardFocus::isEmbedded()
{
    if (host.editor != windowOf (editor))
        locateHost();

    return host.topLevel != 0;
}

void X11KeyboardFocus::take (juce::Component* field, bool fromTheHost)
{
    auto* x = display();

    if (x == nullptr || host.topLevel == 0)
        return;

    constexpr long requestFocus = 3;
    const auto time = long (userTime());
    TrappedRequests requests;

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        sendClientMessage (x, host.embedder, atoms().XembedMsgType, { time, requestFocus, 0, 0, 0 });
        symbols().xSetInputFocus (x, host.editor, RevertToParent, ::Time (time));
    }

    lastTakeTime = ::Time (time);
    lastRequestTime = XServerTime::laterOf (lastRequestTime, lastTakeTime);

    // The host's answer to a ping sent after the take comes once it has
    // handled, and forwarded, every key typed before it.
    if (fromTheHost && host.focusWindow != 0 && host.answersPings)
        forwarding.waitForHost (host.editor, host.topLevel);

    // The field never got the framework's focus while the host held the
    // keyboard. The framework asks the server whether the field shows and
    // where the focus is for it, and a window that vanished meanwhile fails
    // those requests too.
    if (field != nullptr && ! field->hasKeyboardFocus (true))
        field->grabKeyboardFocus();
}

void X11KeyboardFocus::outdateAnswersToTheTake()
{
    auto* x = display();

    if (x == nullptr || host.topLevel == 0 || lastTakeTime == CurrentTime)
        return;

    const auto time = XServerTime::laterOf (userTime(), XServerTime::after (lastTakeTime, 1));
    juce::XWindowSystemUtilities::ScopedXLock lock;
    TrappedRequests requests;

    // Never taken from where the host or the user moved it meanwhile.
    if (focusedWindow (x) != host.editor)
        return;

    symbols().xSetInputFocus (x, host.editor, RevertToParent, time);
    lastRequestTime = XServerTime::laterOf (lastRequestTime, time);
}

bool X11KeyboardFocus::focusIsOutsideHost()
{
    auto* x = display();

    if (x == nullptr || host.topLevel == 0)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    TrappedRequests requests;
    const auto focused = focusedWindow (x);

    // With PointerRoot the keys go to the window under the pointer, and the
    // editor's window asks only while the pointer is over it.
    if (focused == PointerRoot)
        return false;

    const auto outside = focused == None || ! (focused == host.topLevel || liesBelow (x, focused, host.topLevel));

    // A window on the way up vanished: nothing is known, and the keyboard
    // is left to the bounded take-back.
    return outside && ! requests.hasFailed();
}

void X11KeyboardFocus::giveBack()
{
    auto* x = display();

    if (x == nullptr || host.topLevel == 0)
        return;

    // Not older than the editor's own last request, which the hand-back
    // must outdate.
    const auto time = XServerTime::laterOf (userTime(), lastRequestTime);
    juce::XWindowSystemUtilities::ScopedXLock lock;
    TrappedRequests requests;

    // The editor's window has no child windows of its own: the focus is in
    // it only when it is on it.
    if (focusedWindow (x) != host.editor)
        return;

    // The host's windows as they are now, if the editor's window has moved
    // to another host's top-level since they were located.
    if (! liesBelow (x, host.editor, host.topLevel))
    {
        locate (x, host);

        if (host.topLevel == 0)
            return;
    }

    if (host.focusWindow != 0)
    {
        symbols().xSetInputFocus (x, host.focusWindow, RevertToParent, time);

        // Its focus window may be unmapped for now: the top-level then.
        if (requests.sync())
            return;
    }

    if (host.takesFocusMessage)
        sendClientMessage (x, host.topLevel, atoms().protocols, { long (atoms().protocolList[juce::XWindowSystemUtilities::Atoms::TAKE_FOCUS]), long (time) });
    else
        symbols().xSetInputFocus (x, host.topLevel, RevertToParent, time);

    // Waited for now, not only when the host's call ends: the framework then
    // acts on the key that left the field (it moves its own focus on) with
    // the hand-back done; without the wait a bare Xlib host was seen to end
    // with the X focus taken back into the editor.
    requests.sync();
}
#else
X11KeyboardFocus::X11KeyboardFocus (juce::Component& editorToServe)
    : editor (editorToServe)
{
}

void X11KeyboardFocus::locateHost()
{
}

bool X11KeyboardFocus::isEmbedded()
{
    return false;
}

void X11KeyboardFocus::take (juce::Component*, bool)
{
}

void X11KeyboardFocus::outdateAnswersToTheTake()
{
}

bool X11KeyboardFocus::focusIsOutsideHost()
{
    return false;
}

void X11KeyboardFocus::giveBack()
{
}
#endif
