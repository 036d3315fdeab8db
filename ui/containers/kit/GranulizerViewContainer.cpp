/*
 * Gives the grid background and the grains view the same area under the title; the grains are
 * added second, so they paint over the grid.
 */
#include "ui/containers/kit/GranulizerViewContainer.h"

#include "ui/containers/ContainerLayout.h"

#include "ParameterUI.h"

GranulizerViewContainer::GranulizerViewContainer (ParameterUI* boundParameter, std::string containerName)
    : UIContainer (boundParameter, std::move (containerName))
    , background (std::make_unique<GranulizerViewBackground>())
    , grainsView (std::make_unique<GrainsComponent>())
{
    addAndMakeVisible (*background);
    addAndMakeVisible (*grainsView);
}

void GranulizerViewContainer::resized()
{
    UIContainer::resized();
    const auto area = areaBelowTitle (*this);
    background->setBounds (area);
    grainsView->setBounds (area);
}
