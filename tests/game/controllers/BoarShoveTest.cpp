// A charging boar whose headbutt cannot hurt the player (he is under the guard a stun leaves)
// meets a standing player's body from several angles and at several speeds: the run ends on the
// body and moves him no further than a shove.
#include "EnemyTestSupport.h"

#include "game/controllers/CBoarController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Game::CBoarController;

class BoarShoveTest : public enemytest::EnemyFixture {
protected:
    void SetUp() override
    {
        EnemyFixture::SetUp();
        SettleIn();
    }
};

TEST_F(BoarShoveTest, AChargingBoarsBodyMovesAStandingPlayerNoFurtherThanAShove)
{
    const struct {
        float across; // the player's offset across the boar's run
        float speed;  // the boar's speed factor, which its charge multiplies
    } rows[] = {
        {0.0f, 1.0f}, {1.5f, 1.0f}, {3.0f, 1.0f}, {-3.5f, 1.0f}, {0.0f, 2.0f}, {2.5f, 2.0f}, {0.0f, 0.5f}, {3.0f, 0.5f},
    };
    // How far a body's contact may move him: bodies that meet part a little as they settle.
    constexpr float kShove = 2.5f;
    const CVector3D spot(0.0f, 4.0f, 0.0f);
    for (const auto& row : rows) {
        SCOPED_TRACE("across " + std::to_string(row.across) + ", speed factor " + std::to_string(row.speed));
        PlacePlayer(spot);
        m_Player->m_Health = m_Player->m_MaxHealth;
        const Game::EntitySetting prefab =
            Game::CGamePrefabSettings::GetInstance().GetEntitySetting(Game::GENERIC_CHARACTER, "boar");
        // Far enough off to charge, running along +x past the player at the row's offset.
        Game::CCharacter* boar = Enemy("boar", CVector3D(spot.x - 50.0f, 0.5f * prefab.m_DimY, spot.z + row.across),
                                       CVector3D(1.0f, 0.0f, 0.0f));
        ASSERT_NE(nullptr, boar);
        boar->m_MaxHealth = boar->m_Health = 10000;
        auto* controller = ControllerOf<CBoarController>(boar);
        ASSERT_NE(nullptr, controller);
        const int health = m_Player->m_Health;
        float farthest = 0.0f;
        bool ran = false;
        for (int frame = 0; frame < int(8.0f / kDt); ++frame) {
            // The guard a stun leaves: no attack touches him, so only bodies move him.
            m_Player->m_StunGuard = true;
            boar->m_SpeedFactor = controller->IsChargeStarted() ? boar->m_SpeedFactor : row.speed;
            Frame();
            ran = ran || controller->IsChargeStarted();
            const CVector3D d = m_Player->GetPosition() - spot;
            farthest = std::max(farthest, std::hypot(d.x, d.z));
        }
        EXPECT_TRUE(ran) << "the boar never charged";
        EXPECT_EQ(health, m_Player->m_Health) << "the player was hit";
        EXPECT_LE(farthest, kShove) << "the boar's body moved the player " << farthest;
        m_Player->m_StunGuard = false;
        Factory().DestroyEntity(boar);
        Factory().ProcessPendingDestroys();
        Run(1.0f);
    }
}

} // namespace
