/*
 * Runs the product's editor on top of the shared Editor: it finds the typed containers, gives the
 * secondary panel its per-effect controls and the sequencer its axis labels, and keeps both in
 * step with the chosen effect. Parameter changes may arrive on any thread, so parameterChanged
 * only posts values into pending slots; each timer tick takes them and applies them to the
 * containers, after flashing the step the DSP kernel has reached. The effect index and the pitch
 * grid mode travel together as one EffectChoice, from which showEffect sets the colours and the
 * sequencer axis. The constructor completes every field before startListening, and the destructor
 * stops updates before any field is released.
 */
#include "VorlenFXEditor.h"

#include "ui/containers/CurveSequencerContainer.h"
#include "ui/containers/MutableContainer.h"
#include "ui/containers/PeakMeterContainer.h"
#include "ui/containers/RadioContainer.h"
#include "ui/containers/SimpleButtonContainer.h"
#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/look/CurveSequencerGrid.h"
#include "ui/look/CurveSequencerStep.h"
#include "ui/look/HostParameterEdit.h"

#include "VorlenFXDesign.h"
#include "VorlenFXProcessor.h"
#include "VorlenSequencerDSPKernel.h"
#include "VorlenSequencerParameterList.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

using List = VorlenSequencerParameterList;

namespace
{
// The effect families' base colours; effectColour derives the shades between and below them.
const juce::Colour blue { 0xff00b8f8 };
const juce::Colour yellow { 0xffffcc00 };
const juce::Colour orange { 0xffffa600 };
const juce::Colour red { 0xffff6759 };
const juce::Colour green { 0xff54bd61 };

// Each of red, green and blue multiplied and truncated; alpha kept.
juce::Colour scaled (juce::Colour colour, float factor)
{
    // For High Pass: blue's green 184 x 0.8333333 = 153.3 becomes 153, its blue 248 becomes 206.
    const auto channel = [factor] (uint8_t value)
    { return static_cast<uint8_t> (static_cast<float> (value) * factor); };
    return juce::Colour (channel (colour.getRed()), channel (colour.getGreen()), channel (colour.getBlue()), colour.getAlpha());
}

// round (value) as an index into a table of count entries, or -1 when the
// value names no entry.
int32_t tableIndex (float value, size_t count)
{
    // NaN and infinities name nothing. With count 11: 2.4 gives 2, 10.6 rounds to 11 and gives -1,
    // and -0.4 rounds to -0, which compares equal to 0 and gives 0.
    if (! std::isfinite (value))
        return -1;
    const auto index = std::round (value);
    return index >= 0.0f && index < static_cast<float> (count) ? static_cast<int32_t> (index) : -1;
}

int32_t gridModeOf (float secondaryTwo)
{
    // Twice the value, rounded and held to -1..3; a non-finite value gives 0. So 0.5 gives 1, 0.74
    // gives round (1.48) = 1, and 1.0 gives 2.
    const auto mode = std::isfinite (secondaryTwo) ? std::round (2.0f * secondaryTwo) : 0.0f;
    return static_cast<int32_t> (std::clamp (mode, -1.0f, 3.0f));
}

// At 4 steps per beat a flash lasts 3 ticks; at 16 it would be 0.75, raised to 1. Zero, negative
// and NaN rates give 1.
float flashTicks (float stepsPerBeat)
{
    // One beat lasts twelve ticks at most, and a flash at least one.
    return stepsPerBeat > 0.0f ? std::max (12.0f / stepsPerBeat, 1.0f) : 1.0f;
}

// The pitch scales' lines, semitones top to bottom; only +12, 0 and -12
// carry a text.
std::vector<AxisLabel> pitchLabels (const std::vector<int>& semitones)
{
    std::vector<AxisLabel> labels;
    for (auto semitone : semitones)
    {
        // +12 maps to position 1, 0 to 0.5 and -12 to 0, so semitone 7 sits at 19/24, about 0.79.
        const auto position = static_cast<float> (semitone + 12) / 24.0f;
        juce::String text;
        if (semitone == 12)
            text = "+12 st";
        else if (semitone == 0)
            text = "0 st";
        else if (semitone == -12)
            text = "-12 st";
        labels.emplace_back (position, text, semitone == 12 ? 1 : 0, semitone == 0 ? 0.8f : 0.4f);
    }
    return labels;
}

std::vector<AxisLabel> evenLabels (int count, const juce::String& suffix, float scale)
{
    std::vector<AxisLabel> labels;
    // count + 1 labels spread evenly from 0 to 1: count 4 gives 0, 0.25, 0.5, 0.75 and 1. Their
    // text comes from AxisLabel::fromPosition with the suffix and scale.
    for (int k = 0; k <= count; ++k)
        labels.push_back (AxisLabel::fromPosition (static_cast<float> (k) / static_cast<float> (count), suffix, scale, false));
    return labels;
}

std::vector<AxisLabel> frequencyLabels()
{
    // Fixed positions, from 1 for 20kHz down to 0 for 20Hz.
    return { { 1.0f, "20kHz", 0, 0.4f },
             { 0.8974359f, "10kHz", 0, 0.4f },
             { 0.5641026f, "1kHz", 0, 0.4f },
             { 0.23333333f, "100Hz", 0, 0.4f },
             { 0.0f, "20Hz", 0, 0.4f } };
}

// What the sequencer shows for one effect: its axis labels and the two levels handed to
// setReferenceLevels, grid level first.
struct AxisChoice
{
    std::vector<AxisLabel> labels;
    float gridLevel;
    float stepLevel;
};
} // namespace

