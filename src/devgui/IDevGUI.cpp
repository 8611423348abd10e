#include "devgui/IDevGUI.h"

#include "core/CFrameClock.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/win/Window.h"
#include "render/CRenderer.h"
#include "window/CWindowSystem.h"

namespace Vesk {

namespace {

void CopyStdStringToClient(std::string& destination, const std::string& source) { destination = source; }

} // namespace

bool IDevGUI::Init()
{
    win::Window* window = CWindowSystem::GetInstance().GetWindow();
    m_Gui.Init(window, CRenderer::GetInstance().HasDevice());
    devgui::Panels& panels = m_Gui.GetPanels();
    panels.SetCopyStdStringToClient(&CopyStdStringToClient);
    panels.SetCopyCDStringToClient(&devgui::Panels::CopyCDStringToLibrary);
    m_Initialised = true;
    return true;
}

void IDevGUI::Terminate()
{
    m_Gui.GetPanels().Clear();
    m_Gui.Shutdown();
    m_Initialised = false;
    m_Drawn = false;
    m_KeyOwners.clear();
    m_CharactersTaken = false;
    m_ButtonsTaken = 0;
}

void IDevGUI::BeginInputFrame() { m_Gui.BeginInputFrame(); }

void IDevGUI::WindowSize(int width, int height) { m_Gui.SetWindowSize(width, height); }

void IDevGUI::Draw()
{
    if (!m_Gui.BeginFrame())
        return;
    m_Gui.DrawPanels(ModalShown());
    dialogs::GetFileDialogs().Update();
    m_Gui.EndFrame();
    m_Drawn = true;
    m_DrawnFrame = CFrameClock::GetInstance().GetFrameIndex();
}

bool IDevGUI::PanelsShown() const
{
    // Messages arrive between frames: the panels count as shown when the frame just finished drew them.
    return m_Drawn && m_DrawnFrame + 1 == CFrameClock::GetInstance().GetFrameIndex();
}

bool IDevGUI::ModalShown() const { return dialogs::GetFileDialogs().IsShowing() || m_Gui.ShowsModal(); }

bool IDevGUI::HandleKeyDown(const win::Message& message, bool shown, bool typing, bool modal)
{
    devgui::Panels& panels = m_Gui.GetPanels();
    const bool keysWanted = typing || modal || (shown && m_Gui.WantsKeyboard());
    const bool shortcutsRun = shown && !typing && !modal;
    const auto held = message.repeat ? m_KeyOwners.find(message.vk) : m_KeyOwners.end();
    KeyOwner owner = KeyOwner::Game;
    if (held == m_KeyOwners.end()) {
        // A shortcut's key runs the shortcut only: ImGui never sees it, nor the character it
        // types, so it cannot also type into a field or move between fields.
        owner = panels.KeyDown(message.vk, shortcutsRun) ? KeyOwner::Shortcut
                : keysWanted                             ? KeyOwner::Panels
                                                         : KeyOwner::Game;
        m_KeyOwners[message.vk] = owner;
    } else {
        // A key held down repeats for whoever took its first key-down.
        owner = held->second;
        panels.KeyDown(message.vk, owner == KeyOwner::Shortcut && shortcutsRun);
    }
    // A key the game holds types nothing into a field the panels opened meanwhile.
    m_CharactersTaken = owner == KeyOwner::Shortcut || (owner == KeyOwner::Game && keysWanted);
    if (owner != KeyOwner::Shortcut)
        m_Gui.ProcessMessage(message);
    return owner != KeyOwner::Game;
}

bool IDevGUI::HandleMessage(const win::Message& message)
{
    if (!m_Initialised)
        return false;
    const bool shown = PanelsShown();
    // The keys are the field's while one is being typed into (as of the end of the last frame: a
    // field opened in it takes the next key), and a modal dialog's while one is open.
    const bool typing = shown && m_Gui.WantsTextInput();
    const bool modal = shown && ModalShown();
    switch (message.code) {
    case win::WM_KEYDOWN:
    case win::WM_SYSKEYDOWN: return HandleKeyDown(message, shown, typing, modal);
    case win::WM_KEYUP:
    case win::WM_SYSKEYUP: {
        m_Gui.ProcessMessage(message);
        m_Gui.GetPanels().KeyUp(message.vk);
        // A key-up goes where its key-down went; one whose key-down came before the panels
        // started is the game's.
        const auto held = m_KeyOwners.find(message.vk);
        const bool taken = held != m_KeyOwners.end() && held->second != KeyOwner::Game;
        if (held != m_KeyOwners.end())
            m_KeyOwners.erase(held);
        return taken;
    }
    case win::WM_CHAR: {
        if (m_CharactersTaken)
            return true;
        // ImGui empties its text queue only in the frames it draws: text nothing of the panels
        // wants now never goes in, so none piles up while they are hidden.
        const bool wanted = typing || modal || (shown && m_Gui.WantsKeyboard());
        if (wanted)
            m_Gui.ProcessMessage(message);
        return wanted;
    }
    default: break;
    }
    m_Gui.ProcessMessage(message);
    const win::MouseMessageKind mouse = win::ClassifyMouseMessage(message.code);
    if (!mouse.mouse)
        return false;
    // A move to a point no panel covers is the game's, also when ImGui still wants the mouse from
    // the last frame: the pointer has left the panels. Behind a modal dialog the game has no mouse.
    if (message.code == win::WM_MOUSEMOVE)
        return m_ButtonsTaken != 0 || modal || (shown && m_Gui.WantsMouse() && m_Gui.CoversPoint(message.x, message.y));
    if (!mouse.button)
        return m_ButtonsTaken != 0 || modal || (shown && m_Gui.WantsMouseAt(message.x, message.y));
    // A press is the panels' when it lands on a panel (also one the pointer reached only in this
    // frame, which ImGui has not seen it hover yet), or where ImGui's last frame saw the pointer
    // and wanted the mouse, or while a modal dialog is open. A press where the pointer went in
    // this frame, away from the panels, is the game's.
    const bool taken =
        mouse.down ? modal || (shown && m_Gui.WantsMouseAt(message.x, message.y)) : (m_ButtonsTaken & mouse.mk) != 0;
    m_ButtonsTaken = taken && mouse.down ? m_ButtonsTaken | mouse.mk : m_ButtonsTaken & ~mouse.mk;
    return taken;
}

CDevGUIBar IDevGUI::NewBar(const std::string& name) { return CDevGUIBar(GetInstance().GetPanels().NewBar(name)); }

void IDevGUI::DeleteBar(CDevGUIBar& bar)
{
    if (bar.IsEmpty())
        return;
    GetInstance().GetPanels().DeleteBar(bar.GetId());
    bar.Clear();
}

void IDevGUI::DeleteAllBars() { GetInstance().GetPanels().DeleteAllBars(); }

void IDevGUI::SetGlobalHelp(const std::string& text) { Define("GLOBAL help='" + text + "' "); }

void IDevGUI::Define(const std::string& definition) { GetInstance().GetPanels().Define(definition); }

DevGUIType IDevGUI::DefineEnum(const std::string& name, const std::vector<std::string>& labels)
{
    std::vector<devgui::EnumValue> values;
    for (size_t i = 0; i < labels.size(); ++i)
        values.push_back({static_cast<int>(i), labels[i]});
    return GetInstance().GetPanels().DefineEnum(name, values.data(), values.size());
}

DevGUIType IDevGUI::DefineEnumPairs(const std::string& name, const std::vector<DevGUIEnumValue>& pairs)
{
    std::vector<devgui::EnumValue> values;
    for (const DevGUIEnumValue& pair : pairs)
        values.push_back({pair.value, pair.label});
    return GetInstance().GetPanels().DefineEnum(name, values.data(), values.size());
}

void IDevGUI::CopyCDStringToLibrary(char** destination, const char* source)
{
    devgui::Panels::CopyCDStringToLibrary(destination, source);
}

} // namespace Vesk
