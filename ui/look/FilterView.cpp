/*
 * Shows a filter's response curve, optionally overlaid with a live one, and turns drags into
 * writes to two host parameters: x for frequency and y for resonance. The point's proportions are
 * atomics, written from the host parameters, from plain values or by a drag. Response paths are
 * cached. emptyPaths clears them on resize, on a drag, and when update sees a live change or a
 * repaint request; the next paint then rebuilds them and the label. A press opens one edit, and
 * the release closes it.
 */
#include "ui/look/FilterView.h"

#include "ui/look/UIFonts.h"
#include "ui/look/UIScale.h"

#include "VectorPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
float clampedProportion (float proportion)
{
    return std::isfinite (proportion) ? std::clamp (proportion, 0.0f, 1.0f) : 0.0f;
}
} // namespace

FilterView::FilterView()
{
    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

FilterView::~FilterView() = default;

void FilterView::setState (juce::AudioProcessorValueTreeState* newState)
{
    state = newState;
    edit.setState (newState);
}

void FilterView::readParameterValues()
{
    // getValue gives the normalised 0..1 value, which is used directly as the proportion.
    if (xHostParameter != nullptr)
        xProportion = xHostParameter->getValue();
    if (yHostParameter != nullptr)
        yProportion = yHostParameter->getValue();
}

void FilterView::setParameterValue (const std::string& parameterID, float value)
{
    const auto proportionOf = [value] (const ParameterBinding& binding, std::atomic<float>& proportion)
    {
        // A plain value becomes its proportion of the binding's range, so 2.5 in 0..10 gives 0.25.
        // A zero span or a non-finite value leaves the proportion unchanged.
        const auto span = binding.rangeEnd - binding.rangeStart;
        if (span != 0.0f && std::isfinite (value))
            proportion = (value - binding.rangeStart) / span;
    };
    if (xBinding != nullptr && parameterID == xBinding->parameterID)
        proportionOf (*xBinding, xProportion);
    else if (yBinding != nullptr && parameterID == yBinding->parameterID)
        proportionOf (*yBinding, yProportion);
}

void FilterView::update()
{
    // exchange reads and clears the request in one step, so a request made after it waits for the
    // next update.
    auto changed = needsRepaint.exchange (false);
    const auto take = [&changed] (const std::atomic<float>* live, float& last)
    {
        if (live == nullptr)
            return;
        const auto value = live->load (std::memory_order_relaxed);
        // Non-finite live readings are ignored, and the last one is kept.
        if (std::isfinite (value) && value != last)
        {
            last = value;
            changed = true;
        }
    };
    take (xLiveValue, lastLiveFrequency);
    take (yLiveValue, lastLiveResonance);
    if (changed)
    {
        emptyPaths();
        repaint();
    }
}

void FilterView::setParameterFromProportion (float proportion, juce::RangedAudioParameter* host, const ParameterBinding* binding)
{
    if (host == nullptr || binding == nullptr || ! std::isfinite (proportion))
        return;
    // Frequency maps through FilterResponse::frequencyAtProportion and resonance linearly, so 0.5
    // over 0..24 gives 12; edit.write takes the plain value.
    const auto value = host == xHostParameter
                           ? FilterResponse::frequencyAtProportion (proportion, binding->rangeStart, binding->rangeEnd)
                           : binding->rangeStart + (binding->rangeEnd - binding->rangeStart) * proportion;
    edit.write (host, value);
}

float FilterView::levelAtColumn (float frequency, float resonanceDb, int x) const
{
    const auto coefficients = axes.design (frequency, resonanceDb, 0.0f, filterType);
    // Stages multiply the magnitude, hence the power; a negative count counts as 0, which gives a
    // flat magnitude of 1.
    const auto magnitude = std::pow (FilterResponse::magnitudeAt (coefficients, axes.frequencyAtColumn (x, getWidth())), std::max (stages, 0));
    return std::min (FilterResponse::levelOf (magnitude), FilterResponse::resonanceLimit);
}

juce::Path FilterView::buildResponsePath (float frequency, float resonanceDb) const
{
    juce::Path path;
    const auto width = getWidth();
    const auto height = static_cast<float> (getHeight());
    if (width <= 0 || height <= 0.0f)
        return path;

    const auto coefficients = axes.design (frequency, resonanceDb, 0.0f, filterType);
    // The path runs from the bottom left through one point per pixel column, then closes along the
    // bottom.
    path.startNewSubPath (0.0f, height);
    for (int x = 0; x < width; ++x)
    {
        const auto magnitude = std::pow (FilterResponse::magnitudeAt (coefficients, axes.frequencyAtColumn (x, width)), std::max (stages, 0));
        const auto level = std::min (FilterResponse::levelOf (magnitude), FilterResponse::resonanceLimit);
        path.lineTo (static_cast<float> (x), axes.rowOfLevel (level, height));
    }
    // Only a low-pass keeps its level up to the right edge; the others close
    // through the middle line there.
    if (filterType != 0)
        path.lineTo (static_cast<float> (width), height / 2.0f);
    path.lineTo (static_cast<float> (width), height);
    path.closeSubPath();
    return path;
}

juce::String FilterView::labelText (float frequency, float resonanceDb)
{
    char text[96];
    // Example: 1000 Hz and 3.5 dB give "F: 1000Hz / Q: 3.50dB".
    std::snprintf (text, sizeof (text), "F: %.0fHz / Q: %.2fdB", static_cast<double> (frequency), static_cast<double> (resonanceDb));
    return text;
}

float FilterView::shownX() const noexcept
{
    // NaN shows as 0, and other values are clamped to 0..1.
    return clampedProportion (xProportion.load());
}

float FilterView::shownY() const noexcept
{
    return clampedProportion (yProportion.load());
}

float FilterView::hostValue (const juce::RangedAudioParameter* host, float fallback) const
{
    // The plain value, or fallback when there is no parameter.
    return host != nullptr ? host->convertFrom0to1 (host->getValue()) : fallback;
}

void FilterView::emptyPaths()
{
    responsePath.clear();
    livePath.clear();
}

void FilterView::resized()
{
    emptyPaths();
    const auto fontHeight = getScaledFont().getHeight();
    // The label's text is 0.8 of the scaled font, kept within 0.1..10000, and the label sits a
    // third of a font height down.
    label.setFont (getScaledFont().withHeight (std::clamp (0.8f * fontHeight, 0.1f, 10000.0f)));
    label.setBounds (0, static_cast<int> (fontHeight / 3.0f), getWidth(), static_cast<int> (fontHeight));
}

void FilterView::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    if (width <= 0.0f || height <= 0.0f)
        return;

    const auto showLive = ! dimmed && hasLiveValues();
    // The label and both paths are rebuilt together, and only after emptyPaths. livePath is built
    // then only if live display is on.
    if (responsePath.isEmpty())
    {
        const auto frequency = hostValue (xHostParameter, axes.minFrequency);
        const auto resonance = hostValue (yHostParameter, 0.0f);
        label.setText (labelText (axes.clampedFrequency (frequency), FilterResponse::clampedResonance (resonance)), juce::dontSendNotification);
        responsePath = buildResponsePath (frequency, resonance);
        if (showLive)
            livePath = buildResponsePath (noteToFrequency (lastLiveFrequency), lastLiveResonance);
    }

    // Layers from bottom to top: live fill, response gradient, live outline at half white,
    // response outline, then the frame.
    if (showLive)
    {
        g.setColour (FilterResponse::liveFill (colour));
        g.fillPath (livePath);
    }

    const auto top = colour.withAlpha (static_cast<juce::uint8> (dimmed ? 0x66 : 0xff));
    const auto bottom = colour.withAlpha (static_cast<juce::uint8> (dimmed ? 0x1a : 0x66));
    g.setGradientFill (juce::ColourGradient (top, 0.0f, height / 2.0f, bottom, 0.0f, height, false));
    g.fillPath (responsePath);

    // Never thinner than one pixel.
    const auto lineWidth = std::max (1.0f, scaledLineWidth());
    if (showLive)
    {
        g.setColour (juce::Colours::white.withAlpha (static_cast<juce::uint8> (0x80)));
        g.strokePath (livePath, juce::PathStrokeType (lineWidth));
    }
    g.setColour (juce::Colours::white);
    g.strokePath (responsePath, juce::PathStrokeType (lineWidth));
    g.drawRect (getLocalBounds().toFloat(), lineWidth * 0.5f);
}

void FilterView::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    // One edit spans the press to the release, and the press point is applied at once.
    edit.begin();
    dragging = true;
    dragTo (event);
}

void FilterView::mouseDrag (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown())
        dragTo (event);
}

void FilterView::mouseUp (const juce::MouseEvent&)
{
    // The point stays where it was released.
    dragging = false;
    // Closed on any release, whatever the buttons.
    edit.end();
}

void FilterView::dragTo (const juce::MouseEvent& event)
{
    if (! dragging || getWidth() <= 0 || getHeight() <= 0)
        return;
    // y is flipped so that the top is 1. Example: in a 200 × 100 view, a press at (50, 25) gives x
    // 0.25 and y 0.75. Both parameters are written on every move.
    const auto x = juce::jlimit (0.0f, 1.0f, static_cast<float> (event.x) / static_cast<float> (getWidth()));
    const auto y = juce::jlimit (0.0f, 1.0f, 1.0f - static_cast<float> (event.y) / static_cast<float> (getHeight()));
    xProportion = x;
    yProportion = y;
    setParameterFromProportion (x, xHostParameter, xBinding.get());
    setParameterFromProportion (y, yHostParameter, yBinding.get());
    emptyPaths();
    repaint();
}
