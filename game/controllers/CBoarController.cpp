/*
 * Carries out the boar's behaviour on top of the common enemy controller. BuildBehaviour wires the
 * wander, seek, charge, attack and flee states to the predicates defined here. The charge state
 * runs in three phases: wind-up, run and recovery. m_ChargeStarted and m_ChargeFinished are shared
 * by the charge state and by the landing and stun callbacks, which end a run only while it is
 * under way. Each run frame calls MoveTo first and then trims the owner's velocity in
 * MeetBodiesAhead, so the trim works on the velocity of that frame.
 */
#include "game/controllers/CBoarController.h"

#include "game/base/CGameServices.h"
#include "game/base/IGameMaster.h"
#include "game/combat/CAttackPool.h"
#include "game/controllers/BoxDetour.h"
#include "game/controllers/CControllerManager.h"
#include "game/entities/CCharacter.h"
#include "game/entities/CEntityFactory.h"
#include "physics/CRigidBody.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Game {

void CBoarController::BuildBehaviour()
{
    using C = CBoarController;
    AddBehaviourState("alive_wander", On<C>(&C::WanderEnter), On<C>(&C::WanderUpdate), On<C>(&C::WanderExit),
                      "alivestate");
    AddBehaviourState("alive_seek", On<C>(&C::BoarSeekEnter), On<C>(&C::BoarSeekUpdate), On<C>(&C::BoarSeekExit),
                      "alivestate");
    AddBehaviourState("alive_attack", On<C>(&C::MeleeAttackEnter), On<C>(&C::MeleeAttackUpdate),
                      On<C>(&C::MeleeAttackExit), "alivestate");
    AddBehaviourState("alive_charge", On<C>(&C::ChargeEnter), On<C>(&C::ChargeUpdate), On<C>(&C::ChargeExit),
                      "alivestate");
    AddBehaviourState("alive_flee", On<C>(&C::FleeEnter), On<C>(&C::FleeUpdate), nullptr, "alivestate");

    State* wander = m_Behaviour->FindState("alive_wander");
    // Index 0 returned by PickSeekOrCharge selects alive_seek, 1 selects alive_charge, and
    // kNoTransition keeps the boar wandering.
    wander->AddSelectorTransition({m_Behaviour->FindState("alive_seek"), m_Behaviour->FindState("alive_charge")},
                                  Pick<C>(&C::PickSeekOrCharge));
    AddBehaviourTransition("alive_seek", "alive_charge", When<C>(&C::IsTargetInClearReach));
    AddBehaviourTransition("alive_seek", "alive_wander", When<C>(&C::FindsNobody));
    // IsSeekPeriodOver zeroes m_SeekTime whenever the period has passed, even if the run then
    // proves blocked, so a blocked boar waits another full period before trying again.
    AddBehaviourTransition("alive_seek", "alive_charge", When<C>(&C::IsSeekPeriodOver));
    AddBehaviourTransition("alive_charge", "alive_seek", When<C>(&C::IsRecovered));
    // The melee attack and the flight are entered only by a change of state by name.
    AddBehaviourTransition("alive_attack", "alive_seek", When<C>(&C::IsTargetOutOfReach));
    AddBehaviourTransition("alive_attack", "alive_wander", When<C>(&C::FindsNobody));
    AddBehaviourTransition("alive_attack", "alive_flee", When<C>(&C::ShouldFlee));
    AddBehaviourTransition("alive_flee", "alive_wander", When<C>(&C::IsFlightOver));
}

void CBoarController::BuildAnimations()
{
    AddAnimation("IDLE", "IDLE", 0);
    AddAnimation("WALK", "WALK", 0);
    AddAnimation("STUN", "STUN", 1);
    AddAnimation("PREPARECHARGE", "PREPARECHARGE", 0);
    AddAnimation("CHARGE", "CHARGE", 0);
}

