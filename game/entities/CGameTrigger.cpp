/*
 * Implements game triggers: entities with a box that meets every group and has no contact
 * response. Each trigger watches chosen triggering entities and keeps slave entities in numbered
 * groups, and both kinds of link are recorded on the entity side as well. During the physics step,
 * pair callbacks set bit 1 of a contact record keyed by the watched entity's serial. Update turns
 * the current and previous bits into enter, inside, exit or no-collide events, then moves current
 * into previous. The condition checks compare those events with the collision-status and
 * entity-count conditions set by InitTrigger, while the timing values go to the Vesk::CTrigger
 * base.
 */
#include "game/entities/CGameTrigger.h"

#include "game/base/GameEnums.h"
#include "game/controllers/IController.h"
#include "game/entities/CEntityFactory.h"
#include "physics/CPhysicsSystem.h"
#include "physics/CRigidBody.h"
#include "triggers/CTriggerManager.h"

#include <algorithm>

namespace Game {

namespace {

// Bodies of entities carry their entity as owner; the trigger's pair is registered trigger first,
// but either order is accepted.
void OnTriggerContact(Vesk::CRigidBody* a, Vesk::CRigidBody* b)
{
    // Both owners are read as entities; dynamic_cast decides which side is the trigger, and the
    // first side wins if both are.
    auto* first = static_cast<CEntity*>(a->GetOwner());
    auto* second = static_cast<CEntity*>(b->GetOwner());
    if (auto* trigger = dynamic_cast<CGameTrigger*>(first))
        trigger->MarkContact(second);
    else if (auto* other = dynamic_cast<CGameTrigger*>(second))
        other->MarkContact(first);
}

// A trigger's box meets every group.
constexpr short kEveryGroup = -1;

} // namespace

void CGameTrigger::InitTiming(const GameTriggerSetting& setting)
{
    // Copies the game record's timing fields one for one into the base's timing record.
    Vesk::TriggerTimingSetting timing;
    timing.m_StartState = setting.m_InitialStatus;
    timing.m_FireMode = setting.m_ConditionPassResponse;
    timing.m_AfterFireMode = setting.m_PostActionResponse;
    timing.m_BypassCondition = setting.m_BypassCondition;
    timing.m_FireDelay = setting.m_FireDelayTime;
    timing.m_ReactivationDelay = setting.m_ReactivationTime;
    Vesk::CTrigger::InitTiming(timing);
}

// Drops links on both sides and unregisters while the object is still a full CGameTrigger.
CGameTrigger::~CGameTrigger() { CGameTrigger::Release(); }

void CGameTrigger::Init(const std::string& name, const EntitySetting& setting)
{
    // A default trigger record: no triggering or slave entities and default conditions.
    InitTrigger(name, setting, GameTriggerSetting());
}

void CGameTrigger::InitTrigger(const std::string& name, const EntitySetting& setting,
                               const GameTriggerSetting& triggerSetting)
{
    CEntityFactory& factory = CEntityFactory::GetInstance();
    // Leaves the live list while m_Name still holds the old name, because FindLive looks entities
    // up by name.
    factory.RemoveEntity(this);
    // Links are cleared before ReleaseBody, since UnwatchEntity removes pair callbacks through the
    // current m_pBody.
    ClearTriggeringEntities(false);
    ClearSlaveEntities(false);
    InitTiming(triggerSetting);
    ReleaseNodes();
    ReleaseBody();
    m_Name = name;

    // Callbacks added afterwards attach to this new box.
    CreateFixedBox(setting.GetDimensions(), setting.m_StartPosition, CMatrix4(), kEveryGroup, kEveryGroup,
                   Vesk::BODY_NO_CONTACT_RESPONSE);
    SetPosition(setting.m_StartPosition);
    m_Dimensions = setting.GetDimensions();

    m_CollisionStatusCondition = triggerSetting.m_CollisionStatusCondition;
    m_EntityCountCondition = triggerSetting.m_EntityCountCondition;
    // Handles whose entity is gone resolve to null, and both add calls ignore null.
    for (const EntityHandle& handle : triggerSetting.m_TriggeringEntities)
        AddTriggeringEntity(handle.Get());
    for (const auto& entry : triggerSetting.m_SlaveEntities)
        AddSlaveEntity(entry.second.Get(), entry.first);
    m_PlayersAsTriggeringEnts = triggerSetting.m_PlayersAsTriggeringEnts;
    // Players are added after the listed entities; any already present are skipped by the
    // duplicate check.
    if (m_PlayersAsTriggeringEnts)
        AddTriggeringEntitiesByName("player");
    factory.AddEntity(this);
}

void CGameTrigger::Release()
{
    // Links go first so that their pair callbacks are removed while the body still exists; the
    // base Release drops the body.
    ClearTriggeringEntities(false);
    ClearSlaveEntities(false);
    Unregister();
    CEntity::Release();
}

void CGameTrigger::Update(float dt)
{
    for (auto& entry : m_Contacts) {
        Contact& contact = entry.second;
        const bool now = contact.m_Bits & 1;
        const bool before = contact.m_Bits & 2;
        // Bit 1 means touched since the last Update, bit 2 means touched before it. Example: an
        // entity touching in frames 1 and 2 only reads ONENTER, INSIDE, ONEXIT, then NOCOLLIDE.
        contact.m_Event = now && before ? COLLISION_INSIDE
                          : before      ? COLLISION_ONEXIT
                          : now         ? COLLISION_ONENTER
                                        : COLLISION_NOCOLLIDE;
        contact.m_Bits = now ? 2 : 0;
    }
    // Events are settled before the base Update runs.
    CEntity::Update(dt);
}

void CGameTrigger::RebuildBody()
{
    RebuildFixedBox(kEveryGroup, kEveryGroup, Vesk::BODY_NO_CONTACT_RESPONSE);
    // The old box's pair callbacks went with it; the contact records stay, so that a touch that
    // ends with the new size is heard as an exit.
    for (CEntity* entity : GetTriggeringEntities())
        ListenTo(*entity);
}

void CGameTrigger::MarkContact(const CEntity* entity)
{
    // Only watched entities have records, so contacts with any other body are ignored, as is a
    // null entity.
    const auto found = entity ? m_Contacts.find(entity->GetSerial()) : m_Contacts.end();
    if (found != m_Contacts.end())
        found->second.m_Bits |= 1;
}

void CGameTrigger::WakeFromHold()
{
    // Clearing the previous bit makes an entity still touching read as ONENTER, not INSIDE, at the
    // next Update.
    for (auto& entry : m_Contacts)
        entry.second.m_Bits &= ~2;
    SetState(Vesk::TRIGGER_STATE_AWAKE);
}

void CGameTrigger::WatchEntity(CEntity* entity)
{
    // Resets any old record, so a re-watched entity starts from no contact.
    m_Contacts[entity->GetSerial()] = Contact();
    ListenTo(*entity);
}

void CGameTrigger::ListenTo(const CEntity& entity)
{
    // With either body missing, no callback is added and the entity stays NOCOLLIDE.
    if (m_pBody && entity.GetBody())
        Vesk::CPhysicsSystem::GetInstance().AddCollisionCallback(m_pBody, entity.GetBody(), &OnTriggerContact);
}

void CGameTrigger::UnwatchEntity(CEntity* entity)
{
    m_Contacts.erase(entity->GetSerial());
    if (m_pBody && entity->GetBody())
        Vesk::CPhysicsSystem::GetInstance().RemoveCollisionCallback(m_pBody, entity->GetBody());
}

void CGameTrigger::AddTriggeringEntity(CEntity* entity)
{
    const EntityHandle handle(entity);
    // Null entities and entities already watched (compared by handle) are ignored. Otherwise
    // watching starts before the link is stored on both sides.
    if (!entity ||
        std::find(m_TriggeringEntities.begin(), m_TriggeringEntities.end(), handle) != m_TriggeringEntities.end())
        return;
    WatchEntity(entity);
    m_TriggeringEntities.push_back(handle);
    entity->AddTriggerLink(this);
}

void CGameTrigger::RemoveTriggeringEntity(CEntity* entity, bool silent)
{
    const auto found = std::find(m_TriggeringEntities.begin(), m_TriggeringEntities.end(), EntityHandle(entity));
    if (!entity || found == m_TriggeringEntities.end())
        return;
    UnwatchEntity(entity);
    m_TriggeringEntities.erase(found);
    // Passing true stops the entity from calling back into this trigger.
    if (!silent)
        entity->RemoveTriggerLink(this, true);
}

void CGameTrigger::ClearTriggeringEntities(bool silent)
{
    // Iterates a copy, because RemoveTriggeringEntity erases from the list. The clears then drop
    // handles and records of entities already gone, which the copy skips.
    for (CEntity* entity : GetTriggeringEntities())
        RemoveTriggeringEntity(entity, silent);
    m_TriggeringEntities.clear();
    m_Contacts.clear();
}

void CGameTrigger::AddTriggeringEntitiesByName(const std::string& name)
{
    // Every live entity holding the name is added, including repeats.
    for (CEntity* entity : CEntityFactory::GetInstance().FindByName(name))
        AddTriggeringEntity(entity);
}

void CGameTrigger::AddSlaveEntity(CEntity* entity, int group)
{
    if (!entity)
        return;
    const EntityHandle handle(entity);
    const auto range = m_SlaveEntities.equal_range(group);
    // Duplicates are refused only within the same group. The same entity in several groups gains
    // one trigger link per group.
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == handle)
            return;
    }
    m_SlaveEntities.emplace(group, handle);
    entity->AddTriggerLink(this);
}

