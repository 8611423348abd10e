// Level 3's boss in the real play state: a player taken into its hall while a wave is under way
// does not wake it (nor lock the camera); once the last wave is beaten the hall wakes it, for a
// player who stood in it all along as for one who walks in, and the level counts as cleared only
// when it has fallen too. A boss without a hall fights at once: while waves remain after its fall
// the level stays in play (the pause opens), and it ends once both are beaten. The waves' enemies
// are struck down by the test so that the run does not hang on a fight.
#include "BossView.h"
#include "PlayFixture.h"

#include "game/cameras/CSideScrollCamera.h"
#include "game/controllers/CBigBossController.h"
#include "game/entities/CGameTrigger.h"
#include "platform/pad/Pad.h"
#include "platform/win/VirtualKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Game::CCharacter;
using playtest::FightBot;

class LevelBossTest : public playtest::PlayFixture {
protected:
    static constexpr int kBound = 90 * 60;

    static CCharacter* Boss()
    {
        return dynamic_cast<CCharacter*>(Game::CEntityFactory::GetInstance().GetEntityByName("boss"));
    }
    static bool BossAwake() { return Boss() && Boss()->GetController() && Boss()->GetController()->m_Enabled; }
    static std::string CameraState()
    {
        const auto* camera =
            dynamic_cast<const Game::CSideScrollCamera*>(Vesk::CCameraManager::GetInstance().GetCurrentCamera());
        return camera ? camera->GetStateName() : std::string();
    }

    static const Game::CEntity* Hall() { return Game::CEntityFactory::GetInstance().GetEntityByName("bossevent"); }
    // Whether the player's body overlaps the hall trigger's box, seen from above.
    static bool InHall()
    {
        const CVector3D d = Player()->GetPosition() - Hall()->GetPosition();
        const CVector3D reach = 0.5f * (Hall()->GetDimensions() + Player()->GetDimensions());
        return std::fabs(d.x) < reach.x && std::fabs(d.z) < reach.z;
    }
    static std::string Top() { return Vesk::CGameManager::GetInstance().GetCurrentState()->GetName(); }

    // Level 3 with a single wave of one kobold.
    void WriteOneShortWave() const
    {
        testsupport::WriteFile(m_Dir.File("assets/scripts/wave/purpleroom.xml"),
                               "<WaveList><wave0><front><minion count=\"1\" interval=\"0.0\"/></front></wave0>"
                               "</WaveList>");
    }

    // Level 3 without the hall, so that its boss fights from the start.
    void RemoveHall() const
    {
        const std::string file = m_Dir.File("assets/levels/purpleroom.xml");
        std::string level = testsupport::ReadFile(file);
        const size_t start = level.rfind('<', level.find("name=\"bossevent\""));
        level.erase(start, level.find("/>", start) + 2 - start);
        testsupport::WriteFile(file, level);
    }

    // Frames until the condition holds, at most kBound; whether it held.
    bool StepUntil(const std::function<bool()>& condition)
    {
        for (int f = 0; f < kBound && !condition(); ++f)
            Step();
        return condition();
    }

    // The frames until the condition holds, stepping at most the bound; -1 when it never did.
    int FramesUntil(const std::function<bool()>& condition, int bound)
    {
        for (int f = 0; f <= bound; ++f) {
            if (condition())
                return f;
            Step();
        }
        return -1;
    }

    // The player stands a second at the spot, then goes back where it came from.
    void Visit(const CVector3D& spot)
    {
        CCharacter* player = Player();
        ASSERT_NE(nullptr, player);
        const CVector3D from = player->GetPosition();
        player->SetPosition(CVector3D(spot.x, from.y, spot.z));
        for (int f = 0; f < 60; ++f)
            Step();
        Player()->SetPosition(from);
        Step();
    }

    // Strikes down every enemy standing until the wave manager has moved past the wave (or every
    // wave is beaten).
    bool BeatWave(int wave)
    {
        return StepUntil([wave] {
            for (CCharacter* enemy : FightBot::LivingEnemies())
                if (enemy != Boss())
                    enemy->m_Health = 0;
            return Waves().GetWaveNumber() - 1 > wave || Waves().AreWavesBeaten();
        });
    }
};

