// A fixture for the level tests: a scratch run directory holding the project's models, mesh
// definitions, prefabs and levels; resource manager, physics, scene graph, every type registered
// and the prefabs loaded; the level manager unloaded and the entity factory emptied afterwards.
#pragma once

#include "../terrain/TerrainTestSupport.h"

#include "game/base/CSlotHash.h"
#include "game/controllers/CControllerManager.h"
#include "game/controllers/CGamePrefabSettings.h"
#include "game/entities/CEntity.h"
#include "game/entities/CEntityFactory.h"
#include "game/world/CLevelManager.h"
#include "game/world/TypeRegistration.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace leveltest {

class LevelFixture : public terraintest::TerrainFixture {
protected:
    void SetUp() override
    {
        const std::string source = testsupport::SourceDir() + "/bin/assets/";
        testsupport::WriteFile(m_Dir.File("assets/prefabsettings.xml"),
                               testsupport::ReadFile(source + "prefabsettings.xml"));
        testsupport::CopyTree(source + "levels", m_Dir.File("assets/levels"));
        TerrainFixture::SetUp();
        Game::RegisterEntityTypes();
        Game::RegisterControllerTypes();
        Game::CSlotHash::GetInstance().RegisterCollisionGroups();
        Factory().Shutdown();
        ASSERT_TRUE(Factory().Init());
        ASSERT_TRUE(Game::CGamePrefabSettings::GetInstance().LoadFromXml("assets/prefabsettings.xml"));
    }

    void TearDown() override
    {
        testsupport::ResetManagers();
        TerrainFixture::TearDown();
    }

    static Game::CEntityFactory& Factory() { return Game::CEntityFactory::GetInstance(); }
    static Game::CLevelManager& Manager() { return Game::CLevelManager::GetInstance(); }

    // A level file in the scratch directory's levels folder; returns its path.
    std::string WriteLevel(const std::string& name, const std::string& body) const
    {
        const std::string path = "assets/levels/" + name + ".xml";
        testsupport::WriteFile(m_Dir.File(path), "<Level>" + body + "</Level>");
        return path;
    }

    static std::vector<std::string> LiveNames()
    {
        std::vector<std::string> names;
        for (const auto& entry : Factory().GetLiveEntities())
            names.push_back(entry.first);
        return names;
    }
};

// The size and a hash of the file's bytes, "" for a missing file: short to print when they differ.
inline std::string FileDigest(const testsupport::ScratchDir& dir, const std::string& path)
{
    if (!testsupport::FileExists(dir.File(path)))
        return "";
    const std::string bytes = testsupport::ReadFile(dir.File(path));
    return std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>()(bytes));
}

// FileDigest of each file of the level (level file, terrain model, wall, height map, wave file),
// by path.
inline std::map<std::string, std::string> LevelBytes(const testsupport::ScratchDir& dir, const std::string& level)
{
    std::map<std::string, std::string> bytes;
    for (const std::string& path :
         {"assets/levels/" + level + ".xml", "assets/meshes/" + level + "terrain.vskc",
          "assets/meshes/" + level + "terrainWALL.vskc", "assets/meshes/" + level + "terrainHM.dat",
          "assets/scripts/wave/" + level + ".xml"})
        bytes[path] = FileDigest(dir, path);
    return bytes;
}

} // namespace leveltest