void CGameTrigger::RemoveSlaveEntity(CEntity* entity, bool silent)
{
    const EntityHandle handle(entity);
    // Removes only the first entry holding the entity, whatever its group.
    for (auto it = m_SlaveEntities.begin(); entity && it != m_SlaveEntities.end(); ++it) {
        if (it->second == handle) {
            if (!silent)
                entity->RemoveTriggerLink(this, true);
            m_SlaveEntities.erase(it);
            return;
        }
    }
}

void CGameTrigger::RemoveSlaveGroup(int group, bool silent)
{
    const auto range = m_SlaveEntities.equal_range(group);
    if (!silent) {
        for (auto it = range.first; it != range.second; ++it) {
            // Entities already gone are skipped; the erase below still drops their entries.
            if (CEntity* entity = it->second.Get())
                entity->RemoveTriggerLink(this, true);
        }
    }
    // Erasing by key removes every entry of the group.
    m_SlaveEntities.erase(group);
}

void CGameTrigger::ClearSlaveEntities(bool silent)
{
    if (!silent) {
        // Only entities that still live are told.
        for (CEntity* entity : GetSlaveEntities())
            entity->RemoveTriggerLink(this, true);
    }
    m_SlaveEntities.clear();
}

void CGameTrigger::AddToTimingManager() { Vesk::CTriggerManager::GetInstance().AddTrigger(this); }

