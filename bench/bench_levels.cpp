// Level loads: each shipped level loaded end to end through the level manager (level file,
// terrain, wall, height map, every entity and trigger), with its physical limit beside it in the
// same run: reading the four files the load reads once. Then level 1's terrain with 1,000, 4,000
// and 10,000 crates 20 units apart, with the time per crate, beside reading that level's files;
// and crates that all share one name, listed ten times each by a trigger, beside reading the same
// files. Leaving a crate level of 2,000 to 16,000 crates, also with a trigger that lists every
// crate (a pair callback per crate), with the time per crate, beside a plain clear of containers
// of the same sizes.
// Run from anywhere (SDL_AUDIODRIVER=dummy when headless): it works in the project's bin/
// directory.
#include "BenchSupport.h"
#include "game/base/CSlotHash.h"
#include "game/controllers/CControllerManager.h"
#include "game/controllers/CGamePrefabSettings.h"
#include "game/entities/CEntityFactory.h"
#include "game/voxel/CubeMeshCache.h"
#include "game/world/CLevelManager.h"
#include "game/world/TypeRegistration.h"

#include "physics/CPhysicsSystem.h"
#include "resources/CResourceManager.h"
#include "scene/CSceneGraph.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

using benchsupport::QuietStdout;

namespace {

void StartWorld()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    benchsupport::StartGameWorld();
}

// The previous load's objects go, and its models leave the mesh cache, so every load reads its
// files again.
void ClearLevel(const std::string& level)
{
    Game::CEntityFactory::GetInstance().Clear();
    Game::CLevelManager::GetInstance().UnloadLevel();
    Vesk::CResourceManager::GetInstance().UnloadMesh(level + "terrain");
    Vesk::CResourceManager::GetInstance().UnloadMesh(level + "terrainWALL");
}

void BM_LoadLevel(benchmark::State& state, const char* level)
{
    StartWorld();
    QuietStdout quiet;
    const std::string path = std::string("assets/levels/") + level + ".xml";
    for (auto _ : state) {
        state.PauseTiming();
        ClearLevel(level);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Game::CLevelManager::GetInstance().LoadLevel(path));
    }
    ClearLevel(level);
}
BENCHMARK_CAPTURE(BM_LoadLevel, arena2, "arena2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, emeraldroom, "emeraldroom")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, purpleroom, "purpleroom")->Unit(benchmark::kMillisecond);

// Reads each file whole, once.
template <size_t N>
void ReadFiles(const std::string (&files)[N])
{
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        benchmark::DoNotOptimize(bytes.str().size());
    }
}

// The least a level load does: read the level file, both models and the height map once.
void BM_ReadLevelFiles(benchmark::State& state, const char* level)
{
    StartWorld();
    const std::string model = std::string("assets/meshes/") + level + "terrain";
    const std::string files[] = {std::string("assets/levels/") + level + ".xml", model + ".vskc", model + "WALL.vskc",
                                 model + "HM.dat"};
    for (auto _ : state)
        ReadFiles(files);
}
BENCHMARK_CAPTURE(BM_ReadLevelFiles, arena2, "arena2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadLevelFiles, emeraldroom, "emeraldroom")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadLevelFiles, purpleroom, "purpleroom")->Unit(benchmark::kMillisecond);

// Level 1's terrain and a square of crates 20 units apart, written to the temporary directory;
// with `watched`, also a trigger that lists every crate, so that each crate's body shares a pair
// callback with the trigger's.
std::string WriteCrateLevel(int count, bool watched)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ((watched ? "thrummock_bench_watched_" : "thrummock_bench_crates_") + std::to_string(count) + ".xml");
    std::ofstream out(path);
    out << "<Level>\n<properties levelname=\"arena2\"/>\n<terrain meshname=\"arena2terrain\"/>\n";
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i)
        out << "<entity name=\"crate" << i
            << "\" type=\"DESTRUCTIBLE_OBJECT\" entitysettingprefabname=\"crate\" posX=\"" << 20 * (i % side)
            << "\" posY=\"9\" posZ=\"" << 20 * (i / side) << "\" dirX=\"0\" dirY=\"0\" dirZ=\"-1\"/>\n";
    if (watched) {
        out << "<spatial name=\"lock\" type=\"CAMERA_LOCK_TRIGGER\" gametriggerprefabname=\"cameralock\" posX=\"0\" "
               "posY=\"0\" posZ=\"0\" dimX=\"10\" dimY=\"10\" dimZ=\"10\" triggeringentnames=\"";
        for (int i = 0; i < count; ++i)
            out << "crate" << i << ",";
        out << "\"/>\n";
    }
    out << "</Level>\n";
    return path.string();
}

std::string CrateLevel(int count) { return WriteCrateLevel(count, false); }

std::string WatchedCrateLevel(int count) { return WriteCrateLevel(count, true); }

void PerCrate(benchmark::State& state, int count) { state.counters["per crate"] = benchsupport::TimePerItem(count); }

// A benchmark's run on a crate level: the world started and the level `make` writes for the
// run's count of crates; at its end, the time per crate counted and the file removed.
class CrateLevelRun {
public:
    CrateLevelRun(benchmark::State& state, std::string (*make)(int))
        : m_State(state), m_Count(static_cast<int>(state.range(0)))
    {
        StartWorld();
        m_Path = make(m_Count);
    }
    ~CrateLevelRun()
    {
        PerCrate(m_State, m_Count);
        std::filesystem::remove(m_Path);
    }
    CrateLevelRun(const CrateLevelRun&) = delete;
    CrateLevelRun& operator=(const CrateLevelRun&) = delete;

