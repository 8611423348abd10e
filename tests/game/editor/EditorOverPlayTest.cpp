// The level editor is laid over play as the pause is. Opened in each phase a designer can open it
// in, with a key typed in it, and closed again, play comes back exactly as it was: the same states
// on the stack, the same sub-state and phase, the same timers (the play state's, the music's fade,
// the player's revive), the same waves, the side-scrolling camera in the same state with the same
// lock, focus and view. Nothing is pushed over or under the editor while it is open, and the key
// typed in it does nothing in play once the editor has closed.
#include "EditorStateFixture.h"

#include "game/cameras/CSideScrollCamera.h"
#include "game/combat/AttackRecord.h"
#include "game/combat/CAttackPool.h"
#include "game/controllers/CEnemyController.h"
#include "game/controllers/CPlayerController.h"
#include "game/entities/CCharacter.h"
#include "game/gui/CSpriteText.h"
#include "game/world/CGameMaster.h"
#include "game/world/CWaveManager.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "ui2d/CDisplayObject2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Game::CCharacter;

constexpr int kBound = 60 * 60;
// Frames the editor stays open after the key, half a second.
constexpr int kEditorFrames = 30;

CCharacter* Character(const std::string& name)
{
    return dynamic_cast<CCharacter*>(Game::CEntityFactory::GetInstance().GetEntityByName(name));
}
CCharacter* Player() { return Character("player"); }
CCharacter* Boss() { return Character("boss"); }
Game::CPlayerController* PlayerController()
{
    return Player() ? dynamic_cast<Game::CPlayerController*>(Player()->GetController()) : nullptr;
}
bool BossAwake() { return Boss() && Boss()->GetController() && Boss()->GetController()->m_Enabled; }
Game::CSideScrollCamera* PlayCamera()
{
    return dynamic_cast<Game::CSideScrollCamera*>(Vesk::CCameraManager::GetInstance().GetCamera("sidescrolling"));
}
Game::CGameMaster& Master() { return Game::CGameMaster::GetInstance(); }
Game::CWaveManager& Waves() { return Game::CWaveManager::GetInstance(); }

// The wave enemies standing, risen from their spawn.
std::vector<CCharacter*> LivingEnemies()
{
    std::vector<CCharacter*> enemies;
    for (const auto& [name, entity] : Game::CEntityFactory::GetInstance().GetLiveEntities()) {
        auto* character = dynamic_cast<CCharacter*>(entity);
        if (character && character != Boss() && !character->IsDormant() && character->m_Health > 0 &&
            dynamic_cast<const Game::CEnemyController*>(character->GetController()))
            enemies.push_back(character);
    }
    return enemies;
}

// The attacks under way that the player made.
int PlayerAttacks()
{
    int attacks = 0;
    for (const Game::AttackRecord* attack : Game::CAttackPool::GetInstance().GetActiveAttacks())
        attacks += Player() && attack->m_User.Get() == Player();
    return attacks;
}

// Everything of play that moves or counts while play runs, written out one item a line so that a
// difference names the item.
std::string PlayPicture(const Game::CPlayState& play)
{
    std::ostringstream out;
    out << std::setprecision(9);
    const auto vector = [&out](const char* name, const CVector3D& v) {
        out << name << " " << v.x << " " << v.y << " " << v.z << "\n";
    };
    out << "sub-state " << play.GetSubStateName() << "\nphase " << Master().GetPhase() << "\ntimer " << play.GetTimer()
        << "\nscore phase " << play.GetScorePhase() << "\nsky " << Game::CPlayState::GetSkyAngle() << "\n";
    if (!play.GetScreenElements().empty()) {
        const Vesk::CDisplayObject2D* banner = play.GetScreenElements().front();
        out << "banner " << banner->GetScale().x << " " << banner->GetScale().y << "\n";
    }
    for (const Game::CPlayState::FlyingText& flying : Game::CPlayState::GetFlyingTexts())
        if (flying.text)
            out << "flying " << flying.text->GetX() << " " << flying.text->GetY() << "\n";
    out << "music " << Master().GetMusicState() << " " << Master().GetCurrentTrackName() << "\n";
    out << "wave " << Waves().GetWaveNumber() << " remaining " << Waves().GetRemainingEnemies() << " on hold "
        << Waves().IsOnHold() << "\n";
    if (const Game::CSideScrollCamera* camera = PlayCamera()) {
        const Game::CEntity* focus = camera->GetLockFocus();
        out << "camera state " << camera->GetStateName() << " focus " << (focus ? focus->GetName() : "none") << "\n";
        vector("eye", camera->GetEye());
        vector("look-at", camera->GetLookAt());
        vector("target eye", camera->GetTargetEye());
        vector("target look-at", camera->GetTargetLookAt());
    }
    if (const CCharacter* player = Player()) {
        vector("player", player->GetPosition());
        out << "player life " << player->m_LifeState << " health " << player->m_Health << "\n";
    }
    if (const Game::CPlayerController* controller = PlayerController())
        out << "revive timer " << controller->GetReviveTimer() << " combo " << controller->GetComboHistory().size()
            << "\n";
    if (const CCharacter* boss = Boss()) {
        vector("boss", boss->GetPosition());
        out << "boss awake " << BossAwake() << "\n";
    }
    out << "player attacks " << PlayerAttacks() << "\n";
    return out.str();
}

