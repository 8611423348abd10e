// The boss on the real boss model, attacks and player: its attack cycle and the timings of each
// step, the follow that ends in reach or after its time, smashes that land on a still player
// whichever side he stands on, falling back to earth when it dies in the air, the piece-by-piece
// death that completes the level, the health bar, its companions (plain entities of its own, gone
// with it), and attack data, player or HUD that are missing.
#include "PlayerTestSupport.h"

#include "game/combat/AttackRecord.h"
#include "game/controllers/CBigBossController.h"
#include "game/gui/CGuiManager.h"
#include "game/world/CGameMaster.h"
#include "math/AABB.h"
#include "physics/CRigidBody.h"
#include "render/CCameraManager.h"
#include "render/CRenderer.h"
#include "ui2d/CDisplayObject2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using Game::CBigBossController;

namespace {

// One frame at 60 frames a second; Step advances m_Clock by exactly this, so every duration
// measured here is a whole number of frames.
constexpr float kDt = 1.0f / 60.0f;
// Durations may differ by the frame a state change waits for, and one of rounding.
constexpr float kSlack = 2.0f * kDt + 1e-3f;
// A timer that reaches exactly 0 runs out one frame later: each smash may add a frame.
constexpr float kSmashSlack = kSlack + 3.0f * kDt;

// Names of the states one level below the top of the boss's state stack, compared with
// GetStateName(1); level 0 holds the outer state, "alivestate" or "deathstate".
const char* const kFind = "alive_findplayer";
const char* const kFollow = "alive_followtarget";
const char* const kSmash = "alive_smash";
const char* const kHighJump = "alive_highjump";
const char* const kDetect = "alive_jumpJumpSmashDetectdetect";
const char* const kJumpSmash = "alive_jumpsmash";
const char* const kRest = "alive_rest";
const char* const kDying = "death_dying";
const char* const kDead = "death_dead";

// Compares the gravity on the boss's own body with the expected vector, axis by axis; a zero
// vector means weightless, WorldGravity means normal weight. The message names the step being
// checked.
void ExpectGravity(const CVector3D& expected, const Game::CCharacter& boss, const std::string& what)
{
    const CVector3D gravity = boss.GetBody()->GetGravity();
    EXPECT_FLOAT_EQ(expected.x, gravity.x) << what;
    EXPECT_FLOAT_EQ(expected.y, gravity.y) << what;
    EXPECT_FLOAT_EQ(expected.z, gravity.z) << what;
}

class CBigBossControllerTest : public playertest::PlayerFixture {
protected:
    // The names join m_Models in the constructor, which runs before SetUp, so they are already
    // listed when PlayerFixture::SetUp runs.
    CBigBossControllerTest()
    {
        m_Models.insert(m_Models.end(), {"bigboss", "emo_tired", "targetmarking", "BigBossSmash", "dummy_explode"});
    }

    void SetUp() override
    {
        PlayerFixture::SetUp();
        // The boss tests count plays of boss_smash and crate_destroy through Plays, so these
        // sounds must be registered first.
        AddSounds({"boss_smash", "crate_destroy", "boss_hurt", "boss_death", "hit_heavy"});
        SettleIn();
        // A player who takes no harm stays where it stands.
        m_Player->m_Invulnerable = true;
    }

    // Takes the prefab setting for the boss and changes only its start position. Both checks are
    // EXPECTs, so a failure is reported and null comes back for the caller's ASSERT; the ternary
    // keeps BossOf from running on a null boss.
    Game::CCharacter* MakeBoss(const CVector3D& at, const std::string& name = "bigboss")
    {
        Game::EntitySetting setting =
            Game::CGamePrefabSettings::GetInstance().GetEntitySetting(Game::GENERIC_CHARACTER, "bigboss");
        setting.m_StartPosition = at;
        auto* boss = dynamic_cast<Game::CCharacter*>(Make(Game::GENERIC_CHARACTER, name, setting));
        EXPECT_NE(nullptr, boss);
        EXPECT_NE(nullptr, boss ? BossOf(*boss) : nullptr);
        return boss;
    }

