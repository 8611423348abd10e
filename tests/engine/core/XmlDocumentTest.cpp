/*
 * Tests CXmlDocument and its CXmlElement cursor on files in a scratch folder. It covers finding
 * elements by slash-separated paths, reading and writing attributes, walking, creating and
 * removing elements, and loading and saving. Loads must refuse documents that break the limits of
 * XmlLimits.h with a one-line reason on stderr, and must read tricky markup as the parser does. A
 * random-document test checks each load against a Shape model built alongside the text. Saves must
 * keep the loaded indentation, refuse what a load would refuse, and keep the old file when they
 * fail.
 */
#include "core/CXmlDocument.h"
#include "core/XmlLimits.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using testsupport::ScratchDir;
using Vesk::CXmlDocument;
using Vesk::CXmlElement;

namespace {

// The first entity carries the attribute texts the scanning tests need, and group holds a nested
// entity, so one path reaches below the root's children.
const char* const kLevel = R"(<?xml version="1.0"?>
<!-- a level -->
<Level name="arena" version="3">
    <settings><camera id="cam"/></settings>
    <entity id="first" hp="12" bad="abc" speed="2.5" spaced=" 7x" neg="-3" plus="+4"/>
    <entity id="second"/>
    <group id="group"><entity id="deep"/></group>
</Level>
)";

class XmlDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::WriteFile(m_Path, kLevel);
        // A failing ASSERT in SetUp stops the test, so every test body may rely on m_Doc holding
        // kLevel.
        ASSERT_TRUE(m_Doc.Load(m_Path));
    }

    // The "id" attribute of the element, or "<null>" for a null cursor.
    static std::string Id(const CXmlElement& element)
    {
        if (!element)
            return "<null>";
        const char* id = element.GetAttribute("id");
        // Elements without an id report their name, so the root shows as "Level".
        return id ? id : element.GetName();
    }

    static std::vector<std::string> ChildNames(const CXmlElement& parent)
    {
        std::vector<std::string> names;
        // Prefix ++ moves the cursor to the next sibling element; the loop ends when the cursor
        // compares equal to nullptr.
        for (CXmlElement child = parent.FirstChildElement(); child != nullptr; ++child)
            names.push_back(child.GetName());
        return names;
    }

    static std::string Repeat(const std::string& text, int count)
    {
        std::string result;
        for (int i = 0; i < count; ++i)
            result += text;
        return result;
    }

    ScratchDir m_Dir;
    // Built from m_Dir, which is declared first and so constructed first.
    std::string m_Path = m_Dir.File("level.xml");
    CXmlDocument m_Doc;
};

TEST_F(XmlDocumentTest, FindElementFollowsPathsFromTheRoot)
{
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"Level/entity", "first"},
        {"entity", "first"},
        {"Level", "Level"},
        {"settings/camera", "cam"},
        {"Level/settings/camera", "cam"},
        {"group/entity", "deep"},
        {"Level/missing/camera", "<null>"},
        {"missing/camera", "<null>"},
        {"settings/missing", "<null>"},
        {"entity/", "<null>"},
        {"settings//camera", "<null>"},
        {"/entity", "<null>"},
        {"", "<null>"},
    };
    // The first segment may name the root or one of its children, so "entity" and "Level/entity"
    // both find "first", not "deep". An empty segment from a leading, trailing or doubled slash,
    // an empty path, or a missing segment anywhere gives a null cursor.
    for (const auto& c : cases)
        EXPECT_EQ(Id(m_Doc.FindElement(c.path)), c.expected) << "path \"" << c.path << "\"";
}

TEST_F(XmlDocumentTest, DocumentWithoutRootFindsNothing)
{
    // A default-built document has no root, so even the root's name finds nothing.
    CXmlDocument empty;
    EXPECT_TRUE(!empty.GetRoot());
    EXPECT_TRUE(!empty.FindElement("Level"));
    EXPECT_TRUE(!empty.FindElement("entity"));
}

TEST_F(XmlDocumentTest, AttributeReadersScanTextOrFallBack)
{
    const struct {
        const char* name;
        bool present;
        int intValue; // starting value -7 stays when the text does not scan as an int
        float floatValue;
    } cases[] = {
        {"hp", true, 12, 12.0f},  {"bad", true, -7, 0.0f}, {"speed", true, 2, 2.5f},     {"spaced", true, 7, 7.0f},
        {"neg", true, -3, -3.0f}, {"plus", true, 4, 4.0f}, {"missing", false, 99, 1.5f}, // the defaults
    };
    const CXmlElement entity = m_Doc.FindElement("entity");
    for (const auto& c : cases) {
        // Reset before each read, so an untouched value (-7) can be told from a scanned one.
        int intValue = -7;
        const char* text = entity.GetIntAttribute(c.name, &intValue, 99);
        EXPECT_EQ(text != nullptr, c.present) << c.name;
        EXPECT_EQ(entity.GetAttribute(c.name) != nullptr, c.present) << c.name;
        // The int reader takes a leading integer: "2.5" gives 2, " 7x" gives 7 and "+4" gives 4,
        // while "abc" leaves -7. A missing attribute gets the default 99 and a null text.
        EXPECT_EQ(intValue, c.intValue) << c.name;

        float floatValue = -7.0f;
        // Unlike the int reader, the float reader gives 0 for "abc" instead of keeping -7, and
        // gives 1.5 for a missing attribute.
        entity.GetFloatAttribute(c.name, &floatValue, 1.5f);
        EXPECT_FLOAT_EQ(floatValue, c.floatValue) << c.name;
    }
}

TEST_F(XmlDocumentTest, DoubleAttributesKeepSixSignificantDigits)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.2345678, "1.23457"},     {3.0, "3"},         {-2.5, "-2.5"},     {100000.0, "100000"},
        {1234567.0, "1.23457e+06"}, {0.0001, "0.0001"}, {0.00001, "1e-05"}, {0.1f, "0.1"},
    };
    CXmlElement entity = m_Doc.FindElement("entity");
    for (const auto& c : cases) {
        // The 0.1f case passes a float widened to double, whose extra digits %g rounds away,
        // giving "0.1".
        entity.SetDoubleAttribute("v", c.value);
        EXPECT_STREQ(entity.GetAttribute("v"), c.text);
        char printed[32];
        // The stored text must equal printf's %g of the same value. %g keeps six significant
        // digits and switches to exponent form for large and small magnitudes.
        std::snprintf(printed, sizeof(printed), "%g", c.value);
        EXPECT_STREQ(entity.GetAttribute("v"), printed);
        float back = 0.0f;
        entity.GetFloatAttribute("v", &back, 0.0f);
        // Six digits keep the read-back within a relative 1e-5. For example, 1.2345678 is stored
        // as 1.23457, off by about 2.2e-6, under the allowed 1.23e-5.
        EXPECT_NEAR(back, c.value, std::abs(c.value) * 1e-5) << c.text;
    }
}

