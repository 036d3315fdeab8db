/*
 * Paints a phaser display itself and turns horizontal drags into frequency edits. paint clips to a
 * frame path built lazily from the current size, draws the grid and the notch bars inside it, then
 * strokes the frame; resized only clears the path. attachToState stores the tree and finds the
 * host frequency parameter that the press reads and the drag writes. A press begins the edit and
 * records where and at which note it started, each drag writes relative to that start, and the
 * release ends the edit.
 */
#include "ui/containers/kit/PhaserViewContainer.h"

#include "ui/containers/KernelAccess.h"
#include "ui/look/OpacityByte.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"

#include "Parameter.h"
#include "VectorPrimitives.h"

#include <cmath>

namespace
{
constexpr float semitonesAcrossWidth = 127.0f;

juce::Path verticalLine (float x, float height)
{
    juce::Path line;
    line.startNewSubPath (x, 0.0f);
    line.lineTo (x, height);
    return line;
}
} // namespace

PhaserViewContainer::PhaserViewContainer (Parameter* main, Parameter* frequency, std::string containerName)
    : UIContainer (main, std::move (containerName))
    , frequencyParameter (frequency)
{
    // The display is the container itself: a press on the title is a press
    // on the display, so that its drag reaches the container too.
    titleLabel->setInterceptsMouseClicks (false, false);
}

PhaserViewContainer::~PhaserViewContainer()
{
    // Ends the edit also for a container destroyed between press and release.
    edit.end();
}

void PhaserViewContainer::attachToState (juce::AudioProcessorValueTreeState& parameterTree)
{
    state = &parameterTree;
    frequencyHostParameter = hostParameterOf (parameterTree, frequencyParameter);
}

float PhaserViewContainer::xOfFrequency (float frequency, float width) const
{
    const auto span = static_cast<float> (highNote - lowNote);
    if (! (frequency > 0.0f) || span <= 0.0f)
        return 0.0f;
    const auto note = 12.0f * std::log2 (frequency / 440.0f) + 69.0f;
    return width * juce::jlimit (0.0f, 1.0f, (note - static_cast<float> (lowNote)) / span);
}

void PhaserViewContainer::buildFrame()
{
    const auto w = static_cast<float> (getWidth());
    const auto h = getHeight();
    const auto bottom = static_cast<float> (h - 1);
    framePath.clear();
    framePath.startNewSubPath (1.0f, 1.0f);
    framePath.lineTo (1.0f, bottom);
    framePath.quadraticTo (w / 2.0f, static_cast<float> (2 * h / 3), w - 1.0f, bottom);
    framePath.lineTo (w - 1.0f, 1.0f);
    framePath.quadraticTo (w / 2.0f, static_cast<float> (h / 3), 1.0f, 1.0f);
    framePath.closeSubPath();
}

