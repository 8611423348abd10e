/*
 * Drives a ghost on top of the common enemy controller with two behaviour states under the alive
 * state, wandering and a volley, plus overrides of the common hooks for dodging, death and the
 * death clip. A volley picks a target and draws a shot count. Each attack cooldown restarts the
 * burst emitter in its first half and spawns a fireball when it runs out. Leaving the volley turns
 * the ghost away, which rules out idle turns from then on, and a hit opens a dodge window that
 * AliveUpdate counts down.
 */
#include "game/controllers/CApparationController.h"

#include "game/combat/CAttackPool.h"
#include "game/entities/CCharacter.h"
#include "game/fx/CParticleEmitter.h"
#include "game/fx/CParticleManager.h"
#include "math/GameMath.h"
#include "math/Random.h"

#include <cmath>
#include <limits>

namespace Game {

CApparationController::CApparationController()
{
    // A ghost does not keep to a home area: every walking turn heads in a new random direction.
    m_WanderRadius = std::numeric_limits<float>::infinity();
}

void CApparationController::Attach(const ControllerSetting& setting)
{
    // Whatever a previous attachment left is cleared before the common attach runs. m_IdleTurn is
    // set after that attach, so the value written here is the one kept.
    m_Emitter.reset();
    m_TurnedAway = false;
    m_ShotsFired = 0;
    m_VolleySize = 0;
    m_BurstStarted = false;
    m_DodgeTime = 0.0f;
    m_DodgeLength = 0.0f;
    CEnemyController::Attach(setting);
    m_IdleTurn = true;

    m_Emitter = MakeRegisteredEmitter(kBurstEffect, kBurstParticles, kBurstMode);
}

void CApparationController::Detach()
{
    CEnemyController::Detach();
    m_Emitter.reset();
}

void CApparationController::Update(float dt)
{
    CCharacter* owner = GetOwner();
    if (owner && IsBehaviourFrozen(*owner))
        owner->StopMoving();
    CEnemyController::Update(dt);
}

void CApparationController::OnHit(const int& damage)
{
    (void)damage;
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    // The damage itself is ignored. Each hit restarts the window from zero, so a ghost hit again 4
    // s into a 5 s dodge dodges for another full 5 s.
    owner->m_Dodging = true;
    m_DodgeTime = 0.0f;
    m_DodgeLength = kDodgeLength;
}

void CApparationController::BuildBehaviour()
{
    using C = CApparationController;
    AddBehaviourState("alive_wander", On<C>(&C::WanderEnter), On<C>(&C::WanderStep), On<C>(&C::WanderExit),
                      "alivestate");
    AddBehaviourState("alive_attack", On<C>(&C::VolleyEnter), On<C>(&C::VolleyUpdate), nullptr, "alivestate");

    AddBehaviourTransition("alive_wander", "alive_attack", When<C>(&C::SeesTargetInReach));
    AddBehaviourTransition("alive_attack", "alive_wander", When<C>(&C::VolleyIsOver));
}

void CApparationController::BuildAnimations()
{
    AddAnimation("IDLE", "IDLE", 0);
    AddAnimation("WALK", "MOVING", 0);
    AddAnimation("STUN", "STUN", 0);
    AddAnimation("DEATH", "DEATH", 1, false);
}

bool CApparationController::ChooseIdleTurn() { return !m_TurnedAway && CEnemyController::ChooseIdleTurn(); }

bool CApparationController::ReachesTarget(const CCharacter& target) const
{
    const CCharacter* owner = GetOwner();
    return owner &&
           DistanceSquared(target.GetPosition(), owner->GetPosition()) <= owner->m_AttackRadius * owner->m_AttackRadius;
}

bool CApparationController::SeesTargetInReach()
{
    if (!RefreshTargets())
        return false;
    // Without a wave target, any target the scan found counts. A ghost sent at someone attacks
    // only once that one is within the attack radius.
    const CCharacter* sent = GetWaveTarget();
    return !sent || ReachesTarget(*sent);
}

// The common states.

void CApparationController::AliveUpdate(float dt)
{
    CEnemyController::AliveUpdate(dt);
    CCharacter* owner = GetOwner();
    if (!owner || !owner->m_Dodging)
        return;
    // With a 5 s length, the dodge ends on the first frame past 5 s and the timer goes back to
    // zero.
    m_DodgeTime += dt;
    if (m_DodgeTime > m_DodgeLength) {
        m_DodgeTime = 0.0f;
        owner->m_Dodging = false;
    }
}

bool CApparationController::ShouldDie()
{
    const CCharacter* owner = GetOwner();
    return owner && owner->m_Health < 1;
}

void CApparationController::DyingEnter()
{
    ForceAnimation("DEATH");
    StopContacts();
}

// Checking the clip name keeps a finished idle or walk clip from ending the death before the death
// clip has started.
bool CApparationController::IsDyingDone() { return GetAnimationState() == "DEATH" && IsAnimationFinished(); }

// The volley.

void CApparationController::VolleyEnter()
{
    SetTarget(ChooseTarget());
    CCharacter* owner = GetOwner();
    if (!owner || !GetTarget())
        return;
    owner->StopMoving();
    RequestAnimation("IDLE");
    m_ShotsFired = 0;
    // For a non-negative draw this gives 1 to kMaxVolley shots: a draw of 7 gives 7 % 3 + 1 = 2.
    m_VolleySize = Random15() % kMaxVolley + 1;
    if (m_Emitter)
        m_Emitter->SetPosition(owner->GetPosition() +
                               CVector3D(0.0f, kBurstHeight - owner->GetDimensions().y * 0.5f, 0.0f));
    m_AttackCountdown = m_AttackCooldown;
}

void CApparationController::VolleyUpdate(float dt)
{
    CCharacter* owner = GetOwner();
    if (!owner || !GetTarget())
        return;
    FaceTarget();
    // The burst restarts once per cooldown, on the first frame while more than half of it remains.
    // With a 2 s cooldown it starts while the countdown is above 1 s, and the flag holds it off
    // until a shot clears it.
    if (m_AttackCountdown > m_AttackCooldown * 0.5f && !m_BurstStarted) {
        if (m_Emitter)
            m_Emitter->Restart();
        m_BurstStarted = true;
    }
    if (!CountDown(&m_AttackCountdown, dt))
        return;
    const CCharacter* target = GetTargetCharacter();
    // A lost or dead target is cleared, and with no target VolleyIsOver returns true on its next
    // check.
    if (!target || !IsAlive(*target)) {
        ClearTarget();
        return;
    }
    CAttackPool::GetInstance().SpawnAttack(owner, kFireball);
    ++m_ShotsFired;
    m_AttackCountdown = m_AttackCooldown;
    m_BurstStarted = false;
}

bool CApparationController::VolleyIsOver()
{
    // This is checked as a transition condition, so the turn away happens as a side effect of the
    // check that ends the volley. A volley that found no target ends on its first check.
    if (GetTarget() && SeesTargetInReach() && m_ShotsFired < m_VolleySize)
        return false;
    TurnAway();
    return true;
}

void CApparationController::TurnAway()
{
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    // The facing is rotated by a random angle and then reversed. Setting m_TurnedAway makes
    // ChooseIdleTurn false until the next Attach.
    const float angle = RandomRange(-kTurnAwayAngle, kTurnAwayAngle);
    owner->SetDirection(-RotatedAboutUp(owner->GetDirection(), angle));
    m_IdleTurn = false;
    m_TurnedAway = true;
}

} // namespace Game