TEST_F(XmlDocumentTest, WalkingSiblingsAndChildren)
{
    std::vector<std::string> entities;
    // NextSiblingElement moves the cursor itself. The loop visits the root's two entity children,
    // not the one inside group.
    for (CXmlElement e = m_Doc.FindElement("entity"); e != nullptr; e.NextSiblingElement("entity"))
        entities.push_back(Id(e));
    EXPECT_EQ(entities, (std::vector<std::string>{"first", "second"}));

    EXPECT_EQ(ChildNames(m_Doc.GetRoot()), (std::vector<std::string>{"settings", "entity", "entity", "group"}));

    CXmlElement cursor = m_Doc.FindElement("settings");
    // Postfix ++ returns the old position and moves the cursor on to the first entity.
    const CXmlElement old = cursor++;
    EXPECT_EQ(old.GetName(), "settings");
    EXPECT_EQ(Id(cursor), "first");
    EXPECT_EQ(Id(++cursor), "second");
}

TEST_F(XmlDocumentTest, ComparisonWithNullIntegers)
{
    const CXmlElement null;
    const CXmlElement root = m_Doc.GetRoot();
    // A null cursor equals 0 and nothing else, and a live cursor equals neither 0 nor 1, so these
    // comparisons only test for null.
    EXPECT_TRUE(null == 0);
    EXPECT_FALSE(null != 0);
    EXPECT_FALSE(null == 1);
    EXPECT_TRUE(null != 1);
    EXPECT_TRUE(!null);
    EXPECT_FALSE(root == 0);
    EXPECT_TRUE(root != 0);
    EXPECT_FALSE(root == 1);
    EXPECT_FALSE(!root);
}

