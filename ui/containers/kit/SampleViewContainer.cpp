/*
 * Shows a SampleView and keeps it in step with host parameters indexed by role. attachToState
 * builds one pending record per role, registers the listener on every non-empty identifier and
 * applies the current values. The listener, which the tree may call off the message thread, only
 * converts and posts into the records; refreshDisplay, on the editor's tick, takes what was posted
 * and applies it, then repaints and relays out what the view flagged. The cursor methods write the
 * cursor parameters, with cursorDragStarted and cursorDragEnded bracketing the edit.
 */
#include "ui/containers/kit/SampleViewContainer.h"

#include "ui/containers/KernelAccess.h"

#include "ParameterBase.h"

#include <algorithm>
#include <cmath>

namespace
{
// The desktop if it exists as a folder, otherwise a default File.
juce::File startingFolder()
{
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    return desktop.isDirectory() ? desktop : juce::File();
}

// Integer roles may arrive as any float; beyond this they mean nothing.
int32_t wholeValue (float value)
{
    return static_cast<int32_t> (juce::jlimit (-1.0e6f, 1.0e6f, value));
}
} // namespace

SampleViewContainer::SampleViewContainer (ParameterBase* boundParameter, std::vector<ParameterBase*> others, std::string containerName)
    : UIContainer (boundParameter, std::move (containerName))
    , sampleView (std::make_unique<SampleView> (this))
{
    // Copies as many roles as both lists hold; a null entry keeps an empty identifier and so gets
    // no listener.
    for (size_t role = 0; role < boundParameters.size() && role < others.size(); ++role)
    {
        boundParameters[role] = others[role];
        if (others[role] != nullptr)
            identifiers[role] = juce::String (others[role]->id);
    }
    fileChooser = std::make_unique<juce::FileChooser> ("Open audio file...", startingFolder(), sampleView->buildAudioFileWildcard());
    needsTimerRefresh = true;
    addAndMakeVisible (*sampleView);
}

SampleViewContainer::~SampleViewContainer()
{
    // Nothing may call in while the records and the view go away.
    detachFromState();
    edit.end();
    pendingValues.clear();
    fileChooser.reset();
    sampleView.reset();
}

float SampleViewContainer::convert (int role, float plainValue)
{
    switch (role)
    {
        case gainRole:
            // Gain arrives in decibels: 0 gives 1, -6 about 0.5, 20 gives 10. Cursors and shape
            // arrive as percent, 50 giving 0.5; every other role is rounded, 2.6 giving 3.
            return std::pow (10.0f, 0.05f * plainValue);
        case firstCursorRole:
        case secondCursorRole:
        case thirdCursorRole:
        case regionShapeRole:
            return plainValue / 100.0f;
        default:
            return std::round (plainValue);
    }
}

void SampleViewContainer::detachFromState()
{
    if (tree == nullptr)
        return;
    for (const auto& identifier : identifiers)
        if (identifier.isNotEmpty())
            tree->removeParameterListener (identifier, this);
    tree = nullptr;
}

void SampleViewContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    // Detaching first lets a second attach move the listeners to the new tree without leaving any
    // on the old one.
    detachFromState();
    edit.setState (&state);

    // Everything the listener writes exists before it is registered.
    pendingValues.clear();
    for (auto* bound : boundParameters)
    {
        auto record = std::make_unique<PendingSampleValue>();
        // A role without a parameter gets a record too, so records stay indexed by role.
        record->parameterIndex = bound != nullptr ? bound->index : -1;
        pendingValues.push_back (std::move (record));
    }
    // A null cursor host here makes writeCursor skip that cursor.
    firstCursorParameter = hostParameterOf (state, boundParameters[firstCursorRole]);
    secondCursorParameter = hostParameterOf (state, boundParameters[secondCursorRole]);
    thirdCursorParameter = hostParameterOf (state, boundParameters[thirdCursorRole]);

    // Set before registering so that detachFromState can undo the registration.
    tree = &state;
    for (const auto& identifier : identifiers)
        if (identifier.isNotEmpty())
            state.addParameterListener (identifier, this);

    // Read after registering: a change made meanwhile is pending and shows
    // on the next tick instead of being lost.
    for (int role = 0; role < roleCount; ++role)
    {
        auto* host = hostParameterOf (state, boundParameters[static_cast<size_t> (role)]);
        if (host == nullptr)
            continue;
        const auto value = convert (role, host->convertFrom0to1 (host->getValue()));
        // Roles from regionModeRole on only set their member here; updateRegion runs once after
        // the loop instead of once per role.
        if (role < regionModeRole)
            apply (role, value);
        else
            applyRoleMember (role, value);
    }
    updateRegion();
}

void SampleViewContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Receives the plain value, the scale attach reads through convertFrom0to1; non-finite values
    // are dropped, and the first matching role takes the value, applied on the next tick.
    if (! std::isfinite (newValue))
        return;
    for (size_t role = 0; role < identifiers.size() && role < pendingValues.size(); ++role)
    {
        if (identifiers[role].isNotEmpty() && identifiers[role] == parameterID)
        {
            pendingValues[role]->value.post (convert (static_cast<int> (role), newValue));
            return;
        }
    }
}

void SampleViewContainer::applyRoleMember (int role, float value)
{
    if (role == regionModeRole)
        regionMode = wholeValue (value);
    else if (role == regionSwitchRole)
        regionSwitch = wholeValue (value);
    else if (role == regionShapeRole)
        regionShape = value;
}

void SampleViewContainer::apply (int role, float value)
{
    // A gain above about 770 dB converts to infinity and is dropped here.
    if (! std::isfinite (value))
        return;
    switch (role)
    {
        case reverseRole:
            sampleView->setReversed (value != 0.0f);
            break;
        case gainRole:
            // Gain only marks the waveforms; refreshDisplay repaints them.
            for (auto& waveform : sampleView->window->waveforms)
            {
                waveform->amplitude = value;
                waveform->needsRepaint = true;
                waveform->pathDirty = true;
            }
            break;
        case firstCursorRole:
            sampleView->setFirstCursorPosition (value);
            break;
        case secondCursorRole:
            sampleView->setSecondCursorPosition (value);
            break;
        case thirdCursorRole:
            sampleView->setThirdCursorPosition (value);
            break;
        default:
            // Any other role goes to applyRoleMember, which ignores roles it does not know, and
            // the region is redrawn at once.
            applyRoleMember (role, value);
            updateRegion();
            break;
    }
}

void SampleViewContainer::refreshDisplay()
{
    for (size_t role = 0; role < pendingValues.size(); ++role)
    {
        float value = 0.0f;
        // A take that returns false leaves the role as it is.
        if (pendingValues[role]->value.take (value))
            apply (static_cast<int> (role), value);
    }

    if (sampleView->resetRequested)
    {
        sampleView->contentArea = { 0.0f, 0.0f, 1.0f, 1.0f };
        sampleView->updateVisibleRange();
        sampleView->resetRequested = false;
    }

    auto& window = *sampleView->window;
    for (auto& waveform : window.waveforms)
    {
        if (waveform->needsRepaint)
        {
            waveform->repaint();
            waveform->needsRepaint = false;
        }
    }

    if (window.layoutChanged)
    {
        // The first shown waveforms stay visible and the rest hide before the window lays out
        // again.
        const auto shown = window.shownChannelCount();
        for (uint64_t i = 0; i < window.waveforms.size(); ++i)
            window.waveforms[i]->setVisible (i < shown);
        window.resized();
        window.layoutChanged = false;
    }
}

void SampleViewContainer::updateRegion()
{
    auto& controlView = *sampleView->window->controlView;
    // The region shows when its switch is on and the mode is not 2, and the third cursor (index 2)
    // with it; the shape counts only in mode 0, so mode 1 with the switch on shows an unshaped
    // region.
    const auto shown = regionSwitch != 0 && regionMode != 2;
    controlView.regionShown = shown;
    controlView.getCursor (2).setVisible (shown);
    controlView.regionShape = regionMode == 0 ? regionShape : 0.0f;
    controlView.repaint();
}

bool SampleViewContainer::loadAudioFile (const juce::File& file)
{
    return sampleView->loadAudioFile (file);
}

void SampleViewContainer::writeCursor (juce::RangedAudioParameter* host, float position)
{
    if (host == nullptr)
        return;
    // Positions 0..1 become percent; the tolerance is 1e-6 of the value and at least 1e-6, so at
    // 50 a difference of 5e-5 or less writes nothing.
    const auto plain = position * 100.0f;
    // Within float tolerance of the current value is no change.
    if (std::abs (host->convertFrom0to1 (host->getValue()) - plain) <= 1.0e-6f * std::max (1.0f, std::abs (plain)))
        return;
    edit.write (host, plain);
}

void SampleViewContainer::firstCursorMoved (float position)
{
    writeCursor (firstCursorParameter, position);
}

void SampleViewContainer::secondCursorMoved (float position)
{
    writeCursor (secondCursorParameter, position);
}

void SampleViewContainer::thirdCursorMoved (float position)
{
    writeCursor (thirdCursorParameter, position);
}

void SampleViewContainer::cursorDragStarted()
{
    edit.begin();
}

void SampleViewContainer::cursorDragEnded()
{
    edit.end();
}

void SampleViewContainer::resized()
{
    UIContainer::resized();
    const auto left = leftMargin();
    const auto top = topMargin();
    // The view covers the title strip too.
    sampleView->setBounds (static_cast<int> (left),
                           static_cast<int> (top),
                           std::max (0, static_cast<int> (static_cast<float> (getWidth()) - (left + rightMargin()))),
                           std::max (0, static_cast<int> (static_cast<float> (getHeight()) - (top + bottomMargin()))));
}
