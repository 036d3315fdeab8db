#pragma once

class Preset;

// Told by a list row when its favourite star was toggled.
class BrowserListBoxItemDelegate
{
public:
    virtual ~BrowserListBoxItemDelegate() = default;

    virtual void favouriteToggled (Preset* preset) = 0;
};
