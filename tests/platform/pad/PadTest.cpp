/*
 * Tests a pad layer that reports controllers as XInput-style readings and keystrokes. In the
 * fixture, a fake source installed with SetSource supplies the readings, and GetState returns
 * them. Changes between readings become keystrokes queued per pad index, which are drained with
 * GetKeystroke. With SetSource(nullptr) the layer reads through SDL instead, and SDL's virtual
 * joystick acts as a plugged-in pad. The checks cover keystroke order, trigger thresholds, stick
 * dead zones, disconnecting, and the bound on unread keystrokes.
 */
#include "platform/pad/Pad.h"
#include "platform/pad/FakePadSource.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Stroke = std::pair<uint16_t, uint16_t>; // virtual key, flags

// Reads one pad's keystrokes until GetKeystroke returns anything but success, either empty or not
// connected. It checks that each keystroke carries the asked-for index and returns (key, flags)
// pairs so whole sequences can be compared.
std::vector<Stroke> Drain(uint32_t index)
{
    std::vector<Stroke> out;
    pad::Keystroke keystroke;
    while (pad::GetKeystroke(index, keystroke) == pad::ERROR_SUCCESS) {
        EXPECT_EQ(keystroke.userIndex, index);
        out.emplace_back(keystroke.virtualKey, keystroke.flags);
    }
    return out;
}

constexpr uint16_t kDown = pad::KEYSTROKE_KEYDOWN;
constexpr uint16_t kUp = pad::KEYSTROKE_KEYUP;

// The fake is a member of the fixture, so TearDown clears the source before the fake is destroyed.
// The pad layer is then never left pointing at it.
class FakePadTest : public ::testing::Test {
protected:
    void SetUp() override { pad::SetSource(&fake); }
    void TearDown() override { pad::SetSource(nullptr); }
    pad::FakeSource fake;
};

TEST_F(FakePadTest, DisconnectedPadsAnswerNotConnected)
{
    pad::State state;
    pad::Keystroke keystroke;
    // Every index answers not connected, whether or not it could be a pad slot, until the fake
    // connects it.
    for (uint32_t index : {0u, 3u, 4u, 99u}) {
        EXPECT_EQ(pad::GetState(index, state), pad::ERROR_DEVICE_NOT_CONNECTED);
        EXPECT_EQ(pad::GetKeystroke(index, keystroke), pad::ERROR_DEVICE_NOT_CONNECTED);
    }
    fake.SetConnected(2, true);
    EXPECT_EQ(pad::GetState(2, state), pad::ERROR_SUCCESS);
    // A connected pad with nothing queued answers ERROR_EMPTY, and that is what ends Drain.
    EXPECT_EQ(pad::GetKeystroke(2, keystroke), pad::ERROR_EMPTY);
}

