#pragma once

// Where the editor's controls lie, for the window tests that click them and
// read them back from the screen: points and parts as fractions of the
// editor's size, which hold at any size since the editor scales as a whole;
// its sizes and the colours the tests look for.
//
//   const auto point = EditorSpots::pointIn (editorOnScreen, EditorSpots::presetName);
//   display->grab (EditorSpots::partOf (editorOnScreen, EditorSpots::presetList));

#include <juce_graphics/juce_graphics.h>

namespace EditorSpots
{
struct Spot
{
    float x, y;
};

// The size a fresh home opens the editor at, and the limits of its size.
inline constexpr int baseWidth = 860, baseHeight = 330;
inline constexpr int smallestWidth = 688, smallestHeight = 264;
inline constexpr int largestWidth = 1290, largestHeight = 495;

// The page.
inline constexpr Spot presetName { 0.5f, 0.05f };
// The preset's name between the header's arrows.
inline const juce::Rectangle<float> presetNameText { 0.42f, 0.02f, 0.16f, 0.06f };
inline constexpr Spot lengthKnob { 0.044f, 0.35f };
inline constexpr Spot amountKnob { 0.779f, 0.35f };
inline constexpr Spot smoothKnob { 0.779f, 0.888f };
inline constexpr Spot dryWetSlider { 0.953f, 0.6f };
inline constexpr Spot firstStep { 0.135f, 0.6f };
inline constexpr Spot sequencerTitle { 0.426f, 0.21f };
inline constexpr Spot snapButton { 0.044f, 0.84f };

inline const juce::Rectangle<float> wholeEditor { 0.0f, 0.0f, 1.0f, 1.0f };
// The value editor's box, over the middle of the page, and its text field
// (outline included).
inline const juce::Rectangle<float> valueEditor { 0.41f, 0.42f, 0.18f, 0.25f };
inline const juce::Rectangle<float> valueText { 0.40f, 0.51f, 0.105f, 0.08f };

// The preset browser, over the page below the preset's name.
inline constexpr Spot searchField { 0.5f, 0.152f };
inline constexpr Spot saveAsButton { 0.375f, 0.945f };
inline constexpr Spot browserDelete { 0.625f, 0.945f };
inline constexpr Spot browserDone { 0.875f, 0.945f };
inline const juce::Rectangle<float> searchText { 0.0f, 0.105f, 1.0f, 0.075f };
inline const juce::Rectangle<float> presetList { 0.42f, 0.2f, 0.55f, 0.6f };
// Two folders' rows in the folder column, and the points a click takes.
inline const juce::Rectangle<float> allFolderRow { 0.0f, 0.2f, 0.12f, 0.06f };
inline const juce::Rectangle<float> lowPassFolderRow { 0.0f, 0.44f, 0.12f, 0.05f };
inline constexpr Spot allFolder { 0.06f, 0.23f };
inline constexpr Spot lowPassFolder { 0.06f, 0.465f };

// The browser's rows (folders on the left, presets on the right) lie from
// its lists' top, one below the other; each preset row starts with its
// star's box.
inline constexpr float browserRowsTop = 0.197f, browserRowHeight = 0.0788f;
inline constexpr float presetStarLeft = 0.356f, presetStarWidth = 0.027f;

inline juce::Rectangle<float> folderRow (int row)
{
    return { 0.0f, browserRowsTop + float (row) * browserRowHeight, 0.12f, browserRowHeight };
}

inline juce::Rectangle<float> presetRow (int row)
{
    return presetList.withY (browserRowsTop + float (row) * browserRowHeight).withHeight (browserRowHeight);
}

// A preset row's star box, inside its edges.
inline juce::Rectangle<float> presetStar (int row)
{
    return { presetStarLeft, browserRowsTop + (float (row) + 0.1f) * browserRowHeight, presetStarWidth, 0.8f * browserRowHeight };
}

// A preset row past its star: the name and the rest of the row.
inline juce::Rectangle<float> presetRowPastStar (int row)
{
    return presetRow (row).withLeft (presetStarLeft + presetStarWidth);
}

inline Spot centreOf (juce::Rectangle<float> part)
{
    return { part.getCentreX(), part.getCentreY() };
}

// The third folder; the first is ALL, the second USER.
inline constexpr int favouritesFolderRow = 2;

// The save-as dialog, over the browser, and its name field.
inline const juce::Rectangle<float> saveAsDialog { 0.25f, 0.38f, 0.5f, 0.3f };
inline const juce::Rectangle<float> saveAsText { 0.24f, 0.45f, 0.52f, 0.11f };
inline constexpr Spot cancelButton { 0.625f, 0.675f };

// The question DELETE and SAVE ask (message and buttons), and its confirming
// button.
inline const juce::Rectangle<float> confirmDialog { 0.3f, 0.46f, 0.4f, 0.17f };
inline constexpr Spot confirmButton { 0.4f, 0.594f };

// The outline of a focused field, and the fill of a selected folder.
inline const juce::Colour accent { 0, 184, 248 };
// How far a colour read back from the screen may stray from accent.
inline constexpr int accentTolerance = 39;
// The page's background, and the value editor's box.
inline const juce::Colour pageBackground { 0xff1d1d1d };
inline const juce::Colour valueBox { 0xff003d52 };

// A spot of the editor shown in editorArea (screen coordinates).
inline juce::Point<int> pointIn (juce::Rectangle<int> editorArea, Spot spot)
{
    return { editorArea.getX() + int (spot.x * float (editorArea.getWidth())),
             editorArea.getY() + int (spot.y * float (editorArea.getHeight())) };
}

// A part of the editor shown in editorArea, in the same coordinates.
inline juce::Rectangle<int> partOf (juce::Rectangle<int> editorArea, juce::Rectangle<float> fractions)
{
    return { editorArea.getX() + int (fractions.getX() * float (editorArea.getWidth())),
             editorArea.getY() + int (fractions.getY() * float (editorArea.getHeight())),
             int (fractions.getWidth() * float (editorArea.getWidth())),
             int (fractions.getHeight() * float (editorArea.getHeight())) };
}
} // namespace EditorSpots
