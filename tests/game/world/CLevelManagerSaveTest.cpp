// Saving levels: the shipped levels survive save -> load -> save unchanged; Save As under a new
// name writes every file of the level (terrain, wall, height map) and, when any step fails,
// leaves every file of the level it was to replace as it was;
// saves leave out run-time objects and tag by type; single and recent-entity saves rewrite the right element
// (a recent-entity save also takes deleted names out of the link lists it does not rewrite);
// saves without a level or a writable file report failure and change nothing; the wave file goes
// with the level, and entities under the wave manager's names are kept under free names.
#include "LevelTestSupport.h"

#include "core/CXmlDocument.h"
#include "game/base/GameEnums.h"
#include "game/entities/CGameTrigger.h"
#include "game/terrain/CLevelWall.h"
#include "game/voxel/CubeHeightMap.h"

#include <filesystem>
#include <functional>
#include <map>

namespace {

using CLevelManagerSaveTest = leveltest::LevelFixture;

// (tag, name) of every child of "Level" in the saved file, in file order.
std::vector<std::pair<std::string, std::string>> Elements(const std::string& path)
{
    Vesk::CXmlDocument document;
    std::vector<std::pair<std::string, std::string>> elements;
    if (!document.Load(path))
        return elements;
    for (Vesk::CXmlElement e = document.GetRoot().FirstChildElement(); e != nullptr; ++e) {
        const char* name = e.GetAttribute("name");
        elements.emplace_back(e.GetName(), name ? name : "");
    }
    return elements;
}

std::string Attribute(const std::string& path, const std::string& name, const std::string& attribute)
{
    Vesk::CXmlDocument document;
    if (!document.Load(path))
        return "";
    for (Vesk::CXmlElement e = document.GetRoot().FirstChildElement(); e != nullptr; ++e) {
        const char* n = e.GetAttribute("name");
        const char* value = e.GetAttribute(attribute);
        if (n && name == n)
            return value ? value : "";
    }
    return "";
}

TEST_F(CLevelManagerSaveTest, ShippedLevelsSaveLoadSaveToTheCommittedFile)
{
    for (const char* level : {"arena2", "emeraldroom", "purpleroom"}) {
        SCOPED_TRACE(level);
        const std::string path = std::string("assets/levels/") + level + ".xml";
        const std::string committed = testsupport::ReadFile(m_Dir.File(path));
        for (int round = 0; round < 2; ++round) {
            Factory().Clear();
            ASSERT_TRUE(Manager().LoadLevel(path));
            ASSERT_TRUE(Manager().SaveLevel(level));
            EXPECT_EQ(testsupport::ReadFile(m_Dir.File(path)), committed) << "round " << round;
        }
        // The terrain model went through the terrain's own save unchanged.
        EXPECT_EQ(testsupport::ReadFile(m_Dir.File("assets/meshes/" + std::string(level) + "terrain.vskc")),
                  testsupport::ReadFile(testsupport::SourceDir() + "/bin/assets/meshes/" + level + "terrain.vskc"));
    }
}

// The cubes of a wall's model, over all its submeshes.
size_t WallCubes(const Game::CLevelWall* wall)
{
    size_t cubes = 0;
    if (wall && wall->GetMesh())
        for (const auto& entry : wall->GetMesh()->GetSubmeshMap())
            cubes += entry.second->restPositions.size();
    return cubes;
}

TEST_F(CLevelManagerSaveTest, SaveAsUnderANewNameWritesEveryFileOfTheLevel)
{
    const std::string meshes = m_Dir.File("assets/meshes/");
    ASSERT_TRUE(Manager().LoadLevel("assets/levels/arena2.xml"));
    const size_t wallCubes = WallCubes(Manager().GetWall());
    ASSERT_GT(wallCubes, 0u);
    ASSERT_TRUE(Manager().SaveLevel("copied"));
    // The height map made from the unedited ground is the one the level came with.
    EXPECT_EQ(testsupport::ReadFile(meshes + "copiedterrainHM.dat"),
              testsupport::ReadFile(meshes + "arena2terrainHM.dat"));
    const Game::CubeHeightMap original = Game::GetCubeHeightMap();

    // A raised column shows in the next save's height map; the wall and terrain load back.
    Game::CTerrain& terrain = *Manager().GetTerrain();
    const Game::BlockPosition column(5, 6, 0);
    Game::BlockPosition top = column;
    terrain.FindColumnTop(top);
    terrain.RaiseColumns({column}, 3, CVector3D(255.0f, 0.0f, 0.0f));
    const unsigned blocks = terrain.GetBlockCount();
    ASSERT_TRUE(Manager().SaveLevel("raised"));
    Factory().Clear();
    ASSERT_TRUE(Manager().LoadLevel("assets/levels/raised.xml"));
    EXPECT_EQ(Manager().GetTerrain()->GetBlockCount(), blocks);
    EXPECT_EQ(WallCubes(Manager().GetWall()), wallCubes);
    const Game::CubeHeightMap& raised = Game::GetCubeHeightMap();
    ASSERT_EQ(raised.width, original.width);
    ASSERT_EQ(raised.depth, original.depth);
    for (int z = 0; z < raised.depth; ++z)
        for (int x = 0; x < raised.width; ++x) {
            float before = 0.0f, after = 0.0f;
            ASSERT_TRUE(original.GetHeight(x, z, before) && raised.GetHeight(x, z, after));
            // Cell (x, z) covers columns x and x + 1 of depth z + 1.
            const bool covers = (x == 5 || x == 4) && z == 5;
            EXPECT_EQ(after, covers ? 4.0f * float(top.mBlockHeight + 2) - 0.5f : before) << x << "," << z;
        }

    // A level without a wall saved under a name that had one loads without it.
    Factory().Clear();
    ASSERT_TRUE(Manager().LoadLevel(""));
    ASSERT_TRUE(Manager().SaveLevel("raised"));
    Factory().Clear();
    ASSERT_TRUE(Manager().LoadLevel("assets/levels/raised.xml"));
    EXPECT_EQ(Manager().GetWall(), nullptr);
    EXPECT_EQ(Game::GetCubeHeightMap().width, 100);
    EXPECT_EQ(Game::GetCubeHeightMap().depth, 50);
}

TEST_F(CLevelManagerSaveTest, SaveAsThatCannotWriteAFileWritesNoLevel)
{
    // Each of the level's files in turn cannot be written: a folder stands where it goes.
    for (const char* blocked : {"terrain.vskc", "terrainWALL.vskc", "terrainHM.dat"}) {
        SCOPED_TRACE(blocked);
        Factory().Clear();
        ASSERT_TRUE(Manager().LoadLevel("assets/levels/arena2.xml"));
        std::filesystem::create_directories(m_Dir.File("assets/meshes/blocked" + std::string(blocked)));
        EXPECT_FALSE(Manager().SaveLevel("blocked"));
        EXPECT_FALSE(testsupport::FileExists(m_Dir.File("assets/levels/blocked.xml")));
        EXPECT_EQ(Manager().GetLevelName(), "arena2");
        std::filesystem::remove_all(m_Dir.File("assets/meshes/blocked" + std::string(blocked)));
    }
}

// The bytes of every file a Save As under the level's name writes, the models' list included.
std::map<std::string, std::string> FilesOfLevel(const testsupport::ScratchDir& dir, const std::string& level)
{
    std::map<std::string, std::string> files = leveltest::LevelBytes(dir, level);
    files["assets/meshes.xml"] = leveltest::FileDigest(dir, "assets/meshes.xml");
    return files;
}

// The temporary and kept-aside files under the assets folder.
std::vector<std::string> Leftovers(const testsupport::ScratchDir& dir)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.File("assets"))) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".tmp" || extension == ".old")
            found.push_back(entry.path().string());
    }
    return found;
}