void signedPowerToDisplay (float, float max, float* values, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const auto centred = 2.0f * values[i] - 1.0f;
        values[i] = max * centred * centred * centred;
    }
}

void signedPowerFromDisplay (float, float max, float* values, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const auto u = values[i] / max;
        if (! std::isfinite (u))
        {
            // No range to map into (max 0) or no number: the centre.
            values[i] = 0.5f;
            continue;
        }
        // For zero and positive values up to FLT_MIN, u itself serves as the sign, making the
        // product 0 or vanishingly small, so they land on the centre 0.5; -0 does the same.
        const auto sign = u > FLT_MIN ? 1.0f : (u < 0.0f ? -1.0f : u);
        values[i] = (sign * std::cbrt (std::abs (u)) + 1.0f) * 0.5f;
    }
}

// findContainers reads the containers held by the base Editor, and configureContainers hands the
// panel modeMap, so both maps are built before it runs.
VorlenFXEditor::VorlenFXEditor (VorlenFXProcessor& processorToEdit)
    : Editor (processorToEdit, std::make_unique<VorlenFXDesign>(), std::make_unique<ContainerBuilder>(), Listening::deferred)
{
    findContainers();
    buildModeMap();
    buildAxisLabelMap();

    // A kernel of another type leaves this null, which turns step flashing off. lastRun starts at
    // the current count of transport starts, so a run already going when the editor opens is not
    // taken for a new one.
    stepFlash.kernel = dynamic_cast<const VorlenSequencerDSPKernel*> (&processorToEdit.getKernel());
    stepFlash.sequencer = sequencer;
    if (stepFlash.kernel != nullptr)
        stepFlash.lastRun = stepFlash.kernel->getTransportStarts();

    configureContainers();
    readCurrentValues();
    applyEffectColour (effectColour (effectName));
    updateSequencerAxis (effectName, gridMode);
    // What the refresh ticks otherwise take in first (the length, the beat
    // groups' colours, the curves from step to step), so that the first
    // paint already shows this instance.
    passPendingValues();
    refreshContainers();

    if (resetButton != nullptr)
        resetButton->clickDelegate = this;

    // Every field parameterChanged writes exists from here on.
    startListening();
}

VorlenFXEditor::~VorlenFXEditor()
{
    // Before any of the fields below goes: no tick and no parameter change
    // may reach them while they are released.
    stopUpdates();
}

VorlenFXDesign& VorlenFXEditor::productDesign()
{
    // The static_cast holds because the constructor hands the base a VorlenFXDesign.
    return static_cast<VorlenFXDesign&> (getDesign());
}

void VorlenFXEditor::findContainers()
{
    // Each pointer is null when the parameter has no container or one of another type; every use
    // below checks for null.
    effectSelector = dynamic_cast<RadioContainer*> (getContainer (List::EffectType));
    sequencer = dynamic_cast<CurveSequencerContainer*> (getContainer (List::FirstStepValue));
    outputMeter = dynamic_cast<PeakMeterContainer*> (getContainer (List::SequencerValueMeter));
    secondaryPanel = dynamic_cast<MutableContainer*> (getContainer (List::SecondaryParameterOne));
    resetButton = dynamic_cast<SimpleButtonContainer*> (getContainer (List::Reset));
}