TEST_F(XmlDocumentTest, CreateElementMakesEveryMissingParentLevel)
{
    const struct {
        const char* parent;
        const char* lookup; // where the new element must be found
        std::vector<std::string> rootChildren;
    } cases[] = {
        {"", "Level/made", {"settings", "entity", "entity", "group", "made"}},
        {"settings", "settings/made", {"settings", "entity", "entity", "group"}},
        {"Level/settings", "settings/made", {"settings", "entity", "entity", "group"}},
        {"fresh", "fresh/made", {"settings", "entity", "entity", "group", "fresh"}},
        {"a/b/c", "a/b/c/made", {"settings", "entity", "entity", "group", "a"}},
        {"settings/x/y", "settings/x/y/made", {"settings", "entity", "entity", "group"}},
        {"Level", "Level/made", {"settings", "entity", "entity", "group", "made"}},
    };
    for (const auto& c : cases) {
        CXmlDocument doc;
        // Each case loads a fresh copy, so elements made by earlier cases do not change the root's
        // children.
        ASSERT_TRUE(doc.Load(m_Path));
        // The parent path reads like FindElement's, with an empty path or the root's name meaning
        // the root. Missing segments are made one inside the other under the deepest existing one,
        // so "settings/x/y" adds nothing to the root while "a/b/c" adds only "a".
        const CXmlElement made = doc.CreateElement("made", c.parent);
        ASSERT_FALSE(!made) << c.parent;
        EXPECT_EQ(made.GetName(), "made");
        EXPECT_TRUE(doc.FindElement(c.lookup) == made) << c.parent;
        EXPECT_EQ(ChildNames(doc.GetRoot()), c.rootChildren) << c.parent;
    }

    // Creating a second element under a created path reuses it.
    CXmlDocument doc;
    ASSERT_TRUE(doc.Load(m_Path));
    doc.CreateElement("one", "a/b");
    // The second call finds the a/b made by the first and adds beside "one", instead of making a
    // second a/b.
    doc.CreateElement("two", "a/b");
    EXPECT_EQ(ChildNames(doc.FindElement("a/b")), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(ChildNames(doc.FindElement("a")), (std::vector<std::string>{"b"}));
}

TEST_F(XmlDocumentTest, CreateElementAndClearRefuseWhatTheyCannotDo)
{
    for (const char* parent : {"a//b", "a/", "/a"}) {
        // A path with an empty segment is refused before any of its levels is made.
        EXPECT_TRUE(!m_Doc.CreateElement("made", parent)) << parent;
        EXPECT_EQ(ChildNames(m_Doc.GetRoot()), (std::vector<std::string>{"settings", "entity", "entity", "group"}));
    }

    CXmlDocument empty;
    // With no root there is nothing to create under, even for the empty path, and Clear has
    // nothing to keep.
    EXPECT_TRUE(!empty.CreateElement("made", ""));
    EXPECT_TRUE(!empty.CreateElement("made", "a"));
    empty.Clear();
    EXPECT_TRUE(!empty.GetRoot());
}

TEST_F(XmlDocumentTest, RemoveMovesToTheParentOrToNull)
{
    CXmlElement second = m_Doc.FindElement("entity").NextSiblingElement("entity");
    // Remove deletes the element and leaves the cursor on its parent, here the root.
    second.Remove();
    EXPECT_EQ(second.GetName(), "Level");
    EXPECT_EQ(ChildNames(m_Doc.GetRoot()), (std::vector<std::string>{"settings", "entity", "group"}));

    CXmlElement deep = m_Doc.FindElement("group/entity");
    deep.Remove();
    EXPECT_EQ(Id(deep), "group");
    EXPECT_TRUE(!m_Doc.FindElement("group/entity"));

    CXmlElement root = m_Doc.GetRoot();
    // Removing the root leaves the cursor null and the document rootless, so nothing can be found
    // or created afterwards.
    root.Remove();
    EXPECT_TRUE(!root);
    EXPECT_TRUE(!m_Doc.GetRoot());
    EXPECT_TRUE(!m_Doc.FindElement("entity"));
    EXPECT_TRUE(!m_Doc.CreateElement("made", ""));
}

TEST_F(XmlDocumentTest, ClearKeepsTheRootAndItsAttributes)
{
    // Clear drops every child element but keeps the root with its name and attributes.
    m_Doc.Clear();
    const CXmlElement root = m_Doc.GetRoot();
    ASSERT_FALSE(!root);
    EXPECT_EQ(root.GetName(), "Level");
    EXPECT_STREQ(root.GetAttribute("name"), "arena");
    EXPECT_STREQ(root.GetAttribute("version"), "3");
    EXPECT_TRUE(!root.FirstChildElement());
    EXPECT_TRUE(!m_Doc.FindElement("entity"));
}

TEST_F(XmlDocumentTest, FailedLoadLeavesNoRoot)
{
    const std::string missing = m_Dir.File("missing.xml");
    const std::string directory = m_Dir.File("folder.xml");
    std::filesystem::create_directory(directory);
    const struct {
        const char* what;
        std::string contents; // empty: the path is not written
        std::string path;
    } cases[] = {
        {"missing", "", missing},
        {"directory", "", directory},
        {"unbalanced", "<Level><entity></Level>", m_Dir.File("bad1.xml")},
        {"truncated", "<Level><entity id=\"a", m_Dir.File("bad2.xml")},
        {"empty", " \n", m_Dir.File("bad3.xml")},
        {"no element", "<?xml version=\"1.0\"?><!-- nothing -->", m_Dir.File("bad4.xml")},
        {"nested too deep", Repeat("<a>", 5000) + Repeat("</a>", 5000), m_Dir.File("bad5.xml")},
        {"device", "", "/dev/zero"},
        {"second root", "<Level/><Other/>", m_Dir.File("bad6.xml")},
        {"stray closing tag", "<Level></Level></Stray><entity/>", m_Dir.File("bad7.xml")},
        {"stray closing tag first", "</Stray><Level/>", m_Dir.File("bad8.xml")},
        {"stray closing tag after a '>' in an instruction", "<?x ><b?><Level/></z><entity/>", m_Dir.File("bad11.xml")},
        {"nul byte before a second root", std::string("<Level/>\0<entity/>", 17), m_Dir.File("bad12.xml")},
        {"text after the root", "<Level/>\ntrailing words", m_Dir.File("bad9.xml")},
        {"document type", "<!DOCTYPE Level><Level/>", m_Dir.File("bad10.xml")},
    };
    // The nul-byte case is built with an explicit length, so the byte stays in the text instead of
    // ending the literal.
    for (const auto& c : cases) {
        // Cases with no contents rely on a path that is missing, a directory or a device.
        if (!c.contents.empty())
            testsupport::WriteFile(c.path, c.contents);
        CXmlDocument doc;
        // The good file is loaded first, so each case also shows that a failed load drops the root
        // it held before.
        ASSERT_TRUE(doc.Load(m_Path));
        EXPECT_FALSE(doc.Load(c.path)) << c.what;
        EXPECT_TRUE(!doc.GetRoot()) << c.what;
        EXPECT_TRUE(!doc.FindElement("entity")) << c.what;
        EXPECT_TRUE(!doc.CreateElement("made", "")) << c.what;
    }
}

// What may stand beside the one root element, and markup that only looks like a closing tag.
TEST_F(XmlDocumentTest, OneRootWithDeclarationAndCommentsLoadsAndSavesLoadably)
{
    // Each document has '>' or "</" inside a quoted value, a comment, CDATA or an instruction, or
    // a line end before a tag's '>'. None of these may be read as markup.
    const char* documents[] = {
        "<?xml version=\"1.0\"?>\n<!-- head --><Level a=\"x>y\" b='</no>'><e/><!-- </no> --></Level>\n<!-- tail -->",
        "<Level><![CDATA[</no>]]><e/></Level>",
        "<Level\n><e\n/></Level>",
        "<?x a=\"></b>\"?><Level><e/></Level>",
    };
    const std::string path = m_Dir.File("good.xml");
    for (const char* text : documents) {
        testsupport::WriteFile(path, text);
        CXmlDocument doc;
        ASSERT_TRUE(doc.Load(path)) << text;
        EXPECT_FALSE(!doc.FindElement("e")) << text;
        ASSERT_TRUE(doc.Save(path)) << text;
        // A fresh document loads the saved file, so a save that writes markup the loader rejects
        // is caught.
        EXPECT_TRUE(CXmlDocument().Load(path)) << "the saved copy loads: " << text;
    }
}

TEST_F(XmlDocumentTest, AnElementWithMoreAttributesThanAnyFileNeedsIsRefusedBeforeParsing)
{
    // Builds a root with one child holding `count` attributes a0, a1 and so on, each set to
    // `value`.
    const auto element = [](size_t count, const std::string& value) {
        std::string text = "<Level><many";
        for (size_t i = 0; i < count; ++i)
            text += " a" + std::to_string(i) + "=\"" + value + "\"";
        return text + "/></Level>";
    };
    const size_t limit = Vesk::kMaxXmlAttributes;
    // Elements each at the limit, whose pairs of attributes pass the document's budget with the
    // fifth (four at the limit make the budget).
    const auto crowded = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += "<many";
            for (size_t a = 0; a < limit; ++a)
                text += " a" + std::to_string(a) + "=\"1\"";
            text += "/>\n";
        }
        return text;
    };
    // Three times the limit of '=' signs: enough to break the limit if markup outside start tags
    // were counted as attributes.
    const std::string manyEquals(3 * limit, '=');
    const std::string crowdedElement = "has more than " + std::to_string(limit) + " attributes";
    const struct {
        const char* what;
        std::string text;
        std::string refusal; // empty: the file loads
    } cases[] = {
        {"as many as allowed", element(limit, "1"), ""},
        {"one more", element(limit + 1, "1"), crowdedElement},
        {"signs inside values", element(limit, "x=y>'"), ""},
        {"signs in a comment, CDATA and an instruction",
         "<?x " + manyEquals + "?><Level><!-- " + manyEquals + " --><![CDATA[" + manyEquals + "]]></Level>", ""},
        {"signs in text", "<Level>" + manyEquals + "</Level>", ""},
        {"one more on a later line", "<Root>\n<a/>\n" + element(limit + 1, "1") + "</Root>", crowdedElement},
        {"elements at the limit past the budget of pairs", "<Root>\n" + crowded(5) + "</Root>",
         "its elements up to line 6 have too many attributes together"},
    };
    for (const auto& c : cases) {
        const std::string path = m_Dir.File("many.xml");
        testsupport::WriteFile(path, c.text);
        CXmlDocument doc;
        ::testing::internal::CaptureStderr();
        // The load succeeds exactly when no refusal is expected. With an empty refusal the find
        // below always matches, so only refusals have their message checked.
        EXPECT_EQ(c.refusal.empty(), doc.Load(path)) << c.what;
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, log.find(c.refusal)) << c.what << ": " << log;
    }
}

