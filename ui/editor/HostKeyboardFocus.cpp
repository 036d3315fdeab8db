#include "ui/editor/HostKeyboardFocus.h"

#include <algorithm>
#include <functional>

#if JUCE_LINUX || JUCE_BSD
#include <X11/Xlib.h>
// X's event-type macro would shadow the framework's class of the same name.
#undef KeyPress
#endif

#if JUCE_LINUX || JUCE_BSD
// The few Xlib calls this needs, looked up at run time as the framework does
// with its own: linking libX11 would keep the module from loading in a host
// that has no X libraries (a render server), where no editor ever opens.
struct XlibCalls
{
    bool load()
    {
        if (! library.open ("libX11.so.6"))
            return false;

        return find (openDisplay, "XOpenDisplay") && find (closeDisplay, "XCloseDisplay")
               && find (flush, "XFlush") && find (free, "XFree") && find (getInputFocus, "XGetInputFocus")
               && find (setInputFocus, "XSetInputFocus") && find (getWindowAttributes, "XGetWindowAttributes")
               && find (queryTree, "XQueryTree") && find (sync, "XSync");
    }

    Display* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (Display*) = nullptr;
    int (*flush) (Display*) = nullptr;
    int (*free) (void*) = nullptr;
    int (*getInputFocus) (Display*, ::Window*, int*) = nullptr;
    int (*setInputFocus) (Display*, ::Window, int, Time) = nullptr;
    Status (*getWindowAttributes) (Display*, ::Window, XWindowAttributes*) = nullptr;
    Status (*queryTree) (Display*, ::Window, ::Window*, ::Window*, ::Window**, unsigned int*) = nullptr;
    int (*sync) (Display*, Bool) = nullptr;

private:
    template <typename Function>
    bool find (Function& function, const char* name)
    {
        function = reinterpret_cast<Function> (library.getFunction (name));
        return function != nullptr;
    }

    juce::DynamicLibrary library;
};

// A connection of its own to the display the editor is on: the input focus
// is the server's, so any client may move it.
class HostKeyboardFocus::Native
{
public:
    ~Native()
    {
        if (display != nullptr)
            x.closeDisplay (display);
    }

    // The editor's X window when it is embedded in a host's window (and the
    // display can be reached), else 0.
    ::Window embeddedWindowOf (juce::Component& component)
    {
        auto* peer = component.getPeer();

        if (peer == nullptr || ! connect())
            return 0;

        const auto window = (::Window) peer->getNativeHandle();
        return parentOf (window) != rootOf (window) ? window : 0;
    }

    // Remembers the window with the focus while it is not the editor's.
    void noteHostFocus (::Window editorWindow)
    {
        const auto focused = focusedWindow();

        if (focused != 0 && ! isInside (focused, editorWindow))
            hostFocus = focused;
    }

    bool holdsFocus (::Window editorWindow) { return isInside (focusedWindow(), editorWindow); }

    void take (::Window editorWindow)
    {
        noteHostFocus (editorWindow);
        x.setInputFocus (display, editorWindow, RevertToParent, CurrentTime);
        // Done before the framework asks where the focus is.
        x.sync (display, False);
    }

    // To the window that had the focus, while it is still shown; else to
    // the host's window the editor is embedded in.
    void giveBack (::Window editorWindow)
    {
        auto target = parentOf (editorWindow);

        if (hostFocus != 0 && isViewable (hostFocus))
            target = hostFocus;

        if (target != 0)
        {
            x.setInputFocus (display, target, RevertToParent, CurrentTime);
            x.flush (display);
        }
    }

private:
    bool connect()
    {
        if (display == nullptr && ! triedToConnect)
        {
            triedToConnect = true;
            if (x.load())
                display = x.openDisplay (nullptr);
        }

        return display != nullptr;
    }

    ::Window focusedWindow()
    {
        ::Window focused = 0;
        int revert = 0;
        x.getInputFocus (display, &focused, &revert);
        return focused == PointerRoot ? 0 : focused;
    }

    bool isViewable (::Window window)
    {
        ::Window root = 0, parent = 0;

        if (! query (window, root, parent))
            return false;

        XWindowAttributes attributes;
        return x.getWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
    }

