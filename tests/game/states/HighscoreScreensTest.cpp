// The highscore screens on their shipped screen files, in a running game: the name entry with the
// keyboard, the pad's stick and buttons, and the record it saves; the table's pages, turned by its
// buttons from the keyboard, the pad and the mouse; and the button actions that open and turn it.
#include "game/gui/GuiScreenFixture.h"

#include "frame/CGameManager.h"
#include "game/gui/CButton.h"
#include "game/gui/CGuiManager.h"
#include "game/gui/CHighscoreRecord.h"
#include "game/gui/CSpriteText.h"
#include "game/gui/CUIDisplay2D.h"
#include "game/states/ButtonCallbacks.h"
#include "game/states/CHighScoreState.h"
#include "game/states/CHighscoreInputState.h"
#include "game/states/CMenuState.h"
#include "game/states/CTransitStates.h"
#include "game/world/GameStartup.h"
#include "game/world/TypeRegistration.h"
#include "platform/pad/Pad.h"
#include "platform/win/VirtualKeys.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Game::CHighscoreInputState;
using Game::CHighScoreState;

// Builds a key message: WM_KEYDOWN when down is true, WM_KEYUP otherwise, with the virtual key in
// vk. HoldKey sends one of each around the frames the key is held.
win::Message KeyMessage(bool down, uint32_t vk)
{
    win::Message m;
    m.code = down ? win::WM_KEYDOWN : win::WM_KEYUP;
    m.vk = vk;
    return m;
}

// Runs the game manager with a cover state at the bottom, pushes the name entry or the table over
// it, and drives it frame by frame with the keys, pad readings and mouse moves of
// GuiScreenFixture.
class HighscoreScreensTest : public guitest::GuiScreenFixture {
protected:
    // The base SetUp runs first so that the registrations below act on its game. The screens look
    // up controllers, cameras and the GUI callbacks that the last test calls by number. Changing
    // to a CoverState and running one frame leaves exactly that state on top, which is what the
    // tests expect after going back.
    void SetUp() override
    {
        guitest::GuiScreenFixture::SetUp();
        Game::RegisterControllerTypes();
        Game::RegisterCameras();
        Game::RegisterGuiCallbacks();
        // The table is read again from this test's files; each entry starts from "AAA".
        Game::CHighscoreRecord::GetInstance().Shutdown();
        CHighscoreInputState::ResetLetters();
        Manager().ChangeState(new guitest::CoverState());
        Frame();
    }
    // The record and the letters are reset after the base teardown too, so that the next test
    // reads neither this test's table nor its entered name.
    void TearDown() override
    {
        guitest::GuiScreenFixture::TearDown();
        Game::CHighscoreRecord::GetInstance().Shutdown();
        CHighscoreInputState::ResetLetters();
    }

    static Vesk::CGameManager& Manager() { return Vesk::CGameManager::GetInstance(); }
    // May be null when the stack is empty; RunUntilTop checks for that before asking for a name.
    static Vesk::IGameState* Top() { return Manager().GetCurrentState(); }

    // The entry is pushed over whatever is on top, and one frame runs so that its screen and
    // sprites exist before the test reads them. The returned pointer is only good while the state
    // is on the stack.
    CHighscoreInputState* OpenEntry(uint32_t score, const std::string& level)
    {
        auto* entry = new CHighscoreInputState(score, level);
        Manager().PushState(entry);
        Frame();
        return entry;
    }

    // The opening frame builds the table from the record and marks its first button;
    // TakeHoverSounds then takes the sounds of that frame, so that later checks see only their
    // own.
    CHighScoreState* OpenTable()
    {
        auto* table = new CHighScoreState("CHighScoreState");
        Manager().PushState(table);
        Frame();
        TakeHoverSounds();
        return table;
    }

    // Frames until the named state is on top; false after the limit.
    bool RunUntilTop(const std::string& name, int limit)
    {
        // The test comes before each frame, so a state already on top costs no frame and a limit
        // of 0 returns false without running one.
        for (int frame = 0; frame < limit; ++frame) {
            if (Top() && Top()->GetName() == name)
                return true;
            Frame();
        }
        return false;
    }

