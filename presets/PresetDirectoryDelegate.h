#pragma once

// Told by a directory when the presets it holds have changed.
class PresetDirectoryDelegate
{
public:
    virtual ~PresetDirectoryDelegate() = default;

    virtual void directoryContentChanged() = 0;
};