TEST_F(FakePadTest, ReadingChangesBecomeKeystrokes)
{
    auto reading = [](uint16_t buttons, uint8_t lt, uint8_t rt, int16_t lx, int16_t ly, int16_t rx, int16_t ry) {
        pad::Gamepad g;
        g.buttons = buttons;
        g.leftTrigger = lt;
        g.rightTrigger = rt;
        g.thumbLX = lx;
        g.thumbLY = ly;
        g.thumbRX = rx;
        g.thumbRY = ry;
        return g;
    };
    // Steps run in order on pad 1, so each expected list is the difference from the step before.
    // "Trigger at the threshold" releases the X and START held earlier while a trigger of 30
    // presses nothing, and 31 then presses it. Likewise, a left stick at 7849 stays inside its
    // dead zone, 7850 passes it, and the right stick needs 8690.
    struct Step {
        const char* name;
        pad::Gamepad reading;
        std::vector<Stroke> expected;
    } steps[] = {
        {"rest", reading(0, 0, 0, 0, 0, 0, 0), {}},
        {"A and X together, in code order",
         reading(pad::BUTTON_X | pad::BUTTON_A, 0, 0, 0, 0, 0, 0),
         {{pad::VK_PAD_A, kDown}, {pad::VK_PAD_X, kDown}}},
        {"held buttons do not repeat", reading(pad::BUTTON_X | pad::BUTTON_A, 0, 0, 0, 0, 0, 0), {}},
        {"release before press",
         reading(pad::BUTTON_X | pad::BUTTON_START, 0, 0, 0, 0, 0, 0),
         {{pad::VK_PAD_A, kUp}, {pad::VK_PAD_START, kDown}}},
        {"trigger at the threshold", reading(0, 30, 0, 0, 0, 0, 0), {{pad::VK_PAD_X, kUp}, {pad::VK_PAD_START, kUp}}},
        {"trigger past it",
         reading(0, 31, 255, 0, 0, 0, 0),
         {{pad::VK_PAD_LTRIGGER, kDown}, {pad::VK_PAD_RTRIGGER, kDown}}},
        {"left stick inside its dead zone",
         reading(0, 0, 0, 7849, -7849, 0, 0),
         {{pad::VK_PAD_LTRIGGER, kUp}, {pad::VK_PAD_RTRIGGER, kUp}}},
        {"left stick past it", reading(0, 0, 0, 7850, 0, 0, 0), {{pad::VK_PAD_LTHUMB_RIGHT, kDown}}},
        {"a tie goes to the vertical",
         reading(0, 0, 0, 9000, 9000, 0, 0),
         {{pad::VK_PAD_LTHUMB_RIGHT, kUp}, {pad::VK_PAD_LTHUMB_UP, kDown}}},
        {"larger axis decides",
         reading(0, 0, 0, -20000, 12000, 0, 0),
         {{pad::VK_PAD_LTHUMB_UP, kUp}, {pad::VK_PAD_LTHUMB_LEFT, kDown}}},
        {"right stick's own dead zone", reading(0, 0, 0, 0, 0, 0, -8689), {{pad::VK_PAD_LTHUMB_LEFT, kUp}}},
        {"right stick down", reading(0, 0, 0, 0, 0, 0, -8690), {{pad::VK_PAD_RTHUMB_DOWN, kDown}}},
        {"every button",
         reading(0xF3FF, 0, 0, 0, 0, 0, 0),
         {{pad::VK_PAD_RTHUMB_DOWN, kUp},
          {pad::VK_PAD_A, kDown},
          {pad::VK_PAD_B, kDown},
          {pad::VK_PAD_X, kDown},
          {pad::VK_PAD_Y, kDown},
          {pad::VK_PAD_RSHOULDER, kDown},
          {pad::VK_PAD_LSHOULDER, kDown},
          {pad::VK_PAD_DPAD_UP, kDown},
          {pad::VK_PAD_DPAD_DOWN, kDown},
          {pad::VK_PAD_DPAD_LEFT, kDown},
          {pad::VK_PAD_DPAD_RIGHT, kDown},
          {pad::VK_PAD_START, kDown},
          {pad::VK_PAD_BACK, kDown},
          {pad::VK_PAD_LTHUMB_PRESS, kDown},
          {pad::VK_PAD_RTHUMB_PRESS, kDown}}},
    };
    // The packet number must change on any step whose reading produced keystrokes. Steps with no
    // keystrokes are not checked for it.
    uint32_t lastPacket = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        fake.SetGamepad(1, step.reading);
        pad::State state;
        ASSERT_EQ(pad::GetState(1, state), pad::ERROR_SUCCESS);
        EXPECT_TRUE(state.gamepad == step.reading);
        if (!step.expected.empty()) {
            EXPECT_NE(state.packetNumber, lastPacket);
        }
        lastPacket = state.packetNumber;
        // Draining after every step leaves only this step's keystrokes for the next comparison.
        EXPECT_EQ(Drain(1), step.expected);
    }
}

TEST_F(FakePadTest, KeystrokesWaitInOrderAndDisconnectForgetsThem)
{
    pad::Gamepad held;
    held.buttons = pad::BUTTON_B;
    // B is pressed in one reading and released in the next. Both keystrokes wait unread and come
    // out in the order they happened.
    fake.SetGamepad(0, held);
    held.buttons = 0;
    pad::State state;
    pad::GetState(0, state);
    fake.SetGamepad(0, held);
    pad::GetState(0, state);
    EXPECT_EQ(Drain(0), (std::vector<Stroke>{{pad::VK_PAD_B, kDown}, {pad::VK_PAD_B, kUp}}));

    held.buttons = pad::BUTTON_Y;
    fake.SetGamepad(0, held);
    pad::GetState(0, state);
    // Y's key-down is queued before the pad goes away, and GetKeystroke then reports not connected
    // instead of handing it out.
    fake.SetConnected(0, false);
    pad::Keystroke keystroke;
    EXPECT_EQ(pad::GetKeystroke(0, keystroke), pad::ERROR_DEVICE_NOT_CONNECTED);
    // Plugged in again with Y still held: a fresh key-down, nothing left over from before.
    fake.SetConnected(0, true);
    // Exactly one key-down after replugging shows that the earlier queued Y was dropped, not kept
    // alongside the new one.
    EXPECT_EQ(Drain(0), (std::vector<Stroke>{{pad::VK_PAD_Y, kDown}}));

    // Unread keystrokes are bounded.
    for (int i = 0; i < 200; ++i) {
        // Every one of the 200 readings changes A, so about 200 keystrokes pile up unread. At most
        // 64 may remain to be drained.
        held.buttons = (i % 2) ? pad::BUTTON_A : 0;
        fake.SetGamepad(0, held);
        pad::GetState(0, state);
    }
    EXPECT_LE(Drain(0).size(), 64u);
}

