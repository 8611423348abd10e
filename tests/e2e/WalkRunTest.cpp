// The whole game from its start to its end in the running program, headless, once on the keyboard
// and once on the pad alone: the controls screen, the title page, the main menu, the level
// selection, the test level "testarena" (in the place of level 1 in the run's copy), the pause, the
// options with the volume turned up twice, back to play, the wave beaten by a player who walks up
// to it and swings, the score screen, the name "ABC", the way back to the title page, the
// highscore table, the credits, and Quit with its question. The probe names the state on top in
// every frame; each step of the walk is checked in the frames it must have been reached by, and a
// picture of every screen is kept under the build tree's tests/artifacts/ as
// WalkRunTest_<input>_<frame>_<screen>.bmp.
#include "ProgramRunner.h"

#include "core/CXmlDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using e2e::ProbeField;

// The inputs of one way of playing, each an input-script event without its frame: "key NAME",
// "pad BUTTON" or "stick X Y" (the left stick, let go to the middle afterwards).
struct Controls {
    const char* name;
    const char* confirm;
    const char* leaveTitle;
    const char* back; // the options screen and the credits
    const char* pause;
    const char* left;
    const char* right;
    const char* down;
    const char* letterUp;
    const char* nextLetter;
    const char* attack;
    const char* walkRight; // held
    const char* useGamepad;
};

const Controls kKeys{"keys",     "key RETURN", "key SPACE", "key ESCAPE", "key ESCAPE", "key LEFT", "key RIGHT",
                     "key DOWN", "key UP",     "key RIGHT", "key J",      "key D",      "0"};
const Controls kPad{"pad",
                    "pad A",
                    "pad A",
                    "pad START",
                    "pad START",
                    "pad DPAD_LEFT",
                    "pad DPAD_RIGHT",
                    "pad DPAD_DOWN",
                    "stick 0 32767",
                    "stick 32767 0",
                    "pad X",
                    "stick 32767 0",
                    "1"};

// The input down at `frame` and up (or the stick back at rest) `held` frames later.
std::string Press(int frame, const std::string& input, int held = 3)
{
    const std::string down = std::to_string(frame) + " ", up = std::to_string(frame + held) + " ";
    if (input.rfind("key ", 0) == 0)
        return down + "key down " + input.substr(4) + "\n" + up + "key up " + input.substr(4) + "\n";
    if (input.rfind("pad ", 0) == 0)
        return down + "pad 0 down " + input.substr(4) + "\n" + up + "pad 0 up " + input.substr(4) + "\n";
    return down + "pad 0 stick left " + input.substr(6) + "\n" + up + "pad 0 stick left 0 0\n";
}

// A step of the walk: the state on top at `frame`, and the name of the picture kept of it.
struct Step {
    const char* what;
    int frame;
    const char* state; // "" for the name entry, which has no name of its own
    const char* shot;  // nullptr: no picture
    bool waveBeaten = false;
};

// The frames of the walk, the same for both inputs.
constexpr int kControlsConfirm = 25;
constexpr int kTitleLeave = 120;   // the title page's opening fade has cleared
constexpr int kMenuConfirm = 285;  // the title flight has brought the main menu
constexpr int kLevelConfirm = 310; // the level selection's first button; play starts 442 frames later
constexpr int kPause = 950;        // the wave banner has gone; play runs
constexpr int kResume = kPause + 112;
constexpr int kWalkFrom = 1310;                  // the wave lands about 480 frames of play after the start
constexpr int kSwingsFrom = 1350;                // the player stands a few steps on, where the wave lands
constexpr int kFightEnd = 2060;                  // the wave is beaten by then (after 350 frames of swings, often)
constexpr int kScoreConfirm = kFightEnd + 510;   // the score screen takes 7.9 s after the wave
constexpr int kLettersFrom = kScoreConfirm + 70; // the name entry opens a second after that
constexpr int kNameConfirm = kLettersFrom + 60;
constexpr int kTitleAgain = kNameConfirm + 350; // the transitions have brought the title page back
constexpr int kMenuAgain = kTitleAgain + 170;   // and the title flight the main menu
constexpr int kTableClose = kMenuAgain + 70;
constexpr int kCreditsSkip = kTableClose + 520; // the credits have scrolled in
constexpr int kQuit = kCreditsSkip + 75;        // the credits have faded out
constexpr int kFrames = kQuit + 120;            // the run ends on Yes long before

