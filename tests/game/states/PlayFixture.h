// The play state in-process with the player at the keys of the fight bot (game/support/FightBot.h): a
// fixture that runs the play state's frames on the headless game manager (without drawing, or with
// it when a picture is wanted).
#pragma once

#include "../gui/GuiScreenFixture.h"
#include "game/support/FightBot.h"

#include "frame/CGameManager.h"
#include "game/combat/CAttackPool.h"
#include "game/entities/CCharacter.h"
#include "game/entities/CEntityFactory.h"
#include "game/states/GameStates.h"
#include "game/voxel/CubeRenderer.h"
#include "game/world/CGameMaster.h"
#include "game/world/CLevelManager.h"
#include "game/world/CWaveManager.h"
#include "game/world/GameLifetime.h"
#include "game/world/GameStartup.h"
#include "input/CInputManager.h"
#include "math/Random.h"
#include "physics/CPhysicsSystem.h"
#include "render/CCameraManager.h"
#include "scene/CSceneGraph.h"
#include "triggers/CTriggerManager.h"
#include "window/CWindowSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace playtest {

using Game::CCharacter;

class PlayFixture : public guitest::GuiScreenFixture {
protected:
    void SetUp() override
    {
        GuiScreenFixture::SetUp();
        // The program's own start-up reads the copied assets: the prefabs and the attacks.
        ASSERT_TRUE(Game::GameManagerTable().Start());
        SeedRandom(5);
    }

    void TearDown() override
    {
        Vesk::CGameManager& game = Vesk::CGameManager::GetInstance();
        while (game.GetStateCount() > 1) {
            game.PopState();
            Frame();
        }
        game.PopAllStates();
        GuiScreenFixture::TearDown();
    }

    Game::CPlayState* m_Play = nullptr;
    // The seconds each frame of Step takes.
    float m_Step = kFrame;

    static Game::CLevelManager& Levels() { return Game::CLevelManager::GetInstance(); }
    static Game::CWaveManager& Waves() { return Game::CWaveManager::GetInstance(); }

    // Level 2's room with the extra entities; a new level name leaves it without waves.
    void WriteLevel(const std::string& file, const std::string& levelName, const std::string& entities) const
    {
        std::string level = testsupport::ReadFile(m_Dir.File("assets/levels/emeraldroom.xml"));
        const std::string name = "levelname=\"emeraldroom\"";
        level.replace(level.find(name), name.size(), "levelname=\"" + levelName + "\"");
        level.insert(level.find("</Level>"), entities);
        testsupport::WriteFile(m_Dir.File(file), level);
    }

    // Plays the level file, or with an empty name the shipped level of that number.
    Game::CPlayState* Play(const std::string& levelFile, int level = 2)
    {
        Levels().SetLevelFileName(levelFile);
        m_Play = new Game::CPlayState("CPlayState", level);
        Vesk::CGameManager::GetInstance().PushState(m_Play);
        return m_Play;
    }

    // One frame as the game manager runs it, without the drawing, which a software renderer makes
    // slow and which the fights do not need: the frame's key messages, collisions, the play
    // state, the triggers, the simulation, the animations and the camera. The hit-stop only
    // stops time, so it is let go at once.
    void Step(const std::vector<win::Message>& messages = {})
    {
        Vesk::CInputManager& input = Vesk::CInputManager::GetInstance();
        input.BeginFrame();
        for (const win::Message& m : messages)
            Vesk::CWindowSystem::GetInstance().WndProc(m);
        input.EndFrame();
        Vesk::CPhysicsSystem& physics = Vesk::CPhysicsSystem::GetInstance();
        physics.ProcessCollisions();
        m_Play->Update(m_Step);
        Vesk::CTriggerManager::GetInstance().Update(m_Step);
        physics.StepSimulation(m_Step, 1, m_Step);
        Vesk::CSceneGraph::GetInstance().AdvanceAnimations(m_Step);
        if (Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera())
            camera->Update(m_Step);
        Vesk::CGameManager::GetInstance().SetFreezeTimer(0.0f);
    }

    static CCharacter* Player()
    {
        return dynamic_cast<CCharacter*>(Game::CEntityFactory::GetInstance().GetEntityByName("player"));
    }

    // Frames with the bot at the keys until the fight is over or the time runs out; whether it
    // was over. Each frame is watched after it has run.
    bool Fight(const std::function<bool()>& over, float seconds, const std::function<void()>& watch)
    {
        FightBot bot(false, m_Step);
        for (int frames = int(seconds / m_Step); frames > 0 && !over(); --frames) {
            const CCharacter* player = Player();
            if (!player)
                return false;
            Step(bot.Step(*player));
            watch();
        }
        return over();
    }

    // Frames, the player taking no harm, until the enemy attacks within `range` of him or the
    // seconds run out; whether it did. `nearest` is how near it came.
    bool RunUntilAttackWithin(const Game::EntityHandle& enemy, float seconds,
                              const std::function<float(const CCharacter&)>& range, float& nearest)
    {
        nearest = 1e9f;
        for (int frame = 0; frame * m_Step < seconds; ++frame) {
            CCharacter* player = Player();
            if (!player) {
                ADD_FAILURE() << "the player went away";
                return false;
            }
            player->m_Invulnerable = true;
            Step();
            const auto* character = enemy.GetAs<CCharacter>();
            if (!character) {
                ADD_FAILURE() << "the enemy went away";
                return false;
            }
            const float distance = (character->GetPosition() - player->GetPosition()).Length();
            nearest = std::min(nearest, distance);
            if (AttackOf(enemy) && distance <= range(*character))
                return true;
        }
        return false;
    }

    // Whether an attack of the character is under way.
    static bool AttackOf(const Game::EntityHandle& user)
    {
        for (const Game::AttackRecord* attack : Game::CAttackPool::GetInstance().GetActiveAttacks())
            if (attack->m_User == user)
                return true;
        return false;
    }

    static int DamageTaken() { return Game::CGameMaster::GetInstance().GetPlayerStats(Player()).m_DamageTaken; }
};

} // namespace playtest
