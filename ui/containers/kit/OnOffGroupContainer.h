#pragma once

#include "ui/containers/kit/OnOffGroupContainerBase.h"

#include <string>
#include <vector>

// One on/off button per parameter, in a grid under one title; button i is
// texted labels[i].
class OnOffGroupContainer : public OnOffGroupContainerBase
{
public:
    OnOffGroupContainer (std::vector<Parameter*> parameters, std::string name, std::vector<std::string> labels);
};
