// A played level to the highscore table in the running program, headless, as a player's keys take
// it: the test level "testarena" (one wave of three kobolds) started through "levelfile", a player
// who keeps swinging until the wave is beaten, the score screen, the name entry "ABC", the way
// back to the title page and the main menu, and the highscore table with the new record. The
// run's copy of the level is named "arena2" (with its wave file beside it), so that the record
// lands on the table's first page. The frames of the script leave the fight 16 seconds: it takes
// about 12.5. A picture of every screen is kept under the build tree's tests/artifacts/ as
// HighscoreRunTest_<frame>_<screen>.bmp. A second, shorter run (a wave of one kobold) finds a
// folder where the table's file belongs: the name entry says the score could not be saved.
#include "ProgramRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::ProbeField;
using e2e::Tap;

struct Shot {
    int frame;
    const char* screen;
    const char* state; // on top in that frame
};

constexpr int kFightEnd = 1000;     // the wave is beaten by then
constexpr int kScoreConfirm = 1510; // the score screen takes 7.9 s after the wave to accept it
constexpr int kLettersFrom = 1610;  // the name entry opens a second after that confirmation
constexpr int kNameConfirm = 1680;  // "ABC" entered
constexpr int kTitleKey = 2030;     // the transitions have brought the title page back
constexpr int kMenuKeys = 2200;     // the title flight has brought the main menu
constexpr int kTableBack = 2260;    // the table has been looked at
constexpr int kFrames = 2280;

TEST(HighscoreRunTest, TheTestLevelPlayedToItsScoreScreenEntersABCAndTheTableShowsIt)
{
    e2e::RunDirectory run;
    ASSERT_TRUE(run.TestLevelAsLevelOne("assets/levels/testarena.xml"));
    run.WriteConfig({{"initialstate", "PlayState"}, {"levelfile", "assets/levels/testarena.xml"}, {"mute", "1"}});

    std::string script = "5 mouse move 1880 1050\n"; // the pointer waits in a corner
    for (int frame = 150; frame < kFightEnd; frame += 10)
        script += Tap(frame, "J", 3); // swing after swing
    script += Tap(kScoreConfirm, "RETURN", 3);
    // "AAA" to "ABC": the second letter up once, the third up twice.
    script += Tap(kLettersFrom, "RIGHT", 3) + Tap(kLettersFrom + 10, "UP", 3) + Tap(kLettersFrom + 20, "RIGHT", 3);
    script += Tap(kLettersFrom + 30, "UP", 3) + Tap(kLettersFrom + 40, "UP", 3);
    script += Tap(kNameConfirm, "RETURN", 3);
    script += Tap(kTitleKey, "SPACE", 3);
    for (int i = 0; i < 3; ++i)
        script += Tap(kMenuKeys + 7 * i, "DOWN", 3); // down to Highscores
    script += Tap(kMenuKeys + 21, "RETURN", 3);
    script += Tap(kTableBack, "ESCAPE", 3);
    testsupport::WriteFile(run.File("highscore.txt"), script);

    const Shot shots[] = {
        {600, "fight", "CPlayState"},
        {kScoreConfirm - 10, "scorescreen", "CPlayState"},
        {kNameConfirm - 5, "nameentry", ""},
        {kTableBack - 10, "table", "CHighScoreState"},
    };
    std::vector<std::string> args = {"--run-dir",      run.Path(),
                                     "--frames",       std::to_string(kFrames),
                                     "--fixed-dt",     "0.016",
                                     "--input-script", run.File("highscore.txt"),
                                     "--probe",        run.File("highscore.probe")};
    for (const Shot& shot : shots)
        e2e::AddScreenshot(args, shot.frame, run.File(shot.screen + std::string(".bmp")));
    const e2e::RunResult result = e2e::RunGame(args);
    ASSERT_EQ(0, result.exitCode) << result.output;

    const std::string probe = testsupport::ReadFile(run.File("highscore.probe"));
    ASSERT_EQ("0", ProbeField(probe, kFightEnd, "enemies")) << "the wave is beaten in time";
    const std::string finalScore = ProbeField(probe, kFightEnd, "score");
    ASSERT_GT(std::stoi(finalScore), 0) << "the player scored";
    const std::vector<std::string> states = e2e::ProbeStates(run.File("highscore.probe"), kFrames);
    for (const Shot& shot : shots) {
        EXPECT_EQ(shot.state, states[shot.frame]) << shot.screen << " at frame " << shot.frame;
        e2e::KeepArtifact(run.File(shot.screen + std::string(".bmp")),
                          "HighscoreRunTest_" + std::to_string(shot.frame) + "_" + shot.screen + ".bmp");
    }
    EXPECT_EQ("CPlayState", states[kScoreConfirm]) << "the score screen waits for the player";
    EXPECT_EQ("TransitInState", states[kNameConfirm + 10]) << "the name entry goes back through a transition";
    EXPECT_EQ("MenuState", states[kTitleKey]);
    EXPECT_EQ("MenuState", states[kFrames - 1]) << "Escape leaves the table";

    // The table of a level seen for the first time: four places of "AAA" at 999 and the player's.
    const uint32_t score = static_cast<uint32_t>(std::stoul(finalScore));
    std::string expected;
    const std::string others = testsupport::HighscoreRecordBytes("arena2", "AAA", 999);
    if (score > 999)
        expected = testsupport::HighscoreRecordBytes("arena2", "ABC", score) + others + others + others + others;
    else
        expected = others + others + others + others + testsupport::HighscoreRecordBytes("arena2", "ABC", score);
    EXPECT_EQ(expected, testsupport::ReadFile(run.File("assets/highscore.dat")));
}

