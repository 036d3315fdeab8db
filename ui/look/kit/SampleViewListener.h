#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Decides on and takes audio files dropped on a sample view.
class SampleViewListener
{
public:
    virtual ~SampleViewListener() = default;
    virtual bool canLoadAudioFile (juce::AudioFormatReader* reader) = 0;
    // Takes the reader over.
    virtual void audioFileDropped (juce::AudioFormatReader* reader) = 0;
};
