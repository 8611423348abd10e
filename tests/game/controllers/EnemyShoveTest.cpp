// Enemies of every kind that walk up to a standing player, alone or several in a file one behind
// another, from several sides: their bodies meet his and stop there, so that no contact moves him
// further than a shove while no attack touches him (he is under the guard a stun leaves).
#include "EnemyTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class EnemyShoveTest : public enemytest::EnemyFixture {
protected:
    void SetUp() override
    {
        EnemyFixture::SetUp();
        SettleIn();
    }
};

TEST_F(EnemyShoveTest, EnemiesWalkingUpToAStandingPlayerMoveHimNoFurtherThanAShove)
{
    const struct {
        const char* kind;
        int file;    // how many walk up one behind another
        float angle; // the side they come from, in degrees about the player
    } rows[] = {
        {"koboldminion", 1, 0.0f}, {"koboldminion", 4, 30.0f}, {"koboldminion", 4, 180.0f},
        {"skeleton", 3, 90.0f},    {"skeleton", 1, 225.0f},    {"slime", 3, 0.0f},
        {"golem", 1, 0.0f},        {"golem", 2, 135.0f},       {"koboldminion", 3, 270.0f},
    };
    // How far bodies' contacts may move him: bodies that meet part a little as they settle.
    constexpr float kShove = 2.5f;
    const CVector3D spot(0.0f, 4.0f, 0.0f);
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.kind) + " x" + std::to_string(row.file) + " from " + std::to_string(row.angle));
        PlacePlayer(spot);
        m_Player->m_Health = m_Player->m_MaxHealth;
        const Game::EntitySetting prefab =
            Game::CGamePrefabSettings::GetInstance().GetEntitySetting(Game::GENERIC_CHARACTER, row.kind);
        const float radians = row.angle * 3.14159265f / 180.0f;
        const CVector3D from(std::cos(radians), 0.0f, std::sin(radians));
        std::vector<Game::CCharacter*> enemies;
        for (int i = 0; i < row.file; ++i) {
            const float distance = 30.0f + float(i) * (prefab.m_DimX + 2.0f);
            Game::CCharacter* enemy =
                Enemy(row.kind, spot + from * distance + CVector3D(0.0f, 0.5f * prefab.m_DimY, 0.0f), from * -1.0f);
            ASSERT_NE(nullptr, enemy);
            enemy->m_MaxHealth = enemy->m_Health = 10000;
            enemies.push_back(enemy);
        }
        const int health = m_Player->m_Health;
        float farthest = 0.0f, nearest = 1e9f;
        for (int frame = 0; frame < int(8.0f / kDt); ++frame) {
            m_Player->m_StunGuard = true;
            Frame();
            const CVector3D d = m_Player->GetPosition() - spot;
            farthest = std::max(farthest, std::hypot(d.x, d.z));
            for (const Game::CCharacter* enemy : enemies) {
                const CVector3D e = enemy->GetPosition() - m_Player->GetPosition();
                nearest = std::min(nearest, std::hypot(e.x, e.z));
            }
        }
        EXPECT_LT(nearest, prefab.m_DimX + 4.0f) << "none came up to the player";
        EXPECT_EQ(health, m_Player->m_Health) << "the player was hit";
        EXPECT_LE(farthest, kShove) << "their bodies moved the player " << farthest;
        m_Player->m_StunGuard = false;
        for (Game::CCharacter* enemy : enemies)
            Factory().DestroyEntity(enemy);
        Factory().ProcessPendingDestroys();
        Run(1.0f);
    }
}

} // namespace
