/*
 * Checks how the processor mirrors its kernel's automatable parameters to a host: order, ranges,
 * defaults, the normalised grid of a mapped parameter, clamping, randomising with undo, and editor
 * queries. Writes arrive through the host's normalised value, through the parameter tree, or
 * through a timer that the message loop must pump. Each result is read back through kernelValue,
 * which serves queued changes before reading a smoother, so every check sees the value as the
 * kernel will.
 */
#include "Eventually.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Index = VorlenSequencerParameterList::Index;

// The kernel's view of a parameter once its pending change is served:
// the plain value times the parameter's scale.
float kernelValue (PluginProcessor& processor, int index)
{
    // Without serving the pending change first, the smoother would still hold the previous value,
    // and every check would read one write behind.
    processor.getKernel().applyPendingParameterChanges();
    return processor.getKernel().getParameterList()->getParameter (index)->smoother.getValue();
}
} // namespace

TEST (HostParameters, MirrorTheAutomatableParametersInCreationOrder)
{
    VorlenFXProcessor processor;
    const auto& automatable = processor.getKernel().getParameterList()->getAutomatable();
    const auto& hostParameters = processor.getParameters();
    // Host parameters are matched to the automatable list by position, so the two counts must
    // agree before indexing.
    ASSERT_EQ (automatable.size(), 43u);
    ASSERT_EQ (hostParameters.size(), 43);

    for (size_t i = 0; i < automatable.size(); ++i)
    {
        const auto& parameter = *automatable[i];
        SCOPED_TRACE (parameter.id);
        auto* host = dynamic_cast<juce::RangedAudioParameter*> (hostParameters[(int) i]);
        ASSERT_NE (host, nullptr);
        EXPECT_EQ (host->getParameterID(), juce::String (parameter.id));
        EXPECT_EQ (host->getName (128), juce::String (parameter.id));
        EXPECT_EQ (host->getVersionHint(), 1);
        EXPECT_EQ (host->getNormalisableRange().start, parameter.minimum);
        EXPECT_EQ (host->getNormalisableRange().end, parameter.maximum);
        // The mapped smoothing's default sits on the normalised grid.
        EXPECT_NEAR (host->convertFrom0to1 (host->getDefaultValue()),
                     parameter.hasMapping() ? 10.016f : parameter.defaultValue,
                     1.0e-4f);

        if (parameter.unit == ParameterUnit::Integer)
            EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (host), nullptr);
        else if (parameter.unit == ParameterUnit::OffOn)
            EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (host), nullptr);
        else
            EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (host), nullptr);
    }
}

TEST (HostParameters, KeepMappedValuesOnTheNormalisedGrid)
{
    VorlenFXProcessor processor;
    const auto& smoothing = *processor.getKernel().getParameterList()->getParameter (Index::SequencerSmoothSize);

    struct Case
    {
        float plain;
        float normalised;
    };

    // x = sqrt ((v - 1) / 999), rounded to thousandths.
    const Case toNormalised[] = { { 1.0f, 0.0f }, { 10.0f, 0.095f }, { 250.0f, 0.499f }, { 1000.0f, 1.0f }, { 5000.0f, 1.0f } };

    // For example, 10 gives sqrt (9 / 999) = 0.0949, rounded to 0.095. 250 gives 0.49925, rounded
    // to 0.499. 5000 lies above the range and lands on 1.
    for (const auto& c : toNormalised)
        EXPECT_FLOAT_EQ (PluginProcessor::toNormalisedLambda (smoothing, 1.0f, 1000.0f, c.plain), c.normalised) << c.plain;

    // The incoming position is put on the grid first: v = 1 + 999 x^2.
    const Case fromNormalised[] = { { 10.016f, 0.095f }, { 10.016f, 0.0949f }, { 10.016f, 0.0951f }, { 1.0f, 0.0f }, { 1000.0f, 1.0f }, { 250.75f, 0.4996f } };

    // Both 0.0949 and 0.0951 round to 0.095 and so give 10.016. 0.4996 rounds to 0.5, which gives
    // 1 + 999 * 0.25 = 250.75.
    for (const auto& c : fromNormalised)
        EXPECT_NEAR (PluginProcessor::fromNormalisedLambda (smoothing, 1.0f, 1000.0f, c.normalised), c.plain, 1.0e-3f) << c.normalised;

    // Every grid point survives a round trip through the plain value.
    for (int step = 0; step <= 1000; ++step)
    {
        // All 1001 points from 0 to 1 in steps of 0.001.
        const auto x = (float) step * 0.001f;
        const auto plain = PluginProcessor::fromNormalisedLambda (smoothing, 1.0f, 1000.0f, x);
        ASSERT_NEAR (PluginProcessor::toNormalisedLambda (smoothing, 1.0f, 1000.0f, plain), x, 1.0e-6f) << step;
    }
}

