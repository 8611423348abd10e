// A seeded model check of the editor's saves. Each stream opens one of the
// game's levels in the editor, over the scratch copy of the assets, and runs a
// random session through the editor's own entry points (the packets its tools
// and panels make, the Delete key, the linker's and the spatials tool's
// actions, the menu's undo, redo and saves, the Save As dialog answered with a
// new name, a yes or a no, Reset): creations, deletions, moves, renames,
// resizes, links, unlinks, terrain edits, undo, redo, every save and now and
// then a reload.
//
// New names are drawn from a small pool - names freed by a rename or a
// deletion, the name of the entity's own element, another entity's name, a few
// spare ones - so that swaps, chains and renames onto deleted names come up;
// deletions and Save Entity lean to renamed entities.
//
// The model is what the editor shows and what of it each save covers, and which
// element of the file each entity owns (the one it was loaded from or last
// written to; an entity made again by an undo or a redo takes over the element
// of the one it replaces). Save As covers everything, Save Entity the selected
// entity's element, written under the name the editor shows; an element under a
// name it takes moves to the name its owner shows now (which may move another in
// turn) or, when its owner is gone, goes, and the link lists of the elements not
// rewritten follow (the names of elements that went leave them). Save Terrain
// covers the terrain model, Save Recent the elements that creations, deletions,
// renames, undos and redos changed (a deleted entity's name also leaves the link
// lists). A move, resize, link or unlink is covered by Save As and Save Entity
// only: after a Save Recent the element it changed may hold either form until a
// save writes it whole or the level is reloaded. After every save, and at the
// end, the level file read as a reload reads it (link names that no element
// holds are dropped) holds one element per name and, for every element the model
// is sure of, what the editor showed when a save that covers it last wrote it
// (under the name that save or a later one gave it); the terrain model
// holds the terrain as the last Save As or Save Terrain found it; no file of
// any other level has changed unless a Save As over that level was answered
// yes; no ".tmp" or ".old" file is left. A reload shows exactly what the file
// holds. THRUMMOCK_SAVE_STREAMS sets how many streams run, THRUMMOCK_SAVE_SEED
// the first stream's seed (a failure names its seed and its steps).
#include "EditorStateFixture.h"
#include "SavedFilesSupport.h"

#include "game/base/CSlotHash.h"
#include "game/base/GameEnums.h"
#include "game/controllers/CGamePrefabSettings.h"
#include "game/editor/CLELinker.h"
#include "game/editor/CLESpatialsTool.h"
#include "game/editor/EditorTriggers.h"
#include "game/editor/EntityNames.h"
#include "game/editor/LEMessagePackets.h"
#include "game/entities/CGameTrigger.h"
#include "game/entities/EntityXml.h"
#include "game/terrain/CTerrain.h"

#include "core/CXmlDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An element's tag and attributes but its name; a link list as its names,
// sorted.
using Attributes = std::map<std::string, std::string>;
// The level's entities by name, as a file holds them or as the editor writes
// them.
using Image = std::map<std::string, Attributes>;

constexpr const char* kStartLevels[] = {"arena2", "emeraldroom", "purpleroom", "testarena"};

bool IsLinkList(const std::string& attribute)
{
    const std::vector<std::string>& lists = Game::LinkListAttributes();
    return std::find(lists.begin(), lists.end(), attribute) != lists.end();
}

// Whether the trigger element's players flag is the one a load takes when the element has none:
// that of the prefab record the element names, or of the default record.
bool IsLoadedPlayersFlag(const Vesk::CXmlElement& element, const std::string& flag)
{
    const int type = Game::CSlotHash::GetInstance().ValueOf(element.GetAttribute("type"), Game::SLOT_ENTITY_TYPE);
    const char* prefab = element.GetAttribute("gametriggerprefabname");
    const Game::GameTriggerSetting record =
        prefab ? Game::CGamePrefabSettings::GetInstance().GetGameTriggerSetting(type, prefab)
               : Game::GameTriggerSetting();
    return (flag == "1") == record.m_PlayersAsTriggeringEnts;
}

