#pragma once

#include "ui/editor/keyboard/KeyboardFocusPolicy.h"
#include "ui/editor/keyboard/X11KeyboardFocus.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The keyboard of an editor embedded in a Linux host's window.
//
// A host such as Ardour keeps the X keyboard focus on its own window and
// forwards no keys to the plug-in's view, so keys reach the editor's fields
// only while the editor's window holds the focus; and a host's shortcuts
// (the space bar) work only once it has the focus back. This follows the
// clicks, fields and keys of the editor, lets the policy decide, and has
// the editor's window take or give back the focus accordingly.
class HostKeyboardFocus : private juce::FocusChangeListener
    , private juce::MouseListener
    , private juce::KeyListener
    , private juce::TextEditor::Listener
    , private juce::Timer
{
public:
    explicit HostKeyboardFocus (juce::Component& editor);
    ~HostKeyboardFocus() override;

    HostKeyboardFocus (const HostKeyboardFocus&) = delete;
    HostKeyboardFocus& operator= (const HostKeyboardFocus&) = delete;

private:
    void globalFocusChanged (juce::Component* focusedComponent) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void textEditorFocusLost (juce::TextEditor& field) override;
    void timerCallback() override;

    void perform (KeyboardFocusPolicy::Request request);
    // fromTheHost: taken back from the host, which took it since the click.
    void takeKeyboardFor (juce::TextEditor* field, bool fromTheHost);
    // The editor's text field that has the keyboard focus, or null.
    juce::TextEditor* focusedField() const;
    juce::TextEditor* editableField (juce::Component* component) const;
    std::vector<juce::TextEditor*> showingFields() const;
    // The field a click asked to type into: the one clicked, else one that
    // the click showed (a dialog opening with its field).
    juce::TextEditor* fieldAskedForBy (const juce::MouseEvent& event) const;
    void listenToKeysOf (juce::TextEditor* field);
    // Keys that reach the editor's window with no field focused: where one
    // was meant for the field the user asked for, it goes there.
    void listenToKeysReachingTheWindow();
    bool giveMissedKeyToAskedField (const juce::KeyPress& key);
    void noteFieldsBeforeClick();

    // After a take, how long until the server's clock has surely passed
    // the time of the click it answered.
    static constexpr int outdatingDelayMs = 5;

    juce::Component& editor;
    X11KeyboardFocus window;
    KeyboardFocusPolicy policy;
    bool clicking = false;
    std::vector<juce::Component::SafePointer<juce::TextEditor>> fieldsBeforeClick;
    juce::Component::SafePointer<juce::TextEditor> askedField;
    juce::Component::SafePointer<juce::TextEditor> listenedField;
    juce::Component::SafePointer<juce::Component> listenedWindow;
};
