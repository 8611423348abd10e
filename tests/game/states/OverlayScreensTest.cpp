// The options, pause and question screens on their shipped screen files in a running game, and
// the table of button actions: what each action leaves on the state stack after its frame, the
// volume steps and their labels, muting over the pause, what the pause does to the volume and
// what is saved, each screen's keys, pad and mouse, and what "Yes" does for each question.
#include "OverlayScreensFixture.h"

#include "audio/CAudioSystem.h"
#include "game/gui/CButton.h"
#include "game/states/CConfirmationState.h"
#include "game/states/CHighScoreState.h"
#include "game/states/CHowToPlayState.h"
#include "game/states/CLevelSelectionState.h"
#include "game/states/CMenuState.h"
#include "game/states/COptionsState.h"
#include "game/states/CPauseState.h"
#include "game/states/CPlayState.h"
#include "game/states/CTransitStates.h"
#include "game/world/CGameMaster.h"
#include "platform/pad/Pad.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "render/CRenderer.h"
#include "ui2d/CDisplayObject2D.h"
#include "window/CWindowSystem.h"

#include <functional>

namespace {

using Game::CConfirmationState;
using Game::COptionsState;
using Game::CPauseState;
using overlaytest::OverlayScreensFixture;

// Helpers for the screen tests: the audio singleton, GUI element lookup, the volume bar's label
// and the quit check. Each helper reads the singletons the fixture started.
class OverlayScreensTest : public OverlayScreensFixture {
protected:
    static Vesk::CAudioSystem& Audio() { return Vesk::CAudioSystem::GetInstance(); }
    // Returns a pointer that may be null, so callers that go on to use it must check it first, as
    // BarLabel does.
    static const Vesk::CDisplayObject2D* Element(const char* name)
    {
        return Game::CGuiManager::GetInstance().FindElement(0, name);
    }
    // The bar's animation name carries the player's volume, such as "vol6" at 0.6. "<no bar>"
    // makes a missing element fail on the string compare instead of crashing.
    static std::string BarLabel()
    {
        const Vesk::CDisplayObject2D* bar = Element("OptionsVolume");
        return bar ? bar->GetAnimation() : "<no bar>";
    }
    // Reads messages until it finds WM_QUIT, so each call consumes the queue up to the first quit.
    // This is why calling it on its own clears old messages before a case.
    static bool QuitPosted()
    {
        win::Message message;
        while (win::PeekMessage(message))
            if (message.code == win::WM_QUIT)
                return true;
        return false;
    }
    // The options screen as the menu's or the pause's button opens it.
    COptionsState* OpenOptions(bool fromMenu) { return Push(new COptionsState("OptionState", fromMenu)); }
};

// One row per button action: stack the named StandIn states, run the action and one frame, run the
// row's check, then compare the stack that TakeStack returns, top first.
TEST_F(OverlayScreensTest, EachActionLeavesTheStackAsItSaysAfterItsFrame)
{
    using Check = std::function<void()>;
    const Check none = [] {};
    // A gtest ASSERT inside these lambdas returns only from the lambda. The EXPECT after it is
    // skipped, but the loop goes on to the next row.
    const auto menuOfLevel = [](int level) {
        return [level] {
            const auto* menu = dynamic_cast<const Game::CMenuState*>(Top());
            ASSERT_NE(nullptr, menu);
            EXPECT_EQ(level, menu->GetLevel());
        };
    };
    const auto questionOfKind = [](int kind) {
        return [kind] {
            const auto* question = dynamic_cast<const CConfirmationState*>(Top());
            ASSERT_NE(nullptr, question);
            EXPECT_EQ(kind, question->GetKind());
        };
    };
    // The resolution actions rebuild the screen on top. The StandIn named "Top" is entered once by
    // StandIns and once more by the rebuild, and left once in between.
    const auto screenOf = [this](int width, int height) {
        return [this, width, height] {
            EXPECT_EQ(width, Vesk::CRenderer::GetInstance().GetScreenWidth());
            EXPECT_EQ(height, Vesk::CRenderer::GetInstance().GetScreenHeight());
            EXPECT_EQ(2, (*m_Visits)["Top"].enters) << "the screen on top is built again";
            EXPECT_EQ(1, (*m_Visits)["Top"].exits);
        };
    };
    const struct {
        int id;
        std::vector<std::string> before; // stand-ins, bottom first
        std::vector<std::string> after;  // the stack after the frame, top first
        Check check;                     // before the stack is taken down
    } cases[] = {
        {0, {"Below", "Top"}, {"MenuState"}, menuOfLevel(1)},
        {1, {"Below"}, {"ConfirmationState", "Below"}, questionOfKind(CConfirmationState::KindQuit)},
        {3, {"Below", "Top"}, {"Below"}, none},
        {4, {"Below"}, {"ConfirmationState", "Below"}, questionOfKind(CConfirmationState::KindRestart)},
        {5, {"Below"}, {"ConfirmationState", "Below"}, questionOfKind(CConfirmationState::KindToMenu)},
        {6, {"Below", "Top"}, {"Below"}, none},
        {7, {"Below", "Top"}, {"MenuState", "Below"}, menuOfLevel(0)},
        {8, {"Below"}, {"CCreditsState", "Below"}, none},
        {11,
         {"Below"},
         {"OptionState", "Below"},
         [] {
             // Action 11 opens the options from the pause side, so the flag must be false even
             // though "Below" is no pause.
             const auto* options = dynamic_cast<const COptionsState*>(Top());
             ASSERT_NE(nullptr, options);
             EXPECT_FALSE(options->IsOpenedFromMenu());
         }},
        {12, {"Below"}, {"HowToPlayState", "Below"}, none},
        {13, {"Below", "Top"}, {"SplashState", "Below"}, none},
        {14, {"Below", "Top"}, {"Top", "Below"}, screenOf(800, 600)},
        {15, {"Below", "Top"}, {"Top", "Below"}, screenOf(1024, 768)},
        {16, {"Below", "Top"}, {"Top", "Below"}, screenOf(1920, 1080)},
        {17,
         {"Below", "Top"},
         {"Below"},
         [this] {
             // "Top" is popped, and "Below" is left and entered again by the action, not only
             // uncovered.
             EXPECT_EQ(2, (*m_Visits)["Below"].enters) << "the state below is left and entered again";
             EXPECT_EQ(1, (*m_Visits)["Below"].exits);
         }},
        {18,
         {"Below", "Top"},
         {"TransitOutState", "CPlayState"},
         [] {
             // Two states: the transition and the play state it covers. Level 1 is checked by the
             // name the level manager loaded.
             ASSERT_EQ(2u, Manager().GetStateCount());
             EXPECT_EQ("arena2", Game::CLevelManager::GetInstance().GetLevelName()) << "level 1 is loaded";
         }},
        {19,
         {"Below"},
         {"Below"},
         [] { EXPECT_EQ(Game::PHASE_GAME_OVER, Game::CGameMaster::GetInstance().GetPhase()); }},
        // Taking the transition down carries out its change of the state below.
        {20,
         {"Below"},
         {"TransitInState", "TransitOutState", "MenuState"},
         [] {
             // The transition holds the menu it will switch to. TakeStack's pops and frames carry
             // it out, which is why "MenuState" shows at the bottom of the expected stack.
             const auto* transit = dynamic_cast<const Game::CTransitInState*>(Top());
             ASSERT_NE(nullptr, transit);
             const auto* next = dynamic_cast<const Game::CMenuState*>(transit->GetNextState());
             ASSERT_NE(nullptr, next);
             EXPECT_EQ(0, next->GetLevel());
         }},
        {27, {"Below"}, {"CLevelSelectionState", "Below"}, none},
        {28, {"Below", "Top"}, {"MenuState"}, menuOfLevel(2)},
        {29, {"Below", "Top"}, {"MenuState"}, menuOfLevel(3)},
    };
    // Each row starts from an empty stack, because the previous row's TakeStack emptied it. Rows
    // run in order.
    for (const auto& c : cases) {
        SCOPED_TRACE("callback " + std::to_string(c.id));
        // Visit counts are shared through the fixture's map, so clearing it makes each row's
        // counts its own.
        m_Visits->clear();
        StandIns(c.before);
        RunAction(c.id);
        // The check runs before TakeStack, because the pops change Top() and add exits.
        c.check();
        EXPECT_EQ(c.after, TakeStack());
    }
}

TEST_F(OverlayScreensTest, ActionsOnTheStateOnTopActOnlyOnTheirOwnScreens)
{
    // Confirm, mute and the page turns do nothing over a state of another class.
    StandIns({"Below"});
    // Actions 2, 23, 30 and 31 each look for their own screen class on top. Over a plain StandIn
    // none of them may pop, push or mute.
    for (int id : {2, 23, 30, 31})
        RunAction(id);
    EXPECT_EQ(std::vector<std::string>{"Below"}, TakeStack());
    EXPECT_FALSE(Game::IsSoundMuted());

    StandIns({"Below"});
    auto* question = Push(new CConfirmationState(CConfirmationState::KindQuit, "ConfirmationState"));
    // Called directly, with no frame after it, so the question's update has not yet run.
    Game::CGuiManager::GetInstance().GetCallback(2)();
    EXPECT_TRUE(question->IsConfirmed()) << "the action only sets the flag; the screen acts in its update";
    // No quit yet, because posting it happens in the question's update.
    EXPECT_FALSE(QuitPosted());

    auto* howto = Push(new Game::CHowToPlayState("HowToPlayState"));
    // The expected pages show action 31 going from page 5 round to page 2 in two steps.
    RunAction(30);
    EXPECT_EQ(5, howto->GetPage());
    RunAction(31);
    RunAction(31);
    EXPECT_EQ(2, howto->GetPage());
}

// Action 0 with the question on top: the question is popped and "Below" is replaced, leaving one
// menu at level 1.
TEST_F(OverlayScreensTest, ActionZeroFromAQuestionOverAStatePopsItThenReplacesTheStateBelow)
{
    StandIns({"Below"});
    Push(new CConfirmationState(CConfirmationState::KindToMenu, "ConfirmationState"));
    RunAction(0);
    EXPECT_EQ(1, (*m_Visits)["Below"].exits) << "the state below the question is replaced";
    const auto* menu = dynamic_cast<const Game::CMenuState*>(Top());
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(1, menu->GetLevel());
    EXPECT_EQ(1u, Manager().GetStateCount());
}

TEST_F(OverlayScreensTest, FullScreenAndTheSoundToggleAreSavedAsTheyChange)
{
    Vesk::CWindowSystem& window = Vesk::CWindowSystem::GetInstance();
    // The fixture's configuration starts windowed; the toggle's expectations rely on this.
    ASSERT_TRUE(window.IsWindowed());
    StandIns({"Menu"});
    // Action 10 flips full screen and writes the file at once. No leaving of the screen is needed
    // before Saved sees it.
    RunAction(10);
    EXPECT_FALSE(window.IsWindowed());
    EXPECT_EQ("1", Saved("fullscreen"));
    RunAction(10);
    EXPECT_TRUE(window.IsWindowed());
    EXPECT_EQ("0", Saved("fullscreen"));

    // 0.3 is set before muting so the saved "bgm_vol" can be checked to keep the volume rather
    // than the muted 0.
    Audio().SetMasterVolume(0.3f);
    RunAction(9);
    EXPECT_EQ("1", Saved("mute"));
    EXPECT_EQ("0.3", Saved("bgm_vol")) << "the volume that unmuting gives back";
    RunAction(9);
    EXPECT_EQ("0", Saved("mute"));
}

// 22 steps the volume up and 21 steps it down, clamped to 0 and 1. Over the pause the heard master
// is half the player's volume. For example, 0.4 plus 0.1 is 0.5 for the player: it is heard as
// 0.25, labelled vol5 and saved as "0.5". From 0.95, a step up clamps to 1.0 and is heard as 0.5.
TEST_F(OverlayScreensTest, VolumeStepsByATenthWithinZeroAndOneAndLabelTheBar)
{
    const struct {
        bool overPause;
        float volume; // the player's, before the step
        int id;
        float master; // after the step
        const char* label;
        const char* saved; // "bgm_vol": the player's volume
    } cases[] = {
        {false, 0.95f, 22, 1.0f, "vol10", "1"}, {false, 0.05f, 21, 0.0f, "vol0", "0"},
        {false, 0.5f, 22, 0.6f, "vol6", "0.6"}, {false, 0.5f, 21, 0.4f, "vol4", "0.4"},
        {true, 0.4f, 22, 0.25f, "vol5", "0.5"}, {true, 0.4f, 21, 0.15f, "vol3", "0.3"},
        {true, 0.95f, 22, 0.5f, "vol10", "1"},  {true, 0.05f, 21, 0.0f, "vol0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.volume) + (c.overPause ? " over the pause" : " from the menu") + " callback " +
                     std::to_string(c.id));
        // Set before the pause is pushed, since the pause halves whatever volume it finds.
        Audio().SetMasterVolume(c.volume);
        StandIns({"Play"});
        if (c.overPause)
            Push(new CPauseState("CPauseState"));
        // fromMenu is false over the pause; the step then scales what is heard, not what is saved.
        OpenOptions(!c.overPause);
        RunAction(c.id);
        EXPECT_FLOAT_EQ(c.master, Audio().GetMasterVolume());
        EXPECT_EQ(c.label, BarLabel());
        EXPECT_EQ(c.saved, Saved("bgm_vol"));
        // Popping the pause gives the volume back, and the next row sets its own volume anyway.
        TakeStack();
    }
}

TEST_F(OverlayScreensTest, TheBarShowsTheVolumeThePlayerChoseFromTheMenuAndOverThePause)
{
    Audio().SetMasterVolume(0.4f);
    StandIns({"Menu"});
    OpenOptions(true);
    EXPECT_EQ("vol4", BarLabel());
    TakeStack();

    StandIns({"Play"});
    Push(new CPauseState("CPauseState"));
    // The pause has halved 0.4 to 0.2, yet the bar opened over it shows vol4, the player's volume.
    EXPECT_FLOAT_EQ(0.2f, Audio().GetMasterVolume());
    OpenOptions(false);
    EXPECT_EQ("vol4", BarLabel());
}

TEST_F(OverlayScreensTest, ThePauseHalvesWhatIsHeardAndGivesItBackAndAMutedSoundStaysMuted)
{
    Audio().SetMasterVolume(0.6f);
    StandIns({"Play"});
    Push(new CPauseState("CPauseState"));
    // 0.6 halved by the pause.
    EXPECT_FLOAT_EQ(0.3f, Audio().GetMasterVolume());
    TapKeys({win::VK_ESCAPE});
    EXPECT_EQ("Play", TopName());
    EXPECT_FLOAT_EQ(0.6f, Audio().GetMasterVolume());

    // Muted on the options over the pause: the pause's end leaves it muted, and unmuting from
    // the menu gives back the whole volume, not the halved one.
    Push(new CPauseState("CPauseState"));
    auto* options = OpenOptions(false);
    // Action 23 mutes. What is heard drops to 0, while the saved "bgm_vol" keeps 0.6, not the
    // halved 0.3.
    RunAction(23);
    EXPECT_TRUE(options->IsMuted());
    EXPECT_FLOAT_EQ(0.0f, Audio().GetMasterVolume());
    EXPECT_EQ("1", Saved("mute"));
    EXPECT_EQ("0.6", Saved("bgm_vol"));
    // The first Escape leaves the options and the second leaves the pause.
    TapKeys({win::VK_ESCAPE});
    TapKeys({win::VK_ESCAPE});
    ASSERT_EQ("Play", TopName());
    // The pause's end does not bring the sound back while muted.
    EXPECT_FLOAT_EQ(0.0f, Audio().GetMasterVolume());
    TakeStack();

    StandIns({"Menu"});
    options = OpenOptions(true);
    EXPECT_TRUE(options->IsMuted()) << "the options screen shows the mute it finds";
    // The bar still labels the kept 0.6 while muted.
    EXPECT_EQ("vol6", BarLabel());
    RunAction(23);
    // Unmuting gives back the whole 0.6, not the 0.3 heard under the pause.
    EXPECT_FLOAT_EQ(0.6f, Audio().GetMasterVolume());
    EXPECT_EQ("0", Saved("mute"));

    // The sound toggle of the table restores what it silenced.
    Audio().SetMasterVolume(0.7f);
    RunAction(9);
    EXPECT_FLOAT_EQ(0.0f, Audio().GetMasterVolume());
    RunAction(9);
    EXPECT_FLOAT_EQ(0.7f, Audio().GetMasterVolume());
}

TEST_F(OverlayScreensTest, MutingHidesTheArrowsAndDimsTheBarAndNavigationSkipsHiddenButtons)
{
    Audio().SetMasterVolume(0.6f);
    StandIns({"Menu"});
    auto* options = OpenOptions(true);
    const auto& buttons = options->GetButtons();
    // The options screen's eight buttons. Index 0 is the left arrow, 1 the right arrow, 2 mute and
    // 7 the last.
    ASSERT_EQ(8u, buttons.size());
    EXPECT_EQ(0u, options->GetSelectedIndex());
    // Index 0 is selected, but its state stays "idle" until an input moves the selection.
    EXPECT_EQ("idle", buttons[0]->GetButtonState()) << "no button is marked on entry";

    // A click on the right arrow turns the volume up and selects the arrow; Right then reaches
    // the mute button, and Enter mutes.
    MoveMouse(0.765f, 0.37f);
    Click();
    EXPECT_FLOAT_EQ(0.7f, Audio().GetMasterVolume());
    EXPECT_EQ("vol7", BarLabel());
    EXPECT_EQ(1u, options->GetSelectedIndex());
    // Moves the pointer off the arrow before the keys take over the selection.
    MoveMouse(0.99f, 0.99f);
    TapKeys({win::VK_RIGHT});
    ASSERT_EQ(2u, options->GetSelectedIndex());
    TapKeys({win::VK_RETURN});
    ASSERT_TRUE(options->IsMuted());
    EXPECT_FALSE(buttons[0]->IsVisible());
    EXPECT_FALSE(buttons[1]->IsVisible());
    // Muting dims the bar to alpha 0.4 but keeps its label at vol7.
    EXPECT_FLOAT_EQ(0.4f, Element("OptionsVolume")->GetColor().a);
    EXPECT_EQ("vol7", BarLabel());

    const struct {
        uint32_t key;
        unsigned index;
    } steps[] = {{win::VK_LEFT, 7}, {win::VK_RIGHT, 2}, {win::VK_RIGHT, 3}, {win::VK_LEFT, 2}, {win::VK_LEFT, 7}};
    for (const auto& step : steps) {
        TapKeys({step.key});
        EXPECT_EQ(step.index, options->GetSelectedIndex());
    }
    // With nothing visible the keys find nothing and the screen goes on.
    for (Game::CButton* button : buttons)
        button->SetVisible(false);
    // With every button hidden, neither key finds a target; the selection stays at 7 and the frame
    // returns.
    TapKeys({win::VK_RIGHT});
    TapKeys({win::VK_LEFT});
    EXPECT_EQ(7u, options->GetSelectedIndex());
    for (Game::CButton* button : buttons)
        button->SetVisible(true);

    // Unmuting shows the arrows and the bar again.
    RunAction(23);
    EXPECT_TRUE(buttons[0]->IsVisible());
    EXPECT_FLOAT_EQ(1.0f, Element("OptionsVolume")->GetColor().a);
    EXPECT_FLOAT_EQ(0.7f, Audio().GetMasterVolume());
}

// A back input and a press let go in one frame, with the marked button one that goes back
// itself: every screen takes one action in a frame, so exactly the screen goes and the states
// below it stay.
TEST_F(OverlayScreensTest, BackAndPressLetGoTogetherTakeOnlyTheScreenAway)
{
    using Tap = std::function<void()>;
    const Tap none = [] {};
    const Tap left = [this] { TapKeys({win::VK_LEFT}); };
    const Tap right = [this] { TapKeys({win::VK_RIGHT}); };
    const Tap up = [this] { TapKeys({win::VK_UP}); };
    const Tap escapeAndEnter = [this] { TapKeys({win::VK_ESCAPE, win::VK_RETURN}); };
    const Tap enterAndEscape = [this] { TapKeys({win::VK_RETURN, win::VK_ESCAPE}); };
    const Tap padStart = [this] { TapPad(pad::BUTTON_START); };
    // toBack moves the selection to the screen's back button. For example, on the options Left
    // from 0 wraps to 7. The pause starts on Resume and a question starts on No, so those need no
    // move.
    const struct {
        const char* screen;
        std::function<Vesk::IGameState*()> open;
        Tap toBack; // marks the screen's button that goes back
        Tap both;
    } cases[] = {
        {"pause on Resume", [this] { return Push(new CPauseState("CPauseState")); }, none, escapeAndEnter},
        {"pause, Enter first", [this] { return Push(new CPauseState("CPauseState")); }, none, enterAndEscape},
        {"options over the menu", [this] { return OpenOptions(true); }, left, escapeAndEnter},
        {"options over the pause", [this] { return OpenOptions(false); }, left, escapeAndEnter},
        {"how to play", [this] { return Push(new Game::CHowToPlayState("HowToPlayState")); }, right, escapeAndEnter},
        {"how to play, pad START", [this] { return Push(new Game::CHowToPlayState("HowToPlayState")); }, right,
         padStart},
        {"level selection", [this] { return Push(new Game::CLevelSelectionState("CLevelSelectionState")); }, up,
         escapeAndEnter},
        {"highscore table", [this] { return Push(new Game::CHighScoreState("CHighScoreState")); }, right,
         escapeAndEnter},
        {"quit question on No",
         [this] { return Push(new CConfirmationState(CConfirmationState::KindQuit, "ConfirmationState")); }, none,
         escapeAndEnter},
        {"menu question on No",
         [this] { return Push(new CConfirmationState(CConfirmationState::KindToMenu, "ConfirmationState")); }, none,
         escapeAndEnter},
        {"restart question on No",
         [this] { return Push(new CConfirmationState(CConfirmationState::KindRestart, "ConfirmationState")); }, none,
         escapeAndEnter},
    };
    // Clears quit messages left by earlier tests so that QuitPosted below sees only this loop's.
    QuitPosted(); // drops the messages left from before
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // Two StandIn states below the screen, so a second pop would show as a missing "Below" or
        // an exit on it.
        StandIns({"Bottom", "Below"});
        Vesk::IGameState* screen = c.open();
        ASSERT_EQ(screen, Top());
        c.toBack();
        ASSERT_EQ(screen, Top()) << "the walk to the back button keeps the screen";
        // Both inputs land in one frame. The three extra frames give any second action time to
        // show.
        c.both();
        for (int i = 0; i < 3; ++i)
            Frame();
        EXPECT_EQ(2u, Manager().GetStateCount());
        EXPECT_EQ("Below", TopName());
        // "Below" was uncovered, never left, and no quit was posted by a question's No.
        EXPECT_EQ(0, (*m_Visits)["Below"].exits);
        EXPECT_FALSE(QuitPosted());
        TakeStack();
        m_Visits->clear();
    }
}