// An element as a load reads it: an attribute that holds the value a load takes without it reads
// as no attribute.
void AddElement(Image& image, const Vesk::CXmlElement& element)
{
    const char* name = element.GetAttribute("name");
    if (!name)
        return;
    Attributes attributes{{"(tag)", element.GetName()}};
    for (const auto& [key, value] : element.GetAttributes()) {
        if (key == "name" || (key == "playersastriggeringents" && IsLoadedPlayersFlag(element, value)))
            continue;
        if (!IsLinkList(key)) {
            attributes[key] = value;
            continue;
        }
        std::vector<std::string> names = Game::LinkListNames(value);
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const std::string& linked : names)
            joined += (joined.empty() ? "" : ",") + linked;
        // An empty list reads as no list.
        if (!joined.empty())
            attributes[key] = joined;
    }
    const auto [entry, added] = image.emplace(name, attributes);
    if (!added)
        entry->second["(copies)"] += "+";
}

// The attributes with the link lists cut to the names the image holds, as a
// load resolves them.
Attributes LinksWithin(Attributes attributes, const Image& image)
{
    for (auto it = attributes.begin(); it != attributes.end();) {
        if (!IsLinkList(it->first)) {
            ++it;
            continue;
        }
        std::string kept;
        for (const std::string& linked : Game::SplitTrimmed(it->second, ","))
            if (image.count(linked))
                kept += (kept.empty() ? "" : ",") + linked;
        it->second = kept;
        it = kept.empty() ? attributes.erase(it) : std::next(it);
    }
    return attributes;
}

// A sorted link list with its names renamed all at once (an empty new name drops one), sorted
// again.
std::string RenamedInList(const std::string& list, const std::map<std::string, std::string>& renames)
{
    std::vector<std::string> names;
    for (const std::string& name : Game::SplitTrimmed(list, ",")) {
        const auto renamed = renames.find(name);
        const std::string& to = renamed != renames.end() ? renamed->second : name;
        if (!to.empty())
            names.push_back(to);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ",") + name;
    return joined;
}

// The shown entities with each coordinate that lies within half a unit of the
// saved one taken as saved: the first frames of play let a character settle on
// the ground.
Image Settled(Image shown, const Image& saved)
{
    for (auto& [name, attributes] : shown) {
        const auto file = saved.find(name);
        if (file == saved.end())
            continue;
        for (const char* key : {"posX", "posY", "posZ"}) {
            const auto now = attributes.find(key);
            const auto was = file->second.find(key);
            if (now != attributes.end() && was != file->second.end() &&
                std::fabs(std::atof(now->second.c_str()) - std::atof(was->second.c_str())) <= 0.5)
                now->second = was->second;
        }
    }
    return shown;
}

std::string Describe(const Attributes& attributes)
{
    std::string text;
    for (const auto& [key, value] : attributes)
        text += " " + key + "=\"" + value + "\"";
    return text;
}

// Every entity of the level as the editor writes it.
Image EditorImage()
{
    Image image;
    Vesk::CXmlDocument scratch;
    Vesk::CXmlElement root = scratch.NewRoot("Level");
    for (const auto& [name, entity] : Game::CEntityFactory::GetInstance().GetLiveEntities()) {
        if (entity->IsTransient())
            continue;
        Vesk::CXmlElement element =
            root.AddChildElement(Game::IsEntityElementType(entity->GetType()) ? "entity" : "spatial");
        entity->Save(element);
        AddElement(image, element);
    }
    return image;
}

// The names whose elements differ between the two images.
std::set<std::string> Changed(const Image& before, const Image& after)
{
    std::set<std::string> names;
    for (const Image* image : {&before, &after})
        for (const auto& entry : *image) {
            const auto other = (image == &before ? after : before).find(entry.first);
            if (other == (image == &before ? after : before).end() || other->second != entry.second)
                names.insert(entry.first);
        }
    return names;
}

struct LevelFile {
    bool loaded = false;
    std::string levelName, meshName;
    Image entities;
};

LevelFile ReadLevelFile(const std::string& path)
{
    LevelFile file;
    Vesk::CXmlDocument document;
    if (!document.Load(path))
        return file;
    file.loaded = true;
    for (Vesk::CXmlElement e = document.GetRoot().FirstChildElement(); e != nullptr; ++e) {
        const std::string tag = e.GetName();
        if (tag == "entity" || tag == "spatial")
            AddElement(file.entities, e);
        else if (const char* name = e.GetAttribute("levelname"); tag == "properties" && name)
            file.levelName = name;
        else if (const char* mesh = e.GetAttribute("meshname"); tag == "terrain" && mesh)
            file.meshName = mesh;
    }
    return file;
}

using editortest::EnvironmentNumber;
using editortest::Files;
using editortest::kModelList;
using editortest::SavedFiles;

