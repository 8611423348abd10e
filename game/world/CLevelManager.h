// CLevelManager: loads a level file into the live world - its terrain, boundary wall, height map,
// entities and triggers - and writes levels back for the level editor (the whole level, one
// entity, or the entities added and removed since the last save). Owns the level's terrain and
// wall and the XML document of the level last loaded or saved; the entities belong to the entity
// factory, so the recent-entity list holds checked handles. Level files live under
// "assets/levels/"; every save goes through a temporary file and reports its real outcome.
#pragma once

#include "core/CSingleton.h"
#include "core/CXmlDocument.h"
#include "game/entities/EntityHandle.h"
#include "game/world/LevelElementOwners.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Game {

class CEntity;
class CLevelWall;
class CTerrain;

class CLevelManager : public Vesk::CSingleton<CLevelManager> {
public:
    static constexpr float kBlockSize = 4.0f;

    CLevelManager();
    ~CLevelManager() override;

    // Notes the working directory, reads the lineup and takes its current entry as the level
    // file the next play loads.
    bool Init() override;
    // Unloads the level and forgets the next level file.
    void Shutdown() override;

    // Loads a level file: its name, its terrain, then every "entity" element and every "spatial"
    // element in document order, trigger modifiers last so that the triggers they name exist.
    // An empty path gives the empty slab and an empty level name. A file that does not load
    // leaves everything as it was (false, with a line in the debug log and the engine log, as
    // with every level line); elements of unknown types are skipped with a log line.
    bool LoadLevel(const std::string& path);
    bool LoadCurrentLevel() { return LoadLevel(m_LevelFileName); }
    // Replaces terrain and wall: the terrain model of that name with its wall ("WALL" appended)
    // and height map ("HM.dat" appended), or for an empty name the 100 x 50 x 1 slab alone.
    void LoadTerrain(const std::string& meshName);
    // Destroys the terrain and the wall and forgets the level's name, document and unsaved edit
    // lists, so that no later save writes into this level's file; entities are not touched, nor
    // the next level file. Safe when none is loaded.
    void UnloadLevel();

    // The editor's Save As: every file of the level under the new name - the terrain model, the
    // wall model (or no wall listed when the level has none), the height map of the terrain as it
    // stands, the level's wave file (or none when it has none), the models' listing and the level
    // file with every live entity that is not transient - replaced together (CAtomicFileSet). An
    // entity of the level called by a name the wave manager gives its own is renamed to a free
    // name first (GetRenamedBySave). Refused (false, with a line) when there is no terrain; on
    // failure every file is as it was, the previous level name and document stay, and the renamed
    // entities get their names back. Once it succeeds the level saved to is the level edited:
    // every later save (the terrain model's included) writes its files.
    bool SaveLevel(const std::string& levelName);
    // The files of the level of that name, the ones SaveLevel writes (relative to the game's folder).
    struct LevelFiles {
        std::string level, terrain, wall, heightMap, waves;
    };
    static LevelFiles GetLevelFiles(const std::string& levelName);
    struct RenamedEntity {
        EntityHandle entity;
        std::string from, to;
        std::string reason; // why the level file could not carry the name
    };
    // The entities the last SaveLevel that succeeded renamed.
    const std::vector<RenamedEntity>& GetRenamedBySave() const { return m_RenamedBySave; }
    // The names that entities outside the live world may come back under (the editor's undo
    // history): a save that renames an entity gives none of them. None while unset (empty).
    using NameSource = std::function<std::unordered_set<std::string>()>;
    void SetNamesHeldElsewhere(NameSource source) { m_NamesHeldElsewhere = std::move(source); }
    // Saves the terrain model under its own name, or under the level name + "terrain" when it
    // has none yet or is the shared empty model, with the height map of its ground beside it.
    bool SaveTerrain();
    // The other levels' files that name the model SaveTerrain writes, when the level does not own
    // it (a level owns the model named after its file in the levels folder, as Save As names it):
    // a level file copied under another name shares its original's model until a Save As gives
    // it its own. The files looked at are the levels folder's ".xml" files but the level's own;
    // one that does not load is skipped.
    std::vector<std::string> GetLevelFilesSharingTerrain() const;
    // The name of the model SaveTerrain writes; empty when the level needs a name first.
    std::string GetTerrainSaveName() const;
    // The files the last save that succeeded wrote, in the order written.
    const std::vector<std::string>& GetSavedFiles() const { return m_SavedFiles; }
    // Rewrites the entity's own element of the current level file (the one it was loaded from or
    // last written to, whatever its name there) under the name it has now, or appends one; the
    // file stays one level (see WriteEntities). Needs a level saved or loaded under a name first.
    bool SaveSingleEntity(CEntity* entity);
    // Writes each recent entity into its own element (or a new one) as SaveSingleEntity does, and
    // drops the elements named for deletion, and those names from the link lists of the elements
    // it does not rewrite. Destroyed entities have left the list. The lists empty when the file
    // is saved.
    bool SaveRecentEntities();

