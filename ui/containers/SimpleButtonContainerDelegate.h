#pragma once

class SimpleButtonContainer;

// How a push-button container reports its clicks to its owner.
class SimpleButtonContainerDelegate
{
public:
    virtual ~SimpleButtonContainerDelegate() = default;

    virtual void simpleButtonClicked (SimpleButtonContainer* container) = 0;
};