class EditorSaveModelTest : public editortest::EditorStateFixture, protected editortest::RandomSession {
protected:
    // One random session and the model of it; the faults it found, empty when
    // none.
    std::vector<std::string> RunStream(unsigned seed, int steps)
    {
        BeginSession(seed);
        m_Seen.clear();
        StartLevel(kStartLevels[Pick(std::size(kStartLevels))]);
        for (int i = 0; i < steps && m_Faults.empty() && !HasFatalFailure(); ++i)
            Step();
        if (m_Faults.empty() && !HasFatalFailure())
            CheckSaved("the end");
        return m_Faults;
    }

    Files m_Pristine;

private:
    std::string LevelPath(const std::string& level) const { return m_Dir.File("assets/levels/" + level + ".xml"); }

    // The level's files as the assets have them, then the level opened in the
    // editor afresh.
    void StartLevel(const std::string& level)
    {
        editortest::RestoreFiles(m_Dir, m_Pristine, m_Files);
        Note("open " + level);
        if (GameManager().GetStateCount() == 0) {
            Levels().SetLevelFileName(LevelPath(level));
            Play(0);
        } else {
            m_Dialogs->QueueChoice(LevelPath(level));
            Editor().Load();
            dialogs::GetFileDialogs().Update();
            Frame();
        }
        OpenEditor();
        m_Level = level;
        m_Files = SavedFiles(m_Dir, m_Files);
        m_Terrain = *m_Files.at(Game::CLevelManager::GetLevelFiles(level).terrain).bytes;
        m_TerrainWritten = false;
        TakeAsSaved(ReadLevelFile(LevelPath(level)).entities);
    }

    // What the file holds now: after the level loaded, or a save of everything.
    void TakeAsSaved(const Image& saved)
    {
        m_Expected = saved;
        m_Uncertain.clear();
        m_Recent.clear();
        m_Uncovered.clear();
        OwnersByName();
    }

    // Each element of the file is owned by the live entity of its name, if any: so it is after
    // a load and after every save that writes each entity under its name; every name is seen.
    void OwnersByName()
    {
        std::map<std::string, uint64_t> serials;
        for (const auto& [serial, name] : LiveNames())
            serials.emplace(name, serial);
        m_Owners.clear();
        for (const std::set<std::string>& names : {Names(m_Expected), m_Uncertain})
            for (const std::string& name : names) {
                m_Seen.insert(name);
                if (const auto live = serials.find(name); live != serials.end())
                    m_Owners[name] = live->second;
            }
    }

    static std::set<std::string> Names(const Image& image)
    {
        std::set<std::string> names;
        for (const auto& entry : image)
            names.insert(entry.first);
        return names;
    }

    // The name of the element the entity owns; empty when it owns none the file may hold.
    std::string ElementOf(uint64_t serial) const
    {
        for (const auto& [name, owner] : m_Owners)
            if (owner == serial && InFile(name))
                return name;
        return std::string();
    }

    // An entity whose name is not that of its own element: renamed since it was saved, made anew,
    // or holding a name the file gives another entity. Null when there is none.
    Game::CEntity* PickRenamed()
    {
        std::vector<Game::CEntity*> renamed;
        for (Game::CEntity* entity : Candidates([](const Game::CEntity&) { return true; }))
            if (ElementOf(Game::EntityHandle(entity).GetSerial()) != entity->GetName())
                renamed.push_back(entity);
        return renamed.empty() ? nullptr : renamed[Pick(renamed.size())];
    }

    // A new name for the entity from a small pool: a name the file holds for another entity
    // renamed or deleted since, a name seen in this session that no entity holds now (freed by a
    // rename or a deletion), the name of its own element, another entity's name (refused), or one
    // of a few spare names.
    std::string PoolName(const Game::CEntity& entity)
    {
        const std::map<uint64_t, std::string> live = LiveNames();
        std::set<std::string> held;
        for (const auto& entry : live)
            held.insert(entry.second);
        std::vector<std::string> freed, others;
        for (const std::string& name : m_Seen)
            if (!held.count(name)) {
                freed.push_back(name);
                if (InFile(name))
                    others.push_back(name);
            }
        const std::string own = ElementOf(Game::EntityHandle(&entity).GetSerial());
        switch (Pick(8)) {
        case 0:
        case 1:
            if (!others.empty())
                return others[Pick(others.size())];
            [[fallthrough]];
        case 2:
            if (!freed.empty())
                return freed[Pick(freed.size())];
            break;
        case 3:
            if (!own.empty())
                return own;
            break;
        case 4: return std::next(live.begin(), std::ptrdiff_t(Pick(live.size())))->second;
        default: break;
        }
        return "spare" + std::to_string(Pick(3));
    }

