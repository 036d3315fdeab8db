#pragma once

#include "ui/containers/MutableControlSpec.h"

#include <map>
#include <string>
#include <vector>

// Mode name to the controls the mutable container shows in that mode; entry
// position i describes the panel's parameter i. The map's owner keeps the
// records.
using MutableModeMap = std::map<std::string, std::vector<MutableControlSpec*>>;
