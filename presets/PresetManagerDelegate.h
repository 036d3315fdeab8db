#pragma once

#include "FavouritesText.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <vector>

class ParameterList;

// How the preset manager reaches the processor that owns it: the parameter
// state, the kernel's parameter list and the per-user settings store that
// keeps the favourites. The processor implements it; every call comes from
// the message thread (or the host's state thread for copyState).
class PresetManagerDelegate
{
public:
    virtual ~PresetManagerDelegate() = default;

    // Makes state the parameter state (and clears the undo history).
    virtual void replaceState (juce::ValueTree state) = 0;
    // Sets and clears favourites in the per-user settings, which every
    // instance shares: only these entries change there. Returns the
    // favourites text stored then (with what other instances stored);
    // nothing when it could not be stored.
    virtual std::optional<juce::String> changeFavourites (const std::vector<FavouritesText::Change>& changes) = 0;
    // Reads the stored favourites text and hands it to
    // PresetManager::applyFavourites.
    virtual void loadFavourites() = 0;
    virtual ParameterList* getParameterList() = 0;
    // A deep copy of the current parameter state.
    virtual juce::ValueTree copyState() = 0;
};
