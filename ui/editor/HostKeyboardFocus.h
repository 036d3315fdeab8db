#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// The X keyboard focus for an editor embedded in a Linux host's window.
//
// A host such as Ardour keeps the keyboard focus on its own window and
// forwards no keys to the plug-in's view, so keys reach the editor only while
// the plug-in's own X window holds the input focus. The framework asks for
// that focus on every click, but the host's toolkit may take it back right
// after the click (Ardour's does), and then the field never gets the
// framework's focus either; nothing ever gave the focus back to the host.
//
// While one of the editor's text fields has the keyboard focus, or after a
// click into one or a click that showed one (the save-as dialog, the value
// editor), this gives the editor's window the X focus, again for a short
// while after the click; once the field is left (Return, Escape, its dialog
// closed, a click elsewhere) it hands the focus back to the window that had
// it before, or to the host's window the editor is embedded in, so that the
// host's own shortcuts (the space bar) work again.
//
// Does nothing for an editor that is a top-level window of its own, without
// an X display, or on other systems.
class HostKeyboardFocus : private juce::FocusChangeListener
    , private juce::MouseListener
    , private juce::TextEditor::Listener
    , private juce::KeyListener
    , private juce::Timer
{
public:
    explicit HostKeyboardFocus (juce::Component& editor);
    ~HostKeyboardFocus() override;

    HostKeyboardFocus (const HostKeyboardFocus&) = delete;
    HostKeyboardFocus& operator= (const HostKeyboardFocus&) = delete;

private:
    class Native;

    void globalFocusChanged (juce::Component* focusedComponent) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void textEditorReturnKeyPressed (juce::TextEditor& field) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& field) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

    // The editor's text field that has the keyboard focus, or null.
    juce::TextEditor* focusedField() const;
    void watch (juce::TextEditor* field);
    // Takes the X focus while a field has the keyboard focus, else gives it
    // back if the editor's window holds it.
    void update();
    void handBack();
    void handBackForAWhile();
    void confirmHandBack();
    void leaveByKey();
    std::vector<juce::Component*> showingFields() const;
    juce::TextEditor* fieldWantedBy (const juce::MouseEvent& event) const;
    void giveWantedFieldTheKeyboard();
    void timerCallback() override;

    juce::Component& editor;
    std::unique_ptr<Native> native;
    juce::Component::SafePointer<juce::TextEditor> watchedField;
    bool leftByKey = false;
    // The visible fields when the mouse went down.
    std::vector<juce::Component*> fieldsShownBefore;
    // The field a click asked to type into, for the click's aftermath.
    juce::Component::SafePointer<juce::TextEditor> wantedField;
    int attemptsLeft = 0;
    int handBackChecksLeft = 0;
};
