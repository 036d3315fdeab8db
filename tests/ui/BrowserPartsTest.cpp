// The pieces of the preset browser on their own: the categories selector's
// layout and marking, the pack view's layout and texts, and the list rows.

#include "OverlayEvents.h"

#include "ui/editor/browser/BrowserListBoxItem.h"
#include "ui/editor/browser/BrowserListBoxModel.h"
#include "ui/editor/browser/CategoriesSelector.h"
#include "ui/editor/browser/PresetPackInfoView.h"

#include "Preset.h"
#include "PresetDirectory.h"

#include <gtest/gtest.h>

namespace
{
//==============================================================================
class RecordingCategoriesDelegate : public CategoriesSelectorDelegate
{
public:
    // Keeps a copy of every selection list it is told about, in call order, so tests can compare
    // the whole history.
    void categoriesChanged (std::vector<juce::String> selected) override { calls.push_back (std::move (selected)); }

    std::vector<std::vector<juce::String>> calls;
};

// A flattened copy of one laid-out button: its x, the row it falls in and its width, kept as
// floats so results can be compared within a tolerance.
struct Placement
{
    float x;
    float row;
    float width;
};

// Flattens the selector's rows in order, row by row, and compares each button with the expected
// one: x and width within 0.05, the row exactly. The size check is a hard stop, so the loop never
// indexes past either list.
void expectPlacements (const CategoriesSelector& selector, const std::vector<Placement>& expected)
{
    std::vector<Placement> actual;
    for (const auto& row : selector.getRows())
        for (const auto& placement : row)
            actual.push_back ({ placement.x, placement.row, placement.width });

    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR (actual[i].x, expected[i].x, 0.05f) << i;
        EXPECT_EQ (actual[i].row, expected[i].row) << i;
        EXPECT_NEAR (actual[i].width, expected[i].width, 0.05f) << i;
    }
}

// In single-line mode all three names share one row of 300, and the widths differ by name: the two
// four-letter names get 107 each and the three-letter one gets 85, 299 in all.
TEST (CategoriesSelector, SingleLineWidthsFollowTheNames)
{
    CategoriesSelector selector;
    selector.singleLine = true;
    selector.setCategories ({ "Bass", "Lead", "Pad" });

    EXPECT_EQ (selector.layoutButtons (300.0f), 1);
    selector.setBounds (0, 0, 300, 20);

    const auto& buttons = selector.getButtons();
    EXPECT_EQ (buttons[0]->getBounds(), juce::Rectangle<int> (0, 0, 107, 20));
    EXPECT_EQ (buttons[1]->getBounds(), juce::Rectangle<int> (107, 0, 107, 20));
    EXPECT_EQ (buttons[2]->getBounds(), juce::Rectangle<int> (214, 0, 85, 20));
    // The button shows its name in capitals, while the names reported to the delegate in the
    // marking test are lower case.
    EXPECT_EQ (buttons[0]->getButtonText(), "BASS");
}

TEST (CategoriesSelector, WrappedRowsAreCentredAndShareTheHeight)
{
    CategoriesSelector selector;
    selector.setCategories ({ "aaaaaaa", "bbbbbbb", "ccccccc", "ddddddd" });

    EXPECT_EQ (selector.layoutButtons (300.0f), 2);
    // Each seven-letter name gets 8 / 8.5 of 100, about 94.12. Three fit in 300 (282.35), leaving
    // 17.65, so the first row starts at half of that, 8.82. The fourth wraps alone and is centred
    // at (300 - 94.12) / 2 = 102.94.
    const auto w = 8.0f / 8.5f * 100.0f;
    expectPlacements (selector, { { 8.82f, 0, w }, { 8.82f + w, 0, w }, { 8.82f + 2 * w, 0, w }, { 102.94f, 1, w } });

    // With 40 pixels for two rows, each row is 20 high, so the wrapped button lands at y 20, and
    // its x of 102.94 and width of 94.12 become 102 and 94.
    selector.setBounds (0, 0, 300, 40);
    EXPECT_EQ (selector.getButtons()[3]->getBounds(), juce::Rectangle<int> (102, 20, 94, 20));
}

TEST (CategoriesSelector, ANameAsWideAsTheRowLeavesTheFirstRowEmpty)
{
    CategoriesSelector selector;
    // Thirty characters need the whole 100-pixel row, so layout opens a new row before placing the
    // name and the first row stays empty; the count of 2 includes that empty row.
    selector.setCategories ({ juce::String::repeatedString ("x", 30) });

    EXPECT_EQ (selector.layoutButtons (100.0f), 2);
    EXPECT_TRUE (selector.getRows()[0].empty());
    selector.setBounds (0, 0, 100, 40);
    EXPECT_EQ (selector.getButtons()[0]->getY(), 20);
    EXPECT_EQ (selector.getButtons()[0]->getHeight(), 20);
}

