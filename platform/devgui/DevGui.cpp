#include "platform/devgui/DevGui.h"

#include "platform/win/VirtualKeys.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <cstring>

namespace devgui {

namespace {

// The SDL scancode of a virtual-key code (0 for none), through SDL's key map as it stands: the
// map is empty until SDL's video starts and changes with the keyboard layout, so nothing of it is
// kept. The lowest scancode giving the key wins, as the left one of a pair of modifiers.
int ScancodeFromVk(uint32_t vk)
{
    if (vk == 0)
        return 0;
    for (int scancode = 1; scancode < SDL_NUM_SCANCODES; ++scancode)
        if (win::VkFromSdlKey(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode))) == vk)
            return scancode;
    return 0;
}

bool IsModifier(int scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI: return true;
    default: return false;
    }
}

} // namespace

DevGui::DevGui() = default;

DevGui::~DevGui() { Shutdown(); }

void DevGui::Init(const win::Window* window, bool withRenderer)
{
    Init(window ? window->NativeHandle() : nullptr, withRenderer);
}

void DevGui::Init(SDL_Window* window, bool withRenderer)
{
    Shutdown();
    m_Context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_Context);
    ImGuiIO& io = ImGui::GetIO();
    // Nothing is written into the working directory, and the cursor's visibility stays the game
    // states' business.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();

    m_Window = window;
    if (window)
        ImGui_ImplSDL2_InitForOpenGL(window, SDL_GL_GetCurrentContext());
    m_Renderer = window && withRenderer && SDL_GL_GetCurrentContext() && ImGui_ImplOpenGL3_Init("#version 330 core");
}

void DevGui::Shutdown()
{
    if (!m_Context)
        return;
    ImGui::SetCurrentContext(m_Context);
    if (m_Renderer)
        ImGui_ImplOpenGL3_Shutdown();
    if (m_Window)
        ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(m_Context);
    m_Context = nullptr;
    m_LastEvent.reset();
    m_Mouse = MessageMouse();
    m_Gate.Clear();
    m_Window = nullptr;
    m_Renderer = false;
}

void DevGui::SetWindowSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

void DevGui::ProcessMessage(const win::Message& message)
{
    const win::MouseMessageKind kind = win::ClassifyMouseMessage(message.code);
    if (kind.mouse) {
        TakeMouseMessage(message, kind);
        return;
    }
    if (message.raw) {
        ProcessEvent(*message.raw);
        return;
    }
    if (!m_Context)
        return;
    switch (message.code) {
    case win::WM_KEYDOWN:
    case win::WM_SYSKEYDOWN:
    case win::WM_KEYUP:
    case win::WM_SYSKEYUP:
        ImGui::SetCurrentContext(m_Context);
        ChangeKey(ScancodeFromVk(message.vk), message.code == win::WM_KEYDOWN || message.code == win::WM_SYSKEYDOWN);
        return;
    case win::WM_CHAR:
        ImGui::SetCurrentContext(m_Context);
        ImGui::GetIO().AddInputCharacter(message.character);
        return;
    default: break;
    }
}

void DevGui::TakeMouseMessage(const win::Message& message, const win::MouseMessageKind& kind)
{
    if (!m_Context)
        return;
    // The client position (outside the client area while a drag holds the mouse).
    MessageMouse& mouse = m_Mouse;
    mouse.seen = true;
    mouse.x = static_cast<float>(message.x);
    mouse.y = static_cast<float>(message.y);
    if (message.code == win::WM_MOUSEWHEEL)
        mouse.wheel += static_cast<float>(message.wheelDelta) / static_cast<float>(win::WHEEL_DELTA);
    const int button = kind.mk == win::MK_LBUTTON   ? 0
                       : kind.mk == win::MK_RBUTTON ? 1
                       : kind.mk == win::MK_MBUTTON ? 2
                                                    : -1;
    if (kind.button && button >= 0)
        Change(static_cast<int>(kKeySlots) + button, input::Role::Button, kind.down);
}

void DevGui::ApplyMouse()
{
    MessageMouse& mouse = m_Mouse;
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = mouse.seen ? ImVec2(mouse.x, mouse.y) : ImVec2(-FLT_MAX, -FLT_MAX);
    io.MouseWheel += mouse.wheel;
    mouse.wheel = 0.0f;
    for (size_t i = 0; i < kButtonSlots; ++i)
        io.MouseDown[i] = mouse.down[i];
}

