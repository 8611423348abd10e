// The input manager's frames under keys struck faster than the frames: a mashed key holds no other
// key or the mouse back, and random streams of keys, modifiers, buttons, pointer moves and wheel
// turns show only what a person held, within two frames.
#include "input/CInputManager.h"
#include "platform/pad/FakePadSource.h"
#include "platform/win/VirtualKeys.h"
#include "window/CWindowSystem.h"

#include "support/InputStreams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using inputstreams::Kind;
using Vesk::CInputManager;

namespace {

// Sets only the message code and the key; other fields keep the values win::Message starts with.
win::Message Key(bool down, uint32_t vk)
{
    win::Message m;
    m.code = down ? win::WM_KEYDOWN : win::WM_KEYUP;
    m.vk = vk;
    return m;
}

class InputManagerStreamTest : public ::testing::Test {
protected:
    // The fake pad source is installed before Init and removed in TearDown.
    void SetUp() override
    {
        pad::SetSource(&m_Pads);
        ASSERT_TRUE(input.Init());
    }
    void TearDown() override { pad::SetSource(nullptr); }

    // One game frame: BeginFrame, then every message through the window procedure in order, then
    // EndFrame. States are read after EndFrame.
    void Frame(const std::vector<win::Message>& messages)
    {
        input.BeginFrame();
        for (const win::Message& m : messages)
            Vesk::CWindowSystem::GetInstance().WndProc(m);
        input.EndFrame();
    }

    CInputManager& input = CInputManager::GetInstance();
    pad::FakeSource m_Pads;
};

const uint32_t J = win::VkFromChar('J');

// A key tapped `rate` times a second (each tap held 40 ms) for `seconds`, at `fps` frames a
// second, then Right pressed: how many frames after the one it came in the game sees Right, and
// how many of the taps it sees.
struct MashResult {
    // -1 means Right was never seen within the frames tried.
    int rightLate = -1;
    int tapsSeen = 0, taps = 0;
};

// Tap k is pressed at k / rate s and released 40 ms later. At 12 taps a second the gap between
// taps is 83 ms, so the timeline stays sorted by time, which the single forward scan for each
// frame needs. Right comes 10 ms after the last whole second of mashing.
MashResult Mash(const std::function<void(const std::vector<win::Message>&)>& frame, double fps, double rate,
                double seconds)
{
    struct Timed {
        double time;
        win::Message message;
    };
    std::vector<Timed> timeline;
    MashResult result;
    // The tap count is cut to a whole number: 12 * 10 = 120 taps.
    for (int tap = 0; tap < static_cast<int>(seconds * rate); ++tap) {
        timeline.push_back({tap / rate, Key(true, J)});
        timeline.push_back({tap / rate + 0.040, Key(false, J)});
        ++result.taps;
    }
    const double rightAt = seconds + 0.010;
    timeline.push_back({rightAt, Key(true, win::VK_RIGHT)});
    // At 20 frames a second, Right at 10.01 s gives floor(200.2) = 200, and frame 200 takes every
    // message before 201 / 20 = 10.05 s.
    const int rightFrame = static_cast<int>(std::floor(rightAt * fps));
    size_t next = 0;
    const CInputManager& input = CInputManager::GetInstance();
    // The loop stops as soon as Right is seen, or 10 frames after its own frame.
    for (int index = 0; index <= rightFrame + 10 && result.rightLate < 0; ++index) {
        std::vector<win::Message> messages;
        for (; next < timeline.size() && timeline[next].time < (index + 1) / fps; ++next)
            messages.push_back(timeline[next].message);
        frame(messages);
        // Counts frames in which J reads as pressed, not press messages.
        result.tapsSeen += input.IsKeyPressed(J) ? 1 : 0;
        if (input.IsKeyDown(win::VK_RIGHT))
            result.rightLate = index - rightFrame;
    }
    return result;
}

} // namespace

TEST_F(InputManagerStreamTest, AMashedKeyHoldsNoOtherKeyBack)
{
    const struct {
        double fps, rate, seconds;
    } cases[] = {{20, 12, 10}, {20, 12, 30}, {20, 12, 60}, {7, 6, 10}, {7, 6, 30}};
    for (const auto& c : cases) {
        // Init again for each case, so no key state carries over from the case before.
        ASSERT_TRUE(input.Init());
        const MashResult result =
            Mash([this](const std::vector<win::Message>& messages) { Frame(messages); }, c.fps, c.rate, c.seconds);
        std::printf("%g frames/s, J %g taps/s for %g s: Right %d frames late; %d of %d taps seen\n", c.fps, c.rate,
                    c.seconds, result.rightLate, result.tapsSeen, result.taps);
        EXPECT_GE(result.rightLate, 0) << c.fps << " frames/s, " << c.seconds << " s: Right never seen";
        EXPECT_LE(result.rightLate, 2) << c.fps << " frames/s, " << c.seconds << " s";
    }
}

TEST_F(InputManagerStreamTest, FourTapsOfFourKeysWithinOneFrameTakeOneFrame)
{
    // All four keys are pressed and released inside one frame. Each must read as pressed in that
    // frame and as released in the next, empty frame.
    const uint32_t keys[] = {J, win::VK_RIGHT, win::VkFromChar('A'), win::VkFromChar('Z')};
    std::vector<win::Message> taps;
    for (uint32_t key : keys) {
        taps.push_back(Key(true, key));
        taps.push_back(Key(false, key));
    }
    Frame(taps);
    for (uint32_t key : keys)
        EXPECT_TRUE(input.IsKeyPressed(key)) << key;
    Frame({});
    for (uint32_t key : keys)
        EXPECT_TRUE(input.IsKeyReleased(key)) << key;
}

