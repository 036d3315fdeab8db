/*
 * Links the sample window's waveforms, control view and read heads. The cursor setters update both
 * the cursors and the waveform markers. The zoom callbacks set the waveforms' visible range and
 * the anchor line. showSample hands channel pointers to the waveforms and keeps the buffer they
 * point into. Files arrive through loadAudioFile, which reads them here, or by drag and drop,
 * where a reader goes to the listener instead. markWaveformsForRepaint is the shared step: it
 * recomputes extremes when the range or direction changes, and otherwise only flags a repaint.
 */
#include "ui/look/kit/SampleView.h"

#include "ui/look/UIColours.h"
#include "ui/look/kit/SampleFileReader.h"
#include "ui/look/kit/SampleViewListener.h"

#include <algorithm>

SampleView::SampleView (SampleControlViewDelegate* controlDelegate)
    : window (std::make_unique<SampleWindow> (controlDelegate))
{
    content = window.get();
    // These formats serve loading, the drag check and the wildcard.
    formatManager.registerBasicFormats();
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    addAndMakeVisible (*window);
}

SampleView::~SampleView()
{
    formatManager.clearFormats();
    window.reset();
}

// With recompute, each waveform reads its samples again for new extremes, and pathDirty makes it
// rebuild its path at its next paint. Without it, only needsRepaint is set.
void SampleView::markWaveformsForRepaint (bool recompute)
{
    for (auto& waveform : window->waveforms)
    {
        if (recompute)
        {
            waveform->computeMinMax();
            waveform->pathDirty = true;
        }
        waveform->needsRepaint = true;
    }
}

void SampleView::setReversed (bool shouldBeReversed)
{
    for (auto& waveform : window->waveforms)
        waveform->reversed = shouldBeReversed;
    // Reversing changes which samples each point covers, so the extremes must be computed again.
    markWaveformsForRepaint (true);
}

void SampleView::setFirstCursorPosition (float position)
{
    // The control view draws nothing that depends on the first cursor.
    window->controlView->getCursor (0).position = position;
    window->controlView->resized();
    for (auto& waveform : window->waveforms)
        waveform->markerStart = position;
    // The markers only clip the highlighted drawing, so the extremes stay as they are.
    markWaveformsForRepaint (false);
}

void SampleView::setSecondCursorPosition (float position)
{
    window->controlView->getCursor (1).position = position;
    window->controlView->resized();
    // The loop region ends at this cursor, so the control view repaints as well as moving the
    // cursor.
    window->controlView->repaint();
    for (auto& waveform : window->waveforms)
        waveform->markerEnd = position;
    markWaveformsForRepaint (false);
}

void SampleView::setThirdCursorPosition (float position)
{
    // This cursor moves only the loop region's left edge. The waveform markers do not follow it.
    window->controlView->getCursor (2).position = position;
    window->controlView->resized();
    window->controlView->repaint();
}

void SampleView::showSample (std::unique_ptr<juce::AudioBuffer<float>> sample)
{
    // Never more rows than the file has channels or the window has
    // waveforms.
    const auto channels = sample != nullptr ? std::min<uint64_t> (static_cast<uint64_t> (sample->getNumChannels()), window->waveforms.size()) : 0;
    const auto length = sample != nullptr ? static_cast<uint64_t> (sample->getNumSamples()) : 0;
    for (uint64_t i = 0; i < window->waveforms.size(); ++i)
    {
        // Waveforms past the channel count get null, and setSamples turns that into a count of 0.
        const auto* samples = i < channels ? sample->getReadPointer (static_cast<int> (i)) : nullptr;
        window->waveforms[i]->setSamples (samples, length);
    }
    window->channelCount = channels;
    window->readHeads->channelCount = channels;
    window->layoutChanged = true;
    // The waveforms no longer point into the previous sample.
    shownSample = std::move (sample);
}

bool SampleView::loadAudioFile (const juce::File& file)
{
    // channelCapacity caps how many channels are read at all.
    showSample (SampleFileReader::read (formatManager, file, static_cast<int> (window->channelCapacity)));
    return shownSample != nullptr;
}

juce::String SampleView::buildAudioFileWildcard() const
{
    juce::StringArray patterns;
    // The result joins patterns such as "*.wav" with commas.
    for (int i = 0; i < formatManager.getNumKnownFormats(); ++i)
        for (const auto& extension : formatManager.getKnownFormat (i)->getFileExtensions())
            patterns.add ("*" + extension);
    return patterns.joinIntoString (",");
}

void SampleView::zoomStarted()
{
    window->controlView->zoomActive = true;
    window->controlView->repaint();
}

void SampleView::zoomEnded()
{
    window->controlView->zoomActive = false;
    window->controlView->repaint();
}

void SampleView::visibleRangeChanged (float start, float end, float anchor)
{
    for (auto& waveform : window->waveforms)
    {
        waveform->rangeStart = start;
        waveform->rangeEnd = end;
    }
    markWaveformsForRepaint (true);
    window->controlView->anchor = anchor;
    window->controlView->repaint();
}

bool SampleView::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (files.isEmpty())
        return false;
    // Only the first file is checked. The reader is deleted when this returns.
    std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (juce::File (files[0])));
    // The reader only answers the question; a drop opens the file again.
    return listener != nullptr && reader != nullptr && listener->canLoadAudioFile (reader.get());
}

void SampleView::fileDragEnter (const juce::StringArray&, int, int)
{
    fileDragOver = true;
    repaint();
}

void SampleView::fileDragExit (const juce::StringArray&)
{
    fileDragOver = false;
    repaint();
}

void SampleView::filesDropped (const juce::StringArray& files, int, int)
{
    if (! files.isEmpty())
        loadDroppedFile (files[0]);
    // The highlight is cleared whether or not a file was loaded.
    fileDragOver = false;
    repaint();
}

void SampleView::loadDroppedFile (const juce::String& path)
{
    // A relative path is refused, since it could not name a dropped file reliably.
    if (listener == nullptr || ! juce::File::isAbsolutePath (path))
        return;
    // Ownership of the reader passes to the listener. Without a reader, nothing is passed.
    if (auto* reader = formatManager.createReaderFor (juce::File (path)))
        listener->audioFileDropped (reader);
}

void SampleView::paint (juce::Graphics& g)
{
    if (fileDragOver)
        g.fillAll (UIColours::light.withAlpha (static_cast<juce::uint8> (0x0d)));
}
