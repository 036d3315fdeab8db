/*
 * Tests the sample view against real WAV files: which files load, how many frames and channels
 * they show, and how a header claiming more than the file holds is capped. Then tests the
 * container that binds eight role parameters of a KitRig processor to the view. Host writes are
 * applied on the next tick, cursor drags become single undoable gestures, and painting is checked
 * at scales 1 and 1.5 while zoomed and panned. The builder's sample view path and attaching under
 * a busy host thread are covered too. Most container checks call tick first, because values reach
 * the view there.
 */
#include "ButtonPainting.h"
#include "ContainerTestSupport.h"
#include "SampleViewTestSupport.h"

#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/containers/kit/SampleViewContainer.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"
#include "ui/look/kit/SampleFileReader.h"
#include "ui/look/kit/SampleView.h"
#include "ui/look/kit/SampleViewListener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace ContainerTestSupport;
using namespace SampleViewTestSupport;
using ButtonPainting::countNear;
using ButtonPainting::pixelIs;
using ButtonPainting::ScopedScale;

namespace
{
// The waveform's colour before the start cursor, outside the coloured part.
const juce::Colour waveformGrey (0xff555555);

// Replaces the four bytes after the data chunk's name: the length the
// header claims.
bool claimDataLength (const juce::File& file, uint32_t bytes)
{
    // Returns false if the file cannot be read, if it has no "data" chunk or if it cannot be
    // written back.
    juce::MemoryBlock content;
    if (! file.loadFileAsData (content))
        return false;
    auto* data = static_cast<char*> (content.getData());
    // The scan starts past the 12-byte RIFF/WAVE header and goes byte by byte, so the first
    // occurrence of "data" is taken. i + 8 keeps the name and its 4 length bytes inside the file.
    for (size_t i = 12; i + 8 <= content.getSize(); ++i)
    {
        if (std::memcmp (data + i, "data", 4) == 0)
        {
            // The length is written little-endian: 0x7ffffff0 becomes the bytes f0 ff ff 7f.
            for (int b = 0; b < 4; ++b)
                data[i + 4 + static_cast<size_t> (b)] = static_cast<char> ((bytes >> (8 * b)) & 0xff);
            return file.replaceWithData (content.getData(), content.getSize());
        }
    }
    return false;
}

// The sample view's area of a painted container, and a point in it given as
// proportions of its width and pixels from its top.
struct ViewPoint
{
    // The view's bounds inside the painted container image.
    juce::Rectangle<int> view;
    juce::Point<float> at (float proportion, float y) const
    {
        // x is floored to a whole pixel, so a proportion lands on one column; y is added to the
        // view's top as is.
        return { static_cast<float> (view.getX()) + std::floor (proportion * static_cast<float> (view.getWidth())), static_cast<float> (view.getY()) + y };
    }
};
} // namespace

// --- audio files ----------------------------------------------------------

