#include "ui/containers/kit/MultiOscilloscopeContainer.h"

#include "ParameterUI.h"

#include <algorithm>

MultiOscilloscopeContainer::MultiOscilloscopeContainer (ParameterUI* boundParameter, std::string containerName)
    : UIContainer (boundParameter, std::move (containerName))
    , view (std::make_unique<MultiCurvesComponent>())
{
    addAndMakeVisible (*view);
    needsTimerRefresh = true;
}

MultiOscilloscopeContainer::~MultiOscilloscopeContainer() = default;

void MultiOscilloscopeContainer::refreshDisplay()
{
    // The curves animate on their own timer; the frame repaints only when
    // its own look changed.
    applyPendingRepaint();
}

void MultiOscilloscopeContainer::resized()
{
    // No title: the label keeps empty bounds and the curves fill the frame.
    const auto left = leftMargin();
    const auto top = topMargin();
    view->setBounds (static_cast<int> (left),
                     static_cast<int> (top),
                     std::max (0, static_cast<int> (static_cast<float> (getWidth()) - left - rightMargin())),
                     std::max (0, static_cast<int> (static_cast<float> (getHeight()) - top - bottomMargin())));
}
