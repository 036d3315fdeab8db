#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/look/ButtonLookAndFeel.h"
#include "ui/look/HostParameterEdit.h"
#include "ui/look/PendingValue.h"
#include "ui/look/kit/SampleControlViewDelegate.h"
#include "ui/look/kit/SampleView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A sample view bound to eight parameters, by role: reverse, display gain in
// decibels, the three cursor positions in percent, and the loop region's
// mode (0 shaped, 1 rectangular, 2 hidden), switch and shape in percent.
// Host changes arrive on any thread and are applied on the editor's timer;
// cursor drags write the cursor parameters, one undo step and one change
// gesture per drag.
class SampleViewContainer : public UIContainer
    , public SampleControlViewDelegate
    , private juce::AudioProcessorValueTreeState::Listener
{
public:
    enum Role
    {
        reverseRole,
        gainRole,
        firstCursorRole,
        secondCursorRole,
        thirdCursorRole,
        regionModeRole,
        regionSwitchRole,
        regionShapeRole,
        roleCount
    };

    // A host value converted for the view, handed from any thread to the
    // editor's timer.
    struct PendingSampleValue
    {
        int32_t parameterIndex = -1;
        PendingValue<float> value;
    };

    // others holds the eight parameters in role order; missing or null ones
    // bind nothing, and entries past the eighth are ignored.
    SampleViewContainer (ParameterBase* parameter, std::vector<ParameterBase*> others, std::string name);
    ~SampleViewContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void refreshDisplay() override;
    void resized() override;

    void firstCursorMoved (float position) override;
    void secondCursorMoved (float position) override;
    void thirdCursorMoved (float position) override;
    void cursorDragStarted() override;
    void cursorDragEnded() override;

    // Shows the regionSwitch / regionMode / regionShape combination.
    void updateRegion();

    // Reads the file and shows it; a missing or unreadable file empties the
    // view. Message thread.
    bool loadAudioFile (const juce::File& file);

    // A plain host value as the view takes it for the role.
    static float convert (int role, float plainValue);

    SampleView& getSampleView() noexcept { return *sampleView; }
    juce::FileChooser& getFileChooser() noexcept { return *fileChooser; }
    const std::vector<std::unique_ptr<PendingSampleValue>>& getPendingValues() const noexcept { return pendingValues; }

    int32_t regionMode = 0;
    int32_t regionSwitch = 0;
    float regionShape = 0.0f;
    ButtonLookAndFeel buttonLook;

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void detachFromState();
    void apply (int role, float value);
    void applyRoleMember (int role, float value);
    void writeCursor (juce::RangedAudioParameter* host, float position);

    juce::AudioProcessorValueTreeState* tree = nullptr;
    std::unique_ptr<SampleView> sampleView;
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::array<ParameterBase*, roleCount> boundParameters {};
    // The identifiers made once, so the listener compares without
    // allocating on the thread that calls it.
    std::array<juce::String, roleCount> identifiers;
    juce::RangedAudioParameter* firstCursorParameter = nullptr;
    juce::RangedAudioParameter* secondCursorParameter = nullptr;
    juce::RangedAudioParameter* thirdCursorParameter = nullptr;
    std::vector<std::unique_ptr<PendingSampleValue>> pendingValues;
    HostParameterEdit edit;
};
