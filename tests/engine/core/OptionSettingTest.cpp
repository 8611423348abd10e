/*
 * Tests the COptionSetting singleton against option files written into a scratch folder. Init
 * reads (key, val) children and keeps the first of duplicate keys. SetValue changes only known
 * keys, AddValue adds keys, and Save writes them sorted under an Options root. Because one
 * instance serves every test, each test points it at its own file with SetPath before Init, and
 * TearDown leaves it unloaded. Saved files are read back with CXmlDocument to check their root and
 * entries.
 */
#include "core/COptionSetting.h"

#include "core/CXmlDocument.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using Vesk::COptionSetting;
using Vesk::CXmlDocument;
using Vesk::CXmlElement;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

class OptionSettingTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Leave the singleton unloaded and on its usual file, as a fresh start finds it.
        Options().SetPath(m_Dir.File("none.xml"));
        // Init on a path that does not exist fails and leaves no values, so the next test cannot
        // see this one's keys.
        Options().Init();
        Options().SetPath(COptionSetting::kDefaultPath);
    }

    static COptionSetting& Options() { return COptionSetting::GetInstance(); }

    bool InitWith(const std::string& contents)
    {
        // The file is written before SetPath and Init, so Init reads exactly these contents.
        testsupport::WriteFile(m_Path, contents);
        Options().SetPath(m_Path);
        return Options().Init();
    }

    // The saved file's root name and its (key, val) children in document order.
    static std::pair<std::string, Entries> ReadSaved(const std::string& path)
    {
        CXmlDocument doc;
        // A root name no save writes makes an unreadable file fail the root comparison.
        if (!doc.Load(path))
            return {"<unreadable>", {}};
        Entries entries;
        for (CXmlElement e = doc.GetRoot().FirstChildElement(); e != nullptr; ++e) {
            const char* value = e.GetAttribute("val");
            entries.emplace_back(e.GetName(), value ? value : "<none>");
        }
        return {doc.GetRoot().GetName(), entries};
    }

    testsupport::ScratchDir m_Dir;
    // Built from m_Dir, which must stay declared above it, since members are built in declaration
    // order.
    std::string m_Path = m_Dir.File("systemconfig.xml");
};

