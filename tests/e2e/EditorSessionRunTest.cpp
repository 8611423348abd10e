// A designer's session in the level editor over level 3 at 1280 x 720, by mouse and keys only:
// the editor opened and closed again leaves the boss (a trigger's slave) shown; opened again, the
// view shows every entity's box, a click on the right wall's box picks that collision box, and on
// the Linker layer a trampoline and a spike are linked to the boss trigger; Ctrl+Z twice and Ctrl+A
// twice take both links back and make them again; Save As writes the level under a new name. A
// play of the new level brings its waves, and the editor opened over it draws both links. The
// pictures are kept under the build tree's tests/artifacts/ as EditorSessionRunTest_<name>.bmp.
#include "EditorScript.h"
#include "ProgramRunner.h"

#include "core/CXmlDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Script = e2e::EditorScript;

// The config of level 3 (or the named level file) in a 1280 x 720 window, without sound.
void WriteConfig(const e2e::RunDirectory& dir, const std::string& level)
{
    dir.WriteConfig({{"fullscreen", "0"},
                     {"initialstate", "PlayState"},
                     {"levelfile", "assets/levels/" + level + ".xml"},
                     {"mute", "1"},
                     {"scrn_width", "1280"},
                     {"scrn_height", "720"}});
}

// The script's pixels were drawn with the boss and its trigger at depth 80 of level 3; the
// run's copy puts them there, so that a later move of the boss in the shipped level leaves the
// session's aim as it is.
void PutTheBossHallAt(const e2e::RunDirectory& dir, int z)
{
    const std::string path = dir.File("assets/levels/purpleroom.xml");
    std::string level = testsupport::ReadFile(path);
    for (const char* name : {"name=\"boss\"", "name=\"bossevent\""}) {
        const size_t at = level.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        const size_t posZ = level.find("posZ=\"", at);
        const size_t end = level.find('"', posZ + 6);
        level.replace(posZ + 6, end - posZ - 6, std::to_string(z));
    }
    testsupport::WriteFile(path, level);
}

// The editor's view panned from looking down at x 0 to looking down at the boss's end of the
// level (a middle drag 600 pixels to the left).
void PanToTheBoss(Script& s, int frame) { s.Drag(frame, "middle", 1000, 300, 400, 300, 6); }

