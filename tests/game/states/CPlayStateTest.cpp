// The play state on the headless game with a copy of the project's assets: which level file it
// loads, what Enter shows before the first frame, that Exit leaves no game singleton alive (also
// with grouped enemies, a death move under way and a 3D sprite), the wave text, and light 0
// following the camera while the level editor lies on top.
#include "../gui/GuiScreenFixture.h"

#include "frame/CGameManager.h"
#include "game/base/CSlotHash.h"
#include "game/base/GameEnums.h"
#include "game/cameras/CSideScrollCamera.h"
#include "game/cameras/GameCameras.h"
#include "game/combat/CAttackPool.h"
#include "game/controllers/CControllerManager.h"
#include "game/controllers/CGamePrefabSettings.h"
#include "game/controllers/ISharedCharacterController.h"
#include "game/entities/CCharacter.h"
#include "game/entities/CEntityFactory.h"
#include "game/fx/CSprite3DManager.h"
#include "game/gui/CGuiManager.h"
#include "game/gui/CHighscoreRecord.h"
#include "game/gui/CSpriteText.h"
#include "game/gui/CUIDisplay2D.h"
#include "game/gui/CWaveHud.h"
#include "game/moves/CMoveQueue.h"
#include "game/moves/ExtraFunction.h"
#include "game/skills/CGlobalSkillList.h"
#include "game/skills/CSkillNode.h"
#include "game/states/CHighscoreInputState.h"
#include "game/states/GameStates.h"
#include "game/states/LevelLoadNotice.h"
#include "game/voxel/CubeMeshCache.h"
#include "game/voxel/CubeRenderer.h"
#include "game/world/CGameMaster.h"
#include "game/world/CLevelManager.h"
#include "game/world/CWaveManager.h"
#include "game/world/GameLifetime.h"
#include "game/world/GameStartup.h"
#include "game/world/TypeRegistration.h"
#include "physics/CRigidBody.h"
#include "platform/gfx/Device.h"
#include "platform/pad/Pad.h"
#include "platform/win/VirtualKeys.h"
#include "render/CCameraManager.h"
#include "render/CRenderer.h"
#include "scene/CSceneGraph.h"
#include "scene/CSceneNodes.h"
#include "ui2d/CDisplayObject2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using Game::CPlayState;

// Counts its runs; the test hands it to a death move to check that no run happens when the exit
// cuts that move short.
class CountingExtra : public Game::ExtraFunction {
public:
    void Run() override { ++m_Runs; }
    int m_Runs = 0;
};

// A state named as the level editor, pushed over the play state, looking through an editor
// camera as the editor does. Updated before the state below, it notes where the camera is when
// the play state runs.
class EditorCover : public Vesk::IGameState {
public:
    EditorCover() : IGameState("LevelEditorState") {}
    void Enter() override
    {
        Vesk::CCameraManager::GetInstance().CreateCamera<Game::CLevelEditorCamera>("editorcamera", false);
        Vesk::CCameraManager::GetInstance().SetCurrentCamera("editorcamera", false);
    }
    void Exit() override { Vesk::CCameraManager::GetInstance().SetCurrentCamera("sidescrolling", true); }
    // Records the eye of whichever camera is current when this state updates.
    void Update(float) override { m_Eye = Vesk::CCameraManager::GetInstance().GetCurrentCamera()->GetEye(); }
    CVector3D m_Eye;
};

class CPlayStateTest : public guitest::GuiScreenFixture {
protected:
    void SetUp() override
    {
        GuiScreenFixture::SetUp();
        ASSERT_TRUE(Game::GameManagerTable().Start());
        // An empty name leaves the level number to choose the file, as the first test's cases
        // show.
        Levels().SetLevelFileName("");
    }

    void TearDown() override
    {
        // Each pop is followed by a frame so that the state beneath runs once before the next pop;
        // PopAllStates then takes the last one.
        while (GameManager().GetStateCount() > 1) {
            GameManager().PopState();
            Frame();
        }
        GameManager().PopAllStates();
        GuiScreenFixture::TearDown();
    }

    static Vesk::CGameManager& GameManager() { return Vesk::CGameManager::GetInstance(); }
    static Game::CLevelManager& Levels() { return Game::CLevelManager::GetInstance(); }

    // Pushed on the empty stack, the state is entered at once.
    CPlayState* Play(int level)
    {
        auto* play = new CPlayState("CPlayState", level);
        GameManager().PushState(play);
        EXPECT_EQ(play, GameManager().GetCurrentState());
        return play;
    }

    // Frames until the sub-state has the name, at most the seconds given; the seconds it took.
    float RunUntilSubState(const CPlayState& play, const std::string& name, float most)
    {
        float seconds = 0.0f;
        // seconds grows by one frame's step per Frame; if the name is not reached in time, the
        // EXPECT records it and the time spent is still returned.
        while (play.GetSubStateName() != name && seconds < most) {
            Frame();
            seconds += kFrame;
        }
        EXPECT_EQ(name, play.GetSubStateName());
        return seconds;
    }

