#pragma once

#include "ui/containers/DisplayScale.h"
#include "ui/containers/MutableControlSpec.h"
#include "ui/containers/MutableModeMap.h"
#include "ui/containers/SimpleButtonContainerDelegate.h"
#include "ui/editor/Editor.h"
#include "ui/look/AxisLabel.h"
#include "ui/look/PendingValue.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CurveSequencerContainer;
class MutableContainer;
class PeakMeterContainer;
class RadioContainer;
class SimpleButtonContainer;
class VorlenFXDesign;
class VorlenFXProcessor;
class VorlenSequencerDSPKernel;

// Converts the Fine controls' values in place between the parameter's
// normalised range and hertz: a signed cube, fine near zero and coarse at
// the ends (max 500: 0 -> -500 Hz, 0.5 -> 0 Hz, 0.75 -> 62.5 Hz). min is not
// used.
void signedPowerToDisplay (float min, float max, float* values, uint32_t count);
void signedPowerFromDisplay (float min, float max, float* values, uint32_t count);

// The product's window: the generic editor over the product's design, plus
// the secondary-parameter panel's controls per effect, the effect's accent
// colour, the sequencer's value axis and reference level per effect, the
// flash on the step the sequencer starts playing, the Reset button, and the
// sequencer settings (length, rate, amount, randomness, snap) passed from
// the parameters to the sequencer display.
//
// Threads: parameterChanged runs on whatever thread changed a parameter
// (the audio thread under automation). It neither allocates nor locks: each
// value it hands over is posted to a PendingValue that the timer takes on
// the message thread.
class VorlenFXEditor : public Editor
    , public SimpleButtonContainerDelegate
{
public:
    // Steps per beat by "SequencerStepsPerBeat" index.
    static constexpr std::array<float, 10> rateTable { 0.0625f, 0.125f, 0.25f, 0.5f, 1.0f, 2.0f, 3.0f, 4.0f, 6.0f, 8.0f };

    // The pitch scales' keys in the axis-label map.
    enum GridMode : int32_t
    {
        chromatic = 0,
        major = 1,
        naturalMinor = 2
    };

    explicit VorlenFXEditor (VorlenFXProcessor& processor);
    ~VorlenFXEditor() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback() override;
    void simpleButtonClicked (SimpleButtonContainer* container) override;

    static uint32_t effectColour (const std::string& effectName);
    void applyEffectColour (uint32_t colour);
    void updateSequencerAxis (const std::string& effectName, int32_t gridMode);

    const std::string& getEffectName() const noexcept { return effectName; }
    int32_t getGridMode() const noexcept { return gridMode; }
    const MutableModeMap& getModeMap() const noexcept { return modeMap; }
    const std::map<int, std::vector<AxisLabel>>& getAxisLabelMap() const noexcept { return axisLabelMap; }

    RadioContainer* getEffectSelector() const noexcept { return effectSelector; }
    CurveSequencerContainer* getSequencer() const noexcept { return sequencer; }
    PeakMeterContainer* getOutputMeter() const noexcept { return outputMeter; }
    MutableContainer* getSecondaryPanel() const noexcept { return secondaryPanel; }
    SimpleButtonContainer* getResetButton() const noexcept { return resetButton; }

private:
    // The effect and pitch scale handed over together, so the timer never
    // pairs one change's effect with another's scale.
    struct EffectChoice
    {
        int32_t effectIndex = 0;
        int32_t gridMode = 0;
    };

    // The step whose start was last flashed; the kernel publishes the step
    // it plays.
    struct StepFlash
    {
        const VorlenSequencerDSPKernel* kernel = nullptr;
        CurveSequencerContainer* sequencer = nullptr;
        int32_t lastStep = -1;
        uint32_t lastRun = 0;
    };

    void findContainers();
    void buildModeMap();
    void buildAxisLabelMap();
    void configureContainers();
    void readCurrentValues();
    void flashStartedStep();
    void passPendingValues();
    void showEffect (const EffectChoice& choice);
    VorlenFXDesign& productDesign();

    // Audio-thread helpers: read the tree's atomics only.
    int32_t effectIndexFromTree();
    int32_t gridModeFromTree();

    RadioContainer* effectSelector = nullptr;
    CurveSequencerContainer* sequencer = nullptr;
    PeakMeterContainer* outputMeter = nullptr;
    MutableContainer* secondaryPanel = nullptr;
    SimpleButtonContainer* resetButton = nullptr;

    StepFlash stepFlash;
    // The panel points into these; they live as long as the editor.
    std::vector<std::unique_ptr<DisplayScale>> displayScales;
    std::vector<std::unique_ptr<MutableControlSpec>> controlSpecs;
    MutableModeMap modeMap;

    PendingValue<int32_t> pendingLength;
    PendingValue<float> pendingRate;
    PendingValue<float> pendingAmount;
    PendingValue<float> pendingRandomness;
    PendingValue<bool> pendingSnap;
    PendingValue<EffectChoice> pendingEffect;

    // Message thread only.
    std::string effectName;
    int32_t gridMode = chromatic;
    std::map<int, std::vector<AxisLabel>> axisLabelMap;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VorlenFXEditor)
};