    // A key held down for the frames (the first included), then let go.
    void HoldKey(uint32_t key, int frames)
    {
        // Runs frames + 1 frames in all. HoldKey(VK_UP, 2) is a frame with the key down, one plain
        // frame, and a frame with the key up.
        Frame({KeyMessage(true, key)});
        for (int i = 1; i < frames; ++i)
            Frame();
        Frame({KeyMessage(false, key)});
    }

    // The left stick held at (x, y) for the frames, then let go.
    void HoldStick(int16_t x, int16_t y, int frames)
    {
        // Every other field of the reading keeps its default. The pad is reset to a default
        // reading and one more frame runs, so that the release is seen before the next input.
        pad::Gamepad reading;
        reading.thumbLX = x;
        reading.thumbLY = y;
        m_Pads.SetGamepad(0, reading);
        for (int i = 0; i < frames; ++i)
            Frame();
        m_Pads.SetGamepad(0, pad::Gamepad{});
        Frame();
    }

    // The texts shown on the table: "name score" per record, best first.
    static std::vector<std::string> ShownRows(const CHighScoreState& table)
    {
        // Pages 1 to kPageCount are joined in order. Unused rows are found by a hidden first
        // character and skipped, so a level without records adds nothing, as page 2 does in the
        // paging test.
        std::vector<std::string> rows;
        for (int page = 1; page <= CHighScoreState::kPageCount; ++page) {
            const auto names = table.GetNameTexts(page), scores = table.GetScoreTexts(page);
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i]->GetCharacter(0)->IsVisible())
                    rows.push_back(names[i]->GetText() + " " + scores[i]->GetText());
        }
        return rows;
    }
};

TEST_F(HighscoreScreensTest, LettersTurnAndWrapAndTheSlotMovesByKeysAndStick)
{
    CHighscoreInputState* entry = OpenEntry(1500, "arena2");
    const uint32_t W = win::VkFromChar('W'), S = win::VkFromChar('S'), A = win::VkFromChar('A'),
                   D = win::VkFromChar('D');
    struct Step {
        const char* what;
        std::function<void()> input;
        const char* name;
        int slot;
    };
    // The steps run in order, each on the name and slot that the one before left; the entry starts
    // at "AAA" on slot 0. Up from slot 1's A held for 60 frames gives eight turns, A to I. Held
    // down for 30 frames, the stick turns four times, J back to F. The dead-zone reading changes
    // nothing; 15000 right and 20000 up turns F to G; the tie at -20000 turns G back to F.
    const Step steps[] = {
        {"a tap of Up turns one letter", [&] { HoldKey(win::VK_UP, 2); }, "BAA", 0},
        {"W too", [&] { HoldKey(W, 2); }, "CAA", 0},
        {"a tap of S turns back one", [&] { HoldKey(S, 2); }, "BAA", 0},
        {"Down from A wraps to Z", [&] { HoldKey(win::VK_DOWN, 2), HoldKey(win::VK_DOWN, 2); }, "ZAA", 0},
        {"Up from Z wraps to A", [&] { HoldKey(win::VK_UP, 2); }, "AAA", 0},
        {"Left from the first letter goes to the last", [&] { HoldKey(win::VK_LEFT, 2); }, "AAA", 2},
        {"Right from the last goes to the first", [&] { HoldKey(win::VK_RIGHT, 2); }, "AAA", 0},
        {"D and A move too", [&] { HoldKey(D, 2), HoldKey(D, 2), HoldKey(A, 2); }, "AAA", 1},
        // Once at once, then every 0.125 s: eight steps in 60 frames of 1/60 s.
        {"Up held for a second repeats", [&] { HoldKey(win::VK_UP, 60); }, "AIA", 1},
        {"the stick up turns one letter at once", [&] { HoldStick(0, 20000, 1); }, "AJA", 1},
        {"the stick held down repeats like the keys", [&] { HoldStick(0, -30000, 30); }, "AFA", 1},
        {"a stick within the dead zone does nothing", [&] { HoldStick(7000, 7000, 30); }, "AFA", 1},
        {"the larger axis wins: up beats a smaller right", [&] { HoldStick(15000, 20000, 1); }, "AGA", 1},
        {"on a tie the vertical axis wins", [&] { HoldStick(-20000, -20000, 1); }, "AFA", 1},
        // A step at once, then one every 0.25 s: at the first and the 16th frame.
        {"the stick held right moves on four times a second", [&] { HoldStick(30000, 0, 30); }, "AFA", 0},
        {"the stick left moves back", [&] { HoldStick(-30000, 0, 1); }, "AFA", 2},
        {"Escape does nothing", [&] { HoldKey(win::VK_ESCAPE, 2); }, "AFA", 2},
    };
    // Held right for 30 frames the slot moves twice, 1 to 2 and then wraps to 0; one frame of left
    // wraps it from 0 to 2. Escape leaves both the name and the slot alone.
    for (const Step& step : steps) {
        step.input();
        // The name is static, read from the class and not from the entry, which is why SetUp and
        // TearDown reset it.
        EXPECT_EQ(step.name, CHighscoreInputState::GetEnteredName()) << step.what;
        EXPECT_EQ(step.slot, entry->GetSelectedSlot()) << step.what;
    }
    EXPECT_EQ(entry, Top()) << "the entry is only left by confirming";

    // The selected letter is lit with the cursors above and below it; the others are dim.
    Frame();
    // After the last step slot 2 is selected and still holds A, while slot 1 holds F from the
    // stick steps.
    const Game::CUIDisplay2D* selected = entry->GetLetterSprite(2);
    EXPECT_EQ("A", selected->GetAnimation());
    EXPECT_FLOAT_EQ(1.0f, selected->GetColor().a);
    EXPECT_FLOAT_EQ(0.5f, entry->GetLetterSprite(1)->GetColor().a);
    EXPECT_EQ("F", entry->GetLetterSprite(1)->GetAnimation());
    // Both cursors are expected in the selected slot's column at x 0.6. The lower one is flipped
    // by its negative y scale rather than drawn from a separate picture.
    EXPECT_FLOAT_EQ(0.6f, entry->GetUpperCursor()->GetPosition().x);
    EXPECT_FLOAT_EQ(0.4f, entry->GetUpperCursor()->GetPosition().y);
    EXPECT_FLOAT_EQ(0.6f, entry->GetLowerCursor()->GetPosition().y);
    EXPECT_FLOAT_EQ(-0.5f, entry->GetLowerCursor()->GetScale().y) << "the lower cursor points down";
}

