#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/look/kit/GrainsComponent.h"
#include "ui/look/kit/GranulizerViewBackground.h"

#include <memory>
#include <string>

class ParameterUI;

// Frames the granulizer's picture: the floor grid with the grains over it,
// both filling the area under the title. It binds nothing; whoever owns it
// fills the grains.
class GranulizerViewContainer : public UIContainer
{
public:
    GranulizerViewContainer (ParameterUI* parameter, std::string name);

    void attachToState (juce::AudioProcessorValueTreeState&) override {}

    // No side lines and no icon: the views are the whole picture.
    void paint (juce::Graphics&) override {}
    void resized() override;

    GranulizerViewBackground& getBackground() noexcept { return *background; }
    GrainsComponent& getGrainsView() noexcept { return *grainsView; }

private:
    // The background first: it lies under the grains, and goes last.
    std::unique_ptr<GranulizerViewBackground> background;
    std::unique_ptr<GrainsComponent> grainsView;
};
