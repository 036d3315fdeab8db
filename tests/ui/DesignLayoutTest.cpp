/*
 * Tests how a page places its sections and how a section places the containers of its controls,
 * then the rules and builders the design uses. Page entries give each section a width weight, a
 * row, a height and an anchor cell for later rows. A section divides its inner area into weighted
 * columns of cells measured in height units and adds an overlap pixel to each cell. Dim and switch
 * rules decide from control values which targets dim or show, buildDescribedControl turns a
 * descriptor into a container or null, and PluginDesign supplies defaults. Degenerate weights,
 * sizes and indices run through each.
 */
#include "DesignTestSupport.h"

#include "ui/containers/OnOffContainer.h"
#include "ui/editor/ControlDimRule.h"
#include "ui/editor/ControlSwitchRule.h"
#include "ui/editor/Page.h"
#include "ui/editor/Section.h"
#include "ui/look/UIFonts.h"

#include "VorlenSequencerParameterList.h"

#include <gtest/gtest.h>

#include <limits>

using namespace DesignTestSupport;

namespace
{
// A container without parameters, so layouts can be checked without binding any state.
class PlainContainer : public UIContainer
{
public:
    PlainContainer()
        : UIContainer ("Plain")
    {
    }
    void attachToState (juce::AudioProcessorValueTreeState&) override {}
};

// The arguments follow SectionCell's order: control index, height in units, gap above in units,
// width factor, and extra controls that share the cell.
SectionCell cell (int32_t control, float heightUnits, float gapUnits = 0.0f, float widthFactor = 1.0f, std::vector<int32_t> extras = {})
{
    return { control, heightUnits, gapUnits, widthFactor, std::move (extras) };
}

// A section with a plain container for every control it lists.
struct FilledSection
{
    // Untitled by default, so no title row takes height. Every index that getControlIndices
    // returns gets its own container, which the map owns.
    FilledSection (std::vector<SectionColumn> columns, std::string title = "", bool untitled = true)
        : section (std::move (columns), std::move (title), 0xff00b8f8, untitled)
    {
        for (auto index : section.getControlIndices())
        {
            containers[index] = std::make_unique<PlainContainer>();
            section.addContainer (index, containers[index].get());
        }
    }

    // at() throws for an index the section never listed.
    juce::Rectangle<int> boundsOf (int index) const { return containers.at (index)->getBounds(); }

    Section section;
    std::map<int, std::unique_ptr<PlainContainer>> containers;
};

// A section without columns, used in the page tests purely as a placed rectangle.
std::unique_ptr<Section> emptySection()
{
    return std::make_unique<Section> (std::vector<SectionColumn> {}, "", 0xff000000, true);
}
} // namespace

TEST (PageLayout, OneRowSharesTheWidthByWeightAndGivesTheFullHeight)
{
    auto wide = emptySection();
    auto narrow = emptySection();
    // Each entry reads as section, width weight, row, height and anchor cell. Weights 10 and 1
    // give maxRowWidth 11, so of 1100 pixels the first section gets 1000 and the second 100.
    Page page ({ { wide.get(), 10.0f, 0, 1.0f, 0 }, { narrow.get(), 1.0f, 0, 1.0f, 0 } }, "Main");
    EXPECT_FLOAT_EQ (page.maxRowWidth, 11.0f);
    EXPECT_FLOAT_EQ (page.totalHeight, 1.0f);
    EXPECT_EQ (wide->getParentComponent(), &page);
    EXPECT_TRUE (narrow->isVisible());

    page.setBounds (0, 0, 1100, 200);
    EXPECT_EQ (wide->getBounds(), juce::Rectangle<int> (0, 0, 1000, 200));
    EXPECT_EQ (narrow->getBounds(), juce::Rectangle<int> (1000, 0, 100, 200));
}

