// Leaving a GUI screen: a screen file of N display elements (5,000 to 80,000, a thousand names
// shared among them, spread over four layers) is loaded through the GUI manager outside the
// timing, and its elements are taken off their layers, unregistered and deleted as a state does
// when it exits; each deleted element forgets its own registrations and its mouse listener. The
// anchor deletes as many plain pictures of the same names (the display objects the elements are
// made on, without a listener, a layer or a registration), which costs the same per picture at
// every N. Both report the time per element: a per-element time of the teardown that grows with N
// while the anchor's stays flat (as when forgetting one element or listener walked all the
// others) is the regression to look for.
// Run from anywhere: it works in the project's bin/ directory.
#include "BenchSupport.h"
#include "game/gui/CGuiManager.h"

#include "ui2d/CDisplay2DSystem.h"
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
        out << "<display name=\"item" << i % kNames << "\" position=\"0.5 0.5\" layer=\"" << i % kLayers << "\"/>\n";
    out << "</menu>\n";
    return path.string();
}

void ElementCounts(benchmark::internal::Benchmark* bench)
{
    for (int count : {5000, 10000, 20000, 40000, 80000})
        bench->Arg(count);
}

void PerElement(benchmark::State& state, int count)
{
    state.counters["per element"] = benchsupport::TimePerItem(count);
}

void BM_LeaveScreen(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = ScreenFile(count);
    Game::CGuiManager& gui = Game::CGuiManager::GetInstance();
    std::vector<Vesk::CDisplayObject2D*> elements;
    std::vector<int> layers;
    for (auto _ : state) {
        state.PauseTiming();
        elements.clear();
        layers.clear();
        gui.LoadGui(elements, layers, path);
        if (static_cast<int>(elements.size()) != count) {
            state.SkipWithError("the screen file did not load");
            break;
        }
        state.ResumeTiming();
        gui.DestroyElements(elements, layers);
    }
    PerElement(state, count);
    std::filesystem::remove(path);
}

void BM_DeletePictures_Anchor(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<Vesk::CDisplayObject2D*> pictures;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < count; ++i)
            pictures.push_back(new Vesk::CDisplayObject2D("item" + std::to_string(i % kNames)));
        state.ResumeTiming();
        for (Vesk::CDisplayObject2D* picture : pictures)
            delete picture;
        pictures.clear();
    }
    PerElement(state, count);
}

} // namespace

BENCHMARK(BM_LeaveScreen)->Apply(ElementCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeletePictures_Anchor)->Apply(ElementCounts)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
