/*
 * Lays out radio-grouped toggle buttons, each standing for a whole value or, in normalised mode,
 * an evenly spaced fraction. The follower posts host values that refreshDisplay maps to a button
 * through positionForValue. A click goes through buttonClicked, which writes valueForPosition once
 * and then re-selects the button the host value maps to. A position indexes buttons and
 * buttonValues alike, both appended together in addButton.
 */
#include "ui/containers/RadioContainer.h"

#include "ui/look/UIScale.h"

#include "Parameter.h"

#include <cmath>

namespace
{
// All of this container's buttons share this group id, so turning one on turns the others off.
constexpr int radioGroup = 1;
} // namespace

RadioContainer::RadioContainer (Parameter* boundParameter, std::string containerName, std::vector<std::string> labels)
    : UIContainer (boundParameter, std::move (containerName))
{
    needsTimerRefresh = true;
    look.accent = accentColour;
    look.dimmed = dimmed;

    if (! labels.empty())
    {
        for (size_t i = 0; i < labels.size(); ++i)
            addButton (static_cast<int> (i), juce::String (labels[i]));
    }
    else if (boundParameter != nullptr && boundParameter->valueToTextFunction != nullptr
             && std::isfinite (boundParameter->minimum) && std::isfinite (boundParameter->maximum))
    {
        // One button per whole value from the truncated minimum up to the maximum; e.g. a range of
        // 0.5 to 3 gives buttons for 0, 1, 2 and 3.
        for (auto value = static_cast<int> (boundParameter->minimum); static_cast<float> (value) <= boundParameter->maximum; ++value)
            addButton (value, juce::String (boundParameter->valueToText (static_cast<float> (value))));
    }
}

RadioContainer::~RadioContainer()
{
    follower.detach();
    for (auto& button : buttons)
        button->setLookAndFeel (nullptr);
}

void RadioContainer::addButton (int value, const juce::String& text)
{
    // Taken before the push, so it is the new button's index in both vectors.
    const auto position = static_cast<int> (buttons.size());
    auto button = std::make_unique<juce::ToggleButton> (text);
    addAndMakeVisible (*button);
    button->setLookAndFeel (&look);
    button->setRadioGroupId (radioGroup);
    button->onClick = [this, position]
    { buttonClicked (position); };
    buttons.push_back (std::move (button));
    buttonValues.push_back (value);
}

void RadioContainer::setButtonColours (const std::vector<uint32_t>& colours)
{
    // Every button goes back to the shared look before the old own looks are freed, so no button
    // points to a freed look, and buttons beyond the colour list keep the shared one.
    for (auto& button : buttons)
        button->setLookAndFeel (&look);
    buttonLooks.clear();
    // As many own looks as both lists allow; e.g. four buttons and two colours give two.
    for (size_t i = 0; i < buttons.size() && i < colours.size(); ++i)
    {
        auto buttonLook = std::make_unique<ButtonLookAndFeel>();
        buttonLook->accent = juce::Colour (colours[i]);
        buttons[i]->setLookAndFeel (buttonLook.get());
        buttonLooks.push_back (std::move (buttonLook));
    }
}

void RadioContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    follower.attach (state, parameter);
    edit.setState (&state);
}

void RadioContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    look.accent = colour;
    repaint();
}

void RadioContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    look.dimmed = shouldBeDimmed;
    repaint();
}

void RadioContainer::refreshDisplay()
{
    float value = 0.0f;
    if (! follower.take (value))
        return;
    const auto position = positionForValue (value);
    // A value that maps to no button leaves the selection as it is.
    if (position >= 0)
        buttons[static_cast<size_t> (position)]->setToggleState (true, juce::dontSendNotification);
}

