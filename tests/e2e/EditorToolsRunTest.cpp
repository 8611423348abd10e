// The level editor's terrain brush and spatials tool in the running program, through mouse and
// keys only: Ctrl+F2 opens the editor over level 1, Tab chooses the Terrain layer, a Ctrl+right
// drag tilts the camera and a middle drag pans it; '`' picks Building, N and H widen the cubic
// brush to 3 x 3, three clicks and a drag raise the ground; '`' again picks Painting, 2 the
// diamond, and a click and a drag paint it. Three more Tabs choose Spatials, Q lifts the
// placement plane and three clicks draw a collision box. Ctrl+Z twice undoes the box and the
// last raise, Ctrl+A twice redoes them. The probe's edit history, terrain blocks and collision
// boxes follow every step; pictures of the brush and of the box being drawn and placed are kept
// under the build tree's tests/artifacts/ as EditorToolsRunTest_<name>.bmp.
#include "EditorScript.h"
#include "ProgramRunner.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Script = e2e::EditorScript;

// The editor's fields of each probe line: "edits" (size@index), "blocks" and "boxes".
std::vector<std::map<std::string, std::string>> EditorFields(const std::string& probe)
{
    std::vector<std::map<std::string, std::string>> frames;
    std::istringstream lines(probe);
    for (std::string line; std::getline(lines, line);) {
        std::map<std::string, std::string> fields;
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            const size_t eq = word.find('=');
            if (eq != std::string::npos)
                fields[word.substr(0, eq)] = word.substr(eq + 1);
        }
        frames.push_back(fields);
    }
    return frames;
}

TEST(EditorToolsRunTest, RaisePaintAndDrawABoxThenUndoAndRedo)
{
    Script s;
    s.OpenAndShapeTheGround();
    // Spatials: the plane lifted to the ground's top, a box drawn with three clicks.
    for (int frame : {245, 248, 251})
        s.Tap(frame, "TAB");
    s.At(255, "key down Q");
    s.At(268, "key up Q");
    s.Click(270, 580, 200);
    for (int i = 1; i <= 5; ++i)
        s.At(273 + i, "mouse move " + std::to_string(580 - 30 * i) + " " + std::to_string(200 - 16 * i));
    s.Click(280, 430, 120);
    for (int i = 1; i <= 6; ++i)
        s.At(283 + i, "mouse move 430 " + std::to_string(120 - 20 * i));
    s.Click(292, 430, 0);
    s.At(296, "mouse move 640 300");
    s.CtrlTap(305, "Z");
    s.CtrlTap(312, "Z");
    s.CtrlTap(319, "A");
    s.CtrlTap(326, "A");

    e2e::RunDirectory dir;
    e2e::WriteEditorConfig(dir);
    testsupport::WriteFile(dir.File("tools.txt"), s.Text());
    const std::map<std::string, int> shots = {{"before", 189}, {"brush", 240}, {"drawing", 290}, {"spatials", 300}};
    std::vector<std::string> args = {"--run-dir",      dir.Path(),
                                     "--frames",       "335",
                                     "--fixed-dt",     "0.016",
                                     "--input-script", dir.File("tools.txt"),
                                     "--probe",        dir.File("tools.probe")};
    for (const auto& [name, frame] : shots)
        e2e::AddScreenshot(args, frame, dir.File(name + ".bmp"));
    const e2e::RunResult result = e2e::RunGame(args);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::map<std::string, std::string> pictures;
    for (const auto& [name, frame] : shots) {
        e2e::KeepPicture(dir, name, "EditorToolsRunTest_");
        pictures[name] = testsupport::ReadFile(dir.File(name + ".bmp"));
    }

    const auto probe = EditorFields(testsupport::ReadFile(dir.File("tools.probe")));
    ASSERT_GE(probe.size(), 335u);
    auto at = [&](int frame, const char* field) { return probe[size_t(frame)].at(field); };
    ASSERT_EQ(at(189, "edits"), "0@-1");
    const int blocks = std::stoi(at(189, "blocks"));
    const int boxes = std::stoi(at(189, "boxes"));
    auto blocksAt = [&](int frame) { return std::stoi(at(frame, "blocks")) - blocks; };
    auto boxesAt = [&](int frame) { return std::stoi(at(frame, "boxes")) - boxes; };
    // Each click and each move of the drag raises nine columns by one block, one edit each.
    EXPECT_EQ(at(203, "edits"), "3@2");
    EXPECT_EQ(blocksAt(203), 27);
    EXPECT_EQ(at(212, "edits"), "6@5");
    EXPECT_EQ(blocksAt(212), 54);
    // Painting changes no block and is not an edit of the history.
    EXPECT_EQ(at(244, "edits"), "6@5");
    EXPECT_EQ(blocksAt(244), 54);
    // The box, its undo with the last raise's, and both redone.
    EXPECT_EQ(boxesAt(291), 0);
    EXPECT_EQ(at(300, "edits"), "7@6");
    EXPECT_EQ(boxesAt(300), 1);
    EXPECT_EQ(at(310, "edits"), "7@5");
    EXPECT_EQ(boxesAt(310), 0);
    EXPECT_EQ(at(317, "edits"), "7@4");
    EXPECT_EQ(blocksAt(317), 45);
    EXPECT_EQ(at(324, "edits"), "7@5");
    EXPECT_EQ(blocksAt(324), 54);
    EXPECT_EQ(at(334, "edits"), "7@6");
    EXPECT_EQ(boxesAt(334), 1);

    // What the pictures show, against the ones before: white paint and blocks on the sand, the
    // yellow box being drawn, the placed box drawn as the level's walls are (pale yellow).
    const auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
    const auto yellow = [](int r, int g, int b) { return r > 200 && g > 200 && b < 60; };
    const auto wall = [](int r, int g, int b) { return r > 230 && g > 230 && b > 130 && b < 190; };
    EXPECT_GT(e2e::CountPixels(pictures["brush"], white), e2e::CountPixels(pictures["before"], white) + 5000);
    EXPECT_GT(e2e::CountPixels(pictures["drawing"], yellow), e2e::CountPixels(pictures["brush"], yellow) + 300);
    EXPECT_GT(e2e::CountPixels(pictures["spatials"], wall), e2e::CountPixels(pictures["drawing"], wall) + 300);
}

} // namespace
