// FlowPlayer: a player who takes the game's whole flow through the keys, round after round: the
// controls screen, the title page, the main menu's level selection, each level of the lineup in
// turn fought by the fight bot up to its score screen, the name entry when the score makes the
// table, and back through the title page to the menu. A level not cleared within its time is left
// through the pause's main-menu button and its question. It reads what the screen shows (the state
// on top, the menu's page, the play state's step) and presses keys at a person's rhythm; every key
// it holds is let go when the screen changes.
#pragma once

#include "game/support/FightBot.h"

#include "platform/win/Messages.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace soak {

class FlowPlayer {
public:
    // `levels` levels to a round (1 to levels in turn), each given `levelFrames` frames of play.
    FlowPlayer(int levels, int levelFrames);

    // This frame's key messages, from what the game shows before the frame.
    std::vector<win::Message> Step();

    // The screen as the player reads it: the state on top, with the menu's page or the play
    // state's step ("MenuState/title", "CPlayState/running"); the name entry is "NameEntry".
    static std::string Screen();

    int GetRounds() const { return m_Rounds; }
    int GetLevelsCleared() const { return m_Cleared; }
    int GetLevelsLeft() const { return m_Left; }
    // The level being played, 0 outside a level.
    int GetLevelInPlay() const { return m_InPlay; }
    // Whether the last Step saw a round end (the menu page after the round's last level).
    bool RoundEnded() const { return m_RoundEnded; }

private:
    // Presses the keys one after another, a person's gap apart, from kSettleFrames on.
    void Queue(const std::vector<uint32_t>& keys);
    // Whether the screen has shown for `frames` frames, and every `every` frames after that.
    bool Due(int frames, int every) const;
    void OnNewScreen(const std::string& screen);
    void Act(const std::string& screen);
    void Press(uint32_t key, std::vector<win::Message>& messages);

    int m_Levels;
    int m_LevelFrames;
    int m_NextLevel = 1;
    int m_PlayedThisRound = 0;
    int m_Rounds = 0;
    int m_Cleared = 0;
    int m_Left = 0;
    int m_InPlay = 0;
    int m_PlayFrames = 0;
    bool m_RoundEnded = false;
    bool m_Leaving = false;

    std::string m_Screen;
    int m_ScreenFrames = 0;
    std::deque<uint32_t> m_Queued;
    int m_NextPressAt = 0;
    std::vector<std::pair<uint32_t, int>> m_Releases; // key, frame of its release
    std::set<uint32_t> m_Down;
    std::unique_ptr<playtest::FightBot> m_Bot;
    int m_Frame = 0;
};

} // namespace soak
