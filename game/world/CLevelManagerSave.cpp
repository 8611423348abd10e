// Saving levels for the editor: the whole level (its file, terrain model, wall, height map and
// wave file), its terrain, one entity, the recent entities.
#include "game/world/CLevelManager.h"

#include "game/entities/CEntity.h"
#include "game/entities/CEntityFactory.h"
#include "game/entities/EntityXml.h"
#include "game/terrain/CLevelWall.h"
#include "game/terrain/CTerrain.h"
#include "game/voxel/CVeskCubeMesh.h"
#include "game/voxel/CubeHeightMap.h"
#include "game/voxel/CubeMeshCache.h"
#include "game/world/CLevelLineup.h"
#include "game/world/CWaveManager.h"

#include "core/AtomicFile.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Game {

namespace {

constexpr const char* kMeshesDirectory = "assets/meshes/";

const char* ElementTag(const CEntity& entity) { return IsEntityElementType(entity.GetType()) ? "entity" : "spatial"; }

// The height map of the terrain's ground as it stands: as wide and deep as its blocks reach.
CubeHeightMap TerrainHeightMap(const CTerrain& terrain)
{
    std::vector<int> tops(std::size_t(MAX_WIDTH) * MAX_DEPTH, -1);
    int width = 0, depth = 0;
    for (unsigned d = 0; d < MAX_DEPTH; ++d)
        for (unsigned w = 0; w < MAX_WIDTH; ++w) {
            BlockPosition column(w, d, 0);
            terrain.FindColumnTop(column);
            if (column.mBlockHeight == 0)
                continue;
            tops[std::size_t(d) * MAX_WIDTH + w] = int(column.mBlockHeight) - 1;
            width = std::max(width, int(w) + 1);
            depth = std::max(depth, int(d) + 1);
        }
    return MakeBlockHeightMap(width, depth, [&tops](int w, int d) { return tops[std::size_t(d) * MAX_WIDTH + w]; });
}

// The wave file under the new level name made the level's own, added to the files of the save: a
// copy of the level's wave file, or none when the level has none (a wave file left there by
// another level goes). Nothing to do under the level's own name. False when the level's wave
// file does not load or would not save.
bool AddWavesAs(const std::string& levelName, const std::string& newName, Vesk::CAtomicFileSet& files)
{
    if (levelName == newName)
        return true;
    const CWaveManager& waves = CWaveManager::GetInstance();
    const std::string to = CLevelManager::GetLevelFiles(newName).waves;
    std::error_code error;
    if (!levelName.empty()) {
        const std::string from = waves.GetWaveFilePath(levelName);
        if (std::filesystem::is_regular_file(from, error)) {
            Vesk::CXmlDocument document;
            std::string text;
            if (!document.Load(from) || !document.Render(to, text))
                return false;
            files.Write(to, std::move(text));
            return true;
        }
    }
    files.Remove(to);
    return true;
}

// Why the level file cannot carry the name back to its entity; empty when it can. A link list
// splits names at commas and trims the blanks around them.
std::string UncarriedNameReason(const std::string& name)
{
    if (CWaveManager::IsOwnEntityName(name))
        return "the wave manager's name";
    if (name.empty())
        return "an empty name";
    if (name.find(',') != std::string::npos)
        return "a name holding a comma";
    const std::string blanks = kBlanks;
    if (blanks.find(name.front()) != std::string::npos || blanks.find(name.back()) != std::string::npos)
        return "a name with a blank at its end";
    return std::string();
}

// Gives each name of the element's link lists that the map holds its new name, or takes it out
// when that is empty; a list is rewritten only when it held one.
void RenameInLinkLists(Vesk::CXmlElement& element, const std::unordered_map<std::string, std::string>& names)
{
    if (names.empty())
        return;
    for (const std::string& attribute : LinkListAttributes()) {
        const char* list = element.GetAttribute(attribute);
        if (!list)
            continue;
        bool changed = false;
        std::string kept;
        for (const std::string& part : SplitTrimmed(list, ",")) {
            const auto renamed = names.find(part);
            changed = changed || (renamed != names.end() && renamed->second != part);
            const std::string& name = renamed != names.end() ? renamed->second : part;
            if (name.empty())
                continue;
            if (!kept.empty())
                kept += ",";
            kept += name;
        }
        if (changed)
            element.SetAttribute(attribute, kept);
    }
}

} // namespace

