// The soak run: the whole game played by FlowPlayer through the keys (controls screen, title,
// menu, each level of the lineup to its score screen, name entry, back to the menu), round after
// round, at a fixed step of 1/60 s for a given span of game time, on a scratch copy of bin/.
// Without drawing unless asked (a software renderer would take hours), so that what is timed is
// the simulation. It reports, per minute of game time, the median time of the game manager's
// frame (all frames, and the fight's frames with the level in play), the medians of the first and
// last minute and their ratio, each level's fight median per round, and the resident memory after
// the first round and at the end (with the heap in use, which tells growth of the data from what
// the allocator keeps). It fails (exit 1) when the memory at the end exceeds the memory
// after the first round by more than the allowed share, or when no round was completed.
// Under AddressSanitizer the resident memory says little (its quarantine holds freed blocks for a
// while), so there the memory compared is the sanitizer allocator's own count of live bytes, taken
// at the end of the first round and of the last round completed, at the same screen of the flow;
// it needs two rounds.
//
//   thrummock_soak [--minutes M] [--level-seconds S] [--rounds N] [--max-growth PERCENT] [--drawn]
//                  [--width W --height H]
//
// --minutes: game time to play (30); --level-seconds: play a level gets before it is left through
// the pause (480); --rounds: stop after this many rounds (0: no limit); --max-growth: allowed
// memory growth in percent (5); --drawn: draw every frame as the game does; --width and --height:
// the screen mode (the largest, as the game starts).
#include "FlowPlayer.h"
#include "FrameTimes.h"

#include "audio/CAudioSystem.h"
#include "core/COptionSetting.h"
#include "devgui/IDevGUI.h"
#include "frame/CGameManager.h"
#include "game/states/ButtonCallbacks.h"
#include "game/states/GameStates.h"
#include "game/world/GameLifetime.h"
#include "input/CInputManager.h"
#include "math/Random.h"
#include "platform/win/Process.h"
#include "window/CWindowSystem.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of the bytes its allocator has handed out and not had back (GCC
// ships no header for its allocator interface).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#define THRUMMOCK_SOAK_LIVE_BYTES 1
#endif

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerMinute = 3600;
constexpr int kLevels = 3;

struct Options {
    double minutes = 30.0;
    double levelSeconds = 480.0;
    int rounds = 0;
    double maxGrowth = 5.0;
    bool drawn = false;
    int width = 0, height = 0; // 0: the largest mode, as the game starts
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--drawn")
            options.drawn = true;
        else if (arg == "--minutes" && hasValue)
            options.minutes = std::atof(argv[++i]);
        else if (arg == "--level-seconds" && hasValue)
            options.levelSeconds = std::atof(argv[++i]);
        else if (arg == "--rounds" && hasValue)
            options.rounds = std::atoi(argv[++i]);
        else if (arg == "--width" && hasValue)
            options.width = std::atoi(argv[++i]);
        else if (arg == "--height" && hasValue)
            options.height = std::atoi(argv[++i]);
        else if (arg == "--max-growth" && hasValue)
            options.maxGrowth = std::atof(argv[++i]);
        else
            return false;
    }
    return options.minutes > 0.0 && options.levelSeconds > 0.0 && options.rounds >= 0 && options.maxGrowth >= 0.0 &&
           options.width >= 0 && options.height >= 0;
}

