#pragma once

#include "ui/look/PresetButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A panel of the preset browser that dims the whole browser and draws a box
// around its content. When the action it asked for fails, the dialog shows
// the reason in red in place of its question or title until the user changes
// something or the dialog opens again.
class Dialog : public juce::Component
{
public:
    Dialog();
    ~Dialog() override;

    void paint (juce::Graphics& g) override;
    // Escape cancels, from the dialog's field or from any of its buttons.
    bool keyPressed (const juce::KeyPress& key) override;

    // Closes without acting, as the dialog's CANCEL does.
    void cancel();

    juce::Rectangle<float> getContentArea() const noexcept { return contentArea; }

    // The reason on show; empty while the question or title is shown.
    juce::String getReason() const;
    juce::Label& getReasonLabel() noexcept { return *reasonLabel; }

protected:
    // A field acts on Escape itself and keeps the key from the dialog: its
    // Escape cancels too.
    void cancelOnEscape (juce::TextEditor& field);
    // The label whose place the reason takes (the question or the title).
    void setReasonPlace (juce::Label& label);
    void showReason (const juce::String& reason);
    void clearReason();
    // Puts the reason over its place; call after laying out that label.
    void layoutReason();

    // contentArea inset from each side by the fractions of the width and the
    // height.
    void placeContent (float horizontalInset, float verticalInset);

    // The dialogs' buttons: dark grey, darker while pressed, the outline and
    // text in textOn.
    static void colourButton (juce::TextButton& button, juce::Colour textOn);
    // Bounds from floats, each truncated toward zero.
    static juce::Rectangle<int> truncated (float x, float y, float width, float height);

    PresetButtonLookAndFeel lookAndFeel;
    juce::Rectangle<float> contentArea;

private:
    void fitReasonFont();

    std::unique_ptr<juce::Label> reasonLabel;
    juce::Label* reasonPlace = nullptr;
};