TEST_F(HighscoreScreensTest, TheSelectedLetterBlinksAndShowsAtOnceAfterATurn)
{
    CHighscoreInputState* entry = OpenEntry(1500, "arena2");
    // Three blinks a second: hidden for the first half of each, shown for the second.
    int hidden = 0;
    // 60 frames at 1/60 s make one second. At three blinks a second, each half hidden, about 30
    // frames are hidden; the margin of 3 allows for where the blink halves fall on frame edges.
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        hidden += !entry->GetLetterSprite(0)->IsVisible();
    }
    EXPECT_NEAR(30, hidden, 3);
    // Only the selected letter blinks.
    EXPECT_TRUE(entry->GetLetterSprite(1)->IsVisible() && entry->GetLetterSprite(2)->IsVisible());
    // A one-frame hold is a down frame and an up frame. The letter must be visible right after the
    // turn, whatever the blink phase was.
    HoldKey(win::VK_UP, 1);
    EXPECT_TRUE(entry->GetLetterSprite(0)->IsVisible()) << "a turned letter is seen at once";
}

TEST_F(HighscoreScreensTest, ConfirmingSavesTheNameUnderTheLevelAndGoesToTheMenuThroughATransition)
{
    const struct {
        const char* what;
        bool key;
        uint16_t padButton;
    } confirms[] = {{"Enter", true, 0}, {"pad A", false, pad::BUTTON_A}, {"pad START", false, pad::BUTTON_START}};
    uint32_t score = 1000;
    // Each confirmation saves a score 1000 above the last (1000, 2000, 3000), so all three entries
    // rank by score in the saved file.
    for (const auto& confirm : confirms) {
        SCOPED_TRACE(confirm.what);
        // The letters survive from the previous pass, so they are reset to "AAA" before "ABC" is
        // entered again.
        CHighscoreInputState::ResetLetters();
        CHighscoreInputState* entry = OpenEntry(score, "testarena");
        // The entry's own name stays empty until it is confirmed.
        EXPECT_EQ("", entry->GetName());
        // "ABC": the second letter up once, the third up twice.
        HoldKey(win::VK_RIGHT, 2);
        HoldKey(win::VK_UP, 2);
        HoldKey(win::VK_RIGHT, 2);
        HoldKey(win::VK_UP, 2);
        HoldKey(win::VK_UP, 2);
        ASSERT_EQ("ABC", CHighscoreInputState::GetEnteredName());
        if (confirm.key)
            TapKeys({win::VK_RETURN});
        else
            TapPad(confirm.padButton);

        // Confirming pops the entry and pushes a transition, leaving two states: the cover and the
        // transition.
        const auto* transit = dynamic_cast<Game::CTransitInState*>(Top());
        ASSERT_NE(nullptr, transit);
        EXPECT_EQ("TransitInState", transit->GetName());
        EXPECT_EQ(2u, Manager().GetStateCount()) << "the entry was popped";
        // The transition carries the menu it will put in place, here at level 0.
        const auto* menu = dynamic_cast<const Game::CMenuState*>(transit->GetNextState());
        ASSERT_NE(nullptr, menu);
        EXPECT_EQ("MenuState", menu->GetName());
        EXPECT_EQ(0, menu->GetLevel());
        // The transition puts the menu in place of the state below.
        ASSERT_TRUE(RunUntilTop("MenuState", 1200));
        // Back to a lone cover state, as after SetUp, so that the next pass starts from the same
        // stack.
        Manager().ChangeState(new guitest::CoverState());
        Frame();
        score += 1000;
    }
    // Four places were "AAA" at 999; the three entries took the top three, best first.
    std::string expected;
    // The file holds exactly five records in best-first order, in the byte layout that
    // HighscoreRecordBytes writes. Each entry pushed one "AAA 999" record out.
    for (const auto& [name, points] : std::vector<std::pair<const char*, uint32_t>>{
             {"ABC", 3000}, {"ABC", 2000}, {"ABC", 1000}, {"AAA", 999}, {"AAA", 999}})
        expected += testsupport::HighscoreRecordBytes("testarena", name, points);
    EXPECT_EQ(expected, testsupport::ReadFile(m_Dir.File("assets/highscore.dat")));
    EXPECT_EQ("ABC", CHighscoreInputState::GetEnteredName()) << "the letters are kept for the next entry";
}

