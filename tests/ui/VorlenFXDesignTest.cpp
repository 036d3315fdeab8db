/*
 * Checks the window description of the sequencer effect: which twelve controls it lists, the type
 * codes and extra parameters they use, and the colours their sections give them. It also checks
 * base values and the header, and where the page layout puts each section and control at the
 * design size and at 1.5x. BuiltDesign builds every described control into its section. PageArea
 * gives the page's top and height for a window height. The layout tests set the page bounds, which
 * lays the page out, and then compare each container with figures derived from its weights.
 */
#include "DesignTestSupport.h"

#include "ui/editor/PluginHeader.h"

#include "VorlenSequencerParameterList.h"

#include <gtest/gtest.h>

#include <set>

using namespace DesignTestSupport;
using List = VorlenSequencerParameterList;

namespace
{
// The type codes the builder is expected to build; every described control's typeCode must be one
// of them.
const std::set<int> builtCodes { 0, 2, 4, 7, 13, 14, 20, 23 };

// Maps a container's bounds from its parent's coordinates into the page's, so nested controls can
// be tested against the page's local bounds.
juce::Rectangle<int> boundsInPage (const juce::Component& component, const juce::Component& page)
{
    return page.getLocalArea (component.getParentComponent(), component.getBounds());
}
} // namespace

TEST (VorlenFXDesign, EveryDescribedControlNamesAParameterAndACodeTheBuilderBuilds)
{
    VorlenFXProcessor processor;
    VorlenFXDesign design;
    ContainerBuilder builder;
    const auto& list = *processor.getParameterList();

    const auto controls = design.getControls();
    // Every control must name a list entry, as must each of its extras, with two unset side lines
    // and no colours of its own. Building it must yield a container.
    EXPECT_EQ (controls.size(), 12u);
    for (const auto& [index, descriptor] : controls)
    {
        SCOPED_TRACE (index);
        EXPECT_NE (list.getEntry (index), nullptr);
        EXPECT_EQ (builtCodes.count (descriptor.typeCode), 1u);
        for (auto extra : descriptor.extraParameterIndices)
            EXPECT_NE (list.getEntry (extra), nullptr);
        EXPECT_EQ (descriptor.sideLines, (std::vector<bool> { false, false }));
        EXPECT_TRUE (descriptor.colours.empty());
        EXPECT_NE (buildDescribedControl (list, index, descriptor, builder), nullptr);
    }
}

TEST (VorlenFXDesign, TheSequencerTakesTheOtherStepValuesThenEveryCurve)
{
    VorlenFXDesign design;
    // 31 extras are the fifteen step values after the first, then all sixteen curves. The indices
    // are not contiguous, so the ends of each group are checked by position: [14] is the last step
    // value and [15] is the first curve.
    const auto extras = design.getControls().at (List::FirstStepValue).extraParameterIndices;
    ASSERT_EQ (extras.size(), 31u);
    EXPECT_EQ (extras.front(), 6);
    EXPECT_EQ (extras[14], 34);
    EXPECT_EQ (extras[15], 3);
    EXPECT_EQ (extras.back(), 33);
}

TEST (VorlenFXDesign, EveryDescribedControlLandsInExactlyOneSectionWithItsColour)
{
    BuiltDesign built;
    // Twelve containers: eleven in the sequencer section and DryWet alone in the mix. DryWet gets
    // the mix colour and the rest the sequencer colour, both in the described control and in the
    // built container.
    EXPECT_EQ (built.containers.size(), 12u);
    auto& sequencer = built.design.getSequencerSection();
    auto& mix = built.design.getMixSection();
    EXPECT_EQ (sequencer.containers.size(), 11u);
    ASSERT_EQ (mix.containers.size(), 1u);
    EXPECT_EQ (mix.containers.count (List::DryWet), 1u);
    for (const auto& [index, container] : built.containers)
    {
        SCOPED_TRACE (index);
        const auto expected = index == List::DryWet ? 0xff808080u : 0xff00b8f8u;
        EXPECT_EQ (built.design.controls.at (index).colour, expected);
        EXPECT_EQ (container->accentColour.getARGB(), expected);
        EXPECT_TRUE (container->isVisible());
    }
    // Step curves and the other step values are shown inside the sequencer.
    EXPECT_EQ (built.containers.count (List::stepCurveIndex (0)), 0u);
    EXPECT_EQ (built.containers.count (List::SecondaryParameterTwo), 0u);
}

