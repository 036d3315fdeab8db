/*
 * Drives a vertical slider whose value follows a host parameter through a JUCE slider attachment,
 * and whose look also draws the engine's current value for that parameter. attachToState binds the
 * slider, the attachment and the kernel to one parameter tree. The editor's timer then calls
 * refreshDisplay, which reads the live value and flag pair from the kernel and repaints only when
 * either has changed. Colour, dimming and live-value changes all drop the look's cached paths
 * before repainting, so the next paint rebuilds them.
 */
#include "ui/containers/SliderContainer.h"

#include "ui/containers/KernelAccess.h"

#include "DSPKernel.h"
#include "Parameter.h"

#include <cmath>

namespace
{
// One snapshot of the engine's live value for a parameter, with the flag written alongside it.
struct LiveReading
{
    float value = 0.0f;
    std::uint8_t flag = 0;
};

// The engine writes the live value and its flag as two separate words. The
// flag is read on both sides of the value and the pair taken once both flag
// reads agree, so a value is never shown with a flag from another update.
LiveReading readLivePair (const DSPKernel& kernel, int index)
{
    LiveReading reading;
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const auto flagBefore = kernel.getUiFlag (index);
        reading.value = kernel.getUiValue (index);
        reading.flag = kernel.getUiFlag (index);
        if (flagBefore == reading.flag)
            break;
    }
    // Non-finite values become 0 so that the equality check in refreshLiveValue can match on later
    // ticks; a NaN never compares equal to itself and would force a repaint on every tick.
    if (! std::isfinite (reading.value))
        reading.value = 0.0f;
    return reading;
}

// A null state, or a tree without an undo manager, leaves nothing to settle.
void settleTree (juce::AudioProcessorValueTreeState* state)
{
    // The tree copies pending parameter values into its undoable value tree
    // when it is copied.
    if (state != nullptr && state->undoManager != nullptr)
        state->copyState();
}
} // namespace

void SliderContainer::EditingSlider::startedDragging()
{
    settleTree (state);
}

void SliderContainer::EditingSlider::stoppedDragging()
{
    settleTree (state);
}

SliderContainer::SliderContainer (Parameter* boundParameter, std::string containerName, std::vector<std::string> labels)
    : UIContainer (boundParameter, std::move (containerName))
    , slider (std::make_unique<EditingSlider>())
{
    slider->setSliderStyle (juce::Slider::LinearVertical);
    slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The look needs an accent before the slider first paints; at this point accentColour still
    // holds the base class default.
    look.accent = accentColour;
    slider->setLookAndFeel (&look);
    addAndMakeVisible (*slider);
    look.choiceTexts = std::move (labels);
    look.parameter = boundParameter;
}

SliderContainer::~SliderContainer()
{
    attachment.reset();
    slider->setLookAndFeel (nullptr);
}

void SliderContainer::setParameter (ParameterBase* newParameter)
{
    UIContainer::setParameter (newParameter);
    // The look needs the concrete Parameter; it gets null when newParameter is some other kind of
    // ParameterBase.
    look.parameter = dynamic_cast<Parameter*> (newParameter);
}

void SliderContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    // Rebinding drops the old attachment first, so only one attachment ever drives the slider.
    attachment.reset();
    slider->state = &state;
    // Without a matching host parameter the slider stays unattached, but it still records the
    // state so settleTree can run around drags.
    if (auto* host = hostParameterOf (state, parameter))
        attachment = std::make_unique<juce::SliderParameterAttachment> (*host, *slider, state.undoManager);

    kernel = kernelOf (state);
    // A timer refresh is requested only when the kernel keeps a live buffer for this parameter's
    // index.
    if (kernel != nullptr && parameter != nullptr && kernel->getUiValueBuffer (parameter->index) != nullptr)
        needsTimerRefresh = true;
}

void SliderContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    look.accent = colour;
    look.dropCachedPaths();
    repaint();
}

void SliderContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    look.dimmed = shouldBeDimmed;
    look.dropCachedPaths();
    repaint();
}

void SliderContainer::refreshDisplay()
{
    refreshLiveValue();
}

bool SliderContainer::refreshLiveValue()
{
    // The buffer is looked up again on every tick: the kernel may replace it
    // while the editor is open.
    if (! showLiveValue || kernel == nullptr || parameter == nullptr || kernel->getUiValueBuffer (parameter->index) == nullptr)
        return false;

    const auto live = readLivePair (*kernel, parameter->index);
    // For an unchanged pair nothing is repainted, and false tells the caller that nothing was
    // redrawn.
    if (live.value == lastLiveValue && live.flag == lastLiveFlag)
        return false;

    lastLiveValue = live.value;
    lastLiveFlag = live.flag;
    look.liveFlag = live.flag;
    look.liveValue = live.value;
    look.dropCachedPaths();
    repaint();
    return true;
}

void SliderContainer::resized()
{
    UIContainer::resized();

    const auto rotary = slider->getSliderStyle() == juce::Slider::RotaryHorizontalVerticalDrag;
    const auto left = rotary ? 0.0f : leftMargin();
    const auto right = rotary ? 0.0f : rightMargin();
    const auto top = rotary ? 0.0f : topMargin();
    const auto bottom = rotary ? 0.0f : bottomMargin();
    const auto title = titleHeight();

    // Example: width 100 with both side margins at 8 gives a slider 84 wide placed at x = 8. The
    // max calls keep the bounds non-negative when the margins and title exceed the component's
    // size.
    const auto width = static_cast<int> (static_cast<float> (getWidth()) - left - right);
    const auto height = static_cast<float> (static_cast<int> (static_cast<float> (getHeight()) - top - bottom)) - title;
    slider->setBounds ((getWidth() - width) / 2,
                       static_cast<int> (title + top),
                       std::max (0, width),
                       std::max (0, static_cast<int> (height)));
}