namespace {

// The gate's reader in the game: listeners hear each event as it is applied, in order.
struct Recorder : Vesk::IKeyboardListener, Vesk::IMouseListener {
    // The encoding matches "expected" below: the key code, 1000 plus the button, -1 for a move, -2
    // for a wheel turn, each with 1 for down.
    void OnKeyDown(const Vesk::KeyEvent& e) override { heard.push_back({static_cast<int>(e.key), 1}); }
    void OnKeyUp(const Vesk::KeyEvent& e) override { heard.push_back({static_cast<int>(e.key), 0}); }
    void OnMouseDown(const Vesk::MouseEvent& e) override { heard.push_back({1000 + e.button, 1}); }
    void OnMouseUp(const Vesk::MouseEvent& e) override { heard.push_back({1000 + e.button, 0}); }
    void OnMouseWheel(const Vesk::MouseEvent&) override { heard.push_back({-2, 0}); }
    void OnMouseMove(const Vesk::MouseEvent&) override { heard.push_back({-1, 0}); }
    std::vector<std::pair<int, int>> heard; // (key, 1000 + button, -1 move or -2 wheel; down)
};

} // namespace

// The model check of the input gate, through the window procedure, the input manager's frames and
// its listeners: the game hears, in each frame and in order, what the gate applies, and reads the
// states that follow from it. THRUMMOCK_INPUT_STREAMS sets how many streams.
TEST_F(InputManagerStreamTest, RandomStreamsShowOnlyWhatAPersonHeld)
{
    const std::vector<inputstreams::Slot> slots = {
        {Kind::Key, "J"},          {Kind::Key, "Right"},    {Kind::Key, "Z"},       {Kind::Modifier, "Ctrl"},
        {Kind::Modifier, "Shift"}, {Kind::Modifier, "Alt"}, {Kind::Button, "left"}, {Kind::Button, "right"}};
    // Parallel to slots. 1000 and 1001 stand for the left and right buttons, read back as buttons
    // 0 and 1.
    const int codes[] = {static_cast<int>(J),
                         static_cast<int>(win::VK_RIGHT),
                         static_cast<int>(win::VkFromChar('Z')),
                         static_cast<int>(win::VK_CONTROL),
                         static_cast<int>(win::VK_SHIFT),
                         static_cast<int>(win::VK_MENU),
                         1000,
                         1001};
    // Key and modifier slots become key messages. Buttons, moves and wheel turns become mouse
    // messages, and events with a negative slot are the moves and wheel turns.
    const auto message = [&](const inputstreams::Event& e) {
        if (e.slot >= 0 && slots[e.slot].kind != Kind::Button)
            return Key(e.down, static_cast<uint32_t>(codes[e.slot]));
        win::Message m;
        // The position follows the event's id, so events of one stream get different positions.
        m.x = 10 + e.id;
        m.y = 20;
        if (e.kind == Kind::Pointer)
            m.code = win::WM_MOUSEMOVE;
        else if (e.kind == Kind::Wheel) {
            m.code = win::WM_MOUSEWHEEL;
            m.wheelDelta = 120;
        } else if (codes[e.slot] == 1000)
            m.code = e.down ? win::WM_LBUTTONDOWN : win::WM_LBUTTONUP;
        else
            m.code = e.down ? win::WM_RBUTTONDOWN : win::WM_RBUTTONUP;
        return m;
    };
    // A fixed seed, so every run checks the same streams.
    std::mt19937 random(53022);
    const int streams = inputstreams::StreamCount(150);
    for (int i = 0; i < streams; ++i) {
        const inputstreams::Stream stream = inputstreams::MakeStream(random, slots, true);
        // The gate's own run of the stream: applied[frame] lists the ids of the events it applies
        // in that frame, in order.
        const inputstreams::Shown gate = inputstreams::RunGate(stream);
        ASSERT_TRUE(input.Init());
        Recorder recorder;
        inputstreams::Shown shown;
        size_t next = 0;
        std::string fault;
        for (int frame = 0; frame < stream.frames; ++frame) {
            std::vector<win::Message> messages;
            // Events are taken while their frame matches, so the stream must be sorted by frame.
            for (; next < stream.events.size() && stream.events[next].frame == frame; ++next)
                messages.push_back(message(stream.events[next]));
            recorder.heard.clear();
            Frame(messages);
            std::vector<std::pair<int, int>> expected;
            for (int id : gate.applied[frame]) {
                const inputstreams::Event& e = stream.events[id];
                expected.push_back({e.slot >= 0 ? codes[e.slot] : e.kind == Kind::Pointer ? -1 : -2, e.down ? 1 : 0});
            }
            if (fault.empty() && recorder.heard != expected)
                fault = "the listeners heard other events, or in another order, in frame " + std::to_string(frame);
            std::vector<bool> down;
            for (size_t slot = 0; slot < slots.size(); ++slot)
                down.push_back(codes[slot] >= 1000 ? input.IsMouseButtonDown(codes[slot] - 1000)
                                                   : input.IsKeyDown(static_cast<uint32_t>(codes[slot])));
            // The applied lists come from the gate, while the down states are the ones the input
            // manager reports. Check judges those states against what the gate applied.
            shown.applied.push_back(gate.applied[frame]);
            shown.down.push_back(down);
        }
        const inputstreams::Findings findings = inputstreams::Check(stream, shown, true);
        // Only the first fault is reported, together with the description of the stream that led
        // to it.
        if (fault.empty() && !findings.faults.empty())
            fault = findings.faults.front();
        ASSERT_TRUE(fault.empty()) << "stream " << i << ": " << fault << inputstreams::Describe(stream, shown);
    }
}