// Nesting and attribute names are bounded before parsing, exactly at their limits; markup in
// comments, CDATA and values does not count, and closing tags give the depth back.
TEST_F(XmlDocumentTest, DocumentsNestedTooDeepOrWithTooLongAttributeNamesAreRefused)
{
    const int depth = Vesk::kMaxXmlDepth;
    // Elements nested `levels` deep (the root is one), the innermost written as "<a/>".
    const auto nested = [](int levels) { return Repeat("<a>", levels - 1) + "<a/>" + Repeat("</a>", levels - 1); };
    const size_t longest = Vesk::kMaxXmlAttributeNameBytes;
    const auto named = [](const std::string& name) { return "<Level>\n<e " + name + "=\"1\"/>\n</Level>"; };
    // The shape that made a load slow: many names that agree for most of their length.
    const auto sharedPrefix = [](size_t prefix) {
        // Twenty names share `prefix` bytes and differ only in a trailing number; at 10000 bytes
        // each name is past the limit.
        std::string text = "<Level><e";
        for (int i = 0; i < 20; ++i)
            text += " " + std::string(prefix, 'p') + std::to_string(i) + "=\"1\"";
        return text + "/></Level>";
    };
    const std::string tooDeep = "the element on line 1 is nested more than " + std::to_string(depth) + " deep";
    const std::string tooLong = "has an attribute name longer than " + std::to_string(longest) + " bytes";
    const struct {
        const char* what;
        std::string text;
        std::string refusal; // empty: the file loads
    } cases[] = {
        {"as deep as allowed", nested(depth), ""},
        {"an empty leaf one deeper", nested(depth + 1), tooDeep},
        {"an open element one deeper", Repeat("<a>", depth + 1) + Repeat("</a>", depth + 1), tooDeep},
        {"98 deep", nested(98), tooDeep},
        {"siblings each as deep as allowed", "<Level>" + Repeat(nested(depth - 1), 50) + "</Level>", ""},
        {"on a later line", "<Level>\n" + nested(depth) + "\n</Level>",
         "the element on line 2 is nested more than " + std::to_string(depth) + " deep"},
        {"tags in a comment, CDATA and a value",
         nested(depth - 1).insert(3, "<!-- <a><a> --><![CDATA[<a><a>]]><b c=\"<a>\"/>"), ""},
        {"a name as long as allowed", named(std::string(longest, 'n')), ""},
        {"a name one byte longer", named(std::string(longest + 1, 'n')), "the element on line 2 " + tooLong},
        {"a name one byte longer, apart from its sign", named(std::string(longest + 1, 'n') + " \n "), tooLong},
        {"a long value and element name",
         "<" + std::string(4 * longest, 'e') + " n=\"" + std::string(4 * longest, 'v') + "\"/>", ""},
        {"names sharing a long prefix", sharedPrefix(10000), tooLong},
    };
    // Siblings each depth-1 deep under Level reach exactly the limit, which shows that closing
    // tags give depth back. The insert at offset 3 puts a comment, CDATA and a value holding "<a>"
    // just after the first "<a>", and none of them may add depth. Blanks after an attribute name
    // do not count toward its length.
    for (const auto& c : cases) {
        const std::string path = m_Dir.File("hostile.xml");
        testsupport::WriteFile(path, c.text);
        CXmlDocument doc;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(c.refusal.empty(), doc.Load(path)) << c.what;
        const std::string log = ::testing::internal::GetCapturedStderr();
        if (c.refusal.empty()) {
            // A load that succeeds writes nothing to stderr.
            EXPECT_EQ("", log) << c.what;
        } else {
            EXPECT_NE(std::string::npos, log.find("cannot load \"" + path + "\": ")) << c.what << ": " << log;
            EXPECT_NE(std::string::npos, log.find(c.refusal)) << c.what << ": " << log;
            // A refused load leaves no root behind.
            EXPECT_TRUE(!doc.GetRoot()) << c.what;
        }
    }
}