TEST (SampleView, ShowsTheChannelsOfReadableFilesAndNothingForOthers)
{
    // Each file type below is loaded after a good stereo file, so a file that fails must also
    // clear what was shown.
    ScratchFolder folder;
    const auto stereo = folder.file ("stereo.wav");
    ASSERT_TRUE (writeStereoWav (stereo));
    const auto mono = folder.file ("mono.wav");
    ASSERT_TRUE (writeWav (mono, 1, 1000, [] (int, int frame)
                           { return frame % 2 == 0 ? 0.5f : -0.5f; }));
    const auto threeChannels = folder.file ("three.wav");
    ASSERT_TRUE (writeWav (threeChannels, 3, 1000, [] (int channel, int)
                           { return 0.1f * static_cast<float> (channel); }));
    // 16-bit stereo, frames of 4 bytes, cut after 1000 of them: the header
    // still claims them all.
    const auto truncated = folder.file ("truncated.wav");
    ASSERT_TRUE (writeWav (truncated, 2, stereoFrames, stereoContent, 16));
    // Cutting wholeSize - (stereoFrames - 1000) * 4 bytes leaves the header plus exactly 1000
    // frames of 4 bytes.
    const auto wholeSize = truncated.getSize();
    {
        juce::MemoryBlock content;
        ASSERT_TRUE (truncated.loadFileAsData (content));
        ASSERT_TRUE (truncated.replaceWithData (content.getData(), static_cast<size_t> (wholeSize - (stereoFrames - 1000) * 4)));
    }
    // A header claiming two gigabytes of data in a file of 19 kilobytes.
    const auto boasting = folder.file ("boasting.wav");
    ASSERT_TRUE (writeWav (boasting, 2, stereoFrames, stereoContent, 16));
    // The file holds stereoFrames frames, but its header now claims 0x7ffffff0 bytes.
    ASSERT_TRUE (claimDataLength (boasting, 0x7ffffff0u));
    const auto empty = folder.file ("empty.wav");
    ASSERT_TRUE (empty.create());
    const auto corrupt = folder.file ("corrupt.wav");
    {
        juce::MemoryBlock noise;
        juce::Random random (3);
        for (int i = 0; i < 4096; ++i)
            noise.append (&i, 1);
        ASSERT_TRUE (corrupt.replaceWithData (noise.getData(), noise.getSize()));
    }
    const auto text = folder.file ("notes.txt");
    ASSERT_TRUE (text.replaceWithText ("not audio"));

    struct Case
    {
        const char* what;
        juce::File file;
        // channels is 0 for every file expected to fail; it also gives the expected result of
        // loadAudioFile.
        uint64_t channels;
        // Frames shown, at most and at least.
        uint64_t mostFrames, leastFrames;
    };
    const std::vector<Case> cases {
        { "stereo", stereo, 2, stereoFrames, stereoFrames },
        { "mono", mono, 1, 1000, 1000 },
        { "three channels show the first two", threeChannels, 2, 1000, 1000 },
        // What the file holds (plus at most its header's worth of bytes).
        { "truncated", truncated, 2, 1000 + 64, 1000 },
        { "header claiming more than the file", boasting, 2, stereoFrames + 64, stereoFrames },
        { "empty file", empty, 0, 0, 0 },
        { "corrupt file", corrupt, 0, 0, 0 },
        { "not audio", text, 0, 0, 0 },
        { "missing file", folder.file ("missing.wav"), 0, 0, 0 },
        { "a folder", folder.file ("missing.wav").getParentDirectory(), 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        // Each after a readable file: an unreadable one empties the view.
        SampleView view (nullptr);
        view.setBounds (0, 0, 300, 100);
        ASSERT_TRUE (view.loadAudioFile (stereo));
        // A load succeeds exactly when a channel is expected.
        EXPECT_EQ (view.loadAudioFile (c.file), c.channels > 0) << c.what;
        const auto& window = *view.window;
        EXPECT_EQ (window.channelCount, c.channels) << c.what;
        EXPECT_EQ (window.readHeads->channelCount, c.channels) << c.what;
        EXPECT_TRUE (window.layoutChanged) << c.what;
        // There can be more waveform rows than channels. Rows past the channel count must hold no
        // samples.
        for (uint64_t i = 0; i < window.waveforms.size(); ++i)
        {
            const auto& waveform = *window.waveforms[i];
            if (i < c.channels)
            {
                EXPECT_LE (waveform.sampleCount, c.mostFrames) << c.what;
                EXPECT_GE (waveform.sampleCount, c.leastFrames) << c.what;
                ASSERT_NE (waveform.samples, nullptr) << c.what;
                // The waveform points straight into the shown sample's buffer, so the two pointers
                // must be equal.
                EXPECT_EQ (waveform.samples, view.getShownSample()->getReadPointer (static_cast<int> (i))) << c.what;
            }
            else
            {
                EXPECT_EQ (waveform.samples, nullptr) << c.what;
                EXPECT_EQ (waveform.sampleCount, 0u) << c.what;
            }
        }
        // Nothing but the cursors, which all sit at the left edge.
        if (c.channels == 0)
            EXPECT_TRUE (isBlank (ButtonPainting::paint (view), view.getLocalBounds().withTrimmedLeft (10))) << c.what;
    }
}

TEST (SampleFileReader, ReadsKnownSamplesAndRefusesWhatItCannotHold)
{
    ScratchFolder folder;
    const auto stereo = folder.file ("stereo.wav");
    ASSERT_TRUE (writeStereoWav (stereo));
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    // The last argument is a channel limit: 2 reads both channels, 1 reads only the first, and 0
    // reads nothing, so nullptr is returned.
    const auto sample = SampleFileReader::read (formats, stereo, 2);
    ASSERT_NE (sample, nullptr);
    ASSERT_EQ (sample->getNumChannels(), 2);
    ASSERT_EQ (sample->getNumSamples(), stereoFrames);
    // A few frames across the file are compared with stereoContent, the function the file was
    // written from.
    for (const int frame : { 0, 1, 1199, 1200, 1439, 1440, 4799 })
        for (const int channel : { 0, 1 })
            EXPECT_EQ (sample->getSample (channel, frame), stereoContent (channel, frame)) << channel << ", " << frame;
    EXPECT_EQ (SampleFileReader::read (formats, stereo, 1)->getNumChannels(), 1);
    EXPECT_EQ (SampleFileReader::read (formats, stereo, 0), nullptr);

    // Not finite samples read as silence.
    const auto damaged = folder.file ("damaged.wav");
    // Frame 1 is NaN and frame 2 is infinity. Both must read as 0, while the other frames keep
    // 0.5.
    ASSERT_TRUE (writeWav (damaged, 1, 4, [] (int, int frame)
                           { return frame == 1 ? std::numeric_limits<float>::quiet_NaN() : (frame == 2 ? std::numeric_limits<float>::infinity() : 0.5f); }));
    const auto cleaned = SampleFileReader::read (formats, damaged, 2);
    ASSERT_NE (cleaned, nullptr);
    EXPECT_EQ (cleaned->getSample (0, 0), 0.5f);
    EXPECT_EQ (cleaned->getSample (0, 1), 0.0f);
    EXPECT_EQ (cleaned->getSample (0, 2), 0.0f);

    // Longer than the display holds: refused rather than allocated.
    const auto huge = folder.file ("huge.wav");
    // Sixteen frames of 16-bit mono, 2 bytes each, with the header then claiming 0xfffffff0 bytes.
    ASSERT_TRUE (writeWav (
        huge,
        1,
        16,
        [] (int, int)
        { return 0.0f; },
        16));
    ASSERT_TRUE (claimDataLength (huge, 0xfffffff0u));
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (huge));
    ASSERT_NE (reader, nullptr);
    // readableLength caps the header's claim by the file size. At 2 bytes per frame, the file
    // cannot hold more than half its size in frames.
    EXPECT_LE (SampleFileReader::readableLength (*reader, huge.getSize()), huge.getSize() / 2);
    // With a size limit far above the claim, the header's own length comes back unchanged.
    EXPECT_EQ (SampleFileReader::readableLength (*reader, std::numeric_limits<juce::int64>::max() / 4), reader->lengthInSamples);
}

