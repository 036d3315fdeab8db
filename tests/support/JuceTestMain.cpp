#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// JUCE objects need the framework's message manager and singletons alive for
// the whole run.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