// Markup that a reading by other rules than the parser's takes otherwise: closing tags written as
// empty elements or with attributes, a comment or instruction whose opener looks as if it held its
// end, blanks beyond space, tab and line ends, a blank after '<', names of bytes from 0x80 up.
// Each document loads exactly when its parsed elements keep every limit, else it is refused,
// before parsing, for the reason given; one that loads saves and loads again.
TEST_F(XmlDocumentTest, MarkupIsReadAsTheParserReadsIt)
{
    const int depth = Vesk::kMaxXmlDepth;
    const std::string tooDeep = "the element on line 1 is nested more than " + std::to_string(depth) + " deep";
    const std::string moreThanAName = "the closing tag on line 1 holds more than its name";
    const auto open = [](int levels) { return Repeat("<a>", levels); };
    const auto close = [](int levels) { return Repeat("</a>", levels); };
    const auto named = [](const std::string& name) { return "<Level><e " + name + "=\"1\"/></Level>"; };
    const auto attributes = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += " a" + std::to_string(i) + "=\"1\"";
        return text;
    };
    const std::string e2 = "\xC3\xA9"; // two bytes of one name character
    const struct {
        const char* what;
        std::string text;
        std::string refusal; // empty: the file loads
    } cases[] = {
        {"a closing tag written as an empty element with attributes", "<Level></e a=\"1\" b=\"2\"/></Level>",
         moreThanAName},
        {"a closing tag written as an empty element, one level too deep",
         "<Level>" + open(depth - 1) + "</a/><a/>" + close(depth - 1) + "</Level>", moreThanAName},
        // The file that took 21 s to parse; the same attributes in a start tag are refused as many.
        {"100,000 attributes in a closing tag written as an empty element",
         "<Level></e" + attributes(100000) + "/></Level>", moreThanAName},
        {"100,000 attributes in a closing tag", "<Level><e></e" + attributes(100000) + "></Level>", moreThanAName},
        {"100,000 attributes in a start tag", "<Level><e" + attributes(100000) + "/></Level>",
         "the element on line 1 has more than " + std::to_string(Vesk::kMaxXmlAttributes) + " attributes"},
        {"a closing tag with blanks before its '>'", "<Level><e></e\f\v \n></Level>", ""},
        {"closing tags with a blank after '<'", "<Level>" + Repeat("<e>< /e>\n", 2 * depth) + "</Level>", ""},
        {"a comment opened as '<!-->'", "<Level><!--> " + open(depth + 1) + " --></Level>", ""},
        {"closing tags in a comment opened as '<!-->'",
         "<Level>" + open(depth - 2) + "<!--> " + close(depth - 2) + " -->" + open(2) + close(depth) + "</Level>",
         tooDeep},
        {"an instruction opened as '<?>'", "<?> " + open(depth + 1) + " ?><Level/>", ""},
        {"a comment opener in an instruction opened as '<?>'",
         "<?> <!-- ?><Level>" + open(depth) + close(depth) + "--></Level>", tooDeep},
        {"65 form feeds and vertical tabs before a name", named(std::string(33, '\f') + std::string(32, '\v') + "a"),
         ""},
        {"form feeds and vertical tabs around '=' and between attributes", "<Level\fa\v=\f\"1\"\vb\f=\v'2'c=\"3\"/>",
         ""},
        {"a name of 64 bytes from 0x80 up", named(Repeat(e2, 32)), ""},
        {"a name of 65 bytes from 0x80 up", named(Repeat(e2, 32) + "."),
         "the element on line 1 has an attribute name longer than " + std::to_string(Vesk::kMaxXmlAttributeNameBytes) +
             " bytes"},
        {"a comment with no end", "<Level><!-- -- >", "the comment on line 1 has no end"},
        {"a value with no end", "<Level a=\"1/>\n", "an attribute value of the element on line 1 has no end"},
        {"an attribute with no value", "<Level><e a/></Level>", "the element on line 1 is not well formed"},
    };
    // In "<!-->" and "<?>" the opener's own characters do not close it. In the comment case,
    // Level, depth-2 open elements and two more reach depth+1, since the closing tags inside the
    // comment do not count. If "< /e>" did not close its "<e>", 2·depth open elements would pass
    // the limit, so that case must load. The 32 two-byte characters make 64 bytes, and one more
    // byte is refused.
    for (const auto& c : cases) {
        const std::string path = m_Dir.File("markup.xml");
        testsupport::WriteFile(path, c.text);
        CXmlDocument doc;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(c.refusal.empty(), doc.Load(path)) << c.what;
        const std::string log = ::testing::internal::GetCapturedStderr();
        if (c.refusal.empty()) {
            EXPECT_EQ("", log) << c.what;
            // A document that loads must survive a save and a fresh load.
            EXPECT_TRUE(doc.Save(path)) << c.what;
            EXPECT_TRUE(CXmlDocument().Load(path)) << c.what;
        } else {
            // The reason must follow the path directly, so it is the first reason the load gives.
            EXPECT_NE(std::string::npos, log.find("cannot load \"" + path + "\": " + c.refusal))
                << c.what << ": " << log;
        }
    }
}

namespace {

// An element as the parser reads it: its name, its attributes in order and its child elements.
struct Shape {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<Shape> children;

    // Children are compared recursively through vector's ==, so two shapes match only when whole
    // trees agree in order.
    bool operator==(const Shape& other) const
    {
        return name == other.name && attributes == other.attributes && children == other.children;
    }
};

Shape ShapeOf(const CXmlElement& element)
{
    Shape shape{element.GetName(), element.GetAttributes(), {}};
    for (CXmlElement child = element.FirstChildElement(); child != nullptr; ++child)
        shape.children.push_back(ShapeOf(child));
    return shape;
}

// The first limit of XmlLimits.h the element and those below it break, or empty; `pairs` sums the
// pairs of attributes within each element.
std::string BrokenLimit(const Shape& shape, int depth, size_t& pairs)
{
    const size_t count = shape.attributes.size();
    // An element with n attributes adds n(n-1)/2 pairs, so 4 attributes give 6. The sum runs over
    // elements in document order, so each element is judged with the pairs of all those before it.
    pairs += count > 0 ? count * (count - 1) / 2 : 0;
    // Depth is checked first, so an element that is both too deep and crowded reports its depth.
    if (depth > Vesk::kMaxXmlDepth)
        return "an element " + std::to_string(depth) + " deep";
    if (count > Vesk::kMaxXmlAttributes || pairs > Vesk::kMaxXmlAttributePairs)
        return "too many attributes";
    for (const auto& attribute : shape.attributes)
        if (attribute.first.size() > Vesk::kMaxXmlAttributeNameBytes)
            return "the attribute name " + attribute.first;
    for (const Shape& child : shape.children) {
        const std::string broken = BrokenLimit(child, depth + 1, pairs);
        if (!broken.empty())
            return broken;
    }
    return std::string();
}

std::string BrokenLimit(const Shape& root)
{
    size_t pairs = 0;
    // The root counts as depth 1.
    return BrokenLimit(root, 1, pairs);
}

// Random documents of one root element, built of the markup that is easiest to read otherwise
// than the parser does, each with the elements the parser makes of it.
class DocumentMaker {
public:
    // A fixed seed makes every run build the same documents, so a failure can be replayed.
    explicit DocumentMaker(unsigned seed) : m_Random(seed) {}

    struct Document {
        std::string text;
        Shape root;
        // It holds a closing tag with more than its name, which a load refuses whatever it holds.
        bool odd = false;
    };

    Document Make()
    {
        Document document;
        // One document in three may hold odd closing tags, one in three uses names near the limit,
        // and the spine is 4 to 11 deep.
        m_MayBeOdd = Pick(3) == 0;
        m_Odd = false;
        m_LongNames = Pick(3) == 0;
        m_Deepest = 4 + Pick(8);
        for (int i = Pick(3); i > 0; --i)
            document.text += Blanks() + "<?" + Inside("?>", Pick(3) == 0 ? ">" : "") + "?>";
        for (int i = Pick(3); i > 0; --i)
            document.text += Blanks() + Comment();
        // The root is built on the spine, so its first children nest down to m_Deepest.
        document.text += Blanks() + Element(1, document.root, true) + Blanks();
        if (Pick(2) == 0)
            document.text += Comment() + Blanks();
        // m_Odd is set while building, by ClosingEmpty or by a closing tag that was given
        // attributes.
        document.odd = m_Odd;
        return document;
    }

