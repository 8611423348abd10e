// A designer's walk through the level editor's tools in the running program, by mouse and keys
// only, over level 1 at 1280 x 720: the terrain brush raises ground with a 3 x 3 cubic brush and
// paints with the diamond; on the Units layer the type key and a pick from the bar's prefab list
// choose the kobold, and a click on the ground makes it; on the Spatials layer a spawner trigger
// box and a collision box are drawn with three clicks each over the lifted placement plane (its
// red marker in sight); on the Linker layer a press on the kobold released on the trigger makes
// the kobold the trigger's slave; Ctrl+Z twice and Ctrl+A twice take back and redo the link and
// the box; Save As through the menu bar and the scripted dialog writes the new level "walked"
// with all its files. A new play of "walked" has the kobold where it was made, keeps its HUD
// after the banner although the level has no wave file, and the editor opened over it counts
// the edited blocks and the new box. A picture of each tool at work and of the play is kept
// under the build tree's tests/artifacts/ as EditorWalkRunTest_<name>.bmp.
#include "EditorScript.h"
#include "ProgramRunner.h"

#include "core/CXmlDocument.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Script = e2e::EditorScript;

// Pixels that pass the test in a screenshot's rectangle, given in fractions of its width and
// height (the editor's pictures are the window's size, the play's the back buffer's).
int CountPixels(const std::string& bmp, float left, float top, float right, float bottom, const e2e::PixelTest& test)
{
    const float width = float(e2e::BmpWidth(bmp)), height = float(e2e::BmpHeight(bmp));
    return e2e::CountPixels(bmp, int(left * width), int(top * height), int(right * width), int(bottom * height), test);
}

