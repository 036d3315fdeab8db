#pragma once

// What became of saving a user preset: written, or why nothing was. The
// editor turns the reason into words for the user.
struct PresetSaveResult
{
    enum class Outcome
    {
        saved,
        // The preset's own file is no longer there; no other is written in
        // its place.
        fileGone,
        // The name matches more than one file ignoring case: presets the
        // list shows alike, of which the name does not tell which is meant.
        nameAmbiguous,
        // Not a user preset, no user folder, not a safe file name, or a
        // failed write.
        notSaved
    };

    Outcome outcome = Outcome::notSaved;

    // Reads as "was it written".
    explicit operator bool() const noexcept { return outcome == Outcome::saved; }
};