TEST (CategoriesSelector, WithoutButtonsTheLayoutIsKept)
{
    CategoriesSelector selector;
    // With no categories, layoutButtons reports zero rows and builds none.
    EXPECT_EQ (selector.layoutButtons (300.0f), 0);
    EXPECT_TRUE (selector.getRows().empty());
}

TEST (CategoriesSelector, MarkingKeepsTheOrderAndTellsTheDelegateEachTime)
{
    CategoriesSelector selector;
    RecordingCategoriesDelegate delegate;
    selector.delegate = &delegate;
    selector.singleLine = true;
    selector.setCategories ({ "Bass", "Lead", "Pad" });
    selector.layoutButtons (300.0f);
    selector.setBounds (0, 0, 300, 20);
    selector.setVisible (true);

    const auto& buttons = selector.getButtons();
    // Clicks on Bass, Lead, then Bass again: the delegate hears after each one, with the marked
    // names in button order and lower case, so the third click leaves only lead.
    OverlayEvents::clickOn (selector, *buttons[0]);
    OverlayEvents::clickOn (selector, *buttons[1]);
    OverlayEvents::clickOn (selector, *buttons[0]);

    using List = std::vector<juce::String>;
    EXPECT_EQ (delegate.calls, (std::vector<List> { { "bass" }, { "bass", "lead" }, { "lead" } }));
    EXPECT_EQ (selector.getSelected(), List { "lead" });

    // setSelected marks buttons from code without telling the delegate, so its call count stays at
    // the three clicks.
    selector.setSelected ({ "bass" });
    EXPECT_TRUE (buttons[0]->getToggleState());
    EXPECT_FALSE (buttons[1]->getToggleState());
    EXPECT_EQ (delegate.calls.size(), 3u);
}

//==============================================================================
class PackInfoViewTest : public testing::Test
{
protected:
    // Gives the pack a name and description and sizes the view to 240 by 375, which the layout
    // test's bounds and font heights depend on.
    PackInfoViewTest()
    {
        directory.packInfo.packName = "Night Pack";
        directory.packInfo.packDescription = "Dark sequences.";
        view.setBounds (0, 0, 240, 375);
    }

    // The directory is declared before the view, so it outlives it; after setPack the view hands
    // back a pointer into this directory's pack info.
    PresetDirectory directory { PresetDirectory::Type::pack, "NIGHT" };
    PresetPackInfoView view;
};

TEST_F (PackInfoViewTest, LaysOutFromItsOwnSize)
{
    EXPECT_EQ (view.imageView.getBounds(), juce::Rectangle<int> (14, 14, 67, 67));
    EXPECT_EQ (view.webLinkButton.getBounds(), juce::Rectangle<int> (69, 69, 12, 12));
    EXPECT_EQ (view.nameLabel.getBounds(), juce::Rectangle<int> (85, 12, 142, 73));
    EXPECT_EQ (view.countLabel.getBounds(), juce::Rectangle<int> (85, 47, 142, 37));
    EXPECT_EQ (view.descriptionLabel.getBounds(), juce::Rectangle<int> (12, 85, 216, 230));
    // Font heights follow the view's size: 33.75 for the name and 22.5 for the count.
    EXPECT_FLOAT_EQ (view.nameLabel.getFont().getHeight(), 33.75f);
    EXPECT_FLOAT_EQ (view.countLabel.getFont().getHeight(), 22.5f);
}

TEST_F (PackInfoViewTest, CountsPresetsWithoutChangingTheDirectorysList)
{
    view.setPack (&directory);
    // A pack with no presets shows no count text at all rather than a zero.
    EXPECT_EQ (view.countLabel.getText(), "");
    EXPECT_EQ (view.nameLabel.getText(), "Night Pack");
    EXPECT_EQ (view.descriptionLabel.getText(), "Dark sequences.");
    EXPECT_EQ (view.getPack(), &directory.packInfo);

    {
        // Building a Preset on this directory is expected to add it to the directory's list, so
        // the count reads one; the block scopes the preset so it is gone before the fixture tears
        // down.
        Preset preset ("ONE", &directory, {}, {});
        view.setPack (&directory);
        EXPECT_EQ (view.countLabel.getText(), "1 presets");

        // A null entry is not counted, and the catalogue's list keeps it.
        directory.presets.push_back (nullptr);
        // The null entry is pushed and popped inside the same block, so the list is back to its
        // one real preset before that preset is destroyed.
        view.setPack (&directory);
        EXPECT_EQ (view.countLabel.getText(), "1 presets");
        EXPECT_EQ (directory.presets.size(), 2u);
        directory.presets.pop_back();
    }
}

