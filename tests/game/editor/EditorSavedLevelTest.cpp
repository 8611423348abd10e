// The level on disk is the level in the editor. After a Save As the level edited is the one saved
// to: every later save writes its files and leaves those of the level the editor was opened on
// byte for byte. Whatever an edit, its undo or its redo changes reaches the file with the next
// Save Recent, the links of the triggers it relinks or unlinks included: played again, the level
// holds what the editor showed at the save.
#include "EditorStateFixture.h"
#include "EditorTestSupport.h"
#include "SavedFilesSupport.h"

#include "game/base/GameEnums.h"
#include "game/editor/LEMessagePackets.h"
#include "game/entities/CGameTrigger.h"
#include "game/terrain/CTerrain.h"
#include "game/voxel/CubeHeightMap.h"

#include "core/CXmlDocument.h"
#include "devgui/IDevGUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using editortest::CreateCrate;
using editortest::Delete;
using editortest::Link;

// Level 1, the level the editor opens on.
constexpr const char* kOpened = "arena2";

Game::CEntityFactory& Factory() { return Game::CEntityFactory::GetInstance(); }
Game::CEntity* Named(const std::string& name) { return Factory().GetEntityByName(name); }

// The level as the editor shows it: every entity of the level by name; a crate with its position,
// a trigger with the names it holds, triggering and by slave group, each list sorted.
std::map<std::string, std::string> Shown()
{
    std::map<std::string, std::string> shown;
    for (const auto& [name, entity] : Factory().GetLiveEntities()) {
        if (entity->IsTransient())
            continue;
        std::ostringstream text;
        if (entity->GetType() == Game::DESTRUCTIBLE_OBJECT) {
            const CVector3D p = entity->GetPosition();
            text << p.x << "," << p.y << "," << p.z;
        }
        if (const auto* trigger = dynamic_cast<const Game::CGameTrigger*>(entity)) {
            std::vector<std::string> held;
            for (const Game::CEntity* linked : trigger->GetTriggeringEntities())
                held.push_back("triggering " + linked->GetName());
            for (const auto& [group, linked] : trigger->GetSlaveEntries())
                held.push_back("slave" + std::to_string(group) + " " + linked->GetName());
            std::sort(held.begin(), held.end());
            for (const std::string& link : held)
                text << link << "; ";
        }
        shown[name] = text.str();
    }
    return shown;
}

class EditorSavedLevelTest : public editortest::EditorStateFixture {
protected:
    // Leaves the editor, plays the level of that name afresh from its file and opens the editor
    // over it.
    void EditLevel(const std::string& level)
    {
        PlaySavedLevel(level + ".xml");
        ASSERT_EQ(Levels().GetLevelName(), level);
        OpenEditor();
    }

    // Opens the editor over level 1 (played afresh from its file but the first time) with the
    // trigger startcheer holding crate0 as a triggering entity; null when there is no startcheer.
    Game::CGameTrigger* OpenWithCheerHoldingCrate0(bool& first)
    {
        if (!std::exchange(first, false))
            EditLevel(kOpened);
        else
            OpenEditor();
        auto* cheer = dynamic_cast<Game::CGameTrigger*>(Named("startcheer"));
        if (cheer)
            cheer->AddTriggeringEntity(Named("crate0"));
        return cheer;
    }
};

