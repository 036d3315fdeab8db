#pragma once

#include "ParameterList.h"
#include "VorlenSequencerParameterList.h"
#include "ui/containers/CurveSequencerContainer.h"
#include "ui/look/CurveSequencerGrid.h"
#include "ui/look/CurveSequencerStep.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the builder hands the product's sequencer container: the first
// step's value, then the other fifteen values and, unless left out, the
// sixteen curves.
struct SequencerParameters
{
    explicit SequencerParameters (const ParameterList& list, bool withCurves = true)
        : first (list.getParameter (VorlenSequencerParameterList::stepValueIndex (0)))
    {
        using Index = VorlenSequencerParameterList;

        for (int i = 1; i < Index::stepCount; ++i)
            others.push_back (list.getParameter (Index::stepValueIndex (i)));

        for (int i = 0; withCurves && i < Index::stepCount; ++i)
            others.push_back (list.getParameter (Index::stepCurveIndex (i)));
    }

    Parameter* first;
    std::vector<Parameter*> others;
};

// The product's sequencer as the builder makes it, by the name given.
inline std::unique_ptr<CurveSequencerContainer> makeProductSequencer (const ParameterList& list, std::string name, bool withCurves = true)
{
    SequencerParameters parameters (list, withCurves);
    return std::make_unique<CurveSequencerContainer> (parameters.first, std::move (parameters.others), std::move (name));
}

// The product's sequencer container over the step value and curve
// parameters of a list, as the builder makes it, without title or margins
// so that the grid and the steps fill it. The steps and the grid are the
// container's own.
class CurveSequencerRig
{
public:
    using Index = VorlenSequencerParameterList;

    explicit CurveSequencerRig (const ParameterList& list)
        : CurveSequencerRig (SequencerParameters (list))
    {
    }

    explicit CurveSequencerRig (SequencerParameters parameters)
        : container (parameters.first, std::move (parameters.others), "")
        , grid (container.getGrid())
    {
        container.hideTitle();
        container.setMargins (false, false, false, false);

        for (int i = 0; i < container.getNumSteps(); ++i)
            steps.push_back (&container.getStep (i));
    }

    void attach (juce::AudioProcessorValueTreeState& tree) { container.attachToState (tree); }

    // The container at the given size, showing the given number of steps.
    void layOut (int width, int height, int visibleSteps = Index::stepCount)
    {
        container.setStepCount (visibleSteps);
        grid.numSteps = visibleSteps;
        container.setBounds (0, 0, width, height);
        container.resized();
    }

    // Every step's value area and footer share; 1 drops the footers.
    void setValueAreaFraction (float fraction)
    {
        container.valueAreaFraction = fraction;
        grid.valueAreaFraction = fraction;

        for (auto* step : steps)
            step->valueAreaFraction = fraction;

        layOut (container.getWidth(), container.getHeight(), grid.numSteps);

        for (auto* step : steps)
            step->resized();
    }

    // The editor's tick after values were set on the steps directly: each
    // step reports its value, so its predecessor ends where it starts.
    void tick()
    {
        for (auto* step : steps)
            step->dirty = true;

        container.refreshDisplay();
    }

    juce::Image paint (juce::Colour background = juce::Colour (0xff1d1d1d))
    {
        juce::Image image (juce::Image::ARGB, container.getWidth(), container.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (background);
        container.paintEntireComponent (g, true);
        return image;
    }

    CurveSequencerContainer container;
    CurveSequencerGrid& grid;
    std::vector<CurveSequencerStep*> steps;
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
