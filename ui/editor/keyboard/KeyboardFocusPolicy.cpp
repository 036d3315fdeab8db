#include "ui/editor/keyboard/KeyboardFocusPolicy.h"

using Request = KeyboardFocusPolicy::Request;

Request KeyboardFocusPolicy::clickStarted()
{
    // The framework takes the keyboard on every press; what the click
    // wanted is known only once it has ended.
    clicking = true;
    handedBack = false;
    return Request::none;
}

Request KeyboardFocusPolicy::clickEnded (bool askedForAField)
{
    clicking = false;
    asked = askedForAField;
    typed = false;
    takesBackLeft = takesBackPerClick;
    return asked ? Request::take : handBack();
}

Request KeyboardFocusPolicy::focusChanged (const FocusChange& change)
{
    if (clicking)
        return Request::none;

    if (! asked)
    {
        // A field focused by itself (a closing dialog handing the focus on)
        // leaves the keyboard to the host.
        if (change.focused == Focused::noField || ! handedBack)
            return Request::none;

        handedBack = false;
        return Request::giveBack;
    }

    if (change.focused == Focused::askedField)
        return Request::none;

    if (change.focusOutsideHost)
        return leftForAnotherWindow();

    if (change.focused == Focused::otherField && typed)
        // Once typing has begun, a move to another field is the user's own
        // (a tab key).
        return Request::none;

    if (change.askedFieldShowing && (change.focused == Focused::otherField || change.pointerOverEditor))
        // The host or its window manager answered the click by taking the
        // keyboard to its own window, or the framework, getting it back,
        // restored the focus of an earlier field. A host busy elsewhere
        // answers late, after the user began to type: the answer carries
        // the click's time, and the keyboard is taken again with the time
        // of the last key.
        return takeBack();

    // The field closed, or the user went elsewhere.
    return handBack();
}

Request KeyboardFocusPolicy::takeBack()
{
    if (takesBackLeft > 0)
    {
        --takesBackLeft;
        return Request::takeBack;
    }

    // The host insists: the keyboard stays where it put it, and nothing is
    // handed back to it either.
    asked = false;
    handedBack = false;
    return Request::none;
}

Request KeyboardFocusPolicy::keyMissedField (bool askedFieldShowing, bool focusOutsideHost)
{
    if (! asked || clicking || ! askedFieldShowing)
        return Request::none;

    if (focusOutsideHost)
        return leftForAnotherWindow();

    return takeBack();
}

// The keyboard is where the user sent it, with nothing to hand back, and the
// field keeps its place: the user may come back to it. A host that then
// focuses the editor again (the framework's own hosting focuses the window
// its embedded view was in) gives the field the keyboard as the user left
// it, and nothing is handed back to the host for it.
Request KeyboardFocusPolicy::leftForAnotherWindow()
{
    asked = false;
    handedBack = false;
    return Request::none;
}

Request KeyboardFocusPolicy::fieldLeftByKey()
{
    return handBack();
}

Request KeyboardFocusPolicy::handBack()
{
    asked = false;
    handedBack = true;
    return Request::giveBack;
}

void KeyboardFocusPolicy::keyTyped()
{
    if (asked)
        typed = true;
}
