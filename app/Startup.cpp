/*
 * Starts the game and runs it for the program's entry point. RunGame first handles everything that
 * can fail without the engine: the settings, the input script, the probe file and the scripted
 * dialog answers. Each of these failures returns 1 before anything needs shutting down. It then
 * passes the timing and screenshot options to the game manager before Init, starts the managers,
 * applies the player's stored options and the first state from CreateInitialState, and runs the
 * frame loop. A failure after Init, and every normal end, goes through ShutdownGame.
 */
#include "app/Startup.h"

#include "app/CPlayerProbe.h"
#include "app/CStateSwitcherListener.h"
#include "core/COptionSetting.h"
#include "core/Log.h"
#include "debug/CDebugOutputManager.h"
#include "frame/CGameManager.h"
#include "game/states/GameStates.h"
#include "game/world/CLevelManager.h"
#include "input/CInputManager.h"
#include "math/Random.h"
#include "platform/dialogs/ScriptedFileDialogs.h"
#include "window/CWindowSystem.h"

#include "game/states/ButtonCallbacks.h"
#include "game/states/PlayerOptions.h"
#include "game/world/GameLifetime.h"

#include <memory>
#include <sstream>

namespace Game {

namespace {

// Reads an option through a string stream; text that does not parse keeps the default.
template <typename T>
T ReadOption(const std::string& key, T fallback)
{
    // The value is taken with operator>>, so "1" gives 1 and "yes" gives the fallback. A leading
    // number still counts: "12abc" reads as 12.
    std::istringstream in(Vesk::COptionSetting::GetInstance().GetValue(key));
    T value;
    if (in >> value)
        return value;
    return fallback;
}

// The file dialogs answer from the file in place of a person; false when it cannot be read.
bool UseScriptedDialogs(const std::string& path)
{
    // The dialogs are filled completely before being installed, so a file that cannot be read
    // leaves the current dialogs in place.
    auto scripted = std::make_unique<dialogs::ScriptedFileDialogs>();
    std::string problems;
    if (!scripted->QueueAnswersFromFile(path, problems)) {
        // The report's last character is dropped before logging. For an empty report, size()-1
        // wraps to npos, which substr takes as the whole (empty) string.
        Vesk::LogLine("thrummock: cannot read the dialog answers " + problems.substr(0, problems.size() - 1));
        return false;
    }
    // Problems that do not stop loading are logged, but the queued answers are still used.
    if (!problems.empty())
        Vesk::LogLine(problems.substr(0, problems.size() - 1));
    dialogs::SetFileDialogs(std::move(scripted));
    return true;
}

} // namespace

Vesk::IGameState* CreateInitialState(const std::string& initialState, const std::string& levelFile)
{
    // The sandbox and the play state load "levelfile" when it is given.
    if (!levelFile.empty() && (initialState == "pmarlSandbox" || initialState == "PlayState"))
        CLevelManager::GetInstance().SetLevelFileName(levelFile);
    if (initialState == "pmarlSandbox")
        return new CpmarlSandboxState();
    if (initialState == "UloSandbox")
        return new CUloSandboxState();
    if (initialState == "PlimmSandbox")
        return new CPlimmSandboxState();
    if (initialState == "RessaSandbox")
        return new CRessaSandboxState();
    if (initialState == "CubeTest")
        return new CCubeTestState();
    if (initialState == "PhysicsTest")
        return new CPhyState();
    if (initialState == "MenuState")
        return new CMenuState("MenuState", 0);
    if (initialState == "PlayState")
        return new CPlayState("CPlayState", 1);
    // An empty name and "CtrlState" reach the controls screen without a notice; any other
    // unmatched name shows one first.
    if (!initialState.empty() && initialState != "CtrlState")
        Vesk::CDebugOutputManager::GetInstance().ShowNotice("thrummock: unknown initialstate \"" + initialState +
                                                            "\"; the controls screen starts instead");
    return new CCtrlState("CtrlState");
}

int RunGame(const DeveloperOptions& options)
{
    Vesk::COptionSetting& settings = Vesk::COptionSetting::GetInstance();
    // The result is kept so that the notice about the missing settings can be shown once the
    // managers run.
    const bool configured = settings.Init();
    // Any positive value asks Init for fullscreen; text that does not parse counts as 0.
    const int fullscreen = ReadOption<int>("fullscreen", 0);

    if (!options.inputScript.empty() && !Vesk::CInputManager::GetInstance().LoadInputScript(options.inputScript))
        return 1;
    std::unique_ptr<CPlayerProbe> probe;
    if (!options.probe.empty()) {
        // The probe is held outside the block so it outlives Run, because the frame hook captures
        // it by reference.
        probe = std::make_unique<CPlayerProbe>(options.probe, options.probeEntity);
        if (!probe->IsOpen()) {
            Vesk::LogLine("thrummock: cannot open the probe file " + options.probe);
            return 1;
        }
    }

    if (!options.dialogAnswers.empty() && !UseScriptedDialogs(options.dialogAnswers))
        return 1;

    Vesk::CGameManager& game = Vesk::CGameManager::GetInstance();
    // Time step, frame limit and screenshots are set before Init, so the first frame already uses
    // them.
    game.SetFixedTimeStep(options.fixedTimeStep);
    game.SetFrameLimit(options.frameLimit);
    game.SetScreenshotPath(options.screenshot);
    for (const auto& [frame, path] : options.timedScreenshots)
        game.AddScreenshotAt(frame, path);
    game.SetDrawingScreenshotsOnly(options.drawScreenshotsOnly);
    if (!game.Init(10, 10, 500, 280, "Thrummock", fullscreen > 0))
        return 1;
    // The seed is applied only when one was given.
    if (options.randomSeed)
        SeedRandom(*options.randomSeed);

    RegisterGuiCallbacks();
    Vesk::CManagerTable managers = GameManagerTable();
    // Here the engine is already up, so this failure shuts the game down before returning.
    if (!managers.Start()) {
        game.ShowError("Prefabs file not found!");
        ShutdownGame();
        return 1;
    }

    Vesk::CWindowSystem& window = Vesk::CWindowSystem::GetInstance();
    window.SetResolution(window.GetMaxScreenWidth(), window.GetMaxScreenHeight());

    // The music volume and the mute the player keeps apply from the first screen on, whichever it is.
    ApplyStoredPlayerOptions();
    if (!configured)
        Vesk::CDebugOutputManager::GetInstance().ShowNotice(std::string("thrummock: cannot read ") +
                                                            Vesk::COptionSetting::kDefaultPath +
                                                            "; the default settings and the controls screen are used");

    // An unset "initialstate" arrives as an empty name, which CreateInitialState turns into the
    // controls screen without a notice.
    game.ChangeState(CreateInitialState(settings.GetValue("initialstate"), settings.GetValue("levelfile")));

    // The hotkey listener lives until RunGame returns, past the end of Run.
    auto hotkeys = std::make_unique<CStateSwitcherListener>();
    Vesk::CDebugOutputManager::GetInstance().ResetLayout();
    if (probe)
        game.SetFrameEndHook([&probe](uint64_t frame) { probe->WriteFrame(frame); });
    game.Run();
    // The hook is cleared before the probe goes out of scope, so no hook is left holding a
    // reference to a destroyed probe.
    game.SetFrameEndHook(nullptr);

    ShutdownGame();
    return 0;
}

} // namespace Game
