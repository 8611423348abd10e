/*
 * Resolves one live attack against a snapshot of the frame's entities. MakeHitFrame stores the
 * live entities as handles, the camera that takes jolts and the player's facing. ResolveHits tests
 * the attack's world box against each entity still alive through TestEntity. TestEntity damages a
 * destructible directly and passes an eligible character to Hit. Hit applies the forces, damage
 * and stun, then looks both entities up again through handles, because the hooks it calls may
 * remove them, before it notifies, plays sound, sparks and jolts the camera.
 */
#include "game/combat/HitResolution.h"

#include "debug/CDebugOutputManager.h"
#include "frame/CGameManager.h"
#include "game/base/CGameServices.h"
#include "game/base/ICameraJolts.h"
#include "game/base/IGameMaster.h"
#include "game/combat/CAttackPool.h"
#include "game/combat/LiveAttack.h"
#include "game/entities/CCharacter.h"
#include "game/entities/CDestructible.h"
#include "game/entities/CEntityFactory.h"
#include "physics/CRigidBody.h"

namespace Game {

namespace HitResolution {

namespace {

// The body's local box carried by its world transform.
CAABB WorldBox(const Vesk::CRigidBody& body)
{
    CAABB box = body.GetCreationBox();
    box.Transform(body.GetWorldMatrix());
    return box;
}

bool IsPlayer(const CEntity& entity) { return entity.GetName() == kPlayerName; }

void Spark(const AttackRecord& attack, const CEntity& target)
{
    // The spark sits halfway between the target and the attack body: a target at x 0 and an attack
    // body at x 4 give x 2.
    const CVector3D point = target.GetPosition() + (attack.m_pBody->GetPosition() - target.GetPosition()) * 0.5f;
    CAttackPool::GetInstance().ShowSpark(point);
}

void JoltCamera(AttackRecord& attack, const CEntity& user, const CEntity& target, const HitFrame& frame)
{
    if (!frame.m_pCamera)
        return;
    Vesk::CGameManager& game = Vesk::CGameManager::GetInstance();
    if (IsPlayer(user)) {
        // Only the first landing of a player's attack sets the hit freeze; the flag stays on the
        // record, so later hits of the same attack only punch the camera.
        if (!attack.m_FreezeApplied) {
            attack.m_FreezeApplied = true;
            const float freeze = FreezeForMesh(attack.m_Mesh);
            if (freeze > 0.0f)
                game.SetFreezeTimer(freeze);
        }
        frame.m_pCamera->AddPunch(kPlayerPunch, frame.m_PunchX, frame.m_PunchY);
    } else if (IsPlayer(target)) {
        // An enemy's hit on the player shakes by a fixed amount and freezes for the headbutt
        // sound, and otherwise by its damage: 8 damage gives 8 × 1.25 = 10.
        if (attack.m_UseSound == kHeadbuttSound) {
            frame.m_pCamera->AddShake(kHeadbuttShake);
            game.SetFreezeTimer(kHeadbuttFreeze);
        } else {
            frame.m_pCamera->AddShake(static_cast<float>(attack.m_Damage) * kShakePerDamage);
        }
    }
}

// The attack lands on a character other than its user. False when the user went away meanwhile.
bool Hit(AttackRecord& attack, CCharacter& target, const HitFrame& frame)
{
    // Taken before the calls below, so a target that its own damage or stun hooks remove is
    // noticed rather than used.
    const EntityHandle targetHandle(&target);
    {
        const CEntity* user = attack.m_User.Get();
        if (!user)
            return false;
        const CVector3D from = user->GetPosition();
        target.KnockBack(from.x, from.y, from.z, KnockBackForce(attack));
        target.KnockUp(from.x, from.y, from.z, KnockUpForce(attack));
        target.TakeDamage(attack.m_Damage);
        // The stun is shared among the attack's hits: a stun of 3 over 3 hits gives 1 per hit.
        target.ApplyStun(attack.m_Stun / static_cast<float>(attack.m_Hits));
    }
    // The hooks of the target's controller ran: look both up again.
    CEntity* user = attack.m_User.Get();
    if (!user)
        return false;
    // A lost user returns false, which ends the attack; a lost target still counts as a hit, but
    // the rest is skipped.
    if (!targetHandle.Get())
        return true;

    CVector3D velocity;
    user->GetLinearVelocity(velocity);
    // The user stops moving across the ground on contact but keeps its vertical speed.
    user->SetLinearVelocity(CVector3D(0.0f, velocity.y, 0.0f));
    if (auto* character = dynamic_cast<CCharacter*>(user); character && attack.m_Name != kReviveAttack)
        character->NotifyAttackLanded(&target, attack.m_Damage);
    // NotifyAttackLanded may remove either entity again, so both are checked a second time.
    if (!attack.m_User.Get())
        return false;
    if (!targetHandle.Get())
        return true;

    Vesk::CDebugOutputManager::GetInstance().AddLine("[" + user->GetName() + "] attacked [" + target.GetName() + "]");
    CGameServices::GetInstance().GameMaster().PlaySound(attack.m_HitSound);
    Spark(attack, target);
    const CVector3D away = target.GetPosition() - user->GetPosition();
    // m_CoinCount picks the strength: 3 or below gives 6, anything above gives 4.
    target.SetHitDirection(away.x, away.y, away.z,
                           target.m_CoinCount <= kLightKindMax ? kLightHitStrength : kHeavyHitStrength);
    JoltCamera(attack, *user, target, frame);
    return true;
}

// Whether the attack hit the entity; false without an overlap. Sets userGone when the attack's
// user went away during the hit.
bool TestEntity(AttackRecord& attack, const CAABB& attackBox, CEntity& entity, const HitFrame& frame, bool& userGone)
{
    const Vesk::CRigidBody* body = entity.GetBody();
    if (!body)
        return false;
    if (!entity.IsControllerEnabled())
        return false;
    if (!attackBox.Intersects(WorldBox(*body)))
        return false;

    auto* character = dynamic_cast<CCharacter*>(&entity);
    // Non-characters and the attack's own user are only hit if they are destructibles.
    if (!character || &entity == attack.m_User.Get()) {
        // A destructible can be hit by its own attack.
        auto* destructible = dynamic_cast<CDestructible*>(&entity);
        if (!destructible)
            return false;
        destructible->TakeDamage(attack.m_Damage);
        // The cooldown is the persist time shared among the hits: 0.6 over 3 hits gives 0.2.
        destructible->m_HitCooldown = attack.m_Persist / static_cast<float>(attack.m_Hits);
        return true;
    }
    // A character that is dead, spawning, guarded or already stunned is not hit, so a
    // destroy-on-contact attack goes on.
    if (character->m_Health < 1)
        return false;
    if (character->m_Spawning || character->m_StunGuard) {
        if (!IsPlayer(*character))
            CGameServices::GetInstance().GameMaster().PlaySound(kDeflectSound);
        return false;
    }
    if (character->m_StunTimer > 0.0f)
        return false;
    userGone = !Hit(attack, *character, frame);
    return true;
}

} // namespace

HitFrame MakeHitFrame()
{
    HitFrame frame;
    CEntityFactory& factory = CEntityFactory::GetInstance();
    // The facing's z becomes the punch's y, because the punch lies on the ground plane.
    if (const CEntity* player = factory.GetEntityByName(kPlayerName)) {
        frame.m_PunchX = player->GetDirection().x;
        frame.m_PunchY = player->GetDirection().z;
    }
    frame.m_pCamera = ICameraJolts::Current();
    // Entities that appear while the attacks resolve are not part of this frame.
    for (const auto& entry : factory.GetLiveEntities())
        frame.m_Entities.emplace_back(entry.second);
    return frame;
}

void ResolveHits(AttackRecord& attack, const HitFrame& frame)
{
    const CAABB attackBox = WorldBox(*attack.m_pBody);
    for (const EntityHandle& handle : frame.m_Entities) {
        CEntity* entity = handle.Get();
        if (!entity)
            continue;
        bool userGone = false;
        const bool hit = TestEntity(attack, attackBox, *entity, frame, userGone);
        // Once the user has gone the attack ends if it is still active, and no further entity is
        // tested.
        if (userGone) {
            if (attack.m_Active)
                LiveAttack::End(attack);
            return;
        }
        // Every entity the attack overlaps in this frame is still tested after it ends.
        if (hit && attack.m_Active && attack.m_DestroyOnContact)
            LiveAttack::End(attack);
    }
}

float KnockBackForce(const AttackRecord& attack)
{
    // A knock-back of 10 with persist 0.5 over 2 hits gives 2.5 per hit.
    return attack.m_Knockback * attack.m_Persist / static_cast<float>(attack.m_Hits);
}

float KnockUpForce(const AttackRecord& attack)
{
    return attack.m_Knockup * attack.m_Persist / static_cast<float>(attack.m_Hits);
}

float FreezeForMesh(const std::string& mesh)
{
    if (mesh == "energyball_3")
        return 0.75f;
    if (mesh == "drill" || mesh == "energyball_2.1")
        return 0.3f;
    if (mesh == "energyball_2")
        return 0.1f;
    return 0.0f;
}

} // namespace HitResolution

} // namespace Game