    // Markup that parts of a document often hold or miss: damage to try on one.
    std::string Piece()
    {
        static const char* const pieces[] = {"<",         ">",   "/",     "</a>", "<a>", "</a b=\"1\"/>",
                                             "<!--",      "-->", "<!-->", "<?",   "?>",  "<?>",
                                             "<![CDATA[", "]]>", "\"",    "'",    "=",   " ",
                                             "\f",        "\v",  "-",     "a"};
        // One pick in forty is a nul byte; otherwise it is one of the listed pieces, each equally
        // likely.
        return Pick(40) == 0 ? std::string(1, '\0') : pieces[Pick(static_cast<int>(std::size(pieces)))];
    }

    // Gives a uniform value from 0 to count-1; count must be at least 1.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_Random); }

private:
    // None to three of the parser's blanks.
    std::string Blanks()
    {
        static const char* const blanks[] = {" ", "\t", "\n", "\r", "\f", "\v"};
        std::string text;
        for (int i = Pick(4); i > 0; --i)
            text += blanks[Pick(6)];
        return text;
    }

    // A name of about `length` bytes, of every kind of byte a name may hold.
    std::string Name(size_t length)
    {
        static const char* const parts[] = {"a", "Z", "_", ":", "\xC3\xA9", "1", ".", "-"};
        // The first part comes from the first five only, so a name never starts with a digit, '.'
        // or '-'. The two-byte part can carry the name one byte past `length`.
        std::string name = parts[Pick(5)];
        while (name.size() < length)
            name += parts[Pick(8)];
        return name;
    }

    // Text that starts with `start` and holds markup, up to but without the first `end`.
    std::string Inside(const std::string& end, const std::string& start = "")
    {
        std::string text = start;
        for (int i = Pick(6); i > 0; --i) {
            const std::string more = text + Piece();
            // A piece is kept only if the text stays free of nul bytes and `end` first occurs
            // right after it, so the text never holds `end`. With end "'", the piece "'" is
            // dropped from "a": "a''" finds the quote at 1, not at 2.
            if (more.find('\0') == std::string::npos && (more + end).find(end) == more.size())
                text = more;
        }
        return text;
    }

    // One comment in three opens as "<!-->", whose own "-->" must not end it.
    std::string Comment() { return "<!--" + Inside("-->", Pick(3) == 0 ? ">" : "") + "-->"; }

    // Attributes of distinct names, some of them near the longest name allowed; the first one
    // apart from what stands before.
    std::string Attributes(std::vector<std::pair<std::string, std::string>>& attributes)
    {
        std::string text;
        for (int i = Pick(5); i > 0; --i) {
            const size_t length =
                m_LongNames && Pick(8) == 0 ? Vesk::kMaxXmlAttributeNameBytes - 1 + Pick(3) : 1 + Pick(8);
            const std::string name = Name(length);
            // A repeated name is skipped, so the Shape holds distinct names and may hold fewer
            // than were drawn.
            if (std::any_of(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == name; }))
                continue;
            const std::string quote = Pick(2) == 0 ? "\"" : "'";
            // The value never holds its own quote, since Inside stops short of it.
            const std::string value = Inside(quote);
            text +=
                (attributes.empty() ? " " : "") + Blanks() + name + Blanks() + "=" + Blanks() + quote + value + quote;
            attributes.emplace_back(name, value);
        }
        return text;
    }

    // A closing tag written as an empty element, which the parser takes for one.
    std::string ClosingEmpty(Shape& shape)
    {
        m_Odd = true;
        shape.name = Name(1 + Pick(4));
        // The Shape gets this tag's name and attributes because the parser makes an empty element
        // of it. m_Odd then marks the whole document as one a load refuses.
        return "</" + shape.name + Attributes(shape.attributes) + Blanks() + "/>";
    }

    // An element `depth` deep; along the spine, the first child elements down to m_Deepest.
    std::string Element(int depth, Shape& shape, bool spine)
    {
        shape.name = Name(1 + Pick(6));
        // One tag in four has blanks between '<' and the name.
        std::string text = "<" + (Pick(4) == 0 ? Blanks() : "") + shape.name + Attributes(shape.attributes) + Blanks();
        // The spine keeps opening down to m_Deepest; other elements are empty in two cases of
        // three.
        if (depth >= m_Deepest || (!spine && Pick(3) != 0))
            return text + "/>";
        text += ">";
        if (spine) {
            shape.children.emplace_back();
            text += Blanks() + Element(depth + 1, shape.children.back(), true);
        }
        for (int i = Pick(4); i > 0; --i) {
            // Content is a child, or when allowed an odd closing tag standing for one, a comment,
            // CDATA, a DOCTYPE, or text up to the next '<'. Only children enter the Shape.
            switch (Pick(6)) {
            case 0:
                shape.children.emplace_back();
                text += m_MayBeOdd && Pick(2) == 0 ? ClosingEmpty(shape.children.back())
                                                   : Blanks() + Element(depth + 1, shape.children.back(), false);
                break;
            case 1: text += Comment(); break;
            case 2: text += "<![CDATA[" + Inside("]]>") + "]]>"; break;
            case 3: text += "<!DOCTYPE " + Inside(">") + ">"; break;
            default: text += Inside("<"); break;
            }
        }
        text += "<" + (Pick(4) == 0 ? Blanks() : "") + "/" + shape.name + Blanks();
        if (m_MayBeOdd && Pick(4) == 0) {
            std::vector<std::pair<std::string, std::string>> ignored;
            // Attributes on a closing tag belong to no Shape, and the document becomes odd only if
            // at least one was written.
            text += Attributes(ignored) + Blanks();
            m_Odd = m_Odd || !ignored.empty();
        }
        return text + ">";
    }

    std::mt19937 m_Random;
    // Whether the document may have closing tags with more than their names (not every one may),
    // and whether it has one; whether it may have attribute names about as long as allowed.
    bool m_MayBeOdd = false;
    bool m_Odd = false;
    bool m_LongNames = false;
    // The depth of the spine, the document's first elements one in the other.
    int m_Deepest = 0;
};

} // namespace

