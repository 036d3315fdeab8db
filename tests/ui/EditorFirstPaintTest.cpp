#include "EditorRig.h"
#include "ImageDifference.h"
#include "TemporaryHome.h"
#include "UIScaleReset.h"

#include "ui/look/CurveSequencerStep.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
const auto firstPaintHome = useTemporaryHome();

// The steps' flash is an animation the refresh moves on: set aside, so only
// what the refresh reads from the instance can differ.
void stopFlashing (juce::Component& component)
{
    for (auto* child : component.getChildren())
    {
        if (auto* step = dynamic_cast<CurveSequencerStep*> (child))
        {
            step->flashing = false;
            step->flashAlpha = 0.0f;
        }

        stopFlashing (*child);
    }
}

// A host may paint a new editor before its first refresh: that paint must
// already show the instance (every step's curve running to the next step's
// value), not what the refresh then corrects.
TEST (EditorFirstPaintTest, TheFirstPaintShowsWhatTheFirstRefreshShows)
{
    EditorRig rig;
    rig.openEditor();
    stopFlashing (*rig.editor);
    const auto bounds = rig.editor->getLocalBounds();
    const auto first = rig.editor->createComponentSnapshot (bounds);

    rig.tick();
    stopFlashing (*rig.editor);
    const auto refreshed = rig.editor->createComponentSnapshot (bounds);

    const ImageDifference difference (first, refreshed, 8);
    ASSERT_TRUE (difference.sizesMatch());
    EXPECT_EQ (difference.getChangedPixels(), 0) << "the first refresh changed " << difference.getChangedArea().toString();

    rig.closeEditor();
    resetUIScale();
}
} // namespace