TEST (HostParameters, EveryChangeReachesTheKernelWithTheDefaultRampLength)
{
    VorlenFXProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    const auto& list = *processor.getKernel().getParameterList();

    for (const auto* parameter : list.getAutomatable())
    {
        SCOPED_TRACE (parameter->id);
        auto& host = hostParameter (processor, parameter->id);
        host.setValueNotifyingHost (0.3f);
        // The position is read back from the host rather than assumed to be 0.3, because an
        // integer, on/off or mapped parameter may move it onto a step or grid point.
        const auto plain = host.convertFrom0to1 (host.getValue());
        // The kernel holds the plain value multiplied by the parameter's scale.
        EXPECT_FLOAT_EQ (kernelValue (processor, parameter->index), plain * parameter->scale);

        if (parameter->smoother.hasRamp())
            EXPECT_EQ (parameter->smoother.ramp->remainingSamples, 959u);
    }
}

TEST (HostParameters, ValuesOutsideARangeArriveClamped)
{
    VorlenFXProcessor processor;
    auto& tree = processor.getParameterTree();

    struct Case
    {
        const char* id;
        int index;
        float requested;
        float kernel;
    };

    // The expected values show the clamps: DryWet to 0 .. 100, SequencerLength to 4 .. 16,
    // SequencerSmoothSize to at most 1000, and EffectType to at least 0.
    const Case cases[] = {
        { "DryWet", Index::DryWet, 250.0f, 100.0f },
        { "DryWet", Index::DryWet, -3.0f, 0.0f },
        { "SequencerLength", Index::SequencerLength, 40.0f, 16.0f },
        { "SequencerLength", Index::SequencerLength, 1.0f, 4.0f },
        { "SequencerSmoothSize", Index::SequencerSmoothSize, 5000.0f, 1000.0f },
        { "EffectType", Index::EffectType, -2.0f, 0.0f },
    };

    // Through the tree, as a preset load or an undo writes values.
    for (const auto& c : cases)
    {
        // Writing 0.5 first makes each requested value a change from whatever the previous case
        // left, so the tree notifies the processor every time.
        tree.getParameterAsValue (c.id) = 0.5f;
        tree.getParameterAsValue (c.id) = c.requested;
        EXPECT_FLOAT_EQ (kernelValue (processor, c.index), c.kernel) << c.id << " " << c.requested;
    }

    // Through the host's normalised value.
    hostParameter (processor, "DryWet").setValueNotifyingHost (1.5f);
    // A normalised 1.5, past the top, arrives as 100, and -0.5 arrives as 0.
    EXPECT_FLOAT_EQ (kernelValue (processor, Index::DryWet), 100.0f);
    hostParameter (processor, "DryWet").setValueNotifyingHost (-0.5f);
    EXPECT_FLOAT_EQ (kernelValue (processor, Index::DryWet), 0.0f);
}

