/*
 * Builds a wavetable display from a WavetableWindow, a vertical position slider, a horizontal
 * slider for a second parameter and a 2D/3D toggle, and keeps them in step. attachToState gives
 * the window the host parameters and the kernel's live value buffers for both parameters.
 * refreshDisplay, polled on the container's timer refresh, takes a changed table, compares the
 * live values with the ones the window holds, and repaints only when something moved. Colour and
 * dim changes are passed to every child, and a right click asks the delegate to edit both
 * parameters.
 */
#include "ui/containers/kit/WavetableViewContainer.h"

#include "ui/containers/ControlEditorRequest.h"
#include "ui/containers/KernelAccess.h"

#include "DSPKernel.h"
#include "Parameter.h"

#include <algorithm>
#include <cmath>

namespace
{
// Gives an empty span when there is no kernel or no parameter; otherwise the kernel's UI buffer
// and count for the parameter's index.
LiveValueSpan liveSpanOf (DSPKernel* kernel, const Parameter* entry)
{
    if (kernel == nullptr || entry == nullptr)
        return {};
    return { kernel->getUiValueBuffer (entry->index), kernel->getUiValueCount (entry->index) };
}

// A table position or value the view can compare and draw: finite, and a
// position inside the table.
float shownValue (const LiveValueSpan& live, float fallback, bool isPosition)
{
    // Only a position is clamped, so a live position of 1.3 is shown as 1.0, while the second
    // parameter's value passes through unchanged.
    const auto value = live.at (0, fallback);
    return isPosition ? juce::jlimit (0.0f, 1.0f, value) : value;
}
} // namespace

WavetableViewContainer::WavetableViewContainer (Parameter* position, Parameter* other, std::string containerName)
    : UIContainer (position, std::move (containerName))
    , modeButton (std::make_unique<juce::ToggleButton>())
    , view (std::make_unique<WavetableWindow>())
    , positionParameter (position)
    , otherParameter (other)
{
    // Marks the container for timer refresh; refreshDisplay is where the table flag and live
    // values are polled.
    needsTimerRefresh = true;
    showTitle = false;

    buttonLook.onText = "3D";
    buttonLook.offText = "2D";
    buttonLook.accent = accentColour;
    buttonLook.dimmed = dimmed;
    modeButton->setLookAndFeel (&buttonLook);
    // The toggle starts on, which matches its "3D" text. Because no notification is sent,
    // modeClicked does not run, and neither threeDTarget nor the window's flag is written here.
    modeButton->setToggleState (true, juce::dontSendNotification);
    modeButton->onClick = [this]
    { modeClicked(); };

    positionSlider = std::make_unique<SliderContainer> (position, name, std::vector<std::string> {});
    otherSlider = std::make_unique<SliderContainer> (other, name, std::vector<std::string> {});
    positionSlider->hideTitle();
    otherSlider->hideTitle();
    otherSlider->setMargins (false, true, true, true);
    otherSlider->getSlider().setSliderStyle (juce::Slider::LinearHorizontal);

    addAndMakeVisible (*view);
    addAndMakeVisible (*positionSlider);
    addAndMakeVisible (*otherSlider);
    addAndMakeVisible (*modeButton);
}

WavetableViewContainer::~WavetableViewContainer()
{
    // Clears the button's pointer to buttonLook before the members are torn down.
    modeButton->setLookAndFeel (nullptr);
}

void WavetableViewContainer::modeClicked()
{
    const auto on = modeButton->getToggleState();
    if (threeDTarget != nullptr)
        threeDTarget->store (on);
    view->threeD = on;
    // Raising the shared flag makes the next takeChangedTable recount the waves as well; the
    // release store pairs with the acquire exchange there.
    if (view->tableChanged != nullptr)
        view->tableChanged->store (true, std::memory_order_release);
    // The other mode places the waves differently: redraw whether or not
    // anyone feeds a table.
    view->dropPaths();
    view->repaint();
}

void WavetableViewContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    view->state = &state;
    positionSlider->attachToState (state);
    otherSlider->attachToState (state);

    // kernelOf may give null, in which case liveSpanOf returns empty spans and refreshDisplay
    // never moves either value. The vertical host is the position parameter and the horizontal
    // host is the other one, matching where the sliders sit.
    auto* kernel = kernelOf (state);
    view->verticalHostParameter = hostParameterOf (state, positionParameter);
    view->positionLive = liveSpanOf (kernel, positionParameter);
    view->horizontalHostParameter = hostParameterOf (state, otherParameter);
    view->otherLive = liveSpanOf (kernel, otherParameter);
}

void WavetableViewContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    buttonLook.accent = colour;
    view->colour = colour;
    view->dropPaths();
    positionSlider->setAccentColour (colour);
    otherSlider->setAccentColour (colour);
    repaint();
}

void WavetableViewContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    buttonLook.dimmed = shouldBeDimmed;
    view->dimmed = shouldBeDimmed;
    positionSlider->setDimmed (shouldBeDimmed);
    otherSlider->setDimmed (shouldBeDimmed);
}

bool WavetableViewContainer::takeChangedTable()
{
    // The exchange clears the flag as it reads it, so each raise is taken exactly once; a raise
    // that lands afterwards is taken on the next tick.
    if (view->tableChanged == nullptr || ! view->tableChanged->exchange (false, std::memory_order_acquire))
        return false;

    // Only the waves the table holds are shown, whatever the count says.
    const auto counted = view->waveCountSource != nullptr ? view->waveCountSource->load (std::memory_order_relaxed) : 1;
    const auto held = std::max<uint64_t> (view->wavesInTable(), 1);
    // A count below 1 is read as 1, and the count never exceeds the waves the table holds; for
    // example, counted 64 with 16 held gives 16, and counted 0 gives 1.
    view->waveCount = std::min (static_cast<uint64_t> (std::max (counted, 1)), held);
    // With 16 waves and maxWavesShown 8, 8 are drawn.
    view->wavesShown = std::min (view->waveCount, view->maxWavesShown);
    view->dropPaths();
    return true;
}

void WavetableViewContainer::refreshDisplay()
{
    // due starts true when a new table was taken, so the window repaints even if neither value
    // moved.
    auto due = takeChangedTable();

    const auto livePosition = shownValue (view->positionLive, view->position, true);
    // Only a span holding at least one value can move the position. A position change clears just
    // wavePath, whereas a change in the other value drops every path.
    if (view->positionLive.holds (1) && livePosition != view->position)
    {
        view->wavePath.clear();
        view->position = livePosition;
        due = true;
    }

    const auto liveOther = shownValue (view->otherLive, view->otherValue, false);
    if (view->otherLive.holds (1) && liveOther != view->otherValue)
    {
        view->dropPaths();
        view->otherValue = liveOther;
        due = true;
    }

    if (due)
        view->repaint();
    // The sliders refresh on every tick, whether or not the window repaints.
    positionSlider->refreshDisplay();
    otherSlider->refreshDisplay();
}

void WavetableViewContainer::resized()
{
    UIContainer::resized();

    const auto a = leftMargin();
    const auto b = topMargin();
    const auto f = static_cast<float> (getWidth()) - leftMargin() - rightMargin();
    const auto e = static_cast<float> (getHeight()) - topMargin() - bottomMargin();
    // The right column is 11% of the inner width and the bottom row 9% of the inner height. With
    // margins of 10 and an inner area of 400 by 300: the window is 356 by 273 at (10, 10), the
    // position slider 44 wide at x 366, the other slider 27 high at y 293, and the button 34 wide
    // at x 371.
    const auto cw = 0.11f * f;
    const auto rh = 0.09f * e;
    const auto g = leftMargin();
    const auto place = [] (juce::Component& component, float x, float y, float width, float height)
    {
        // Sizes are clamped at zero, so a tiny container yields empty children rather than
        // negative bounds.
        component.setBounds (static_cast<int> (x), static_cast<int> (y), std::max (0, static_cast<int> (width)), std::max (0, static_cast<int> (height)));
    };

    place (*view, a, b, f - cw, e - rh);
    place (*positionSlider, f + a - cw, b, cw, e - rh);
    place (*otherSlider, a, e + b - rh + g, f - cw, rh);
    place (*modeButton, a / 2.0f + f + a - cw, e + b - rh + g, cw - a, rh);
}

void WavetableViewContainer::mouseDown (const juce::MouseEvent& event)
{
    // Only a right click opens anything, and only when a delegate is set.
    if (! event.mods.isRightButtonDown() || delegate == nullptr)
        return;

    std::vector<ControlEditorRequest> requests;
    // Requests go in position-then-other order. A null parameter is skipped, and nothing opens
    // when both are null.
    for (auto* entry : { positionParameter, otherParameter })
        if (entry != nullptr)
            requests.emplace_back (juce::String (displayNameFromIdentifier (entry->id)), entry);
    if (! requests.empty())
        delegate->openControlEditor (std::move (requests));
}
