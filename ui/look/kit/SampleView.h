#pragma once

#include "ui/look/kit/SampleWindow.h"
#include "ui/look/kit/ZoomAndPanView.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

class SampleControlViewDelegate;
class SampleViewListener;

// A zoomable, pannable picture of an audio sample: one waveform row per
// channel, the region between the first two cursors highlighted, an optional
// loop region, read heads, three draggable cursors, and a drop target for
// audio files. Dragging on the picture zooms (vertically) and pans
// (horizontally); dragging a cursor moves it.
class SampleView : public ZoomAndPanView
    , public juce::FileDragAndDropTarget
{
public:
    explicit SampleView (SampleControlViewDelegate* controlDelegate);
    ~SampleView() override;

    void setReversed (bool shouldBeReversed);
    void setFirstCursorPosition (float position);
    void setSecondCursorPosition (float position);
    void setThirdCursorPosition (float position);

    // Shows the sample's first channels (as many as there are waveforms),
    // or nothing when sample is null. The view keeps the sample while it
    // shows it; the owner applies the new layout on its next refresh.
    void showSample (std::unique_ptr<juce::AudioBuffer<float>> sample);

    // Reads the file through formatManager and shows it; a missing or
    // unreadable file leaves the view empty. Returns whether a sample shows.
    bool loadAudioFile (const juce::File& file);

    const juce::AudioBuffer<float>* getShownSample() const noexcept { return shownSample.get(); }

    // "*.wav,*.bwf,...": every extension of every registered format.
    juce::String buildAudioFileWildcard() const;

    void zoomStarted() override;
    void zoomEnded() override;
    void visibleRangeChanged (float start, float end, float anchor) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void loadDroppedFile (const juce::String& path);

    void paint (juce::Graphics& g) override;

    SampleViewListener* listener = nullptr;
    // Declared first, destroyed last: the waveforms point into the sample.
    std::unique_ptr<juce::AudioBuffer<float>> shownSample;
    std::unique_ptr<SampleWindow> window;
    juce::AudioFormatManager formatManager;
    bool fileDragOver = false;
    bool resetRequested = false;

private:
    void markWaveformsForRepaint (bool recompute);
};
