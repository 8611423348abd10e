// The developer GUI: tweak panels over the platform's ImGui panels, shown in the editor states.
// Starts the GUI on the renderer's window, offers the string-based calls that create bars,
// enumerations and definitions, takes every window message first (keeping the keys and clicks
// meant for the panels), and draws the panels and the file dialogs once a frame.
#pragma once

#include "core/CSingleton.h"
#include "devgui/CDevGUIBar.h"
#include "platform/devgui/DevGui.h"
#include "platform/win/Messages.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vesk {

// One value of an enumeration type declared with DefineEnumPairs.
struct DevGUIEnumValue {
    int value;
    std::string label;
};

class IDevGUI : public CSingleton<IDevGUI> {
public:
    // Starts the GUI on the main window, drawing when the renderer has a device, and hands the
    // panels the functions that copy edited text into client strings. Cannot fail: always true.
    bool Init() override;
    bool IsInitialised() const { return m_Initialised; }
    // Deletes every bar and releases the GUI; Init may run again.
    void Terminate();
    void WindowSize(int width, int height);
    // Draws the panels and any file dialog; the game manager calls it in the editor states only.
    void Draw();
    // The GUI's share of a window message: true when the message is the panels' (a shortcut key,
    // or input ImGui wants). A shortcut's key and the character it types never reach ImGui;
    // while a field is being typed into, keys are the field's and run no shortcut; while a modal
    // dialog or question is open, every key and all the mouse are its own and no shortcut runs.
    // Only while the panels were drawn in the previous frame; text reaches ImGui only while a
    // field or dialog of theirs wants the keyboard. A key belongs to whoever took its
    // key-down (the game, the panels or a shortcut) until its key-up, which goes there too: a key
    // the game held when the panels took the keyboard is let go in the game (ImGui sees the
    // key-up as well, so its own key state stays right). Likewise a mouse press that begins over a
    // panel belongs to the panels until its release, and one that begins elsewhere belongs to the
    // game until its release.
    bool HandleMessage(const win::Message& message);
    // Called as each frame's input begins, before its messages: key releases held back from the
    // last frame (a key let go in the frame it went down in) reach the panels now.
    void BeginInputFrame();

    static CDevGUIBar NewBar(const std::string& name);
    // Deletes the bar the handle holds, if any, and empties the handle.
    static void DeleteBar(CDevGUIBar& bar);
    static void DeleteAllBars();
    static void SetGlobalHelp(const std::string& text);
    static void Define(const std::string& definition);
    // Values 0 .. n-1 labelled in order; no labels give a type without values.
    static DevGUIType DefineEnum(const std::string& name, const std::vector<std::string>& labels);
    static DevGUIType DefineEnumPairs(const std::string& name, const std::vector<DevGUIEnumValue>& values);
    // For string getters: copies the text into the panels' string.
    static void CopyCDStringToLibrary(char** destination, const char* source);

    devgui::Panels& GetPanels() { return m_Gui.GetPanels(); }

private:
    enum class KeyOwner { Game, Panels, Shortcut };

    bool PanelsShown() const;
    // A file dialog shows, or a modal question is open.
    bool ModalShown() const;
    bool HandleKeyDown(const win::Message& message, bool shown, bool typing, bool modal);

    devgui::DevGui m_Gui;
    bool m_Initialised = false;
    bool m_Drawn = false;
    uint64_t m_DrawnFrame = 0;
    std::map<uint32_t, KeyOwner> m_KeyOwners; // keys held down, by who took their key-down
    bool m_CharactersTaken = false; // the last key-down was not the panels' to type: its characters reach no field
    uint32_t m_ButtonsTaken = 0;    // MK_ bits of the mouse buttons pressed over a panel, until released
};

} // namespace Vesk
