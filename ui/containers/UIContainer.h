#pragma once

#include "ui/containers/UIContainerDelegate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>
#include <vector>

class IconPath;
class ParameterBase;

// The base of every parameter-bound control of the editor: an upper-cased
// title, the bound parameter, an accent colour, a dimmed state, optional short
// side lines, margins, and a right click that asks the editor for the value
// editor. Subclasses add the control itself and place it below the title.
//
// Threads: everything here runs on the message thread. Subclasses that follow
// host values receive them on any thread and hand them over through
// PendingValue, applied in refreshDisplay on the editor's timer.
class UIContainer : public juce::Component
{
public:
    explicit UIContainer (std::string name);
    UIContainer (ParameterBase* parameter, std::string name);
    ~UIContainer() override;

    virtual void setParameter (ParameterBase* newParameter);
    virtual void attachToState (juce::AudioProcessorValueTreeState& state) = 0;
    virtual void setAccentColour (juce::Colour colour);
    virtual void setDimmed (bool shouldBeDimmed);
    virtual void refreshDisplay() {}

    // Recolours the title for the dimmed state and repaints, once per
    // setDimmed; the editor calls it on its timer.
    void applyPendingRepaint();

    // Renames the container; its title follows. JUCE's own component name
    // stays reachable for the framework.
    using juce::Component::setName;
    void setName (std::string newName);
    const std::string& getName() const noexcept { return name; }
    void hideTitle();
    void setMargins (bool left, bool right, bool top, bool bottom);
    void setIcon (std::unique_ptr<IconPath> newIcon);

    float leftMargin() const;
    float rightMargin() const;
    float topMargin() const;
    float bottomMargin() const;
    float titleHeight() const;

    juce::Label& getTitleLabel() noexcept { return *titleLabel; }

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    UIContainerDelegate* delegate = nullptr;
    std::vector<bool> sideLines { false, false };
    bool needsTimerRefresh = false;
    ParameterBase* parameter = nullptr;
    bool dimmed = false;
    bool showLiveValue = true;
    juce::Colour accentColour { 0xff00b8f8 };
    float currentTitleHeight = 24.0f;
    bool showTitle = true;
    bool needsRepaint = false;

protected:
    std::unique_ptr<juce::Label> titleLabel;
    std::string name;
    std::unique_ptr<IconPath> icon;
    juce::Path iconPathCache;
    bool marginLeft = true;
    bool marginRight = true;
    bool marginTop = true;
    bool marginBottom = true;

private:
    // Presses on the children (slider, buttons, views) reach mouseDown too.
    // A separate listener, because a component listening to itself gets
    // every one of its own events twice.
    class ChildPressForwarder;
    std::unique_ptr<ChildPressForwarder> childPresses;

    void paintSideLines (juce::Graphics& g);
    void paintIcon (juce::Graphics& g);
};

// "SequencerAmount" -> "SEQUENCER AMOUNT": a space before every upper-case
// letter but the first, then all upper case.
std::string displayNameFromIdentifier (const std::string& identifier);

// The name as every title shows it: each character upper-cased.
std::string upperCased (std::string text);