TEST_F(HighscoreScreensTest, AScoreThatCannotBeSavedIsShownAtTheEntryAndStaysInTheTableForTheRun)
{
    // A folder where the table's file belongs: the save fails.
    std::filesystem::create_directory(m_Dir.File("assets/highscore.dat"));
    CHighscoreInputState* entry = OpenEntry(1500, "arena2");
    // No not-saved text exists until a save has failed.
    EXPECT_EQ(nullptr, entry->GetNotSavedText());
    // This first confirmation tries the save, which fails on the folder.
    TapKeys({win::VK_RETURN});
    ASSERT_EQ(entry, Top()) << "the entry stays to tell the player";
    const Game::CSpriteText* notSaved = entry->GetNotSavedText();
    ASSERT_NE(nullptr, notSaved);
    EXPECT_EQ(CHighscoreInputState::kNotSavedText, notSaved->GetText());
    EXPECT_TRUE(notSaved->GetCharacter(0)->IsVisible());

    // The next confirmation goes on; the score is not entered twice.
    TapKeys({win::VK_RETURN});
    ASSERT_NE(nullptr, dynamic_cast<Game::CTransitInState*>(Top()));
    ASSERT_TRUE(RunUntilTop("MenuState", 1200));
    Manager().ChangeState(new guitest::CoverState());
    Frame();
    // The record is not shut down between screens, so the table shows the 1500 kept in memory even
    // though nothing reached the disk.
    const CHighScoreState* table = OpenTable();
    EXPECT_EQ((std::vector<std::string>{"AAA 1500", "AAA 999", "AAA 999", "AAA 999", "AAA 999"}), ShownRows(*table))
        << "the menu and the table screen keep the score for the run";
    // The folder is still there, so no save replaced it.
    EXPECT_TRUE(std::filesystem::is_directory(m_Dir.File("assets/highscore.dat")));
}

