// Each level of the lineup entered as a player enters it, headless: the controls screen, the title
// page, the main menu's level selection with the level's button, the flight and the transitions
// into the level, then play. The probe names the level, and pictures of the level in play (under
// its banner, and a while into its fight) are kept under the build tree's tests/artifacts/ as
// LevelLineupRunTest_<level>_<moment>.bmp.
#include "ProgramRunner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using e2e::ProbeField;
using e2e::Tap;

struct LineupLevel {
    const char* name;
    int downs; // presses from the selection's first button to the level's
};

void PrintTo(const LineupLevel& level, std::ostream* out) { *out << level.name; }

// The level selection opens on this frame and its level button is pressed kPick frames later; the
// flight and the two transitions bring the play state kFlight frames after that.
constexpr int kSelection = 345;
constexpr int kPick = 30;
constexpr int kFlight = 441;
constexpr int kPlay = kSelection + kPick + kFlight;

struct Shot {
    int frame;
    const char* moment;
};

// The number of different colours on a grid of points over the picture.
size_t Colours(const std::string& picture)
{
    std::set<uint32_t> colours;
    const int w = int(e2e::BmpWidth(picture)), h = int(e2e::BmpHeight(picture));
    for (int y = h / 32; y < h; y += h / 16)
        for (int x = w / 32; x < w; x += w / 16)
            colours.insert(e2e::BmpPixel(picture, x, y));
    return colours.size();
}

class LevelLineupRunTest : public ::testing::TestWithParam<LineupLevel> {};

TEST_P(LevelLineupRunTest, TheLevelSelectionStartsTheLevelAndItIsPicturedInPlay)
{
    const LineupLevel& level = GetParam();
    e2e::RunDirectory run;
    std::string script = "5 mouse move 1880 1050\n"; // the pointer waits in a corner
    script += Tap(25, "RETURN");                     // controls -> title page
    script += Tap(185, "SPACE");                     // title page -> title flight -> menu
    script += Tap(kSelection, "RETURN");             // Level Select, the menu's first button
    for (int i = 0; i < level.downs; ++i)
        script += Tap(kSelection + 10 + 7 * i, "DOWN");
    script += Tap(kSelection + kPick, "RETURN");
    testsupport::WriteFile(run.File("lineup.txt"), script);

    const Shot shots[] = {{kPlay + 60, "banner"}, {kPlay + 700, "fight"}};
    const int frames = shots[1].frame + 5;
    std::vector<std::string> args = {"--run-dir",      run.Path(),
                                     "--frames",       std::to_string(frames),
                                     "--fixed-dt",     "0.016",
                                     "--input-script", run.File("lineup.txt"),
                                     "--probe",        run.File("lineup.probe")};
    for (const Shot& shot : shots)
        e2e::AddScreenshot(args, shot.frame, run.File(shot.moment + std::string(".bmp")));
    const e2e::RunResult result = e2e::RunGame(args);
    ASSERT_EQ(0, result.exitCode) << result.output;

    const std::string probe = testsupport::ReadFile(run.File("lineup.probe"));
    const std::vector<std::string> states = e2e::ProbeStates(run.File("lineup.probe"), size_t(frames));
    EXPECT_EQ("CLevelSelectionState", states[kSelection + kPick - 5]);
    for (const Shot& shot : shots) {
        EXPECT_EQ("CPlayState", states[shot.frame]) << shot.moment;
        EXPECT_EQ(level.name, ProbeField(probe, shot.frame, "level")) << shot.moment;
        const std::string file = run.File(shot.moment + std::string(".bmp"));
        const std::string picture = testsupport::ReadFile(file);
        ASSERT_GT(e2e::BmpWidth(picture), 0u) << shot.moment;
        EXPECT_GT(Colours(picture), 20u) << shot.moment << ": the level is drawn";
        e2e::KeepArtifact(file, "LevelLineupRunTest_" + std::string(level.name) + "_" + shot.moment + ".bmp");
    }
}

INSTANTIATE_TEST_SUITE_P(Lineup, LevelLineupRunTest,
                         ::testing::Values(LineupLevel{"arena2", 0}, LineupLevel{"emeraldroom", 1},
                                           LineupLevel{"purpleroom", 2}),
                         [](const ::testing::TestParamInfo<LineupLevel>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
