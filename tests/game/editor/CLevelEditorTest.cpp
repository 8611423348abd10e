// The level editor over a running play state: entering hides the HUD, stops the controllers and
// keeps the level; leaving restores them and the camera; the editor refuses to open without a
// level. The menu's file operations go through a scripted dialog: Save As puts the level into the
// levels folder whatever folder was chosen, a cancelled or impossible Load keeps the level and
// its edits, and New, Load, Reset and Resume leave the stack and the play state as they should.
// Picking, the watcher bar (names the game relies on, sizes per kind) and an undoable Delete of
// the selection; the names new entities get; what Save As keeps (links, waves, entities under
// the wave manager's names).
#include "EditorStateFixture.h"
#include "EditorTestSupport.h"

#include "frame/CGameManager.h"
#include "game/base/GameEnums.h"
#include "game/cameras/FreeFlight.h"
#include "game/cameras/GameCameras.h"
#include "game/controllers/CControllerManager.h"
#include "game/editor/CLevelEditor.h"
#include "game/editor/CLevelEditorState.h"
#include "game/editor/EntityNames.h"
#include "game/editor/EntityPicking.h"
#include "game/editor/LevelFileNames.h"
#include "game/entities/CEntityFactory.h"
#include "game/entities/CGameTrigger.h"
#include "game/gui/CGuiManager.h"
#include "game/states/CPauseState.h"
#include "game/states/GameStates.h"
#include "game/terrain/CLevelWall.h"
#include "game/voxel/CVeskCubeMesh.h"
#include "game/voxel/CubeRenderer.h"
#include "game/world/CLevelManager.h"
#include "game/world/CWaveManager.h"
#include "game/world/GameStartup.h"
#include "game/world/TypeRegistration.h"

#include "debug/CDebugOutputManager.h"
#include "devgui/IDevGUI.h"
#include "platform/dialogs/ImGuiFileDialogs.h"
#include "platform/dialogs/ScriptedFileDialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "render/CCameraManager.h"
#include "ui2d/CDisplayObject2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

namespace {

using Game::CLevelEditor;

TEST(LevelFileNamesTest, SaveAsPathTable)
{
    const std::string levels = "/run/assets/levels/";
    struct Row {
        const char* chosen;
        const char* name;
        bool outside;
    } rows[] = {
        {"/run/assets/levels/level3.xml", "level3", false}, {"/run/assets/levels/level3", "level3", false},
        {"/run/assets/levels/arena2.xml", "arena2", false}, // an existing file is overwritten by name
        {"/run/assets/levels/../levels/x.xml", "x", false}, {"/home/me/Desktop/mine.xml", "mine", true},
        {"/run/assets/levels/sub/deep.xml", "deep", true},  {"/run/assets/levelsextra/a.xml", "a", true},
        {"/run/assets/levels/two.xml.bak", "two", false},   {"/run/assets/levels/.xml", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.chosen);
        const Game::LevelSaveName result = Game::LevelNameForSavePath(row.chosen, levels);
        EXPECT_EQ(result.name, row.name);
        EXPECT_EQ(result.outside, row.outside);
    }
    // Paths are not limited in length.
    const std::string longName(400, 'q');
    EXPECT_EQ(Game::LevelNameForSavePath(levels + longName + ".xml", levels).name, longName);
}

// The editor opened over a play state, with scripted file dialogs.
class CLevelEditorTest : public editortest::EditorStateFixture {
protected:
    // An undoable move of the first destructible of the level; returns the entity's name.
    std::string MoveSomething(const CVector3D& to)
    {
        const std::vector<Game::CEntity*> crates = Factory().FindByType(Game::DESTRUCTIBLE_OBJECT);
        EXPECT_FALSE(crates.empty());
        if (crates.empty())
            return "";
        Game::CEntity* crate = crates.front();
        auto move = std::make_unique<Game::MoveEntityMessagePacket>();
        move->m_Entity = Game::EntityHandle(crate);
        move->m_OldPosition = crate->GetPosition();
        move->m_NewPosition = to;
        move->m_OldDirection = move->m_NewDirection = crate->GetDirection();
        Game::CLevelEditorMessageSystem::GetInstance().AddMessage(std::move(move));
        return crate->GetName();
    }

