/*
 * Shows two filters' combined response over a frequency-by-level area, with a draggable handle and
 * a frequency and resonance label for each filter. Eight slots, four per filter, hold the
 * parameters and their bindings. Host values place the handles and build the response path. Values
 * posted through setParameterValue are drained by update(), which also reads the live values and,
 * on any change, re-places the handles, empties the cached paths and repaints. A press picks the
 * nearer active filter and writes its frequency and its resonance or gain through the edit.
 */
#include "ui/look/kit/DoubleFilterView.h"

#include "ui/look/UIFonts.h"
#include "ui/look/UIScale.h"

#include "Parameter.h"
#include "VectorPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr int peakType = 4;
constexpr int slotsPerFilter = 4;

int slotOf (int filter, int slotOfFilter1)
{
    // Filter 1 maps to slots 0..3 and any other number to the next four, so slotOf (2, 1) is 5.
    return (filter == 1 ? 0 : slotsPerFilter) + slotOfFilter1;
}

// Pixel positions stay well inside int, however far off the view a value
// lies.
int toPixel (float coordinate, int extent)
{
    // Example: a 200-pixel extent holds coordinates to -800..800, and NaN or an infinity becomes
    // 0.
    const auto limit = static_cast<float> (std::max (extent, 1)) * 4.0f;
    return static_cast<int> (std::isfinite (coordinate) ? std::clamp (coordinate, -limit, limit) : 0.0f);
}
} // namespace

DoubleFilterView::DoubleFilterView (const Group& group1, const Group& group2, const ButtonFactory& makeButton)
{
    // group1 fills slots 0..3 and group2 fills slots 4..7. A binding is made only for a slot that
    // has a parameter.
    for (size_t i = 0; i < static_cast<size_t> (slotsPerFilter); ++i)
    {
        parameters[i] = group1[i];
        parameters[i + slotsPerFilter] = group2[i];
    }
    for (size_t slot = 0; slot < bindings.size(); ++slot)
        if (parameters[slot] != nullptr)
            bindings[slot] = std::make_unique<ParameterBinding> (*parameters[slot]);

    // Each on/off button is made only when there is a factory and an on/off parameter for its
    // filter.
    if (makeButton)
    {
        if (parameters[onOff1] != nullptr)
            onOffButton1 = makeButton (parameters[onOff1], "LP");
        if (parameters[onOff2] != nullptr)
            onOffButton2 = makeButton (parameters[onOff2], "HP");
    }
    for (auto* button : { onOffButton1.get(), onOffButton2.get() })
        if (button != nullptr)
            addAndMakeVisible (*button);

    label1.setJustificationType (juce::Justification::centredRight);
    label2.setJustificationType (juce::Justification::centredLeft);
    for (auto* label : { &label1, &label2 })
    {
        // Labels let clicks through, so a press on a label reaches the view and can start a drag.
        label->setInterceptsMouseClicks (false, false);
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        addAndMakeVisible (*label);
    }
}

DoubleFilterView::~DoubleFilterView() = default;

void DoubleFilterView::setState (juce::AudioProcessorValueTreeState* newState)
{
    edit.setState (newState);
}

void DoubleFilterView::setParameterValue (const std::string& parameterID, float value)
{
    // Every slot bound to the ID gets the value. An ID that matches no binding only requests a
    // repaint.
    for (size_t slot = 0; slot < bindings.size(); ++slot)
        if (bindings[slot] != nullptr && bindings[slot]->parameterID == parameterID)
            posted[slot].post (value);
    needsRepaint = true;
}

