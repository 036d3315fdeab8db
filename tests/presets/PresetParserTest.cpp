/*
 * Checks the preset parser in both directions: writing a parameter state to plist text, reading
 * such text back over a default state, pulling categories out by a full parse or by a line scan,
 * and reading pack information. A fixture builds a parameter list, a parser and the default state
 * for each test. Its helpers wrap each text in an XmlDocument, or in a temporary file for the
 * scanner, before handing it on. The written form is compared byte for byte against a hand-built
 * expectation. The read tests compare every child of the state against either the base value or an
 * expected override, so a value changed by mistake is caught as well.
 */
#include "PresetParser.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
using namespace presets_test;

// Everything the writer produces after the declaration for the default
// state, apart from the step lines in the middle.
juce::String expectedDefaultFile (const juce::String& categoryLines)
{
    // The expected text uses CRLF line ends and two spaces of indent per level. Its keys come in
    // ascending order, the same order makeDefaultState sorts the ids into, and the category block
    // is spliced in ahead of the first key. In the default state the effect type is written as an
    // empty string rather than as a name.
    juce::String text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
         << "\r\n"
         << "<plist version=\"1.0\">\r\n"
         << "  <dict>\r\n"
         << categoryLines
         << "    <key>DryWet</key>\r\n"
         << "    <real>100</real>\r\n"
         << "    <key>EffectType</key>\r\n"
         << "    <string></string>\r\n"
         << "    <key>SecondaryParameterOne</key>\r\n"
         << "    <real>0.5</real>\r\n"
         << "    <key>SecondaryParameterThree</key>\r\n"
         << "    <real>0.5</real>\r\n"
         << "    <key>SecondaryParameterTwo</key>\r\n"
         << "    <real>0.5</real>\r\n"
         << "    <key>SequencerAmount</key>\r\n"
         << "    <real>100</real>\r\n"
         << "    <key>SequencerLength</key>\r\n"
         << "    <real>16</real>\r\n"
         << "    <key>SequencerRandomness</key>\r\n"
         << "    <real>0</real>\r\n"
         << "    <key>SequencerSmoothSize</key>\r\n"
         << "    <real>10</real>\r\n"
         << "    <key>SequencerSnap</key>\r\n"
         << "    <real>0</real>\r\n"
         << "    <key>SequencerStepsPerBeat</key>\r\n"
         << "    <real>7</real>\r\n";

    // Sixteen Curve and Value pairs follow, with the step number zero-padded to two digits, for
    // example Step01 through Step16, so their text order matches their numeric order.
    for (int step = 1; step <= 16; ++step)
    {
        const auto number = juce::String (step).paddedLeft ('0', 2);
        text << "    <key>Step" << number << "Curve</key>\r\n"
             << "    <real>1</real>\r\n"
             << "    <key>Step" << number << "Value</key>\r\n"
             << "    <real>1</real>\r\n";
    }

    text << "  </dict>\r\n"
         << "</plist>\r\n";
    return text;
}

// Members initialise in declaration order, so parameters already exists when defaults is built
// from it by makeDefaultState.
class PresetParserTest : public ::testing::Test
{
protected:
    // Renders the document that writePreset returns through toFileText, the same path presetText
    // uses for the archive presets.
    juce::String write (const juce::ValueTree& state, const std::vector<juce::String>& categories = {})
    {
        return PresetParser::toFileText (*parser.writePreset (state, &parameters, categories));
    }

    // The XmlDocument is handed to readPreset, which reads values over the given defaults, so the
    // same text can be read over different bases.
    PresetData read (const juce::String& text, const juce::ValueTree& defaults)
    {
        juce::XmlDocument document (text);
        return parser.readPreset (defaults, &document, &parameters);
    }

    std::vector<juce::String> categoriesOf (const juce::String& text)
    {
        juce::XmlDocument document (text);
        return parser.readCategories (&document);
    }

    // The line scanner takes a file path, so the text is first written to a temporary file with
    // the preset extension. TemporaryFile deletes that file when it goes out of scope, which is
    // after the scan has returned.
    std::vector<juce::String> scannedCategoriesOf (const juce::String& text)
    {
        juce::TemporaryFile file (".msprs");
        EXPECT_TRUE (file.getFile().replaceWithText (text));
        return parser.scanCategories (file.getFile().getFullPathName());
    }