    static bool Shows(const Game::CSpriteText* text)
    {
        // A null text or one without a first character counts as hidden; only character 0 is
        // looked at.
        return text && text->GetCharacter(0) && text->GetCharacter(0)->IsVisible();
    }

    // How many of the skill nodes' crests show.
    static size_t ShownCrests()
    {
        const Game::CGlobalSkillList& skills = Game::CGlobalSkillList::GetInstance();
        size_t shown = 0;
        for (size_t n = 0; n < skills.GetSkillNodeCount(); ++n)
            for (size_t i = 0; i < skills.GetSkillNode(n)->GetCrestCount(); ++i)
                shown += skills.GetSkillNode(n)->GetCrest(i)->IsVisible() ? 1 : 0;
        return shown;
    }
    // The expected total assumes three skill nodes in the level played.
    static constexpr size_t kAllCrests = 3 * Game::CSkillNode::kCrestCount;

    // Matches the fixture's fixed time step, so frame counts convert to seconds.
    static constexpr float kFrame = 1.0f / 60.0f;

    struct Stats {
        int points, damage, deaths, combo;
    };

    // The level "tiny", a player and no waves, which is cleared as soon as the banner has gone,
    // played by a player with the statistics; null when it has no player.
    CPlayState* PlayTinyLevel(const Stats& stats)
    {
        // One player on the level and no waves, so the level is cleared as soon as the start
        // banner is over.
        testsupport::WriteFile(m_Dir.File("assets/levels/tiny.xml"),
                               "<Level><properties levelname=\"tiny\"/><entity name=\"player\""
                               " type=\"GENERIC_CHARACTER\" entitysettingprefabname=\"player\" posX=\"80\""
                               " posY=\"10\" posZ=\"48\" dirX=\"1\" dirY=\"0\" dirZ=\"0\"/></Level>");
        Levels().SetLevelFileName("assets/levels/tiny.xml");
        CPlayState* play = Play(1);
        Game::CEntity* player = Game::CEntityFactory::GetInstance().GetEntityByName("player");
        if (!player || !player->GetBody())
            return nullptr;
        // The level has no ground: the player is held where it stands.
        player->GetBody()->SetBodyType(Vesk::BODY_STATIC);
        Game::CGameMaster& master = Game::CGameMaster::GetInstance();
        master.AddPlayer(player);
        // Half the points are added, yet the check below expects the full figure: with points 500,
        // AddPoints gets 250 and m_Points must read 500. All the cases use even points.
        master.AddPoints(player, stats.points / 2);
        master.AddDamageTaken(player, stats.damage);
        master.AddDeath(player, stats.deaths);
        // Each AddComboHit call adds one combo hit, so the combo count equals stats.combo.
        for (int i = 0; i < stats.combo; ++i)
            master.AddComboHit(player);
        EXPECT_EQ(stats.points, master.GetPlayerStats(player).m_Points);
        return play;
    }

    void Leave()
    {
        GameManager().PopAllStates();
        // Asserts that nothing is left on the stack after the pop.
        ASSERT_EQ(0u, GameManager().GetStateCount());
    }

    // What must be gone once a play has exited.
    static void ExpectNothingLeft()
    {
        EXPECT_TRUE(Game::CEntityFactory::GetInstance().GetLiveEntities().empty());
        Game::CControllerManager& controllers = Game::CControllerManager::GetInstance();
        EXPECT_TRUE(controllers.GetControllers().empty());
        EXPECT_EQ(nullptr, controllers.GetSharedController("globalcollisionavoidance"));
        EXPECT_EQ(nullptr, controllers.GetSharedController("globalattackflock"));
        EXPECT_TRUE(Game::CSprite3DManager::GetInstance().GetSprites().empty());
        EXPECT_TRUE(Game::CAttackPool::GetInstance().GetActiveAttacks().empty());
        EXPECT_EQ(0u, Game::CGlobalSkillList::GetInstance().GetSkillNodeCount());
        EXPECT_EQ(nullptr, Game::CWaveManager::GetInstance().GetGlobalTrigger());
        EXPECT_EQ(nullptr, Game::CGuiManager::GetInstance().FindElement(0, "wave_number"));
        EXPECT_EQ(nullptr, Game::CLevelManager::GetInstance().GetTerrain());
        EXPECT_TRUE(CPlayState::GetFlyingTexts().empty());
    }
};

TEST(CPlayStateLevelTest, TheNextLevelPathWinsElseTheLevelNumberNamesTheFile)
{
    // Levels 1 to 3 name their files, any other number gives an empty path, and a non-empty next
    // file name wins over the number.
    const struct {
        int level;
        const char* next;
        const char* path;
    } cases[] = {
        {1, "", "assets/levels/arena2.xml"},
        {2, "", "assets/levels/emeraldroom.xml"},
        {3, "", "assets/levels/purpleroom.xml"},
        {0, "", ""},
        {4, "", ""},
        {-1, "", ""},
        {2, "assets/levels/mine.xml", "assets/levels/mine.xml"},
    };
    Game::CLevelManager& levels = Game::CLevelManager::GetInstance();
    // The level manager is shared, so the file name it held is put back after the cases.
    const std::string kept = levels.GetLevelFileName();
    for (const auto& c : cases) {
        levels.SetLevelFileName(c.next);
        // The state is only constructed, never pushed; GetLevelPath reads the level manager's file
        // name at that moment.
        EXPECT_EQ(c.path, CPlayState("CPlayState", c.level).GetLevelPath()) << c.level << " " << c.next;
    }
    levels.SetLevelFileName(kept);
}

