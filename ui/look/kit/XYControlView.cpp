/*
 * Runs the two-parameter pad: mouse positions become proportions 0 .. 1, which are written to host
 * parameters through the bindings' linear ranges inside one HostParameterEdit per press. mouseDown
 * begins the edit and the drag, mouseDrag moves the point, and mouseUp springs back to the
 * defaults unless latched, then ends the edit. Host changes come in through setParameterValue or
 * readParameterValues, which only store proportions; update repaints on the editor tick when
 * needsRepaint was raised. Paint draws fills and handle from the clamped proportions.
 */
#include "ui/look/kit/XYControlView.h"

#include "ui/look/OpacityByte.h"
#include "ui/look/UIScale.h"

#include <cmath>

namespace
{
float shownProportion (float proportion)
{
    // A non-finite proportion is drawn at 0.
    return std::isfinite (proportion) ? juce::jlimit (0.0f, 1.0f, proportion) : 0.0f;
}

juce::Colour withOpacity (juce::Colour colour, float opacity)
{
    return colour.withAlpha (opacityToAlphaByte (opacity));
}

// The host's normalised position of its current value, snapped to its range.
float normalisedPosition (const juce::RangedAudioParameter& host)
{
    const auto& range = host.getNormalisableRange();
    // A stepped parameter shows the position of its legal step rather than its raw normalised
    // value.
    return range.convertTo0to1 (range.snapToLegalValue (range.convertFrom0to1 (host.getValue())));
}
} // namespace

XYControlView::~XYControlView()
{
    edit.end();
}

void XYControlView::setState (juce::AudioProcessorValueTreeState* newState)
{
    state = newState;
    edit.setState (newState);
}

void XYControlView::update()
{
    // Clearing the flag as it is read gives one repaint however often it was raised between ticks.
    if (needsRepaint.exchange (false))
        repaint();
}

void XYControlView::setParameterFromProportion (float proportion, juce::RangedAudioParameter* host, const ParameterBinding* binding)
{
    if (host == nullptr || binding == nullptr || ! std::isfinite (proportion))
        return;
    // Linear mapping: a binding of 20 .. 20000 at proportion 0.5 writes 10010.
    edit.write (host, binding->rangeStart + proportion * (binding->rangeEnd - binding->rangeStart));
}

void XYControlView::proportionFromValue (float value, float* proportion, const ParameterBinding* binding) const
{
    if (proportion == nullptr || binding == nullptr || ! std::isfinite (value))
        return;
    const auto span = binding->rangeEnd - binding->rangeStart;
    // A range without extent has no position to show; the point stays.
    if (! std::isfinite (span) || span == 0.0f)
        return;
    *proportion = (value - binding->rangeStart) / span;
}

void XYControlView::setParameterValue (const std::string& parameterID, float value)
{
    // Passing the current proportion in keeps it when proportionFromValue rejects the value or
    // range.
    const auto move = [this, value] (const ParameterBinding* binding, std::atomic<float>& proportion)
    {
        auto shown = proportion.load();
        proportionFromValue (value, &shown, binding);
        proportion = shown;
    };

    // If both bindings share an id, only x moves.
    if (xBinding != nullptr && parameterID == xBinding->parameterID)
        move (xBinding.get(), xProportion);
    else if (yBinding != nullptr && parameterID == yBinding->parameterID)
        move (yBinding.get(), yProportion);
}

void XYControlView::readParameterValues()
{
    // Uses the host's normalised range, not the binding's linear range that setParameterValue
    // uses.
    if (xHostParameter != nullptr)
        xProportion = normalisedPosition (*xHostParameter);
    if (yHostParameter != nullptr)
        yProportion = normalisedPosition (*yHostParameter);
}

float XYControlView::shownX() const noexcept
{
    return shownProportion (xProportion.load());
}

float XYControlView::shownY() const noexcept
{
    return shownProportion (yProportion.load());
}

float XYControlView::handleDiameter() const
{
    // 14 line widths while hovered, 12 otherwise.
    return scaledLineWidth() * (hovering ? 14.0f : 12.0f);
}