std::string CLevelManager::GetLevelPath() const
{
    return m_LevelPath.empty() ? std::string(CLevelLineup::kLevelsDirectory) + m_LevelName + ".xml" : m_LevelPath;
}

void CLevelManager::AppendEntity(Vesk::CXmlDocument& document, CEntity* entity)
{
    entity->Save(document.CreateElement(ElementTag(*entity), ""));
}

bool CLevelManager::WriteDocument(const std::string& caller)
{
    if (m_Document->Save(GetLevelPath())) {
        m_SavedFiles = {GetLevelPath()};
        return true;
    }
    DebugLine(caller + ": could not write " + GetLevelPath());
    return false;
}

CLevelManager::LevelFiles CLevelManager::GetLevelFiles(const std::string& levelName)
{
    const std::string terrain = std::string(kMeshesDirectory) + levelName + "terrain";
    return {std::string(CLevelLineup::kLevelsDirectory) + levelName + ".xml", terrain + ".vskc", terrain + "WALL.vskc",
            terrain + "HM.dat", CWaveManager::GetInstance().GetWaveFilePath(levelName)};
}

bool CLevelManager::SaveLevel(const std::string& levelName)
{
    if (levelName.empty()) {
        DebugLine("SaveLevel: a level needs a name");
        return false;
    }
    if (!m_Terrain) {
        DebugLine("SaveLevel: there is no terrain to save; load or make a level first");
        return false;
    }
    // Every file is made before any is written, and they replace the old ones together: a save
    // that fails leaves the level it was to replace as it was.
    Vesk::CAtomicFileSet files("SaveLevel");
    const LevelFiles paths = GetLevelFiles(levelName);
    const std::string terrainName = levelName + "terrain";
    std::string text;
    if (!m_Terrain->MeshFileText(terrainName, text)) {
        DebugLine("SaveLevel: could not save the terrain " + terrainName);
        return false;
    }
    files.Write(paths.terrain, std::move(text));
    // A level without a wall must not load one saved earlier under its name: its listing goes.
    const bool wall = m_Wall && m_Wall->GetMesh();
    if (wall)
        files.Write(paths.wall, m_Wall->GetMesh()->FileText());
    files.Write(paths.heightMap, HeightMapFileBytes(TerrainHeightMap(*m_Terrain)));
    if (!AddWavesAs(m_LevelName, levelName, files)) {
        DebugLine("SaveLevel: could not save the waves as " + levelName);
        return false;
    }
    const std::vector<CubeMeshListing> listings{{terrainName, paths.terrain},
                                                {terrainName + "WALL", wall ? paths.wall : std::string()}};
    if (!CubeMeshListText(listings, text, "CLevelManager")) {
        DebugLine("SaveLevel: could not list the models of " + levelName);
        return false;
    }
    files.Write(kCubeMeshListFile, std::move(text));

    auto document = std::make_unique<Vesk::CXmlDocument>();
    document->NewRoot("Level");
    document->CreateElement("properties", "").SetAttribute("levelname", levelName);
    document->CreateElement("terrain", "").SetAttribute("meshname", terrainName);
    RenameWaveManagerNamesakes();
    for (const auto& entry : CEntityFactory::GetInstance().GetLiveEntities()) {
        CEntity* entity = entry.second;
        if (!entity->IsTransient())
            AppendEntity(*document, entity);
    }
    const bool made = document->Render(paths.level, text);
    if (made)
        files.Write(paths.level, std::move(text));
    if (!made || !files.Commit()) {
        DebugLine("SaveLevel: could not write " + paths.level);
        for (const RenamedEntity& renamed : m_RenamedBySave)
            if (CEntity* entity = renamed.entity.Get())
                entity->SetName(renamed.from);
        m_RenamedBySave.clear();
        return false;
    }
    MakeCubeMeshListings(listings);
    m_SavedFiles = files.GetWrittenPaths();
    // From now on the level edited is the one saved to: later saves write its files.
    m_Terrain->SetMeshName(terrainName);
    m_Document = std::move(document);
    m_LevelName = levelName;
    m_LevelPath = paths.level;
    m_RecentEntities.clear();
    m_NamesToDelete.clear();
    m_Owners.Clear();
    for (const auto& entry : CEntityFactory::GetInstance().GetLiveEntities())
        if (!entry.second->IsTransient() && m_Owners.OwnerOf(entry.first).IsEmpty())
            m_Owners.Set(EntityHandle(entry.second), entry.first);
    return true;
}