TEST_F(CPlayStateTest, EnterLoadsTheLevelAndOpensTheBannerBeforeTheFirstFrame)
{
    // Nothing has run a frame yet, so every check below sees what Enter alone left.
    CPlayState* play = Play(1);
    EXPECT_EQ("arena2", Levels().GetLevelName());
    EXPECT_NE(nullptr, Levels().GetTerrain());
    EXPECT_EQ("start", play->GetSubStateName());
    ASSERT_FALSE(play->GetScreenElements().empty());
    const Vesk::CDisplayObject2D* banner = play->GetScreenElements().front();
    EXPECT_TRUE(banner->IsVisible());
    // The banner starts flat, at a height scale of 0, and opens from there.
    EXPECT_EQ(0.0f, banner->GetScale().y);
    // Apart from the wave box, only the player's HUD shows: the player put it up on arriving.
    const std::set<std::string> shown = {"wave_number",           "P1HealthBarFrame",   "P1HealthBarCurrent",
                                         "P1HealthBarCurrentRed", "P1HealthBarBacking", "SkullCounter",
                                         "powerslot_blank",       "powerslot_active"};
    // Starts at 1 to skip the banner, the first screen element.
    for (size_t i = 1; i < play->GetScreenElements().size(); ++i) {
        const Vesk::CDisplayObject2D* element = play->GetScreenElements()[i];
        EXPECT_EQ(shown.count(element->GetName()) != 0, element->IsVisible()) << element->GetName();
    }
    // The score rows exist from the start but none of their value texts shows.
    for (int row = 0; row < CPlayState::kScoreRows; ++row) {
        ASSERT_NE(nullptr, play->GetValueText(row));
        EXPECT_FALSE(play->GetValueText(row)->GetCharacter(0) && play->GetValueText(row)->GetCharacter(0)->IsVisible());
    }
    EXPECT_EQ("sidescrolling", Vesk::CCameraManager::GetInstance().GetCurrentCamera()->GetName());
    ASSERT_NE(nullptr, play->GetSkyTransform());
    EXPECT_EQ(Vesk::CSceneGraph::GetInstance().GetRoot(), play->GetSkyTransform()->GetParent());
}