TEST_F(LevelBossTest, TheBossWakesOnlyAfterTheLastWaveAndTheLevelEndsOnlyWithItsFall)
{
    Game::CPlayState* play = Play("", 3);
    ASSERT_NE(nullptr, Player());
    ASSERT_NE(nullptr, Boss());
    const Game::CEntity* hall = Game::CEntityFactory::GetInstance().GetEntityByName("bossevent");
    ASSERT_NE(nullptr, hall);
    // Inside the hall's trigger, clear of the boss's body (where the player stood in the fault).
    const CVector3D spot = hall->GetPosition() + CVector3D(-12.0f, 0.0f, -12.0f);
    const int waves = int(Waves().GetWaveEnemyTotals().size());
    ASSERT_GE(waves, 2);
    for (int wave = 1; wave <= waves; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        ASSERT_TRUE(
            StepUntil([wave] { return Waves().GetWaveNumber() - 1 == wave && !FightBot::LivingEnemies().empty(); }));
        Visit(spot);
        EXPECT_FALSE(BossAwake()) << "woken in the middle of the wave";
        EXPECT_NE("LockCameraState", CameraState());
        EXPECT_EQ("running", play->GetSubStateName());
        ASSERT_TRUE(BeatWave(wave));
    }
    ASSERT_TRUE(Waves().AreWavesBeaten());
    for (int f = 0; f < 120; ++f)
        Step();
    EXPECT_FALSE(BossAwake()) << "woken with nobody in its hall";
    EXPECT_EQ("running", play->GetSubStateName()) << "cleared with the boss still waiting";

    Visit(spot);
    ASSERT_TRUE(BossAwake()) << "the hall does not wake the boss after the last wave";
    EXPECT_EQ("LockCameraState", CameraState());
    for (int f = 0; f < 120; ++f)
        Step();
    EXPECT_EQ("running", play->GetSubStateName()) << "cleared while the boss fights";
    EXPECT_EQ(0, Waves().GetRemainingEnemies()) << "the boss counted among the last wave's enemies";
    Boss()->m_Health = 0;
    EXPECT_TRUE(StepUntil([play] { return play->GetSubStateName() == "endgame"; }));
    EXPECT_TRUE(Waves().AreAllWavesCleared());
}

// Whether the player stands in the hall from before the wave to its end, or walks in after it.
class LevelBossHallTest : public LevelBossTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LevelBossHallTest, AfterTheLastWaveTheHallWakesTheBossForAPlayerInItAsForOneWhoWalksIn)
{
    constexpr int kSecond = 60;
    const bool inside = GetParam();
    WriteOneShortWave();
    Game::CPlayState* play = Play("", 3);
    ASSERT_NE(nullptr, Player());
    ASSERT_NE(nullptr, Boss());
    ASSERT_NE(nullptr, Hall());
    ASSERT_FALSE(InHall()) << "the level starts the player in the hall";
    const CVector3D spot = Hall()->GetPosition() + CVector3D(-12.0f, 0.0f, -12.0f);
    ASSERT_TRUE(StepUntil([play] { return play->GetSubStateName() == "running"; }));
    if (inside)
        Player()->SetPosition(CVector3D(spot.x, Player()->GetPosition().y, spot.z));
    ASSERT_TRUE(StepUntil([] { return Waves().GetWaveNumber() == 2 && !FightBot::LivingEnemies().empty(); }));
    EXPECT_FALSE(BossAwake()) << "woken in the middle of the wave";
    ASSERT_TRUE(BeatWave(1));
    ASSERT_EQ(inside, InHall());

    if (inside) {
        ASSERT_LE(0, FramesUntil(BossAwake, kSecond)) << "the boss sleeps beside a player in its hall";
    } else {
        EXPECT_EQ(-1, FramesUntil(BossAwake, 2 * kSecond)) << "woken with nobody in its hall";
        // Just outside the hall's left side, then in with the right key held.
        const float edge = Hall()->GetPosition().x - 0.5f * Hall()->GetDimensions().x;
        Player()->SetPosition(CVector3D(edge - 6.0f, Player()->GetPosition().y, spot.z));
        EXPECT_EQ(-1, FramesUntil(BossAwake, kSecond));
        win::Message right;
        right.code = win::WM_KEYDOWN;
        right.vk = win::VK_RIGHT;
        Step({right});
        EXPECT_TRUE(StepUntil(BossAwake)) << "walking into the hall does not wake the boss";
        EXPECT_TRUE(InHall());
    }
    EXPECT_EQ("running", play->GetSubStateName());
    Boss()->m_Health = 0;
    EXPECT_TRUE(StepUntil([play] { return play->GetSubStateName() == "endgame"; }));
}

INSTANTIATE_TEST_SUITE_P(Player, LevelBossHallTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "InTheHallThroughout" : "WalkingIn";
});

// Without its hall the boss fights from the start, and the first wave comes only once it has
// fallen: the level stays in play through that wave.
TEST_F(LevelBossTest, ABossThatFallsBeforeTheWavesLeavesTheLevelInPlayUntilTheyAreBeaten)
{
    WriteOneShortWave();
    RemoveHall();
    Game::CPlayState* play = Play("", 3);
    ASSERT_NE(nullptr, Boss());
    ASSERT_EQ(nullptr, Hall());
    ASSERT_TRUE(StepUntil([play] { return play->GetSubStateName() == "running"; }));
    ASSERT_TRUE(BossAwake()) << "a boss without a hall waits for nothing";
    Boss()->m_Health = 0;
    ASSERT_TRUE(StepUntil([] { return Boss()->m_LifeState == Game::LIFE_DEAD; }));
    ASSERT_TRUE(StepUntil([] { return Waves().GetWaveNumber() == 2 && !FightBot::LivingEnemies().empty(); }));
    ASSERT_EQ("running", play->GetSubStateName()) << "cleared with a wave's enemy standing";
    // Each of the pause's keys opens it, and Escape closes it again.
    const std::vector<std::pair<const char*, std::function<void()>>> opens = {
        {"Escape", [this] { TapKeys({win::VK_ESCAPE}); }},
        {"the pad's START", [this] { TapPad(pad::BUTTON_START); }},
        {"the pad's Y", [this] { TapPad(pad::BUTTON_Y); }},
    };
    for (const auto& [name, open] : opens) {
        open();
        EXPECT_EQ("CPauseState", Top()) << name << " does not open the pause";
        if (Top() == "CPauseState")
            TapKeys({win::VK_ESCAPE});
        ASSERT_EQ("CPlayState", Top());
    }
    EXPECT_EQ("running", play->GetSubStateName());
    ASSERT_TRUE(BeatWave(1));
    EXPECT_TRUE(StepUntil([play] { return play->GetSubStateName() == "endgame"; }))
        << "the level goes on after the boss and the wave are beaten";
}

