#pragma once

#include "ParameterList.h"
#include "VorlenSequencerParameterList.h"
#include "ui/look/CurveSequencerGrid.h"
#include "ui/look/CurveSequencerStep.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <memory>
#include <vector>

// The sixteen steps of the product's sequencer and the grid over them, put
// together and laid out as their owner does: steps first, the grid last on
// top, the steps bound to the step value and curve parameters of a list.
class CurveSequencerRig
{
public:
    using Index = VorlenSequencerParameterList;

    explicit CurveSequencerRig (const ParameterList& list)
    {
        for (int i = 0; i < Index::stepCount; ++i)
        {
            steps.push_back (std::make_unique<CurveSequencerStep> (i,
                                                                   list.getParameter (Index::stepValueIndex (i)),
                                                                   list.getParameter (Index::stepCurveIndex (i))));
            grid.steps.push_back (steps.back().get());
            owner.addAndMakeVisible (*steps.back());
        }

        owner.addAndMakeVisible (grid);
    }

    // Binds every step to the tree's host parameters and shows their current
    // values, as the owner does when it attaches.
    void attach (juce::AudioProcessorValueTreeState& tree)
    {
        grid.state = &tree;

        for (auto& step : steps)
        {
            step->state = &tree;
            step->valueHostParameter = tree.getParameter (step->valueBinding->parameterID);
            step->curveHostParameter = tree.getParameter (step->curveBinding->parameterID);
            tree.addParameterListener (step->valueBinding->parameterID, step.get());
            tree.addParameterListener (step->curveBinding->parameterID, step.get());
            step->value = step->valueHostParameter->convertFrom0to1 (step->valueHostParameter->getValue());
            const auto currentShape = step->shapeFromCurveValue (
                step->curveHostParameter->convertFrom0to1 (step->curveHostParameter->getValue()));
            step->shape = currentShape;
            step->footer->shape = currentShape;
            step->dirty = true;
        }
    }

    // The grid over the whole area; the visible steps share its width.
    void layOut (int width, int height, int visibleSteps = Index::stepCount)
    {
        owner.setBounds (0, 0, width, height);
        grid.numSteps = visibleSteps;
        grid.setBounds (0, 0, width, height);
        const auto stepWidth = static_cast<float> (width) / static_cast<float> (visibleSteps);

        for (int i = 0; i < Index::stepCount; ++i)
        {
            steps[size_t (i)]->setBounds (static_cast<int> (std::floor (stepWidth * float (i))),
                                          0,
                                          static_cast<int> (std::ceil (stepWidth)),
                                          height);
            steps[size_t (i)]->setVisible (i < visibleSteps);
        }
    }

    // Every step's value area and footer share; 1 drops the footers.
    void setValueAreaFraction (float fraction)
    {
        grid.valueAreaFraction = fraction;

        for (auto& step : steps)
            step->valueAreaFraction = fraction;

        layOut (owner.getWidth(), owner.getHeight(), grid.numSteps);
    }

    // Each step's end value for the ramps: its successor's value.
    void linkNextValues()
    {
        for (size_t i = 0; i < steps.size(); ++i)
        {
            const auto& next = *steps[(i + 1) % steps.size()];
            steps[i]->nextValue = next.shape == 3 ? 1.0f : next.value.load();
        }
    }

    juce::Image paint (juce::Colour background = juce::Colour (0xff1d1d1d))
    {
        juce::Image image (juce::Image::ARGB, owner.getWidth(), owner.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (background);
        owner.paintEntireComponent (g, true);
        return image;
    }

    juce::Component owner;
    std::vector<std::unique_ptr<CurveSequencerStep>> steps;
    CurveSequencerGrid grid;
};

// Left-button (or other) mouse events on a component at a point, as JUCE
// delivers them.
inline juce::MouseEvent mouseEventAt (juce::Component& component,
                                      int x,
                                      int y,
                                      juce::ModifierKeys modifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    const auto position = juce::Point<float> (float (x), float (y));
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             modifiers,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             juce::Time::getCurrentTime(),
             position,
             juce::Time::getCurrentTime(),
             1,
             false };
}
