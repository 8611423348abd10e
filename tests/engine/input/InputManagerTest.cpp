// Keyboard, mouse and gamepad input through the window procedure and the input manager's frame:
// key and button states over frames, listener delivery, viewport fractions and the pad poll.
#include "input/CInputManager.h"
#include "platform/pad/FakePadSource.h"
#include "platform/win/VirtualKeys.h"
#include "render/CCameraManager.h"
#include "render/CRenderer.h"
#include "window/CWindowSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Vesk::CInputManager;

namespace {

// Every logger in this file appends to this one shared log, so a test sees the order in which
// deliveries from all devices happened; SetUp clears it and TakeLog drains it.
std::vector<std::string> g_Log;

// The test relies on a listener being heard from its construction until its destruction, with no
// explicit add call, and on its inherited m_Enabled flag switching delivery off.
struct KeyLogger : Vesk::IKeyboardListener {
    explicit KeyLogger(std::string n) : name(std::move(n)) {}
    void OnKeyDown(const Vesk::KeyEvent& e) override
    {
        // Lines read as "<name> down <key code>", so Ctrl shows as 17 and R as 82 in the
        // expectations below.
        g_Log.push_back(name + " down " + std::to_string(e.key));
        // The optional hook runs inside delivery, so a test can read input state or add or remove
        // listeners while the manager is in the middle of calling listeners.
        if (onDown)
            onDown();
    }
    void OnKeyUp(const Vesk::KeyEvent& e) override { g_Log.push_back(name + " up " + std::to_string(e.key)); }
    std::string name;
    std::function<void()> onDown;
};

// Logs each event's kind in the shared log and keeps the whole event, so tests can check both the
// order and the button, position, wheel and viewport fraction fields.
struct MouseLogger : Vesk::IMouseListener {
    void OnMouseDown(const Vesk::MouseEvent& e) override { Note("down", e); }
    void OnMouseUp(const Vesk::MouseEvent& e) override { Note("up", e); }
    void OnMouseWheel(const Vesk::MouseEvent& e) override { Note("wheel", e); }
    void OnMouseMove(const Vesk::MouseEvent& e) override { Note("move", e); }
    // Keeps the kind and the event together, so index i of events matches the i-th line this
    // logger wrote.
    void Note(const char* what, const Vesk::MouseEvent& e)
    {
        g_Log.push_back(what);
        events.push_back(e);
    }
    std::vector<Vesk::MouseEvent> events;
};

struct PadLogger : Vesk::IControllerListener {
    void OnButtonDown(const Vesk::PadEvent& e) override { g_Log.push_back(Text("down", e)); }
    void OnButtonUp(const Vesk::PadEvent& e) override { g_Log.push_back(Text("up", e)); }
    static std::string Text(const char* what, const Vesk::PadEvent& e)
    {
        char code[8];
        // The pad event's code goes into the log in hexadecimal; the eight-byte buffer bounds the
        // text, and snprintf truncates rather than overruns.
        std::snprintf(code, sizeof code, "%x", e.code);
        return "pad" + std::to_string(e.pad) + " " + what + " " + code;
    }
};

// Builds a key message for the window procedure; any other message fields keep the defaults of
// win::Message.
win::Message Key(bool down, uint32_t vk)
{
    win::Message m;
    m.code = down ? win::WM_KEYDOWN : win::WM_KEYUP;
    m.vk = vk;
    return m;
}

// Builds a mouse message at client coordinates x and y; wheel is only read for wheel messages and
// defaults to 0.
win::Message Mouse(uint32_t code, int x, int y, int wheel = 0)
{
    win::Message m;
    m.code = code;
    m.x = x;
    m.y = y;
    m.wheelDelta = wheel;
    return m;
}

// Swapping with an empty vector returns everything logged so far and leaves the shared log empty
// for the next check.
std::vector<std::string> TakeLog()
{
    std::vector<std::string> out;
    out.swap(g_Log);
    return out;
}

// The input manager is a singleton, so its state outlives each test; SetUp calls Init to start
// from nothing, and the loops below call Init again before each case.
class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Log.clear();
        // The fake pad source is installed before Init, so every poll the manager makes reads
        // m_Pads instead of real hardware.
        pad::SetSource(&m_Pads);
        ASSERT_TRUE(input.Init());
    }
    // Unhooks the fake before the fixture, and the m_Pads it owns, is destroyed, so no later poll
    // reads a destroyed source.
    void TearDown() override { pad::SetSource(nullptr); }

    // One turn of the run loop: begin the input frame, dispatch the messages, end the frame.
    void Frame(const std::vector<win::Message>& messages = {})
    {
        input.BeginFrame();
        for (const win::Message& m : messages)
            Vesk::CWindowSystem::GetInstance().WndProc(m);
        input.EndFrame();
    }

    // A reference to the singleton, not a copy: calls through it and through GetInstance elsewhere
    // act on the same state.
    CInputManager& input = CInputManager::GetInstance();
    pad::FakeSource m_Pads;
};