TEST_F(OptionSettingTest, SaveWritesEachKeyOnceSortedAndFirstDuplicateWins)
{
    ASSERT_TRUE(InitWith(R"(<?xml version="1.0"?>
<Options>
    <scrn_width val="1024"/>
    <mute val="1"/>
    <bgm_vol val="0.5"/>
    <mute val="0"/>
    <fullscreen val="0"/>
</Options>)"));
    // The first mute, "1", is kept and the later "0" is ignored.
    EXPECT_EQ(Options().GetValue("mute"), "1");
    EXPECT_EQ(Options().GetValue("scrn_width"), "1024");

    ASSERT_TRUE(Options().Save());
    const auto [root, entries] = ReadSaved(m_Path);
    EXPECT_EQ(root, "Options");
    // Each key is written once in name order, whatever the file's order.
    EXPECT_EQ(entries, (Entries{{"bgm_vol", "0.5"}, {"fullscreen", "0"}, {"mute", "1"}, {"scrn_width", "1024"}}));
    EXPECT_FALSE(testsupport::FileExists(m_Path + ".tmp"));
}

TEST_F(OptionSettingTest, SetValueChangesOnlyKnownKeysToNonEmptyValues)
{
    const struct {
        const char* key;
        const char* value;
        bool accepted;
        Entries saved;
    } cases[] = {
        {"mute", "0", true, {{"fullscreen", "1"}, {"mute", "0"}}},
        {"fullscreen", "2", true, {{"fullscreen", "2"}, {"mute", "1"}}},
        {"mute", "", false, {{"fullscreen", "1"}, {"mute", "1"}}},
        {"", "1", false, {{"fullscreen", "1"}, {"mute", "1"}}},
        {"levelfile", "arena2.xml", false, {{"fullscreen", "1"}, {"mute", "1"}}},
    };
    for (const auto& c : cases) {
        // Each case starts from the same freshly loaded file, so accepted changes do not carry
        // into the next case.
        ASSERT_TRUE(InitWith(R"(<Options><mute val="1"/><fullscreen val="1"/></Options>)"));
        EXPECT_EQ(Options().SetValue(c.key, c.value), c.accepted) << c.key << "=" << c.value;
        ASSERT_TRUE(Options().Save());
        EXPECT_EQ(ReadSaved(m_Path).second, c.saved) << c.key << "=" << c.value;
        // A refused key is never created, so levelfile stays unknown after every case.
        EXPECT_EQ(Options().GetValue("levelfile"), "");
    }
}

TEST_F(OptionSettingTest, AddValueAddsAMissingKeyAndReplacesAKnownOne)
{
    ASSERT_TRUE(InitWith(R"(<Options><mute val="1"/></Options>)"));
    EXPECT_TRUE(Options().AddValue("bgm_vol", "0.4"));
    EXPECT_TRUE(Options().AddValue("mute", "0"));
    // Empty keys and empty values are refused, which leaves mute at "0" and adds no fullscreen
    // entry.
    EXPECT_FALSE(Options().AddValue("", "1"));
    EXPECT_FALSE(Options().AddValue("fullscreen", ""));
    ASSERT_TRUE(Options().Save());
    EXPECT_EQ(ReadSaved(m_Path).second, (Entries{{"bgm_vol", "0.4"}, {"mute", "0"}}));
}

TEST_F(OptionSettingTest, MissingOrBrokenFileGivesEmptyValuesAndWritesNothing)
{
    // Null stands for no file at all; the other two are an unbalanced document and an empty file.
    for (const char* contents : {static_cast<const char*>(nullptr), "<Options><mute val=\"1\"></Options>", ""}) {
        std::filesystem::remove(m_Path);
        Options().SetPath(m_Path);
        if (contents)
            testsupport::WriteFile(m_Path, contents);
        const std::string before = contents ? contents : "";

        EXPECT_FALSE(Options().Init());
        EXPECT_EQ(Options().GetValue("mute"), "");
        EXPECT_FALSE(Options().SetValue("mute", "0"));
        EXPECT_FALSE(Options().Save());
        // After a failed Init there is nothing to save, so Save neither creates the file nor
        // replaces a broken one.
        EXPECT_EQ(testsupport::FileExists(m_Path), contents != nullptr);
        EXPECT_EQ(testsupport::ReadFile(m_Path), before);
        EXPECT_FALSE(testsupport::FileExists(m_Path + ".tmp"));
    }
}

TEST_F(OptionSettingTest, OddShapesAreReadSafelyAndSavedInTheProperShape)
{
    const struct {
        const char* what;
        const char* contents;
        const char* muteValue;
        Entries saved;
    } cases[] = {
        {"missing val", R"(<Options><mute/><fullscreen val="1"/></Options>)", "", {{"fullscreen", "1"}, {"mute", ""}}},
        {"Options below another root",
         R"(<Config><Options><mute val="1"/></Options><other/></Config>)",
         "1",
         {{"mute", "1"}}},
        {"no Options element", R"(<Config><mute val="1"/></Config>)", "", {}},
    };
    // A key without val reads as empty and is saved with val="". Options below another root is
    // found, and it is saved as the root alone, without its siblings. Without any Options element
    // nothing is read, and Save writes an empty Options root.
    for (const auto& c : cases) {
        ASSERT_TRUE(InitWith(c.contents)) << c.what;
        EXPECT_EQ(Options().GetValue("mute"), c.muteValue) << c.what;
        ASSERT_TRUE(Options().Save()) << c.what;
        const auto [root, entries] = ReadSaved(m_Path);
        EXPECT_EQ(root, "Options") << c.what;
        EXPECT_EQ(entries, c.saved) << c.what;

        // What was saved reads back the same.
        ASSERT_TRUE(Options().Init()) << c.what;
        EXPECT_EQ(Options().GetValue("mute"), c.muteValue) << c.what;
    }
}

TEST_F(OptionSettingTest, SaveReportsAFailedWrite)
{
    // The file became a directory after loading: nothing can replace it.
    ASSERT_TRUE(InitWith(R"(<Options><mute val="1"/></Options>)"));
    ASSERT_TRUE(Options().SetValue("mute", "0"));
    std::filesystem::remove(m_Path);
    // A directory now stands at the file's path, so the new file cannot be put in its place.
    std::filesystem::create_directory(m_Path);
    EXPECT_FALSE(Options().Save());
    EXPECT_TRUE(std::filesystem::is_directory(m_Path));
}

TEST_F(OptionSettingTest, SaveReportsAReadOnlyFile)
{
    const std::string original = R"(<Options><mute val="1"/></Options>)";
    ASSERT_TRUE(InitWith(original));
    ASSERT_TRUE(Options().SetValue("mute", "0"));
    // If this process can still open the owner-read-only file for writing, the refusal cannot be
    // checked and the test is skipped.
    std::filesystem::permissions(m_Path, std::filesystem::perms::owner_read);
    if (std::FILE* probe = std::fopen(m_Path.c_str(), "r+")) {
        std::fclose(probe);
        GTEST_SKIP() << "running with the privilege to write read-only files";
    }
    EXPECT_FALSE(Options().Save());
    EXPECT_EQ(testsupport::ReadFile(m_Path), original);
}

} // namespace