TEST_F(OverlayScreensTest, EachScreenIsWalkedWithKeysAndPad)
{
    using Tap = std::function<void()>;
    const Tap left = [this] { TapKeys({win::VK_LEFT}); };
    const Tap right = [this] { TapKeys({win::VK_RIGHT}); };
    // A and D act as Left and Right, like the pad's d-pad and stick.
    const Tap a = [this] { TapKeys({win::VkFromChar('A')}); };
    const Tap d = [this] { TapKeys({win::VkFromChar('D')}); };
    // Left and Right in one frame. In every row the result equals Left alone: pause 1 goes to 0,
    // the question 0 goes to 1, options 0 goes to 7.
    const Tap both = [this] { TapKeys({win::VK_LEFT, win::VK_RIGHT}); };
    const Tap up = [this] { TapKeys({win::VK_UP}); };
    const Tap padLeft = [this] { TapPad(pad::BUTTON_DPAD_LEFT); };
    const Tap padRight = [this] { TapPad(pad::BUTTON_DPAD_RIGHT); };
    const Tap stickLeft = [this] { TapPad(0, -20000, 0); };
    const Tap stickRight = [this] { TapPad(0, 20000, 0); };
    const struct {
        const char* screen;
        std::function<Game::CGuiScreenState*()> open;
        unsigned first;
        std::vector<std::pair<Tap, unsigned>> steps;
    } screens[] = {
        {"pause",
         [this] { return Push(new CPauseState("CPauseState")); },
         0,
         {{right, 1},
          {d, 2},
          {padRight, 3},
          {stickRight, 4},
          {right, 0},
          {left, 4},
          {a, 3},
          {padLeft, 2},
          {stickLeft, 1},
          {both, 0},
          {up, 0}}},
        {"confirmation",
         [this] { return Push(new CConfirmationState(CConfirmationState::KindQuit, "ConfirmationState")); },
         1,
         {{left, 0}, {left, 1}, {d, 0}, {padRight, 1}, {stickLeft, 0}, {both, 1}}},
        {"options",
         [this] { return OpenOptions(true); },
         0,
         {{right, 1},
          {stickRight, 2},
          {padRight, 3},
          {d, 4},
          {left, 3},
          {a, 2},
          {padLeft, 1},
          {stickLeft, 0},
          {left, 7},
          {right, 0},
          {both, 7}}},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen);
        StandIns({"Below"});
        Game::CGuiScreenState* screen = s.open();
        EXPECT_EQ(s.first, screen->GetSelectedIndex());
        for (const auto& [tap, index] : s.steps) {
            tap();
            EXPECT_EQ(index, screen->GetSelectedIndex());
            // Every step marks the newly selected button as hovered.
            EXPECT_EQ("mouseover", screen->GetButtons()[index]->GetButtonState());
        }
        // Push took the hover sounds of opening, so these come from the steps alone.
        EXPECT_GT(TakeHoverSounds(), 0);
        TakeStack();
    }
}

