// The wave manager: a whole level played on a fixed clock (waves in order, one banner each, the
// next wave only after the last is beaten, cleared after the last), the objects it makes and
// spawns being transient, the wave file table with its bad entries, a wave's total held at its
// limit, the clamped queries when the global trigger is woken past its waves, retargeting, the
// hold before play starts, and an enemy kept from the player brought in again at its wave location.
#include "WaveTestSupport.h"

#include "game/entities/CLocationBasedSpawnerTrigger.h"
#include "game/entities/CTriggerModifierTrigger.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

using Game::CWaveManager;

// Five character prefabs, each with its controller type and size. In the expected results below,
// the wave entry "minion" spawns the prefab "koboldminion", while the other entries keep their own
// names.
const char* const kPrefabs = R"(<Root><EntitySetting mappedname="GENERIC_CHARACTER">
    <prefab prefabname="koboldminion" meshname="none" dimX="4" dimY="6" dimZ="4" collisiongroup="1" collisionmask="65535" controllertype="MINION"/>
    <prefab prefabname="boar" meshname="none" dimX="8" dimY="6" dimZ="10" collisiongroup="1" collisionmask="65535" controllertype="BOAR"/>
    <prefab prefabname="skeleton" meshname="none" dimX="4" dimY="8" dimZ="4" collisiongroup="1" collisionmask="65535" controllertype="UNDEAD"/>
    <prefab prefabname="ghost" meshname="none" dimX="4" dimY="8" dimZ="4" collisiongroup="1" collisionmask="65535" controllertype="APPARATION"/>
    <prefab prefabname="golem" meshname="none" dimX="10" dimY="14" dimZ="10" collisiongroup="1" collisionmask="65535" controllertype="GOLEM"/>
</EntitySetting></Root>)";

// Wave one has two groups (a: two minions, b: one boar), so its total is 3. Wave two has one group
// with two entries, total 2. Wave three has one golem. That makes totals {3, 2, 1} and four groups
// in all.
const char* const kThreeWaves = R"(<WaveList>
    <first><a><minion count="2" interval="0.5"/></a><b><boar count="1"/></b></first>
    <second><a><skeleton count="1" interval="1.0"/><ghost count="1" interval="2.0"/></a></second>
    <third><a><golem count="1"/></a></third>
</WaveList>)";

class CWaveManagerTest : public worldtest::WaveFixture {
protected:
    // The base SetUp runs first because it supplies m_Dir. Prefabs are loaded before BuildLevel
    // and before any wave init, because the wave templates are built from them.
    void SetUp() override
    {
        WaveFixture::SetUp();
        testsupport::WriteFile(m_Dir.File("prefabs.xml"), kPrefabs);
        ASSERT_TRUE(Game::CGamePrefabSettings::GetInstance().LoadFromXml(m_Dir.File("prefabs.xml")));
        BuildLevel();
    }

    // The wave file is written as level.xml and handed to InitWaves by directory and base name;
    // the name carries no extension.
    bool InitWith(const std::string& waveFile)
    {
        testsupport::WriteFile(m_Dir.File("level.xml"), waveFile);
        return InitWaves(m_Dir.Path(), "level");
    }

