/*
 * Turns window messages and game pads into input state that can be polled and into calls on
 * registered listeners. Window callbacks go to OnWindowEvent, which converts keyboard and mouse
 * messages to InputEvents (mouse positions as fractions of the letterboxed viewport) and only
 * queues them. EndFrame runs the queue through m_Gate, which may hold an event for a later frame;
 * each event it lets through goes to Apply, which sets the key or button bits, records the change
 * and notifies listeners. The next BeginFrame settles those changes, clears the wheel flags, pumps
 * any loaded input script and polls the pads, whose events reach listeners at once.
 */
#include "input/CInputManager.h"

#include "core/CFrameClock.h"
#include "input/CInputScript.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "render/CCameraManager.h"
#include "render/CRenderer.h"
#include "render/Letterbox.h"

#include <algorithm>
#include <cstdlib>

namespace Vesk {

// Each listener adds itself to the singleton when constructed and removes itself when destroyed,
// so it receives events for exactly its lifetime.
IKeyboardListener::IKeyboardListener() { CInputManager::GetInstance().AddKeyboardListener(this); }
IKeyboardListener::~IKeyboardListener() { CInputManager::GetInstance().RemoveKeyboardListener(this); }
IMouseListener::IMouseListener() { CInputManager::GetInstance().AddMouseListener(this); }
IMouseListener::~IMouseListener() { CInputManager::GetInstance().RemoveMouseListener(this); }
IControllerListener::IControllerListener() { CInputManager::GetInstance().AddControllerListener(this); }
IControllerListener::~IControllerListener() { CInputManager::GetInstance().RemoveControllerListener(this); }

namespace {

// A state change noted during the frame settles into the "already down" bit when the frame ends
// with the key (or button) still on the side it went to.
void Settle(uint32_t* states, std::vector<uint32_t>& wentDown, std::vector<uint32_t>& wentUp)
{
    // Bit 1 is "down now" and bit 2 "down before". A key that went down and is still down gets bit
    // 2 (state 1 becomes 3); one that went up and is still up loses it (2 becomes 0).
    for (uint32_t index : wentDown)
        if (states[index] & 1u)
            states[index] |= 2u;
    for (uint32_t index : wentUp)
        if (!(states[index] & 1u))
            states[index] &= ~2u;
    // The lists hold only the current frame's changes, so each one settles exactly once.
    wentDown.clear();
    wentUp.clear();
}

// When several buttons are set, left wins over right and right over middle. With none set the
// result is 0, the same as left.
int32_t FirstButton(const WindowEvent& event)
{
    if (event.left)
        return 0;
    if (event.right)
        return 1;
    if (event.middle)
        return 2;
    return 0;
}

// Both axes must be inside the dead zone before the stick is zeroed. If only one axis goes past
// it, both values are kept as read.
void CentreWithinDeadZone(int16_t& x, int16_t& y)
{
    if (std::abs(x) <= CInputManager::kStickDeadZone && std::abs(y) <= CInputManager::kStickDeadZone)
        x = y = 0;
}

} // namespace

CInputManager::CInputManager() = default;
CInputManager::~CInputManager() = default;

bool CInputManager::Init()
{
    // The same handler takes all five window callbacks and sorts the messages itself.
    CWindowSystem::GetInstance().SetCallbacks(&OnWindowEvent, &OnWindowEvent, &OnWindowEvent, &OnWindowEvent,
                                              &OnWindowEvent);
    std::fill(std::begin(m_Keys), std::end(m_Keys), 0u);
    std::fill(std::begin(m_Buttons), std::end(m_Buttons), 0u);
    m_MouseX = m_MouseY = 0.0f;
    m_WheelUp = m_WheelDown = false;
    m_KeysWentDown.clear();
    m_KeysWentUp.clear();
    m_ButtonsWentDown.clear();
    m_ButtonsWentUp.clear();
    m_Queue.clear();
    m_Gate.Clear();
    std::fill(std::begin(m_Pads), std::end(m_Pads), PadSlot{});
    return true;
}

void CInputManager::Shutdown() { pad::Shutdown(); }

void CInputManager::BeginFrame()
{
    // This settles the changes that the previous EndFrame applied.
    Settle(m_Keys, m_KeysWentDown, m_KeysWentUp);
    Settle(m_Buttons, m_ButtonsWentDown, m_ButtonsWentUp);
    // The wheel flags last from one EndFrame to the next BeginFrame.
    m_WheelUp = m_WheelDown = false;
    // A script is given the frame index so that it can feed its recorded input in step with the
    // frame clock.
    if (m_Script)
        m_Script->Pump(CFrameClock::GetInstance().GetFrameIndex());
    PollPads();
}

void CInputManager::OnWindowEvent(WindowEvent event)
{
    InputEvent input;
    const win::MouseMessageKind mouse = win::ClassifyMouseMessage(event.message);
    // Messages that are neither key nor mouse messages are dropped here.
    if (event.message == win::WM_KEYDOWN)
        input.kind = InputEvent::KeyDown;
    else if (event.message == win::WM_KEYUP)
        input.kind = InputEvent::KeyUp;
    else if (mouse.button)
        input.kind = mouse.down ? InputEvent::MouseDown : InputEvent::MouseUp;
    else if (mouse.mouse)
        input.kind = event.message == win::WM_MOUSEWHEEL ? InputEvent::MouseWheel : InputEvent::MouseMove;
    else
        return;
    // The key kinds come first in the enum. Dropping codes at or above kKeyCount keeps Apply's
    // index into m_Keys in range.
    if (input.kind <= InputEvent::KeyUp) {
        // Key states cover the 256 virtual-key codes only.
        if (event.key >= kKeyCount)
            return;
        input.key.key = event.key;
    } else {
        MouseEvent& mouse = input.mouse;
        mouse.x = event.x;
        mouse.y = event.y;
        mouse.dx = event.dx;
        mouse.dy = event.dy;
        mouse.wheelDelta = event.wheelDelta;
        // A delta of zero counts as wheel up.
        mouse.wheelUp = event.wheelDelta >= 0;
        mouse.button = FirstButton(event);
        ToViewportCoordinates(event.x, event.y, mouse.fx, mouse.fy);
    }
    // Events are only queued here; state and listeners change later, in EndFrame.
    GetInstance().m_Queue.push_back(input);
}

void CInputManager::ToViewportCoordinates(int x, int y, float& fx, float& fy)
{
    fx = fy = 0.0f;
    const CWindowSystem& window = CWindowSystem::GetInstance();
    const int clientWidth = window.GetClientWidth();
    const int clientHeight = window.GetClientHeight();
    if (clientWidth <= 0 || clientHeight <= 0)
        return;
    const CRenderer& renderer = CRenderer::GetInstance();
    // While the renderer reports no size, the client size stands in for the back buffer, so the
    // scale factor is 1.
    const int backWidth = renderer.GetScreenWidth() > 0 ? renderer.GetScreenWidth() : clientWidth;
    const int backHeight = renderer.GetScreenHeight() > 0 ? renderer.GetScreenHeight() : clientHeight;
    const CCamera* camera = CCameraManager::GetInstance().GetCurrentCamera();
    const ViewportRect viewport = ComputeLetterbox(backWidth, backHeight, camera ? camera->GetAspect() : 0.0f);
    // Example: in an 800x600 client area over a 1600x1200 back buffer, point (400,300) maps to
    // (800,600). With a viewport at y 150 that is 1600 wide and 900 high, this gives fx 0.5 and fy
    // (600-150)/900 = 0.5.
    const float px = static_cast<float>(x) / static_cast<float>(clientWidth) * static_cast<float>(backWidth);
    const float py = static_cast<float>(y) / static_cast<float>(clientHeight) * static_cast<float>(backHeight);
    fx = (px - static_cast<float>(viewport.x)) / static_cast<float>(viewport.width);
    fy = (py - static_cast<float>(viewport.y)) / static_cast<float>(viewport.height);
}

input::GateTag CInputManager::TagOf(const InputEvent& event)
{
    input::GateTag tag;
    switch (event.kind) {
    case InputEvent::KeyDown:
    case InputEvent::KeyUp: {
        const uint32_t key = event.key.key;
        // Shift, Control and Alt (VK_MENU) are tagged as modifiers, so the gate can treat them
        // apart from other keys.
        const bool modifier = key == win::VK_SHIFT || key == win::VK_CONTROL || key == win::VK_MENU;
        tag.role = modifier ? input::Role::Modifier : input::Role::Key;
        tag.slot = static_cast<int>(key);
        tag.down = event.kind == InputEvent::KeyDown;
        break;
    }
    case InputEvent::MouseDown:
    case InputEvent::MouseUp:
        tag.role = input::Role::Button;
        // Button slots follow the key slots, so each button gets its own slot. The right button,
        // for example, is 256+1 = 257.
        tag.slot = static_cast<int>(kKeyCount) + event.mouse.button;
        tag.down = event.kind == InputEvent::MouseDown;
        break;
    // Wheel and pointer events keep the default slot and down values.
    case InputEvent::MouseWheel: tag.role = input::Role::Wheel; break;
    default: tag.role = input::Role::Pointer; break;
    }
    return tag;
}

void CInputManager::Apply(const InputEvent& event)
{
    switch (event.kind) {
    case InputEvent::KeyDown:
        // The state is set before listeners are called, so a listener that polls sees the new
        // state.
        m_Keys[event.key.key] |= kDownNow;
        m_KeysWentDown.push_back(event.key.key);
        m_KeyboardListeners.Deliver([&](IKeyboardListener& l) { l.OnKeyDown(event.key); });
        break;
    case InputEvent::KeyUp:
        m_Keys[event.key.key] &= ~kDownNow;
        m_KeysWentUp.push_back(event.key.key);
        m_KeyboardListeners.Deliver([&](IKeyboardListener& l) { l.OnKeyUp(event.key); });
        break;
    case InputEvent::MouseDown:
        m_Buttons[event.mouse.button] |= kDownNow;
        m_ButtonsWentDown.push_back(event.mouse.button);
        m_MouseListeners.Deliver([&](IMouseListener& l) { l.OnMouseDown(event.mouse); });
        break;
    case InputEvent::MouseUp:
        m_Buttons[event.mouse.button] &= ~kDownNow;
        m_ButtonsWentUp.push_back(event.mouse.button);
        m_MouseListeners.Deliver([&](IMouseListener& l) { l.OnMouseUp(event.mouse); });
        break;
    case InputEvent::MouseMove:
        m_MouseX = event.mouse.fx;
        m_MouseY = event.mouse.fy;
        m_MouseListeners.Deliver([&](IMouseListener& l) { l.OnMouseMove(event.mouse); });
        break;
    case InputEvent::MouseWheel:
        (event.mouse.wheelUp ? m_WheelUp : m_WheelDown) = true;
        m_MouseListeners.Deliver([&](IMouseListener& l) { l.OnMouseWheel(event.mouse); });
        break;
    default: break;
    }
}

// The events held from the last frames whose turn has come go first, then this frame's, in order.
void CInputManager::EndFrame()
{
    const auto apply = [this](const InputEvent& event) { Apply(event); };
    // Events the gate held from earlier frames are released first, so the order of events is kept.
    m_Gate.BeginFrame(apply);
    // The queue is swapped out first. Messages that arrive during delivery then go to the next
    // frame instead of into the deque being iterated.
    std::deque<InputEvent> events;
    events.swap(m_Queue);
    for (const InputEvent& event : events)
        m_Gate.Offer(event, TagOf(event), apply);
}

// One keystroke per pad per frame, delivered at once. A frame without a keystroke clears the
// pad's last one, so a release reads as released for exactly one frame.
void CInputManager::PollPads()
{
    for (int index = 0; index < kPadCount; ++index) {
        PadSlot& slot = m_Pads[index];
        // The keystroke is cleared every frame, so IsPadButtonReleased is true only in the frame
        // the release was read.
        slot.lastKeystroke = pad::Keystroke{};
        // A pad that cannot be read has its sticks zeroed and produces no keystroke.
        if (pad::GetState(index, slot.state) != pad::ERROR_SUCCESS) {
            pad::Gamepad& g = slot.state.gamepad;
            g.thumbLX = g.thumbLY = g.thumbRX = g.thumbRY = 0;
            continue;
        }
        if (pad::GetKeystroke(index, slot.lastKeystroke) != pad::ERROR_SUCCESS)
            continue;
        const PadEvent event{index, slot.lastKeystroke.virtualKey};
        // If a keystroke carries both flags, only the button-down call is made.
        if (slot.lastKeystroke.flags & pad::KEYSTROKE_KEYDOWN)
            m_ControllerListeners.Deliver([&](IControllerListener& l) { l.OnButtonDown(event); });
        else if (slot.lastKeystroke.flags & pad::KEYSTROKE_KEYUP)
            m_ControllerListeners.Deliver([&](IControllerListener& l) { l.OnButtonUp(event); });
    }
    // Sticks already zeroed for missing pads pass through unchanged.
    for (PadSlot& slot : m_Pads) {
        CentreWithinDeadZone(slot.state.gamepad.thumbLX, slot.state.gamepad.thumbLY);
        CentreWithinDeadZone(slot.state.gamepad.thumbRX, slot.state.gamepad.thumbRY);
    }
}

// Passing a modifier of 0 means no modifier is required.
bool CInputManager::ModifierHeld(uint32_t modifier) const { return modifier == 0 || (KeyState(modifier) & kDownNow); }

bool CInputManager::IsKeyDown(uint32_t key, uint32_t modifier) const
{
    return ModifierHeld(modifier) && (KeyState(key) & kDownNow);
}

bool CInputManager::IsKeyPressed(uint32_t key, uint32_t modifier) const
{
    // "Pressed" means down now but not down before, which holds until the next settle. "Released",
    // below, is the reverse.
    return ModifierHeld(modifier) && (KeyState(key) & (kDownNow | kDownBefore)) == kDownNow;
}

bool CInputManager::IsKeyReleased(uint32_t key, uint32_t modifier) const
{
    return ModifierHeld(modifier) && (KeyState(key) & (kDownNow | kDownBefore)) == kDownBefore;
}

bool CInputManager::IsMouseButtonDown(uint32_t button) const { return ButtonState(button) & kDownNow; }

bool CInputManager::IsMouseButtonPressed(uint32_t button) const
{
    return (ButtonState(button) & (kDownNow | kDownBefore)) == kDownNow;
}

bool CInputManager::IsMouseButtonReleased(uint32_t button) const
{
    return (ButtonState(button) & (kDownNow | kDownBefore)) == kDownBefore;
}

bool CInputManager::IsPadButtonReleased(int pad, uint32_t virtualKey) const
{
    if (pad < 0 || pad >= kPadCount)
        return false;
    const pad::Keystroke& keystroke = m_Pads[pad].lastKeystroke;
    // Only the pad's latest keystroke is checked, so a release is seen only if it was the last
    // keystroke read that frame.
    return (keystroke.flags & pad::KEYSTROKE_KEYUP) && keystroke.virtualKey == virtualKey;
}

void CInputManager::GetPadLeftStick(int pad, int& x, int& y) const
{
    // A pad index out of range gives a centred stick (0,0), not an error.
    x = y = 0;
    if (pad < 0 || pad >= kPadCount)
        return;
    x = m_Pads[pad].state.gamepad.thumbLX;
    y = m_Pads[pad].state.gamepad.thumbLY;
}

bool CInputManager::LoadInputScript(const std::string& path)
{
    auto script = std::make_unique<CInputScript>();
    // A script that fails to load leaves the previous script in place.
    if (!script->Load(path))
        return false;
    m_Script = std::move(script);
    return true;
}

} // namespace Vesk
