/*
 * Draws one filter's magnitude response as a filled curve from its host frequency and resonance,
 * plus a translucent second curve for live values (the frequency as a note), and writes drags back
 * to the host. Both curves are cached as paths: anything that changes what they show empties them,
 * and paint rebuilds whichever one is empty and needed. update runs on a timer, folds the repaint
 * flag and the live values into one change check, and only then empties the paths and repaints.
 * The label text is set whenever the response path is rebuilt.
 */
#include "ui/look/kit/FilterView.h"

#include "ui/look/UIFonts.h"
#include "ui/look/UIScale.h"

#include "VectorPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

FilterView::FilterView()
{
    // The point stays where it was released; the response curve, drawn by
    // paint() in place of the pad's fills and handle, shows it.
    latched = true;
    // The label is drawn over the curve and passes clicks through, so a press on its text still
    // reaches the pad.
    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

// The repaint flag is cleared first, so a request made while the live values are being read is
// caught on the next call. A live value counts as a change only when it is finite and differs from
// the last one taken; a missing live source is skipped.
void FilterView::update()
{
    auto changed = needsRepaint.exchange (false);
    const auto take = [&changed] (const std::atomic<float>* live, float& last)
    {
        if (live == nullptr)
            return;
        const auto value = live->load (std::memory_order_relaxed);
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

// The frequency parameter maps the proportion on the note scale; any other parameter maps it
// linearly. Example: a -24 .. 24 range at proportion 0.75 writes 12.
void FilterView::setParameterFromProportion (float proportion, juce::RangedAudioParameter* host, const ParameterBinding* binding)
{
    if (host == nullptr || binding == nullptr || ! std::isfinite (proportion))
        return;
    const auto value = host == xHostParameter
                           ? FilterResponse::frequencyAtProportion (proportion, binding->rangeStart, binding->rangeEnd)
                           : binding->rangeStart + (binding->rangeEnd - binding->rangeStart) * proportion;
    edit.write (host, value);
    // A drag repaints at once, before the host's change comes back through
    // the container: the curve must already follow the written value.
    emptyPaths();
}

// The level buildResponsePath gives column x. The magnitude is raised to the stage count, and zero
// or negative stages give a flat 0 dB. The level is capped at resonanceLimit. Example: with 2
// stages, a magnitude of 0.5 (about -6 dB) becomes 0.25 (about -12 dB).
float FilterView::levelAtColumn (float frequency, float resonanceDb, int x) const
{
    const auto coefficients = axes.design (frequency, resonanceDb, 0.0f, filterType);
    const auto magnitude = std::pow (FilterResponse::magnitudeAt (coefficients, axes.frequencyAtColumn (x, getWidth())), std::max (stages, 0));
    return std::min (FilterResponse::levelOf (magnitude), FilterResponse::resonanceLimit);
}

// Builds a closed outline that starts at the bottom-left corner and passes through one point per
// column. A zero size gives an empty path.
juce::Path FilterView::buildResponsePath (float frequency, float resonanceDb) const
{
    juce::Path path;
    const auto width = getWidth();
    const auto height = static_cast<float> (getHeight());
    if (width <= 0 || height <= 0.0f)
        return path;

    const auto coefficients = axes.design (frequency, resonanceDb, 0.0f, filterType);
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

// The frequency is shown in whole hertz and the resonance to two decimals; for example, 1000 and
// 3.5 give "F: 1000Hz / Q: 3.50dB".
juce::String FilterView::labelText (float frequency, float resonanceDb)
{
    char text[96];
    std::snprintf (text, sizeof (text), "F: %.0fHz / Q: %.2fdB", static_cast<double> (frequency), static_cast<double> (resonanceDb));
    return text;
}

// The host parameter's plain value, or the fallback without one. paint passes the lowest display
// frequency or 0 dB as that fallback.
float FilterView::hostValue (const juce::RangedAudioParameter* host, float fallback) const
{
    return host != nullptr ? host->convertFrom0to1 (host->getValue()) : fallback;
}

void FilterView::emptyPaths()
{
    responsePath.clear();
    livePath.clear();
}

// A size change invalidates both curves, since they are built per pixel column. The label uses 80%
// of the scaled font height, kept within 0.1 .. 10000, and is placed a third of a line from the
// top.
void FilterView::resized()
{
    emptyPaths();
    const auto fontHeight = getScaledFont().getHeight();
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
    // The response path, and the label with it, is rebuilt only after being emptied. The label
    // shows clamped values, while the curve is designed from the raw ones, which design clamps the
    // same way.
    if (responsePath.isEmpty())
    {
        const auto frequency = hostValue (xHostParameter, axes.minFrequency);
        const auto resonance = hostValue (yHostParameter, 0.0f);
        label.setText (labelText (axes.clampedFrequency (frequency), FilterResponse::clampedResonance (resonance)), juce::dontSendNotification);
        responsePath = buildResponsePath (frequency, resonance);
    }
    // Dimming reaches the view through its container's repaint, not through
    // update(), so the live curve follows the dimmed state here.
    if (! showLive)
        livePath.clear();
    else if (livePath.isEmpty())
        livePath = buildResponsePath (noteToFrequency (lastLiveFrequency), lastLiveResonance);

    // Layers from back to front: the live fill, the settings' curve with a gradient from half
    // height to the bottom (weaker when dimmed), the live outline in half-opaque white, then the
    // settings' outline in white.
    if (showLive)
    {
        g.setColour (FilterResponse::liveFill (colour));
        g.fillPath (livePath);
    }

    const auto top = colour.withAlpha (static_cast<juce::uint8> (dimmed ? 0x66 : 0xff));
    const auto bottom = colour.withAlpha (static_cast<juce::uint8> (dimmed ? 0x1a : 0x66));
    g.setGradientFill (juce::ColourGradient (top, 0.0f, height / 2.0f, bottom, 0.0f, height, false));
    g.fillPath (responsePath);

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
