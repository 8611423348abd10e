// Level 3's boss in the real play state: a player taken into its hall while a wave is under way
// does not wake it (nor lock the camera); once the last wave is beaten the hall wakes it, and the
// level counts as cleared only when it has fallen too. The waves' enemies are struck down by the
// test so that the run does not hang on a fight.
#include "PlayFixture.h"

#include "game/cameras/CSideScrollCamera.h"
#include "game/entities/CGameTrigger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

    // Frames until the condition holds, at most kBound; whether it held.
    bool StepUntil(const std::function<bool()>& condition)
    {
        for (int f = 0; f < kBound && !condition(); ++f)
            Step();
        return condition();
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

} // namespace