    // The names of the play screen's visible elements (the HUD among them).
    std::set<std::string> VisibleElements() const
    {
        std::set<std::string> names;
        for (const Vesk::CDisplayObject2D* element : m_Play->GetScreenElements())
            if (element->IsVisible())
                names.insert(element->GetName());
        return names;
    }
};

TEST_F(CLevelEditorTest, EnteringFreezesAndHidesAndLeavingRestores)
{
    Play(1);
    Frame();
    const std::set<std::string> shown = VisibleElements();
    ASSERT_FALSE(shown.empty());
    OpenEditor();
    EXPECT_EQ(GameManager().GetStateCount(), 2u);
    EXPECT_EQ(Levels().GetLevelName(), "arena2");
    EXPECT_TRUE(VisibleElements().empty());
    EXPECT_FALSE(Game::CControllerManager::GetInstance().IsEnabled());
    EXPECT_EQ(Vesk::CCameraManager::GetInstance().GetCurrentCamera()->GetName(), "editorcamera");
    EXPECT_TRUE(Editor().IsActive());
    EXPECT_NE(Vesk::IDevGUI::GetInstance().GetPanels().FindBar("Menus"), devgui::kNoBar);

    // The layer left decides the camera, and the Terrain layer takes the camera's keys away: R
    // (forward) flies it on every other layer only.
    const auto flownByR = [this] {
        Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera();
        const CVector3D eye = camera->GetEye();
        TapKeys({'R'});
        return terraintest::V(camera->GetEye()) != terraintest::V(eye);
    };
    Editor().ChangeLayer(CLevelEditor::TerrainLayer);
    EXPECT_FALSE(Editor().IsCameraInputEnabled());
    EXPECT_FALSE(flownByR());
    Editor().ChangeLayer(CLevelEditor::UnitsLayer);
    EXPECT_EQ(Vesk::CCameraManager::GetInstance().GetCurrentCamera()->GetName(), "terraineditorcamera");
    EXPECT_TRUE(Editor().IsCameraInputEnabled());
    EXPECT_TRUE(flownByR());
    Editor().ChangeLayer(CLevelEditor::SpatialsLayer);
    EXPECT_EQ(Vesk::CCameraManager::GetInstance().GetCurrentCamera()->GetName(), "editorcamera");

    Game::CEntity* player = Factory().FindPlayer().empty() ? nullptr : Factory().FindPlayer().front();
    ASSERT_NE(player, nullptr);
    const CVector3D still = player->GetPosition();
    // Longer than the level's banner runs in play: under the editor it stands still.
    for (int i = 0; i < 300; ++i)
        Frame();
    EXPECT_EQ(terraintest::V(player->GetPosition()), terraintest::V(still));
    for (const std::string& name : VisibleElements())
        ADD_FAILURE() << name << " shows under the editor";

    Editor().Resume();
    Frame();
    EXPECT_EQ(GameManager().GetStateCount(), 1u);
    // Everything shown on entry is back, the start banner too: play stood still under the editor.
    const std::set<std::string> after = VisibleElements();
    EXPECT_EQ(after.count("WaveStartBanner"), 1u);
    EXPECT_TRUE(std::includes(after.begin(), after.end(), shown.begin(), shown.end()));
    EXPECT_TRUE(Game::CControllerManager::GetInstance().IsEnabled());
    EXPECT_EQ(Vesk::CCameraManager::GetInstance().GetCurrentCamera()->GetName(), "sidescrolling");
    EXPECT_FALSE(Editor().IsActive());
    EXPECT_EQ(Vesk::IDevGUI::GetInstance().GetPanels().FindBar("Menus"), devgui::kNoBar);
    EXPECT_EQ(Game::CLevelEditorMessageSystem::GetInstance().GetHistorySize(), 0u);
}

// The editor opened during the start banner and left after some frames: the banner stands still
// under the editor, shows again after leaving, and ends once play has run its time (about 2.2 s
// of play, the editor's frames not counted).
TEST_F(CLevelEditorTest, TheStartBannerStandsUnderTheEditorAndEndsOnPlaysTime)
{
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr float kBannerEnd = 2.3f;
    for (const int framesUnder : {5, 60, 200}) {
        SCOPED_TRACE(framesUnder);
        const Game::CPlayState* play = Play(1);
        const Vesk::CDisplayObject2D* banner = play->GetScreenElements().front();
        float seconds = kFrame;
        OpenEditor();
        ASSERT_EQ(play->GetSubStateName(), "start");
        for (int i = 0; i < framesUnder; ++i)
            Frame();
        Editor().Resume();
        Frame();
        seconds += kFrame;
        ASSERT_EQ(GameManager().GetStateCount(), 1u);
        ASSERT_EQ(GameManager().GetCurrentState(), play);
        EXPECT_EQ(play->GetSubStateName(), "start") << "the banner ran on under the editor";
        EXPECT_TRUE(banner->IsVisible()) << "shown again after leaving while it runs";
        for (; seconds < kBannerEnd; seconds += kFrame)
            Frame();
        EXPECT_EQ(play->GetSubStateName(), "running");
        for (int i = 0; i < 30; ++i) {
            Frame();
            ASSERT_FALSE(banner->IsVisible()) << i << " frames after its end";
        }
        GameManager().PopAllStates();
        ASSERT_EQ(GameManager().GetStateCount(), 0u);
    }
}

TEST_F(CLevelEditorTest, WithoutALevelTheEditorRefusesToOpen)
{
    ASSERT_EQ(Levels().GetTerrain(), nullptr);
    EXPECT_FALSE(Game::CLevelEditorState::CanOpen());
    EXPECT_EQ(Line27(), "Level editor not opened: no level is loaded");
}

TEST_F(CLevelEditorTest, ResumeKeepsTheEditsAndResetLoadsTheLevelAgain)
{
    Play(1);
    OpenEditor();
    const std::string moved = MoveSomething(CVector3D(40.0f, 30.0f, 20.0f));
    Editor().Resume();
    Frame();
    ASSERT_EQ(GameManager().GetStateCount(), 1u);
    EXPECT_EQ(terraintest::V(PositionOf(moved)), terraintest::V(CVector3D(40.0f, 30.0f, 20.0f)));

    OpenEditor();
    Editor().Reset();
    Frame();
    ASSERT_EQ(GameManager().GetStateCount(), 1u);
    EXPECT_EQ(GameManager().GetCurrentState()->GetName(), "CPlayState");
    EXPECT_EQ(Levels().GetLevelName(), "arena2");
    EXPECT_NE(terraintest::V(PositionOf(moved)), terraintest::V(CVector3D(40.0f, 30.0f, 20.0f)));
}

TEST_F(CLevelEditorTest, LoadCancelledOrMissingKeepsTheLevelAndItsEdits)
{
    Play(1);
    OpenEditor();
    const std::string moved = MoveSomething(CVector3D(40.0f, 30.0f, 20.0f));

    m_Dialogs->QueueCancel();
    Editor().Load();
    Answer();
    EXPECT_EQ(Line27(), "Load cancelled: the level and its edits stay");
    m_Dialogs->QueueChoice(m_Dir.File("assets/levels/nosuchlevel.xml"));
    Editor().Load();
    Answer();
    EXPECT_EQ(Line27(), "Load refused: no level file at " + m_Dir.File("assets/levels/nosuchlevel.xml"));

    EXPECT_EQ(GameManager().GetStateCount(), 2u);
    EXPECT_EQ(terraintest::V(PositionOf(moved)), terraintest::V(CVector3D(40.0f, 30.0f, 20.0f)));
    EXPECT_EQ(Game::CLevelEditorMessageSystem::GetInstance().GetHistorySize(), 1u);
    ASSERT_EQ(m_Dialogs->GetRequests().size(), 2u);
    EXPECT_EQ(m_Dialogs->GetRequests()[0].title, "Open Level XML File");
    EXPECT_EQ(m_Dialogs->GetRequests()[0].filter, "*.xml");
    EXPECT_EQ(std::filesystem::path(m_Dialogs->GetRequests()[0].initialDirectory),
              std::filesystem::path(m_Dir.File("assets/levels/")));
}

TEST_F(CLevelEditorTest, LoadAndNewRestartThePlayStateOnTheirLevel)
{
    Play(1);
    OpenEditor();
    m_Dialogs->QueueChoice(m_Dir.File("assets/levels/emeraldroom.xml"));
    Editor().Load();
    Answer();
    ASSERT_EQ(GameManager().GetStateCount(), 1u);
    EXPECT_EQ(GameManager().GetCurrentState()->GetName(), "CPlayState");
    EXPECT_EQ(Levels().GetLevelName(), "emeraldroom");

    // New starts the play state over on the empty level: the bare slab, no entities, no name.
    // The editor opens over it, and Save As gives it a file.
    OpenEditor();
    Editor().NewLevel();
    Frame();
    ASSERT_EQ(GameManager().GetStateCount(), 1u);
    EXPECT_EQ(GameManager().GetCurrentState()->GetName(), "CPlayState");
    EXPECT_TRUE(Levels().IsNewLevel());
    EXPECT_EQ(Levels().GetLevelName(), "");
    EXPECT_TRUE(Factory().FindPlayer().empty());
    EXPECT_TRUE(Factory().FindByType(Game::DESTRUCTIBLE_OBJECT).empty());
    // A restart of the play state (the editor's Resume, a pause-menu restart) keeps it empty.
    GameManager().RequestRestart();
    Frame();
    EXPECT_EQ(Levels().GetLevelName(), "");
    EXPECT_TRUE(Factory().FindPlayer().empty());
    OpenEditor();
    EXPECT_EQ(SaveAsLevel("fresh.xml"), "Level saved as fresh.xml");
    // A level file set again ends the new level.
    Levels().SetLevelFileName("assets/levels/fresh.xml");
    EXPECT_FALSE(Levels().IsNewLevel());
}

TEST_F(CLevelEditorTest, SaveAsWritesIntoTheLevelsFolderAndSaysWhatHappened)
{
    Play(1);
    OpenEditor();
    const std::string moved = MoveSomething(CVector3D(40.0f, 30.0f, 20.0f));

    m_Dialogs->QueueCancel();
    Editor().SaveAs();
    Answer();
    EXPECT_EQ(GameManager().GetStateCount(), 2u);

    m_Dialogs->QueueChoice(m_Dir.File("elsewhere/mine.xml"));
    Editor().SaveAs();
    Answer();
    EXPECT_EQ(Line27(), "Level saved as mine.xml in the levels folder (the chosen folder is outside it)");
    EXPECT_TRUE(testsupport::FileExists(m_Dir.File("assets/levels/mine.xml")));
    EXPECT_FALSE(std::filesystem::exists(m_Dir.File("elsewhere/mine.xml")));
    EXPECT_EQ(Levels().GetLevelName(), "mine");
    EXPECT_EQ(GameManager().GetStateCount(), 2u);

    // The saved level holds the edit: a play of it finds the entity where it was moved.
    Levels().SetLevelFileName(Levels().GetLevelPath());
    Editor().Resume();
    Frame();
    GameManager().RequestRestart();
    Frame();
    EXPECT_EQ(Levels().GetLevelName(), "mine");
    EXPECT_EQ(terraintest::V(PositionOf(moved)), terraintest::V(CVector3D(40.0f, 30.0f, 20.0f)));
}

// Save As through the real dialog, the name typed and Enter struck: the dialog asks before the
// save replaces any file of the level it will write - the typed name made a level name, in the
// levels folder - names that level, and the level's files keep their bytes until the answer is
// yes. A new name saves at once; a save that fails after the yes changes nothing and says so.
TEST_F(CLevelEditorTest, SaveAsAsksBeforeItReplacesTheLevelItWrites)
{
    auto owned = std::make_unique<dialogs::ImGuiFileDialogs>();
    dialogs::ImGuiFileDialogs& dialog = *owned;
    dialogs::SetFileDialogs(std::move(owned));
    std::filesystem::create_directories(m_Dir.File("elsewhere"));
    Play(1);
    OpenEditor();
    const auto type = [this](const std::string& text) {
        std::vector<win::Message> characters;
        for (const char c : text) {
            win::Message m;
            m.code = win::WM_CHAR;
            m.character = static_cast<unsigned char>(c);
            characters.push_back(m);
        }
        Frame(characters);
    };
    const auto saveAs = [&](const std::string& typed) {
        Editor().SaveAs();
        Frame();
        Frame(); // the path field takes the focus asked for as the dialog opened
        type(typed);
        TapKeys({win::VK_RETURN});
    };

    const struct {
        std::string typed, level;
        bool exists;
    } rows[] = {
        {"purpleroom", "purpleroom", true},
        {"purpleroom.xml", "purpleroom", true},
        {"emeraldroom.xml.bak", "emeraldroom", true},
        {m_Dir.File("elsewhere/testarena.xml"), "testarena", true},
        {"brandnew", "brandnew", false},
    };
    float x = 30.0f;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        MoveSomething(CVector3D(x += 2.0f, 30.0f, 20.0f));
        const auto before = leveltest::LevelBytes(m_Dir, row.level);
        saveAs(row.typed);
        const std::string saved = "Level saved as " + row.level + ".xml";
        if (!row.exists) {
            EXPECT_FALSE(dialog.IsShowing());
            EXPECT_EQ(Line27(), saved);
            EXPECT_NE(leveltest::LevelBytes(m_Dir, row.level), before);
            continue;
        }
        ASSERT_EQ(dialog.GetBrowser().GetOutcome(), dialogs::FileBrowser::Outcome::AskOverwrite);
        EXPECT_NE(dialog.GetBrowser().GetQuestion().find("\"" + row.level + "\""), std::string::npos)
            << dialog.GetBrowser().GetQuestion();
        Frame();
        EXPECT_EQ(leveltest::LevelBytes(m_Dir, row.level), before);
        dialog.GetBrowser().AnswerOverwrite(false);
        Frame();
        EXPECT_TRUE(dialog.IsShowing()) << "no: the dialog stays for another name";
        EXPECT_EQ(leveltest::LevelBytes(m_Dir, row.level), before);
        dialog.GetBrowser().Confirm(); // OK again: the question took the path field's focus
        Frame();
        ASSERT_EQ(dialog.GetBrowser().GetOutcome(), dialogs::FileBrowser::Outcome::AskOverwrite);
        dialog.GetBrowser().AnswerOverwrite(true);
        Frame();
        EXPECT_FALSE(dialog.IsShowing());
        EXPECT_EQ(Line27().rfind(saved, 0), 0u) << Line27();
        EXPECT_NE(leveltest::LevelBytes(m_Dir, row.level), before);
    }