TEST(EditorSessionRunTest, PickLinkUndoRedoSaveAsAndPlayTheNewLevel)
{
    Script s;
    s.CtrlTap(10, "F2");
    s.CtrlTap(20, "F2");
    s.CtrlTap(40, "F2");
    PanToTheBoss(s, 50);
    s.At(60, "mouse move 640 700");
    s.Click(66, 1120, 640); // the right wall's box
    s.At(70, "mouse move 640 700");
    for (int frame : {76, 79, 82, 85, 88})
        s.Tap(frame, "TAB");                    // the Linker layer
    s.Drag(92, "left", 740, 330, 934, 190, 4);  // the trampoline onto the boss trigger, beside the boss
    s.Drag(100, "left", 850, 515, 934, 190, 4); // a spike onto the boss trigger
    s.At(108, "mouse move 640 700");
    for (int frame : {112, 116})
        s.CtrlTap(frame, "Z");
    for (int frame : {122, 126})
        s.CtrlTap(frame, "A");
    s.Click(132, 127, 69); // "Save Entire Level As.."
    s.At(136, "mouse move 640 700");
    s.CtrlTap(142, "F2");

    e2e::RunDirectory dir;
    WriteConfig(dir, "purpleroom");
    PutTheBossHallAt(dir, 80);
    testsupport::WriteFile(dir.File("edit.txt"), s.Text());
    testsupport::WriteFile(dir.File("answers.txt"), "choose assets/levels/purplecopy.xml\n");
    const e2e::Shots shots = {{30, "closed"},  {64, "boxes"},   {74, "picked"},
                              {108, "linked"}, {120, "undone"}, {130, "redone"}};
    const std::vector<std::string> args = {"--run-dir",        dir.Path(),
                                           "--frames",         "150",
                                           "--fixed-dt",       "0.016",
                                           "--input-script",   dir.File("edit.txt"),
                                           "--probe",          dir.File("edit.probe"),
                                           "--probe-entity",   "boss",
                                           "--dialog-answers", dir.File("answers.txt")};
    const e2e::RunResult edit = e2e::RunWithPictures(dir, args, shots, "EditorSessionRunTest_");
    ASSERT_EQ(edit.exitCode, 0) << edit.output;

    const std::string probe = testsupport::ReadFile(dir.File("edit.probe"));
    const auto field = [&probe](int frame, const char* key) { return e2e::ProbeField(probe, frame, key); };
    EXPECT_EQ(field(15, "state"), "LevelEditorState");
    EXPECT_EQ(field(30, "state"), "CPlayState");
    EXPECT_EQ(field(30, "shown"), "1") << "the boss is hidden after the editor closed";
    EXPECT_EQ(field(108, "edits"), "2@1");
    EXPECT_EQ(field(120, "edits"), "2@-1");
    EXPECT_EQ(field(130, "edits"), "2@1");
    EXPECT_EQ(field(149, "state"), "CPlayState");
    EXPECT_EQ(field(149, "shown"), "1");

    // The wall's box is drawn (pale yellow) where the click picked it, and the watcher shows it.
    const std::string boxes = testsupport::ReadFile(dir.File("boxes.bmp"));
    const auto paleYellow = [](int r, int g, int b) { return r > 230 && g > 230 && b > 130 && b < 190; };
    EXPECT_GT(e2e::CountPixels(boxes, 1040, 380, 1280, 720, paleYellow), 50) << "no wall box drawn";

    // The new level: its wave file, and the boss trigger holding the trampoline and the spike.
    const std::string level = dir.File("assets/levels/purplecopy.xml");
    ASSERT_TRUE(testsupport::FileExists(level));
    EXPECT_TRUE(testsupport::FileExists(dir.File("assets/scripts/wave/purplecopy.xml")));
    const std::string held = e2e::LevelAttribute(level, "name", "bossevent", "triggeringentnames");
    EXPECT_NE(held.find("trampoline1"), std::string::npos) << held;
    EXPECT_NE(held.find("spike4"), std::string::npos) << held;
    EXPECT_EQ(e2e::LevelAttribute(level, "name", "bossevent", "slaveentnames0"), "boss");

    // A play of the new level: its first wave comes (its first enemy is made about 8 seconds
    // in), and the editor opened over it then draws the boss trigger's links.
    WriteConfig(dir, "purplecopy");
    Script p;
    p.CtrlTap(600, "F2");
    PanToTheBoss(p, 610);
    for (int frame : {620, 623, 626, 629, 632})
        p.Tap(frame, "TAB");
    p.At(635, "mouse move 640 700");
    testsupport::WriteFile(dir.File("play.txt"), p.Text());
    const e2e::RunResult play = e2e::RunGame({"--run-dir", dir.Path(), "--frames", "642", "--fixed-dt", "0.016",
                                              "--input-script", dir.File("play.txt"), "--probe", dir.File("play.probe"),
                                              "--screenshot-at", "640:" + dir.File("played.bmp")});
    ASSERT_EQ(play.exitCode, 0) << play.output;
    e2e::KeepPicture(dir, "played", "EditorSessionRunTest_");
    const std::string played = testsupport::ReadFile(dir.File("play.probe"));
    EXPECT_EQ(e2e::ProbeField(played, 1, "level"), "purplecopy");
    int enemies = 0;
    for (int frame = 1; frame < 600; ++frame)
        enemies = std::max(enemies, std::atoi(e2e::ProbeField(played, frame, "enemies").c_str()));
    EXPECT_GT(enemies, 0) << "no wave came";
    // The spike's link runs from the spike up to the trigger (the players' link, by the
    // trigger's flag, comes from the left).
    EXPECT_GT(e2e::CountPixels(testsupport::ReadFile(dir.File("played.bmp")), 845, 400, 915, 500, e2e::IsLinkPink), 10)
        << "the spike's link is not drawn";
}

} // namespace
