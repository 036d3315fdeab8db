#pragma once

#include <cstdint>

// Shows the page the user picked (the editor).
class PageSelectorDelegate
{
public:
    virtual ~PageSelectorDelegate() = default;

    virtual void pageSelected (int32_t pageIndex) = 0;
};