using editortest::Key;
using editortest::Typed;

// A key typed in the editor, frame by frame as a person's keyboard sends it.
struct TypedKey {
    const char* name;
    std::vector<std::vector<win::Message>> frames;
};

// A key struck and let go; a printable one also types its character.
TypedKey Tap(const char* name, uint32_t vk, uint32_t character = 0)
{
    std::vector<win::Message> down = {Key(true, vk)};
    if (character)
        down.push_back(Typed(character));
    return {name, {down, {}, {Key(false, vk)}}};
}

const std::vector<TypedKey>& TypedKeys()
{
    static const std::vector<TypedKey> keys = {
        Tap("Enter", win::VK_RETURN, '\r'),
        Tap("Escape", win::VK_ESCAPE),
        Tap("Space", win::VK_SPACE, ' '),
        Tap("J", win::VkFromChar('J'), 'j'),
        Tap("a digit", win::VkFromChar('3'), '3'),
        {"Ctrl+Z",
         {{Key(true, win::VK_CONTROL)},
          {Key(true, win::VkFromChar('Z'))},
          {Key(false, win::VkFromChar('Z'))},
          {Key(false, win::VK_CONTROL)}}},
    };
    return keys;
}

// A phase a designer opens the editor in: how play is brought to it once, and what holds while
// play is in it (play is taken back to it before each key, as the frames that open and close the
// editor are frames of play).
struct Phase {
    const char* name;
    std::function<void()> bringAbout;
    std::function<bool()> holds;
};

class EditorOverPlayTest : public editortest::EditorStateFixture {
protected:
    void SetUp() override
    {
        EditorStateFixture::SetUp();
        // Play's frames are not drawn; the editor's are, as its panels take their keys by being
        // drawn. The game manager's shutdown at the end of the test puts both back.
        GameManager().SetDrawingScreenshotsOnly(true);
    }

    // Frames until the condition holds, at most the bound; whether it held. The player is kept in
    // health unless it is meant to die.
    bool StepUntil(const std::function<bool()>& condition, bool keepPlayer = true)
    {
        for (int frame = 0; frame < kBound && !condition(); ++frame) {
            if (keepPlayer && Player() && Player()->m_LifeState == Game::LIFE_ALIVE && Player()->m_Health > 0)
                Player()->m_Health = Player()->m_MaxHealth;
            Frame();
        }
        return condition();
    }

    // Strikes down the waves' enemies until no wave is left.
    bool BeatWaves()
    {
        return StepUntil([] {
            for (CCharacter* enemy : LivingEnemies())
                enemy->m_Health = 0;
            return Waves().AreWavesBeaten();
        });
    }

