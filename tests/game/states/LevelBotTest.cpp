// Each shipped level played from its start to its score screen by the fight bot, which drives the
// player only through key messages: every wave comes, is beaten, and the level counts as cleared
// within a bounded number of frames; the last level's boss waits until the player comes, wakes
// through its trigger and is beaten before the level ends. The bot then confirms the score screen
// with Enter and its score earns the level's highscore entry. Each run reports its frames, the
// damage dealt and taken, the deaths and the score (on standard output and in the build tree's
// artefacts as LevelBotTest_<level>.txt), and keeps a picture of the level in play as
// LevelBotTest_<level>.bmp (and of the boss fight as LevelBotTest_<level>_boss.bmp, and of the
// revive plate at a first death as LevelBotTest_<level>_revive.bmp).
#include "PlayFixture.h"

#include "game/controllers/CEnemyController.h"
#include "game/controllers/CPlayerController.h"
#include "game/gui/CGuiManager.h"
#include "game/gui/CHighscoreRecord.h"
#include "game/states/CHighscoreInputState.h"
#include "render/CRenderer.h"
#include "ui2d/CDisplayObject2D.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

using Game::CCharacter;
using playtest::FightBot;

struct ShippedLevel {
    const char* name;
    int number;
    int frames; // the bound: simulated minutes at 60 frames a second
    bool boss;  // the level ends with its boss
    int late;   // frames the player's keys come after what the bot sees (its reaction time)
    bool lives; // the run must clear the level without dying
};

void PrintTo(const ShippedLevel& level, std::ostream* out) { *out << level.name; }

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
    Game::CPlayState* play = Play("", level.number);
    ASSERT_NE(nullptr, Player());
    ASSERT_EQ(level.name, Levels().GetLevelName());
    const Game::EntityHandle boss(Game::CEntityFactory::GetInstance().GetEntityByName("boss"));
    ASSERT_EQ(level.boss, boss.Get() != nullptr);
    // The frames the boss woke and fell on (-1 while it has not).
    int bossWoke = -1, bossFell = -1;

    FightBot bot(true);
    // The keys the bot pressed, each sent `late` frames after.
    std::deque<std::vector<win::Message>> pressed(size_t(level.late), std::vector<win::Message>{});
    const std::string run = std::string(level.name) + (level.late > 0 ? "_late" : "");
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
    for (; frames < level.frames && playing(); ++frames) {
        const CCharacter* player = Player();
        ASSERT_NE(nullptr, player);
        pressed.push_back(bot.Step(*player));
        const std::vector<win::Message> keys = pressed.front();
        pressed.pop_front();
        if (frames % 600 == 0) {
            std::cout << "POS f" << frames << " " << player->GetPosition().x << "," << player->GetPosition().z
                      << " living=" << FightBot::LivingEnemies().size()
                      << " waiting=" << (FightBot::WaitingBoss() != nullptr);
            for (auto* e : FightBot::LivingEnemies())
                std::cout << " " << e->GetName() << "@" << e->GetPosition().x << "," << e->GetPosition().y << ","
                          << e->GetPosition().z;
            std::cout << "\n";
        }
        if (Waves().GetWaveNumber() - 1 > int(waveStarts.size())) {
            waveStarts.push_back(frames);
            waveScores.push_back(Game::CGameMaster::GetInstance().GetScore(Player()));
        }
        if (bossWoke < 0 && Waves().AreAllWavesSpawned() && Waves().GetRemainingEnemies() == 0 && wavesScore < 0)
            wavesScore = Game::CGameMaster::GetInstance().GetScore(Player());
        if (const auto* b = dynamic_cast<const CCharacter*>(boss.Get())) {
            if (bossWoke < 0 && b->GetController() && b->GetController()->m_Enabled)
                bossWoke = frames;
            if (bossFell < 0 && b->m_LifeState != Game::LIFE_ALIVE)
                bossFell = frames;
        }
        plateFrames = revivePlate->IsVisible() ? plateFrames + 1 : 0;
        // The pictures, drawn as the game draws them: the first frame with enemies about the
        // player, the boss fight two, ten and twenty seconds after the boss woke, and the revive
        // plate of the first death a few frames after it shows.
        if (bossWoke >= 0 && (frames == bossWoke + 120 || frames == bossWoke + 600 || frames == bossWoke + 1200)) {
            Frame(keys);
            const std::string when =
                frames == bossWoke + 120 ? "" : "_" + std::to_string((frames - bossWoke) / 60) + "s";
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
    report << run << ": " << frames << " frames (" << frames / 60 << " s), waves started at frames";
    for (const int start : waveStarts)
        report << ' ' << start;
    report << " of " << Waves().GetWaveEnemyTotals().size() << " waves (score then";
    for (const int score : waveScores)
        report << ' ' << score;
    report << ", after the last " << wavesScore << "), damage dealt " << stats.m_DamageDealt << ", taken "
           << stats.m_DamageTaken << ", deaths " << controller->GetDeathCount() << ", score " << master.GetScore(player)
           << ", enemies left " << Waves().GetRemainingEnemies();
    if (level.boss)
        report << ", boss woke at frame " << bossWoke << " and fell at frame " << bossFell;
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
        // Woken by the player, not from the start, and beaten before the level ended.
        EXPECT_GT(bossWoke, 0) << report.str();
        EXPECT_GE(bossFell, bossWoke) << report.str();
        EXPECT_GE(bossFell, waveStarts.empty() ? 0 : waveStarts.back()) << report.str();
    }

    // The score screen, confirmed with Enter once it has read everything out, leads to the name
    // entry of the level's highscore table.
    const uint32_t score = Game::CPlayState::FinalScore(player);
    EXPECT_GT(score, Game::CHighscoreRecord::GetInstance().GetLowestScore(level.name)) << report.str();
    for (int f = 0; f < 20 * 60 && play->GetSubStateName() != "start"; ++f) {
        const bool press = f % 30 == 0, release = f % 30 == 4;
        Step(press     ? std::vector<win::Message>{Key(win::WM_KEYDOWN, win::VK_RETURN)}
             : release ? std::vector<win::Message>{Key(win::WM_KEYUP, win::VK_RETURN)}
                       : std::vector<win::Message>{});
    }
    Frame();
    EXPECT_NE(nullptr, dynamic_cast<Game::CHighscoreInputState*>(Vesk::CGameManager::GetInstance().GetCurrentState()))
        << "a score of " << score << " did not earn a highscore entry";
}

