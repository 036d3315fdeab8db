/*
 * Opens an audio file through the format manager's reader and reads up to maximumChannels channels
 * into a new float buffer. For WAV and AIFF it first bounds the length by what the file's bytes
 * can hold. Every failure gives null rather than a partial buffer: no file, no reader, no
 * channels, a zero or too-long length, a failed read or a failed allocation.
 */
#include "ui/look/kit/SampleFileReader.h"

#include <cmath>
#include <new>

namespace
{
bool isUncompressed (const juce::AudioFormatReader& reader)
{
    // JUCE's PCM readers ("WAV file", "AIFF file"); compressed formats may
    // hold any number of frames per byte.
    return reader.getFormatName().startsWith ("WAV") || reader.getFormatName().startsWith ("AIFF");
}

void replaceNonFinite (juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }
}
} // namespace

juce::int64 SampleFileReader::readableLength (const juce::AudioFormatReader& reader, juce::int64 fileSize)
{
    auto length = reader.lengthInSamples;
    // For 24-bit stereo this is 3 × 2 = 6 bytes. A 600-byte file then allows at most 100 frames,
    // even if its header claims 1000. fileSize includes the header, so the result is an upper
    // bound.
    const auto bytesPerFrame = static_cast<juce::int64> (reader.bitsPerSample / 8) * static_cast<juce::int64> (reader.numChannels);
    if (isUncompressed (reader) && bytesPerFrame > 0)
        length = std::min (length, fileSize / bytesPerFrame);
    // A negative header length becomes 0, which read then rejects.
    return std::max<juce::int64> (length, 0);
}

std::unique_ptr<juce::AudioBuffer<float>> SampleFileReader::read (juce::AudioFormatManager& formats, const juce::File& file, int maximumChannels)
{
    if (! file.existsAsFile() || maximumChannels <= 0)
        return nullptr;
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || reader->numChannels == 0)
        return nullptr;

    const auto length = readableLength (*reader, file.getSize());
    // The cap also keeps the int conversions below within range.
    if (length <= 0 || length > maximumLength)
        return nullptr;

    const auto channels = std::min (static_cast<int> (reader->numChannels), maximumChannels);
    try
    {
        auto buffer = std::make_unique<juce::AudioBuffer<float>> (channels, static_cast<int> (length));
        // The read starts at the file's first frame and the buffer's first sample, and fills every
        // buffer channel.
        if (! reader->read (buffer.get(), 0, static_cast<int> (length), 0, true, true))
            return nullptr;
        // A damaged float file may hold NaNs and infinities; they would
        // break the outline.
        replaceNonFinite (*buffer);
        return buffer;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
