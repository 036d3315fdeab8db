#pragma once

#include "ButtonPainting.h"
#include "Eventually.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

// Pointer and key input for the overlay and dialog tests, delivered as the
// framework would: a click goes to the component found under the point (so
// hidden or covered components never get it), keys go to a text field's key
// handler, and the asynchronous change messages are then handed out.

namespace OverlayEvents
{
// A component filling a visible parent of the given size and shown, as the
// editor places its overlays and the browser its dialogs.
template <typename ComponentType>
struct PlacedOver
{
    template <typename... Arguments>
    PlacedOver (int width, int height, Arguments&&... arguments)
        : component (std::forward<Arguments> (arguments)...)
    {
        parent.setBounds (0, 0, width, height);
        parent.setVisible (true);
        parent.addChildComponent (component);
        component.setBounds (parent.getLocalBounds());
        component.setVisible (true);
    }

    juce::Component parent;
    ComponentType component;
};

// Delivers every message posted so far (text change notices, async updates).
inline void deliverPendingMessages()
{
    pumpPending();
}

// The component that a press at position (root's coordinates) reaches, or
// null when none does.
inline juce::Component* componentAt (juce::Component& root, juce::Point<int> position)
{
    return root.getComponentAt (position);
}

// A left click at position (root's coordinates) on whatever lies there.
// Returns the component that got it.
inline juce::Component* clickAt (juce::Component& root, juce::Point<int> position)
{
    auto* target = componentAt (root, position);
    if (target == nullptr)
        return nullptr;

    const auto local = target->getLocalPoint (&root, position).toFloat();
    const auto event = ButtonPainting::mouseEventAt (*target, local);
    target->mouseEnter (event);
    target->mouseDown (event);
    target->mouseUp (event);
    deliverPendingMessages();
    return target;
}

// A click in the middle of component, found through root like any click.
inline juce::Component* clickOn (juce::Component& root, juce::Component& component)
{
    return clickAt (root, root.getLocalPoint (&component, component.getLocalBounds().getCentre()));
}

// A click in the middle of list's row, scrolled into view first and found
// through root like any click. Returns the component that got it; null
// when the list has no such row.
inline juce::Component* clickListRow (juce::Component& root, juce::ListBox& list, int row)
{
    if (row < 0)
        return nullptr;

    list.scrollToEnsureRowIsOnscreen (row);
    auto* item = list.getComponentForRowNumber (row);
    return item != nullptr ? clickOn (root, *item) : nullptr;
}

inline void press (juce::TextEditor& field, const juce::KeyPress& key)
{
    field.keyPressed (key);
    deliverPendingMessages();
}

// A key as the framework hands it out while focused has the keyboard
// focus: to focused first, then to each parent in turn until one uses it.
inline void pressWhileFocused (juce::Component& focused, const juce::KeyPress& key)
{
    for (auto* target = &focused; target != nullptr; target = target->getParentComponent())
        if (target->keyPressed (key))
            break;

    deliverPendingMessages();
}

inline void type (juce::TextEditor& field, const juce::String& text)
{
    for (const auto character : text)
        field.keyPressed (juce::KeyPress (0, {}, character));
    deliverPendingMessages();
}
} // namespace OverlayEvents
