/*
 * Tests InputGuard's gatekeeping of preset input. isAcceptableXml is checked against a table of
 * documents covering nesting depth, processing instructions, DOCTYPE, references, UTF-8 and the
 * places where comments and CDATA end. readXmlShape is checked to count elements and depth as the
 * reader builds them. A temporary home filled with a regular file, links, a fifo, a folder and a
 * sparse file checks that readFile returns bytes only for openable regular files within its cap,
 * and that its opened flag and canOpen tell an unopenable file from one refused for its size.
 */
#include "InputGuard.h"
#include "PresetTestSupport.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace
{
using namespace presets_test;

// One table row: name is streamed into a failure message, and text is a std::string so an embedded
// NUL survives with its length.
struct XmlCase
{
    const char* name;
    std::string text;
    bool accepted;
};

// Builds levels open tags followed by as many close tags, e.g. 2 gives "<a><a></a></a>": one
// element per level, depth equal to levels.
std::string nested (int levels)
{
    std::string text;

    for (int i = 0; i < levels; ++i)
        text += "<a>";

    for (int i = 0; i < levels; ++i)
        text += "</a>";

    return text;
}

TEST (InputGuard, AcceptsPlainDocumentsOnly)
{
    // The 32/33 pair places the accepted depth limit at 32. The trailing rows hide 40 levels of
    // nesting or a stray close tag behind short comments and CDATA, so a guard that ended those
    // constructs somewhere other than the reader does would let hidden nesting past the depth
    // check.
    const std::vector<XmlCase> cases {
        { "a written preset", PresetParser::toFileText (*PresetParser().writePreset (juce::ValueTree ("Parameters"), nullptr, { "bass" })).toStdString(), true },
        { "attributes in both quotes", "<a b=\"1\" c='2'/>", true },
        { "comments, CDATA, references", "<!-- c --><a>&amp;&lt;&gt;&quot;&apos;&#233;&#xE9;<![CDATA[<?x?>]]><!--x--></a>\n<!-- end -->", true },
        { "non-ASCII text", "<a>\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5</a>", true },
        { "32 levels", nested (32), true },
        { "33 levels", nested (33), false },
        { "instruction after the declaration", "<?xml version=\"1.0\"?><a><?x?>a</a>", false },
        { "instruction before the root", "<?x?><a/>", false },
        { "declaration not at the start", " <?xml version=\"1.0\"?><a/>", false },
        { "DOCTYPE", "<!DOCTYPE a SYSTEM \"/dev/zero\"><a/>", false },
        { "internal entity", "<!DOCTYPE a [<!ENTITY e \"&e;\">]><a>&e;</a>", false },
        { "undeclared entity", "<a>&e;</a>", false },
        { "unterminated reference", "<a>&#x", false },
        { "reference to NUL", "<a>&#0;</a>", false },
        { "reference past Unicode", "<a>&#x110000;</a>", false },
        { "reference to a surrogate", "<a>&#xD800;</a>", false },
        { "lead byte at the end", "<a>x</a>\xfc", false },
        { "truncated sequence", "<a>\xe2\x82</a>", false },
        { "overlong form", "<a>\xc0\xaf</a>", false },
        { "encoded surrogate", "<a>\xed\xa0\x80</a>", false },
        { "NUL inside", std::string ("<a>\0</a>", 8), false },
        { "unclosed element", "<a><b></b>", false },
        { "second root", "<a/><b/>", false },
        { "text outside the root", "x<a/>", false },
        { "less-than in an attribute", "<a b=\"<\"/>", false },
        { "unterminated comment", "<a><!-- </a>", false },
        { "CDATA outside the root", "<![CDATA[x]]><a/>", false },
        { "empty", "", false },
        // Each construct ends where the reader ends it.
        { "comment whose opener holds its closer", "<Parameters><!--> <![CDATA[ --> <?x?>x ]]></Parameters>", false },
        { "short comment hiding nesting", "<a><!---> <![CDATA[ --> " + nested (40) + " ]]></a>", false },
        { "comment opener then its own dashes", "<a><!--></a>--></a>", true },
        { "comment of three dashes", "<a><!----></a>", true },
        { "CDATA closer right after its opener", "<a><![CDATA[]]></a>", true },
        { "gap after less-than", "<a>< b/></a>", false },
        { "comment inside a tag", "<a <!-- x --> b=\"1\"/>", false },
        { "vertical tab inside a tag", "<a\vb=\"1\"/>", false },
        { "form feed before the root", "\f<a/>", false },
        { "unterminated end tag", "<a><b></b", false },
        { "upper-case entity", "<a>&AMP;</a>", false },
        { "upper-case hexadecimal reference", "<a>&#X41;</a>", false },
        { "unterminated declaration", "<?xml version=\"1.0\"<a/>", false },
        { "whitespace between tokens", "<a\r\n\tb = '1'\n>\r\n<c\t/></a\n>", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (InputGuard::isAcceptableXml (c.text.data(), c.text.size()), c.accepted) << c.name;

    // The three-byte mark plus the four bytes of "<a/>" make 7; only the mark is removed.
    EXPECT_EQ (InputGuard::toXmlText ("\xef\xbb\xbf<a/>", 7), "<a/>") << "a byte-order mark is dropped";
    // Three bytes of open tag, maximumTextBytes spaces and four bytes of close tag exceed the cap
    // by 7; an empty result is the refusal.
    const std::string overCap = "<a>" + std::string (InputGuard::maximumTextBytes, ' ') + "</a>";
    EXPECT_TRUE (InputGuard::toXmlText (overCap.data(), overCap.size()).isEmpty());
}

TEST (InputGuard, CountsElementsAndLevelsAsTheReaderBuildsThem)
{
    // Only a, b, c and d are elements: the <c/> and <e/> in comments and the <d/> in CDATA are
    // not, and the deepest chain is a, c, d, giving depth 3.
    const std::string text = "<?xml version=\"1.0\"?><a x='1'><b/>text<!-- <c/> --><![CDATA[<d/>]]><c><d/></c></a><!-- <e/> -->";
    const auto shape = InputGuard::readXmlShape (text.data(), text.size());
    ASSERT_TRUE (shape.has_value());
    EXPECT_EQ (shape->elements, 4);
    EXPECT_EQ (shape->depth, 3);

    const auto deepest = nested (32);
    // Depth 32 is still within the limit, so the shape is present and dereferenced directly.
    EXPECT_EQ (InputGuard::readXmlShape (deepest.data(), deepest.size())->depth, 32);
    // An unclosed root gives no shape at all, not a partial one.
    EXPECT_FALSE (InputGuard::readXmlShape ("<a>", 3).has_value());
}

// Files of every kind the guard meets, in the test's home.
class InputGuardFileTest : public TemporaryHomeTest
{
protected:
    // The sparse file has one written byte and a size of 3 GiB. 3ull keeps 3 * 1024^3 = 3221225472
    // from overflowing int. The fifo and the link to /dev/zero would never end if read to their
    // end.
    void SetUp() override
    {
        TemporaryHomeTest::SetUp();
        ASSERT_TRUE (file ("plain").replaceWithText ("<a/>"));
        ASSERT_TRUE (file ("at cap").replaceWithData (std::string (64, 'x').data(), 64));
        ASSERT_EQ (::mkfifo (path ("fifo").c_str(), 0644), 0);
        std::filesystem::create_symlink ("/dev/zero", path ("zero"));
        std::filesystem::create_symlink (path ("fifo"), path ("to fifo"));
        std::filesystem::create_symlink (path ("plain"), path ("to plain"));
        std::filesystem::create_symlink (path ("missing"), path ("dangling"));
        ASSERT_TRUE (file ("folder").createDirectory().wasOk());
        std::ofstream (path ("sparse")).put ('x');
        std::filesystem::resize_file (path ("sparse"), 3ull * 1024 * 1024 * 1024);
    }

    juce::File file (const char* name) const { return home.getChildFile (name); }
    // Gives a std::string path for mkfifo and std::filesystem, which need one.
    std::string path (const char* name) const { return file (name).getFullPathName().toStdString(); }
};

TEST_F (InputGuardFileTest, ReadsRegularFilesUpToTheCapOnly)
{
    EXPECT_EQ (InputGuard::readXmlFile (file ("plain")), "<a/>");
    EXPECT_EQ (InputGuard::readXmlFile (file ("to plain")), "<a/>") << "a link to a regular file is followed";
    EXPECT_TRUE (InputGuard::readFile (file ("at cap"), 64).has_value());
    // A 64-byte file passes a cap of 64 and fails a cap of 63, so the cap is inclusive.
    EXPECT_FALSE (InputGuard::readFile (file ("at cap"), 63).has_value());

    // None of these is a readable regular file within the cap, even at the largest cap, so each is
    // refused.
    for (const auto* name : { "fifo", "zero", "to fifo", "dangling", "sparse", "missing", "folder" })
        EXPECT_FALSE (InputGuard::readFile (file (name), InputGuard::maximumTextBytes).has_value()) << name;
}

TEST_F (InputGuardFileTest, TellsAFileThatCannotBeOpenedFromOneRefusedForItsSize)
{
    // Its folder's path is well within the system's limit, its own is not.
    const auto deep = makeFolderOfPathLength (home, PATH_MAX - 100);
    const std::string longName (200, 'n');
    ASSERT_TRUE (writeFileIn (deep, longName, "<a/>"));
    const auto beyondLimit = juce::File (deep.getFullPathName() + "/" + juce::String (longName));

    // openable is whether readFile could open the file; read is whether it returns data under a
    // 32-byte cap. The 64-byte and sparse files open but are too large.
    const struct
    {
        juce::File file;
        bool openable;
        bool read;
    } cases[] = {
        { file ("plain"), true, true },
        { file ("to plain"), true, true },
        { file ("at cap"), true, false },
        { file ("sparse"), true, false },
        { file ("missing"), false, false },
        { file ("dangling"), false, false },
        { file ("fifo"), false, false },
        { file ("to fifo"), false, false },
        { file ("zero"), false, false },
        { file ("folder"), false, false },
        { beyondLimit, false, false },
    };

    for (const auto& each : cases)
    {
        // Only the first 20 characters are traced, so the 200-character name does not flood the
        // output.
        SCOPED_TRACE (each.file.getFileName().substring (0, 20));
        // Starting from the opposite of the expected value means the check below passes only if
        // readFile writes the flag.
        bool opened = ! each.openable;
        const auto data = InputGuard::readFile (each.file, 32, opened);

        EXPECT_EQ (InputGuard::canOpen (each.file), each.openable);
        EXPECT_EQ (opened, each.openable);
        EXPECT_EQ (data.has_value(), each.read);
    }
}
} // namespace
