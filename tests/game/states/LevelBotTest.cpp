// Each shipped level played from its start to its score screen by the fight bot, which drives the
// player only through key messages: every wave comes, is beaten, and the level counts as cleared
// within a bounded time; the last level's boss sleeps through the waves, wakes through its
// trigger once the last wave is beaten (within a second when the player stands in its hall as the
// last wave falls), fights in the picture on every frame (its whole drawn body while it stands,
// at least the lower half in its leaps, the player's box readable, the view moving smoothly), and
// is beaten before the level ends. The bot then confirms the score screen
// with Enter and its score earns the level's highscore entry. Each run reports its frames, the
// damage dealt and taken, the deaths and the score (on standard output and in the build tree's
// artefacts as LevelBotTest_<level>.txt), and keeps a picture of the level in play as
// LevelBotTest_<level>.bmp (and of the boss fight as LevelBotTest_<level>_boss.bmp, and of the
// revive plate at a first death as LevelBotTest_<level>_revive.bmp).
#include "BossView.h"
#include "PlayFixture.h"

#include "game/controllers/CEnemyController.h"
#include "game/controllers/CPlayerController.h"
#include "game/gui/CGuiManager.h"
#include "game/gui/CHighscoreRecord.h"
#include "game/moves/CMove.h"
#include "game/states/CHighscoreInputState.h"
#include "render/CRenderer.h"
#include "ui2d/CDisplayObject2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using Game::CCharacter;
using playtest::FightBot;

constexpr float kSixty = 1.0f / 60.0f;
constexpr float kThirty = 1.0f / 30.0f;

struct ShippedLevel {
    const char* name;
    int number;
    float seconds;     // the bound, in simulated time
    bool boss;         // the level ends with its boss
    float late;        // seconds the player's keys come after what the bot sees (its reaction time)
    bool lives;        // the run must clear the level without dying
    float step;        // the seconds of a frame
    uint32_t seed;     // of the random generator, 0 for the fixture's own
    bool hall = false; // the player keeps to the boss's hall, where the waves come to it
};

void PrintTo(const ShippedLevel& level, std::ostream* out) { *out << level.name; }

// The test's name: the level's, then the seed's when it has its own.
std::string RunName(const ::testing::TestParamInfo<ShippedLevel>& info)
{
    return std::string(info.param.name) + (info.param.hall ? "_hall" : "") +
           (info.param.seed ? "_seed" + std::to_string(info.param.seed) : "");
}

class LevelBotTest : public playtest::PlayFixture, public ::testing::WithParamInterface<ShippedLevel> {
protected:
    // The revive plate is pictured once it has stood this many frames.
    static constexpr int kPlateFrames = 10;

    void TearDown() override
    {
        PlayFixture::TearDown();
        Game::CHighscoreRecord::GetInstance().Shutdown();
    }

    static win::Message Key(uint32_t code, uint32_t key)
    {
        win::Message m;
        m.code = code;
        m.vk = key;
        return m;
    }

    // Whether the two boxes overlap, seen from above.
    static bool Overlap(const Game::CEntity& a, const Game::CEntity& b)
    {
        const CVector3D d = a.GetPosition() - b.GetPosition();
        const CVector3D reach = 0.5f * (a.GetDimensions() + b.GetDimensions());
        return std::fabs(d.x) < reach.x && std::fabs(d.z) < reach.z;
    }

    // The number of living enemies within the distance of the player.
    static size_t EnemiesNear(const CCharacter& player, float distance)
    {
        size_t near = 0;
        for (const CCharacter* enemy : FightBot::LivingEnemies()) {
            const CVector3D d = enemy->GetPosition() - player.GetPosition();
            near += d.x * d.x + d.z * d.z < distance * distance;
        }
        return near;
    }
};

