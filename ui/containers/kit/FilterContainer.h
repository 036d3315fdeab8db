#pragma once

#include "ui/containers/kit/XYControlContainer.h"
#include "ui/look/kit/FilterView.h"

#include <string>

// A filter pad over a cutoff (horizontal) and a resonance (vertical)
// parameter. Host changes arrive on any thread and show on the editor's next
// tick, as do the engine's live values of both parameters; a right click
// opens the value editor for both, cutoff first.
class FilterContainer : public XYControlContainer<FilterView>
{
public:
    FilterContainer (Parameter* cutoff, Parameter* resonance, std::string name);
    ~FilterContainer() override;
};