// A level file that does not load - one "levelfile" names that is not there, or a menu level whose
// file is gone - is never played nor announced as cleared: the screen says so and names the file,
// and a confirming key or the notice's time leads to the title page, with no score screen and no
// name entry on the way. A picture of the notice is kept under the build tree's tests/artifacts/.
TEST_F(CPlayStateTest, ALevelThatDoesNotLoadIsShownAsSuchAndLeadsToTheTitlePage)
{
    // With its file gone, menu level 2 cannot load.
    std::filesystem::remove(m_Dir.File("assets/levels/emeraldroom.xml"));
    // Too long for one text, so the path must wrap over several lines.
    const std::string longName = "assets/levels/a_level_saved_under_a_very_long_name_in_a_deep_folder.xml";
    const struct {
        const char* what;
        std::string levelFile;
        int level;
        std::string path;
        bool key;
    } cases[] = {
        {"missing level file", "assets/levels/missing.xml", 1, "assets/levels/missing.xml", true},
        {"menu level whose file is gone", "", 2, "assets/levels/emeraldroom.xml", false},
        {"long file name", longName, 1, longName, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Levels().SetLevelFileName(c.levelFile);
        CPlayState* play = Play(c.level);
        ASSERT_NE(nullptr, play->GetLoadNotice());
        EXPECT_EQ("", play->GetSubStateName()) << "no banner, play or score screen";
        const std::vector<std::string> lines = play->GetLoadNotice()->GetLines();
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ("LEVEL COULD NOT BE LOADED", lines.front());
        std::string named;
        for (size_t i = 2; i + 2 < lines.size(); ++i)
            named += lines[i];
        EXPECT_EQ(c.path, named) << "the file, wrapped over whole lines";
        for (const auto& text : play->GetLoadNotice()->GetTexts()) {
            // Every line fits within a sprite text's character limit and shows.
            EXPECT_LE(text->GetText().size(), size_t(Game::CSpriteText::kMaxCharacters)) << text->GetText();
            EXPECT_TRUE(Shows(text.get())) << text->GetText();
        }
        EXPECT_EQ(nullptr, Levels().GetTerrain());
        EXPECT_TRUE(Game::CEntityFactory::GetInstance().GetLiveEntities().empty());
        if (c.key) {
            std::filesystem::create_directories(THRUMMOCK_ARTIFACT_DIR);
            // The screenshot is taken at the current frame count, that is, during the next Frame.
            GameManager().AddScreenshotAt(GameManager().GetFrameCount(),
                                          std::string(THRUMMOCK_ARTIFACT_DIR) + "/CPlayStateTest_levelnotloaded.bmp");
            Frame();
            Frame();
            // Two frames later the notice still waits, so only the Return key ends it in these
            // cases.
            EXPECT_EQ(play, GameManager().GetCurrentState()) << "the notice waits for the player";
            TapKeys({win::VK_RETURN});
        }
        int frames = 0;
        // At most 900 frames, 15 s; the sub-state must stay empty all along, so no banner or score
        // screen is entered.
        while (GameManager().GetCurrentState() == play && frames++ < 900) {
            Frame();
            EXPECT_EQ("", play->GetSubStateName());
        }
        // The way to the title page, behind the curtain of a transition.
        const auto* transit = dynamic_cast<Game::CTransitInState*>(GameManager().GetCurrentState());
        ASSERT_NE(nullptr, transit);
        const auto* menu = dynamic_cast<const Game::CMenuState*>(transit->GetNextState());
        ASSERT_NE(nullptr, menu);
        EXPECT_EQ(0, menu->GetLevel()) << "the title page, not a level";
        if (!c.key) {
            // Without a key, the notice ends after LevelLoadNotice::kSeconds, within three frames.
            EXPECT_NEAR(Game::LevelLoadNotice::kSeconds / kFrame, frames, 3) << "the notice goes by itself";
        }
        // Clears the stack so that the next case starts, like the first, on an empty stack.
        GameManager().PopAllStates();
    }
}

TEST_F(CPlayStateTest, TheWaveTextShowsOneLessThanTheWaveNumberBesideItsElement)
{
    CPlayState* play = Play(1);
    Frame();
    ASSERT_NE(nullptr, play->GetWaveText());
    const Game::CWaveManager& waves = Game::CWaveManager::GetInstance();
    // With wave number 3 the text reads "2".
    EXPECT_EQ(std::to_string(waves.GetWaveNumber() - 1), play->GetWaveText()->GetText());
    const Vesk::CDisplayObject2D* element = Game::CGuiManager::GetInstance().FindElement(0, "wave_number");
    ASSERT_NE(nullptr, element);
    EXPECT_FLOAT_EQ(element->GetPosition().x, play->GetWaveText()->GetX());
    // Placed at the element's x and 0.01 above its y.
    EXPECT_FLOAT_EQ(element->GetPosition().y - 0.01f, play->GetWaveText()->GetY());
}

TEST_F(CPlayStateTest, RepeatedPlaysLeaveNothingBehindAndKeepOneLight)
{
    Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
    // At least 1, so the count stays the same before and after the plays even when no light
    // existed before.
    const int lights = std::max(1, renderer.GetLightCount());
    // Level 4 names no file and loads the empty level, yet it must clean up just as level 1 does.
    for (int level : {1, 4}) {
        CPlayState* play = Play(level);
        EXPECT_EQ(lights, renderer.GetLightCount());
        EXPECT_NE(nullptr, play->GetValueText(CPlayState::RowFinal));
        if (level == 4) {
            EXPECT_EQ("", Levels().GetLevelName()) << "a number without a level loads the empty level";
        }
        Frame();
        Leave();
        ExpectNothingLeft();
    }
    EXPECT_EQ(lights, renderer.GetLightCount());
}

TEST_F(CPlayStateTest, ExitWithGroupedEnemiesADeathUnderWayAndASpriteFreesEachOnce)
{
    Play(1);
    Game::CEntityFactory& factory = Game::CEntityFactory::GetInstance();
    const Game::EntitySetting setting =
        Game::CGamePrefabSettings::GetInstance().GetEntitySetting(Game::GENERIC_CHARACTER, "koboldminion");
    Game::CControllerManager& controllers = Game::CControllerManager::GetInstance();
    Game::ISharedCharacterController* avoidance = controllers.GetSharedController("globalcollisionavoidance");
    Game::ISharedCharacterController* flock = controllers.GetSharedController("globalattackflock");
    ASSERT_NE(nullptr, avoidance);
    ASSERT_NE(nullptr, flock);
    CountingExtra extra;
    for (int i = 0; i < 3; ++i) {
        auto* enemy = dynamic_cast<Game::CCharacter*>(
            factory.CreateEntity(Game::GENERIC_CHARACTER, "enemy" + std::to_string(i), setting));
        ASSERT_NE(nullptr, enemy);
        enemy->SetPosition(CVector3D(100.0f + 10.0f * float(i), 20.0f, 48.0f));
        // Two enemies join both groups; the third starts a 5 s death move carrying the counting
        // extra.
        if (i == 2) {
            // The death move takes the character out of its groups at once; it is still running.
            ASSERT_NE(nullptr, enemy->GetMoveQueue().PushMove(enemy, Game::CMoveQueue::MOVE_DEATH, 5.0f, &extra));
        } else {
            enemy->JoinSharedController(avoidance);
            enemy->JoinSharedController(flock);
            EXPECT_TRUE(avoidance->IsMember(enemy));
        }
    }
    // A 3D sprite alive at exit must be freed too.
    ASSERT_NE(nullptr, Game::CSprite3DManager::GetInstance().CreateSprite("tombstone"));
    // One frame with all of them alive before the exit.
    Frame();
    Leave();
    ExpectNothingLeft();
    EXPECT_EQ(0, extra.m_Runs) << "a death cut short by the exit runs no callback";
}

TEST_F(CPlayStateTest, UnderTheLevelEditorLightZeroFollowsTheCamera)
{
    Play(1);
    Frame();
    Vesk::CLight* light = Vesk::CRenderer::GetInstance().GetLight(0);
    ASSERT_NE(nullptr, light);
    auto* editor = new EditorCover;
    // Pushed over the play state; its Enter switches to the editor camera.
    GameManager().PushState(editor);
    Frame();
    for (const CVector3D& eye : {CVector3D(12.0f, 34.0f, -56.0f), CVector3D(-7.0f, 3.0f, 90.0f)}) {
        // Moves the editor camera; the frame after it, light 0 must sit at the eye the cover
        // recorded.
        Vesk::CCameraManager::GetInstance().GetCurrentCamera()->SetEye(eye);
        Frame();
        EXPECT_EQ(editor->m_Eye.x, light->m_Position[0]);
        EXPECT_EQ(editor->m_Eye.y, light->m_Position[1]);
        EXPECT_EQ(editor->m_Eye.z, light->m_Position[2]);
    }
    // The cover's Exit makes the side-scrolling camera current again; the frame lets the play
    // state run with it.
    GameManager().PopState();
    Frame();
}

TEST_F(CPlayStateTest, TheBannerOpensHoldsAndClosesBeforeTheWavesAreReleased)
{
    CPlayState* play = Play(1);
    const Vesk::CDisplayObject2D* banner = play->GetScreenElements().front();
    Game::CWaveManager& waves = Game::CWaveManager::GetInstance();
    Game::CGameMaster& master = Game::CGameMaster::GetInstance();
    float seconds = 0.0f, opened = -1.0f, widest = 0.0f;
    // For as long as the banner runs, the waves are held and the master stays in the level-start
    // phase; 5 s is the most allowed.
    while (play->GetSubStateName() == "start" && seconds < 5.0f) {
        ASSERT_TRUE(waves.IsOnHold());
        ASSERT_EQ(Game::PHASE_LEVEL_START, master.GetPhase());
        Frame();
        seconds += kFrame;
        // The first time the banner is fully open.
        if (opened < 0.0f && banner->GetScale().y >= 1.0f)
            opened = seconds;
        widest = std::max(widest, banner->GetScale().x);
    }
    // Open at 5 a second (0.2 s), hold 1.75 s, close at 7.5 a second (about 0.13 s); each phase
    // change takes a frame, and "running" is entered in the frame after.
    EXPECT_NEAR(0.2f, opened, 2.5f * kFrame);
    // 0.2 + 1.75 + 0.13 + 4 frames is about 2.15 s, allowed four frames either way.
    EXPECT_NEAR(0.2f + 1.75f + 0.13f + 4.0f * kFrame, seconds, 4.0f * kFrame);
    // The frame that enters "running".
    Frame();
    EXPECT_GT(widest, 2.5f) << "the banner widens at 15 a second while it closes";
    EXPECT_EQ("running", play->GetSubStateName());
    EXPECT_FALSE(waves.IsOnHold());
    EXPECT_EQ(Game::PHASE_RUNNING, master.GetPhase());
    EXPECT_FALSE(banner->IsVisible());
    EXPECT_EQ(1.0f, banner->GetScale().y);

    // Then the first wave's banner slides across its background.
    const Vesk::CDisplayObject2D* background = Game::CGuiManager::GetInstance().FindElement(0, "wavebg");
    ASSERT_NE(nullptr, background);
    ASSERT_NE(nullptr, play->GetWaveHud());
    bool shown = false;
    // Up to 600 frames, 10 s, for the first wave's background and banner text to show together.
    for (int i = 0; i < 600 && !shown; ++i) {
        Frame();
        shown = background->IsVisible() && Shows(play->GetWaveHud()->GetBannerText());
    }
    EXPECT_TRUE(shown);
    EXPECT_NE(std::string::npos, play->GetWaveHud()->GetBannerText()->GetText().find("WAVE 1"));
}

TEST_F(CPlayStateTest, EscapeDuringTheBannerDoesNotPauseLaterButEscapeStartOrYInPlayDo)
{
    CPlayState* play = Play(1);
    // Escape during the banner must not open a pause, now or later.
    TapKeys({win::VK_ESCAPE});
    RunUntilSubState(*play, "running", 5.0f);
    // Five more frames, so a held-back pause would have shown by now.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(play, GameManager().GetCurrentState());
    EXPECT_TRUE(Shows(play->GetWaveText()));

    // Each of these must push the pause state over the play state.
    const std::pair<const char*, std::function<void()>> inputs[] = {
        {"Escape", [this] { TapKeys({win::VK_ESCAPE}); }},
        {"pad START", [this] { TapPad(pad::BUTTON_START); }},
        {"pad Y", [this] { TapPad(pad::BUTTON_Y); }},
    };
    for (const auto& [input, tap] : inputs) {
        tap();
        ASSERT_EQ(2u, GameManager().GetStateCount()) << input;
        EXPECT_EQ(typeid(Game::CPauseState), typeid(*GameManager().GetCurrentState()));
        EXPECT_EQ("CPauseState", GameManager().GetCurrentState()->GetName());
        EXPECT_FALSE(Shows(play->GetWaveText())) << input;
        // Pausing hides the wave HUD, the wave text and every crest.
        EXPECT_TRUE(Game::CWaveManager::GetInstance().IsHudHidden()) << input;
        EXPECT_EQ(0u, ShownCrests()) << input << ": the crests go with the HUD";

        // Two frames after the pause is popped, the HUD and all the crests show again.
        GameManager().PopState();
        Frame();
        Frame();
        EXPECT_TRUE(Shows(play->GetWaveText())) << input;
        EXPECT_FALSE(Game::CWaveManager::GetInstance().IsHudHidden()) << input;
        EXPECT_EQ(kAllCrests, ShownCrests()) << input;
    }
}

TEST_F(CPlayStateTest, ABossThatFallsBeforeTheWavesAreBeatenLeavesTheLevelToItsWaves)
{
    CPlayState* play = Play(1);
    // One second of play after the banner, with the first wave still unbeaten.
    RunUntilSubState(*play, "running", 5.0f);
    for (int i = 0; i < 60; ++i)
        Frame();
    ASSERT_FALSE(Game::CWaveManager::GetInstance().AreAllWavesCleared());
    // What the boss does as it falls.
    Game::CGameMaster::GetInstance().MarkLevelComplete();
    for (int i = 0; i < 60; ++i)
        Frame();
    // The level keeps running and the waves stay released.
    EXPECT_EQ("running", play->GetSubStateName());
    EXPECT_FALSE(Game::CWaveManager::GetInstance().IsOnHold());
}

TEST_F(CPlayStateTest, TheScoreScreenReadsTheStatisticsOutAndTheFinalScoreChoosesTheNextState)
{
    // The lowest score the table keeps for the level (none when 0), and whether the final score
    // opens the name entry: only a score above it does.
    const struct {
        int points, damage, deaths, combo;
        const char *damagePoints, *deathPoints, *comboPoints, *finalScore;
        uint32_t lowestKept;
        bool highscore;
    } cases[] = {
        // 500 + 23 x 4 - 120 x 3 - 31 x 10 = -78: a negative total counts as 0, above nothing.
        {500, 10, 3, 4, "-310 pts", "-360 pts", "+92 pts", "0", 0, false},
        // A penalty row keeps its minus when it took nothing.
        {1000, 0, 0, 0, "-0 pts", "-0 pts", "+0 pts", "1000", 1000, false},
        // 2000 + 23 x 7 - 120 x 2 - 31 x 9 = 1642.
        {2000, 9, 2, 7, "-279 pts", "-240 pts", "+161 pts", "1642", 1641, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finalScore);
        std::string table;
        // The table is left empty when lowestKept is 0, so any final score counts as above
        // nothing.
        if (c.lowestKept > 0) {
            // 516 bytes: the level name "tiny" at the start, zeros up to byte 512, then lowestKept
            // least significant byte first; 1641 is 0x669, so bytes 512 to 515 are 0x69, 0x06, 0,
            // 0.
            table.assign(516, '\0');
            table.replace(0, 4, "tiny");
            for (int i = 0; i < 4; ++i)
                table[512 + i] = static_cast<char>((c.lowestKept >> (8 * i)) & 0xFF);
        }
        testsupport::WriteFile(m_Dir.File("assets/highscore.dat"), table);
        Game::CHighscoreRecord::GetInstance().Shutdown();
        CPlayState* play = PlayTinyLevel({c.points, c.damage, c.deaths, c.combo});
        ASSERT_NE(nullptr, play);
        Game::CEntity* player = Game::CEntityFactory::GetInstance().GetEntityByName("player");

        RunUntilSubState(*play, "endgame", 5.0f);
        float seconds = 0.0f;
        // Runs until the score screen's phase passes 7, with 10 s at most.
        while (play->GetScorePhase() <= 7 && seconds < 10.0f) {
            // seconds grows by one frame's step, so this window catches a single pass at 7.5 s;
            // the tap takes two frames, hence 2 x kFrame.
            if (seconds >= 7.5f && seconds < 7.5f + kFrame) {
                TapKeys({win::VK_RETURN});
                seconds += 2.0f * kFrame;
                EXPECT_EQ("endgame", play->GetSubStateName()) << "no confirmation before the last row";
                continue;
            }
            Frame();
            seconds += kFrame;
        }
        // 2.5 + 1.8 + 6 x 0.6 = 7.9 s, allowed ten frames either way.
        EXPECT_NEAR(2.5f + 1.8f + 6.0f * 0.6f, seconds, 10.0f * kFrame);
        EXPECT_EQ(0u, ShownCrests()) << "the score screen hides the skill crests";
        const std::pair<int, const char*> rows[] = {
            {CPlayState::RowScore, "SCORE:"},         {CPlayState::RowKills, "KILLS:"},
            {CPlayState::RowDamage, "DAMAGE TAKEN:"}, {CPlayState::RowDeaths, "DEATHS:"},
            {CPlayState::RowCombo, "MAX COMBO:"},     {CPlayState::RowFinal, "FINAL SCORE:"},
        };
        for (const auto& [row, label] : rows) {
            EXPECT_EQ(label, play->GetLabelText(row)->GetText());
            EXPECT_TRUE(Shows(play->GetLabelText(row))) << label;
        }
        EXPECT_EQ(std::to_string(c.points), play->GetValueText(CPlayState::RowScore)->GetText());
        EXPECT_EQ(std::to_string(c.damage), play->GetValueText(CPlayState::RowDamage)->GetText());
        EXPECT_EQ(std::to_string(c.deaths), play->GetValueText(CPlayState::RowDeaths)->GetText());
        EXPECT_EQ(std::to_string(c.combo), play->GetValueText(CPlayState::RowCombo)->GetText());
        EXPECT_EQ(c.damagePoints, play->GetPointsText(CPlayState::RowDamage)->GetText());
        EXPECT_EQ(c.deathPoints, play->GetPointsText(CPlayState::RowDeaths)->GetText());
        EXPECT_EQ(c.comboPoints, play->GetPointsText(CPlayState::RowCombo)->GetText());
        EXPECT_EQ(c.finalScore, play->GetValueText(CPlayState::RowFinal)->GetText());
        // The rows add up to the final score, and that is the score the player keeps.
        long sum = std::stol(play->GetValueText(CPlayState::RowScore)->GetText());
        for (int row : {CPlayState::RowDamage, CPlayState::RowDeaths, CPlayState::RowCombo})
            sum += std::stol(play->GetPointsText(row)->GetText());
        EXPECT_EQ(std::to_string(std::max(0l, sum)), play->GetValueText(CPlayState::RowFinal)->GetText());
        // FinalScore, read straight from the player's statistics, must agree with the screen.
        EXPECT_EQ(long(CPlayState::FinalScore(player)), std::max(0l, sum));

        // Return once every row shows, then a frame, ends the score screen and sets off 15 flying
        // texts.
        TapKeys({win::VK_RETURN});
        Frame();
        EXPECT_EQ("ended", play->GetSubStateName());
        ASSERT_EQ(15u, CPlayState::GetFlyingTexts().size());
        const float valueX = play->GetValueText(CPlayState::RowScore)->GetX();
        const float labelX = play->GetLabelText(CPlayState::RowScore)->GetX();
        Frame();
        // A frame later the values have moved left and the labels right by 2 x kFrame each, a
        // speed of 2 viewport widths a second.
        EXPECT_NEAR(valueX - 2.0f * kFrame, play->GetValueText(CPlayState::RowScore)->GetX(), 1e-4f);
        EXPECT_NEAR(labelX + 2.0f * kFrame, play->GetLabelText(CPlayState::RowScore)->GetX(), 1e-4f);

        // Up to 90 frames for the next state to be pushed over the play state.
        for (int i = 0; i < 90 && GameManager().GetStateCount() == 1; ++i)
            Frame();
        ASSERT_EQ(2u, GameManager().GetStateCount());
        Vesk::IGameState* next = GameManager().GetCurrentState();
        // Only a final score above the lowest score kept leads to the name entry, which gets the
        // score and the level name.
        if (c.highscore) {
            const auto* input = dynamic_cast<Game::CHighscoreInputState*>(next);
            ASSERT_NE(nullptr, input);
            EXPECT_EQ(std::to_string(input->GetScore()), c.finalScore);
            EXPECT_EQ("tiny", input->GetLevelName());
        } else {
            const auto* transit = dynamic_cast<Game::CTransitInState*>(next);
            ASSERT_NE(nullptr, transit);
            EXPECT_EQ("TransitInState", transit->GetName());
            ASSERT_NE(nullptr, transit->GetNextState());
            EXPECT_EQ(typeid(Game::CMenuState), typeid(*transit->GetNextState()));
            EXPECT_EQ("MenuState", transit->GetNextState()->GetName());
        }
        // Once the next state is pushed, the play state's sub-state reads "start" again.
        EXPECT_EQ("start", play->GetSubStateName());
        while (GameManager().GetStateCount() > 1) {
            GameManager().PopState();
            Frame();
        }
        GameManager().PopAllStates();
        ExpectNothingLeft();
    }
}

TEST_F(CPlayStateTest, TheScoreRowsStayInsideTheirBandAtEveryWindowSize)
{
    const struct {
        int width, height;
    } sizes[] = {{640, 360}, {800, 600}, {1920, 1080}};
    for (const auto& size : sizes) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(name);
        Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
        // Each case sets the back buffer size and resets the device before the level is played.
        renderer.SetBackBufferSize(size.width, size.height, true);
        ASSERT_TRUE(renderer.ResetDevice());
        // A long fight's rows: the widest points column the levels give, "-21700 pts".
        CPlayState* play = PlayTinyLevel({4000, 700, 6, 40});
        ASSERT_NE(nullptr, play);
        RunUntilSubState(*play, "endgame", 5.0f);
        // At most 900 frames, 15 s, for every score row to show.
        for (int frames = 0; play->GetScorePhase() <= 7 && frames < 900; ++frames)
            Frame();
        ASSERT_GT(play->GetScorePhase(), 7);
        EXPECT_EQ("-21700 pts", play->GetPointsText(CPlayState::RowDamage)->GetText());
        const std::string picture = std::string(THRUMMOCK_ARTIFACT_DIR) + "/CPlayStateTest_scorerows_" + name + ".bmp";
        std::filesystem::create_directories(THRUMMOCK_ARTIFACT_DIR);
        ASSERT_TRUE(renderer.SaveScreenshot(picture));

        // Laid out: every character of every row within the band, and the band within the
        // viewport's width.
        const Vesk::CDisplayObject2D* band = play->GetScreenElements()[play->GetScreenElements().size() - 3];
        ASSERT_EQ("ScoreBackdrop", band->GetName());
        const Vesk::CRect2D& area = band->GetScreenRect();
        std::vector<const Game::CSpriteText*> texts;
        for (int row = CPlayState::RowScore; row <= CPlayState::RowFinal; ++row) {
            texts.push_back(play->GetLabelText(row));
            texts.push_back(play->GetValueText(row));
            if (const Game::CSpriteText* points = play->GetPointsText(row))
                texts.push_back(points);
        }
        for (const Game::CSpriteText* text : texts)
            for (int i = 0; i < int(text->GetText().size()); ++i) {
                const Vesk::CRect2D& at = text->GetCharacter(i)->GetScreenRect();
                EXPECT_TRUE(area.left <= at.left && at.right <= area.right && area.top <= at.top &&
                            at.bottom <= area.bottom)
                    << "\"" << text->GetText() << "\" character " << i << " at " << at.left << ".." << at.right
                    << " of the band's " << area.left << ".." << area.right;
                EXPECT_TRUE(at.left >= 0.0f && at.right <= 1.0f) << text->GetText() << " within the window";
            }

        // Drawn: the red and green points lie within the band's pixels, and the band's dark
        // blue shows right of the column's end, above the rows.
        const Vesk::ViewportRect view = renderer.GetViewportRect();
        // Viewport fractions to window pixels, rounded down, with the viewport's offset added.
        const auto column = [&](float x) { return view.x + int(x * float(view.width)); };
        const auto row = [&](float y) { return view.y + int(y * float(view.height)); };
        const std::vector<uint32_t> pixels = renderer.GetDevice()->ReadPixels(0, 0, size.width, size.height);
        // ReadPixels gives rows one after another, size.width pixels each.
        const auto at = [&](int x, int y) { return pixels[size_t(y) * size_t(size.width) + size_t(x)]; };
        // Takes as points text a strong red (r above 180, g and b below 120) or a strong green (g
        // above 160, r and b below 140).
        const auto points = [](uint32_t argb) {
            const int r = int(argb >> 16 & 0xFF), g = int(argb >> 8 & 0xFF), b = int(argb & 0xFF);
            return (r > 180 && g < 120 && b < 120) || (g > 160 && r < 140 && b < 140);
        };
        int rightmost = -1, outside = 0;
        // The band of rows 0.45 to 0.61 of the viewport's height, scanned across the whole window
        // width.
        for (int y = row(0.45f); y < row(0.61f); ++y)
            for (int x = 0; x < size.width; ++x)
                if (points(at(x, y))) {
                    rightmost = std::max(rightmost, x);
                    outside += x < column(area.left) || x >= column(area.right);
                }
        // Some points pixel must lie right of 0.74 of the viewport, so the column was actually
        // drawn.
        ASSERT_GT(rightmost, column(0.74f)) << "the points column is drawn";
        EXPECT_EQ(0, outside) << "points drawn outside the band";
        // Three pixels right of the last points pixel, kept inside the window, at height 0.33.
        const uint32_t beyond = at(std::min(rightmost + 3, size.width - 1), row(0.33f));
        // The band's slate blue, darker than the sky behind it.
        const int r = int(beyond >> 16 & 0xFF), g = int(beyond >> 8 & 0xFF), b = int(beyond & 0xFF);
        EXPECT_TRUE(b > r + 20 && r < 100 && g < 110) << "the band right of the points column, " << std::hex << beyond;
        // Each size ends with an empty stack for the next size's play.
        Leave();
    }
}

} // namespace