TEST (PageLayout, RowsAreAsTallAsTheirShortestSectionAndAnchorUnderEarlierCells)
{
    // Row 0: a tall section (weight 2) beside a short one (weight 1); row 1
    // starts under the short one and fills the space beside the tall one. It
    // is narrower than row 0, so space is left at its right.
    auto tall = emptySection();
    auto shortOne = emptySection();
    auto below = emptySection();
    // Row 0 weighs 2 + 1 = 3, so a unit is 100 pixels wide. The third entry is in row 1 and
    // anchors on cell 1, so it starts at that cell's x of 100 and its bottom of 100.
    Page page ({ { tall.get(), 1.0f, 0, 2.0f, 0 }, { shortOne.get(), 2.0f, 0, 1.0f, 0 }, { below.get(), 1.0f, 1, 1.0f, 1 } }, "");
    EXPECT_FLOAT_EQ (page.maxRowWidth, 3.0f);
    EXPECT_FLOAT_EQ (page.totalHeight, 2.0f);

    page.setBounds (0, 0, 300, 200);
    EXPECT_EQ (tall->getBounds(), juce::Rectangle<int> (0, 0, 100, 200));
    EXPECT_EQ (shortOne->getBounds(), juce::Rectangle<int> (100, 0, 200, 100));
    EXPECT_EQ (below->getBounds(), juce::Rectangle<int> (100, 100, 100, 100));
}

TEST (PageLayout, BrokenWeightsAndAnchorsPlaceSectionsSafely)
{
    auto first = emptySection();
    auto second = emptySection();
    {
        // Zero width weights leave both sections with empty bounds.
        Page page ({ { first.get(), 0.0f, 0, 0.0f, 0 }, { second.get(), 0.0f, 0, 0.0f, 0 } }, "");
        page.setBounds (0, 0, 300, 200);
        EXPECT_EQ (first->getBounds(), juce::Rectangle<int>());
        EXPECT_EQ (second->getBounds(), juce::Rectangle<int>());
    }
    {
        // The second row anchors on a cell that does not exist (yet).
        Page page ({ { first.get(), 1.0f, 0, 1.0f, 0 }, { second.get(), 1.0f, 1, 1.0f, 7 } }, "");
        // With a missing anchor, the second section starts at x 0 under row 0 and takes the full
        // width of 300.
        page.setBounds (0, 0, 300, 200);
        EXPECT_EQ (second->getBounds(), juce::Rectangle<int> (0, 0, 300, 100));
    }
    {
        Page page ({ { first.get(), 1.0f, 0, 1.0f, 0 } }, "");
        page.setBounds (0, 0, 10, 10);
        // Shrinking to nothing after a real layout empties the section's bounds as well.
        page.setBounds (0, 0, 0, 0);
        EXPECT_EQ (first->getBounds(), juce::Rectangle<int>());
    }
}

TEST (SectionLayout, AWideFirstCellSpansTheColumnsAndTheOthersStartBelowIt)
{
    // The column weights 3, 1, 22.2, 3 and 3 sum to 32.2. Cell 0's width factor of 10.7 times its
    // column's 3 gives 32.1 units, so it spans nearly the whole width. The tallest columns are 10
    // units high.
    FilledSection filled ({ { { cell (0, 1, 0, 10.7f), cell (1, 9) }, 3.0f },
                            { { cell (2, 9, 1) }, 1.0f },
                            { { cell (3, 9, 1) }, 22.2f },
                            { { cell (4, 3, 1), cell (5, 3) }, 3.0f }, // 7 units: space left below
                            { { cell (6, 9, 1) }, 3.0f } });
    filled.section.setBounds (0, 0, 650, 202);
    const auto inner = filled.section.innerArea;
    EXPECT_EQ (inner, juce::Rectangle<int> (2, 1, 646, 200)); // unit scale: margins 2 and 1

    // About 20.06 pixels per width unit; a height unit is 200 / 10 = 20 pixels.
    const auto unitW = 646.0f / 32.2f;
    // Cell 0 is one unit high plus the overlap pixel. Cell 1 follows at 1 + 20 = 21 and is 9 x 20
    // + 1 = 181 high.
    EXPECT_EQ (filled.boundsOf (0), juce::Rectangle<int> (2, 1, (int) (32.1f * unitW + 1.0f), 21));
    EXPECT_EQ (filled.boundsOf (1), juce::Rectangle<int> (2, 21, (int) (3.0f * unitW + 1.0f), 181));
    EXPECT_EQ (filled.boundsOf (2).getY(), 21);
    // Cell 3 starts after the two columns weighing 3 and 1.
    EXPECT_EQ (filled.boundsOf (3).getX(), (int) (2.0f + 4.0f * unitW));
    EXPECT_EQ (filled.boundsOf (5).getBottom(), 142); // four units down, three units and a pixel high
    // Cell 0 reaches to within a unit and a pixel of the last column's right edge.
    EXPECT_GE (filled.boundsOf (0).getRight(), filled.boundsOf (6).getRight() - (int) unitW - 1);
}

