/*
 * Turns presses and drags on a two-thumb bar into host frequency writes, and draws the bar's three
 * regions. mouseDown picks which thumb, or both, a gesture moves and begins the edit. Each drag
 * step sets the shown proportion, writes the frequency at that proportion of the binding's note
 * range, then reads the host value back so the thumb sits where the parameter actually landed.
 * mouseUp ends the edit. The proportions are atomics read through shownLow and shownHigh, which
 * clamp them for drawing, and the labels are refreshed from the host values on every paint.
 */
#include "ui/look/kit/DoubleSliderView.h"

#include "ui/look/UIFonts.h"
#include "ui/look/UIScale.h"

#include "VectorPrimitives.h"

#include <cmath>

namespace
{
// Alpha for a dimmed region. paint applies it to any region flagged in regionDimmed, and also to
// the middle region when the whole view is dimmed.
constexpr juce::uint8 dimmedAlpha = 0x4c;
// A press closer than this to a thumb takes that thumb alone.
constexpr float thumbReach = 0.05f;

// Maps a stored proportion to a drawable one. NaN or either infinity draws at the left edge; any
// other value is clamped into 0 .. 1.
float shownProportion (float proportion)
{
    return std::isfinite (proportion) ? juce::jlimit (0.0f, 1.0f, proportion) : 0.0f;
}

// The host's current plain value rounded to whole hertz, for example 440.6 shows as "441 Hz".
// Without a parameter, or for a non-finite value, the text is empty and the label shows nothing.
juce::String hertzText (const juce::RangedAudioParameter* host)
{
    if (host == nullptr)
        return {};
    const auto value = host->convertFrom0to1 (host->getValue());
    return std::isfinite (value) ? juce::String (std::lround (value)) + " Hz" : juce::String();
}
} // namespace

// Both labels cover the whole bar (see resized) and pass clicks through to it. Their justification
// puts the low frequency at the left end and the high one at the right.
DoubleSliderView::DoubleSliderView()
{
    for (auto* label : { &lowLabel, &highLabel })
    {
        addAndMakeVisible (*label);
        label->setFont (getScaledFont());
        label->setInterceptsMouseClicks (false, false);
    }
    lowLabel.setJustificationType (juce::Justification::centredLeft);
    highLabel.setJustificationType (juce::Justification::centredRight);
}

// Ends the edit as mouseUp does, which covers a view that is removed while a drag is in progress.
DoubleSliderView::~DoubleSliderView()
{
    edit.end();
}

// The state is kept and also handed to the edit that writes the parameters.
void DoubleSliderView::setState (juce::AudioProcessorValueTreeState* newState)
{
    state = newState;
    edit.setState (newState);
}

// Each label spans the whole bar; its font is only set when it differs from the current scaled
// font.
void DoubleSliderView::resized()
{
    const auto font = getScaledFont();
    for (auto* label : { &lowLabel, &highLabel })
    {
        label->setBounds (getLocalBounds());
        if (label->getFont() != font)
            label->setFont (font);
    }
}

float DoubleSliderView::shownLow() const noexcept
{
    return shownProportion (lowProportion.load());
}

float DoubleSliderView::shownHigh() const noexcept
{
    return shownProportion (highProportion.load());
}

void DoubleSliderView::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto low = width * shownLow();
    const auto high = width * shownHigh();
    const auto regionColour = [this] (size_t region, bool alsoDimmed)
    { return regionDimmed[region] || alsoDimmed ? regionColours[region].withAlpha (dimmedAlpha) : regionColours[region]; };

    g.setColour (regionColour (0, false));
    g.fillRect (0.0f, 0.0f, low, height);
    g.setColour (regionColour (1, dimmed));
    // With the thumbs crossed (high left of low), the middle width is held at zero and the high
    // region starts left of the low one's end.
    g.fillRect (low, 0.0f, std::max (high - low, 0.0f), height);
    g.setColour (regionColour (2, false));
    g.fillRect (high, 0.0f, width - high, height);

    g.setColour (juce::Colours::white);
    for (const auto thumb : { low, high })
        g.fillRoundedRectangle (thumb - 2.0f, 0.15f * height, 4.0f, 0.7f * height, 1.6f);
    g.drawRect (getLocalBounds().toFloat(), scaledLineWidth() / 2.0f);

    // The labels are refreshed on every paint, so any repaint after a host change also updates
    // their text.
    updateLabels();
}

void DoubleSliderView::updateLabels()
{
    lowLabel.setText (hertzText (lowHostParameter), juce::dontSendNotification);
    highLabel.setText (hertzText (highHostParameter), juce::dontSendNotification);
}

// Interpolates on the note scale, not in hertz. For a 20 .. 20000 Hz range, proportion 0.5 gives
// the geometric middle, about 632 Hz, rather than 10010 Hz.
float DoubleSliderView::frequencyAtProportion (float proportion, const ParameterBinding& binding)
{
    const auto start = frequencyToNote (binding.rangeStart);
    const auto end = frequencyToNote (binding.rangeEnd);
    return noteToFrequency (start + (end - start) * proportion);
}

