#pragma once

#include "ui/editor/overlays/Overlay.h"

#include <memory>

// One message over the page; any press dismisses it.
class AlertOverlay : public Overlay
{
public:
    AlertOverlay();
    ~AlertOverlay() override;

    // Shows the message.
    void setMessage (const juce::String& message);

    juce::Label& getMessageLabel() noexcept { return *messageLabel; }

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;

private:
    std::unique_ptr<juce::Label> messageLabel;
};