    VorlenSequencerParameterList parameters;
    PresetParser parser;
    juce::ValueTree defaults = makeDefaultState (parameters);
};

// With no categories given, the file has no Categories key at all.
TEST_F (PresetParserTest, WritesTheDefaultStateByteForByte)
{
    EXPECT_EQ (write (defaults), expectedDefaultFile ({}));
}

// Categories are lower-cased and placed before every other key. Ampersand, angle brackets and
// double quotes become named entities, while the non-ASCII characters, caret, backquote and tab
// become numeric references. The apostrophe is left as it is.
TEST_F (PresetParserTest, WritesCategoriesFirstLowerCasedAndEscaped)
{
    const auto text = write (defaults, { "Bass", juce::CharPointer_UTF8 ("R&B <Dub> \"Z\xc3\xbc\xc3\xaf\" ^`\t'") });

    const juce::String categoryLines = "    <key>Categories</key>\r\n"
                                       "    <array>\r\n"
                                       "      <string>bass</string>\r\n"
                                       "      <string>r&amp;b &lt;dub&gt; &quot;z&#252;&#239;&quot; &#94;&#96;&#9;'</string>\r\n"
                                       "    </array>\r\n";
    EXPECT_EQ (text, expectedDefaultFile (categoryLines));
}

TEST_F (PresetParserTest, WritesEffectNamesAndShortNumbers)
{
    auto state = defaults.createCopy();
    setStateValue (state, "EffectType", 10);
    setStateValue (state, "SecondaryParameterOne", 0.56410256);
    setStateValue (state, "SecondaryParameterTwo", 0.1);
    setStateValue (state, "DryWet", 33.333333);
    const auto text = write (state);

    EXPECT_TRUE (text.contains ("<key>EffectType</key>\r\n    <string>Delay</string>\r\n"));
    EXPECT_TRUE (text.contains ("<key>SecondaryParameterOne</key>\r\n    <real>0.564103</real>\r\n"));
    EXPECT_TRUE (text.contains ("<key>SecondaryParameterTwo</key>\r\n    <real>0.1</real>\r\n"));
    EXPECT_TRUE (text.contains ("<key>DryWet</key>\r\n    <real>33.3333</real>\r\n"));
}

// The expectations follow the printf %g rules with six significant digits. Trailing zeros are
// dropped, and exponent form starts below 1e-4 or from a seventh integer digit. So 0.00001 gives
// 1e-05 and 1234567 gives 1.23457e+06, while 999999 stays whole.
TEST_F (PresetParserTest, FormatsNumbersWithSixSignificantDigits)
{
    const std::pair<double, const char*> cases[] = {
        { 100.0, "100" },
        { 0.5, "0.5" },
        { 0.0, "0" },
        { 16.0, "16" },
        { 0.56410256, "0.564103" },
        { -0.25, "-0.25" },
        { 0.0001, "0.0001" },
        { 0.00001, "1e-05" },
        { 999999.0, "999999" },
        { 1234567.0, "1.23457e+06" },
        { 20000.0, "20000" },
        { 1.0 / 3.0, "0.333333" },
    };

    for (const auto& [value, expected] : cases)
        EXPECT_EQ (PresetParser::formatNumber (value), expected) << value;
}

