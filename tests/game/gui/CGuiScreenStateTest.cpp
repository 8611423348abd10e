// The shared screen-state pattern in a running game: keyboard and pad navigation with wrap-around
// and hidden buttons, screens without buttons, one callback per press whether the selection came
// from the keyboard or the mouse, mouse clicks, going back, and the one default light the screens share.
#include "GuiScreenFixture.h"

#include "frame/CGameManager.h"
#include "game/gui/CButton.h"
#include "platform/pad/Pad.h"
#include "platform/win/VirtualKeys.h"
#include "render/CRenderer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Game::ScreenControls;
using guitest::TestScreen;

// Fixture helpers: a standard three-button screen file and the set of buttons currently marked.
class CGuiScreenStateTest : public guitest::GuiScreenFixture {
protected:
    // Three buttons one above the other, callbacks 2, 3 and 5.
    void WriteThreeButtons(const std::string& file = "three")
    {
        // Each entry gives tag, name, x, y and callback id; the mouse tests aim at these
        // positions.
        WriteScreen(file, {{"button", "BtnYes", 0.5f, 0.25f, 2},
                           {"button", "BtnNo", 0.5f, 0.5f, 3},
                           {"button", "BtnBack", 0.5f, 0.75f, 5}});
    }
    // The indices of the buttons that show "mouseover".
    static std::set<unsigned> Marked(const TestScreen& screen)
    {
        // A button counts as marked when its state is "mouseover", and its animation must then say
        // the same, so state and animation cannot drift apart unnoticed.
        std::set<unsigned> marked;
        for (unsigned i = 0; i < screen.m_Buttons.size(); ++i)
            if (screen.m_Buttons[i]->GetButtonState() == "mouseover") {
                EXPECT_EQ(screen.m_Buttons[i]->GetAnimation(), "mouseover") << i;
                marked.insert(i);
            }
        return marked;
    }
};

// Arrow keys plus WASD; the screen's controls decide which axis each key drives.
const uint32_t kLeft = win::VK_LEFT, kRight = win::VK_RIGHT, kUp = win::VK_UP, kDown = win::VK_DOWN;
const uint32_t kA = win::VkFromChar('A'), kD = win::VkFromChar('D'), kW = win::VkFromChar('W');
const uint32_t kS = win::VkFromChar('S');
// Close to the largest int16_t stick value, so it reads as a full push.
const int16_t kFullTilt = 32000;

// One frame of input: the keys if any, else the pad buttons and stick; then the selection and
// marked button expected, and how many hover sounds played.
struct Step {
    const char* what;
    std::vector<uint32_t> keys;
    uint16_t padButtons;
    int16_t stickX, stickY;
    unsigned index;
    int sounds;
};