    // Each key typed in the editor opened in the phase, then the editor closed as its hotkey
    // closes it.
    void ExpectPlayComesBackAsItWas(const Phase& phase)
    {
        SCOPED_TRACE(phase.name);
        ASSERT_NO_FATAL_FAILURE(phase.bringAbout());
        for (const TypedKey& key : TypedKeys()) {
            SCOPED_TRACE(key.name);
            ASSERT_TRUE(StepUntil(phase.holds)) << "play is not in the phase";
            const size_t states = GameManager().GetStateCount();
            ASSERT_EQ(GameManager().GetCurrentState(), m_Play);
            const Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera();
            ASSERT_NO_FATAL_FAILURE(OpenEditor());
            // The frame that opened it was one of play: an entity's place follows its body's step
            // at its next update.
            Frame();
            const std::string opened = PlayPicture(*m_Play);
            const auto editorOnTop = [&] {
                return GameManager().GetStateCount() == states + 1 &&
                       GameManager().GetCurrentState()->GetName() == "LevelEditorState";
            };
            for (const std::vector<win::Message>& messages : key.frames) {
                Frame(messages);
                ASSERT_TRUE(editorOnTop()) << "a state was pushed or popped by the key";
            }
            for (int frame = 0; frame < kEditorFrames; ++frame) {
                Frame();
                ASSERT_TRUE(editorOnTop()) << "a state was pushed or popped under the editor";
            }
            GameManager().PopState();
            Frame();
            ASSERT_EQ(states, GameManager().GetStateCount());
            ASSERT_EQ(GameManager().GetCurrentState(), m_Play);
            EXPECT_EQ(camera, Vesk::CCameraManager::GetInstance().GetCurrentCamera());
            EXPECT_EQ(opened, PlayPicture(*m_Play));

            // The next frame of play takes nothing of the key.
            const int life = Player() ? Player()->m_LifeState : -1;
            const size_t combo = PlayerController() ? PlayerController()->GetComboHistory().size() : 0;
            const std::string subState = m_Play->GetSubStateName();
            const int gamePhase = Master().GetPhase();
            Frame();
            EXPECT_EQ(states, GameManager().GetStateCount()) << "the key pushed a state after the editor closed";
            EXPECT_EQ(subState, m_Play->GetSubStateName());
            EXPECT_EQ(gamePhase, Master().GetPhase());
            EXPECT_EQ(life, Player() ? Player()->m_LifeState : -1) << "the key revived the player";
            EXPECT_EQ(combo, PlayerController() ? PlayerController()->GetComboHistory().size() : 0)
                << "the key swung the sword";
            EXPECT_EQ(0, PlayerAttacks()) << "the key started an attack";
            // A failure here leaves play where the next key cannot reach the phase.
            if (HasFailure())
                return;
        }
    }

    // Level 3 with a single wave of one kobold, so that its boss soon waits in its hall.
    void WriteOneShortWave() const
    {
        testsupport::WriteFile(m_Dir.File("assets/scripts/wave/purpleroom.xml"),
                               "<WaveList><wave0><front><minion count=\"1\" interval=\"0.0\"/></front></wave0>"
                               "</WaveList>");
    }
};

