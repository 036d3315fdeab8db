/*
 * Tests drive the plugin processor through prepareToPlay and processBlock and check what reaches
 * its kernel. They cover the ramp, rate and channel settings set at prepare time, how a block is
 * cut into kernel calls at notes and at a 4096-sample limit, when audio and transport are left
 * alone, and how the play head's report is copied. RecordingProcessor and its recorder() collect
 * each process and MIDI call, and the helpers below turn those calls into pairs that can be
 * compared. The remaining tests cover how the processor describes itself to the host, which bus
 * layouts it accepts, and creating and deleting the editor.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// One kernel process call reduced to its length and its offset within the block, so all of a
// block's calls can be compared as one vector.
struct Piece
{
    uint64_t numSamples;
    int64_t startOffset;

    // This equality and the stream operator below let EXPECT_EQ compare vectors of pieces and
    // print a mismatch as, for example, 1904@4096.
    bool operator== (const Piece& other) const { return numSamples == other.numSamples && startOffset == other.startOffset; }
};

std::ostream& operator<< (std::ostream& out, const Piece& piece)
{
    return out << piece.numSamples << "@" << piece.startOffset;
}

// Copies the recorder's process calls in the order they were made; callers clear processCalls
// between blocks so that each result covers one block.
std::vector<Piece> pieces (const RecordingKernel& kernel)
{
    std::vector<Piece> result;

    for (const auto& call : kernel.processCalls)
        result.push_back ({ call.numSamples, call.startOffset });

    return result;
}

// Hands the processor whatever position the test stores; an empty Optional stands for a host that
// reports no position at all.
class StubPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return position; }

    juce::Optional<PositionInfo> position;
};
} // namespace

TEST (PluginProcessor, DerivesTheKernelSettingsFromTheSampleRate)
{
    struct Case
    {
        double sampleRate;
        uint64_t rampSamples;
    };

    // 20 ms in samples, as the single-precision 0.02 times the rate, rounded
    // down: 22050 * 0.0199999995 is just below 441.
    const Case cases[] = { { 22050.0, 440 }, { 44100.0, 881 }, { 48000.0, 959 }, { 96000.0, 1919 } };

    // One processor is prepared again at each rate, so each check also shows that a later prepare
    // replaces the settings of the one before.
    VorlenFXProcessor processor;
    auto& kernel = processor.getKernel();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        processor.prepareToPlay (c.sampleRate, 512);
        // Both the kernel's atomic value and the copy in its parameter list are checked, since
        // both must carry the ramp length.
        EXPECT_EQ (kernel.rampSamples.load(), c.rampSamples);
        EXPECT_EQ (kernel.getParameterList()->rampSamples, c.rampSamples);
        EXPECT_EQ (kernel.sampleRate, c.sampleRate);
        // At 48000 Hz the Nyquist value is 24000 and its inverse is 2 / 48000, about 4.17e-5; the
        // inverse is compared within float tolerance.
        EXPECT_EQ (kernel.nyquist, (float) c.sampleRate * 0.5f);
        EXPECT_FLOAT_EQ (kernel.inverseNyquist, 2.0f / (float) c.sampleRate);
        // With the default layout the kernel gets two channels, until the mono layout below is
        // applied.
        EXPECT_EQ (kernel.channels, 2);
    }

    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // A true result means the mono pair is accepted, as in the layout test further down; the
    // prepare that follows must then give the kernel one channel.
    ASSERT_TRUE (processor.setBusesLayout (mono));
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (kernel.channels, 1);
}

TEST (PluginProcessor, CutsBlocksIntoKernelPiecesOfAtMost4096Samples)
{
    struct Case
    {
        int blockSize;
        std::vector<Piece> pieces;
    };

    // Blocks of up to 4096 samples go through in one call, and longer ones are cut into
    // 4096-sample pieces with the remainder last. For example, 9000 = 4096 + 4096 + 808, at
    // offsets 0, 4096 and 8192.
    const Case cases[] = {
        { 1, { { 1, 0 } } },
        { 512, { { 512, 0 } } },
        { 4096, { { 4096, 0 } } },
        { 4097, { { 4096, 0 }, { 1, 4096 } } },
        { 6000, { { 4096, 0 }, { 1904, 4096 } } },
        { 9000, { { 4096, 0 }, { 4096, 4096 }, { 808, 8192 } } },
    };

    RecordingProcessor processor;
    // Prepared with the largest block size used below, 9000 samples.
    processor.prepareToPlay (48000.0, 9000);
    auto& kernel = processor.recorder();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.blockSize);
        // The recorder keeps calls across blocks, so it is emptied before each one.
        kernel.processCalls.clear();
        juce::AudioBuffer<float> buffer (2, c.blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        EXPECT_EQ (pieces (kernel), c.pieces);

        // Every piece sees the channels from the block's first sample: the
        // kernel adds the piece's offset itself.
        for (const auto& call : kernel.processCalls)
        {
            EXPECT_EQ (call.bus, 0);

            for (int channel = 0; channel < 2; ++channel)
            {
                EXPECT_EQ (call.input[channel], buffer.getReadPointer (channel));
                EXPECT_EQ (call.output[channel], buffer.getWritePointer (channel));
            }
        }
    }
}

TEST (PluginProcessor, StartsAKernelPieceAtEveryNoteAndPassesNoMidiOn)
{
    RecordingProcessor processor;
    processor.prepareToPlay (48000.0, 6000);
    auto& kernel = processor.recorder();

    juce::MidiBuffer midi;
    // The controller at sample 50 reaches the kernel but does not start a piece; the two note-ons
    // share sample 100 and start only one piece between them.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 50);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 100);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 100);
    juce::AudioBuffer<float> buffer (2, 6000);
    buffer.clear();
    processor.processBlock (buffer, midi);

    // Cutting at the notes gives 100@0. The remaining 5900 samples from sample 100 are then cut at
    // the 4096 limit, giving 4096@100 and 1804@4196.
    EXPECT_EQ (pieces (kernel), (std::vector<Piece> { { 100, 0 }, { 4096, 100 }, { 1804, 4196 } }));
    // All three events reach the kernel in order, the controller first with status 0xb0.
    ASSERT_EQ (kernel.midiCalls.size(), 3u);
    EXPECT_EQ (kernel.midiCalls[0].samplePosition, 50);
    EXPECT_EQ (kernel.midiCalls[0].status, 0xb0);
    EXPECT_EQ (kernel.midiCalls[1].samplePosition, 100);
    EXPECT_EQ (kernel.midiCalls[2].samplePosition, 100);
    // The processor empties the MIDI buffer, so nothing is passed on to the host.
    EXPECT_TRUE (midi.isEmpty());
}

TEST (PluginProcessor, LeavesAudioAloneWhenTheKernelCannotProcessIt)
{
    struct Case
    {
        const char* what;
        bool prepare;
        int channels;
        int samples;
    };

    // In every case the 0.25 samples must stay as they are, no kernel call may be made and the
    // transport must not change.
    const Case cases[] = {
        { "an empty block", true, 2, 0 },
        { "a block before the first prepare", false, 2, 256 },
        { "fewer channels than prepared for", true, 1, 256 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh processor for each case, so the unprepared case has really never been prepared.
        RecordingProcessor processor;

        if (c.prepare)
            processor.prepareToPlay (48000.0, 512);

        auto& kernel = processor.recorder();
        // A tempo the play head does not report: if the play head were read, its 140 would replace
        // this value.
        kernel.transport.tempo = 99.0;
        StubPlayHead playHead;
        playHead.position = juce::AudioPlayHead::PositionInfo();
        playHead.position->setBpm (140.0);
        processor.setPlayHead (&playHead);

        // With one channel, the block has fewer channels than the two the default stereo layout
        // prepares for.
        juce::AudioBuffer<float> buffer (c.channels, c.samples);

        for (int channel = 0; channel < c.channels; ++channel)
            for (int i = 0; i < c.samples; ++i)
                buffer.setSample (channel, i, 0.25f);

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        EXPECT_TRUE (kernel.processCalls.empty());
        // The tempo stays at 99, so the play head is not read for a block the kernel skips.
        EXPECT_EQ (kernel.transport.tempo, 99.0);

        for (int channel = 0; channel < c.channels; ++channel)
            for (int i = 0; i < c.samples; ++i)
                ASSERT_EQ (buffer.getSample (channel, i), 0.25f);
    }
}

TEST (PluginProcessor, CopiesWhatThePlayHeadReportsIntoTheKernel)
{
    RecordingProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    auto& transport = processor.recorder().transport;
    StubPlayHead playHead;
    processor.setPlayHead (&playHead);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;

    // Every field the play head can report is set, each to a different value.
    juce::AudioPlayHead::PositionInfo full;
    full.setBpm (133.0);
    full.setPpqPosition (17.5);
    full.setTimeSignature (juce::AudioPlayHead::TimeSignature { 7, 8 });
    full.setIsPlaying (true);
    full.setTimeInSamples (123456);
    full.setLoopPoints (juce::AudioPlayHead::LoopPoints { 4.0, 12.0 });
    playHead.position = full;
    processor.processBlock (buffer, midi);

    EXPECT_EQ (transport.tempo, 133.0);
    EXPECT_EQ (transport.ppqPosition, 17.5);
    EXPECT_EQ (transport.timeSignatureNumerator, 7.0);
    EXPECT_EQ (transport.timeSignatureDenominator, 8);
    EXPECT_TRUE (transport.playing);
    EXPECT_EQ (transport.timeInSamples, 123456.0);
    EXPECT_EQ (transport.loopStart, 4.0);
    EXPECT_EQ (transport.loopEnd, 12.0);

    // What a host stops reporting keeps its last value; the playing flag is
    // always reported.
    playHead.position = juce::AudioPlayHead::PositionInfo();
    processor.processBlock (buffer, midi);
    EXPECT_EQ (transport.tempo, 133.0);
    EXPECT_EQ (transport.ppqPosition, 17.5);
    EXPECT_FALSE (transport.playing);

    // No position at all changes nothing.
    playHead.position = {};
    processor.processBlock (buffer, midi);
    EXPECT_EQ (transport.tempo, 133.0);
}

TEST (PluginProcessor, DescribesItselfToTheHost)
{
    VorlenFXProcessor processor;
    EXPECT_EQ (processor.getName(), "KAVRON Vorlen FX");
    EXPECT_EQ (processor.getProductIdentifier(), "kvrnvorlenfx");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // Every index, including negative and out-of-range ones, gives the same name, because there is
    // a single program.
    for (const auto index : { 0, 1, -1, 99 })
        EXPECT_EQ (processor.getProgramName (index), "None");

    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_FALSE (processor.supportsMPE());
    // The delay's echoes in ping-pong at the longest time and highest
    // feedback (the host tests measure it on the bundle).
    EXPECT_GT (processor.getTailLengthSeconds(), 8.0);
    // Two channels in and two out with the default layout, on buses named Input and Output.
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
}

TEST (PluginProcessor, AcceptsOnlyMatchingMonoOrStereoBuses)
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto surround = juce::AudioChannelSet::create5point1();

    struct Case
    {
        juce::AudioChannelSet input, output;
        bool accepted;
    };

    // Only identical mono or stereo pairs are accepted; mismatched pairs, 5.1, and a disabled bus
    // on either side are refused.
    const Case cases[] = {
        { stereo, stereo, true },
        { mono, mono, true },
        { stereo, mono, false },
        { mono, stereo, false },
        { surround, surround, false },
        { juce::AudioChannelSet::disabled(), stereo, false },
        { stereo, juce::AudioChannelSet::disabled(), false },
    };

    VorlenFXProcessor processor;

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        // The streamed descriptions name the pair that failed, since these cases have no
        // SCOPED_TRACE.
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

TEST (PluginProcessor, MakesAnEditorThatCanComeAndGo)
{
    VorlenFXProcessor processor;

    for (int round = 0; round < 2; ++round)
    {
        // editorBeingDeleted is called before the unique_ptr deletes the editor, so the processor
        // no longer holds it when the second round asks for a new one.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        processor.editorBeingDeleted (editor.get());
    }
}
