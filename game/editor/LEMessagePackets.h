// The undoable edits of the level editor. Each packet performs one edit (Execute) and reverses it
// (Undo), reporting on the editor's message line. Packets refer to entities by checked handles:
// an edit whose entity is gone reports so and changes nothing. Entities that a packet makes anew
// (a redone creation, an undone deletion) get new serials; the packet reports the replacement so
// that the history can point the other packets at the new entity. Whatever an Execute or an Undo
// changes is written by the level manager's next recent-entity save: every entity whose element
// it changes (a trigger whose links it changes included) becomes recent, and the element of a
// deleted entity is listed for deletion; an entity made in place of another takes over its
// element of the file.
#pragma once

#ifndef THRUMMOCK_LINKS_EDITOR
#error "the level editor sits above the game: only the editor, the program and the tests include it"
#endif

#include "game/controllers/PrefabRecords.h"
#include "game/entities/EntityHandle.h"
#include "game/terrain/CTerrain.h"

#include "core/CXmlDocument.h"
#include "math/Vector3D.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Game {

class CEntity;
class CGameTrigger;

// The message written when a packet's entity no longer exists.
extern const char* const kEditEntityGone;

class iLEMessagePacket {
public:
    virtual ~iLEMessagePacket() = default;
    virtual void Execute() = 0;
    virtual void Undo() = 0;

    // Points every reference to the entity `from` at `to`.
    virtual void RetargetEntity(const EntityHandle& from, const EntityHandle& to) { (void)from, (void)to; }
    // The entity this packet's last Execute or Undo replaced, and its replacement; emptied by the call.
    bool TakeReplacement(EntityHandle& from, EntityHandle& to);
    // Adds the names an Execute or Undo of this packet may give an entity.
    virtual void AddHeldNames(std::unordered_set<std::string>& names) const { (void)names; }
    // Whether the last Execute changed the level: the history keeps only packets that did.
    virtual bool ChangedSomething() const = 0;

protected:
    void ReportReplacement(const EntityHandle& from, const EntityHandle& to);

private:
    EntityHandle m_ReplacedFrom, m_ReplacedTo;
    bool m_HasReplacement = false;
};

// Makes an entity under a name no entity of the level holds, live, in the level file or in the
// edit history.
class CreateEntityMessagePacket : public iLEMessagePacket {
public:
    void Execute() override;
    void Undo() override;
    void RetargetEntity(const EntityHandle& from, const EntityHandle& to) override;
    void AddHeldNames(std::unordered_set<std::string>& names) const override;
    bool ChangedSomething() const override { return !m_ResultantEntity.IsEmpty(); }

    int m_EntityType = 0;
    EntitySetting m_EntitySetting;
    GameTriggerSetting m_GameTriggerSetting;
    std::string m_EntitySettingPrefabName;
    std::string m_GameTriggerPrefabName;
    EntityHandle m_ResultantEntity;

private:
    // The name the first Execute gave (see NewEntityName); a redo gives it again while no live
    // entity holds it.
    std::string m_Name;
};

// Destroys an entity; Undo makes it again from the element it was saved into, held by the
// triggers that held it, as they held it.
class DeleteEntityMessagePacket : public iLEMessagePacket {
public:
    explicit DeleteEntityMessagePacket(CEntity* entity) : m_Entity(entity) {}
    void Execute() override;
    void Undo() override;
    void RetargetEntity(const EntityHandle& from, const EntityHandle& to) override;
    void AddHeldNames(std::unordered_set<std::string>& names) const override;
    bool ChangedSomething() const override { return m_Deleted; }

    EntityHandle m_Entity;

private:
    // A trigger's hold on the deleted entity: as a triggering entity, or as a slave in the group.
    struct HeldLink {
        EntityHandle trigger;
        bool triggering = false;
        int group = 0;
    };

    Vesk::CXmlDocument m_Saved;
    std::vector<HeldLink> m_HeldLinks;
    int m_Type = 0;
    std::string m_Name;
    bool m_Deleted = false;
};

// A move or a turn: position and direction before and after.
class MoveEntityMessagePacket : public iLEMessagePacket {
public:
    void Execute() override;
    void Undo() override;
    void RetargetEntity(const EntityHandle& from, const EntityHandle& to) override;
    // A move to where the entity was, facing as it did, changes nothing.
    bool ChangedSomething() const override;

