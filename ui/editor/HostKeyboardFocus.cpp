// The framework's own X connection and its symbols: requests on a second
// connection reach the server in no fixed order with the framework's own
// focus requests, so a hand-back could land after the framework's next
// take and undo it.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/editor/HostKeyboardFocus.h"

#include <algorithm>
#include <functional>

#if JUCE_LINUX || JUCE_BSD
// The focus requests go to the framework's connection, in order with its
// own, under its lock. Every error they raise (a window the host destroyed
// in the meantime) is kept from the host's error handler, which may end the
// host: the handler is swapped, the requests synced and the handler put
// back, all on this thread and under the lock.
class HostKeyboardFocus::Native
{
public:
    // The editor's X window when it is embedded in a host's window, else 0.
    ::Window embeddedWindowOf (juce::Component& component)
    {
        auto* peer = component.getPeer();

        if (peer == nullptr || display() == nullptr)
            return 0;

        const auto window = (::Window) peer->getNativeHandle();
        const auto parent = parentOf (window);
        return parent != 0 && parent != rootOf (window) ? window : 0;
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
        trapped ([&] (::Display* x)
                 { symbols().xSetInputFocus (x, editorWindow, RevertToParent, CurrentTime); });
    }

    // To the window that had the focus, while it is still shown outside
    // the editor; else to the host's window the editor is embedded in.
    void giveBack (::Window editorWindow)
    {
        auto target = parentOf (editorWindow);

        if (hostFocus != 0 && isViewable (hostFocus) && ! isInside (hostFocus, editorWindow))
            target = hostFocus;

        if (target != 0)
            trapped ([&] (::Display* x)
                     { symbols().xSetInputFocus (x, target, RevertToParent, CurrentTime); });
    }

private:
    static juce::X11Symbols& symbols() { return *juce::X11Symbols::getInstance(); }

    static ::Display* display() { return juce::XWindowSystem::getInstance()->getDisplay(); }

    static int ignoreError (::Display*, XErrorEvent*)
    {
        ++errorCount;
        return 0;
    }

    // Runs requests and reports whether none of them failed.
    template <typename Requests>
    static bool trapped (Requests&& requests)
    {
        auto* x = display();

        if (x == nullptr)
            return false;

        juce::XWindowSystemUtilities::ScopedXLock lock;
        symbols().xSync (x, False);
        errorCount = 0;
        const auto previous = symbols().xSetErrorHandler (ignoreError);
        requests (x);
        symbols().xSync (x, False);
        symbols().xSetErrorHandler (previous);
        return errorCount == 0;
    }

    ::Window focusedWindow()
    {
        ::Window focused = 0;
        int revert = 0;
        trapped ([&] (::Display* x)
                 { symbols().xGetInputFocus (x, &focused, &revert); });
        return focused == PointerRoot ? 0 : focused;
    }

    bool isViewable (::Window window)
    {
        XWindowAttributes attributes {};
        return trapped ([&] (::Display* x)
                        { symbols().xGetWindowAttributes (x, window, &attributes); })
               && attributes.map_state == IsViewable;
    }

    bool query (::Window window, ::Window& root, ::Window& parent)
    {
        ::Window* children = nullptr;
        unsigned int count = 0;
        Status status = 0;
        const auto ok = trapped ([&] (::Display* x)
                                 { status = symbols().xQueryTree (x, window, &root, &parent, &children, &count); });

        if (children != nullptr)
            symbols().xFree (children);

        return ok && status != 0;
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

    static inline int errorCount = 0;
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