void DoubleFilterView::applyPostedValues()
{
    for (size_t slot = 0; slot < posted.size(); ++slot)
    {
        float value = 0.0f;
        // A slot with no posted value, or with a non-finite one, is skipped.
        if (! posted[slot].take (value) || ! std::isfinite (value))
            continue;
        const auto filter1 = slot < static_cast<size_t> (slotsPerFilter);
        switch (static_cast<int> (slot) % slotsPerFilter)
        {
            case onOff1:
                (filter1 ? filter1On : filter2On) = value != 0.0f;
                break;
            case frequency1:
            case resonance1:
            {
                // Values are only posted to bound slots, so the binding exists here.
                const auto& binding = *bindings[slot];
                const auto span = binding.rangeEnd - binding.rangeStart;
                // proportions holds filter 1's frequency and resonance at indices 0 and 1, and
                // filter 2's at 2 and 3. Example: range -24..24 with value 12 gives 0.75. A
                // zero-width range leaves the proportion unchanged.
                const auto axis = (filter1 ? 0u : 2u) + (slot % slotsPerFilter == frequency1 ? 0u : 1u);
                if (span != 0.0f)
                    proportions[axis] = (value - binding.rangeStart) / span;
                break;
            }
            default:
                break;
        }
    }
}

void DoubleFilterView::update()
{
    // The flag is cleared before draining, so a value posted meanwhile sets it again for the next
    // call.
    auto changed = needsRepaint.exchange (false);
    applyPostedValues();
    for (size_t i = 0; i < liveValues.size(); ++i)
    {
        if (liveValues[i] == nullptr)
            continue;
        const auto value = liveValues[i]->load (std::memory_order_relaxed);
        // Non-finite live values are ignored, and the last finite one is kept.
        if (std::isfinite (value) && value != lastLiveValues[i])
        {
            lastLiveValues[i] = value;
            changed = true;
        }
    }
    if (changed)
    {
        // Handles go back to the host values, and the paths are emptied so the next paint rebuilds
        // them.
        placeHandles();
        emptyPaths();
        repaint();
    }
}

void DoubleFilterView::setParameterFromProportion (float proportion, juce::RangedAudioParameter* host, const ParameterBinding* binding)
{
    if (host == nullptr || binding == nullptr || ! std::isfinite (proportion))
        return;
    const auto isFrequency = host == hostParameters[frequency1] || host == hostParameters[frequency2];
    // Frequency parameters go through FilterResponse's frequency mapping; the others map linearly.
    // Example: range -24..24 at proportion 0.75 gives 12.
    const auto value = isFrequency ? FilterResponse::frequencyAtProportion (proportion, binding->rangeStart, binding->rangeEnd)
                                   : binding->rangeStart + (binding->rangeEnd - binding->rangeStart) * proportion;
    edit.write (host, value);
}

double DoubleFilterView::magnitudeAt (const BiquadCoefficients& first, const BiquadCoefficients& second, float frequency) const
{
    // A filter that is off leaves the product alone, so with both off the magnitude is 1 at every
    // frequency.
    auto magnitude = 1.0;
    if (filter1On)
        magnitude *= FilterResponse::magnitudeAt (first, frequency);
    if (filter2On)
        magnitude *= FilterResponse::magnitudeAt (second, frequency);
    return magnitude;
}

float DoubleFilterView::levelAtColumn (const Settings& filter1, const Settings& filter2, int x) const
{
    const auto first = axes.design (filter1.frequency, filter1.resonanceDb, filter1.gainDb, filterType1);
    const auto second = axes.design (filter2.frequency, filter2.resonanceDb, filter2.gainDb, filterType2);
    const auto level = FilterResponse::levelOf (magnitudeAt (first, second, axes.frequencyAtColumn (x, getWidth())));
    return std::clamp (level, -FilterResponse::resonanceLimit, FilterResponse::resonanceLimit);
}

