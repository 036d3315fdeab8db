/*
 * Draws the sequencer's value axis, step separators and outline, and turns mouse input into step
 * edits. Entry i of axisLabels is drawn beside the Label child labels[i], and drawAxis places and
 * shows each label during paint. A press opens an edit on the owner's state. Each drag then writes
 * values in the value area, or shapes in the footer strip below it, and the release closes the
 * edit. Drawn lines and snap targets both come from axisLineY and axisLineValue, so they agree.
 */
#include "ui/look/CurveSequencerGrid.h"

#include "ui/look/CurveSequencerStep.h"
#include "ui/look/OpacityByte.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIFonts.h"
#include "ui/look/UIScale.h"

#include <algorithm>
#include <cmath>

namespace
{
// Axis lines are hairlines whatever the scale.
constexpr float axisLineWidth = 0.5f;

// Label bounds far outside the grid are still placed, but never beyond what
// an int holds.
constexpr float labelPlacementLimit = 1.0e6f;

std::vector<AxisLabel> defaultAxisLabels()
{
    return { { 1.0f, "1", 0, 0.4f },
             { 0.75f, "3/4", 0, 0.4f },
             { 0.6666667f, "2/3", 0, 0.4f },
             { 0.5f, "1/2", 0, 0.4f },
             { 0.33333334f, "1/3", 0, 0.4f },
             { 0.25f, "1/4", 0, 0.4f },
             { 0.0f, "0", 0, 0.4f } };
}

// Also true for an empty list, where all_of has nothing to check.
bool hasUniformWeight (const std::vector<AxisLabel>& labels)
{
    return std::all_of (labels.begin(), labels.end(), [&] (const AxisLabel& label)
                        { return label.weight == labels.front().weight; });
}
} // namespace

CurveSequencerGrid::CurveSequencerGrid()
    : axisLabels (defaultAxisLabels())
    , labelFont (getEmbeddedFont())
{
    for (const auto& axisLabel : axisLabels)
    {
        addLabel();
        labels.back()->setText (axisLabel.text, juce::dontSendNotification);
    }
}

CurveSequencerGrid::~CurveSequencerGrid() = default;

void CurveSequencerGrid::addLabel()
{
    auto label = std::make_unique<juce::Label> (juce::String(), juce::String());
    label->setFont (labelFont);
    label->setJustificationType (juce::Justification::right);
    label->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*label);
    labels.push_back (std::move (label));
}

// Labels beyond the new list are emptied, not removed, and drawAxis never reaches them; missing
// ones are added so each axis label has its own.
void CurveSequencerGrid::setAxisLabels (std::vector<AxisLabel> newLabels)
{
    axisLabels = std::move (newLabels);

    for (auto& label : labels)
        label->setText (juce::String(), juce::dontSendNotification);

    while (labels.size() < axisLabels.size())
        addLabel();

    uniformWeight = hasUniformWeight (axisLabels);

    for (size_t i = 0; i < axisLabels.size(); ++i)
        labels[i]->setText (axisLabels[i].text, juce::dontSendNotification);

    repaint();
}

// x picks one of count equal columns, clamped to the first or last. Example: width 320, 16 steps
// and x 100 give floor(100 / 320 × 16) = 5.
std::optional<int32_t> CurveSequencerGrid::getStepIndexAt (int32_t x) const
{
    const auto count = visibleStepCount();

    if (getWidth() <= 0 || count <= 0)
        return std::nullopt;

    const auto position = std::floor (static_cast<float> (x) / static_cast<float> (getWidth()) * static_cast<float> (count));
    return static_cast<int32_t> (std::clamp (position, 0.0f, static_cast<float> (count - 1)));
}

std::optional<float> CurveSequencerGrid::valueAt (int32_t y) const
{
    const auto h = valueAreaHeight();

    // Written as not-greater so that a NaN height also gives nothing.
    if (! (h > 0.0f))
        return std::nullopt;

    // The height is measured up from the value area's bottom, so the footer gives 0 and anything
    // above the grid gives 1. Example: a value area 176 high and y 44 give (176 − 44) / 176 =
    // 0.75.
    const auto v = std::clamp ((h - static_cast<float> (y)) / h, 0.0f, 1.0f);
    return snap ? snapped (v) : v;
}