void CLevelManager::RenameWaveManagerNamesakes()
{
    CEntityFactory& factory = CEntityFactory::GetInstance();
    std::vector<std::pair<CEntity*, std::string>> uncarried;
    for (const auto& entry : factory.GetLiveEntities())
        if (!entry.second->IsTransient())
            if (std::string reason = UncarriedNameReason(entry.first); !reason.empty())
                uncarried.emplace_back(entry.second, std::move(reason));
    m_RenamedBySave.clear();
    if (uncarried.empty())
        return;
    const std::unordered_set<std::string> held =
        m_NamesHeldElsewhere ? m_NamesHeldElsewhere() : std::unordered_set<std::string>();
    const auto taken = [&held](const std::string& name) { return held.count(name) != 0; };
    for (const auto& [entity, reason] : uncarried) {
        const std::string from = entity->GetName();
        entity->SetName(CWaveManager::IsOwnEntityName(from) ? factory.MakeFreeName(from, 1, taken)
                                                            : factory.MakeFreeEntityName(entity->GetType(), taken));
        m_RenamedBySave.push_back({EntityHandle(entity), from, entity->GetName(), reason});
        DebugLine("SaveLevel: \"" + from + "\" is " + reason + "; the entity is saved as \"" + entity->GetName() +
                  "\"");
    }
}

bool CLevelManager::SaveTerrain()
{
    if (!m_Terrain) {
        DebugLine("SaveTerrain: there is no terrain to save");
        return false;
    }
    const std::string name = GetTerrainSaveName();
    if (name.empty()) {
        DebugLine("SaveTerrain: Entire Level must be Saved As first!");
        return false;
    }
    // The model, the height map a load reads beside it (the ground debris bounces on) and the
    // model's listing are replaced together.
    Vesk::CAtomicFileSet files("SaveTerrain");
    const std::string path = kMeshesDirectory + name + ".vskc";
    const std::vector<CubeMeshListing> listings{{name, path}};
    std::string text, listing;
    if (!m_Terrain->MeshFileText(name, text) || !CubeMeshListText(listings, listing, "CTerrain"))
        return false;
    files.Write(path, std::move(text));
    files.Write(kMeshesDirectory + name + "HM.dat", HeightMapFileBytes(TerrainHeightMap(*m_Terrain)));
    files.Write(kCubeMeshListFile, std::move(listing));
    if (!files.Commit())
        return false;
    MakeCubeMeshListings(listings);
    m_SavedFiles = files.GetWrittenPaths();
    return true;
}

bool CLevelManager::SaveSingleEntity(CEntity* entity)
{
    if (m_LevelName.empty() || m_Document->GetRoot() == nullptr) {
        DebugLine("SaveSingleEntity: Entire Level must be Saved As first!");
        return false;
    }
    if (!entity)
        return false;
    if (entity->IsTransient()) {
        DebugLine("SaveSingleEntity: \"" + entity->GetName() + "\" exists only while the game runs");
        return false;
    }
    WriteEntities({entity}, {});
    return WriteDocument("SaveSingleEntity");
}

bool CLevelManager::SaveRecentEntities()
{
    if (m_LevelName.empty() || m_Document->GetRoot() == nullptr) {
        DebugLine("SaveRecentEntities: Entire Level must be Saved As first!");
        return false;
    }
    std::vector<CEntity*> pending;
    for (const EntityHandle& handle : m_RecentEntities) {
        CEntity* entity = handle.Get();
        if (entity && !entity->IsTransient() && std::find(pending.begin(), pending.end(), entity) == pending.end())
            pending.push_back(entity);
    }
    WriteEntities(pending, {m_NamesToDelete.begin(), m_NamesToDelete.end()});
    if (!WriteDocument("SaveRecentEntities"))
        return false;
    m_RecentEntities.clear();
    m_NamesToDelete.clear();
    return true;
}

