#pragma once

#include <cstdint>

// Hears a sample cursor's drag: the press, each new position (a proportion
// 0..1 of the parent's width) and the release.
class SampleCursorDelegate
{
public:
    virtual ~SampleCursorDelegate() = default;
    virtual void cursorMoved (int32_t index, float position) = 0;
    // A drag's moves lie between these two, so an owner can make the whole
    // drag one edit.
    virtual void cursorPressed (int32_t) {}
    virtual void cursorReleased (int32_t) {}
};
