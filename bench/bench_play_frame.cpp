// One frame of play as the game runs it: the game manager's update (collisions, the play state's
// update of every game singleton, physics, animations, camera, audio, and the submission of the
// 3D scene with its instanced cubes and the 2D HUD to the renderer) on level 1 with the player and
// 20 kobold minions around it in the camera's view. The anchor is the same frame of the same play
// with the player alone, run first; the frame with the minions reports its game time beyond the
// anchor's per minion. Each reports each frame section's mean share of its wall time, and the
// game's own time: the processor time of the thread that runs the frame less the time it spends
// in the graphics driver's draws, uploads and presenting (the software renderer rasterizes on
// threads of its own), per frame ("game ms") and as a share of that thread's time.
// Headless (offscreen video, dummy audio) unless the environment asks for a display; it works in
// the project's bin/ directory. Build it in a release build for figures that mean anything.
#include "BenchSupport.h"
#include "game/controllers/CGamePrefabSettings.h"
#include "game/entities/CEntity.h"
#include "game/entities/CEntityFactory.h"
#include "game/states/GameStates.h"
#include "game/voxel/CubeRenderer.h"
#include "game/world/CGameMaster.h"

#include "frame/CGameManager.h"
#include "platform/gfx/DriverTime.h"
#include "platform/win/Timer.h"
#include "profiler/CFrameProfiler.h"
#include "window/CWindowSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

constexpr int kEnemies = 20;
constexpr float kFrame = 1.0f / 60.0f;
// Frames run before timing: the intro banner, the player's spawn grace and the minions landing.
constexpr int kWarmUpFrames = 240;

Vesk::CGameManager& Game() { return Vesk::CGameManager::GetInstance(); }

// The engine with the game's types and the play state on level 1, once per program, run past its
// intro banner and the player's spawn grace; then minions in a ring around the player until there
// are `enemies` of them, run until they have landed. False when the game or the level did not start.
bool StartPlay(int enemies)
{
    // Hidden-cube removal reports its counts on standard output as the models load.
    benchsupport::QuietStdout quiet;
    static const bool started = [] {
        if (!benchsupport::StartGameManager(kFrame))
            return false;
        Vesk::CWindowSystem& window = Vesk::CWindowSystem::GetInstance();
        window.SetResolution(window.GetMaxScreenWidth(), window.GetMaxScreenHeight());
        Game().ChangeState(new Game::CPlayState("CPlayState", 1));
        return Game::CEntityFactory::GetInstance().GetEntityByName("player") != nullptr;
    }();
    static int placed = 0;
    static bool warmedUp = false;
    if (!started)
        return false;
    const CVector3D centre = Game::CEntityFactory::GetInstance().GetEntityByName("player")->GetPosition();
    const Game::EntitySetting prefab =
        Game::CGamePrefabSettings::GetInstance().GetEntitySetting(Game::GENERIC_CHARACTER, "koboldminion");
    const bool adding = placed < enemies;
    for (; placed < enemies; ++placed) {
        // Two rings, 15 and 30 units out, in the floor's plane.
        const float angle = 6.2831853f * static_cast<float>(placed) / (kEnemies / 2);
        const float radius = placed < kEnemies / 2 ? 15.0f : 30.0f;
        Game::EntitySetting setting = prefab;
        setting.m_StartPosition = centre + CVector3D(radius * std::cos(angle), 5.0f, radius * std::sin(angle));
        Game::CEntityFactory::GetInstance().CreateEntity(
            Game::GENERIC_CHARACTER, Game::CEntityFactory::GetInstance().MakeEntityName(Game::GENERIC_CHARACTER),
            setting);
    }
    if (adding || !warmedUp)
        for (int i = 0; i < kWarmUpFrames; ++i)
            Game().Update();
    warmedUp = true;
    return true;
}

// The game's own processor time per frame of the anchor and its enemies (a wave of the level may
// have come), once it ran.
double g_PlayerAloneGameSeconds = -1.0;
int g_PlayerAloneEnemies = 0;

void PlayFrames(benchmark::State& state, int enemies)
{
    if (!StartPlay(enemies)) {
        state.SkipWithError("the game or level 1 did not start");
        return;
    }
    // Where the frame goes: each section's mean share (percent of the frame's wall time).
    double shares[Vesk::FRAME_SECTION_COUNT] = {};
    double threadSeconds = 0.0, driverSeconds = 0.0;
    gfx::SetDriverTiming(true);
    for (auto _ : state) {
        const double cpuStart = win::ThreadCpuSeconds();
        const double driverStart = gfx::DriverSeconds();
        Game().Update();
        threadSeconds += win::ThreadCpuSeconds() - cpuStart;
        driverSeconds += gfx::DriverSeconds() - driverStart;
        for (int i = 0; i < Vesk::FRAME_SECTION_COUNT; ++i)
            shares[i] += Vesk::CFrameProfiler::GetInstance().GetShare(i);
    }
    gfx::SetDriverTiming(false);
    const double gameSeconds = (threadSeconds - driverSeconds) / static_cast<double>(state.iterations());
    state.counters["game ms"] = 1000.0 * gameSeconds;
    state.counters["%game"] = threadSeconds > 0.0 ? 100.0 * (threadSeconds - driverSeconds) / threadSeconds : 0.0;
    for (int i = 0; i < Vesk::FRAME_SECTION_COUNT; ++i)
        state.counters["%" + std::string(Vesk::CFrameProfiler::GetSectionName(i) + 6)] =
            shares[i] / static_cast<double>(state.iterations());
    const int remaining = Game::CGameMaster::GetInstance().GetRemainingEnemyCount();
    state.counters["enemies"] = remaining;
    state.counters["model cubes"] = Game::GetModelCubeInstances().count;
    state.counters["terrain cubes"] = Game::GetTerrainCubeInstances().count;
    if (enemies == 0) {
        g_PlayerAloneGameSeconds = gameSeconds;
        g_PlayerAloneEnemies = remaining;
    } else if (g_PlayerAloneGameSeconds >= 0.0 && remaining > g_PlayerAloneEnemies) {
        state.counters["game us/added enemy"] =
            (gameSeconds - g_PlayerAloneGameSeconds) * 1e6 / (remaining - g_PlayerAloneEnemies);
    }
}

void BM_PlayFrameWithPlayerAlone_Anchor(benchmark::State& state) { PlayFrames(state, 0); }

void BM_PlayFrameWithPlayerAnd20Enemies(benchmark::State& state) { PlayFrames(state, kEnemies); }

} // namespace

BENCHMARK(BM_PlayFrameWithPlayerAlone_Anchor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFrameWithPlayerAnd20Enemies)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
