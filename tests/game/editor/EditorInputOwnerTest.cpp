// Who owns a key or the mouse in the level editor, from press to release: modifiers held for a
// Ctrl+click on a watcher number and let go while it is typed into are let go in the game too,
// and so is a key held in play while the field opens; Escape gives a typed value up without an
// edit; the key pressed right after Enter ends a typed value acts; while the save dialog or its
// replace question is open, it owns the keyboard and the mouse and no shortcut acts behind it; a
// click on the level right after one on a panel is the level's, and a watcher number drags.
#include "EditorStateFixture.h"

#include "devgui/IDevGUI.h"
#include "game/editor/CLevelEditor.h"
#include "game/entities/CEntity.h"
#include "game/terrain/CTerrain.h"
#include "input/CInputManager.h"
#include "platform/dialogs/ImGuiFileDialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Game::CLevelEditor;

using editortest::Key;
using editortest::Typed;

class EditorInputOwnerTest : public editortest::EditorStateFixture {
protected:
    // Where the watcher bar is put for these tests (inside the small test window), and the points of
    // its position's x and of the name field in it.
    static constexpr int kXFieldX = 30, kXFieldY = 46;
    static constexpr int kNameFieldX = 30, kNameFieldY = 112;

    Game::CEntity* OpenOverLevel1()
    {
        Play(1);
        OpenEditor();
        return Factory().GetEntityByName("startcheer");
    }

    // The entity selected on the No Layers layer; its watcher bar moved to the window's top left.
    void SelectInTheWatcher(Game::CEntity* entity)
    {
        Editor().ChangeLayer(CLevelEditor::NoLayers);
        Editor().SelectEntity(entity);
        Vesk::IDevGUI::Define("EntityWatcherBar position='10 10'");
        Frame();
        Frame();
    }

    // A key typed: down with its character in one frame, up in the next.
    void Type(uint32_t key)
    {
        Frame({Key(true, key), Typed(key)});
        Frame({Key(false, key)});
    }

    static bool GameHolds(uint32_t vk) { return Vesk::CInputManager::GetInstance().IsKeyDown(vk); }

    unsigned Blocks() const { return Levels().GetTerrain()->GetBlockCount(); }

    // On the Terrain layer, in Building mode with keyboard selection, a tap of Space builds: the
    // terrain gains blocks (with Ctrl held in the game it would dig).
    void ExpectSpaceBuilds()
    {
        Editor().ChangeLayer(CLevelEditor::TerrainLayer);
        devgui::Panels& panels = Vesk::IDevGUI::GetInstance().GetPanels();
        devgui::Value value;
        value.i = 1;
        ASSERT_TRUE(panels.SetValue("TerrainBar", "ModeVar", value));
        ASSERT_TRUE(panels.SetValue("TerrainBar", "SelectModeVar", value));
        Frame();
        const unsigned before = Blocks();
        TapKeys({win::VK_SPACE});
        EXPECT_GT(Blocks(), before) << "Space dug or did nothing";
    }
};

// Modifiers held for a Ctrl+click on the watcher's x and let go one, three or ten frames after
// the press (the field opens on the press, so even the frame of the mouse release is too late to
// reach the game before the field has the keys), and a key held in play before: each is let go in
// the game, the digit typed next reaches the field (ImGui saw the modifiers go) and Space on the
// Terrain layer builds rather than digs.
TEST_F(EditorInputOwnerTest, KeysLetGoWhileANumberIsTypedAreLetGoInTheGame)
{
    Game::CEntity* trigger = OpenOverLevel1();
    ASSERT_NE(trigger, nullptr);
    const struct {
        const char* name;
        std::vector<uint32_t> heldInPlay, modifiers;
        int after;
    } rows[] = {
        {"Ctrl, 1 frame", {}, {win::VK_CONTROL}, 1},
        {"Ctrl, 3 frames", {}, {win::VK_CONTROL}, 3},
        {"Ctrl, 10 frames", {}, {win::VK_CONTROL}, 10},
        {"Ctrl and Shift, 3 frames", {}, {win::VK_CONTROL, win::VK_SHIFT}, 3},
        {"Ctrl and Alt, 3 frames", {}, {win::VK_CONTROL, win::VK_MENU}, 3},
        {"D held in play, Ctrl, 3 frames", {'D'}, {win::VK_CONTROL}, 3},
        {"D held in play, Ctrl, 10 frames", {'D'}, {win::VK_CONTROL}, 10},
    };
    uint32_t digit = '1';
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SelectInTheWatcher(trigger);
        const size_t edits = History().GetHistorySize();
        std::vector<win::Message> downs, ups;
        for (const uint32_t key : row.heldInPlay)
            downs.push_back(Key(true, key));
        Frame(downs);
        for (int i = 0; i < 3; ++i)
            Frame();
        for (const uint32_t key : row.heldInPlay)
            EXPECT_TRUE(GameHolds(key));
        downs.clear();
        for (const uint32_t key : row.modifiers)
            downs.push_back(Key(true, key));
        Frame(downs);
        MoveMouseTo(kXFieldX, kXFieldY);
        for (const uint32_t key : row.modifiers)
            ups.push_back(Key(false, key));
        for (const uint32_t key : row.heldInPlay)
            ups.push_back(Key(false, key));
        for (int frame = 0; frame <= row.after; ++frame) {
            std::vector<win::Message> messages;
            if (frame == 0 || frame == 1) {
                win::Message button;
                button.code = frame == 0 ? win::WM_LBUTTONDOWN : win::WM_LBUTTONUP;
                button.x = kXFieldX;
                button.y = kXFieldY;
                messages.push_back(button);
            }
            if (frame == row.after)
                messages.insert(messages.end(), ups.begin(), ups.end());
            Frame(messages);
        }
        Type(digit);
        TapKeys({win::VK_RETURN});
        Frame();
        EXPECT_EQ(trigger->GetPosition().x, float(digit - '0')) << "the digit did not reach the field";
        EXPECT_EQ(History().GetHistorySize(), edits + 1);
        for (const uint32_t key : std::vector<uint32_t>{win::VK_CONTROL, win::VK_SHIFT, win::VK_MENU, 'D'})
            EXPECT_FALSE(GameHolds(key)) << "the game still holds " << key;
        ExpectSpaceBuilds();
        ++digit;
    }
}

