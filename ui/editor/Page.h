#pragma once

#include "ui/editor/PageCell.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

// One page of the editor: sections in weighted rows. Each row is as tall as
// its shortest section, so a taller section reaches down past its row and a
// later row anchored under a shorter one fills the space beside it. The
// sections belong to the design.
class Page : public juce::Component
{
public:
    Page (std::vector<PageCell> pageCells, std::string pageName);

    void resized() override;

    std::vector<PageCell> cells;
    std::string name;
    float maxRowWidth = 0.0f;
    float totalHeight = 0.0f;

private:
    void measureRows();
};
