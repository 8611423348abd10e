/*
 * Creates pooled controllers through per-type creator records and keeps the ones it made in a
 * creation-ordered vector, with a map from each pointer to its slot. Shared group controllers are
 * kept by name in an ordered map. Update walks the vector with m_Updating set, so a
 * DestroyController call made during that walk only nulls the slot and queues the object;
 * DestroyDeferred hands it back to its pool once the walk is over. Nulled slots are closed by
 * Compact, which also renumbers the slot map. Shared controllers run after the vector, and
 * BodyMeeting runs last.
 */
#include "game/controllers/CControllerManager.h"

#include "core/Log.h"
#include "game/controllers/BodyMeeting.h"
#include "game/entities/CEntity.h"

#include <algorithm>

namespace Game {

CControllerManager::~CControllerManager()
{
    // Live controllers' own memory goes with their pools' pages.
    for (auto& entry : m_Creators)
        entry.second.deletePool();
    for (auto& entry : m_SharedCreators)
        entry.second.deletePool();
}

bool CControllerManager::Init()
{
    m_Enabled = true;
    return true;
}

void CControllerManager::Shutdown()
{
    ReleaseAllControllers();
    ReleaseSharedControllers();
}

void CControllerManager::RegisterCreator(int type, ControllerCreator::Create create, ControllerCreator::Destroy destroy,
                                         ControllerCreator::PoolAction releaseAll,
                                         ControllerCreator::PoolAction deletePool)
{
    InsertCreator(m_Creators, type, create, destroy, releaseAll, deletePool);
}

void CControllerManager::RegisterSharedCreator(int type, SharedCreator::Create create, SharedCreator::Destroy destroy,
                                               SharedCreator::PoolAction releaseAll,
                                               SharedCreator::PoolAction deletePool)
{
    InsertCreator(m_SharedCreators, type, create, destroy, releaseAll, deletePool);
}

IController* CControllerManager::CreateController(int type, const ControllerSetting& setting)
{
    const auto found = m_Creators.find(type);
    if (found == m_Creators.end())
        return nullptr;
    IController* controller = found->second.create();
    if (!controller)
        return nullptr;
    controller->Attach(setting);
    // The slot is the index the pointer is about to take. With 3 controllers listed, the new one
    // gets slot 3 and is then pushed to index 3.
    m_Slots[controller] = m_Controllers.size();
    m_Controllers.push_back(controller);
    return controller;
}

void CControllerManager::DestroyController(IController*& controller)
{
    // The caller's pointer may be the owner's own, which DropController clears: work on a copy.
    IController* target = controller;
    // The caller's pointer is nulled before the lookup, so it ends up null even when the
    // controller is not listed here.
    controller = nullptr;
    const auto listed = m_Slots.find(target);
    if (listed == m_Slots.end())
        return;
    // Nulling the slot instead of erasing it keeps every other controller's slot number valid. It
    // also keeps an index walk running in Update from shifting.
    m_Controllers[listed->second] = nullptr;
    m_Slots.erase(listed);
    // The owner drops its pointer before Detach, while the controller still reports that owner.
    if (CEntity* owner = target->GetOwnerEntity())
        owner->DropController(target);
    target->Detach();
    // During the update walk this controller may be the one inside its own Update, so its memory
    // cannot go back to the pool yet.
    if (m_Updating) {
        m_DeferredDestroys.push_back(target);
        return;
    }
    ReturnToPool(target);
    // Compacts once fewer than half the slots are live. For example, 4 live controllers in 10
    // slots gives 8 < 10, so the list shrinks to 4.
    if (m_Slots.size() * 2 < m_Controllers.size())
        Compact();
}

void CControllerManager::Compact()
{
    // std::remove keeps the survivors in their creation order.
    m_Controllers.erase(std::remove(m_Controllers.begin(), m_Controllers.end(), nullptr), m_Controllers.end());
    for (size_t i = 0; i < m_Controllers.size(); ++i)
        m_Slots[m_Controllers[i]] = i;
}

std::vector<IController*> CControllerManager::GetControllers() const
{
    std::vector<IController*> listed;
    // m_Slots holds one entry per non-null slot, so its size is the exact result size.
    listed.reserve(m_Slots.size());
    for (IController* controller : m_Controllers)
        if (controller)
            listed.push_back(controller);
    return listed;
}

void CControllerManager::ReturnToPool(IController*& controller)
{
    // The creator is picked by the controller's own type. With no creator for that type, the
    // object is not returned anywhere and only the pointer is nulled.
    const auto found = m_Creators.find(controller->GetControllerType());
    if (found != m_Creators.end())
        found->second.destroy(&controller);
    controller = nullptr;
}

void CControllerManager::ReleaseAllControllers()
{
    // Owners drop their pointers and every controller is detached before the pools free all
    // objects at once.
    for (IController* controller : m_Controllers) {
        if (!controller)
            continue;
        if (CEntity* owner = controller->GetOwnerEntity())
            owner->DropController(controller);
        controller->Detach();
    }
    for (auto& entry : m_Creators)
        entry.second.releaseAll();
    m_Controllers.clear();
    m_Slots.clear();
    m_DeferredDestroys.clear();
    ++m_ReleaseCount;
}

ISharedCharacterController* CControllerManager::CreateSharedController(int type, const std::string& name)
{
    const auto found = m_SharedCreators.find(type);
    if (found == m_SharedCreators.end())
        return nullptr;
    // The name is checked before the pool is asked, so a duplicate takes no object.
    if (m_SharedControllers.count(name)) {
        Vesk::LogLine("CControllerManager: a shared controller named \"" + name + "\" exists already");
        return nullptr;
    }
    ISharedCharacterController* controller = found->second.create();
    if (!controller)
        return nullptr;
    controller->Init(name);
    m_SharedControllers.emplace(name, controller);
    return controller;
}

void CControllerManager::CreateSharedControllers()
{
    CreateSharedController(COLLISION_AVOIDANCE, kCollisionAvoidanceName);
    CreateSharedController(GENERIC_ATTACK_FLOCK, kAttackFlockName);
}

ISharedCharacterController* CControllerManager::GetSharedController(const std::string& name) const
{
    const auto found = m_SharedControllers.find(name);
    return found == m_SharedControllers.end() ? nullptr : found->second;
}

void CControllerManager::DestroySharedController(ISharedCharacterController*& controller)
{
    if (!controller)
        return;
    // The map is keyed by name, so finding the entry by pointer needs a linear search.
    const auto held = std::find_if(m_SharedControllers.begin(), m_SharedControllers.end(),
                                   [&](const auto& entry) { return entry.second == controller; });
    if (held != m_SharedControllers.end())
        m_SharedControllers.erase(held);
    const auto found = m_SharedCreators.find(controller->GetType());
    if (found != m_SharedCreators.end())
        found->second.destroy(&controller);
    controller = nullptr;
}

void CControllerManager::ReleaseSharedControllers()
{
    // Each controller's destructor takes it off its members' lists before its memory goes.
    for (auto& entry : m_SharedCreators)
        entry.second.releaseAll();
    // Cleared after the pools have freed the objects; the map's pointers would otherwise dangle.
    m_SharedControllers.clear();
}

void CControllerManager::Update(float dt)
{
    if (!m_Enabled)
        return;
    // Controllers created during the walk wait for the next frame; destroyed ones are skipped.
    m_Updating = true;
    // The count is captured so that controllers appended during the walk are not updated this
    // frame. The second bound stops the walk if the list shrinks during it, for example when
    // ReleaseAllControllers clears it.
    const size_t count = m_Controllers.size();
    for (size_t i = 0; i < count && i < m_Controllers.size(); ++i) {
        IController* controller = m_Controllers[i];
        if (controller && controller->m_Enabled)
            controller->Update(dt);
    }
    m_Updating = false;
    // Runs after the flag is lowered, so ReturnToPool happens outside any controller's Update.
    DestroyDeferred();
    // A shared controller may be destroyed by another's update: look each name up again.
    std::vector<std::string> names;
    // The names are copied first because a shared update may erase entries from the map.
    for (const auto& entry : m_SharedControllers)
        names.push_back(entry.first);
    for (const std::string& name : names) {
        if (ISharedCharacterController* shared = GetSharedController(name))
            shared->Update(dt);
    }
    // Last, once every controller and group has set where its characters go this frame.
    BodyMeeting::MeetBodiesTouchedByWalkers();
}

void CControllerManager::DestroyDeferred()
{
    // Any null slot triggers compaction here, since the walk has just ended.
    if (m_Slots.size() < m_Controllers.size())
        Compact();
    // Moving the queue out, then clearing it, leaves m_DeferredDestroys empty and in a known state
    // before the objects are returned.
    const std::vector<IController*> deferred = std::move(m_DeferredDestroys);
    m_DeferredDestroys.clear();
    for (IController* controller : deferred)
        ReturnToPool(controller);
}

} // namespace Game