TEST_F (PackInfoViewTest, PictureAndWebLinkShowOnlyWhenThePackHasThem)
{
    view.setPack (&directory);
    EXPECT_FALSE (view.imageView.isVisible());
    EXPECT_FALSE (view.webLinkButton.isVisible());
    // A hidden picture keeps its place, so the text beside it does not shift.
    EXPECT_EQ (view.imageView.getBounds(), juce::Rectangle<int> (14, 14, 67, 67));

    // An 8 by 8 image and a web address are enough for both to show on the next setPack.
    directory.image = juce::Image (juce::Image::ARGB, 8, 8, true);
    directory.packInfo.webUrl = juce::URL ("https://example.com/night");
    view.setPack (&directory);
    EXPECT_TRUE (view.imageView.isVisible());
    EXPECT_TRUE (view.webLinkButton.isVisible());

    // A pack without an address hides the button but keeps the last one.
    PresetDirectory plain { PresetDirectory::Type::pack, "PLAIN" };
    view.setPack (&plain);
    EXPECT_FALSE (view.webLinkButton.isVisible());
    // getWebAddress still returns the previous pack's address; only the button's visibility
    // follows the new pack.
    EXPECT_EQ (view.getWebAddress().toString (true), "https://example.com/night");
}

//==============================================================================
class RecordingListDelegate : public BrowserListBoxModelDelegate
{
public:
    // Records each selection as an object and row pair, and counts favourite changes separately,
    // so a test can tell the two kinds of callback apart.
    void selectionChanged (BrowserListBoxModel*, PresetObject* object, int row) override { selections.emplace_back (object, row); }
    void favouritesChanged() override { ++favouriteChanges; }

    std::vector<std::pair<PresetObject*, int>> selections;
    int favouriteChanges = 0;
};

class BrowserListTest : public testing::Test
{
protected:
    // Wires the delegate, model and list, then gives the list a size, 30-pixel rows and visibility
    // so that it creates row components itemAt can reach.
    BrowserListTest()
    {
        model.delegate = &delegate;
        list.setModel (&model);
        list.setBounds (0, 0, 300, 200);
        list.setRowHeight (30);
        list.setVisible (true);
    }

    // Detaches the model in the destructor body, which runs before any member is destroyed, so the
    // list no longer refers to the model during teardown.
    ~BrowserListTest() override { list.setModel (nullptr); }

    // updateContent after every change makes the list ask the model again for its rows and row
    // components.
    void show (std::vector<PresetObject*> rows)
    {
        model.setRows (std::move (rows));
        list.updateContent();
    }

    // Returns null when the row has no component or its component is not a browser item.
    BrowserListBoxItem* itemAt (int row) { return dynamic_cast<BrowserListBoxItem*> (list.getComponentForRowNumber (row)); }

    // Members are built top to bottom, so both presets can refer to pack, and they are destroyed
    // in reverse.
    PresetDirectory pack { PresetDirectory::Type::pack, "PACK" };
    PresetDirectory all { PresetDirectory::Type::all, {} };
    Preset first { "FIRST", &pack, { "PACK" }, {} };
    Preset second { "SECOND", &pack, { "PACK" }, {} };
    RecordingListDelegate delegate;
    BrowserListBoxModel model;
    juce::ListBox list;
};

TEST_F (BrowserListTest, AnEmptyModelPaintsNothing)
{
    EXPECT_EQ (model.indexOf (&first), -1);
    juce::Image image (juce::Image::ARGB, 100, 30, true);
    juce::Graphics g (image);
    // Painting row 0 of an empty model draws nothing: all 100 x 30 = 3000 pixels stay fully
    // transparent.
    model.paintListBoxItem (0, g, 100, 30, false);
    EXPECT_EQ (ButtonPainting::countNear (image, image.getBounds(), juce::Colours::transparentBlack, 0), 3000);
}