TEST (SampleView, FileDropsGoToTheListenerAndTintTheView)
{
    ScratchFolder folder;
    const auto stereo = folder.file ("stereo.wav");
    ASSERT_TRUE (writeStereoWav (stereo));
    const juce::StringArray files { stereo.getFullPathName() };

    struct Listener : SampleViewListener
    {
        // Counts every question asked and accepts only readers of two-channel files.
        bool canLoadAudioFile (juce::AudioFormatReader* reader) override
        {
            ++questions;
            return reader != nullptr && reader->numChannels == 2;
        }
        // The test's listener keeps the dropped reader in a unique_ptr, so the reader is deleted
        // with the listener.
        void audioFileDropped (juce::AudioFormatReader* reader) override { dropped.reset (reader); }
        int questions = 0;
        std::unique_ptr<juce::AudioFormatReader> dropped;
    } listener;

    SampleView view (nullptr);
    view.setBounds (0, 0, 100, 50);
    // Without a listener a file is refused and a drop only clears the tint.
    EXPECT_FALSE (view.isInterestedInFileDrag (files));
    // Even a refused drag sets the tint flag and paints the tint.
    view.fileDragEnter (files, 5, 5);
    EXPECT_TRUE (view.fileDragOver);
    // (A colour this faint keeps only a few bits of its channels.)
    EXPECT_TRUE (pixelIs (ButtonPainting::paint (view), { 50, 25 }, juce::Colour (0x0deee2df), 12));
    // The tint's alpha is 0x0d. A drop clears it back to 0 whether or not anyone takes the file.
    EXPECT_EQ (ButtonPainting::paint (view).getPixelAt (50, 25).getAlpha(), 0x0d);
    view.filesDropped (files, 5, 5);
    EXPECT_FALSE (view.fileDragOver);
    EXPECT_EQ (ButtonPainting::paint (view).getPixelAt (50, 25).getAlpha(), 0);

    view.listener = &listener;
    EXPECT_TRUE (view.isInterestedInFileDrag (files));
    // The one question comes from the readable stereo file. The missing file, the relative path
    // and the empty list below are all refused.
    EXPECT_EQ (listener.questions, 1);
    EXPECT_FALSE (view.isInterestedInFileDrag ({ folder.file ("missing.wav").getFullPathName() }));
    EXPECT_FALSE (view.isInterestedInFileDrag ({ "relative/path.wav" }));
    EXPECT_FALSE (view.isInterestedInFileDrag ({}));
    view.fileDragEnter (files, 5, 5);
    view.filesDropped (files, 5, 5);
    ASSERT_NE (listener.dropped, nullptr);
    EXPECT_EQ (listener.dropped->lengthInSamples, stereoFrames);
    EXPECT_FALSE (view.fileDragOver);

    // Every extension of every format, in order, no comma at the end.
    const auto wildcard = view.buildAudioFileWildcard();
    // The wildcard starts with the WAV extensions, lists the others after them and has no comma at
    // the end.
    EXPECT_TRUE (wildcard.startsWith ("*.wav,*.bwf,")) << wildcard;
    for (const auto* pattern : { "*.aiff", "*.flac", "*.ogg" })
        EXPECT_TRUE (wildcard.contains (pattern)) << wildcard;
    EXPECT_FALSE (wildcard.endsWith (","));
}

// --- the container ---------------------------------------------------------

