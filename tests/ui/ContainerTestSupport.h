/*
 * Helpers shared by the container tests. They pump posted messages, record editor requests, count
 * what the processor reports to its host, replay mouse gestures on a component, find entries by
 * id, read and write plain values through the host tree, and run one editor tick for a container.
 * Everything is inline in one namespace so that any number of test files can include the header.
 */
#pragma once

#include "Eventually.h"
#include "MouseEvents.h"
#include "ui/containers/UIContainer.h"

#include "ParameterList.h"
#include "VorlenFXProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

namespace ContainerTestSupport
{
// Delivers the messages posted so far, such as the slider attachment's
// updates for host changes made on another thread.
inline void deliverPendingMessages()
{
    pumpPending();
}

// Each call appends its whole request vector, so the size of received is the number of calls and
// each element is one call's batch.
class RecordingDelegate : public UIContainerDelegate
{
public:
    void openControlEditor (std::vector<ControlEditorRequest> requests) override { received.push_back (std::move (requests)); }
    std::vector<std::vector<ControlEditorRequest>> received;
};

// Counts what the processor reports to its host.
class HostReport : public juce::AudioProcessorListener
{
public:
    // Registers as a listener on construction and unregisters in the destructor, so the watched
    // processor must outlive this object.
    explicit HostReport (juce::AudioProcessor& watched)
        : processor (watched)
    {
        processor.addListener (this);
    }
    ~HostReport() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    // Other change reports are ignored; only value changes and gesture begins and ends are
    // counted.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ends; }

    juce::AudioProcessor& processor;
    int changes = 0;
    int begins = 0;
    int ends = 0;
};

// Passes the position both as the event position and as the mouse-down position, as for a press
// that has not moved.
inline juce::MouseEvent pressAt (juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    return mouseEvent (component, position, modifiers, position);
}

// Press, drag and release, as the framework delivers them to a component.
inline void dragFromTo (juce::Component& component, juce::Point<float> from, juce::Point<float> to)
{
    const auto left = juce::ModifierKeys::leftButtonModifier;
    component.mouseDown (mouseEvent (component, from, left, from));
    // The drag passes through the midpoint before reaching the end point, and each drag event
    // carries the press position as where the drag began.
    component.mouseDrag (mouseEvent (component, (from + to) * 0.5f, left, from, true));
    component.mouseDrag (mouseEvent (component, to, left, from, true));
    // The release carries no modifiers, so no button is still held.
    component.mouseUp (mouseEvent (component, to, juce::ModifierKeys(), from, true));
}

// A left press at the centre followed by a release at the same point, with no drag in between.
inline void clickOn (juce::Component& component)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    component.mouseDown (pressAt (component, centre, juce::ModifierKeys::leftButtonModifier));
    component.mouseUp (pressAt (component, centre, juce::ModifierKeys()));
}

// A linear scan of the list. It returns the first entry whose id matches, or nullptr when none
// does.
inline ParameterBase* entryNamed (VorlenFXProcessor& processor, const std::string& id)
{
    auto* list = processor.getParameterList();
    for (int i = 0; i < list->size(); ++i)
        if (auto* entry = list->getEntry (i); entry != nullptr && entry->id == id)
            return entry;
    return nullptr;
}

// Null both when the id is missing and when the entry is not a Parameter.
inline Parameter* parameterNamed (VorlenFXProcessor& processor, const std::string& id)
{
    return dynamic_cast<Parameter*> (entryNamed (processor, id));
}

inline float plainValue (VorlenFXProcessor& processor, const std::string& id)
{
    auto* host = processor.getParameterTree().getParameter (juce::String (id));
    // Converts the host's normalised value to the parameter's own range. For example, with a 0 to
    // 100 range, a stored 0.4 reads as 40.
    return host->convertFrom0to1 (host->getValue());
}

// A host-side change of a plain value, as the host's controller makes it.
inline void setPlainValue (VorlenFXProcessor& processor, const std::string& id, float plain)
{
    auto* host = processor.getParameterTree().getParameter (juce::String (id));
    // The plain value is converted to 0..1 first, and setValueNotifyingHost informs the host and
    // its listeners as well as setting the value.
    host->setValueNotifyingHost (host->convertTo0to1 (plain));
}

// One tick of the editor's timer for one container.
inline void tick (UIContainer& container)
{
    // Pending repaints are applied on every tick, but refreshDisplay runs only for containers that
    // ask for timer refreshes.
    container.applyPendingRepaint();
    if (container.needsTimerRefresh)
        container.refreshDisplay();
}

inline juce::Colour titleColour (UIContainer& container)
{
    // The title label's current text colour, read through its colour id.
    return container.getTitleLabel().findColour (juce::Label::textColourId);
}
} // namespace ContainerTestSupport