// A Save As over an existing level that fails at any step leaves every file of that level and
// the models' list byte for byte as they were, with nothing left behind: a file that cannot be
// written (a folder stands where its temporary file goes), a move that cannot keep the old file
// aside (midway, or last), the level's wave file that does not load, a document that would not
// load again. One that succeeds replaces them and leaves nothing behind either.
TEST_F(CLevelManagerSaveTest, FailedSaveAsOverALevelLeavesEveryFileOfItAsItWas)
{
    const std::string waves = m_Dir.File("assets/scripts/wave/");
    const std::string shippedWaves = testsupport::SourceDir() + "/bin/assets/scripts/wave/";
    testsupport::WriteFile(waves + "purpleroom.xml", testsupport::ReadFile(shippedWaves + "purpleroom.xml"));
    const std::string arenaWaves = testsupport::ReadFile(shippedWaves + "arena2.xml");
    const auto before = FilesOfLevel(m_Dir, "purpleroom");
    ASSERT_NE(before.at("assets/meshes/purpleroomterrainWALL.vskc"), "");

    const struct {
        const char* step;
        const char* inTheWay; // a folder stands there
        const char* arenaWaves;
    } rows[] = {
        {"terrain model", "assets/meshes/purpleroomterrain.vskc.tmp", arenaWaves.c_str()},
        {"wall", "assets/meshes/purpleroomterrainWALL.vskc.tmp", arenaWaves.c_str()},
        {"height map", "assets/meshes/purpleroomterrainHM.dat.tmp", arenaWaves.c_str()},
        {"wave file", "assets/scripts/wave/purpleroom.xml.tmp", arenaWaves.c_str()},
        {"models' list", "assets/meshes.xml.tmp", arenaWaves.c_str()},
        {"level file", "assets/levels/purpleroom.xml.tmp", arenaWaves.c_str()},
        {"height map kept aside", "assets/meshes/purpleroomterrainHM.dat.old", arenaWaves.c_str()},
        {"level file kept aside", "assets/levels/purpleroom.xml.old", arenaWaves.c_str()},
        // The level has no waves, so the save takes the target's wave file away: it comes back.
        {"level file kept aside, wave file removed", "assets/levels/purpleroom.xml.old", nullptr},
        {"the level's wave file does not load", nullptr, "<WaveList><Wave>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.step);
        if (row.arenaWaves)
            testsupport::WriteFile(waves + "arena2.xml", row.arenaWaves);
        else
            std::filesystem::remove(waves + "arena2.xml");
        Factory().Clear();
        ASSERT_TRUE(Manager().LoadLevel("assets/levels/arena2.xml"));
        if (row.inTheWay)
            std::filesystem::create_directories(m_Dir.File(row.inTheWay) + "/inside");
        EXPECT_FALSE(Manager().SaveLevel("purpleroom"));
        if (row.inTheWay)
            std::filesystem::remove_all(m_Dir.File(row.inTheWay));
        EXPECT_EQ(FilesOfLevel(m_Dir, "purpleroom"), before);
        EXPECT_EQ(Leftovers(m_Dir), std::vector<std::string>());
        EXPECT_EQ(Manager().GetLevelName(), "arena2");
    }

    // A name the models' list cannot hold as an element: that document is refused, and no file
    // of the level is written.
    testsupport::WriteFile(waves + "arena2.xml", arenaWaves);
    const auto none = FilesOfLevel(m_Dir, "purple room");
    EXPECT_FALSE(Manager().SaveLevel("purple room"));
    EXPECT_EQ(FilesOfLevel(m_Dir, "purple room"), none);
    EXPECT_EQ(Leftovers(m_Dir), std::vector<std::string>());

    ASSERT_TRUE(Manager().SaveLevel("purpleroom"));
    const auto after = FilesOfLevel(m_Dir, "purpleroom");
    for (const char* replaced : {"assets/levels/purpleroom.xml", "assets/meshes/purpleroomterrain.vskc",
                                 "assets/meshes/purpleroomterrainWALL.vskc", "assets/scripts/wave/purpleroom.xml"})
        EXPECT_NE(after.at(replaced), before.at(replaced)) << replaced;
    EXPECT_EQ(Leftovers(m_Dir), std::vector<std::string>());
    Factory().Clear();
    ASSERT_TRUE(Manager().LoadLevel("assets/levels/purpleroom.xml"));
    EXPECT_NE(Manager().GetWall(), nullptr);
}

TEST_F(CLevelManagerSaveTest, SaveLeavesOutRunTimeObjectsAndTagsByType)
{
    ASSERT_TRUE(Manager().LoadLevel(""));
    Factory().CreateEntity(Game::WAVELOCATION, "w", Game::EntitySetting());
    Factory().CreateEntity(Game::COLLISIONBOX, "box", Game::EntitySetting());
    Factory().CreateEntity(Game::DESTRUCTIBLE_OBJECT, "crate", Game::EntitySetting());
    Factory().CreateEntity(Game::DESTRUCTIBLE_OBJECT, "globalwavetrigger", Game::EntitySetting());
    Factory().CreateEntity(Game::GENERIC_CHARACTER, "masterboar", Game::EntitySetting());
    Factory().CreateEntity(Game::PICKUPITEM, "smallcoin", Game::EntitySetting())->SetTransient(true);
    Factory().CreateEntity(Game::GENERIC_CHARACTER, "GENERIC_CHARACTER4", Game::EntitySetting())->SetTransient(true);

    ASSERT_TRUE(Manager().SaveLevel("made"));
    EXPECT_EQ(Manager().GetLevelName(), "made");
    // Entities of the level called by the wave manager's names are kept under free names, and
    // the save says which.
    using E = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Elements(m_Dir.File("assets/levels/made.xml")), (E{{"properties", ""},
                                                                 {"terrain", ""},
                                                                 {"spatial", "box"},
                                                                 {"entity", "crate"},
                                                                 {"entity", "globalwavetrigger1"},
                                                                 {"entity", "masterboar1"},
                                                                 {"entity", "w"}}));
    E renamed;
    for (const auto& entry : Manager().GetRenamedBySave())
        renamed.emplace_back(entry.from, entry.to);
    EXPECT_EQ(renamed, (E{{"globalwavetrigger", "globalwavetrigger1"}, {"masterboar", "masterboar1"}}));
    EXPECT_EQ(Manager().GetDocument().FindElement("Level/terrain").GetAttribute("meshname"),
              std::string("madeterrain"));
    EXPECT_TRUE(testsupport::FileExists(m_Dir.File("assets/meshes/madeterrain.vskc")));
    // The slab keeps the shared empty model's name; saving its terrain never overwrites that model.
    const std::string empty = testsupport::ReadFile(m_Dir.File("assets/meshes/emptymesh.vskc"));
    std::filesystem::remove(m_Dir.File("assets/meshes/madeterrain.vskc"));
    ASSERT_TRUE(Manager().SaveTerrain());
    EXPECT_TRUE(testsupport::FileExists(m_Dir.File("assets/meshes/madeterrain.vskc")));
    EXPECT_EQ(testsupport::ReadFile(m_Dir.File("assets/meshes/emptymesh.vskc")), empty);
    // The new level's terrain loads back as it was saved.
    Factory().Clear();
    ASSERT_TRUE(Manager().LoadLevel("assets/levels/made.xml"));
    EXPECT_EQ(Manager().GetTerrain()->GetBlockCount(), 100u * 50u);
    EXPECT_EQ(LiveNames(), (std::vector<std::string>{"box", "crate", "globalwavetrigger1", "masterboar1", "w"}));
}

