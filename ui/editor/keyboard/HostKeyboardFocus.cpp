#include "ui/editor/keyboard/HostKeyboardFocus.h"

#include <algorithm>
#include <functional>

HostKeyboardFocus::HostKeyboardFocus (juce::Component& editorToServe)
    : editor (editorToServe)
    , window (editorToServe)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
    editor.addMouseListener (this, true);
}

HostKeyboardFocus::~HostKeyboardFocus()
{
    stopTimer();
    listenToKeysOf (nullptr);

    if (listenedWindow != nullptr)
        listenedWindow->removeKeyListener (this);

    editor.removeMouseListener (this);
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void HostKeyboardFocus::perform (KeyboardFocusPolicy::Request request)
{
    // Most focus changes ask for nothing: no round trip to the server then.
    if (request == KeyboardFocusPolicy::Request::none || ! window.isEmbedded())
        return;

    switch (request)
    {
        case KeyboardFocusPolicy::Request::take:
        case KeyboardFocusPolicy::Request::takeBack:
            takeKeyboardFor (askedField.getComponent(), request == KeyboardFocusPolicy::Request::takeBack);
            break;
        case KeyboardFocusPolicy::Request::giveBack:
            window.giveBack();
            break;
        case KeyboardFocusPolicy::Request::none:
            break;
    }
}

// Once the user has typed into the field, it gets the focus back, not
// anew: what was typed stays as it was, caret and selection, however the
// field selects its text when it gains the focus.
void HostKeyboardFocus::takeKeyboardFor (juce::TextEditor* field, bool fromTheHost)
{
    if (field == nullptr || ! policy.typingBegan())
    {
        window.take (field, fromTheHost);
        return;
    }

    const auto caret = field->getCaretPosition();
    const auto selection = field->getHighlightedRegion();
    const juce::Component::SafePointer<juce::TextEditor> stillThere (field);
    window.take (field, fromTheHost);

    if (stillThere == nullptr)
        return;

    if (selection.isEmpty())
        field->setCaretPosition (caret);
    else
        field->setHighlightedRegion (selection);
}

void HostKeyboardFocus::globalFocusChanged (juce::Component*)
{
    auto* field = focusedField();
    listenToKeysOf (field);
    noteFieldsBeforeClick();

    using Focused = KeyboardFocusPolicy::Focused;
    const auto focused = field == nullptr ? Focused::noField : field == askedField ? Focused::askedField
                                                                                   : Focused::otherField;
    // Where the X focus went is asked of the server only where the answer
    // matters: the field the user asked for lost the focus.
    const auto focusOutsideHost = policy.wantsKeyboard() && ! clicking && focused != Focused::askedField
                                  && window.isEmbedded() && window.focusIsOutsideHost();
    perform (policy.focusChanged ({ focused,
                                    askedField != nullptr && askedField->isShowing(),
                                    editor.isMouseOver (true),
                                    focusOutsideHost }));
}

void HostKeyboardFocus::mouseDown (const juce::MouseEvent&)
{
    clicking = true;
    perform (policy.clickStarted());
}

void HostKeyboardFocus::mouseUp (const juce::MouseEvent& event)
{
    clicking = false;
    askedField = fieldAskedForBy (event);
    noteFieldsBeforeClick();
    const auto request = policy.clickEnded (askedField != nullptr);

    // A field opened: where the host keeps its windows is looked up now, and
    // serves every request until the next field opens.
    if (request == KeyboardFocusPolicy::Request::take)
    {
        window.locateHost();
        listenToKeysReachingTheWindow();
    }

    perform (request);

    // A few milliseconds on, the server's clock has passed the click's.
    if (request == KeyboardFocusPolicy::Request::take)
        startTimer (outdatingDelayMs);
}

void HostKeyboardFocus::timerCallback()
{
    stopTimer();

    if (policy.wantsKeyboard())
        window.outdateAnswersToTheTake();
}

// The component under the pointer hears of a press before any listener,
// and may already have opened a field and focused it: what was there
// before the click is noted whenever no click is under way. The focus
// change a closing box causes is told later than the next press may come,
// so the fields are also noted the moment the field itself loses the focus
// (a box closing hides it first).
void HostKeyboardFocus::noteFieldsBeforeClick()
{
    if (clicking)
        return;

    fieldsBeforeClick.clear();

    for (auto* field : showingFields())
        fieldsBeforeClick.emplace_back (field);
}

void HostKeyboardFocus::mouseEnter (const juce::MouseEvent&)
{
    noteFieldsBeforeClick();
}

void HostKeyboardFocus::textEditorFocusLost (juce::TextEditor&)
{
    noteFieldsBeforeClick();
}

// Heard before the field acts on the key: a dialog that closes on Return
// hands the focus on to another field at once.
bool HostKeyboardFocus::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    if (origin != listenedField.getComponent())
        return giveMissedKeyToAskedField (key);

    if (key == juce::KeyPress::returnKey || key == juce::KeyPress::escapeKey)
    {
        perform (policy.fieldLeftByKey());
    }
    else if (! policy.typingBegan())
    {
        policy.keyTyped();

        // The key's time is later than the click's.
        if (policy.typingBegan() && window.isEmbedded())
            window.outdateAnswersToTheTake();
    }

    return false;
}