    static CBigBossController* BossOf(const Game::CCharacter& boss)
    {
        // dynamic_cast gives null when the character's controller is of some other kind.
        return dynamic_cast<CBigBossController*>(boss.GetController());
    }

    // One frame on the clock, noting the attacks that appeared.
    void Step()
    {
        // Frame returns the names of attacks spawned during this frame; they are stamped after the
        // clock moves, so each time is the end of the frame it appeared in.
        const std::vector<std::string> spawned = Frame();
        m_Clock += kDt;
        for (const std::string& name : spawned)
            m_Spawned.emplace_back(name, m_Clock);
    }

    // Frames until the boss's state below the top is the named one; the seconds that took, or -1
    // when it did not happen within the limit.
    float RunUntil(const CBigBossController& boss, const std::string& state, float limit = 10.0f)
    {
        // The state is checked before each step, so 0 comes back when the boss is already in it.
        // Time must pass the limit strictly: with a limit of 0.5, 30 frames reach only 0.5, so up
        // to 31 frames run before -1 is returned.
        const float start = m_Clock;
        while (boss.GetStateName(1) != state) {
            if (m_Clock - start > limit)
                return -1.0f;
            Step();
        }
        return m_Clock - start;
    }

    // When the named attack appeared, from the given time on.
    std::vector<float> SpawnTimes(const std::string& name, float from) const
    {
        // m_Spawned is never cleared, so callers pass the time from which spawns count.
        std::vector<float> times;
        for (const auto& [attack, time] : m_Spawned)
            if (attack == name && time >= from)
                times.push_back(time);
        return times;
    }

    // The physics system's gravity, which the boss's body should carry whenever it is not
    // weightless.
    CVector3D WorldGravity() const { return Vesk::CPhysicsSystem::GetInstance().GetGravity(); }