void CBoarController::Attach(const ControllerSetting& setting)
{
    CEnemyController::Attach(setting);
    // Reset on every attach so a reused controller starts with no run, seek or recovery in
    // progress.
    m_SeekTime = 0.0f;
    m_ChargeTime = 0.0f;
    m_RecoveryTime = 0.0f;
    m_ChargeStarted = false;
    m_ChargeFinished = false;
    if (CCharacter* owner = GetOwner())
        owner->m_CoinCount = kCoinCount;
}

void CBoarController::Update(float dt)
{
    // Thresholds descend, so the tusks go first, at 60, and flab3 goes last, at 15.
    ShedParts({{60, "tusks"}, {45, "flab1"}, {30, "flab2"}, {15, "flab3"}});
    CEnemyController::Update(dt);
}

void CBoarController::OnHit(const int& damage)
{
    (void)damage;
    m_AttackCountdown = m_AttackCooldown;
}

void CBoarController::OnAttackLanded(CCharacter* target, const int& damage)
{
    (void)target;
    (void)damage;
    CCharacter* owner = GetOwner();
    // A dt of 0 ends the run without adding to the recovery time. The flags make a landing during
    // the wind-up or the recovery do nothing.
    if (owner && m_ChargeStarted && !m_ChargeFinished)
        FinishRun(*owner, 0.0f);
}

void CBoarController::OnStunned(float seconds)
{
    (void)seconds;
    CCharacter* owner = GetOwner();
    if (owner && m_ChargeStarted && !m_ChargeFinished)
        FinishRun(*owner, 0.0f);
}

int CBoarController::PickSeekOrCharge()
{
    const CCharacter* target = GetTargetCharacter();
    float distanceSquared = 0.0f;
    // No transition without a living entity target whose distance can be measured.
    if (m_TargetKind != TARGET_ENTITY || !target || target->m_Health < 1 || !GetTargetDistanceSquared(distanceSquared))
        return State::kNoTransition;
    // With a detection radius of 20 and a field-of-view length of 80: a target 10 away (100 < 400)
    // is sought, one 50 away is charged if the run is clear, and one 90 away leaves the boar
    // wandering.
    if (distanceSquared < m_DetectionRadius * m_DetectionRadius)
        return 0;
    if (distanceSquared >= m_FovLength * m_FovLength)
        return State::kNoTransition;
    if (IsRunClear())
        return 1;
    // A wave's boar walks round what blocks its run; another waits for a clear one.
    return HoldsWaveTarget() ? 0 : State::kNoTransition;
}

bool CBoarController::IsRunClear() const
{
    const CCharacter* owner = GetOwner();
    CVector3D point;
    if (!owner || !GetTargetPoint(point))
        return false;
    CAABB box;
    owner->GetBoundingBox(box);
    // The run has to get no further than to touch the target, which may stand against a body.
    float reach = 0.5f * std::max(box.max.x - box.min.x, box.max.z - box.min.z);
    if (const CCharacter* target = GetTargetCharacter()) {
        CAABB targetBox;
        target->GetBoundingBox(targetBox);
        reach += 0.5f * std::max(targetBox.max.x - targetBox.min.x, targetBox.max.z - targetBox.min.z);
    }
    const CVector3D from = owner->GetPosition();
    CVector3D way(point.x - from.x, 0.0f, point.z - from.z);
    const float length = way.Length();
    // A target already within reach checks the boar's own spot, which also avoids dividing by a
    // zero length.
    if (length > reach)
        point = from + way * ((length - reach) / length);
    else
        point = from;
    return BoxDetour::IsWayClear(box, point);
}

// Seek.

void CBoarController::BoarSeekEnter()
{
    SeekEnter();
    m_SeekTime = 0.0f;
}