juce::TextEditor* HostKeyboardFocus::editableField (juce::Component* component) const
{
    // A click may land on, or leave the focus with, one of the field's parts.
    auto* field = dynamic_cast<juce::TextEditor*> (component);

    if (field == nullptr && component != nullptr)
        field = component->findParentComponentOfClass<juce::TextEditor>();

    return field != nullptr && editor.isParentOf (field) && field->isShowing() && ! field->isReadOnly() ? field : nullptr;
}

juce::TextEditor* HostKeyboardFocus::focusedField() const
{
    return editableField (juce::Component::getCurrentlyFocusedComponent());
}

std::vector<juce::TextEditor*> HostKeyboardFocus::showingFields() const
{
    std::vector<juce::TextEditor*> fields;
    std::function<void (juce::Component&)> collect = [&] (juce::Component& component)
    {
        for (auto* child : component.getChildren())
        {
            if (! child->isVisible())
                continue;

            if (auto* field = dynamic_cast<juce::TextEditor*> (child))
            {
                if (! field->isReadOnly())
                    fields.push_back (field);
            }
            else
            {
                collect (*child);
            }
        }
    };
    collect (editor);
    return fields;
}

juce::TextEditor* HostKeyboardFocus::fieldAskedForBy (const juce::MouseEvent& event) const
{
    if (auto* clicked = editableField (event.originalComponent))
        return clicked;

    for (auto* shown : showingFields())
        if (std::none_of (fieldsBeforeClick.begin(), fieldsBeforeClick.end(), [shown] (const auto& before)
                          { return before == shown; }))
            return shown;

    return nullptr;
}

void HostKeyboardFocus::listenToKeysOf (juce::TextEditor* field)
{
    if (listenedField == field)
        return;

    if (listenedField != nullptr)
    {
        listenedField->removeKeyListener (this);
        listenedField->removeListener (this);
    }

    listenedField = field;

    if (field != nullptr)
    {
        field->addKeyListener (this);
        field->addListener (this);
    }
}

void HostKeyboardFocus::listenToKeysReachingTheWindow()
{
    auto* topLevel = editor.getTopLevelComponent();

    if (listenedWindow == topLevel)
        return;

    if (listenedWindow != nullptr)
        listenedWindow->removeKeyListener (this);

    listenedWindow = topLevel;
    topLevel->addKeyListener (this);
}

// A host whose toolkit answers the window manager's focus message for the
// click late, after the field showed focused, moves the X focus to its own
// window with the click's time; the framework then clears the field's
// focus, and the keys typed meanwhile come forwarded by the embedder to the
// editor's window with no field to take them. The field takes the keyboard
// back, with the time of this key, which outdates the host's answer, and
// the key goes where the user typed it.
bool HostKeyboardFocus::giveMissedKeyToAskedField (const juce::KeyPress& key)
{
    auto* field = askedField.getComponent();

    if (field == nullptr || field->hasKeyboardFocus (true))
        return false;

    const auto showing = field->isShowing();
    const auto focusOutsideHost = policy.wantsKeyboard() && showing && window.isEmbedded() && window.focusIsOutsideHost();
    const auto request = policy.keyMissedField (showing, focusOutsideHost);

    if (request != KeyboardFocusPolicy::Request::takeBack)
        return false;

    perform (request);
    auto* peer = editor.getPeer();

    if (peer == nullptr || askedField == nullptr || ! field->hasKeyboardFocus (true))
        return false;

    // The key goes its whole way again from the field, up to the window and
    // on to the framework's own handling (a tab key moves the focus):
    // handled or not, it has been, and the window's own round, under way
    // when this listener was asked, must not handle it a second time.
    listenToKeysOf (field);
    peer->handleKeyPress (key);
    return true;
}