TEST (SectionLayout, ATitleTakesItsRowAndTheCellsFollowBelow)
{
    FilledSection titled ({ { { cell (0, 1) }, 1.0f } }, "mix", false);
    titled.section.setBounds (0, 0, 100, 200);
    EXPECT_EQ (titled.section.title, "MIX");
    EXPECT_EQ (titled.section.getTitleLabel().getText(), "MIX");
    const auto fontHeight = getScaledFont().getHeight() * 1.5f;
    // The title height is 1.1 times one and a half font heights, clamped to 0.1..10000. Cells
    // start that far below the one-pixel top margin, truncated to whole pixels.
    EXPECT_FLOAT_EQ (titled.section.titleHeight, 1.1f * std::clamp (fontHeight, 0.1f, 10000.0f));
    EXPECT_EQ (titled.boundsOf (0).getY(), (int) (1.0f + titled.section.titleHeight));

    FilledSection untitled ({ { { cell (0, 1) }, 1.0f } }, "mix", true);
    untitled.section.setBounds (0, 0, 100, 200);
    EXPECT_EQ (untitled.section.titleHeight, 0.0f);
    EXPECT_EQ (untitled.section.getTitleLabel().getParentComponent(), nullptr);
    // Without a title, the cell fills the inner area: 100 - 4 + 1 = 97 wide and 200 - 2 + 1 = 199
    // high.
    EXPECT_EQ (untitled.boundsOf (0), juce::Rectangle<int> (2, 1, 97, 199));
}

TEST (SectionLayout, GapsAndShortColumnsLeaveSpace)
{
    FilledSection filled ({ { { cell (0, 1, 1) }, 1.0f }, { { cell (1, 4) }, 1.0f } });
    filled.section.setBounds (0, 0, 204, 102);
    // Four units of 25 pixels: the gap puts cell 0 one unit down, and its
    // column stops at two units.
    EXPECT_EQ (filled.boundsOf (0), juce::Rectangle<int> (2, 26, 101, 26));
    // Column 1 is four units of 25 plus the overlap pixel, 101 high, and starts at 2 + 100 = 102.
    EXPECT_EQ (filled.boundsOf (1), juce::Rectangle<int> (102, 1, 101, 101));
}

TEST (SectionLayout, ZeroSizesWeightsAndMissingContainersAreSafe)
{
    // Each layout is laid out at zero, tiny and ordinary sizes. No container may get a negative
    // size.
    const std::vector<std::vector<SectionColumn>> layouts {
        { { { cell (0, 0) }, 0.0f } }, // no weight, no units
        { { { cell (0, 1) }, 0.0f }, { {}, 0.0f } }, // weights summing to zero
        { { { cell (0, std::numeric_limits<float>::infinity()) }, 1.0f } },
        {},
    };
    for (const auto& columns : layouts)
    {
        FilledSection filled (columns);
        for (auto size : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 3, 1), juce::Rectangle<int> (0, 0, 300, 200) })
        {
            filled.section.setBounds (size);
            for (const auto& [index, container] : filled.containers)
            {
                EXPECT_GE (container->getWidth(), 0);
                EXPECT_GE (container->getHeight(), 0);
                EXPECT_LE (container->getRight(), size.getWidth() + 3); // margins and the overlap pixel at most
            }
        }
    }

    // A cell whose control never got a container is left empty.
    Section section ({ { { cell (9, 1, 0, 1, { 10 }) }, 1.0f } }, "", 0xff00b8f8, true);
    // Layout, applyColour and setColour all run with no containers present, and a null container
    // is not stored.
    section.setBounds (0, 0, 100, 100);
    section.applyColour();
    section.setColour (0xffff0000, {});
    section.addContainer (9, nullptr);
    EXPECT_TRUE (section.containers.empty());
}

