// Every enemy kind, on the shipped prefabs and attacks, hurts a player who stands still where the
// enemy stops to attack: at its attack radius, whether the enemy starts there or walks up from
// farther off; and its blow moves that player no further than the blow's knock-back.
#include "EnemyTestSupport.h"

#include "game/combat/CAttackPool.h"
#include "game/combat/HitResolution.h"
#include "game/controllers/CApparationController.h"
#include "game/controllers/CBoarController.h"
#include "game/controllers/CGenericAttackFlockController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class EnemyStrikeTest : public enemytest::EnemyFixture {
protected:
    EnemyStrikeTest() { m_Models.push_back("fireball"); }

    void SetUp() override
    {
        EnemyFixture::SetUp();
        SettleIn();
    }
};

TEST_F(EnemyStrikeTest, AStillPlayerAtTheAttackRadiusOfEachKindIsHurt)
{
    const char* const kinds[] = {"koboldminion", "slime", "skeleton", "golem", "boar", "ghost"};
    // Extra distance between the attack radius and where the enemy starts.
    const float approaches[] = {0.0f, 12.0f};
    const CVector3D spot(0.0f, 4.0f, 0.0f);
    for (const char* kind : kinds) {
        const Game::EntitySetting prefab =
            Game::CGamePrefabSettings::GetInstance().GetEntitySetting(Game::GENERIC_CHARACTER, kind);
        for (const float approach : approaches) {
            SCOPED_TRACE(std::string(kind) + " from " + std::to_string(prefab.m_AttackRadius + approach));
            PlacePlayer(spot);
            m_Player->m_Health = m_Player->m_MaxHealth;
            Game::CCharacter* enemy =
                Enemy(kind, CVector3D(spot.x + prefab.m_AttackRadius + approach, 0.5f * prefab.m_DimY, spot.z));
            ASSERT_NE(nullptr, enemy);
            enemy->m_MaxHealth = enemy->m_Health = 10000;
            const bool hurt = RunUntil([&] { return m_Player->m_Health < m_Player->m_MaxHealth; }, 10.0f);
            const float distance = (enemy->GetPosition() - m_Player->GetPosition()).Length();
            EXPECT_TRUE(hurt) << "the enemy stands " << distance << " from the player";
            Factory().DestroyEntity(enemy);
            Factory().ProcessPendingDestroys();
            // The player's stun and its guard after a hit wear off before the next enemy comes.
            Run(3.0f);
        }
    }
}

// A hit moves a player who stands still once, by the knock-back its attack's data gives, whatever
// the attack's box or its user's body does afterwards: a charging boar runs through and stops, it
// does not carry the player along.
TEST_F(EnemyStrikeTest, AStillPlayerIsMovedNoFurtherThanTheKnockBackOfTheBlow)
{
    const struct {
        const char* kind;
        const char* attack;
        float from; // where the enemy starts, beyond its attack radius
    } rows[] = {
        {"boar", Game::CBoarController::kHeadbuttAttack, 12.0f},
        {"koboldminion", Game::CGenericAttackFlockController::AttackFor(Game::MINION), 2.0f},
        {"skeleton", Game::CGenericAttackFlockController::AttackFor(Game::UNDEAD), 2.0f},
        {"golem", Game::CGenericAttackFlockController::AttackFor(Game::GOLEM), 2.0f},
        {"ghost", Game::CApparationController::kFireball, 2.0f},
    };
    // Bodies that meet part a little as they settle.
    constexpr float kSlack = 1.0f;
    const CVector3D spot(0.0f, 4.0f, 0.0f);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        const Game::AttackRecord* attack = Game::CAttackPool::GetInstance().FindDefinition(row.attack);
        ASSERT_NE(nullptr, attack);
        const float knockBack = Game::CCharacter::KnockBackDistance(Game::HitResolution::KnockBackForce(*attack),
                                                                    m_Player->m_KnockbackResist);
        PlacePlayer(spot);
        m_Player->m_Health = m_Player->m_MaxHealth;
        const Game::EntitySetting prefab =
            Game::CGamePrefabSettings::GetInstance().GetEntitySetting(Game::GENERIC_CHARACTER, row.kind);
        Game::CCharacter* enemy =
            Enemy(row.kind, CVector3D(spot.x + prefab.m_AttackRadius + row.from, 0.5f * prefab.m_DimY, spot.z));
        ASSERT_NE(nullptr, enemy);
        enemy->m_MaxHealth = enemy->m_Health = 10000;
        float farthest = 0.0f;
        const auto moved = [&] {
            const CVector3D d = m_Player->GetPosition() - spot;
            farthest = std::max(farthest, std::hypot(d.x, d.z));
            return false;
        };
        ASSERT_TRUE(RunUntil([&] { return moved() || m_Player->m_Health < m_Player->m_MaxHealth; }, 10.0f));
        // The blow and whatever follows it: the knock-back, the stun, the rest of the charge.
        RunUntil(moved, 2.0f);
        EXPECT_GT(farthest, 0.0f) << "the blow did not move the player at all";
        EXPECT_LE(farthest, knockBack + kSlack) << "the player was carried beyond its knock-back of " << knockBack;
        Factory().DestroyEntity(enemy);
        Factory().ProcessPendingDestroys();
        Run(3.0f);
    }
}

} // namespace