int RadioContainer::positionForValue (float plainValue) const
{
    const auto count = getNumButtons();
    if (count == 0 || ! std::isfinite (plainValue))
        return -1;

    if (valueIsNormalised)
    {
        // E.g. with 5 buttons, 0.6 gives round(4 × 0.6) = 2; results outside 0 to count − 1 select
        // none.
        const auto scaled = std::round (static_cast<double> (count - 1) * plainValue);
        return scaled >= 0.0 && scaled < count ? static_cast<int> (scaled) : -1;
    }

    // The value is truncated toward zero and matched against the button values: 2.9 selects the
    // button for 2, -0.5 the one for 0. With repeated values the first match wins.
    const auto whole = std::trunc (static_cast<double> (plainValue));
    for (int position = 0; position < count; ++position)
        if (static_cast<double> (buttonValues[static_cast<size_t> (position)]) == whole)
            return position;
    return -1;
}

float RadioContainer::valueForPosition (int position) const
{
    if (! valueIsNormalised)
        return static_cast<float> (buttonValues[static_cast<size_t> (position)]);
    // A single normalised button stands for 0.
    const auto count = getNumButtons();
    // E.g. with 5 buttons, position 3 writes 3 / 4 = 0.75, the inverse of positionForValue's
    // scaling.
    return count > 1 ? static_cast<float> (position) / static_cast<float> (count - 1) : 0.0f;
}

int RadioContainer::selectedPosition() const
{
    // Scans from position 0 and returns the first button that is on.
    for (int position = 0; position < getNumButtons(); ++position)
        if (buttons[static_cast<size_t> (position)]->getToggleState())
            return position;
    return -1;
}

void RadioContainer::buttonClicked (int position)
{
    // Turning a button on also turns the previous one off with a click of
    // its own; only the button that is now on writes.
    if (! buttons[static_cast<size_t> (position)]->getToggleState())
        return;

    auto* host = follower.getHostParameter();
    if (host == nullptr)
        return;
    edit.writeOnce (host, valueForPosition (position));

    // The button shows the host's value again, whatever the parameter made
    // of the write.
    const auto shown = positionForValue (follower.currentValue());
    // Switching on the button the host value maps to turns the clicked one off through the radio
    // group.
    if (shown >= 0 && shown != position)
        buttons[static_cast<size_t> (shown)]->setToggleState (true, juce::dontSendNotification);
}

void RadioContainer::resized()
{
    UIContainer::resized();
    const auto count = getNumButtons();
    if (count == 0)
        return;

    // The gap between buttons is half the scaled line width.
    const auto gap = 0.5f * scaledLineWidth();
    const auto left = leftMargin();
    const auto right = rightMargin();
    const auto top = topMargin();
    const auto bottom = bottomMargin();
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto n = static_cast<float> (count);

    for (int i = 0; i < count; ++i)
    {
        const auto fi = static_cast<float> (i);
        auto& button = *buttons[static_cast<size_t> (i)];
        if (horizontal)
        {
            // The width left after the margins and n − 1 gaps is shared equally; e.g. width 200,
            // margins 10 each, gap 2 and 3 buttons give (200 − 20 − 4) / 3 ≈ 58.7, truncated to
            // 58.
            const auto w = (width - left - right - (n - 1.0f) * gap) / n;
            const auto h = height - currentTitleHeight - top - bottom;
            button.setBounds (static_cast<int> (fi * w + fi * gap + left),
                              static_cast<int> (currentTitleHeight + top),
                              std::max (0, static_cast<int> (w)),
                              std::max (0, static_cast<int> (h)));
        }
        else
        {
            const auto w = width - left - right;
            const auto h = (height - currentTitleHeight - top - bottom - (n - 1.0f) * gap) / n;
            // Each button is centred across the width between the margins. The height below the
            // title is split like the horizontal width, and negative sizes clamp to zero.
            button.setBounds (static_cast<int> ((width - w) / 2.0f),
                              static_cast<int> (currentTitleHeight + top + fi * h + fi * gap),
                              std::max (0, static_cast<int> (w)),
                              std::max (0, static_cast<int> (h)));
        }
    }
}
