#pragma once

class BrowserListBoxModel;
class PresetObject;

// Told by a browser list model when a row was selected (by a click, a key or
// the program) or a favourite star was toggled.
class BrowserListBoxModelDelegate
{
public:
    virtual ~BrowserListBoxModelDelegate() = default;

    virtual void selectionChanged (BrowserListBoxModel* model, PresetObject* object, int row) = 0;
    virtual void favouritesChanged() = 0;
};
