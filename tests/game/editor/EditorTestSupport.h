// A fixture for the editor tests: the level fixture with the debug output up (the editor's
// message line) and the edit history emptied around each test.
#pragma once

#include "../world/LevelTestSupport.h"

#include "game/base/GameEnums.h"
#include "game/editor/CLevelEditorMessageSystem.h"
#include "game/editor/EditorMessage.h"
#include "game/editor/LEMessagePackets.h"
#include "game/entities/CEntityFactory.h"

#include "debug/CDebugOutputManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace editortest {

class EditorFixture : public leveltest::LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        ASSERT_TRUE(Vesk::CDebugOutputManager::GetInstance().Init());
        History().Clear();
    }

    void TearDown() override
    {
        History().Clear();
        Vesk::CDebugOutputManager::GetInstance().Shutdown();
        LevelFixture::TearDown();
    }

    static Game::CLevelEditorMessageSystem& History() { return Game::CLevelEditorMessageSystem::GetInstance(); }
    static std::string Line27() { return Vesk::CDebugOutputManager::GetInstance().GetLine(Game::kEditorMessageLine); }
};

// A crate made through the history; its name.
inline std::string CreateCrate()
{
    auto packet = std::make_unique<Game::CreateEntityMessagePacket>();
    packet->m_EntityType = Game::DESTRUCTIBLE_OBJECT;
    packet->m_EntitySettingPrefabName = "crate";
    packet->m_EntitySetting.m_StartPosition = CVector3D(30.0f, 12.0f, 30.0f);
    Game::CreateEntityMessagePacket* creation = packet.get();
    Game::CLevelEditorMessageSystem::GetInstance().AddMessage(std::move(packet));
    Game::CEntity* made = creation->m_ResultantEntity.Get();
    EXPECT_NE(made, nullptr);
    return made ? made->GetName() : "";
}

// The entity linked to the trigger through the history: as a triggering entity (mode 0) or as a
// slave in the group (mode 1).
inline void Link(Game::CEntity* entity, const std::string& trigger, uint32_t mode = 0, uint32_t group = 0)
{
    auto link = std::make_unique<Game::LinkEntityMessagePacket>();
    link->m_FirstEntity = Game::EntityHandle(entity);
    link->m_SecondEntity = Game::EntityHandle(Game::CEntityFactory::GetInstance().GetEntityByName(trigger));
    link->m_LinkMode = mode;
    link->m_SlaveGroup = group;
    Game::CLevelEditorMessageSystem::GetInstance().AddMessage(std::move(link));
}

inline void Delete(Game::CEntity* entity)
{
    Game::CLevelEditorMessageSystem::GetInstance().AddMessage(
        std::make_unique<Game::DeleteEntityMessagePacket>(entity));
}

} // namespace editortest
