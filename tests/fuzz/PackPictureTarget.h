#pragma once

#include "FuzzTarget.h"

// A pack's picture, decoded as a folder pack's picture is: a picture comes
// out only at the size its header declared, never beyond the cap a side.
class PackPictureTarget final : public FuzzTarget
{
public:
    void run (const uint8_t* data, size_t size) override;
};