void CurveSequencerGrid::resized()
{
    // Label text follows the grid at 6% of its height; only labels whose font changed are
    // refreshed.
    labelFont = getEmbeddedFont().withHeight (0.06f * static_cast<float> (getHeight()));

    for (size_t i = 0; i < axisLabels.size() && i < labels.size(); ++i)
    {
        if (labels[i]->getFont() != labelFont)
        {
            labels[i]->setFont (labelFont);
            labels[i]->repaint();
        }
    }
}

void CurveSequencerGrid::paint (juce::Graphics& g)
{
    const auto h = valueAreaHeight();
    drawAxis (g, h);
    drawSeparators (g, h);
}

// Every line of the grid is horizontal or vertical with butt ends, so each
// is drawn as the rectangle its stroke would cover: the same pixels, without
// building a stroke outline for every frame.
void CurveSequencerGrid::drawAxis (juce::Graphics& g, float h)
{
    const auto w = static_cast<float> (getWidth());
    std::optional<float> previousY;

    for (size_t i = 0; i < axisLabels.size(); ++i)
    {
        const auto y = axisLineY (axisLabels[i].position, h);

        // Only a line below the value area's bottom, or at no finite y, is skipped, and its label
        // is hidden.
        if (! std::isfinite (y) || y > h)
        {
            labels[i]->setVisible (false);
            continue;
        }

        // Lines of one weight form one stroke, which covers a pixel once
        // where two of its lines meet.
        const auto coversPrevious = uniformWeight && previousY.has_value() && std::abs (*previousY - y) < axisLineWidth;
        const auto weight = uniformWeight ? axisLabels.front().weight : axisLabels[i].weight;

        if (! coversPrevious)
        {
            // Opacity is 0.8 of the weight, so weight 0.4 gives 0.32; a dimmed grid uses a fixed
            // low alpha instead.
            g.setColour (UIColours::white.withAlpha (dimmed ? static_cast<uint8_t> (26) : opacityToAlphaByte (0.8f * weight)));
            g.fillRect (juce::Rectangle<float> (0.0f, y - axisLineWidth / 2.0f, w, axisLineWidth));
        }

        // Updated even for a covered line, so in a run of lines each within half a pixel of the
        // one before, only the first is drawn.
        previousY = y;
        placeLabel (i, y);
    }
}

void CurveSequencerGrid::placeLabel (size_t labelIndex, float y)
{
    const auto fontHeight = labels[labelIndex]->getFont().getHeight();
    // An emphasised label's box starts at its line, which puts its text below the line; the others
    // start 1.5 font heights above, in a box two font heights tall.
    const auto top = axisLabels[labelIndex].emphasised != 0 ? y : y - 1.5f * fontHeight;
    const auto limitedTop = std::clamp (top, -labelPlacementLimit, labelPlacementLimit);

    labels[labelIndex]->setBounds (0, static_cast<int> (limitedTop), getWidth(), static_cast<int> (2.0f * fontHeight));
    labels[labelIndex]->setVisible (true);
}

void CurveSequencerGrid::drawSeparators (juce::Graphics& g, float h)
{
    const auto w = static_cast<float> (getWidth());
    const auto fullHeight = static_cast<float> (getHeight());
    const auto lineWidth = scaledHalfLineWidth();

    g.setColour (dimmed ? UIColours::white.withAlpha (static_cast<uint8_t> (0x66)) : UIColours::white);

    // A separator sits on the left edge of each of numSteps columns. Example: width 320 and 16
    // steps put them 20 apart.
    for (int32_t i = 0; i < numSteps; ++i)
    {
        const auto x = static_cast<float> (i) * w / static_cast<float> (numSteps);
        g.fillRect (juce::Rectangle<float> (x - lineWidth / 2.0f, 0.0f, lineWidth, fullHeight));
    }

    g.fillRect (juce::Rectangle<float> (0.0f, h - lineWidth / 2.0f, w, lineWidth));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, fullHeight), lineWidth);
}

void CurveSequencerGrid::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // A right-button press starts nothing; any other press gives the edit the owner's current
    // state and opens it.
    edit.setState (state);
    edit.begin();

    pressX = e.x;
    pressY = e.y;
    // Fixed for the whole gesture: a footer press makes drags set shapes, and any other press
    // makes them set values.
    pressInFooter = static_cast<float> (pressY) > valueAreaHeight();
    pressedStep = getStepIndexAt (pressX).value_or (-1);
    // The press is applied as a drag, so a click edits at once.
    mouseDrag (e);
}

