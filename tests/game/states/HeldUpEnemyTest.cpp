// Enemies held up on their way to a player who waits, on level 3's ground (under a name of its
// own, so without waves), at thirty frames a second. An enemy whose straight way runs into a
// fixed body (a spike trap, a row of crates, a pillar) walks round it and reaches the range of its
// attack and attacks within kBound seconds of simulated time; the golem is the widest and slowest
// kind. And the straggler recall never places an enemy inside the camera's view.
#include "PlayFixture.h"

#include "game/controllers/CEnemyController.h"
#include "game/controllers/CGamePrefabSettings.h"
#include "game/world/CStragglerRecall.h"
#include "render/CCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

using Game::CCharacter;

constexpr float kThirty = 1.0f / 30.0f;

class HeldUpFixture : public playtest::PlayFixture {
protected:
    // Level 3 with the extra entities, played without waves, the player standing at `at`.
    void PlayLevel3(const std::string& entities, const CVector3D& at)
    {
        std::string level = testsupport::ReadFile(m_Dir.File("assets/levels/purpleroom.xml"));
        const std::string name = "levelname=\"purpleroom\"";
        level.replace(level.find(name), name.size(), "levelname=\"heldup\"");
        level.insert(level.find("</Level>"), entities);
        testsupport::WriteFile(m_Dir.File("assets/levels/heldup.xml"), level);
        m_Step = kThirty;
        Play("assets/levels/heldup.xml", 3);
        Step();
        ASSERT_NE(nullptr, Player());
        Player()->SetPosition(at);
        Step();
    }

    // An enemy of the prefab standing on the ground at (x, z), sent at the player.
    static Game::EntityHandle MakeEnemy(const char* prefab, float x, float z, const std::string& name)
    {
        Game::EntitySetting setting =
            Game::CGamePrefabSettings::GetInstance().GetEntitySetting(Game::GENERIC_CHARACTER, prefab);
        setting.m_StartPosition = CVector3D(x, kGround + 0.5f * setting.m_DimY, z);
        setting.m_Direction = CVector3D(0.0f, 0.0f, -1.0f);
        const Game::EntityHandle enemy(
            Game::CEntityFactory::GetInstance().CreateEntity(Game::GENERIC_CHARACTER, name, setting));
        if (auto* controller = dynamic_cast<Game::CEnemyController*>(enemy.GetAs<CCharacter>()->GetController()))
            controller->SetWaveTarget(Player());
        return enemy;
    }

    // The top of level 3's floor.
    static constexpr float kGround = 10.0f;
};

// A crate standing on level 3's floor.
std::string Crate(const std::string& name, float x, float z)
{
    return "<entity name=\"" + name + "\" type=\"DESTRUCTIBLE_OBJECT\" entitysettingprefabname=\"crate\" posX=\"" +
           std::to_string(x) + "\" posY=\"13\" posZ=\"" + std::to_string(z) + "\" dirX=\"0\" dirY=\"0\" dirZ=\"-1\"/>";
}

// Six crates side by side across x, 36 wide, centred at (x, z).
std::string CrateRow(float x, float z)
{
    std::string row;
    for (int i = 0; i < 6; ++i)
        row += Crate("rowcrate" + std::to_string(i), x - 15.0f + 6.0f * float(i), z);
    return row;
}

struct HeldUpCase {
    const char* what;
    const char* prefab;
    std::string entities; // added to the level
    CVector3D from;       // where the enemy starts (x, z)
    CVector3D player;     // where the player waits
};

void PrintTo(const HeldUpCase& c, std::ostream* out) { *out << c.what << " " << c.prefab; }

class HeldUpEnemyTest : public HeldUpFixture, public ::testing::WithParamInterface<HeldUpCase> {
protected:
    // The golem walks about 90 units round the body at 9 a second; well within the recall's time.
    static constexpr float kBound = 25.0f;
};

