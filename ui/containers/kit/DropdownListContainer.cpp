/*
 * Builds a list of choices from a parameter's value texts or from the given labels, shows the
 * current one in a centred label with wrapping arrows, and uses a combo box's popup menu for
 * direct picks. Menu ids are the item index plus one, because id 0 means no selection. Host values
 * come in through the follower and reach the screen only in refreshDisplay on the timer, which
 * sets the label and combo box without notifications. Every user pick goes through choose, which
 * writes the host parameter once and reads back what it became, or tells the delegate when there
 * is no host parameter.
 */
#include "ui/containers/kit/DropdownListContainer.h"

#include "ui/look/UIFonts.h"
#include "ui/look/UIScale.h"

#include "Parameter.h"

#include <algorithm>
#include <cmath>

namespace
{
// 0x66 out of 0xff is about 40 percent opacity, used for the accent while dimmed.
constexpr juce::uint8 dimmedAlpha = 0x66;
// A value-text parameter spanning more whole values than this is no list.
constexpr double maximumItems = 4096.0;

// Keeps fillItems from looping over an endless or huge range: minimum 0.5 and maximum 4095.9 give
// a span of 4095.9, which is accepted, while maximum 4096 gives 4096 and is refused.
bool isListRange (const Parameter& parameter)
{
    return std::isfinite (parameter.minimum) && std::isfinite (parameter.maximum)
           && static_cast<double> (parameter.maximum) - std::trunc (static_cast<double> (parameter.minimum)) < maximumItems;
}
} // namespace

juce::String spacedBeforeCapitals (const std::string& label)
{
    juce::String spaced;
    for (size_t i = 0; i < label.size(); ++i)
    {
        // Only ASCII capitals count, and never the first character, so a leading capital gets no
        // space.
        if (i > 0 && label[i] >= 'A' && label[i] <= 'Z')
            spaced << ' ';
        // Each byte goes through unsigned char, so bytes above 127 become code points 128..255
        // rather than negative values; multi-byte text is not decoded as such.
        spaced << juce::String::charToString (static_cast<juce::juce_wchar> (static_cast<unsigned char> (label[i])));
    }
    return spaced;
}

DropdownListContainer::DropdownListContainer (ParameterBase* boundParameter,
                                              std::string containerName,
                                              std::vector<std::string> labels,
                                              std::vector<uint32_t> colours)
    : UIContainer (boundParameter, std::move (containerName))
    , listParameter (dynamic_cast<Parameter*> (boundParameter))
    , itemColours (std::move (colours))
    , useItemColours (! itemColours.empty())
    , label (std::make_unique<juce::Label>())
    , comboBox (std::make_unique<juce::ComboBox>())
    , previousButton (std::make_unique<CustomArrowButton> ("previous", 0.5f, accentColour))
    , nextButton (std::make_unique<CustomArrowButton> ("next", 0.0f, accentColour))
{
    look.menuColour = accentColour;
    // This asks for refreshDisplay on the editor's timer, the only place where host values reach
    // the display.
    needsTimerRefresh = true;

    // The items must exist before the menu is filled from them.
    fillItems (labels);
    addMenuItems();

    label->setJustificationType (juce::Justification::centred);
    label->setInterceptsMouseClicks (false, false);
    label->setColour (juce::Label::textColourId, accentColour);
    comboBox->setLookAndFeel (&look);

    addAndMakeVisible (*label);
    addAndMakeVisible (*comboBox);
    addAndMakeVisible (*previousButton);
    addAndMakeVisible (*nextButton);

    previousButton->onClick = [this]
    { stepBack(); };
    nextButton->onClick = [this]
    { stepForward(); };
    comboBox->onChange = [this]
    { comboBoxChanged(); };
}

DropdownListContainer::~DropdownListContainer()
{
    // The follower is detached first, and onChange is dropped before clearing, so taking the parts
    // apart sends no choice back through comboBoxChanged.
    follower.detach();
    comboBox->onChange = nullptr;
    comboBox->clear (juce::dontSendNotification);
    comboBox->setLookAndFeel (nullptr);
}