    // The yes given, the save fails at its last file: every file stays and the line says so.
    MoveSomething(CVector3D(20.0f, 30.0f, 20.0f));
    const auto before = leveltest::LevelBytes(m_Dir, "purpleroom");
    std::filesystem::create_directories(m_Dir.File("assets/levels/purpleroom.xml.tmp/inside"));
    saveAs("purpleroom");
    ASSERT_EQ(dialog.GetBrowser().GetOutcome(), dialogs::FileBrowser::Outcome::AskOverwrite);
    dialog.GetBrowser().AnswerOverwrite(true);
    Frame();
    EXPECT_EQ(Line27(), "Level not saved as purpleroom.xml");
    EXPECT_EQ(leveltest::LevelBytes(m_Dir, "purpleroom"), before);
}

// A designer's session through the menu bar: over level 1, an entity is created and moved, the
// move undone and redone with the bar's buttons, the level saved as a new file through the
// dialog; the editor closes, and a new play of the saved level has the entity where it was moved.
TEST_F(CLevelEditorTest, CreateMoveUndoRedoSaveAsAndPlayTheNewLevel)
{
    Play(1);
    OpenEditor();
    devgui::Panels& panels = Vesk::IDevGUI::GetInstance().GetPanels();
    auto create = std::make_unique<Game::CreateEntityMessagePacket>();
    create->m_EntityType = Game::DESTRUCTIBLE_OBJECT;
    create->m_EntitySetting.m_StartPosition = CVector3D(20.0f, 12.0f, 30.0f);
    Game::CreateEntityMessagePacket* creation = create.get();
    Game::CLevelEditorMessageSystem::GetInstance().AddMessage(std::move(create));
    Game::CEntity* made = creation->m_ResultantEntity.Get();
    ASSERT_NE(made, nullptr);
    const std::string name = made->GetName();
    const CVector3D start = made->GetPosition();

    auto move = std::make_unique<Game::MoveEntityMessagePacket>();
    move->m_Entity = creation->m_ResultantEntity;
    move->m_OldPosition = start;
    move->m_NewPosition = CVector3D(60.0f, 12.0f, 30.0f);
    move->m_OldDirection = move->m_NewDirection = made->GetDirection();
    Game::CLevelEditorMessageSystem::GetInstance().AddMessage(std::move(move));
    ASSERT_TRUE(panels.Press("Menus", "UndoBtn"));
    EXPECT_EQ(terraintest::V(PositionOf(name)), terraintest::V(start));
    ASSERT_TRUE(panels.Press("Menus", "RedoBtn"));
    EXPECT_EQ(terraintest::V(PositionOf(name)), terraintest::V(CVector3D(60.0f, 12.0f, 30.0f)));

    m_Dialogs->QueueChoice(m_Dir.File("assets/levels/designed.xml"));
    ASSERT_TRUE(panels.Press("Menus", "SaveAsLevelBtn"));
    Answer();
    EXPECT_EQ(Line27(), "Level saved as designed.xml");
    Editor().Resume();
    Frame();
    ASSERT_EQ(GameManager().GetStateCount(), 1u);

    Levels().SetLevelFileName("assets/levels/designed.xml");
    GameManager().ChangeState(new Game::CPlayState("CPlayState", 1));
    Frame();
    EXPECT_EQ(Levels().GetLevelName(), "designed");
    EXPECT_EQ(terraintest::V(PositionOf(name)), terraintest::V(CVector3D(60.0f, 12.0f, 30.0f)));
}

