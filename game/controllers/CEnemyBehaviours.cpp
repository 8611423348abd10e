// The behaviour blocks the enemy kinds compose: the common alive and death states, facing the
// target, wandering, seeking, the melee attack, flight, groups and shedding model parts.
#include "game/controllers/CEnemyController.h"

#include "game/controllers/CControllerManager.h"
#include "game/entities/CCharacter.h"
#include "game/skills/CGlobalSkillList.h"
#include "math/Angles.h"
#include "math/GameMath.h"
#include "math/Random.h"
#include "physics/CRigidBody.h"

#include <algorithm>
#include <iterator>

namespace Game {

namespace {

// Activation state of a body taken out of the simulation.
constexpr int kSimulationDisabled = 5;

// The vector is flattened to the ground plane before normalising, so a point above or below the
// owner does not shorten the horizontal step.
CVector3D Horizontal(const CVector3D& v) { return CVector3D(v.x, 0.0f, v.z).GetNormalized(); }

} // namespace

// The common states.

void CEnemyController::AliveUpdate(float dt)
{
    (void)dt;
    CCharacter* owner = GetOwner();
    // Health under 1 kills the owner on every alive-state update.
    if (owner && owner->m_Health < 1)
        owner->Die();
}

bool CEnemyController::ShouldDie()
{
    const CCharacter* owner = GetOwner();
    // A suspended owner stays in the alive state even at zero health.
    return owner && owner->m_Health <= 0 && !owner->m_Suspend;
}

bool CEnemyController::IsDyingDone()
{
    const CCharacter* owner = GetOwner();
    // Relies on the life states being ordered, so any state from dying onward counts as done.
    return owner && owner->m_LifeState >= LIFE_DYING;
}

void CEnemyController::DeadEnter()
{
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    // A skill drop is tried at the body's position, moving straight up, before the owner dies and
    // shatters.
    CGlobalSkillList::GetInstance().TryDropSkill(owner->GetPosition(), CVector3D(0.0f, kSkillDropSpeed, 0.0f));
    owner->Die();
    // Disabling the controller makes the manager skip its Update from now on.
    m_Enabled = false;
    owner->ShatterAndDrop();
    StopContacts();
}

void CEnemyController::StopContacts()
{
    CCharacter* owner = GetOwner();
    if (Vesk::CRigidBody* body = owner ? owner->GetBody() : nullptr) {
        // The body no longer answers contacts and leaves the simulation, so the dying or dead
        // owner stops pushing or being pushed.
        body->SetBodyType(Vesk::BODY_NO_CONTACT_RESPONSE);
        body->SetActivationState(kSimulationDisabled);
    }
}

void CEnemyController::DeathAnimationEnter()
{
    // ForceAnimation clears any stun hold, so the death clip plays even while the owner is
    // stunned.
    ForceAnimation("DIE");
    StopContacts();
}

CVector3D CEnemyController::RandomHorizontalDirection()
{
    return CVector3D(RandomRange(-1.0f, 1.0f), 0.0f, RandomRange(-1.0f, 1.0f)).GetNormalized();
}

void CEnemyController::FaceTarget()
{
    CCharacter* owner = GetOwner();
    CVector3D point;
    if (!owner || !GetTargetPoint(point))
        return;
    owner->FaceTowards(point);
}

// Wander.

bool CEnemyController::ChooseIdleTurn()
{
    // Two idle turns never happen in a row; otherwise each case has an even chance, taken from the
    // low bit of the random value.
    if (m_IdleTurn)
        return false;
    return (Random15() & 1) != 0;
}

void CEnemyController::WanderEnter()
{
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    LeaveGroup(CControllerManager::kCollisionAvoidanceName);
    owner->StopMoving();
    owner->m_CurrentSpeed = owner->m_WanderSpeed;
    m_IdleTurn = ChooseIdleTurn();
    if (!m_IdleTurn) {
        // Inside the wander radius of home the owner picks a fresh random direction; outside it,
        // it reverses, turning back toward home. Home then moves to the current position, so each
        // leg is measured from where it starts.
        if (DistanceSquared(owner->GetPosition(), m_HomePosition) < m_WanderRadius * m_WanderRadius) {
            m_WanderDirection = RandomHorizontalDirection();
        } else {
            m_WanderDirection = -m_WanderDirection;
        }
        m_HomePosition = owner->GetPosition();
        RequestAnimation("WALK");
    }
    ClearTarget();
    m_HeadingForSent = false;
    // An enemy sent at a target it cannot see, or cannot reach from here, heads for it.
    CCharacter* sent = GetWaveTarget();
    if (sent) {
        SetTarget(sent);
        // A wave target that is out of sight, or that cannot be reached from here, overrides any
        // idle turn. The owner walks flat toward it, using HeadFor so that stuck checks apply.
        if (!RefreshTargets() || !ReachesTarget(*sent)) {
            m_IdleTurn = false;
            m_WanderDirection = Horizontal(sent->GetPosition() - owner->GetPosition());
            RequestAnimation("WALK");
            m_HeadingForSent = true;
        }
    }
    // The leg lasts a random time between 0 and kWanderTurnTime, scaled by m_IdleTurnFactor when
    // the owner only turns in place.
    m_WanderTimer = RandomRange(0.0f, kWanderTurnTime);
    if (m_IdleTurn) {
        m_WanderTimer *= m_IdleTurnFactor;
        RequestAnimation("IDLE");
    }
}

void CEnemyController::WanderExit() { m_WanderTimer = 0.0f; }

void CEnemyController::WanderStep(float dt)
{
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    // When the timer runs out, the deepest state restarts, which runs WanderEnter again for a new
    // leg.
    if (CountDown(&m_WanderTimer, dt)) {
        m_Behaviour->RestartState(Machine::kDeepest);
        return;
    }
    // An idle turn moves nothing; plain wandering steers straight, with no stuck handling.
    if (m_HeadingForSent)
        HeadFor(*owner, owner->GetPosition() + m_WanderDirection * kWanderStep, dt);
    else if (!m_IdleTurn)
        owner->MoveTo(owner->GetPosition() + m_WanderDirection * kWanderStep, true);
}

void CEnemyController::WanderUpdate(float dt)
{
    WanderStep(dt);
    // A new target is chosen only on frames when RefreshTargets reports true.
    if (RefreshTargets())
        SetTarget(ChooseTarget());
}

// Seek, melee attack and flight.

void CEnemyController::SeekEnter()
{
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    // Only seeking enemies take part in collision avoidance; wander and flee leave the group.
    JoinGroup(CControllerManager::kCollisionAvoidanceName);
    owner->m_CurrentSpeed = owner->m_PursueSpeed;
    RequestAnimation("WALK");
    // Stuck tracking starts fresh from the owner's current position.
    StartHeading(*owner);
}

void CEnemyController::SeekUpdate(float dt)
{
    CCharacter* owner = GetOwner();
    CVector3D point;
    if (!owner || owner->m_StunTimer > 0.0f || owner->m_Suspend || !GetTargetPoint(point))
        return;
    HeadFor(*owner, point, dt, kRunThrough);
}

void CEnemyController::HeadFor(CCharacter& owner, const CVector3D& point, float dt, float runThrough)
{
    const CVector3D& at = owner.GetPosition();
    // The side-step angle cycles with the detour count: count 1 gives 90°, 2 gives -90°, 3 gives
    // 135°, 4 gives -135°, and 5 wraps back to 90°. The count is always at least 1 here, because
    // the timer is only set after an increment.
    if (m_DetourTimer > 0.0f) {
        m_DetourTimer -= dt;
        // Aside one way, then the other, then back and aside when both are shut.
        static const float kDetourAngles[] = {90.0f / kDegreesPerRadian, -90.0f / kDegreesPerRadian,
                                              135.0f / kDegreesPerRadian, -135.0f / kDegreesPerRadian};
        const float angle = kDetourAngles[static_cast<size_t>(m_Detours - 1) % std::size(kDetourAngles)];
        owner.MoveTo(at + RotatedAboutUp(Horizontal(point - at), angle) * kWanderStep, true);
        return;
    }
    m_StuckTimer += dt;
    // Once per kStuckTime the owner's progress since m_StuckFrom is checked. Moving less than
    // kStuckProgress counts as held.
    if (m_StuckTimer >= kStuckTime) {
        const bool held = DistanceSquared(at, m_StuckFrom) < kStuckProgress * kStuckProgress;
        // The first response to being held is to steer round the blocking box; the box detour is
        // only tried when none is active.
        if (held && !m_BoxDetour.IsActive() && BeginBoxDetour(owner, point)) {
            m_Detours = 0;
        } else if (held) {
            // Held on the way round a box too (by a crowd, a wall): the side-step.
            m_BoxDetour.End();
            ++m_Detours;
            // The side-step lasts the time to cover kDetourDistance at the current speed. For
            // example, a distance of 3 at speed 1.5 with factor 1 gives 2 seconds. The minimum
            // speed keeps a stopped owner from getting an endless detour.
            m_DetourTimer = kDetourDistance / std::max(owner.m_CurrentSpeed * owner.m_SpeedFactor, kMinDetourSpeed);
        } else {
            m_Detours = 0;
        }
        // The check window restarts from here whatever the outcome.
        m_StuckFrom = at;
        m_StuckTimer = 0.0f;
    }
    CVector3D corner;
    // While the box detour has a corner, the owner steers for it. Otherwise it aims runThrough
    // past the point, so it does not slow on arrival.
    if (m_BoxDetour.Next(at, point, corner))
        owner.MoveAlong(corner - at, true);
    else
        owner.MoveTo(point + Horizontal(point - at) * runThrough, true);
}

bool CEnemyController::BeginBoxDetour(const CCharacter& owner, const CVector3D& point)
{
    CAABB walker;
    owner.GetBoundingBox(walker);
    const CVector3D way = Horizontal(point - owner.GetPosition());
    const CVector3D& size = owner.GetDimensions();
    // A target straight above or below gives no horizontal way and no detour.
    if (way.Dot(way) == 0.0f || !m_BoxDetour.Begin(walker, std::min(size.x, size.z), way, point))
        return false;
    // m_HeldByBox stays set until StartOver clears it, so GetHoldingBox keeps reporting the box
    // after the detour ends.
    m_HeldByBox = true;
    return true;
}

void CEnemyController::StartHeading(const CCharacter& owner)
{
    m_StuckFrom = owner.GetPosition();
    m_StuckTimer = 0.0f;
    m_DetourTimer = 0.0f;
    m_Detours = 0;
    m_BoxDetour.End();
}

bool CEnemyController::GetHoldingBox(CAABB& out) const
{
    if (!m_HeldByBox)
        return false;
    out = m_BoxDetour.GetBox();
    return true;
}

void CEnemyController::MeleeAttackEnter()
{
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    // The owner is halted only when there is a target to face.
    if (GetTarget())
        owner->StopMoving();
    RequestAnimation("IDLE");
    JoinGroup(CControllerManager::kAttackFlockName);
    // The countdown starts full, so the first blow waits a whole cooldown.
    m_AttackCountdown = m_AttackCooldown;
}

void CEnemyController::MeleeAttackUpdate(float dt)
{
    CCharacter* owner = GetOwner();
    // Attacks wait while queued moves, for example avoidance steps, are still running.
    if (!owner || owner->m_StunTimer > 0.0f || owner->m_Suspend || !owner->GetMoveQueue().IsEmpty())
        return;
    FaceTarget();
    // A due attack waits, wanted, until the attack flock lets it go: a flag lowered again the next
    // frame could fall each time on the update that only opens the flock's next window.
    if (owner->m_Attacking)
        return;
    // When the countdown expires, a live target raises the attack flag and restarts the cooldown;
    // a dead or missing target is dropped instead.
    if (CountDown(&m_AttackCountdown, dt)) {
        const CCharacter* target = GetTargetCharacter();
        if (target && IsAlive(*target)) {
            owner->m_Attacking = true;
            m_AttackCountdown = m_AttackCooldown;
            return;
        }
        ClearTarget();
    }
}

void CEnemyController::MeleeAttackExit()
{
    // Lowering the flag on exit keeps a wanted attack from carrying into another state.
    if (CCharacter* owner = GetOwner())
        owner->m_Attacking = false;
    LeaveGroup(CControllerManager::kAttackFlockName);
}

void CEnemyController::FleeEnter()
{
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    LeaveGroup(CControllerManager::kCollisionAvoidanceName);
    m_FleeTime = 0.0f;
    StartHeading(*owner);
    ChooseFleePoint(*owner);
    RequestAnimation("WALK");
}

void CEnemyController::ChooseFleePoint(const CCharacter& owner)
{
    const CEntity* target = GetTarget();
    CVector3D away = target ? Horizontal(owner.GetPosition() - target->GetPosition()) : CVector3D();
    // With no target, or a target on the same spot, the owner flees opposite to its facing.
    if (away.Dot(away) == 0.0f)
        away = -Horizontal(owner.GetDirection());
    m_FleePoint = owner.GetPosition() + away * kFleeDistance;
    SetTargetPosition(m_FleePoint);
}

void CEnemyController::FleeUpdate(float dt)
{
    m_FleeTime += dt;
    CCharacter* owner = GetOwner();
    if (!owner || owner->m_StunTimer > 0.0f || owner->m_Suspend)
        return;
    // On arrival a new point is chosen, kFleeDistance further from the target, so the flight
    // continues.
    if (DistanceSquared(owner->GetPosition(), m_FleePoint) < CCharacter::kArrivalDistanceSquared)
        ChooseFleePoint(*owner);
    HeadFor(*owner, m_FleePoint, dt);
}

// Groups and parts.

void CEnemyController::JoinGroup(const char* name)
{
    if (CCharacter* owner = GetOwner())
        owner->JoinSharedController(CControllerManager::GetInstance().GetSharedController(name));
}

void CEnemyController::LeaveGroup(const char* name)
{
    if (CCharacter* owner = GetOwner())
        owner->LeaveSharedControllerByName(name);
}

void CEnemyController::ShedParts(const std::vector<std::pair<int, const char*>>& marks)
{
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    // Each mark whose health threshold is above the current health sheds its submesh; the check
    // runs again on every call.
    for (const auto& [health, submesh] : marks)
        if (owner->m_Health < health)
            owner->ShatterSubmesh(submesh);
}

} // namespace Game