juce::Path DoubleFilterView::buildMagnitudePath (const Settings& filter1, const Settings& filter2)
{
    // The labels are refreshed as a side effect of every build, even when the view has no size.
    updateLabels (1, axes.clampedFrequency (filter1.frequency), FilterResponse::clampedResonance (filter1.resonanceDb));
    updateLabels (2, axes.clampedFrequency (filter2.frequency), FilterResponse::clampedResonance (filter2.resonanceDb));

    juce::Path path;
    const auto width = getWidth();
    const auto height = static_cast<float> (getHeight());
    if (width <= 0 || height <= 0.0f)
        return path;

    const auto first = axes.design (filter1.frequency, filter1.resonanceDb, filter1.gainDb, filterType1);
    const auto second = axes.design (filter2.frequency, filter2.resonanceDb, filter2.gainDb, filterType2);
    // The path has one point per pixel column and is closed along the bottom edge so it can be
    // filled.
    path.startNewSubPath (0.0f, height);
    for (int x = 0; x < width; ++x)
    {
        const auto level = std::clamp (FilterResponse::levelOf (magnitudeAt (first, second, axes.frequencyAtColumn (x, width))),
                                       -FilterResponse::resonanceLimit,
                                       FilterResponse::resonanceLimit);
        path.lineTo (static_cast<float> (x), axes.rowOfLevel (level, height));
    }
    path.lineTo (static_cast<float> (width), height);
    path.closeSubPath();
    return path;
}

void DoubleFilterView::updateLabels (int filter, float frequency, float resonanceDb)
{
    char text[96];
    // Example: 1000 Hz and 3 dB give the two lines "1000 Hz" and "3.00 dB".
    std::snprintf (text, sizeof (text), "%.0f Hz\n%.2f dB", static_cast<double> (frequency), static_cast<double> (resonanceDb));
    auto& label = filter == 1 ? label1 : label2;
    label.setText (text, juce::dontSendNotification);
    const auto grey = dimmed || ! isOn (filter);
    label.setColour (juce::Label::textColourId, grey ? juce::Colour (0xff808080) : juce::Colours::white);
}

float DoubleFilterView::hostValue (int slot, float fallback) const
{
    const auto* host = hostParameters[static_cast<size_t> (slot)];
    return host != nullptr ? host->convertFrom0to1 (host->getValue()) : fallback;
}

DoubleFilterView::Settings DoubleFilterView::hostSettings (int filter) const
{
    Settings settings;
    // A missing frequency parameter places the filter at the axis minimum; a missing resonance or
    // gain parameter gives 0.
    settings.frequency = hostValue (slotOf (filter, frequency1), axes.minFrequency);
    settings.resonanceDb = hostValue (slotOf (filter, resonance1), 0.0f);
    settings.gainDb = hostValue (slotOf (filter, gain1), 0.0f);
    return settings;
}

bool DoubleFilterView::hasLiveValues() const noexcept
{
    // Only the frequency and resonance slots of each filter (0, 1, 3, 4) are checked. paint reads
    // gain entries 2 and 5 from lastLiveValues as they stand.
    return liveValues[0] != nullptr && liveValues[1] != nullptr && liveValues[3] != nullptr && liveValues[4] != nullptr;
}

float DoubleFilterView::levelShown (const Settings& settings, int type) const
{
    // A peak filter's handle height follows its gain; every other type's follows its resonance.
    return type == peakType ? settings.gainDb : settings.resonanceDb;
}

juce::Point<int> DoubleFilterView::handleFor (const Settings& settings, int type) const
{
    return { toPixel (axes.columnOfFrequency (settings.frequency, static_cast<float> (getWidth())), getWidth()),
             toPixel (axes.rowOfLevel (levelShown (settings, type), static_cast<float> (getHeight())), getHeight()) };
}

void DoubleFilterView::placeHandles()
{
    handle1 = handleFor (hostSettings (1), filterType1);
    handle2 = handleFor (hostSettings (2), filterType2);
}

void DoubleFilterView::emptyPaths()
{
    responsePath.clear();
    handlePath1.clear();
    handlePath2.clear();
    livePath.clear();
}

bool DoubleFilterView::nearerToFilter1 (juce::Point<int> position) const
{
    // With exactly one filter on, that filter is chosen. With both on or both off, the nearer
    // handle wins.
    if (filter1On != filter2On)
        return filter1On;
    // A tie goes to filter 2.
    return position.getDistanceSquaredFrom (handle1) < position.getDistanceSquaredFrom (handle2);
}

