// The panels' keys under keys struck faster than the frames: the model check of the input gate
// through the window messages and input frames of the developer GUI, read as ImGui reads its keys.
#include "platform/devgui/DevGui.h"

#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"

#include "support/InputStreams.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

namespace {

using inputstreams::Kind;

// Fixture for the stream test: SetUp starts SDL's video before any key is sent, so the virtual-key
// codes find their scancodes. The test initialises m_Gui once per stream, and TearDown shuts it
// down once at the end.
class DevGuiKeyStreamTest : public ::testing::Test {
protected:
    // The virtual-key codes of the window messages reach ImGui through SDL's key map.
    void SetUp() override { ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError(); }
    void TearDown() override
    {
        // The GUI is shut down while SDL's video is still running, the reverse of the order in
        // which they were started.
        m_Gui.Shutdown();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    devgui::DevGui m_Gui;
};

} // namespace

// THRUMMOCK_INPUT_STREAMS sets how many streams.
TEST_F(DevGuiKeyStreamTest, RandomStreamsShowOnlyWhatAPersonHeld)
{
    // The six slots line up by index with codes and scancodes: slot 3 is "Ctrl", sent as
    // VK_CONTROL and read back at SDL_SCANCODE_LCTRL. All three arrays must keep the same order.
    const std::vector<inputstreams::Slot> slots = {{Kind::Key, "J"},          {Kind::Key, "Right"},
                                                   {Kind::Key, "Z"},          {Kind::Modifier, "Ctrl"},
                                                   {Kind::Modifier, "Shift"}, {Kind::Modifier, "Alt"}};
    const uint32_t codes[] = {win::VkFromChar('J'), win::VK_RIGHT, win::VkFromChar('Z'),
                              win::VK_CONTROL,      win::VK_SHIFT, win::VK_MENU};
    const SDL_Scancode scancodes[] = {SDL_SCANCODE_J,     SDL_SCANCODE_RIGHT,  SDL_SCANCODE_Z,
                                      SDL_SCANCODE_LCTRL, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LALT};
    // A fixed seed makes every run build the same streams, so a failing stream index can be
    // reproduced.
    std::mt19937 random(53023);
    const int streams = inputstreams::StreamCount(150);
    for (int i = 0; i < streams; ++i) {
        const inputstreams::Stream stream = inputstreams::MakeStream(random, slots, false);
        // From the model's run of the stream, only its per-frame applied flags are used. They are
        // copied into shown beside ImGui's key states, so Check judges both frame by frame.
        const inputstreams::Shown gate = inputstreams::RunGate(stream);
        m_Gui.Init(static_cast<SDL_Window*>(nullptr), false);
        inputstreams::Shown shown;
        size_t next = 0;
        for (int frame = 0; frame < stream.frames; ++frame) {
            // Each frame's input frame begins before that frame's messages are sent, and the keys
            // are read after them. So several downs and ups struck within one frame all land
            // between two reads.
            m_Gui.BeginInputFrame();
            // next carries over from frame to frame. The loop stops at the first event of a later
            // frame, so the events are expected in frame order.
            for (; next < stream.events.size() && stream.events[next].frame == frame; ++next) {
                const inputstreams::Event& e = stream.events[next];
                win::Message key;
                key.code = e.down ? win::WM_KEYDOWN : win::WM_KEYUP;
                key.vk = codes[e.slot];
                m_Gui.ProcessMessage(key);
            }
            // KeysDown is indexed by scancode, which is why each slot is read at its SDL scancode
            // and not at its virtual-key code.
            const ImGuiIO& io = ImGui::GetIO();
            std::vector<bool> down;
            for (SDL_Scancode scancode : scancodes)
                down.push_back(io.KeysDown[scancode]);
            shown.applied.push_back(gate.applied[frame]);
            shown.down.push_back(down);
        }
        const inputstreams::Findings findings = inputstreams::Check(stream, shown, false);
        ASSERT_TRUE(findings.faults.empty())
            << "stream " << i << ": " << findings.faults.front() << inputstreams::Describe(stream, shown);
    }
}