// The boss fought through three of its cycles (each with a leap) by the fight bot, on five seeds:
// on every frame its whole drawn body is in the picture while it stands and at least the lower
// half of it in its leaps, the player's box is wholly in the picture and at least 16 px of 360
// tall, and the view never jumps. Health is kept up on both sides so that the fight runs its
// course; the lock blends in from the view that followed the player within a second. The pictures of a standing boss
// (its first smash) and of the top of its first leap are kept as LevelBossViewTest_seed<N>_standing.bmp and _leap.bmp
// in the build tree's artefacts.
class LevelBossViewTest : public LevelBossTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(LevelBossViewTest, TheBossDrawnBodyAndThePlayerStayInTheSmoothlyMovingPicture)
{
    constexpr float kStep = 1.0f / 30.0f;
    constexpr float kFight = 34.0f;
    const uint32_t seed = GetParam();
    SeedRandom(seed);
    m_Step = kStep;
    Vesk::CGameManager::GetInstance().SetFixedTimeStep(kStep);
    WriteOneShortWave();
    Game::CPlayState* play = Play("", 3);
    ASSERT_NE(nullptr, Player());
    ASSERT_NE(nullptr, Boss());
    ASSERT_TRUE(StepUntil([] { return Waves().GetWaveNumber() == 2 && !FightBot::LivingEnemies().empty(); }));
    // In the hall while the wave is beaten, so that the view has followed the player there.
    const CVector3D spot = Hall()->GetPosition() + CVector3D(-12.0f, 0.0f, -12.0f);
    Player()->SetPosition(CVector3D(spot.x, Player()->GetPosition().y, spot.z));
    ASSERT_TRUE(BeatWave(1));
    ASSERT_TRUE(StepUntil(BossAwake));
    ASSERT_EQ("LockCameraState", CameraState());

    const std::string artefacts = THRUMMOCK_ARTIFACT_DIR;
    std::filesystem::create_directories(artefacts);
    const std::string picture = artefacts + "/LevelBossViewTest_seed" + std::to_string(seed);
    const auto* brain = dynamic_cast<const Game::CBigBossController*>(Boss()->GetController());
    ASSERT_NE(nullptr, brain);
    playtest::BossViewWatch watch(*Boss());
    FightBot bot(true, kStep);
    bool standing = false, leap = false;
    int detecting = 0;
    for (int f = 0; f < int(kFight / kStep) && play->GetSubStateName() == "running"; ++f) {
        CCharacter* player = Player();
        ASSERT_NE(nullptr, player);
        player->m_Health = player->m_MaxHealth;
        Boss()->m_Health = Boss()->m_MaxHealth;
        const std::vector<win::Message> keys = bot.Step(*player);
        const std::string state = brain->GetStateName(1);
        detecting = state == "alive_jumpJumpSmashDetectdetect" ? detecting + 1 : 0;
        // The pictures: the first smash, and a second into the hanging at the leap's top.
        const bool standingNow = !standing && state == "alive_smash" && !watch.Airborne(*Boss());
        const bool leapNow = !leap && detecting == int(1.0f / kStep);
        if (standingNow || leapNow) {
            Frame(keys);
            EXPECT_TRUE(
                Vesk::CRenderer::GetInstance().SaveScreenshot(picture + (standingNow ? "_standing.bmp" : "_leap.bmp")));
            standing = standing || standingNow;
            leap = leap || leapNow;
        } else {
            Step(keys);
        }
        watch.Watch(*Boss(), *Player());
    }
    std::cout << "seed " << seed << ": " << watch.Report() << "\n";
    EXPECT_TRUE(standing) << "the boss never smashed";
    EXPECT_TRUE(leap) << "the boss never hung at the top of its leap";
    EXPECT_EQ(0, watch.BrokenFrames()) << watch.Report();
    EXPECT_LE(watch.BlendFrames(), int(1.0f / kStep)) << watch.Report();
    EXPECT_LT(watch.MostTilt(), 5.0f) << "the boss leant over: " << watch.Report();
}

INSTANTIATE_TEST_SUITE_P(Seeds, LevelBossViewTest, ::testing::Values(1u, 2u, 3u, 4u, 5u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return "seed" + std::to_string(info.param);
                         });

} // namespace
