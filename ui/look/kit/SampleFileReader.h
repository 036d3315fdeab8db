#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// Reads a whole audio file into memory for display: its first channels,
// with every sample finite. A file that is missing, not audio, empty or
// longer than maximumLength gives null. Runs on the caller's thread, which is
// never the audio thread and never inside paint.
class SampleFileReader
{
public:
    // About six minutes at 44.1 kHz: 64 MB per channel.
    static constexpr juce::int64 maximumLength = juce::int64 (1) << 24;

    static std::unique_ptr<juce::AudioBuffer<float>> read (juce::AudioFormatManager& formats, const juce::File& file, int maximumChannels);

    // The frames the reader can deliver from a file of fileSize bytes: an
    // uncompressed file cannot hold more frames than its bytes allow,
    // whatever its header claims (a truncated file claims more).
    static juce::int64 readableLength (const juce::AudioFormatReader& reader, juce::int64 fileSize);
};
