// Loading levels: the shipped levels with their terrain, wall and objects; the load order that
// lets triggers find entities listed after them; unknown types skipped; failed loads harmless.
#include "LevelTestSupport.h"

#include "game/base/GameEnums.h"
#include "game/controllers/IController.h"
#include "game/entities/CGameTrigger.h"
#include "game/terrain/CLevelWall.h"
#include "game/voxel/CubeHeightMap.h"
#include "game/voxel/CubeRenderer.h"

#include <algorithm>

namespace {

using CLevelManagerTest = leveltest::LevelFixture;

// Each shipped level's name with its terrain size in blocks: the width must match the cube height
// map, and both bounds limit the column index worked out from an entity's position.
const struct {
    const char* level;
    int width, depth;
} kLevels[] = {{"arena2", 100, 50}, {"emeraldroom", 90, 44}, {"purpleroom", 104, 40}};

// Short form of the factory singleton's FindByType, used by every check below that counts or walks
// entities of one type.
std::vector<Game::CEntity*> OfType(int type) { return Game::CEntityFactory::GetInstance().FindByType(type); }

bool Inside(const CVector3D& point, const CAABB& box)
{
    return point.x >= box.min.x && point.x <= box.max.x && point.y >= box.min.y && point.y <= box.max.y &&
           point.z >= box.min.z && point.z <= box.max.z;
}

TEST_F(CLevelManagerTest, ShippedLevelsLoadTheirGroundAndObjects)
{
    // Every level loads into the same manager in turn, so each pass must not see anything left
    // over from the level before it.
    for (const auto& l : kLevels) {
        SCOPED_TRACE(l.level);
        // Clearing first lets a level's counts include only its own entities, and lets
        // FindByName("player") expect exactly one.
        Factory().Clear();
        ASSERT_TRUE(Manager().LoadLevel(std::string("assets/levels/") + l.level + ".xml"));
        EXPECT_EQ(Manager().GetLevelName(), l.level);
        ASSERT_NE(Manager().GetTerrain(), nullptr);
        EXPECT_EQ(Manager().GetTerrain()->GetMeshName(), std::string(l.level) + "terrain");
        ASSERT_NE(Manager().GetWall(), nullptr);
        EXPECT_NE(Manager().GetWall()->GetBody(), nullptr);
        EXPECT_EQ(Game::GetCubeHeightMap().width, l.width);

        const std::vector<Game::CEntity*> players = Factory().FindByName("player");
        ASSERT_EQ(players.size(), 1u);
        // The player's start position is kept for the trigger zone checks further down.
        const CVector3D start = players[0]->GetPosition();
        EXPECT_EQ(players[0]->GetType(), Game::GENERIC_CHARACTER);
        EXPECT_GE(OfType(Game::WAVELOCATION).size(), 4u);
        const std::vector<Game::CEntity*> crates = OfType(Game::DESTRUCTIBLE_OBJECT);
        EXPECT_GE(crates.size(), 1u);
        EXPECT_LE(crates.size(), 3u);
        for (Game::CEntity* crate : crates)
            EXPECT_EQ(crate->GetPrefabName(), "crate");
        EXPECT_GE(OfType(Game::COLLISIONBOX).size(), 1u);

        // Everything placed on the ground stands inside the arena, on its column.
        for (int type : {Game::GENERIC_CHARACTER, Game::WAVELOCATION, Game::DESTRUCTIBLE_OBJECT, Game::GENERIC_TRAPS})
            for (Game::CEntity* e : OfType(type)) {
                SCOPED_TRACE(e->GetName());
                const CVector3D& p = e->GetPosition();
                ASSERT_GE(p.x, 0.0f);
                ASSERT_GE(p.z, 0.0f);
                // Blocks are 4 units wide, and adding 0.5 rounds to the nearest column: x = 38
                // gives 9.5 + 0.5 = 10, while x = 37.9 gives 9.975 and truncates to 9. The x and z
                // checks above keep the unsigned cast away from negative values; height starts at
                // 0 and is filled in below.
                Game::BlockPosition column(unsigned(p.x / 4.0f + 0.5f), unsigned(p.z / 4.0f + 0.5f), 0);
                // The bounds are checked before FindColumnTop so the terrain is never asked for a
                // column outside the map.
                ASSERT_LT(int(column.mBlockWidth), l.width);
                ASSERT_LT(int(column.mBlockDepth), l.depth);
                // The call leaves the column's top height in column.mBlockHeight, which the face
                // value below reads.
                Manager().GetTerrain()->FindColumnTop(column);
                // Centred a few units over the column's top face (a tall body its half height):
                // above it, not in the air.
                const float face = 4.0f * float(column.mBlockHeight) - 2.0f;
                EXPECT_GT(p.y, face);
                EXPECT_LE(p.y, face + std::max(6.0f, 0.5f * e->GetDimensions().y + 2.0f));
            }

        // The last level ends with its boss, who waits for the player in the zone of its trigger.
        const std::vector<Game::CEntity*> bossTriggers = OfType(Game::BOSS_EVENT_TRIGGER);
        // Only purpleroom has a boss trigger; the other shipped levels must have none.
        ASSERT_EQ(bossTriggers.size(), std::string(l.level) == "purpleroom" ? 1u : 0u);
        for (Game::CEntity* trigger : bossTriggers) {
            const std::vector<Game::CEntity*> slaves = static_cast<Game::CGameTrigger*>(trigger)->GetSlaveEntities();
            ASSERT_FALSE(slaves.empty());
            ASSERT_NE(slaves.front()->GetController(), nullptr);
            EXPECT_EQ(slaves.front()->GetController()->GetControllerType(), Game::BIGBOSS);
            // The boss's controller starts switched off, so it stays idle until its trigger fires.
            EXPECT_FALSE(slaves.front()->GetController()->m_Enabled);
            CAABB zone;
            trigger->GetBoundingBox(zone);
            EXPECT_TRUE(Inside(slaves.front()->GetPosition(), zone));
            // The player starts outside the boss zone, so the boss is not woken the moment the
            // level loads.
            EXPECT_FALSE(Inside(start, zone));
        }

        // The level's triggers let the player in: arena2 cheers at the start. No level locks the
        // camera, since a lock would keep the player in its view to the end of the level.
        const std::vector<Game::CEntity*> sounds = OfType(Game::SOUND_TRIGGER);
        // Only arena2 has a sound trigger, and no shipped level has a camera lock.
        EXPECT_EQ(sounds.size(), std::string(l.level) == "arena2" ? 1u : 0u);
        EXPECT_TRUE(OfType(Game::CAMERA_LOCK_TRIGGER).empty());
        for (Game::CEntity* sound : sounds) {
            CAABB box;
            sound->GetBoundingBox(box);
            EXPECT_TRUE(Inside(start, box));
            // The sound trigger must be set off by the player alone, and the player must start
            // inside its box.
            const auto triggering = static_cast<Game::CGameTrigger*>(sound)->GetTriggeringEntities();
            EXPECT_EQ(triggering, std::vector<Game::CEntity*>{players[0]});
        }
    }
}

// The loader must resolve the names in a spatial's link lists even when the named entity appears
// later in the file, whether as a triggering entity or as a slave.
TEST_F(CLevelManagerTest, SpatialsFindEntitiesListedAfterThem)
{
    const struct {
        const char* label;
        const char* body;
        const char* trigger;
        const char* named;
        bool slave; // named as a slave (group 0) or as a triggering entity
    } cases[] = {
        {"a trigger before the entity it watches",
         R"(<spatial name="lock" type="CAMERA_LOCK_TRIGGER" gametriggerprefabname="cameralock" posX="0" posY="0"
                     posZ="0" dimX="10" dimY="10" dimZ="10" triggeringentnames="crate7"/>
            <entity name="crate7" type="DESTRUCTIBLE_OBJECT" entitysettingprefabname="crate" posX="50" posY="5"
                    posZ="20"/>)",
         "lock", "crate7", false},
        {"a modifier before the trigger it wakes",
         R"(<spatial name="modifier" type="TRIGGERMODIFIER_TRIGGER" gametriggerprefabname="triggermodifier"
                     posX="0" posY="0" posZ="0" dimX="4" dimY="4" dimZ="4" slaveentnames0="cheer"/>
            <spatial name="cheer" type="SOUND_TRIGGER" gametriggerprefabname="soundtrigger" posX="9" posY="9"
                     posZ="9" dimX="4" dimY="4" dimZ="4"/>)",
         "modifier", "cheer", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Factory().Clear();
        // Each case gets a fresh factory and a level file holding only its own body.
        ASSERT_TRUE(Manager().LoadLevel(WriteLevel("order", c.body)));
        // dynamic_cast turns a named entity that is not a trigger into null, which the assertion
        // below catches.
        auto* trigger = dynamic_cast<Game::CGameTrigger*>(Factory().GetEntityByName(c.trigger));
        Game::CEntity* named = Factory().GetEntityByName(c.named);
        ASSERT_NE(trigger, nullptr);
        ASSERT_NE(named, nullptr);
        // A slave entry pairs the group number from its attribute suffix with the entity, so
        // slaveentnames0 gives group 0.
        if (c.slave)
            EXPECT_EQ(trigger->GetSlaveEntries(), (std::vector<std::pair<int, Game::CEntity*>>{{0, named}}));
        else
            EXPECT_EQ(trigger->GetTriggeringEntities(), std::vector<Game::CEntity*>{named});
    }
}