// With three buttons, a step below 0 wraps to 2 and above 2 to 0, one sound each; Left and Right
// tapped from 0 in one frame give 2 and one sound; keys of the other axis move nothing and sound
// nothing.
TEST_F(CGuiScreenStateTest, KeyboardAndPadMoveTheSelectionWithWrapAroundAndOneSoundPerStep)
{
    WriteThreeButtons();
    const struct {
        const char* screen;
        ScreenControls controls;
        std::vector<Step> steps;
    } cases[] = {
        {"horizontal",
         ScreenControls::Confirmation(),
         {{"Left from the first wraps to the last", {kLeft}, 0, 0, 0, 2, 1},
          {"Right from the last wraps to the first", {kRight}, 0, 0, 0, 0, 1},
          {"D", {kD}, 0, 0, 0, 1, 1},
          {"A", {kA}, 0, 0, 0, 0, 1},
          {"Left and Right in one frame go back", {kLeft, kRight}, 0, 0, 0, 2, 1},
          {"pad right", {}, pad::BUTTON_DPAD_RIGHT, 0, 0, 0, 1},
          {"left stick left", {}, 0, -kFullTilt, 0, 2, 1},
          {"Up is not this screen's", {kUp}, 0, 0, 0, 2, 0}}},
        {"vertical",
         ScreenControls::LevelSelection(),
         {{"Down", {kDown}, 0, 0, 0, 1, 1},
          {"W", {kW}, 0, 0, 0, 0, 1},
          {"Up from the first wraps", {kUp}, 0, 0, 0, 2, 1},
          {"S from the last wraps", {kS}, 0, 0, 0, 0, 1},
          {"pad up", {}, pad::BUTTON_DPAD_UP, 0, 0, 2, 1},
          {"left stick down", {}, 0, 0, -kFullTilt, 0, 1},
          {"Right is not this screen's", {kRight}, 0, 0, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // The last argument is the first selection, here button 0.
        TestScreen* screen = Open("three", c.controls, 0);
        ASSERT_EQ(screen->m_Buttons.size(), 3u);
        EXPECT_EQ(Marked(*screen), std::set<unsigned>{0});
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.what);
            if (!step.keys.empty())
                TapKeys(step.keys);
            else
                TapPad(step.padButtons, step.stickX, step.stickY);
            EXPECT_EQ(screen->GetSelectedIndex(), step.index);
            EXPECT_EQ(Marked(*screen), std::set<unsigned>{step.index});
            EXPECT_EQ(TakeHoverSounds(), step.sounds);
        }
        // The most recent sound plays on a channel set to volume 0.5.
        EXPECT_FLOAT_EQ(m_Sound->channelVolumes[m_Sound->plays.back().channel], 0.5f);
        EXPECT_TRUE(TakeCalls().empty());
        // Popped and run a frame so the next case opens its own screen.
        Vesk::CGameManager::GetInstance().PopState();
        Frame();
    }
}

// With Options a step skips hidden buttons: Right from 0 over hidden 1 gives 2, Left from 0 wraps
// past hidden 2 to 1. Confirmation lands on the hidden 1 and marks it.
TEST_F(CGuiScreenStateTest, HiddenButtonsArePassedOverOnlyWhereTheScreenSaysSo)
{
    WriteThreeButtons();
    const struct {
        const char* what;
        ScreenControls controls;
        std::vector<unsigned> hidden;
        uint32_t key;
        unsigned index;
    } cases[] = {
        {"skipping, right over the middle", ScreenControls::Options(), {1}, kRight, 2},
        {"skipping, left over the last and wrapping", ScreenControls::Options(), {2}, kLeft, 1},
        {"not skipping", ScreenControls::Confirmation(), {1}, kRight, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestScreen* screen = Open("three", c.controls, 0);
        for (unsigned i : c.hidden)
            screen->m_Buttons[i]->SetVisible(false);
        TapKeys({c.key});
        EXPECT_EQ(screen->GetSelectedIndex(), c.index);
        EXPECT_EQ(Marked(*screen), std::set<unsigned>{c.index});
        Vesk::CGameManager::GetInstance().PopState();
        Frame();
    }

    // Every button hidden: the step sounds but nothing is marked, and a press runs nothing.
    TestScreen* screen = Open("three", ScreenControls::Options(), 0);
    for (Game::CButton* button : screen->m_Buttons)
        button->SetVisible(false);
    TapKeys({kRight});
    EXPECT_EQ(TakeHoverSounds(), 1);
    EXPECT_TRUE(Marked(*screen).empty());
    TapKeys({win::VK_RETURN});
    EXPECT_TRUE(TakeCalls().empty());
}

// A first selection of 1 on a one-button screen becomes 1 % 1 = 0.
TEST_F(CGuiScreenStateTest, TheFirstSelectionIsTakenModuloTheButtonCountOrLeftUnmarked)
{
    WriteScreen("one", {{"button", "BtnYes", 0.5f, 0.5f, 2}});
    TestScreen* one = Open("one", ScreenControls::Confirmation(), 1);
    EXPECT_EQ(one->GetSelectedIndex(), 0u);
    EXPECT_EQ(Marked(*one), std::set<unsigned>{0});
    Vesk::CGameManager::GetInstance().PopState();
    Frame();

    // Nothing marked: Enter presses nothing until a step marks a button; the selection starts at
    // the first button, so the first step forward marks the second and the first step back the last.
    WriteThreeButtons();
    const struct {
        uint32_t key;
        unsigned index;
        int callback;
    } firstSteps[] = {{kRight, 1, 3}, {kD, 1, 3}, {kLeft, 2, 5}};
    for (const auto& step : firstSteps) {
        SCOPED_TRACE(step.key);
        // With no first selection, a forward step gives 1 (callback 3) and a back step 2 (callback
        // 5); one more Right then gives (1 + 1) % 3 = 2 or (2 + 1) % 3 = 0.
        TestScreen* options = Open("three", ScreenControls::Options(), TestScreen::kNoFirstSelection);
        EXPECT_TRUE(Marked(*options).empty());
        TapKeys({win::VK_RETURN});
        EXPECT_TRUE(TakeCalls().empty());
        TapKeys({step.key});
        EXPECT_EQ(Marked(*options), std::set<unsigned>{step.index});
        TapKeys({win::VK_RETURN});
        EXPECT_EQ(TakeCalls(), std::vector<int>{step.callback});
        TapKeys({kRight});
        EXPECT_EQ(Marked(*options), std::set<unsigned>{(step.index + 1) % 3}) << "later steps go on from there";
        Vesk::CGameManager::GetInstance().PopState();
        Frame();
    }
}

// Both an empty screen and a file never written leave no buttons, selection 0, no sounds and no
// callbacks, yet Start still pops the screen.
TEST_F(CGuiScreenStateTest, ScreensWithoutButtonsIgnoreNavigationAndPressAndStillGoBack)
{
    WriteScreen("empty", {{"display", "GameFont", 0.5f, 0.5f}});
    // Pushed once below both openings; each opening is popped by its own Start.
    Vesk::CGameManager::GetInstance().PushState(new guitest::CoverState()); // the state it goes back to
    for (const char* file : {"empty", "no_such_screen"}) {
        SCOPED_TRACE(file);
        TestScreen* screen = Open(file, ScreenControls::Confirmation(), 1);
        EXPECT_TRUE(screen->m_Buttons.empty());
        EXPECT_EQ(screen->GetSelectedIndex(), 0u);
        TapKeys({kLeft});
        TapKeys({kRight});
        TapKeys({win::VK_RETURN});
        TapPad(pad::BUTTON_A);
        EXPECT_EQ(TakeHoverSounds(), 0);
        EXPECT_TRUE(TakeCalls().empty());
        const size_t states = Vesk::CGameManager::GetInstance().GetStateCount();
        TapPad(pad::BUTTON_START);
        EXPECT_EQ(Vesk::CGameManager::GetInstance().GetStateCount(), states - 1);
    }
}

// Enter and pad B press the keyboard's choice; after the mouse moves onto BtnBack, Enter and pad A
// press that one, and Left from 2 goes on to 1.
TEST_F(CGuiScreenStateTest, APressRunsTheOneSelectedButtonWhetherKeyboardOrMouseSelectedIt)
{
    WriteThreeButtons();
    TestScreen* screen = Open("three", ScreenControls::Confirmation(), 0);
    TapKeys({win::VK_RETURN});
    EXPECT_EQ(TakeCalls(), std::vector<int>{2});
    TapPad(pad::BUTTON_B);
    EXPECT_EQ(TakeCalls(), std::vector<int>{2});

    // The mouse over the last button while the keyboard had marked the first.
    MoveMouse(0.5f, 0.75f);
    // A frame lets the screen see the new mouse position.
    Frame();
    EXPECT_EQ(screen->GetSelectedIndex(), 2u);
    EXPECT_EQ(Marked(*screen), std::set<unsigned>{2});
    TapKeys({win::VK_RETURN});
    EXPECT_EQ(TakeCalls(), std::vector<int>{5});
    TapPad(pad::BUTTON_A);
    EXPECT_EQ(TakeCalls(), std::vector<int>{5});

    // The keyboard takes the selection back from there.
    TapKeys({kLeft});
    EXPECT_EQ(Marked(*screen), std::set<unsigned>{1});
    TapKeys({win::VK_RETURN});
    EXPECT_EQ(TakeCalls(), std::vector<int>{3});
}

// Clicking at BtnNo's position runs callback 3 and selects index 1; five more frames run nothing
// further.
TEST_F(CGuiScreenStateTest, AMouseClickRunsTheButtonsCallbackOnce)
{
    WriteThreeButtons();
    TestScreen* screen = Open("three", ScreenControls::Confirmation(), 0);
    MoveMouse(0.5f, 0.5f);
    Click();
    EXPECT_EQ(TakeCalls(), std::vector<int>{3});
    EXPECT_EQ(screen->GetSelectedIndex(), 1u);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_TRUE(TakeCalls().empty());
}

// Escape tapped while a cover state sits on top does not pop the screen, nor does it act later
// once the cover is gone; a tap while the screen is on top pops one state.
TEST_F(CGuiScreenStateTest, BackKeysPopTheScreenOnlyWhileItIsOnTop)
{
    WriteThreeButtons();
    Vesk::CGameManager& game = Vesk::CGameManager::GetInstance();
    game.PushState(new guitest::CoverState()); // the state it goes back to
    Open("three", ScreenControls::Pause(), 0);
    const size_t states = game.GetStateCount();

    // Escape tapped while another state covers the screen is not the screen's.
    game.PushState(new guitest::CoverState());
    Frame();
    TapKeys({win::VK_ESCAPE});
    game.PopState();
    Frame();
    // ASSERT, since the later checks mean nothing if the screen was popped under the cover.
    ASSERT_EQ(game.GetStateCount(), states);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(game.GetStateCount(), states);

    TapKeys({win::VK_ESCAPE});
    EXPECT_EQ(game.GetStateCount(), states - 1);
}

} // namespace

// The light count stays at 1 when a screen opens over another and when a screen is popped and
// opened again, twice.
TEST_F(CGuiScreenStateTest, EnteringScreensAgainOrOverOneAnotherKeepsTheOneDefaultLight)
{
    WriteThreeButtons();
    Vesk::CGameManager& game = Vesk::CGameManager::GetInstance();
    Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
    Open("three", ScreenControls::Pause(), 0);
    ASSERT_EQ(renderer.GetLightCount(), 1) << "the first screen brings the light";
    Open("three", ScreenControls::Confirmation(), 0);
    EXPECT_EQ(renderer.GetLightCount(), 1) << "a screen over a screen";
    for (int again = 0; again < 2; ++again) {
        game.PopState();
        Frame();
        Open("three", ScreenControls::Confirmation(), 0);
        EXPECT_EQ(renderer.GetLightCount(), 1) << "entered again, time " << again + 1;
    }
}
