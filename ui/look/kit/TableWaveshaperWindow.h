#pragma once

#include "ui/look/HostParameterEdit.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>

// The curves of a table of shapes, one row per shape: flat, the selected
// (interpolated) shape alone on a grid, or in 3D, every row stacked from
// bottom to top, with the selected shape drawn over them. A click or drag
// sets the first parameter from the height (0 .. 100) and the second from
// the position across (-100 .. 100).
//
// The table belongs to an owner that connects it; without one (or with no
// rows) the view draws only its frame, grid and outline.
//
// Threads: the live values and the owner's flags are atomics, read on the
// editor's timer; the owner keeps the rows it has flagged readable while
// the view is connected. Everything else runs on the message thread.
class TableWaveshaperWindow : public juce::Component
{
public:
    // What an owner connects: rows x samplesPerRow values, row after row,
    // for at most maxRows rows (the view never reads past them), the current
    // row count, and two flags the owner raises and the view clears: the
    // table changed, and the view should redraw.
    struct Table
    {
        const float* data = nullptr;
        const std::atomic<int>* rowCount = nullptr;
        uint64_t samplesPerRow = 0;
        uint64_t maxRows = 0;
        std::atomic<bool>* tableChanged = nullptr;
        std::atomic<bool>* redraw = nullptr;
    };

    TableWaveshaperWindow();
    ~TableWaveshaperWindow() override;

    void connectTable (const Table& newTable);
    void setState (juce::AudioProcessorValueTreeState* newState);

    // Takes the owner's flags and the live values; repaints on a change.
    void update();
    // Rebuilds both table paths at the next update (the 3D switch).
    void markForUpdate() noexcept { marked = true; }

    // The curve of the shape at position 0 .. 1 through the rows.
    juce::Path buildCurve (float position) const;
    // The vertical place (0 top .. 1 bottom) of value at a position.
    float rowOf (float value, float position) const;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    juce::AudioProcessorValueTreeState* state = nullptr;
    bool dimmed = false;
    juce::Colour colour { 0xff00b8f8 };
    juce::RangedAudioParameter* firstHostParameter = nullptr;
    juce::RangedAudioParameter* secondHostParameter = nullptr;
    // The selected position in the table (0 .. 1), and the second
    // parameter's live value.
    const std::atomic<float>* firstLiveValue = nullptr;
    const std::atomic<float>* secondLiveValue = nullptr;
    Table table;
    juce::Path gridPath;
    uint64_t samplesPerRow = 0;
    uint64_t maxRows = 0;
    uint64_t rows = 0;
    uint64_t visibleRows = 0;
    juce::Path tablePath;
    juce::Path currentPath;
    float lastFirst = 0.0f;
    float lastSecond = 0.0f;
    bool threeD = false;

private:
    void drawGrid();
    void writeFromMouse (const juce::MouseEvent& event);
    void emptyTablePaths();

    bool marked = false;
    HostParameterEdit edit;
};
