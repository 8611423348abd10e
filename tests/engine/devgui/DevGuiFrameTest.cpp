// The developer GUI in the game manager's frame: a bar is drawn while an editor state is on top
// and not under any other state, and only a frame that drew the panels lets them take keys; keys
// typed into a field never run shortcuts, a shortcut's key types nothing, and text typed while the
// panels are hidden never reaches them.
#include "devgui/IDevGUI.h"
#include "frame/CGameManager.h"
#include "platform/win/Video.h"
#include "platform/win/VirtualKeys.h"
#include "render/CRenderer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using Vesk::CGameManager;
using Vesk::IDevGUI;

namespace {

class NamedState : public Vesk::IGameState {
public:
    explicit NamedState(const std::string& name) : IGameState(name) {}
    void Update(float) override {}
};

struct Presses {
    int count = 0;
};

void Press(void* data) { ++static_cast<Presses*>(data)->count; }

win::Message KeyDown(uint32_t vk)
{
    win::Message message;
    message.code = win::WM_KEYDOWN;
    message.vk = vk;
    return message;
}

class DevGuiFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (win::HasRealDisplay())
            GTEST_SKIP() << "needs the headless driver's fixed mode list";
        // Start-up reads the asset definition files from the working directory.
        testsupport::CopyTree(testsupport::SourceDir() + "/bin/assets", m_Dir.File("assets"));
        ASSERT_TRUE(m_WorkingDir.Enter(m_Dir.Path()));
        m_Game.SetFixedTimeStep(1.0f / 60.0f);
        ASSERT_TRUE(m_Game.Init(10, 10, 500, 280, "Thrummock", false));
        ASSERT_TRUE(Vesk::CRenderer::GetInstance().HasDevice());
    }
    void TearDown() override
    {
        if (!win::HasRealDisplay())
            m_Game.Shutdown();
    }

    uint32_t Pixel(int x, int y) const
    {
        return Vesk::CRenderer::GetInstance().GetDevice()->ReadPixels(x, y, 1, 1).at(0);
    }

    // The "Menus" bar at (100, 150), 200 x 200, with one button, shown by the level editor over a
    // level; insideX/Y lie on it, outsideX/Y beside it.
    static constexpr int insideX = 200, insideY = 250, outsideX = 400, outsideY = 480;
    Vesk::CDevGUIBar OpenMenusInTheEditor(Presses& presses)
    {
        Vesk::CDevGUIBar menus = IDevGUI::NewBar("Menus");
        EXPECT_TRUE(menus.AddButton("NewLevelBtn", &Press, &presses, "label='New Level..'"));
        IDevGUI::Define("Menus position='100 150' size='200 200'");
        m_Game.PushState(new NamedState("CPlayState"));
        m_Game.PushState(new NamedState("LevelEditorState"));
        return menus;
    }

    // The "ObjectControlBar" with the "Size" number (5 to start, at (140, 186)) and, with the
    // shortcut, the "Random Orientation" flag ticked by the "1" key, shown by the level editor
    // over a level; the bar holds m_Size and m_RandomOrientation.
    void OpenObjectBarInTheEditor(bool withShortcut)
    {
        Vesk::CDevGUIBar bar = IDevGUI::NewBar("ObjectControlBar");
        EXPECT_TRUE(bar.AddVarRW("Size", devgui::TYPE_FLOAT, &m_Size, ""));
        if (withShortcut) {
            EXPECT_TRUE(bar.AddVarRW("RandomOrientationBtn", devgui::TYPE_BOOL, &m_RandomOrientation,
                                     "label='Random Orientation' key=1"));
        }
        IDevGUI::Define("ObjectControlBar position='100 150' size='200 200' valueswidth=fit");
        m_Game.PushState(new NamedState("CPlayState"));
        m_Game.PushState(new NamedState("LevelEditorState"));
    }

    // A frame, then the next one's input begins, as the window's message pump has it.
    void Frame()
    {
        m_Game.Update();
        IDevGUI::GetInstance().BeginInputFrame();
    }

    float m_Size = 5.0f;
    bool m_RandomOrientation = false;
    testsupport::ScratchDir m_Dir;
    testsupport::WorkingDirectory m_WorkingDir;
    CGameManager& m_Game = CGameManager::GetInstance();
};

} // namespace