void CurveSequencerGrid::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    auto* step = stepAt (getStepIndexAt (e.x));

    if (step == nullptr)
        return;

    // Dragging from the footer copies the pressed step's shape onto each step passed over.
    if (pressInFooter)
    {
        auto* pressed = stepAt (pressedStep);

        if (pressed != nullptr && pressed != step)
            setStepShape (*step, pressed->shape.load());

        return;
    }

    if (const auto v = valueAt (e.y))
        setStepValue (*step, *v);
}

void CurveSequencerGrid::mouseUp (const juce::MouseEvent& e)
{
    const auto releasedStep = getStepIndexAt (e.x);

    // Releasing over the pressed footer step cycles its shape 0 → 1 → … → 4 → 0; a pressedStep of
    // −1 never matches a release.
    if (pressInFooter && releasedStep == pressedStep && ! e.mods.isRightButtonDown())
    {
        if (auto* step = stepAt (releasedStep))
        {
            const auto nextShape = step->shape.load() + 1;
            setStepShape (*step, nextShape >= 5 || nextShape < 0 ? 0 : nextShape);
        }
    }

    // Whatever the buttons, a release ends the press's edit.
    pressInFooter = false;
    edit.end();
}

// Example with level 1 and scale 2: position 0.5 lands at (1 − 0.5) × h / 2 = 0.25 h.
// axisLineValue gives it the value (0.5 − 1) / 2 + 1 = 0.75, which is the same height.
float CurveSequencerGrid::axisLineY (float position, float h) const
{
    const auto level = effectiveReferenceLevel();
    return (level - position) * h / effectiveScale() + (1.0f - level) * h;
}

float CurveSequencerGrid::axisLineValue (float position) const
{
    const auto level = effectiveReferenceLevel();
    return (position - level) / effectiveScale() + level;
}

// A non-finite scale counts as 1 and a smaller one as 0.01, which keeps both divisions finite.
float CurveSequencerGrid::effectiveScale() const
{
    return std::isfinite (scale) ? std::max (scale, 0.01f) : 1.0f;
}

float CurveSequencerGrid::effectiveReferenceLevel() const
{
    return std::isfinite (referenceLevel) ? referenceLevel : 1.0f;
}

float CurveSequencerGrid::valueAreaHeight() const
{
    return valueAreaFraction * static_cast<float> (getHeight());
}

int32_t CurveSequencerGrid::visibleStepCount() const
{
    return std::min (numSteps, static_cast<int32_t> (steps.size()));
}

CurveSequencerStep* CurveSequencerGrid::stepAt (std::optional<int32_t> stepIndex) const
{
    if (! stepIndex.has_value() || *stepIndex < 0 || *stepIndex >= static_cast<int32_t> (steps.size()))
        return nullptr;

    return steps[static_cast<size_t> (*stepIndex)];
}

float CurveSequencerGrid::snapped (float v) const
{
    // Nothing to snap to: the value stays where it was drawn.
    if (axisLabels.empty())
        return v;

    // best starts at 1, so only lines closer than 1 compete; if none is, the value becomes 1.
    auto best = 1.0f;
    auto result = 1.0f;

    for (const auto& axisLabel : axisLabels)
    {
        const auto lineValue = axisLineValue (axisLabel.position);
        const auto distance = std::abs (v - lineValue);

        if (distance < best)
        {
            best = distance;
            result = lineValue;
        }
    }

    // A line can lie outside the value range (a small scale spreads them).
    return std::clamp (result, 0.0f, 1.0f);
}

// A step without a host parameter shows its default and takes no edit: it
// would show a value the plug-in does not have.
void CurveSequencerGrid::setStepValue (CurveSequencerStep& step, float v)
{
    if (step.valueHostParameter == nullptr)
        return;

    step.value = v;
    // The host gets the plain value in the step's range.
    edit.write (step.valueHostParameter, step.plainValueOf (v));
}

void CurveSequencerGrid::setStepShape (CurveSequencerStep& step, int32_t newShape)
{
    if (step.curveHostParameter == nullptr)
        return;

    // Step and footer take the code at once, so curve and icon agree; the host gets the code as a
    // plain float.
    step.shape = newShape;
    step.footer->shape = newShape;
    edit.write (step.curveHostParameter, static_cast<float> (newShape));
}
