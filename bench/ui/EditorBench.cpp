// What the product's whole editor costs, as plain times:
//   EditorOpen          creating the editor for a processor and its first
//                       full paint at 860 x 330 (what a host waits for when
//                       the window opens; closing it is not timed)
//   EditorTick/idle     one refresh of the editor's 60 Hz timer with nothing
//                       changed, and the repaint of whatever it marked dirty
//   EditorTick/playing  the same while the host plays: one refresh's worth
//                       of audio (800 samples at 48 kHz, not timed) moves the
//                       sequencer on, so the meter, the step flash and their
//                       repaints are in the figure
//   EditorPaint/<width> a full repaint of the editor at 860 x 330 and at its
//                       largest size, 1290 x 495
// Repaints are measured as the framework would perform them: the areas the
// refresh invalidated, painted from the editor down into an image.

#include "EditorRig.h"
#include "TemporaryHome.h"

#include <benchmark/benchmark.h>

namespace
{
const auto temporaryHome = useTemporaryHome();

constexpr int baseWidth = 860;
constexpr int baseHeight = 330;

// Collects the areas the editor's children invalidate: without a window,
// the framework would drop them.
class DirtyAreas : public juce::CachedComponentImage
{
public:
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        all = true;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        return true;
    }
    void releaseResources() override {}

    bool all = false;
    juce::RectangleList<int> areas;
};

// The editor open at a size, painted into an image as a window would be.
class PaintedEditor
{
public:
    explicit PaintedEditor (int width)
    {
        rig.openEditor();
        dirty = new DirtyAreas();
        rig.editor->setCachedComponentImage (dirty);
        rig.editor->setSize (width, width * baseHeight / baseWidth);
        image = juce::Image (juce::Image::ARGB, rig.editor->getWidth(), rig.editor->getHeight(), true);
        tick();
        paintAll();
    }

    void paintAll()
    {
        juce::Graphics g (image);
        rig.editor->paintEntireComponent (g, true);
        dirty->all = false;
        dirty->areas.clear();
    }

    // One refresh of the editor's timer, then the repaint of what it changed.
    void tick()
    {
        rig.tick();

        if (dirty->all)
        {
            paintAll();
        }
        else if (! dirty->areas.isEmpty())
        {
            juce::Graphics g (image);
            g.reduceClipRegion (dirty->areas);
            rig.editor->paintEntireComponent (g, true);
            dirty->areas.clear();
        }
    }

    EditorRig rig;
    DirtyAreas* dirty = nullptr; // owned by the editor
    juce::Image image;
};

void editorOpen (benchmark::State& state)
{
    EditorRig rig;
    juce::Image image (juce::Image::ARGB, baseWidth, baseHeight, true);

    for (auto _ : state)
    {
        rig.openEditor();
        rig.editor->setSize (baseWidth, baseHeight);
        {
            juce::Graphics g (image);
            rig.editor->paintEntireComponent (g, true);
        }
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));

        state.PauseTiming();
        rig.closeEditor();
        state.ResumeTiming();
    }
}

void idleTick (benchmark::State& state)
{
    PaintedEditor editor (baseWidth);

    for (int i = 0; i < 10; ++i)
        editor.tick();

    for (auto _ : state)
    {
        editor.tick();
        benchmark::DoNotOptimize (editor.image.getPixelAt (1, 1));
    }
}

void playingTick (benchmark::State& state)
{
    PaintedEditor editor (baseWidth);

    for (auto _ : state)
    {
        state.PauseTiming();
        editor.rig.playOneTick();
        state.ResumeTiming();

        editor.tick();
        benchmark::DoNotOptimize (editor.image.getPixelAt (1, 1));
    }
}

void fullPaint (benchmark::State& state)
{
    PaintedEditor editor (int (state.range (0)));

    for (auto _ : state)
    {
        editor.paintAll();
        benchmark::DoNotOptimize (editor.image.getPixelAt (1, 1));
    }
}
} // namespace

BENCHMARK (editorOpen)->Name ("EditorOpen")->Unit (benchmark::kMillisecond);
BENCHMARK (idleTick)->Name ("EditorTick/idle")->Unit (benchmark::kMicrosecond);
BENCHMARK (playingTick)->Name ("EditorTick/playing")->Unit (benchmark::kMicrosecond);
BENCHMARK (fullPaint)->Name ("EditorPaint")->Arg (860)->Arg (1290)->Unit (benchmark::kMicrosecond);