TEST (HostParameters, RandomisingIsOneUndoStepAndLeavesSnapAlone)
{
    VorlenFXProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    setPlainValue (processor, "SequencerSnap", 1.0f);
    // Storing the state and clearing the history leaves the randomise as the only undoable action,
    // so a single undo must restore every value.
    processor.copyState();
    processor.getUndoManager().clearUndoHistory();

    const auto before = normalisedValues (processor);
    processor.randomizeParameters();
    const auto after = normalisedValues (processor);

    int changed = 0;

    for (size_t i = 0; i < before.size(); ++i)
        changed += before[i] != after[i] ? 1 : 0;

    // Most of the 43 parameters must change. The bound leaves room for snap, which is kept, and
    // for a random pick that equals the old value.
    EXPECT_GT (changed, 30);
    EXPECT_EQ (plainValue (processor, "SequencerSnap"), 1.0f);
    // Randomising also leaves a kernel reset pending.
    EXPECT_TRUE (processor.getKernel().resetPending.load());

    for (const auto* parameter : processor.getKernel().getParameterList()->getAutomatable())
    {
        const auto value = plainValue (processor, parameter->id);
        EXPECT_GE (value, parameter->minimum) << parameter->id;
        EXPECT_LE (value, parameter->maximum) << parameter->id;

        if (parameter->unit == ParameterUnit::Integer)
            EXPECT_EQ (value, std::round (value)) << parameter->id;

        // The kernel must already agree with every randomised value, multiplied by its scale.
        EXPECT_FLOAT_EQ (kernelValue (processor, parameter->index), value * parameter->scale) << parameter->id;
    }

    auto& undoManager = processor.getUndoManager();
    ASSERT_TRUE (undoManager.canUndo());
    undoManager.undo();
    // No step remains after one undo, so the randomise was recorded as one transaction. DryWet's
    // kernel value returns to 100 along with the rest.
    EXPECT_EQ (normalisedValues (processor), before);
    EXPECT_FALSE (undoManager.canUndo());
    EXPECT_FLOAT_EQ (kernelValue (processor, Index::DryWet), 100.0f);
}

TEST (HostParameters, AnswerTheEditorsValueQueries)
{
    VorlenFXProcessor processor;
    setPlainValue (processor, "DryWet", 42.0f);

    struct ValueCase
    {
        int index;
        float value;
    };

    // The indices -1 and EntryCount lie outside the list and read as 0 rather than failing.
    const ValueCase values[] = { { Index::DryWet, 42.0f }, { Index::SequencerLength, 16.0f }, { Index::SequencerValueMeter, 0.0f }, { Index::Reset, 0.0f }, { -1, 0.0f }, { Index::EntryCount, 0.0f } };

    for (const auto& c : values)
        EXPECT_FLOAT_EQ (processor.getParameterValue (c.index), c.value) << c.index;

    struct IdCase
    {
        const char* id;
        int index;
        bool matches;
    };

    // An id matches only at its own index. An index past the list, or an empty id, matches
    // nothing.
    const IdCase ids[] = { { "DryWet", Index::DryWet, true }, { "DryWet", Index::Reset, false }, { "Reset", Index::Reset, true }, { "Step01Value", Index::FirstStepValue, true }, { "Step01Value", Index::FirstStepCurve, false }, { "DryWet", 99, false }, { "", -1, false } };

    for (const auto& c : ids)
        EXPECT_EQ (processor.parameterHasId (c.id, c.index), c.matches) << c.id << " " << c.index;

    // An id the kernel does not know changes nothing and does not fail.
    processor.parameterChanged ("NoSuchParameter", 1.0f);
    EXPECT_FLOAT_EQ (kernelValue (processor, Index::DryWet), 42.0f);
}

TEST (HostParameters, TheTimerSendsRequestedValuesToTheHost)
{
    VorlenFXProcessor processor;

    struct GestureCounter final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begun; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ended; }

        int begun = 0, ended = 0;
    } gestures;

    processor.addListener (&gestures);
    // The requests are sent by the timer, not at once, so the test pumps the message loop until
    // both gestures have ended.
    processor.requestHostValue (Index::DryWet, 25.0f);
    processor.requestHostValue (Index::SequencerLength, 5.0f);

    EXPECT_TRUE (pumpUntil ([&]
                            { return gestures.ended == 2; }))
        << "the timer ended " << gestures.ended << " of the two requests' gestures";
    // The remaining messages are drained so that both writes have landed before the values are
    // read back.
    pumpPending();
    processor.removeListener (&gestures);

    EXPECT_FLOAT_EQ (plainValue (processor, "DryWet"), 25.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "SequencerLength"), 5.0f);
    // Each request produces exactly one gesture begin and one gesture end.
    EXPECT_EQ (gestures.begun, 2);
    EXPECT_EQ (gestures.ended, 2);
}