// R comes from VkFromChar('R') and logs as 82; CTRL logs as 17.
const uint32_t R = win::VkFromChar('R');
const uint32_t CTRL = win::VK_CONTROL;

TEST_F(InputManagerTest, KeyStatesFollowEventScriptsOverFrames)
{
    // In each Expect, modifier 0 asks about the key alone, and a nonzero modifier asks about the
    // key with that modifier held, as IsKeyDown, IsKeyPressed and IsKeyReleased take it.
    struct Expect {
        uint32_t key, modifier;
        bool down, pressed, released;
    };
    // Each row dispatches its events in one Frame and then checks its expectations; an empty row
    // is a frame with no messages.
    struct FrameRow {
        std::vector<win::Message> events;
        std::vector<Expect> expect;
    };
    struct Script {
        const char* name;
        std::vector<FrameRow> frames;
    } scripts[] = {
        {"press, hold, release",
         {{{Key(true, R)}, {{R, 0, true, true, false}}},
          {{}, {{R, 0, true, false, false}}},
          {{Key(false, R)}, {{R, 0, false, false, true}}},
          {{}, {{R, 0, false, false, false}}}}},
        {"press and release inside one frame: the release waits for the next frame",
         {{{Key(true, R), Key(false, R)}, {{R, 0, true, true, false}}},
          {{}, {{R, 0, false, false, true}}},
          {{}, {{R, 0, false, false, false}}}}},
        {"release and press again inside one frame",
         {{{Key(true, R)}, {}},
          {{Key(false, R), Key(true, R)}, {{R, 0, false, false, true}}},
          {{}, {{R, 0, true, true, false}}},
          {{}, {{R, 0, true, false, false}}}}},
        {"two taps inside one frame fold into one, then a third in the next",
         {{{Key(true, R), Key(false, R), Key(true, R), Key(false, R)}, {{R, 0, true, true, false}}},
          {{Key(true, R), Key(false, R)}, {{R, 0, false, false, true}}},
          {{}, {{R, 0, true, true, false}}},
          {{}, {{R, 0, false, false, true}}},
          {{}, {{R, 0, false, false, false}}}}},
        {"Ctrl+R tapped inside one frame",
         {{{Key(true, CTRL), Key(true, R), Key(false, R), Key(false, CTRL)},
           {{R, CTRL, true, true, false}, {CTRL, 0, true, true, false}}},
          {{}, {{R, 0, false, false, true}, {CTRL, 0, false, false, true}}}}},
        {"a held key repeats without waiting",
         {{{Key(true, R), Key(true, R), Key(true, R)}, {{R, 0, true, true, false}}},
          {{Key(true, R), Key(false, R)}, {{R, 0, false, false, true}}}}},
        {"Ctrl chord",
         {{{Key(true, CTRL)}, {{CTRL, 0, true, true, false}, {R, CTRL, false, false, false}}},
          {{Key(true, R)}, {{R, CTRL, true, true, false}, {R, 0, true, true, false}}},
          {{Key(false, CTRL)}, {{R, CTRL, false, false, false}, {R, 0, true, false, false}}},
          {{Key(false, R)}, {{R, CTRL, false, false, false}, {R, 0, false, false, true}}}}},
        {"key goes down before Ctrl",
         {{{Key(true, R)}, {{R, CTRL, false, false, false}}},
          {{Key(true, CTRL)}, {{R, CTRL, true, false, false}, {CTRL, 0, true, true, false}}}}},
        {"codes of 256 and more are ignored",
         {{{Key(true, 256), Key(true, 0xFFFFFFFF)}, {{256, 0, false, false, false}, {R, 256, false, false, false}}}}},
    };
    for (const Script& script : scripts) {
        // Re-initialising before each script keeps keys left down by one script from leaking into
        // the next.
        ASSERT_TRUE(input.Init());
        int frameNumber = 0;
        for (const FrameRow& frame : script.frames) {
            Frame(frame.events);
            ++frameNumber;
            for (const Expect& e : frame.expect) {
                // The trace names the script, the frame counted from 1 and the key with its
                // modifier, so a failure points at one cell of the tables above.
                SCOPED_TRACE(std::string(script.name) + ", frame " + std::to_string(frameNumber) + ", key " +
                             std::to_string(e.key) + " with " + std::to_string(e.modifier));
                EXPECT_EQ(input.IsKeyDown(e.key, e.modifier), e.down);
                EXPECT_EQ(input.IsKeyPressed(e.key, e.modifier), e.pressed);
                EXPECT_EQ(input.IsKeyReleased(e.key, e.modifier), e.released);
            }
        }
    }
}

