/*
 * Builds, tracks and destroys entities for CEntityFactory. Each type's creator record supplies
 * objects from its pool. CreateEntity and CreateGameTrigger name, count and initialise those
 * objects, and initialised entities sit in a name-keyed multimap, with entries named "player"
 * mirrored in m_Players by Enlist and Delist. Destruction goes through the type's destroy
 * callback, either at once or later through a queue of handles that ProcessPendingDestroys drains.
 * The serial table maps each registered serial to its object, so EntityHandle lookups return null
 * once the serial is unregistered.
 */
#include "game/entities/CEntityFactory.h"

#include "game/base/CSlotHash.h"
#include "game/controllers/CGamePrefabSettings.h"
#include "game/controllers/IController.h"
#include "game/entities/CCharacter.h"
#include "game/entities/CGameTrigger.h"
#include "scene/CSceneGraph.h"

#include <algorithm>

namespace Game {

namespace {

// Only entries with exactly this name go into m_Players, and FindPlayer looks only there.
const char* const kPlayerEntityName = "player";

} // namespace

CEntityFactory::~CEntityFactory()
{
    // Each pool is dropped through its own record's deletePool; the factory itself deletes no
    // entity object here.
    for (auto& entry : m_Creators)
        entry.second.deletePool();
}

bool CEntityFactory::Init()
{
    Vesk::CSceneGraph::GetInstance().Reset();
    // Appends one zero per entity type. Types outside this range read as count 0 and are never
    // counted.
    m_CreationCounters.insert(m_CreationCounters.end(), ENTITY_TYPE_COUNT, 0);
    return true;
}

void CEntityFactory::Shutdown()
{
    Clear();
    // Until Init runs again, every type reports a creation count of 0 and CountCreation does
    // nothing.
    m_CreationCounters.clear();
}

void CEntityFactory::Clear()
{
    // The lists are emptied before the pools release their objects, so any RemoveEntity made
    // during that release finds no entry.
    m_LiveEntities.clear();
    m_Players.clear();
    m_PendingDestroys.clear();
    for (auto& entry : m_Creators)
        entry.second.releaseAll();
}

void CEntityFactory::RegisterCreator(int type, EntityCreatorRecord::Create create, EntityCreatorRecord::Destroy destroy,
                                     EntityCreatorRecord::PoolAction releaseAll,
                                     EntityCreatorRecord::PoolAction deletePool)
{
    InsertCreator(m_Creators, type, create, destroy, releaseAll, deletePool);
}

std::string CEntityFactory::MakeEntityName(int type) const
{
    // Not checked against live names, so the result can match a name already held by a live
    // entity.
    return CSlotHash::GetInstance().NameOf(type, SLOT_ENTITY_TYPE) + std::to_string(GetCreationCount(type));
}

std::string CEntityFactory::MakeFreeName(const std::string& stem, int first,
                                         const std::function<bool(const std::string&)>& taken) const
{
    // Each name refused is held by a live entity or claimed by taken, so the count ends.
    for (int64_t number = first;; ++number) {
        // Example: stem "crate", first 2, with "crate2" live and taken null, gives "crate3".
        std::string name = stem + std::to_string(number);
        if (m_LiveEntities.count(name) == 0 && !(taken && taken(name)))
            return name;
    }
}

std::string CEntityFactory::MakeFreeEntityName(int type, const std::function<bool(const std::string&)>& taken) const
{
    return MakeFreeName(CSlotHash::GetInstance().NameOf(type, SLOT_ENTITY_TYPE), GetCreationCount(type), taken);
}

int CEntityFactory::GetCreationCount(int type) const
{
    return type >= 0 && type < static_cast<int>(m_CreationCounters.size()) ? m_CreationCounters[type] : 0;
}

void CEntityFactory::CountCreation(int type)
{
    if (type >= 0 && type < static_cast<int>(m_CreationCounters.size()))
        ++m_CreationCounters[type];
}

CEntity* CEntityFactory::CreateObject(int type)
{
    const auto found = m_Creators.find(type);
    // Null both for an unregistered type and when create itself yields nothing.
    return found == m_Creators.end() ? nullptr : found->second.create();
}

CEntity* CEntityFactory::CreateEntity(int type, const std::string& name, const EntitySetting& setting)
{
    CEntity* entity = CreateObject(type);
    if (!entity)
        return nullptr;
    // The default name and the counter use the object's own GetType, not the requested id.
    // Counting happens before Init, so the next unnamed entity of the type gets the next number:
    // the first one is "...0" and the counter becomes 1.
    const std::string entityName = name.empty() ? MakeEntityName(entity->GetType()) : name;
    CountCreation(entity->GetType());
    entity->Init(entityName, setting);
    return entity;
}

CEntity* CEntityFactory::CreateGameTrigger(int type, const std::string& name, const EntitySetting& setting,
                                           const GameTriggerSetting& triggerSetting)
{
    CEntity* entity = CreateObject(type);
    if (!entity)
        return nullptr;
    auto* trigger = dynamic_cast<CGameTrigger*>(entity);
    // The object is handed back through the creator of its own GetType and is not counted.
    if (!trigger) {
        DestroyEntity(entity);
        return nullptr;
    }
    const std::string entityName = name.empty() ? MakeEntityName(entity->GetType()) : name;
    CountCreation(entity->GetType());
    trigger->InitTrigger(entityName, setting, triggerSetting);
    return trigger;
}

CEntity* CEntityFactory::CreateUninitialised(int type)
{
    CEntity* entity = CreateObject(type);
    // Counted under the requested id, unlike CreateEntity, which counts under GetType.
    if (entity)
        CountCreation(type);
    return entity;
}

CEntity* CEntityFactory::CloneEntity(const CEntity& source)
{
    const int type = source.GetType();
    if (type >= COLLISIONBOX && type <= LOCATIONBASED_SPAWNER_TRIGGER)
        return nullptr;
    // The prefab record gives everything except position and direction, which are taken from the
    // source.
    EntitySetting setting = CGamePrefabSettings::GetInstance().GetEntitySetting(type, source.GetPrefabName());
    setting.m_StartPosition = source.GetPosition();
    setting.m_Direction = source.GetDirection();
    // A clone always gets a default name, never the source's name.
    CEntity* clone = CreateEntity(type, MakeEntityName(type), setting);
    if (clone)
        clone->SetPrefabName(source.GetPrefabName());
    return clone;
}

void CEntityFactory::AddEntity(CEntity* entity)
{
    if (entity)
        Enlist(entity->GetName(), entity);
}

void CEntityFactory::Enlist(const std::string& name, CEntity* entity)
{
    // A multimap keeps every entry, so a second entity with the same name is added rather than
    // replacing the first.
    m_LiveEntities.emplace(name, entity);
    if (name == kPlayerEntityName)
        m_Players.push_back(entity);
}

void CEntityFactory::Delist(std::multimap<std::string, CEntity*>::iterator entry)
{
    // Enlist pushed every entry named "player", so the entity is found in m_Players.
    if (entry->first == kPlayerEntityName)
        m_Players.erase(std::find(m_Players.begin(), m_Players.end(), entry->second));
    m_LiveEntities.erase(entry);
}

std::multimap<std::string, CEntity*>::iterator CEntityFactory::FindLive(CEntity* entity)
{
    if (!entity)
        return m_LiveEntities.end();
    // Names repeat, so the entity is picked out by pointer within its name's range; the lookup
    // uses the entity's current name.
    auto range = m_LiveEntities.equal_range(entity->GetName());
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == entity)
            return it;
    return m_LiveEntities.end();
}