void CBoarController::BoarSeekUpdate(float dt)
{
    const CCharacter* owner = GetOwner();
    // Seek time grows only while the boar is neither stunned nor suspended, so a stun does not
    // bring the next charge closer.
    if (owner && !(owner->m_StunTimer > 0.0f) && !owner->m_Suspend)
        m_SeekTime += dt;
    SeekUpdate(dt);
}

void CBoarController::BoarSeekExit() { m_SeekTime = 0.0f; }

bool CBoarController::IsTargetInClearReach() { return IsTargetInReach() && IsRunClear(); }

bool CBoarController::IsSeekPeriodOver()
{
    const CCharacter* target = GetTargetCharacter();
    if (!target || target->m_Health < 1 || !(m_SeekTime > kSeekPeriod))
        return false;
    m_SeekTime = 0.0f;
    float distanceSquared = 0.0f;
    return GetTargetDistanceSquared(distanceSquared) && distanceSquared >= m_DetectionRadius * m_DetectionRadius &&
           distanceSquared < m_FovLength * m_FovLength && IsRunClear();
}

// Charge.

void CBoarController::ChargeEnter()
{
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    LeaveGroup(CControllerManager::kCollisionAvoidanceName);
    // The boar stands while it winds up.
    owner->StopMoving();
    m_ChargeTime = 0.0f;
    // Restored in ChargeExit. A factor that is not positive is neither boosted nor restored.
    m_SavedSpeedFactor = owner->m_SpeedFactor;
    m_ChargeStarted = false;
    m_ChargeFinished = false;
    CGameServices::GetInstance().GameMaster().PlaySound("boar_grunt");
    RequestAnimation("PREPARECHARGE");
    m_RecoveryTime = 0.0f;
}

void CBoarController::ChargeUpdate(float dt)
{
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    m_ChargeTime += dt;
    // The boar turns to the target throughout the wind-up, because StartRun takes the run's
    // direction from the facing at its end.
    if (m_ChargeTime < kPrepareTime) {
        FaceTarget();
        return;
    }
    // Once the run is over, only the recovery clock advances, until IsRecovered sends the boar
    // back to seek.
    if (m_ChargeFinished) {
        m_RecoveryTime += dt;
        return;
    }
    if (!m_ChargeStarted)
        StartRun(*owner);
    if (m_SavedSpeedFactor > 0.0f)
        owner->m_SpeedFactor = m_SavedSpeedFactor * kChargeSpeedFactor;
    const bool arrived = owner->MoveTo(m_ChargePoint, true);
    // m_ChargeTime counts from entering the charge, so with a 2-second wind-up the run itself gets
    // at most 2 seconds.
    if (arrived || m_ChargeTime > 2.0f * kPrepareTime || TouchesCharacter(*owner))
        FinishRun(*owner, dt);
    else
        MeetBodiesAhead(*owner, dt);
}