void VorlenFXEditor::buildModeMap()
{
    // The scales and specs live in owning vectors, and modeMap keeps raw pointers to them. Those
    // stay valid as the vectors grow, because each object sits behind its own unique_ptr.
    const auto scale = [this] (float defaultValue, float min, float max, const char* suffix, DisplayCallback to, DisplayCallback from, int32_t dimIndex)
    {
        displayScales.push_back (std::make_unique<DisplayScale> (defaultValue, min, max, juce::String (suffix), to, from, dimIndex));
        return displayScales.back().get();
    };
    const auto control = [this] (int32_t kind, int32_t weight, const char* title, const DisplayScale* displayScale)
    {
        controlSpecs.push_back (std::make_unique<MutableControlSpec> (kind, weight, title, displayScale));
        return controlSpecs.back().get();
    };

    // Volume and Pan have no secondary controls. The keys must match the names in effectName,
    // which setMode receives.
    modeMap["Volume"] = {};
    modeMap["Pan"] = {};
    // The loop makes a separate spec and scale for each filter.
    for (const auto* filter : { "Low Pass", "High Pass", "Band Pass" })
        modeMap[filter] = { control (mutableSlider, 1, "Resonance", scale (0.5f, -12.0f, 12.0f, "dB", nullptr, nullptr, -1)) };
    for (const auto* shifter : { "Frequency Shifter", "Ring Modulator" })
        modeMap[shifter] = { control (mutableSlider, 3, "Fine", scale (0.5f, -500.0f, 500.0f, "Hz", signedPowerToDisplay, signedPowerFromDisplay, -1)),
                             control (mutableOnOffButton, 1, "Stereo", scale (1.0f, 0.0f, 1.0f, "", nullptr, nullptr, -1)) };
    modeMap["Pitch"] = { control (mutableSlider, 2, "Grain Size", scale (0.5f, 15.0f, 200.0f, "ms", nullptr, nullptr, -1)),
                         control (mutableRadioButtons, 1, "Grid", scale (0.5f, 0.0f, 2.0f, "", nullptr, nullptr, -1)) };
    // With Ping Pong off the Stereo knob (third control) has nothing to do.
    modeMap["Delay"] = { control (mutableKnob, 1, "Feedback", scale (0.0f, 0.0f, 1.0f, "", nullptr, nullptr, -1)),
                         control (mutableOnOffButton, 1, "Ping Pong", scale (0.0f, 0.0f, 1.0f, "", nullptr, nullptr, 2)),
                         control (mutableKnob, 1, "Stereo", scale (0.5f, -1.0f, 1.0f, "", nullptr, nullptr, -1)) };
    modeMap["Warmth"] = { control (mutableSlider, 1, "Drive", scale (0.0f, 0.0f, 1.0f, "", nullptr, nullptr, -1)) };
    modeMap["Crusher"] = { control (mutableSlider, 1, "Depth", scale (1.0f, 1.0f, 16.0f, "", nullptr, nullptr, -1)) };
}

void VorlenFXEditor::buildAxisLabelMap()
{
    std::vector<int> chromaticSteps;
    for (int semitone = 12; semitone >= -12; --semitone)
        chromaticSteps.push_back (semitone);

    // 25 lines for chromatic, every semitone from +12 to -12, and 15 each for major and natural
    // minor; a grid mode without an entry gets no labels in updateSequencerAxis.
    axisLabelMap[chromatic] = pitchLabels (chromaticSteps);
    axisLabelMap[major] = pitchLabels ({ 12, 11, 9, 7, 5, 4, 2, 0, -1, -3, -5, -7, -8, -10, -12 });
    axisLabelMap[naturalMinor] = pitchLabels ({ 12, 10, 8, 7, 5, 3, 2, 0, -2, -4, -5, -7, -9, -10, -12 });
}