TEST_P(LevelBotTest, TheBotClearsTheLevelThroughTheKeys)
{
    const ShippedLevel& level = GetParam();
    std::filesystem::create_directories(THRUMMOCK_ARTIFACT_DIR);
    const std::string artefacts = THRUMMOCK_ARTIFACT_DIR;
    // The table starts empty in this test's files.
    Game::CHighscoreRecord::GetInstance().Shutdown();
    if (level.seed)
        SeedRandom(level.seed);
    m_Step = level.step;
    Vesk::CGameManager::GetInstance().SetFixedTimeStep(level.step);
    const int bound = int(std::lround(level.seconds / level.step));
    // Frames a second and a picture's delays in frames.
    const auto frameOf = [&level](float seconds) { return int(std::lround(seconds / level.step)); };
    Game::CPlayState* play = Play("", level.number);
    ASSERT_NE(nullptr, Player());
    ASSERT_EQ(level.name, Levels().GetLevelName());
    const Game::EntityHandle boss(Game::CEntityFactory::GetInstance().GetEntityByName("boss"));
    ASSERT_EQ(level.boss, boss.Get() != nullptr);
    // The frames the boss woke and fell on, and the waves were beaten on (-1 while not); whether
    // the player stood in the boss's hall as the waves were beaten.
    int bossWoke = -1, bossFell = -1, wavesBeaten = -1;
    bool inHall = false;
    const Game::EntityHandle hall(Game::CEntityFactory::GetInstance().GetEntityByName("bossevent"));
    // What the picture showed of the boss fight, from the frame the boss woke.
    std::optional<playtest::BossViewWatch> view;

    FightBot bot(true, level.step);
    if (level.hall) {
        ASSERT_NE(nullptr, hall.Get());
        // Inside the hall, clear of the boss's body.
        bot.KeepTo(hall.Get()->GetPosition() + CVector3D(-10.0f, 0.0f, -10.0f));
    }
    // The keys the bot pressed, each sent `late` seconds after.
    std::deque<std::vector<win::Message>> pressed(size_t(frameOf(level.late)), std::vector<win::Message>{});
    const std::string run = std::string(level.name) + (level.late > 0.0f ? "_late" : "") + (level.hall ? "_hall" : "") +
                            (level.seed ? "_seed" + std::to_string(level.seed) : "");
    int frames = 0;
    // The frame each wave started on: the wave number counts the waves started plus one.
    std::vector<int> waveStarts;
    // The score as each wave started, and once the last wave was beaten (-1 until then).
    std::vector<int> waveScores;
    int wavesScore = -1;
    bool pictured = false;
    // The frames the revive plate has been shown, and whether it was pictured at the first death.
    const Vesk::CDisplayObject2D* revivePlate = Game::CGuiManager::GetInstance().FindElement(0, "msg_revive");
    ASSERT_NE(nullptr, revivePlate);
    int plateFrames = 0;
    bool revivePictured = false;
    const auto playing = [play] {
        const std::string step = play->GetSubStateName();
        return step == "start" || step == "running";
    };
    for (; frames < bound && playing(); ++frames) {
        const CCharacter* player = Player();
        ASSERT_NE(nullptr, player);
        pressed.push_back(bot.Step(*player));
        const std::vector<win::Message> keys = pressed.front();
        pressed.pop_front();
        if (wavesBeaten < 0 && Waves().AreWavesBeaten()) {
            wavesBeaten = frames;
            inHall = hall.Get() && Overlap(*player, *hall.Get());
        }
        if (Waves().GetWaveNumber() - 1 > int(waveStarts.size())) {
            waveStarts.push_back(frames);
            waveScores.push_back(Game::CGameMaster::GetInstance().GetScore(Player()));
        }
        if (bossWoke < 0 && Waves().AreAllWavesSpawned() && Waves().GetRemainingEnemies() == 0 && wavesScore < 0)
            wavesScore = Game::CGameMaster::GetInstance().GetScore(Player());
        if (const auto* b = dynamic_cast<const CCharacter*>(boss.Get())) {
            if (bossWoke < 0 && b->GetController() && b->GetController()->m_Enabled) {
                bossWoke = frames;
                view.emplace(*b);
            }
            if (bossFell < 0 && b->m_LifeState != Game::LIFE_ALIVE)
                bossFell = frames;
            if (view && bossFell < 0)
                view->Watch(*b, *player);
        }
        plateFrames = revivePlate->IsVisible() ? plateFrames + 1 : 0;
        // The pictures, drawn as the game draws them: the first frame with enemies about the
        // player, the boss fight two, ten and twenty seconds after the boss woke, and the revive
        // plate of the first death a few frames after it shows.
        const int sinceWoke = frames - bossWoke;
        if (bossWoke >= 0 &&
            (sinceWoke == frameOf(2.0f) || sinceWoke == frameOf(10.0f) || sinceWoke == frameOf(20.0f))) {
            Frame(keys);
            const std::string when =
                sinceWoke == frameOf(2.0f) ? "" : "_" + std::to_string(int(std::lround(sinceWoke * level.step))) + "s";
            EXPECT_TRUE(Vesk::CRenderer::GetInstance().SaveScreenshot(artefacts + "/LevelBotTest_" + run + "_boss" +
                                                                      when + ".bmp"));
        } else if (plateFrames == kPlateFrames && !revivePictured) {
            Frame(keys);
            EXPECT_TRUE(
                Vesk::CRenderer::GetInstance().SaveScreenshot(artefacts + "/LevelBotTest_" + run + "_revive.bmp"));
            revivePictured = true;
        } else if (!pictured && EnemiesNear(*player, 60.0f) >= 2) {
            Frame(keys);
            EXPECT_TRUE(Vesk::CRenderer::GetInstance().SaveScreenshot(artefacts + "/LevelBotTest_" + run + ".bmp"));
            pictured = true;
        } else {
            Step(keys);
        }
    }

    if (const auto* b = dynamic_cast<const CCharacter*>(boss.Get());
        b && bossFell < 0 && b->m_LifeState != Game::LIFE_ALIVE)
        bossFell = frames;
    CCharacter* player = Player();
    ASSERT_NE(nullptr, player);
    const Game::CGameMaster& master = Game::CGameMaster::GetInstance();
    const Game::PlayerStats stats = master.GetPlayerStats(player);
    const auto* controller = dynamic_cast<const Game::CPlayerController*>(player->GetController());
    ASSERT_NE(nullptr, controller);
    std::ostringstream report;
    report << run << ": " << frames << " frames (" << int(frames * level.step) << " s), waves started at frames";
    for (const int start : waveStarts)
        report << ' ' << start;
    report << " of " << Waves().GetWaveEnemyTotals().size() << " waves (score then";
    for (const int score : waveScores)
        report << ' ' << score;
    report << ", after the last " << wavesScore << "), damage dealt " << stats.m_DamageDealt << ", taken "
           << stats.m_DamageTaken << ", deaths " << controller->GetDeathCount() << ", score " << master.GetScore(player)
           << ", enemies left " << Waves().GetRemainingEnemies();
    if (level.boss)
        report << ", waves beaten at frame " << wavesBeaten << " with the player " << (inHall ? "in" : "outside")
               << " the hall, boss woke at frame " << bossWoke << " (" << bossWoke - wavesBeaten << " frames later)"
               << " and fell at frame " << bossFell << "; its fight: " << (view ? view->Report() : "none");
    report << "\n";
    std::cout << report.str();
    std::ofstream(artefacts + "/LevelBotTest_" + run + ".txt") << report.str();

    EXPECT_TRUE(Waves().AreAllWavesCleared()) << report.str();
    EXPECT_EQ("endgame", play->GetSubStateName()) << report.str();
    EXPECT_EQ(Waves().GetWaveEnemyTotals().size(), waveStarts.size()) << "a wave never came";
    EXPECT_TRUE(pictured) << "never two enemies about the player";
    EXPECT_GT(stats.m_DamageDealt, 0);
    if (level.lives) {
        EXPECT_EQ(0, controller->GetDeathCount()) << report.str();
    }
    if (controller->GetDeathCount() > 0) {
        EXPECT_TRUE(revivePictured) << "the revive plate never stayed up " << kPlateFrames << " frames";
    }
    if (level.boss) {
        // Woken by the player once the last wave was beaten, fought in the picture, and beaten
        // before the level ended.
        EXPECT_GE(wavesBeaten, 0) << report.str();
        EXPECT_GT(bossWoke, wavesBeaten) << report.str();
        if (inHall) {
            EXPECT_LE(bossWoke - wavesBeaten, frameOf(1.0f)) << "the boss slept beside the player; " << report.str();
        }
        EXPECT_GE(bossFell, bossWoke) << report.str();
        EXPECT_TRUE(view && view->BrokenFrames() == 0 && view->BlendFrames() <= frameOf(1.0f)) << report.str();
    }

    // The score screen, confirmed with Enter once it has read everything out, leads to the name
    // entry of the level's highscore table.
    const uint32_t score = Game::CPlayState::FinalScore(player);
    EXPECT_GT(score, Game::CHighscoreRecord::GetInstance().GetLowestScore(level.name)) << report.str();
    for (int f = 0; f < frameOf(20.0f) && play->GetSubStateName() != "start"; ++f) {
        const bool press = f % frameOf(0.5f) == 0, release = f % frameOf(0.5f) == frameOf(4.0f / 60.0f);
        Step(press     ? std::vector<win::Message>{Key(win::WM_KEYDOWN, win::VK_RETURN)}
             : release ? std::vector<win::Message>{Key(win::WM_KEYUP, win::VK_RETURN)}
                       : std::vector<win::Message>{});
    }
    Frame();
    EXPECT_NE(nullptr, dynamic_cast<Game::CHighscoreInputState*>(Vesk::CGameManager::GetInstance().GetCurrentState()))
        << "a score of " << score << " did not earn a highscore entry";
}