TEST_F (BrowserListTest, RowsAreStripedAndInsetByOnePixel)
{
    show ({ &first, &second, &first });
    EXPECT_EQ (model.indexOf (&second), 1);

    // Expected backgrounds alternate by row index, so rows 0 and 2 match and row 1 differs.
    const juce::uint32 expected[] = { 0xff252525, 0xff2d2d2d, 0xff252525 };
    for (int row = 0; row < 3; ++row)
    {
        juce::Image image (juce::Image::ARGB, 100, 30, true);
        juce::Graphics g (image);
        model.paintListBoxItem (row, g, 100, 30, false);
        // Pixel 1,1 carries the row colour while 0,0 stays clear, and 98,28 likewise against
        // 99,29: the fill is inset one pixel on every side.
        EXPECT_TRUE (ButtonPainting::pixelIs (image, { 1.5f, 1.5f }, juce::Colour (expected[row]), 0)) << row;
        EXPECT_TRUE (ButtonPainting::pixelIs (image, { 0.5f, 0.5f }, juce::Colours::transparentBlack, 0)) << row;
        EXPECT_TRUE (ButtonPainting::pixelIs (image, { 98.5f, 28.5f }, juce::Colour (expected[row]), 0)) << row;
        EXPECT_TRUE (ButtonPainting::pixelIs (image, { 99.5f, 29.5f }, juce::Colours::transparentBlack, 0)) << row;
    }

    juce::Image image (juce::Image::ARGB, 100, 30, true);
    juce::Graphics g (image);
    // With the selected flag set, the row's centre is filled with a different colour from either
    // stripe.
    model.paintListBoxItem (1, g, 100, 30, true);
    EXPECT_TRUE (ButtonPainting::pixelIs (image, { 50.0f, 15.0f }, juce::Colour (0xff00b8f8), 0));
}

TEST_F (BrowserListTest, TheStarTogglesTheFavouriteAndAClickOnTheNameSelects)
{
    show ({ &first, &second });
    auto* item = itemAt (0);
    ASSERT_NE (item, nullptr);

    // A star click toggles first's favourite flag and its FAVOURITES tag together, tells the
    // delegate once per click, and does not count as selecting the row.
    OverlayEvents::clickOn (list, item->starButton);
    EXPECT_TRUE (first.favourite);
    EXPECT_TRUE (first.hasTag ("FAVOURITES"));
    EXPECT_EQ (delegate.favouriteChanges, 1);
    EXPECT_TRUE (delegate.selections.empty());

    OverlayEvents::clickOn (list, item->starButton);
    EXPECT_FALSE (first.favourite);
    EXPECT_FALSE (first.hasTag ("FAVOURITES"));
    EXPECT_EQ (delegate.favouriteChanges, 2);

    // A click on the row itself reports the preset together with its row number, 1.
    OverlayEvents::clickOn (list, *itemAt (1));
    ASSERT_EQ (delegate.selections.size(), 1u);
    EXPECT_EQ (delegate.selections[0], std::make_pair (static_cast<PresetObject*> (&second), 1));
}

TEST_F (BrowserListTest, ADirectoryIconIsNoButtonAndAReusedRowPastTheEndShowsNothing)
{
    show ({ &all, &pack });
    auto* item = itemAt (1);
    ASSERT_NE (item, nullptr);
    // On a directory the star button is disabled, so a click on it reaches the row, which then
    // selects the directory.
    EXPECT_FALSE (item->starButton.isEnabled());

    OverlayEvents::clickOn (list, item->starButton);
    ASSERT_EQ (delegate.selections.size(), 1u);
    EXPECT_EQ (delegate.selections[0].first, &pack);

    show ({ &all });
    // Asked for row 5 when only one row exists, the model hands back the same component but clears
    // its object and its star's object, so it shows nothing; the list is then updated to the real
    // content.
    auto* reused = model.refreshComponentForRow (5, false, item);
    EXPECT_EQ (reused, item);
    EXPECT_EQ (item->getObject(), nullptr);
    EXPECT_EQ (item->starButton.object, nullptr);
    list.updateContent();
}

// Paints the item button for the two special directories into 40 by 40 images.
TEST (BrowserItemButton, FavouritesIsAFilledStarAndAllHasNoIcon)
{
    PresetDirectory favourites { PresetDirectory::Type::favourites, {} };
    PresetDirectory all { PresetDirectory::Type::all, {} };
    BrowserItemButton button;
    button.setSize (40, 40);

    button.object = &favourites;
    const auto star = ButtonPainting::paint (button);
    // The favourites directory gets a filled star, so the centre pixel is white.
    EXPECT_TRUE (ButtonPainting::pixelIs (star, { 20.0f, 20.0f }, juce::Colours::white, 0));

    button.object = &all;
    const auto none = ButtonPainting::paint (button);
    // The all directory draws nothing: all 40 x 40 = 1600 pixels stay transparent.
    EXPECT_EQ (ButtonPainting::countNear (none, none.getBounds(), juce::Colours::transparentBlack, 0), 1600);
}
} // namespace