void DoubleFilterView::resized()
{
    emptyPaths();
    const auto a = getScaledFont().getHeight();
    // Example: a 20-pixel font gives 50 x 20 buttons. Labels under paired buttons are 100 x 40, so
    // both lines fit.
    const auto w = 2.5f * a;
    const auto s = scaledDoubleSpacing();
    const auto width = static_cast<float> (getWidth());
    const auto place = [] (juce::Component* component, float x, float y, float cw, float ch)
    {
        if (component != nullptr)
            component->setBounds (juce::Rectangle<float> (x, y, cw, ch).toNearestInt());
    };
    // With both buttons, filter 2 sits at the top left and filter 1 at the top right, each label
    // under its button. Otherwise the labels take the top row and filter 1's button goes under its
    // label.
    if (onOffButton2 != nullptr)
    {
        place (onOffButton2.get(), s, s, w, a);
        place (&label2, s, s + a, 2.0f * w, 2.0f * a);
        place (onOffButton1.get(), width - w - s, s, w, a);
        place (&label1, width - 2.0f * w - s, s + a, 2.0f * w, 2.0f * a);
    }
    else
    {
        place (&label2, s, s, w, a);
        place (&label1, width - w - s, s, w, a);
        place (onOffButton1.get(), width - w - s, s + a, w, a);
    }
    for (auto* label : { &label1, &label2 })
        label->setFont (getScaledFont().withHeight (std::clamp (0.8f * a, 0.1f, 10000.0f)));
    placeHandles();
}

void DoubleFilterView::addHandle (juce::Path& path, juce::Point<int> centre, float diameter) const
{
    path.addEllipse (static_cast<float> (centre.x) - diameter / 2.0f, static_cast<float> (centre.y) - diameter / 2.0f, diameter, diameter);
}

void DoubleFilterView::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    if (width <= 0.0f || height <= 0.0f)
        return;

    const auto lineWidth = std::max (1.0f, scaledLineWidth());
    const auto showLive = ! dimmed && hasLiveValues();
    // Paths are cached between paints and rebuilt only after emptyPaths, which resizing, update()
    // and dragging call.
    if (responsePath.isEmpty())
    {
        const auto settings1 = hostSettings (1);
        const auto settings2 = hostSettings (2);
        // Handles are six line widths across, and 15% larger for the filter under the mouse.
        const auto size = 6.0f * lineWidth;
        const auto hoveredFilter1 = hovering && nearerToFilter1 (hoverPosition);
        const auto hoveredFilter2 = hovering && ! nearerToFilter1 (hoverPosition);
        if (filter1On)
            addHandle (handlePath1, handleFor (settings1, filterType1), hoveredFilter1 ? 1.15f * size : size);
        if (filter2On)
            addHandle (handlePath2, handleFor (settings2, filterType2), hoveredFilter2 ? 1.15f * size : size);
        if (showLive)
        {
            const auto live = [this] (size_t first)
            {
                Settings settings;
                // The live frequency slot is converted by noteToFrequency; resonance and gain are
                // used as they are.
                settings.frequency = noteToFrequency (lastLiveValues[first]);
                settings.resonanceDb = lastLiveValues[first + 1];
                settings.gainDb = lastLiveValues[first + 2];
                return settings;
            };
            livePath = buildMagnitudePath (live (0), live (3));
        }
        // Built last: the labels name the settings, not the live values.
        responsePath = buildMagnitudePath (settings1, settings2);
    }

    if (showLive)
    {
        g.setColour (FilterResponse::liveFill (colour));
        g.fillPath (livePath);
    }

    // With both filters off, the response is still filled, but as faintly as in a dimmed view.
    const auto faint = dimmed || (! filter1On && ! filter2On);
    const auto top = colour.withAlpha (static_cast<juce::uint8> (faint ? 0x66 : 0xff));
    const auto bottom = colour.withAlpha (static_cast<juce::uint8> (faint ? 0x1a : 0x66));
    g.setGradientFill (juce::ColourGradient (top, 0.0f, height / 2.0f, bottom, 0.0f, height, false));
    g.fillPath (responsePath);

    const auto white = juce::Colours::white.withAlpha (static_cast<juce::uint8> (dimmed ? 0x66 : 0xff));
    if (showLive)
    {
        g.setColour (juce::Colours::white.withAlpha (static_cast<juce::uint8> (0x80)));
        g.strokePath (livePath, juce::PathStrokeType (lineWidth));
    }
    g.setColour (white);
    g.strokePath (responsePath, juce::PathStrokeType (lineWidth));

    // Handles are filled first and outlined after, so the white ring stays on top.
    g.setColour (handleColour1);
    g.fillPath (handlePath1);
    g.setColour (handleColour2);
    g.fillPath (handlePath2);
    g.setColour (white);
    g.strokePath (handlePath1, juce::PathStrokeType (lineWidth));
    g.strokePath (handlePath2, juce::PathStrokeType (lineWidth));
    g.drawRect (getLocalBounds().toFloat(), lineWidth * 0.5f);
}