TEST_F(CLevelEditorTest, SaveEntityTellsTheRealOutcome)
{
    Play(1);
    OpenEditor();
    Editor().SaveEntity();
    EXPECT_EQ(Line27(), "No Entity Saved. Select an entity to save.");
    Game::CEntity* crate = Factory().FindByType(Game::DESTRUCTIBLE_OBJECT).front();
    Editor().SelectEntity(crate);
    EXPECT_NE(Vesk::IDevGUI::GetInstance().GetPanels().FindBar("EntityWatcherBar"), devgui::kNoBar);
    Editor().SaveEntity();
    EXPECT_EQ(Line27(), "Entity Saved: " + crate->GetName());
    // A level file that cannot be written: the save fails, and the line says so.
    std::filesystem::remove(m_Dir.File(Levels().GetLevelPath()));
    std::filesystem::create_directories(m_Dir.File(Levels().GetLevelPath()));
    Editor().SaveEntity();
    EXPECT_EQ(Line27(), "Entity not saved: " + crate->GetName() + ". Save the entire level as a file first.");
}

TEST_F(CLevelEditorTest, DeleteRemovesTheSelectionUndoablyAndWithoutSelectionDoesNothing)
{
    Play(1);
    OpenEditor();
    const size_t live = Factory().GetLiveEntities().size();
    Editor().DeleteSelection();
    EXPECT_EQ(Factory().GetLiveEntities().size(), live);
    EXPECT_EQ(Game::CLevelEditorMessageSystem::GetInstance().GetHistorySize(), 0u);

    Game::CEntity* crate = Factory().FindByType(Game::DESTRUCTIBLE_OBJECT).front();
    const std::string name = crate->GetName();
    Editor().SelectEntity(crate);
    Editor().DeleteSelection();
    EXPECT_EQ(Factory().GetEntityByName(name), nullptr);
    EXPECT_EQ(Editor().GetSelectedEntity(), nullptr);
    EXPECT_EQ(Vesk::IDevGUI::GetInstance().GetPanels().FindBar("EntityWatcherBar"), devgui::kNoBar);
    Game::CLevelEditorMessageSystem::GetInstance().Undo();
    EXPECT_NE(Factory().GetEntityByName(name), nullptr);
    EXPECT_EQ(Factory().GetLiveEntities().size(), live);
}

TEST_F(CLevelEditorTest, WatcherBarEditsAreUndoable)
{
    Play(1);
    OpenEditor();
    Game::CEntity* crate = Factory().FindByType(Game::DESTRUCTIBLE_OBJECT).front();
    const CVector3D start = crate->GetPosition();
    Editor().SelectEntity(crate);
    devgui::Panels& panels = Vesk::IDevGUI::GetInstance().GetPanels();
    devgui::Value value;
    ASSERT_TRUE(panels.GetValue("EntityWatcherBar", "EntityPosition", value));
    EXPECT_EQ(terraintest::Vec(value.f[0], value.f[1], value.f[2]), terraintest::V(start));
    value.f[1] += 5.0f;
    ASSERT_TRUE(panels.SetValue("EntityWatcherBar", "EntityPosition", value));
    EXPECT_EQ(crate->GetPosition().y, start.y + 5.0f);
    ASSERT_TRUE(panels.GetValue("EntityWatcherBar", "EntityType", value));
    EXPECT_EQ(value.s, "DESTRUCTIBLE_OBJECT");
    ASSERT_TRUE(panels.Press("Menus", "UndoBtn"));
    EXPECT_EQ(terraintest::V(crate->GetPosition()), terraintest::V(start));
}

std::vector<float> BoxOf(const std::string& name)
{
    CAABB box;
    if (const Game::CEntity* entity = Game::CEntityFactory::GetInstance().GetEntityByName(name))
        entity->GetBoundingBox(box);
    return terraintest::Corners(box);
}

// The entity a click picks along a ray straight down through the point, among entities of its
// type.
Game::CEntity* PickedDownAt(const Game::CEntity& entity, float x, float z)
{
    std::vector<int> others;
    for (int type = 0; type < Game::ENTITY_TYPE_COUNT; ++type)
        if (type != entity.GetType())
            others.push_back(type);
    return Game::PickEntityAlongRay(CRay(CVector3D(x, 1000.0f, z), CVector3D(0.0f, -1.0f, 0.0f)), others);
}

