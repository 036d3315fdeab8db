#pragma once

#include "ui/containers/OnOffContainer.h"

#include <string>
#include <vector>

// An on/off button for one bit of an integer flags parameter: on while the
// bit is set; a click flips that bit alone.
class BitFlagsContainer : public OnOffContainer
{
public:
    BitFlagsContainer (Parameter* flagsParameter, std::string name, std::vector<std::string> labels, int bitMask);

    void refreshDisplay() override;
    void toggle() override;

    const int bitMask;

private:
    void showFlags (float plainValue);
};