TEST_F(EditorOverPlayTest, EveryPhaseOfLevelThreeComesBackAsItWasWhateverKeyIsTypedInTheEditor)
{
    WriteOneShortWave();
    Play(3);
    ASSERT_NE(nullptr, Player());
    ASSERT_NE(nullptr, Boss());
    const Game::CEntity* hall = Factory().GetEntityByName("bossevent");
    ASSERT_NE(nullptr, hall);
    float bossGround = 0.0f;
    const auto bossBottom = [] {
        CAABB box;
        Boss()->GetBoundingBox(box);
        return box.min.y;
    };
    const auto lockedOnBoss = [] {
        return BossAwake() && PlayCamera()->GetStateName() == "LockCameraState" &&
               PlayCamera()->GetLockFocus() == Boss();
    };
    const Phase phases[] = {
        {"the banner", [] {}, [this] { return m_Play->GetSubStateName() == "start" && m_Play->GetTimer() > 0.5f; }},
        {"a wave", [] {}, [] { return !LivingEnemies().empty() && !LivingEnemies().front()->m_Spawning; }},
        {"the boss asleep", [this] { ASSERT_TRUE(BeatWaves()); },
         [] { return Waves().AreWavesBeaten() && !BossAwake(); }},
        {"the player dead awaiting revive",
         [this] {
             Player()->m_Health = 0;
             // Past the death move, to where only a key brings the player back.
             ASSERT_TRUE(StepUntil([] { return PlayerController()->IsDead(); }));
             for (int frame = 0; frame < 60; ++frame)
                 Frame();
         },
         [] { return PlayerController()->IsDead() && Player()->m_LifeState != Game::LIFE_ALIVE; }},
        {"the locked boss fight on the ground",
         [&] {
             // Revived, and into the hall, which wakes the boss.
             ASSERT_TRUE(StepUntil(
                 [this] {
                     if (PlayerController()->IsDead())
                         TapKeys({win::VkFromChar('J')});
                     return Player()->m_LifeState == Game::LIFE_ALIVE && !Player()->m_Spawning;
                 },
                 false));
             bossGround = bossBottom();
             const CVector3D at = Player()->GetPosition();
             Player()->SetPosition(CVector3D(hall->GetPosition().x - 12.0f, at.y, hall->GetPosition().z - 12.0f));
             ASSERT_TRUE(StepUntil(lockedOnBoss));
         },
         [&] { return lockedOnBoss() && bossBottom() < bossGround + 0.5f; }},
        {"the boss in a leap", [] {}, [&] { return lockedOnBoss() && bossBottom() > bossGround + 2.0f; }},
    };
    for (const Phase& phase : phases) {
        ASSERT_NO_FATAL_FAILURE(ExpectPlayComesBackAsItWas(phase));
        if (HasFailure())
            return;
    }
}

TEST_F(EditorOverPlayTest, TheScoreScreenAndTheEndComeBackAsTheyWereWhateverKeyIsTypedInTheEditor)
{
    Levels().SetLevelFileName("assets/levels/testarena.xml");
    Play(1);
    ASSERT_NE(nullptr, Player());
    const Phase phases[] = {
        {"the score screen's read-out",
         [this] {
             ASSERT_TRUE(BeatWaves());
             ASSERT_TRUE(StepUntil([this] { return m_Play->GetSubStateName() == "endgame"; }));
         },
         [this] { return m_Play->GetScorePhase() >= 2 && m_Play->GetScorePhase() <= 6; }},
        {"the score screen awaiting its confirm", [] {}, [this] { return m_Play->GetScorePhase() > 7; }},
        {"the ended count-down", [this] { TapKeys({win::VK_RETURN}); },
         [this] { return m_Play->GetSubStateName() == "ended" && m_Play->GetTimer() > 0.5f; }},
    };
    for (const Phase& phase : phases) {
        ASSERT_NO_FATAL_FAILURE(ExpectPlayComesBackAsItWas(phase));
        if (HasFailure())
            return;
    }
}

// The pause screen beneath the editor takes none of the keys typed in the editor: Escape, Enter
// or Space there neither pops the editor nor presses a pause button, and play comes back under
// the pause as it was.
TEST_F(EditorOverPlayTest, ThePauseScreenBeneathTheEditorTakesNoKeyTypedInIt)
{
    Levels().SetLevelFileName("assets/levels/testarena.xml");
    Play(1);
    ASSERT_TRUE(StepUntil([this] { return m_Play->GetSubStateName() == "running"; }));
    GameManager().PushState(new Game::CPauseState("CPauseState"));
    Frame();
    Vesk::IGameState* pause = GameManager().GetCurrentState();
    ASSERT_EQ("CPauseState", pause->GetName());
    const size_t states = GameManager().GetStateCount();
    const std::string opened = PlayPicture(*m_Play);
    for (const TypedKey& key : TypedKeys()) {
        SCOPED_TRACE(key.name);
        ASSERT_NO_FATAL_FAILURE(OpenEditor());
        for (const std::vector<win::Message>& messages : key.frames) {
            Frame(messages);
            ASSERT_EQ(states + 1, GameManager().GetStateCount()) << "a state was pushed or popped by the key";
            ASSERT_EQ("LevelEditorState", GameManager().GetCurrentState()->GetName());
        }
        GameManager().PopState();
        Frame();
        ASSERT_EQ(states, GameManager().GetStateCount());
        ASSERT_EQ(pause, GameManager().GetCurrentState());
        EXPECT_EQ(opened, PlayPicture(*m_Play));
    }
}

} // namespace