void CEntityFactory::RemoveEntity(CEntity* entity)
{
    const auto found = FindLive(entity);
    if (found != m_LiveEntities.end())
        Delist(found);
}

void CEntityFactory::RenameEntity(CEntity* entity, const std::string& newName)
{
    const auto found = FindLive(entity);
    if (found == m_LiveEntities.end())
        return;
    // Delist then Enlist, so that m_Players follows a rename into or out of "player".
    Delist(found);
    Enlist(newName, entity);
}

CEntity* CEntityFactory::GetEntityByName(const std::string& name) const
{
    // With repeated names, multimap::find returns any one of the matching entries.
    const auto found = m_LiveEntities.find(name);
    return found == m_LiveEntities.end() ? nullptr : found->second;
}

std::vector<CEntity*> CEntityFactory::FindByName(const std::string& name) const
{
    std::vector<CEntity*> found;
    const auto range = m_LiveEntities.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
        found.push_back(it->second);
    return found;
}

std::vector<CEntity*> CEntityFactory::FindByType(int type) const
{
    std::vector<CEntity*> found;
    for (const auto& entry : m_LiveEntities) {
        if (entry.second->GetType() == type)
            found.push_back(entry.second);
    }
    return found;
}

std::vector<CEntity*> CEntityFactory::FindPlayer() const
{
    std::vector<CEntity*> players;
    for (CEntity* entity : m_Players) {
        const IController* controller = entity->GetController();
        // Counts only entities whose controller is player one's and whose controller owner is a
        // CCharacter.
        if (!controller || !controller->IsPlayerOne() || !dynamic_cast<CCharacter*>(controller->GetOwnerEntity()))
            continue;
        // Any life state other than dying or dead passes.
        if (entity->m_LifeState != LIFE_DYING && entity->m_LifeState != LIFE_DEAD)
            players.push_back(entity);
    }
    return players;
}

void CEntityFactory::UpdateAll(float dt)
{
    // Destroying an entity inside this loop would erase the entry being iterated, which is why
    // entities queue their destruction instead.
    for (const auto& entry : m_LiveEntities)
        entry.second->Update(dt);
}

void CEntityFactory::QueueDestroy(CEntity* entity)
{
    // A handle is stored, so an entity destroyed before the queue is drained resolves to null.
    if (entity)
        m_PendingDestroys.emplace_back(entity);
}

void CEntityFactory::ProcessPendingDestroys()
{
    while (!m_PendingDestroys.empty()) {
        const EntityHandle handle = m_PendingDestroys.front();
        m_PendingDestroys.pop_front();
        // Example: an entity queued twice is destroyed by its first handle; the second handle
        // resolves to null, which DestroyEntity ignores.
        DestroyEntity(handle.Get());
    }
}

void CEntityFactory::DestroyEntity(CEntity* entity)
{
    if (!entity)
        return;
    const auto found = m_Creators.find(entity->GetType());
    // The destroy callback receives the address of the local pointer.
    if (found != m_Creators.end())
        found->second.destroy(&entity);
}

uint64_t CEntityFactory::RegisterObject(CEntity* entity)
{
    // Serials start at 1 and only rise, so 0 is never issued.
    const uint64_t serial = m_NextSerial++;
    m_Objects.emplace(serial, entity);
    return serial;
}

// Erasing a serial that is not present does nothing.
void CEntityFactory::UnregisterObject(uint64_t serial) { m_Objects.erase(serial); }

CEntity* CEntityFactory::ResolveSerial(uint64_t serial) const
{
    const auto found = m_Objects.find(serial);
    return found == m_Objects.end() ? nullptr : found->second;
}

} // namespace Game