std::string Script(const Controls& c)
{
    std::string script;
    if (c.confirm[0] == 'k')
        script += "5 mouse move 1880 1050\n"; // the pointer waits in a corner
    script += Press(kControlsConfirm, c.confirm);
    script += Press(kTitleLeave, c.leaveTitle);
    script += Press(kMenuConfirm, c.confirm);
    script += Press(kLevelConfirm, c.confirm);
    // Pause, Options, the volume's right arrow (the screen opens with nothing marked, and the
    // first step marks its second button) pressed twice, back to the pause and on with the play.
    script += Press(kPause, c.pause);
    script += Press(kPause + 20, c.right) + Press(kPause + 30, c.confirm);
    script += Press(kPause + 60, c.right);
    script += Press(kPause + 76, c.confirm) + Press(kPause + 84, c.confirm);
    script += Press(kPause + 100, c.back) + Press(kResume, c.pause);
    // A few steps toward the wave, then swing after swing.
    script += Press(kWalkFrom, c.walkRight, 30);
    for (int frame = kSwingsFrom; frame < kFightEnd; frame += 12)
        script += Press(frame, c.attack);
    script += Press(kScoreConfirm, c.confirm);
    // "AAA" to "ABC": the second letter up once, the third up twice.
    script += Press(kLettersFrom, c.nextLetter) + Press(kLettersFrom + 10, c.letterUp);
    script += Press(kLettersFrom + 20, c.nextLetter);
    script += Press(kLettersFrom + 30, c.letterUp) + Press(kLettersFrom + 40, c.letterUp);
    script += Press(kNameConfirm, c.confirm);
    script += Press(kTitleAgain, c.leaveTitle);
    // Down to Highscores; the table's Back button; down to Credits; down to Quit and Yes.
    for (int i = 0; i < 3; ++i)
        script += Press(kMenuAgain + 8 * i, c.down);
    script += Press(kMenuAgain + 24, c.confirm);
    script += Press(kTableClose, c.right) + Press(kTableClose + 8, c.confirm);
    script += Press(kTableClose + 40, c.down) + Press(kTableClose + 48, c.confirm);
    script += Press(kCreditsSkip, c.back);
    script += Press(kQuit, c.down) + Press(kQuit + 8, c.confirm);
    script += Press(kQuit + 30, c.left) + Press(kQuit + 38, c.confirm);
    return script;
}

const Step kSteps[] = {
    {"the controls screen", kControlsConfirm - 5, "CtrlState", "controls"},
    {"the title page", kTitleLeave - 5, "MenuState", "title"},
    {"the main menu", kMenuConfirm - 5, "MenuState", "menu"},
    {"the level selection", kLevelConfirm - 5, "CLevelSelectionState", "levelselection"},
    {"the level flight", kLevelConfirm + 80, "MenuState", "levelflight"},
    {"the test level", kPause - 5, "CPlayState", "level"},
    {"the pause", kPause + 15, "CPauseState", "pause"},
    {"the options", kPause + 55, "OptionState", nullptr},
    {"the volume turned up twice", kPause + 95, "OptionState", "options"},
    {"back in the pause", kPause + 108, "CPauseState", nullptr},
    {"back in play", kResume + 10, "CPlayState", nullptr},
    {"the fight", kSwingsFrom + 150, "CPlayState", "fight"},
    {"the wave beaten", kFightEnd, "CPlayState", nullptr, true},
    {"the score screen", kScoreConfirm - 5, "CPlayState", "scorescreen"},
    {"the name entry", kNameConfirm - 5, "", "nameentry"},
    {"the title page again", kTitleAgain - 5, "MenuState", nullptr},
    {"the main menu again", kMenuAgain - 5, "MenuState", nullptr},
    {"the highscore table", kTableClose - 5, "CHighScoreState", "highscores"},
    {"the credits", kCreditsSkip - 5, "CCreditsState", "credits"},
    {"the main menu after the credits", kQuit - 5, "MenuState", nullptr},
    {"the quit question", kQuit + 28, "ConfirmationState", "quitquestion"},
};