TEST (VorlenFXDesign, BaseValuesTitlesAndTheHeader)
{
    VorlenFXDesign design;
    // The base size is 860 x 330, scalable from 0.8 to 1.5. The refresh rate is 60, there are no
    // dim or switch rules, and only the mix section has a title.
    EXPECT_EQ (design.baseWidth, 860);
    EXPECT_EQ (design.baseHeight, 330);
    EXPECT_FLOAT_EQ (design.minScale, 0.8f);
    EXPECT_FLOAT_EQ (design.maxScale, 1.5f);
    EXPECT_EQ (design.getRefreshRate(), 60);
    EXPECT_TRUE (design.getDimRules().empty());
    EXPECT_TRUE (design.getSwitchRules().empty());
    EXPECT_EQ (design.getMixSection().getTitleLabel().getText(), "MIX");
    EXPECT_TRUE (design.getSequencerSection().untitled);

    auto* logo = design.getLogo();
    ASSERT_NE (logo, nullptr);
    // The logo must carry a viewBox and parse as an SVG drawable.
    EXPECT_EQ (logo->getStringAttribute ("viewBox"), "0 0 400 400");
    EXPECT_NE (juce::Drawable::createFromSVG (*logo), nullptr);

    // Creating the header adds no page and no control: still one page and twelve controls.
    design.createHeader ("VorlenFX");
    EXPECT_NE (design.header, nullptr);
    EXPECT_EQ (design.pages.size(), 1u);
    EXPECT_EQ (design.controls.size(), 12u);
}

TEST (VorlenFXDesign, SetSectionColourRecoloursTheSequencerOnlyAndSparesTheExcluded)
{
    BuiltDesign built;
    // EffectType is excluded and keeps the old sequencer colour. DryWet sits in the other section
    // and keeps its grey.
    built.design.setSectionColour (0xffff0000, { List::EffectType });
    EXPECT_EQ (built.design.getSequencerSection().colour, 0xffff0000u);
    EXPECT_EQ (built.containers.at (List::FirstStepValue)->accentColour.getARGB(), 0xffff0000u);
    EXPECT_EQ (built.containers.at (List::EffectType)->accentColour.getARGB(), 0xff00b8f8u);
    EXPECT_EQ (built.containers.at (List::DryWet)->accentColour.getARGB(), 0xff808080u);
}

// The page at the design's size and at the largest scale: the sections side
// by side (10 : 1), the effect selector a unit high across the top, the other
// columns one unit below it, every column ten units tall.
class VorlenFXLayout : public ::testing::TestWithParam<float>
{
};