    bool query (::Window window, ::Window& root, ::Window& parent)
    {
        ::Window* children = nullptr;
        unsigned int count = 0;
        const auto ok = x.queryTree (display, window, &root, &parent, &children, &count) != 0;

        if (children != nullptr)
            x.free (children);

        return ok;
    }

    ::Window parentOf (::Window window)
    {
        ::Window root = 0, parent = 0;
        return query (window, root, parent) ? parent : 0;
    }

    ::Window rootOf (::Window window)
    {
        ::Window root = 0, parent = 0;
        return query (window, root, parent) ? root : 0;
    }

    bool isInside (::Window window, ::Window ancestor)
    {
        while (window != 0)
        {
            if (window == ancestor)
                return true;

            ::Window root = 0, parent = 0;

            if (! query (window, root, parent) || parent == root)
                return false;

            window = parent;
        }

        return false;
    }

    XlibCalls x;
    ::Display* display = nullptr;
    bool triedToConnect = false;
    ::Window hostFocus = 0;
};
#else
class HostKeyboardFocus::Native
{
};
#endif

HostKeyboardFocus::HostKeyboardFocus (juce::Component& editorToServe)
    : editor (editorToServe)
    , native (std::make_unique<Native>())
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
    editor.addMouseListener (this, true);
}

HostKeyboardFocus::~HostKeyboardFocus()
{
    stopTimer();
    watch (nullptr);
    editor.removeMouseListener (this);
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

juce::TextEditor* HostKeyboardFocus::focusedField() const
{
    // A click may leave the focus on one of the field's own parts.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto* field = dynamic_cast<juce::TextEditor*> (focused);

    if (field == nullptr && focused != nullptr)
        field = focused->findParentComponentOfClass<juce::TextEditor>();

    return field != nullptr && editor.isParentOf (field) && field->isShowing() && ! field->isReadOnly() ? field : nullptr;
}

void HostKeyboardFocus::watch (juce::TextEditor* field)
{
    if (watchedField == field)
        return;

    if (watchedField != nullptr)
    {
        watchedField->removeListener (this);
        watchedField->removeKeyListener (this);
    }

    watchedField = field;

    if (field != nullptr)
    {
        field->addListener (this);
        field->addKeyListener (this);
    }
}

void HostKeyboardFocus::globalFocusChanged (juce::Component*)
{
    update();
}

void HostKeyboardFocus::mouseEnter (const juce::MouseEvent&)
{
#if JUCE_LINUX || JUCE_BSD
    // The pointer comes in before a click, and the framework takes the focus
    // on a click before anyone hears of it: this is the moment to see where
    // the host keeps its focus.
    if (const auto window = native->embeddedWindowOf (editor))
        native->noteHostFocus (window);
#endif
}

void HostKeyboardFocus::mouseDown (const juce::MouseEvent&)
{
    leftByKey = false;
    handBackChecksLeft = 0;
    fieldsShownBefore = showingFields();
}

std::vector<juce::Component*> HostKeyboardFocus::showingFields() const
{
    std::vector<juce::Component*> fields;
    std::function<void (juce::Component&)> collect = [&] (juce::Component& component)
    {
        for (auto* child : component.getChildren())
        {
            if (! child->isVisible())
                continue;

            if (auto* field = dynamic_cast<juce::TextEditor*> (child); field != nullptr && ! field->isReadOnly())
                fields.push_back (field);
            else
                collect (*child);
        }
    };
    collect (editor);
    return fields;
}

// The field a click asked to type into: the one clicked, else one that the
// click showed (a dialog opening with its field).
juce::TextEditor* HostKeyboardFocus::fieldWantedBy (const juce::MouseEvent& event) const
{
    auto* clicked = event.originalComponent;
    auto* field = dynamic_cast<juce::TextEditor*> (clicked);

    if (field == nullptr && clicked != nullptr)
        field = clicked->findParentComponentOfClass<juce::TextEditor>();

    if (field != nullptr && editor.isParentOf (field) && field->isShowing() && ! field->isReadOnly())
        return field;

    for (auto* shown : showingFields())
        if (std::find (fieldsShownBefore.begin(), fieldsShownBefore.end(), shown) == fieldsShownBefore.end())
            return static_cast<juce::TextEditor*> (shown);

    return nullptr;
}

void HostKeyboardFocus::timerCallback()
{
    // The host or its window manager may answer a click by setting the focus
    // to its own window after the editor took it: take it again, for a short
    // while after the click.
    if (wantedField == nullptr)
    {
        confirmHandBack();
        return;
    }

    if (--attemptsLeft <= 0 || ! wantedField->isShowing())
    {
        stopTimer();
        wantedField = nullptr;
        return;
    }

    giveWantedFieldTheKeyboard();
}

// The framework asks for the focus on its own display connection whenever
// the focus moves inside the editor (a closing dialog handing it on), and
// the server may see that request after the hand-back sent on ours: so the
// hand-back is repeated for a short while, as long as no field is typed into.
void HostKeyboardFocus::confirmHandBack()
{
    if (--handBackChecksLeft <= 0)
        stopTimer();

    if (leftByKey || focusedField() == nullptr)
        handBack();
}

void HostKeyboardFocus::handBackForAWhile()
{
    handBack();
    handBackChecksLeft = 10;
    startTimer (50);
}

void HostKeyboardFocus::giveWantedFieldTheKeyboard()
{
#if JUCE_LINUX || JUCE_BSD
    const auto window = native->embeddedWindowOf (editor);

    if (window == 0 || wantedField == nullptr)
        return;

    if (! native->holdsFocus (window))
        native->take (window);

    if (! wantedField->hasKeyboardFocus (true))
        wantedField->grabKeyboardFocus();
#endif
}

void HostKeyboardFocus::textEditorReturnKeyPressed (juce::TextEditor&)
{
    leaveByKey();
}

void HostKeyboardFocus::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    leaveByKey();
}

