// The content check run on a copy of the shipped run directory: every file loads and every name
// resolves. And run on a copy with names broken the way an edit breaks them: each missing name
// is reported with the file that needs it, and nothing else is.
#include "ContentCheck.h"

#include "../../engine/resources/ResourceFixture.h"

#include "game/base/CSlotHash.h"
#include "game/voxel/CubeMeshCache.h"
#include "game/world/TypeRegistration.h"
#include "resources/CResourceManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

namespace {

using contentcheck::Problem;
using Names = std::set<std::pair<std::string, std::string>>; // (file, name)

// Each test works on a scratch copy of bin/assets, so edits never touch the shipped files.
class ContentCheckTest : public restest::DeviceResourceTest {
protected:
    void SetUp() override
    {
        DeviceResourceTest::SetUp();
        // When the base fixture has skipped the test, nothing is registered or copied.
        if (IsSkipped())
            return;
        // Entity and controller types and collision groups are registered before any content
        // loads, so names of those kinds can resolve.
        Game::RegisterEntityTypes();
        Game::RegisterControllerTypes();
        Game::CSlotHash::GetInstance().RegisterCollisionGroups();
        testsupport::CopyTree(testsupport::SourceDir() + "/bin/assets", File("assets"));
    }

    // Replaces the text in the copied file, which must hold it.
    void Edit(const std::string& file, const std::string& from, const std::string& to)
    {
        std::string text = testsupport::ReadFile(File(file));
        const size_t at = text.find(from);
        ASSERT_NE(std::string::npos, at) << file << " holds no " << from;
        testsupport::WriteFile(File(file), text.replace(at, from.size(), to));
    }

    // The resource manager comes up only here, after every Edit, so the check reads the edited
    // files.
    std::vector<Problem> Check()
    {
        Enter();
        EXPECT_TRUE(Vesk::CResourceManager::GetInstance().Init());
        Game::RegisterCubeMeshResource();
        return contentcheck::CheckContent();
    }
};

TEST_F(ContentCheckTest, EveryShippedFileLoadsAndEveryNameResolves)
{
    for (const Problem& problem : Check())
        ADD_FAILURE() << problem;
}

TEST_F(ContentCheckTest, AMissingNameIsReportedWithTheFileThatNeedsIt)
{
    Edit("assets/prefabsettings.xml", "meshname=\"boar\"", "meshname=\"warthog\"");
    Edit("assets/prefabsettings.xml", "<hurt val=\"player_hurt\"/>", "<hurt val=\"player_ouch\"/>");
    Edit("assets/scripts/wave/arena2.xml", "<boar ", "<wolf ");
    Edit("assets/levels/arena2.xml", "entitysettingprefabname=\"crate\"", "entitysettingprefabname=\"barrel\"");
    Edit("assets/levels/arena2.xml", "triggeringentnames=\"\"", "triggeringentnames=\"player, nobody\"");
    // Renaming the element reports two problems in menu.xml: the new name that nothing defines and
    // the old name still used.
    Edit("assets/scripts/gui/menu.xml", "name=\"PressTitle\"", "name=\"PressTitel\"");
    Edit("assets/attacks.xml", "<mesh name=\"fireball\"/>", "<mesh name=\"firebal\"/>");
    Edit("assets/scripts/pickups/pickups.xml", "effect_name=\"coinsparkle\"", "effect_name=\"coinglitter\"");
    // Renaming the BtnQuit sprite's mouseover animation is reported in menu.xml and pause.xml, the
    // files that ask for it, not in sprites.xml.
    Edit("assets/sprites.xml",
         "btn_quit.png\"/>\n    <animation name=\"idle\" fps=\"1\" start=\"1\" end=\"1\"/>\n    <animation "
         "name=\"mouseover\"",
         "btn_quit.png\"/>\n    <animation name=\"idle\" fps=\"1\" start=\"1\" end=\"1\"/>\n    <animation "
         "name=\"hover\"");
    // With a grid of 1 by 2 instead of 3 the sprite has fewer frames, and its mouseclick animation
    // is reported against sprites.xml.
    Edit("assets/sprites.xml",
         "<dimension width=\"256\" height=\"192\" xgrid=\"1\" ygrid=\"3\"/>\n    <texture "
         "path=\"assets/textures/btn_quit.png\"/>",
         "<dimension width=\"256\" height=\"192\" xgrid=\"1\" ygrid=\"2\"/>\n    <texture "
         "path=\"assets/textures/btn_quit.png\"/>");
    Edit("assets/levellineup.dat", "purpleroom.xml", "greenroom.xml");
    // The renamed animation inside the mesh file is reported against meshes.xml as "windmill
    // IDLE".
    Edit("assets/meshes/windmill.vskc", "IDLE", "IDLY");
    // A mesh file that holds no model, an unknown file and a removed file are each reported under
    // their own file name.
    testsupport::WriteFile(File("assets/meshes/broken.vskc"), "a note, not a model");
    testsupport::WriteFile(File("assets/notes.txt"), "to do");
    std::filesystem::remove(File("assets/scripts/gui/credits.xml"));

    Names reported;
    for (const Problem& problem : Check()) {
        // Every problem must also say what is wrong, not just name the file and name.
        EXPECT_FALSE(problem.what.empty()) << problem;
        reported.emplace(problem.file, problem.name);
    }
    const Names expected = {
        {"assets/prefabsettings.xml", "warthog"},
        {"assets/prefabsettings.xml", "player_ouch"},
        {"assets/scripts/wave/arena2.xml", "wolf"},
        {"assets/levels/arena2.xml", "barrel"},
        {"assets/levels/arena2.xml", "nobody"},
        {"assets/scripts/gui/menu.xml", "PressTitel"},
        {"assets/scripts/gui/menu.xml", "PressTitle"},
        {"assets/attacks.xml", "firebal"},
        {"assets/scripts/pickups/pickups.xml", "coinglitter"},
        {"assets/scripts/gui/menu.xml", "BtnQuit mouseover"},
        {"assets/scripts/gui/pause.xml", "BtnQuit mouseover"},
        {"assets/sprites.xml", "BtnQuit mouseclick"},
        {"assets/levellineup.dat", "assets/levels/greenroom.xml"},
        {"assets/meshes.xml", "windmill IDLE"},
        {"assets/meshes/broken.vskc", "broken.vskc"},
        {"assets/notes.txt", "notes.txt"},
        {"assets/scripts/gui/credits.xml", "credits.xml"},
    };
    // Compared as sets: order and duplicates do not matter, but any extra or missing pair fails.
    EXPECT_EQ(expected, reported);
}

} // namespace