TEST (SampleViewContainer, AttachingShowsTheCurrentValuesOfAllEightRoles)
{
    // Two values are set before the container exists, so attaching must read them rather than wait
    // for a change.
    KitRig::Processor processor (sampleViewEntries());
    processor.setPlain (1, -6.0206f);
    processor.setPlain (0, 1.0f);
    auto container = makeContainer (processor);
    auto& view = container->getSampleView();
    auto& controls = *view.window->controlView;

    // The unset roles show the defaults from sampleViewEntries: start 10 %, end 80 %, loop start
    // 40 %, shape 50 %.
    EXPECT_FLOAT_EQ (controls.getCursor (0).position, 0.1f);
    EXPECT_FLOAT_EQ (controls.getCursor (1).position, 0.8f);
    EXPECT_FLOAT_EQ (controls.getCursor (2).position, 0.4f);
    for (auto& waveform : view.window->waveforms)
    {
        EXPECT_FLOAT_EQ (waveform->markerStart, 0.1f);
        EXPECT_FLOAT_EQ (waveform->markerEnd, 0.8f);
        EXPECT_NEAR (waveform->amplitude, 0.5f, 1.0e-4f);
        EXPECT_TRUE (waveform->reversed);
    }
    EXPECT_TRUE (controls.regionShown);
    EXPECT_TRUE (controls.getCursor (2).isVisible());
    EXPECT_FLOAT_EQ (controls.regionShape, 0.5f);
    // One pending record per role, in role order: record i watches parameter i.
    ASSERT_EQ (container->getPendingValues().size(), 8u);
    for (int role = 0; role < 8; ++role)
        EXPECT_EQ (container->getPendingValues()[static_cast<size_t> (role)]->parameterIndex, role);

    // Laid out inside the margins, over the title strip.
    const auto left = container->leftMargin();
    const auto top = container->topMargin();
    // makeContainer's default container is 400 x 200; the view width is 400 minus both side
    // margins, and the height is worked out the same way.
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (static_cast<int> (left), static_cast<int> (top), static_cast<int> (400.0f - (left + container->rightMargin())), static_cast<int> (200.0f - (top + container->bottomMargin()))));
    EXPECT_TRUE (container->needsTimerRefresh);

    // Too small for its margins: an empty view, not a negative one.
    container->setBounds (0, 0, 1, 1);
    // A 1 x 1 container is smaller than its margins, so the subtraction would be negative; the
    // view is left empty.
    EXPECT_TRUE (view.getBounds().isEmpty());
}

TEST (SampleViewContainer, HostChangesFromAnyThreadShowOnTheNextTick)
{
    KitRig::Processor processor (sampleViewEntries());
    auto container = makeContainer (processor);
    auto& view = container->getSampleView();
    auto& controls = *view.window->controlView;
    const auto& waveform = *view.window->waveforms[1];

    // Each case names a parameter index, the plain value to write and a check that the view shows
    // it after one tick.
    struct Case
    {
        int index;
        float plain;
        std::function<bool()> shown;
    };
    // The indices and their roles: 0 reverses the sample, 1 is the gain in dB (0 gives 1, -6.0206
    // gives 0.5), 2, 3 and 4 are start, end and loop start in percent, 7 is the shape in percent,
    // 5 is the loop mode (1 rectangular with shape 0, 2 hidden together with the loop-start
    // cursor), and 6 is the loop switch.
    const std::vector<Case> cases {
        { 1, 0.0f, [&]
          { return waveform.amplitude == 1.0f; } },
        { 1, -6.0206f, [&]
          { return std::abs (waveform.amplitude - 0.5f) < 1.0e-4f; } },
        { 0, 1.0f, [&]
          { return waveform.reversed; } },
        { 2, 25.0f, [&]
          { return waveform.markerStart == 0.25f && controls.getCursor (0).position == 0.25f; } },
        { 3, 60.0f, [&]
          { return waveform.markerEnd == 0.6f && controls.getCursor (1).getRight() == static_cast<int> (0.6f * static_cast<float> (controls.getWidth())); } },
        { 4, 30.0f, [&]
          { return controls.getCursor (2).position == 0.3f; } },
        { 7, 100.0f, [&]
          { return controls.regionShape == 1.0f; } },
        { 5, 1.0f, [&]
          { return controls.regionShown && controls.regionShape == 0.0f; } },
        { 5, 2.0f, [&]
          { return ! controls.regionShown && ! controls.getCursor (2).isVisible(); } },
        { 6, 0.0f, [&]
          { return ! controls.regionShown; } },
    };
    for (const auto& c : cases)
    {
        // The write runs on its own thread and is joined before the tick, so the value is always
        // written before it is read.
        std::thread host ([&]
                          { processor.setPlain (c.index, c.plain); });
        host.join();
        tick (*container);
        EXPECT_TRUE (c.shown()) << "parameter " << c.index << " at " << c.plain;
    }

    // Each waveform asked for a repaint was repainted and its flag cleared.
    EXPECT_FALSE (waveform.needsRepaint);
}

TEST (SampleViewContainer, TheLoopRegionFollowsItsSwitchModeAndShape)
{
    KitRig::Processor processor (sampleViewEntries());
    auto container = makeContainer (processor);
    auto& controls = *container->getSampleView().window->controlView;
    struct Case
    {
        int regionSwitch, mode;
        float shape;
        bool shown;
        float drawnShape;
    };
    // The loop shows only when the switch is 1 and the mode is not 2. Mode 1 draws shape 0
    // whatever the shape value, and so does mode 2. Switch 0 with mode 0 hides the loop but keeps
    // the shape at 0.5.
    for (const auto& c : { Case { 1, 0, 0.5f, true, 0.5f }, Case { 1, 1, 0.5f, true, 0.0f }, Case { 1, 2, 0.5f, false, 0.0f }, Case { 0, 0, 0.5f, false, 0.5f }, Case { 0, 2, 1.0f, false, 0.0f } })
    {
        container->regionSwitch = c.regionSwitch;
        container->regionMode = c.mode;
        container->regionShape = c.shape;
        container->updateRegion();
        EXPECT_EQ (controls.regionShown, c.shown) << c.regionSwitch << " " << c.mode;
        EXPECT_EQ (controls.getCursor (2).isVisible(), c.shown) << c.regionSwitch << " " << c.mode;
        EXPECT_EQ (controls.regionShape, c.drawnShape) << c.regionSwitch << " " << c.mode;
    }
}