TEST_F(DevGuiFrameTest, BarDrawsInEditorStatesOnly)
{
    Vesk::CDevGUIBar menus = IDevGUI::NewBar("Menus");
    Presses presses;
    ASSERT_TRUE(menus.AddButton("NewLevelBtn", &Press, &presses, "label='New Level..' key=F1"));
    IDevGUI::Define("Menus position='100 150' size='200 200'");
    const int insideX = 200, insideY = 250; // inside the bar, in the letter-boxed grey area

    m_Game.PushState(new NamedState("CPlayState"));
    m_Game.Update();
    const uint32_t background = Pixel(insideX, insideY);
    EXPECT_EQ(0xFF373737u, background) << "the cleared 3D viewport";
    EXPECT_FALSE(IDevGUI::GetInstance().HandleMessage(KeyDown(win::VK_F1)));

    m_Game.PushState(new NamedState("LevelEditorState"));
    m_Game.Update(); // the push is carried out after this frame
    m_Game.Update();
    EXPECT_NE(background, Pixel(insideX, insideY)) << "the bar covers the viewport";
    EXPECT_EQ(background, Pixel(400, 480)) << "beside the bar";
    EXPECT_TRUE(IDevGUI::GetInstance().HandleMessage(KeyDown(win::VK_F1)));
    EXPECT_EQ(1, presses.count);

    m_Game.PopState();
    m_Game.Update();
    m_Game.Update();
    EXPECT_EQ(background, Pixel(insideX, insideY));
    EXPECT_FALSE(IDevGUI::GetInstance().HandleMessage(KeyDown(win::VK_F1)));
    EXPECT_EQ(1, presses.count);
}

win::Message Mouse(uint32_t code, int x, int y)
{
    win::Message message;
    message.code = code;
    message.x = x;
    message.y = y;
    return message;
}

// A mouse press that begins over a panel is the panels' until its release, also when the panels
// go in between (the game never sees a release of a press it did not see).
TEST_F(DevGuiFrameTest, AMousePressOverAPanelIsThePanelsUntilItsRelease)
{
    IDevGUI& gui = IDevGUI::GetInstance();
    Presses presses;
    const Vesk::CDevGUIBar menus = OpenMenusInTheEditor(presses);
    ASSERT_FALSE(menus.IsEmpty());
    m_Game.Update();
    gui.HandleMessage(Mouse(win::WM_MOUSEMOVE, insideX, insideY));
    m_Game.Update();
    m_Game.Update();

    EXPECT_TRUE(gui.HandleMessage(Mouse(win::WM_LBUTTONDOWN, insideX, insideY)));
    m_Game.PopState(); // the editor closes while the button is held
    m_Game.Update();
    m_Game.Update();
    EXPECT_TRUE(gui.HandleMessage(Mouse(win::WM_MOUSEMOVE, outsideX, outsideY)));
    EXPECT_TRUE(gui.HandleMessage(Mouse(win::WM_LBUTTONUP, outsideX, outsideY))) << "the release of the panels' press";
    EXPECT_FALSE(gui.HandleMessage(Mouse(win::WM_MOUSEMOVE, outsideX, outsideY)));

    EXPECT_EQ(0, presses.count);
}

// A fast hand: the pointer comes onto the bar and presses in the same frame, before the panels
// ever saw it hover there. The press is still the panels'; one beside the bar is not.
TEST_F(DevGuiFrameTest, APressThatArrivesWithThePointerOnAPanelIsThePanels)
{
    IDevGUI& gui = IDevGUI::GetInstance();
    Presses presses;
    const Vesk::CDevGUIBar menus = OpenMenusInTheEditor(presses);
    ASSERT_FALSE(menus.IsEmpty());
    gui.HandleMessage(Mouse(win::WM_MOUSEMOVE, outsideX, outsideY));
    Frame();
    Frame();

    EXPECT_FALSE(gui.HandleMessage(Mouse(win::WM_MOUSEMOVE, insideX, insideY)));
    EXPECT_TRUE(gui.HandleMessage(Mouse(win::WM_LBUTTONDOWN, insideX, insideY)));
    EXPECT_TRUE(gui.HandleMessage(Mouse(win::WM_LBUTTONUP, insideX, insideY)));
    Frame();

    gui.HandleMessage(Mouse(win::WM_MOUSEMOVE, outsideX, outsideY));
    Frame();
    Frame();
    EXPECT_FALSE(gui.HandleMessage(Mouse(win::WM_LBUTTONDOWN, outsideX, outsideY)));
    EXPECT_FALSE(gui.HandleMessage(Mouse(win::WM_LBUTTONUP, outsideX, outsideY)));
}