    // The entity each deletion and creation of the history stands for, by packet (0 for others).
    static std::vector<uint64_t> PacketEntities()
    {
        std::vector<uint64_t> serials;
        for (size_t i = 0; i < History().GetHistorySize(); ++i) {
            const Game::iLEMessagePacket* packet = History().GetPacket(i);
            if (const auto* deletion = dynamic_cast<const Game::DeleteEntityMessagePacket*>(packet))
                serials.push_back(deletion->m_Entity.GetSerial());
            else if (const auto* creation = dynamic_cast<const Game::CreateEntityMessagePacket*>(packet))
                serials.push_back(creation->m_ResultantEntity.GetSerial());
            else
                serials.push_back(0);
        }
        return serials;
    }

    // An entity the undo or redo makes again in place of one it destroyed owns its element.
    void UndoOrRedo(bool undo)
    {
        const std::vector<uint64_t> before = PacketEntities();
        Note(undo ? "undo" : "redo");
        undo ? History().Undo() : History().Redo();
        const std::vector<uint64_t> after = PacketEntities();
        for (size_t i = 0; i < before.size() && i < after.size(); ++i)
            if (before[i] != 0 && after[i] != before[i])
                for (auto& entry : m_Owners)
                    if (entry.second == before[i])
                        entry.second = after[i];
    }

    // Live entities of the level a step may pick, sorted by name.
    std::vector<Game::CEntity*> Candidates(bool (*keep)(const Game::CEntity&))
    {
        std::vector<Game::CEntity*> picked;
        for (const auto& [name, entity] : Factory().GetLiveEntities())
            if (!entity->IsTransient() && name != "player" && keep(*entity))
                picked.push_back(entity);
        return picked;
    }

    Game::CEntity* PickEntity(bool (*keep)(const Game::CEntity&) = [](const Game::CEntity&) { return true; })
    {
        const std::vector<Game::CEntity*> picked = Candidates(keep);
        return picked.empty() ? nullptr : picked[Pick(picked.size())];
    }

    Game::CEntity* PickLinked()
    {
        Game::CEntity* linked = PickEntity([](const Game::CEntity& e) { return !e.GetTriggerLinks().empty(); });
        return linked ? linked : PickEntity();
    }

    static bool IsTrigger(const Game::CEntity& e) { return dynamic_cast<const Game::CGameTrigger*>(&e) != nullptr; }

    // The edits, then the saves and the reload.
    enum Kind {
        CreateCrate,
        CreateTrigger,
        CreateBox,
        Delete,
        Move,
        Rename,
        Resize,
        Link,
        Unlink,
        Terrain,
        Undo,
        Redo,
        SaveAsNew,
        SaveAsYes,
        SaveAsNo,
        SaveRecent,
        SaveEntity,
        SaveTerrain,
        Reload,
        Kinds
    };

