/*
 * One bar bound to a host parameter and edited by mouse through a HostParameterEdit session that
 * opens on a left press and closes on release. attachToState binds once. The listener only sets an
 * atomic flag, and refreshDisplay repaints when that flag was set or while a flash runs. paint
 * draws the bar from shownValue, the outline and a white overlay whose alpha follows the flash.
 */
#include "ui/containers/kit/StepSequencerStep.h"

#include "ui/containers/KernelAccess.h"
#include "ui/look/OpacityByte.h"
#include "ui/look/UIScale.h"

#include "Parameter.h"

#include <cmath>

StepSequencerStep::StepSequencerStep (Parameter* boundParameter)
    : UIContainer (boundParameter, boundParameter != nullptr ? boundParameter->id : std::string())
{
    // Without a title the whole bounds belongs to the bar.
    showTitle = false;
    currentTitleHeight = 0.0f;
    titleLabel->setVisible (false);
}

StepSequencerStep::~StepSequencerStep()
{
    if (state != nullptr && hostParameter != nullptr)
        state->removeParameterListener (hostParameter->paramID, this);
}

void StepSequencerStep::attachToState (juce::AudioProcessorValueTreeState& tree)
{
    // Attaches once, so the listener is never added twice.
    if (state != nullptr)
        return;
    state = &tree;
    edit.setState (&tree);
    hostParameter = hostParameterOf (tree, parameter);
    if (hostParameter != nullptr)
        tree.addParameterListener (hostParameter->paramID, this);
}

void StepSequencerStep::parameterChanged (const juce::String&, float)
{
    // Any thread: the repaint waits for the editor's tick.
    hostChanged = true;
}

void StepSequencerStep::refreshDisplay()
{
    auto changed = hostChanged.exchange (false);
    // The owner starts a flash by setting flashing. Alpha then falls linearly from 0.8 to 0 over
    // flashLength frames: with 10, frame 0 gives 0.8, frame 5 gives 0.4 and frame 10 gives 0. At
    // frame 11 remaining is -1, so the flash stops and resets. A length that is not positive, NaN
    // included, stops it at once.
    if (flashing)
    {
        const auto remaining = flashLength - static_cast<float> (flashFrame);
        if (! (flashLength > 0.0f) || remaining < 0.0f)
        {
            flashAlpha = 0.0f;
            flashing = false;
            flashFrame = 0;
        }
        else
        {
            flashAlpha = juce::jlimit (0.0f, 0.8f, remaining * 0.8f / flashLength);
            ++flashFrame;
        }
        changed = true;
    }
    if (changed)
        repaint();
}

float StepSequencerStep::shownValue() const
{
    if (hostParameter == nullptr)
        return 0.0f;
    const auto& range = hostParameter->getNormalisableRange();
    // The round trip snaps the value to the parameter's legal steps: on a linear 0 .. 4 range with
    // interval 1, 0.6 becomes 2.4, then 2, then 0.5.
    const auto value = range.convertTo0to1 (range.snapToLegalValue (range.convertFrom0to1 (hostParameter->getValue())));
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
}

void StepSequencerStep::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto value = shownValue();
    g.setColour (colour.withAlpha (static_cast<juce::uint8> (0x66)));
    // The fill rises from the bottom: a value of 0.25 in a bar 100 tall fills y 75 to 100.
    g.fillRect (0.0f, (1.0f - value) * height, width, value * height);
    g.setColour (colour);
    g.drawRect (getLocalBounds().toFloat(), scaledLineWidth());
    g.setColour (juce::Colours::white.withAlpha (opacityToAlphaByte (flashAlpha)));
    g.fillAll();
}

void StepSequencerStep::writeNormalised (float normalised)
{
    // The value is clamped to 0 .. 1, so a drag past the bar's edges writes the minimum or the
    // maximum.
    if (hostParameter != nullptr)
        edit.write (hostParameter, hostParameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
}

void StepSequencerStep::mouseDown (const juce::MouseEvent& event)
{
    UIContainer::mouseDown (event);
    // A right press is left to the base class and opens no edit session.
    if (event.mods.isRightButtonDown())
        return;
    edit.begin();
    dragged = false;
    // The press records whether the plain value lies above the range start; a click without a drag
    // then writes the opposite end.
    wasAboveMinimum = hostParameter != nullptr
                      && hostParameter->convertFrom0to1 (hostParameter->getValue()) > hostParameter->getNormalisableRange().start;
}

void StepSequencerStep::mouseDrag (const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown() || ! edit.isActive() || getHeight() <= 0)
        return;
    const auto height = static_cast<float> (getHeight());
    // The move is rounded to whole pixels and must exceed 0.5% of the height: in a bar 100 tall, 1
    // pixel is enough. The top of the bar maps to 1 and the bottom to 0.
    const auto moved = static_cast<float> (std::lround (event.position.y - event.mouseDownPosition.y));
    if (std::abs (moved / height) <= 0.005f)
        return;
    dragged = true;
    writeNormalised (1.0f - event.position.y / height);
}

void StepSequencerStep::mouseUp (const juce::MouseEvent& event)
{
    // A right press opened no session, so its release does nothing.
    if (! edit.isActive())
        return;
    // The release of a left press: without a drag, a click toggles.
    if (! event.mods.isRightButtonDown() && ! dragged)
        writeNormalised (wasAboveMinimum ? 0.0f : 1.0f);
    edit.end();
}
