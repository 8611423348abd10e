// The hotkeys that switch the game's state (Ctrl+F5 the cube test, Ctrl+F6 the play state) over
// every kind of stack a player or developer reaches: the level under the pause or the level editor,
// the menu, and the menu under its screens. The whole stack goes, top first, and the new state
// runs alone; in the sanitizer build a state left under it with freed sprites or nodes fails.
#include "AppStatesFixture.h"

#include "game/editor/CLevelEditorState.h"
#include "game/states/CCreditsState.h"
#include "game/states/CHighScoreState.h"
#include "game/states/CHowToPlayState.h"
#include "game/states/CLevelSelectionState.h"
#include "game/states/GameStates.h"

#include <functional>
#include <typeinfo>
#include <vector>

namespace {

class HotkeyStatesTest : public apptest::AppStatesFixture {
protected:
    void Change(Vesk::IGameState* state)
    {
        Game().ChangeState(state);
        Frames(3);
    }
    void Push(Vesk::IGameState* state)
    {
        Game().PushState(state);
        Frames(3);
    }
    void PlayLevel()
    {
        Change(new Game::CPlayState("CPlayState", 1));
        Frames(10);
    }
    void Menu() { Change(new Game::CMenuState("MenuState", 0)); }
};

TEST_F(HotkeyStatesTest, StateHotkeysReplaceTheWholeStack)
{
    const struct {
        const char* stack;
        std::function<void()> build;
        std::vector<std::string> names; // the stack, bottom first
    } stacks[] = {
        {"pause over a level",
         [this] { PlayLevel(), Push(new Game::CPauseState("CPauseState")); },
         {"CPlayState", "CPauseState"}},
        {"level editor over a level",
         [this] { PlayLevel(), Chord(win::VK_F2), Frames(2); },
         {"CPlayState", "LevelEditorState"}},
        {"menu", [this] { Menu(); }, {"MenuState"}},
        {"options over the menu",
         [this] { Menu(), Push(new Game::COptionsState("OptionState", true)); },
         {"MenuState", "OptionState"}},
        {"how to play over the menu",
         [this] { Menu(), Push(new Game::CHowToPlayState("HowToPlayState")); },
         {"MenuState", "HowToPlayState"}},
        {"highscores over the menu",
         [this] { Menu(), Push(new Game::CHighScoreState("CHighScoreState")); },
         {"MenuState", "CHighScoreState"}},
        {"credits over the menu",
         [this] { Menu(), Push(new Game::CCreditsState("CCreditsState")); },
         {"MenuState", "CCreditsState"}},
        {"level selection over the menu",
         [this] { Menu(), Push(new Game::CLevelSelectionState("CLevelSelectionState")); },
         {"MenuState", "CLevelSelectionState"}},
        {"transition over the menu",
         [this] { Menu(), Push(new Game::CTransitInState(new Game::CPlayState("CPlayState", 2), "TransitInState")); },
         {"MenuState", "TransitInState"}},
    };
    const struct {
        const char* name;
        uint32_t key;
        const std::type_info& type;
    } hotkeys[] = {
        {"Ctrl+F6", win::VK_F6, typeid(Game::CPlayState)},
        {"Ctrl+F5", win::VK_F5, typeid(Game::CCubeTestState)},
    };
    for (const auto& hotkey : hotkeys)
        for (const auto& c : stacks) {
            SCOPED_TRACE(std::string(hotkey.name) + " over the " + c.stack);
            c.build();
            ASSERT_EQ(c.names.size(), Game().GetStateCount());
            ASSERT_EQ(c.names.back(), TopName());
            Chord(hotkey.key);
            Frames(10);
            ASSERT_EQ(1u, Game().GetStateCount()) << TopName();
            const Vesk::IGameState* state = Game().GetCurrentState();
            EXPECT_EQ(hotkey.type, typeid(*state));
            // The level played is level 1, not the one the transition carried.
            if (const auto* play = dynamic_cast<const Game::CPlayState*>(state)) {
                EXPECT_EQ(1, play->GetLevel());
            }
            Game().PopAllStates();
        }
}

} // namespace