TEST_F(HighscoreScreensTest, TheTableShowsTheFiveBestOfEachLevelWhateverTheFileHolds)
{
    std::string bytes;
    // A thousand records for one level, with scores 0 to 999.
    for (uint32_t i = 0; i < 1000; ++i)
        bytes += testsupport::HighscoreRecordBytes("arena2", "R" + std::to_string(i), i);
    testsupport::WriteFile(m_Dir.File("assets/highscore.dat"), bytes);
    const CHighScoreState* table = OpenTable();
    // Page 1 has five rows however many records the file holds for its level.
    EXPECT_EQ(5u, table->GetNameTexts(1).size());
    EXPECT_EQ((std::vector<std::string>{"R995 995", "R996 996", "R997 997", "R998 998", "R999 999"}),
              ShownRows(*table));
}

TEST_F(HighscoreScreensTest, TheMouseSelectsLettersTurnsThemWithTheCursorsAndConfirmsWithDone)
{
    CHighscoreInputState* entry = OpenEntry(2500, "emeraldroom");
    // Moves the pointer onto the sprite's position and clicks there.
    const auto clickOn = [&](const Game::CUIDisplay2D* sprite) {
        MoveMouse(sprite->GetPosition().x, sprite->GetPosition().y);
        Click();
    };
    // A click on a letter selects its slot.
    clickOn(entry->GetLetterSprite(2));
    EXPECT_EQ(2, entry->GetSelectedSlot());
    // Two clicks on the upper cursor turn slot 2 from A to C.
    clickOn(entry->GetUpperCursor());
    clickOn(entry->GetUpperCursor());
    EXPECT_EQ("AAC", CHighscoreInputState::GetEnteredName());
    clickOn(entry->GetLetterSprite(0));
    // The lower cursor turns slot 0 back from A and wraps to Z.
    clickOn(entry->GetLowerCursor());
    EXPECT_EQ("ZAC", CHighscoreInputState::GetEnteredName());
    EXPECT_EQ(0, entry->GetSelectedSlot());

    const Game::CUIDisplay2D* done = entry->GetDoneButton();
    MoveMouse(done->GetPosition().x, done->GetPosition().y);
    // The Done button shows its hover animation once the pointer is over it.
    EXPECT_EQ("mouseover", done->GetAnimation());
    Click();
    // Clicking Done confirms just as Enter does.
    EXPECT_EQ("TransitInState", Top()->GetName());
    const std::string others = testsupport::HighscoreRecordBytes("emeraldroom", "AAA", 999);
    // One new record ahead of four "AAA 999" records: five in all.
    EXPECT_EQ(testsupport::HighscoreRecordBytes("emeraldroom", "ZAC", 2500) + others + others + others + others,
              testsupport::ReadFile(m_Dir.File("assets/highscore.dat")));
}