TEST_F(InputManagerTest, ListenersHearEveryKeyInOrderAndSeeTheStateAsItIsDelivered)
{
    KeyLogger first("first");
    KeyLogger disabled("disabled");
    // A disabled listener stays registered but should log nothing: the expected log holds only
    // "first".
    disabled.m_Enabled = false;
    bool pressedWithCtrl = false;
    // The hook reads state while R's down event is still being delivered; the flag latches, so a
    // true result from any delivery survives later calls.
    first.onDown = [&] { pressedWithCtrl = pressedWithCtrl || input.IsKeyPressed(R, CTRL); };
    Frame({Key(true, CTRL), Key(true, R), Key(false, R)});
    // R's up in the same frame is not heard yet: it waits for the next frame, where "first up 82"
    // appears.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"first down 17", "first down 82"}));
    EXPECT_TRUE(pressedWithCtrl) << "a hotkey sees its chord while the key's down event is delivered";
    EXPECT_TRUE(input.IsKeyPressed(R, CTRL)) << "the release let go in the same frame waits for the next";
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"first up 82"}));
    EXPECT_TRUE(input.IsKeyReleased(R, CTRL));
}

// The deliveries here use letter codes: 0x41, 0x42 and 0x43 log as 65, 66 and 67.
TEST_F(InputManagerTest, ListenersAddedOrRemovedDuringDelivery)
{
    auto a = std::make_unique<KeyLogger>("a");
    auto b = std::make_unique<KeyLogger>("b");
    auto c = std::make_unique<KeyLogger>("c");
    std::unique_ptr<KeyLogger> late;

    // a removes b (not yet called) and adds a new listener, which is called in the same pass.
    a->onDown = [&] {
        // b has not been called yet in this pass, so destroying it here must remove it before its
        // turn; the log shows no "b".
        b.reset();
        // The guard creates late only once; without it, every later key down would add another
        // listener.
        if (!late)
            late = std::make_unique<KeyLogger>("late");
    };
    Frame({Key(true, R)});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a down 82", "c down 82", "late down 82"}));

    // c deletes itself while being called: the one after it is not skipped.
    a->onDown = nullptr;
    // c destroys itself from inside its own OnKeyDown; the expected log still ends with "late", so
    // the listener after it is not skipped.
    c->onDown = [&] { c.reset(); };
    Frame({Key(true, 0x41)});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a down 65", "c down 65", "late down 65"}));
    Frame({Key(true, 0x42)});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a down 66", "late down 66"}));

    // Removing a listener that is not registered does nothing.
    input.RemoveKeyboardListener(nullptr);
    KeyLogger stranger("stranger");
    input.RemoveKeyboardListener(&stranger);
    input.RemoveKeyboardListener(&stranger);
    Frame({Key(true, 0x43)});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a down 67", "late down 67"}));
}

// Removals from the front, the middle and the end (each closes holes its own way) and a listener
// registered twice keep the others called in the order they registered.
TEST_F(InputManagerTest, ListenersKeepTheirOrderThroughRemovals)
{
    std::vector<std::unique_ptr<KeyLogger>> loggers;
    for (int i = 0; i < 12; ++i)
        loggers.push_back(std::make_unique<KeyLogger>(std::to_string(i)));
    // Each probe sends a press in one frame and the release in the next, so R is up again before
    // the next probe, and each probe returns the names heard on key down, in delivery order.
    const auto heard = [&] {
        Frame({Key(true, R)});
        Frame({Key(false, R)});
        std::string names;
        for (const std::string& line : TakeLog())
            if (line.find(" down ") != std::string::npos)
                names += line.substr(0, line.find(' ')) + " ";
        return names;
    };
    EXPECT_EQ("0 1 2 3 4 5 6 7 8 9 10 11 ", heard());
    // Destroys the first seven, which empties the front of the list.
    for (int i = 0; i < 7; ++i)
        loggers[i].reset();
    EXPECT_EQ("7 8 9 10 11 ", heard());
    // Removes one logger from the end (11) and one from the middle (9); the new logger must then
    // come after the survivors, not fill a hole.
    loggers[11].reset();
    loggers[9].reset();
    loggers.push_back(std::make_unique<KeyLogger>("new"));
    EXPECT_EQ("7 8 10 new ", heard());
    loggers[8].reset();
    EXPECT_EQ("7 10 new ", heard());

    // Registers 7 a second time; it is called again after "new", in the place of its second
    // registration.
    input.AddKeyboardListener(loggers[7].get());
    EXPECT_EQ("7 10 new 7 ", heard()) << "a second registration is called in its own place";
    input.RemoveKeyboardListener(loggers[7].get());
    // With two registrations, one removal leaves 7 called once, in its later place; destroying it
    // then removes the remaining one.
    EXPECT_EQ("10 new 7 ", heard()) << "a removal takes the first registration";
    loggers[7].reset();
    EXPECT_EQ("10 new ", heard());
}

