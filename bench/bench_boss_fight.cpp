// The boss fight's frame: level 3 played with its waves struck down and the player taken into the
// boss's hall, so that the boss wakes and the view locks on it; then frames of the fight as the
// game manager runs them (update and drawing), one whole boss cycle (11 s of game time, a leap
// among it) per run, with the health of both kept up. Reported as the game's own processor time
// per frame ("game ms": the thread's time less the graphics driver's), as bench_play_frame does.
// Beside it, the locked view's own update in that fight (the framing, then the glide), and its
// anchor: the same update of a camera that only follows the player in the same scene.
// Headless unless the environment asks for a display; it works in the project's bin/ directory.
// Build it in a release build for figures that mean anything.
#include "BenchSupport.h"
#include "game/cameras/CSideScrollCamera.h"
#include "game/entities/CCharacter.h"
#include "game/entities/CEntityFactory.h"
#include "game/states/GameStates.h"
#include "game/world/CLevelManager.h"
#include "game/world/CWaveManager.h"

#include "frame/CGameManager.h"
#include "platform/gfx/DriverTime.h"
#include "platform/win/Timer.h"
#include "render/CCameraManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCycleFrames = int(11.0f / kFrame);
// The most frames the waves and the boss's waking may take.
constexpr int kBound = 20 * 60 * 60;

Vesk::CGameManager& Game() { return Vesk::CGameManager::GetInstance(); }

Game::CCharacter* Named(const char* name)
{
    return dynamic_cast<Game::CCharacter*>(Game::CEntityFactory::GetInstance().GetEntityByName(name));
}

bool BossAwake()
{
    const Game::CCharacter* boss = Named("boss");
    return boss && boss->GetController() && boss->GetController()->m_Enabled;
}

// Keeps the player and the boss standing, and strikes down every other enemy.
void HoldTheFight()
{
    for (const auto& [name, entity] : Game::CEntityFactory::GetInstance().GetLiveEntities())
        if (auto* character = dynamic_cast<Game::CCharacter*>(entity)) {
            const bool kept = name == "player" || name == "boss";
            character->m_Health = kept ? character->m_MaxHealth : 0;
        }
}

// Level 3 up to the boss's waking, once per program; false when it did not get there.
bool StartFight()
{
    benchsupport::QuietStdout quiet;
    static const bool started = [] {
        if (!benchsupport::StartGameManager(kFrame))
            return false;
        // The level named by its number, not the lineup's current one that start-up chose.
        Game::CLevelManager::GetInstance().SetLevelFileName("");
        Game().ChangeState(new Game::CPlayState("CPlayState", 3));
        Game().Update();
        // In the hall while the waves are beaten, where the last one's fall wakes the boss.
        const Game::CEntity* hall = Game::CEntityFactory::GetInstance().GetEntityByName("bossevent");
        Game::CCharacter* player = Named("player");
        if (!hall || !player)
            return false;
        const CVector3D spot = hall->GetPosition() + CVector3D(-12.0f, 0.0f, -12.0f);
        player->SetPosition(CVector3D(spot.x, player->GetPosition().y, spot.z));
        for (int f = 0; f < kBound && !BossAwake(); ++f) {
            HoldTheFight();
            Game().Update();
        }
        return BossAwake();
    }();
    return started;
}

Game::CSideScrollCamera* FightCamera()
{
    return dynamic_cast<Game::CSideScrollCamera*>(Vesk::CCameraManager::GetInstance().GetCurrentCamera());
}

void BM_BossFightFrame(benchmark::State& state)
{
    if (!StartFight()) {
        state.SkipWithError("level 3's boss did not wake");
        return;
    }
    double threadSeconds = 0.0, driverSeconds = 0.0;
    gfx::SetDriverTiming(true);
    for (auto _ : state) {
        HoldTheFight();
        const double cpuStart = win::ThreadCpuSeconds();
        const double driverStart = gfx::DriverSeconds();
        Game().Update();
        threadSeconds += win::ThreadCpuSeconds() - cpuStart;
        driverSeconds += gfx::DriverSeconds() - driverStart;
    }
    gfx::SetDriverTiming(false);
    state.counters["game ms"] = 1000.0 * (threadSeconds - driverSeconds) / static_cast<double>(state.iterations());
}

// One camera update per iteration in the fight's scene, held at its last frame.
void CameraUpdates(benchmark::State& state, Game::CSideScrollCamera& camera)
{
    for (auto _ : state)
        camera.Update(kFrame);
}

void BM_LockedViewUpdate(benchmark::State& state)
{
    Game::CSideScrollCamera* camera = StartFight() ? FightCamera() : nullptr;
    if (!camera || camera->GetStateName() != "LockCameraState") {
        state.SkipWithError("no locked view on the boss");
        return;
    }
    CameraUpdates(state, *camera);
}

void BM_FollowViewUpdate_Anchor(benchmark::State& state)
{
    if (!StartFight()) {
        state.SkipWithError("level 3's boss did not wake");
        return;
    }
    Game::CSideScrollCamera follower;
    follower.Reset();
    follower.Update(kFrame);
    CameraUpdates(state, follower);
}

} // namespace

BENCHMARK(BM_BossFightFrame)->Iterations(kCycleFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LockedViewUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FollowViewUpdate_Anchor)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