void DropdownListContainer::fillItems (const std::vector<std::string>& labels)
{
    // With a value-text function, each whole value from the truncated minimum up to the maximum
    // becomes one item, so minimum 0 and maximum 3 give four items, valueToText(0) to
    // valueToText(3).
    if (listParameter != nullptr && listParameter->valueToTextFunction != nullptr)
    {
        // A range that is not finite or is too wide leaves the list empty, and the labels are not
        // used in that case either.
        if (! isListRange (*listParameter))
            return;
        for (auto value = static_cast<int> (listParameter->minimum); static_cast<float> (value) <= listParameter->maximum; ++value)
            items.add (juce::String (listParameter->valueToText (static_cast<float> (value))));
        return;
    }

    for (const auto& text : labels)
        items.add (spacedBeforeCapitals (text));
}

juce::Colour DropdownListContainer::itemColourAt (int index) const
{
    const auto position = static_cast<size_t> (index);
    // The accent is used when there are no colours or the index lies past them; with three
    // colours, index 3 gets the accent.
    return useItemColours && position < itemColours.size() ? juce::Colour (itemColours[position]) : accentColour;
}

void DropdownListContainer::addMenuItems()
{
    // Straight into the combo box's menu: ComboBox::addItem takes no colour
    // and refuses empty texts, which value texts may be.
    for (int i = 0; i < items.size(); ++i)
        comboBox->getRootMenu()->addColouredItem (i + 1, items[i], itemColourAt (i), true, false);
}

// Rebuilt silently with the selection kept: a cleared combo box would
// otherwise report "nothing selected" a moment later.
void DropdownListContainer::refillMenu()
{
    comboBox->clear (juce::dontSendNotification);
    addMenuItems();
    // The kept selectedIndex becomes its menu id again, and no notification means no write back to
    // the parameter.
    comboBox->setSelectedId (selectedIndex + 1, juce::dontSendNotification);
}

void DropdownListContainer::setItemColours (std::vector<uint32_t> colours)
{
    itemColours = std::move (colours);
    // The flag stays on even for an empty list, so later accent changes no longer rebuild the
    // menu, and uncoloured items keep the accent they were built with.
    useItemColours = true;
    refillMenu();
}

void DropdownListContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    // edit gets the tree even when no host parameter is found. When there is none, or the follower
    // cannot attach, pendingFlag forces one showSelection on the next tick so the initial
    // selectedIndex appears.
    edit.setState (&state);
    if (parameter == nullptr || follower.attach (state, parameter) == nullptr)
        pendingFlag = true;
}

void DropdownListContainer::setAccentColour (juce::Colour colour)
{
    // The comparison is made before the base call, so it sees the accent the items were built
    // with. setDimmed passes the same colour and therefore never rebuilds the menu.
    const auto recolourItems = ! useItemColours && colour != accentColour;
    UIContainer::setAccentColour (colour);
    if (recolourItems)
        refillMenu();

    // Dimming only lowers the alpha of what the menu, label and arrows show; the colour passed in
    // is what setDimmed reapplies later.
    const auto shown = dimmed ? colour.withAlpha (dimmedAlpha) : colour;
    look.menuColour = shown;
    label->setColour (juce::Label::textColourId, shown);
    for (auto* arrow : { previousButton.get(), nextButton.get() })
    {
        arrow->colour = shown;
        arrow->repaint();
    }
}

void DropdownListContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    // This reapplies the current accent so the dimmed or full alpha reaches every part.
    setAccentColour (accentColour);
}

void DropdownListContainer::refreshDisplay()
{
    float value = 0.0f;
    // A host value is taken only when it is finite and smaller in size than maximumItems, then
    // rounded: 2.6 selects index 3, while NaN or 1e9 is ignored and keeps the selection. A
    // negative value such as -3 passes here and shows as no selection.
    if (follower.take (value) && std::isfinite (value) && std::abs (value) < static_cast<float> (maximumItems))
    {
        selectedIndex = static_cast<int> (std::lround (value));
        pendingFlag = true;
    }
    // With no host value and no pending choice, the display is left as it is.
    if (! pendingFlag)
        return;
    showSelection();
    pendingFlag = false;
}