// Escape in a field that was typed into: the selected trigger's x (the watcher shows it with two
// decimals) and its name stay bit for bit as they were, and no edit is made.
TEST_F(EditorInputOwnerTest, EscapeLeavesATypedValueExactlyAsItWasWithoutAnEdit)
{
    Game::CEntity* trigger = OpenOverLevel1();
    ASSERT_NE(trigger, nullptr);
    CVector3D at = trigger->GetPosition();
    at.x = 16.0013f;
    trigger->SetPosition(at);
    const struct {
        const char* name;
        int x, y;
    } fields[] = {{"x", kXFieldX, kXFieldY}, {"name", kNameFieldX, kNameFieldY}};
    for (const auto& field : fields) {
        SCOPED_TRACE(field.name);
        SelectInTheWatcher(trigger);
        const CVector3D position = trigger->GetPosition();
        const std::string name = trigger->GetName();
        const size_t edits = History().GetHistorySize();
        Frame({Key(true, win::VK_CONTROL)});
        MoveMouseTo(field.x, field.y);
        Button(true);
        Button(false);
        Frame({Key(false, win::VK_CONTROL)});
        Type('7');
        ASSERT_TRUE(Vesk::IDevGUI::GetInstance().GetPanels().HasHeldEdit()) << "nothing was typed into the field";
        TapKeys({win::VK_ESCAPE});
        Frame();
        EXPECT_EQ(std::memcmp(&position, &trigger->GetPosition(), sizeof position), 0)
            << trigger->GetPosition().x << " " << trigger->GetPosition().y << " " << trigger->GetPosition().z;
        EXPECT_EQ(trigger->GetName(), name);
        EXPECT_EQ(History().GetHistorySize(), edits);
    }
}

// The key pressed in the frame right after the Enter that ends a typed value acts: Tab, the
// editor's Layers shortcut, changes the layer, and a key of the game's goes down in the game.
TEST_F(EditorInputOwnerTest, TheKeyRightAfterEnterActs)
{
    Game::CEntity* trigger = OpenOverLevel1();
    ASSERT_NE(trigger, nullptr);
    for (const uint32_t next : std::vector<uint32_t>{win::VK_TAB, 'D'}) {
        SCOPED_TRACE(next);
        SelectInTheWatcher(trigger);
        Frame({Key(true, win::VK_CONTROL)});
        MoveMouseTo(kXFieldX, kXFieldY);
        Button(true);
        Button(false);
        Frame({Key(false, win::VK_CONTROL)});
        Type('4');
        Frame({Key(true, win::VK_RETURN)});
        Frame({Key(false, win::VK_RETURN), Key(true, next)});
        EXPECT_EQ(trigger->GetPosition().x, 4.0f);
        if (next == win::VK_TAB)
            EXPECT_EQ(Editor().GetLayer(), uint32_t(CLevelEditor::TerrainLayer));
        else
            EXPECT_TRUE(GameHolds(next));
        Frame({Key(false, next)});
        EXPECT_FALSE(GameHolds(next));
    }
}

