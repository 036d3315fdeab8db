// Reading a preset's categories from its text without parsing the whole
// file must give what the full parse gives.

#include "PresetParser.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Names = std::vector<juce::String>;

Names fullyParsed (const PresetParser& parser, const juce::String& text)
{
    juce::XmlDocument document { text };
    return parser.readCategories (&document);
}
} // namespace

TEST (CategoryReader, AgreesWithTheFullParse)
{
    const PresetParser parser;
    const juce::String header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<plist version=\"1.0\">\r\n  <dict>\r\n";
    const juce::String footer = "    <key>DryWet</key>\r\n    <real>50</real>\r\n  </dict>\r\n</plist>\r\n";

    struct Case
    {
        const char* description;
        juce::String text;
        Names expected;
    };

    const Case cases[] = {
        { "as written", presets_test::presetText ({ { "DryWet", 20.0 } }, { "Bass", "r&b <dub>" }), { "bass", "r&b <dub>" } },
        { "none written", presets_test::presetText ({ { "DryWet", 20.0 } }), {} },
        { "empty array", header + "    <key>Categories</key>\r\n    <array/>\r\n" + footer, {} },
        { "empty string", header + "    <key>Categories</key>\r\n    <array>\r\n      <string></string>\r\n    </array>\r\n" + footer, {} },
        { "after other keys", header + "    <key>EffectType</key><string>Delay</string><key>Categories</key><array><string>Lead</string></array>" + footer, { "lead" } },
        { "on one line", "<plist><dict><key>Categories</key><array><string>Pad</string><string>Keys</string></array></dict></plist>", { "pad", "keys" } },
        { "other root names", "<a><b><key>Categories</key><array><string>x</string></array></b></a>", { "x" } },
        { "array under another key", "<plist><dict><key>Tags</key><array><string>no</string></array></dict></plist>", {} },
        { "categories not an array", "<plist><dict><key>Categories</key><string>no</string><key>T</key><array><string>t</string></array></dict></plist>", {} },
        { "key without value", "<plist><dict><key>Categories</key></dict></plist>", {} },
        { "not a document", "<key>Categories</key><array><string>x</string>", {} },
        { "not XML", "garbage", {} },
        { "empty", "", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        EXPECT_EQ (fullyParsed (parser, c.text), c.expected);
        EXPECT_EQ (parser.readCategoriesFromText (c.text), c.expected);
    }
}
