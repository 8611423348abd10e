// A level left through the pause keeps no memory: level 1 is played for two seconds, paused with
// Escape and left through the pause's Main Menu and its question's Yes, twenty times, each time
// up to the title page. The sanitizer allocator's live bytes (as the soak reads them) are taken
// on the title page after each leave: the last leave ends where the first one did. Frames are
// fixed and the random generator seeded, so every leave plays the same frames on any machine.
#include "OverlayScreensFixture.h"

#include "devgui/IDevGUI.h"
#include "game/states/CMenuState.h"
#include "game/states/CPlayState.h"
#include "input/CInputManager.h"
#include "platform/win/VirtualKeys.h"
#include "window/CWindowSystem.h"

#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of the bytes its allocator has handed out and not had back.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using overlaytest::OverlayScreensFixture;

constexpr int kLeaves = 20;

class PauseLeaveTest : public OverlayScreensFixture {
protected:
    // The frames run without drawing, as the soak runs them.
    void SetUp() override
    {
        OverlayScreensFixture::SetUp();
        Manager().SetDrawing(false);
    }
    void TearDown() override
    {
        Manager().SetDrawing(true);
        OverlayScreensFixture::TearDown();
    }

    // A frame as the game's run loop turns it: the input frame begins for the game and the
    // developer panels alike, then the messages, then the update.
    void GameFrame(const std::vector<win::Message>& messages = {})
    {
        Vesk::CInputManager::GetInstance().BeginFrame();
        if (Vesk::IDevGUI::GetInstance().IsInitialised())
            Vesk::IDevGUI::GetInstance().BeginInputFrame();
        for (const win::Message& m : messages)
            Vesk::CWindowSystem::GetInstance().WndProc(m);
        Vesk::CInputManager::GetInstance().EndFrame();
        ASSERT_TRUE(Manager().Update());
    }
    void Tap(uint32_t key)
    {
        win::Message m;
        m.code = win::WM_KEYDOWN;
        m.vk = key;
        GameFrame({m});
        m.code = win::WM_KEYUP;
        GameFrame({m});
    }

    // Level 1 played for two seconds after its banner, then left through the pause's Main Menu
    // (three buttons to the right of Resume) and the question's Yes (left of the marked No), up to
    // the title page, which is then given a second.
    void PlayAndLeave()
    {
        auto* play = new Game::CPlayState("CPlayState", 1);
        Manager().ChangeState(play);
        for (int frames = 0; play->GetSubStateName() != "running" && frames < 60 * 10; ++frames)
            GameFrame();
        ASSERT_EQ("running", play->GetSubStateName());
        for (int i = 0; i < 60 * 2; ++i)
            GameFrame();
        Tap(win::VK_ESCAPE);
        ASSERT_EQ("CPauseState", TopName());
        for (uint32_t key : {win::VK_RIGHT, win::VK_RIGHT, win::VK_RIGHT, win::VK_RETURN})
            Tap(key);
        ASSERT_EQ("ConfirmationState", TopName());
        Tap(win::VK_LEFT);
        Tap(win::VK_RETURN);
        for (int i = 0; i < 60 * 10 && !dynamic_cast<Game::CMenuState*>(Top()); ++i)
            GameFrame();
        ASSERT_NE(nullptr, dynamic_cast<Game::CMenuState*>(Top())) << TopName();
        for (int i = 0; i < 60; ++i)
            GameFrame();
        // The test's sound output records every sound played; the game's keeps nothing.
        std::vector<std::string>().swap(m_Sound->loads);
        std::vector<sound::Recording::Play>().swap(m_Sound->plays);
        std::vector<int>().swap(m_Sound->halts);
        m_SeenPlays = 0;
    }
};

TEST_F(PauseLeaveTest, TwentyLeavesThroughTheMainMenuEndWithTheHeapWhereTheFirstLeftIt)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the live bytes are the sanitizer allocator's";
#else
    std::vector<size_t> live;
    for (int leave = 0; leave < kLeaves; ++leave) {
        ASSERT_NO_FATAL_FAILURE(PlayAndLeave()) << "leave " << leave + 1;
        live.push_back(__sanitizer_get_current_allocated_bytes());
    }
    std::string trace;
    for (size_t bytes : live)
        trace += " " + std::to_string(bytes);
    EXPECT_LE(live.back(), live.front()) << "live bytes after each leave:" << trace;
    // The first leave still holds a little that the next level's start lets go; from the second
    // on nothing builds up (a few hundred bytes kept a leave would pass this within 19 leaves).
    EXPECT_LE(live.back(), live[1] + 4096) << "live bytes after each leave:" << trace;
#endif
}

} // namespace