// Open level 1, Save As under a new name or over another level (the dialog's question answered
// yes: the scripted dialog chooses it at once), edit what the save covers and save: the save
// reports success, every file of level 1 keeps its bytes, and the level saved to, played again,
// holds the edit (a terrain edit in the height map too).
TEST_F(EditorSavedLevelTest, EverySaveAfterASaveAsWritesTheLevelSavedTo)
{
    Play(1);
    ASSERT_EQ(Levels().GetLevelName(), kOpened);
    const auto opened = leveltest::LevelBytes(m_Dir, kOpened);
    const CVector3D moved(72.0f, 9.0f, 36.0f);
    Game::BlockPosition built;
    std::string made;
    const struct {
        const char* what;
        std::function<void(const std::string& target)> editAndSave;
        std::string line;
        std::function<void()> check; // on the level saved to, played again
    } saves[] = {
        {"Save Terrain: a block built",
         [&built](const std::string&) {
             built = Game::BlockPosition(12, 12, 0);
             ASSERT_TRUE(Levels().GetTerrain()->FindColumnTop(built));
             auto packet = std::make_unique<Game::TerrainMessagePacket>();
             packet->m_Positions = {built};
             packet->m_Colour = CVector3D(255.0f, 0.0f, 0.0f);
             History().AddMessage(std::move(packet));
             Editor().SaveTerrain();
         },
         "Terrain Saved",
         [this, &built] {
             ASSERT_TRUE(Levels().GetTerrain()->IsOccupied(built));
             EXPECT_EQ(terraintest::V(Levels().GetTerrain()->GetColour(built)),
                       terraintest::V(CVector3D(255.0f, 0.0f, 0.0f)));
             // The ground debris bounces on is the terrain's: the height map loaded is the one a
             // Save As of the terrain writes.
             const std::string loaded = Game::HeightMapFileBytes(Game::GetCubeHeightMap());
             ASSERT_EQ(SaveAsLevel("heights.xml"), "Level saved as heights.xml");
             EXPECT_TRUE(testsupport::ReadFile(m_Dir.File(Game::CLevelManager::GetLevelFiles("heights").heightMap)) ==
                         loaded);
         }},
        {"Save Recent: a crate made",
         [&made](const std::string&) {
             made = CreateCrate();
             Editor().SaveRecent();
         },
         "Recently added/removed Entities Saved", [&made] { EXPECT_NE(Named(made), nullptr) << made; }},
        {"Save Entity: a crate moved",
         [&moved](const std::string&) {
             Named("crate0")->SetPosition(moved);
             Editor().SelectEntity(Named("crate0"));
             Editor().SaveEntity();
         },
         "Entity Saved: crate0", [&moved] { EXPECT_EQ(terraintest::V(PositionOf("crate0")), terraintest::V(moved)); }},
        {"a second Save As: a crate moved",
         [this, &moved](const std::string& target) {
             Named("crate0")->SetPosition(moved);
             SaveAsLevel(target + ".xml");
         },
         "", [&moved] { EXPECT_EQ(terraintest::V(PositionOf("crate0")), terraintest::V(moved)); }},
    };
    bool first = true;
    for (const std::string target : {"designer7", "purpleroom"})
        for (const auto& save : saves) {
            SCOPED_TRACE(save.what + (" after a Save As as " + target));
            if (!std::exchange(first, false))
                EditLevel(kOpened);
            else
                OpenEditor();
            ASSERT_EQ(SaveAsLevel(target + ".xml"), "Level saved as " + target + ".xml");
            save.editAndSave(target);
            EXPECT_EQ(Line27(), save.line.empty() ? "Level saved as " + target + ".xml" : save.line);
            EXPECT_EQ(leveltest::LevelBytes(m_Dir, kOpened), opened);
            EditLevel(target);
            save.check();
        }
}