    void Step()
    {
        static const int weights[Kinds] = {6, 4, 2, 8, 5, 12, 3, 8, 3, 4, 10, 6, 3, 3, 2, 8, 10, 4, 2};
        std::discrete_distribution<int> kinds(std::begin(weights), std::end(weights));
        const int kind = kinds(m_Random);
        if (kind >= SaveAsNew) {
            Save(kind);
            return;
        }
        const Image before = EditorImage();
        // Whether Save Recent covers what the edit changed.
        bool covered = false;
        switch (kind) {
        case CreateCrate: {
            auto packet = std::make_unique<Game::CreateEntityMessagePacket>();
            packet->m_EntityType = Game::DESTRUCTIBLE_OBJECT;
            packet->m_EntitySettingPrefabName = "crate";
            packet->m_EntitySetting.m_StartPosition = RandomPosition();
            Note("create a crate at " + Text(packet->m_EntitySetting.m_StartPosition));
            History().AddMessage(std::move(packet));
            covered = true;
            break;
        }
        case CreateTrigger:
        case CreateBox: {
            Game::CLESpatialsTool& spatials = *Editor().GetSpatials();
            spatials.SetSpatialsMode(kind == CreateTrigger ? Game::CLESpatialsTool::GameTriggerBoxes
                                                           : Game::CLESpatialsTool::CollisionBoxes);
            spatials.SetTriggerType(Game::SOUND_TRIGGER);
            spatials.m_GameTriggerPrefabIndex = 0;
            const CVector3D corner = RandomPosition();
            spatials.m_Box = CAABB(corner, corner + CVector3D(float(Between(4, 20)), 12.0f, float(Between(4, 20))));
            Note(std::string("create a ") + (kind == CreateTrigger ? "sound trigger" : "collision box") + " at " +
                 Text(corner));
            spatials.CreateSpatial();
            covered = true;
            break;
        }
        case Delete: {
            // A third of the time an entity a trigger holds, whose links the deletion takes
            // along, a third of the time a renamed one, whose deletion Undo takes back at once
            // half the time.
            const size_t which = Pick(3);
            Game::CEntity* entity = which == 0 ? PickLinked() : which == 1 ? PickRenamed() : nullptr;
            const bool undone = entity && which == 1 && Pick(2);
            if (!entity)
                entity = PickEntity();
            if (entity) {
                Note("delete " + entity->GetName());
                Editor().SelectEntity(entity);
                Editor().DeleteSelection();
                covered = true;
            }
            if (undone)
                UndoOrRedo(true);
            break;
        }
        case Move:
            if (Game::CEntity* entity = PickEntity()) {
                auto packet = std::make_unique<Game::MoveEntityMessagePacket>();
                packet->m_Entity = Game::EntityHandle(entity);
                packet->m_OldPosition = entity->GetPosition();
                packet->m_OldDirection = entity->GetDirection();
                packet->m_NewPosition = RandomPosition();
                packet->m_NewDirection = Pick(2) ? entity->GetDirection() : CVector3D(1.0f, 0.0f, 0.0f);
                Note("move " + entity->GetName() + " to " + Text(packet->m_NewPosition));
                History().AddMessage(std::move(packet));
            }
            break;
        case Rename:
            if (Game::CEntity* entity = PickEntity()) {
                const std::string name = PoolName(*entity);
                Note("rename " + entity->GetName() + " " + name);
                Edit(entity, [&name](Game::EntityPropertiesMessagePacket::Properties& p) { p.name = name; });
                covered = true;
            }
            break;
        case Resize:
            if (Game::CEntity* entity = PickEntity([](const Game::CEntity& e) { return e.HasSavedDimensions(); })) {
                const CVector3D size(float(Between(2, 24)), float(Between(2, 24)), float(Between(2, 24)));
                Note("resize " + entity->GetName() + " to " + Text(size));
                Edit(entity, [&size](Game::EntityPropertiesMessagePacket::Properties& p) { p.dimensions = size; });
            }
            break;
        case Link: {
            Game::CEntity* trigger = PickEntity(IsTrigger);
            Game::CEntity* other = PickEntity([](const Game::CEntity& e) { return !IsTrigger(e); });
            if (trigger && other) {
                Game::CLELinker& linker = *Editor().GetLinker();
                linker.m_LinkMode = uint32_t(Pick(2));
                linker.SetSlaveGroup(uint32_t(Pick(3)));
                Note("link " + other->GetName() + " to " + trigger->GetName() +
                     (linker.m_LinkMode == 0 ? " as triggering"
                                             : " as slave " + std::to_string(linker.GetSlaveGroup())));
                if (Pick(2))
                    linker.Link(trigger, other);
                else
                    linker.Link(other, trigger);
            }
            break;
        }
        case Unlink:
            if (Game::CEntity* trigger = PickEntity(IsTrigger)) {
                const bool triggering = Pick(2);
                const int group = Pick(4) == 3 ? Game::UnlinkEntitiesMessagePacket::kEverySlaveGroup : int(Pick(3));
                Note("unlink from " + trigger->GetName() +
                     (triggering ? " the triggering entities" : " the slaves of group " + std::to_string(group)));
                Editor().SelectEntity(trigger);
                Editor().GetLinker()->RemoveLinks(triggering, group);
            }
            break;
        case Terrain: History().AddMessage(RandomTerrainEdit()); break;
        case Undo:
        case Redo:
            UndoOrRedo(kind == Undo);
            covered = true;
            break;
        }
        for (const std::string& name : Changed(before, EditorImage()))
            (covered ? m_Recent : m_Uncovered).insert(name);
        for (const auto& entry : LiveNames())
            m_Seen.insert(entry.second);
    }

    // The live entities of the level by handle serial, with their names.
    static std::map<uint64_t, std::string> LiveNames()
    {
        std::map<uint64_t, std::string> names;
        for (const auto& [name, entity] : Game::CEntityFactory::GetInstance().GetLiveEntities())
            if (!entity->IsTransient())
                names[Game::EntityHandle(entity).GetSerial()] = name;
        return names;
    }

    // Whether the file may hold an element of the name.
    bool InFile(const std::string& name) const { return m_Expected.count(name) || m_Uncertain.count(name); }

