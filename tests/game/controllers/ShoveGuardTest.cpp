// The player's shove guard: a body that pressed on the player during one of his swings, which do
// not set his motion themselves, leaves him no motion of its own, so he stops where the contact
// ended instead of sliding on.
#include "PlayerTestSupport.h"

#include "game/moves/CMoveQueue.h"
#include "physics/CPhysicsSystem.h"
#include "physics/CRigidBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class ShoveGuardTest : public playertest::PlayerFixture {};

TEST_F(ShoveGuardTest, APlayerHeldByAMoveStopsWhereAPushEnds)
{
    const struct {
        const char* what;
        int move;
    } rows[] = {
        {"the first swing", Game::CMoveQueue::MOVE_SWING_ONE},
        {"the second swing", Game::CMoveQueue::MOVE_SWING_TWO},
        {"the third swing", Game::CMoveQueue::MOVE_SWING_THREE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const CVector3D spot(0.0f, 4.0f, 0.0f);
        m_Player->SetPosition(spot);
        m_Player->StopMoving();
        Run(0.5f);
        m_Player->GetMoveQueue().PushMove(m_Player, row.move, 1.0f, nullptr);
        Frame();
        // A body pressing on him in a physics step: it moves him and leaves him 60 units a second
        // across the floor.
        CVector3D velocity;
        m_Player->GetLinearVelocity(velocity);
        m_Player->SetLinearVelocity(CVector3D(60.0f, velocity.y, 0.0f));
        Vesk::CPhysicsSystem::GetInstance().StepSimulation(kDt, 1, kDt);
        const float pushed = m_Player->GetBody()->GetPosition().x - spot.x;
        Run(0.5f);
        const float slid = m_Player->GetBody()->GetPosition().x - spot.x - pushed;
        EXPECT_GT(pushed, 0.5f) << "the push did not move him";
        EXPECT_LT(std::fabs(slid), 0.5f) << "pushed " << pushed << ", he slid on " << slid;
        m_Player->GetMoveQueue().Cancel();
    }
}

} // namespace
