/*
 * Lays out an envelope editor as one slider column per parameter, the main parameter first, and
 * keeps an outline over the first four columns in step with those sliders. Each of the first four
 * sliders, when moved, rebuilds the outline from all four sliders' proportions. Attaching binds
 * every slider and then redraws the outline once, because a new range sends no value change. Right
 * clicks map x to an equal share of the full width to pick the column whose parameter the value
 * editor opens.
 */
#include "ui/containers/kit/ADSRContainer.h"

#include "ui/containers/KernelAccess.h"
#include "ui/look/UIScale.h"

#include "DSPKernel.h"
#include "Parameter.h"

#include <cmath>

namespace
{
// extras arrives by value, so main is inserted at the front of that copy; for example, main A with
// extras {V} gives {A, V}.
std::vector<Parameter*> mainFollowedBy (Parameter* main, std::vector<Parameter*> extras)
{
    extras.insert (extras.begin(), main);
    return extras;
}

bool isVelocity (const Parameter* parameter)
{
    // A column counts as velocity only when its id contains "Velocity"; a null entry never does.
    return parameter != nullptr && parameter->id.find ("Velocity") != std::string::npos;
}

// The extra columns right of the envelope are narrowed on their left by this
// share of one column's width, setting them apart from the outline.
constexpr float extraColumnInset = 0.075f;
} // namespace

ADSRContainer::ADSRContainer (Parameter* main, std::vector<Parameter*> extras, std::string containerName)
    : UIContainer (main, std::move (containerName))
    , parameters (mainFollowedBy (main, std::move (extras)))
    , shape (std::make_unique<ADSRShape>())
{
    hideTitle();
    // Sliders are pushed in parameter order, so sliders[i] always belongs to parameters[i], which
    // updateShape, resized and mouseDown all rely on.
    for (size_t column = 0; column < parameters.size(); ++column)
        addSlider (column);
    // The shape is added after the sliders, so it sits above them and the outline is drawn over
    // the stage columns.
    addAndMakeVisible (*shape);
}

ADSRContainer::~ADSRContainer()
{
    // The sliders are cleared while the shape still exists, because the stage sliders' callbacks
    // write to the shape; default member destruction would destroy the shape first.
    sliders.clear();
    shape.reset();
}

void ADSRContainer::addSlider (size_t column)
{
    auto slider = std::make_unique<SliderContainer> (parameters[column], std::string(), std::vector<std::string>());
    slider->setMargins (false, true, true, true);
    // Only the four stage sliders lose their titles and drive the outline; the extra columns keep
    // their titles.
    if (column < envelopeStages)
    {
        slider->hideTitle();
        slider->getSlider().onValueChange = [this]
        { updateShape(); };
    }
    else if (isVelocity (parameters[column]))
    {
        slider->setName (std::string ("VELOCITY"));
    }
    addAndMakeVisible (*slider);
    sliders.push_back (std::move (slider));
}

void ADSRContainer::updateShape()
{
    // Stages without a slider stay 0, so fewer than four columns draw a flat tail.
    float stages[envelopeStages] = {};
    for (size_t stage = 0; stage < envelopeStages && stage < sliders.size(); ++stage)
    {
        auto& slider = sliders[stage]->getSlider();
        // This is the slider's position as a share of its track; for example, 250 on a linear 0 ..
        // 1000 range gives 0.25.
        stages[stage] = static_cast<float> (slider.valueToProportionOfLength (slider.getValue()));
    }
    // (The shape clamps what it draws; a slider over an empty range gives
    // a non-finite proportion, drawn as 0.)
    shape->attack = stages[0];
    shape->decay = stages[1];
    shape->sustain = stages[2];
    shape->release = stages[3];
    shape->repaint();
}

void ADSRContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    auto* kernel = kernelOf (state);
    // A timer refresh is requested only when the engine keeps a UI value buffer for the main
    // parameter's index.
    if (kernel != nullptr && parameter != nullptr && kernel->getUiValueBuffer (parameter->index) != nullptr)
        needsTimerRefresh = true;

    for (auto& slider : sliders)
        slider->attachToState (state);

    // Attaching sets each slider's range; a value that stays the same across
    // that sends no change, yet its proportion may differ.
    updateShape();
}

void ADSRContainer::setAccentColour (juce::Colour colour)
{
    for (auto& slider : sliders)
        slider->setAccentColour (colour);
}

void ADSRContainer::refreshDisplay()
{
    for (auto& slider : sliders)
        slider->refreshDisplay();
}

int ADSRContainer::columnAt (float x) const
{
    // For example, with width 500 and 5 sliders, x = 120 fails 120 < 100 and passes 120 < 200,
    // giving column 1; x = 500 or more, or no sliders at all, gives -1.
    const auto count = static_cast<int> (sliders.size());
    const auto width = static_cast<float> (getWidth());
    for (int i = 1; i <= count; ++i)
        if (x < width * static_cast<float> (i) / static_cast<float> (count))
            return i - 1;
    return -1;
}

void ADSRContainer::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown() || delegate == nullptr)
        return;

    const auto column = columnAt (event.position.x);
    // columnAt returns less than sliders.size(), which equals parameters.size(), so the index is
    // in range; a null parameter opens nothing.
    if (column < 0 || parameters[static_cast<size_t> (column)] == nullptr)
        return;

    auto* columnParameter = parameters[static_cast<size_t> (column)];
    std::vector<ControlEditorRequest> requests;
    requests.emplace_back (juce::String (columnParameter->id), columnParameter);
    delegate->openControlEditor (std::move (requests));
}

void ADSRContainer::resized()
{
    UIContainer::resized();
    if (sliders.empty())
        return;

    // For example, width 500, left 10 and 5 sliders give inner 480, columns of 96, and stage i at
    // x = i * 96 + 10.
    const auto count = static_cast<float> (sliders.size());
    const auto width = static_cast<float> (getWidth());
    const auto top = topMargin() + titleHeight();
    const auto left = leftMargin();
    const auto inner = width - 2.0f * left;
    const auto bottom = static_cast<float> (getHeight()) - bottomMargin();
    const auto column = inner / count;

    for (size_t i = 0; i < sliders.size(); ++i)
    {
        const auto x = static_cast<float> (i) * inner / count + left;
        if (i < envelopeStages)
        {
            sliders[i]->setBounds (static_cast<int> (x), static_cast<int> (top), static_cast<int> (column), static_cast<int> (bottom - top));
        }
        else
        {
            // Here 0.075 * 500 / 5 gives 7.5; the extra column moves right by that amount and
            // loses the same amount of width.
            const auto inset = extraColumnInset * width / count;
            // Extra columns start at the top margin rather than below the title, so they also take
            // up the title row.
            const auto y = topMargin();
            sliders[i]->setBounds (static_cast<int> (x + inset), static_cast<int> (y), static_cast<int> (column - inset), static_cast<int> (bottom - y));
        }
        // Margins follow the editor's scale, which may change without the
        // bounds changing.
        sliders[i]->resized();
    }

    const auto line = scaledLineWidth();
    // The outline spans exactly the four stage columns and starts one line width below their top.
    shape->setBounds (static_cast<int> (left),
                      static_cast<int> (top + line),
                      static_cast<int> (4.0f * inner / count),
                      static_cast<int> (bottom - (top + line)));
}
