#pragma once

// When an editor embedded in a host's window should hold the keyboard, and
// when it should hand it back: the decisions alone, from what happened in
// the editor, with no window system behind them.
//
// The keyboard belongs to the host until a click asks for a text field (a
// click into one, or one that opened a dialog or box with one). From then
// the editor holds it while the field is focused; if the host or its window
// manager takes it in the click's aftermath (which a busy host may answer
// only after the user began to type), the editor takes it again, a few
// times at most: a host that keeps taking it back has the last word.
// Return, Escape, a click that asks for no field, or the field losing its
// focus to something the user did elsewhere give it back. A focus that went
// to another application's window is where the user sent it (a window
// manager's Alt+Tab, a click): the editor neither takes it back nor asks
// for anything. A field that gains the focus by itself (a closing dialog
// handing it on) never takes the keyboard from the host.
class KeyboardFocusPolicy
{
public:
    enum class Request
    {
        none,
        // The editor's window takes the keyboard for the field the click
        // asked for, and the embedder is asked to let it.
        take,
        // The same, taking it back from the host, which took it since: keys
        // typed meanwhile went to the host, and may still come forwarded.
        takeBack,
        // The keyboard goes back to where the host keeps it, if the
        // editor's window holds it.
        giveBack
    };

    Request clickStarted();
    Request clickEnded (bool askedForAField);

    // Which field has the keyboard focus after it moved.
    enum class Focused
    {
        noField,
        // The field the last click asked for.
        askedField,
        otherField
    };

    struct FocusChange
    {
        Focused focused = Focused::noField;
        // Whether the field the last click asked for is still shown.
        bool askedFieldShowing = false;
        // Whether the pointer is over the editor: a focus lost while it is
        // was taken by the host, not given away by the user going elsewhere.
        bool pointerOverEditor = false;
        // Whether the X focus is now outside the host's window: on another
        // application's window, or on none.
        bool focusOutsideHost = false;
    };

    Request focusChanged (const FocusChange& change);

    // A key reached the editor's window while the field the user asked for
    // had lost the keyboard focus: the host took the X focus in the click's
    // aftermath and forwards what is typed to the editor. The field takes
    // the keyboard again, within the same bound, and gets the key, unless
    // the user has gone to another application since.
    Request keyMissedField (bool askedFieldShowing, bool focusOutsideHost = false);

    // Return or Escape in a field, heard before the field acts on it.
    Request fieldLeftByKey();
    // Any other key that reached the field: the keyboard has settled there.
    void keyTyped();

    // Whether a field the user asked for is meant to have the keyboard.
    bool wantsKeyboard() const { return asked; }
    // Whether the user has typed into the field the last click asked for.
    bool typingBegan() const { return asked && typed; }

    // How often the editor takes the keyboard back after one click. The
    // framework and the window managers tried take it from a field at most
    // twice in a click's aftermath (the window manager focusing the host's
    // window, the host's toolkit its focus window); one more leaves room for
    // a host that does both. A host that answers every loss by taking the
    // keyboard again is not answered beyond that, or the two would trade it
    // hundreds of times a second for as long as the pointer stays.
    static constexpr int takesBackPerClick = 3;

private:
    Request handBack();
    Request takeBack();
    Request leftForAnotherWindow();

    bool clicking = false;
    bool asked = false;
    bool typed = false;
    int takesBackLeft = 0;
    // Set when the keyboard went back; a field that then gains the focus
    // by itself sends it back once more. Once only: a host that answers by
    // focusing the editor again (and the framework the field with it) would
    // otherwise play the focus back and forth for ever.
    bool handedBack = false;
};