// Each case lists only the parameters it expects to change, and every other one must keep base's
// value. Empty, nan, infinite, overflowing or trailing-junk numbers leave a parameter alone.
// Out-of-range numbers are clamped: DryWet 250 gives 100, EffectType 99 gives 10 and
// SequencerLength 1 gives 4. An unrecognised effect name sets 0, and keys that are unknown, empty
// or missing are skipped.
TEST_F (PresetParserTest, ReadsDocumentsOverTheDefaults)
{
    // Defaults that differ from the list's, so "left unchanged" is
    // visible for EffectType.
    auto base = defaults.createCopy();
    setStateValue (base, "EffectType", 3);

    // Wraps a run of key and value elements in the minimal plist and dict elements the reader
    // looks for.
    const auto dict = [] (const juce::String& body)
    { return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>"; };

    // The factory layout case adds a DOCTYPE, tab indents and an empty Categories array. Its
    // Step01Value must come back with full precision, not cut to six digits.
    const struct
    {
        const char* name;
        juce::String text;
        std::map<juce::String, double> changed;
    } cases[] = {
        { "only one key", dict ("<key>DryWet</key><real>50</real>"), { { "DryWet", 50 } } },
        { "integer element", dict ("<key>SequencerLength</key><integer>8</integer>"), { { "SequencerLength", 8 } } },
        { "effect by name", dict ("<key>EffectType</key><string>Delay</string>"), { { "EffectType", 10 } } },
        { "effect with empty name", dict ("<key>EffectType</key><string></string>"), {} },
        { "unknown effect name", dict ("<key>EffectType</key><string>Flanger</string>"), { { "EffectType", 0 } } },
        { "low pass by its display name", dict ("<key>EffectType</key><string>Low Pass</string>"), { { "EffectType", 0 } } },
        { "unknown key", dict ("<key>Wobble</key><real>5</real><key>DryWet</key><real>20</real>"), { { "DryWet", 20 } } },
        { "value before any key", dict ("<real>7</real><key>DryWet</key><real>30</real>"), { { "DryWet", 30 } } },
        { "empty key", dict ("<key/><real>7</real>"), {} },
        { "empty number", dict ("<key>DryWet</key><real/>"), {} },
        { "nan", dict ("<key>DryWet</key><real>nan</real>"), {} },
        { "inf", dict ("<key>DryWet</key><real>inf</real><key>SecondaryParameterOne</key><real>-inf</real>"), {} },
        { "overflow", dict ("<key>DryWet</key><real>1e400</real>"), {} },
        { "not a number", dict ("<key>DryWet</key><real>12abc</real>"), {} },
        { "above range", dict ("<key>DryWet</key><real>250</real><key>EffectType</key><real>99</real>"), { { "DryWet", 100 }, { "EffectType", 10 } } },
        { "below range", dict ("<key>DryWet</key><real>-5</real><key>SequencerLength</key><real>1</real>"), { { "DryWet", 0 }, { "SequencerLength", 4 } } },
        { "not xml", "this is no preset", {} },
        { "empty", "", {} },
        { "root without dictionary", "<plist version=\"1.0\"/>", {} },
        { "factory layout",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
          "<plist version=\"1.0\">\n<dict>\n\t<key>Categories</key>\n\t<array/>\n\t<key>DryWet</key>\n\t<real>0.0</real>\n"
          "\t<key>EffectType</key>\n\t<string>Frequency Shifter</string>\n\t<key>Step01Value</key>\n\t<real>0.56461155414581299</real>\n</dict>\n</plist>\n",
          { { "DryWet", 0 }, { "EffectType", 6 }, { "Step01Value", 0.56461155414581299 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto data = read (c.text, base);
        // The child count must match, so a read can neither drop nor add a parameter.
        ASSERT_EQ (data.state.getNumChildren(), base.getNumChildren());

        for (const auto& child : base)
        {
            const auto id = child["id"].toString();
            const auto it = c.changed.find (id);
            // A listed id takes its override, and any other takes base's value. In "above range",
            // for example, DryWet expects 100 while SequencerLength keeps base's value.
            const auto expected = it != c.changed.end() ? it->second : static_cast<double> (child["value"]);
            const auto actual = getStateValue (data.state, id);
            EXPECT_TRUE (std::isfinite (actual)) << id;
            EXPECT_DOUBLE_EQ (actual, expected) << id;
        }

        // The fixture's parser was built without key names, so it collects no strings in any case.
        EXPECT_TRUE (data.strings.empty());
    }

    // Every case read over base, and base's own EffectType is still 3, so readPreset changed a
    // copy.
    EXPECT_EQ (getStateValue (base, "EffectType"), 3.0) << "the defaults themselves stay untouched";
}

TEST_F (PresetParserTest, CollectsStringsOfRequestedKeys)
{
    // A parser given key names records the string of each such key. A repeated key keeps its last
    // value, so Author ends as "you", and unnamed keys such as Other are skipped. EffectType is
    // still applied to the state as well, with Pan giving 4.
    PresetParser collecting ({ "Author", "EffectType" });
    juce::XmlDocument document ("<plist><dict><key>Author</key><string>me</string><key>Author</key><string>you</string>"
                                "<key>EffectType</key><string>Pan</string><key>Other</key><string>x</string></dict></plist>");
    const auto data = collecting.readPreset (defaults, &document, &parameters);

    EXPECT_EQ (data.strings, (std::map<juce::String, juce::String> { { "Author", "you" }, { "EffectType", "Pan" } }));
    EXPECT_EQ (getStateValue (data.state, "EffectType"), 4.0);
}

TEST_F (PresetParserTest, WrittenPresetsReadBack)
{
    auto state = defaults.createCopy();
    int index = 0;

    for (auto child : state)
    {
        // Every id in state came from this list's automatable parameters through makeDefaultState,
        // so the lookup finds one.
        const auto* parameter = parameters.findParameter (child["id"].toString().toStdString());
        const auto span = parameter->maximum - parameter->minimum;
        // Spreads values over each range with (index * 7919) % 97 / 97, so neighbours differ. For
        // example, index 1 gives 7919 % 97 = 62, so 62/97 of the span above the minimum. Integer
        // and on/off parameters are rounded to whole values.
        auto value = parameter->minimum + span * static_cast<float> ((index * 7919) % 97) / 97.0f;

        if (parameter->unit == ParameterUnit::Integer || parameter->unit == ParameterUnit::OffOn)
            value = std::round (value);

        child.setProperty ("value", static_cast<double> (value), nullptr);
        ++index;
    }

    // Round-trips once for each effect type from 0 to 10, so every effect value is written and
    // read back. The tolerance is relative at 1e-5 to allow for the six-digit output, which means
    // a value of 0 must come back exactly.
    for (int type = 0; type <= 10; ++type)
    {
        setStateValue (state, "EffectType", type);
        const auto data = read (write (state, { "Bass", "Lead" }), defaults);

        for (const auto& child : state)
        {
            const auto expected = static_cast<double> (child["value"]);
            EXPECT_NEAR (getStateValue (data.state, child["id"].toString()), expected, std::abs (expected) * 1.0e-5) << child["id"].toString();
        }
    }
}

// Categories must survive a save, a line scan and a second save, and the second file must equal
// the first byte for byte. They are given in lower case because the writer lowers them. "&amp; as
// typed" checks that literal text is escaped again rather than taken as a reference.
TEST_F (PresetParserTest, CategoriesRoundTripThroughSaveScanAndSaveAgain)
{
    const std::vector<juce::String> categories {
        "r&b",
        "<dub> & 'dark' \"deep\"",
        juce::CharPointer_UTF8 ("d\xc3\xa9mo"),
        juce::CharPointer_UTF8 ("\xc3\xbc"
                                "ber \xe2\x82\xac \xf0\x9f\x8e\xb5"),
        "&amp; as typed",
    };
    const auto first = write (defaults, categories);
    const auto scanned = scannedCategoriesOf (first);

    EXPECT_EQ (scanned, categories);
    EXPECT_EQ (scanned, categoriesOf (first));
    EXPECT_EQ (write (defaults, scanned), first) << "saved again, the file is the same";

    // Content the line scan does not read itself goes to the full reader.
    const juce::String marked = "<plist><dict><key>Categories</key>\n<array>\n<string>a<!-- x -->b</string>\n"
                                "<string><![CDATA[c&d]]></string>\n<string> &#32; </string>\n</array>\n</dict></plist>\n";
    // Both readers must agree on markup the scanner hands over. The comment is dropped and the
    // CDATA is kept verbatim. The string holding only blanks and a space reference names no
    // category, which leaves "ab" and "c&d".
    EXPECT_EQ (scannedCategoriesOf (marked), categoriesOf (marked));
    EXPECT_EQ (scannedCategoriesOf (marked), (std::vector<juce::String> { "ab", "c&d" }));
}

// Only an array under the Categories key counts. An empty array, an array of one empty string, an
// array under another key, non-XML text and a file written without categories all give no
// categories.
TEST_F (PresetParserTest, ReadsAndScansCategories)
{
    const auto written = write (defaults, { "Bass", "Lead", "r&b" });
    const juce::String factoryEmptyArray = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>Categories</key>\n\t<array/>\n"
                                           "\t<key>EffectType</key>\n\t<string>Delay</string>\n</dict>\n</plist>\n";
    const juce::String factoryEmptyString = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>Categories</key>\n\t<array>\n"
                                            "\t\t<string></string>\n\t</array>\n\t<key>EffectType</key>\n\t<string>Delay</string>\n</dict>\n</plist>\n";
    const juce::String arrayUnderOtherKey = "<plist><dict><key>Tags</key><array><string>no</string></array></dict></plist>";

    EXPECT_EQ (categoriesOf (written), (std::vector<juce::String> { "bass", "lead", "r&b" }));
    EXPECT_TRUE (categoriesOf (factoryEmptyArray).empty());
    EXPECT_TRUE (categoriesOf (factoryEmptyString).empty());
    EXPECT_TRUE (categoriesOf (arrayUnderOtherKey).empty());
    EXPECT_TRUE (categoriesOf ("garbage").empty());
    EXPECT_TRUE (categoriesOf (write (defaults)).empty());

    // The line scanner decodes references as the full reader does, and
    // names no category for an empty element either.
    EXPECT_EQ (scannedCategoriesOf (written), (std::vector<juce::String> { "bass", "lead", "r&b" }));
    EXPECT_EQ (scannedCategoriesOf (write (defaults, { "Bass", "Lead" })), (std::vector<juce::String> { "bass", "lead" }));
    EXPECT_TRUE (scannedCategoriesOf (factoryEmptyArray).empty());
    EXPECT_TRUE (scannedCategoriesOf (factoryEmptyString).empty());
    EXPECT_TRUE (scannedCategoriesOf (write (defaults)).empty());
    // A missing file and an empty path both give an empty list.
    EXPECT_TRUE (parser.scanCategories ("/nonexistent/folder/x.msprs").empty());
    EXPECT_TRUE (parser.scanCategories ({}).empty());
}

// A repeated PackName keeps its last value, and PackDescription_desktop wins over PackDescription
// whichever comes first. An empty key with an empty string is ignored. Text that is no plist still
// yields type pack with an empty name and description.
TEST_F (PresetParserTest, ReadsPackInformation)
{
    const auto info = [this] (const juce::String& body)
    {
        juce::XmlDocument document ("<plist version=\"1.0\"><dict>" + body + "</dict></plist>");
        return parser.readPackInfo (&document);
    };

    const auto desktopFirst = info ("<key>PackName</key><string>Old</string><key>PackName</key><string>Deep</string>"
                                    "<key>PackDescription_desktop</key><string>Desktop</string>"
                                    "<key>PackDescription</key><string>Plain</string>"
                                    "<key>WebURL</key><string>https://example.com/deep</string><key>Other</key><string>x</string>");
    EXPECT_EQ (desktopFirst.type, PresetDirectoryType::pack);
    EXPECT_EQ (desktopFirst.packName, "Deep");
    EXPECT_EQ (desktopFirst.packDescription, "Desktop");
    EXPECT_EQ (desktopFirst.webUrl.toString (false), "https://example.com/deep");

    const auto plainFirst = info ("<key>PackDescription</key><string>Plain</string><key>PackDescription_desktop</key><string>Desktop</string>"
                                  "<key/><string/>");
    EXPECT_EQ (plainFirst.packDescription, "Desktop");

    juce::XmlDocument garbage ("not a plist");
    const auto empty = parser.readPackInfo (&garbage);
    EXPECT_EQ (empty.type, PresetDirectoryType::pack);
    EXPECT_TRUE (empty.packName.isEmpty());
    EXPECT_TRUE (empty.packDescription.isEmpty());
}
} // namespace