// A player who never walks and only presses attack, six times a second, where the level starts it
// (each swing turns it to the nearest enemy): every enemy the waves send comes to it, ghosts and
// fleeing kobolds too, so that it beats every wave, and the count of enemies left never stands
// still for a minute meanwhile. Nor does it wait long for a fight: while a wave enemy lives, some
// enemy stands within its attack's reach of the player or attacks at least every kWait seconds,
// and none is held up: some enemy comes nearer at least every kHeldUp seconds. No body's contact
// moves the player far. On levels 1 and 2 it clears the level; on level 3 its waves are beaten on
// five seeds (its boss waits in its hall, where this player never goes).
struct StandRun {
    int level;
    uint32_t seed; // of the random generator, 0 for the fixture's own
    float step;    // the seconds of a frame
};

void PrintTo(const StandRun& run, std::ostream* out) { *out << "level" << run.level << "_seed" << run.seed; }

class LevelStandTest : public playtest::PlayFixture, public ::testing::WithParamInterface<StandRun> {};

TEST_P(LevelStandTest, APlayerWhoOnlySwingsInPlaceBeatsEveryWave)
{
    const StandRun& run = GetParam();
    constexpr float kBound = 8 * 60;
    // The longest the count of enemies left (with the wave's number) may stand still.
    constexpr float kStall = 60;
    // The longest the player may wait, a wave enemy alive, with none at it: the walk of the
    // slowest kind from the far end of level 3, about half a minute, with room to spare, and far
    // below an enemy held up for good.
    constexpr float kWait = 40;
    // The longest the player may wait with no enemy coming nearer.
    constexpr float kHeldUp = 20;
    // The longest way bodies' contacts may move the player between hits and moves of his own:
    // a few shoves as enemies crowd round him, nothing like being carried along.
    constexpr float kShove = 12;
    if (run.seed)
        SeedRandom(run.seed);
    m_Step = run.step;
    Vesk::CGameManager::GetInstance().SetFixedTimeStep(run.step);
    const bool boss = run.level == 3;
    Game::CPlayState* play = Play("", run.level);
    ASSERT_NE(nullptr, Player());
    const auto key = [](uint32_t code) {
        win::Message m;
        m.code = code;
        m.vk = 'J';
        return m;
    };
    // Six swings a second, each key held four sixtieths of a second, at any step.
    const int beat = int(std::lround(1.0f / (6.0f * run.step)));
    const int release = int(std::lround(4.0f / 60.0f / run.step));
    const auto over = [&] { return boss ? Waves().AreWavesBeaten() : play->GetSubStateName() == "endgame"; };
    int frames = 0, lastChange = 0, longestStall = 0, stallEnd = 0, lastAtPlayer = 0, longestWait = 0, waitEnd = 0;
    // Whether a wave enemy lives and none stands within its attack's reach of the player or attacks.
    const auto waiting = [] {
        const std::vector<CCharacter*> enemies = FightBot::LivingEnemies();
        bool wave = false;
        for (const CCharacter* enemy : enemies) {
            if (enemy->GetController()->GetControllerType() == Game::BIGBOSS)
                continue;
            wave = true;
            const float distance = (enemy->GetPosition() - Player()->GetPosition()).Length();
            if (distance <= enemy->m_AttackRadius || AttackOf(Game::EntityHandle(enemy)))
                return false;
        }
        return wave;
    };
    // A wait is a stall while no wave enemy comes kCloseIn nearer to the player than it had been:
    // walking in is no stall, being held up is.
    constexpr float kCloseIn = 8;
    std::unordered_map<uint64_t, float> nearest;
    int lastCloser = 0, longestStallWait = 0, stallWaitEnd = 0;
    const auto closesIn = [&] {
        bool closer = false;
        for (const CCharacter* enemy : FightBot::LivingEnemies()) {
            const float distance = (enemy->GetPosition() - Player()->GetPosition()).Length();
            const auto [known, fresh] = nearest.emplace(Game::EntityHandle(enemy).GetSerial(), distance);
            if (!fresh && distance < known->second - kCloseIn) {
                known->second = distance;
                closer = true;
            }
        }
        return closer;
    };
    // The player moves himself only by a hop at a far target and a dodge, and a hit moves him by
    // its knock-back; at every other time he stands, and the way he goes across the ground is a
    // shove by some body's contact. The longest such way in one go, summed frame by frame:
    CVector3D lastAt = Player()->GetPosition();
    int lastHealth = Player()->m_Health, shoveStart = 0, longestShoveStart = 0, longestShoveEnd = 0;
    float shove = 0, longestShove = 0;
    const auto shoves = [&] {
        const CCharacter* player = Player();
        const CVector3D at = player->GetPosition();
        const Game::CMove* move = player->GetMoveQueue().GetFront();
        const bool own = move && move->GetName() != "stun" && move->GetName().rfind("swing", 0) != 0;
        if (own || player->m_Health != lastHealth || player->m_Health < 1 || player->GetKnockBackLeft() > 0) {
            shove = 0;
            shoveStart = frames;
        } else {
            shove += std::hypot(at.x - lastAt.x, at.z - lastAt.z);
            if (shove > longestShove) {
                longestShove = shove;
                longestShoveStart = shoveStart;
                longestShoveEnd = frames;
            }
        }
        lastAt = at;
        lastHealth = player->m_Health;
    };
    std::pair<int, int> count(Waves().GetWaveNumber(), Waves().GetRemainingEnemies());
    for (; frames * run.step < kBound && !over(); ++frames) {
        const int phase = frames % beat;
        Step(phase == 0         ? std::vector<win::Message>{key(win::WM_KEYDOWN)}
             : phase == release ? std::vector<win::Message>{key(win::WM_KEYUP)}
                                : std::vector<win::Message>{});
        const std::pair<int, int> now(Waves().GetWaveNumber(), Waves().GetRemainingEnemies());
        if (now != count) {
            count = now;
            lastChange = frames;
        }
        if (frames - lastChange > longestStall) {
            longestStall = frames - lastChange;
            stallEnd = frames;
        }
        shoves();
        const bool closer = closesIn();
        if (!waiting())
            lastAtPlayer = lastCloser = frames;
        else if (closer)
            lastCloser = frames;
        if (frames - lastCloser > longestStallWait) {
            longestStallWait = frames - lastCloser;
            stallWaitEnd = frames;
        }
        if (frames - lastAtPlayer > longestWait) {
            longestWait = frames - lastAtPlayer;
            waitEnd = frames;
        }
    }
    ASSERT_NE(nullptr, Player());
    const Game::PlayerStats stats = Game::CGameMaster::GetInstance().GetPlayerStats(Player());
    std::ostringstream report;
    report << "standing on level " << run.level << ", seed " << run.seed << ": " << frames << " frames ("
           << int(frames * run.step) << " s), damage dealt " << stats.m_DamageDealt << ", taken " << stats.m_DamageTaken
           << ", deaths " << stats.m_Deaths << ", score " << Game::CGameMaster::GetInstance().GetScore(Player())
           << ", wave " << Waves().GetWaveNumber() << ", enemies left " << Waves().GetRemainingEnemies()
           << ", longest stand-still of the count " << int(longestStall * run.step) << " s up to frame " << stallEnd
           << ", longest wait for an enemy " << longestWait * run.step << " s up to frame " << waitEnd
           << ", longest wait with none closing in " << longestStallWait * run.step << " s up to frame " << stallWaitEnd
           << ", longest shove " << longestShove << " in frames " << longestShoveStart << "-" << longestShoveEnd;
    for (const CCharacter* enemy : FightBot::LivingEnemies()) {
        const auto* controller = dynamic_cast<const Game::CEnemyController*>(enemy->GetController());
        report << ", " << enemy->GetName() << " at " << enemy->GetPosition().x << "," << enemy->GetPosition().y << ","
               << enemy->GetPosition().z << " " << (controller ? controller->GetStateName(1) : "");
    }
    std::cout << report.str() << "\n";
    EXPECT_TRUE(over()) << report.str();
    EXPECT_TRUE(Waves().AreWavesBeaten()) << report.str();
    EXPECT_LT(longestStall * run.step, kStall) << report.str();
    EXPECT_LT(longestWait * run.step, kWait) << report.str();
    EXPECT_LT(longestStallWait * run.step, kHeldUp) << report.str();
    EXPECT_LT(longestShove, kShove) << report.str();
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelStandTest,
                         ::testing::Values(StandRun{1, 0, kSixty}, StandRun{2, 0, kSixty}, StandRun{3, 1, kThirty},
                                           StandRun{3, 2, kThirty}, StandRun{3, 3, kThirty}, StandRun{3, 4, kThirty},
                                           StandRun{3, 5, kThirty}),
                         [](const ::testing::TestParamInfo<StandRun>& info) {
                             return "level" + std::to_string(info.param.level) +
                                    (info.param.step < 0.02f ? "_sixty" : "") +
                                    (info.param.seed ? "_seed" + std::to_string(info.param.seed) : "");
                         });