    // Sorted, so the comparison does not depend on the order in which the factory returns
    // spawners.
    static std::vector<std::string> SpawnerNames()
    {
        std::vector<std::string> names;
        for (Game::CEntity* entity : Factory().FindByType(Game::LOCATIONBASED_SPAWNER_TRIGGER))
            names.push_back(entity->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(CWaveManagerTest, WavesSpawnInOrderOneBannerEachAndTheLevelClearsAfterTheLastIsBeaten)
{
    ASSERT_TRUE(InitWith(kThreeWaves));
    // Before any wave starts, the HUD wave text is kWaveTextBlanks spaces rather than an empty
    // string.
    EXPECT_EQ(m_Hud.m_WaveText, std::string(CWaveManager::kWaveTextBlanks, ' '));
    EXPECT_EQ(Waves().GetWaveEnemyTotals(), (std::vector<int>{3, 2, 1}));
    // The totals per wave are known right after init, but the current wave's total and the
    // remaining count stay 0 until a wave starts.
    EXPECT_EQ(Waves().GetWaveEnemyTotal(), 0);
    EXPECT_EQ(Waves().GetRemainingEnemies(), 0);

    // The manager starts on hold: twenty seconds pass with no banner and no spawn.
    RunFor(20.0f);
    EXPECT_TRUE(m_Hud.m_Banners.empty()) << "a wave started while on hold";
    EXPECT_TRUE(NewSpawns().empty());
    EXPECT_FALSE(Waves().AreAllWavesSpawned());

    Waves().SetOnHold(false);
    // One step after the hold is lifted, the first banner is shown.
    Step();
    ASSERT_EQ(m_Hud.m_Banners, (std::vector<std::string>{"WAVE 1 COMMENCING"}));
    const float bannerAt = m_Clock;
    ASSERT_TRUE(RunUntil([&] { return !LiveSpawns().empty(); }, 10.0f));
    // The first enemy may appear only kFireDelay or more after its banner.
    EXPECT_GE(m_Clock - bannerAt, CWaveManager::kFireDelay) << "the wave came before the banner's delay";

    // The result is one multiset of spawned prefab names per wave, compared regardless of spawn
    // order within a wave.
    const std::vector<std::multiset<std::string>> spawned = PlayAllWaves();
    const std::vector<std::multiset<std::string>> expected = {
        {"boar", "koboldminion", "koboldminion"}, {"ghost", "skeleton"}, {"golem"}};
    EXPECT_EQ(spawned, expected);
    EXPECT_EQ(m_Hud.m_Banners,
              (std::vector<std::string>{"WAVE 1 COMMENCING", "WAVE 2 COMMENCING", "WAVE 3 COMMENCING"}));

    EXPECT_TRUE(RunUntil([] { return Waves().AreAllWavesCleared(); }, 2.0f));
    EXPECT_TRUE(Waves().AreAllWavesSpawned());
    // Once every wave is cleared, the wave text becomes empty, not blanks.
    EXPECT_EQ(m_Hud.m_WaveText, "");
    RunFor(20.0f);
    EXPECT_EQ(m_Hud.m_Banners.size(), 3u) << "a phantom wave after the last";
    EXPECT_TRUE(NewSpawns().empty());
    // After the last wave, the global trigger is back asleep and nothing more fires.
    EXPECT_EQ(Waves().GetGlobalTrigger()->GetState(), Vesk::TRIGGER_STATE_SLEEPING);
}

TEST_F(CWaveManagerTest, ABossWaitingForItsTriggerHoldsTheLevelOpenUntilItIsBeaten)
{
    Game::EntitySetting bossSetting;
    bossSetting.m_ControllerType = Game::BIGBOSS;
    // The boss stands at x = 200, away from the waves.
    bossSetting.m_StartPosition = CVector3D(200.0f, 0.0f, 0.0f);
    auto* boss = dynamic_cast<Game::CCharacter*>(Make(Game::GENERIC_CHARACTER, "boss", bossSetting));
    ASSERT_NE(nullptr, boss);
    ASSERT_NE(nullptr, boss->GetController());
    // It is counted among the level's own objects, so the fixture does not treat it as a wave
    // spawn.
    m_LevelObjects.insert(boss);
    // Its controller is switched off before init, as a boss waiting for its trigger would be.
    boss->GetController()->m_Enabled = false;
    ASSERT_TRUE(InitWith(R"(<WaveList><only><a><minion count="1"/></a></only></WaveList>)"));
    Waves().SetOnHold(false);
    PlayAllWaves();
    RunFor(10.0f);
    // A boss whose controller is off still keeps the level from counting as cleared once every
    // wave has been beaten.
    EXPECT_FALSE(Waves().AreAllWavesCleared()) << "the level ended with its boss still waiting";

    // Woken, the boss is an enemy like any other; beaten, it ends the level.
    boss->GetController()->m_Enabled = true;
    RunFor(1.0f);
    EXPECT_FALSE(Waves().AreAllWavesCleared());
    // Only the boss's death lets the level clear, within two seconds.
    boss->Die();
    EXPECT_TRUE(RunUntil([] { return Waves().AreAllWavesCleared(); }, 2.0f));
}

TEST_F(CWaveManagerTest, EveryWaveObjectAndEverySpawnedEnemyIsTransient)
{
    ASSERT_TRUE(InitWith(kThreeWaves));
    Waves().SetOnHold(false);
    // Three spawns equal wave one's total, so every wave object exists by now.
    ASSERT_TRUE(RunUntil([&] { return LiveSpawns().size() == 3; }, 30.0f));
    int waveObjects = 0;
    for (const auto& entry : Factory().GetLiveEntities()) {
        // Level objects must not be marked transient; everything else must be, so it is not saved
        // with the level.
        if (m_LevelObjects.count(entry.second)) {
            EXPECT_FALSE(entry.second->IsTransient()) << entry.first;
            continue;
        }
        EXPECT_TRUE(entry.second->IsTransient()) << entry.first << " would be saved with the level";
        ++waveObjects;
    }
    // The global trigger, five templates, four spawners and three enemies.
    EXPECT_EQ(waveObjects, 1 + 5 + 4 + 3);
    // Each enemy type has a master template: dormant, invisible and parked at y = -1000.
    for (const char* name : {"masterminion", "masterboar", "masterskeleton", "masterghost", "mastergolem"}) {
        auto* master = dynamic_cast<Game::CCharacter*>(Factory().GetEntityByName(name));
        ASSERT_NE(master, nullptr) << name;
        EXPECT_TRUE(master->IsDormant()) << name;
        EXPECT_FALSE(master->IsVisible()) << name;
        EXPECT_FLOAT_EQ(master->GetPosition().y, -1000.0f) << name;
    }

    // After Shutdown, only level objects and spawned characters may remain; the trigger, templates
    // and spawners are gone.
    Waves().Shutdown();
    for (const auto& entry : Factory().GetLiveEntities()) {
        const bool spawned = entry.second->GetType() == Game::GENERIC_CHARACTER && !m_LevelObjects.count(entry.second);
        EXPECT_TRUE(m_LevelObjects.count(entry.second) || spawned) << entry.first << " outlived Shutdown";
    }
}

TEST_F(CWaveManagerTest, WaveFilesMakeOneSpawnerPerUsableGroupAndBadEntriesLogAndStaySafe)
{
    // One row of the wave-file table; a null file means no file is written for that case.
    struct Case {
        const char* name;
        const char* file; // null: no file at all
        bool loads;
        std::vector<std::string> spawners;
        std::vector<int> totals;
        const char* logged; // a piece of the expected log line, or null for none
    };
    // Spawner names are lspawnertrigger<wave>_<group>, indexed by the group's place in its wave.
    // In "count absent…", group g has no usable entry and gets no spawner, so h is named 0_1. A
    // group holding only unknown enemies is skipped. A huge count is cut to kMaxEntryCount per
    // entry, so two entries give twice that. "Only unknown enemies" still reports one wave with
    // total 0 while the load fails.
    const Case cases[] = {
        {"two waves of one group",
         "<WaveList><w><g><minion count='1'/></g></w><w><g><golem count='2'/></g></w></WaveList>",
         true,
         {"lspawnertrigger0_0", "lspawnertrigger1_0"},
         {1, 2},
         nullptr},
        {"a group's entries add up",
         "<WaveList><w><g><boar count='3'/><minion count='2' interval='1'/></g></w></WaveList>",
         true,
         {"lspawnertrigger0_0"},
         {5},
         nullptr},
        {"the list under another root",
         "<Root><WaveList><w><g><ghost count='1'/></g></w></WaveList></Root>",
         true,
         {"lspawnertrigger0_0"},
         {1},
         nullptr},
        {"unknown enemy skipped beside a known one",
         "<WaveList><w><g><dragon count='4'/><minion count='1'/></g><h><dragon count='1'/></h></w></WaveList>",
         true,
         {"lspawnertrigger0_0"},
         {1},
         "CWaveManager: \"lspawnertrigger0_0\" skips \"dragon\""},
        {"count absent, zero or negative",
         "<WaveList><w><g><minion/><boar count='0'/><golem count='-3'/></g><h><boar count='1'/></h></w></WaveList>",
         true,
         {"lspawnertrigger0_1"},
         {1},
         "of count 0"},
        {"huge count cut down",
         "<WaveList><w><g><minion count='2147483647'/><boar count='2147483647'/></g></w></WaveList>",
         true,
         {"lspawnertrigger0_0"},
         {2 * CWaveManager::kMaxEntryCount},
         "cuts \"minion\" down"},
        {"negative interval",
         "<WaveList><w><g><minion count='1' interval='-2'/></g></w></WaveList>",
         true,
         {"lspawnertrigger0_0"},
         {1},
         "without an interval"},
        {"missing file", nullptr, false, {}, {}, "does not load"},
        {"empty file", "", false, {}, {}, "does not load"},
        {"no waves", "<WaveList/>", false, {}, {}, "names no enemy"},
        {"no wave list", "<Waves><w><g><minion count='1'/></g></w></Waves>", false, {}, {}, "has no \"WaveList\""},
        {"only unknown enemies",
         "<WaveList><w><g><dragon count='2'/></g></w></WaveList>",
         false,
         {},
         {0},
         "names no enemy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shutdown and a cleared banner list keep spawners and banners from the previous case out
        // of this one.
        Waves().Shutdown();
        m_Hud.m_Banners.clear();
        // The file name comes from the case index, for example "level7". The missing-file case
        // therefore finds no file written by an earlier case.
        const std::string level = "level" + std::to_string(&c - cases);
        if (c.file)
            testsupport::WriteFile(m_Dir.File(level + ".xml"), c.file);
        // Stderr is captured and then filtered to the wave manager's lines, so a case with no
        // logged text expects none of them.
        testing::internal::CaptureStderr();
        const bool loaded = InitWaves(m_Dir.Path(), level);
        const std::string log = WaveLogLines(testing::internal::GetCapturedStderr());
        EXPECT_EQ(loaded, c.loads);
        EXPECT_EQ(SpawnerNames(), c.spawners);
        EXPECT_EQ(Waves().GetWaveEnemyTotals(), c.totals);
        if (c.logged)
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        else
            EXPECT_EQ(log, "");
        // Even a failed load leaves a global trigger and exactly one masterminion template, so
        // repeated init after Shutdown does not pile up templates.
        EXPECT_NE(Waves().GetGlobalTrigger(), nullptr);
        EXPECT_EQ(Factory().FindByName("masterminion").size(), 1u);
        // With nothing loaded, fifteen seconds off hold give no banner and no spawn, and the wave
        // number stays at 1.
        if (!c.loads) {
            Waves().SetOnHold(false);
            RunFor(15.0f);
            EXPECT_TRUE(m_Hud.m_Banners.empty()) << "a wave banner without waves";
            EXPECT_TRUE(NewSpawns().empty());
            EXPECT_EQ(Waves().GetWaveNumber(), 1);
            EXPECT_EQ(Waves().GetWaveEnemyTotal(), 0);
        }
    }
}

TEST_F(CWaveManagerTest, AWaveWhoseEntriesAddUpPastItsLimitIsHeldThereAndNeverTurnsNegative)
{
    // Two groups of 600 entries of 1000 minions: 1.2 million in the wave.
    std::string group;
    // 600 entries of 1000 give 600,000 per group and 1.2 million for the two groups. No single
    // entry reaches the entry cap, so the only log line is the wave total's.
    for (int i = 0; i < 600; ++i)
        group += "<minion count='1000' interval='1000'/>";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(InitWith("<WaveList><w><g>" + group + "</g><h>" + group + "</h></w></WaveList>"));
    const std::string log = WaveLogLines(testing::internal::GetCapturedStderr());
    EXPECT_EQ(Waves().GetWaveEnemyTotals(), std::vector<int>{CWaveManager::kMaxWaveEnemyTotal});
    EXPECT_EQ(log, "CWaveManager: wave 0 of \"" + m_Dir.File("level.xml") +
                       "\" adds up to 1200000 enemies; its total is held at 1000000\n");

    Waves().SetOnHold(false);
    // GetWaveNumber reads 1 before any wave and 2 once the first wave has started.
    RunFor(CWaveManager::kFireDelay + 1.0f);
    ASSERT_EQ(Waves().GetWaveNumber(), 2) << "the wave has started";
    EXPECT_EQ(Waves().GetWaveEnemyTotal(), CWaveManager::kMaxWaveEnemyTotal);
    EXPECT_EQ(Waves().GetRemainingEnemies(), CWaveManager::kMaxWaveEnemyTotal);

    // Queued counts past the int range, as a spawner fed directly could hold them.
    auto* spawner = dynamic_cast<Game::CLocationBasedSpawnerTrigger*>(Factory().FindByName("lspawnertrigger0_0").at(0));
    ASSERT_NE(spawner, nullptr);
    const Game::CEntity* minion = Factory().FindByName("masterminion").at(0);
    // Two records of INT_MAX each; the spawner's remaining count saturates at INT_MAX instead of
    // wrapping to a negative value.
    for (int i = 0; i < 2; ++i)
        spawner->AddSpawnGroup(Game::SpawnGroupRecord(minion, std::numeric_limits<int>::max(), 1000.0f));
    EXPECT_EQ(spawner->GetRemainingSpawnCount(), std::numeric_limits<int>::max());
    // The manager's remaining count is still held at the wave's limit.
    EXPECT_EQ(Waves().GetRemainingEnemies(), CWaveManager::kMaxWaveEnemyTotal);
}

TEST_F(CWaveManagerTest, QueriesStayWithinTheWavesWhenTheGlobalTriggerIsWokenPastThem)
{
    ASSERT_TRUE(InitWith("<WaveList><w><g><minion count='2'/></g></w><w><g><boar count='1'/></g></w></WaveList>"));
    Waves().SetOnHold(false);
    PlayAllWaves();
    ASSERT_TRUE(RunUntil([] { return Waves().AreAllWavesCleared(); }, 2.0f));

    Game::CTriggerModifierTrigger* global = Waves().GetGlobalTrigger();
    // Forcing the global trigger awake after every wave is cleared drives its activation index
    // past the last wave.
    global->SetState(Vesk::TRIGGER_STATE_AWAKE);
    for (int i = 0; i < 3; ++i) {
        RunFor(CWaveManager::kFireDelay + 1.0f);
        EXPECT_GT(global->GetSequence().m_ActivationIndex, 2) << "the trigger was not driven past its waves";
        // Queries clamp to the last wave, whose total is its single boar.
        EXPECT_EQ(Waves().GetWaveEnemyTotal(), 1) << "the last wave's total";
        EXPECT_EQ(Waves().GetRemainingEnemies(), 0);
        EXPECT_TRUE(LiveSpawns().empty());
    }
    // The spawner woken again with nothing left to spawn went back to sleep, and so did the trigger.
    for (Game::CEntity* spawner : Factory().FindByType(Game::LOCATIONBASED_SPAWNER_TRIGGER))
        EXPECT_EQ(dynamic_cast<Game::CGameTrigger*>(spawner)->GetState(), Vesk::TRIGGER_STATE_SLEEPING);
    EXPECT_EQ(global->GetState(), Vesk::TRIGGER_STATE_SLEEPING);
}

TEST_F(CWaveManagerTest, EnemiesTurnToThePlayerOnTheFirstUpdateAndEveryPeriodAfter)
{
    ASSERT_TRUE(InitWith(kThreeWaves));
    Game::EntitySetting setting =
        Game::CGamePrefabSettings::GetInstance().GetEntitySetting(Game::GENERIC_CHARACTER, "boar");
    // The enemy stands at x = 30. The player is toward -x of it, so its first facing is (-1, 0,
    // 0).
    setting.m_StartPosition = CVector3D(30.0f, 0.0f, 0.0f);
    auto* enemy = dynamic_cast<Game::CCharacter*>(Make(Game::GENERIC_CHARACTER, "", setting));
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(enemy->GetCharacterController(), nullptr);
    // The template's facing is kept to check that retargeting turns only spawned enemies.
    const CVector3D templateFacing = Factory().GetEntityByName("masterboar")->GetDirection();

    // While on hold, no enemy is given a target.
    Waves().Update(kDt);
    EXPECT_EQ(enemy->GetCharacterController()->GetTarget(), nullptr) << "retargeted while on hold";

    Waves().SetOnHold(false);
    Waves().Update(kDt);
    Game::CEntity* player = Factory().GetEntityByName("player");
    EXPECT_EQ(enemy->GetCharacterController()->GetTarget(), player);
    EXPECT_NEAR(enemy->GetDirection().x, -1.0f, 1e-5f);
    EXPECT_NEAR(enemy->GetDirection().z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Factory().GetEntityByName("masterboar")->GetDirection().x, templateFacing.x);

    // High above it: the enemy turns across the ground and does not lean back towards it.
    player->SetPosition(CVector3D(30.0f, 60.0f, 40.0f));
    // Half a period is too soon to retarget. The next 0.6 makes 1.1 periods, which passes one
    // period and so turns the enemy.
    Waves().Update(CWaveManager::kRetargetPeriod * 0.5f);
    EXPECT_NEAR(enemy->GetDirection().x, -1.0f, 1e-5f) << "retargeted before the period";
    Waves().Update(CWaveManager::kRetargetPeriod * 0.6f);
    EXPECT_NEAR(enemy->GetDirection().z, 1.0f, 1e-5f);
    EXPECT_EQ(enemy->GetDirection().y, 0.0f);
}

// An enemy held far from the player (pinned where it stands, as a wall or a fall would hold it)
// comes in again beside its wave location once it has not closed in for the recall time; one
// that keeps closing in, however slowly, stays where it is.
TEST_F(CWaveManagerTest, AnEnemyThatHasNotClosedInForHalfAMinuteComesInAgainAtItsWaveLocation)
{
    ASSERT_TRUE(InitWith(kThreeWaves));
    Waves().SetOnHold(false);
    // kRecall is the time an enemy may go without closing in before it is brought back.
    constexpr float kRecall = Game::CStragglerRecall::kRecallTime;
    struct Case {
        const char* what;
        float stepIn; // how much nearer the player it is moved every ten seconds
        bool recalled;
    };
    // "Held in place" never moves closer and must be recalled. "Closing in slowly" moves 9 units
    // nearer every ten seconds and must stay put.
    const Case cases[] = {{"held in place", 0.0f, true}, {"closing in slowly", 9.0f, false}};
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game::EntitySetting setting =
            Game::CGamePrefabSettings::GetInstance().GetEntitySetting(Game::GENERIC_CHARACTER, "koboldminion");
        // Nearest to the second wave location.
        CVector3D at(120.0f, 0.0f, 300.0f);
        setting.m_StartPosition = at;
        // A handle rather than a raw pointer, so an enemy that is removed reads as null instead of
        // dangling.
        const Game::EntityHandle enemy(Make(Game::GENERIC_CHARACTER, "held" + std::to_string(made++), setting));
        // "Away" means still beyond z = 100. A removed enemy also counts as no longer away, and
        // the assertion below catches that case.
        const auto away = [&] {
            const auto* character = enemy.GetAs<Game::CCharacter>();
            return character && character->GetPosition().z > 100.0f;
        };
        float clock = 0.0f;
        // The loop runs for up to twice the recall time and stops as soon as the enemy is brought
        // in.
        for (; clock < 2.0f * kRecall && away(); clock += kDt) {
            // fmod below kDt is true on the one step at the start of each ten-second span, so the
            // enemy steps in 9 units that often.
            if (c.stepIn > 0.0f && std::fmod(clock, 10.0f) < kDt)
                at.z -= c.stepIn;
            // Setting the position every step pins the enemy against any movement the game gives
            // it.
            enemy.GetAs<Game::CCharacter>()->SetPosition(at);
            Step();
        }
        const auto* character = enemy.GetAs<Game::CCharacter>();
        ASSERT_NE(nullptr, character);
        if (!c.recalled) {
            EXPECT_TRUE(away()) << "brought in after " << clock << " s";
            continue;
        }
        EXPECT_FALSE(away()) << "never brought in";
        // The recall must not come before the recall time has passed.
        EXPECT_GE(clock, kRecall);
        // It comes back within kSpread of the wave location at x = 120, z = 0.
        EXPECT_LE(std::fabs(character->GetPosition().x - 120.0f), Game::CLocationBasedSpawnerTrigger::kSpread);
        EXPECT_LE(std::fabs(character->GetPosition().z), Game::CLocationBasedSpawnerTrigger::kSpread);
    }
}

} // namespace