namespace {

win::Message Key(uint32_t code, uint32_t vk)
{
    win::Message message;
    message.code = code;
    message.vk = vk;
    return message;
}

win::Message Typed(uint32_t character)
{
    win::Message message;
    message.code = win::WM_CHAR;
    message.character = character;
    return message;
}

} // namespace

// A number Ctrl+clicked into a text field takes the digits typed in the very next frame, although
// the digit is also a shortcut of the bar (as the object bar's "1" ticks Random Orientation); a
// shortcut's key typed while no field is edited runs the shortcut only, and types nothing.
TEST_F(DevGuiFrameTest, KeysGoToAFieldJustOpenedAndAShortcutTypesNothing)
{
    IDevGUI& gui = IDevGUI::GetInstance();
    OpenObjectBarInTheEditor(true);
    float& size = m_Size;
    bool& randomOrientation = m_RandomOrientation;
    Frame();
    Frame();

    // The shortcut, with no field edited: the flag ticks and the "1" reaches no field.
    EXPECT_TRUE(gui.HandleMessage(Key(win::WM_KEYDOWN, '1')));
    EXPECT_TRUE(gui.HandleMessage(Typed('1')));
    EXPECT_TRUE(gui.HandleMessage(Key(win::WM_KEYUP, '1')));
    Frame();
    EXPECT_TRUE(randomOrientation);
    randomOrientation = false;
    Frame();

    // Ctrl+click on the number, then "12" and Enter, each in the frame after the last.
    gui.HandleMessage(Key(win::WM_KEYDOWN, win::VK_CONTROL));
    gui.HandleMessage(Mouse(win::WM_MOUSEMOVE, 140, 186));
    gui.HandleMessage(Mouse(win::WM_LBUTTONDOWN, 140, 186));
    gui.HandleMessage(Mouse(win::WM_LBUTTONUP, 140, 186));
    gui.HandleMessage(Key(win::WM_KEYUP, win::VK_CONTROL));
    Frame();
    for (const uint32_t digit : {'1', '2'}) {
        EXPECT_TRUE(gui.HandleMessage(Key(win::WM_KEYDOWN, digit)));
        EXPECT_TRUE(gui.HandleMessage(Typed(digit)));
        EXPECT_TRUE(gui.HandleMessage(Key(win::WM_KEYUP, digit)));
        Frame();
    }
    EXPECT_FLOAT_EQ(5.0f, size) << "written before the typing ended";
    gui.HandleMessage(Key(win::WM_KEYDOWN, win::VK_RETURN));
    gui.HandleMessage(Key(win::WM_KEYUP, win::VK_RETURN));
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(12.0f, size);
    EXPECT_FALSE(randomOrientation) << "the digit typed also ran the shortcut";
}