TEST_P(HeldUpEnemyTest, AnEnemyWalksRoundWhatHoldsItAndReachesAWaitingPlayer)
{
    const HeldUpCase& c = GetParam();
    PlayLevel3(c.entities, c.player);
    const Game::EntityHandle enemy = MakeEnemy(c.prefab, c.from.x, c.from.z, "heldup");
    ASSERT_NE(nullptr, enemy.Get());
    float nearest = 0.0f;
    EXPECT_TRUE(RunUntilAttackWithin(
        enemy, kBound, [](const CCharacter& character) { return character.m_AttackRadius; }, nearest))
        << "it came no nearer than " << nearest << " and did not attack within its range in " << kBound << " s";
}

// Level 3's own spike trap at (100, 56) lies on the straight way from wave location 0 at (64, 32)
// to (136, 80); its pillar at (148, 36) between (120, 36) and (180, 36); the crates stand across
// the way from wave location 3 to the front of the crypt.
INSTANTIATE_TEST_SUITE_P(
    Level3, HeldUpEnemyTest,
    ::testing::Values(
        HeldUpCase{"spike_trap", "golem", "", CVector3D(64, 0, 32), CVector3D(136, 14, 80)},
        HeldUpCase{"spike_trap", "koboldminion", "", CVector3D(64, 0, 32), CVector3D(136, 14, 80)},
        HeldUpCase{"spike_trap", "boar", "", CVector3D(64, 0, 32), CVector3D(136, 14, 80)},
        HeldUpCase{"behind_spike_trap", "boar", "", CVector3D(114, 0, 55), CVector3D(95, 14, 55)},
        HeldUpCase{"crate_row", "golem", CrateRow(280, 85), CVector3D(280, 0, 130), CVector3D(280, 14, 40)},
        HeldUpCase{"crate_row", "skeleton", CrateRow(280, 85), CVector3D(280, 0, 130), CVector3D(280, 14, 40)},
        HeldUpCase{"pillar", "golem", "", CVector3D(120, 0, 36), CVector3D(180, 14, 36)},
        HeldUpCase{"pillar", "koboldminion", "", CVector3D(120, 0, 36), CVector3D(180, 14, 36)}),
    [](const ::testing::TestParamInfo<HeldUpCase>& info) {
        return std::string(info.param.what) + "_" + info.param.prefab;
    });

// An enemy held far from the player (pinned where it stands) is brought in again once it has not
// closed in for the recall time, and never inside the camera's view: the player stands by the
// wave location nearest the enemy, which the camera shows, so it comes in at another.
class StragglerRecallViewTest : public HeldUpFixture {};

TEST_F(StragglerRecallViewTest, ARecalledEnemyIsPlacedOutOfTheCamerasView)
{
    PlayLevel3("", CVector3D(64, 14, 60));
    const CVector3D pinned(40.0f, kGround + 3.0f, 150.0f);
    const Game::EntityHandle enemy = MakeEnemy("koboldminion", pinned.x, pinned.z, "straggler");
    ASSERT_NE(nullptr, enemy.Get());
    const auto inView = [](const CAABB& box) {
        const Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera();
        return camera && camera->GetFrustum().Intersects(box);
    };
    bool recalled = false;
    for (int frame = 0; frame * m_Step < 2.0f * Game::CStragglerRecall::kRecallTime && !recalled; ++frame) {
        Player()->m_Invulnerable = true;
        enemy.GetAs<CCharacter>()->SetPosition(pinned);
        Step();
        const auto* character = enemy.GetAs<CCharacter>();
        ASSERT_NE(nullptr, character);
        // Across the ground: it rises out of it as it spawns.
        recalled = std::hypot(character->GetPosition().x - pinned.x, character->GetPosition().z - pinned.z) > 1.0f;
    }
    ASSERT_TRUE(recalled) << "never brought in";
    const auto* character = enemy.GetAs<CCharacter>();
    CAABB box;
    character->GetBoundingBox(box);
    EXPECT_FALSE(inView(box)) << "placed in view at " << character->GetPosition().x << ", "
                              << character->GetPosition().z;
    // What it draws, once its model stands at the new place.
    Step();
    ASSERT_TRUE(character->GetDrawnBounds(box, true));
    EXPECT_FALSE(inView(box)) << "drawn in view at " << character->GetPosition().x << ", "
                              << character->GetPosition().z;
}

} // namespace
