/*
 * Tests for the process-wide UI scale record, the embedded Oswald fonts, axis label texts and the
 * value conversions of editor requests. The scale tests write UIScale's shared statics through
 * setReferenceHeight and currentHeight, then read the derived units and the scaled helpers. They
 * run in a fixture that resets those statics after each test, so no written scale reaches a later
 * test. The font, label and request tests read no scale state and run without the fixture.
 */
#include "UIScaleReset.h"
#include "ui/containers/ControlEditorRequest.h"
#include "ui/look/AxisLabel.h"
#include "ui/look/UIFonts.h"
#include "ui/look/UIScale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Restores the process-wide scale after a test has written it.
class ScaleRecordTest : public testing::Test
{
protected:
    // Runs after every test of this fixture, including failed ones, so the next test starts again
    // from the all-ones state checked below.
    void TearDown() override { resetUIScale(); }
};
} // namespace

TEST_F (ScaleRecordTest, BeforeAnyEditorEveryUnitIsOne)
{
    // With no reference height set, every unit and the font height are 1, so each helper returns
    // its base factor unchanged.
    EXPECT_EQ (UIScale::scaled (1.0f), 1.0f);
    EXPECT_EQ (scaledLineWidth(), 1.0f);
    EXPECT_EQ (scaledHalfLineWidth(), 0.5f);
    EXPECT_EQ (scaledSpacing(), 1.0f);
    EXPECT_EQ (scaledDoubleSpacing(), 2.0f);
    EXPECT_FLOAT_EQ (getScaledFont().getHeight(), 1.0f);
}

TEST_F (ScaleRecordTest, OnePageDesignAtItsReferenceHeight)
{
    UIScale::setReferenceHeight (330.0f, 1, false);
    UIScale::currentHeight = 330.0f;

    // The unit is currentHeight over 360, here 330 / 360 ≈ 0.9167.
    const auto unit = 330.0f / 360.0f;
    EXPECT_FLOAT_EQ (UIScale::lineUnit, 1.5f * unit);
    EXPECT_FLOAT_EQ (UIScale::fontUnit, 20.0f * unit);
    EXPECT_FLOAT_EQ (UIScale::spacingUnit, 2.2f * unit);
    EXPECT_FLOAT_EQ (UIScale::headerHeight, 35.0f * unit);
    // One page and no bottom bar: neither of these bands is reserved.
    EXPECT_EQ (UIScale::pageSelectorHeight, 0.0f);
    EXPECT_EQ (UIScale::bottomBarHeight, 0.0f);
    // The page area is 360 minus the 35 header, so 325 / 360 ≈ 0.9028.
    EXPECT_NEAR (UIScale::pageAreaFraction, 325.0f / 360.0f, 1e-6f);
    // 20 × 0.9167 × 0.9028 ≈ 16.55: the font scales with both the window and the page fraction.
    EXPECT_FLOAT_EQ (getScaledFont().getHeight(), 20.0f * unit * (325.0f / 360.0f));
    EXPECT_FLOAT_EQ (scaledLineWidth(), std::max (1.0f, 1.5f * unit * (325.0f / 360.0f)));
}

TEST_F (ScaleRecordTest, TwoPagesLeaveLessForThePageAndSizesFollowTheWindow)
{
    UIScale::setReferenceHeight (360.0f, 2, false);
    // A second page reserves a 25-high selector, so the page fraction becomes (360 − 35 − 25) /
    // 360.
    EXPECT_FLOAT_EQ (UIScale::pageSelectorHeight, 25.0f);
    EXPECT_NEAR (UIScale::pageAreaFraction, 300.0f / 360.0f, 1e-6f);

    UIScale::currentHeight = 540.0f;
    // 540 / 360 = 1.5, then 1.5 × 0.8333 × 10 = 12.5.
    EXPECT_FLOAT_EQ (UIScale::scaled (10.0f), 1.5f * (300.0f / 360.0f) * 10.0f);
    EXPECT_FLOAT_EQ (scaledSpacing(), 1.5f * (300.0f / 360.0f) * 2.2f);

    UIScale::setReferenceHeight (360.0f, 1, true);
    // A bottom bar reserves 50 instead, so the fraction is (360 − 35 − 50) / 360.
    EXPECT_FLOAT_EQ (UIScale::bottomBarHeight, 50.0f);
    EXPECT_NEAR (UIScale::pageAreaFraction, 275.0f / 360.0f, 1e-6f);
}

TEST_F (ScaleRecordTest, TinyWindowsKeepLinesAndSpacingsVisibleButFontsShrink)
{
    UIScale::setReferenceHeight (360.0f, 1, false);
    // The factor is 20 / 360 × 0.9028 ≈ 0.05. Lines and spacings clamp up to 1, while the font
    // falls to about 1.003.
    UIScale::currentHeight = 20.0f;
    EXPECT_EQ (scaledLineWidth(), 1.0f);
    EXPECT_EQ (scaledHalfLineWidth(), 0.5f);
    EXPECT_EQ (scaledSpacing(), 1.0f);
    EXPECT_LT (getScaledFont().getHeight(), 1.1f);
}