// More seeds on each level for a longer look: THRUMMOCK_STAND_SEEDS=N runs levels 1-3 on seeds
// 1 to N at thirty frames a second (none by default).
std::vector<StandRun> ExtraStandRuns()
{
    const char* text = std::getenv("THRUMMOCK_STAND_SEEDS");
    const int seeds = text ? std::atoi(text) : 0;
    std::vector<StandRun> runs;
    for (int level = 1; level <= 3; ++level)
        for (int seed = 1; seed <= seeds; ++seed)
            runs.push_back(StandRun{level, uint32_t(seed), kThirty});
    return runs;
}

INSTANTIATE_TEST_SUITE_P(MoreSeeds, LevelStandTest, ::testing::ValuesIn(ExtraStandRuns()),
                         [](const ::testing::TestParamInfo<StandRun>& info) {
                             return "level" + std::to_string(info.param.level) + "_seed" +
                                    std::to_string(info.param.seed);
                         });

// A player who dies in play is shown the revive plate once its death move is over, and the plate
// stays up while it lies dead; its picture is kept as LevelBotTest_revive.bmp.
class LevelReviveTest : public playtest::PlayFixture {};

TEST_F(LevelReviveTest, ADeadPlayerIsShownTheRevivePlate)
{
    Play("", 1);
    CCharacter* player = Player();
    ASSERT_NE(nullptr, player);
    const Vesk::CDisplayObject2D* plate = Game::CGuiManager::GetInstance().FindElement(0, "msg_revive");
    ASSERT_NE(nullptr, plate);
    // Past the start's banner, as the first wave comes.
    for (int f = 0; f < 8 * 60; ++f)
        Step(std::vector<win::Message>{});
    player = Player();
    ASSERT_NE(nullptr, player);
    EXPECT_FALSE(plate->IsVisible());
    player->TakeDamage(player->m_Health);
    int frames = 0;
    for (; frames < 5 * 60 && !plate->IsVisible(); ++frames)
        Step(std::vector<win::Message>{});
    ASSERT_TRUE(plate->IsVisible()) << "no revive plate " << frames << " frames after the death";
    for (int f = 0; f < 30; ++f)
        Step(std::vector<win::Message>{});
    Frame();
    EXPECT_TRUE(plate->IsVisible());
    std::filesystem::create_directories(THRUMMOCK_ARTIFACT_DIR);
    EXPECT_TRUE(Vesk::CRenderer::GetInstance().SaveScreenshot(std::string(THRUMMOCK_ARTIFACT_DIR) +
                                                              "/LevelBotTest_revive.bmp"));
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelBotTest,
                         ::testing::Values(ShippedLevel{"arena2", 1, 6 * 60, false, 0.0f, false, kSixty, 0},
                                           ShippedLevel{"emeraldroom", 2, 10 * 60, false, 0.0f, false, kSixty, 0},
                                           ShippedLevel{"purpleroom", 3, 12 * 60, true, 0.0f, false, kSixty, 0}),
                         RunName);

