// Reading a preset's categories from its text without parsing the whole
// file must give what the full parse gives, whatever the file's layout.

#include "InputGuard.h"
#include "PresetParser.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Names = std::vector<juce::String>;

// The reference result: the text goes through a whole XmlDocument parse and then readCategories,
// and every shortcut below is held to what this gives.
Names fullyParsed (const PresetParser& parser, const juce::String& text)
{
    juce::XmlDocument document { text };
    return parser.readCategories (&document);
}
} // namespace

// Each case is checked three ways: the full parse and readCategoriesFromText must both give the
// expected names, and scanCategories on a file holding the text must match the full parse of that
// text after the guard has passed it.
TEST (CategoryReader, AgreesWithTheFullParse)
{
    const PresetParser parser;
    // Header and footer wrap a Categories key in the layout of a written preset, with CR LF line
    // ends and indentation, so the cases that splice keys between them differ from it only where
    // they mean to.
    const juce::String header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<plist version=\"1.0\">\r\n  <dict>\r\n";
    const juce::String footer = "    <key>DryWet</key>\r\n    <real>50</real>\r\n  </dict>\r\n</plist>\r\n";
    // One string in a three-line array; some cases strip its CR or CR LF to move the whole list
    // onto fewer lines.
    const juce::String bass = "    <array>\r\n      <string>bass</string>\r\n    </array>\r\n";

    struct Case
    {
        const char* description;
        juce::String text;
        // Names come back lower-cased, so a written "Bass" is expected as "bass", and an empty
        // string gives no name at all.
        Names expected;
    };

    // Only a Categories key that is a direct child of the root's element counts, and only the
    // array right after it: a key in a comment or a nested dict, a value that is no array or a
    // second array adds nothing, while a character reference in the key is resolved, a value that
    // is no string is read as its text and any root name is taken.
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
        { "as written, line feeds only", (header + "    <key>Categories</key>\r\n" + bass + footer).removeCharacters ("\r"), { "bass" } },
        { "written after other keys", header + "    <key>EffectType</key>\r\n    <string>Delay</string>\r\n    <key>Categories</key>\r\n" + bass + footer, { "bass" } },
        { "the whole list on one line", (header + "    <key>Categories</key>\r\n" + bass + footer).removeCharacters ("\r\n"), { "bass" } },
        { "array and first string on one line", header + "    <key>Categories</key>\r\n    <array><string>keys</string>\r\n      <string>pad</string>\r\n    </array>\r\n" + footer, { "keys", "pad" } },
        { "a string with an attribute", header + "    <key>Categories</key>\r\n    <array>\r\n      <string xml:lang=\"en\">lead</string>\r\n    </array>\r\n" + footer, { "lead" } },
        { "the key in a comment", header + "    <!-- <key>Categories</key> -->\r\n" + bass + footer, {} },
        { "the key in a comment line of its own", header + "    <!--\r\n    <key>Categories</key>\r\n    -->\r\n" + bass + footer, {} },
        { "strings outside the array", header + "    <key>Categories</key>\r\n    <string>outside</string>\r\n" + bass + "    <string>after</string>\r\n" + footer, { "bass" } },
        { "the key as a reference", header + "    <key>&#67;ategories</key>\r\n" + bass + footer, { "bass" } },
        { "a blank in the end tag", header + "    <key>Categories</key >\r\n" + bass + footer, { "bass" } },
        { "a key in a nested dictionary", header + "    <key>Nested</key>\r\n    <dict>\r\n      <key>Categories</key>\r\n  " + bass + "    </dict>\r\n" + footer, {} },
        { "a string in a comment", header + "    <key>Categories</key>\r\n    <array>\r\n      <!--<string>no</string>-->\r\n      <string>yes</string>\r\n    </array>\r\n" + footer, { "yes" } },
        { "a value that is no string", header + "    <key>Categories</key>\r\n    <array>\r\n      <real>5</real>\r\n    </array>\r\n" + footer, { "5" } },
        { "a second array", header + "    <key>Categories</key>\r\n" + bass + "    <array>\r\n      <string>second</string>\r\n    </array>\r\n" + footer, { "bass" } },
        { "another root", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<other>\r\n  <dict>\r\n    <key>Categories</key>\r\n" + bass + "  </dict>\r\n</other>\r\n", { "bass" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        EXPECT_EQ (fullyParsed (parser, c.text), c.expected);
        EXPECT_EQ (parser.readCategoriesFromText (c.text), c.expected);

        // The background scan reads the file through the guard.
        juce::TemporaryFile file (".msprs");
        // No Unicode header and nullptr for line endings, so the file holds the text's UTF-8 bytes
        // with its CR LF pairs as written.
        ASSERT_TRUE (file.getFile().replaceWithText (c.text, false, false, nullptr));
        // The scan is compared with the full parse of the guarded text, not with the expected
        // names, since the guard may change bytes before parsing and both readers must agree on
        // the same input.
        EXPECT_EQ (parser.scanCategories (file.getFile().getFullPathName()), fullyParsed (parser, InputGuard::toXmlText (c.text.toRawUTF8(), c.text.getNumBytesAsUTF8())));
    }
}