    const std::string& Path() const { return m_Path; }

private:
    benchmark::State& m_State;
    int m_Count;
    std::string m_Path;
};

// Loads the level file `make` writes for the benchmark's count of crates, each run on an empty world.
void LoadLevelFile(benchmark::State& state, std::string (*make)(int))
{
    const CrateLevelRun run(state, make);
    QuietStdout quiet;
    for (auto _ : state) {
        state.PauseTiming();
        ClearLevel("arena2");
        state.ResumeTiming();
        benchmark::DoNotOptimize(Game::CLevelManager::GetInstance().LoadLevel(run.Path()));
    }
    ClearLevel("arena2");
}

void BM_LoadCrateLevel(benchmark::State& state) { LoadLevelFile(state, &CrateLevel); }
BENCHMARK(BM_LoadCrateLevel)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The anchor of LoadLevelFile: a plain read of the level file `make` writes and of its terrain's files.
void ReadLevelFiles(benchmark::State& state, std::string (*make)(int))
{
    const CrateLevelRun run(state, make);
    const std::string files[] = {run.Path(), "assets/meshes/arena2terrain.vskc", "assets/meshes/arena2terrainWALL.vskc",
                                 "assets/meshes/arena2terrainHM.dat"};
    for (auto _ : state)
        ReadFiles(files);
}

void BM_ReadCrateLevelFiles_Anchor(benchmark::State& state) { ReadLevelFiles(state, &CrateLevel); }
BENCHMARK(BM_ReadCrateLevelFiles_Anchor)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Leaving the level `make` writes, timed (the load before it is not): every crate's entity goes,
// and its body leaves the physics system with its pair callbacks.
void LeaveLevel(benchmark::State& state, std::string (*make)(int))
{
    const CrateLevelRun run(state, make);
    QuietStdout quiet;
    for (auto _ : state) {
        state.PauseTiming();
        ClearLevel("arena2");
        if (!Game::CLevelManager::GetInstance().LoadLevel(run.Path())) {
            state.SkipWithError("the crate level did not load");
            break;
        }
        state.ResumeTiming();
        ClearLevel("arena2");
    }
}

void BM_LeaveCrateLevel(benchmark::State& state) { LeaveLevel(state, &CrateLevel); }

void BM_LeaveWatchedCrateLevel(benchmark::State& state) { LeaveLevel(state, &WatchedCrateLevel); }

// The anchor of LeaveLevel: a plain clear of containers of the same sizes, a list of as
// many heap objects as the level has crates and a hash map with an entry for each.
void BM_ClearCrateContainers_Anchor(benchmark::State& state)
{
    struct Crate {
        char bytes[512];
    };
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Crate>> crates;
    std::unordered_map<uint32_t, std::vector<void (*)()>> entries;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < count; ++i) {
            crates.push_back(std::make_unique<Crate>());
            entries[static_cast<uint32_t>(i)].push_back(nullptr);
        }
        state.ResumeTiming();
        crates.clear();
        entries.clear();
    }
    PerCrate(state, count);
}

// Each leave needs a load of its own, which takes far longer than it: a few leaves a size.
void LeaveSizes(benchmark::internal::Benchmark* benchmark)
{
    for (int count : {2000, 4000, 8000, 16000})
        benchmark->Arg(count);
    benchmark->Iterations(4)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_LeaveCrateLevel)->Apply(LeaveSizes);
BENCHMARK(BM_LeaveWatchedCrateLevel)->Apply(LeaveSizes);
BENCHMARK(BM_ClearCrateContainers_Anchor)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

// Level 1's terrain, `count` crates all named "a" and a trigger that lists "a" ten times a crate.
std::string SharedNameLevel(int count)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("thrummock_bench_shared_" + std::to_string(count) + ".xml");
    std::ofstream out(path);
    out << "<Level>\n<properties levelname=\"arena2\"/>\n<terrain meshname=\"arena2terrain\"/>\n";
    for (int i = 0; i < count; ++i)
        out << "<entity name=\"a\" type=\"DESTRUCTIBLE_OBJECT\" entitysettingprefabname=\"crate\" posX=\""
            << 20 * (i % 40) << "\" posY=\"9\" posZ=\"" << 20 * (i / 40) << "\"/>\n";
    out << "<spatial name=\"lock\" type=\"CAMERA_LOCK_TRIGGER\" gametriggerprefabname=\"cameralock\" posX=\"0\" "
           "posY=\"0\" posZ=\"0\" dimX=\"10\" dimY=\"10\" dimZ=\"10\" triggeringentnames=\"";
    for (int i = 0; i < 10 * count; ++i)
        out << "a,";
    out << "\"/>\n</Level>\n";
    return path.string();
}

void BM_LoadSharedNameLevel(benchmark::State& state) { LoadLevelFile(state, &SharedNameLevel); }
BENCHMARK(BM_LoadSharedNameLevel)->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond);

void BM_ReadSharedNameLevelFiles_Anchor(benchmark::State& state) { ReadLevelFiles(state, &SharedNameLevel); }
BENCHMARK(BM_ReadSharedNameLevelFiles_Anchor)->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