    // Only Step advances this clock; Run and Frame called directly leave it where it is, and it
    // keeps counting across the cases of one test.
    float m_Clock = 0.0f;
    std::vector<std::pair<std::string, float>> m_Spawned;
};

TEST_F(CBigBossControllerTest, RunsItsWholeCycleOnAStationaryPlayer)
{
    // x 60 is well away from the player; y 10 is the height the boss stands at on the ground.
    Game::CCharacter* boss = MakeBoss(CVector3D(60.0f, 10.0f, 0.0f));
    ASSERT_NE(nullptr, boss);
    const CBigBossController& c = *BossOf(*boss);
    const CVector3D player = m_Player->GetPosition();

    ASSERT_GE(RunUntil(c, kFind), 0.0f);
    EXPECT_EQ("alivestate", c.GetStateName(0));
    // The 0.5 s limit shows that finding the player takes no longer than that.
    ASSERT_GE(RunUntil(c, kFollow, 0.5f), 0.0f) << "the player is found at once";
    EXPECT_FLOAT_EQ(CBigBossController::kRunSpeed, boss->m_CurrentSpeed);

    // The boss stops 15 off the player, which is still out of reach of its centre: it follows
    // for the full time.
    EXPECT_NEAR(2.5f, RunUntil(c, kSmash), kSlack);
    EXPECT_FLOAT_EQ(CBigBossController::kWalkSpeed, boss->m_CurrentSpeed);
    // The boss comes from +x, so it stops on that side of the player.
    EXPECT_NEAR(player.x + 15.0f, boss->GetPosition().x, 5.0f);

    const float smashStart = m_Clock;
    // The first smash lands 0.75 s after the smash state begins and each next one 0.75 s later, so
    // the high jump follows the third at about 2.25 s.
    EXPECT_NEAR(3 * 0.75f, RunUntil(c, kHighJump), kSmashSlack);
    const std::vector<float> smashes = SpawnTimes("BossSmash", smashStart);
    ASSERT_EQ(3u, smashes.size()) << "three smashes, never more";
    EXPECT_NEAR(smashStart + 0.75f, smashes[0], kSlack);
    // The gaps between smashes may differ by one frame at most.
    EXPECT_NEAR(0.75f, smashes[1] - smashes[0], kDt + 1e-3f);
    EXPECT_NEAR(0.75f, smashes[2] - smashes[1], kDt + 1e-3f);
    EXPECT_EQ(3, Plays("boss_smash"));
    EXPECT_TRUE(c.GetCompanion(CBigBossController::SMASH_MARKER)->IsVisible()) << "the last smash is marked";

    // The leap: straight up 65, weightless, charging.
    const CVector3D takeOff = boss->GetPosition();
    // The leap must take between half a second and a second.
    const float leap = RunUntil(c, kDetect);
    EXPECT_GT(leap, 0.5f);
    EXPECT_LT(leap, 1.0f);
    EXPECT_NEAR(takeOff.y + 65.0f, boss->GetPosition().y, 0.5f);
    EXPECT_NEAR(takeOff.x, boss->GetPosition().x, 0.5f);
    ExpectGravity(CVector3D(), *boss, "weightless after the leap");
    EXPECT_TRUE(boss->m_Charging);

    // Marking: 3.0 s hovering over the player's spot.
    EXPECT_NEAR(3.0f, RunUntil(c, kJumpSmash), kSlack);
    ExpectGravity(CVector3D(), *boss, "weightless through the marking");
    EXPECT_FALSE(c.GetCompanion(CBigBossController::SMASH_MARKER)->IsVisible()) << "the smash is over";
    const Game::CEntity* marking = c.GetCompanion(CBigBossController::TARGET_MARKING);
    // The player stands still, so its position at the end of the marking is where the landing must
    // hit.
    const CVector3D spot = m_Player->GetPosition();
    EXPECT_TRUE(marking->IsVisible());
    EXPECT_NEAR(spot.x, marking->GetPosition().x, 1e-3f);
    EXPECT_NEAR(spot.z, marking->GetPosition().z, 1e-3f);

    // The drop takes as long as the jump smash lasts, and lands on the spot.
    EXPECT_NEAR(0.6f, c.GetFallLength(), 1e-6f);
    EXPECT_NEAR(0.6f, RunUntil(c, kRest), kSlack);
    // Exactly one jump smash since the test began.
    ASSERT_EQ(1u, SpawnTimes("TreantJumpSmash", 0.0f).size());
    EXPECT_NEAR(spot.x, c.GetLandingPosition().x, 1e-3f);
    EXPECT_NEAR(spot.z, c.GetLandingPosition().z, 1e-3f);
    ExpectGravity(WorldGravity(), *boss, "weight back after landing");
    EXPECT_FALSE(boss->m_Charging);
    EXPECT_FALSE(marking->IsVisible());
    EXPECT_TRUE(c.GetCompanion(CBigBossController::EXPLOSION_DUMMY)->IsVisible());
    EXPECT_EQ(1, Plays("crate_destroy"));

    // A rest of 2 s, then the boss looks for the player again.
    EXPECT_NEAR(2.0f, RunUntil(c, kFind), kSlack);
    EXPECT_FALSE(c.GetCompanion(CBigBossController::EXPLOSION_DUMMY)->IsVisible());
    // 10 is the height it was made at, so it has come down from the 65 leap.
    EXPECT_NEAR(10.0f, boss->GetPosition().y, 1.5f) << "the boss stands on the ground again";
    EXPECT_GE(RunUntil(c, kFollow, 0.5f), 0.0f) << "and starts over";
}

TEST_F(CBigBossControllerTest, FollowsUntilInReachOrForItsFullTime)
{
    struct Case {
        float startX;
        float follow;
    };
    // The boss's centre stands 6 above the player's, so stopping 15 off along x stays out of
    // reach (16.2); starting within reach ends the follow at once.
    const Case cases[] = {{300.0f, 2.5f}, {40.0f, 2.5f}, {12.0f, 0.0f}, {-12.0f, 0.0f}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.startX);
        Game::CCharacter* boss = MakeBoss(CVector3D(test.startX, 10.0f, 0.0f));
        ASSERT_NE(nullptr, boss);
        const CBigBossController& c = *BossOf(*boss);
        ASSERT_GE(RunUntil(c, kFollow), 0.0f);
        EXPECT_NEAR(test.follow, RunUntil(c, kSmash), kSlack);
        // Each case starts with its own boss alone in the world.
        Factory().DestroyEntity(boss);
    }
}