// Edits through the history over a trigger holding crate0 as a triggering entity and crate1 as a
// slave; after the level is saved as "links", each edit is saved, undone and saved (a deletion
// undone gives the trigger its link back), also redone and saved again, or saved as before the
// undo: played again, the level is the level the editor showed at the last save.
TEST_F(EditorSavedLevelTest, WhatAnUndoOrRedoChangesReachesTheFileWithTheNextSaveRecent)
{
    const auto unlink = [](bool triggering) {
        auto packet = std::make_unique<Game::UnlinkEntitiesMessagePacket>();
        packet->m_Trigger = Game::EntityHandle(Named("startcheer"));
        packet->m_Triggering = triggering;
        History().AddMessage(std::move(packet));
    };
    const struct {
        const char* what;
        std::function<void()> edit;
    } edits[] = {
        {"crate1 linked as a triggering entity", [] { Link(Named("crate1"), "startcheer"); }},
        {"trampoline0 linked as a slave", [] { Link(Named("trampoline0"), "startcheer", 1, 2); }},
        {"every triggering entity unlinked", [&unlink] { unlink(true); }},
        {"every slave unlinked", [&unlink] { unlink(false); }},
        {"crate0 renamed",
         [] {
             auto packet = std::make_unique<Game::EntityPropertiesMessagePacket>(Named("crate0"));
             packet->m_New.name = "renamedcrate";
             History().AddMessage(std::move(packet));
         }},
        {"crate0, a triggering entity, deleted", [] { Delete(Named("crate0")); }},
        {"crate1, a slave, deleted", [] { Delete(Named("crate1")); }},
        {"a crate made", [] { CreateCrate(); }},
        {"crate0 moved",
         [] {
             auto packet = std::make_unique<Game::MoveEntityMessagePacket>();
             packet->m_Entity = Game::EntityHandle(Named("crate0"));
             packet->m_OldPosition = PositionOf("crate0");
             packet->m_NewPosition = CVector3D(64.0f, 9.0f, 40.0f);
             packet->m_OldDirection = packet->m_NewDirection = Named("crate0")->GetDirection();
             History().AddMessage(std::move(packet));
         }},
    };
    // R Save Recent, U undo, D redo, A Save As "links" again.
    const char* const sequences[] = {"RUR", "RURDR", "AUR"};
    Play(1);
    bool first = true;
    for (const auto& edit : edits)
        for (const std::string steps : sequences) {
            SCOPED_TRACE(edit.what + (", then " + steps));
            Game::CGameTrigger* cheer = OpenWithCheerHoldingCrate0(first);
            ASSERT_NE(cheer, nullptr);
            cheer->AddSlaveEntity(Named("crate1"), 1);
            ASSERT_EQ(SaveAsLevel("links.xml"), "Level saved as links.xml");
            const size_t history = History().GetHistorySize();
            edit.edit();
            ASSERT_EQ(History().GetHistorySize(), history + 1);
            for (const char step : steps) {
                if (step == 'R') {
                    Editor().SaveRecent();
                    EXPECT_EQ(Line27(), "Recently added/removed Entities Saved");
                } else if (step == 'A') {
                    EXPECT_EQ(SaveAsLevel("links.xml"), "Level saved as links.xml");
                } else {
                    step == 'U' ? History().Undo() : History().Redo();
                }
            }
            const std::map<std::string, std::string> shown = Shown();
            EditLevel("links");
            EXPECT_EQ(Shown(), shown);
        }
}

// crate0, held by a trigger, is renamed (N renames it again), and Save Entity writes it (E); with
// undos (U), redos (D) and Save Recent (R) between: played again, the level holds it once, under
// the name the editor showed at the last save, and the trigger holds it by that name.
TEST_F(EditorSavedLevelTest, SaveEntityOfARenamedEntityReplacesItsElement)
{
    const auto rename = [](Game::CEntity* entity, const std::string& name) {
        auto packet = std::make_unique<Game::EntityPropertiesMessagePacket>(entity);
        packet->m_New.name = name;
        History().AddMessage(std::move(packet));
    };
    const char* const sequences[] = {"E", "EUE", "UE", "NE", "ENE", "ER", "RE", "EUDE", "UDRE"};
    Play(1);
    bool first = true;
    for (const std::string steps : sequences) {
        SCOPED_TRACE("renamed, then " + steps);
        ASSERT_NE(OpenWithCheerHoldingCrate0(first), nullptr);
        ASSERT_EQ(SaveAsLevel("renames.xml"), "Level saved as renames.xml");
        Game::CEntity* crate = Named("crate0");
        rename(crate, "renamedcrate");
        for (const char step : steps) {
            if (step == 'E') {
                Editor().SelectEntity(crate);
                Editor().SaveEntity();
                EXPECT_EQ(Line27(), "Entity Saved: " + crate->GetName());
            } else if (step == 'R') {
                Editor().SaveRecent();
                EXPECT_EQ(Line27(), "Recently added/removed Entities Saved");
            } else if (step == 'N') {
                rename(crate, "again");
            } else {
                step == 'U' ? History().Undo() : History().Redo();
            }
        }
        const std::map<std::string, std::string> shown = Shown();
        EditLevel("renames");
        EXPECT_EQ(Shown(), shown);
        const Vesk::CXmlDocument& file = Levels().GetDocument();
        int crates = 0;
        for (Vesk::CXmlElement e = file.GetRoot().FirstChildElement(); e != nullptr; ++e)
            if (const char* name = e.GetAttribute("name"))
                crates += std::string(name) == "crate0" || std::string(name) == "renamedcrate" ||
                          std::string(name) == "again";
        EXPECT_EQ(crates, 1);
    }
}

