// The developer sandbox states on the headless game with a copy of the project's assets: what
// each builds on Enter, what its keys do, what it leaves behind on Exit, and that entering again
// adds no light.
#include "../gui/GuiScreenFixture.h"

#include "frame/CGameManager.h"
#include "game/cameras/CSideScrollCamera.h"
#include "game/controllers/CControllerManager.h"
#include "game/controllers/IController.h"
#include "game/entities/CEntity.h"
#include "game/entities/CEntityFactory.h"
#include "game/fx/CParticleEmitter.h"
#include "game/fx/CParticleManager.h"
#include "game/gui/CButton.h"
#include "game/gui/CGuiManager.h"
#include "game/gui/CHighscoreRecord.h"
#include "game/gui/CMeterBar.h"
#include "game/skills/CSkillPocket.h"
#include "game/states/GameStates.h"
#include "game/voxel/CVeskCubeAnimationController.h"
#include "game/voxel/CVeskCubeMesh.h"
#include "game/world/CGameMaster.h"
#include "game/world/CLevelManager.h"
#include "game/world/GameLifetime.h"
#include "math/Random.h"
#include "physics/CPhysicsSystem.h"
#include "physics/CRigidBody.h"
#include "platform/win/VirtualKeys.h"
#include "render/CCameraManager.h"
#include "render/CRenderer.h"
#include "scene/CSceneNodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using Vesk::CGameManager;

// Builds one key message, down or up, so that a test can hold a key over several frames and let it
// go later, which a tap cannot do.
win::Message Key(bool down, uint32_t vk)
{
    win::Message m;
    m.code = down ? win::WM_KEYDOWN : win::WM_KEYUP;
    m.vk = vk;
    return m;
}

// Each test runs the sandbox states on the headless game manager, over the copied assets that the
// fixture's directory holds.
class SandboxStatesTest : public guitest::GuiScreenFixture {
protected:
    void SetUp() override
    {
        GuiScreenFixture::SetUp();
        // The program's own start-up must succeed here, or the test stops before any state is
        // built.
        ASSERT_TRUE(Game::GameManagerTable().Start());
        // A fixed seed makes the states' random choices repeat from run to run, such as the share
        // of cubes that F shatters.
        SeedRandom(3);
    }

    void TearDown() override
    {
        CGameManager& game = CGameManager::GetInstance();
        // States are popped one at a time with a frame after each, so each state's exit runs in a
        // frame before the one below it goes. The last state is then removed by PopAllStates.
        while (game.GetStateCount() > 1) {
            game.PopState();
            Frame();
        }
        game.PopAllStates();
        GuiScreenFixture::TearDown();
    }