TEST (SectionContainers, ExtrasShareTheirCellAndStartHidden)
{
    FilledSection filled ({ { { cell (0, 1, 0, 1, { 1, 2 }) }, 1.0f } });
    // Extras follow their cell's control in the index list and get the same bounds. Only the
    // cell's own control starts visible.
    EXPECT_EQ (filled.section.getControlIndices(), (std::vector<int32_t> { 0, 1, 2 }));
    filled.section.applyColour();
    filled.section.setBounds (0, 0, 100, 100);
    EXPECT_EQ (filled.boundsOf (1), filled.boundsOf (0));
    EXPECT_EQ (filled.boundsOf (2), filled.boundsOf (0));
    EXPECT_TRUE (filled.containers.at (0)->isVisible());
    EXPECT_FALSE (filled.containers.at (1)->isVisible());
    EXPECT_EQ (filled.containers.at (2)->accentColour.getARGB(), 0xff00b8f8u);

    // The second argument lists cells to leave out, so excluding cell 0 leaves all its controls,
    // extras included, at the old colour while the section's own colour changes. An empty list
    // recolours every container and leaves visibility unchanged.
    filled.section.setColour (0xff123456, { 0 });
    EXPECT_EQ (filled.section.colour, 0xff123456u);
    EXPECT_EQ (filled.containers.at (1)->accentColour.getARGB(), 0xff00b8f8u); // its cell is excluded
    filled.section.setColour (0xff123456, {});
    EXPECT_EQ (filled.containers.at (1)->accentColour.getARGB(), 0xff123456u);
    EXPECT_FALSE (filled.containers.at (1)->isVisible());
}

TEST (SectionContainers, APowerSwitchSitsInTheTitleRowOutsideTheCells)
{
    VorlenFXProcessor processor;
    auto* snap = processor.getParameterList()->getParameter (VorlenSequencerParameterList::SequencerSnap);
    OnOffContainer power (snap, "Power", {});
    PlainContainer content;

    Section section ({ { { cell (0, 1) }, 1.0f } }, "Delay", 0xff00b8f8, false);
    // The power index is listed only while powerEnabled is set, and then it comes first.
    section.powerControlIndex = 35;
    EXPECT_EQ (section.getControlIndices(), (std::vector<int32_t> { 0 })); // not enabled yet
    section.powerEnabled = true;
    EXPECT_EQ (section.getControlIndices(), (std::vector<int32_t> { 35, 0 }));
    // addContainer keeps the power switch apart from the cell containers, hides its title and
    // clears its on-text.
    section.addContainer (35, &power);
    section.addContainer (0, &content);
    EXPECT_EQ (section.powerContainer, &power);
    EXPECT_EQ (section.containers.count (35), 0u);
    EXPECT_FALSE (power.showTitle);
    EXPECT_TRUE (power.look.onText.isEmpty());

    section.setBounds (0, 0, 200, 100);
    // The switch is a square as high as the title row, placed at the section's left edge and the
    // inner area's top.
    const auto side = (int) section.titleHeight;
    EXPECT_EQ (power.getBounds(), juce::Rectangle<int> (0, section.innerArea.getY(), side, side));
}

TEST (DimRule, ConditionsInAnyAndAllMode)
{
    struct Case
    {
        std::vector<int32_t> values;
        int32_t current;
        bool anyDims;
        bool allDims;
    };
    // Each case is one condition on control 5, with its accepted values and current value, checked
    // in any mode and in all mode.
    const std::vector<Case> cases {
        { {}, -1, true, false }, // all mode: non-zero holds
        { {}, 0, true, true },
        { {}, 2, false, false },
        { { 1, 3 }, 3, false, false },
        { { 1, 3 }, 2, true, true },
    };
    for (const auto& c : cases)
    {
        ControlDimRule any ({ { 5, c.values, c.current } }, { 1 }, true);
        ControlDimRule all ({ { 5, c.values, c.current } }, { 1 }, false);
        EXPECT_EQ (any.dimsTargets(), c.anyDims) << c.current;
        EXPECT_EQ (all.dimsTargets(), c.allDims) << c.current;
    }
    // With no conditions, any mode dims and all mode does not.
    EXPECT_TRUE (ControlDimRule ({}, { 1 }, true).dimsTargets());
    EXPECT_FALSE (ControlDimRule ({}, { 1 }, false).dimsTargets());

    ControlDimRule rule ({ { 5, {}, 0 }, { 5, {}, 0 }, { 6, {}, 0 } }, { 1 }, false);
    // setValue returns true and marks the rule dirty only when some condition watches the given
    // control.
    EXPECT_FALSE (rule.setValue (7, 1));
    EXPECT_FALSE (rule.dirty);
    EXPECT_TRUE (rule.setValue (5, 1));
    EXPECT_TRUE (rule.dirty);
    EXPECT_EQ (rule.conditions[0].currentValue, 1);
    EXPECT_EQ (rule.conditions[1].currentValue, 0); // only the first watching condition
}

