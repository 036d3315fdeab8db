/*
 * Binds cutoff and resonance to the XY pad base, which supplies all behaviour.
 */
#include "ui/containers/kit/FilterContainer.h"

FilterContainer::FilterContainer (Parameter* cutoff, Parameter* resonance, std::string containerName)
    : XYControlContainer (cutoff, resonance, std::move (containerName))
{
}

FilterContainer::~FilterContainer() = default;