void CLevelManager::WriteEntities(const std::vector<CEntity*>& covered, const std::unordered_set<std::string>& going)
{
    // Any child of "Level": the file is ordered by name, so spatials and entities interleave.
    std::vector<Vesk::CXmlElement> elements;
    std::unordered_map<std::string, Vesk::CXmlElement> named; // the first element of each name
    for (Vesk::CXmlElement e = m_Document->GetRoot().FirstChildElement(); e != nullptr; ++e) {
        elements.push_back(e);
        if (const char* name = e.GetAttribute("name"))
            named.emplace(name, e);
    }
    // The name each element of the file takes, by the name it holds now; an empty one when it goes
    // (and its mentions with it). The link lists of the elements not rewritten read names as the
    // file meant them, so every rename applies to them at once.
    std::unordered_map<std::string, std::string> names;
    for (const std::string& name : going)
        if (named.count(name))
            names[name] = std::string();
    std::vector<std::pair<CEntity*, Vesk::CXmlElement>> writes;
    std::vector<std::string> taken;
    for (CEntity* entity : covered) {
        const std::string* own = m_Owners.ElementOf(EntityHandle(entity));
        Vesk::CXmlElement element;
        if (own && named.count(*own) && !names.count(*own)) {
            element = named.at(*own);
            names[*own] = entity->GetName();
        }
        writes.emplace_back(entity, element);
        taken.push_back(entity->GetName());
    }
    // The element under a name taken moves to the name its entity has now, which takes that name
    // in turn (a chain of renames closes on a name it freed); the element of an entity that is
    // gone goes. A name that no element holds leaves the link lists, where it named nothing.
    while (!taken.empty()) {
        const std::string name = std::move(taken.back());
        taken.pop_back();
        if (names.count(name))
            continue;
        const CEntity* owner = named.count(name) ? m_Owners.OwnerOf(name).Get() : nullptr;
        // Two entities of one name (a hand-made file): the element stays its entity's.
        const std::string to = owner ? owner->GetName() : std::string();
        names[name] = to;
        if (!to.empty() && to != name)
            taken.push_back(to);
    }
    for (Vesk::CXmlElement& e : elements) {
        if (std::any_of(writes.begin(), writes.end(), [&e](const auto& write) { return write.second == e; }))
            continue;
        const char* held = e.GetAttribute("name");
        const auto renamed = held ? names.find(held) : names.end();
        if (renamed != names.end() && renamed->second.empty()) {
            e.Remove();
            continue;
        }
        if (renamed != names.end() && renamed->second != renamed->first)
            e.SetAttribute("name", renamed->second);
        RenameInLinkLists(e, names);
    }
    for (const auto& [entity, element] : writes) {
        if (element != nullptr)
            entity->Save(element);
        else
            AppendEntity(*m_Document, entity);
    }
    m_Owners.RenameElements(names);
    for (CEntity* entity : covered)
        m_Owners.Set(EntityHandle(entity), entity->GetName());
    // An element this save renamed or removed is settled: it is no longer one to delete.
    m_NamesToDelete.erase(std::remove_if(m_NamesToDelete.begin(), m_NamesToDelete.end(),
                                         [&names](const std::string& name) { return names.count(name) != 0; }),
                          m_NamesToDelete.end());
}

void CLevelManager::ForgetNameToDelete(const std::string& name)
{
    const auto it = std::find(m_NamesToDelete.rbegin(), m_NamesToDelete.rend(), name);
    if (it != m_NamesToDelete.rend())
        m_NamesToDelete.erase(std::next(it).base());
}

void CLevelManager::DeleteEntity(CEntity& entity)
{
    if (const std::string* own = m_Owners.ElementOf(EntityHandle(&entity)))
        AddNameToDelete(*own);
    RemoveRecentEntity(&entity);
}

void CLevelManager::ReplaceEntity(const EntityHandle& from, const EntityHandle& to)
{
    if (m_Owners.Replace(from, to))
        ForgetNameToDelete(*m_Owners.ElementOf(to));
}

void CLevelManager::RenameEntity(CEntity& entity, const std::string& name) { entity.SetName(name); }

} // namespace Game