TEST (SampleViewContainer, ACursorDragIsOneGestureAndOneUndoStepAndTheMarkersFollow)
{
    KitRig::Processor processor (sampleViewEntries());
    auto container = makeContainer (processor);
    auto& controls = *container->getSampleView().window->controlView;
    // HostReport counts the gesture begins, gesture ends and value changes the host sees.
    HostReport report (processor);
    auto& undo = processor.getUndoManager();
    // Cleared so that the undo checks below count only this test's steps.
    undo.clearUndoHistory();

    // The first cursor to the right edge, through the middle.
    auto& first = controls.getCursor (0);
    const juce::Point<float> press (2.0f, 10.0f);
    first.mouseDown (leftAt (first, press, press, false));
    for (const auto x : { 0.5f, 1.0f })
        first.mouseDrag (leftAt (first, { x * static_cast<float> (controls.getWidth()) - static_cast<float> (first.getX()), 10.0f }, press, true));
    first.mouseUp (mouseEvent (first, press, juce::ModifierKeys(), press, true));

    // Dragging to the full width sets the start to 100 %. Passing through 50 % on the way still
    // makes one gesture: one begin and one end.
    EXPECT_FLOAT_EQ (processor.plainValue (2), 100.0f);
    EXPECT_EQ (report.begins, 1);
    EXPECT_EQ (report.ends, 1);
    // The markers follow on the next tick, when the change comes back.
    EXPECT_FLOAT_EQ (container->getSampleView().window->waveforms[0]->markerStart, 0.1f);
    tick (*container);
    EXPECT_FLOAT_EQ (container->getSampleView().window->waveforms[0]->markerStart, 1.0f);

    // One undo restores the 10 % default, and nothing is left to undo, so the whole drag was a
    // single step.
    ASSERT_TRUE (undo.undo());
    EXPECT_FLOAT_EQ (processor.plainValue (2), 10.0f);
    EXPECT_FALSE (undo.canUndo());

    // A press and release without a move writes nothing.
    undo.clearUndoHistory();
    const auto changes = report.changes;
    auto& loopStart = controls.getCursor (2);
    loopStart.mouseDown (leftAt (loopStart, press, press, false));
    loopStart.mouseUp (mouseEvent (loopStart, press, juce::ModifierKeys(), press, true));
    EXPECT_EQ (report.changes, changes);
    EXPECT_FALSE (undo.canUndo());

    // The second and third cursors write their own parameters.
    auto& second = controls.getCursor (1);
    second.mouseDown (leftAt (second, press, press, false));
    second.mouseDrag (leftAt (second, { 0.5f * static_cast<float> (controls.getWidth()) - static_cast<float> (second.getX()), 10.0f }, press, true));
    second.mouseUp (mouseEvent (second, press, juce::ModifierKeys(), press, true));
    EXPECT_FLOAT_EQ (processor.plainValue (3), 50.0f);
    loopStart.mouseDown (leftAt (loopStart, press, press, false));
    // -loopStart.getX() is the control view's left edge in the cursor's coordinates, so the loop
    // start goes to 0 %.
    loopStart.mouseDrag (leftAt (loopStart, { -static_cast<float> (loopStart.getX()), 10.0f }, press, true));
    loopStart.mouseUp (mouseEvent (loopStart, press, juce::ModifierKeys(), press, true));
    EXPECT_FLOAT_EQ (processor.plainValue (4), 0.0f);
    // Three dragged gestures in total: the press without a move made no gesture.
    EXPECT_EQ (report.begins, 3);
    EXPECT_EQ (report.ends, 3);
}

TEST (SampleViewContainer, BeforeAttachingItListensToNothingAndAppliesNothing)
{
    KitRig::Processor processor (sampleViewEntries());
    // This container is built with the processor's entries but never attached.
    SampleViewContainer container (processor.entry (displayIndex), roleEntries (processor), "Sample");
    container.setBounds (0, 0, 300, 150);
    processor.setPlain (2, 50.0f);
    tick (container);
    EXPECT_TRUE (container.getPendingValues().empty());
    // The cursor stays at 0 rather than the 10 % default, because nothing was read from the
    // processor.
    EXPECT_EQ (container.getSampleView().window->controlView->getCursor (0).position, 0.0f);
    // A drag writes nowhere, and a missing parameter list binds nothing.
    container.firstCursorMoved (0.5f);
    EXPECT_FLOAT_EQ (processor.plainValue (2), 50.0f);
    // No display parameter and no role entries: attaching still creates eight records, but none of
    // them is bound, so a drag writes nothing.
    SampleViewContainer unbound (nullptr, {}, "Sample");
    unbound.attachToState (processor.getParameterTree());
    tick (unbound);
    EXPECT_EQ (unbound.getPendingValues().size(), 8u);
    unbound.firstCursorMoved (0.5f);
    EXPECT_FLOAT_EQ (processor.plainValue (2), 50.0f);
}

