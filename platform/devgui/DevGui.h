// The developer GUI's platform side: the Dear ImGui context with its SDL2 backend (window
// events) and OpenGL3 backend (drawing on the window's current GL context), the panels'
// registry and their drawing. Without a window or GL context the registry still works, but
// nothing is drawn. Everything ImGui draws in one frame goes between BeginFrame and EndFrame.
// ImGui's mouse is the window's mouse messages, never the system's pointer (which a server fed
// through its test extension moves only on presses).
// ImGui reads the keys and the mouse buttons once a frame, so they pass the platform's input gate
// here: a key or button changes at most once per input frame (one let go in the frame it went down
// in is let go at the start of the next, BeginInputFrame), a modifier let go in the frame a button
// or key went down with it is let go in the next (so a Ctrl+click stays one), and no change waits
// past two input frames.
#pragma once

#include "platform/devgui/PanelView.h"
#include "platform/devgui/Panels.h"
#include "platform/input/InputGate.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"

#include <memory>

union SDL_Event;
struct SDL_Window;
struct ImGuiContext;

namespace devgui {

class DevGui {
public:
    DevGui();
    ~DevGui();
    DevGui(const DevGui&) = delete;
    DevGui& operator=(const DevGui&) = delete;

    // Makes the context; attaches the window's events when there is a window, and drawing when
    // withRenderer is set and a GL context is current on it.
    void Init(const win::Window* window, bool withRenderer);
    void Init(SDL_Window* window, bool withRenderer);
    // Releases the backends' GL objects and the context; the bars stay in the registry.
    void Shutdown();
    bool IsInitialised() const { return m_Context != nullptr; }
    bool CanDraw() const { return m_Renderer; }

    Panels& GetPanels() { return m_Panels; }

    // The display size used when no window gives one.
    void SetWindowSize(int width, int height);

    // Every window event goes to ImGui first, but for the mouse's (the mouse messages carry
    // them). The window layer may hand one event over with several messages (text of several
    // characters); ImGui takes it once.
    void ProcessEvent(const SDL_Event& event);
    // A window message. A mouse message moves and presses ImGui's mouse, whether it comes from
    // SDL or from an input script; any other message goes to ImGui as the SDL event behind it,
    // and a key or character message without one (an input script's) reaches ImGui's keys and
    // text as a player's would.
    void ProcessMessage(const win::Message& message);
    // A new frame's input begins: the key and button changes held back from the last frame reach
    // ImGui, in the order they came.
    void BeginInputFrame();
    // What ImGui wants for itself, as of the end of its last frame (text input: a field is being
    // edited).
    bool WantsMouse() const;
    bool WantsKeyboard() const;
    bool WantsTextInput() const;
    // A modal popup (a question) was open at the end of ImGui's last frame.
    bool ShowsModal() const;
    // A window of ImGui's last frame (a bar, the help, an open combo's list) covers the client
    // point: a press there belongs to the panels even when the pointer arrived in the same frame.
    bool CoversPoint(int x, int y) const;
    // A press or wheel turn at the client point is ImGui's: a window of its last frame covers the
    // point, or ImGui wanted the mouse in its last frame with the pointer there (as on a window's
    // resize border). Once the pointer has moved on, what ImGui wanted where it was counts no more.
    bool WantsMouseAt(int x, int y) const;

    // False (and nothing to draw or end) when nothing can be drawn.
    bool BeginFrame();
    // The bars and the help window; what the user did with them is carried out here. Behind a
    // modal dialog they are drawn without taking the mouse.
    void DrawPanels(bool behindModal = false) { m_View.Draw(m_Panels, behindModal); }
    // Renders everything drawn since BeginFrame.
    void EndFrame();

private:
    Panels m_Panels;
    PanelView m_View;
    ImGuiContext* m_Context = nullptr;
    SDL_Window* m_Window = nullptr;
    // The number of key slots ImGui keeps (ImGuiIO::KeysDown), indexed by SDL scancode; the gate's
    // slots after them are the mouse buttons.
    static constexpr size_t kKeySlots = 512;
    static constexpr size_t kButtonSlots = 3;
    // The mouse of the window's messages: where it is (nowhere before the first) and the buttons
    // held as the gate shows them.
    struct MessageMouse {
        bool seen = false;
        float x = 0.0f, y = 0.0f, wheel = 0.0f;
        bool down[kButtonSlots] = {false, false, false};
    };
    void TakeMouseMessage(const win::Message& message, const win::MouseMessageKind& kind);
    // Puts the messages' mouse in place of what the SDL backend read from the system.
    void ApplyMouse();

    struct GateChange {
        int slot; // a scancode, or kKeySlots plus a mouse button
        bool down;
    };
    // The key or button goes down or up for ImGui now or, through the gate, in a later input frame.
    void ChangeKey(int scancode, bool down);
    void Change(int slot, input::Role role, bool down);
    void ApplyChange(const GateChange& change);

    std::unique_ptr<SDL_Event> m_LastEvent;
    MessageMouse m_Mouse;
    input::InputGate<GateChange> m_Gate{kKeySlots + kButtonSlots};
    bool m_Renderer = false;
    int m_Width = 0, m_Height = 0;
};

} // namespace devgui