// The watcher's dimensions, per kind: a wall's and a trigger's new size takes effect at once (the
// box drawn and picked is the new one), is undone to exactly the old box and redone, and is saved
// and loaded by Save As; a kind whose level element keeps no size (a crate, a unit, a wave
// location) shows its size read-only and says so, and no edit changes it.
TEST_F(CLevelEditorTest, WatcherDimensionsTakeEffectAndSaveOrAreReadOnlyPerKind)
{
    Play(1);
    OpenEditor();
    devgui::Panels& panels = Vesk::IDevGUI::GetInstance().GetPanels();
    const auto watcherItem = [&panels](const char* name) -> const devgui::PanelItem* {
        const devgui::BarId bar = panels.FindBar("EntityWatcherBar");
        for (const auto& each : panels.GetBars())
            if (each->id == bar)
                return each->Find(name);
        return nullptr;
    };
    struct Sized {
        std::string name;
        std::vector<float> before, after;
        CVector3D dimensions;
    };
    std::vector<Sized> sized;
    for (const char* name : {"frontbarrier", "startcheer"}) {
        SCOPED_TRACE(name);
        Game::CEntity* entity = Factory().GetEntityByName(name);
        ASSERT_NE(entity, nullptr);
        Editor().SelectEntity(entity);
        const devgui::PanelItem* item = watcherItem("EntityDimensions");
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->IsReadOnly());
        const CVector3D old = entity->GetDimensions();
        const CVector3D centre = entity->GetPosition();
        const std::vector<float> before = BoxOf(name);
        // A point beside the box that the wider box covers.
        const float x = centre.x + old.x * 0.75f;
        EXPECT_NE(PickedDownAt(*entity, x, centre.z), entity);

        devgui::Value value;
        ASSERT_TRUE(panels.GetValue("EntityWatcherBar", "EntityDimensions", value));
        value.f[0] = old.x * 2.0f;
        value.f[2] = old.z + 2.0f;
        ASSERT_TRUE(panels.SetValue("EntityWatcherBar", "EntityDimensions", value));
        const CVector3D wanted(old.x * 2.0f, old.y, old.z + 2.0f);
        const std::vector<float> after = terraintest::Corners(CAABB(centre, wanted.x, wanted.y, wanted.z));
        EXPECT_EQ(BoxOf(name), after);
        EXPECT_EQ(PickedDownAt(*entity, x, centre.z), entity);
        History().Undo();
        EXPECT_EQ(BoxOf(name), before);
        EXPECT_EQ(terraintest::V(entity->GetDimensions()), terraintest::V(old));
        History().Redo();
        EXPECT_EQ(BoxOf(name), after);
        sized.push_back({name, before, after, wanted});
    }
    // Sizes no box can have are refused with a line.
    devgui::Value value;
    ASSERT_TRUE(panels.GetValue("EntityWatcherBar", "EntityDimensions", value));
    const size_t edits = History().GetHistorySize();
    for (float bad : {0.0f, -3.0f, 1e9f, std::nanf("")}) {
        devgui::Value refused = value;
        refused.f[1] = bad;
        ASSERT_TRUE(panels.SetValue("EntityWatcherBar", "EntityDimensions", refused));
        EXPECT_EQ(Line27().rfind("Dimensions refused: ", 0), 0u) << Line27();
    }
    EXPECT_EQ(History().GetHistorySize(), edits);

    for (const char* name : {"crate0", "player", "wavelocation0"}) {
        SCOPED_TRACE(name);
        Game::CEntity* entity = Factory().GetEntityByName(name);
        ASSERT_NE(entity, nullptr);
        const CVector3D old = entity->GetDimensions();
        Editor().SelectEntity(entity);
        const devgui::PanelItem* item = watcherItem("EntityDimensions");
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsReadOnly());
        EXPECT_NE(item->Label().find("read-only"), std::string::npos);
        Frame();
        KeepPicture(std::string("WatcherTest_readOnly_") + name);
        devgui::Value size;
        ASSERT_TRUE(panels.GetValue("EntityWatcherBar", "EntityDimensions", size));
        size.f[0] = 12.0f;
        const size_t before = History().GetHistorySize();
        panels.SetValue("EntityWatcherBar", "EntityDimensions", size);
        EXPECT_EQ(History().GetHistorySize(), before);
        // An edit made without the watcher changes no size either, and says so.
        auto packet = std::make_unique<Game::EntityPropertiesMessagePacket>(entity);
        packet->m_New.dimensions = CVector3D(12.0f, 12.0f, 12.0f);
        History().AddMessage(std::move(packet));
        EXPECT_EQ(Line27(), "Dimensions not set: the level file keeps no size for " + std::string(name));
        EXPECT_EQ(terraintest::V(entity->GetDimensions()), terraintest::V(old));
        EXPECT_EQ(History().GetHistorySize(), before);
    }

    ASSERT_EQ(SaveAsLevel("resized.xml"), "Level saved as resized.xml");
    PlaySavedLevel("resized.xml");
    for (const Sized& entry : sized) {
        SCOPED_TRACE(entry.name);
        const Game::CEntity* entity = Factory().GetEntityByName(entry.name);
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(terraintest::V(entity->GetDimensions()), terraintest::V(entry.dimensions));
        EXPECT_EQ(BoxOf(entry.name), entry.after);
    }
}

// A name the level file would not carry back to the same entity is refused with a line, and the
// entity keeps its name; any other name is taken.
TEST_F(CLevelEditorTest, TheWatcherRefusesNamesTheLevelFileCannotCarryBack)
{
    Play(1);
    OpenEditor();
    Game::CEntity* crate = Factory().GetEntityByName("crate0");
    ASSERT_NE(crate, nullptr);
    Editor().SelectEntity(crate);
    devgui::Panels& panels = Vesk::IDevGUI::GetInstance().GetPanels();
    for (const char* name : {"", " ", "two words", "a,b", "crate1", "player", "masterboar", "globalwavetrigger"}) {
        SCOPED_TRACE(std::string("\"") + name + "\"");
        devgui::Value value;
        value.s = name;
        ASSERT_TRUE(panels.SetValue("EntityWatcherBar", "EntityName", value));
        EXPECT_EQ(crate->GetName(), "crate0");
        EXPECT_EQ(Line27().rfind("Name refused: ", 0), 0u) << Line27();
    }
    EXPECT_EQ(History().GetHistorySize(), 0u);
    devgui::Value value;
    value.s = "crate7";
    ASSERT_TRUE(panels.SetValue("EntityWatcherBar", "EntityName", value));
    EXPECT_EQ(crate->GetName(), "crate7");
}

// While the editor is open every entity draws its box, the one it is picked by, over the scene
// (a model never hides its own box): walls, triggers, markers and units alike; in play nothing
// draws.
TEST_F(CLevelEditorTest, WhileTheEditorIsOpenEveryEntityDrawsTheBoxItIsPickedBy)
{
    Play(1);
    // The lines one update of the entity queues.
    const auto drawnBy = [](const std::string& name) {
        Game::CEntity* entity = Factory().GetEntityByName(name);
        EXPECT_NE(entity, nullptr) << name;
        const auto& lines = Vesk::CRenderer::GetInstance().GetQueuedLinesOnTop();
        const size_t before = lines.size();
        if (entity)
            entity->Update(0.0f);
        return std::vector<Vesk::CRenderer::DebugVertex>(lines.begin() + long(before), lines.end());
    };
    const char* const names[] = {"frontbarrier", "startcheer", "wavelocation0", "crate0", "player"};
    for (const char* name : names)
        EXPECT_TRUE(drawnBy(name).empty()) << name << " draws in play";
    OpenEditor();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::vector<Vesk::CRenderer::DebugVertex> lines = drawnBy(name);
        ASSERT_EQ(lines.size(), 24u) << "twelve edges";
        CAABB drawn(CVector3D(lines[0].x, lines[0].y, lines[0].z), CVector3D(lines[0].x, lines[0].y, lines[0].z));
        for (const auto& v : lines) {
            drawn.min = CVector3D(std::min(drawn.min.x, v.x), std::min(drawn.min.y, v.y), std::min(drawn.min.z, v.z));
            drawn.max = CVector3D(std::max(drawn.max.x, v.x), std::max(drawn.max.y, v.y), std::max(drawn.max.z, v.z));
        }
        CAABB picked;
        Factory().GetEntityByName(name)->GetBoundingBox(picked);
        EXPECT_EQ(terraintest::V(drawn.min), terraintest::V(picked.min));
        EXPECT_EQ(terraintest::V(drawn.max), terraintest::V(picked.max));
    }
    Editor().Resume();
    Frame();
    for (const char* name : names)
        EXPECT_TRUE(drawnBy(name).empty()) << name << " draws after the editor closed";
}

