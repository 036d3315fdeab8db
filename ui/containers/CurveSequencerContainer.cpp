/*
 * Builds the sequencer display from one step component per possible step, with a grid laid over
 * them. attachToState binds each step's value and curve parameters to the tree, and the steps mark
 * themselves dirty when the host changes them. On each editor tick, refreshDisplay repaints the
 * dirty steps and feeds their values back through stepValueChanged, so each predecessor knows
 * where its curve ends; it also moves the playhead and fades the flashes.
 */
#include "ui/containers/CurveSequencerContainer.h"

#include "ui/look/CurveSequencerGrid.h"
#include "ui/look/CurveSequencerStep.h"

#include "Parameter.h"

#include <algorithm>
#include <cmath>

namespace
{
// Steps whose curve is 3 start at the top, so their predecessor ends there.
constexpr int32_t shapeFromTop = 3;

// The flash starts at this opacity and fades to nothing.
constexpr float flashStartAlpha = 0.8f;

// The second colour of the beat groups: the accent, darker.
juce::Colour darkerShade (juce::Colour colour)
{
    // Scales each channel by about 0.77 and keeps alpha: a red of 200 becomes 153, because the
    // cast drops the fraction.
    const auto darken = [] (uint8_t channel)
    { return static_cast<uint8_t> (static_cast<float> (channel) * 0.7692308f); };

    return juce::Colour (darken (colour.getRed()), darken (colour.getGreen()), darken (colour.getBlue()), colour.getAlpha());
}

// How many whole steps x is, limited to the steps there are; 0 for
// anything that is not a number.
int32_t wholeSteps (float x)
{
    if (! std::isfinite (x))
        return 0;

    // Floors before clamping, so 3.9 counts as 3 steps and 40 counts as 16.
    return static_cast<int32_t> (std::clamp (std::floor (x), 0.0f, static_cast<float> (CurveSequencerContainer::maxSteps)));
}

float currentPlainValue (const juce::RangedAudioParameter& parameter)
{
    // getValue is normalised, and the step listeners take values in the parameter's own range, as
    // the tree reports them.
    return parameter.convertFrom0to1 (parameter.getValue());
}
} // namespace

CurveSequencerContainer::CurveSequencerContainer (Parameter* firstStepValue, std::vector<Parameter*> others, std::string containerName)
    : UIContainer (firstStepValue, std::move (containerName))
    , grid (std::make_unique<CurveSequencerGrid>())
{
    auto& parameters = others;
    // others is a by-value copy, so the first step's parameter goes in front of it here; index i
    // then names step i's value and i + 16 its curve.
    parameters.insert (parameters.begin(), firstStepValue);

    // Curves exist only with exactly 32 parameters, and they then take the part of each step below
    // 88% of its height.
    const auto withCurves = parameters.size() == 2 * maxSteps;
    valueAreaFraction = withCurves ? 0.88f : 1.0f;

    // Fewer parameters than steps leave the last steps unbound.
    const auto parameterAt = [&parameters] (int32_t i)
    { return static_cast<size_t> (i) < parameters.size() ? parameters[static_cast<size_t> (i)] : nullptr; };

    for (int32_t i = 0; i < maxSteps; ++i)
    {
        auto step = std::make_unique<CurveSequencerStep> (i, parameterAt (i), withCurves ? parameterAt (i + maxSteps) : nullptr);
        step->delegate = this;
        step->valueAreaFraction = valueAreaFraction;
        grid->steps.push_back (step.get());
        addAndMakeVisible (*step);
        steps.push_back (std::move (step));
    }

    // Added last, so it lies over the steps and takes every gesture.
    grid->valueAreaFraction = valueAreaFraction;
    addAndMakeVisible (*grid);
    needsTimerRefresh = true;
}

CurveSequencerContainer::~CurveSequencerContainer()
{
    // Each step leaves the tree's listeners as it goes; the grid, which
    // points at them, goes after.
    grid->steps.clear();
    steps.clear();
}

void CurveSequencerContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    grid->state = &state;

    for (auto& step : steps)
        bindStep (*step, state);
}

void CurveSequencerContainer::bindStep (CurveSequencerStep& step, juce::AudioProcessorValueTreeState& state)
{
    // Drops the step's listener from any tree it was bound to before, then looks the identifier up
    // in the new tree. When found, it listens there and pushes the current plain value into the
    // step. An identifier the tree lacks leaves the step with no host parameter and no listener.
    const auto bind = [&] (const ParameterBinding* binding) -> juce::RangedAudioParameter*
    {
        if (binding == nullptr)
            return nullptr;

        const juce::String identifier (binding->parameterID);
        if (step.state != nullptr)
            step.state->removeParameterListener (identifier, &step);

        auto* host = state.getParameter (identifier);
        if (host == nullptr)
            return nullptr;

        state.addParameterListener (identifier, &step);
        step.parameterChanged (identifier, currentPlainValue (*host));
        return host;
    };

    step.valueHostParameter = bind (step.valueBinding.get());
    step.curveHostParameter = bind (step.curveBinding.get());
    // The tree is stored after both binds, so the first attach has nothing to remove; marking the
    // step dirty makes the next tick repaint and relink it.
    step.state = &state;
    step.dirty = true;
}

void CurveSequencerContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);

    for (auto& step : steps)
    {
        step->colour = colour;
        step->footer->colour = colour;
        step->footer->repaint();
    }

    // Overwrites the plain accent set above with each step's group shade.
    recolourSteps();
}

void CurveSequencerContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);

    for (auto& step : steps)
    {
        step->dimmed = shouldBeDimmed;
        step->footer->dimmed = shouldBeDimmed;

        // The timer runs no flash on a dimmed step: one left running would
        // stay frozen over it until the container lights up again.
        if (shouldBeDimmed && step->flashing)
        {
            step->flashing = false;
            step->flashAlpha = 0.0f;
            step->flashFrame = 0;
        }

        step->repaint();
    }

    grid->dimmed = shouldBeDimmed;
    grid->repaint();
}

void CurveSequencerContainer::setAxisLabels (std::vector<AxisLabel> labels)
{
    grid->setAxisLabels (std::move (labels));
}

void CurveSequencerContainer::setReferenceLevels (float gridLevel, float stepLevel)
{
    grid->referenceLevel = gridLevel;
    grid->repaint();

    for (auto& step : steps)
    {
        step->referenceLevel = stepLevel;
        step->repaint();
    }
}

void CurveSequencerContainer::setStepCount (int32_t visibleSteps)
{
    // Clamped to 1..16, so 0 shows one step and 20 shows sixteen.
    stepCount = std::clamp (visibleSteps, int32_t (1), maxSteps);
    grid->numSteps = stepCount;
    grid->repaint();

    // Re-sends each visible value so the last visible step learns step 0's start: with 8 steps,
    // step 7 now ends where step 0 begins.
    for (int32_t i = 0; i < stepCount; ++i)
        stepValueChanged (i, steps[static_cast<size_t> (i)]->value.load());

    resized();
}

void CurveSequencerContainer::refreshDisplay()
{
    if (! dimmed && playhead != nullptr)
        movePlayhead();

    for (auto& step : steps)
    {
        // Taken before the value is read: a change arriving meanwhile marks
        // the step again and shows on the next tick.
        if (step->dirty.exchange (false))
        {
            step->repaint();

            if (step->delegate != nullptr)
                step->delegate->stepValueChanged (step->index, step->value.load());
        }
        else if (! step->dimmed && step->flashing)
        {
            // Runs only on ticks when the step had nothing new to show, so a value change delays
            // that frame of the fade.
            advanceFlash (*step);
        }
    }
}

void CurveSequencerContainer::movePlayhead()
{
    const auto position = playhead[0].load();
    const auto outputValue = playhead[1].load();

    if (! std::isfinite (position))
        return;

    // The whole part picks the step and the fraction the point inside it: 3.25 lands on step 3 at
    // 0.25. Positions outside the steps leave everything as it was.
    const auto whole = std::floor (position);
    if (whole < 0.0f || whole >= static_cast<float> (steps.size()))
        return;

    auto& step = *steps[static_cast<size_t> (whole)];

    // Setting the previous step to -1 removes its playhead once the position crosses into a new
    // step.
    if (lastPlayheadStep != nullptr && lastPlayheadStep != &step)
    {
        lastPlayheadStep->playheadPosition = -1.0f;
        lastPlayheadStep->dirty = true;
    }

    const auto phase = position - whole;
    // Only real movement marks the step dirty, so a stopped playhead causes no repaints.
    if (step.playheadPosition != phase || step.playheadValue != outputValue)
    {
        step.playheadPosition = phase;
        step.playheadValue = outputValue;
        step.dirty = true;
    }

    lastPlayheadStep = &step;
}

void CurveSequencerContainer::advanceFlash (CurveSequencerStep& step)
{
    const auto length = step.flashLength;
    // The fade is linear: with length 4, frames 0 to 4 give 0.8, 0.6, 0.4, 0.2 and 0, and the next
    // tick, with remaining at -1, ends the flash.
    const auto remaining = length - static_cast<float> (step.flashFrame);

    // A length that is no number of ticks ends the flash at once.
    if (! (std::isfinite (length) && length > 0.0f) || remaining < 0.0f)
    {
        step.flashAlpha = 0.0f;
        step.flashing = false;
        step.flashFrame = 0;
    }
    else
    {
        step.flashAlpha = std::clamp (remaining * flashStartAlpha / length, 0.0f, flashStartAlpha);
        ++step.flashFrame;
    }

    step.repaint();
}