TEST (SwitchRule, ShowsExactlyTheGroupOfTheValue)
{
    // Control 3 selects among three groups; allControls flattens them in order.
    ControlSwitchRule rule (3, { { 10, 11 }, { 12 }, { 13, 14 } });
    EXPECT_EQ (rule.allControls(), (std::vector<int32_t> { 10, 11, 12, 13, 14 }));
    rule.setValue (1);
    EXPECT_TRUE (rule.dirty);
    EXPECT_EQ (rule.shownControls(), (std::vector<int32_t> { 12 }));
    // A value with no group, negative or past the last, shows nothing.
    for (auto outside : { -1, 3, 100 })
    {
        rule.setValue (outside);
        EXPECT_TRUE (rule.shownControls().empty());
    }
}

TEST (DescribedControl, UnknownCodesMissingParametersAndBadExtrasGiveNoContainer)
{
    VorlenFXProcessor processor;
    const auto& list = *processor.getParameterList();
    ContainerBuilder builder;
    using List = VorlenSequencerParameterList;

    struct Case
    {
        const char* what;
        int index;
        ControlDescriptor descriptor;
    };
    // Each case names the fault that must make buildDescribedControl return null.
    const std::vector<Case> cases {
        { "negative code", List::SequencerAmount, { "Amount", -1 } },
        { "kit code without the extra parameter it needs", List::SequencerAmount, { "Amount", 8 } },
        { "code beyond the vocabulary", List::SequencerAmount, { "Amount", 999 } },
        { "parameter past the list", List::EntryCount, { "Ghost", 2 } },
        { "negative parameter", -1, { "Ghost", 2 } },
        { "extra past the list", List::SecondaryParameterOne, { "", 23, { 41, 4500 } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (buildDescribedControl (list, c.index, c.descriptor, builder), nullptr) << c.what;

    // The descriptor's fifth field reaches the container as its side lines.
    auto container = buildDescribedControl (list, List::DryWet, { "DryWet", 0, {}, {}, { true, false } }, builder);
    ASSERT_NE (container, nullptr);
    EXPECT_EQ (container->sideLines, (std::vector<bool> { true, false }));
}

TEST (PluginDesignBase, DefaultsAndThemeColours)
{
    struct EmptyDesign : PluginDesign
    {
        std::vector<Page*> getPages() override { return {}; }
        std::map<int, ControlDescriptor> getControls() override { return { { 3, {} } }; }
    };
    EmptyDesign design;
    // Theme names are matched case-sensitively: "None" has its own colour, while "none" and the
    // empty name share a different one.
    EXPECT_EQ (design.getThemeColour ("None"), 0xff1d1d1du);
    EXPECT_EQ (design.getThemeColour ("none"), 0xffeee2dfu);
    EXPECT_EQ (design.getThemeColour (""), 0xffeee2dfu);
    EXPECT_EQ (design.getLogo(), nullptr);
    EXPECT_FALSE (design.showsPresetPacks());
    EXPECT_TRUE (design.getPresetCategories().empty());
    // Calling createHeader a second time still leaves a header in place.
    design.createHeader ("X");
    auto* first = design.header.get();
    EXPECT_NE (first, nullptr);
    // The control given a default descriptor reports type code -1.
    EXPECT_EQ (design.controls.at (3).typeCode, -1);
    design.createHeader ("X");
    EXPECT_NE (design.header, nullptr);
}
