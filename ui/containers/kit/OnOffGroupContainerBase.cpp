/*
 * Holds a grid of child containers: addChild takes each in, the container operations pass through
 * to every child, and resized lays them out in rows of columns cells.
 */
#include "ui/containers/kit/OnOffGroupContainerBase.h"

#include "ui/look/UIScale.h"

#include "Parameter.h"

// Bound to the first parameter, or to none when the list is empty.
OnOffGroupContainerBase::OnOffGroupContainerBase (std::vector<Parameter*> parameters, std::string containerName)
    : UIContainer (parameters.empty() ? nullptr : parameters.front(), std::move (containerName))
{
    needsTimerRefresh = true;
}

OnOffGroupContainerBase::~OnOffGroupContainerBase() = default;

void OnOffGroupContainerBase::addChild (std::unique_ptr<UIContainer> child)
{
    addAndMakeVisible (*child);
    child->hideTitle();
    child->setMargins (false, false, false, false);
    // A child starts in the group's current colour; later changes reach it through
    // setAccentColour.
    child->setAccentColour (accentColour);
    children.push_back (std::move (child));
}

void OnOffGroupContainerBase::attachToState (juce::AudioProcessorValueTreeState& state)
{
    for (auto& child : children)
        child->attachToState (state);
}

void OnOffGroupContainerBase::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    for (auto& child : children)
        child->setAccentColour (colour);
}

void OnOffGroupContainerBase::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    for (auto& child : children)
        child->setDimmed (shouldBeDimmed);
}

void OnOffGroupContainerBase::refreshDisplay()
{
    for (auto& child : children)
    {
        // The editor's tick reaches only the group, so each child's pending repaint is applied
        // from here.
        child->applyPendingRepaint();
        child->refreshDisplay();
    }
}

void OnOffGroupContainerBase::resized()
{
    UIContainer::resized();
    const auto count = getNumChildren();
    if (count == 0)
        return;

    // Columns below one count as one, and above the child count as the count; five children in two
    // columns give three rows, and the last child, at column 0 of row 2, spans two cells.
    const auto gridColumns = std::min (std::max (1, columns), count);
    const auto rows = (count + gridColumns - 1) / gridColumns;
    // Half the spacing insets each side of a cell, so neighbours stand a full spacing apart; the
    // title height comes off the rows' area.
    const auto spacing = scaledSpacing();
    const auto left = leftMargin();
    const auto top = topMargin();
    const auto cellWidth = (static_cast<float> (getWidth()) - left - rightMargin()) / static_cast<float> (gridColumns);
    const auto cellHeight = (static_cast<float> (getHeight()) - top - bottomMargin() - currentTitleHeight) / static_cast<float> (rows);

    for (int k = 0; k < count; ++k)
    {
        const auto column = k % gridColumns;
        const auto row = k / gridColumns;
        // The last child fills the rest of its row, and no more.
        const auto span = k == count - 1 ? gridColumns - column : 1;
        auto& child = *children[static_cast<size_t> (k)];
        child.setBounds (static_cast<int> (static_cast<float> (column) * cellWidth + left + spacing / 2.0f),
                         static_cast<int> (static_cast<float> (row) * cellHeight + top + currentTitleHeight + spacing / 2.0f),
                         std::max (0, static_cast<int> (static_cast<float> (span) * cellWidth - spacing)),
                         std::max (0, static_cast<int> (cellHeight - spacing)));
        child.setVisible (true);
    }
}