void PhaserViewContainer::paintGrid (juce::Graphics& g) const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto lineWidth = scaledLineWidth();
    const juce::PathStrokeType stroke (lineWidth);

    g.setColour (UIColours::white.withAlpha (static_cast<juce::uint8> (0x1a)));
    for (const auto frequency : minorFrequencies)
        g.strokePath (verticalLine (xOfFrequency (static_cast<float> (frequency), w), h), stroke);
    g.setColour (UIColours::white.withAlpha (static_cast<juce::uint8> (0x66)));
    for (const auto frequency : majorFrequencies)
        g.strokePath (verticalLine (xOfFrequency (static_cast<float> (frequency), w), h), stroke);

    const auto centre = static_cast<float> (getHeight() / 2);
    juce::Path centreLine;
    centreLine.startNewSubPath (0.0f, centre);
    centreLine.lineTo (w, centre);
    g.setColour (UIColours::white.withAlpha (static_cast<juce::uint8> (0x1a)));
    g.strokePath (centreLine, juce::PathStrokeType (lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::ColourGradient PhaserViewContainer::notchGradient() const
{
    const auto alpha = opacityToAlphaByte (gradientAlpha);
    const auto w = static_cast<float> (getWidth());
    juce::ColourGradient gradient (UIColours::purple.withAlpha (alpha), 0.0f, 0.0f, UIColours::red.withAlpha (alpha), w, 0.0f, false);
    gradient.addColour (0.2, UIColours::accent.withAlpha (alpha));
    gradient.addColour (0.4, UIColours::green.withAlpha (alpha));
    gradient.addColour (0.6, juce::Colour (0xffffcc00).withAlpha (alpha));
    gradient.addColour (0.8, UIColours::orange.withAlpha (alpha));
    return gradient;
}

juce::Path PhaserViewContainer::notchBars() const
{
    juce::Path bars;
    const auto w = static_cast<float> (getWidth());
    const auto half = static_cast<float> (getHeight() / 2);
    const auto span = static_cast<float> (highNote - lowNote);
    const auto n = static_cast<float> (notchesPerRow);
    // Half a bar's width, scaled with the display: notchWidth 4 on a 500-pixel width gives 2.2, a
    // bar 4.4 pixels wide.
    const auto s = notchWidth * 0.5f * w * 0.0022f;
    if (span <= 0.0f)
        return bars;

    for (int row = 0; row < 2; ++row)
    {
        // A row the owner's arrays do not both hold draws nothing.
        const auto centreNote = notchNotes.at (row, NAN);
        const auto sharpness = notchSharpness.at (row, NAN);
        if (! std::isfinite (centreNote) || ! std::isfinite (sharpness))
            continue;

        // Sharpness 24 gives a = 1; each further 25 multiplies a by ten and pulls the notches ten
        // times closer to the centre note.
        const auto a = std::pow (10.0f, (sharpness - 24.0f) * 0.04f);
        for (int32_t k = 0; k < notchesPerRow; ++k)
        {
            // Spreads the notches symmetrically around the centre; the atanh argument stays within
            // ±(n−1)/n, so it is finite. With four notches and a = 1 they sit about 1.26 and 0.33
            // semitones either side; a single notch sits on the centre note.
            const auto o = -std::atanh ((static_cast<float> (k) - (n - 1.0f) / 2.0f) * 2.0f / n);
            const auto note = centreNote + 1.3f * o / a;
            const auto p = (note - static_cast<float> (lowNote)) / span;
            // Notches outside the note span are dropped; row 0 fills the top half, row 1 the
            // bottom.
            if (p >= 0.0f && p <= 1.0f)
                bars.addRectangle (p * w - s, static_cast<float> (row) * half, 2.0f * s, half);
        }
    }
    return bars;
}

void PhaserViewContainer::paintNotches (juce::Graphics& g) const
{
    const auto bars = notchBars();
    if (bars.isEmpty())
        return;
    g.setGradientFill (notchGradient());
    g.fillPath (bars);
}

void PhaserViewContainer::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    if (framePath.isEmpty())
        buildFrame();

    // The clip is restored afterwards so it does not outlast this paint; the stroke is centred on
    // the frame, so only its inner half shows.
    g.saveState();
    g.reduceClipRegion (framePath);
    paintGrid (g);
    paintNotches (g);
    g.setColour (UIColours::white);
    g.strokePath (framePath, juce::PathStrokeType (3.0f * scaledLineWidth(), juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.restoreState();
}

void PhaserViewContainer::resized()
{
    UIContainer::resized();
    // Rebuilt on the next paint for the new size.
    framePath.clear();
}

void PhaserViewContainer::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
    {
        // Right clicks keep the base behaviour and start no edit.
        UIContainer::mouseDown (event);
        return;
    }

    edit.setState (state);
    edit.begin();
    pressPosition = event.getPosition();
    const auto current = frequencyHostParameter != nullptr ? frequencyHostParameter->convertFrom0to1 (frequencyHostParameter->getValue()) : 0.0f;
    pressNote = frequencyToNote (current);
}

void PhaserViewContainer::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || getWidth() <= 0)
        return;

    // Moves are measured from the press, not from the previous drag event: on a 254-pixel width,
    // 127 pixels right puts the note 63.5 semitones above the press note.
    const auto moved = static_cast<float> (event.getPosition().x - pressPosition.x) / static_cast<float> (getWidth());
    edit.write (frequencyHostParameter, noteToFrequency (moved * semitonesAcrossWidth + pressNote));
}

void PhaserViewContainer::mouseUp (const juce::MouseEvent&)
{
    edit.end();
}
