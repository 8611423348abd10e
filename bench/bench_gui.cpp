// Leaving a GUI screen: a screen file of N display elements (5,000 to 160,000, a thousand names
// shared among them, spread over four layers), each sliding in by a linear tween, is loaded through
// the GUI manager outside the timing, and its elements are taken off their layers, unregistered
// and deleted as a state does when it exits; each deleted element forgets its own registrations and
// its mouse listener, and gives its tween back to the controller manager, which takes it off its
// update list and returns it to its pool. The anchor loads the same screen and, outside the timing,
// has the controller manager release every controller at once (as play's end does), so that the
// timed deletions are the same but for the manager's removal of each tween. Both report the time
// per element; the difference is the cost of that removal. A per-element time of the teardown that
// grows with N while the anchor's stays flat (as when taking one tween off walked the update list)
// is the regression to look for.
// Run from anywhere: it works in the project's bin/ directory.
#include "BenchSupport.h"
#include "game/controllers/CControllerManager.h"
#include "game/gui/CGuiManager.h"
#include "game/world/TypeRegistration.h"

#include "ui2d/CDisplayObject2D.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kNames = 1000;
constexpr int kLayers = 4;

std::string ScreenFile(int count)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("thrummock_bench_screen_" + std::to_string(count) + ".xml");
    std::ofstream out(path);
    out << "<menu>\n";
    for (int i = 0; i < count; ++i)
        out << "<display name=\"item" << i % kNames << "\" position=\"0.5 0.5\" layer=\"" << i % kLayers
            << "\" linear_enabled=\"1\">"
            << "<tween tween_speed=\"2\" tween_delay=\"0\" tween_fade=\"0\"/>"
            << "<linear linear_tween=\"-0.5 0.5\" scale_fade=\"0\" scale_fadesize=\"1 1\" opaque_factor=\"1\"/>"
            << "</display>\n";
    out << "</menu>\n";
    return path.string();
}

void ElementCounts(benchmark::internal::Benchmark* bench)
{
    for (int count : {5000, 10000, 20000, 40000, 80000, 160000})
        bench->Arg(count);
}

// Loads the screen, outside the timing; false (the run marked failed) when an element or its tween
// is missing.
bool LoadScreen(benchmark::State& state, const std::string& path, int count,
                std::vector<Vesk::CDisplayObject2D*>& elements, std::vector<int>& layers)
{
    Game::RegisterControllerTypes();
    Game::CGuiManager::GetInstance().LoadGui(elements, layers, path);
    if (static_cast<int>(elements.size()) != count ||
        static_cast<int>(Game::CControllerManager::GetInstance().GetControllers().size()) != count) {
        state.SkipWithError("the screen file did not load with a tween per element");
        return false;
    }
    return true;
}

// The teardown, timed; with `releaseFirst` the controller manager lets go of every tween before it.
void LeaveScreen(benchmark::State& state, bool releaseFirst)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = ScreenFile(count);
    std::vector<Vesk::CDisplayObject2D*> elements;
    std::vector<int> layers;
    for (auto _ : state) {
        state.PauseTiming();
        if (!LoadScreen(state, path, count, elements, layers))
            break;
        if (releaseFirst)
            Game::CControllerManager::GetInstance().ReleaseAllControllers();
        state.ResumeTiming();
        Game::CGuiManager::GetInstance().DestroyElements(elements, layers);
    }
    state.counters["per element"] = benchsupport::TimePerItem(count);
    std::filesystem::remove(path);
}

void BM_LeaveScreen(benchmark::State& state) { LeaveScreen(state, false); }

void BM_LeaveScreenTweensReleased_Anchor(benchmark::State& state) { LeaveScreen(state, true); }

} // namespace

BENCHMARK(BM_LeaveScreen)->Apply(ElementCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaveScreenTweensReleased_Anchor)->Apply(ElementCounts)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
