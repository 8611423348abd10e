// The developer GUI on a real window and GL context: a bar draws where its definition puts it
// and disappears with its deletion; window events reach ImGui once each, a key tapped between
// two frames is seen, and ImGui's mouse is the one of the window's mouse messages.
#include "platform/devgui/DevGui.h"

#include "../gfx/GfxFixture.h"

#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"

#include <SDL2/SDL.h>
#include <imgui.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

const uint32_t kClear = 0xFF203040;

class DevGuiDrawTest : public gfxtest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        m_Gui.Init(m_Window, true);
        ASSERT_TRUE(m_Gui.CanDraw());
    }
    void TearDown() override
    {
        m_Gui.Shutdown();
        DeviceFixture::TearDown();
    }

    void Frame()
    {
        Dev().Clear(gfx::CLEAR_TARGET, kClear, 1.0f, 0);
        ASSERT_TRUE(m_Gui.BeginFrame());
        m_Gui.DrawPanels();
        m_Gui.EndFrame();
    }

    // One frame of SDL events, handed to the GUI as the window's messages, as the message pump
    // hands them over. SDL's own mouse state never moves: pushed events bypass it, as it does not
    // follow the pointer of a server fed through its test extension.
    void FrameOfEvents(std::vector<SDL_Event> events)
    {
        m_Gui.BeginInputFrame();
        for (SDL_Event& event : events)
            ASSERT_EQ(1, SDL_PushEvent(&event));
        win::Message message;
        while (win::PeekMessage(message))
            m_Gui.ProcessMessage(message);
        Frame();
    }

    devgui::DevGui m_Gui;
};

SDL_Event Motion(int x, int y, bool leftHeld = false)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = leftHeld ? SDL_BUTTON_LMASK : 0;
    return e;
}

SDL_Event LeftButton(bool down, int x, int y)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

} // namespace

TEST_F(DevGuiDrawTest, BarDrawsAtItsPositionUntilDeleted)
{
    devgui::Panels& panels = m_Gui.GetPanels();
    bool flag = false;
    const devgui::BarId bar = panels.NewBar("Menus");
    ASSERT_TRUE(panels.AddVarRW(bar, "Flag", devgui::TYPE_BOOL, &flag, ""));
    ASSERT_TRUE(panels.Define("Menus position='10 10' size='60 60'"));
    Frame();
    Frame();
    EXPECT_NE(kClear, Pixel(40, 40)) << "inside the bar";
    EXPECT_NE(kClear, Pixel(12, 14)) << "its title";
    EXPECT_EQ(kClear, Pixel(5, 5));
    EXPECT_EQ(kClear, Pixel(90, 90));

    panels.DeleteAllBars();
    Frame();
    EXPECT_EQ(kClear, Pixel(40, 40)) << "a deleted bar is gone";
}

// The window layer hands one SDL event to the GUI with each of its messages; a text event of
// several characters must still type each character once.
TEST_F(DevGuiDrawTest, AnEventHandedOverTwiceReachesImGuiOnce)
{
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = SDL_GetWindowID(m_Window);
    std::strcpy(text.text.text, "ab");
    m_Gui.ProcessEvent(text);
    m_Gui.ProcessEvent(text);
    EXPECT_EQ(2, ImGui::GetIO().InputQueueCharacters.Size);

    text.text.text[0] = 'c';
    m_Gui.ProcessEvent(text);
    EXPECT_EQ(4, ImGui::GetIO().InputQueueCharacters.Size) << "a new event is taken";
}