// Reddish pixels (the red font) in the band of the name entry where its message stands.
int RedPixelsInMessageBand(const std::string& bmp)
{
    const int width = static_cast<int>(e2e::BmpWidth(bmp)), height = static_cast<int>(e2e::BmpHeight(bmp));
    return e2e::CountPixels(bmp, width * 30 / 100, height * 61 / 100, width * 70 / 100, height * 68 / 100,
                            [](int r, int g, int b) { return r > 150 && g < 140 && b < 120 && r > g + 60; });
}

constexpr int kShortFightEnd = 760;      // the one kobold is beaten by then
constexpr int kShortScoreConfirm = 1215; // the score screen takes 7.9 s after the wave to accept it
constexpr int kShortEntry = 1310;        // the name entry has been open for half a second
constexpr int kShortFrames = kShortEntry + 40;

TEST(HighscoreRunTest, AHighscoreFileThatIsAFolderIsToldAtTheNameEntry)
{
    e2e::RunDirectory run;
    ASSERT_TRUE(run.TestLevelAsLevelOne("assets/levels/testarena.xml"));
    testsupport::WriteFile(run.File("assets/scripts/wave/arena2.xml"),
                           "<WaveList><wave0><pack><minion count=\"1\" interval=\"0.5\"/></pack></wave0></WaveList>");
    run.WriteConfig({{"initialstate", "PlayState"}, {"levelfile", "assets/levels/testarena.xml"}, {"mute", "1"}});
    std::filesystem::create_directory(run.File("assets/highscore.dat"));

    std::string script = "5 mouse move 1880 1050\n";
    for (int frame = 150; frame < kShortFightEnd; frame += 10)
        script += Tap(frame, "J", 3);
    script += Tap(kShortScoreConfirm, "RETURN", 3);
    script += Tap(kShortEntry, "RETURN", 3);
    script += Tap(kShortEntry + 30, "RETURN", 3);
    testsupport::WriteFile(run.File("folder.txt"), script);

    const int before = kShortEntry - 5, after = kShortEntry + 25;
    const e2e::RunResult result =
        e2e::RunGame({"--run-dir", run.Path(), "--frames", std::to_string(kShortFrames), "--fixed-dt", "0.016",
                      "--input-script", run.File("folder.txt"), "--probe", run.File("folder.probe"), "--screenshot-at",
                      std::to_string(before) + ":" + run.File("entry.bmp"), "--screenshot-at",
                      std::to_string(after) + ":" + run.File("notsaved.bmp")});
    ASSERT_EQ(0, result.exitCode) << result.output;
    e2e::KeepArtifact(run.File("notsaved.bmp"), "HighscoreRunTest_" + std::to_string(after) + "_notsaved.bmp");

    const std::string probe = testsupport::ReadFile(run.File("folder.probe"));
    ASSERT_EQ("0", ProbeField(probe, kShortFightEnd, "enemies")) << "the wave is beaten in time";
    ASSERT_GT(std::stoi(ProbeField(probe, kShortFightEnd, "score")), 0) << "the player scored";
    const std::vector<std::string> states = e2e::ProbeStates(run.File("folder.probe"), kShortFrames);
    EXPECT_EQ("", states[before]) << "the name entry is open";
    EXPECT_EQ("", states[after]) << "it stays open after the failed save";
    EXPECT_EQ("TransitInState", states[kShortEntry + 35]) << "the next confirmation goes on to the menu";
    EXPECT_NE(std::string::npos, result.output.find("CHighscoreRecord: ")) << result.output;

    const std::string entry = testsupport::ReadFile(run.File("entry.bmp"));
    const std::string notSaved = testsupport::ReadFile(run.File("notsaved.bmp"));
    EXPECT_GT(RedPixelsInMessageBand(notSaved), RedPixelsInMessageBand(entry) + 200) << "the message shows";
    EXPECT_TRUE(std::filesystem::is_directory(run.File("assets/highscore.dat")));
}

} // namespace