    // Pushes the state and runs the frame that enters it.
    template <typename State>
    State* Enter(State* state)
    {
        // The pointer is returned with its own type, so that a test can call that state's getters.
        // The test never deletes the state it pushed.
        CGameManager::GetInstance().PushState(state);
        Frame();
        return state;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    static std::string TopName()
    {
        // An empty stack reads as "(none)", so a failed name check prints something readable
        // instead of reading through null.
        const Vesk::IGameState* top = CGameManager::GetInstance().GetCurrentState();
        return top ? top->GetName() : "(none)";
    }

    static Game::CEntity* Entity(const std::string& name)
    {
        return Game::CEntityFactory::GetInstance().GetEntityByName(name);
    }

    // The renderer's light count, which shows whether a state's Enter adds lights that its Exit
    // leaves behind.
    static int Lights() { return Vesk::CRenderer::GetInstance().GetLightCount(); }
};

TEST_F(SandboxStatesTest, EnteringAgainAddsNoLight)
{
    const struct {
        const char* name;
        std::function<Vesk::IGameState*()> make;
    } states[] = {
        {"cube test", [] { return new Game::CCubeTestState(); }},
        {"side-scrolling", [] { return new Game::CpmarlSandboxState(); }},
        {"physics", [] { return new Game::CPhyState(); }},
        {"free play", [] { return new Game::CUloSandboxState(); }},
    };
    // Each case enters one state, then replaces it with a fresh instance of the same type. The
    // light count must come back to what the first Enter made. PopAllStates at the end leaves an
    // empty stack for the next case.
    for (const auto& s : states) {
        SCOPED_TRACE(s.name);
        Enter(s.make());
        const int lights = Lights();
        EXPECT_GE(lights, 1);
        Frames(3);
        // ChangeState runs the old state's exit and the new one's enter. Three frames later a
        // leftover light would raise the count above `lights`.
        CGameManager::GetInstance().ChangeState(s.make());
        Frames(3);
        EXPECT_EQ(lights, Lights());
        CGameManager::GetInstance().PopAllStates();
    }
}

TEST_F(SandboxStatesTest, CubeTestBuildsItsGridOnceAndItsKeysActOnEveryModel)
{
    auto* cubes = Enter(new Game::CCubeTestState());
    // There are 100 models. The first and last lie 225 apart in both matrix elements checked,
    // which fits a ten-by-ten grid with a step of 25 (-50 + 9 × 25 = 175).
    ASSERT_EQ(100u, cubes->GetObjects().size());
    const auto& first = cubes->GetObjects().front();
    const auto& last = cubes->GetObjects().back();
    EXPECT_EQ("0trans", first.transform->GetName());
    EXPECT_EQ("459geom", last.geom->GetName());
    EXPECT_FLOAT_EQ(-50.0f, first.transform->GetLocalMatrix().m[3]);
    EXPECT_FLOAT_EQ(-75.0f, first.transform->GetLocalMatrix().m[11]);
    EXPECT_FLOAT_EQ(175.0f, last.transform->GetLocalMatrix().m[3]);
    EXPECT_FLOAT_EQ(150.0f, last.transform->GetLocalMatrix().m[11]);
    ASSERT_NE(nullptr, first.controller);

    // Running on neither re-enters nor rebuilds: the same objects, the angle keeps growing and
    // the translation stays under the turn.
    Frames(60);
    // The same address for the front object after 60 frames shows that the object list was neither
    // rebuilt nor moved.
    EXPECT_EQ(&first, &cubes->GetObjects().front());
    EXPECT_EQ(CGameManager::StatusRun, CGameManager::GetInstance().GetStatus());
    // The entering frame plus 60 more make 61 frames, at a sixth per frame: 61/6 ≈ 10.17, checked
    // to within 0.05.
    EXPECT_NEAR(cubes->GetAngle(), 61.0f / 6.0f, 0.05f);
    EXPECT_FLOAT_EQ(175.0f, last.transform->GetLocalMatrix().m[3]);

    // F shatters only some of the 100 models under seed 3. So the count with no unshattered part
    // must lie strictly between 20 and 80.
    TapKeys({'F'});
    int shattered = 0;
    for (const auto& object : cubes->GetObjects())
        shattered += object.controller->GetUnshatteredCount() < 1 ? 1 : 0;
    EXPECT_GT(shattered, 20);
    EXPECT_LT(shattered, 80);
    // R brings every model back to at least one whole piece.
    TapKeys({'R'});
    for (const auto& object : cubes->GetObjects())
        EXPECT_GT(object.controller->GetUnshatteredCount(), 0);

    // After key 1 no model uses a cube mesh.
    TapKeys({'1'});
    for (const auto& object : cubes->GetObjects())
        EXPECT_EQ(nullptr, dynamic_cast<Game::CVeskCubeMesh*>(object.geom->GetMesh()));
    // After F pressed under the other meshes, and then 2, every model has a cube mesh again and
    // none is fully shattered. Five frames then run over the swapped meshes.
    TapKeys({'F', '2'});
    for (const auto& object : cubes->GetObjects()) {
        EXPECT_NE(nullptr, dynamic_cast<Game::CVeskCubeMesh*>(object.geom->GetMesh()));
        EXPECT_GT(object.controller->GetUnshatteredCount(), 0);
    }
    Frames(5);
}

TEST_F(SandboxStatesTest, PhysicsTStartsHiddenAndEachReleaseOfTFlipsTheBoxes)
{
    auto* phy = Enter(new Game::CPhyState());
    for (const char* name : {"player", "box1", "box2", "box3", "box4"})
        ASSERT_NE(nullptr, Entity(name)) << name;
    EXPECT_TRUE(Entity("player")->IsVisible());
    EXPECT_EQ(1, Entity("player")->GetBody()->GetBodyType());
    const auto boxesVisible = [] {
        int shown = 0;
        for (const char* name : Game::CPhyState::kBoxNames)
            shown += Entity(name)->IsVisible() ? 1 : 0;
        return shown;
    };
    // The four boxes start hidden even though the player is shown.
    EXPECT_EQ(0, boxesVisible());

    // Held down for a while, T flips nothing until it is let go.
    Frame({Key(true, 'T')});
    Frames(5);
    EXPECT_EQ(0, boxesVisible());
    Frame({Key(false, 'T')});
    Frame();
    EXPECT_EQ(4, boxesVisible());
    // A second tap, followed by a frame, hides all four boxes again, and the state's own flag
    // agrees.
    TapKeys({'T'});
    Frame();
    EXPECT_EQ(0, boxesVisible());
    EXPECT_FALSE(phy->AreBoxesVisible());
}

TEST_F(SandboxStatesTest, PhysicsIAndLHeldTogetherPushBox4AlongZOnly)
{
    Enter(new Game::CPhyState());
    // Let the stack settle on the ground first.
    Frames(120);
    Game::CEntity* box4 = Entity("box4");
    ASSERT_NE(nullptr, box4);
    const CVector3D before = box4->GetBody()->GetPosition();
    Frame({Key(true, 'I'), Key(true, 'L')});
    Frames(10);
    const CVector3D after = box4->GetBody()->GetPosition();
    Frame({Key(false, 'I'), Key(false, 'L')});
    EXPECT_GT(after.z - before.z, 1.0f);
    EXPECT_NEAR(after.x, before.x, 0.1f * (after.z - before.z));

    // The pushing decision itself: the first held key of I, K, J, L, only under a small gathered
    // force, grown by exp of its length.
    Game::MyKeyListener keys;
    // With J and K held, K comes before J in the order, so the force is -10000 along z and 0 along
    // x.
    keys.m_JHeld = keys.m_KHeld = true;
    const CVector3D k = Game::CPhyState::PushForce(keys, CVector3D());
    EXPECT_FLOAT_EQ(-10000.0f, k.z);
    EXPECT_FLOAT_EQ(0.0f, k.x);
    keys.m_KHeld = false;
    // J alone, under a gathered force of length 0.5, gives -10000 × e^0.5 ≈ -16487 along x. A
    // gathered force of length 1 gives no push at all.
    EXPECT_NEAR(-10000.0f * std::exp(0.5f), Game::CPhyState::PushForce(keys, CVector3D(0.5f, 0, 0)).x, 1.0f);
    EXPECT_FLOAT_EQ(0.0f, Game::CPhyState::PushForce(keys, CVector3D(0, 1.0f, 0)).Length());
    keys.m_JHeld = false;
    EXPECT_FLOAT_EQ(0.0f, Game::CPhyState::PushForce(keys, CVector3D()).Length());
}

TEST_F(SandboxStatesTest, PhysicsButtonJumpsAwayWhenClicked)
{
    Enter(new Game::CPhyState());
    Game::CButton* button = Game::CGuiManager::GetInstance().FindButton("Btn");
    ASSERT_NE(nullptr, button);
    EXPECT_FLOAT_EQ(0.15f, button->GetPosition().x);
    Frames(2);
    // Clicking at the button's own place, x 0.15, sends the button to (1, 1).
    MoveMouse(0.15f, 0.15f);
    Click();
    EXPECT_FLOAT_EQ(1.0f, button->GetPosition().x);
    EXPECT_FLOAT_EQ(1.0f, button->GetPosition().y);
}

TEST_F(SandboxStatesTest, PhysicsExitTakesItsPicturesButtonAndGroundAway)
{
    auto* phy = Enter(new Game::CPhyState());
    ASSERT_NE(nullptr, Game::CGuiManager::GetInstance().FindButton("Btn"));
    ASSERT_NE(nullptr, phy->GetGround());
    // The body count is taken inside the state, so that the exit must remove at least one body,
    // the ground among them.
    const size_t bodies = Vesk::CPhysicsSystem::GetInstance().GetBodies().size();
    Frames(2);
    CGameManager::GetInstance().PopAllStates();
    EXPECT_EQ(nullptr, Game::CGuiManager::GetInstance().FindButton("Btn"));
    EXPECT_EQ(nullptr, Entity("box4"));
    EXPECT_LT(Vesk::CPhysicsSystem::GetInstance().GetBodies().size(), bodies);
}

TEST_F(SandboxStatesTest, FreePlayPlacesTheArenaWithTheBossAsleep)
{
    auto* ulo = Enter(new Game::CUloSandboxState());
    EXPECT_EQ("uloSandboxArena", ulo->GetName());
    Game::CEntity* player = Entity("player");
    ASSERT_NE(nullptr, player);
    const CVector3D at = player->GetPosition();

    int bosses = 0, kobolds = 0;
    for (Game::CEntity* enemy : Game::CEntityFactory::GetInstance().FindByName("enemy")) {
        // An enemy with no mesh gets an empty name and so counts as neither boss nor kobold.
        const std::string mesh = enemy->GetGeomNode()->GetMesh() ? enemy->GetGeomNode()->GetMesh()->GetName() : "";
        if (mesh == "halfwoodboss") {
            ++bosses;
            ASSERT_NE(nullptr, enemy->GetController());
            // The boss starts asleep, with its controller disabled, at x 850. The boss trigger is
            // checked at x 750, a hundred before it.
            EXPECT_FALSE(enemy->GetController()->m_Enabled);
            EXPECT_NEAR(850.0f, enemy->GetPosition().x, 0.5f);
            EXPECT_NEAR(30.0f, enemy->GetPosition().z, 0.5f);
        } else if (mesh == "koboldminion_v3") {
            ++kobolds;
            // Every kobold stands more than 150 past the player along x.
            EXPECT_GT(enemy->GetPosition().x, at.x + 150.0f);
        }
    }
    EXPECT_EQ(1, bosses);
    EXPECT_EQ(4, kobolds);
    EXPECT_EQ(2u, Game::CEntityFactory::GetInstance().FindByName("potion").size());
    EXPECT_EQ(3u, Game::CEntityFactory::GetInstance().FindByName("crate").size());
    ASSERT_NE(nullptr, ulo->GetBossTrigger());
    EXPECT_NEAR(750.0f, ulo->GetBossTrigger()->GetPosition().x, 0.5f);

    // "start" holds 1.5 s, then the play runs; the boss does not act meanwhile.
    EXPECT_EQ("start", ulo->GetSubStateName());
    const Game::CGameMaster& master = Game::CGameMaster::GetInstance();
    // Menu music is either playing already or queued as the next track.
    EXPECT_TRUE(master.GetCurrentTrackName() == "menubgm" || master.GetNextTrackName() == "menubgm");
    // One hundred frames pass the start's hold, after which both the sub-state and the game
    // master's phase are running.
    Frames(100);
    EXPECT_EQ("running", ulo->GetSubStateName());
    EXPECT_EQ(Game::PHASE_RUNNING, Game::CGameMaster::GetInstance().GetPhase());
}

TEST_F(SandboxStatesTest, FreePlayPausesWithEscapeEvenDuringItsStart)
{
    auto* ulo = Enter(new Game::CUloSandboxState());
    // One frame after entering, the state must still be in "start", so Escape is tested during the
    // hold.
    Frame();
    ASSERT_EQ("start", ulo->GetSubStateName());
    // Escape pushes the pause on top of the sandbox rather than replacing it, which makes two
    // states on the stack.
    Frame({Key(true, win::VK_ESCAPE)});
    Frame({Key(false, win::VK_ESCAPE)});
    EXPECT_EQ("CPauseState", TopName());
    EXPECT_EQ(2u, CGameManager::GetInstance().GetStateCount());
}

TEST_F(SandboxStatesTest, FreePlayEndsInTheMenuOnceTheLevelIsCompleteAndLeavesNoWaypoints)
{
    auto* ulo = Enter(new Game::CUloSandboxState());
    Frames(100);
    ASSERT_EQ("running", ulo->GetSubStateName());
    auto* side = dynamic_cast<Game::CSideScrollCamera*>(Vesk::CCameraManager::GetInstance().GetCamera("sidescrolling"));
    ASSERT_NE(nullptr, side);
    // A waypoint is set on purpose, so that the later check proves the exit clears it.
    side->SetWaypoints({Entity("player")});

    // Marking the level complete moves the state to "endgame" within two frames and shows its last
    // screen element.
    Game::CGameMaster::GetInstance().SetPhase(Game::PHASE_LEVEL_COMPLETE);
    Frames(2);
    EXPECT_EQ("endgame", ulo->GetSubStateName());
    EXPECT_TRUE(ulo->GetScreenElements().back()->IsVisible());
    // 1.5 s of the last element, then the state gives way to the menu.
    for (int i = 0; i < 120 && TopName() == "uloSandboxArena"; ++i)
        Frame();
    EXPECT_EQ("MenuState", TopName());
    EXPECT_TRUE(side->GetWaypoints().empty());
    // With the menu on top, the player entity is gone along with the waypoints.
    EXPECT_EQ(nullptr, Entity("player"));
}

TEST_F(SandboxStatesTest, EffectsSandboxKeysActOnItsEmittersMeterAndPocket)
{
    const size_t emitters = Game::CParticleManager::GetInstance().GetEmitters().size();
    auto* plimm = Enter(new Game::CPlimmSandboxState());
    // Entering adds exactly six emitters. The exit at the end must bring the count back to what it
    // was before.
    ASSERT_EQ(emitters + 6, Game::CParticleManager::GetInstance().GetEmitters().size());
    using P = Game::CPlimmSandboxState;
    EXPECT_EQ(9000u, plimm->GetEmitter(P::Portal)->GetParticles().size());
    EXPECT_TRUE(plimm->GetEmitter(P::Burn)->IsLooping());
    EXPECT_FALSE(plimm->GetEmitter(P::BurnOnce)->IsLooping());
    ASSERT_NE(nullptr, Game::CGuiManager::GetInstance().FindElement(0, "SkillPocket"));
    Frames(3);
    // Looping emitters start on their own; the one-off fire waits for P.
    EXPECT_GT(plimm->GetEmitter(P::Portal)->GetDrawnCount(), 0u);
    // After three frames the looping portal has drawn particles, while the one-off fire has drawn
    // none.
    EXPECT_EQ(0u, plimm->GetEmitter(P::BurnOnce)->GetDrawnCount());

    Game::CMeterBar* meter = plimm->GetMeterBar();
    ASSERT_NE(nullptr, meter);
    const uint32_t value = meter->GetValue();
    TapKeys({'Y'});
    EXPECT_EQ(value + 10, meter->GetValue());
    TapKeys({'U'});
    TapKeys({'U'});
    // Y raises the meter by 10 and each U lowers it by 10, so two U presses leave it 10 below the
    // start.
    EXPECT_EQ(value - 10, meter->GetValue());
    TapKeys({'I'});
    EXPECT_TRUE(meter->IsBlinking());
    TapKeys({'I'});
    EXPECT_FALSE(meter->IsBlinking());

    const std::string front = plimm->GetSkillPocket()->GetFrontIcon()->GetName();
    // T changes which icon is at the front of the skill pocket.
    TapKeys({'T'});
    EXPECT_NE(front, plimm->GetSkillPocket()->GetFrontIcon()->GetName());

    // P puts the portal at x 0 and fires the one-off burn. Space starts the red emitter.
    TapKeys({'P'});
    EXPECT_FLOAT_EQ(0.0f, plimm->GetEmitter(P::Portal)->GetPosition().x);
    EXPECT_GT(plimm->GetEmitter(P::BurnOnce)->GetDrawnCount(), 0u);
    TapKeys({win::VK_SPACE});
    EXPECT_GT(plimm->GetEmitter(P::Red)->GetDrawnCount(), 0u);

    CGameManager::GetInstance().PopAllStates();
    EXPECT_EQ(emitters, Game::CParticleManager::GetInstance().GetEmitters().size());
    EXPECT_EQ(nullptr, Game::CGuiManager::GetInstance().FindElement(0, "SkillPocket"));
}

TEST_F(SandboxStatesTest, HighscoreSandboxOpensTheEntryOnAScratchTable)
{
    Game::CHighscoreRecord& table = Game::CHighscoreRecord::GetInstance();
    Enter(new Game::CRessaSandboxState());
    Frame();
    // One frame after entering, the sandbox has put the highscore entry on top, with a score of 0
    // and an empty level name.
    auto* entry = dynamic_cast<Game::CHighscoreInputState*>(CGameManager::GetInstance().GetCurrentState());
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(0u, entry->GetScore());
    EXPECT_EQ("", entry->GetLevelName());
    EXPECT_EQ(Game::CRessaSandboxState::kScratchPath, table.GetPath());

    // What the entry saves goes to the scratch file, never to the player's table.
    table.AddRecord("", "AAA", 0);
    ASSERT_TRUE(table.Save());
    EXPECT_TRUE(testsupport::FileExists(m_Dir.File("assets/highscore_sandbox.dat")));
    EXPECT_FALSE(testsupport::FileExists(m_Dir.File("assets/highscore.dat")));

    // Popping the entry, running a frame and then clearing the stack sets the table back to its
    // normal path.
    CGameManager::GetInstance().PopState();
    Frame();
    CGameManager::GetInstance().PopAllStates();
    EXPECT_EQ(Game::CHighscoreRecord::kPath, table.GetPath());
}

} // namespace