// Whether the boss runs up from either side or starts beside the player facing away, each of its
// three smashes lands across a still player; the first hurts him (the guard after a hit shields
// him from the other two).
TEST_F(CBigBossControllerTest, SmashesLandOnTheSideOfAStillPlayerAndHurtHim)
{
    // The fixture makes the player invulnerable; this test needs the damage to show.
    m_Player->m_Invulnerable = false;
    const CVector3D spot = m_Player->GetPosition();
    for (const float startX : {80.0f, -80.0f, 12.0f, -12.0f}) {
        SCOPED_TRACE(startX);
        // Position and health are reset each case, since the previous boss may have pushed and
        // hurt the player.
        m_Player->SetPosition(spot);
        m_Player->m_Health = m_Player->m_MaxHealth;
        Game::CCharacter* boss = MakeBoss(CVector3D(startX, 10.0f, 0.0f));
        ASSERT_NE(nullptr, boss);
        const CBigBossController& c = *BossOf(*boss);
        ASSERT_GE(RunUntil(c, kSmash), 0.0f);

        int smashes = 0;
        // m_Clock runs on over all cases, so 100 s bounds the whole test, not one case.
        while (c.GetStateName(1) == kSmash && m_Clock < 100.0f) {
            // Only spawns added by the coming step are checked.
            const size_t before = m_Spawned.size();
            Step();
            for (size_t i = before; i < m_Spawned.size(); ++i) {
                if (m_Spawned[i].first != "BossSmash")
                    continue;
                ++smashes;
                // The newest attack record is taken as the smash just spawned; its name is
                // asserted to make sure.
                const Game::AttackRecord* smash = Attacks().back();
                ASSERT_EQ("BossSmash", smash->m_Name);
                // The creation box is in the body's own space; the world matrix puts it where the
                // smash is.
                CAABB box = smash->m_pBody->GetCreationBox();
                box.Transform(smash->m_pBody->GetWorldMatrix());
                CAABB player;
                m_Player->GetBoundingBox(player);
                EXPECT_TRUE(box.Intersects(player)) << "smash " << smashes << " misses the player";
                // A positive product means the smash and the player lie on the same side of the
                // boss along x.
                const float side = m_Player->GetPosition().x - boss->GetPosition().x;
                EXPECT_GT((smash->m_pBody->GetPosition().x - boss->GetPosition().x) * side, 0.0f)
                    << "smash " << smashes << " lands on the far side";
            }
        }
        EXPECT_EQ(3, smashes);
        EXPECT_LT(m_Player->m_Health, m_Player->m_MaxHealth);
        Factory().DestroyEntity(boss);
        // The player's stun and guard wear off before the next boss.
        for (int i = 0; i < int(3.0f / kDt); ++i)
            Step();
    }
}

TEST_F(CBigBossControllerTest, ABossThatDiesInTheAirFallsAndDropsItsMark)
{
    for (const char* state : {kHighJump, kDetect, kJumpSmash}) {
        SCOPED_TRACE(state);
        Game::CCharacter* boss = MakeBoss(CVector3D(60.0f, 10.0f, 0.0f));
        ASSERT_NE(nullptr, boss);
        CBigBossController& c = *BossOf(*boss);
        ASSERT_GE(RunUntil(c, kFind), 0.0f);
        // Forces the high jump at once instead of waiting through the follow and smashes.
        c.ChangeState(kHighJump);
        ASSERT_GE(RunUntil(c, state), 0.0f);
        // One more frame so the weightless body is observed after entering the state.
        Step();
        ExpectGravity(CVector3D(), *boss, "weightless in the air");
        const float height = boss->GetPosition().y;

        // Zero health must bring the dying state within half a second, from any of the airborne
        // states.
        boss->m_Health = 0;
        ASSERT_GE(RunUntil(c, kDying, 0.5f), 0.0f);
        EXPECT_EQ("deathstate", c.GetStateName(0));
        EXPECT_EQ(Game::LIFE_DYING, boss->m_LifeState);
        ExpectGravity(WorldGravity(), *boss, "weight back on dying");
        EXPECT_FALSE(c.GetCompanion(CBigBossController::TARGET_MARKING)->IsVisible());
        // Run does not move m_Clock; two seconds let the boss fall back below 12, near its ground
        // height of 10.
        Run(2.0f);
        EXPECT_LT(boss->GetPosition().y, 12.0f) << "back on the ground from " << height;
        Factory().DestroyEntity(boss);
    }
}

