#pragma once

#include "KitRig.h"
#include "MouseEvents.h"

#include "ui/containers/kit/SampleViewContainer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>

// Shared by the sample view's tests and its contact sheet: audio files made
// on the spot, and a processor with the eight parameters the container binds.
namespace SampleViewTestSupport
{
// A folder of its own below the system's temporary folder, removed with
// everything in it when the test ends.
class ScratchFolder
{
public:
    // CTest runs test processes in parallel, and two of them can both find
    // the same name free: a unique name keeps them out of each other's files.
    ScratchFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vorlen-sample-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }
    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

private:
    juce::File folder;
};

// A left-button event, as a press (dragged false) or a drag.
inline juce::MouseEvent leftAt (juce::Component& component, juce::Point<float> at, juce::Point<float> down, bool dragged)
{
    return mouseEvent (component, at, juce::ModifierKeys::leftButtonModifier, down, dragged);
}

// No pixel of the area (clipped to the image) is drawn at all.
inline bool isBlank (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

using SampleFunction = std::function<float (int channel, int frame)>;

// A WAV file of frames frames, its samples from content, in 32-bit float
// (exact values) or 16-bit integers.
inline bool writeWav (const juce::File& file, int channels, int frames, const SampleFunction& content, int bitsPerSample = 32)
{
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk())
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 44100.0, static_cast<unsigned int> (channels), bitsPerSample, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int channel = 0; channel < channels; ++channel)
        for (int frame = 0; frame < frames; ++frame)
            buffer.setSample (channel, frame, content (channel, frame));
    return writer->writeFromAudioSampleBuffer (buffer, 0, frames);
}

// The sheet's and the tests' stereo sample, 9600 frames (3 per point of the
// picture at zoom 4): the left channel alternates +-0.5 every sample except
// for a silent gap over [0.25, 0.3) of its length; the right one alternates
// +-0.25 throughout.
constexpr int stereoFrames = 9600;

inline float stereoContent (int channel, int frame)
{
    const auto sign = frame % 2 == 0 ? 1.0f : -1.0f;
    if (channel == 1)
        return 0.25f * sign;
    const auto inGap = frame >= stereoFrames / 4 && frame < stereoFrames * 3 / 10;
    return inGap ? 0.0f : 0.5f * sign;
}

inline bool writeStereoWav (const juce::File& file)
{
    return writeWav (file, 2, stereoFrames, stereoContent);
}

// Parameter indices of the eight roles and of the container's display entry.
constexpr int displayIndex = 8;

inline std::vector<KitRig::Entry> sampleViewEntries()
{
    return { KitRig::parameter (0, "SampleReverse", 0.0f, 1.0f, 0.0f, ParameterUnit::OffOn),
             KitRig::parameter (1, "SampleGain", -24.0f, 24.0f, 0.0f, ParameterUnit::Decibels),
             KitRig::parameter (2, "SampleStart", 0.0f, 100.0f, 10.0f, ParameterUnit::Percent),
             KitRig::parameter (3, "SampleEnd", 0.0f, 100.0f, 80.0f, ParameterUnit::Percent),
             KitRig::parameter (4, "SampleLoopStart", 0.0f, 100.0f, 40.0f, ParameterUnit::Percent),
             KitRig::choice (5, "SampleLoopMode", { "Shaped", "Rectangle", "Hidden" }, 0.0f),
             KitRig::parameter (6, "SampleLoop", 0.0f, 1.0f, 1.0f, ParameterUnit::OffOn),
             KitRig::parameter (7, "SampleLoopShape", 0.0f, 100.0f, 50.0f, ParameterUnit::Percent),
             KitRig::display (displayIndex, "SampleDisplay") };
}

inline std::vector<ParameterBase*> roleEntries (const KitRig::Processor& processor)
{
    std::vector<ParameterBase*> entries;
    for (int role = 0; role < SampleViewContainer::roleCount; ++role)
        entries.push_back (processor.entry (role));
    return entries;
}

inline std::unique_ptr<SampleViewContainer> makeContainer (KitRig::Processor& processor, int width = 400, int height = 200)
{
    auto container = std::make_unique<SampleViewContainer> (processor.entry (displayIndex), roleEntries (processor), "Sample");
    container->setBounds (0, 0, width, height);
    container->attachToState (processor.getParameterTree());
    return container;
}
} // namespace SampleViewTestSupport