// Names move: an entity renamed onto a name the file holds for another one renamed or deleted
// since, a swap through a third name, a chain of renames that closes, a renamed entity deleted and
// brought back by Undo. Save Entity of the entities named, in that order, keeps one element per
// entity under the name the editor shows, and the link lists name the entities they held: played
// again (Reset), the level is the one the editor showed, each name once in the file.
TEST_F(EditorSavedLevelTest, SaveEntityKeepsEachEntitysOwnElementWhileNamesMove)
{
    const auto rename = [](const std::string& from, const std::string& to) {
        auto packet = std::make_unique<Game::EntityPropertiesMessagePacket>(Named(from));
        packet->m_New.name = to;
        ASSERT_TRUE(History().AddMessage(std::move(packet))) << from << " to " << to;
    };
    const struct {
        const char* what;
        std::function<void()> edit;
        std::vector<std::string> saved; // Save Entity of each, in order
    } routes[] = {
        {"crate1 renamed bigcrate, crate0 renamed crate1",
         [&rename] {
             rename("crate1", "bigcrate");
             rename("crate0", "crate1");
         },
         {"crate1"}},
        {"the same, both saved",
         [&rename] {
             rename("crate1", "bigcrate");
             rename("crate0", "crate1");
         },
         {"crate1", "bigcrate"}},
        {"crate0 and crate1 swapped through a third name, saved in one order",
         [&rename] {
             rename("crate0", "spare");
             rename("crate1", "crate0");
             rename("spare", "crate1");
         },
         {"crate0", "crate1"}},
        {"the same, saved in the other order",
         [&rename] {
             rename("crate0", "spare");
             rename("crate1", "crate0");
             rename("spare", "crate1");
         },
         {"crate1", "crate0"}},
        {"crate1 deleted, crate0 renamed crate1",
         [&rename] {
             Delete(Named("crate1"));
             rename("crate0", "crate1");
         },
         {"crate1"}},
        {"crate0 renamed moved, deleted, the deletion undone",
         [&rename] {
             rename("crate0", "moved");
             Delete(Named("moved"));
             History().Undo();
         },
         {"moved"}},
        {"crate0 renamed crate1, crate1 trampoline0, trampoline0 crate0",
         [&rename] {
             rename("trampoline0", "spare");
             rename("crate1", "trampoline0");
             rename("crate0", "crate1");
             rename("spare", "crate0");
         },
         {"trampoline0"}},
    };
    Play(1);
    bool first = true;
    for (const auto& route : routes) {
        SCOPED_TRACE(route.what);
        Game::CGameTrigger* cheer = OpenWithCheerHoldingCrate0(first);
        ASSERT_NE(cheer, nullptr);
        cheer->AddSlaveEntity(Named("crate1"), 1);
        cheer->AddSlaveEntity(Named("trampoline0"), 2);
        ASSERT_EQ(SaveAsLevel("names.xml"), "Level saved as names.xml");
        route.edit();
        for (const std::string& name : route.saved) {
            Editor().SelectEntity(Named(name));
            Editor().SaveEntity();
            EXPECT_EQ(Line27(), "Entity Saved: " + name);
        }
        const std::map<std::string, std::string> shown = Shown();
        Editor().Reset();
        Frame();
        OpenEditor();
        EXPECT_EQ(Shown(), shown);
        std::map<std::string, int> names;
        for (Vesk::CXmlElement e = Levels().GetDocument().GetRoot().FirstChildElement(); e != nullptr; ++e)
            if (const char* name = e.GetAttribute("name")) {
                EXPECT_EQ(++names[name], 1) << name;
            }
    }
}

} // namespace