void DoubleFilterView::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || event.eventComponent != this)
        return;
    edit.begin();
    // With no filter on, nothing is dragged, though begin and end still run.
    dragging = filter1On || filter2On;
    dragFilter1 = nearerToFilter1 (event.getPosition());
    // The chosen handle jumps to the press point at once.
    dragTo (event.getPosition());
}

void DoubleFilterView::mouseDrag (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown() && event.eventComponent == this)
        dragTo (event.getPosition());
}

void DoubleFilterView::mouseUp (const juce::MouseEvent& event)
{
    if (event.eventComponent != this)
        return;
    dragging = false;
    edit.end();
}

void DoubleFilterView::dragTo (juce::Point<int> position)
{
    if (! dragging || getWidth() <= 0 || getHeight() <= 0)
        return;
    // Example: x 50 in a 200-pixel width gives 0.25. y is flipped so the bottom is 0 and the top
    // 1, and both are held in 0..1.
    const auto px = juce::jlimit (0.0f, 1.0f, static_cast<float> (position.x) / static_cast<float> (getWidth()));
    const auto py = juce::jlimit (0.0f, 1.0f, 1.0f - static_cast<float> (position.y) / static_cast<float> (getHeight()));
    const auto filter = dragFilter1 ? 1 : 2;
    const auto axis = dragFilter1 ? 0u : 2u;
    proportions[axis] = px;
    proportions[axis + 1] = py;

    const auto slot = [filter] (int slotOfFilter1)
    { return static_cast<size_t> (slotOf (filter, slotOfFilter1)); };
    setParameterFromProportion (px, hostParameters[slot (frequency1)], bindings[slot (frequency1)].get());
    // A peak filter's vertical axis is its gain when it has one; every value
    // goes through its own parameter's range.
    const auto type = dragFilter1 ? filterType1 : filterType2;
    const auto level = type == peakType && hostParameters[slot (gain1)] != nullptr ? slot (gain1) : slot (resonance1);
    setParameterFromProportion (py, hostParameters[level], bindings[level].get());

    (dragFilter1 ? handle1 : handle2) = position;
    emptyPaths();
    repaint();
}

void DoubleFilterView::mouseEnter (const juce::MouseEvent& event)
{
    hovering = true;
    // Positions are converted to the view's own coordinates before any distance is measured.
    hoverPosition = event.getEventRelativeTo (this).getPosition();
    hoverNearFilter1 = nearerToFilter1 (hoverPosition);
    needsRepaint = true;
}

void DoubleFilterView::mouseMove (const juce::MouseEvent& event)
{
    hoverPosition = event.getEventRelativeTo (this).getPosition();
    const auto near1 = nearerToFilter1 (hoverPosition);
    // A repaint is requested only when the nearer filter changes, and update() acts on that
    // request.
    if (near1 != hoverNearFilter1)
    {
        hoverNearFilter1 = near1;
        needsRepaint = true;
    }
}

void DoubleFilterView::mouseExit (const juce::MouseEvent&)
{
    hovering = false;
    needsRepaint = true;
}