// Heard before the field acts on the key: a dialog that closes on Return
// hands the focus on to another field at once, and that must not count as
// typing, whichever order the field tells its listeners in.
bool HostKeyboardFocus::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (key == juce::KeyPress::returnKey || key == juce::KeyPress::escapeKey)
        leaveByKey();

    return false;
}

void HostKeyboardFocus::leaveByKey()
{
    stopTimer();
    wantedField = nullptr;
    // Closing a dialog hands the focus on to another field (the browser's
    // search), which the user did not ask to type into: until the next
    // click, no field takes the keyboard from the host.
    leftByKey = true;
    handBackForAWhile();
}

void HostKeyboardFocus::update()
{
#if JUCE_LINUX || JUCE_BSD
    const auto window = native->embeddedWindowOf (editor);

    if (window == 0)
        return;

    auto* field = leftByKey ? nullptr : focusedField();
    watch (field);

    if (field != nullptr)
    {
        if (! native->holdsFocus (window))
            native->take (window);
    }
    else if (wantedField == nullptr && ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown()
             && native->holdsFocus (window))
    {
        // Not in the middle of a click: what the click opens on its release
        // may want the keyboard (mouseUp decides then). The framework also
        // takes the focus whenever focus moves inside the editor, as when a
        // closing dialog hands it on; none of that is typing.
        native->giveBack (window);
    }
#endif
}

void HostKeyboardFocus::mouseUp (const juce::MouseEvent& event)
{
    // A click into a field, or one that opened a dialog with a field, asks
    // for the keyboard even where the framework's own request was lost to
    // the host holding the focus (the field then never got the framework's
    // focus either).
    wantedField = fieldWantedBy (event);

    if (wantedField != nullptr)
    {
        giveWantedFieldTheKeyboard();
        attemptsLeft = 10;
        startTimer (50);
        return;
    }

    // The click is over, and whatever it opened has taken the focus: if no
    // field has it, the keyboard the framework took on the press goes back.
    update();

    if (focusedField() == nullptr)
        handBackForAWhile();
}

void HostKeyboardFocus::handBack()
{
#if JUCE_LINUX || JUCE_BSD
    const auto window = native->embeddedWindowOf (editor);

    if (window != 0 && native->holdsFocus (window))
        native->giveBack (window);
#endif
}