void VorlenFXEditor::configureContainers()
{
    if (secondaryPanel != nullptr)
        secondaryPanel->modeMap = &modeMap;

    if (effectSelector != nullptr)
    {
        // resized is called so that the buttons are laid out in a row at once.
        effectSelector->horizontal = true;
        effectSelector->resized();
        effectSelector->hideTitle();

        std::vector<uint32_t> colours;
        // One colour per effect in effectTypeNames order, so button i takes effect i's colour; a
        // name without a colour gets blue.
        for (const auto& name : effectTypeNames)
            colours.push_back (effectColour (name));
        effectSelector->setButtonColours (colours);
    }

    if (outputMeter != nullptr)
    {
        // One narrow bar standing on the bottom: the engine publishes
        // 1 - output, so its length is the sequencer's output.
        auto& view = outputMeter->getView();
        view.twoChannels = false;
        view.bipolar = false;
        view.scaled = false;
        view.inverted = true;
    }

    if (resetButton != nullptr)
        resetButton->setMargins (true, true, false, true);
}

int32_t VorlenFXEditor::effectIndexFromTree()
{
    // The effect index as the tree holds it now, or -1 when the value names no effect.
    return tableIndex (getPluginProcessor().getParameterValue (List::EffectType), effectTypeNames.size());
}

int32_t VorlenFXEditor::gridModeFromTree()
{
    return gridModeOf (getPluginProcessor().getParameterValue (List::SecondaryParameterTwo));
}

void VorlenFXEditor::readCurrentValues()
{
    auto& plugin = getPluginProcessor();
    // Seeds every pending slot from the tree, so the first passPendingValues starts from this
    // instance's values. A rate outside rateTable falls back to 1 step per beat, and amount and
    // randomness arrive in percent and are posted as fractions, so 50 becomes 0.5.
    pendingLength.post (static_cast<int32_t> (std::lround (plugin.getParameterValue (List::SequencerLength))));
    const auto rate = tableIndex (plugin.getParameterValue (List::SequencerStepsPerBeat), rateTable.size());
    pendingRate.post (rate >= 0 ? rateTable[static_cast<size_t> (rate)] : 1.0f);
    pendingAmount.post (plugin.getParameterValue (List::SequencerAmount) / 100.0f);
    pendingRandomness.post (plugin.getParameterValue (List::SequencerRandomness) / 100.0f);
    pendingSnap.post (plugin.getParameterValue (List::SequencerSnap) != 0.0f);

    const auto index = effectIndexFromTree();
    // An invalid index leaves the name empty: the colour falls back to blue, and
    // updateSequencerAxis finds no axis for it.
    effectName = index >= 0 && static_cast<size_t> (index) < effectTypeNames.size() ? effectTypeNames[static_cast<size_t> (index)] : std::string();
    gridMode = gridModeFromTree();
    // The first tick passes every value on, the effect's look included.
    pendingEffect.post ({ index, gridMode });
}

void VorlenFXEditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    Editor::parameterChanged (parameterID, newValue);

    // Any thread: the processor's identifier table and the tree's atomics
    // are read, the pending values written, nothing allocated or locked.
    const auto& plugin = getPluginProcessor();
    const auto is = [&plugin, &parameterID] (int index)
    { return plugin.parameterHasId (parameterID, index); };

    // Each branch posts to one slot. An effect type change is paired with the grid mode now in the
    // tree, and a SecondaryParameterTwo change with the effect index now in the tree, so an
    // EffectChoice always carries both.
    if (is (List::SequencerLength))
    {
        // Non-finite lengths are dropped; others are rounded and held to 1..16, so 0.4 gives 1 and
        // 20 gives 16.
        if (std::isfinite (newValue))
            pendingLength.post (static_cast<int32_t> (std::clamp (std::round (newValue), 1.0f, 16.0f)));
    }
    else if (is (List::SequencerStepsPerBeat))
    {
        // A rate outside the table is dropped, and the rate shown stays.
        if (const auto rate = tableIndex (newValue, rateTable.size()); rate >= 0)
            pendingRate.post (rateTable[static_cast<size_t> (rate)]);
    }
    else if (is (List::SequencerAmount))
        pendingAmount.post (newValue / 100.0f);
    else if (is (List::SequencerRandomness))
        pendingRandomness.post (newValue / 100.0f);
    else if (is (List::SequencerSnap))
        pendingSnap.post (newValue != 0.0f);
    else if (is (List::EffectType))
        pendingEffect.post ({ tableIndex (newValue, effectTypeNames.size()), gridModeFromTree() });
    else if (is (List::SecondaryParameterTwo))
        pendingEffect.post ({ effectIndexFromTree(), gridModeOf (newValue) });
}

