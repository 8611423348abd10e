/*
 * Carries out the editor's undoable edits as packets whose Execute does or redoes an edit and
 * whose Undo reverses it: creating, deleting, moving and re-describing entities, linking and
 * unlinking triggers, and editing terrain. Packets hold entities through handles, write their
 * outcome on the editor message line and mark what they change with the level manager for the next
 * save. When an entity is destroyed and made again, the packet reports the old and new handles,
 * which TakeReplacement hands out once so the rest of the history can follow. Terrain edits keep
 * the cells they changed as they were before, and the region builders list block positions for
 * brushes.
 */
#include "game/editor/LEMessagePackets.h"

#include "game/base/GameEnums.h"
#include "game/editor/EditorMessage.h"
#include "game/editor/EntityNames.h"
#include "game/entities/CEntity.h"
#include "game/entities/CEntityFactory.h"
#include "game/entities/CGameTrigger.h"
#include "game/world/CLevelManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace Game {

const char* const kEditEntityGone = "Edit skipped: its entity no longer exists";

namespace {

// Relies on the trigger types lying together in the enum, from SOUND_TRIGGER to
// LOCATIONBASED_SPAWNER_TRIGGER.
bool IsTriggerType(int type) { return type >= SOUND_TRIGGER && type <= LOCATIONBASED_SPAWNER_TRIGGER; }

// Whether the entity is among those the trigger reacts to.
bool HoldsAsTriggering(const CGameTrigger& trigger, const CEntity* entity)
{
    const std::vector<CEntity*> held = trigger.GetTriggeringEntities();
    return std::find(held.begin(), held.end(), entity) != held.end();
}

// A slave entry pairs a group number (first) with an entity (second); it counts only when both
// match.
bool HoldsAsSlave(const CGameTrigger& trigger, const CEntity* entity, int group)
{
    for (const auto& entry : trigger.GetSlaveEntries())
        if (entry.first == group && entry.second == entity)
            return true;
    return false;
}

// "x : 1.5y : 0z : -20", numbers in the default stream format.
std::string PositionText(const CVector3D& p)
{
    std::ostringstream text;
    text << "x : " << p.x << "y : " << p.y << "z : " << p.z;
    return text.str();
}

// Exact float comparison: a move by the smallest amount counts as a change.
bool SameVector(const CVector3D& a, const CVector3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

void Retarget(EntityHandle& handle, const EntityHandle& from, const EntityHandle& to)
{
    // An empty handle is never retargeted, even when from is empty too.
    if (!handle.IsEmpty() && handle == from)
        handle = to;
}

// Whatever an edit, its undo or its redo changes reaches the level file with the next Save Recent:
// each entity whose element the change rewrites is marked, a trigger whose links it changes
// included, and the element of an entity that leaves the level is listed for deletion.
void MarkForSave(CEntity* entity)
{
    if (entity)
        CLevelManager::GetInstance().AddRecentEntity(entity);
}

// The triggers that list the entity by name in their elements.
void MarkHolders(const CEntity& entity)
{
    for (CGameTrigger* trigger : entity.GetTriggerLinks())
        MarkForSave(trigger);
}

// An entity made (or made again) enters the level; one made in place of another takes back the
// element of the one it replaces (ReportReplacement).
void EnterLevel(CEntity& entity)
{
    MarkForSave(&entity);
    MarkHolders(entity);
}

// Destroys the entity: its element goes, and the triggers that held it are written without it.
void LeaveLevel(CEntity& entity)
{
    // The holders are read and the level element deleted before the factory destroys the entity,
    // after which neither step could use it.
    MarkHolders(entity);
    CLevelManager::GetInstance().DeleteEntity(entity);
    CEntityFactory::GetInstance().DestroyEntity(&entity);
}

} // namespace

bool iLEMessagePacket::TakeReplacement(EntityHandle& from, EntityHandle& to)
{
    // Hands out a reported replacement once: the flag is cleared, so later calls return false
    // until the next report.
    if (!m_HasReplacement)
        return false;
    from = m_ReplacedFrom;
    to = m_ReplacedTo;
    m_HasReplacement = false;
    return true;
}

void iLEMessagePacket::ReportReplacement(const EntityHandle& from, const EntityHandle& to)
{
    // The element of the level file the replaced entity owned is the new one's.
    CLevelManager::GetInstance().ReplaceEntity(from, to);
    m_ReplacedFrom = from;
    m_ReplacedTo = to;
    // A first creation has an empty previous handle, so nothing in the history needs retargeting
    // and nothing is handed out.
    m_HasReplacement = !from.IsEmpty();
}

// Creation

void CreateEntityMessagePacket::Execute()
{
    CEntityFactory& factory = CEntityFactory::GetInstance();
    // A name that is empty, or that a live entity holds by the time of a redo, is swapped for a
    // fresh one, which later redos then keep.
    if (m_Name.empty() || factory.GetEntityByName(m_Name))
        m_Name = NewEntityName(m_EntityType);
    const std::string& name = m_Name;
    CEntity* entity = nullptr;
    // Types 11 to 18 go through the game-trigger creation (only 12 to 17 are triggers).
    if (m_EntityType < 11 || m_EntityType > 18) {
        entity = factory.CreateEntity(m_EntityType, name, m_EntitySetting);
    } else {
        entity = factory.CreateGameTrigger(m_EntityType, name, m_EntitySetting, m_GameTriggerSetting);
        // A result that is not a CGameTrigger gets no trigger prefab name.
        if (auto* trigger = dynamic_cast<CGameTrigger*>(entity))
            trigger->SetTriggerPrefabName(m_GameTriggerPrefabName);
    }
    // Taken before the handle is overwritten: on a redo it is the entity the undo destroyed,
    // reported below as replaced by the new one.
    const EntityHandle previous = m_ResultantEntity;
    m_ResultantEntity = EntityHandle(entity);
    if (!entity) {
        WriteEditorMessage("Failed to create entity. Has it been registered?");
        return;
    }
    // A redone creation makes a new entity: the edits recorded for the first one follow it.
    ReportReplacement(previous, m_ResultantEntity);
    entity->SetPrefabName(m_EntitySettingPrefabName);
    EnterLevel(*entity);
    WriteEditorMessage("Entity successfully created.");
}

void CreateEntityMessagePacket::Undo()
{
    if (m_ResultantEntity.IsEmpty()) {
        WriteEditorMessage("Cannot undo message: no ResultantEntity");
        return;
    }
    CEntity* entity = m_ResultantEntity.Get();
    if (!entity) {
        WriteEditorMessage(kEditEntityGone);
        return;
    }
    LeaveLevel(*entity);
    WriteEditorMessage("Undo entity creation successful.");
}

void CreateEntityMessagePacket::RetargetEntity(const EntityHandle& from, const EntityHandle& to)
{
    Retarget(m_ResultantEntity, from, to);
}

void CreateEntityMessagePacket::AddHeldNames(std::unordered_set<std::string>& names) const
{
    if (!m_Name.empty())
        names.insert(m_Name);
}

// Deletion

void DeleteEntityMessagePacket::Execute()
{
    CEntity* entity = m_Entity.Get();
    if (!entity) {
        WriteEditorMessage(kEditEntityGone);
        return;
    }
    // Type, name, links and saved element are all taken before the entity is destroyed, as the
    // undo rebuilds it from these alone.
    m_Type = entity->GetType();
    m_Name = entity->GetName();
    m_HeldLinks.clear();
    std::vector<CGameTrigger*> holders = entity->GetTriggerLinks();
    // Without sorting and dropping duplicates, a trigger listed more than once would have its
    // links recorded, and restored on undo, once per listing.
    std::sort(holders.begin(), holders.end());
    holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
    for (CGameTrigger* trigger : holders) {
        // One record covers the trigger's triggering list, and one more covers each slave entry
        // holding the entity, with its group, so an entity in two groups is restored to both.
        if (HoldsAsTriggering(*trigger, entity))
            m_HeldLinks.push_back({EntityHandle(trigger), true, 0});
        for (const auto& entry : trigger->GetSlaveEntries())
            if (entry.second == entity)
                m_HeldLinks.push_back({EntityHandle(trigger), false, entry.first});
    }
    // Cleared and saved afresh on every Execute, so a redo stores the entity as it stands at that
    // time.
    m_Saved.Clear();
    entity->Save(m_Saved.NewRoot("entity"));
    LeaveLevel(*entity);
    m_Deleted = true;
    WriteEditorMessage("Entity deleted: " + m_Name);
}

void DeleteEntityMessagePacket::Undo()
{
    if (!m_Deleted) {
        WriteEditorMessage(kEditEntityGone);
        return;
    }
    // A new entity of the recorded type is loaded from the saved element; it is a different
    // object, so its handle differs from the deleted one's.
    CEntity* entity = CEntityFactory::GetInstance().CreateUninitialised(m_Type);
    if (!entity) {
        WriteEditorMessage("Cannot undo deletion: no entity of its type could be made");
        return;
    }
    entity->Load(m_Saved.GetRoot());
    // A trigger destroyed since then yields null and is left out; the others get the entity back
    // in the recorded role and group.
    for (const HeldLink& link : m_HeldLinks) {
        auto* trigger = link.trigger.GetAs<CGameTrigger>();
        if (trigger && link.triggering)
            trigger->AddTriggeringEntity(entity);
        else if (trigger)
            trigger->AddSlaveEntity(entity, link.group);
    }
    m_Deleted = false;
    EnterLevel(*entity);
    const EntityHandle previous = m_Entity;
    m_Entity = EntityHandle(entity);
    // Packets that still hold the deleted entity, such as a move or a link, are pointed at the new
    // one through the history.
    ReportReplacement(previous, m_Entity);
    WriteEditorMessage("Undo entity deletion successful.");
}

void DeleteEntityMessagePacket::RetargetEntity(const EntityHandle& from, const EntityHandle& to)
{
    Retarget(m_Entity, from, to);
    for (HeldLink& link : m_HeldLinks)
        Retarget(link.trigger, from, to);
}

void DeleteEntityMessagePacket::AddHeldNames(std::unordered_set<std::string>& names) const
{
    if (!m_Name.empty())
        names.insert(m_Name);
}

// Move and turn

void MoveEntityMessagePacket::Execute() { Place(m_NewPosition, m_NewDirection, "Entity moved: Position set to "); }

void MoveEntityMessagePacket::Undo() { Place(m_OldPosition, m_OldDirection, "Undo: Position set to "); }

void MoveEntityMessagePacket::Place(const CVector3D& position, const CVector3D& direction, const char* message)
{
    if (m_Entity.IsEmpty())
        return;
    CEntity* entity = m_Entity.Get();
    if (!entity) {
        WriteEditorMessage(kEditEntityGone);
        return;
    }
    entity->SetPosition(position);
    entity->SetDirection(direction);
    MarkForSave(entity);
    WriteEditorMessage(message + PositionText(position));
}

void MoveEntityMessagePacket::RetargetEntity(const EntityHandle& from, const EntityHandle& to)
{
    Retarget(m_Entity, from, to);
}

bool MoveEntityMessagePacket::ChangedSomething() const
{
    // A move whose entity is gone, or whose old and new position and direction are exactly equal,
    // counts as no change, so AddMessage does not keep it.
    return m_Entity.Get() && !(SameVector(m_OldPosition, m_NewPosition) && SameVector(m_OldDirection, m_NewDirection));
}

// Watcher properties

EntityPropertiesMessagePacket::EntityPropertiesMessagePacket(CEntity* entity) : m_Entity(entity)
{
    // Old and new both start as the entity's current name, position, size and direction, so a
    // field left unedited compares equal and counts as no change.
    if (entity)
        m_Old = m_New = {entity->GetName(), entity->GetPosition(), entity->GetDimensions(), entity->GetDirection()};
}

void EntityPropertiesMessagePacket::Execute() { Apply(m_New, "Entity properties set: "); }

void EntityPropertiesMessagePacket::Undo() { Apply(m_Old, "Undo: entity properties restored: "); }

void EntityPropertiesMessagePacket::Apply(const Properties& properties, const char* message)
{
    // Reset first, so an apply that finds no entity reports no change.
    m_Changed = false;
    CEntity* entity = m_Entity.Get();
    if (!entity) {
        WriteEditorMessage(kEditEntityGone);
        return;
    }
    // The name and the size are set only by an edit that changes them, so that undoing another
    // field keeps a name or size given meanwhile (a Save As renames entities it cannot save as
    // they are).
    if (m_Old.name != m_New.name && entity->GetName() != properties.name) {
        // The entity keeps its element, which its next save renames; the triggers holding the
        // entity list the new name.
        CLevelManager::GetInstance().RenameEntity(*entity, properties.name);
        MarkHolders(*entity);
    }
    MarkForSave(entity);
    entity->SetPosition(properties.position);
    // The size is set only when the edit changes it, the entity does not already have it, and
    // SetDimensions accepts it. With old (1,1,1), new (2,2,2) and the entity already at (2,2,2),
    // resized is true without calling SetDimensions.
    const bool resize = !SameVector(m_Old.dimensions, m_New.dimensions);
    const bool resized = !resize || SameVector(entity->GetDimensions(), properties.dimensions) ||
                         entity->SetDimensions(properties.dimensions);
    entity->SetDirection(properties.direction);
    // Measured against the edit's two states, not the entity; a size change counts only when it
    // took, so an edit that asked only for a refused size reports no change.
    m_Changed = m_Old.name != m_New.name || !SameVector(m_Old.position, m_New.position) ||
                !SameVector(m_Old.direction, m_New.direction) || (resize && resized);
    // The position and direction stay set even when the size was refused.
    if (!resized) {
        WriteEditorMessage("Dimensions not set: the level file keeps no size for " + entity->GetName());
        return;
    }
    WriteEditorMessage(message + properties.name);
}

void EntityPropertiesMessagePacket::RetargetEntity(const EntityHandle& from, const EntityHandle& to)
{
    Retarget(m_Entity, from, to);
}

void EntityPropertiesMessagePacket::AddHeldNames(std::unordered_set<std::string>& names) const
{
    // A rename holds both names, so neither is given to a new entity while this edit can be undone
    // or redone.
    if (m_Old.name != m_New.name)
        names.insert({m_Old.name, m_New.name});
}

// Link

void LinkEntityMessagePacket::Execute()
{
    if (m_FirstEntity.IsEmpty() || m_SecondEntity.IsEmpty())
        return;
    CEntity* first = m_FirstEntity.Get();
    CEntity* second = m_SecondEntity.Get();
    if (!first || !second) {
        WriteEditorMessage(kEditEntityGone);
        return;
    }
    const bool firstIsTrigger = IsTriggerType(first->GetType());
    const bool secondIsTrigger = IsTriggerType(second->GetType());
    // A link needs a trigger on at least one side.
    if (!firstIsTrigger && !secondIsTrigger) {
        WriteEditorMessage("Failed to link entities. Both types are units!");
        return;
    }
    if (firstIsTrigger && secondIsTrigger) {
        // Two triggers are linked only in mode 1, where the one that is a trigger modifier takes
        // the other as a slave.
        if (m_LinkMode == 0) {
            WriteEditorMessage("Cannot add a trigger as a triggering entity to this trigger");
            return;
        }
        if (m_LinkMode == 1) {
            CEntity* modifier = first->GetType() == TRIGGERMODIFIER_TRIGGER    ? first
                                : second->GetType() == TRIGGERMODIFIER_TRIGGER ? second
                                                                               : nullptr;
            auto* trigger = dynamic_cast<CGameTrigger*>(modifier);
            if (!trigger) {
                WriteEditorMessage("Neither Trigger is of type TRIGGERMODIFIER_TRIGGER");
                return;
            }
            CEntity* linked = modifier == first ? second : first;
            m_Trigger = EntityHandle(trigger);
            m_LinkedEntity = EntityHandle(linked);
            MakeLink(*trigger, *linked);
        }
        WriteEditorMessage("Triggers successfully linked");
        return;
    }
    // Exactly one side is a trigger here: it takes the other as a triggering entity in mode 0 or
    // as a slave in mode 1.
    auto* trigger = dynamic_cast<CGameTrigger*>(firstIsTrigger ? first : second);
    CEntity* linked = firstIsTrigger ? second : first;
    if (!trigger)
        return;
    // Recorded for Undo, which reverses the link through these handles rather than through the two
    // selected ones.
    m_Trigger = EntityHandle(trigger);
    m_LinkedEntity = EntityHandle(linked);
    if (m_LinkMode == 0 || m_LinkMode == 1)
        MakeLink(*trigger, *linked);
    WriteEditorMessage("Entity successfully linked");
}

void LinkEntityMessagePacket::MakeLink(CGameTrigger& trigger, CEntity& linked)
{
    if (m_LinkMode == 0) {
        // Whether the link is new. Adding one that already existed still calls Add, but Undo then
        // leaves that link alone, as it predates the edit.
        m_Made = !HoldsAsTriggering(trigger, &linked);
        trigger.AddTriggeringEntity(&linked);
    } else {
        m_Made = !HoldsAsSlave(trigger, &linked, int(m_SlaveGroup));
        trigger.AddSlaveEntity(&linked, int(m_SlaveGroup));
    }
    // Only a new link marks the trigger for saving.
    if (m_Made)
        MarkForSave(&trigger);
}

void LinkEntityMessagePacket::Undo()
{
    if (m_Trigger.IsEmpty() || m_LinkedEntity.IsEmpty())
        return;
    auto* trigger = m_Trigger.GetAs<CGameTrigger>();
    CEntity* linked = m_LinkedEntity.Get();
    if (!trigger || !linked) {
        WriteEditorMessage(kEditEntityGone);
        return;
    }
    // A link that predated the edit, or one already undone, is not removed.
    if (!m_Made)
        return;
    // Cleared so that a repeated Undo does nothing until Execute makes the link again.
    m_Made = false;
    MarkForSave(trigger);
    if (m_LinkMode == 0) {
        trigger->RemoveTriggeringEntity(linked, false);
    } else {
        // Only the entry of this group goes: the group is emptied and given back its other
        // entries, in their order.
        const int group = int(m_SlaveGroup);
        // The first entry of the linked entity in the group is skipped (std::exchange flips
        // removed) and later ones are kept: group 2 holding A, B, A loses only the first A and
        // gets back B, A.
        std::vector<CEntity*> kept;
        bool removed = false;
        for (const auto& entry : trigger->GetSlaveEntries())
            if (entry.first == group && (entry.second != linked || std::exchange(removed, true)))
                kept.push_back(entry.second);
        trigger->RemoveSlaveGroup(group, false);
        for (CEntity* entity : kept)
            trigger->AddSlaveEntity(entity, group);
    }
    WriteEditorMessage("Undo: link of " + linked->GetName() + " to " + trigger->GetName() + " removed");
}

void LinkEntityMessagePacket::RetargetEntity(const EntityHandle& from, const EntityHandle& to)
{
    // All four handles follow, so both the selection and the recorded link survive a replacement.
    for (EntityHandle* handle : {&m_FirstEntity, &m_SecondEntity, &m_Trigger, &m_LinkedEntity})
        Retarget(*handle, from, to);
}

// Unlink

void UnlinkEntitiesMessagePacket::Execute()
{
    if (m_Trigger.IsEmpty()) {
        WriteEditorMessage("No entity selected");
        return;
    }
    auto* trigger = m_Trigger.GetAs<CGameTrigger>();
    if (!trigger) {
        WriteEditorMessage(kEditEntityGone);
        return;
    }
    // Cleared so that a redo records the links as they stand at that time.
    m_RemovedLinks.clear();
    if (m_Triggering) {
        for (CEntity* entity : trigger->GetTriggeringEntities())
            m_RemovedLinks.emplace_back(0u, EntityHandle(entity));
        trigger->ClearTriggeringEntities(false);
    } else {
        for (const auto& entry : trigger->GetSlaveEntries())
            if (m_SlaveGroup == kEverySlaveGroup || entry.first == m_SlaveGroup)
                m_RemovedLinks.emplace_back(uint32_t(entry.first), EntityHandle(entry.second));
        if (m_SlaveGroup == kEverySlaveGroup)
            trigger->ClearSlaveEntities(false);
        else
            trigger->RemoveSlaveGroup(m_SlaveGroup, false);
    }
    // Nothing was removed, so the trigger is not marked for saving.
    if (m_RemovedLinks.empty()) {
        const std::string links = m_Triggering ? "triggering entities"
                                  : m_SlaveGroup == kEverySlaveGroup
                                      ? "slave entities"
                                      : "slave entities in group " + std::to_string(m_SlaveGroup);
        WriteEditorMessage("Nothing to unlink: " + trigger->GetName() + " has no " + links);
        return;
    }
    MarkForSave(trigger);
    WriteEditorMessage("GameTrigger successfully unlinked connected entities");
}

void UnlinkEntitiesMessagePacket::Undo()
{
    if (m_Trigger.IsEmpty())
        return;
    auto* trigger = m_Trigger.GetAs<CGameTrigger>();
    if (!trigger) {
        WriteEditorMessage(kEditEntityGone);
        return;
    }
    // Links to entities destroyed since are left out.
    for (const auto& link : m_RemovedLinks) {
        CEntity* entity = link.second.Get();
        if (!entity)
            continue;
        if (m_Triggering)
            trigger->AddTriggeringEntity(entity);
        else
            trigger->AddSlaveEntity(entity, int(link.first));
    }
    MarkForSave(trigger);
    WriteEditorMessage("Undo: links of " + trigger->GetName() + " restored");
}

void UnlinkEntitiesMessagePacket::RetargetEntity(const EntityHandle& from, const EntityHandle& to)
{
    Retarget(m_Trigger, from, to);
    for (auto& link : m_RemovedLinks)
        Retarget(link.second, from, to);
}

// Terrain

void TerrainMessagePacket::Execute()
{
    // Cleared even when no terrain is loaded, so a skipped edit keeps no cells for Undo.
    m_Changed.clear();
    CTerrain* terrain = CLevelManager::GetInstance().GetTerrain();
    if (!terrain) {
        WriteEditorMessage("Terrain edit skipped: no terrain is loaded");
        return;
    }
    ApplyTo(*terrain);
}

void TerrainMessagePacket::ApplyTo(CTerrain& terrain)
{
    m_Changed.clear();
    // The cells the edit may touch: for column edits the heights each column can reach (each
    // column once, however often a layered brush lists it), else the listed blocks.
    std::vector<TerrainCell> before;
    // How often each column is listed (at most 65535 counted): every listing edits it again.
    std::vector<uint16_t> listings(m_Column ? MAX_WIDTH * MAX_DEPTH : 0);
    for (const BlockPosition& listed : m_Positions)
        if (m_Column && listed.mBlockWidth < MAX_WIDTH && listed.mBlockDepth < MAX_DEPTH) {
            uint16_t& times = listings[size_t(listed.mBlockDepth) * MAX_WIDTH + listed.mBlockWidth];
            // Adds one unless the count is already 65535, so a column listed more often stays at
            // the cap rather than wrapping to 0.
            times = uint16_t(times + (times < UINT16_MAX));
        }
    for (const BlockPosition& listed : m_Positions) {
        if (listed.mBlockWidth >= MAX_WIDTH || listed.mBlockDepth >= MAX_DEPTH)
            continue;
        if (m_Column) {
            uint16_t& times = listings[size_t(listed.mBlockDepth) * MAX_WIDTH + listed.mBlockWidth];
            if (times == 0)
                continue; // recorded at its first listing
            BlockPosition pos = listed;
            // FindColumnTop rewrites the height of pos; working on a copy leaves the listed
            // position untouched.
            terrain.FindColumnTop(pos);
            const uint32_t top = pos.mBlockHeight;
            // A raise stacks from the top up; one dig empties the cells just below the top, while
            // further digs of the column may reach any height below it (past a gap the next top
            // lies lower).
            const uint32_t low = m_Adding ? top : times == 1 ? top - std::min(m_Count, top) : 0;
            const uint32_t high =
                m_Adding ? uint32_t(std::min<uint64_t>(MAX_HEIGHT, uint64_t(top) + uint64_t(m_Count) * times)) : top;
            // Zeroed so that later listings of this column are skipped.
            times = 0;
            for (uint32_t h = low; h < high; ++h)
                before.push_back(terrain.GetCell(BlockPosition(listed.mBlockWidth, listed.mBlockDepth, h)));
        } else if (listed.IsInGrid()) {
            before.push_back(terrain.GetCell(listed));
        }
    }
    // The terrain gets the whole list as given; only the recording above skipped positions.
    if (m_Adding && m_Column)
        terrain.RaiseColumns(m_Positions, m_Count, m_Colour);
    else if (m_Adding)
        terrain.AddBlocks(m_Positions, m_Colour);
    else if (m_Column)
        terrain.DigColumns(m_Positions, m_Count);
    else
        terrain.RemoveBlocks(m_Positions);
    // Only cells the edit actually altered are kept, in their earlier state, and that is what Undo
    // writes back.
    for (const TerrainCell& cell : before)
        if (cell != terrain.GetCell(cell.position))
            m_Changed.push_back(cell);
}

void TerrainMessagePacket::Undo()
{
    CTerrain* terrain = CLevelManager::GetInstance().GetTerrain();
    if (!terrain) {
        WriteEditorMessage("Terrain edit skipped: no terrain is loaded");
        return;
    }
    // Writes the kept cells back as they were; a redo runs Execute, which records them again.
    terrain->RestoreCells(m_Changed);
}

// Region builders

void AppendBoxRegion(std::vector<BlockPosition>& out, const BlockPosition& lo, const BlockPosition& hi)
{
    // Half-open in each axis: lo (0,0,0) and hi (2,1,1) give (0,0,0) and (1,0,0), and a hi not
    // above lo in any axis gives nothing.
    for (uint32_t x = lo.mBlockWidth; x < hi.mBlockWidth; ++x)
        for (uint32_t y = lo.mBlockDepth; y < hi.mBlockDepth; ++y)
            for (uint32_t h = lo.mBlockHeight; h < hi.mBlockHeight; ++h)
                out.emplace_back(x, y, h);
}

namespace {

struct Range {
    int64_t lo, hi; // inclusive; empty when lo > hi
};

Range Around(int64_t centre, int64_t r, int64_t max)
{
    // Clipped to the grid: centre 1, r 3 and max 10 give 0 to 4.
    return {std::max<int64_t>(centre - r, 0), std::min<int64_t>(centre + r, max - 1)};
}

Range HeightRange(int64_t centre, int height, int64_t maxH)
{
    Range range;
    if (height >= 0) {
        // Upward from the centre, the centre included: centre 5 with height 2 gives 5 to 6.
        range = {centre, centre + height - 1};
    } else {
        const int64_t depth = -int64_t(height);
        // Downward, the centre included and clipped at 0: centre 5 with height -3 gives 3 to 5,
        // and centre 1 gives 0 to 1.
        range = {centre < depth ? 0 : centre - (depth - 1), centre};
    }
    // A centre at or above maxH leaves lo above hi, which is an empty range.
    range.hi = std::min<int64_t>(range.hi, maxH - 1);
    return range;
}

template <typename Inside>
void AppendRegion(std::vector<BlockPosition>& out, const BlockPosition& c, int64_t r, int height, uint32_t maxX,
                  uint32_t maxY, uint32_t maxH, Inside inside)
{
    const Range xs = Around(c.mBlockWidth, r, maxX);
    const Range ys = Around(c.mBlockDepth, r, maxY);
    const Range hs = HeightRange(c.mBlockHeight, height, maxH);
    // Walks the clipped box layer by layer, then by depth and width, keeping each cell whose
    // absolute offsets from the centre the shape accepts.
    for (int64_t h = hs.lo; h <= hs.hi; ++h)
        for (int64_t y = ys.lo; y <= ys.hi; ++y)
            for (int64_t x = xs.lo; x <= xs.hi; ++x)
                if (inside(std::llabs(int64_t(c.mBlockWidth) - x), std::llabs(int64_t(c.mBlockDepth) - y),
                           std::llabs(int64_t(c.mBlockHeight) - h)))
                    out.emplace_back(uint32_t(x), uint32_t(y), uint32_t(h));
}

} // namespace

void AppendDiamondRegion(std::vector<BlockPosition>& out, const BlockPosition& centre, uint32_t side, int height,
                         uint32_t maxX, uint32_t maxY, uint32_t maxH)
{
    // Gives nothing for side 0, or for height 0, whose range would be empty anyway.
    if (side == 0 || height == 0)
        return;
    // A cell belongs when its offsets sum to at most side - 1, the height offset included, so
    // layers shrink away from the centre: side 3 takes 13 cells on the centre layer and 5 one
    // layer off.
    const int64_t r = int64_t(side) - 1;
    AppendRegion(out, centre, r, height, maxX, maxY, maxH,
                 [r](int64_t dx, int64_t dy, int64_t dh) { return dx + dy + dh <= r; });
}

void AppendCircleRegion(std::vector<BlockPosition>& out, const BlockPosition& centre, uint32_t radius, int height,
                        uint32_t maxX, uint32_t maxY, uint32_t maxH)
{
    if (height == 0)
        return;
    // Radius 0 still yields the centre cell, since floor(sqrt(0)) is 0.
    const int64_t r = radius;
    AppendRegion(out, centre, r, height, maxX, maxY, maxH, [r](int64_t dx, int64_t dy, int64_t dh) {
        // The distance is floored before the test, so with radius 1 even the corner offset
        // (1,1,1), at about 1.73, counts. Every cell within one step in each axis therefore
        // belongs, while (2,0,0) does not.
        return r >= int64_t(std::floor(std::sqrt(float(dx * dx + dy * dy + dh * dh))));
    });
}

} // namespace Game