TEST_F(OverlayScreensTest, ThePauseResumesOnEscapeStartOrItsButtonAndOpensTheOptionsAndTheQuestions)
{
    StandIns({"Play"});
    const std::pair<const char*, std::function<void()>> resumes[] = {
        {"Escape", [this] { TapKeys({win::VK_ESCAPE}); }},
        {"pad START", [this] { TapPad(pad::BUTTON_START); }},
        {"Enter on Resume", [this] { TapKeys({win::VK_RETURN}); }},
        {"pad A on Resume", [this] { TapPad(pad::BUTTON_A); }},
        {"pad B on Resume", [this] { TapPad(pad::BUTTON_B); }},
    };
    // A fresh pause each time starts on Resume, index 0. Enter, A and B then act on it just as
    // Escape and START do.
    for (const auto& [input, resume] : resumes) {
        Push(new CPauseState("CPauseState"));
        resume();
        EXPECT_EQ("Play", TopName()) << input;
    }

    // Options, the second button: opened over the pause, whose picture hides under it.
    auto* pause = Push(new CPauseState("CPauseState"));
    ASSERT_EQ(5u, pause->GetButtons().size());
    const Game::CButton* resume = pause->GetButtons()[0];
    // Right selects Options, index 1. Enter opens the options, which are not from the menu.
    TapKeys({win::VK_RIGHT});
    TapKeys({win::VK_RETURN});
    ASSERT_EQ("OptionState", TopName());
    EXPECT_FALSE(dynamic_cast<COptionsState&>(*Top()).IsOpenedFromMenu());
    // The pause's buttons are hidden under the options and shown again when they leave.
    EXPECT_FALSE(resume->IsVisible());
    TapPad(pad::BUTTON_START);
    ASSERT_EQ("CPauseState", TopName());
    EXPECT_TRUE(resume->IsVisible());
    // The pause keeps the Options selection it had when the options opened.
    EXPECT_EQ(1u, pause->GetSelectedIndex());

    // The mouse on Restart, Main Menu and Quit: each asks its question, whose No goes back.
    const struct {
        float x, y;
        unsigned index;
        int kind;
    } buttons[] = {{0.27f, 0.62f, 2, CConfirmationState::KindRestart},
                   {0.5f, 0.62f, 3, CConfirmationState::KindToMenu},
                   {0.73f, 0.62f, 4, CConfirmationState::KindQuit}};
    for (const auto& b : buttons) {
        MoveMouse(b.x, b.y);
        // One frame lets the hover move the selection before the click presses it.
        Frame();
        EXPECT_EQ(b.index, pause->GetSelectedIndex());
        Click();
        const auto* question = dynamic_cast<const CConfirmationState*>(Top());
        ASSERT_NE(nullptr, question) << b.index;
        EXPECT_EQ(b.kind, question->GetKind());
        EXPECT_EQ(1u, question->GetSelectedIndex()) << "the question starts on No";
        // Each question text is shown only for its own kind.
        for (int kind : {1, 2, 4})
            EXPECT_EQ(kind == b.kind, Element(CConfirmationState::QuestionElement(kind))->IsVisible()) << kind;
        // Enter on the starting No returns to the pause.
        TapKeys({win::VK_RETURN});
        EXPECT_EQ("CPauseState", TopName());
    }
}