// While the save dialog shows, and then its question whether to replace an existing level, the
// keys and the mouse are the dialog's: the editor's shortcuts (Tab, Ctrl+Z, F1) and a press of the
// mouse reach nothing behind it. A key the game held when the dialog opened is let go in the game.
TEST_F(EditorInputOwnerTest, AnOpenDialogOwnsTheKeyboardAndTheMouse)
{
    Game::CEntity* trigger = OpenOverLevel1();
    ASSERT_NE(trigger, nullptr);
    dialogs::SetFileDialogs(std::make_unique<dialogs::ImGuiFileDialogs>());
    // One edit to undo.
    SelectInTheWatcher(trigger);
    Frame({Key(true, win::VK_CONTROL)});
    MoveMouseTo(kXFieldX, kXFieldY);
    Button(true);
    Button(false);
    Frame({Key(false, win::VK_CONTROL)});
    Type('3');
    TapKeys({win::VK_RETURN});
    Frame();
    ASSERT_EQ(History().GetHistorySize(), 1u);
    ASSERT_EQ(Editor().GetLayer(), uint32_t(CLevelEditor::NoLayers));

    Frame({Key(true, 'D')});
    Editor().SaveAs();
    Frame();
    Frame();
    ASSERT_TRUE(dialogs::GetFileDialogs().IsShowing());
    Frame({Key(false, 'D')});
    EXPECT_FALSE(GameHolds('D')) << "the key held when the dialog opened";

    const auto nothingActsBehind = [&](const char* stage) {
        SCOPED_TRACE(stage);
        TapKeys({win::VK_TAB});
        Frame({Key(true, win::VK_CONTROL)});
        TapKeys({'Z'});
        Frame({Key(false, win::VK_CONTROL)});
        TapKeys({win::VK_F1});
        EXPECT_EQ(Editor().GetLayer(), uint32_t(CLevelEditor::NoLayers));
        EXPECT_EQ(History().GetCurrentIndex(), 0);
        EXPECT_EQ(Factory().GetEntityByName("startcheer"), trigger) << "a new level behind the dialog";
        EXPECT_FALSE(GameHolds(win::VK_CONTROL));
        MoveMouseTo(480, 260);
        Button(true, 1);
        EXPECT_FALSE(Vesk::CInputManager::GetInstance().IsMouseButtonDown(1));
        Button(false, 1);
        EXPECT_TRUE(dialogs::GetFileDialogs().IsShowing());
    };
    nothingActsBehind("the dialog");

    // The name of the level the editor is over, typed into the dialog's path field: the
    // question whether to replace it opens.
    for (const char c : std::string("arena2.xml"))
        Frame({Typed(uint32_t(c))});
    TapKeys({win::VK_RETURN});
    Frame();
    nothingActsBehind("the replace question");
    dialogs::GetFileDialogs().Dismiss();
}

// A click on the watcher, then one on a crate: the crate is selected, and Delete deletes it and
// not the trigger the watcher showed, whether the pointer reached the crate in a frame before the
// press or in the press's own (as a remote control's pointer, which jumps and presses at once).
// Then a drag of the watcher's x moves the trigger.
TEST_F(EditorInputOwnerTest, AClickOnTheLevelAfterOneOnAPanelIsTheLevels)
{
    Game::CEntity* trigger = OpenOverLevel1();
    ASSERT_NE(trigger, nullptr);
    const struct {
        const char* crate;
        bool moveInThePressFrame;
    } rows[] = {{"crate0", false}, {"crate1", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.crate);
        Game::CEntity* crate = Factory().GetEntityByName(row.crate);
        ASSERT_NE(crate, nullptr);
        SelectInTheWatcher(trigger);
        LookAtFrom(crate->GetPosition(), CVector3D(0, 150, 0.01f));
        MoveMouseTo(kXFieldX, kXFieldY);
        Button(true);
        Button(false);
        ASSERT_EQ(Editor().GetSelectedEntity(), trigger);

        int x = 0, y = 0;
        ASSERT_NO_FATAL_FAILURE(AimPoint(crate->GetPosition(), x, y));
        win::Message press;
        press.code = win::WM_LBUTTONDOWN;
        press.x = x;
        press.y = y;
        win::Message move = press;
        move.code = win::WM_MOUSEMOVE;
        if (row.moveInThePressFrame) {
            Frame({move, press});
        } else {
            Frame({move});
            Frame({press});
        }
        m_MouseX = x;
        m_MouseY = y;
        Button(false);
        EXPECT_EQ(Editor().GetSelectedEntity(), crate);
        TapKeys({win::VK_DELETE});
        Frame();
        EXPECT_EQ(Factory().GetEntityByName(row.crate), nullptr) << "the crate is still there";
        EXPECT_EQ(Factory().GetEntityByName("startcheer"), trigger) << "the trigger was deleted";
    }

    SelectInTheWatcher(trigger);
    const float before = trigger->GetPosition().x;
    MoveMouseTo(kXFieldX, kXFieldY);
    Button(true);
    for (int x = kXFieldX + 4; x <= kXFieldX + 40; x += 4)
        MoveMouseTo(x, kXFieldY);
    Button(false);
    EXPECT_GT(trigger->GetPosition().x, before) << "the drag left the trigger's x as it was";
}

} // namespace
