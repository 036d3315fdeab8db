#pragma once

#include "ui/editor/overlays/ControlEditorParameter.h"
#include "ui/editor/overlays/ControlEditorParameterDelegate.h"
#include "ui/editor/overlays/Overlay.h"

#include <memory>
#include <vector>

// The value editor: one row per control a right click asked about (at most
// two), on a box in the middle of the page. Closes once a row has written
// its value, or on Escape or a press beside the box, which write nothing.
// Message thread only.
class ControlEditorOverlay : public Overlay
    , public ControlEditorParameterDelegate
{
public:
    static constexpr int rowCount = 2;

    ControlEditorOverlay();
    ~ControlEditorOverlay() override;

    void setParameterTree (juce::AudioProcessorValueTreeState* tree);

    // Shows the first rowCount requests, one per row, and hides the other
    // rows; the caller then shows the overlay.
    void setRequests (std::vector<ControlEditorParameter::BoundRequest> requests);

    void editFinished() override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    ControlEditorParameter& getRow (int index) { return *rows.at (static_cast<size_t> (index)); }
    const std::vector<ControlEditorParameter::BoundRequest>& getBoundRequests() const noexcept { return boundRequests; }

private:
    std::vector<std::unique_ptr<ControlEditorParameter>> rows;
    std::vector<ControlEditorParameter::BoundRequest> boundRequests;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlEditorOverlay)
};