void VorlenFXEditor::timerCallback()
{
    Editor::timerCallback();

    flashStartedStep();
    passPendingValues();

    if (secondaryPanel != nullptr && ! secondaryPanel->needsTimerRefresh)
        secondaryPanel->refreshDisplay();
}

// Does nothing unless both the sequencer kernel and the sequencer container were found.
void VorlenFXEditor::flashStartedStep()
{
    if (stepFlash.kernel == nullptr || stepFlash.sequencer == nullptr)
        return;

    // A new run of the transport starts over: its first step flashes even
    // when it is the step the last run stopped on.
    const auto run = stepFlash.kernel->getTransportStarts();
    if (run != stepFlash.lastRun)
    {
        stepFlash.lastRun = run;
        stepFlash.lastStep = -1;
    }

    // A step below 0 means none is playing. lastStep follows every reading, -1 included, so
    // readings 3, 3, 3 flash once, while 3, -1, 3 flash twice.
    const auto step = stepFlash.kernel->getCurrentStep();
    if (step >= 0 && step != stepFlash.lastStep)
        stepFlash.sequencer->startFlash (step, flashTicks (stepFlash.sequencer->stepsPerBeat));
    stepFlash.lastStep = step;
}

void VorlenFXEditor::passPendingValues()
{
    // Each value is taken (its flag cleared) before it is applied, so one
    // that arrives meanwhile is applied on the next tick.
    if (sequencer != nullptr)
    {
        auto& grid = sequencer->getGrid();

        if (int32_t length = 0; pendingLength.take (length))
            sequencer->setStepCount (length);

        if (float rate = 0.0f; pendingRate.take (rate))
        {
            sequencer->stepsPerBeat = rate;
            // The steps are recoloured because their beat groups' colours follow the rate.
            sequencer->recolourSteps();
            sequencer->repaint();
        }

        if (float amount = 0.0f; pendingAmount.take (amount))
        {
            grid.scale = amount;
            grid.repaint();
        }

        if (float randomness = 0.0f; pendingRandomness.take (randomness))
        {
            // Randomness reaches every step the sequencer holds, each repainted.
            for (int32_t i = 0; i < sequencer->getNumSteps(); ++i)
            {
                auto& step = sequencer->getStep (i);
                step.spread = randomness;
                step.repaint();
            }
        }

        if (bool snap = false; pendingSnap.take (snap))
            grid.snap = snap;
    }

    // The effect slot is applied even without a sequencer, since updateSequencerAxis switches the
    // panel before it checks for one.
    if (EffectChoice choice; pendingEffect.take (choice))
        showEffect (choice);
}

void VorlenFXEditor::showEffect (const EffectChoice& choice)
{
    // An index outside the effects keeps the effect shown.
    if (choice.effectIndex >= 0 && static_cast<size_t> (choice.effectIndex) < effectTypeNames.size())
        effectName = effectTypeNames[static_cast<size_t> (choice.effectIndex)];
    // The grid mode is taken even when the index is invalid, so a pitch grid change still reaches
    // the axis of the effect already shown.
    gridMode = choice.gridMode;

    applyEffectColour (effectColour (effectName));
    updateSequencerAxis (effectName, gridMode);
}

uint32_t VorlenFXEditor::effectColour (const std::string& name)
{
    // Built on the first call only; function-local statics are initialised thread-safely. Unknown
    // names, the empty one included, get blue. Band Pass turns green 184 into 131 and blue 248
    // into 177; Pan lies halfway from yellow to orange, and the two shifters 20% and 40% of the
    // way from orange to red.
    static const std::map<std::string, juce::Colour> colours {
        { "Low Pass", blue },
        { "High Pass", scaled (blue, 0.8333333f) },
        { "Band Pass", scaled (blue, 0.71428573f) },
        { "Volume", yellow },
        { "Pan", yellow.interpolatedWith (orange, 0.5f) },
        { "Pitch", orange },
        { "Frequency Shifter", orange.interpolatedWith (red, 0.2f) },
        { "Ring Modulator", orange.interpolatedWith (red, 0.4f) },
        { "Warmth", red },
        { "Crusher", scaled (red, 0.9090909f) },
        { "Delay", green },
    };
    const auto found = colours.find (name);
    return (found != colours.end() ? found->second : blue).getARGB();
}