// A Ctrl+click on a number opens its text field whatever frames the click's press, its release
// and Ctrl's release fall in, as long as Ctrl was held when the button went down (a slow frame
// takes them all in one); Ctrl let go before the press makes a plain click, and the digit typed
// next runs its shortcut.
TEST_F(DevGuiFrameTest, ACtrlClickOpensTheFieldWheneverCtrlIsLetGo)
{
    IDevGUI& gui = IDevGUI::GetInstance();
    OpenObjectBarInTheEditor(true);
    float& size = m_Size;
    bool& randomOrientation = m_RandomOrientation;
    Frame();
    gui.HandleMessage(Mouse(win::WM_MOUSEMOVE, 140, 186));
    Frame();

    // Steps: Ctrl down (C) or up (c), the left button down (L) or up (l), a frame between (|).
    const struct {
        const char* timing;
        const char* steps;
        bool opens;
    } cases[] = {
        {"all in one frame", "CLlc", true},
        {"Ctrl let go in the frame of the press", "C|Lc|l", true},
        {"Ctrl let go after a click within the frame of the press", "C|Llc", true},
        {"Ctrl let go in the frame of the release", "C|L|lc", true},
        {"Ctrl let go after the release", "C|L|l|c", true},
        {"Ctrl let go before the press", "C|cL|l", false},
        {"Ctrl struck and let go before a click, all in one frame", "CcLl", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timing);
        // A click on the bar away from the number first, so that no click on the number makes a
        // double click (which opens the field too) with the last case's.
        gui.HandleMessage(Mouse(win::WM_LBUTTONDOWN, 250, 320));
        Frame();
        gui.HandleMessage(Mouse(win::WM_LBUTTONUP, 250, 320));
        Frame();
        gui.HandleMessage(Mouse(win::WM_MOUSEMOVE, 140, 186));
        Frame();
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
            case 'C': gui.HandleMessage(Key(win::WM_KEYDOWN, win::VK_CONTROL)); break;
            case 'c': gui.HandleMessage(Key(win::WM_KEYUP, win::VK_CONTROL)); break;
            case 'L': gui.HandleMessage(Mouse(win::WM_LBUTTONDOWN, 140, 186)); break;
            case 'l': gui.HandleMessage(Mouse(win::WM_LBUTTONUP, 140, 186)); break;
            default: Frame(); break;
            }
        }
        // A click that waited behind Ctrl's release ends two frames on.
        for (int i = 0; i < 3; ++i)
            Frame();
        gui.HandleMessage(Key(win::WM_KEYDOWN, '1'));
        gui.HandleMessage(Typed('1'));
        gui.HandleMessage(Key(win::WM_KEYUP, '1'));
        Frame();
        gui.HandleMessage(Key(win::WM_KEYDOWN, win::VK_RETURN));
        gui.HandleMessage(Key(win::WM_KEYUP, win::VK_RETURN));
        Frame();
        Frame();
        EXPECT_FLOAT_EQ(c.opens ? 1.0f : 5.0f, size);
        EXPECT_EQ(!c.opens, randomOrientation) << "the digit ran the shortcut";
        size = 5.0f;
        randomOrientation = false;
    }
}

// Text typed while the panels are hidden never reaches them: the editor closes while a number is
// being typed into, the player types in play, and once the editor is back Enter gives the field
// the value it had, not the play's text.
TEST_F(DevGuiFrameTest, TextTypedWhileThePanelsAreHiddenNeverReachesThem)
{
    IDevGUI& gui = IDevGUI::GetInstance();
    OpenObjectBarInTheEditor(false);
    float& size = m_Size;
    Frame();
    Frame();
    gui.HandleMessage(Key(win::WM_KEYDOWN, win::VK_CONTROL));
    gui.HandleMessage(Mouse(win::WM_MOUSEMOVE, 140, 186));
    gui.HandleMessage(Mouse(win::WM_LBUTTONDOWN, 140, 186));
    gui.HandleMessage(Mouse(win::WM_LBUTTONUP, 140, 186));
    gui.HandleMessage(Key(win::WM_KEYUP, win::VK_CONTROL));
    Frame();
    Frame();

    m_Game.PopState();
    Frame();
    Frame();
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(gui.HandleMessage(Key(win::WM_KEYDOWN, '1')));
        EXPECT_FALSE(gui.HandleMessage(Typed('7')));
        EXPECT_FALSE(gui.HandleMessage(Key(win::WM_KEYUP, '7')));
        Frame();
    }

    m_Game.PushState(new NamedState("LevelEditorState"));
    Frame();
    Frame();
    gui.HandleMessage(Key(win::WM_KEYDOWN, win::VK_RETURN));
    gui.HandleMessage(Key(win::WM_KEYUP, win::VK_RETURN));
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(5.0f, size) << "the text typed in play reached the field";
}