// Documents built at random of the markup read in more than one way: each loads exactly when it
// holds no closing tag with more than its name and its elements, as the parser makes them, keep
// every limit; one that loads is made of those elements, keeps every limit, and saves into text
// that loads again as the same elements.
TEST_F(XmlDocumentTest, RandomDocumentsLoadExactlyWhenTheirElementsKeepEveryLimit)
{
    DocumentMaker maker(20261213);
    int loads = 0, refusals = 0;
    for (int i = 0; i < 1500; ++i) {
        const DocumentMaker::Document document = maker.Make();
        SCOPED_TRACE(::testing::Message() << "document " << i << ": " << ::testing::PrintToString(document.text));
        // The expected outcome comes from the model: a refusal when the document is odd or when
        // BrokenLimit names a limit.
        const std::string broken = BrokenLimit(document.root);
        CXmlDocument doc;
        ::testing::internal::CaptureStderr();
        const bool loaded = doc.LoadText(document.text, "random");
        const std::string log = ::testing::internal::GetCapturedStderr();
        // The ASSERT stops at the first mismatch and prints the broken limit and the load's log.
        ASSERT_EQ(!document.odd && broken.empty(), loaded) << broken << log;
        (loaded ? loads : refusals) += 1;
        if (!loaded)
            continue;
        const Shape shape = ShapeOf(doc.GetRoot());
        EXPECT_EQ("", BrokenLimit(shape));
        // The loaded tree must match the model built alongside the text, element for element.
        EXPECT_TRUE(shape == document.root);
        std::string saved;
        // Render writes the document's text into `saved`, which must load again as the same tree.
        ASSERT_TRUE(doc.Render("random", saved));
        CXmlDocument again;
        ASSERT_TRUE(again.LoadText(saved, "saved"));
        EXPECT_TRUE(ShapeOf(again.GetRoot()) == shape);
    }
    // Both outcomes are well represented.
    EXPECT_GT(loads, 300);
    // Over 300 of each outcome in 1500 documents shows that both the load and the refusal paths
    // ran.
    EXPECT_GT(refusals, 300);
}

// Such documents that load, with random markup put in or bytes taken out: one that still loads
// keeps every limit and saves into text that loads again as the same elements.
TEST_F(XmlDocumentTest, DamagedRandomDocumentsThatLoadKeepEveryLimitAndSaveAgain)
{
    DocumentMaker maker(13122026);
    int loads = 0;
    for (int i = 0; i < 1500; ++i) {
        DocumentMaker::Document document = maker.Make();
        // Starts from a document expected to load, so the damage is the only reason a load may
        // fail.
        while (document.odd || !BrokenLimit(document.root).empty())
            document = maker.Make();
        std::string& text = document.text;
        for (int edits = 1 + maker.Pick(3); edits > 0; --edits) {
            // Pick(size + 1) lets an insertion land at the very end, and erase clamps a count that
            // runs past the end.
            const size_t at = static_cast<size_t>(maker.Pick(static_cast<int>(text.size()) + 1));
            if (maker.Pick(2) == 0)
                text.insert(at, maker.Piece());
            else
                text.erase(at, static_cast<size_t>(1 + maker.Pick(8)));
        }
        SCOPED_TRACE(::testing::Message() << "document " << i << ": " << ::testing::PrintToString(text));
        CXmlDocument doc;
        ::testing::internal::CaptureStderr();
        const bool loaded = doc.LoadText(text, "damaged");
        ::testing::internal::GetCapturedStderr();
        // Whether the damage makes a load fail is not checked; only loads that succeed are held to
        // the limits and the round trip.
        if (!loaded)
            continue;
        ++loads;
        const Shape shape = ShapeOf(doc.GetRoot());
        EXPECT_EQ("", BrokenLimit(shape));
        std::string saved;
        ASSERT_TRUE(doc.Render("damaged", saved));
        CXmlDocument again;
        ASSERT_TRUE(again.LoadText(saved, "saved"));
        EXPECT_TRUE(ShapeOf(again.GetRoot()) == shape);
    }
    // More than 100 loads show that the checks after the continue ran often.
    EXPECT_GT(loads, 100);
}

// Every line a save writes is indented once per level, so the deepest document a load takes,
// written with no indentation and saved with the widest step kept, bounds how much a save grows.
TEST_F(XmlDocumentTest, ASaveOfAnyLoadableDocumentIsASmallMultipleOfItsText)
{
    for (const int depth : {Vesk::kMaxXmlDepth, Vesk::kMaxXmlDepth + 1, 98}) {
        SCOPED_TRACE(depth);
        const std::string text = "<Level>\n        " + Repeat("<a>", depth - 2) + Repeat("<a/>", 2000) +
                                 Repeat("</a>", depth - 2) + "\n</Level>";
        const std::string path = m_Dir.File("deep.xml");
        testsupport::WriteFile(path, text);
        CXmlDocument doc;
        ::testing::internal::CaptureStderr();
        const bool loaded = doc.Load(path);
        ::testing::internal::GetCapturedStderr();
        // 98 and the limit plus one are refused; only the document at the limit is saved.
        EXPECT_EQ(depth <= Vesk::kMaxXmlDepth, loaded);
        if (!loaded)
            continue;
        ASSERT_TRUE(doc.Save(path));
        // The save grows through the indentation of its 2000 leaf lines, and this check bounds the
        // whole output at 16 times the text.
        EXPECT_LE(testsupport::ReadFile(path).size(), 16 * text.size());
    }
}

TEST_F(XmlDocumentTest, SaveKeepsTheIndentationOfTheFileItLoaded)
{
    const std::string twoSpaces = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- kept\n     as it is -->\n<meshes>\n"
                                  "  <default path=\"a.x\"/>\n  <group>\n    <inner/>\n  </group>\n</meshes>\n";
    const std::string tabs = "<Options>\n\t<mute val=\"1\"/>\n\t<group>\n\t\t<inner/>\n\t</group>\n</Options>\n";
    // Both layouts, with a declaration and a comment over two lines, must come back byte for byte.
    for (const std::string& text : {twoSpaces, tabs}) {
        const std::string path = m_Dir.File("layout.xml");
        testsupport::WriteFile(path, text);
        CXmlDocument doc;
        ASSERT_TRUE(doc.Load(path));
        ASSERT_TRUE(doc.Save(path));
        EXPECT_EQ(text, testsupport::ReadFile(path));
    }
}

TEST_F(XmlDocumentTest, SaveKeepsAnIndentationOnlyUpToEightBlanks)
{
    const struct {
        std::string indent, saved;
    } cases[] = {
        {std::string(8, ' '), std::string(8, ' ')}, {"\t\t", "\t\t"}, {std::string(9, ' '), "    "},
        {std::string(64 * 1024, ' '), "    "},      {" \t", "    "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.indent.size());
        const auto text = [](const std::string& indent) {
            return "<Options>\n" + indent + "<group>\n" + indent + indent + "<inner/>\n" + indent +
                   "</group>\n</Options>\n";
        };
        const std::string path = m_Dir.File("layout.xml");
        testsupport::WriteFile(path, text(c.indent));
        CXmlDocument doc;
        ASSERT_TRUE(doc.Load(path));
        ASSERT_TRUE(doc.Save(path));
        // Eight spaces or two tabs are kept; nine spaces, 64 KiB of spaces, or a space and a tab
        // fall back to four spaces.
        EXPECT_EQ(text(c.saved), testsupport::ReadFile(path));
    }
}

