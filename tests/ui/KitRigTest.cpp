#include "KitRig.h"

#include <gtest/gtest.h>

// The kit's tests stand on this processor; a tree that lost a parameter or a
// live-value slot would make their failures point at the wrong control.
TEST (KitRig, BuildsHostParametersAndMultiValueDisplayEntries)
{
    KitRig::Processor processor ({ KitRig::parameter (0, "Cutoff", 20.0f, 20000.0f, 1000.0f, ParameterUnit::Frequency),
                                   KitRig::choice (1, "Mode", { "A", "B", "C" }, 1.0f),
                                   KitRig::display (2, "Curve", 5) });

    ASSERT_NE (processor.getParameterTree().getParameter ("Cutoff"), nullptr);
    ASSERT_NE (processor.getParameterTree().getParameter ("Mode"), nullptr);
    EXPECT_EQ (processor.getParameterTree().getParameter ("Curve"), nullptr);
    EXPECT_NEAR (processor.plainValue (0), 1000.0f, 0.5f);

    processor.setPlain (1, 2.0f);
    EXPECT_FLOAT_EQ (processor.plainValue (1), 2.0f);

    auto& kernel = processor.getKernel();
    EXPECT_EQ (kernel.getUiValueCount (2), 5);
    kernel.setUiValue (2, 4, 0.25f);
    EXPECT_FLOAT_EQ (kernel.getUiValue (2, 4), 0.25f);
    EXPECT_FLOAT_EQ (kernel.getUiValue (2, 5), 0.0f);
}
