// The shipped levels' numbers against the score: in every level the points its enemies give when
// they fall (the kill and the coins they drop) outweigh what the score takes for the damage of
// the player losing half its health in every wave, so that a player who clears a level without
// dying keeps a score; and each level brings more enemies, and more health to beat, than the one
// before.
#include "../entities/EntityTestSupport.h"
#include "support/TestSupport.h"

#include "core/CXmlDocument.h"
#include "game/controllers/CBoarController.h"
#include "game/controllers/CGamePrefabSettings.h"
#include "game/world/CGameMaster.h"
#include "game/world/CWaveManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kKillPoints = 30;
constexpr int kCoinPoints = 10;
const char* const kLevels[] = {"arena2", "emeraldroom", "purpleroom"};

struct WaveEnemy {
    std::string prefab;
    int count = 0;
};
using Wave = std::vector<WaveEnemy>;

class LevelScoreContentTest : public worldtest::WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_TRUE(Game::CGamePrefabSettings::GetInstance().LoadFromXml(Assets() + "/prefabsettings.xml"));
        Master().Shutdown();
        ASSERT_TRUE(Master().Init());
    }

    static std::string Assets() { return testsupport::SourceDir() + "/bin/assets"; }
    static Game::CGameMaster& Master() { return Game::CGameMaster::GetInstance(); }

    static int Health(const std::string& prefab)
    {
        return Game::CGamePrefabSettings::GetInstance()
            .GetEntitySetting(Game::GENERIC_CHARACTER, prefab)
            .m_HealthPoints;
    }

    // The level's waves: each enemy entry by its prefab.
    static std::vector<Wave> Waves(const std::string& level)
    {
        std::vector<Wave> waves;
        Vesk::CXmlDocument document;
        EXPECT_TRUE(document.Load(Assets() + "/scripts/wave/" + level + ".xml")) << level;
        for (Vesk::CXmlElement wave = document.GetRoot().FirstChildElement(); wave != nullptr; ++wave) {
            Wave enemies;
            for (Vesk::CXmlElement place = wave.FirstChildElement(); place != nullptr; ++place) {
                for (Vesk::CXmlElement entry = place.FirstChildElement(); entry != nullptr; ++entry) {
                    WaveEnemy enemy;
                    for (const auto& kind : Game::CWaveManager::kEnemyKinds)
                        if (entry.GetName() == kind.m_EntryName)
                            enemy.prefab = kind.m_PrefabName;
                    EXPECT_FALSE(enemy.prefab.empty()) << level << " sends " << entry.GetName();
                    entry.GetIntAttribute("count", &enemy.count, 0);
                    enemies.push_back(enemy);
                }
            }
            waves.push_back(enemies);
        }
        return waves;
    }
};

TEST_F(LevelScoreContentTest, AClearedLevelOutscoresLosingHalfTheHealthInEveryWaveAndLevelsGetHarder)
{
    Game::CEntity* player = Make(Game::GENERIC_CHARACTER, "player");
    ASSERT_NE(nullptr, player);
    const int coins = player->m_CoinCount;
    const int playerHealth = Health("player");
    ASSERT_GT(playerHealth, 1);
    Master().AddPlayer(player);

    int lastEnemies = 0, lastHealth = 0;
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        const std::vector<Wave> waves = Waves(level);
        ASSERT_FALSE(waves.empty());
        Master().ResetPlayerStats();
        int enemies = 0, health = 0;
        for (const Wave& wave : waves) {
            for (const WaveEnemy& enemy : wave) {
                const int dropped = enemy.prefab == "boar" ? Game::CBoarController::kCoinCount : coins;
                for (int i = 0; i < enemy.count; ++i) {
                    Master().AddPoints(player, kKillPoints);
                    for (int coin = 0; coin < dropped; ++coin)
                        Master().AddPoints(player, kCoinPoints);
                }
                enemies += enemy.count;
                health += enemy.count * Health(enemy.prefab);
            }
            Master().AddDamageTaken(player, playerHealth / 2);
        }
        EXPECT_GT(Master().GetScore(player), 0) << "the points of " << enemies << " enemies against " << waves.size()
                                                << " waves at half of " << playerHealth << " health";
        EXPECT_GT(enemies, lastEnemies);
        EXPECT_GT(health, lastHealth);
        lastEnemies = enemies;
        lastHealth = health;
    }
}

} // namespace
