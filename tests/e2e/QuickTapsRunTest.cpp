// The game played through taps as a slow machine sees them: in the input script every key and
// button goes down and up again on the same frame. From the controls screen through the title
// page and the main menu (How to Play opened, a page turned, Right to its Back button, then Escape
// and Enter let go together), the level selection to level 1, a sword swing, the pause left with
// Escape and Enter let go together, then the level editor over the level, where a crate is made,
// selected and renamed in the watcher bar's name field. Every tap acts once: the probe names the
// state on top in each frame, and the crate answers to its new name. Pictures of the steps are
// kept under the build tree's tests/artifacts/ as QuickTapsRunTest_<name>.bmp.
#include "ProgramRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using e2e::ProbeField;

// Down and up on the one frame.
std::string Tap(int frame, const char* key) { return e2e::Tap(frame, key, 0); }

std::string At(int frame, const std::string& event) { return std::to_string(frame) + " " + event + "\n"; }

// Keys held together and let go together, all on the one frame: down in order, up in reverse.
std::string Chord(int frame, const std::vector<const char*>& keys)
{
    std::string script;
    for (const char* key : keys)
        script += At(frame, std::string("key down ") + key);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        script += At(frame, std::string("key up ") + *key);
    return script;
}

std::string Click(int frame, int x, int y)
{
    const std::string point = std::to_string(x) + " " + std::to_string(y);
    return At(frame, "mouse move " + point) + At(frame + 1, "mouse down left " + point) +
           At(frame + 1, "mouse up left " + point);
}

// The frames of the walk.
constexpr int kControlsConfirm = 25;
constexpr int kTitleLeave = 120;
constexpr int kMenu = 300; // the title flight has brought the main menu
constexpr int kHowToPlay = kMenu + 10;
constexpr int kMenuAgain = kMenu + 40;
constexpr int kLevelConfirm = kMenu + 60;
constexpr int kPlay = kLevelConfirm + 640; // the flight, the curtain and the wave banner are over
constexpr int kPause = kPlay + 20;
constexpr int kEditor = kPlay + 60;
constexpr int kSelect = kEditor + 40;
constexpr int kRename = kSelect + 12;
constexpr int kFrames = kRename + 40;

// The watcher bar's name field, in client pixels of the 1280 x 720 window.
constexpr int kNameFieldX = 90, kNameFieldY = 486;

std::string Script()
{
    std::string script = At(5, "mouse move 1880 1050"); // the pointer waits in a corner
    script += Tap(kControlsConfirm, "RETURN");
    script += Tap(kTitleLeave, "SPACE");
    // Down twice to How to Play, opened; Enter turns to the next page, Right marks Back, and
    // Escape with Enter goes back to the menu once.
    script += Tap(kMenu, "DOWN") + Tap(kMenu + 5, "DOWN") + Tap(kHowToPlay, "RETURN");
    script += Tap(kHowToPlay + 10, "RETURN") + Tap(kHowToPlay + 15, "RIGHT");
    script += Chord(kHowToPlay + 20, {"ESCAPE", "RETURN"});
    // Up twice to Select Level, opened; Enter on level 1.
    script += Tap(kMenuAgain, "UP") + Tap(kMenuAgain + 5, "UP") + Tap(kMenuAgain + 10, "RETURN");
    script += Tap(kLevelConfirm, "RETURN");
    // A swing; the pause, left with Escape and Enter (on Resume) let go together.
    script += Tap(kPlay, "J");
    script += Tap(kPause, "ESCAPE");
    script += Chord(kPause + 20, {"ESCAPE", "RETURN"});
    // The editor (Ctrl+F2), the Units layer (Tab twice), the crate's type (3 four times), a crate
    // made on the ground; ` for Move mode and a click on the crate selects it.
    script += Chord(kEditor, {"CONTROL", "F2"});
    script += Tap(kEditor + 10, "TAB") + Tap(kEditor + 13, "TAB");
    for (int i = 0; i < 4; ++i)
        script += Tap(kEditor + 16 + 3 * i, "3");
    script += Click(kEditor + 30, 800, 400);
    script += Tap(kEditor + 35, "0xC0");
    script += Click(kSelect, 800, 400);
    // The name field: clicked, all of it chosen (Ctrl+A), "crated" typed, Enter.
    script += Click(kRename, kNameFieldX, kNameFieldY);
    script += Chord(kRename + 5, {"CONTROL", "A"});
    const std::string name = "crated";
    for (size_t i = 0; i < name.size(); ++i)
        script += Tap(kRename + 8 + static_cast<int>(i), std::string(1, static_cast<char>(name[i] - 32)).c_str());
    script += Tap(kRename + 20, "RETURN");
    return script;
}

