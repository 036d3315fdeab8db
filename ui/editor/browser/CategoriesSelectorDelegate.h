#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Told by a categories selector whenever the user marks or unmarks a
// category.
class CategoriesSelectorDelegate
{
public:
    virtual ~CategoriesSelectorDelegate() = default;

    // The marked names, lower case, in the order they were marked.
    virtual void categoriesChanged (std::vector<juce::String> selected) = 0;
};