// Leaving the editor gives every entity the visibility it had when the editor opened: the boss,
// a slave shown in play, stays shown; a slave hidden before the editor showed it is hidden again.
TEST_F(CLevelEditorTest, LeavingGivesEveryEntityBackTheVisibilityItHadOnOpening)
{
    Play(3);
    Frame();
    Game::CEntity* boss = Factory().GetEntityByName("boss");
    auto* event = dynamic_cast<Game::CGameTrigger*>(Factory().GetEntityByName("bossevent"));
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(event, nullptr);
    ASSERT_TRUE(boss->IsVisible());
    Game::CEntity* hidden = Factory().CreateEntity(Game::DESTRUCTIBLE_OBJECT, "hiddenslave", Game::EntitySetting());
    ASSERT_NE(hidden, nullptr);
    event->AddSlaveEntity(hidden, 1);
    hidden->SetVisible(false);
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        OpenEditor();
        EXPECT_TRUE(boss->IsVisible());
        EXPECT_TRUE(hidden->IsVisible()) << "the editor shows the slaves";
        Editor().Resume();
        Frame();
        EXPECT_TRUE(boss->IsVisible()) << "the boss is fought invisible";
        EXPECT_FALSE(hidden->IsVisible());
    }
}

// The editor's +x runs to the right as in play, as reset and once tilted.
TEST_F(CLevelEditorTest, TheEditorCamerasShowPlusXToTheRightAsPlayDoes)
{
    Play(1);
    Frame();
    const auto rightward = [] {
        const CVector3D at = Vesk::CCameraManager::GetInstance().GetCurrentCamera()->GetLookAt();
        float x0 = 0, x1 = 0, y = 0;
        ScreenPoint(at, x0, y);
        ScreenPoint(at + CVector3D(10, 0, 0), x1, y);
        return x1 > x0;
    };
    EXPECT_TRUE(rightward()) << "in play";
    OpenEditor();
    for (const char* name : {"editorcamera", "terraineditorcamera"}) {
        SCOPED_TRACE(name);
        Vesk::CCameraManager::GetInstance().SetCurrentCamera(name, false);
        Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera();
        camera->Reset();
        camera->Update(0.0f);
        EXPECT_TRUE(rightward()) << "as reset";
        Game::TurnByMouse(*camera, 0, -300); // 30 degrees up from straight down
        camera->Update(0.0f);
        EXPECT_TRUE(rightward()) << "tilted";
    }
}

