#pragma once

#include "ui/containers/SliderContainer.h"
#include "ui/containers/UIContainer.h"
#include "ui/look/kit/ADSRShape.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;

// An envelope as a row of sliders: attack, decay, sustain and release with
// the envelope's outline drawn over them, and any further sliders (such as a
// velocity amount) to their right. Each slider binds its own parameter; a
// right click opens the value editor for the column under the mouse.
class ADSRContainer : public UIContainer
{
public:
    ADSRContainer (Parameter* main, std::vector<Parameter*> extras, std::string name);
    ~ADSRContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void refreshDisplay() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;

    // The column under x (relative to the container), or -1 right of the
    // last one.
    int columnAt (float x) const;

    size_t getNumSliders() const noexcept { return sliders.size(); }
    SliderContainer& getSliderContainer (size_t column) { return *sliders[column]; }
    ADSRShape& getShape() noexcept { return *shape; }

    // The main parameter first, then the extras, one per column.
    const std::vector<Parameter*> parameters;

private:
    // The first four sliders are the envelope's stages.
    static constexpr size_t envelopeStages = 4;

    void addSlider (size_t column);
    void updateShape();

    std::vector<std::unique_ptr<SliderContainer>> sliders;
    std::unique_ptr<ADSRShape> shape;
};