void DropdownListContainer::showSelection()
{
    // An index outside the items, such as -1 or one past the end, shows empty text and id 0.
    const auto inRange = juce::isPositiveAndBelow (selectedIndex, items.size());
    label->setText (inRange ? items[selectedIndex] : juce::String(), juce::dontSendNotification);
    comboBox->setSelectedId (inRange ? selectedIndex + 1 : 0, juce::dontSendNotification);
}

void DropdownListContainer::comboBoxChanged()
{
    // Id 0 is no choice: a cleared or deselected combo box reports it.
    const auto index = comboBox->getSelectedId() - 1;
    // A cleared or deselected box therefore never writes the parameter.
    if (juce::isPositiveAndBelow (index, items.size()))
        choose (index, true);
}

void DropdownListContainer::stepBack()
{
    const auto count = items.size();
    if (count == 0)
        return;
    const auto index = selectedIndex - 1;
    // From index 0, or from any index outside the list, this goes to the last item: with three
    // items, 0 steps back to 2.
    choose (juce::isPositiveAndBelow (index, count) ? index : count - 1, false);
}

void DropdownListContainer::stepForward()
{
    const auto count = items.size();
    if (count == 0)
        return;
    const auto index = selectedIndex + 1;
    // From the last item, or from any index outside the list, this goes to 0: with three items, 2
    // steps forward to 0.
    choose (juce::isPositiveAndBelow (index, count) ? index : 0, false);
}

void DropdownListContainer::choose (int index, bool onlyWhenChanged)
{
    // The index is kept even when nothing follows, so the arrows step on from here.
    selectedIndex = index;
    if (auto* host = follower.getHostParameter())
    {
        // Only a combo box pick is skipped when the parameter already holds this value within
        // 1e-6; arrow steps always write.
        if (onlyWhenChanged && std::abs (follower.currentValue() - static_cast<float> (index)) < 1.0e-6f)
            return;
        edit.writeOnce (host, static_cast<float> (index));
        // The list shows what the parameter made of the choice.
        selectedIndex = static_cast<int> (std::lround (follower.currentValue()));
        // The display catches up on the next tick, not here.
        pendingFlag = true;
        return;
    }
    if (listDelegate != nullptr)
    {
        // Without a host parameter the delegate gets the index and item text; with neither, only
        // selectedIndex changes and nothing is redrawn.
        listDelegate->itemSelected (this, index, items[index].toStdString());
        pendingFlag = true;
    }
}

void DropdownListContainer::resized()
{
    UIContainer::resized();
    const auto width = static_cast<float> (getWidth());
    const auto top = currentTitleHeight;
    const auto depth = std::max (0.0f, static_cast<float> (getHeight()) - top);
    const auto gap = 2.0f * scaledLineWidth();
    // The arrow width is the smallest of 18 line widths, 80 percent of the height under the title
    // and a quarter of the width, or 0 when showArrows is off. Width 200, depth 30 and line width
    // 1 give min(18, 24, 50) = 18.
    const auto arrow = showArrows ? std::max (0.0f, std::min ({ 18.0f * scaledLineWidth(), 0.8f * depth, 0.25f * width })) : 0.0f;

    // Negative sizes become 0, so a tiny component never gets negative bounds.
    const auto whole = [] (float v)
    { return static_cast<int> (std::max (0.0f, v)); };
    previousButton->setBounds (whole (gap), whole (top), whole (arrow), whole (depth));
    nextButton->setBounds (whole (width - arrow), whole (top), whole (arrow), whole (depth));
    label->setBounds (whole (arrow + gap), whole (top), whole (width - 2.0f * arrow - 2.0f * gap), whole (depth - gap));
    label->setFont (getScaledFont());
    // The combo box spans the whole area under the title. The arrows, added later, lie above it
    // and take their own clicks, and the label ignores clicks, so a click anywhere else opens the
    // popup.
    comboBox->setBounds (0, whole (top), whole (width), whole (depth));
}
