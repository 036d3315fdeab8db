// The framework's own X connection and its symbols: requests on a second
// connection reach the server in no fixed order with the framework's own
// focus requests, so a hand-back could land after the framework's next
// take and undo it.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/editor/keyboard/X11KeyboardFocus.h"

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

::Display* display()
{
    return juce::XWindowSystem::getInstance()->getDisplay();
}

int errorCount = 0;

int countError (::Display*, XErrorEvent*)
{
    ++errorCount;
    return 0;
}

// Runs requests on the framework's connection and reports whether none of
// them failed. The error handler is process-wide, so it is swapped only
// around requests that were synced out, on this thread, under the lock.
template <typename Requests>
bool trapped (Requests&& requests)
{
    auto* x = display();

    if (x == nullptr)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    symbols().xSync (x, False);
    errorCount = 0;
    const auto previous = symbols().xSetErrorHandler (countError);
    requests (x);
    symbols().xSync (x, False);
    symbols().xSetErrorHandler (previous);
    return errorCount == 0;
}

// An atom that no window can carry yet is 0.
Atom existingAtom (::Display* x, const char* name)
{
    return symbols().xInternAtom (x, name, True);
}

struct Tree
{
    ::Window root = 0, parent = 0;
};

bool query (::Window window, Tree& tree)
{
    ::Window* children = nullptr;
    unsigned int count = 0;
    Status status = 0;
    const auto ok = trapped ([&] (::Display* x)
                             { status = symbols().xQueryTree (x, window, &tree.root, &tree.parent, &children, &count); });

    if (children != nullptr)
        symbols().xFree (children);

    return ok && status != 0;
}

::Window focusedWindow()
{
    ::Window focused = 0;
    int revert = 0;
    trapped ([&] (::Display* x)
             { symbols().xGetInputFocus (x, &focused, &revert); });
    return focused == PointerRoot ? 0 : focused;
}

bool isInside (::Window window, ::Window ancestor)
{
    for (Tree tree; window != 0; window = tree.parent)
    {
        if (window == ancestor)
            return true;

        if (! query (window, tree) || tree.parent == tree.root)
            return false;
    }

    return false;
}

bool isViewable (::Window window)
{
    XWindowAttributes attributes {};
    return trapped ([&] (::Display* x)
                    { symbols().xGetWindowAttributes (x, window, &attributes); })
           && attributes.map_state == IsViewable;
}

struct Property
{
    Atom type = 0;
    // Its 32-bit items; empty for other formats.
    std::vector<long> items;
};

// A window's property; of type 0 where it has none.
Property propertyOf (::Window window, const char* name, Atom type, long maximumItems)
{
    Property property;
    trapped ([&] (::Display* x)
             {
                 const auto atom = existingAtom (x, name);

                 if (atom == 0)
                     return;

                 int format = 0;
                 unsigned long count = 0, remaining = 0;
                 unsigned char* data = nullptr;

                 if (symbols().xGetWindowProperty (x, window, atom, 0, maximumItems, False, type, &property.type, &format, &count, &remaining, &data) == Success
                     && data != nullptr && format == 32)
                 {
                     const auto* values = reinterpret_cast<const long*> (data);
                     property.items.assign (values, values + count);
                 }

                 if (data != nullptr)
                     symbols().xFree (data); });
    return property;
}

std::vector<long> longProperty (::Window window, const char* name, Atom type)
{
    return propertyOf (window, name, type, 64).items;
}

bool hasProperty (::Window window, const char* name)
{
    return propertyOf (window, name, AnyPropertyType, 0).type != 0;
}

// The host's top-level above a window: the client window a window manager
// marks with WM_STATE, else the child of the root (no window manager).
::Window topLevelAbove (::Window window)
{
    for (Tree tree; window != 0; window = tree.parent)
    {
        if (hasProperty (window, "WM_STATE"))
            return window;

        if (! query (window, tree))
            return 0;

        if (tree.parent == tree.root)
            return window;
    }

    return 0;
}