// Link lists that name a name many times, one that several entities share: every entity of each
// name is linked once, in the order the list first names them, whichever group the name is in.
TEST_F(CLevelManagerTest, LinkListsRepeatingASharedNameLinkEachEntityOnce)
{
    // Four crates, three of them named "a", so one name stands for several entities.
    std::string crates;
    for (const char* name : {"a", "b", "a", "a"})
        crates += std::string("<entity name=\"") + name +
                  "\" type=\"DESTRUCTIBLE_OBJECT\" entitysettingprefabname=\"crate\" posX=\"50\" posY=\"5\" "
                  "posZ=\"20\"/>\n";
    // 2000 copies of " a ,": each name has spaces around it and is followed by a comma, so the
    // list repeats one shared name many times.
    std::string manyA;
    for (int i = 0; i < 2000; ++i)
        manyA += " a ,";
    const std::string trigger = R"(<spatial name="lock" type="CAMERA_LOCK_TRIGGER" gametriggerprefabname="cameralock"
        posX="0" posY="0" posZ="0" dimX="10" dimY="10" dimZ="10" triggeringentnames="b,)" +
                                manyA + R"(b,nobody" slaveentnames0="a,b,a" slaveentnames3=")" + manyA + R"("/>)";
    // Before the entities it names and after them.
    for (const std::string& body : {trigger + "\n" + crates, crates + trigger}) {
        Factory().Clear();
        ASSERT_TRUE(Manager().LoadLevel(WriteLevel("shared", body)));
        auto* lock = dynamic_cast<Game::CGameTrigger*>(Factory().GetEntityByName("lock"));
        ASSERT_NE(lock, nullptr);
        const std::vector<Game::CEntity*> a = Factory().FindByName("a");
        ASSERT_EQ(3u, a.size());
        Game::CEntity* b = Factory().GetEntityByName("b");
        // b comes first because the list names it first. Each "a" then appears once, in FindByName
        // order. The second b adds nothing, and "nobody" matches no entity.
        EXPECT_EQ((std::vector<Game::CEntity*>{b, a[0], a[1], a[2]}), lock->GetTriggeringEntities());
        // Group 0 ("a,b,a") gives the three a's plus b. Group 3, made only of a's, gives the three
        // a's again under its own group.
        std::vector<std::pair<int, Game::CEntity*>> slaves = lock->GetSlaveEntries(),
                                                    expected = {{0, a[0]}, {0, a[1]}, {0, a[2]}, {0, b},
                                                                {3, a[0]}, {3, a[1]}, {3, a[2]}};
        // Sorting both sides makes the check independent of the order across groups; pairs compare
        // by group first, then by pointer.
        std::sort(slaves.begin(), slaves.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, slaves);
        // Each link is known to its entity once: an "a" is in the three lists, "b" in two.
        for (Game::CEntity* crate : a)
            EXPECT_EQ(std::vector<Game::CGameTrigger*>(3, lock), crate->GetTriggerLinks());
        EXPECT_EQ(std::vector<Game::CGameTrigger*>(2, lock), b->GetTriggerLinks());
    }
}

