// The player's actions driven by key presses at a fixed step: the sword combo, dodges, the charged
// specials, death with its tombstone, and revival.
#include "PlayerTestSupport.h"

#include "game/fx/CSprite3D.h"
#include "game/voxel/CVeskCubeAnimationController.h"

#include <gtest/gtest.h>

namespace playertest {
namespace {

using Strings = std::vector<std::string>;

// Adds one helper to the player fixture for holding the special key. Every test here drives input
// through the fixture's key and frame calls and compares the attack names that those calls return.
class CPlayerActionsTest : public PlayerFixture {
protected:
    // Holds the special for the given time, the special's first frame included.
    Strings HoldSpecial(float seconds)
    {
        // The key goes down before Run, so the frame of the press falls inside the held time and
        // its attacks are in the returned list. The key is left down, and callers must release it
        // with Up.
        Down(KEY_SPECIAL);
        return Run(seconds);
    }
};

TEST_F(CPlayerActionsTest, PressesInsideTheWindowRunTheComboThenItStartsOver)
{
    SettleIn();
    Strings swings;
    for (int press = 0; press < 5; ++press) {
        RunUntilFree();
        for (const std::string& name : Tap(KEY_ATTACK))
            swings.push_back(name);
    }
    // The combo restarts after the second swing once and reaches the third swing only on the fifth
    // press. Meanwhile the history counts all five presses.
    EXPECT_EQ((Strings{"FirstSwing", "SecondSwing", "FirstSwing", "SecondSwing", "ThirdSwing"}), swings);
    EXPECT_EQ(5u, m_Controller->GetComboHistory().size());
    EXPECT_TRUE(Tap(KEY_ATTACK).empty()) << "the last swing holds the player";

    // With no press for 0.6 s, the combo history empties and the next press starts again at
    // FirstSwing.
    Run(0.6f);
    EXPECT_TRUE(m_Controller->GetComboHistory().empty()) << "the window ran out";
    RunUntilFree();
    EXPECT_EQ(Strings{"FirstSwing"}, Tap(KEY_ATTACK)) << "a new combo starts";
}

TEST_F(CPlayerActionsTest, AHeldAttackSwingsOnceAndAFurtherSwingNeedsANewPress)
{
    SettleIn();
    Down(KEY_ATTACK);
    // Holding the key for a whole second yields one swing, so a held key is not read as repeated
    // presses.
    EXPECT_EQ(Strings{"FirstSwing"}, Run(1.0f));
    Up(KEY_ATTACK);
    // One frame with the key up comes between the release and the next tap, so the tap starts from
    // a released key.
    Frame();
    EXPECT_EQ(Strings{"FirstSwing"}, Tap(KEY_ATTACK)) << "the window closed while the key was held";
}

TEST_F(CPlayerActionsTest, ADodgeClearsTheComboAndTheSpecialAfterItIsTheNeedle)
{
    SettleIn();
    Tap(KEY_ATTACK);
    RunUntilFree();
    // After one swing the history holds only the swing marker. The dodge then leaves only the
    // dodge marker rather than appending to it.
    ASSERT_EQ(std::vector<int>{Game::CPlayerController::kComboSwing}, m_Controller->GetComboHistory());

    Tap(KEY_DODGE);
    EXPECT_EQ(std::vector<int>{Game::CPlayerController::kComboDodge}, m_Controller->GetComboHistory());
    ASSERT_NE(nullptr, m_Player->GetMoveQueue().GetFront());
    EXPECT_EQ("dodge", m_Player->GetMoveQueue().GetFront()->GetName());
    RunUntilFree();
    // A special pressed right after the dodge fires the needle. After a further wait of 0.7 s,
    // longer than the 0.6 s that emptied the history in the combo test, the same key fires the
    // small energy ball instead.
    EXPECT_EQ(Strings{"NeedleAttack"}, Tap(KEY_SPECIAL));
    RunUntilFree();
    Run(0.7f);
    EXPECT_EQ(Strings{"SmallEnergyBall"}, Tap(KEY_SPECIAL)) << "without a dodge before it";
}

// One row of the charge table: the collected skills, how long the special is held, the charge
// level expected at the end of the hold, the attacks fired on release, and the charging sound last
// named.
struct ChargeCase {
    int skills;
    float hold;
    int level;
    Strings released; // attacks of the release
    const char* lastSound;
};

class ChargeTable : public CPlayerActionsTest, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(ChargeTable, TheChargeRisesWithTheHoldUpToTheCollectedSkills)
{
    const ChargeCase& c = GetParam();
    SettleIn();
    m_Controller->SetCollectedSkills(c.skills);
    // The press itself fires the small ball whatever the hold. The charge level and sound are read
    // only once the hold is over.
    EXPECT_EQ(Strings{"SmallEnergyBall"}, HoldSpecial(c.hold)) << "the press fires at once";
    EXPECT_EQ(c.level, m_Controller->GetChargeLevel());
    EXPECT_EQ(c.lastSound, m_Controller->GetChargingSoundName());
    // Each level reached plays its charge_achieve sound exactly once, and levels above the one
    // reached play none.
    for (int level = 1; level <= 3; ++level)
        EXPECT_EQ(level <= c.level ? 1 : 0, Plays("charge_achieve" + std::to_string(level))) << level;

