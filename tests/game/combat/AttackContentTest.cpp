// The attack file under bin/assets: every attack the game spawns is there with every field given
// (so nothing carries over by accident), with a real box and timings that make sense for its use.
#include "../content/CodeNames.h"
#include "game/combat/AttackXml.h"
#include "game/combat/HitResolution.h"
#include "game/entities/CCharacter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const kFields[] = {"pos_offset_from_user",
                               "dimension",
                               "destroy_on_contact",
                               "damage",
                               "hits",
                               "delay",
                               "persist",
                               "selfstun",
                               "stun",
                               "knockback",
                               "knockup",
                               "movement",
                               "visual",
                               "sound"};

std::string AssetsDir() { return testsupport::SourceDir() + "/bin/assets"; }

constexpr float kFrame = 1.0f / 60.0f;

struct SwingLanding {
    std::string swing;
    float hit = 0.0f; // when the swing hurts the target
    float end = 0.0f; // when the swing's active time ends
};

// The five swings of the combo pressed each `late` seconds after the last one lets the player go,
// on an enemy standing in reach: a swing hurts it as soon as both the swing is active and the
// last hit's stun is over (a stunned enemy cannot be hurt).
std::vector<SwingLanding> LandCombo(const Game::AttackDefinitions& attacks, float late)
{
    std::vector<SwingLanding> landings;
    float press = 0.0f;
    float stunOver = 0.0f;
    for (const char* name : {"FirstSwing", "SecondSwing", "FirstSwing", "SecondSwing", "ThirdSwing"}) {
        const Game::AttackRecord& swing = attacks.at(name);
        const float hit = std::max(press + swing.m_Delay, stunOver);
        landings.push_back({name, hit, press + swing.m_Delay + swing.m_Persist});
        stunOver = hit + swing.m_Stun;
        press += swing.m_SelfStun + late;
    }
    return landings;
}

TEST(AttackContentTest, EveryAttackIsCompleteAndPlayable)
{
    Vesk::CXmlDocument document;
    ASSERT_TRUE(document.Load(AssetsDir() + "/attacks.xml"));
    for (Vesk::CXmlElement attack = document.GetRoot().FirstChildElement(); attack != nullptr; ++attack) {
        for (const char* field : kFields)
            EXPECT_TRUE(attack.FirstChildElement(field) != nullptr) << attack.GetName() << " lacks " << field;
    }

    Game::AttackDefinitions attacks;
    ASSERT_TRUE(Game::LoadAttackDefinitions(AssetsDir() + "/attacks.xml", attacks));
    for (const std::string& name : contentcheck::kCodeAttacks) {
        SCOPED_TRACE(name);
        ASSERT_EQ(1u, attacks.count(name));
        const Game::AttackRecord& attack = attacks.at(name);
        EXPECT_GT(attack.m_Dimension.x * attack.m_Dimension.y * attack.m_Dimension.z, 0.0f);
        EXPECT_GT(attack.m_Persist, 0.0f);
        EXPECT_GE(attack.m_Delay, 0.0f);
        if (attack.m_MovementType == Game::ATTACK_FLIES) {
            EXPECT_GT(attack.m_Speed, 0.0f);
            EXPECT_GT(attack.m_Direction.Length(), 0.5f);
        }
    }

    // The combo window (delay + persist) outlasts twice the swing's own lock: a steady press that
    // comes just before the player is free is lost, and the next one must still be in time.
    for (const char* swing : {"FirstSwing", "SecondSwing"}) {
        const Game::AttackRecord& attack = attacks.at(swing);
        EXPECT_GT(attack.m_Delay + attack.m_Persist, 2.0f * attack.m_SelfStun) << swing;
    }
    // The swings of the sword combo each hit a target once: the hit-stun outlasts the swing.
    for (const char* swing : {"FirstSwing", "SecondSwing", "ThirdSwing"}) {
        const Game::AttackRecord& attack = attacks.at(swing);
        EXPECT_EQ(1, attack.m_Hits) << swing;
        EXPECT_GT(attack.m_Stun, attack.m_Persist + kFrame) << swing;
    }
    // The whole combo lands on a standing enemy at every rhythm a player presses it at.
    for (int late = 0; late * kFrame <= 0.1f + kFrame / 2.0f; ++late) {
        SCOPED_TRACE(std::to_string(late) + " frames after the player is free");
        for (const SwingLanding& landing : LandCombo(attacks, float(late) * kFrame))
            EXPECT_LE(landing.hit, landing.end - kFrame) << landing.swing << " lands after its active time";
    }
    // The boss falls for the jump smash's persist time.
    EXPECT_GT(attacks.at("TreantJumpSmash").m_Persist, 0.0f);
    EXPECT_EQ("boar_headbutt", attacks.at("BoarHeadbutt").m_UseSound);
}

TEST(AttackContentTest, EveryHitKnocksItsTargetBackAShortWayWithinTheBound)
{
    Game::AttackDefinitions attacks;
    ASSERT_TRUE(Game::LoadAttackDefinitions(AssetsDir() + "/attacks.xml", attacks));
    ASSERT_FALSE(attacks.empty());
    for (const auto& [name, attack] : attacks) {
        // Against a target without resistance: the farthest a hit of it can throw anyone.
        const float distance = Game::CCharacter::KnockBackDistance(Game::HitResolution::KnockBackForce(attack), 0.0f);
        EXPECT_GE(distance, 0.0f) << name;
        EXPECT_LE(distance, Game::CCharacter::kMaxKnockBack) << name;
    }
}

} // namespace
