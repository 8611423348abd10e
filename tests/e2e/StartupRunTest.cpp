// The built program, run headless on a scratch copy of bin/: start-up log, first state, the
// developer options and the exit code.
#include "ProgramRunner.h"

#include <gtest/gtest.h>

using e2e::RunDirectory;
using e2e::RunGame;

// Runs five frames with a probe and checks three things: a clean exit, the exact start-up log, and
// the state on top in every frame.
TEST(ProgramRunTest, StartsLogsEveryStepRunsFramesAndExitsCleanly)
{
    RunDirectory run;
    const e2e::RunResult result =
        RunGame({"--run-dir", run.Path(), "--frames", "5", "--fixed-dt", "0.016", "--probe", run.File("run.probe")});
    EXPECT_EQ(0, result.exitCode) << result.output;
    // The comparison is exact, so any start-up step that is added, dropped or moved fails here.
    // The resource manager's line comes right after the DevGUI component's, which the
    // missing-definition test relies on.
    EXPECT_EQ("Window Initialized\nMinidump Initialized\nProfiler Initialized\nTimer Initialized\n"
              "Camera Manager Initialized\nRenderer Initialized\nPhysics Initialized\n"
              "DevGUI Component Initialized\nResource Manager Initialized\n"
              "Debug Output Manager Initialized\nCDisplay2D System Initialized\n"
              "CParticle System Initialized\nAudio System Initialized\nSceneGraph Initialized\n",
              testsupport::ReadFile(run.File("startup.log")));
    EXPECT_EQ(std::vector<std::string>(5, "CtrlState"), e2e::ProbeStates(run.File("run.probe"), 5))
        << "the shipped configuration opens with the controls screen";
}

TEST(ProgramRunTest, FirstStateFollowsInitialState)
{
    // The configured name and the probed state name can differ: "PhysicsTest" runs as CPhyState,
    // and the lower-case "menustate" is unknown and falls back to CtrlState, while "MenuState" is
    // taken as written.
    const std::pair<const char*, const char*> cases[] = {
        {"PhysicsTest", "CPhyState"},
        {"menustate", "CtrlState"},
        {"MenuState", "MenuState"},
        {"CtrlState", "CtrlState"},
    };
    for (const auto& [initialState, expected] : cases) {
        RunDirectory run;
        run.WriteConfig({{"initialstate", initialState}, {"mute", "1"}, {"fullscreen", "0"}});
        // This test gives the run directory through THRUMMOCK_RUN_DIR rather than --run-dir, so
        // the environment route is exercised too.
        const e2e::RunResult result =
            RunGame({"--frames", "2", "--probe", run.File("run.probe")}, {"THRUMMOCK_RUN_DIR=" + run.Path()});
        EXPECT_EQ(0, result.exitCode) << result.output;
        // Both frames must hold the expected state, so a state that changes after its first frame
        // also fails.
        EXPECT_EQ(std::vector<std::string>(2, expected), e2e::ProbeStates(run.File("run.probe"), 2)) << initialState;
    }
}

TEST(ProgramRunTest, ThePlayStateLoadsItsLevelRunsAndExitsCleanly)
{
    RunDirectory run;
    run.WriteConfig({{"initialstate", "PlayState"}, {"mute", "1"}, {"fullscreen", "0"}});
    const e2e::RunResult result =
        RunGame({"--frames", "5", "--fixed-dt", "0.016"}, {"THRUMMOCK_RUN_DIR=" + run.Path()});
    EXPECT_EQ(0, result.exitCode) << result.output;
    // The search is for the bare text "state " anywhere in the output, so any printed line
    // containing it fails the test.
    EXPECT_EQ(std::string::npos, result.output.find("state ")) << "no placeholder state ran\n" << result.output;
    EXPECT_EQ(std::string::npos, result.output.find("Failed to load level file")) << result.output;
}

TEST(ProgramRunTest, MissingConfigurationFallsBackToTheControlsScreen)
{
    RunDirectory run;
    std::remove(run.File("assets/systemconfig.xml").c_str());
    const e2e::RunResult result = RunGame({"--run-dir", run.Path(), "--frames", "2", "--probe", run.File("run.probe")});
    EXPECT_EQ(0, result.exitCode) << result.output;
    EXPECT_EQ(std::vector<std::string>(2, "CtrlState"), e2e::ProbeStates(run.File("run.probe"), 2));
}

TEST(ProgramRunTest, AMissingDefinitionFileStopsStartupAtTheResourceManager)
{
    RunDirectory run;
    std::remove(run.File("assets/fonts.xml").c_str());
    // There is no probe here, because start-up stops before frames run.
    const e2e::RunResult result = RunGame({"--run-dir", run.Path(), "--frames", "2"});
    EXPECT_NE(0, result.exitCode) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("CResourceManager:: Path assets/fonts.xml not found"))
        << result.output;
    const std::string log = testsupport::ReadFile(run.File("startup.log"));
    // The DevGUI line must be the log's last line: its position must equal the log's size minus
    // the line's length. If the line is missing, find returns npos, which never equals that
    // difference.
    EXPECT_EQ(log.size() - std::string("DevGUI Component Initialized\n").size(),
              log.find("DevGUI Component Initialized"))
        << log;
}

TEST(ProgramRunTest, BadOptionsOrRunDirectoryExitNonZero)
{
    // Each call must fail alone: a non-numeric frame count, a negative seed, and an environment
    // seed of 4294967296, one past the largest 32-bit unsigned value.
    EXPECT_NE(0, RunGame({"--frames", "many"}).exitCode);
    EXPECT_NE(0, RunGame({"--seed", "-3"}).exitCode);
    EXPECT_NE(0, RunGame({"--frames", "1"}, {"THRUMMOCK_SEED=4294967296"}).exitCode);
    EXPECT_NE(0, RunGame({"--run-dir", "/nonexistent/thrummock"}).exitCode);
}
