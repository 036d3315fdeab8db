#include "ContainerTestSupport.h"
#include "TemporaryHome.h"
#include "UIScaleReset.h"

#include "VorlenFXEditor.h"
#include "VorlenFXProcessor.h"

#include <gtest/gtest.h>

namespace
{
const auto editorTestHome = useTemporaryHome();
}

TEST (VorlenFXEditor, OpensTicksAndCloses)
{
    VorlenFXProcessor processor;
    {
        auto editor = std::make_unique<VorlenFXEditor> (processor);
        editor->timerCallback();
        auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        EXPECT_GT (image.getWidth(), 0);
    }
    resetUIScale();
}

#include "ContactSheetFile.h"

TEST (ContactSheet, Editor)
{
    VorlenFXProcessor processor;
    std::vector<juce::Image> shots;
    for (auto size : { juce::Point<int> (860, 330), juce::Point<int> (1290, 495) })
    {
        processor.editorBounds = {};
        VorlenFXEditor editor (processor);
        editor.setSize (size.x, size.y);
        editor.timerCallback();
        editor.timerCallback();
        shots.push_back (editor.createComponentSnapshot (editor.getLocalBounds()));
    }
    juce::Image sheet (juce::Image::ARGB, 1290, 330 + 495 + 30, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colours::black);
        g.drawImageAt (shots[0], 0, 0);
        g.drawImageAt (shots[1], 0, 330 + 30);
    }
    EXPECT_TRUE (writeContactSheet (sheet, "Editor"));
    resetUIScale();
}