TEST (SampleViewContainer, AppliesResetAndLayoutRequestsOnItsTick)
{
    ScratchFolder folder;
    const auto mono = folder.file ("mono.wav");
    ASSERT_TRUE (writeWav (mono, 1, 2000, [] (int, int frame)
                           { return frame % 2 == 0 ? 0.5f : -0.5f; }));
    KitRig::Processor processor (sampleViewEntries());
    auto container = makeContainer (processor);
    auto& view = container->getSampleView();
    auto& window = *view.window;

    ASSERT_TRUE (container->loadAudioFile (mono));
    tick (*container);
    // The tick applied the layout that the load asked for and cleared the request.
    EXPECT_FALSE (window.layoutChanged);
    EXPECT_TRUE (window.waveforms[0]->isVisible());
    EXPECT_FALSE (window.waveforms[1]->isVisible());
    // A mono file shows one row, which takes the whole window height, and hides the second row.
    EXPECT_EQ (window.waveforms[0]->getHeight(), window.getHeight());

    // Zoomed in, then reset: the whole sample shows again.
    const juce::Point<float> press (50.0f, 0.0f);
    view.mouseDown (leftAt (view, press, press, false));
    // A drag from the top to the full height zooms in, so the window grows wider than the view.
    view.mouseDrag (leftAt (view, { 50.0f, static_cast<float> (view.getHeight()) }, press, true));
    view.mouseUp (mouseEvent (view, { 50.0f, static_cast<float> (view.getHeight()) }, juce::ModifierKeys(), press, true));
    EXPECT_GT (window.getWidth(), view.getWidth());
    // The reset takes effect only on the tick, which also clears the flag.
    view.resetRequested = true;
    tick (*container);
    EXPECT_FALSE (view.resetRequested);
    EXPECT_EQ (window.getBounds(), view.getLocalBounds());
    EXPECT_EQ (window.waveforms[0]->rangeStart, 0.0f);
    EXPECT_EQ (window.waveforms[0]->rangeEnd, 1.0f);

    // A missing file empties the view: no rows at all.
    EXPECT_FALSE (container->loadAudioFile (folder.file ("missing.wav")));
    tick (*container);
    EXPECT_FALSE (window.waveforms[0]->isVisible());
}

