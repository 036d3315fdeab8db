// The main of ui_bench: the framework must be initialised before a
// processor or a component exists.

#include "RatioReporter.h"

#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    return runBenchmarksWithRatios (argc, argv);
}