// Save As makes the wave file under the new name the level's own: a copy of the level's, or none
// for a level without one (a wave file another level left under that name goes); the level's own
// wave file stays when it is saved under its own name. A wave file that cannot be replaced
// writes no level.
TEST_F(CLevelManagerSaveTest, SaveAsMakesTheWaveFileUnderTheNewNameTheLevelsOwn)
{
    const std::string waves = m_Dir.File("assets/scripts/wave/");
    // As the XML writer lays it out, so that a copy reads the same.
    const std::string ownWaves = "<WaveList>\n    <Wave/>\n</WaveList>\n";
    const std::string staleWaves = "<WaveList><Wave/><Wave/><Wave/></WaveList>";
    const struct {
        const char* level; // "" a new level
        bool withWaves;
        const char* savedAs;
    } rows[] = {
        {"", false, "target"},
        {"arena2", false, "target"},
        {"arena2", true, "target"},
        {"arena2", true, "arena2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.level) + " as " + row.savedAs);
        std::filesystem::remove_all(waves);
        std::filesystem::create_directories(waves);
        if (row.withWaves)
            testsupport::WriteFile(waves + "arena2.xml", ownWaves);
        if (std::string(row.savedAs) != row.level)
            testsupport::WriteFile(waves + row.savedAs + ".xml", staleWaves);
        Factory().Clear();
        ASSERT_TRUE(Manager().LoadLevel(*row.level ? "assets/levels/" + std::string(row.level) + ".xml" : ""));
        ASSERT_TRUE(Manager().SaveLevel(row.savedAs));
        const std::string saved = waves + row.savedAs + ".xml";
        if (row.withWaves)
            EXPECT_EQ(testsupport::ReadFile(saved), testsupport::ReadFile(waves + "arena2.xml"));
        else
            EXPECT_FALSE(std::filesystem::exists(saved));
    }

    Factory().Clear();
    ASSERT_TRUE(Manager().LoadLevel(""));
    std::filesystem::create_directories(waves + "blocked.xml/inside");
    EXPECT_FALSE(Manager().SaveLevel("blocked"));
    EXPECT_FALSE(testsupport::FileExists(m_Dir.File("assets/levels/blocked.xml")));
}

TEST_F(CLevelManagerSaveTest, SavesWithoutALevelAreRefused)
{
    // A level loaded and unloaded before: nothing of it is left to save into.
    const std::string arena = m_Dir.File("assets/levels/arena2.xml");
    const std::string committed = testsupport::ReadFile(arena);
    ASSERT_TRUE(Manager().LoadLevel("assets/levels/arena2.xml"));
    Factory().Clear();
    Manager().UnloadLevel();
    EXPECT_EQ(Manager().GetLevelName(), "");
    EXPECT_EQ(Manager().GetDocument().GetRoot(), nullptr);
    EXPECT_EQ(Manager().GetTerrain(), nullptr);

    Game::CEntity* crate = Factory().CreateEntity(Game::DESTRUCTIBLE_OBJECT, "crate", Game::EntitySetting());
    EXPECT_FALSE(Manager().SaveLevel("nothing"));
    EXPECT_FALSE(testsupport::FileExists(m_Dir.File("assets/levels/nothing.xml")));
    EXPECT_FALSE(Manager().SaveTerrain());
    EXPECT_FALSE(Manager().SaveSingleEntity(crate));
    Manager().AddRecentEntity(crate);
    EXPECT_FALSE(Manager().SaveRecentEntities());
    EXPECT_EQ(Manager().GetRecentEntities(), std::vector<Game::CEntity*>{crate});
    EXPECT_EQ(testsupport::ReadFile(arena), committed);
}

TEST_F(CLevelManagerSaveTest, FailedWriteKeepsTheLevelNameAndReportsIt)
{
    ASSERT_TRUE(Manager().LoadLevel("assets/levels/arena2.xml"));
    std::filesystem::remove_all(m_Dir.File("assets/levels"));
    testsupport::WriteFile(m_Dir.File("assets/levels"), "a file where the folder should be");
    EXPECT_FALSE(Manager().SaveLevel("elsewhere"));
    EXPECT_EQ(Manager().GetLevelName(), "arena2");
    EXPECT_FALSE(Manager().SaveSingleEntity(Factory().GetEntityByName("player")));
}

TEST_F(CLevelManagerSaveTest, SingleEntityRewritesItsElementAnywhereInTheLevel)
{
    ASSERT_TRUE(Manager().LoadLevel(""));
    Factory().CreateEntity(Game::COLLISIONBOX, "COLLISIONBOX0", Game::EntitySetting());
    Factory().CreateEntity(Game::GENERIC_DOODADS, "GENERIC_DOODADS0", Game::EntitySetting());
    ASSERT_TRUE(Manager().SaveLevel("single"));
    const std::string path = m_Dir.File("assets/levels/single.xml");

    // The collision box's "spatial" element comes before the first "entity" element.
    Game::CEntity* box = Factory().GetEntityByName("COLLISIONBOX0");
    box->SetPosition(CVector3D(12.0f, 3.0f, 7.0f));
    ASSERT_TRUE(Manager().SaveSingleEntity(box));
    using E = std::vector<std::pair<std::string, std::string>>;
    const E saved = {{"properties", ""}, {"terrain", ""}, {"spatial", "COLLISIONBOX0"}, {"entity", "GENERIC_DOODADS0"}};
    EXPECT_EQ(Elements(path), saved);
    EXPECT_EQ(Attribute(path, "COLLISIONBOX0", "posX"), "12");

    Game::CEntity* added = Factory().CreateEntity(Game::WAVELOCATION, "added", Game::EntitySetting());
    ASSERT_TRUE(Manager().SaveSingleEntity(added));
    E appended = saved;
    appended.emplace_back("entity", "added");
    EXPECT_EQ(Elements(path), appended);

    Game::CEntity* coin = Factory().CreateEntity(Game::PICKUPITEM, "smallcoin", Game::EntitySetting());
    coin->SetTransient(true);
    EXPECT_FALSE(Manager().SaveSingleEntity(coin));
    EXPECT_FALSE(Manager().SaveSingleEntity(nullptr));
    EXPECT_EQ(Elements(path), appended);
}

TEST_F(CLevelManagerSaveTest, RecentEntitiesUpdateAppendAndDelete)
{
    ASSERT_TRUE(Manager().LoadLevel(""));
    Factory().CreateEntity(Game::WAVELOCATION, "kept", Game::EntitySetting());
    Factory().CreateEntity(Game::WAVELOCATION, "moved", Game::EntitySetting());
    Factory().CreateEntity(Game::WAVELOCATION, "deleted", Game::EntitySetting());
    // A trigger that is not saved again holds the deleted entity in its lists.
    auto* sound = dynamic_cast<Game::CGameTrigger*>(
        Factory().CreateGameTrigger(Game::SOUND_TRIGGER, "sound", Game::EntitySetting(), Game::GameTriggerSetting()));
    ASSERT_NE(sound, nullptr);
    for (const char* held : {"deleted", "kept"})
        sound->AddTriggeringEntity(Factory().GetEntityByName(held));
    for (const char* held : {"moved", "deleted"})
        sound->AddSlaveEntity(Factory().GetEntityByName(held), 1);
    ASSERT_TRUE(Manager().SaveLevel("recent"));
    ASSERT_EQ(Attribute(m_Dir.File("assets/levels/recent.xml"), "sound", "slaveentnames1"), "moved,deleted");
    const std::string path = m_Dir.File("assets/levels/recent.xml");

    Game::CEntity* moved = Factory().GetEntityByName("moved");
    moved->SetPosition(CVector3D(40.0f, 8.0f, 20.0f));
    Game::CEntity* added = Factory().CreateEntity(Game::COLLISIONBOX, "added", Game::EntitySetting());
    Game::CEntity* gone = Factory().CreateEntity(Game::WAVELOCATION, "gone", Game::EntitySetting());
    Game::CEntity* drop = Factory().CreateEntity(Game::PICKUPITEM, "potion", Game::EntitySetting());
    drop->SetTransient(true);
    for (Game::CEntity* e : {added, moved, gone, drop, moved})
        Manager().AddRecentEntity(e);
    Manager().RemoveRecentEntity(moved); // the first of the two entries goes
    Factory().DestroyEntity(gone);       // destroyed without leaving the list by hand
    Factory().DestroyEntity(Factory().GetEntityByName("deleted"));
    Manager().AddNameToDelete("deleted");
    EXPECT_EQ(Manager().GetRecentEntities(), (std::vector<Game::CEntity*>{added, drop, moved}));

    ASSERT_TRUE(Manager().SaveRecentEntities());
    using E = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Elements(path), (E{{"properties", ""},
                                 {"terrain", ""},
                                 {"entity", "kept"},
                                 {"entity", "moved"},
                                 {"spatial", "sound"},
                                 {"spatial", "added"}}));
    EXPECT_EQ(Attribute(path, "moved", "posX"), "40");
    // The deleted name left the lists of the trigger.
    EXPECT_EQ(Attribute(path, "sound", "triggeringentnames"), "kept");
    EXPECT_EQ(Attribute(path, "sound", "slaveentnames1"), "moved");
    EXPECT_EQ(Attribute(path, "sound", "slaveentnames0"), "");
    EXPECT_TRUE(Manager().GetRecentEntities().empty());
}

} // namespace