TEST_F(CBigBossControllerTest, ComesApartPieceByPieceAndCompletesTheLevel)
{
    Game::CCharacter* boss = MakeBoss(CVector3D(60.0f, 10.0f, 0.0f));
    ASSERT_NE(nullptr, boss);
    const CBigBossController& c = *BossOf(*boss);
    // The cube animation controller holds the shatter counts and debris states checked below.
    const auto* cubes = dynamic_cast<const Game::CVeskCubeAnimationController*>(boss->GetAnimationController());
    ASSERT_NE(nullptr, cubes);
    const std::vector<std::string> pieces = boss->GetSubmeshNames();
    // At least two pieces: the first stays until the end and at least one other shatters.
    ASSERT_GE(pieces.size(), 2u);
    ASSERT_GE(RunUntil(c, kFollow), 0.0f);
    ASSERT_EQ(Game::PHASE_LEVEL_START, Game::CGameMaster::GetInstance().GetPhase());

    boss->m_Health = 0;
    ASSERT_GE(RunUntil(c, kDying, 0.5f), 0.0f);
    const float start = m_Clock;
    std::vector<float> shatters;
    // Each drop in the unshattered count while still dying is one shatter, recorded with its time
    // since dying began.
    int whole = cubes->GetUnshatteredCount();
    while (c.GetStateName(1) != kDead && m_Clock - start < 10.0f) {
        Step();
        if (c.GetStateName(1) == kDying && cubes->GetUnshatteredCount() < whole) {
            shatters.push_back(m_Clock - start);
            whole = cubes->GetUnshatteredCount();
            EXPECT_EQ(Game::LIFE_DYING, boss->m_LifeState);
            const Game::CubeDebrisState* first = cubes->FindDebrisState(pieces[0]);
            EXPECT_TRUE(!first || !first->active) << "the first piece stays for the end";
        }
    }
    ASSERT_EQ(pieces.size() - 1, shatters.size());
    for (size_t i = 0; i < shatters.size(); ++i)
        EXPECT_NEAR(1.0f + 0.6f * float(i), shatters[i], kSlack) << "piece " << i + 1;
    for (size_t i = 1; i < pieces.size(); ++i) {
        const Game::CubeDebrisState* piece = cubes->FindDebrisState(pieces[i]);
        EXPECT_TRUE(piece && piece->active) << pieces[i];
    }
    // One crate_destroy sound for each shattered piece.
    EXPECT_EQ(static_cast<int>(pieces.size() - 1), Plays("crate_destroy"));

    ASSERT_EQ(kDead, c.GetStateName(1));
    EXPECT_NEAR(1.0f + 0.6f * float(pieces.size() - 1), m_Clock - start, 2.0f * kSlack);
    EXPECT_EQ(Game::LIFE_DEAD, boss->m_LifeState);
    EXPECT_EQ(0, cubes->GetUnshatteredCount()) << "the rest bursts as the dying ends";
    EXPECT_FALSE(c.m_Enabled);
    EXPECT_EQ(Game::PHASE_LEVEL_COMPLETE, Game::CGameMaster::GetInstance().GetPhase());
}

