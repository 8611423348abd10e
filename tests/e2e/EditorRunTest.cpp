// The level editor opened over level 1 in the running program: Ctrl+F2 opens it over the play
// state and closes it again. While it is open the player stands still although Right is held
// (the controllers are stopped) and the level's HUD is hidden; after closing, Right walks the
// player again. A designer's session by keys and mouse alone: a crate made with the
// object-control tool, dragged by its X handle, the drag undone and redone, the level saved as a
// new file through the (scripted) dialog and the editor closed; a new play of that file has the
// crate where it was dragged. A number typed after a Ctrl+click with Ctrl let go only once the
// field is open leaves no Ctrl held in the game: R after it moves the view and does not restart
// the editor. Screenshots are kept under the build tree's tests/artifacts/ as
// EditorRunTest_<name>.bmp.
#include "EditorScript.h"
#include "ProgramRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The player's x in each probe line (0 without a player).
std::vector<double> PlayerX(const std::string& probe)
{
    std::vector<double> xs;
    std::istringstream lines(probe);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(" x=");
        xs.push_back(at == std::string::npos ? 0.0 : std::atof(line.c_str() + at + 3));
    }
    return xs;
}

// Ctrl+F2 at the frame.
std::string ToggleEditor(int frame)
{
    const std::string f = std::to_string(frame), g = std::to_string(frame + 1), h = std::to_string(frame + 2);
    return f + " key down CONTROL\n" + g + " key down F2\n" + h + " key up F2\n" + h + " key up CONTROL\n";
}

struct EditorRun {
    e2e::RunResult result;
    std::vector<double> x;
    std::string screenshot;
};

EditorRun RunScript(const e2e::RunDirectory& dir, const std::string& script, int frames, const std::string& name)
{
    dir.WriteConfig(
        {{"fullscreen", "0"}, {"initialstate", "PlayState"}, {"levelfile", "assets/levels/arena2.xml"}, {"mute", "1"}});
    testsupport::WriteFile(dir.File(name + ".txt"), script);
    const std::string probe = dir.File(name + ".probe"), shot = dir.File(name + ".bmp");
    EditorRun run;
    run.result = e2e::RunGame({"--run-dir", dir.Path(), "--frames", std::to_string(frames), "--fixed-dt", "0.016",
                               "--input-script", dir.File(name + ".txt"), "--probe", probe, "--screenshot", shot});
    run.x = PlayerX(testsupport::ReadFile(probe));
    run.screenshot = testsupport::ReadFile(shot);
    if (!run.screenshot.empty())
        e2e::KeepArtifact(shot, "EditorRunTest_" + name + ".bmp");
    return run;
}

TEST(EditorRunTest, CtrlF2OpensTheEditorOverTheLevelAndClosesIt)
{
    e2e::RunDirectory dir;
    // Right held from frame 130 to 250; the editor is open from frame 120 to 200.
    const std::string script = ToggleEditor(120) + "130 key down RIGHT\n" + ToggleEditor(200) + "250 key up RIGHT\n";
    const EditorRun open = RunScript(dir, ToggleEditor(120) + "130 key down RIGHT\n", 180, "open");
    ASSERT_EQ(open.result.exitCode, 0) << open.result.output;
    ASSERT_GE(open.x.size(), 180u);
    EXPECT_EQ(open.x[135], open.x[179]) << "the player moved while the editor was open";
    ASSERT_FALSE(open.screenshot.empty());

    const EditorRun closed = RunScript(dir, script, 260, "closed");
    ASSERT_EQ(closed.result.exitCode, 0) << closed.result.output;
    ASSERT_GE(closed.x.size(), 260u);
    EXPECT_EQ(closed.x[135], closed.x[199]);
    EXPECT_GT(closed.x[250], closed.x[205] + 1.0) << "the player did not walk after the editor closed";
    ASSERT_FALSE(closed.screenshot.empty());
}

// The value of the key in a probe line ("" when absent).
std::string Field(const std::string& line, const std::string& key)
{
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos)
        return "";
    const size_t from = at + key.size() + 2;
    return line.substr(from, line.find(' ', from) - from);
}