// Dropped: an unknown type name, a missing type, a numeric type and elements that are neither
// entity nor spatial. Only the known WAVELOCATION and COLLISIONBOX entries become entities.
TEST_F(CLevelManagerTest, UnknownOrMissingTypesAreSkipped)
{
    ASSERT_TRUE(Manager().LoadLevel(WriteLevel("odd", R"(
        <entity name="ghost" type="NO_SUCH_TYPE" posX="1"/>
        <entity name="typeless"/>
        <spatial name="numbered" type="12"/>
        <entity name="w" type="WAVELOCATION" entitysettingprefabname="wavelocation" posX="4" posY="8" posZ="4"/>
        <spatial name="box" type="COLLISIONBOX" posX="0" posY="0" posZ="0" dimX="2" dimY="2" dimZ="2"/>
        <other name="stranger" type="WAVELOCATION"/>)")));
    EXPECT_EQ(LiveNames(), (std::vector<std::string>{"box", "w"}));
    // No "properties" and no "terrain": the level keeps no name and the terrain is left alone.
    EXPECT_EQ(Manager().GetLevelName(), "");
}

// A load that fails must leave the name, the terrain pointer, the live entities and the parsed
// document of the level already loaded untouched.
TEST_F(CLevelManagerTest, FailedLoadLeavesTheLevelAsItWas)
{
    ASSERT_TRUE(Manager().LoadLevel("assets/levels/purpleroom.xml"));
    Game::CTerrain* terrain = Manager().GetTerrain();
    const std::vector<std::string> names = LiveNames();
    // The three failure kinds: a path never written, XML cut off mid-element, and a file with no
    // bytes at all.
    testsupport::WriteFile(m_Dir.File("assets/levels/broken.xml"), "<Level><entity name=\"x\"");
    testsupport::WriteFile(m_Dir.File("assets/levels/empty.xml"), "");
    for (const char* path : {"assets/levels/missing.xml", "assets/levels/broken.xml", "assets/levels/empty.xml"}) {
        EXPECT_FALSE(Manager().LoadLevel(path)) << path;
        EXPECT_EQ(Manager().GetLevelName(), "purpleroom");
        EXPECT_EQ(Manager().GetTerrain(), terrain);
        EXPECT_EQ(LiveNames(), names);
        // The old document still holds purpleroom's properties, so a failed parse did not replace
        // it.
        EXPECT_NE(Manager().GetDocument().FindElement("Level/properties"), nullptr);
    }
}

TEST_F(CLevelManagerTest, TheLevelHandsItsLightRuleToTheCubeRenderer)
{
    // Only the exact name "emeraldroom" puts the shadow light in front of the camera.
    const struct {
        const char* name;
        float offsetZ;
    } cases[] = {
        {"emeraldroom", -10.0f}, {"emeraldroom2", 60.0f}, {"EmeraldRoom", 60.0f}, {"arena2", 60.0f}, {"", 60.0f}};
    for (const auto& c : cases) {
        // Setting the name on its own is enough to update the renderer's light offset, with no
        // load needed.
        Manager().SetLevelName(c.name);
        EXPECT_EQ(Game::GetCubeLightOffsetZ(), c.offsetZ) << c.name;
    }
    ASSERT_TRUE(Manager().LoadLevel("assets/levels/emeraldroom.xml"));
    EXPECT_EQ(Game::GetCubeLightOffsetZ(), -10.0f);
    ASSERT_TRUE(Manager().LoadLevel("assets/levels/arena2.xml"));
    EXPECT_EQ(Game::GetCubeLightOffsetZ(), Game::kDefaultCubeLightOffsetZ);
    ASSERT_TRUE(Manager().LoadLevel("assets/levels/emeraldroom.xml"));
    // Loading the empty path clears the level name, so the offset left by emeraldroom returns to
    // the default.
    ASSERT_TRUE(Manager().LoadLevel(""));
    EXPECT_EQ(Game::GetCubeLightOffsetZ(), Game::kDefaultCubeLightOffsetZ);
}

TEST_F(CLevelManagerTest, EmptyPathGivesTheSlabAndNoName)
{
    ASSERT_TRUE(Manager().LoadLevel("assets/levels/arena2.xml"));
    ASSERT_TRUE(Manager().LoadLevel(""));
    EXPECT_EQ(Manager().GetLevelName(), "");
    ASSERT_NE(Manager().GetTerrain(), nullptr);
    // The slab has 5000 blocks, the same 100 by 50 that kLevels lists for arena2, and no wall is
    // built for it.
    EXPECT_EQ(Manager().GetTerrain()->GetBlockCount(), 100u * 50u);
    EXPECT_EQ(Manager().GetWall(), nullptr);
    Manager().UnloadLevel();
    EXPECT_EQ(Manager().GetTerrain(), nullptr);
    // A second unload, with no level loaded, is called too and must not fail.
    Manager().UnloadLevel();
}

} // namespace