void CurveSequencerContainer::startFlash (int32_t stepIndex, float lengthInTicks)
{
    if (stepIndex < 0 || stepIndex >= getNumSteps())
        return;

    auto& step = *steps[static_cast<size_t> (stepIndex)];
    // Only arms the flash, which refreshDisplay then draws on later ticks; restarting a running
    // flash puts it back at full strength.
    step.flashLength = lengthInTicks;
    step.flashFrame = 0;
    step.flashing = true;
}

void CurveSequencerContainer::stepValueChanged (int32_t index, float value)
{
    if (index < 0 || index >= getNumSteps())
        return;

    // Step 0's predecessor wraps to the last visible step, not the last one built.
    const auto previousIndex = index == 0 ? visibleStepCount() - 1 : index - 1;
    auto& previous = *steps[static_cast<size_t> (previousIndex)];
    // A next step of shape 3 starts at the top, so the predecessor aims at 1 whatever the value.
    previous.nextValue = steps[static_cast<size_t> (index)]->shape.load() == shapeFromTop ? 1.0f : value;
    previous.repaint();
}

// Takes the first of a beat, four beats or sixteen beats that spans a whole step: at 0.25 steps
// per beat, a beat rounds to 0 and four beats give 1. If none does, all steps share one group.
int32_t CurveSequencerContainer::groupLength() const
{
    // A beat of steps; at slow rates a bar, or four bars.
    for (const auto stepsPerGroup : { 1.0f, 4.0f, 16.0f })
        if (const auto length = wholeSteps (stepsPerGroup * stepsPerBeat); length > 0)
            return length;

    return maxSteps;
}

void CurveSequencerContainer::recolourSteps()
{
    const auto first = accentColour;
    const auto second = darkerShade (accentColour);
    const auto length = groupLength();

    for (auto& step : steps)
    {
        // With a length of 4, steps 0-3 take the accent, 4-7 the darker shade and 8-11 the accent
        // again.
        const auto colour = (step->index / length) % 2 == 0 ? first : second;
        step->colour = colour;
        step->footer->colour = colour;
        step->repaint();
    }
}

int32_t CurveSequencerContainer::visibleStepCount() const
{
    return std::clamp (stepCount, int32_t (1), maxSteps);
}

void CurveSequencerContainer::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown() || delegate == nullptr)
        return;

    const auto onGrid = event.getEventRelativeTo (grid.get());
    const auto stepIndex = grid->getStepIndexAt (onGrid.x);
    if (! stepIndex.has_value())
        return;

    const auto& step = *steps[static_cast<size_t> (*stepIndex)];
    // With a grid 100 high and fraction 0.88, a y over 88 picks the curve parameter; without
    // curves the fraction is 1, so the value is always picked.
    const auto valueAreaHeight = static_cast<float> (grid->getHeight()) * grid->valueAreaFraction;
    auto* target = static_cast<float> (onGrid.y) > valueAreaHeight ? step.curveParameter : step.valueParameter;
    if (target == nullptr)
        return;

    std::vector<ControlEditorRequest> requests;
    requests.emplace_back (juce::String (target->id), target);
    delegate->openControlEditor (std::move (requests));
}

void CurveSequencerContainer::paint (juce::Graphics&)
{
    // The steps and the grid draw everything; no title line, no side lines.
}

void CurveSequencerContainer::resized()
{
    UIContainer::resized();

    const auto left = leftMargin();
    const auto right = rightMargin();
    const auto top = topMargin();
    const auto bottom = bottomMargin();
    const auto x = static_cast<int> (left);
    const auto y = static_cast<int> (top + currentTitleHeight);
    const auto width = std::max (0, static_cast<int> (static_cast<float> (getWidth()) - left - right));
    const auto height = std::max (0, static_cast<int> (static_cast<float> (getHeight()) - currentTitleHeight - top - bottom));

    grid->setBounds (x, y, width, height);

    const auto count = visibleStepCount();
    // Each step starts at the floor of its share and is the ceiling of it wide, so neighbours
    // overlap rather than leave gaps: width 100 and 16 steps give 6.25, putting step 1 at x 6, 7
    // wide.
    const auto stepWidth = static_cast<float> (width) / static_cast<float> (count);

    for (auto& step : steps)
    {
        step->setBounds (static_cast<int> (std::floor (stepWidth * static_cast<float> (step->index))) + x,
                         y,
                         static_cast<int> (std::ceil (stepWidth)),
                         height);
        step->setVisible (step->index < count);
    }
}