TEST(QuickTapsRunTest, TapsOnSingleFramesWalkTheMenusPlayAndRenameAnEntity)
{
    e2e::RunDirectory run;
    run.WriteConfig({{"fullscreen", "0"},
                     {"initialstate", "CtrlState"},
                     {"levelfile", ""},
                     {"mute", "1"},
                     {"scrn_width", "1280"},
                     {"scrn_height", "720"},
                     {"use_gamepad", "0"}});
    testsupport::WriteFile(run.File("taps.txt"), Script());
    const struct {
        int frame;
        const char* name;
    } shots[] = {
        {kHowToPlay + 18, "howtoplay"}, {kPause + 10, "pause"}, {kRename + 3, "selected"}, {kRename + 30, "renamed"}};
    std::vector<std::string> args = {
        "--run-dir",      run.Path(),           "--frames", std::to_string(kFrames), "--fixed-dt",     "0.016",
        "--input-script", run.File("taps.txt"), "--probe",  run.File("taps.probe"),  "--probe-entity", "crated"};
    for (const auto& shot : shots)
        e2e::AddScreenshot(args, shot.frame, run.File(shot.name + std::string(".bmp")));
    const e2e::RunResult result = e2e::RunGame(args);
    ASSERT_EQ(0, result.exitCode) << result.output;
    for (const auto& shot : shots)
        e2e::KeepPicture(run, shot.name, "QuickTapsRunTest_");

    const std::vector<std::string> states = e2e::ProbeStates(run.File("taps.probe"), kFrames);
    const struct {
        const char* what;
        int from, to; // the frames in which the state is on top
        const char* state;
    } steps[] = {
        {"the title page", kControlsConfirm + 5, kTitleLeave, "MenuState"},
        {"How to Play, from the menu's third button", kHowToPlay + 5, kHowToPlay + 20, "HowToPlayState"},
        {"the menu again, after one step back", kHowToPlay + 25, kMenuAgain + 10, "MenuState"},
        {"the level selection, from the menu's first button", kMenuAgain + 15, kLevelConfirm, "CLevelSelectionState"},
        {"the play of level 1", kPlay - 10, kPause, "CPlayState"},
        {"the pause", kPause + 5, kPause + 20, "CPauseState"},
        {"the play resumed once", kPause + 25, kEditor, "CPlayState"},
        {"the level editor", kEditor + 5, kFrames - 1, "LevelEditorState"},
    };
    for (const auto& step : steps)
        for (int frame = step.from; frame <= step.to; ++frame)
            ASSERT_EQ(step.state, states[static_cast<size_t>(frame)]) << step.what << " at frame " << frame;

    const std::string probe = testsupport::ReadFile(run.File("taps.probe"));
    EXPECT_EQ("arena2", ProbeField(probe, kPlay, "level"));
    bool swung = false;
    for (int frame = kPlay + 1; frame < kPause; ++frame)
        swung = swung || ProbeField(probe, frame, "move") != "-";
    EXPECT_TRUE(swung) << "the tapped J swung the sword";
    EXPECT_EQ("none", ProbeField(probe, kRename, "entity")) << "nothing has the new name before it is typed";
    EXPECT_NE("none", ProbeField(probe, kRename + 25, "entity")) << "the crate answers to the typed name";
    EXPECT_NE("", ProbeField(probe, kRename + 25, "entity"));
}

} // namespace
