// The names the editor's saves and new entities use: Save Recent writes each recent entity once,
// under its name, also into an element a save made; a name a deleted entity leaves is given to
// no new entity while the level file or the edit history holds it, and Save Recent takes it out
// of the saved link lists; Save As renames an entity whose name the file cannot carry to a name
// that no entity, live or in the history, holds, and the entity's links follow it.
#include "EditorStateFixture.h"
#include "EditorTestSupport.h"

#include "game/base/GameEnums.h"
#include "game/editor/EntityNames.h"
#include "game/entities/CGameTrigger.h"

#include "core/CXmlDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr const char* kCrateStem = "DESTRUCTIBLE_OBJECT";

// (name, attribute) of every child of "Level" in the file, for the attribute given ("" when the
// element lacks it).
std::multimap<std::string, std::string> SavedElements(const std::string& path, const std::string& attribute = "name")
{
    Vesk::CXmlDocument document;
    std::multimap<std::string, std::string> elements;
    EXPECT_TRUE(document.Load(path)) << path;
    for (Vesk::CXmlElement e = document.GetRoot().FirstChildElement(); e != nullptr; ++e) {
        const char* name = e.GetAttribute("name");
        const char* value = e.GetAttribute(attribute);
        if (name)
            elements.emplace(name, value ? value : "");
    }
    return elements;
}

std::multiset<std::string> TriggeringNames(const std::string& trigger)
{
    std::multiset<std::string> names;
    auto* held = dynamic_cast<Game::CGameTrigger*>(Game::CEntityFactory::GetInstance().GetEntityByName(trigger));
    EXPECT_NE(held, nullptr) << trigger;
    if (held)
        for (Game::CEntity* entity : held->GetTriggeringEntities())
            if (entity->GetName() != "player")
                names.insert(entity->GetName());
    return names;
}

using editortest::CreateCrate;
using editortest::Delete;
using editortest::Link;

Game::CEntityFactory& Factory() { return Game::CEntityFactory::GetInstance(); }

// A crate made outside the history, under any name.
Game::CEntity* PlaceCrate(const std::string& name)
{
    Game::EntitySetting setting;
    setting.m_StartPosition = CVector3D(40.0f, 12.0f, 40.0f);
    Game::CEntity* crate = Factory().CreateEntity(Game::DESTRUCTIBLE_OBJECT, "placed", setting);
    crate->SetPrefabName("crate");
    crate->SetName(name);
    return crate;
}

class EditorSaveNamesTest : public editortest::EditorStateFixture {
protected:
    std::string LevelFile(const std::string& file) const { return m_Dir.File("assets/levels/" + file); }
};