TEST(EditorWalkRunTest, ShapePlaceLinkDrawUndoRedoSaveAndPlayTheNewLevel)
{
    Script s;
    s.OpenAndShapeTheGround();
    // Units: the character type, the kobold from the bar's prefab list, made on the ground.
    s.Tap(245, "TAB");
    s.Tap(248, "3");
    s.Click(252, 1170, 358);
    s.Click(258, 1170, 451);
    s.Click(264, 480, 400);
    // Spatials: game-trigger boxes of the spawner type over the lifted plane, then a collision box.
    s.Tap(272, "TAB");
    s.Tap(275, "TAB");
    s.Tap(278, "0xC0");
    for (int frame : {281, 284, 287})
        s.Tap(frame, "2");
    s.At(290, "key down Q");
    s.At(303, "key up Q");
    s.Box(305, 660, 480, 560, 420, 60);
    s.At(327, "mouse move 640 200");
    for (int frame : {329, 332, 335})
        s.Tap(frame, "0xC0");
    s.Box(338, 580, 200, 430, 120, 120);
    s.At(360, "mouse move 640 200");
    // Linker: the kobold becomes a slave of the trigger.
    s.Tap(364, "TAB");
    s.Tap(367, "0xC0");
    s.Drag(370, "left", 480, 402, 610, 445, 4);
    s.At(379, "mouse move 640 200");
    for (int frame : {384, 388})
        s.CtrlTap(frame, "Z");
    for (int frame : {394, 398})
        s.CtrlTap(frame, "A");
    s.Click(404, 127, 69); // "Save Entire Level As.."
    s.CtrlTap(415, "F2");

    e2e::RunDirectory dir;
    e2e::WriteEditorConfig(dir);
    testsupport::WriteFile(dir.File("walk.txt"), s.Text());
    testsupport::WriteFile(dir.File("answers.txt"), "choose assets/levels/walked.xml\n");
    const e2e::Shots shots = {{240, "brush"},    {270, "units"},  {326, "trigger"},
                              {362, "spatials"}, {383, "linker"}, {410, "saved"}};
    const std::vector<std::string> args = {"--run-dir",        dir.Path(),
                                           "--frames",         "420",
                                           "--fixed-dt",       "0.016",
                                           "--input-script",   dir.File("walk.txt"),
                                           "--probe",          dir.File("walk.probe"),
                                           "--dialog-answers", dir.File("answers.txt")};
    const e2e::RunResult edit = e2e::RunWithPictures(dir, args, shots, "EditorWalkRunTest_");
    ASSERT_EQ(edit.exitCode, 0) << edit.output;

    const std::string probe = testsupport::ReadFile(dir.File("walk.probe"));
    auto field = [&probe](int frame, const char* key) { return e2e::ProbeField(probe, frame, key); };
    ASSERT_EQ(field(189, "edits"), "0@-1");
    const int blocks = std::stoi(field(189, "blocks")), boxes = std::stoi(field(189, "boxes"));
    auto blocksAt = [&](int frame) { return std::stoi(field(frame, "blocks")) - blocks; };
    auto boxesAt = [&](int frame) { return std::stoi(field(frame, "boxes")) - boxes; };
    // Six raises of nine columns, painting outside the history; then the kobold, the trigger,
    // the collision box and the link, one edit each.
    EXPECT_EQ(field(244, "edits"), "6@5");
    EXPECT_EQ(blocksAt(244), 54);
    EXPECT_EQ(field(270, "edits"), "7@6");
    EXPECT_EQ(field(326, "edits"), "8@7");
    EXPECT_EQ(boxesAt(326), 0);
    EXPECT_EQ(field(362, "edits"), "9@8");
    EXPECT_EQ(boxesAt(362), 1);
    EXPECT_EQ(field(383, "edits"), "10@9");
    // Undo takes back the link and the box, redo brings both again.
    EXPECT_EQ(field(392, "edits"), "10@7");
    EXPECT_EQ(boxesAt(392), 0);
    EXPECT_EQ(field(402, "edits"), "10@9");
    EXPECT_EQ(boxesAt(402), 1);
    EXPECT_EQ(field(419, "state"), "CPlayState");

    // The new level and every file it names.
    const std::string level = dir.File("assets/levels/walked.xml");
    const std::string kobold = e2e::LevelAttribute(level, "entitysettingprefabname", "koboldminion", "name");
    ASSERT_FALSE(kobold.empty()) << testsupport::ReadFile(level);
    EXPECT_EQ(e2e::LevelAttribute(level, "name", "SPAWNER_TRIGGER0", "slaveentnames0"), kobold);
    for (const char* file : {"walkedterrain.vskc", "walkedterrainWALL.vskc", "walkedterrainHM.dat"})
        EXPECT_TRUE(testsupport::FileExists(dir.File(std::string("assets/meshes/") + file))) << file;
    const std::string made = e2e::LevelAttribute(level, "name", kobold, "posX") + "," +
                             e2e::LevelAttribute(level, "name", kobold, "posY") + "," +
                             e2e::LevelAttribute(level, "name", kobold, "posZ");

    // Tool pictures: the red marker of the lifted plane, and the message line clear of the
    // watcher bar (its text lit where the bar would reach).
    const std::string trigger = testsupport::ReadFile(dir.File("trigger.bmp"));
    const std::string units = testsupport::ReadFile(dir.File("units.bmp"));
    const auto marker = [](int r, int g, int b) { return r > 200 && g > 90 && g < 150 && b > 60 && b < 120; };
    EXPECT_GT(CountPixels(trigger, 0.5f, 0.0f, 1.0f, 0.53f, marker),
              CountPixels(units, 0.5f, 0.0f, 1.0f, 0.53f, marker) + 20000);
    const auto lit = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    EXPECT_GT(CountPixels(testsupport::ReadFile(dir.File("saved.bmp")), 0.005f, 0.852f, 0.133f, 0.884f, lit), 100)
        << "the message line is covered";

    // A new play of the saved level; the editor opened over it after the banner.
    dir.WriteConfig({{"fullscreen", "0"},
                     {"initialstate", "PlayState"},
                     {"levelfile", "assets/levels/walked.xml"},
                     {"mute", "1"},
                     {"scrn_width", "1280"},
                     {"scrn_height", "720"}});
    Script p;
    p.CtrlTap(175, "F2");
    testsupport::WriteFile(dir.File("play.txt"), p.Text());
    const e2e::RunResult play =
        e2e::RunGame({"--run-dir", dir.Path(), "--frames", "185", "--fixed-dt", "0.016", "--input-script",
                      dir.File("play.txt"), "--probe", dir.File("play.probe"), "--probe-entity", kobold,
                      "--screenshot-at", "170:" + dir.File("played.bmp")});
    ASSERT_EQ(play.exitCode, 0) << play.output;
    e2e::KeepPicture(dir, "played", "EditorWalkRunTest_");
    const std::string played = testsupport::ReadFile(dir.File("play.probe"));
    EXPECT_EQ(e2e::ProbeField(played, 1, "level"), "walked");
    EXPECT_EQ(e2e::ProbeField(played, 1, "entity"), made);
    EXPECT_EQ(e2e::ProbeField(played, 1, "enemies"), "1");
    EXPECT_EQ(e2e::ProbeField(played, 184, "state"), "LevelEditorState");
    EXPECT_EQ(std::stoi(e2e::ProbeField(played, 184, "blocks")), blocks + 54);
    EXPECT_EQ(std::stoi(e2e::ProbeField(played, 184, "boxes")), boxes + 1);
    // The play picture: the HUD's green health bar after the banner, and the raised white
    // blocks on the sand right of the player.
    const std::string picture = testsupport::ReadFile(dir.File("played.bmp"));
    const auto health = [](int r, int g, int b) { return r < 120 && g > 170 && b < 120; };
    EXPECT_GT(CountPixels(picture, 0.27f, 0.907f, 0.469f, 0.968f, health), 2000) << "the HUD is gone";
    const auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
    EXPECT_GT(CountPixels(picture, 0.573f, 0.306f, 0.99f, 0.463f, white), 10000) << "no raised blocks in sight";
}

} // namespace