TEST_F(OverlayScreensTest, YesQuitsAfterSavingOrLeavesForTheMenuOrRestartsTheStateBelow)
{
    // "Yes" pressed; the question acts in the update after its button's action.
    const auto yesByKeys = [this] {
        TapKeys({win::VK_LEFT});
        TapKeys({win::VK_RETURN});
        Frame();
    };
    const auto yesByMouse = [this] {
        MoveMouse(0.39f, 0.57f);
        Click();
    };
    const auto yesByPad = [this] {
        TapPad(pad::BUTTON_DPAD_LEFT);
        TapPad(pad::BUTTON_A);
        Frame();
    };
    // Quitting from the pause saves the player's volume, not the halved one.
    {
        // Heard as 0.3 under the pause, but the saved volume must be 0.6.
        Audio().SetMasterVolume(0.6f);
        StandIns({"Play"});
        Push(new CPauseState("CPauseState"));
        Push(new CConfirmationState(CConfirmationState::KindQuit, "ConfirmationState"));
        // Clears any earlier quit, so the next check sees only this one.
        QuitPosted();
        yesByKeys();
        EXPECT_TRUE(QuitPosted());
        EXPECT_EQ("0.6", Saved("bgm_vol"));
        EXPECT_EQ("0", Saved("mute"));
        // These values come from the shipped configuration and must survive the save.
        EXPECT_EQ("CtrlState", Saved("initialstate")) << "the other options stay";
        EXPECT_EQ("0", Saved("use_gamepad"));
        TakeStack();
    }
    // Back to the menu: the question and the pause go, then a transition to a new menu.
    {
        StandIns({"Play"});
        Push(new CPauseState("CPauseState"));
        Push(new CConfirmationState(CConfirmationState::KindToMenu, "ConfirmationState"));
        yesByMouse();
        const auto* transit = dynamic_cast<const Game::CTransitInState*>(Top());
        ASSERT_NE(nullptr, transit);
        EXPECT_NE(nullptr, dynamic_cast<const Game::CMenuState*>(transit->GetNextState()));
        EXPECT_FLOAT_EQ(0.6f, Audio().GetMasterVolume()) << "the pause gave the volume back";
        // The transition and the state it covers; the pause and the question are gone.
        EXPECT_EQ(2u, Manager().GetStateCount());
        TakeStack();
    }
    // Restart: the question and the pause go and the state below them is left and entered again.
    {
        // Earlier blocks also used a "Play" StandIn, so the counts are cleared first.
        m_Visits->clear();
        StandIns({"Play"});
        Push(new CPauseState("CPauseState"));
        Push(new CConfirmationState(CConfirmationState::KindRestart, "ConfirmationState"));
        yesByPad();
        EXPECT_EQ(2, (*m_Visits)["Play"].enters);
        EXPECT_EQ(1, (*m_Visits)["Play"].exits);
        EXPECT_EQ(std::vector<std::string>{"Play"}, TakeStack());
    }
    // A kind that is none of these does nothing on "Yes".
    StandIns({"Below"});
    // Kind 3 is none of the kinds used above. The question takes Yes and stays where it is.
    Push(new CConfirmationState(3, "ConfirmationState"));
    yesByKeys();
    EXPECT_EQ((std::vector<std::string>{"ConfirmationState", "Below"}), TakeStack());
}

} // namespace
