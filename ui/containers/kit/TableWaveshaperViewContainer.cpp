/*
 * Shows a table of waveshapes with two sliders, a symmetry on/off button and a 2D/3D toggle, all
 * children of this container. attachToState passes the state to the view, the sliders and the
 * symmetry button. It also gives the view the host parameters and the live value sources of the
 * first two parameters. refreshDisplay updates the view and each child. Accent and dimming changes
 * go to every part and mark the view for update. The toggle's click runs switchMode.
 */
#include "ui/containers/kit/TableWaveshaperViewContainer.h"

#include "ui/containers/ControlEditorRequest.h"
#include "ui/containers/KernelAccess.h"
#include "ui/containers/OnOffContainer.h"
#include "ui/containers/SliderContainer.h"

#include "Parameter.h"

// containerName is copied, not moved, because the child initialisers below still use it.
TableWaveshaperViewContainer::TableWaveshaperViewContainer (Parameter* first, Parameter* second, Parameter* third, std::string containerName)
    : UIContainer (first, containerName)
    , modeSwitch (std::make_unique<juce::ToggleButton>())
    , view (std::make_unique<TableWaveshaperWindow>())
    , firstSlider (std::make_unique<SliderContainer> (first, containerName, std::vector<std::string>()))
    , secondSlider (std::make_unique<SliderContainer> (second, containerName, std::vector<std::string>()))
    , symmetry (std::make_unique<OnOffContainer> (third, containerName, std::vector<std::string> { "Asym", "Sym" }))
    , firstParameter (first)
    , secondParameter (second)
{
    needsTimerRefresh = true;
    hideTitle();
    // The children's titles are hidden as well as the container's.
    for (UIContainer* part : { static_cast<UIContainer*> (firstSlider.get()), static_cast<UIContainer*> (secondSlider.get()), static_cast<UIContainer*> (symmetry.get()) })
        part->hideTitle();

    look.onText = "3D";
    look.offText = "2D";
    look.accent = accentColour;
    look.dimmed = dimmed;
    // Setting the state without notification keeps construction from running switchMode.
    modeSwitch->setToggleState (false, juce::dontSendNotification);
    modeSwitch->onClick = [this]
    { switchMode(); };
    modeSwitch->setLookAndFeel (&look);

    for (juce::Component* part : { static_cast<juce::Component*> (view.get()),
                                   static_cast<juce::Component*> (firstSlider.get()),
                                   static_cast<juce::Component*> (secondSlider.get()),
                                   static_cast<juce::Component*> (modeSwitch.get()),
                                   static_cast<juce::Component*> (symmetry.get()) })
        addAndMakeVisible (*part);

    firstSlider->setMargins (true, false, false, false);
    secondSlider->setMargins (false, false, false, false);
    secondSlider->getSlider().setSliderStyle (juce::Slider::LinearHorizontal);
}

TableWaveshaperViewContainer::~TableWaveshaperViewContainer()
{
    modeSwitch->setLookAndFeel (nullptr);
}

void TableWaveshaperViewContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    view->setState (&state);
    firstSlider->attachToState (state);
    secondSlider->attachToState (state);
    symmetry->attachToState (state);

    // The kernel is looked up once and used for both live value sources.
    auto* kernel = kernelOf (state);
    view->firstHostParameter = hostParameterOf (state, firstParameter);
    view->firstLiveValue = liveValuesOf (kernel, firstParameter);
    view->secondHostParameter = hostParameterOf (state, secondParameter);
    view->secondLiveValue = liveValuesOf (kernel, secondParameter);
}

void TableWaveshaperViewContainer::refreshDisplay()
{
    view->update();
    firstSlider->refreshDisplay();
    secondSlider->refreshDisplay();
    symmetry->refreshDisplay();
}

void TableWaveshaperViewContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    look.accent = colour;
    symmetry->setAccentColour (colour);
    view->colour = colour;
    view->markForUpdate();
    firstSlider->setAccentColour (colour);
    secondSlider->setAccentColour (colour);
    modeSwitch->setLookAndFeel (&look);
}

void TableWaveshaperViewContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    look.dimmed = shouldBeDimmed;
    view->dimmed = shouldBeDimmed;
    view->markForUpdate();
    firstSlider->setDimmed (shouldBeDimmed);
    secondSlider->setDimmed (shouldBeDimmed);
    symmetry->setDimmed (shouldBeDimmed);
    modeSwitch->repaint();
}

void TableWaveshaperViewContainer::switchMode()
{
    const auto on = modeSwitch->getToggleState();
    // The shared flag is written only when an owner attached one.
    if (sharedModeFlag != nullptr)
        sharedModeFlag->store (on);
    view->threeD = on;
    view->markForUpdate();
}

void TableWaveshaperViewContainer::resized()
{
    UIContainer::resized();
    const auto left = leftMargin();
    const auto top = topMargin();
    const auto w = static_cast<float> (getWidth()) - left - rightMargin();
    const auto h = static_cast<float> (getHeight()) - top - bottomMargin();
    const auto set = [] (juce::Component& part, float x, float y, float width, float height)
    {
        part.setBounds (static_cast<int> (x), static_cast<int> (y), std::max (0, static_cast<int> (width)), std::max (0, static_cast<int> (height)));
    };
    // For a 410 by 310 component with margins of 5, w is 400 and h is 300. The view gets 376 by
    // 285 at (5, 5). The first slider gets the 24 wide column at x 381. The second slider's row
    // starts at y 295, because the left margin also serves as the gap below the view.
    const auto displayWidth = w - 0.06f * w;
    const auto displayHeight = h - 0.05f * h;
    const auto underDisplay = h + top - 0.05f * h + left;
    set (*view, left, top, displayWidth, displayHeight);
    set (*firstSlider, w + left - 0.06f * w, top, 0.06f * w, displayHeight);
    set (*secondSlider, left, underDisplay, displayWidth, 0.05f * h);
    // The switch sits right of the second slider: x 383, 19 wide and 15 tall in the example above.
    set (*modeSwitch, 0.5f * left + w + left - 0.06f * w, underDisplay, 0.06f * w - left, 0.05f * h);
    // These coordinates have no margin added, so the button sits over the view's top left corner:
    // (12, 15), 32 by 36 in the example above.
    set (*symmetry, 0.04f * h, 0.05f * h, 0.08f * w, 0.12f * h);
}

void TableWaveshaperViewContainer::mouseDown (const juce::MouseEvent& event)
{
    // Only a right click with a delegate opens anything; left clicks are not passed to the base
    // class.
    if (! event.mods.isRightButtonDown() || delegate == nullptr)
        return;

    std::vector<ControlEditorRequest> requests;
    // The third parameter is never part of the request.
    for (auto* entry : { firstParameter, secondParameter })
        if (entry != nullptr)
            requests.emplace_back (juce::String (displayNameFromIdentifier (entry->id)), entry);
    if (! requests.empty())
        delegate->openControlEditor (std::move (requests));
}