TEST (EmbeddedFont, IsTheLightOswaldFaceAndBoldIsItsOwn)
{
    EXPECT_TRUE (getEmbeddedFont().getTypefaceName().containsIgnoreCase ("Oswald"));
    EXPECT_TRUE (getEmbeddedBoldFont().getTypefaceName().containsIgnoreCase ("Oswald"));
    EXPECT_FLOAT_EQ (getEmbeddedFont().getHeight(), 14.0f);

    // Oswald is a condensed face: far narrower than the default sans-serif.
    const auto text = juce::String ("KAVRON VORLEN FX");
    const auto oswald = getEmbeddedFont().withHeight (20.0f).getStringWidthFloat (text);
    const auto fallback = juce::Font (20.0f).getStringWidthFloat (text);
    // Oswald must stay under 90% of the default face's width at the same height.
    EXPECT_LT (oswald, 0.9f * fallback);
}

TEST (EmbeddedFont, DataThatIsNoFontGivesNoTypeface)
{
    const char junk[] = "not a TrueType file at all";
    // A null pointer, a zero size and bytes that are no font each give no typeface.
    EXPECT_EQ (createEmbeddedTypeface (nullptr, 100), nullptr);
    EXPECT_EQ (createEmbeddedTypeface (junk, 0), nullptr);
    EXPECT_EQ (createEmbeddedTypeface (junk, sizeof (junk)), nullptr);

    // A font from no typeface is still a usable font.
    const FontOptions options { nullptr, 18.0f };
    EXPECT_FLOAT_EQ (options.toFont().getHeight(), 18.0f);
    EXPECT_GT (options.toFont().getStringWidthFloat ("A"), 0.0f);
}

TEST (DisplayRecords, AxisLabelTextsAndEmphasis)
{
    struct Case
    {
        float position;
        const char* suffix;
        float scale;
        const char* text;
        int emphasised;
    };
    // Of these cases, only 1.0 is emphasised. 0.125 keeps its decimal, and 0.99999 with scale 1
    // and no suffix is printed unrounded.
    const Case cases[] = {
        { 0.25f, "%", 100.0f, "25%", 0 },
        { 0.125f, "%", 100.0f, "12.5%", 0 },
        { 0.0f, " ms", 1000.0f, "0 ms", 0 },
        { 1.0f, "%", 100.0f, "100%", 1 },
        { 0.99999f, "", 1.0f, "0.99999", 0 },
        { 0.3f, "%", 100.0f, "30%", 0 },
    };
    for (const auto& c : cases)
    {
        const auto label = AxisLabel::fromPosition (c.position, c.suffix, c.scale, true);
        EXPECT_EQ (label.text, juce::String (c.text)) << c.position;
        EXPECT_EQ (label.emphasised, c.emphasised) << c.position;
        EXPECT_FLOAT_EQ (label.weight, 0.4f);
        EXPECT_EQ (label.position, c.position);
    }
}

TEST (DisplayRecords, EditorRequestConversions)
{
    const ControlEditorRequest plain ("CUTOFF", nullptr);
    EXPECT_FALSE (plain.hasDisplayScale);

    const ControlEditorRequest linear ("DEPTH", nullptr, 0.5f, "%", -100.0f, 100.0f, nullptr, nullptr);
    EXPECT_TRUE (linear.hasDisplayScale);
    // With the display range −100 to 100, 0.75 maps to −100 + 0.75 × 200 = 50, and back.
    EXPECT_FLOAT_EQ (linear.toDisplayValue (0.75f), 50.0f);
    EXPECT_FLOAT_EQ (linear.fromDisplayValue (50.0f), 0.75f);

    const auto squareToDisplay = [] (float min, float max, float* values, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
            values[i] = min + values[i] * values[i] * (max - min);
    };
    const auto squareFromDisplay = [] (float min, float max, float* values, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
            values[i] = std::sqrt ((values[i] - min) / (max - min));
    };
    // The from-display function comes before the to-display one. 0.5 squared is 0.25, times 4
    // gives 1, and sqrt(1 / 4) gives 0.5 back.
    const ControlEditorRequest curved ("TIME", nullptr, 0.0f, "s", 0.0f, 4.0f, squareFromDisplay, squareToDisplay);
    EXPECT_FLOAT_EQ (curved.toDisplayValue (0.5f), 1.0f);
    EXPECT_FLOAT_EQ (curved.fromDisplayValue (1.0f), 0.5f);

    const ControlEditorRequest degenerate ("X", nullptr, 0.0f, "", 3.0f, 3.0f, nullptr, nullptr);
    // With min equal to max, the display range is empty, yet the conversion must still give a
    // finite value.
    EXPECT_TRUE (std::isfinite (degenerate.fromDisplayValue (5.0f)));
}

TEST (EmbeddedFont, TruncatedFontDataGivesNoTypeface)
{
    // A TrueType header announcing sixteen tables, cut off before the first.
    juce::MemoryBlock truncated;
    truncated.append ("\x00\x01\x00\x00\x00\x10\x01\x00\x00\x04\x00\x00", 12);
    EXPECT_EQ (createEmbeddedTypeface (truncated.getData(), truncated.getSize()), nullptr);
}