// A level file copied under a new name keeps the "levelname" of the level it copies: opened from
// the copy, Save Recent and Save Entity write the copy, Reset loads the copy again, and every file
// of the level copied keeps its bytes.
TEST_F(EditorSavedLevelTest, ALevelOpenedFromACopySavesIntoTheCopy)
{
    std::filesystem::copy_file(m_Dir.File("assets/levels/arena2.xml"), m_Dir.File("assets/levels/copy1.xml"));
    const auto opened = leveltest::LevelBytes(m_Dir, kOpened);
    const CVector3D moved(72.0f, 9.0f, 36.0f);
    Play(1);
    OpenEditor();
    PlaySavedLevel("copy1.xml");
    ASSERT_EQ(Levels().GetLevelName(), kOpened);
    OpenEditor();

    const std::string made = CreateCrate();
    Editor().SaveRecent();
    EXPECT_EQ(Line27(), "Recently added/removed Entities Saved");
    Named("crate0")->SetPosition(moved);
    Editor().SelectEntity(Named("crate0"));
    Editor().SaveEntity();
    EXPECT_EQ(Line27(), "Entity Saved: crate0");
    EXPECT_EQ(leveltest::LevelBytes(m_Dir, kOpened), opened);

    Editor().Reset();
    Frame();
    EXPECT_EQ(Levels().GetLevelPath(), m_Dir.File("assets/levels/copy1.xml"));
    EXPECT_NE(Named(made), nullptr) << made;
    EXPECT_EQ(terraintest::V(PositionOf("crate0")), terraintest::V(moved));
}

namespace {

// The label of the menu bar's item.
std::string MenuLabel(const char* item)
{
    devgui::Panels& panels = Vesk::IDevGUI::GetInstance().GetPanels();
    const devgui::BarId bar = panels.FindBar("Menus");
    for (const auto& each : panels.GetBars())
        if (each->id == bar)
            if (const devgui::PanelItem* found = each->Find(item))
                return found->Label();
    return "(no " + std::string(item) + ")";
}

std::string Line28() { return Vesk::CDebugOutputManager::GetInstance().GetLine(Game::kEditorDetailLine); }

// A block raised on the terrain through the history.
void RaiseTerrain()
{
    Game::BlockPosition built(12, 12, 0);
    ASSERT_TRUE(Game::CLevelManager::GetInstance().GetTerrain()->FindColumnTop(built));
    auto packet = std::make_unique<Game::TerrainMessagePacket>();
    packet->m_Positions = {built};
    packet->m_Colour = CVector3D(255.0f, 0.0f, 0.0f);
    Game::CLevelEditorMessageSystem::GetInstance().AddMessage(std::move(packet));
}

} // namespace