TEST (SampleViewContainer, PaintsTheSampleItsCursorsAndReadHeadsAtBothScalesZoomedAndPanned)
{
    ScratchFolder folder;
    const auto stereo = folder.file ("stereo.wav");
    ASSERT_TRUE (writeStereoWav (stereo));
    const auto light = UIColours::light;
    // The loop region's tint is the accent colour at alpha 0x33.
    const auto region = UIColours::accent.withAlpha (static_cast<juce::uint8> (0x33));
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        KitRig::Processor processor (sampleViewEntries());
        auto container = makeContainer (processor, static_cast<int> (400.0f * ratio), static_cast<int> (200.0f * ratio));
        auto& view = container->getSampleView();
        ASSERT_TRUE (container->loadAudioFile (stereo));
        // The read head line is at 0.9 and its dot at 0.95 in the right channel's row, in
        // proportions of the sample.
        view.window->readHeads->lines = { { 0.9f, 1.0f } };
        view.window->readHeads->dots = { { 1, 0.95f, 0.0f, 1.0f } };
        tick (*container);

        const ViewPoint p { view.getBounds() };
        const auto rowHeight = static_cast<float> (view.window->waveforms[0]->getHeight());
        const auto centre = rowHeight / 2.0f;
        // The right channel's row centre is found from the second row's top, plus half a row.
        const auto rightCentre = static_cast<float> (view.window->waveforms[1]->getY()) + centre;
        auto image = ButtonPainting::paint (*container);

        // Left channel, +-0.5: a band of half the row. Grey before the start
        // cursor (0.1), the gradient after it: light at the centre, accent
        // 0.2 rows above it; inside the loop region (0.4 .. 0.8) under its
        // tint.
        EXPECT_TRUE (pixelIs (image, p.at (0.05f, centre), waveformGrey, 3)) << ratio;
        EXPECT_TRUE (pixelIs (image, p.at (0.15f, centre), light, 6)) << ratio;
        EXPECT_TRUE (pixelIs (image, p.at (0.15f, centre - 0.2f * rowHeight), UIColours::accent, 6)) << ratio;
        // At 0.6 the band lies inside the loop region. The expected pixel is the band's colour
        // outside the region, at 0.15, with the region tint laid over it.
        EXPECT_TRUE (pixelIs (image, p.at (0.6f, centre), image.getPixelAt (static_cast<int> (p.at (0.15f, 0).x), static_cast<int> (p.at (0.15f, centre).y)).overlaidWith (region), 3)) << ratio;
        // The silent gap over 0.25 .. 0.3 shows no band.
        EXPECT_FALSE (pixelIs (image, p.at (0.275f, centre - 0.2f * rowHeight), UIColours::accent, 60)) << ratio;
        // The right channel, +-0.25: a narrower band in the second row.
        EXPECT_TRUE (pixelIs (image, p.at (0.15f, rightCentre), light, 6)) << ratio;
        EXPECT_FALSE (pixelIs (image, p.at (0.15f, rightCentre - 0.2f * rowHeight), UIColours::accent, 60)) << ratio;
        // The read head's line and its dot in the right channel's row.
        EXPECT_GT (countNear (image, { static_cast<int> (p.at (0.9f, 0).x) - 1, view.getY() + 2, 3, 1 }, UIColours::white, 10), 0) << ratio;
        // The dot lies at 0.75 of the view height, the middle of the lower row.
        EXPECT_TRUE (pixelIs (image, p.at (0.95f, static_cast<float> (view.getHeight()) * 0.75f), UIColours::white, 10)) << ratio;
        // The cursors' uprights: start red at 0.1, end yellow at 0.8, loop
        // start orange at 0.4.
        const auto& controls = *view.window->controlView;
        const auto upright = [&] (int index)
        {
            const auto& cursor = controls.getCursor (index);
            // Cursors of kind 0 have their upright at their left edge; the others have it in their
            // rightmost column.
            const auto x = cursor.kind == 0 ? cursor.getX() : cursor.getRight() - 1;
            return juce::Point<float> (static_cast<float> (view.getX() + x), static_cast<float> (view.getY()) + 3.0f);
        };
        EXPECT_TRUE (pixelIs (image, upright (0), juce::Colour (0xffff6759), 6)) << ratio;
        EXPECT_TRUE (pixelIs (image, upright (1), juce::Colour (0xffffcc00), 6)) << ratio;
        EXPECT_TRUE (pixelIs (image, upright (2), juce::Colour (0xffffa600), 6)) << ratio;

        // Zoomed four times around 0.25 of the width: the gap now spans
        // 0.25 .. 0.45 of the view.
        const auto width = static_cast<float> (view.getWidth());
        const juce::Point<float> press (std::floor (0.25f * width), 0.0f);
        const juce::Point<float> down (press.x, static_cast<float> (view.getHeight()));
        view.mouseDown (leftAt (view, press, press, false));
        view.mouseDrag (leftAt (view, down, press, true));
        // contentArea is measured in view widths: a full-height drag gives 4.
        EXPECT_NEAR (view.contentArea.getWidth(), 4.0f, 1.0e-4f);
        tick (*container);
        image = ButtonPainting::paint (*container);
        // While zooming, the anchor line shows in orange.
        // (It lies on a pixel edge: two half-covered columns.)
        const auto anchor = image.getPixelAt (view.getX() + static_cast<int> (press.x), view.getY() + static_cast<int> (centre + 0.3f * rowHeight));
        EXPECT_GT (anchor.getAlpha(), 100) << ratio;
        // The alpha is set to 1 before comparing, because the half coverage only lowers the alpha.
        EXPECT_TRUE (ButtonPainting::isNear (anchor.withAlpha (1.0f), UIColours::orange, 4)) << ratio;
        view.mouseUp (mouseEvent (view, down, juce::ModifierKeys(), press, true));
        tick (*container);
        image = ButtonPainting::paint (*container);
        // After a fourfold zoom about 0.25, the gap spans 0.25 to 0.45 of the view, so 0.35 is in
        // the gap while 0.2 and 0.5 show the band.
        EXPECT_FALSE (pixelIs (image, p.at (0.35f, centre - 0.2f * rowHeight), UIColours::accent, 60)) << ratio;
        EXPECT_TRUE (pixelIs (image, p.at (0.5f, centre - 0.2f * rowHeight), UIColours::accent, 6)) << ratio;
        EXPECT_TRUE (pixelIs (image, p.at (0.2f, centre - 0.2f * rowHeight), UIColours::accent, 6)) << ratio;

        // Panned right by a tenth of the width: the gap 0.35 .. 0.55.
        const juce::Point<float> middle (0.5f * width, 0.5f * static_cast<float> (view.getHeight()));
        view.mouseDown (leftAt (view, middle, middle, false));
        view.mouseDrag (leftAt (view, middle + juce::Point<float> (0.1f * width, 0.0f), middle, true));
        view.mouseUp (mouseEvent (view, middle, juce::ModifierKeys(), middle, true));
        tick (*container);
        image = ButtonPainting::paint (*container);
        EXPECT_TRUE (pixelIs (image, p.at (0.3f, centre - 0.2f * rowHeight), UIColours::accent, 6)) << ratio;
        EXPECT_FALSE (pixelIs (image, p.at (0.5f, centre - 0.2f * rowHeight), UIColours::accent, 60)) << ratio;
    }
}

