/*
 * Owns rowCount parameter rows made once and shown per request: setRequests binds and shows the
 * first rows and lays them out, resized splits a centred box among them, and paint fills that box;
 * a row reporting editFinished, or Escape in its field, hides the whole overlay.
 */
#include "ui/editor/overlays/ControlEditorOverlay.h"

#include <algorithm>
#include <cmath>

ControlEditorOverlay::ControlEditorOverlay()
{
    for (int i = 0; i < rowCount; ++i)
    {
        auto row = std::make_unique<ControlEditorParameter>();
        row->delegate = this;
        // The field keeps Escape from the overlay; it closes the box all the
        // same, writing nothing.
        row->getValueEditor().onEscapeKey = [this]
        { setVisible (false); };
        addChildComponent (*row);
        rows.push_back (std::move (row));
    }
}

ControlEditorOverlay::~ControlEditorOverlay()
{
    rows.clear();
    boundRequests.clear();
}

void ControlEditorOverlay::setParameterTree (juce::AudioProcessorValueTreeState* tree)
{
    for (auto& row : rows)
        row->setParameterTree (tree);
}

void ControlEditorOverlay::setRequests (std::vector<ControlEditorParameter::BoundRequest> requests)
{
    // Requests beyond the row count are dropped.
    if (requests.size() > rows.size())
        requests.erase (requests.begin() + static_cast<std::ptrdiff_t> (rows.size()), requests.end());
    boundRequests = std::move (requests);

    // Bound from the last row down, so the first row's field, brought to front with focus last,
    // ends up with the keyboard.
    for (auto i = static_cast<int> (boundRequests.size()) - 1; i >= 0; --i)
    {
        const auto index = static_cast<size_t> (i);
        rows[index]->setRequest (boundRequests[index]);
        rows[index]->setVisible (true);
    }
    for (auto i = boundRequests.size(); i < rows.size(); ++i)
        rows[i]->setVisible (false);
    // Row bounds depend on how many rows are bound.
    resized();
}

void ControlEditorOverlay::editFinished()
{
    setVisible (false);
}

void ControlEditorOverlay::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto n = static_cast<int> (boundRequests.size());
    // Nothing bound: an empty box and no row to place.
    if (n == 0)
    {
        contentArea = {};
        return;
    }

    const auto iy = static_cast<int> (0.35f * static_cast<float> (height));
    // Width 1000, height 600 and two rows: ix 200, iy 210, a 600 by 180 box, rows 300 wide; one
    // row gets ix 400 and a 200-wide box.
    const auto ix = static_cast<int> (0.4f * static_cast<float> (width) / static_cast<float> (n));
    contentArea = { ix, iy, std::max (0, width - 2 * ix), std::max (0, height - 2 * iy) };

    for (auto i = n - 1; i >= 0; --i)
        rows[static_cast<size_t> (i)]->setBounds (contentArea.getX() + (contentArea.getWidth() * i) / n,
                                                  contentArea.getY(),
                                                  contentArea.getWidth() / n,
                                                  contentArea.getHeight());
}

void ControlEditorOverlay::paint (juce::Graphics& g)
{
    if (contentArea.isEmpty())
        return;
    const auto box = contentArea.toFloat();
    g.setColour (juce::Colour (0xff003d52));
    // Corner radius is 1.5% of the box height.
    g.fillRoundedRectangle (box, 0.015f * box.getHeight());
}
