// The main of ui_bench: fonts and images need the framework initialised.

#include "RatioReporter.h"

#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    return runBenchmarksWithRatios (argc, argv);
}
