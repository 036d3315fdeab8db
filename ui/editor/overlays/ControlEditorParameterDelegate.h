#pragma once

// Told by a value-editor row that it has written its value (or the default)
// and the editor can close.
class ControlEditorParameterDelegate
{
public:
    virtual ~ControlEditorParameterDelegate() = default;

    virtual void editFinished() = 0;
};