// New, Reset and Load with the editor over the pause screen start the level under it over, and
// the pause screen goes.
TEST_F(CLevelEditorTest, NewResetAndLoadOverThePauseScreenRestartTheLevel)
{
    Play(1);
    const struct {
        const char* what;
        std::function<void()> act;
        const char* level;
    } rows[] = {
        {"Reset", [] { Editor().Reset(); }, "arena2"},
        {"Load",
         [this] {
             m_Dialogs->QueueChoice(m_Dir.File("assets/levels/emeraldroom.xml"));
             Editor().Load();
             dialogs::GetFileDialogs().Update();
         },
         "emeraldroom"},
        {"New", [] { Editor().NewLevel(); }, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Levels().SetLevelFileName(m_Dir.File("assets/levels/arena2.xml"));
        GameManager().RequestRestart();
        Frame();
        ASSERT_EQ(Levels().GetLevelName(), "arena2");
        const CVector3D start = PositionOf("crate0");
        GameManager().PushState(new Game::CPauseState("CPauseState"));
        Frame();
        OpenEditor();
        ASSERT_EQ(GameManager().GetStateCount(), 3u);
        MoveSomething(start + CVector3D(30, 0, 0));
        row.act();
        Frame();
        ASSERT_EQ(GameManager().GetStateCount(), 1u);
        EXPECT_EQ(GameManager().GetCurrentState()->GetName(), "CPlayState");
        EXPECT_EQ(Levels().GetLevelName(), row.level);
        if (std::string(row.level) == "arena2") {
            EXPECT_EQ(terraintest::V(PositionOf("crate0")), terraintest::V(start));
        }
    }
}

// The level as a saved file carries it: every entity the level keeps by name with its type,
// prefab and size, and every trigger's links (triggering entities and slave groups by name).
std::string LevelSnapshot()
{
    static const std::set<std::string> kWaveManagers = {"globalwavetrigger", "masterminion", "masterboar",
                                                        "masterskeleton",    "masterghost",  "mastergolem"};
    std::ostringstream text;
    for (const auto& [name, entity] : Game::CEntityFactory::GetInstance().GetLiveEntities()) {
        if (entity->IsTransient() || kWaveManagers.count(name))
            continue;
        const CVector3D& d = entity->GetDimensions();
        text << name << ' ' << entity->GetType() << ' ' << entity->GetPrefabName() << ' ' << d.x << ',' << d.y << ','
             << d.z;
        if (auto* trigger = dynamic_cast<Game::CGameTrigger*>(entity)) {
            std::set<std::string> triggering;
            for (Game::CEntity* held : trigger->GetTriggeringEntities())
                triggering.insert(held->GetName());
            text << " triggering";
            for (const std::string& held : triggering)
                text << ' ' << held;
            text << " slaves";
            for (const auto& [group, slave] : trigger->GetSlaveEntries())
                text << ' ' << group << ':' << slave->GetName();
        }
        text << '\n';
    }
    return text.str();
}

// The cubes of the level's wall model (0 without a wall).
size_t WallCubes()
{
    const Game::CLevelWall* wall = Game::CLevelManager::GetInstance().GetWall();
    size_t cubes = 0;
    if (wall && wall->GetMesh())
        for (const auto& entry : wall->GetMesh()->GetSubmeshMap())
            cubes += entry.second->restPositions.size();
    return cubes;
}

// Save As under a new name keeps the level whole: played again it has its waves, a player linked
// as a triggering entity, a slave saved after its trigger, and every entity and link as they were;
// a level saved later under the same name brings its own wall, not the one loaded before.
TEST_F(CLevelEditorTest, SaveAsUnderANewNameKeepsTheLevelWhole)
{
    Play(1);
    const std::vector<int> waves = Game::CWaveManager::GetInstance().GetWaveEnemyTotals();
    ASSERT_FALSE(waves.empty());
    const size_t arenaWall = WallCubes();
    OpenEditor();
    // A trigger whose record does not take the players, with the player linked to it, and a
    // wall renamed to sort after it linked as its slave.
    Game::EntitySetting setting;
    setting.m_StartPosition = CVector3D(300, 20, 150);
    auto* sound = dynamic_cast<Game::CGameTrigger*>(
        Factory().CreateGameTrigger(Game::SOUND_TRIGGER, "asound", setting, Game::GameTriggerSetting()));
    ASSERT_NE(sound, nullptr);
    sound->SetTriggerPrefabName("quiet");
    auto rename = std::make_unique<Game::EntityPropertiesMessagePacket>(Factory().GetEntityByName("rightbarrier"));
    rename->m_New.name = "zwall";
    History().AddMessage(std::move(rename));
    const auto link = [](const std::string& first, const std::string& second, uint32_t mode, uint32_t group) {
        auto packet = std::make_unique<Game::LinkEntityMessagePacket>();
        packet->m_FirstEntity = Game::EntityHandle(Factory().GetEntityByName(first));
        packet->m_SecondEntity = Game::EntityHandle(Factory().GetEntityByName(second));
        packet->m_LinkMode = mode;
        packet->m_SlaveGroup = group;
        History().AddMessage(std::move(packet));
    };
    link("player", "asound", 0, 0);
    link("zwall", "asound", 1, 1);
    link("crate1", "asound", 1, 2);
    const std::string before = LevelSnapshot();
    ASSERT_NE(before.find("asound 12  3,3,3 triggering player slaves 1:zwall 2:crate1"), std::string::npos) << before;

    ASSERT_EQ(SaveAsLevel("whole.xml"), "Level saved as whole.xml");
    EXPECT_TRUE(testsupport::FileExists(m_Dir.File("assets/scripts/wave/whole.xml")));
    PlaySavedLevel("whole.xml");
    ASSERT_EQ(Levels().GetLevelName(), "whole");
    EXPECT_EQ(LevelSnapshot(), before);
    EXPECT_EQ(Game::CWaveManager::GetInstance().GetWaveEnemyTotals(), waves);
    EXPECT_EQ(WallCubes(), arenaWall);

    // Another level saved under the same name: a play of it has that level's wall.
    Levels().SetLevelFileName(m_Dir.File("assets/levels/emeraldroom.xml"));
    GameManager().RequestRestart();
    Frame();
    const size_t emeraldWall = WallCubes();
    ASSERT_NE(emeraldWall, arenaWall);
    OpenEditor();
    ASSERT_EQ(SaveAsLevel("whole.xml"), "Level saved as whole.xml");
    PlaySavedLevel("whole.xml");
    EXPECT_EQ(WallCubes(), emeraldWall);
}

// The entities the game finds by their names keep them: the watcher refuses to rename the player
// and the wave manager's entities; a player that a level called otherwise takes "player" back,
// and the level saved and played again has its player.
TEST_F(CLevelEditorTest, ThePlayerAndTheWaveManagersEntitiesKeepTheirNames)
{
    Play(1);
    OpenEditor();
    devgui::Panels& panels = Vesk::IDevGUI::GetInstance().GetPanels();
    const auto rename = [&panels](Game::CEntity* entity, const std::string& name) {
        Editor().SelectEntity(entity);
        devgui::Value value;
        value.s = name;
        EXPECT_TRUE(panels.SetValue("EntityWatcherBar", "EntityName", value));
    };
    Game::CEntity* player = Factory().GetEntityByName("player");
    ASSERT_NE(player, nullptr);
    rename(player, "hero");
    EXPECT_EQ(player->GetName(), "player");
    EXPECT_EQ(Line27(), "Name refused: the player keeps its name \"player\"");
    for (const char* own : {"masterboar", "globalwavetrigger"}) {
        SCOPED_TRACE(own);
        Game::CEntity* entity = Factory().GetEntityByName(own);
        ASSERT_NE(entity, nullptr);
        rename(entity, "pig");
        EXPECT_EQ(entity->GetName(), own);
        EXPECT_EQ(Line27(), "Name refused: \"" + std::string(own) + "\" is the wave manager's and keeps its name");
    }
    EXPECT_EQ(History().GetHistorySize(), 0u);

    // A level file may call the player otherwise: it takes "player" back, which no other entity may.
    auto hero = std::make_unique<Game::EntityPropertiesMessagePacket>(player);
    hero->m_New.name = "hero";
    History().AddMessage(std::move(hero));
    ASSERT_EQ(player->GetName(), "hero");
    rename(Factory().GetEntityByName("crate0"), "player");
    EXPECT_EQ(Line27(), "Name refused: \"player\" is the player's name");
    rename(player, "player");
    EXPECT_EQ(player->GetName(), "player");

    ASSERT_EQ(SaveAsLevel("heroic.xml"), "Level saved as heroic.xml");
    PlaySavedLevel("heroic.xml");
    ASSERT_EQ(Levels().GetLevelName(), "heroic");
    ASSERT_EQ(Factory().FindPlayer().size(), 1u);
    EXPECT_EQ(Factory().FindPlayer().front()->GetPrefabName(), "player");
}

// A name the editor gives a new entity is held by no entity of the level, live or in the level
// file: a crate made, deleted and made again, saved, and a crate made in the level played again
// all get names of their own, also through undo and redo, and every link of the saved file
// resolves to one entity.
TEST_F(CLevelEditorTest, NewEntitiesGetNamesNoEntityOfTheLevelHolds)
{
    Play(1);
    OpenEditor();
    const auto create = []() -> Game::EntityHandle {
        auto packet = std::make_unique<Game::CreateEntityMessagePacket>();
        packet->m_EntityType = Game::DESTRUCTIBLE_OBJECT;
        packet->m_EntitySettingPrefabName = "crate";
        packet->m_EntitySetting.m_StartPosition = CVector3D(30.0f, 12.0f, 30.0f);
        Game::CreateEntityMessagePacket* creation = packet.get();
        History().AddMessage(std::move(packet));
        return creation->m_ResultantEntity;
    };
    const auto held = [](const std::string& name) { return Factory().FindByName(name).size(); };
    const Game::EntityHandle first = create();
    ASSERT_NE(first.Get(), nullptr);
    const std::string deleted = first.Get()->GetName();
    History().AddMessage(std::make_unique<Game::DeleteEntityMessagePacket>(first.Get()));
    const Game::EntityHandle second = create();
    ASSERT_NE(second.Get(), nullptr);
    const std::string kept = second.Get()->GetName();
    EXPECT_EQ(held(kept), 1u);
    History().Undo();
    EXPECT_EQ(held(kept), 0u);
    History().Redo();
    EXPECT_EQ(held(kept), 1u);

    // A trigger linked to the kept crate.
    const auto linkAndSave = [this](const std::string& crate) {
        auto link = std::make_unique<Game::LinkEntityMessagePacket>();
        link->m_FirstEntity = Game::EntityHandle(Factory().GetEntityByName(crate));
        link->m_SecondEntity = Game::EntityHandle(Factory().GetEntityByName("startcheer"));
        link->m_LinkMode = 1;
        History().AddMessage(std::move(link));
        return SaveAsLevel("named.xml");
    };
    ASSERT_EQ(linkAndSave(kept), "Level saved as named.xml");

    // The level played again: a crate made now takes a name of its own, kept through undo and redo.
    PlaySavedLevel("named.xml");
    OpenEditor();
    ASSERT_EQ(held(kept), 1u);
    const Game::EntityHandle third = create();
    ASSERT_NE(third.Get(), nullptr);
    const std::string made = third.Get()->GetName();
    EXPECT_EQ(held(made), 1u);
    EXPECT_EQ(Game::LevelFileNames().count(made), 0u);
    EXPECT_NE(made, kept);
    History().Undo();
    History().Redo();
    EXPECT_EQ(held(made), 1u);
    EXPECT_EQ(held(kept), 1u);
    ASSERT_EQ(linkAndSave(made), "Level saved as named.xml");

    // Every name of the saved file is one entity's, and the links hold each crate once.
    PlaySavedLevel("named.xml");
    std::set<std::string> names;
    for (const auto& entry : Factory().GetLiveEntities()) {
        if (!entry.second->IsTransient()) {
            EXPECT_TRUE(names.insert(entry.first).second) << entry.first;
        }
    }
    auto* trigger = dynamic_cast<Game::CGameTrigger*>(Factory().GetEntityByName("startcheer"));
    ASSERT_NE(trigger, nullptr);
    std::multiset<std::string> slaves;
    for (const auto& entry : trigger->GetSlaveEntries())
        slaves.insert(entry.second->GetName());
    EXPECT_EQ(slaves, (std::multiset<std::string>{kept, made}));
}

// Save As keeps every entity of the level the file can carry: a trigger's link to an entity whose
// name holds a blank comes back whole, and an entity called by a wave manager's name is kept under
// a free name, which the line tells. A level without waves saved under a name that has a wave
// file takes none of it.
TEST_F(CLevelEditorTest, SaveAsKeepsEntitiesAndLinksAndLeavesNoStaleWaves)
{
    Play(1);
    OpenEditor();
    Game::EntitySetting setting;
    setting.m_StartPosition = CVector3D(40.0f, 12.0f, 40.0f);
    for (const char* name : {"big crate", "masterboar"})
        Factory().CreateEntity(Game::DESTRUCTIBLE_OBJECT, name, setting)->SetPrefabName("crate");
    Game::CEntity* namesake = nullptr;
    for (Game::CEntity* entity : Factory().FindByName("masterboar"))
        if (!entity->IsTransient())
            namesake = entity;
    ASSERT_NE(namesake, nullptr);
    for (Game::CEntity* linked : {Factory().GetEntityByName("big crate"), namesake}) {
        auto link = std::make_unique<Game::LinkEntityMessagePacket>();
        link->m_FirstEntity = Game::EntityHandle(linked);
        link->m_SecondEntity = Game::EntityHandle(Factory().GetEntityByName("startcheer"));
        History().AddMessage(std::move(link));
    }
    EXPECT_EQ(SaveAsLevel("kept.xml"),
              "Level saved as kept.xml; \"masterboar\" (the wave manager's name) kept as \"masterboar1\"");
    EXPECT_EQ(namesake->GetName(), "masterboar1");
    ASSERT_TRUE(testsupport::FileExists(m_Dir.File("assets/scripts/wave/kept.xml")));
    PlaySavedLevel("kept.xml");
    ASSERT_EQ(Levels().GetLevelName(), "kept");
    auto* trigger = dynamic_cast<Game::CGameTrigger*>(Factory().GetEntityByName("startcheer"));
    ASSERT_NE(trigger, nullptr);
    std::set<std::string> triggering;
    for (Game::CEntity* entity : trigger->GetTriggeringEntities())
        triggering.insert(entity->GetName());
    EXPECT_TRUE(triggering.count("big crate")) << testing::PrintToString(triggering);
    EXPECT_TRUE(triggering.count("masterboar1")) << testing::PrintToString(triggering);
    EXPECT_FALSE(Game::CWaveManager::GetInstance().GetWaveEnemyTotals().empty());

    // A new level, without waves, saved under that name: it plays without them.
    OpenEditor();
    Editor().NewLevel();
    Frame();
    OpenEditor();
    ASSERT_EQ(SaveAsLevel("kept.xml"), "Level saved as kept.xml");
    EXPECT_FALSE(std::filesystem::exists(m_Dir.File("assets/scripts/wave/kept.xml")));
    PlaySavedLevel("kept.xml");
    ASSERT_EQ(Levels().GetLevelName(), "kept");
    EXPECT_TRUE(Game::CWaveManager::GetInstance().GetWaveEnemyTotals().empty());
}

// Deleting the player in the editor takes its HUD down with it; leaving the editor then shows
// only the elements that still exist (the sanitizer build catches any use of a freed one).
TEST_F(CLevelEditorTest, LeavingAfterThePlayerWasDeletedShowsOnlyLiveElements)
{
    Play(1);
    Frame();
    OpenEditor();
    ASSERT_FALSE(Factory().FindPlayer().empty());
    Editor().SelectEntity(Factory().FindPlayer().front());
    Editor().DeleteSelection();
    EXPECT_TRUE(Factory().FindPlayer().empty());
    Editor().Resume();
    Frame();
    Frame();
    EXPECT_EQ(GameManager().GetStateCount(), 1u);
}

using EntityPickingTest = editortest::EditorFixture;

TEST_F(EntityPickingTest, NearestHitUnlessASmallerOneIsHit)
{
    ASSERT_TRUE(Manager().LoadLevel(""));
    Game::EntitySetting big, small;
    big.m_DimX = big.m_DimY = big.m_DimZ = 10.0f;
    small.m_DimX = small.m_DimY = small.m_DimZ = 2.0f;
    Game::CEntity* near = Factory().CreateEntity(Game::DESTRUCTIBLE_OBJECT, "near", big);
    near->SetPosition(CVector3D(0.0f, 0.0f, 20.0f));
    Game::CEntity* far = Factory().CreateEntity(Game::DESTRUCTIBLE_OBJECT, "far", big);
    far->SetPosition(CVector3D(0.0f, 0.0f, 40.0f));
    const CRay ray(CVector3D(0.0f, 0.0f, 0.0f), CVector3D(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Game::PickEntityAlongRay(ray), near);
    EXPECT_EQ(Game::PickEntityAlongRay(CRay(CVector3D(50.0f, 0.0f, 0.0f), CVector3D(0.0f, 0.0f, 1.0f))), nullptr);

    Game::CEntity* inside = Factory().CreateEntity(Game::DESTRUCTIBLE_OBJECT, "inside", small);
    inside->SetPosition(CVector3D(0.0f, 0.0f, 41.0f));
    EXPECT_EQ(Game::PickEntityAlongRay(ray), inside);
    // Excluding a type skips it; the boxes grow by 2.25 then.
    EXPECT_EQ(Game::PickEntityAlongRay(ray, {Game::DESTRUCTIBLE_OBJECT}, 2.25f), nullptr);
    EXPECT_EQ(Game::PickEntityAlongRay(CRay(CVector3D(8.0f, 0.0f, 0.0f), CVector3D(0.0f, 0.0f, 1.0f)), {}, 2.25f),
              near);
}

} // namespace
