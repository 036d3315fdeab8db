#pragma once

#include <juce_core/juce_core.h>

// Where the header's link, help and update buttons and the about box's link
// lead. There is no fixed product site: the addresses are settings of the
// build (VORLEN_LINK_URL, VORLEN_HELP_URL, VORLEN_UPDATE_URL), empty unless
// given, and an empty address hides whatever would lead there.
struct ProductAddresses
{
    juce::String link;
    juce::String help;
    // The update page's address up to the product identifier, which the
    // header appends.
    juce::String update;

    static ProductAddresses ofThisBuild();
};
