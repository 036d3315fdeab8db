// Two instances of the built bundle in the framework's own VST3 hosting, as
// on two tracks of a song, each editor in a real X window with its preset
// browser open, driven with real X input (XTest): a star made in each must
// show in both editors' FAVOURITES folders, neither losing the other's.
//
// Needs an X display with the XTEST extension: CTest runs these under the
// Xvfb its fixture starts.

#include "EditorSpots.h"
#include "Eventually.h"
#include "HostedPlugin.h"
#include "ImageDifference.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include "DisplayInputFixture.h"

#include <array>
#include <memory>

namespace
{
using namespace EditorSpots;

// One instance and its editor in the host's window at a place of its own.
struct Track
{
    HostedPlugin plugin;
    std::unique_ptr<juce::AudioProcessorEditor> window;
};

class EditorWindowFavouritesTest : public DisplayInputFixture<testing::Test>
{
protected:
    void SetUp() override
    {
        DisplayInputFixture::SetUp();

        if (HasFatalFailure())
            return;

        for (size_t i = 0; i < tracks.size(); ++i)
        {
            auto& track = tracks[i];
            ASSERT_TRUE (track.plugin.isLoaded()) << track.plugin.getLoadError();
            track.window.reset (track.plugin->createEditorIfNeeded());
            ASSERT_NE (track.window, nullptr);
            track.window->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
            track.window->setTopLeftPosition (40, 40 + 400 * static_cast<int> (i));
            track.window->setVisible (true);
            ASSERT_TRUE (pumpUntil ([&]
                                    { return display->colourShare (track.window->getScreenBounds(), pageBackground) > 0.05; }))
                << "editor " << i + 1 << " did not draw into its host's window";
        }
    }

    void TearDown() override
    {
        for (auto& track : tracks)
            track.window.reset();

        pumpPending();
    }

    juce::Rectangle<int> part (const Track& track, juce::Rectangle<float> fractions) const
    {
        return partOf (track.window->getScreenBounds(), fractions);
    }

    void click (const Track& track, Spot spot) const
    {
        const auto point = pointIn (track.window->getScreenBounds(), spot);
        XTestInput::click (input, point.x, point.y);
    }

    // How much of a star's box shows the star's white (or its lighter grey
    // under the pointer): an outline takes about a tenth of it, a filled
    // star about a fifth.
    double starShare (const Track& track, int row) const
    {
        return display->colourShare (part (track, presetStar (row)), juce::Colours::white, 48);
    }

    bool showsFilledStar (const Track& track, int row) const { return starShare (track, row) > 0.14; }
    bool showsNothingIn (const Track& track, int row) const { return display->brightShare (part (track, presetRow (row))) < 0.01; }

    // The FAVOURITES folder lists exactly two presets: two rows with filled
    // stars and nothing below them.
    bool listsTwoFavourites (const Track& track) const
    {
        return showsFilledStar (track, 0) && showsFilledStar (track, 1) && starShare (track, 2) < 0.01 && showsNothingIn (track, 2)
               && display->colourShare (part (track, folderRow (favouritesFolderRow)), accent, accentTolerance) > 0.5;
    }

    void openBrowser (const Track& track) const
    {
        const auto closed = display->grab (part (track, presetList));
        click (track, presetName);
        ASSERT_TRUE (pumpUntil ([&]
                                { return ImageDifference (display->grab (part (track, presetList)), closed, 24).getChangedShare() > 0.3; }))
            << "the preset browser did not open";

        // Where the stars are: the first row shows one, not filled.
        ASSERT_TRUE (pumpUntil ([&]
                                { return starShare (track, 0) > 0.02; }))
            << "no star at the first row";
        ASSERT_FALSE (showsFilledStar (track, 0)) << "the first row's star is filled before any click: the case checks nothing";
    }

    void starRow (const Track& track, int row) const
    {
        click (track, centreOf (presetStar (row)));
        EXPECT_TRUE (pumpUntil ([&]
                                { return showsFilledStar (track, row); }))
            << "the click on row " << row + 1 << "'s star filled no star (" << starShare (track, row) * 100.0 << "% white)";
    }

    std::array<Track, 2> tracks;
};

TEST_F (EditorWindowFavouritesTest, AStarInEachOfTwoEditorsShowsInBothFavouritesFolders)
{
    auto& first = tracks[0];
    auto& second = tracks[1];
    openBrowser (first);
    openBrowser (second);

    // The first row is the DEFAULT entry; the third a factory preset.
    starRow (first, 0);
    starRow (second, 2);

    // Each open browser follows the other's star, before and after its
    // FAVOURITES folder is chosen.
    EXPECT_TRUE (pumpUntil ([&]
                            { return showsFilledStar (first, 2) && showsFilledStar (second, 0); }))
        << "an open browser does not show the other editor's star";

    for (auto* track : { &first, &second })
    {
        SCOPED_TRACE (track == &first ? "first editor" : "second editor");
        click (*track, centreOf (folderRow (favouritesFolderRow).withWidth (0.06f)));
        EXPECT_TRUE (pumpUntil ([&]
                                { return listsTwoFavourites (*track); }))
            << "the FAVOURITES folder does not list the two stars (rows' stars "
            << starShare (*track, 0) * 100.0 << "%, " << starShare (*track, 1) * 100.0 << "%, "
            << starShare (*track, 2) * 100.0 << "% white)";
    }

    // The same two presets in the same order in both.
    const auto firstList = display->grab (part (first, presetList));
    EXPECT_LT (ImageDifference (display->grab (part (second, presetList)), firstList, 24).getChangedShare(), 0.01);
}
} // namespace
