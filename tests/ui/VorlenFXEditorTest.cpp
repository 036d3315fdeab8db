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