    void AddRecentEntity(CEntity* entity);
    // Removes the first entry of the entity; nothing when it is absent.
    void RemoveRecentEntity(CEntity* entity);
    // The entities of the list that still live, in list order.
    std::vector<CEntity*> GetRecentEntities() const;
    // The element with this name in the level file goes at the next SaveRecentEntities.
    void AddNameToDelete(const std::string& name) { m_NamesToDelete.push_back(name); }
    // Takes back the last AddNameToDelete of the name.
    void ForgetNameToDelete(const std::string& name);
    // The editor deletes the entity: it leaves the recent entities, and its own element goes at
    // the next SaveRecentEntities unless an entity made in its place takes it back first.
    void DeleteEntity(CEntity& entity);
    // The entity `to` is made again in place of `from` (an undone deletion, a redone creation):
    // it takes over from's element, which then stays in the file.
    void ReplaceEntity(const EntityHandle& from, const EntityHandle& to);
    // Gives the entity the new name; it keeps its element, which the next save that covers it (or
    // that gives its old name to another entity) renames, with every mention of it.
    void RenameEntity(CEntity& entity, const std::string& name);

    // The level file the next play or sandbox state loads ("levelfile", the editor's New, Load
    // and Reset set it).
    void SetLevelFileName(const std::string& path)
    {
        m_LevelFileName = path;
        m_NewLevel = false;
    }
    const std::string& GetLevelFileName() const { return m_LevelFileName; }
    // The editor's New: the next play starts the empty level (the empty slab, no entities) in
    // place of a numbered one, until a level file is set again.
    void SetNewLevel()
    {
        m_LevelFileName.clear();
        m_NewLevel = true;
    }
    bool IsNewLevel() const { return m_NewLevel; }
    // The "levelname" of the loaded level; empty while none is loaded.
    std::string GetLevelName() const { return m_LevelName; }
    // Also hands the level's light rule down to the cube renderer. The level then saves under
    // its name in the levels folder.
    void SetLevelName(const std::string& name);
    // The level file the saves write and Reset loads: the file the level was loaded from or last
    // saved as, else the one of its name in the levels folder.
    std::string GetLevelPath() const;
    // Whether the level has a file (GetLevelPath): a new level has none until its Save As.
    bool HasLevelFile() const { return !m_LevelPath.empty() || !m_LevelName.empty(); }
    // Counts the level files loaded, so that a view can tell that another level came.
    unsigned GetLoadCount() const { return m_LoadCount; }

    CTerrain* GetTerrain() const { return m_Terrain.get(); }
    CLevelWall* GetWall() const { return m_Wall.get(); }
    const Vesk::CXmlDocument& GetDocument() const { return *m_Document; }

private:
    // Creates the entity of an element and lets it read the element, or logs and skips it.
    CEntity* CreateFromElement(Vesk::CXmlElement element, bool load);
    // A new child of "Level" tagged by the entity's type, with the entity saved into it.
    void AppendEntity(Vesk::CXmlDocument& document, CEntity* entity);
    // Gives each entity of the level (not transient) whose name the level file cannot carry back
    // a free name, held by no live entity nor m_NamesHeldElsewhere, listed in m_RenamedBySave:
    // one called by a wave manager's name the first after it ("masterboar1"), one whose name a
    // link list cannot hold (a comma, a blank at either end, empty) the type's name and a number.
    void RenameWaveManagerNamesakes();
    // Writes the covered entities into their own elements, or new ones, under the names they
    // have now, and removes the elements named in `going`; the file stays one level: an element
    // under a name a covered entity takes moves to the name its entity has now (which may move
    // another in turn) or, when its entity is gone, goes; the link lists of the elements not
    // rewritten follow every rename and lose the names of the elements that went.
    void WriteEntities(const std::vector<CEntity*>& covered, const std::unordered_set<std::string>& going);
    // Saves the document to the current level path; false with a debug-log line on failure.
    bool WriteDocument(const std::string& caller);
    // One line on the screen's debug log and in the engine log.
    static void DebugLine(const std::string& text);

    std::vector<EntityHandle> m_RecentEntities;
    std::vector<std::string> m_NamesToDelete;
    // The element of the document each entity owns, read by every save of entities.
    LevelElementOwners m_Owners;
    std::vector<RenamedEntity> m_RenamedBySave;
    NameSource m_NamesHeldElsewhere;
    std::string m_WorkingDirectory;
    std::string m_LevelsDirectory;
    std::unique_ptr<Vesk::CXmlDocument> m_Document;
    std::string m_LevelName;
    // The file the level came from or was saved as (empty: the one of its name). A file copied
    // under a new name keeps the "levelname" of the level it copies.
    std::string m_LevelPath;
    std::string m_LevelFileName;
    bool m_NewLevel = false;
    std::unique_ptr<CTerrain> m_Terrain;
    std::unique_ptr<CLevelWall> m_Wall;
    std::vector<std::string> m_SavedFiles;
    unsigned m_LoadCount = 0;
};

} // namespace Game
