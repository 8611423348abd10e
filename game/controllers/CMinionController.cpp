/*
 * Builds the minion's behaviour machine and animation table, and carries out the theft branch of
 * its behaviour. The states live under "alivestate", and the theft splits into an acquire step and
 * a drop step under "alive_stealitem". A theft runs as a chain. ClaimItem, used as the
 * flee-to-steal condition, takes hold of an item. StealEnter then aims at the item, AcquireUpdate
 * walks to it, and RunOffEnter and CarryUpdate carry it away until ReleaseItem lets it go. All of
 * these share the m_StolenItem handle, the acquired and dropped flags and the two timers. The
 * destructor, Detach, StealExit and both timeouts end a theft through ReleaseItem.
 */
#include "game/controllers/CMinionController.h"

#include "game/entities/CCharacter.h"
#include "game/entities/CEntityFactory.h"
#include "game/entities/CPickupItem.h"
#include "physics/CRigidBody.h"

#include <utility>
#include <vector>

namespace Game {

// An item this minion still carries is set free and made dynamic again before the controller goes.
CMinionController::~CMinionController() { ReleaseItem(); }

void CMinionController::BuildBehaviour()
{
    using C = CMinionController;
    // The last argument names the enclosing state, so the two theft steps further down sit inside
    // alive_stealitem and share its exit and its HasLostItem transition.
    AddBehaviourState("alive_wander", On<C>(&C::WanderEnter), On<C>(&C::WanderUpdate), On<C>(&C::WanderExit),
                      "alivestate");
    AddBehaviourState("alive_seek", On<C>(&C::SeekEnter), On<C>(&C::SeekUpdate), nullptr, "alivestate");
    AddBehaviourState("alive_attack", On<C>(&C::MeleeAttackEnter), On<C>(&C::MeleeAttackUpdate),
                      On<C>(&C::MeleeAttackExit), "alivestate");
    AddBehaviourState("alive_flee", On<C>(&C::FleeEnter), On<C>(&C::FleeUpdate), nullptr, "alivestate");
    AddBehaviourState("alive_stealitem", On<C>(&C::StealEnter), nullptr, On<C>(&C::StealExit), "alivestate");
    AddBehaviourState("alive_stealitem_acquire", nullptr, On<C>(&C::AcquireUpdate), nullptr, "alive_stealitem");
    AddBehaviourState("alive_stealitem_drop", On<C>(&C::RunOffEnter), On<C>(&C::CarryUpdate), nullptr,
                      "alive_stealitem");

    AddBehaviourTransition("alive_wander", "alive_seek", When<C>(&C::HasTargetSet));
    AddBehaviourTransition("alive_seek", "alive_attack", When<C>(&C::IsTargetInReach));
    AddBehaviourTransition("alive_seek", "alive_wander", When<C>(&C::FindsNobody));
    AddBehaviourTransition("alive_attack", "alive_seek", When<C>(&C::IsTargetOutOfReach));
    AddBehaviourTransition("alive_attack", "alive_wander", When<C>(&C::FindsNobody));
    AddBehaviourTransition("alive_attack", "alive_flee", When<C>(&C::ShouldFlee));
    AddBehaviourTransition("alive_flee", "alive_wander", When<C>(&C::IsFlightOver));
    // This condition has a side effect: when it holds, the item is already claimed and
    // m_StolenItem is set before StealEnter runs.
    AddBehaviourTransition("alive_flee", "alive_stealitem", When<C>(&C::ClaimItem));
    AddBehaviourTransition("alive_stealitem", "alive_wander", When<C>(&C::HasLostItem));
    // Fires once AcquireUpdate has set m_ItemAcquired. m_ItemDropped stays false until CarryUpdate
    // lets the item go.
    AddBehaviourTransition("alive_stealitem_acquire", "alive_stealitem_drop", When<C>(&C::IsCarryingUndropped));
}

void CMinionController::BuildAnimations()
{
    AddAnimation("IDLE", "IDLE", 0);
    AddAnimation("WALK", "WALK", 0);
    AddAnimation("STUN", "STUN", 0);
    AddAnimation("FEEDBACK", "FEEDBACK", 1);
    AddAnimation("ATTACK", "ATTACK", 1);
    AddAnimation("DIE", "DEATH", 1, false);
    // When the ATTACK clip ends, playback falls back to IDLE.
    AddAnimationReturn("ATTACK", "IDLE");
}

void CMinionController::Detach()
{
    // ReleaseItem compares the item's carrier with GetOwner(), so it runs before the common detach
    // while the owner is still in place.
    ReleaseItem();
    CEnemyController::Detach();
}

void CMinionController::Update(float dt)
{
    // Each pair couples a number with a part name for ShedParts. The table is static, so it is
    // built once rather than every frame.
    static const std::vector<std::pair<int, const char*>> kParts = {{30, "ears"}, {25, "tail"}, {12, "bodyparts"}};
    ShedParts(kParts);
    CEnemyController::Update(dt);
}

void CMinionController::OnHit(const int& damage)
{
    (void)damage;
    // The damage value is ignored, and any hit restarts the countdown in full. For example, with a
    // cooldown of 2 and 0.3 left, the countdown goes back to 2.
    m_AttackCountdown = m_AttackCooldown;
}

void CMinionController::OnFlockLaunch() { RequestAnimation("ATTACK"); }

bool CMinionController::ShouldDie()
{
    const CCharacter* owner = GetOwner();
    // Death waits until the base rule agrees, the stun timer is no longer positive and the owner's
    // move queue is empty.
    return CEnemyController::ShouldDie() && !(owner->m_StunTimer > 0.0f) && owner->GetMoveQueue().IsEmpty();
}

// Theft.

CPickupItem* CMinionController::GetStolenItem() const { return m_StolenItem.GetAs<CPickupItem>(); }

bool CMinionController::ClaimItem()
{
    CCharacter* owner = GetOwner();
    if (!owner)
        return false;
    // Entities are taken in factory order. The distance test compares squared lengths, so a wander
    // radius of 50 allows an offset whose dot product is at most 2500.
    for (CEntity* entity : CEntityFactory::GetInstance().FindByType(PICKUPITEM)) {
        const CVector3D offset = entity->GetPosition() - owner->GetPosition();
        if (!entity->IsVisible() || offset.Dot(offset) > m_WanderRadius * m_WanderRadius)
            continue;
        auto* item = dynamic_cast<CPickupItem*>(entity);
        // The first visible item in range decides. If it is held or can no longer be collected,
        // the search ends with false instead of trying the next one.
        if (!item || item->IsHeld() || !item->IsCollectable())
            return false;
        // The carrier is set at claim time, so another minion's ClaimItem already sees this item
        // as held.
        item->SetCarrier(owner);
        m_StolenItem = EntityHandle(item);
        return true;
    }
    return false;
}

bool CMinionController::HasLostItem()
{
    const CPickupItem* item = GetStolenItem();
    // A cleared handle counts as lost. After ReleaseItem this sends the steal state back to
    // wander.
    if (!item || !item->IsCollectable())
        return true;
    const CCharacter* carrier = item->GetCarrier();
    // An item with no carrier is still this minion's. Only a different carrier means it was taken.
    return carrier && carrier != GetOwner();
}

void CMinionController::StealEnter()
{
    // A new theft starts from scratch, whatever the last one left behind.
    m_ItemAcquired = false;
    m_ItemDropped = false;
    m_CarryTimer = 0.0f;
    m_ReachTimer = 0.0f;
    const CCharacter* owner = GetOwner();
    const CPickupItem* item = GetStolenItem();
    if (!owner || !item)
        return;
    const CVector3D& at = item->GetPosition();
    // The target keeps the minion's own height, so only the horizontal position of the item is
    // followed.
    SetTargetPosition(CVector3D(at.x, owner->GetPosition().y, at.z));
}

void CMinionController::AcquireUpdate(float dt)
{
    CCharacter* owner = GetOwner();
    CPickupItem* item = GetStolenItem();
    if (!owner || !item || m_ItemAcquired)
        return;
    // A true result from MoveTo is treated as arrival, and the item is bound to the owner there.
    if (owner->MoveTo(m_TargetPosition, true)) {
        item->SetCarrier(owner);
        m_ItemAcquired = true;
    } else if ((m_ReachTimer += dt) >= kReachLimit) {
        owner->StopMoving();
        ReleaseItem();
    }
}

void CMinionController::RunOffEnter()
{
    CCharacter* owner = GetOwner();
    if (!owner)
        return;
    // The run-off point lies kRunOffDistance (100) away from the minion in a random horizontal
    // direction.
    if (HasTargetSet())
        SetTargetPosition(owner->GetPosition() + RandomHorizontalDirection() * kRunOffDistance);
    if (CPickupItem* item = GetStolenItem()) {
        // The item is lifted kCarryHeight above the minion. Its body loses contact response while
        // carried, and ReleaseItem restores BODY_DYNAMIC.
        item->SetPosition(owner->GetPosition() + CVector3D(0.0f, kCarryHeight, 0.0f));
        if (Vesk::CRigidBody* body = item->GetBody())
            body->SetBodyType(Vesk::BODY_NO_CONTACT_RESPONSE);
    }
}

void CMinionController::CarryUpdate(float dt)
{
    CCharacter* owner = GetOwner();
    CPickupItem* item = GetStolenItem();
    if (!owner || !item || m_ItemDropped)
        return;
    m_CarryTimer += dt;
    // The item keeps riding while the minion is still under way and less than kCarryLimit (3.5)
    // seconds have passed. At 60 frames a second that is about 210 frames before a forced drop.
    if (!owner->MoveTo(m_TargetPosition, true) && m_CarryTimer < kCarryLimit) {
        item->SetPosition(owner->GetPosition() + CVector3D(0.0f, kCarryHeight, 0.0f));
        // Carried, not falling: the body keeps no speed of its own for when it is let go.
        item->SetLinearVelocity(CVector3D());
        return;
    }
    // The flag makes later calls return early. ReleaseItem then clears the handle, and HasLostItem
    // takes the machine back to wander.
    m_ItemDropped = true;
    ReleaseItem();
}

void CMinionController::ReleaseItem()
{
    CPickupItem* item = GetStolenItem();
    // The handle and the acquire state are cleared first, so the minion forgets the item even when
    // the item is gone or held by someone else.
    m_StolenItem.Reset();
    m_ItemAcquired = false;
    m_CarryTimer = 0.0f;
    if (!item)
        return;
    const CCharacter* carrier = item->GetCarrier();
    // Another character holds the item now, so its carrier and body are left as they are.
    if (carrier && carrier != GetOwner())
        return;
    item->SetCarrier(nullptr);
    if (Vesk::CRigidBody* body = item->GetBody())
        body->SetBodyType(Vesk::BODY_DYNAMIC);
}

} // namespace Game