TEST (SampleViewContainer, AnUnreadableFileShowsAnEmptyView)
{
    ScratchFolder folder;
    KitRig::Processor processor (sampleViewEntries());
    auto container = makeContainer (processor);
    // The loop region and cursors are the owner's; switch them off to see
    // that nothing else draws.
    processor.setPlain (6, 0.0f);
    EXPECT_FALSE (container->loadAudioFile (folder.file ("missing.wav")));
    tick (*container);
    const auto& view = container->getSampleView();
    const auto image = ButtonPainting::paint (*container);
    const auto& cursor = view.window->controlView->getCursor (1);
    // The area checked runs from 2 pixels right of the start cursor to 2 pixels left of the end
    // cursor.
    const auto between = view.getBounds().withTrimmedLeft (view.window->controlView->getCursor (0).getRight() + 2).withRight (view.getX() + cursor.getX() - 2);
    // The title strip is cut off the top, so only the view's own drawing is checked.
    EXPECT_TRUE (isBlank (image, between.withTrimmedTop (static_cast<int> (container->titleHeight()) + 2)));
}

// --- the builder ------------------------------------------------------------

TEST (ContainerBuilder, BuildsTheSampleViewFromEightExtraParameters)
{
    // The display entry becomes the container's main parameter, and the role entries come in role
    // order.
    KitRig::Processor processor (sampleViewEntries());
    ContainerBuilder builder;
    auto* display = processor.entry (displayIndex);
    const auto build = [&] (std::vector<ParameterBase*> others)
    { return builder.build (display, "Sample", ContainerBuilder::sampleView, std::move (others), {}, {}); };

    auto built = build (roleEntries (processor));
    auto* container = dynamic_cast<SampleViewContainer*> (built.get());
    ASSERT_NE (container, nullptr);
    EXPECT_EQ (container->parameter, display);
    // The title is given as "Sample" and shown in upper case.
    EXPECT_EQ (container->getName(), "SAMPLE");
    container->attachToState (processor.getParameterTree());
    EXPECT_FLOAT_EQ (container->getSampleView().window->controlView->getCursor (1).position, 0.8f);

    // Fewer than eight: the roles without an entry stay unbound, and the
    // container attaches, ticks and paints without them.
    for (size_t count = 0; count < 8; ++count)
    {
        auto entries = roleEntries (processor);
        entries.resize (count);
        auto shorter = build (entries);
        ASSERT_NE (shorter, nullptr) << count;
        shorter->attachToState (processor.getParameterTree());
        shorter->setBounds (0, 0, 300, 160);
        shorter->refreshDisplay();
        juce::Image image (juce::Image::ARGB, 300, 160, true);
        juce::Graphics g (image);
        shorter->paintEntireComponent (g, false);
    }

    // A display entry in a role binds nothing there; further entries are
    // ignored; a display entry as the main parameter is kept, a host
    // parameter there is not a display entry.
    auto entries = roleEntries (processor);
    // A display entry in role 2, and a ninth host entry after the eight roles.
    entries[2] = display;
    entries.push_back (processor.entry (0));
    auto partial = build (entries);
    auto* partialContainer = dynamic_cast<SampleViewContainer*> (partial.get());
    ASSERT_NE (partialContainer, nullptr);
    partialContainer->attachToState (processor.getParameterTree());
    // Role 2 stays unbound, with index -1, and the ninth entry adds no record, so there are still
    // eight.
    EXPECT_EQ (partialContainer->getPendingValues()[2]->parameterIndex, -1);
    EXPECT_EQ (partialContainer->getPendingValues().size(), 8u);
    // A host parameter given as the main parameter leaves the container's parameter null.
    auto hostMain = builder.build (processor.entry (0), "Sample", ContainerBuilder::sampleView, roleEntries (processor), {}, {});
    ASSERT_NE (hostMain, nullptr);
    EXPECT_EQ (hostMain->parameter, nullptr);
}

// --- threads -----------------------------------------------------------------

TEST (SampleViewContainer, AttachingAndDestroyingWhileTheHostAutomatesIsSafe)
{
    // Every record the listener writes exists before it is registered and
    // outlives its unregistering; the sanitizer runs see any overlap.
    KitRig::Processor processor (sampleViewEntries());
    // Tells the host thread when to stop; it is atomic because the host thread reads it while the
    // main thread writes it.
    std::atomic<bool> running { true };
    std::thread host ([&]
                      {
                          float value = 0.0f;
                          while (running.load())
                          {
                              // All eight role parameters are written on every pass, so each
                              // listener gets calls throughout.
                              for (int index = 0; index < 8; ++index)
                                  processor.setPlain (index, value);
                              // The value counts 0, 1, ... 91 and then starts again at 0, since
                              // the wrap is checked before the increment.
                              value = value > 90.0f ? 0.0f : value + 1.0f;
                          } });
    // Forty rounds, each making, attaching, ticking and destroying a container while the host
    // keeps writing.
    for (int round = 0; round < 40; ++round)
    {
        auto container = makeContainer (processor);
        container->attachToState (processor.getParameterTree());
        tick (*container);
    }
    // The thread is stopped and joined before the processor goes out of scope, because it writes
    // to that processor.
    running.store (false);
    host.join();
}