void VorlenFXEditor::applyEffectColour (uint32_t colour)
{
    // The panel takes the same accent as the sequencer section.
    if (secondaryPanel != nullptr)
        secondaryPanel->setAccentColour (juce::Colour (colour));
    // The effect selector keeps its per-button colours.
    productDesign().setSectionColour (colour, { List::EffectType });
}

void VorlenFXEditor::updateSequencerAxis (const std::string& name, int32_t mode)
{
    // The panel switches before the null check, so it follows the effect even without a sequencer.
    if (secondaryPanel != nullptr)
        secondaryPanel->setMode (name);
    if (sequencer == nullptr)
        return;

    // The labels for the current pitch grid mode; a mode without an entry gives an empty list.
    const auto pitchScale = [this, mode]
    {
        const auto found = axisLabelMap.find (mode);
        return found != axisLabelMap.end() ? found->second : std::vector<AxisLabel>();
    };

    // Rebuilt on every call. The Pitch entry captures pitchScale by reference, which holds because
    // the chosen entry runs before this function returns. The levels differ by effect, for example
    // Low Pass 1 and 0, High Pass 0 and 1, Band Pass 0.5 for both.
    const std::map<std::string, std::function<AxisChoice()>> choices {
        { "Low Pass", []
          { return AxisChoice { frequencyLabels(), 1.0f, 0.0f }; } },
        { "High Pass", []
          { return AxisChoice { frequencyLabels(), 0.0f, 1.0f }; } },
        { "Band Pass", []
          { return AxisChoice { frequencyLabels(), 0.5f, 0.5f }; } },
        { "Volume", []
          { return AxisChoice { evenLabels (4, "", 1.0f), 1.0f, 0.0f }; } },
        { "Pan", []
          { return AxisChoice { { { 1.0f, "100%L", 1, 0.4f }, { 0.75f, "50%L", 0, 0.4f }, { 0.5f, "C", 0, 0.8f }, { 0.25f, "50%R", 0, 0.4f }, { 0.0f, "100%R", 0, 0.4f } }, 0.5f, 0.5f }; } },
        { "Pitch", [&pitchScale]
          { return AxisChoice { pitchScale(), 0.5f, 0.5f }; } },
        { "Frequency Shifter", []
          { return AxisChoice { { { 1.0f, "1kHz", 1, 0.4f }, { 0.75f, "250Hz", 0, 0.4f }, { 0.5f, "0Hz", 0, 0.4f }, { 0.25f, "-250Hz", 0, 0.4f }, { 0.0f, "-1kHz", 0, 0.4f } }, 0.5f, 0.5f }; } },
        { "Ring Modulator", []
          { return AxisChoice { { { 1.0f, "10kHz", 1, 0.4f }, { 0.46f, "1kHz", 0, 0.4f }, { 0.21f, "100Hz", 0, 0.4f }, { 0.0f, "1Hz", 0, 0.4f } }, 0.0f, 0.0f }; } },
        { "Warmth", []
          { return AxisChoice { evenLabels (4, "", 1.0f), 0.0f, 0.0f }; } },
        { "Crusher", []
          { return AxisChoice { evenLabels (4, "%", 100.0f), 1.0f, 0.0f }; } },
        { "Delay", []
          { return AxisChoice { evenLabels (5, "ms", 50.0f), 0.0f, 0.0f }; } },
    };

    const auto found = choices.find (name);
    // An unknown or empty name leaves the axis labels and levels as they were.
    if (found == choices.end())
        return;

    auto choice = found->second();
    sequencer->setAxisLabels (std::move (choice.labels));
    sequencer->setReferenceLevels (choice.gridLevel, choice.stepLevel);
}

void VorlenFXEditor::simpleButtonClicked (SimpleButtonContainer*)
{
    if (sequencer == nullptr)
        return;

    // Every step, also those beyond the current length, as one undo step with
    // one gesture per step value.
    const auto level = sequencer->getGrid().referenceLevel;
    // A step without a host parameter still takes the level on screen and is marked dirty, but
    // nothing reaches the host for it.
    HostParameterEdit edit (&getPluginProcessor().getParameterTree());
    edit.begin();
    for (int32_t i = 0; i < sequencer->getNumSteps(); ++i)
    {
        auto& step = sequencer->getStep (i);
        step.value = level;
        step.dirty = true;
        if (step.valueHostParameter != nullptr)
            edit.write (step.valueHostParameter, step.plainValueOf (level));
    }
    edit.end();
}
