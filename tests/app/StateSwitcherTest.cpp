// The developer hotkey that alternates the debug texts with the profiler overlay.
#include "app/CStateSwitcherListener.h"
#include "debug/CDebugOutputManager.h"
#include "frame/CGameManager.h"
#include "input/CInputManager.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"

#include <gtest/gtest.h>

namespace {

// Passes a single key message straight to the input manager's static window-event handler.
void Key(uint32_t message, uint32_t key)
{
    Vesk::WindowEvent event;
    event.message = message;
    event.key = key;
    Vesk::CInputManager::OnWindowEvent(event);
}

// Holds Ctrl down before F1 within one input frame, then lets both go in the next frame, so the
// keys are seen as a chord.
void PressCtrlF1()
{
    Vesk::CInputManager& input = Vesk::CInputManager::GetInstance();
    input.BeginFrame();
    Key(win::WM_KEYDOWN, win::VK_CONTROL);
    Key(win::WM_KEYDOWN, win::VK_F1);
    input.EndFrame();
    input.BeginFrame();
    Key(win::WM_KEYUP, win::VK_F1);
    Key(win::WM_KEYUP, win::VK_CONTROL);
    input.EndFrame();
}

} // namespace

TEST(StateSwitcherTest, CtrlF1AlternatesDebugTextsWithTheProfilerOverlayInTheLineSlots)
{
    Vesk::CInputManager::GetInstance().Init();
    Game::CStateSwitcherListener listener;
    Vesk::CDebugOutputManager& debug = Vesk::CDebugOutputManager::GetInstance();
    const auto showProfiler = [] { return Vesk::CGameManager::GetInstance().IsProfilerShown(); };
    // The profiler is expected to be shown at the start; the first press must hide it.
    ASSERT_TRUE(showProfiler());

    PressCtrlF1();
    EXPECT_FALSE(showProfiler());
    EXPECT_FALSE(debug.IsLogHidden());
    EXPECT_FALSE(debug.AreLinesHidden());

    // The second press brings back the profiler and hides the log, but the line slots stay
    // visible.
    PressCtrlF1();
    EXPECT_TRUE(showProfiler());
    EXPECT_TRUE(debug.IsLogHidden());
    EXPECT_FALSE(debug.AreLinesHidden()) << "the overlay is drawn in the line slots";
}