// Plays the walk with the controls and checks that it reached every step and its end.
void Walk(const Controls& c)
{
    e2e::RunDirectory run;
    // The level selection's first button plays "assets/levels/arena2.xml": in this run the test
    // level, under level 1's name, so that its record lands on the highscore table's first page.
    ASSERT_TRUE(run.TestLevelAsLevelOne("assets/levels/arena2.xml"));
    run.WriteConfig({{"bgm_vol", "0.5"},
                     {"fullscreen", "0"},
                     {"initialstate", "CtrlState"},
                     {"levelfile", ""},
                     {"mute", "0"},
                     {"scrn_height", "720"},
                     {"scrn_width", "1280"},
                     {"use_gamepad", c.useGamepad}});
    testsupport::WriteFile(run.File("walk.txt"), Script(c));

    const std::string prefix = std::string("WalkRunTest_") + c.name + "_";
    std::vector<std::string> args = {
        "--run-dir",      run.Path(),           "--frames", std::to_string(kFrames), "--fixed-dt", "0.016",
        "--input-script", run.File("walk.txt"), "--probe",  run.File("walk.probe")};
    for (const Step& step : kSteps)
        if (step.shot)
            e2e::AddScreenshot(args, step.frame, run.File(step.shot + std::string(".bmp")));
    const e2e::RunResult result = e2e::RunGame(args);
    EXPECT_EQ(0, result.exitCode) << result.output;
    const std::string probe = testsupport::ReadFile(run.File("walk.probe"));
    e2e::KeepArtifact(run.File("walk.probe"), prefix + "probe.txt");

    // Each step in the frame it must have been reached by; the first one missed ends the check,
    // as every later step depends on it.
    const std::vector<std::string> states = e2e::ProbeStates(run.File("walk.probe"), kFrames);
    // The frames the program ran: one probe line each.
    const auto framesRun = static_cast<int>(e2e::Count(probe, "\n"));
    for (const Step& step : kSteps) {
        const std::string shot = run.File(step.shot ? step.shot + std::string(".bmp") : "");
        if (step.shot && std::filesystem::exists(shot))
            e2e::KeepArtifact(shot, prefix + std::to_string(step.frame) + "_" + step.shot + ".bmp");
        const bool ran = step.frame < framesRun;
        const std::string& state = states[static_cast<size_t>(step.frame)];
        const std::string enemies = ProbeField(probe, step.frame, "enemies");
        if (!ran || state != step.state || (step.waveBeaten && enemies != "0")) {
            ADD_FAILURE() << c.name << ": " << step.what << " was not reached: at frame " << step.frame
                          << (ran ? " the state on top was \"" + state + "\" with " + enemies + " enemies left"
                                  : std::string(" the program had ended"))
                          << "; the probe is kept as " << prefix << "probe.txt";
            return;
        }
    }
    const std::string finalScore = ProbeField(probe, kScoreConfirm - 5, "score");
    ASSERT_GT(std::atoi(finalScore.c_str()), 0) << c.name << ": the player scored";

    EXPECT_LT(framesRun, kQuit + 60) << c.name << ": Yes ended the program";

    // The table of a level seen for the first time: four places of "AAA" at 999 and the player's.
    const uint32_t score = static_cast<uint32_t>(std::stoul(finalScore));
    const std::string others = testsupport::HighscoreRecordBytes("arena2", "AAA", 999);
    const std::string mine = testsupport::HighscoreRecordBytes("arena2", "ABC", score);
    const std::string expected =
        score > 999 ? mine + others + others + others + others : others + others + others + others + mine;
    EXPECT_EQ(expected, testsupport::ReadFile(run.File("assets/highscore.dat"))) << c.name;

    Vesk::CXmlDocument config;
    ASSERT_TRUE(config.Load(run.File("assets/systemconfig.xml")));
    EXPECT_STREQ("0.7", config.FindElement("Options/bgm_vol").GetAttribute("val")) << c.name;
    EXPECT_STREQ("0", config.FindElement("Options/mute").GetAttribute("val")) << c.name;
}

TEST(WalkRunTest, TheWholeGameOnTheKeyboard) { Walk(kKeys); }

TEST(WalkRunTest, TheWholeGameOnThePadAlone) { Walk(kPad); }

} // namespace
