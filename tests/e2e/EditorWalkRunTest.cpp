// A designer's walk through the level editor's tools in the running program, by mouse and keys
// only, over level 1 at 1280 x 720: the terrain brush raises ground with a 3 x 3 cubic brush and
// paints with the diamond; on the Units layer the type key and a pick from the bar's prefab list
// choose the kobold, and a click on the ground makes it; on the Spatials layer a spawner trigger
// box and a collision box are drawn with three clicks each over the lifted placement plane (its
// red marker in sight); on the Linker layer a press on the kobold released on the trigger makes
// the kobold the trigger's slave; Ctrl+Z twice and Ctrl+A twice take back and redo the link and
// the box; "12" typed into the trigger's x in the watcher is one edit, undone and redone; Tab
// through every layer and the Type key change nothing else; Save As through the menu bar and the
// scripted dialog writes the new level "walked" with all its files. A new play of "walked" has the kobold where it was
// made, keeps its HUD after the banner although the level has no wave file, and the editor opened over it counts the
// edited blocks and the new box. A picture of each tool at work and of the play is kept under the build tree's
// tests/artifacts/ as EditorWalkRunTest_<name>.bmp.
#include "EditorScript.h"
#include "ProgramRunner.h"

#include "core/CXmlDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
    // The watcher shows the trigger the link's release selected: Ctrl+click on its x makes the
    // number a text field, "12" and Enter set it; then Ctrl+Z and Ctrl+A.
    s.At(402, "key down CONTROL");
    s.Click(403, 50, 417);
    s.At(406, "key up CONTROL");
    s.Tap(408, "1");
    s.Tap(410, "2");
    s.Tap(412, "RETURN");
    s.CtrlTap(416, "Z");
    s.CtrlTap(422, "A");
    // Tab through every layer back to the Linker, then the Units layer's Type key.
    for (int frame : {428, 431, 434, 437, 440, 443})
        s.Tap(frame, "TAB");
    s.Tap(446, "3");
    s.Click(450, 127, 69); // "Save Entire Level As.."
    s.CtrlTap(461, "F2");

    e2e::RunDirectory dir;
    e2e::WriteEditorConfig(dir);
    testsupport::WriteFile(dir.File("walk.txt"), s.Text());
    testsupport::WriteFile(dir.File("answers.txt"), "choose assets/levels/walked.xml\n");
    const e2e::Shots shots = {{240, "brush"},  {270, "units"},  {326, "trigger"}, {362, "spatials"},
                              {383, "linker"}, {411, "typing"}, {415, "typed"},   {456, "saved"}};
    const std::vector<std::string> args = {"--run-dir",        dir.Path(),
                                           "--frames",         "466",
                                           "--fixed-dt",       "0.016",
                                           "--input-script",   dir.File("walk.txt"),
                                           "--probe",          dir.File("walk.probe"),
                                           "--probe-entity",   "SPAWNER_TRIGGER0",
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
    // The typed x is one edit, made at Enter; its undo gives back the x before.
    const std::string before = field(401, "entity");
    const auto x = [&](int frame) { return field(frame, "entity").substr(0, field(frame, "entity").find(',')); };
    EXPECT_EQ(field(411, "edits"), "10@9") << "an edit before Enter";
    EXPECT_EQ(field(411, "entity"), before);
    EXPECT_EQ(field(415, "edits"), "11@10");
    EXPECT_EQ(x(415), "12");
    EXPECT_EQ(field(421, "edits"), "11@9");
    EXPECT_EQ(field(421, "entity"), before);
    EXPECT_EQ(field(427, "edits"), "11@10");
    EXPECT_EQ(x(427), "12");
    // Tab and the Type key change the layer only.
    EXPECT_EQ(field(449, "edits"), "11@10");
    EXPECT_EQ(field(449, "entity"), field(427, "entity"));
    EXPECT_EQ(field(465, "state"), "CPlayState");

    // The new level and every file it names.
    const std::string level = dir.File("assets/levels/walked.xml");
    const std::string kobold = e2e::LevelAttribute(level, "entitysettingprefabname", "koboldminion", "name");
    ASSERT_FALSE(kobold.empty()) << testsupport::ReadFile(level);
    EXPECT_EQ(e2e::LevelAttribute(level, "name", "SPAWNER_TRIGGER0", "slaveentnames0"), kobold);
    EXPECT_EQ(e2e::LevelAttribute(level, "name", "SPAWNER_TRIGGER0", "posX"), "12");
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
    // The two crates' grey boxes over their models.
    const std::string linker = testsupport::ReadFile(dir.File("linker.bmp"));
    const auto grey = [](int r, int g, int b) {
        return std::abs(r - 170) <= 12 && std::abs(g - 170) <= 12 && std::abs(b - 170) <= 12;
    };
    EXPECT_GT(e2e::CountPixels(linker, 600, 550, 660, 610, grey), 100) << "the near crate's box is hidden";
    EXPECT_GT(e2e::CountPixels(linker, 1120, 530, 1200, 590, grey), 100) << "the far crate's box is hidden";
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

// The editor opened over level 1 and its view turned as the walk turns it; Tab five times to the
// Linker layer; a click on the trigger round the player selects it (its watcher bar appears);
// Tab, Tab and the Type key "3" twice. Only the layer changes: no edit is made, and the trigger
// and the player stay where they were.
TEST(EditorWalkRunTest, TabAndTheTypeKeyAfterPickingATriggerChangeOnlyTheLayer)
{
    Script s;
    s.CtrlTap(10, "F2");
    s.Tap(20, "TAB");
    s.TurnTheView(24);
    for (int frame : {60, 63, 66, 69})
        s.Tap(frame, "TAB");
    s.Click(74, 420, 488); // the trigger's box, beside the player
    s.At(78, "mouse move 640 200");
    s.Tap(82, "TAB");
    s.Tap(86, "TAB");
    s.Tap(90, "3");
    s.Tap(94, "3");

    e2e::RunDirectory dir;
    e2e::WriteEditorConfig(dir);
    testsupport::WriteFile(dir.File("keys.txt"), s.Text());
    const e2e::Shots shots = {{72, "linker"}, {80, "picked"}, {84, "nolayers"}, {99, "keyed"}};
    const std::vector<std::string> args = {
        "--run-dir",      dir.Path(),       "--frames",           "100",     "--fixed-dt",
        "0.016",          "--input-script", dir.File("keys.txt"), "--probe", dir.File("keys.probe"),
        "--probe-entity", "startcheer"};
    const e2e::RunResult run = e2e::RunWithPictures(dir, args, shots, "EditorWalkRunTest_Tab_");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::string probe = testsupport::ReadFile(dir.File("keys.probe"));
    auto field = [&probe](int frame, const char* key) { return e2e::ProbeField(probe, frame, key); };
    const std::string trigger = field(73, "entity"), player = field(73, "x") + "," + field(73, "y");
    ASSERT_NE(trigger, "none");
    for (int frame = 73; frame < 100; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(field(frame, "edits"), "0@-1");
        EXPECT_EQ(field(frame, "entity"), trigger);
        EXPECT_EQ(field(frame, "x") + "," + field(frame, "y"), player);
    }
    // The click picked the trigger: its watcher bar's fields stand below the menu bar until the
    // Terrain layer (the second Tab) lets the selection go.
    const auto fieldColour = [](int r, int g, int b) {
        return r > 25 && r < 40 && g > 43 && g < 57 && b > 68 && b < 82;
    };
    EXPECT_GT(e2e::CountPixels(testsupport::ReadFile(dir.File("picked.bmp")), 10, 405, 330, 430, fieldColour), 2000);
    EXPECT_EQ(e2e::CountPixels(testsupport::ReadFile(dir.File("keyed.bmp")), 10, 405, 330, 430, fieldColour), 0);
}

} // namespace
