// Window key messages reach ImGui through SDL's key map, whenever it was first asked: a key sent
// to the GUI before SDL's video started (when the map is still empty) does not leave later keys
// without a scancode.
#include "platform/devgui/DevGui.h"

#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"

#include <SDL2/SDL.h>
#include <imgui.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

bool CtrlReachesImGui()
{
    devgui::DevGui gui;
    gui.Init(static_cast<SDL_Window*>(nullptr), false);
    win::Message key;
    key.code = win::WM_KEYDOWN;
    key.vk = win::VK_CONTROL;
    gui.ProcessMessage(key);
    gui.BeginInputFrame();
    return ImGui::GetIO().KeyCtrl;
}

} // namespace

TEST(DevGuiKeyMapTest, AKeySentBeforeVideoStartsLeavesLaterKeysTheirScancodes)
{
    // In a process of its own, so that nothing before it has asked SDL's map while it was full.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
                std::exit(2);
            CtrlReachesImGui();
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
                std::exit(3);
            const bool reached = CtrlReachesImGui();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            std::exit(reached ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