TEST_P (VorlenFXLayout, PlacesSectionsAndControlsByTheirWeights)
{
    // The page spans the whole window width and the height PageArea gives, placed at its top.
    const auto windowWidth = GetParam() * 860.0f;
    const auto windowHeight = GetParam() * 330.0f;
    PageArea area (windowHeight);
    BuiltDesign built;
    auto& page = *built.design.pages.front();
    page.setBounds (0, area.top, (int) windowWidth, area.height);

    auto& sequencer = built.design.getSequencerSection();
    auto& mix = built.design.getMixSection();
    const auto width = (float) page.getWidth();
    // The sections split the width 10 : 1, each truncated, and the mix begins where the sequencer
    // ends.
    const auto sequencerWidth = (int) (width * 10.0f / 11.0f);
    EXPECT_EQ (sequencer.getBounds(), juce::Rectangle<int> (0, 0, sequencerWidth, area.height));
    EXPECT_EQ (mix.getBounds(), juce::Rectangle<int> (sequencerWidth, 0, (int) (width / 11.0f), area.height));

    // The margin is the scaled spacing unit but at least 1 pixel. It is doubled horizontally and
    // truncated on each axis.
    const auto margin = std::max (1.0f, UIScale::scaled (UIScale::spacingUnit));
    const auto mx = (int) (2.0f * margin);
    const auto my = (int) margin;
    const auto inner = juce::Rectangle<int> (mx, my, sequencerWidth - 2 * mx, area.height - 2 * my);
    EXPECT_EQ (sequencer.innerArea, inner);
    EXPECT_EQ (sequencer.titleHeight, 0.0f);

    // The columns' weights add up to 3 + 1 + 22.2 + 3 + 3 = 32.2 across; the rows are ten units
    // down.
    const auto unitW = (float) inner.getWidth() / 32.2f;
    const auto unitH = (float) inner.getHeight() / 10.0f;
    // Origins are truncated. Sizes get 1 added before truncating, so a cell reaches its
    // neighbour's edge instead of leaving a pixel gap.
    auto expectCell = [&] (int index, float before, float units, float widthWeight, float heightUnits)
    {
        SCOPED_TRACE (index);
        const juce::Rectangle<int> expected ((int) ((float) inner.getX() + unitW * before),
                                             (int) (units * unitH + (float) inner.getY()),
                                             (int) (widthWeight * unitW + 1.0f),
                                             (int) (heightUnits * unitH + 1.0f));
        EXPECT_EQ (built.containers.at (index)->getBounds(), expected);
    };
    // The selector is 10.7 x 3 = 32.1 units wide and one unit high at the top. The columns below
    // start at row 1.
    expectCell (List::EffectType, 0.0f, 0.0f, 10.7f * 3.0f, 1.0f);
    // The left column stacks 3 + 3 + 2 + 1 = 9 units, from row 1 down to row 10.
    expectCell (List::SequencerLength, 0.0f, 1.0f, 3.0f, 3.0f);
    expectCell (List::SequencerStepsPerBeat, 0.0f, 4.0f, 3.0f, 3.0f);
    expectCell (List::SequencerSnap, 0.0f, 7.0f, 3.0f, 2.0f);
    expectCell (List::Reset, 0.0f, 9.0f, 3.0f, 1.0f);
    expectCell (List::SequencerValueMeter, 3.0f, 1.0f, 1.0f, 9.0f);
    expectCell (List::FirstStepValue, 4.0f, 1.0f, 22.2f, 9.0f);
    expectCell (List::SequencerAmount, 26.2f, 1.0f, 3.0f, 3.0f);
    expectCell (List::SequencerRandomness, 26.2f, 4.0f, 3.0f, 3.0f);
    expectCell (List::SequencerSmoothSize, 26.2f, 7.0f, 3.0f, 3.0f);
    expectCell (List::SecondaryParameterOne, 29.2f, 1.0f, 3.0f, 9.0f);

    // The selector spans 32.1 of 32.2 weight units: it ends within a unit of
    // the last column's right edge, and the columns below stay inside.
    const auto selector = built.containers.at (List::EffectType)->getBounds();
    const auto panel = built.containers.at (List::SecondaryParameterOne)->getBounds();
    EXPECT_LE (panel.getRight() - selector.getRight(), (int) unitW + 1);
    EXPECT_LE (panel.getRight(), inner.getRight() + 1);
    // The panel and Reset both end at row 10, the bottom of the inner area.
    EXPECT_EQ (panel.getBottom(), built.containers.at (List::Reset)->getBottom());

    // The mix slider fills the section below its title.
    const auto mixInner = mix.innerArea;
    EXPECT_GT (mix.titleHeight, 0.0f);
    const auto slider = built.containers.at (List::DryWet)->getBounds();
    // The mix slider starts below the title, one pixel wider than the inner area, and its height
    // is the rest of the inner height plus 1, truncated.
    EXPECT_EQ (slider.getY(), (int) ((float) mixInner.getY() + mix.titleHeight));
    EXPECT_EQ (slider.getWidth(), mixInner.getWidth() + 1);
    EXPECT_EQ (slider.getBottom(), (int) ((float) mixInner.getY() + mix.titleHeight) + (int) ((float) mixInner.getHeight() - mix.titleHeight + 1.0f));
    EXPECT_EQ (mix.getTitleLabel().getBounds(), juce::Rectangle<int> (mixInner.getX(), mixInner.getY(), mixInner.getWidth(), (int) mix.titleHeight));

    // Every control stays inside the page.
    for (const auto& [index, container] : built.containers)
        EXPECT_TRUE (page.getLocalBounds().expanded (1).contains (boundsInPage (*container, page))) << index;
}