// Button indices follow the messages: left is 0, right is 1 and middle is 2.
TEST_F(InputManagerTest, MouseButtonsWheelAndListeners)
{
    MouseLogger mouse;
    Frame({Mouse(win::WM_RBUTTONDOWN, 5, 6)});
    EXPECT_TRUE(input.IsMouseButtonDown(1));
    EXPECT_TRUE(input.IsMouseButtonPressed(1));
    EXPECT_FALSE(input.IsMouseButtonDown(0));
    // A negative wheel delta of -120 reads as wheel down, and the flag is cleared by the next
    // frame.
    Frame({Mouse(win::WM_MOUSEWHEEL, 5, 6, -120)});
    EXPECT_TRUE(input.IsMouseButtonDown(1));
    EXPECT_FALSE(input.IsMouseButtonPressed(1));
    EXPECT_TRUE(input.IsWheelDown());
    EXPECT_FALSE(input.IsWheelUp());
    // The middle click goes down and up in one frame: it shows as pressed now, and its release
    // shows in the next frame.
    Frame({Mouse(win::WM_RBUTTONUP, 5, 6), Mouse(win::WM_MBUTTONDOWN, 7, 8), Mouse(win::WM_MBUTTONUP, 7, 8)});
    EXPECT_TRUE(input.IsMouseButtonReleased(1));
    EXPECT_TRUE(input.IsMouseButtonPressed(2)) << "a click inside one frame presses in it";
    EXPECT_FALSE(input.IsMouseButtonReleased(2));
    EXPECT_FALSE(input.IsWheelDown()) << "wheel flags last one frame";
    // This wheel message carries a delta of 0, which the test expects to read as wheel up.
    Frame({Mouse(win::WM_MOUSEWHEEL, 0, 0, 0)});
    EXPECT_TRUE(input.IsMouseButtonReleased(2)) << "and lets go in the next";
    EXPECT_TRUE(input.IsWheelUp()) << "a delta of 0 counts as up";
    // No message in this test names button 7, so it must not read as down.
    EXPECT_FALSE(input.IsMouseButtonDown(7));

    // Listener order matches message order across all four frames; the second "up" is the middle
    // button, which is heard one frame late, in the same frame as the zero-delta wheel.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down", "wheel", "up", "down", "up", "wheel"}));
    ASSERT_EQ(mouse.events.size(), 6u);
    EXPECT_EQ(mouse.events[0].button, 1);
    EXPECT_EQ(mouse.events[0].x, 5);
    EXPECT_EQ(mouse.events[1].wheelDelta, -120);
    EXPECT_FALSE(mouse.events[1].wheelUp);
    EXPECT_EQ(mouse.events[3].button, 2);
}