TEST_F(XmlDocumentTest, SaveRefusesADocumentItsLoadWouldRefuseAndKeepsTheOldFile)
{
    const std::string path = m_Dir.File("kept.xml");
    // The save is refused with one line saying why, and the old file stays.
    const auto refusedSaying = [&](CXmlDocument& doc, const std::string& line) {
        testsupport::WriteFile(path, "<Old/>");
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(doc.Save(path));
        const std::string log = ::testing::internal::GetCapturedStderr();
        // Exactly one newline in the log means a single line gives the reason.
        EXPECT_EQ(1, std::count(log.begin(), log.end(), '\n')) << log;
        EXPECT_NE(std::string::npos, log.find(line)) << log;
        EXPECT_EQ("<Old/>", testsupport::ReadFile(path));
        EXPECT_FALSE(testsupport::FileExists(path + ".tmp"));
    };
    const auto refused = [&](CXmlDocument& doc, const std::string& reason) {
        refusedSaying(doc, "is not saved: a load would refuse it (" + reason);
    };
    // A leaf one level deeper than a load takes.
    CXmlDocument deep;
    deep.NewRoot("Root");
    std::string nested = "a";
    for (int i = 2; i < Vesk::kMaxXmlDepth; ++i)
        nested += "/a";
    deep.CreateElement("leaf", nested);
    refused(deep, "the element on line " + std::to_string(Vesk::kMaxXmlDepth + 1) + " is nested more than " +
                      std::to_string(Vesk::kMaxXmlDepth) + " deep");
    // One element given more attributes than a load takes.
    CXmlDocument crowded;
    CXmlElement root = crowded.NewRoot("Root");
    // i runs from 0 to the limit inclusive, one attribute past what a load takes.
    for (size_t i = 0; i <= Vesk::kMaxXmlAttributes; ++i)
        root.SetAttribute("a" + std::to_string(i), "1");
    refused(crowded, "the element on line 1 has more than");
    // No root at all.
    CXmlDocument empty;
    refused(empty, "it has no root element");

    // Nested so deep that its indentation alone passes what a load reads: refused before the
    // whole text is printed.
    CXmlDocument huge;
    huge.NewRoot("Root");
    std::string path9000 = "a";
    for (int i = 1; i < 9000; ++i)
        path9000 += "/a";
    huge.CreateElement("leaf", path9000);
    refusedSaying(huge, "is not saved: it would be larger than the 268435456 bytes a load reads");
}

TEST_F(XmlDocumentTest, SaveWritesAtomicallyAndReadsBack)
{
    CXmlElement entity = m_Doc.FindElement("entity");
    entity.SetAttribute("hp", "30");
    entity.SetDoubleAttribute("speed", 0.125);
    // The note holds '<', '&' and quotes, which the save must escape for the reload to return them
    // unchanged.
    m_Doc.CreateElement("made", "group").SetAttribute("note", "a < b & \"c\"");

    const std::string saved = m_Dir.File("saved.xml");
    ASSERT_TRUE(m_Doc.Save(saved));
    EXPECT_FALSE(testsupport::FileExists(saved + ".tmp"));

    CXmlDocument back;
    ASSERT_TRUE(back.Load(saved));
    int hp = 0;
    back.FindElement("entity").GetIntAttribute("hp", &hp, 0);
    EXPECT_EQ(hp, 30);
    EXPECT_STREQ(back.FindElement("entity").GetAttribute("speed"), "0.125");
    EXPECT_STREQ(back.FindElement("group/made").GetAttribute("note"), "a < b & \"c\"");
    EXPECT_STREQ(back.GetRoot().GetAttribute("name"), "arena");

    // Overwriting an existing file replaces it.
    back.Clear();
    // Saving over the existing file replaces it with the cleared root.
    ASSERT_TRUE(back.Save(saved));
    CXmlDocument cleared;
    ASSERT_TRUE(cleared.Load(saved));
    EXPECT_TRUE(!cleared.GetRoot().FirstChildElement());
}

TEST_F(XmlDocumentTest, SaveToAnUnwritablePathFails)
{
    const std::string directory = m_Dir.File("folder");
    std::filesystem::create_directory(directory);
    // A path under missing folders and a path that is a directory both fail without leaving a
    // temporary file.
    for (const std::string& path : {m_Dir.File("no/such/dir/out.xml"), directory}) {
        EXPECT_FALSE(m_Doc.Save(path)) << path;
        EXPECT_FALSE(testsupport::FileExists(path + ".tmp")) << path;
    }
    EXPECT_TRUE(std::filesystem::is_directory(directory));
}

TEST_F(XmlDocumentTest, SaveLeavesAReadOnlyFileAlone)
{
    const std::string readOnly = m_Dir.File("readonly.xml");
    testsupport::WriteFile(readOnly, "<Old/>");
    // If this process can still open the owner-read-only file for writing, the refusal cannot be
    // checked and the test is skipped.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    if (std::FILE* probe = std::fopen(readOnly.c_str(), "r+")) {
        std::fclose(probe);
        GTEST_SKIP() << "running with the privilege to write read-only files";
    }
    EXPECT_FALSE(m_Doc.Save(readOnly));
    EXPECT_EQ(testsupport::ReadFile(readOnly), "<Old/>");
}

TEST(XmlDocumentDeathTest, CursorOperationsOnANullCursorAssert)
{
    // The threadsafe style runs each death statement in a freshly started copy of the test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CXmlElement null;
    // Each call on a null cursor must stop the program with an assertion whose text mentions
    // m_pCurr.
    EXPECT_DEATH(null.GetName(), "m_pCurr");
    EXPECT_DEATH(null.GetAttribute("a"), "m_pCurr");
    EXPECT_DEATH(null.SetAttribute("a", "b"), "m_pCurr");
    EXPECT_DEATH(null.FirstChildElement(), "m_pCurr");
    EXPECT_DEATH(null.AddChildElement("a"), "m_pCurr");
    EXPECT_DEATH(++null, "m_pCurr");
    EXPECT_DEATH(null.Remove(), "m_pCurr");
}

} // namespace