    void Save(int kind)
    {
        switch (kind) {
        case SaveAsNew: SaveAs("saved" + std::to_string(++m_Counter), true); break;
        case SaveAsYes:
        case SaveAsNo: SaveAs(ExistingLevel(), kind == SaveAsYes); break;
        case SaveRecent: SaveRecentEntities(); break;
        case SaveEntity: SaveOneEntity(); break;
        case SaveTerrain: SaveTheTerrain(); break;
        default: ReloadLevel(); break;
        }
    }

    template <typename Change>
    void Edit(Game::CEntity* entity, Change change)
    {
        auto packet = std::make_unique<Game::EntityPropertiesMessagePacket>(entity);
        change(packet->m_New);
        if (!Game::RefusedEntityName(packet->m_New.name, *entity).empty() && packet->m_New.name != entity->GetName()) {
            Note("  (name refused)");
            return;
        }
        History().AddMessage(std::move(packet));
    }

    CVector3D RandomPosition()
    {
        return CVector3D(float(Between(10, 150)), float(Between(10, 30)), float(Between(10, 120)));
    }

    static std::string Text(const CVector3D& v)
    {
        std::ostringstream out;
        out << v.x << " " << v.y << " " << v.z;
        return out.str();
    }

    // A level of the levels folder, the one being edited among them.
    std::string ExistingLevel()
    {
        std::vector<std::string> levels;
        for (const auto& entry : fs::directory_iterator(m_Dir.File("assets/levels")))
            if (entry.path().extension() == ".xml")
                levels.push_back(entry.path().stem().string());
        std::sort(levels.begin(), levels.end());
        return levels[Pick(levels.size())];
    }

    // Save As through the dialog; over an existing level the question is answered
    // yes or no (a no, then the dialog cancelled).
    void SaveAs(const std::string& level, bool yes)
    {
        const std::string path = LevelPath(level);
        Editor().SaveAs();
        const std::string question = m_Dialogs->GetRequests().back().replaceQuestion
                                         ? m_Dialogs->GetRequests().back().replaceQuestion(path)
                                         : std::string();
        const bool exists = fs::exists(path);
        Note("save as " + level + (exists ? (yes ? ", replacing it: yes" : ", replacing it: no") : ""));
        if (exists != !question.empty())
            Fault("Save As over " + level + (exists ? " asks nothing" : " asks \"" + question + "\""));
        if (exists && !yes)
            m_Dialogs->QueueCancel();
        else
            m_Dialogs->QueueChoice(path);
        dialogs::GetFileDialogs().Update();
        if (exists && !yes) {
            CheckSaved("Save As answered no");
            return;
        }
        if (Line27().rfind("Level saved as " + level + ".xml", 0) != 0) {
            Fault("Save As " + level + ": " + Line27());
            return;
        }
        m_Level = level;
        TakeAsSaved(EditorImage());
        m_TerrainWritten = Levels().GetTerrain()->MeshFileText(level + "terrain", m_Terrain);
        if (!m_TerrainWritten)
            Fault("the terrain gives no model text");
        CheckSaved("Save As", true);
    }

    void SaveRecentEntities()
    {
        Note("save recent");
        Editor().SaveRecent();
        if (Line27() != "Recently added/removed Entities Saved") {
            Fault("Save Recent: " + Line27());
            return;
        }
        const Image shown = EditorImage();
        for (const std::string& name : m_Recent) {
            if (m_Uncovered.count(name) || m_Uncertain.count(name))
                continue;
            if (const auto it = shown.find(name); it != shown.end())
                m_Expected[name] = it->second;
            else
                m_Expected.erase(name);
        }
        for (const std::string& name : m_Uncovered)
            m_Uncertain.insert(name);
        for (const std::string& name : m_Recent)
            if (m_Uncovered.count(name))
                m_Uncertain.insert(name);
        m_Recent.clear();
        m_Uncovered.clear();
        OwnersByName();
        CheckSaved("Save Recent");
    }