// A copy of level 1's file (myarena.xml) names level 1's terrain model. Its Save Terrain asks
// first, naming level 1's file, and writes nothing before the answer: No leaves every file's
// bytes as they were and says so; Yes writes level 1's model. A level that owns its model, level
// 1 itself beside the copy or the copy after a Save As, asks nothing.
TEST_F(EditorSavedLevelTest, SaveTerrainOfACopiedLevelAsksBeforeWritingTheModelItShares)
{
    std::filesystem::copy_file(m_Dir.File("assets/levels/arena2.xml"), m_Dir.File("assets/levels/myarena.xml"));
    const Game::CLevelManager::LevelFiles shared = Game::CLevelManager::GetLevelFiles(kOpened);
    Play(1);
    OpenEditor();
    PlaySavedLevel("myarena.xml");
    OpenEditor();
    ASSERT_NO_FATAL_FAILURE(RaiseTerrain());
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "answered yes" : "answered no");
        const editortest::Files before = editortest::SavedFiles(m_Dir, {});
        const size_t requests = m_Dialogs->GetRequests().size();
        Editor().SaveTerrain();
        ASSERT_EQ(m_Dialogs->GetRequests().size(), requests + 1) << "Save Terrain asked nothing: " << Line27();
        const dialogs::FileDialogRequest& question = m_Dialogs->GetRequests().back();
        EXPECT_EQ(question.kind, dialogs::FileDialogKind::Question);
        EXPECT_EQ(question.title, "Save Terrain");
        EXPECT_NE(question.question.find(shared.level), std::string::npos) << question.question;
        EXPECT_TRUE(editortest::SavedFiles(m_Dir, before) == before) << "written before the answer";
        yes ? m_Dialogs->QueueYes() : m_Dialogs->QueueNo();
        Answer();
        const editortest::Files after = editortest::SavedFiles(m_Dir, before);
        if (!yes) {
            EXPECT_EQ(Line27().rfind("Terrain not saved: nothing was written", 0), 0u) << Line27();
            EXPECT_EQ(Line28(), "");
            EXPECT_TRUE(after == before);
            continue;
        }
        EXPECT_EQ(Line27(), "Terrain Saved");
        EXPECT_EQ(Line28(), "wrote " + shared.terrain + ", " + shared.heightMap + ", " + editortest::kModelList);
        std::string shown;
        ASSERT_TRUE(Levels().GetTerrain()->MeshFileText(kOpened + std::string("terrain"), shown));
        EXPECT_TRUE(testsupport::ReadFile(m_Dir.File(shared.terrain)) == shown);
        for (const auto& [path, file] : before) {
            if (path != shared.terrain && path != shared.heightMap && path != editortest::kModelList) {
                EXPECT_TRUE(after.at(path) == file) << path;
            }
        }
    }

    const struct {
        const char* what;
        std::function<void()> open;
        std::string model; // the model written
    } owners[] = {
        {"level 1 beside its copy", [this] { EditLevel(kOpened); }, shared.terrain},
        {"the copy saved as ownarena",
         [this] {
             EditLevel(kOpened);
             PlaySavedLevel("myarena.xml");
             OpenEditor();
             ASSERT_EQ(SaveAsLevel("ownarena.xml"), "Level saved as ownarena.xml");
         },
         Game::CLevelManager::GetLevelFiles("ownarena").terrain},
    };
    for (const auto& owner : owners) {
        SCOPED_TRACE(owner.what);
        ASSERT_NO_FATAL_FAILURE(owner.open());
        ASSERT_NO_FATAL_FAILURE(RaiseTerrain());
        const editortest::Files before = editortest::SavedFiles(m_Dir, {});
        const auto level1 = leveltest::LevelBytes(m_Dir, kOpened);
        const size_t requests = m_Dialogs->GetRequests().size();
        Editor().SaveTerrain();
        EXPECT_EQ(m_Dialogs->GetRequests().size(), requests);
        EXPECT_EQ(Line27(), "Terrain Saved");
        const editortest::Files after = editortest::SavedFiles(m_Dir, before);
        EXPECT_FALSE(after.at(owner.model) == before.at(owner.model));
        if (owner.model != shared.terrain) {
            EXPECT_EQ(leveltest::LevelBytes(m_Dir, kOpened), level1);
        }
    }
}