// Save Recent rewrites an element a save made (which replaces its attributes) and goes on
// matching the other recent entities: each is written once, under its name (the sanitizer build
// catches a read of the replaced name).
TEST_F(EditorSaveNamesTest, SaveRecentWritesEachRecentEntityOnceUnderItsName)
{
    Play(1);
    OpenEditor();
    const struct {
        const char* what;
        std::function<std::vector<std::string>()> edit; // the recent entities' names
    } rows[] = {
        {"a deletion undone, then a crate made",
         [] {
             Delete(Factory().GetEntityByName("crate0"));
             History().Undo();
             return std::vector<std::string>{"crate0", CreateCrate()};
         }},
        {"three crates made, the first saved alone",
         [] {
             const std::vector<std::string> made = {CreateCrate(), CreateCrate(), CreateCrate()};
             Editor().SelectEntity(Factory().GetEntityByName(made.front()));
             Editor().SaveEntity();
             EXPECT_EQ(Line27(), "Entity Saved: " + made.front());
             return made;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(SaveAsLevel("recent.xml"), "Level saved as recent.xml");
        const std::vector<std::string> recent = row.edit();
        for (const std::string& name : recent)
            Factory().GetEntityByName(name)->SetPosition(CVector3D(64.0f, 12.0f, 48.0f));
        Editor().SaveRecent();
        EXPECT_EQ(Line27(), "Recently added/removed Entities Saved");

        // Every entity of the level once, the recent ones where they now stand.
        const std::multimap<std::string, std::string> saved = SavedElements(LevelFile("recent.xml"), "posX");
        std::multiset<std::string> names;
        for (const auto& entry : saved)
            names.insert(entry.first);
        std::multiset<std::string> level;
        for (const auto& [name, entity] : Factory().GetLiveEntities())
            if (!entity->IsTransient())
                level.insert(name);
        EXPECT_EQ(names, level);
        for (const std::string& name : recent) {
            EXPECT_EQ(saved.count(name), 1u) << name;
            EXPECT_EQ(saved.find(name)->second, "64") << name;
        }
    }
}

// The level's crates are called ahead of the creation count (as a level saved by an earlier run
// may be), so that the next crate made would take the name of the crate linked to the sound
// trigger: deleted and saved, the name leaves the trigger's saved list, and no new crate takes it
// while the history can bring the deleted one back; played again, the trigger holds no crate.
TEST_F(EditorSaveNamesTest, ANameADeleteFreesIsNotGivenToANewEntityWhileTheLevelHoldsIt)
{
    Play(1);
    OpenEditor();
    const std::string next = kCrateStem + std::to_string(Factory().GetCreationCount(Game::DESTRUCTIBLE_OBJECT));
    Game::CEntity* linked = Factory().GetEntityByName("crate0");
    linked->SetName(next);
    Link(linked, "startcheer");
    ASSERT_EQ(SaveAsLevel("freed.xml"), "Level saved as freed.xml");
    ASSERT_EQ(SavedElements(LevelFile("freed.xml"), "triggeringentnames").find("startcheer")->second, next);

    Delete(linked);
    Editor().SaveRecent();
    const std::multimap<std::string, std::string> saved = SavedElements(LevelFile("freed.xml"), "triggeringentnames");
    EXPECT_EQ(saved.count(next), 0u);
    EXPECT_EQ(saved.find("startcheer")->second, "");

    const std::string made = CreateCrate();
    EXPECT_NE(made, next);
    Editor().SaveRecent();
    PlaySavedLevel("freed.xml");
    ASSERT_EQ(Levels().GetLevelName(), "freed");
    EXPECT_NE(Factory().GetEntityByName(made), nullptr);
    EXPECT_EQ(TriggeringNames("startcheer"), std::multiset<std::string>());
}

// Save As keeps an entity called by a wave manager's name under a name no entity holds, live or
// in the history: undoing a deletion afterwards makes no second entity of that name.
TEST_F(EditorSaveNamesTest, SaveAsRenamesToANameTheHistoryHoldsNot)
{
    Play(1);
    OpenEditor();
    Game::CEntity* namesake = PlaceCrate("masterboar");
    Delete(PlaceCrate("masterboar1"));
    EXPECT_EQ(SaveAsLevel("undone.xml"),
              "Level saved as undone.xml; \"masterboar\" (the wave manager's name) kept as \"masterboar2\"");
    EXPECT_EQ(namesake->GetName(), "masterboar2");
    History().Undo();
    EXPECT_EQ(Factory().FindByName("masterboar1").size(), 1u);
    EXPECT_EQ(Factory().FindByName("masterboar2").size(), 1u);
}

// Entities whose names a link list cannot hold (a comma, a blank at either end, empty; a
// hand-made file may bring them) are kept by Save As under free names, which the line tells, and
// their links follow them: played again, the trigger holds exactly them, not the entities their
// names' parts name.
TEST_F(EditorSaveNamesTest, SaveAsRenamesNamesALinkListCannotHoldAndKeepsTheirLinks)
{
    Play(1);
    OpenEditor();
    for (const char* decoy : {"a", "b", "lead", "trail"})
        PlaceCrate(decoy);
    const struct {
        const char* name;
        const char* reason;
    } rows[] = {
        {"a,b", "a name holding a comma"},
        {" lead", "a name with a blank at its end"},
        {"trail\t", "a name with a blank at its end"},
        {"", "an empty name"},
    };
    std::vector<Game::CEntity*> odd;
    for (const auto& row : rows) {
        odd.push_back(PlaceCrate(row.name));
        ASSERT_EQ(odd.back()->GetName(), row.name);
        Link(odd.back(), "startcheer");
    }
    const std::string line = SaveAsLevel("odd.xml");
    EXPECT_EQ(line.rfind("Level saved as odd.xml; ", 0), 0u) << line;
    std::multiset<std::string> renamed;
    for (size_t i = 0; i < odd.size(); ++i) {
        const std::string to = odd[i]->GetName();
        SCOPED_TRACE(to);
        EXPECT_EQ(to.rfind(kCrateStem, 0), 0u);
        EXPECT_NE(line.find("\"" + std::string(rows[i].name) + "\" (" + rows[i].reason + ") kept as \"" + to + "\""),
                  std::string::npos)
            << line;
        renamed.insert(to);
    }
    EXPECT_EQ(renamed.size(), std::set<std::string>(renamed.begin(), renamed.end()).size());

    PlaySavedLevel("odd.xml");
    ASSERT_EQ(Levels().GetLevelName(), "odd");
    EXPECT_EQ(TriggeringNames("startcheer"), renamed);
}

// Save As under a name the level's files cannot carry (its terrain model is listed under it)
// writes nothing and says why; names that can carry it, however odd, are saved.
TEST_F(EditorSaveNamesTest, SaveAsTellsWhyANameCannotNameALevel)
{
    Play(1);
    OpenEditor();
    const struct {
        const char* name;
        const char* reason; // nullptr: saved
    } rows[] = {
        {"my level", "a level name cannot hold a blank"},
        {"2nd", "a level name must begin with a letter or '_'"},
        {"-dash", "a level name must begin with a letter or '_'"},
        {"a&b", "a level name cannot hold '&'"},
        {"_2nd", nullptr},
        {"level-2.b", nullptr},
        {"niv\xc3\xa5", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = std::string(row.name) + ".xml";
        const std::string line = SaveAsLevel(file);
        if (!row.reason) {
            EXPECT_EQ(line, "Level saved as " + file);
            EXPECT_EQ(Levels().GetLevelName(), row.name);
            continue;
        }
        EXPECT_EQ(line, "Level not saved as " + file + ": " + row.reason);
        EXPECT_FALSE(std::filesystem::exists(LevelFile(file)));
        EXPECT_FALSE(std::filesystem::exists(m_Dir.File("assets/meshes/" + std::string(row.name) + "terrain.vskc")));
    }
}

using EntityNamesTest = editortest::EditorFixture;

// A new entity's name is held by no part of the level file - an element's name (of a type the
// game does not know, so no entity holds it), a name of a link list, between commas or in an
// older blank-separated list - nor by any edit of the history: a deletion, a rename undone, a
// creation undone.
TEST_F(EntityNamesTest, NewNamesKeepOffEveryNameTheFileAndTheHistoryHold)
{
    const int count = Factory().GetCreationCount(Game::DESTRUCTIBLE_OBJECT);
    const auto nth = [count](int i) { return kCrateStem + std::to_string(count + i); };
    const std::string path =
        WriteLevel("held", "<entity name=\"" + nth(0) + "\" type=\"NO_SUCH_TYPE\"/>" +
                               "<spatial name=\"sound\" type=\"SOUND_TRIGGER\" triggeringentnames=\"x, " + nth(1) +
                               " ,\" slaveentnames3=\"" + nth(2) + " " + nth(3) + "\"/>");
    ASSERT_TRUE(Manager().LoadLevel(path));
    EXPECT_EQ(Game::NewEntityName(Game::DESTRUCTIBLE_OBJECT), nth(4));

    Game::EntitySetting setting;
    Delete(Factory().CreateEntity(Game::WAVELOCATION, nth(4), setting));
    auto rename = std::make_unique<Game::EntityPropertiesMessagePacket>(
        Factory().CreateEntity(Game::WAVELOCATION, "renamed", setting));
    rename->m_New.name = nth(5);
    History().AddMessage(std::move(rename));
    History().Undo();
    EXPECT_EQ(Game::NewEntityName(Game::DESTRUCTIBLE_OBJECT), nth(6));

    // A creation keeps off the undone rename's name too (had it changed nothing, the rename
    // would stay to be redone); made, it drops the rename, whose name is free again, and undone
    // it keeps its own.
    auto create = std::make_unique<Game::CreateEntityMessagePacket>();
    create->m_EntityType = Game::DESTRUCTIBLE_OBJECT;
    Game::CreateEntityMessagePacket* creation = create.get();
    History().AddMessage(std::move(create));
    ASSERT_NE(creation->m_ResultantEntity.Get(), nullptr);
    EXPECT_EQ(creation->m_ResultantEntity.Get()->GetName(), nth(6));
    History().Undo();
    EXPECT_EQ(Game::NewEntityName(Game::DESTRUCTIBLE_OBJECT), nth(5));
}

} // namespace