// Does nothing for a missing parameter or binding, or for a non-finite proportion or result, so no
// non-finite frequency reaches the host.
void DoubleSliderView::setFrequencyFromProportion (float proportion, juce::RangedAudioParameter* host, const ParameterBinding* binding)
{
    if (host == nullptr || binding == nullptr || ! std::isfinite (proportion))
        return;
    const auto frequency = frequencyAtProportion (proportion, *binding);
    if (std::isfinite (frequency))
        edit.write (host, frequency);
}

// The inverse of frequencyAtProportion. A range whose ends map to the same note, or to a
// non-finite one, would divide by zero, so the proportion is then left as it was. The result is
// not clamped: a host value outside the binding's range gives a proportion below 0 or above 1,
// which shownProportion clamps for drawing.
void DoubleSliderView::proportionFromFrequency (float frequency, float* proportion, const ParameterBinding* binding)
{
    if (proportion == nullptr || binding == nullptr || ! std::isfinite (frequency))
        return;
    const auto start = frequencyToNote (binding->rangeStart);
    const auto end = frequencyToNote (binding->rangeEnd);
    if (! std::isfinite (start) || ! std::isfinite (end) || std::abs (end - start) < 1.0e-6f)
        return;
    *proportion = (frequencyToNote (frequency) - start) / (end - start);
}

float DoubleSliderView::proportionAt (const juce::MouseEvent& event) const
{
    // Clamped: a drag past either end holds the thumb at that end and never
    // asks for a frequency outside the range.
    return juce::jlimit (0.0f, 1.0f, static_cast<float> (event.x) / static_cast<float> (getWidth()));
}

// Right-button presses are ignored here and in the drag and release handlers. A press strictly
// between the thumbs and more than thumbReach from both moves the pair, remembering their places
// and the press point; any other press takes the nearer thumb, or the high one on a tie. Example:
// with thumbs at 0.2 and 0.6, a press at 0.4 moves both, 0.23 takes the low thumb and 0.9 the high
// one.
void DoubleSliderView::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || getWidth() <= 0)
        return;

    edit.begin();
    const auto p = proportionAt (event);
    pressProportion = p;
    const auto low = shownLow();
    const auto high = shownHigh();
    const auto toLow = std::abs (p - low);
    const auto toHigh = std::abs (p - high);
    if (low < p && p < high && toLow > thumbReach && toHigh > thumbReach)
    {
        lowAtPress = low;
        highAtPress = high;
        dragMode = dragBoth;
    }
    else
    {
        dragMode = toLow < toHigh ? dragLow : dragHigh;
    }
    // A single-thumb press jumps that thumb to the press point at once. A both-thumb press moves
    // nothing yet, because its offset is still zero.
    dragTo (event);
}

void DoubleSliderView::mouseDrag (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown())
        dragTo (event);
}

void DoubleSliderView::mouseUp (const juce::MouseEvent& event)
{
    // The release position is applied once more before the mode is reset and the edit ends.
    if (! event.mods.isRightButtonDown())
        dragTo (event);
    dragMode = dragNone;
    edit.end();
}

void DoubleSliderView::showHostValue (const juce::RangedAudioParameter* host, const ParameterBinding* binding, std::atomic<float>& proportion)
{
    // The parameter may have snapped the value (whole values, a coarse
    // step) without changing it, and then no listener moves the thumb.
    if (host == nullptr)
        return;
    // Starts from the current proportion so that, when proportionFromFrequency refuses the
    // conversion, the thumb keeps its place instead of jumping.
    auto shown = proportion.load();
    proportionFromFrequency (host->convertFrom0to1 (host->getValue()), &shown, binding);
    proportion = shown;
}

void DoubleSliderView::dragTo (const juce::MouseEvent& event)
{
    if (dragMode == dragNone || getWidth() <= 0)
        return;

    const auto p = proportionAt (event);
    switch (dragMode)
    {
        case dragLow:
            // The thumb first takes the pointer's place, then the host's value once it has been
            // written.
            lowProportion = p;
            setFrequencyFromProportion (p, lowHostParameter, lowBinding.get());
            showHostValue (lowHostParameter, lowBinding.get(), lowProportion);
            break;
        case dragHigh:
            highProportion = p;
            setFrequencyFromProportion (p, highHostParameter, highBinding.get());
            showHostValue (highHostParameter, highBinding.get(), highProportion);
            break;
        // Both thumbs shift by the distance from the press point, each clamped on its own, so
        // pushing the pair against an end squeezes them together. Example: thumbs at 0.3 and 0.8
        // pressed at 0.5 and dragged to 0.8 move by 0.3, to 0.6 and 1.0 (1.1 clamped).
        default:
        {
            const auto moved = p - pressProportion;
            const auto low = juce::jlimit (0.0f, 1.0f, lowAtPress + moved);
            const auto high = juce::jlimit (0.0f, 1.0f, highAtPress + moved);
            lowProportion = low;
            highProportion = high;
            setFrequencyFromProportion (low, lowHostParameter, lowBinding.get());
            setFrequencyFromProportion (high, highHostParameter, highBinding.get());
            showHostValue (lowHostParameter, lowBinding.get(), lowProportion);
            showHostValue (highHostParameter, highBinding.get(), highProportion);
            break;
        }
    }
    // The repaint also refreshes the labels through paint.
    repaint();
}