double Mib(uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// The memory that the check compares: the sanitizer allocator's live bytes at the end of the first
// and of the last round completed, or the resident memory after the first round and at the end.
struct MemoryCheck {
#ifdef THRUMMOCK_SOAK_LIVE_BYTES
    static constexpr const char* kWhat = "live bytes of the sanitizer allocator at the ends of rounds";
    static uint64_t Now() { return __sanitizer_get_current_allocated_bytes(); }
    void RoundEnded(int round)
    {
        (round == 1 ? first : last) = Now();
        lastRound = round;
    }
    void Finish() {}
    bool Comparable() const { return first != 0 && lastRound > 1; }
#else
    static constexpr const char* kWhat = "resident memory after round 1 and at the end";
    static uint64_t Now() { return win::ResidentBytes(); }
    void RoundEnded(int round)
    {
        if (round == 1)
            first = Now();
        lastRound = round;
    }
    void Finish() { last = Now(); }
    bool Comparable() const { return first != 0; }
#endif
    uint64_t first = 0, last = 0;
    int lastRound = 0;
};

// Standard output thrown away while it lives (the hidden-cube removal reports its counts there,
// and a long run must not keep them); the soak's own report goes through stdio.
class QuietStdout : private std::streambuf {
public:
    QuietStdout() : m_Saved(std::cout.rdbuf(this)) {}
    ~QuietStdout() override { std::cout.rdbuf(m_Saved); }

private:
    int overflow(int c) override { return traits_type::not_eof(c); }

    std::streambuf* m_Saved;
};

// A scratch copy of the project's bin/ as the working directory, removed at the end.
class RunDirectory {
public:
    RunDirectory()
        : m_Path(std::filesystem::temp_directory_path() /
                 ("thrummock-soak-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
    {
        std::filesystem::copy(std::string(THRUMMOCK_SOURCE_DIR) + "/bin", m_Path,
                              std::filesystem::copy_options::recursive);
        std::filesystem::current_path(m_Path);
    }
    ~RunDirectory()
    {
        std::error_code error;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), error);
        std::filesystem::remove_all(m_Path, error);
    }

private:
    std::filesystem::path m_Path;
};

bool StartGame(const Options& options)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Vesk::COptionSetting::GetInstance().Init();
    Vesk::CGameManager& game = Vesk::CGameManager::GetInstance();
    game.SetFixedTimeStep(kFrame);
    game.SetDrawing(options.drawn);
    if (!game.Init(10, 10, 500, 280, "Thrummock", false))
        return false;
    Game::RegisterGuiCallbacks();
    if (!Game::GameManagerTable().Start())
        return false;
    Vesk::CWindowSystem& window = Vesk::CWindowSystem::GetInstance();
    window.SetResolution(options.width > 0 ? options.width : window.GetMaxScreenWidth(),
                         options.height > 0 ? options.height : window.GetMaxScreenHeight());
    Vesk::CAudioSystem::GetInstance().SetMasterVolume(0.0f);
    SeedRandom(7);
    game.ChangeState(new Game::CCtrlState("CtrlState"));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: thrummock_soak [--minutes M] [--level-seconds S] [--rounds N] "
                             "[--max-growth PERCENT] [--drawn] [--width W --height H]\n");
        return 2;
    }
    RunDirectory run;
    QuietStdout quiet;
    if (!StartGame(options)) {
        std::fprintf(stderr, "thrummock_soak: the game did not start\n");
        Game::ShutdownGame();
        return 1;
    }

    Vesk::CGameManager& game = Vesk::CGameManager::GetInstance();
    Vesk::CInputManager& input = Vesk::CInputManager::GetInstance();
    soak::FlowPlayer player(kLevels, static_cast<int>(options.levelSeconds * 60.0));
    const long frames = static_cast<long>(options.minutes * kFramesPerMinute);
    soak::FrameTimes times;
    MemoryCheck memory;
    uint64_t heapAfterFirstRound = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    long frame = 0;
    for (; frame < frames; ++frame) {
        const std::vector<win::Message> messages = player.Step();
        if (player.RoundEnded()) {
            memory.RoundEnded(player.GetRounds());
            if (player.GetRounds() == 1)
                heapAfterFirstRound = win::HeapBytesInUse();
            std::printf(
                "round %d ended at %.1f min: %d levels cleared, %d left, %.1f MiB resident, %.1f MiB heap in use\n",
                player.GetRounds(), double(frame) / kFramesPerMinute, player.GetLevelsCleared(), player.GetLevelsLeft(),
                Mib(win::ResidentBytes()), Mib(win::HeapBytesInUse()));
            std::fflush(stdout);
            if (options.rounds > 0 && player.GetRounds() >= options.rounds)
                break;
        }
        const bool fight = soak::FlowPlayer::Screen() == "CPlayState/fight";
        // The input frame begins for the game and the developer panels alike, as the run loop
        // begins it (the panels otherwise keep every key change waiting for that).
        input.BeginFrame();
        if (Vesk::IDevGUI::GetInstance().IsInitialised())
            Vesk::IDevGUI::GetInstance().BeginInputFrame();
        for (const win::Message& m : messages)
            Vesk::CWindowSystem::GetInstance().WndProc(m);
        input.EndFrame();
        const auto start = std::chrono::steady_clock::now();
        game.Update();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

        times.Add(ms, fight, {player.GetRounds() + 1, player.GetLevelInPlay()});
        if ((frame + 1) % kFramesPerMinute == 0) {
            const soak::FrameTimes::MinuteMedians minute = times.EndMinute();
            std::printf("minute %3zu: frame median %.3f ms, fight median %.3f ms, %.1f MiB resident, %s\n",
                        times.Minutes().size(), minute.all, minute.fight, Mib(win::ResidentBytes()),
                        soak::FlowPlayer::Screen().c_str());
            std::fflush(stdout);
        }
    }
    memory.Finish();
    const uint64_t heapAtEnd = win::HeapBytesInUse();
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    Game::ShutdownGame();
    times.Finish();

    std::printf("\nplayed %.2f min of game time in %.1f s of wall time (%s), %d rounds, %d levels cleared, %d left\n",
                double(frame) / kFramesPerMinute, wallSeconds, options.drawn ? "drawn" : "not drawn",
                player.GetRounds(), player.GetLevelsCleared(), player.GetLevelsLeft());
    for (const auto& [key, fightTimes] : times.Fights())
        std::printf("round %d level %d: fight median %.3f ms over %zu frames\n", key.first, key.second,
                    fightTimes.median, fightTimes.frames);
    const std::vector<soak::FrameTimes::MinuteMedians>& minutes = times.Minutes();
    if (!minutes.empty()) {
        const double first = minutes.front().all, last = minutes.back().all;
        std::printf("frame median: first minute %.3f ms, last minute %.3f ms, ratio %.2f\n", first, last,
                    first > 0.0 ? last / first : 0.0);
        const double firstFight = minutes.front().fight, lastFight = minutes.back().fight;
        std::printf("fight median: first minute %.3f ms, last minute %.3f ms\n", firstFight, lastFight);
    }
    std::printf("heap in use: after round 1 %.1f MiB, at the end %.1f MiB\n", Mib(heapAfterFirstRound), Mib(heapAtEnd));
    if (!memory.Comparable()) {
        std::printf("FAIL: too few rounds were completed to compare the %s\n", MemoryCheck::kWhat);
        return 1;
    }
    const double growth = 100.0 * (static_cast<double>(memory.last) / static_cast<double>(memory.first) - 1.0);
    std::printf("%s: %.1f MiB, then %.1f MiB (round %d), growth %+.2f %% (allowed %.1f %%)\n", MemoryCheck::kWhat,
                Mib(memory.first), Mib(memory.last), memory.lastRound, growth, options.maxGrowth);
    if (growth > options.maxGrowth) {
        std::printf("FAIL: the memory grew by more than %.1f %%\n", options.maxGrowth);
        return 1;
    }
    return 0;
}
