// The enemy controller's targets: the scan for the player, the choice of a target and the
// conditions on it (reach, flight, safety).
#include "game/controllers/CEnemyController.h"

#include "game/entities/CCharacter.h"
#include "game/entities/CEntityFactory.h"
#include "math/GameMath.h"
#include "math/Random.h"

#include <cfloat>
#include <cmath>

namespace Game {

// Targets.

void CEnemyController::ScanForTargets(std::vector<CEntity*>& nearTargets, std::vector<CEntity*>& seenTargets) const
{
    const CCharacter* owner = GetOwner();
    if (!owner)
        return;
    // Squared distances are compared, so no square root is taken per player. A player exactly at
    // the detection radius is not near and goes on to the sight test.
    const float nearSquared = m_DetectionRadius * m_DetectionRadius;
    const float sightSquared = m_FovLength * m_FovLength;
    const CVector3D facing = owner->GetDirection().GetNormalized();
    for (CEntity* player : CEntityFactory::GetInstance().FindPlayer()) {
        const CVector3D d = player->GetPosition() - owner->GetPosition();
        const float distanceSquared = d.Dot(d);
        // A near player counts in any direction, even behind the owner, and is never also put on
        // the seen list.
        if (distanceSquared < nearSquared) {
            nearTargets.push_back(player);
            continue;
        }
        if (!(distanceSquared < sightSquared))
            continue;
        // The dot product of the two unit vectors is the cosine of the angle between the facing
        // and the player. A negative value means the player is behind, and it is skipped before
        // acos.
        const float c = facing.Dot(d.GetNormalized());
        if (c < 0.0f)
            continue;
        // Rounding can push c slightly above 1, where acos has no value, so that case counts as
        // straight ahead. For example, c = 0.5 gives 60 degrees, which is seen only when the half
        // angle is above 60.
        const float angle = c >= 1.0f ? 0.0f : std::acos(c) * kDegreesPerRadian;
        if (m_HalfFovDegrees > angle)
            seenTargets.push_back(player);
    }
}

bool CEnemyController::RefreshTargets()
{
    // The scan fills fresh locals, and the members are then refilled with handles, so the next
    // ChooseTarget works from this scan alone.
    std::vector<CEntity*> nearTargets;
    std::vector<CEntity*> seenTargets;
    ScanForTargets(nearTargets, seenTargets);
    m_NearTargets.clear();
    m_SeenTargets.clear();
    for (const CEntity* target : nearTargets)
        m_NearTargets.emplace_back(target);
    for (const CEntity* target : seenTargets)
        m_SeenTargets.emplace_back(target);
    return !nearTargets.empty() || !seenTargets.empty();
}

CCharacter* CEnemyController::ChooseTarget()
{
    // Handles that no longer resolve to a character are skipped, so a scanned player that has gone
    // is never chosen.
    std::vector<CCharacter*> nearTargets;
    for (const EntityHandle& handle : m_NearTargets)
        if (auto* character = handle.GetAs<CCharacter>())
            nearTargets.push_back(character);
    if (!nearTargets.empty())
        return nearTargets[static_cast<size_t>(Random15()) % nearTargets.size()];

    const CCharacter* owner = GetOwner();
    if (!owner)
        return nullptr;
    CCharacter* best = nullptr;
    // Starting at FLT_MAX means the first resolvable seen target always wins. The strict
    // comparison below keeps the earlier of two equally distant targets.
    float bestDistance = FLT_MAX;
    for (const EntityHandle& handle : m_SeenTargets) {
        auto* character = handle.GetAs<CCharacter>();
        if (!character)
            continue;
        const float distance = DistanceSquared(character->GetPosition(), owner->GetPosition());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = character;
        }
    }
    return best;
}

void CEnemyController::SetWaveTarget(CEntity* target)
{
    // A null target changes neither the sent target nor the current one.
    if (!target)
        return;
    m_WaveTarget = EntityHandle(target);
    SetTarget(target);
}

CCharacter* CEnemyController::GetWaveTarget() const
{
    CCharacter* target = m_WaveTarget.GetAs<CCharacter>();
    // A sent target that is dying or dead reads as null, even though the handle is kept.
    return target && IsAlive(*target) ? target : nullptr;
}

bool CEnemyController::HoldsWaveTarget() const
{
    const CCharacter* target = GetWaveTarget();
    // This is false when the current target is a point or another entity, even while the sent
    // target lives.
    return target && m_TargetKind == TARGET_ENTITY && GetTarget() == target;
}

float CEnemyController::GetAttackRange() const
{
    const CCharacter* owner = GetOwner();
    return owner ? owner->m_AttackRadius : 0.0f;
}

bool CEnemyController::GetTargetPoint(CVector3D& out) const
{
    if (m_TargetKind == TARGET_ENTITY) {
        if (const CEntity* target = GetTarget()) {
            out = target->GetPosition();
            return true;
        }
        // An entity target whose entity is gone gives false, rather than falling back on
        // m_TargetPosition.
        return false;
    }
    if (m_TargetKind == TARGET_POINT) {
        out = m_TargetPosition;
        return true;
    }
    return false;
}

bool CEnemyController::GetTargetDistanceSquared(float& out) const
{
    const CCharacter* owner = GetOwner();
    CVector3D point;
    if (!owner || !GetTargetPoint(point))
        return false;
    out = DistanceSquared(point, owner->GetPosition());
    return true;
}

CCharacter* CEnemyController::GetTargetCharacter() const { return m_Target.GetAs<CCharacter>(); }

bool CEnemyController::IsAlive(const CCharacter& character)
{
    // Health below 1 counts as dead even before the life state reaches dying.
    return character.m_Health >= 1 && character.m_LifeState < LIFE_DYING;
}

bool CEnemyController::IsTargetInReach()
{
    const CCharacter* owner = GetOwner();
    CVector3D point;
    if (!owner || !GetTargetPoint(point))
        return false;
    return DistanceSquared(point, owner->GetPosition()) <= owner->m_AttackRadius * owner->m_AttackRadius;
}

bool CEnemyController::IsTargetOutOfReach()
{
    const CCharacter* owner = GetOwner();
    CVector3D point;
    if (!owner || !GetTargetPoint(point))
        return true;
    // At exactly the attack radius, the target is both in reach and out of reach. Without a
    // target, it is only out of reach.
    return DistanceSquared(point, owner->GetPosition()) >= owner->m_AttackRadius * owner->m_AttackRadius;
}

bool CEnemyController::ShouldFlee()
{
    const CCharacter* owner = GetOwner();
    const CCharacter* target = GetTargetCharacter();
    // For example, an owner at 0.4 health facing a target at 0.3 flees; against a target at 0.2 it
    // stays.
    return owner && target && owner->GetHealthRatio() <= kFleeOwnRatio && target->GetHealthRatio() >= kFleeTargetRatio;
}

bool CEnemyController::IsSafeFromTarget()
{
    const CCharacter* owner = GetOwner();
    const CEntity* target = GetTarget();
    // Without a target or owner this is false, so only the time limit in IsFlightOver can end the
    // flight.
    return owner && target &&
           DistanceSquared(target->GetPosition(), owner->GetPosition()) > kFleeSafeDistance * kFleeSafeDistance;
}

bool CEnemyController::IsFlightOver() { return IsSafeFromTarget() || m_FleeTime >= kFleeTimeLimit; }

} // namespace Game
