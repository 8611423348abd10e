// Every kind of enemy a wave sends comes to a player who only waits, on the shipped levels: each
// kind, made at every wave location of levels 1 to 3 in turn (far from the player's start),
// reaches the range of its own attack and attacks within a bounded time, at thirty frames a
// second. The wave manager sends it at the player as it sends a wave's enemies; the player cannot
// be hurt, so that the test waits for the enemy and not for a fight. And each kind that walks off
// the level falls to the kill plane and stops counting as an enemy at once.
#include "PlayFixture.h"

#include "game/controllers/CBoarController.h"
#include "game/controllers/CEnemyController.h"
#include "game/controllers/CGamePrefabSettings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Game::CCharacter;

struct WaveKind {
    const char* level; // the shipped level's file name
    const char* prefab;
};

void PrintTo(const WaveKind& kind, std::ostream* out) { *out << kind.level << "_" << kind.prefab; }

class WaveEnemyReachTest : public playtest::PlayFixture, public ::testing::WithParamInterface<WaveKind> {
protected:
    static constexpr float kStep = 1.0f / 30.0f;
    // The golem, the slowest, walks round the tombs of level 3 in about a minute.
    static constexpr float kBound = 120.0f;

    // The range its attack reaches from: the boar's run, the attack radius of the kinds that
    // strike (or shoot) where they stop.
    static float AttackRange(const CCharacter& enemy)
    {
        if (dynamic_cast<const Game::CBoarController*>(enemy.GetController()))
            return Game::CBoarController::kChargeDistance;
        return enemy.m_AttackRadius;
    }
};

TEST_P(WaveEnemyReachTest, EachEnemyAtEachWaveLocationComesToAWaitingPlayerAndAttacks)
{
    const WaveKind& kind = GetParam();
    // The level under a name of its own, so without waves.
    std::string level = testsupport::ReadFile(m_Dir.File(std::string("assets/levels/") + kind.level + ".xml"));
    const std::string name = std::string("levelname=\"") + kind.level + "\"";
    level.replace(level.find(name), name.size(), "levelname=\"reach\"");
    testsupport::WriteFile(m_Dir.File("assets/levels/reach.xml"), level);
    m_Step = kStep;
    Play("assets/levels/reach.xml");
    std::vector<CVector3D> locations;
    for (const Game::CEntity* location : Game::CEntityFactory::GetInstance().FindByType(Game::WAVELOCATION))
        locations.push_back(location->GetPosition());
    ASSERT_GE(locations.size(), 2u);

    // One enemy at a time on each location, the next made before the last goes (a level without
    // enemies would be cleared at once).
    Game::EntitySetting setting =
        Game::CGamePrefabSettings::GetInstance().GetEntitySetting(Game::GENERIC_CHARACTER, kind.prefab);
    Game::EntityHandle last;
    for (size_t i = 0; i < locations.size(); ++i) {
        SCOPED_TRACE(std::string(kind.prefab) + " from wave location " + std::to_string(i));
        setting.m_StartPosition = locations[i] + CVector3D(0.0f, 0.5f * setting.m_DimY, 0.0f);
        setting.m_Direction = CVector3D(0.0f, 0.0f, -1.0f);
        const Game::EntityHandle enemy(Game::CEntityFactory::GetInstance().CreateEntity(
            Game::GENERIC_CHARACTER, "reach" + std::to_string(i), setting));
        ASSERT_NE(nullptr, enemy.Get());
        Game::CEntityFactory::GetInstance().DestroyEntity(last.Get());
        last = enemy;
        float nearest = 0.0f;
        EXPECT_TRUE(RunUntilAttackWithin(enemy, kBound, AttackRange, nearest))
            << "it came no nearer than " << nearest << " and did not attack within its range in " << kBound << " s";
    }
}

// Level 3 under a name of its own (so without waves) with the player at its start.
class FallenEnemyTest : public playtest::PlayFixture {};

TEST_F(FallenEnemyTest, AnEnemyOffTheLevelFallsAndStopsCountingAtOnce)
{
    std::string level = testsupport::ReadFile(m_Dir.File("assets/levels/purpleroom.xml"));
    const std::string name = "levelname=\"purpleroom\"";
    level.replace(level.find(name), name.size(), "levelname=\"fallen\"");
    testsupport::WriteFile(m_Dir.File("assets/levels/fallen.xml"), level);
    m_Step = 1.0f / 30.0f;
    Play("assets/levels/fallen.xml");
    // The rise out of the ground and a fall from there to the kill plane take less.
    constexpr float kBound = 5.0f;
    int made = 0;
    for (const char* prefab : {"koboldminion", "skeleton", "ghost", "golem", "boar"}) {
        SCOPED_TRACE(prefab);
        // Behind the level's back edge, sent at the player: it walks towards the player in the air.
        Game::EntitySetting setting =
            Game::CGamePrefabSettings::GetInstance().GetEntitySetting(Game::GENERIC_CHARACTER, prefab);
        setting.m_StartPosition = CVector3D(200.0f, 20.0f, 175.0f);
        const Game::EntityHandle enemy(Game::CEntityFactory::GetInstance().CreateEntity(
            Game::GENERIC_CHARACTER, "fallen" + std::to_string(made++), setting));
        auto* controller = dynamic_cast<Game::CEnemyController*>(enemy.GetAs<CCharacter>()->GetController());
        ASSERT_NE(nullptr, controller);
        controller->SetWaveTarget(Player());
        int frame = 0;
        for (; frame * m_Step < kBound && Game::CGameMaster::GetInstance().GetRemainingEnemyCount() > 0; ++frame) {
            Player()->m_Invulnerable = true;
            Step();
        }
        const auto* character = enemy.GetAs<CCharacter>();
        EXPECT_EQ(0, Game::CGameMaster::GetInstance().GetRemainingEnemyCount())
            << "still an enemy after " << kBound << " s, at height " << (character ? character->GetPosition().y : 0.0f);
    }
}

const char* const kLevels[] = {"arena2", "emeraldroom", "purpleroom"};
const char* const kKinds[] = {"koboldminion", "skeleton", "ghost", "golem", "boar"};

std::vector<WaveKind> AllWaveKinds()
{
    std::vector<WaveKind> all;
    for (const char* level : kLevels)
        for (const char* prefab : kKinds)
            all.push_back({level, prefab});
    return all;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, WaveEnemyReachTest, ::testing::ValuesIn(AllWaveKinds()),
                         [](const ::testing::TestParamInfo<WaveKind>& info) {
                             return std::string(info.param.level) + "_" + info.param.prefab;
                         });

} // namespace
