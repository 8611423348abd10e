// The fight stands under the level editor: level 1's first wave is held away from the player (as
// a wall or a fall would hold it, so that the wave manager's recall times them), then the editor
// is open for two minutes. No enemy moves or turns, nothing spawns, no wave starts and no enemy
// is brought in again; back in play, the recall counts on from the time it had when the editor
// opened, neither the editor's minutes nor afresh.
#include "EditorStateFixture.h"

#include "game/controllers/CEnemyController.h"
#include "game/entities/CCharacter.h"
#include "game/entities/CTriggerModifierTrigger.h"
#include "game/world/CStragglerRecall.h"
#include "game/world/CWaveManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class EditorHoldsFightTest : public editortest::EditorStateFixture {
protected:
    struct Pin {
        CVector3D at;
        int pinnedFrames = 0;
    };

    static Game::CWaveManager& Waves() { return Game::CWaveManager::GetInstance(); }

    // The live wave enemies: acting characters other than the player, by handle serial.
    static std::map<uint64_t, Game::CCharacter*> Enemies()
    {
        std::map<uint64_t, Game::CCharacter*> enemies;
        for (const auto& [name, entity] : Factory().GetLiveEntities()) {
            auto* character = dynamic_cast<Game::CCharacter*>(entity);
            if (character && name != "player" && !character->IsDormant() &&
                dynamic_cast<const Game::CEnemyController*>(character->GetController()))
                enemies[entity->GetSerial()] = character;
        }
        return enemies;
    }

    // One play frame with every enemy that has risen from its spawn held where it first stood.
    void PinnedFrame()
    {
        Frame();
        for (const auto& [serial, enemy] : Enemies()) {
            if (enemy->m_Spawning)
                continue;
            const auto pin = m_Pins.try_emplace(serial, Pin{enemy->GetPosition()}).first;
            enemy->SetPosition(pin->second.at);
            enemy->StopMoving();
            ++pin->second.pinnedFrames;
        }
    }

    static int RecallLines(const std::string& log)
    {
        int lines = 0;
        for (size_t at = log.find("comes in again"); at != std::string::npos; at = log.find("comes in again", at + 1))
            ++lines;
        return lines;
    }

    std::map<uint64_t, Pin> m_Pins;
};

// Every entity's place and facing, the wave reached, what is left of it, and the global
// trigger's state.
struct FightPicture {
    std::map<std::string, std::tuple<float, float, float, float, float, float>> entities;
    int wave = 0, remaining = 0, trigger = 0;

    static FightPicture Take()
    {
        FightPicture picture;
        for (const auto& [name, entity] : Game::CEntityFactory::GetInstance().GetLiveEntities()) {
            const CVector3D at = entity->GetPosition();
            const CVector3D facing = entity->GetDirection();
            picture.entities[name + "#" + std::to_string(entity->GetSerial())] = {at.x,     at.y,     at.z,
                                                                                  facing.x, facing.y, facing.z};
        }
        const Game::CWaveManager& waves = Game::CWaveManager::GetInstance();
        picture.wave = waves.GetWaveNumber();
        picture.remaining = waves.GetRemainingEnemies();
        picture.trigger = waves.GetGlobalTrigger() ? waves.GetGlobalTrigger()->GetState() : -1;
        return picture;
    }
};

TEST_F(EditorHoldsFightTest, TwoMinutesOfEditorOverWaveEnemiesFarFromThePlayerMoveNothingAndCountNoTime)
{
    GameManager().SetDrawing(false);
    Play(1);
    const Game::CEntity* player = Factory().GetEntityByName("player");
    ASSERT_NE(player, nullptr);
    const int firstWave = static_cast<int>(Waves().GetWaveEnemyTotals().at(0));

    // The first wave risen and held away; the last one up held for twelve seconds.
    constexpr int kHeldBefore = 12 * 60;
    int frames = 0;
    const auto lastPinned = [this] {
        int least = 1 << 30;
        for (const auto& entry : m_Pins)
            least = std::min(least, entry.second.pinnedFrames);
        return least;
    };
    testing::internal::CaptureStderr();
    while ((static_cast<int>(m_Pins.size()) < firstWave || lastPinned() < kHeldBefore) && frames < 60 * 60) {
        PinnedFrame();
        ++frames;
    }
    ASSERT_EQ(0, RecallLines(testing::internal::GetCapturedStderr()));
    ASSERT_EQ(firstWave, static_cast<int>(m_Pins.size()));
    ASSERT_EQ(firstWave, static_cast<int>(Enemies().size()));
    int mostPinned = 0;
    for (const auto& [serial, enemy] : Enemies()) {
        const auto* controller = dynamic_cast<const Game::CEnemyController*>(enemy->GetController());
        ASSERT_GT((enemy->GetPosition() - player->GetPosition()).Length(),
                  controller->GetAttackRange() + Game::CStragglerRecall::kCrowdMargin)
            << enemy->GetName() << " is held out of the fight";
        mostPinned = std::max(mostPinned, m_Pins[serial].pinnedFrames);
    }
    const float heldMost = static_cast<float>(mostPinned) * kFrame;
    const float heldLeast = static_cast<float>(lastPinned()) * kFrame;
    ASSERT_LT(heldMost, Game::CStragglerRecall::kRecallTime - 5.0f);

    OpenEditor();
    // The frame that opened it was one of play: an entity's place follows its body's step at its
    // next update.
    Frame();
    const FightPicture opened = FightPicture::Take();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 120 * 60; ++i)
        Frame();
    EXPECT_EQ(0, RecallLines(testing::internal::GetCapturedStderr())) << "an enemy was brought in under the editor";
    const FightPicture held = FightPicture::Take();
    EXPECT_EQ(opened.entities.size(), held.entities.size()) << "nothing spawned or went";
    for (const auto& [name, state] : opened.entities) {
        const auto found = held.entities.find(name);
        ASSERT_NE(held.entities.end(), found) << name;
        EXPECT_EQ(state, found->second) << name << " moved or turned under the editor";
    }
    EXPECT_EQ(opened.wave, held.wave);
    EXPECT_EQ(opened.remaining, held.remaining);
    EXPECT_EQ(opened.trigger, held.trigger);

    // Back in play, held away as before: the recall comes once each enemy's time away before the
    // editor and after it make up the recall time, for all of them, and not sooner.
    Editor().Resume();
    testing::internal::CaptureStderr();
    float since = 0.0f;
    for (; since < Game::CStragglerRecall::kRecallTime - heldMost - 1.0f; since += kFrame)
        PinnedFrame();
    EXPECT_EQ(0, RecallLines(testing::internal::GetCapturedStderr()))
        << "the recall counted the editor's minutes: it came within " << since << " s of play";
    testing::internal::CaptureStderr();
    for (; since < Game::CStragglerRecall::kRecallTime - heldLeast + 1.0f; since += kFrame)
        PinnedFrame();
    EXPECT_EQ(firstWave, RecallLines(testing::internal::GetCapturedStderr()))
        << "the recall did not count on from the time it had when the editor opened";
}

} // namespace