int CGameTrigger::GetEvent(const CEntity* entity) const
{
    const auto found = entity ? m_Contacts.find(entity->GetSerial()) : m_Contacts.end();
    // An unwatched or null entity reads as NOCOLLIDE.
    return found == m_Contacts.end() ? COLLISION_NOCOLLIDE : found->second.m_Event;
}

bool CGameTrigger::HasEntityWithEvent(int event) const
{
    return std::any_of(m_Contacts.begin(), m_Contacts.end(),
                       [event](const auto& entry) { return entry.second.m_Event == event; });
}

bool CGameTrigger::IsSkippedPlayer(const CEntity* entity) const
{
    if (!entity || entity->GetName() != "player")
        return false;
    const IController* controller = entity->GetController();
    // Only CheckCollisionStatus consults this; the any/none checks still count such players.
    return controller && controller->GetControllerType() == PLAYERCONTROLLER && !controller->IsPlayerOne();
}

bool CGameTrigger::CheckCollisionStatus(int status) const
{
    std::vector<int> events;
    for (const EntityHandle& handle : m_TriggeringEntities) {
        const CEntity* entity = handle.Get();
        if (entity && !IsSkippedPlayer(entity))
            events.push_back(GetEvent(entity));
    }
    const auto has = [&events](int event) { return std::find(events.begin(), events.end(), event) != events.end(); };
    switch (status) {
    case COLLISION_NOCOLLIDE:
    case COLLISION_INSIDE:
        // all_of over an empty list is true. With no live unskipped triggering entities, NOCOLLIDE
        // and INSIDE both pass.
        return std::all_of(events.begin(), events.end(), [status](int event) { return event == status; });
    case COLLISION_ONENTER:
    case COLLISION_ONEXIT: {
        const int opposite = status == COLLISION_ONENTER ? COLLISION_ONEXIT : COLLISION_ONENTER;
        // Example for ONENTER: {ONENTER, INSIDE} passes, while {ONENTER, NOCOLLIDE} and {INSIDE}
        // fail.
        return !events.empty() && !has(COLLISION_NOCOLLIDE) && !has(opposite) && has(status);
    }
    default: return false;
    }
}

bool CGameTrigger::CheckEntityCondition() const
{
    switch (m_EntityCountCondition) {
    case IGNORE_ENT: return true;
    case ANY_ENT: return HasEntityWithEvent(m_CollisionStatusCondition);
    case ALL_ENT: return CheckCollisionStatus(m_CollisionStatusCondition);
    // True when no watched entity, skipped players included, has the event.
    case NO_ENT: return !HasEntityWithEvent(m_CollisionStatusCondition);
    default: return false;
    }
}

std::vector<CEntity*> CGameTrigger::GetTriggeringEntities() const
{
    std::vector<CEntity*> entities;
    for (const EntityHandle& handle : m_TriggeringEntities) {
        if (CEntity* entity = handle.Get())
            entities.push_back(entity);
    }
    return entities;
}

std::vector<CEntity*> CGameTrigger::GetSlaveEntities() const
{
    std::vector<CEntity*> entities;
    // Entries come in ascending group order, and dead handles are left out.
    for (const auto& entry : GetSlaveEntries())
        entities.push_back(entry.second);
    return entities;
}

std::vector<std::pair<int, CEntity*>> CGameTrigger::GetSlaveEntries() const
{
    std::vector<std::pair<int, CEntity*>> entries;
    for (const auto& entry : m_SlaveEntities) {
        if (CEntity* entity = entry.second.Get())
            entries.emplace_back(entry.first, entity);
    }
    return entries;
}

} // namespace Game