// Runs the layout test at the design size and at the largest scale.
INSTANTIATE_TEST_SUITE_P (DesignAndLargestSize, VorlenFXLayout, ::testing::Values (1.0f, 1.5f));

// Figures worked out by hand for the design's own size and for 1.5x.
TEST (VorlenFXLayout, KnownFiguresAtBothSizes)
{
    {
        // The page is 297 high. 860 x 10 / 11 = 781.8 gives 781, and 860 / 11 = 78.2 gives 78. The
        // inner area is 781 - 2 x 3 = 775 wide and 297 - 2 x 1 = 295 high.
        PageArea area (330.0f);
        EXPECT_EQ (area.height, 297);
        BuiltDesign built;
        built.design.pages.front()->setBounds (0, area.top, 860, area.height);
        EXPECT_EQ (built.design.getSequencerSection().getBounds(), juce::Rectangle<int> (0, 0, 781, 297));
        EXPECT_EQ (built.design.getMixSection().getBounds(), juce::Rectangle<int> (781, 0, 78, 297));
        EXPECT_EQ (built.design.getSequencerSection().innerArea, juce::Rectangle<int> (3, 1, 775, 295));
        // 10.7 x 3 x 775 / 32.2 + 1 = 773.6; 295 / 10 + 1 = 30.5.
        EXPECT_EQ (built.containers.at (List::EffectType)->getBounds(), juce::Rectangle<int> (3, 1, 773, 30));
    }
    {
        // At 1.5x: 1290 x 10 / 11 = 1172.7 gives 1172 and 117.3 gives 117. The margins become 5
        // and 2, so the inner area is 1172 - 10 = 1162 wide and 446 - 4 = 442 high.
        PageArea area (495.0f);
        EXPECT_EQ (area.height, 446);
        BuiltDesign built;
        built.design.pages.front()->setBounds (0, area.top, 1290, area.height);
        EXPECT_EQ (built.design.getSequencerSection().getBounds(), juce::Rectangle<int> (0, 0, 1172, 446));
        EXPECT_EQ (built.design.getMixSection().getBounds(), juce::Rectangle<int> (1172, 0, 117, 446));
        EXPECT_EQ (built.design.getSequencerSection().innerArea, juce::Rectangle<int> (5, 2, 1162, 442));
    }
    {
        // 800 wide: 727.27 and 72.7, truncated.
        BuiltDesign built;
        built.design.pages.front()->setBounds (0, 0, 800, 300);
        EXPECT_EQ (built.design.getSequencerSection().getWidth(), 727);
        EXPECT_EQ (built.design.getMixSection().getBounds().getX(), 727);
        // The mix starts at the sequencer's truncated width, so 727 + 72 leaves the last pixel of
        // 800 unused.
        EXPECT_EQ (built.design.getMixSection().getWidth(), 72);
    }
}