// A player who never walks and only presses attack, six times a second, where level 1 starts it:
// every enemy its waves send comes to it, so it clears the level.
class LevelStandTest : public playtest::PlayFixture {};

TEST_F(LevelStandTest, APlayerWhoOnlySwingsInPlaceClearsLevelOne)
{
    Game::CPlayState* play = Play("", 1);
    ASSERT_NE(nullptr, Player());
    const auto key = [](uint32_t code) {
        win::Message m;
        m.code = code;
        m.vk = 'J';
        return m;
    };
    int frames = 0;
    for (; frames < 8 * 60 * 60 && play->GetSubStateName() != "endgame"; ++frames) {
        const int beat = frames % 10;
        Step(beat == 0   ? std::vector<win::Message>{key(win::WM_KEYDOWN)}
             : beat == 4 ? std::vector<win::Message>{key(win::WM_KEYUP)}
                         : std::vector<win::Message>{});
    }
    ASSERT_NE(nullptr, Player());
    const Game::PlayerStats stats = Game::CGameMaster::GetInstance().GetPlayerStats(Player());
    std::cout << "standing: " << frames << " frames, damage dealt " << stats.m_DamageDealt << ", taken "
              << stats.m_DamageTaken << ", deaths " << stats.m_Deaths << ", score "
              << Game::CGameMaster::GetInstance().GetScore(Player()) << ", enemies left "
              << Waves().GetRemainingEnemies();
    for (const CCharacter* enemy : FightBot::LivingEnemies()) {
        const auto* controller = dynamic_cast<const Game::CEnemyController*>(enemy->GetController());
        std::cout << ", " << enemy->GetName() << " at " << enemy->GetPosition().x << "," << enemy->GetPosition().y
                  << "," << enemy->GetPosition().z << " " << (controller ? controller->GetStateName(1) : "");
    }
    std::cout << "\n";
    EXPECT_TRUE(Waves().AreAllWavesCleared()) << Waves().GetRemainingEnemies() << " enemies never came";
    EXPECT_EQ("endgame", play->GetSubStateName());
}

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
                         ::testing::Values(ShippedLevel{"arena2", 1, 6 * 60 * 60, false, 0, false},
                                           ShippedLevel{"emeraldroom", 2, 10 * 60 * 60, false, 0, false},
                                           ShippedLevel{"purpleroom", 3, 12 * 60 * 60, true, 0, false}),
                         [](const ::testing::TestParamInfo<ShippedLevel>& info) {
                             return std::string(info.param.name);
                         });

// The same player reacting a person's 170 ms late to what it sees: it clears level 2 without dying.
INSTANTIATE_TEST_SUITE_P(LateReaction, LevelBotTest,
                         ::testing::Values(ShippedLevel{"emeraldroom", 2, 10 * 60 * 60, false, 10, true},
                                           ShippedLevel{"purpleroom", 3, 12 * 60 * 60, true, 10, false}),
                         [](const ::testing::TestParamInfo<ShippedLevel>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