    void SaveOneEntity()
    {
        Game::CEntity* entity = Pick(2) ? PickRenamed() : nullptr;
        if (!entity)
            entity = PickEntity();
        if (!entity)
            return;
        const std::string name = entity->GetName();
        Note("save entity " + name);
        Editor().SelectEntity(entity);
        Editor().SaveEntity();
        if (Line27() != "Entity Saved: " + name) {
            Fault("Save Entity: " + Line27());
            return;
        }
        // The entity's own element takes its name; an element under a name taken moves to the
        // name its owner shows now, or goes when its owner is gone; a name no element holds
        // leaves the link lists.
        const uint64_t serial = Game::EntityHandle(entity).GetSerial();
        const std::map<uint64_t, std::string> live = LiveNames();
        const std::string own = ElementOf(serial);
        std::map<std::string, std::string> renames;
        if (!own.empty())
            renames[own] = name;
        for (std::vector<std::string> taken{name}; !taken.empty();) {
            const std::string held = taken.back();
            taken.pop_back();
            if (renames.count(held))
                continue;
            const auto owner = InFile(held) ? m_Owners.find(held) : m_Owners.end();
            const auto shown = owner != m_Owners.end() ? live.find(owner->second) : live.end();
            const std::string to = shown != live.end() ? shown->second : std::string();
            renames[held] = to;
            if (!to.empty() && to != held)
                taken.push_back(to);
        }
        const auto renamed = [&renames](const std::string& held) {
            const auto it = renames.find(held);
            return it != renames.end() ? it->second : held;
        };
        Image expected;
        for (auto [held, attributes] : m_Expected) {
            if (held == own || renamed(held).empty())
                continue;
            for (auto it = attributes.begin(); it != attributes.end();) {
                if (IsLinkList(it->first))
                    it->second = RenamedInList(it->second, renames);
                it = it->second.empty() ? attributes.erase(it) : std::next(it);
            }
            expected[renamed(held)] = attributes;
        }
        expected[name] = EditorImage().at(name);
        m_Expected = std::move(expected);
        std::set<std::string> uncertain;
        for (const std::string& held : m_Uncertain)
            if (held != own && !renamed(held).empty())
                uncertain.insert(renamed(held));
        uncertain.erase(name);
        m_Uncertain = std::move(uncertain);
        std::map<std::string, uint64_t> owners;
        for (const auto& [held, owner] : m_Owners)
            if (owner != serial && !renamed(held).empty())
                owners[renamed(held)] = owner;
        owners[name] = serial;
        m_Owners = std::move(owners);
        m_Uncovered.erase(name);
        CheckSaved("Save Entity");
    }

    void SaveTheTerrain()
    {
        Note("save terrain");
        Editor().SaveTerrain();
        if (Line27() != "Terrain Saved") {
            Fault("Save Terrain: " + Line27());
            return;
        }
        m_TerrainWritten = Levels().GetTerrain()->MeshFileText(m_Level + "terrain", m_Terrain);
        if (!m_TerrainWritten)
            Fault("the terrain gives no model text");
        CheckSaved("Save Terrain", true);
    }

    // Reset: the editor leaves, the level loads from its file, the editor opens
    // again; it shows exactly what the file holds.
    void ReloadLevel()
    {
        Note("reload");
        Editor().Reset();
        Frame();
        OpenEditor();
        if (HasFatalFailure())
            return;
        if (Levels().GetLevelName() != m_Level)
            Fault("the reload loaded \"" + Levels().GetLevelName() + "\", not " + m_Level);
        const Image shown = EditorImage();
        const LevelFile file = ReadLevelFile(LevelPath(m_Level));
        Compare(file.entities, Settled(shown, file.entities), {}, "the file", "the reloaded editor");
        Compare(file.entities, m_Expected, m_Uncertain, "the file", "the editor when it was saved");
        // A model the assets brought may be written otherwise than the terrain
        // writes it.
        std::string terrain;
        if (m_TerrainWritten &&
            (!Levels().GetTerrain()->MeshFileText(m_Level + "terrain", terrain) || terrain != m_Terrain))
            Fault("the reloaded terrain is not the terrain saved");
        TakeAsSaved(file.entities);
        CheckFiles("reload", false);
    }

    // The level file, its terrain model and every other file after a save (or at
    // the end).
    void CheckSaved(const std::string& save, bool listing = false)
    {
        const std::string path = LevelPath(m_Level);
        const LevelFile file = ReadLevelFile(path);
        if (!file.loaded) {
            Fault(save + ": " + path + " does not load");
        } else {
            if (file.levelName != m_Level || file.meshName != m_Level + "terrain")
                Fault(save + ": " + m_Level + ".xml names the level \"" + file.levelName + "\" and the terrain \"" +
                      file.meshName + "\"");
            Compare(file.entities, m_Expected, m_Uncertain, m_Level + ".xml", "the editor");
        }
        if (testsupport::ReadFile(m_Dir.File(Game::CLevelManager::GetLevelFiles(m_Level).terrain)) != m_Terrain)
            Fault(save + ": the terrain model of " + m_Level + " is not the terrain the editor showed when saved");
        CheckFiles(save, listing);
    }