void sendClientMessage (::Window target, Atom type, std::initializer_list<long> items)
{
    trapped ([&] (::Display* x)
             {
                 XEvent event {};
                 event.xclient.type = ClientMessage;
                 event.xclient.window = target;
                 event.xclient.message_type = type;
                 event.xclient.format = 32;
                 int i = 0;

                 for (auto item : items)
                     event.xclient.data.l[i++] = item;

                 symbols().xSendEvent (x, target, False, NoEventMask, &event); });
}

Atom atom (const char* name)
{
    Atom result = 0;
    trapped ([&] (::Display* x)
             { result = symbols().xInternAtom (x, name, False); });
    return result;
}

void focus (::Window window)
{
    trapped ([&] (::Display* x)
             { symbols().xSetInputFocus (x, window, RevertToParent, CurrentTime); });
}

// Where the host keeps its keyboard focus inside its top-level.
void focusTopLevel (::Window topLevel)
{
    // GTK keeps it on a small child of its own that the top-level names.
    const auto named = longProperty (topLevel, "_NET_WM_USER_TIME_WINDOW", XA_WINDOW);

    if (! named.empty())
    {
        const auto focusWindow = (::Window) named.front();

        if (focusWindow != topLevel && isInside (focusWindow, topLevel) && isViewable (focusWindow))
        {
            focus (focusWindow);
            return;
        }
    }

    const auto takeFocus = atom ("WM_TAKE_FOCUS");
    const auto protocols = longProperty (topLevel, "WM_PROTOCOLS", XA_ATOM);

    if (std::find (protocols.begin(), protocols.end(), long (takeFocus)) != protocols.end())
        sendClientMessage (topLevel, atom ("WM_PROTOCOLS"), { long (takeFocus), CurrentTime });
    else if (isViewable (topLevel))
        focus (topLevel);
}

::Window windowOf (juce::Component& editor)
{
    auto* peer = editor.getPeer();
    return peer != nullptr && display() != nullptr ? (::Window) peer->getNativeHandle() : 0;
}

// The window the editor's window was attached to, when it is not the root.
::Window embedderOf (::Window window)
{
    Tree tree;
    return window != 0 && query (window, tree) && tree.parent != tree.root ? tree.parent : 0;
}
} // namespace

X11KeyboardFocus::X11KeyboardFocus (juce::Component& editorToServe)
    : editor (editorToServe)
{
}

bool X11KeyboardFocus::isEmbedded() const
{
    return embedderOf (windowOf (editor)) != 0;
}

bool X11KeyboardFocus::holdsFocus() const
{
    const auto window = windowOf (editor);
    return window != 0 && isInside (focusedWindow(), window);
}

void X11KeyboardFocus::take()
{
    const auto window = windowOf (editor);
    const auto embedder = embedderOf (window);

    if (embedder == 0)
        return;

    constexpr long requestFocus = 3;
    sendClientMessage (embedder, atom ("_XEMBED"), { CurrentTime, requestFocus, 0, 0, 0 });

    if (! isInside (focusedWindow(), window))
        focus (window);
}

void X11KeyboardFocus::giveBack()
{
    const auto window = windowOf (editor);
    const auto embedder = embedderOf (window);

    if (embedder == 0 || ! isInside (focusedWindow(), window))
        return;

    if (const auto topLevel = topLevelAbove (embedder))
        focusTopLevel (topLevel);
}
#else
X11KeyboardFocus::X11KeyboardFocus (juce::Component& editorToServe)
    : editor (editorToServe)
{
}

bool X11KeyboardFocus::isEmbedded() const
{
    return false;
}

bool X11KeyboardFocus::holdsFocus() const
{
    return false;
}

void X11KeyboardFocus::take()
{
}

void X11KeyboardFocus::giveBack()
{
}
#endif