TEST_F(CBigBossControllerTest, ShowsItsHealthBarWhileItLives)
{
    Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
    renderer.SetBackBufferSize(1280, 720, true);
    ASSERT_TRUE(renderer.ResetDevice());
    Game::CGuiManager& gui = Game::CGuiManager::GetInstance();
    std::vector<std::unique_ptr<Vesk::CDisplayObject2D>> bar;
    for (const char* name : {"BossHealthBarFrame", "BossHealthBarCurrent", "BossHealthBarBacking"}) {
        bar.push_back(std::make_unique<Vesk::CDisplayObject2D>(name));
        bar.back()->SetPosition(0.5f, 0.16f);
        bar.back()->SetScale(1.0f, 1.0f);
        bar.back()->SetVisible(true);
        gui.AddElement(bar.back().get(), 3, Game::CGuiManager::KindDisplay);
    }
    // bar[1] is the part that scales with health; the frame and backing are only checked for
    // visibility.
    Vesk::CDisplayObject2D& current = *bar[1];

    Game::CCharacter* boss = MakeBoss(CVector3D(60.0f, 10.0f, 0.0f));
    ASSERT_NE(nullptr, boss);
    const CBigBossController& c = *BossOf(*boss);
    for (const auto& element : bar)
        EXPECT_FALSE(element->IsVisible()) << "hidden until the fight starts";
    ASSERT_GE(RunUntil(c, kFind), 0.0f);
    for (const auto& element : bar)
        EXPECT_TRUE(element->IsVisible());

    // The bar is anchored at its left end: its centre moves by the lost share of half its width.
    const float halfWidth = current.GetDrawnWidth(0.75f) * 0.5f;
    struct Case {
        int health;
        int maximum;
        float fraction;
    };
    // Health above the maximum gives a full bar, a zero maximum an empty one. For 150 of 600,
    // scale x is 0.75 × 0.25 = 0.1875 and the centre is at 0.5 − 0.75 × halfWidth.
    const Case cases[] = {{600, 600, 1.0f}, {150, 600, 0.25f}, {900, 600, 1.0f}, {10, 0, 0.0f}, {0, 600, 0.0f}};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.health) + " of " + std::to_string(test.maximum));
        boss->m_Health = test.health;
        boss->m_MaxHealth = test.maximum;
        Step();
        EXPECT_NEAR(0.75f * test.fraction, current.GetScale().x, 1e-5f);
        EXPECT_FLOAT_EQ(1.0f, current.GetScale().y);
        EXPECT_NEAR(test.fraction * halfWidth + 0.5f - halfWidth, current.GetPosition().x, 1e-5f);
        EXPECT_NEAR(0.16f, current.GetPosition().y, 1e-5f);
    }

    // The last case left health at 0, so the boss is dying within half a second.
    ASSERT_GE(RunUntil(c, kDying, 0.5f), 0.0f);
    for (const auto& element : bar)
        EXPECT_FALSE(element->IsVisible()) << "gone with the boss";
    // The elements are owned by the unique_ptrs that end with the test, so they are taken off the
    // GUI manager first.
    for (const auto& element : bar)
        gui.RemoveElement(element.get(), 3, Game::CGuiManager::KindDisplay);
}