    Up(KEY_SPECIAL);
    // Releasing the key fires the row's attacks and resets both the level and the sound name.
    EXPECT_EQ(c.released, Run(0.1f));
    EXPECT_EQ(0, m_Controller->GetChargeLevel());
    EXPECT_EQ("", m_Controller->GetChargingSoundName());
}

// The level is capped by the collected skills. With 3 skills, a 2.5 s hold reaches level 2 and
// still names charging_3. With 2 skills, the same hold hits the cap and names charging_full. With
// 1 skill, 1.0 s falls short of level 1 but 1.5 s reaches it. With no skills nothing charges, and
// the release fires nothing.
INSTANTIATE_TEST_SUITE_P(Levels, ChargeTable,
                         ::testing::Values(ChargeCase{0, 2.0f, 0, {}, ""}, ChargeCase{1, 1.0f, 0, {}, "charging_1"},
                                           ChargeCase{1, 1.5f, 1, {"MediumEnergyBall"}, "charging_full"},
                                           ChargeCase{2, 2.5f, 2, {"MediumEnergyBall2"}, "charging_full"},
                                           ChargeCase{3, 2.5f, 2, {"MediumEnergyBall2"}, "charging_3"},
                                           ChargeCase{3, 3.5f, 3, {"LargeEnergyBall"}, "charging_full"}));

TEST_F(CPlayerActionsTest, AChargedReleaseDuringTheDodgeFiresTheDrillOnceTheDodgeEnds)
{
    SettleIn();
    m_Controller->SetCollectedSkills(2);
    // Holding for 2.4 s with two skills reaches level 2, matching the table's 2.5 s row for two
    // skills.
    HoldSpecial(2.4f);
    ASSERT_EQ(2, m_Controller->GetChargeLevel());
    Tap(KEY_DODGE);
    ASSERT_FALSE(m_Player->GetMoveQueue().IsEmpty());
    Up(KEY_SPECIAL);
    Frame();
    EXPECT_TRUE(m_Controller->IsChargingDuringDodge()) << "the release is kept";

    Strings fired;
    // Up to 60 frames are allowed for the dodge to end. The loop stops at the first frame that
    // fires anything.
    for (int i = 0; i < 60 && fired.empty(); ++i)
        fired = Frame();
    EXPECT_EQ((Strings{"DrillBackBlast", "DrillAttack"}), fired);
    EXPECT_FALSE(m_Controller->IsChargingDuringDodge());
    ASSERT_NE(nullptr, m_Player->GetMoveQueue().GetFront());
    EXPECT_EQ("chargeDrill", m_Player->GetMoveQueue().GetFront()->GetName());
}

TEST_F(CPlayerActionsTest, ASpecialReleasedWhileAMoveRunsDoesNotLockTheNextPress)
{
    SettleIn();
    Tap(KEY_DODGE);
    RunUntilFree();
    // The needle's drill is still running when the key comes up.
    Down(KEY_SPECIAL);
    // The needle's move is still queued when the key comes up. The test checks that this release
    // does not block the next special press after the wait.
    ASSERT_EQ(Strings{"NeedleAttack"}, Frame());
    Up(KEY_SPECIAL);
    Frame();
    ASSERT_FALSE(m_Player->GetMoveQueue().IsEmpty());
    RunUntilFree();
    Run(0.7f);
    EXPECT_EQ(Strings{"SmallEnergyBall"}, Tap(KEY_SPECIAL));
}

TEST_F(CPlayerActionsTest, DeathLeavesATombstoneAndAPressRevives)
{
    SettleIn();
    m_Controller->SetCollectedSkills(3);
    // Damage equal to the maximum health kills the player. Within 0.05 s the controller counts the
    // death, drops each collected skill as a fireskill entity, and queues the death move.
    m_Player->TakeDamage(m_Player->m_MaxHealth);
    Run(0.05f);
    EXPECT_TRUE(m_Controller->IsDead());
    EXPECT_EQ(1, m_Controller->GetDeathCount());
    EXPECT_EQ(0, m_Controller->GetCollectedSkills());
    EXPECT_EQ(3u, CountEntities("fireskill")) << "every skill flies out";
    ASSERT_NE(nullptr, m_Player->GetMoveQueue().GetFront());
    EXPECT_EQ("death", m_Player->GetMoveQueue().GetFront()->GetName());

    Game::CSprite3D* tombstone = m_Controller->GetTombstone();
    ASSERT_NE(nullptr, tombstone);
    // At 0.7 s into the 0.75 s death move the queue is not yet empty. After 0.1 s more, the
    // tombstone's animation reads CREATED.
    Run(0.7f);
    EXPECT_FALSE(m_Player->GetMoveQueue().IsEmpty()) << "the death move lasts 0.75 s";
    Run(0.1f);
    ASSERT_NE(nullptr, tombstone->m_pAnimationController);
    EXPECT_EQ("CREATED", tombstone->m_pAnimationController->GetCurrentAnimationName());

    EXPECT_TRUE(Tap(KEY_ATTACK).empty()) << "the actions stay locked a moment after the fall";
    // After another second the lock has passed, so an attack press revives instead of swinging. It
    // restores full health and the alive state and starts the spawn with a revive timer over one
    // second.
    Run(1.0f);
    EXPECT_EQ(Strings{"PlayerRevive"}, Tap(KEY_ATTACK));
    EXPECT_FALSE(m_Controller->IsDead());
    EXPECT_EQ(m_Player->m_MaxHealth, m_Player->m_Health);
    EXPECT_EQ(Game::LIFE_ALIVE, m_Player->m_LifeState);
    EXPECT_EQ("alive", m_Player->GetLifeMachineState());
    EXPECT_TRUE(m_Player->m_Spawning);
    EXPECT_GT(m_Controller->GetReviveTimer(), 1.0f);

    // A second death plays out like the first.
    Run(2.5f);
    // A second death 2.5 s later raises the count to 2 and queues the death move again.
    m_Player->TakeDamage(m_Player->m_MaxHealth);
    Run(0.1f);
    EXPECT_TRUE(m_Controller->IsDead());
    EXPECT_EQ(2, m_Controller->GetDeathCount());
    ASSERT_NE(nullptr, m_Player->GetMoveQueue().GetFront());
    EXPECT_EQ("death", m_Player->GetMoveQueue().GetFront()->GetName());
}

// A fall off the level ends below the kill plane; reviving there would kill the player again in the
// same frame, for ever.
TEST_F(CPlayerActionsTest, APlayerWhoFellOffTheLevelRevivesWhereItLastStood)
{
    SettleIn();
    const CVector3D stood = m_Player->GetPosition();
    // The player is placed 40 units across and 50 below the kill plane, and dies within 0.05 s.
    m_Player->SetPosition(CVector3D(stood.x + 40.0f, Game::CCharacter::kKillPlaneY - 50.0f, stood.z));
    Run(0.05f);
    ASSERT_TRUE(m_Controller->IsDead());
    Run(2.0f);
    EXPECT_EQ(Strings{"PlayerRevive"}, Tap(KEY_ATTACK));
    Run(1.0f);
    EXPECT_FALSE(m_Controller->IsDead());
    EXPECT_EQ(1, m_Controller->GetDeathCount());
    EXPECT_EQ(m_Player->m_MaxHealth, m_Player->m_Health);
    // The player is back near the x and z where it stood and above the kill plane, and the death
    // count stays at 1, so it was not killed again on revival.
    EXPECT_NEAR(stood.x, m_Player->GetPosition().x, 1.0f);
    EXPECT_NEAR(stood.z, m_Player->GetPosition().z, 1.0f);
    EXPECT_GT(m_Player->GetPosition().y, Game::CCharacter::kKillPlaneY);
}

TEST_F(CPlayerActionsTest, APressInTheGraceTimeSpawnsThePlayerWithTheRevive)
{
    // One frame in is still within the opening grace time, so a dodge press revives rather than
    // dodging and sets the next animation state to SPAWN.
    Frame();
    EXPECT_EQ(Strings{"PlayerRevive"}, Tap(KEY_DODGE));
    EXPECT_EQ(Game::CPlayerController::SPAWN, m_Controller->GetNextAnimState());
}

// One revive per revive time: the player who keeps tapping, or holds the key, through the time
// of the opening or of a revive after a death revives once, and once the time is over the next
// tap swings the sword.
TEST_F(CPlayerActionsTest, PressesDuringAReviveDoNotReviveAgain)
{
    struct Case {
        const char* name;
        bool afterDeath;
        bool held;
    };
    const Case cases[] = {
        {"tapped through the opening", false, false},
        {"tapped through a revive", true, false},
        {"held through a revive", true, true},
    };
    const float reviveTime = Game::CPlayerController::kReviveGrace;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        if (test.afterDeath) {
            RunUntilFree();
            m_Player->TakeDamage(m_Player->m_MaxHealth);
            // The death move and the lock after the fall.
            Run(2.0f);
            ASSERT_TRUE(m_Controller->IsDead());
        }
        // Taps one frame long every 6 frames (10 a second); a held key stays down through the
        // revive time first.
        const int heldUntil = test.held ? int(reviveTime / kDt) : -1;
        auto keyDown = [&](int frame) { return frame <= heldUntil || frame % 6 == 0; };
        int revives = 0;
        float swungAt = -1.0f;
        // The run covers the revive time plus 0.5 s and stops at the first FirstSwing.
        for (int frame = 0; frame < int((reviveTime + 0.5f) / kDt) && swungAt < 0.0f; ++frame) {
            // Down and Up are sent only on the edges of keyDown, so a held stretch is a single
            // press and each tap is down for exactly one frame.
            if (keyDown(frame) && (frame == 0 || !keyDown(frame - 1)))
                Down(KEY_ATTACK);
            else if (!keyDown(frame) && frame > 0 && keyDown(frame - 1))
                Up(KEY_ATTACK);
            for (const std::string& name : Frame()) {
                revives += name == "PlayerRevive";
                if (name == "FirstSwing")
                    swungAt = float(frame) * kDt;
            }
        }
        EXPECT_EQ(1, revives);
        EXPECT_FALSE(m_Controller->IsDead());
        // The first swing must come no earlier than one step before the end of the revive time and
        // no later than 0.2 s after it.
        EXPECT_GE(swungAt, reviveTime - kDt) << "a swing during the revive time";
        EXPECT_LE(swungAt, reviveTime + 0.2f) << "no swing soon after the revive time";
        // The key is released and the player left free, so the next case starts with the key up
        // and no move running.
        Up(KEY_ATTACK);
        RunUntilFree();
    }
}

TEST_F(CPlayerActionsTest, OneCoinOfTwoTouchingIsTakenAFrame)
{
    SettleIn();
    Game::EntitySetting setting =
        Game::CGamePrefabSettings::GetInstance().GetEntitySetting(Game::PICKUPITEM, "smallcoin");
    setting.m_StartPosition = m_Player->GetPosition();
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(nullptr, Make(Game::PICKUPITEM, "smallcoin", setting));
    // The points are read before any frame, so the two coins lying at the player's feet have not
    // yet been taken.
    const int before = Game::CGameMaster::GetInstance().GetPlayerStats(m_Player).m_Points;

    auto points = [this] { return Game::CGameMaster::GetInstance().GetPlayerStats(m_Player).m_Points; };
    // A coin is worth 10 points, raised by the combo multiplier.
    Frame();
    // The first frame's gain is one coin's value. The second frame adds the same again and the
    // third adds nothing, so two touching coins take two frames.
    const int coin = points() - before;
    EXPECT_GE(coin, 10);
    Frame();
    EXPECT_EQ(before + 2 * coin, points());
    Frame();
    EXPECT_EQ(before + 2 * coin, points());
}

} // namespace
} // namespace playertest
