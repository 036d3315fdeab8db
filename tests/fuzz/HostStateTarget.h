#pragma once

#include "FuzzTarget.h"
#include "VorlenFXProcessor.h"

// The host's state: input that starts with the state marker is handed to
// setStateInformation as it is; any other input is first wrapped in the
// framework's binary form. Afterwards every parameter must hold a finite
// value in its range, the saved state must hold exactly our parameters, the
// preset name (and whether it is escaped) and the modified mark, and that
// state must restore as itself. The user's presets include the awkward
// names of SettingsFileTarget, so a state may select one.
class HostStateTarget final : public FuzzTarget
{
public:
    HostStateTarget();

    void run (const uint8_t* data, size_t size) override;

    // The framework's binary form of text.
    static juce::MemoryBlock wrapAsState (const void* text, size_t size);
    // Aborts unless state is one we could have saved.
    static void checkSavedState (const juce::MemoryBlock& state);
    // Aborts unless every host parameter holds a finite value in its range.
    static void checkParameters (juce::AudioProcessor& processor);

private:
    std::unique_ptr<VorlenFXProcessor> processor;
};