TEST_F(CBigBossControllerTest, CompanionsArePlainEntitiesOfEachBossAndGoWithIt)
{
    // Two bosses with names of their own, to show their companions are distinct.
    Game::CCharacter* first = MakeBoss(CVector3D(60.0f, 10.0f, 0.0f), "boss1");
    Game::CCharacter* second = MakeBoss(CVector3D(-60.0f, 10.0f, 0.0f), "boss2");
    ASSERT_TRUE(first && second);
    // Handles are kept so that each companion can be checked after its boss is destroyed.
    std::vector<Game::EntityHandle> companions[2];
    for (int b = 0; b < 2; ++b) {
        const CBigBossController& c = *BossOf(b == 0 ? *first : *second);
        for (int i = 0; i < CBigBossController::COMPANION_COUNT; ++i) {
            const Game::CEntity* companion = c.GetCompanion(static_cast<CBigBossController::Companion>(i));
            ASSERT_NE(nullptr, companion);
            EXPECT_EQ(Game::GENERIC_ENT, companion->GetType());
            EXPECT_EQ(nullptr, dynamic_cast<const Game::CCharacter*>(companion));
            EXPECT_TRUE(companion->IsTransient()) << "never saved with the level";
            EXPECT_FALSE(companion->IsVisible());
            companions[b].emplace_back(companion);
        }
    }
    for (const Game::EntityHandle& mine : companions[0])
        for (const Game::EntityHandle& theirs : companions[1])
            EXPECT_NE(mine, theirs) << "each boss has its own";
    // Three characters of this type, the two bosses and one more, while the companions are
    // GENERIC_ENT and do not count; two enemies remain.
    EXPECT_EQ(3u, Factory().FindByType(Game::GENERIC_CHARACTER).size());
    EXPECT_EQ(2, Game::CGameMaster::GetInstance().GetRemainingEnemyCount());

    // The tired sign floats over the stunned boss only.
    Step();
    // A stun of 1 s; Run(1.1f) below goes past its end.
    first->m_StunTimer = 1.0f;
    Step();
    const Game::CEntity* sign = BossOf(*first)->GetCompanion(CBigBossController::TIRED_SIGN);
    EXPECT_TRUE(sign->IsVisible());
    // The sign floats 20 above the stunned boss.
    EXPECT_NEAR(first->GetPosition().y + 20.0f, sign->GetPosition().y, 0.5f);
    EXPECT_FALSE(BossOf(*second)->GetCompanion(CBigBossController::TIRED_SIGN)->IsVisible());
    Run(1.1f);
    EXPECT_FALSE(sign->IsVisible()) << "gone once the stun is over";

    // Destroying one boss makes every handle to its companions null and leaves the other boss's
    // intact.
    Factory().DestroyEntity(first);
    for (const Game::EntityHandle& companion : companions[0])
        EXPECT_EQ(nullptr, companion.Get());
    for (const Game::EntityHandle& companion : companions[1])
        EXPECT_NE(nullptr, companion.Get());
    Run(0.5f);
    Factory().DestroyEntity(second);
    for (const Game::EntityHandle& companion : companions[1])
        EXPECT_EQ(nullptr, companion.Get());
}

TEST_F(CBigBossControllerTest, MissingAttackDataStillEndsEachStep)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> edits;
        size_t smashes;
    };
    // One case sets the jump smash's persist to 0; the other renames the tags so neither boss
    // attack is defined.
    const Case cases[] = {
        {"a jump smash that lasts no time", {{"<persist val=\"0.6\"/>", "<persist val=\"0\"/>"}}, 3},
        {"no boss attacks at all",
         {{"<BossSmash>", "<Other1>"},
          {"</BossSmash>", "</Other1>"},
          {"<TreantJumpSmash>", "<Other2>"},
          {"</TreantJumpSmash>", "</Other2>"}},
         0},
    };
    const std::string original = testsupport::ReadFile(testsupport::SourceDir() + "/bin/assets/attacks.xml");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::string attacks = original;
        // Edits are searched from the first <BossSmash> on, so they change the boss's entries and
        // no earlier text that matches.
        const size_t bossAttacks = attacks.find("<BossSmash>");
        for (const auto& [from, to] : test.edits) {
            const size_t at = attacks.find(from, bossAttacks);
            ASSERT_NE(std::string::npos, at) << from;
            attacks.replace(at, from.size(), to);
        }
        // The attack pool is global; the edited file replaces its definitions for the boss made
        // next.
        testsupport::WriteFile(m_Dir.File("attacks.xml"), attacks);
        ASSERT_TRUE(Game::CAttackPool::GetInstance().LoadDefinitions(m_Dir.File("attacks.xml")));

        Game::CCharacter* boss = MakeBoss(CVector3D(60.0f, 10.0f, 0.0f));
        ASSERT_NE(nullptr, boss);
        const CBigBossController& c = *BossOf(*boss);
        ASSERT_GE(RunUntil(c, kSmash), 0.0f);
        const float smashStart = m_Clock;
        // The smash step keeps its 2.25 s even with no smash defined.
        EXPECT_NEAR(3 * 0.75f, RunUntil(c, kHighJump), kSmashSlack);
        EXPECT_EQ(test.smashes, SpawnTimes("BossSmash", smashStart).size());
        // The marker shows only when at least one smash spawned.
        EXPECT_EQ(test.smashes > 0, c.GetCompanion(CBigBossController::SMASH_MARKER)->IsVisible());

        ASSERT_GE(RunUntil(c, kJumpSmash), 0.0f);
        // With nothing to last for, the landing must come within kSlack of entering the jump
        // smash.
        const float fall = RunUntil(c, kRest, 1.0f);
        EXPECT_GE(fall, 0.0f) << "lands";
        EXPECT_LE(fall, kSlack) << "at once";
        ExpectGravity(WorldGravity(), *boss, "weight back after landing");
        EXPECT_FALSE(boss->m_Charging);
        EXPECT_GE(RunUntil(c, kFind), 0.0f);
        Factory().DestroyEntity(boss);
    }
}