// ImGui reads its keys once a frame. A key that goes down and up between two frames, from SDL or
// as a window message of an input script, is pressed in the next frame and let go in the one
// after, so a quick Enter in a text field commits the text.
TEST_F(DevGuiDrawTest, AKeyTappedBetweenTwoFramesIsPressedThenLetGo)
{
    std::string text = "abc";
    devgui::Panels& panels = m_Gui.GetPanels();
    const devgui::BarId bar = panels.NewBar("Watch");
    ASSERT_TRUE(panels.AddVarRW(bar, "Name", devgui::TYPE_STDSTRING, &text, ""));
    ASSERT_TRUE(panels.Define("Watch position='0 0' size='300 200'"));
    const auto sdlKey = [this](bool down) {
        SDL_Event key{};
        key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        key.key.windowID = SDL_GetWindowID(m_Window);
        key.key.keysym.scancode = SDL_SCANCODE_RETURN;
        key.key.keysym.sym = SDLK_RETURN;
        m_Gui.ProcessEvent(key);
    };
    const auto messageKey = [this](bool down) {
        win::Message key;
        key.code = down ? win::WM_KEYDOWN : win::WM_KEYUP;
        key.vk = win::VK_RETURN;
        m_Gui.ProcessMessage(key);
    };
    const auto message = [this](uint32_t code, int x, uint32_t character = 0) {
        win::Message m;
        m.code = code;
        m.x = x;
        m.y = 34;
        m.character = character;
        m_Gui.ProcessMessage(m);
    };
    const struct {
        const char* source;
        std::function<void(bool)> key;
        int clickX; // apart, so that the second click is no double click
        const char* typed;
    } cases[] = {{"SDL", sdlKey, 60, "abcx"}, {"input script", messageKey, 90, "abcxx"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const int enter = ImGui::GetKeyIndex(ImGuiKey_Enter);
        m_Gui.BeginInputFrame();
        Frame();
        // A click in the text field and a character typed.
        m_Gui.BeginInputFrame();
        message(win::WM_LBUTTONDOWN, c.clickX);
        message(win::WM_LBUTTONUP, c.clickX);
        Frame();
        m_Gui.BeginInputFrame();
        message(win::WM_CHAR, c.clickX, 'x');
        Frame();
        ASSERT_TRUE(ImGui::GetIO().WantTextInput) << "the field is being edited";

        m_Gui.BeginInputFrame();
        c.key(true);
        c.key(false);
        Frame();
        EXPECT_TRUE(ImGui::IsKeyPressed(enter, false));
        EXPECT_FALSE(ImGui::IsKeyReleased(enter));
        EXPECT_EQ(c.typed, text) << "Enter commits the text";
        m_Gui.BeginInputFrame();
        Frame();
        EXPECT_FALSE(ImGui::IsKeyDown(enter));
        EXPECT_TRUE(ImGui::IsKeyReleased(enter));
        m_Gui.BeginInputFrame();
        Frame();
        EXPECT_FALSE(ImGui::IsKeyReleased(enter));
    }
}

// Keys keep their order for ImGui too: once a modifier's change waits for the next input frame,
// the keys after it wait behind it, so keys that were never down together never are for ImGui;
// keys that do not combine wait for none.
TEST_F(DevGuiDrawTest, KeysKeepTheirOrderOverInputFrames)
{
    const auto key = [this](bool down, uint32_t vk) {
        win::Message m;
        m.code = down ? win::WM_KEYDOWN : win::WM_KEYUP;
        m.vk = vk;
        m_Gui.ProcessMessage(m);
    };
    const auto held = [] {
        const ImGuiIO& io = ImGui::GetIO();
        std::string text = io.KeyCtrl ? "CTRL" : "";
        for (const auto& [scancode, name] : {std::pair{SDL_SCANCODE_A, " A"}, std::pair{SDL_SCANCODE_Z, " Z"}})
            if (io.KeysDown[scancode])
                text += name;
        return text;
    };
    const uint32_t A = win::VkFromChar('A'), Z = win::VkFromChar('Z'), CTRL = win::VK_CONTROL;
    const struct {
        const char* order;
        std::vector<std::pair<bool, uint32_t>> keys; // within one input frame
        std::vector<std::string> held;               // at the end of it and of the two after
    } cases[] = {
        {"Ctrl let go before A", {{true, CTRL}, {false, CTRL}, {true, A}}, {"CTRL", " A", " A"}},
        {"Ctrl+A let go, then Z",
         {{true, CTRL}, {true, A}, {false, A}, {false, CTRL}, {true, Z}},
         {"CTRL A", " Z", " Z"}},
        {"taps of A and Z", {{true, A}, {false, A}, {true, Z}, {false, Z}}, {" A Z", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        std::vector<std::string> frames;
        m_Gui.BeginInputFrame();
        for (const auto& [down, vk] : c.keys)
            key(down, vk);
        frames.push_back(held());
        for (int i = 0; i < 2; ++i) {
            m_Gui.BeginInputFrame();
            frames.push_back(held());
        }
        EXPECT_EQ(c.held, frames);
        for (uint32_t vk : {CTRL, A, Z})
            key(false, vk);
        m_Gui.BeginInputFrame();
        m_Gui.BeginInputFrame();
    }
}

// ImGui's pointer is the window's: with only the window's mouse events to go by, a number of a
// bar drags with the pointer, and once the pointer has left the bar the panels want the mouse
// neither where it is nor where it goes next in the same frame; a press back on the bar is theirs
// before ImGui has seen the pointer there.
TEST_F(DevGuiDrawTest, ThePanelsTakeThePointerFromTheWindowsMouseEvents)
{
    float number = 1.0f;
    devgui::Panels& panels = m_Gui.GetPanels();
    const devgui::BarId bar = panels.NewBar("Watch");
    ASSERT_TRUE(panels.AddVarRW(bar, "Number", devgui::TYPE_FLOAT, &number, ""));
    ASSERT_TRUE(panels.Define("Watch position='0 0' size='300 50'"));
    FrameOfEvents({});
    FrameOfEvents({Motion(60, 34)});
    EXPECT_TRUE(m_Gui.WantsMouse()) << "the pointer is over the bar";
    FrameOfEvents({LeftButton(true, 60, 34)});
    for (int x = 64; x <= 84; x += 4)
        FrameOfEvents({Motion(x, 34, true)});
    FrameOfEvents({LeftButton(false, 84, 34)});
    EXPECT_GT(number, 1.5f) << "the number did not follow the drag";

    const float dragged = number;
    FrameOfEvents({Motion(50, 80)});
    EXPECT_FALSE(m_Gui.WantsMouse()) << "the pointer left the bar";
    EXPECT_FALSE(m_Gui.WantsMouseAt(50, 80));
    EXPECT_FALSE(m_Gui.WantsMouseAt(70, 90)) << "a point the pointer goes to next";
    EXPECT_TRUE(m_Gui.WantsMouseAt(60, 34)) << "a point on the bar";
    FrameOfEvents({LeftButton(true, 50, 80)});
    FrameOfEvents({Motion(30, 90, true)});
    FrameOfEvents({LeftButton(false, 30, 90)});
    EXPECT_EQ(dragged, number) << "a drag away from the bar moved the number";
}