// The probe's lines, one a frame.
std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream in(testsupport::ReadFile(path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

double X(const std::string& position) { return std::atof(position.c_str()); }

TEST(EditorRunTest, ACrateMadeMovedUndoneRedoneAndSavedPlaysInTheNewLevel)
{
    e2e::RunDirectory dir;
    dir.WriteConfig(
        {{"fullscreen", "0"}, {"initialstate", "PlayState"}, {"levelfile", "assets/levels/arena2.xml"}, {"mute", "1"}});
    // Client pixels of the 1280 x 720 window, where the editor camera looks down on the level
    // (+x to the right, +z up, as in play).
    const std::string script = ToggleEditor(20) +
                               // Tab twice: the Units layer; 3 four times: the crate's type.
                               "30 key down TAB\n31 key up TAB\n33 key down TAB\n34 key up TAB\n"
                               "40 key down 3\n41 key up 3\n43 key down 3\n44 key up 3\n"
                               "46 key down 3\n47 key up 3\n49 key down 3\n50 key up 3\n"
                               // A click on the ground makes the crate.
                               "55 mouse move 720 270\n60 mouse down left 720 270\n61 mouse up left 720 270\n"
                               // ` for Move mode, and a click on the crate selects it.
                               "70 key down 0xC0\n71 key up 0xC0\n75 mouse move 719 270\n"
                               "80 mouse down left 720 270\n81 mouse up left 720 270\n"
                               // The X handle's tip dragged 60 pixels further along +x (to the right).
                               "90 mouse move 824 257\n95 mouse down left 824 257\n100 mouse move 844 257\n"
                               "105 mouse move 864 257\n110 mouse move 884 257\n115 mouse up left 884 257\n"
                               // Undo (Ctrl+Z), then redo (Ctrl+A).
                               "130 key down CONTROL\n131 key down Z\n132 key up Z\n132 key up CONTROL\n"
                               "150 key down CONTROL\n151 key down A\n152 key up A\n152 key up CONTROL\n"
                               // "Save Entire Level As.." on the menu bar; the dialog answers.
                               "170 mouse move 127 69\n175 mouse down left 127 69\n176 mouse up left 127 69\n" +
                               ToggleEditor(200);
    testsupport::WriteFile(dir.File("edit.txt"), script);
    testsupport::WriteFile(dir.File("answers.txt"), "choose assets/levels/designed.xml\n");
    const char* const kCrate = "DESTRUCTIBLE_OBJECT2";
    const std::vector<std::string> args = {"--run-dir",        dir.Path(),
                                           "--frames",         "230",
                                           "--fixed-dt",       "0.016",
                                           "--input-script",   dir.File("edit.txt"),
                                           "--probe",          dir.File("edit.probe"),
                                           "--probe-entity",   kCrate,
                                           "--dialog-answers", dir.File("answers.txt")};
    const e2e::Shots shots = {{65, "created"}, {120, "moved"}, {140, "undone"},
                              {160, "redone"}, {185, "saved"}, {220, "closed"}};
    const e2e::RunResult edit = e2e::RunWithPictures(dir, args, shots, "EditorRunTest_objects_");
    ASSERT_EQ(edit.exitCode, 0) << edit.output;

    const std::vector<std::string> probe = Lines(dir.File("edit.probe"));
    ASSERT_GE(probe.size(), 230u);
    EXPECT_EQ(Field(probe[55], "state"), "LevelEditorState");
    EXPECT_EQ(Field(probe[55], "entity"), "none");
    const std::string made = Field(probe[65], "entity"), moved = Field(probe[120], "entity");
    ASSERT_NE(made, "none") << "no crate was made";
    // Dragged along +x only, by about 60 pixels' worth.
    EXPECT_GT(X(moved), X(made) + 5.0);
    EXPECT_EQ(moved.substr(moved.find(',')), made.substr(made.find(',')));
    EXPECT_EQ(Field(probe[140], "entity"), made) << "undo";
    EXPECT_EQ(Field(probe[160], "entity"), moved) << "redo";
    EXPECT_EQ(Field(probe[220], "state"), "CPlayState");
    EXPECT_EQ(Field(probe[220], "entity"), moved);
    ASSERT_TRUE(std::filesystem::exists(dir.File("assets/levels/designed.xml"))) << "Save As wrote no level";

    // A new play of the saved level.
    dir.WriteConfig({{"fullscreen", "0"},
                     {"initialstate", "PlayState"},
                     {"levelfile", "assets/levels/designed.xml"},
                     {"mute", "1"}});
    const e2e::RunResult play =
        e2e::RunGame({"--run-dir", dir.Path(), "--frames", "220", "--fixed-dt", "0.016", "--probe",
                      dir.File("play.probe"), "--probe-entity", kCrate, "--screenshot", dir.File("play.bmp")});
    ASSERT_EQ(play.exitCode, 0) << play.output;
    e2e::KeepArtifact(dir.File("play.bmp"), "EditorRunTest_objects_played.bmp");
    const std::vector<std::string> played = Lines(dir.File("play.probe"));
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(Field(played[1], "level"), "designed");
    EXPECT_EQ(Field(played[1], "entity"), moved);
}

// The linker at work: a crate made on the Units layer, then on the Linker layer a press on the
// crate and a release on the box of the level's sound trigger (clear of the player standing in
// it) makes the crate a triggering entity, which the layer draws as a pink line beside the short
// one of the trigger's players flag.
TEST(EditorRunTest, APressOnACrateReleasedOnATriggerLinksThemAndDrawsTheLink)
{
    e2e::RunDirectory dir;
    dir.WriteConfig(
        {{"fullscreen", "0"}, {"initialstate", "PlayState"}, {"levelfile", "assets/levels/arena2.xml"}, {"mute", "1"}});
    std::string script = ToggleEditor(10);
    int frame = 20;
    const auto tap = [&script, &frame](const std::string& key, int times) {
        for (int i = 0; i < times; ++i, frame += 3)
            script +=
                std::to_string(frame) + " key down " + key + "\n" + std::to_string(frame + 1) + " key up " + key + "\n";
    };
    const auto at = [&script](int f, const std::string& event) { script += std::to_string(f) + " " + event + "\n"; };
    tap("TAB", 2);
    tap("3", 4);
    at(frame, "mouse move 720 270");
    at(frame + 5, "mouse down left 720 270");
    at(frame + 6, "mouse up left 720 270");
    frame += 10;
    tap("TAB", 3);
    const int before = frame + 2;
    at(frame, "mouse move 712 258");
    at(frame + 5, "mouse down left 712 258");
    at(frame + 7, "mouse move 900 420");
    at(frame + 9, "mouse move 1140 590");
    at(frame + 12, "mouse up left 1140 590");
    const int after = frame + 18;
    testsupport::WriteFile(dir.File("link.txt"), script);
    const e2e::RunResult run = e2e::RunGame({"--run-dir", dir.Path(), "--frames", std::to_string(after + 2),
                                             "--fixed-dt", "0.016", "--input-script", dir.File("link.txt"),
                                             "--screenshot-at", std::to_string(before) + ":" + dir.File("before.bmp"),
                                             "--screenshot-at", std::to_string(after) + ":" + dir.File("linked.bmp")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    e2e::KeepArtifact(dir.File("before.bmp"), "EditorRunTest_linker_before.bmp");
    e2e::KeepArtifact(dir.File("linked.bmp"), "EditorRunTest_linker_linked.bmp");
    const int pinkBefore = e2e::CountPixels(testsupport::ReadFile(dir.File("before.bmp")), e2e::IsLinkPink);
    EXPECT_GT(e2e::CountPixels(testsupport::ReadFile(dir.File("linked.bmp")), e2e::IsLinkPink), pinkBefore + 30)
        << "no link drawn";
}

// Fast clicks on the editor's bars: on every layer whose tool edits where it is clicked (the
// terrain brush in Building mode, the units tool in Create mode, the spatials tool, the linker),
// the pointer moves onto a widget of the tool bar or of the menu bar (combo boxes, check boxes,
// fields, the Layers selector) and, two frames later, presses and lets go within one frame. Every click belongs to
// the panels: the edit history stays empty and the editor stays open.
TEST(EditorRunTest, ClicksWithinOneFrameOnEveryBarMakeNoEdit)
{
    e2e::EditorScript s;
    int frame = 30;
    const auto clicks = [&s, &frame](const std::vector<std::pair<int, int>>& points) {
        for (const auto& [x, y] : points) {
            const std::string at = std::to_string(x) + " " + std::to_string(y);
            s.At(frame, "mouse move " + at);
            s.At(frame + 2, "mouse down left " + at);
            s.At(frame + 2, "mouse up left " + at);
            frame += 5;
        }
    };
    // The menu bar's file-name line, its Layers selector and a gap between its buttons. A click
    // after a combo box (here, and on the title of a tool bar) lands where its list does not
    // reach, closing it.
    const std::vector<std::pair<int, int>> menus = {{120, 335}, {110, 311}, {230, 211}};
    s.CtrlTap(10, "F2");
    s.Tap(20, "TAB");
    s.Tap(24, "0xC0"); // Building
    clicks({{1062, 46}, {1062, 69}, {1109, 285}, {1109, 434}, {1150, 199}, {1200, 19}});
    clicks(menus);
    s.Tap(frame, "TAB");
    frame += 4;
    // Units: the Mode, Type and PrefabName combo boxes, the check boxes, a direction field.
    clicks({{1068, 73},
            {1068, 96},
            {1092, 163},
            {1090, 50},
            {1200, 19},
            {1090, 123},
            {1200, 19},
            {1104, 272},
            {1200, 19}});
    clicks(menus);
    for (int i = 0; i < 2; ++i, frame += 4)
        s.Tap(frame, "TAB");
    // Spatials: the mode and region combo boxes and the plane's height.
    clicks({{1092, 94}, {1160, 118}, {1095, 54}, {1200, 19}, {1095, 138}, {1200, 19}});
    clicks(menus);
    s.Tap(frame, "TAB");
    frame += 4;
    // Linker: the Link Mode combo box, the slave group, the help lines.
    clicks({{1117, 195}, {1160, 51}, {1160, 110}, {1112, 172}, {1200, 19}});
    clicks(menus);
    const int last = frame + 4;

    e2e::RunDirectory dir;
    e2e::WriteEditorConfig(dir);
    testsupport::WriteFile(dir.File("clicks.txt"), s.Text());
    const e2e::RunResult run = e2e::RunGame({"--run-dir", dir.Path(), "--frames", std::to_string(last + 1),
                                             "--fixed-dt", "0.016", "--input-script", dir.File("clicks.txt"), "--probe",
                                             dir.File("clicks.probe"), "--screenshot", dir.File("clicks.bmp")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    e2e::KeepArtifact(dir.File("clicks.bmp"), "EditorRunTest_fastclicks.bmp");
    const std::string probe = testsupport::ReadFile(dir.File("clicks.probe"));
    for (int f = 30; f <= last; ++f) {
        ASSERT_EQ(e2e::ProbeField(probe, f, "state"), "LevelEditorState") << "frame " << f;
        ASSERT_EQ(e2e::ProbeField(probe, f, "edits"), "0@-1") << "a click on a bar edited the level by frame " << f;
    }
}

// The trigger "startcheer" picked, Ctrl+click on its x with Ctrl let go some frames after the
// click (a person's hand, once the field is open), "5" and Enter: one edit. R then only moves the
// editor's camera; a Ctrl the game still held would make it Ctrl+R, which restarts the editor and
// drops its edit history.
TEST(EditorRunTest, CtrlLetGoAfterTheClickOnANumberIsLetGoInTheGame)
{
    for (const int late : {1, 3, 10}) {
        SCOPED_TRACE("Ctrl let go " + std::to_string(late) + " frames after the click");
        e2e::EditorScript s;
        s.CtrlTap(10, "F2");
        s.Click(30, 1060, 510);
        s.At(45, "mouse move 45 417");
        s.At(50, "key down CONTROL");
        s.At(51, "mouse down left 45 417");
        s.At(52, "mouse up left 45 417");
        s.At(52 + late, "key up CONTROL");
        s.Tap(70, "5");
        s.Tap(74, "RETURN");
        s.At(85, "mouse move 900 200");
        s.Tap(90, "R");
        const int last = 110;

        e2e::RunDirectory dir;
        e2e::WriteEditorConfig(dir);
        testsupport::WriteFile(dir.File("typed.txt"), s.Text());
        const e2e::RunResult run = e2e::RunGame(
            {"--run-dir", dir.Path(), "--frames", std::to_string(last), "--fixed-dt", "0.016", "--input-script",
             dir.File("typed.txt"), "--probe", dir.File("typed.probe"), "--screenshot", dir.File("typed.bmp")});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        e2e::KeepArtifact(dir.File("typed.bmp"), "EditorRunTest_ctrllate" + std::to_string(late) + ".bmp");
        const std::string probe = testsupport::ReadFile(dir.File("typed.probe"));
        EXPECT_EQ(e2e::ProbeField(probe, 80, "edits"), "1@0") << "the typed x made no edit";
        for (int f = 80; f <= last; ++f) {
            ASSERT_EQ(e2e::ProbeField(probe, f, "state"), "LevelEditorState") << "frame " << f;
            ASSERT_EQ(e2e::ProbeField(probe, f, "edits"), "1@0") << "the edit history was lost by frame " << f;
        }
    }
}

} // namespace