TEST_F(CBigBossControllerTest, WithoutPlayerOrHudItComesDownWhereItLeapt)
{
    // No health bar element exists in this test, so the boss runs without a HUD.
    ASSERT_EQ(nullptr, Game::CGuiManager::GetInstance().FindElement(0, "BossHealthBarCurrent"));
    Factory().DestroyEntity(m_Player);
    m_Player = nullptr;
    Game::CCharacter* boss = MakeBoss(CVector3D(60.0f, 10.0f, 0.0f));
    ASSERT_NE(nullptr, boss);
    CBigBossController& c = *BossOf(*boss);

    Run(1.0f);
    // With no player, the boss stays in the find state for a whole second.
    EXPECT_EQ(kFind, c.GetStateName(1)) << "nobody to follow";

    c.ChangeState(kHighJump);
    ASSERT_GE(RunUntil(c, kHighJump, 0.5f), 0.0f);
    const CVector3D takeOff = boss->GetPosition();
    ASSERT_GE(RunUntil(c, kRest), 0.0f);
    // With no player to mark, the landing is where it took off.
    EXPECT_NEAR(takeOff.x, c.GetLandingPosition().x, 1e-3f);
    EXPECT_NEAR(takeOff.z, c.GetLandingPosition().z, 1e-3f);
    ASSERT_GE(RunUntil(c, kFind), 0.0f);
    // After the landing it goes back to looking and stays there.
    Run(0.5f);
    EXPECT_EQ(kFind, c.GetStateName(1));
}

TEST_F(CBigBossControllerTest, GoesToTheArenaCentreOnRequestWhileACameraIsCurrent)
{
    Vesk::CCameraManager& cameras = Vesk::CCameraManager::GetInstance();
    // Cameras are shut down first so the boss has no current camera.
    cameras.Shutdown();
    Game::CCharacter* boss = MakeBoss(CVector3D(740.0f, 80.0f, 48.0f));
    ASSERT_NE(nullptr, boss);
    CBigBossController& c = *BossOf(*boss);
    ASSERT_GE(RunUntil(c, kFind), 0.0f);
    c.ChangeState("alive_gocenter");
    ASSERT_GE(RunUntil(c, "alive_gocenter", 0.5f), 0.0f);
    // An unknown state name; the check further down shows the boss is still in alive_gocenter
    // after it.
    c.ChangeState("no_such_state");
    Run(0.2f);
    EXPECT_FALSE(c.IsAtCentre()) << "no camera, no move";
    // 740 is where the boss was made, so it has not moved.
    EXPECT_NEAR(740.0f, boss->GetPosition().x, 0.5f);

    ASSERT_TRUE(cameras.Init());
    Run(0.5f);
    EXPECT_EQ("alive_gocenter", c.GetStateName(1)) << "it stays until sent on";
    EXPECT_TRUE(c.IsAtCentre());
    // Once a camera is up, the centre is reached within half a second: x 755, with z kept at 48.
    EXPECT_NEAR(755.0f, boss->GetPosition().x, 1.0f);
    EXPECT_NEAR(48.0f, boss->GetPosition().z, 1.0f);
    // Cameras are shut down again, as at the start of the test.
    cameras.Shutdown();
}

} // namespace
