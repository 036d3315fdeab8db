// What the curve sequencer costs the editor per frame, at the editor's
// reference size (860 x 330, the sequencer over the whole of it):
//   CurveSequencerPaint/fullGrid    a full paint of the sixteen steps with
//                                   their footers and the grid, into an image
//   CurveSequencerPaint/flashFrame  one tick of the container while a step
//                                   flashes (the overlay's next opacity),
//                                   then a repaint of that step's area
//                                   (everything under and over it, as JUCE
//                                   repaints a region)
//   CurveSequencerPaint/backgroundOnly
//                                   the editor's background fill over the
//                                   same area alone: the scale of the
//                                   machine's speed in the same run
// Plain times per frame; the editor draws at 60 frames a second.

#include "CurveSequencerRig.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int editorWidth = 860;
constexpr int editorHeight = 330;

// The sixteen steps with varied values and every shape, laid over the
// editor's area at its reference scale.
class PlayingSequencer
{
public:
    PlayingSequencer()
        : rig (list)
        , image (juce::Image::ARGB, editorWidth, editorHeight, true)
    {
        UIScale::setReferenceHeight (float (editorHeight), 1, false);
        UIScale::currentHeight = float (editorHeight);
        rig.layOut (editorWidth, editorHeight);

        for (size_t i = 0; i < rig.steps.size(); ++i)
        {
            auto& step = *rig.steps[i];
            step.value = float ((i * 7) % 16) / 15.0f;
            step.shape = int32_t (i % 5);
            step.footer->shape = step.shape.load();
        }

        rig.tick();
    }

    void paintAll()
    {
        juce::Graphics g (image);
        g.fillAll (UIColours::background);
        rig.container.paintEntireComponent (g, true);
    }

    // The container's tick with the playing step flashing, then the
    // repaint of its area.
    void paintFlashFrame (int playingStep)
    {
        auto& step = *rig.steps[size_t (playingStep)];

        if (! step.flashing)
            rig.container.startFlash (playingStep, 12.0f);

        rig.container.refreshDisplay();

        juce::Graphics g (image);
        g.reduceClipRegion (step.getBounds());
        g.fillAll (UIColours::background);
        rig.container.paintEntireComponent (g, true);
    }

    VorlenSequencerParameterList list;
    CurveSequencerRig rig;
    juce::Image image;
};

void backgroundOnly (benchmark::State& state)
{
    juce::Image image (juce::Image::ARGB, editorWidth, editorHeight, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.fillAll (UIColours::background);
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));
    }
}

void fullGrid (benchmark::State& state)
{
    PlayingSequencer sequencer;

    for (auto _ : state)
    {
        sequencer.paintAll();
        benchmark::DoNotOptimize (sequencer.image.getPixelAt (1, 1));
    }
}

void flashFrame (benchmark::State& state)
{
    PlayingSequencer sequencer;
    sequencer.paintAll();
    int playingStep = 0;

    for (auto _ : state)
    {
        sequencer.paintFlashFrame (playingStep);
        benchmark::DoNotOptimize (sequencer.image.getPixelAt (1, 1));
        playingStep = (playingStep + 1) % 16;
    }
}
} // namespace

BENCHMARK (backgroundOnly)->Name ("CurveSequencerPaint/backgroundOnly")->Unit (benchmark::kMicrosecond);
BENCHMARK (fullGrid)->Name ("CurveSequencerPaint/fullGrid")->Unit (benchmark::kMicrosecond);
BENCHMARK (flashFrame)->Name ("CurveSequencerPaint/flashFrame")->Unit (benchmark::kMicrosecond);