// The same player as a person plays: pressing each key 170 ms after what it saw, at thirty frames
// a second, on two seeds of every level, and on five of the last keeping to the boss's hall, so
// that the last wave falls about it there.
INSTANTIATE_TEST_SUITE_P(LateReaction, LevelBotTest,
                         ::testing::Values(ShippedLevel{"arena2", 1, 6 * 60, false, 0.17f, false, kThirty, 1},
                                           ShippedLevel{"arena2", 1, 6 * 60, false, 0.17f, false, kThirty, 2},
                                           ShippedLevel{"emeraldroom", 2, 10 * 60, false, 0.17f, false, kThirty, 1},
                                           ShippedLevel{"emeraldroom", 2, 10 * 60, false, 0.17f, false, kThirty, 2},
                                           ShippedLevel{"purpleroom", 3, 12 * 60, true, 0.17f, false, kThirty, 1},
                                           ShippedLevel{"purpleroom", 3, 12 * 60, true, 0.17f, false, kThirty, 2},
                                           ShippedLevel{"purpleroom", 3, 12 * 60, true, 0.17f, false, kThirty, 1, true},
                                           ShippedLevel{"purpleroom", 3, 12 * 60, true, 0.17f, false, kThirty, 2, true},
                                           ShippedLevel{"purpleroom", 3, 12 * 60, true, 0.17f, false, kThirty, 3, true},
                                           ShippedLevel{"purpleroom", 3, 12 * 60, true, 0.17f, false, kThirty, 4, true},
                                           ShippedLevel{"purpleroom", 3, 12 * 60, true, 0.17f, false, kThirty, 5,
                                                        true}),
                         RunName);

} // namespace