// SDL's own virtual joystick stands in for a plugged-in pad, so the whole SDL path runs: the
// built-in mapping, axis and trigger conversion, and hot-plug.
TEST(SdlPadTest, VirtualControllerReadsAsAnXInputPad)
{
    // With no fake source the pad layer reads through SDL. The first check requires that no
    // physical pad is present.
    pad::SetSource(nullptr);
    pad::State state;
    ASSERT_EQ(pad::GetState(0, state), pad::ERROR_DEVICE_NOT_CONNECTED) << "no real pad expected on a test machine";

    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Declaring every controller axis and button gives the virtual device each control the test
    // sets below.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Thrummock test pad";
    // A negative device index means the attach failed, and SDL_GetError says why.
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr);

    // The newly attached pad shows up as pad 0 at rest, with an all-zero reading.
    ASSERT_EQ(pad::GetState(0, state), pad::ERROR_SUCCESS);
    EXPECT_TRUE(state.gamepad == pad::Gamepad{});

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 12000);
    // SDL's vertical axes grow downward and XInput's grow upward, so the values are negated.
    // -32768 reads as 32767, the largest value an int16 holds, and 20000 on the right Y axis reads
    // as -20000.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768); // pushed fully up
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTY, 20000); // pushed down
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    // Trigger axes are scaled from the raw axis range to 0..255. 32767 reads as 255, and 0, the
    // middle of the raw range, reads as about 128, hence the tolerance of 1.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0); // half way on the raw axis
    ASSERT_EQ(pad::GetState(0, state), pad::ERROR_SUCCESS);
    EXPECT_EQ(state.gamepad.buttons, pad::BUTTON_A | pad::BUTTON_DPAD_LEFT | pad::BUTTON_RIGHT_SHOULDER);
    EXPECT_EQ(state.gamepad.thumbLX, 12000);
    EXPECT_EQ(state.gamepad.thumbLY, 32767);
    EXPECT_EQ(state.gamepad.thumbRY, -20000);
    EXPECT_EQ(state.gamepad.leftTrigger, 255);
    EXPECT_NEAR(state.gamepad.rightTrigger, 128, 1);
    // The buttons in the order SDL changed them, then what the reading changed besides.
    EXPECT_EQ(Drain(0), (std::vector<Stroke>{{pad::VK_PAD_A, kDown},
                                             {pad::VK_PAD_RSHOULDER, kDown},
                                             {pad::VK_PAD_DPAD_LEFT, kDown},
                                             {pad::VK_PAD_LTRIGGER, kDown},
                                             {pad::VK_PAD_RTRIGGER, kDown},
                                             {pad::VK_PAD_LTHUMB_UP, kDown},
                                             {pad::VK_PAD_RTHUMB_DOWN, kDown}}));

    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    // Closing and detaching the virtual joystick makes pad 0 report not connected again.
    EXPECT_EQ(pad::GetState(0, state), pad::ERROR_DEVICE_NOT_CONNECTED);
    pad::Shutdown();
}

// A button pressed and let go between two readings still gives its two keystrokes: the joystick
// updates in between stand for the driver's events of one slow frame.
TEST(SdlPadTest, AButtonTappedBetweenTwoReadingsGivesBothKeystrokes)
{
    pad::SetSource(nullptr);
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Thrummock test pad";
    pad::State state;
    // Checking before the attach lets the layer see the pad arrive.
    ASSERT_EQ(pad::GetState(0, state), pad::ERROR_DEVICE_NOT_CONNECTED);
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr);
    ASSERT_EQ(pad::GetState(0, state), pad::ERROR_SUCCESS);
    // Keystrokes from connecting are discarded so that only the tap is compared.
    Drain(0);

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
    // An update after each change makes SDL handle the press and the release as separate events,
    // both before the next reading. The reading itself therefore shows B up while both keystrokes
    // are queued.
    SDL_JoystickUpdate();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 0);
    SDL_JoystickUpdate();
    ASSERT_EQ(pad::GetState(0, state), pad::ERROR_SUCCESS);
    EXPECT_EQ(state.gamepad.buttons, 0);
    EXPECT_EQ(Drain(0), (std::vector<Stroke>{{pad::VK_PAD_B, kDown}, {pad::VK_PAD_B, kUp}}));
    // A further reading with nothing new must not replay the press and release.
    ASSERT_EQ(pad::GetState(0, state), pad::ERROR_SUCCESS);
    EXPECT_TRUE(Drain(0).empty()) << "each change once";

    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    pad::Shutdown();
}

} // namespace
