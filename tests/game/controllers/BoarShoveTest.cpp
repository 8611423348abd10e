// A charging boar whose headbutt cannot hurt the player (he is under the guard a stun leaves)
// meets a standing player's body from several angles and at several speeds, or is stunned on
// its way: the run ends on the body or where the stun caught it, and moves him no further than a
// shove.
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

// A boar stunned in its run (the player's swing caught it) stops there: its behaviour stands
// still while it is stunned, and the run must not carry it on into the player.
TEST_F(BoarShoveTest, AStunInTheRunStopsTheBoarWhereItCaughtIt)
{
    constexpr float kShove = 2.5f;
    const CVector3D spot(0.0f, 4.0f, 0.0f);
    for (const float stunAt : {40.0f, 20.0f, 12.0f}) {
        SCOPED_TRACE("stunned " + std::to_string(stunAt) + " from the player");
        PlacePlayer(spot);
        const Game::EntitySetting prefab =
            Game::CGamePrefabSettings::GetInstance().GetEntitySetting(Game::GENERIC_CHARACTER, "boar");
        Game::CCharacter* boar =
            Enemy("boar", CVector3D(spot.x - 50.0f, 0.5f * prefab.m_DimY, spot.z), CVector3D(1.0f, 0.0f, 0.0f));
        ASSERT_NE(nullptr, boar);
        boar->m_MaxHealth = boar->m_Health = 10000;
        auto* controller = ControllerOf<CBoarController>(boar);
        ASSERT_NE(nullptr, controller);
        float farthest = 0.0f, caughtAt = 0.0f, beyond = 0.0f;
        bool stunned = false;
        for (int frame = 0; frame < int(8.0f / kDt); ++frame) {
            m_Player->m_StunGuard = true;
            const float gap = spot.x - boar->GetPosition().x;
            if (!stunned && controller->IsChargeStarted() && !controller->IsChargeFinished() && gap <= stunAt) {
                boar->ApplyStun(0.6f);
                stunned = true;
                caughtAt = boar->GetPosition().x;
            }
            Frame();
            if (stunned && boar->m_StunTimer > 0.0f)
                beyond = std::max(beyond, boar->GetPosition().x - caughtAt);
            const CVector3D d = m_Player->GetPosition() - spot;
            farthest = std::max(farthest, std::hypot(d.x, d.z));
        }
        EXPECT_TRUE(stunned) << "the boar never ran near enough";
        // One frame of its run at most (ten times its pursuit speed).
        EXPECT_LE(beyond, 10.0f * boar->m_PursueSpeed * kDt + 0.5f) << "the stunned boar ran on";
        EXPECT_LE(farthest, kShove) << "the boar's body moved the player " << farthest;
        m_Player->m_StunGuard = false;
        Factory().DestroyEntity(boar);
        Factory().ProcessPendingDestroys();
        Run(1.0f);
    }
}

} // namespace
