/*
 * Builds the skeleton's state machine and animations and runs its fake death and wind-up attack.
 * The fake death state sits outside the "alivestate" group, so one transition out of any alive
 * state leads into it, and another leads back once its timer passes the fake death length.
 * ShouldDie and ShouldFakeDeath split a health of 0 on MayFakeDeath, so at most one of them holds.
 * Entering the fake death makes the owner invulnerable and takes it out of its groups, and leaving
 * it restores part of its health and its alive state.
 */
#include "game/controllers/CUndeadController.h"

#include "game/controllers/CControllerManager.h"
#include "game/entities/CCharacter.h"

#include <utility>
#include <vector>

namespace Game {

void CUndeadController::Attach(const ControllerSetting& setting)
{
    // Reset before the common attach, so a reused controller gets its fake death again.
    m_FakeDeathsUsed = 0;
    m_FakeDeathTimer = 0.0f;
    CEnemyController::Attach(setting);
}

void CUndeadController::BuildBehaviour()
{
    using C = CUndeadController;
    AddBehaviourState("fakedeathstate", On<C>(&C::FakeDeathEnter), On<C>(&C::FakeDeathUpdate), On<C>(&C::FakeDeathExit),
                      "");
    AddBehaviourState("alive_wander", On<C>(&C::WanderEnter), On<C>(&C::WanderUpdate), On<C>(&C::WanderExit),
                      "alivestate");
    AddBehaviourState("alive_seek", On<C>(&C::SeekEnter), On<C>(&C::SeekUpdate), nullptr, "alivestate");
    AddBehaviourState("alive_attack", On<C>(&C::MeleeAttackEnter), On<C>(&C::WindUpAttackUpdate),
                      On<C>(&C::MeleeAttackExit), "alivestate");

    AddBehaviourTransition("alivestate", "fakedeathstate", When<C>(&C::ShouldFakeDeath));
    AddBehaviourTransition("fakedeathstate", "alivestate", When<C>(&C::IsFakeDeathOver));
    AddBehaviourTransition("alive_wander", "alive_seek", When<C>(&C::HasTargetSet));
    AddBehaviourTransition("alive_seek", "alive_attack", When<C>(&C::IsTargetInReach));
    // Seek and attack both fall back to wandering when nobody is found.
    AddBehaviourTransition("alive_seek", "alive_wander", When<C>(&C::FindsNobody));
    AddBehaviourTransition("alive_attack", "alive_seek", When<C>(&C::IsTargetOutOfReach));
    AddBehaviourTransition("alive_attack", "alive_wander", When<C>(&C::FindsNobody));
}

void CUndeadController::BuildAnimations()
{
    SetHoldAnimation("HIT");
    AddAnimation("IDLE", "IDLE", 0);
    AddAnimation("WALK", "WALK", 0);
    AddAnimation("SPIN", "SPIN", 0);
    AddAnimation("FAKEDEATH", "FAKEDEATH", 1, false);
    AddAnimation("HIT", "HITTED", 0);
    AddAnimation("ATTACKDELAY", "ATTACKDELAY", 1);
    AddAnimation("ATTACKSTRIKE", "ATTACKSTRIKE", 1);
    AddAnimation("DIE", "DEATH", 1, false);
}

void CUndeadController::Update(float dt)
{
    static const std::vector<std::pair<int, const char*>> kParts = {{7, "rib1"}};
    // Parts are shed before the machines run each frame.
    ShedParts(kParts);
    CEnemyController::Update(dt);
}

void CUndeadController::OnHit(const int& damage)
{
    (void)damage;
    // Zeroing the timer makes the wind-up start over from the hit.
    m_AttackCountdown = 0.0f;
}

void CUndeadController::OnFlockLaunch() { RequestAnimation("ATTACKSTRIKE"); }

bool CUndeadController::IsFakeDead() const { return GetStateName(0) == "fakedeathstate"; }

// Death and fake death.

bool CUndeadController::HasNoHealthLeft() const
{
    const CCharacter* owner = GetOwner();
    // A character that is suspended or still has queued moves is not treated as out of health
    // until those end.
    return owner && owner->m_Health <= 0 && !owner->m_Suspend && owner->GetMoveQueue().IsEmpty();
}

bool CUndeadController::MayFakeDeath() const
{
    const CCharacter* owner = GetOwner();
    // Below the kill plane no fake death is allowed, so a skeleton that fell off the level dies at
    // once.
    return m_FakeDeathsUsed < kFakeDeathsAllowed && owner && owner->GetPosition().y >= CCharacter::kKillPlaneY;
}

void CUndeadController::AliveUpdate(float dt)
{
    // While a fake death remains, the base alive update is skipped; a health of 0 then leads to
    // the fake death transition.
    if (!MayFakeDeath())
        CEnemyController::AliveUpdate(dt);
}

bool CUndeadController::ShouldDie() { return !MayFakeDeath() && HasNoHealthLeft(); }

bool CUndeadController::ShouldFakeDeath() { return MayFakeDeath() && HasNoHealthLeft(); }

void CUndeadController::FakeDeathEnter()
{
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    owner->m_Invulnerable = true;
    owner->m_Attacking = false;
    // Lying still: out of the groups that would steer it or launch its attacks.
    LeaveGroup(CControllerManager::kCollisionAvoidanceName);
    LeaveGroup(CControllerManager::kAttackFlockName);
    ForceAnimation("FAKEDEATH");
    ++m_FakeDeathsUsed;
    m_FakeDeathTimer = 0.0f;
}

void CUndeadController::FakeDeathUpdate(float dt)
{
    m_FakeDeathTimer += dt;
    if (CCharacter* owner = GetOwner())
        owner->StopMoving();
}

void CUndeadController::FakeDeathExit()
{
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    owner->m_Invulnerable = false;
    // The share is truncated: a maximum health of 25 gives 12.5, so the skeleton stands up with
    // 12.
    owner->m_Health = static_cast<int>(static_cast<float>(owner->m_MaxHealth) * kRiseHealthShare);
    owner->SetLifeState(LIFE_ALIVE);
}

// The wind-up attack: the timer counts up; past the cooldown the attack is due.

void CUndeadController::WindUpAttackUpdate(float dt)
{
    CCharacter* owner = GetOwner();
    if (!owner || owner->m_Suspend)
        return;
    FaceTarget();
    m_AttackCountdown += dt;
    const float due = m_AttackCooldown;
    // With a cooldown of 2 s, a skeleton still in the strike animation raises its sword while the
    // timer is between 1.5 s and 2 s.
    if (GetAnimationState() == "ATTACKSTRIKE" && kRaiseShare * due < m_AttackCountdown && m_AttackCountdown < due)
        RequestAnimation("ATTACKDELAY");
    // Past the cooldown, a living target starts the blow and restarts the timer; a dead one is
    // dropped and no attack is made.
    if (GetTarget() && m_AttackCountdown > due) {
        const CCharacter* target = GetTargetCharacter();
        if (target && IsAlive(*target)) {
            owner->m_Attacking = true;
            m_AttackCountdown = 0.0f;
            return;
        }
        ClearTarget();
    }
    owner->m_Attacking = false;
}

} // namespace Game