    EntityHandle m_Entity;
    CVector3D m_OldPosition, m_NewPosition;
    CVector3D m_OldDirection, m_NewDirection;

private:
    void Place(const CVector3D& position, const CVector3D& direction, const char* message);
};

// An edit of the entity watcher's fields: name, position, dimensions and direction before and
// after.
class EntityPropertiesMessagePacket : public iLEMessagePacket {
public:
    struct Properties {
        std::string name;
        CVector3D position;
        CVector3D dimensions;
        CVector3D direction;
    };

    // Both records start as the entity is now; the caller changes the new one.
    explicit EntityPropertiesMessagePacket(CEntity* entity);
    void Execute() override;
    void Undo() override;
    void RetargetEntity(const EntityHandle& from, const EntityHandle& to) override;
    void AddHeldNames(std::unordered_set<std::string>& names) const override;
    // Fields set to the values they had, or a size refused, change nothing.
    bool ChangedSomething() const override { return m_Changed; }

    EntityHandle m_Entity;
    Properties m_Old, m_New;

private:
    void Apply(const Properties& properties, const char* message);

    bool m_Changed = false;
};

// Links an entity to a trigger; Undo takes back only a link that Execute made (not one that was
// there already), in the group it was made in.
class LinkEntityMessagePacket : public iLEMessagePacket {
public:
    void Execute() override;
    void Undo() override;
    void RetargetEntity(const EntityHandle& from, const EntityHandle& to) override;
    // A link refused, or held by the trigger already, changes nothing.
    bool ChangedSomething() const override { return m_Made; }

    EntityHandle m_FirstEntity;
    EntityHandle m_SecondEntity;
    EntityHandle m_Trigger;
    EntityHandle m_LinkedEntity;
    uint32_t m_LinkMode = 0; // 0 triggering entity, 1 slave
    uint32_t m_SlaveGroup = 0;

private:
    // Adds the link unless the trigger holds it already; notes whether it was made.
    void MakeLink(CGameTrigger& trigger, CEntity& linked);

    bool m_Made = false;
};

class UnlinkEntitiesMessagePacket : public iLEMessagePacket {
public:
    static constexpr int kEverySlaveGroup = 99;

    void Execute() override;
    void Undo() override;
    void RetargetEntity(const EntityHandle& from, const EntityHandle& to) override;
    bool ChangedSomething() const override { return !m_RemovedLinks.empty(); }

    EntityHandle m_Trigger;
    std::vector<std::pair<uint32_t, EntityHandle>> m_RemovedLinks;
    bool m_Triggering = false;
    int m_SlaveGroup = kEverySlaveGroup;
};

// A terrain edit. Execute records every cell it changed as it was, and Undo puts exactly those
// cells back (occupancy and colour).
class TerrainMessagePacket : public iLEMessagePacket {
public:
    // Applies the edit to the level's terrain (a line and nothing more when none is loaded).
    void Execute() override;
    void Undo() override;
    // Applies the edit to that terrain, keeping the cells it changed as they were before.
    void ApplyTo(CTerrain& terrain);
    bool ChangedSomething() const override { return !m_Changed.empty(); }

    std::vector<BlockPosition> m_Positions;
    CVector3D m_Colour{255.0f, 255.0f, 255.0f}; // 0 to 255
    bool m_Adding = true;
    bool m_Column = false;
    uint32_t m_Count = 1;

    const std::vector<TerrainCell>& GetChangedCells() const { return m_Changed; }

private:
    std::vector<TerrainCell> m_Changed;
};

// Region builders for terrain packets; positions are appended to out. A position's fields are
// (width x, depth y, height h).
void AppendBoxRegion(std::vector<BlockPosition>& out, const BlockPosition& lo, const BlockPosition& hi);
void AppendDiamondRegion(std::vector<BlockPosition>& out, const BlockPosition& centre, uint32_t side, int height,
                         uint32_t maxX, uint32_t maxY, uint32_t maxH);
void AppendCircleRegion(std::vector<BlockPosition>& out, const BlockPosition& centre, uint32_t radius, int height,
                        uint32_t maxX, uint32_t maxY, uint32_t maxH);

} // namespace Game
