#include "core/CXmlDocument.h"
#include "core/XmlLimits.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using testsupport::ScratchDir;
using Vesk::CXmlDocument;
using Vesk::CXmlElement;

namespace {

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
        ASSERT_TRUE(m_Doc.Load(m_Path));
    }

    // The "id" attribute of the element, or "<null>" for a null cursor.
    static std::string Id(const CXmlElement& element)
    {
        if (!element)
            return "<null>";
        const char* id = element.GetAttribute("id");
        return id ? id : element.GetName();
    }

    static std::vector<std::string> ChildNames(const CXmlElement& parent)
    {
        std::vector<std::string> names;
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
    for (const auto& c : cases)
        EXPECT_EQ(Id(m_Doc.FindElement(c.path)), c.expected) << "path \"" << c.path << "\"";
}

TEST_F(XmlDocumentTest, DocumentWithoutRootFindsNothing)
{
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
        int intValue = -7;
        const char* text = entity.GetIntAttribute(c.name, &intValue, 99);
        EXPECT_EQ(text != nullptr, c.present) << c.name;
        EXPECT_EQ(entity.GetAttribute(c.name) != nullptr, c.present) << c.name;
        EXPECT_EQ(intValue, c.intValue) << c.name;

        float floatValue = -7.0f;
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
        entity.SetDoubleAttribute("v", c.value);
        EXPECT_STREQ(entity.GetAttribute("v"), c.text);
        char printed[32];
        std::snprintf(printed, sizeof(printed), "%g", c.value);
        EXPECT_STREQ(entity.GetAttribute("v"), printed);
        float back = 0.0f;
        entity.GetFloatAttribute("v", &back, 0.0f);
        EXPECT_NEAR(back, c.value, std::abs(c.value) * 1e-5) << c.text;
    }
}

TEST_F(XmlDocumentTest, WalkingSiblingsAndChildren)
{
    std::vector<std::string> entities;
    for (CXmlElement e = m_Doc.FindElement("entity"); e != nullptr; e.NextSiblingElement("entity"))
        entities.push_back(Id(e));
    EXPECT_EQ(entities, (std::vector<std::string>{"first", "second"}));

    EXPECT_EQ(ChildNames(m_Doc.GetRoot()), (std::vector<std::string>{"settings", "entity", "entity", "group"}));

    CXmlElement cursor = m_Doc.FindElement("settings");
    const CXmlElement old = cursor++;
    EXPECT_EQ(old.GetName(), "settings");
    EXPECT_EQ(Id(cursor), "first");
    EXPECT_EQ(Id(++cursor), "second");
}

TEST_F(XmlDocumentTest, ComparisonWithNullIntegers)
{
    const CXmlElement null;
    const CXmlElement root = m_Doc.GetRoot();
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
        ASSERT_TRUE(doc.Load(m_Path));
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
    doc.CreateElement("two", "a/b");
    EXPECT_EQ(ChildNames(doc.FindElement("a/b")), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(ChildNames(doc.FindElement("a")), (std::vector<std::string>{"b"}));
}

TEST_F(XmlDocumentTest, CreateElementAndClearRefuseWhatTheyCannotDo)
{
    for (const char* parent : {"a//b", "a/", "/a"}) {
        EXPECT_TRUE(!m_Doc.CreateElement("made", parent)) << parent;
        EXPECT_EQ(ChildNames(m_Doc.GetRoot()), (std::vector<std::string>{"settings", "entity", "entity", "group"}));
    }

    CXmlDocument empty;
    EXPECT_TRUE(!empty.CreateElement("made", ""));
    EXPECT_TRUE(!empty.CreateElement("made", "a"));
    empty.Clear();
    EXPECT_TRUE(!empty.GetRoot());
}

TEST_F(XmlDocumentTest, RemoveMovesToTheParentOrToNull)
{
    CXmlElement second = m_Doc.FindElement("entity").NextSiblingElement("entity");
    second.Remove();
    EXPECT_EQ(second.GetName(), "Level");
    EXPECT_EQ(ChildNames(m_Doc.GetRoot()), (std::vector<std::string>{"settings", "entity", "group"}));

    CXmlElement deep = m_Doc.FindElement("group/entity");
    deep.Remove();
    EXPECT_EQ(Id(deep), "group");
    EXPECT_TRUE(!m_Doc.FindElement("group/entity"));

    CXmlElement root = m_Doc.GetRoot();
    root.Remove();
    EXPECT_TRUE(!root);
    EXPECT_TRUE(!m_Doc.GetRoot());
    EXPECT_TRUE(!m_Doc.FindElement("entity"));
    EXPECT_TRUE(!m_Doc.CreateElement("made", ""));
}

TEST_F(XmlDocumentTest, ClearKeepsTheRootAndItsAttributes)
{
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
    for (const auto& c : cases) {
        if (!c.contents.empty())
            testsupport::WriteFile(c.path, c.contents);
        CXmlDocument doc;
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
        EXPECT_TRUE(CXmlDocument().Load(path)) << "the saved copy loads: " << text;
    }
}

TEST_F(XmlDocumentTest, AnElementWithMoreAttributesThanAnyFileNeedsIsRefusedBeforeParsing)
{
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
    for (const auto& c : cases) {
        const std::string path = m_Dir.File("hostile.xml");
        testsupport::WriteFile(path, c.text);
        CXmlDocument doc;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(c.refusal.empty(), doc.Load(path)) << c.what;
        const std::string log = ::testing::internal::GetCapturedStderr();
        if (c.refusal.empty()) {
            EXPECT_EQ("", log) << c.what;
        } else {
            EXPECT_NE(std::string::npos, log.find("cannot load \"" + path + "\": ")) << c.what << ": " << log;
            EXPECT_NE(std::string::npos, log.find(c.refusal)) << c.what << ": " << log;
            EXPECT_TRUE(!doc.GetRoot()) << c.what;
        }
    }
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
        EXPECT_EQ(depth <= Vesk::kMaxXmlDepth, loaded);
        if (!loaded)
            continue;
        ASSERT_TRUE(doc.Save(path));
        EXPECT_LE(testsupport::ReadFile(path).size(), 16 * text.size());
    }
}

TEST_F(XmlDocumentTest, SaveKeepsTheIndentationOfTheFileItLoaded)
{
    const std::string twoSpaces = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- kept\n     as it is -->\n<meshes>\n"
                                  "  <default path=\"a.x\"/>\n  <group>\n    <inner/>\n  </group>\n</meshes>\n";
    const std::string tabs = "<Options>\n\t<mute val=\"1\"/>\n\t<group>\n\t\t<inner/>\n\t</group>\n</Options>\n";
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
    ASSERT_TRUE(back.Save(saved));
    CXmlDocument cleared;
    ASSERT_TRUE(cleared.Load(saved));
    EXPECT_TRUE(!cleared.GetRoot().FirstChildElement());
}

TEST_F(XmlDocumentTest, SaveToAnUnwritablePathFails)
{
    const std::string directory = m_Dir.File("folder");
    std::filesystem::create_directory(directory);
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
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CXmlElement null;
    EXPECT_DEATH(null.GetName(), "m_pCurr");
    EXPECT_DEATH(null.GetAttribute("a"), "m_pCurr");
    EXPECT_DEATH(null.SetAttribute("a", "b"), "m_pCurr");
    EXPECT_DEATH(null.FirstChildElement(), "m_pCurr");
    EXPECT_DEATH(null.AddChildElement("a"), "m_pCurr");
    EXPECT_DEATH(++null, "m_pCurr");
    EXPECT_DEATH(null.Remove(), "m_pCurr");
}

} // namespace
