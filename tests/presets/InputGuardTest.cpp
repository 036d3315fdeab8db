#include "InputGuard.h"
#include "PresetTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace
{
using namespace presets_test;

struct XmlCase
{
    const char* name;
    std::string text;
    bool accepted;
};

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
    };

    for (const auto& c : cases)
        EXPECT_EQ (InputGuard::isAcceptableXml (c.text.data(), c.text.size()), c.accepted) << c.name;

    EXPECT_EQ (InputGuard::toXmlText ("\xef\xbb\xbf<a/>", 7), "<a/>") << "a byte-order mark is dropped";
    const std::string overCap = "<a>" + std::string (InputGuard::maximumTextBytes, ' ') + "</a>";
    EXPECT_TRUE (InputGuard::toXmlText (overCap.data(), overCap.size()).isEmpty());
}

class InputGuardFileTest : public TemporaryHomeTest
{
};

TEST_F (InputGuardFileTest, ReadsRegularFilesUpToTheCapOnly)
{
    const auto file = [this] (const char* name)
    { return home.getChildFile (name); };
    const auto path = [&] (const char* name)
    { return file (name).getFullPathName().toStdString(); };

    ASSERT_TRUE (file ("plain").replaceWithText ("<a/>"));
    ASSERT_TRUE (file ("at cap").replaceWithData (std::string (64, 'x').data(), 64));
    ASSERT_EQ (::mkfifo (path ("fifo").c_str(), 0644), 0);
    std::filesystem::create_symlink ("/dev/zero", path ("zero"));
    std::filesystem::create_symlink (path ("fifo"), path ("to fifo"));
    std::filesystem::create_symlink (path ("plain"), path ("to plain"));
    std::filesystem::create_symlink (path ("missing"), path ("dangling"));
    std::ofstream (path ("sparse")).put ('x');
    std::filesystem::resize_file (path ("sparse"), 3ull * 1024 * 1024 * 1024);

    EXPECT_EQ (InputGuard::readXmlFile (file ("plain")), "<a/>");
    EXPECT_EQ (InputGuard::readXmlFile (file ("to plain")), "<a/>") << "a link to a regular file is followed";
    EXPECT_TRUE (InputGuard::readFile (file ("at cap"), 64).has_value());
    EXPECT_FALSE (InputGuard::readFile (file ("at cap"), 63).has_value());

    for (const auto* name : { "fifo", "zero", "to fifo", "dangling", "sparse", "missing" })
        EXPECT_FALSE (InputGuard::readFile (file (name), InputGuard::maximumTextBytes).has_value()) << name;

    EXPECT_FALSE (InputGuard::readFile (home, InputGuard::maximumTextBytes).has_value()) << "a folder";
}
} // namespace