// A slow frame: a key, a mouse button or a pad button goes down and up again between two frames.
// Each device gives exactly one press, in the frame that follows, and one release, in the frame
// after it; the listeners hear the two in the same frames.
TEST_F(InputManagerTest, ATapBetweenTwoFramesIsAPressAndThenARelease)
{
    MouseLogger mouse;
    KeyLogger keys("keys");
    PadLogger pads;
    // Each case describes how one device makes a tap and how its press and release are read back;
    // the pad has no press query here, so its pressed check always returns false.
    const struct {
        const char* device;
        std::function<void()> tap; // down and up between two frames
        std::function<bool()> pressed, released;
        std::vector<std::string> heardPressed, heardReleased;
        // Pad readings are taken at BeginFrame, so a pad tap made during a frame only shows when
        // the next frame begins.
        bool readAsAFrameBegins; // the pad: its readings are taken when a frame begins
    } cases[] = {
        {"key",
         [] {
             Vesk::CWindowSystem::GetInstance().WndProc(Key(true, win::VK_RETURN));
             Vesk::CWindowSystem::GetInstance().WndProc(Key(false, win::VK_RETURN));
         },
         [this] { return input.IsKeyPressed(win::VK_RETURN); },
         [this] { return input.IsKeyReleased(win::VK_RETURN); },
         {"keys down 13"},
         {"keys up 13"},
         false},
        {"mouse button",
         [] {
             Vesk::CWindowSystem::GetInstance().WndProc(Mouse(win::WM_LBUTTONDOWN, 10, 20));
             Vesk::CWindowSystem::GetInstance().WndProc(Mouse(win::WM_LBUTTONUP, 10, 20));
         },
         [this] { return input.IsMouseButtonPressed(0); },
         [this] { return input.IsMouseButtonReleased(0); },
         {"down"},
         {"up"},
         false},
        {"pad button",
         [this] {
             pad::Gamepad g;
             g.buttons = pad::BUTTON_A;
             m_Pads.SetGamepad(0, g);
             // The pad is set to A and then cleared before any poll; the test expects the A press
             // to be heard at the next poll anyway, followed by its release one frame later.
             m_Pads.SetGamepad(0, pad::Gamepad{});
         },
         [] { return false; },
         [this] { return input.IsPadButtonReleased(0, pad::VK_PAD_A); },
         {"pad0 down 5800"},
         {"pad0 up 5800"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        // Init, one empty frame and a drained log give every case the same quiet start.
        ASSERT_TRUE(input.Init());
        Frame();
        TakeLog();
        // The run loop's turn: the frame begins, the messages of the time since come in, it ends.
        input.BeginFrame();
        c.tap();
        input.EndFrame();
        // For the pad nothing is heard yet, so one more Frame is run, and it is the one that
        // delivers the press.
        if (c.readAsAFrameBegins) {
            EXPECT_TRUE(TakeLog().empty());
            Frame();
        } else {
            EXPECT_TRUE(c.pressed());
        }
        // Whatever the device, its press and its release never show in the same frame.
        EXPECT_FALSE(c.released());
        EXPECT_EQ(c.heardPressed, TakeLog());
        Frame();
        EXPECT_FALSE(c.pressed());
        EXPECT_TRUE(c.released());
        EXPECT_EQ(c.heardReleased, TakeLog());
        Frame();
        EXPECT_FALSE(c.pressed());
        EXPECT_FALSE(c.released());
        EXPECT_TRUE(TakeLog().empty());
    }

    // The mouse keeps its order: a move after a release that waits comes after it, so the release
    // happens where the button was let go.
    Frame({Mouse(win::WM_LBUTTONDOWN, 10, 20), Mouse(win::WM_LBUTTONUP, 30, 40), Mouse(win::WM_MOUSEMOVE, 50, 60)});
    // The release at 30,40 waits, and the move that followed it waits behind it, so only "down" is
    // heard in this frame.
    EXPECT_EQ((std::vector<std::string>{"down"}), TakeLog());
    mouse.events.clear();
    Frame();
    EXPECT_EQ((std::vector<std::string>{"up", "move"}), TakeLog());
    ASSERT_EQ(2u, mouse.events.size());
    // The held-back release keeps the position where the button was let go, 30, not the later
    // move's 50.
    EXPECT_EQ(30, mouse.events[0].x);
    EXPECT_EQ(50, mouse.events[1].x);
}

// What a frame shows of the keys and the left button: each key or click pressed in it, with the
// modifiers held (the way a hotkey polls), and what listeners hear as each press is delivered
// (the way the editor's key and click handlers read the control key).
struct ChordWatcher : Vesk::IKeyboardListener, Vesk::IMouseListener {
    // Letters print as the character of their key code, which works because R's code, 82, is the
    // character 'R'.
    static std::string Name(uint32_t key)
    {
        return key == CTRL ? "CTRL" : key == win::VK_SHIFT ? "SHIFT" : std::string(1, static_cast<char>(key));
    }
    // With pressed true, a modifier counts when the key was pressed with it held, which is how a
    // hotkey polls; with pressed false, it counts when the modifier is down at that moment, which
    // is what a listener sees during delivery.
    static std::string WithModifiers(uint32_t key, const std::string& name, bool pressed)
    {
        const CInputManager& input = CInputManager::GetInstance();
        std::string chord;
        for (uint32_t modifier : {CTRL, static_cast<uint32_t>(win::VK_SHIFT)}) {
            const bool held = pressed ? input.IsKeyPressed(key, modifier) : input.IsKeyDown(modifier);
            // The key itself is skipped as a modifier, so a press of Ctrl reads "CTRL" and not
            // "CTRL+CTRL".
            if (modifier != key && held)
                chord += Name(modifier) + "+";
        }
        return chord + name;
    }
    // The presses of this frame as a hotkey sees them.
    static std::string Polled()
    {
        const CInputManager& input = CInputManager::GetInstance();
        std::string text;
        // Keys are polled in this fixed order, so taps of R, Z and A in one frame read "A R Z"
        // whatever order they came in.
        for (uint32_t key : {CTRL, static_cast<uint32_t>(win::VK_SHIFT), win::VkFromChar('A'), R, win::VkFromChar('Z')})
            if (input.IsKeyPressed(key))
                text += (text.empty() ? "" : " ") + WithModifiers(key, Name(key), true);
        if (input.IsMouseButtonPressed(0))
            text += (text.empty() ? "" : " ") + WithModifiers(0, "click", false);
        return text;
    }
    void OnKeyDown(const Vesk::KeyEvent& e) override { heard.push_back(WithModifiers(e.key, Name(e.key), false)); }
    void OnKeyUp(const Vesk::KeyEvent&) override {}
    void OnMouseDown(const Vesk::MouseEvent&) override { heard.push_back(WithModifiers(0, "click", false)); }
    void OnMouseUp(const Vesk::MouseEvent&) override {}
    void OnMouseWheel(const Vesk::MouseEvent&) override {}
    void OnMouseMove(const Vesk::MouseEvent&) override {}
    std::vector<std::string> heard;
};

// Each case dispatches its events in one frame and then polls that frame and three empty ones; the
// last two are expected empty, which shows every deferred press came out by the second frame.
TEST_F(InputManagerTest, EventsOfOneFrameGiveOnlyTheChordsHeldTogether)
{
    const uint32_t A = win::VkFromChar('A'), Z = win::VkFromChar('Z'), SHIFT = win::VK_SHIFT;
    const auto down = [](uint32_t key) { return Key(true, key); };
    const auto up = [](uint32_t key) { return Key(false, key); };
    const win::Message click = Mouse(win::WM_LBUTTONDOWN, 10, 20), unclick = Mouse(win::WM_LBUTTONUP, 10, 20);
    const struct {
        const char* order;
        std::vector<win::Message> events; // all within one frame
        std::vector<std::string> frames;  // the presses polled in it and in the three after
        std::vector<std::string> heard;
    } cases[] = {
        {"a chord let go before another key", {down(CTRL), up(CTRL), down(R)}, {"CTRL", "R", "", ""}, {"CTRL", "R"}},
        {"Ctrl+Z let go, then a tap of A",
         {down(CTRL), down(Z), up(Z), up(CTRL), down(A), up(A)},
         {"CTRL CTRL+Z", "A", "", ""},
         {"CTRL", "CTRL+Z", "A"}},
        {"a chord pressed together", {down(CTRL), down(R)}, {"CTRL CTRL+R", "", "", ""}, {"CTRL", "CTRL+R"}},
        {"two chords one after the other",
         {down(CTRL), down(R), up(R), up(CTRL), down(SHIFT), down(Z), up(Z), up(SHIFT)},
         {"CTRL CTRL+R", "SHIFT SHIFT+Z", "", ""},
         {"CTRL", "CTRL+R", "SHIFT", "SHIFT+Z"}},
        {"taps of several keys",
         {down(R), up(R), down(Z), up(Z), down(A), up(A)},
         {"A R Z", "", "", ""},
         {"R", "Z", "A"}},
        {"a tap of Ctrl, then a click",
         {down(CTRL), up(CTRL), click, unclick},
         {"CTRL", "click", "", ""},
         {"CTRL", "click"}},
        {"a click, then Ctrl held", {click, unclick, down(CTRL)}, {"click", "CTRL", "", ""}, {"click", "CTRL"}},
        {"a Ctrl+click let go, then a key",
         {down(CTRL), click, unclick, up(CTRL), down(Z)},
         {"CTRL CTRL+click", "Z", "", ""},
         {"CTRL", "CTRL+click", "Z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        ASSERT_TRUE(input.Init());
        // A new watcher for each case starts with an empty heard list and registers for both keys
        // and the mouse.
        ChordWatcher watcher;
        std::vector<std::string> frames;
        Frame(c.events);
        frames.push_back(ChordWatcher::Polled());
        for (int i = 0; i < 3; ++i) {
            Frame();
            frames.push_back(ChordWatcher::Polled());
        }
        EXPECT_EQ(c.frames, frames);
        EXPECT_EQ(c.heard, watcher.heard);
    }
}

// Coordinates become fractions of the viewport: 0 at its left or top edge, 1 at its right or
// bottom edge, and outside that range in the bands.
TEST_F(InputManagerTest, MousePositionIsAFractionOfTheLetterBoxedViewport)
{
    // An 800 x 600 client area over a 1600 x 1200 back buffer; the camera's 500:280 aspect leaves a
    // 896-pixel-high viewport with 152-pixel bands above and below.
    Vesk::CWindowSystem& window = Vesk::CWindowSystem::GetInstance();
    // The 800-pixel client width is asserted because each expected fraction assumes a scale of
    // exactly 2 from client pixels to back-buffer pixels.
    ASSERT_TRUE(window.CreateMainWindow(0, 0, 800, 600, "input test", false)) << window.GetErrorMessage();
    ASSERT_EQ(window.GetClientWidth(), 800);
    // 1600 wide at the camera's 500:280 aspect gives 1600 * 280 / 500 = 896 rows, and (1200 - 896)
    // / 2 = 152 rows for each band, which is 76 client pixels.
    Vesk::CRenderer::GetInstance().SetBackBufferSize(1600, 1200, true);
    ASSERT_TRUE(Vesk::CCameraManager::GetInstance().Init());

    // Worked case: client y 10 becomes back-buffer row 20, and (20 - 152) / 896 is about -0.147,
    // above the viewport.
    struct Case {
        const char* name;
        int x, y;
        float fx, fy;
    } cases[] = {
        {"centre", 400, 300, 0.5f, 0.5f},
        {"top-left corner of the viewport", 0, 76, 0.0f, 0.0f},
        {"bottom-right corner of the viewport", 800, 524, 1.0f, 1.0f},
        {"upper band", 200, 10, 0.25f, (20.0f - 152.0f) / 896.0f},
        {"lower band", 600, 590, 0.75f, (1180.0f - 152.0f) / 896.0f},
    };
    MouseLogger mouse;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each move is checked twice: once through the manager's getters and once in the fx and fy
        // fields of the event the listener got.
        Frame({Mouse(win::WM_MOUSEMOVE, c.x, c.y)});
        EXPECT_FLOAT_EQ(input.GetMouseX(), c.fx);
        EXPECT_FLOAT_EQ(input.GetMouseY(), c.fy);
        ASSERT_FALSE(mouse.events.empty());
        EXPECT_FLOAT_EQ(mouse.events.back().fx, c.fx);
        EXPECT_FLOAT_EQ(mouse.events.back().fy, c.fy);
    }

    // A click in the upper band reads above the viewport.
    float fx = 0, fy = 0;
    // Client 0,0 maps to back-buffer row 0, and -152 / 896 is below zero.
    CInputManager::ToViewportCoordinates(0, 0, fx, fy);
    EXPECT_LT(fy, 0.0f);

    // A new start begins with nothing held and the pointer at the viewport's corner.
    Frame({Mouse(win::WM_LBUTTONDOWN, 400, 300)});
    // The button is left down on purpose, so that Shutdown followed by Init has to clear it and
    // move the pointer back to 0,0.
    input.Shutdown();
    ASSERT_TRUE(input.Init());
    EXPECT_FALSE(input.IsMouseButtonDown(0));
    EXPECT_EQ(input.GetMouseX(), 0.0f);
    EXPECT_EQ(input.GetMouseY(), 0.0f);

    // The window and the camera are torn down so that NoClientAreaGivesTheOrigin finds no window.
    window.DestroyMainWindow();
    Vesk::CCameraManager::GetInstance().Shutdown();
}

TEST_F(InputManagerTest, NoClientAreaGivesTheOrigin)
{
    // Nothing sized yet: no window, no back buffer.
    float fx = 1, fy = 1;
    // Both outputs start at 1, so reading 0 shows that the call wrote them.
    CInputManager::ToViewportCoordinates(120, 80, fx, fy);
    EXPECT_EQ(fx, 0.0f);
    EXPECT_EQ(fy, 0.0f);
}

TEST_F(InputManagerTest, PadKeystrokesOnePerFrameDeliveredAtOnce)
{
    PadLogger listener;
    pad::Gamepad g;
    // Pad 0 holds two buttons at once and pad 2 holds one; each pad yields one keystroke per
    // frame, so A and START come in the first frame and B in the second.
    g.buttons = pad::BUTTON_A | pad::BUTTON_B;
    m_Pads.SetGamepad(0, g);
    g.buttons = pad::BUTTON_START;
    m_Pads.SetGamepad(2, g);

    // Pad keystrokes are delivered inside BeginFrame, before any window message of that frame,
    // which is why the log is read before EndFrame.
    input.BeginFrame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"pad0 down 5800", "pad2 down 5814"}))
        << "keystrokes reach the listeners while the frame begins";
    input.EndFrame();
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"pad0 down 5801"}));
    Frame();
    EXPECT_TRUE(TakeLog().empty());

    // Letting go of both buttons gives their releases one per frame as well: A first, then B in
    // the frame after.
    m_Pads.SetGamepad(0, pad::Gamepad{});
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"pad0 up 5800"}));
    EXPECT_TRUE(input.IsPadButtonReleased(0, pad::VK_PAD_A));
    EXPECT_FALSE(input.IsPadButtonReleased(0, pad::VK_PAD_B));
    // Pad 1 never held A, so it has no release.
    EXPECT_FALSE(input.IsPadButtonReleased(1, pad::VK_PAD_A));
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"pad0 up 5801"}));
    EXPECT_FALSE(input.IsPadButtonReleased(0, pad::VK_PAD_A));
    EXPECT_TRUE(input.IsPadButtonReleased(0, pad::VK_PAD_B));
    Frame();
    EXPECT_FALSE(input.IsPadButtonReleased(0, pad::VK_PAD_B)) << "a release lasts one frame";
    // Indices -1 and 4 lie on either side of the pads 0 to 3 used here, and both are expected to
    // read no release.
    EXPECT_FALSE(input.IsPadButtonReleased(-1, pad::VK_PAD_B));
    EXPECT_FALSE(input.IsPadButtonReleased(4, pad::VK_PAD_B));

    // A disabled listener hears nothing.
    listener.m_Enabled = false;
    // The only listener is disabled, so Y going down on pad 1 must reach nobody.
    g.buttons = pad::BUTTON_Y;
    m_Pads.SetGamepad(1, g);
    Frame();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(InputManagerTest, SticksHaveADeadZoneAndADisconnectedPadIsCentred)
{
    // Each row gives the raw left stick and the expected reading; the stick reads centred only
    // when both axes are within 7848 of zero, and once either axis is past that, both axes come
    // back unchanged.
    struct Case {
        int16_t lx, ly, rx, ry;
        int wantX, wantY;
    } cases[] = {
        {7848, -7848, 0, 0, 0, 0},
        {7849, 0, 0, 0, 7849, 0},
        {-7848, 7849, 0, 0, -7848, 7849},
        {-32768, 32767, 0, 0, -32768, 32767},
    };
    for (const Case& c : cases) {
        pad::Gamepad g;
        g.thumbLX = c.lx;
        g.thumbLY = c.ly;
        m_Pads.SetGamepad(3, g);
        Frame();
        // x and y start at 1, so a reading of 0 shows that GetPadLeftStick wrote them.
        int x = 1, y = 1;
        input.GetPadLeftStick(3, x, y);
        EXPECT_EQ(x, c.wantX) << c.lx << "," << c.ly;
        EXPECT_EQ(y, c.wantY) << c.lx << "," << c.ly;
    }

    // The disconnected pad is expected to read centred even though the fake last held the extreme
    // values of the final row.
    m_Pads.SetConnected(3, false);
    Frame();
    int x = 1, y = 1;
    input.GetPadLeftStick(3, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // Pad index 9 is not one of the pads, and x is expected to read 0.
    input.GetPadLeftStick(9, x, y);
    EXPECT_EQ(x, 0);
}

TEST_F(InputManagerTest, ADisconnectEndsAPendingRelease)
{
    pad::Gamepad g;
    g.buttons = pad::BUTTON_Y;
    m_Pads.SetGamepad(0, g);
    Frame();
    m_Pads.SetGamepad(0, pad::Gamepad{});
    Frame();
    // The release of Y is pending at this point, and the assert makes sure of it before the
    // disconnect is tested.
    ASSERT_TRUE(input.IsPadButtonReleased(0, pad::VK_PAD_Y));
    // The disconnect comes in the frame where the release would have been read, and that release
    // must not be reported.
    m_Pads.SetConnected(0, false);
    Frame();
    EXPECT_FALSE(input.IsPadButtonReleased(0, pad::VK_PAD_Y));
}

} // namespace