    void Compare(const Image& file, const Image& expected, const std::set<std::string>& uncertain,
                 const std::string& fileWhat, const std::string& expectedWhat)
    {
        std::set<std::string> names;
        for (const Image* image : {&file, &expected})
            for (const auto& entry : *image)
                names.insert(entry.first);
        for (const std::string& name : names) {
            if (uncertain.count(name))
                continue;
            const auto inFile = file.find(name);
            const auto shown = expected.find(name);
            if (inFile == file.end()) {
                Fault(fileWhat + " lacks " + name + ", which " + expectedWhat + " holds:" + Describe(shown->second));
            } else if (shown == expected.end()) {
                Fault(fileWhat + " holds " + name + ", which " + expectedWhat + " lacks");
            } else {
                const Attributes saved = LinksWithin(inFile->second, file);
                const Attributes wanted = LinksWithin(shown->second, file);
                if (saved != wanted)
                    Fault(fileWhat + " holds " + name + " as" + Describe(saved) + "; " + expectedWhat + ":" +
                          Describe(wanted));
            }
        }
    }

    // Only the files of the level saved to may have changed, and the models'
    // listing when the save writes a model; no temporary or replaced file is
    // left.
    void CheckFiles(const std::string& save, bool listing)
    {
        const Files now = SavedFiles(m_Dir, m_Files);
        const Game::CLevelManager::LevelFiles own = Game::CLevelManager::GetLevelFiles(m_Level);
        std::set<std::string> allowed;
        if (save != "Save As answered no" && save != "reload" && save != "the end")
            allowed = {own.level, own.terrain, own.wall, own.heightMap, own.waves};
        if (listing)
            allowed.insert(kModelList);
        std::set<std::string> paths;
        const Files& was = m_Files;
        for (const Files* files : {&was, &now})
            for (const auto& entry : *files)
                paths.insert(entry.first);
        for (const std::string& path : paths) {
            const auto before = was.find(path), after = now.find(path);
            const bool same = before != was.end() && after != now.end() && before->second == after->second;
            if (!same && !allowed.count(path))
                Fault(save + " " +
                      (after == now.end()    ? "removed "
                       : before == was.end() ? "made "
                                             : "changed ") +
                      path);
        }
        m_Files = now;
        std::error_code error;
        for (fs::recursive_directory_iterator it(m_Dir.File("assets"), error), end; !error && it != end;
             it.increment(error)) {
            const std::string extension = it->path().extension().string();
            if (extension == ".tmp" || extension == ".old")
                Fault(save + " left " + fs::relative(it->path(), m_Dir.Path()).string());
        }
    }

    // The level the editor addresses, and what its files should hold.
    std::string m_Level;
    Image m_Expected;
    std::string m_Terrain;
    bool m_TerrainWritten = false;
    // Names whose elements a Save Recent may or may not have rewritten.
    std::set<std::string> m_Uncertain;
    // Names whose elements edits changed since a save covered them: edits Save
    // Recent covers, and the others.
    std::set<std::string> m_Recent, m_Uncovered;
    // The element each entity owns (by handle serial), by the element's name in the file.
    std::map<std::string, uint64_t> m_Owners;
    // Every name the file or the editor held in this session.
    std::set<std::string> m_Seen;
    // Every file of the levels as the last check found it.
    Files m_Files;
};

TEST_F(EditorSaveModelTest, RandomSessionsSaveWhatTheEditorShows)
{
    m_Pristine = SavedFiles(m_Dir, {});
    const int streams = EnvironmentNumber("THRUMMOCK_SAVE_STREAMS", 100);
    const unsigned first = unsigned(EnvironmentNumber("THRUMMOCK_SAVE_SEED", 1));
    for (int i = 0; i < streams; ++i) {
        const unsigned seed = first + unsigned(i);
        const std::vector<std::string> faults = RunStream(seed, 24);
        ASSERT_FALSE(HasFatalFailure()) << "seed " << seed << StepList();
        ASSERT_TRUE(faults.empty()) << "seed " << seed << ": " << faults.front() << "\nsteps:" << StepList()
                                    << "\n(THRUMMOCK_SAVE_SEED=" << seed << " THRUMMOCK_SAVE_STREAMS=1 repeats it)";
    }
    std::printf("%d streams from seed %u: no save lost or misplaced an edit\n", streams, first);
}

} // namespace
