// The program's states in a running game as the program starts it (the game's managers, the
// button actions, the developer hotkeys), with a scratch copy of the assets; keys reach the
// hotkeys through the window procedure, one frame at a time.
#pragma once

#include "game/gui/GuiScreenFixture.h"

#include "app/CStateSwitcherListener.h"
#include "frame/CGameManager.h"
#include "game/states/ButtonCallbacks.h"
#include "game/world/GameLifetime.h"
#include "math/Random.h"
#include "platform/win/VirtualKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace apptest {

class AppStatesFixture : public guitest::GuiScreenFixture {
protected:
    void SetUp() override
    {
        GuiScreenFixture::SetUp();
        Game::RegisterGuiCallbacks();
        ASSERT_TRUE(Game::GameManagerTable().Start());
        SeedRandom(7);
    }

    static Vesk::CGameManager& Game() { return Vesk::CGameManager::GetInstance(); }
    static std::string TopName()
    {
        const Vesk::IGameState* top = Game().GetCurrentState();
        return top ? top->GetName() : std::string("(none)");
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // Ctrl held, the key pressed and let go, then Ctrl let go: one frame each.
    void Chord(uint32_t vk)
    {
        Frame({Key(true, win::VK_CONTROL)});
        Frame({Key(true, vk)});
        Frame({Key(false, vk)});
        Frame({Key(false, win::VK_CONTROL)});
    }
    static win::Message Key(bool down, uint32_t vk)
    {
        win::Message m;
        m.code = down ? win::WM_KEYDOWN : win::WM_KEYUP;
        m.vk = vk;
        return m;
    }

    Game::CStateSwitcherListener m_Hotkeys;
};

} // namespace apptest