void XYControlView::dragTo (const juce::MouseEvent& event)
{
    // dragging is raised only by beginDrag, so drags after a refused press or on an empty pad do
    // nothing.
    if (! dragging || getWidth() <= 0 || getHeight() <= 0)
        return;

    xProportion = juce::jlimit (0.0f, 1.0f, static_cast<float> (event.x) / static_cast<float> (getWidth()));
    // Flipped so the top is 1: at height 200, y = 50 gives 0.75.
    yProportion = juce::jlimit (0.0f, 1.0f, 1.0f - static_cast<float> (event.y) / static_cast<float> (getHeight()));
    setParameterFromProportion (xProportion, xHostParameter, xBinding.get());
    setParameterFromProportion (yProportion, yHostParameter, yBinding.get());
    repaint();
}

void XYControlView::returnToDefault()
{
    xProportion = defaultX;
    yProportion = defaultY;
    setParameterFromProportion (defaultX, xHostParameter, xBinding.get());
    setParameterFromProportion (defaultY, yHostParameter, yBinding.get());
}

void XYControlView::setLatched (bool shouldLatch)
{
    // Acts only on the change from latched to unlatched.
    const auto wasLatched = latched.exchange (shouldLatch);
    if (! wasLatched || shouldLatch)
        return;

    // Outside a press this is an edit of its own; during one, part of it.
    const auto ownEdit = ! edit.isActive();
    if (ownEdit)
        edit.begin();
    returnToDefault();
    if (ownEdit)
        edit.end();
}

void XYControlView::beginDrag (const juce::MouseEvent& event)
{
    // A pad without area has no point to press.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    // The edit is open before dragTo writes, so the first point belongs to the press's undo step.
    edit.begin();
    dragging = true;
    dragTo (event);
}

void XYControlView::mouseEnter (const juce::MouseEvent&)
{
    hovering = true;
    needsRepaint = true;
}

void XYControlView::mouseExit (const juce::MouseEvent&)
{
    hovering = false;
    needsRepaint = true;
}

void XYControlView::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown())
        beginDrag (event);
}

void XYControlView::mouseDrag (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown())
        dragTo (event);
}

void XYControlView::mouseUp (const juce::MouseEvent& event)
{
    // A right-button release, or one without a drag, leaves the point where it is.
    if (! latched && ! event.mods.isRightButtonDown() && dragging)
    {
        returnToDefault();
        repaint();
    }
    dragging = false;
    edit.end();
}

void XYControlView::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto line = scaledLineWidth();
    const auto x = shownX();
    const auto y = shownY();

    // With markerOnlyWhileDragging set, an idle pad shows only its frame.
    if (! markerOnlyWhileDragging || dragging)
    {
        if (showFills)
        {
            // The two fills stack: colour by x and white by y, each up to 0.7 opacity, so at (0,
            // 0) the pad stays clear.
            g.fillAll (withOpacity (colour, 0.7f * x));
            g.fillAll (withOpacity (juce::Colours::white, 0.7f * y));
        }
        if (showHandle)
        {
            const auto diameter = handleDiameter();
            const auto radius = diameter / 2.0f;
            // The handle stays whole inside the pad; a pad smaller than the
            // handle centres it.
            const auto centreX = width > diameter ? juce::jlimit (radius, width - radius, width * x) : width / 2.0f;
            const auto centreY = height > diameter ? juce::jlimit (radius, height - radius, (1.0f - y) * height) : height / 2.0f;
            if (! showFills)
            {
                // Without fills a faint crosshair marks the point.
                g.setColour (juce::Colours::white.withAlpha (static_cast<juce::uint8> (0x4c)));
                g.fillRect (centreX - line / 2.0f, 0.0f, line, height);
                g.fillRect (0.0f, centreY - line / 2.0f, width, line);
            }
            g.setColour (juce::Colours::white);
            g.fillEllipse (centreX - radius, centreY - radius, diameter, diameter);
            // The inner disc at 90% leaves a white ring 5% of the diameter wide on each side.
            const auto inner = 0.9f * diameter;
            g.setColour (colour);
            g.fillEllipse (centreX - inner / 2.0f, centreY - inner / 2.0f, inner, inner);
        }
    }

    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds().toFloat(), line / 2.0f);
}