TEST_F(HighscoreScreensTest, TheTablePagesWrapBothWaysAndShowEachLevelsRecords)
{
    // The records are written unsorted and across two levels. Page 1 sorts them to ZED before AMY,
    // and page 3 shows only BOB.
    testsupport::WriteFile(m_Dir.File("assets/highscore.dat"),
                           testsupport::HighscoreRecordBytes("arena2", "ZED", 4000) +
                               testsupport::HighscoreRecordBytes("purpleroom", "BOB", 70) +
                               testsupport::HighscoreRecordBytes("arena2", "AMY", 250));
    CHighScoreState* table = OpenTable();
    // Button 0 turns back a page, button 1 turns on, and button 2 goes back; the presses below
    // show each of these.
    ASSERT_EQ(3u, table->GetButtons().size());
    EXPECT_EQ(1u, table->GetSelectedIndex()) << "the next-page button is marked first";
    const auto expectPage = [&](int page, std::vector<std::string> rows) {
        EXPECT_EQ(page, table->GetPage());
        EXPECT_EQ(CHighScoreState::PageTitle(page), table->GetTitleText()->GetText());
        EXPECT_EQ(rows, ShownRows(*table)) << "page " << page;
    };
    expectPage(1, {"ZED 4000", "AMY 250"});
    // Second row: the name at x 0.34, the score right-aligned at x 0.66, both at y 0.5.
    const auto names = table->GetNameTexts(1), scores = table->GetScoreTexts(1);
    EXPECT_FLOAT_EQ(0.34f, names[1]->GetX());
    EXPECT_FLOAT_EQ(0.5f, names[1]->GetY());
    EXPECT_FLOAT_EQ(0.66f, scores[1]->GetX());
    EXPECT_EQ(Game::CSpriteText::AlignRight, scores[1]->GetAlignment());

    // Enter, pad A and pad START each press the marked next-page button: 1 to 2, 2 to 3, and 3
    // wraps to 1.
    TapKeys({win::VK_RETURN});
    expectPage(2, {}); // a level without records: only its title
    TapPad(pad::BUTTON_A);
    expectPage(3, {"BOB 70"});
    TapPad(pad::BUTTON_START);
    expectPage(1, {"ZED 4000", "AMY 250"});
    // Left marks button 0, after which Enter turns back: 1 wraps to 3, then 3 to 2.
    TapKeys({win::VK_LEFT});
    EXPECT_EQ(0u, table->GetSelectedIndex());
    TapKeys({win::VK_RETURN});
    expectPage(3, {"BOB 70"});
    TapKeys({win::VK_RETURN});
    expectPage(2, {});

    // The mouse: a click on the next-page arrow, then on Back.
    const Game::CButton* next = table->GetButtons()[1];
    MoveMouse(next->GetPosition().x, next->GetPosition().y);
    Click();
    expectPage(3, {"BOB 70"});
    const Game::CButton* back = table->GetButtons()[2];
    MoveMouse(back->GetPosition().x, back->GetPosition().y);
    Click();
    // Back pops the table, leaving the cover state.
    EXPECT_EQ("CoverState", Top()->GetName());

    // A fresh table, so that Escape is tried on an unmarked first view.
    table = OpenTable();
    TapKeys({win::VK_ESCAPE});
    EXPECT_EQ("CoverState", Top()->GetName()) << "Escape goes back";
}

TEST_F(HighscoreScreensTest, ATableScreenWithoutButtonsStillShowsAndGoesBack)
{
    // Replaces the table's screen with one holding only a panel, so the table has no buttons.
    WriteScreen("highscore", {{"display", "ScreenPanel", 0.5f, 0.5f}});
    CHighScoreState* table = OpenTable();
    EXPECT_TRUE(table->GetButtons().empty());
    // With no buttons the marked index stays 0, and Right and Enter find nothing to press: the
    // page stays at 1.
    EXPECT_EQ(0u, table->GetSelectedIndex());
    TapKeys({win::VK_RIGHT});
    TapKeys({win::VK_RETURN});
    EXPECT_EQ(1, table->GetPage());
    EXPECT_EQ("PIXELED PITFIGHT", table->GetTitleText()->GetText());
    // Escape still goes back without a Back button.
    TapKeys({win::VK_ESCAPE});
    EXPECT_EQ("CoverState", Top()->GetName());
}

TEST_F(HighscoreScreensTest, ButtonActionsOpenTheTableAndTurnItsPagesAfterTheFrame)
{
    Game::CGuiManager& gui = Game::CGuiManager::GetInstance();
    // Page turns with another screen on top do nothing.
    gui.GetCallback(25)();
    gui.GetCallback(26)();
    Frame();
    EXPECT_EQ("CoverState", Top()->GetName());

    // Callback 24 asks for the table, but the stack changes only at the end of the next frame.
    gui.GetCallback(24)();
    EXPECT_EQ("CoverState", Top()->GetName()) << "the request waits for the end of the frame";
    Frame();
    auto* table = dynamic_cast<CHighScoreState*>(Top());
    ASSERT_NE(nullptr, table);
    EXPECT_EQ("CHighScoreState", table->GetName());
    // Page turns act at once: 26 goes from 1 to 2, and two calls of 25 go 2 to 1 and then wrap to
    // 3.
    gui.GetCallback(26)();
    EXPECT_EQ(2, table->GetPage());
    gui.GetCallback(25)();
    gui.GetCallback(25)();
    EXPECT_EQ(3, table->GetPage());
}

} // namespace