// What the editor shows follows the level edited: each save's second line names the files it
// wrote (a message without files clears it); a level loaded clears the message line; a new level
// has no file name yet and Reset gives it back empty; after a Save As a restart of play (the
// pause's Restart, Ctrl+R) loads the level saved to; a hand-made file without "levelname" is named
// in the menu, Reset loads it and Save Recent refuses it.
TEST_F(EditorSavedLevelTest, TheEditorsLinesAndRestartsFollowTheLevelEdited)
{
    Play(1);
    bool first = true;
    const auto openLevel1 = [this, &first] {
        if (!std::exchange(first, false))
            EditLevel(kOpened);
        else
            OpenEditor();
    };
    const Game::CLevelManager::LevelFiles lines = Game::CLevelManager::GetLevelFiles("lines");
    const struct {
        const char* what;
        std::function<void()> act;
    } rows[] = {
        {"each save names the files it wrote",
         [&] {
             openLevel1();
             ASSERT_EQ(SaveAsLevel("lines.xml"), "Level saved as lines.xml");
             EXPECT_EQ(Line28().rfind("wrote ", 0), 0u) << Line28();
             for (const std::string& file :
                  {lines.level, lines.terrain, lines.heightMap, std::string(editortest::kModelList)})
                 EXPECT_NE(Line28().find(file), std::string::npos) << file << " in " << Line28();
             Editor().SaveTerrain();
             EXPECT_EQ(Line27(), "Terrain Saved");
             EXPECT_EQ(Line28(), "wrote " + lines.terrain + ", " + lines.heightMap + ", " + editortest::kModelList);
             CreateCrate();
             Editor().SaveRecent();
             EXPECT_EQ(Line27(), "Recently added/removed Entities Saved");
             EXPECT_EQ(Line28(), "wrote " + lines.level);
             Editor().SelectEntity(Named("crate0"));
             Editor().SaveEntity();
             EXPECT_EQ(Line27(), "Entity Saved: crate0");
             EXPECT_EQ(Line28(), "wrote " + lines.level);
             Editor().SelectEntity(nullptr);
             Editor().SaveEntity();
             EXPECT_EQ(Line27(), "No Entity Saved. Select an entity to save.");
             EXPECT_EQ(Line28(), "");
         }},
        {"a level loaded clears the message line",
         [&] {
             openLevel1();
             ASSERT_EQ(SaveAsLevel("lines.xml"), "Level saved as lines.xml");
             Editor().Resume();
             Frame();
             OpenEditor();
             EXPECT_EQ(Line27(), "Level saved as lines.xml") << "kept while the same level plays on";
             EditLevel(kOpened);
             EXPECT_EQ(Line27(), "");
             EXPECT_EQ(Line28(), "");
         }},
        {"a new level has no file yet, and Reset gives it back",
         [&] {
             openLevel1();
             EXPECT_EQ(MenuLabel("LevelText"), "Filename of level: " + std::string(kOpened) + ".xml");
             Editor().NewLevel();
             Frame();
             OpenEditor();
             EXPECT_EQ(MenuLabel("LevelText"), "Filename of level: (not saved yet)");
             Editor().Reset();
             Frame();
             EXPECT_TRUE(Levels().IsNewLevel());
             EXPECT_EQ(Levels().GetLevelName(), "");
             EXPECT_TRUE(Factory().FindPlayer().empty());
             OpenEditor();
         }},
        {"a restart after a Save As plays the level saved to",
         [&] {
             openLevel1();
             ASSERT_EQ(SaveAsLevel("restarted.xml"), "Level saved as restarted.xml");
             Editor().Resume();
             Frame();
             GameManager().RequestRestart();
             Frame();
             EXPECT_EQ(Levels().GetLevelName(), "restarted");
             EXPECT_EQ(Levels().GetLevelPath(), Game::CLevelManager::GetLevelFiles("restarted").level);
             OpenEditor();
         }},
        {"a hand-made file without a level name",
         [&] {
             Vesk::CXmlDocument file;
             ASSERT_TRUE(file.Load(m_Dir.File("assets/levels/arena2.xml")));
             file.GetRoot().FirstChildElement("properties").Remove();
             ASSERT_TRUE(file.Save(m_Dir.File("assets/levels/handmade.xml")));
             openLevel1();
             PlaySavedLevel("handmade.xml");
             ASSERT_EQ(Levels().GetLevelName(), "");
             OpenEditor();
             EXPECT_EQ(MenuLabel("LevelText"), "Filename of level: handmade.xml");
             const CVector3D start = PositionOf("crate0");
             Named("crate0")->SetPosition(start + CVector3D(30.0f, 0.0f, 0.0f));
             Editor().SaveRecent();
             EXPECT_EQ(Line27(), "Recently added/removed Entities not saved. Save the entire level as a file first.");
             Editor().Reset();
             Frame();
             std::error_code error;
             EXPECT_TRUE(
                 std::filesystem::equivalent(Levels().GetLevelPath(), m_Dir.File("assets/levels/handmade.xml"), error))
                 << Levels().GetLevelPath();
             EXPECT_EQ(terraintest::V(PositionOf("crate0")), terraintest::V(start));
             OpenEditor();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.act();
    }
}