void CBoarController::MeetBodiesAhead(CCharacter& owner, float dt)
{
    CVector3D velocity;
    owner.GetLinearVelocity(velocity);
    const float speed = std::hypot(velocity.x, velocity.z);
    // Returning on zero speed or zero dt keeps the divisions below from dividing by zero.
    if (!(speed > 0.0f) || !(dt > 0.0f))
        return;
    const float ux = velocity.x / speed, uz = velocity.z / speed;
    if (!owner.GetBody())
        return;
    // The bodies' boxes as they lie in the world, turned with their facings.
    const CAABB box = owner.GetBody()->GetAABB();
    const CVector3D size = box.max - box.min;
    float allowed = speed * dt;
    for (const CEntity* other : CEntityFactory::GetInstance().FindByType(GENERIC_CHARACTER)) {
        // The fallen answer no contacts and stop nothing.
        if (other == &owner || !other->GetBody() || other->m_LifeState != LIFE_ALIVE)
            continue;
        const CAABB otherBox = other->GetBody()->GetAABB();
        const CVector3D otherSize = otherBox.max - otherBox.min;
        // d is the offset between the two boxes' centres.
        const CVector3D d = (otherBox.min + otherBox.max - box.min - box.max) * 0.5f;
        // The two boxes' half extents summed along the run and across it.
        const float alongReach =
            0.5f * (std::fabs(ux) * (size.x + otherSize.x) + std::fabs(uz) * (size.z + otherSize.z));
        const float acrossReach =
            0.5f * (std::fabs(uz) * (size.x + otherSize.x) + std::fabs(ux) * (size.z + otherSize.z));
        // ahead is d projected onto the run direction. The cross term below measures how far d
        // lies to the side of it.
        const float ahead = d.x * ux + d.z * uz;
        // Bodies behind the boar, bodies clear of it sideways, and bodies above or below it do not
        // limit the run.
        if (ahead <= 0.0f || std::fabs(d.z * ux - d.x * uz) >= acrossReach ||
            std::fabs(d.y) >= 0.5f * (size.y + otherSize.y))
            continue;
        // Example: running along +x, a boar 10 wide and a body 6 wide give an alongReach of 8. A
        // body 20 ahead leaves a gap of 12, so at speed 40 with dt 0.5 the allowed 20 drops to 12
        // and the x velocity becomes 24.
        allowed = std::min(allowed, std::max(0.0f, ahead - alongReach));
    }
    // Only ever lowers the horizontal speed, keeping the direction and the vertical velocity.
    if (allowed < speed * dt)
        owner.SetLinearVelocity(CVector3D(ux * allowed / dt, velocity.y, uz * allowed / dt));
}

bool CBoarController::TouchesCharacter(const CCharacter& owner)
{
    const Vesk::CRigidBody* body = owner.GetBody();
    if (!body)
        return false;
    const std::vector<Vesk::CRigidBody*>& touching = body->GetContactInfo().m_TouchingBodies;
    if (touching.empty())
        return false;
    // Bodies carry owners of several kinds, so the characters' bodies are looked for among them.
    for (const CEntity* character : CEntityFactory::GetInstance().FindByType(GENERIC_CHARACTER))
        if (character != &owner && character->GetBody() &&
            std::find(touching.begin(), touching.end(), character->GetBody()) != touching.end())
            return true;
    return false;
}

void CBoarController::StartRun(CCharacter& owner)
{
    const CVector3D facing = owner.GetDirection();
    // The vertical part of the facing is dropped so the run stays on the ground plane.
    const CVector3D ahead = CVector3D(facing.x, 0.0f, facing.z).GetNormalized();
    m_ChargePoint = owner.GetPosition() + ahead * kChargeDistance;
    m_ChargeStarted = true;
    RequestAnimation("CHARGE");
    owner.m_Charging = true;
    // Spawned once per run, because m_ChargeStarted keeps StartRun from running again until the
    // next ChargeEnter.
    CAttackPool::GetInstance().SpawnAttack(&owner, kHeadbuttAttack);
}

void CBoarController::FinishRun(CCharacter& owner, float dt)
{
    m_ChargeFinished = true;
    owner.m_Charging = false;
    // A run cut short by the time limit (blocked on the way) must not slide on.
    owner.StopMoving();
    RequestAnimation("IDLE");
    // Callers outside ChargeUpdate pass 0. ChargeUpdate passes the frame's dt so the finishing
    // frame counts toward recovery.
    m_RecoveryTime += dt;
}

void CBoarController::ChargeExit()
{
    // m_ChargeFinished is left as it is; ChargeEnter clears both flags before the next run.
    m_ChargeStarted = false;
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    owner->m_Charging = false;
    if (m_SavedSpeedFactor > 0.0f)
        owner->m_SpeedFactor = m_SavedSpeedFactor;
}

// Example: with kRecoveryPeriod at 2, the boar returns to seek on the first frame its recovery
// exceeds 2 seconds.
bool CBoarController::IsRecovered() { return m_ChargeFinished && m_RecoveryTime > kRecoveryPeriod; }

} // namespace Game