void DevGui::ProcessEvent(const SDL_Event& event)
{
    if (!m_Context || !m_Window)
        return;
    // The mouse comes with the window's mouse messages.
    switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: return;
    default: break;
    }
    if (m_LastEvent && std::memcmp(m_LastEvent.get(), &event, sizeof event) == 0)
        return;
    if (!m_LastEvent)
        m_LastEvent = std::make_unique<SDL_Event>();
    *m_LastEvent = event;
    ImGui::SetCurrentContext(m_Context);
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
        ChangeKey(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
    else
        ImGui_ImplSDL2_ProcessEvent(&event);
}

void DevGui::ChangeKey(int scancode, bool down)
{
    if (scancode > 0 && scancode < static_cast<int>(kKeySlots))
        Change(scancode, IsModifier(scancode) ? input::Role::Modifier : input::Role::Key, down);
}

void DevGui::Change(int slot, input::Role role, bool down)
{
    input::GateTag tag;
    tag.role = role;
    tag.slot = slot;
    tag.down = down;
    m_Gate.Offer(GateChange{slot, down}, tag, [this](const GateChange& change) { ApplyChange(change); });
}

void DevGui::ApplyChange(const GateChange& change)
{
    if (change.slot >= static_cast<int>(kKeySlots)) {
        m_Mouse.down[change.slot - kKeySlots] = change.down;
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[change.slot] = change.down;
    io.KeyShift = io.KeysDown[SDL_SCANCODE_LSHIFT] || io.KeysDown[SDL_SCANCODE_RSHIFT];
    io.KeyCtrl = io.KeysDown[SDL_SCANCODE_LCTRL] || io.KeysDown[SDL_SCANCODE_RCTRL];
    io.KeyAlt = io.KeysDown[SDL_SCANCODE_LALT] || io.KeysDown[SDL_SCANCODE_RALT];
    io.KeySuper = io.KeysDown[SDL_SCANCODE_LGUI] || io.KeysDown[SDL_SCANCODE_RGUI];
}

void DevGui::BeginInputFrame()
{
    if (!m_Context)
        return;
    ImGui::SetCurrentContext(m_Context);
    m_Gate.BeginFrame([this](const GateChange& change) { ApplyChange(change); });
}

bool DevGui::WantsMouse() const { return m_Context && ImGui::GetIO().WantCaptureMouse; }

bool DevGui::CoversPoint(int x, int y) const
{
    if (!m_Context)
        return false;
    const ImVec2 point(static_cast<float>(x), static_cast<float>(y));
    for (const ImGuiWindow* window : m_Context->Windows) {
        if (window->Active && !window->Hidden && !(window->Flags & ImGuiWindowFlags_NoMouseInputs) &&
            window->Rect().Contains(point))
            return true;
    }
    return false;
}

bool DevGui::WantsMouseAt(int x, int y) const
{
    if (!m_Context)
        return false;
    const ImVec2 seen = m_Context->IO.MousePos;
    return CoversPoint(x, y) ||
           (m_Context->IO.WantCaptureMouse && seen.x == static_cast<float>(x) && seen.y == static_cast<float>(y));
}

bool DevGui::WantsKeyboard() const
{
    // ImGui's own flag is worked out as a frame begins, so it would keep the keys for a frame
    // after a widget let go of them; the widget held at the end of the last frame decides.
    return m_Context && (m_Context->ActiveId != 0 || ShowsModal());
}

bool DevGui::WantsTextInput() const
{
    // As of the end of the last frame: a field that became active in it types the next key, and
    // one that Enter or Escape closed in it types nothing more (ImGui's own request for text
    // input still stands for the frame that closed the field).
    return m_Context && m_Context->ActiveId != 0 && m_Context->ActiveId == m_Context->InputTextState.ID;
}

bool DevGui::ShowsModal() const
{
    if (!m_Context)
        return false;
    for (const ImGuiPopupData& popup : m_Context->OpenPopupStack)
        if (popup.Window && (popup.Window->Flags & ImGuiWindowFlags_Modal))
            return true;
    return false;
}

bool DevGui::BeginFrame()
{
    if (!m_Renderer)
        return false;
    ImGui::SetCurrentContext(m_Context);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ApplyMouse();
    ImGuiIO& io = ImGui::GetIO();
    if (io.DisplaySize.x <= 0.0f && m_Width > 0 && m_Height > 0)
        io.DisplaySize = ImVec2(static_cast<float>(m_Width), static_cast<float>(m_Height));
    ImGui::NewFrame();
    return true;
}

void DevGui::EndFrame()
{
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace devgui
