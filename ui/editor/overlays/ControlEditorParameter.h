#pragma once

#include "ui/containers/ControlEditorRequest.h"
#include "ui/editor/overlays/ControlEditorParameterDelegate.h"
#include "ui/look/HostParameterEdit.h"
#include "ui/look/PresetButtonLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

class Parameter;

// One row of the value editor: the control's name, its value as the user
// sees it (typed over to set an exact value), the unit, OK and "Set to
// default value". Message thread only.
class ControlEditorParameter : public juce::Component
{
public:
    using BoundRequest = std::pair<juce::RangedAudioParameter*, ControlEditorRequest>;

    ControlEditorParameter();
    ~ControlEditorParameter() override;

    // Edits write through this tree's undo manager; without one a typed
    // value still reaches the host, as one change gesture.
    void setParameterTree (juce::AudioProcessorValueTreeState* tree) noexcept { edit.setState (tree); }

    void setRequest (const BoundRequest& request);

    // Writes the typed value. Text that is not a number is refused: nothing
    // is written, the row stays open and says so.
    void applyText();
    void resetToDefault();

    static std::string unitText (const Parameter* parameter);

    // The typed text as a value in host units, or nothing when the text is
    // not a number.
    std::optional<float> typedHostValue() const;

    void resized() override;

    juce::TextEditor& getValueEditor() noexcept { return *valueEditor; }
    juce::Label& getNameLabel() noexcept { return *nameLabel; }
    juce::Label& getUnitLabel() noexcept { return *unitLabel; }
    juce::TextButton& getOkButton() noexcept { return *okButton; }
    juce::TextButton& getDefaultButton() noexcept { return *defaultButton; }

    ControlEditorParameterDelegate* delegate = nullptr;

private:
    bool showsPeriod() const;
    float displayFromHost (float value) const;
    float hostFromDisplay (float value) const;
    void write (float plainValue);
    void showRefusal();
    void applyFonts();

    juce::RangedAudioParameter* hostParameter = nullptr;
    Parameter* parameter = nullptr;
    // The request's display units, when it has them; its conversions are the
    // ones every control uses.
    std::optional<ControlEditorRequest> displayScale;

    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::TextEditor> valueEditor;
    std::unique_ptr<juce::Label> unitLabel;
    std::unique_ptr<juce::TextButton> okButton;
    std::unique_ptr<juce::TextButton> defaultButton;
    PresetButtonLookAndFeel lookAndFeel;
    HostParameterEdit edit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlEditorParameter)
};
