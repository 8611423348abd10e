/*
 * Drives the game through its screens by producing keyboard messages one frame at a time. Each
 * Step names the current screen from the game state, releases every held key when that name
 * changes, and sends the releases that have come due. On the fight screen it takes a FightBot's
 * keys. On other screens Act queues a key sequence, and Step presses at most one queued key per
 * frame once the screen has settled. OnNewScreen keeps the tallies across calls: the level in
 * play, the next level, levels cleared and left, and rounds completed.
 */
#include "FlowPlayer.h"

#include "frame/CGameManager.h"
#include "game/entities/CCharacter.h"
#include "game/entities/CEntityFactory.h"
#include "game/states/GameStates.h"
#include "platform/win/VirtualKeys.h"

namespace soak {

namespace {

// A new screen is looked at this long before its first key; presses are kGapFrames apart and
// each holds its key kTapFrames.
constexpr int kSettleFrames = 20;
constexpr int kGapFrames = 10;
constexpr int kTapFrames = 3;

win::Message Key(uint32_t code, uint32_t key)
{
    win::Message m;
    m.code = code;
    m.vk = key;
    return m;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

} // namespace

FlowPlayer::FlowPlayer(int levels, int levelFrames) : m_Levels(levels), m_LevelFrames(levelFrames) {}

// A pending or chosen level wins over the menu and title split. The play sub-steps "start" and
// "running" both count as "fight", and an empty string means there is no current state.
std::string FlowPlayer::Screen()
{
    const Vesk::IGameState* top = Vesk::CGameManager::GetInstance().GetCurrentState();
    if (!top)
        return std::string();
    if (const auto* menu = dynamic_cast<const Game::CMenuState*>(top)) {
        if (menu->GetLevel() > 0 || menu->IsLevelStartPending())
            return top->GetName() + "/level";
        return top->GetName() + (menu->IsMenuShown() ? "/menu" : "/title");
    }
    if (const auto* play = dynamic_cast<const Game::CPlayState*>(top)) {
        const std::string step = play->GetSubStateName();
        return top->GetName() + "/" + (step == "start" || step == "running" ? "fight" : step);
    }
    if (dynamic_cast<const Game::CHighscoreInputState*>(top))
        return "NameEntry";
    return top->GetName();
}

std::vector<win::Message> FlowPlayer::Step()
{
    ++m_Frame;
    // m_RoundEnded is cleared on every step, so it is true only for the step in which OnNewScreen
    // finished a round.
    m_RoundEnded = false;
    std::vector<win::Message> messages;
    const std::string screen = Screen();
    // On a screen change, every held key is released and all pending releases and queued keys are
    // dropped, so no key meant for one screen reaches the next.
    if (screen != m_Screen) {
        for (uint32_t key : m_Down)
            messages.push_back(Key(win::WM_KEYUP, key));
        m_Down.clear();
        m_Releases.clear();
        m_Queued.clear();
        OnNewScreen(screen);
    }
    // OnNewScreen sets the count to 0 before this increment, so the first frame on a screen has
    // m_ScreenFrames 1, which Due(1, ...) fires on.
    ++m_ScreenFrames;

    // A release falls due kTapFrames after its press, so a key pressed at frame 40 is let go at
    // frame 43.
    for (auto release = m_Releases.begin(); release != m_Releases.end();) {
        if (release->second > m_Frame) {
            ++release;
            continue;
        }
        messages.push_back(Key(win::WM_KEYUP, release->first));
        m_Down.erase(release->first);
        release = m_Releases.erase(release);
    }

    if (screen == "CPlayState/fight") {
        const auto* player =
            dynamic_cast<const Game::CCharacter*>(Game::CEntityFactory::GetInstance().GetEntityByName("player"));
        // The bot's messages bypass the queue and its pacing, but m_Down still tracks them so a
        // screen change releases them.
        if (player && m_Bot)
            for (const win::Message& m : m_Bot->Step(*player)) {
                messages.push_back(m);
                if (m.code == win::WM_KEYDOWN)
                    m_Down.insert(m.vk);
                else
                    m_Down.erase(m.vk);
            }
        // Out of time: Escape for the pause, again every two seconds while the level does not
        // take it (a banner may be up).
        if (++m_PlayFrames > m_LevelFrames) {
            // Once leaving is set, the pause and confirmation screens choose the way out instead
            // of resuming.
            m_Leaving = true;
            // Escape is queued when the overrun is 1, 121, 241 and so on. With m_LevelFrames 600
            // that is at play frames 601, 721 and onward, and never while keys are still queued.
            if (m_Queued.empty() && (m_PlayFrames - m_LevelFrames) % 120 == 1)
                Queue({win::VK_ESCAPE});
        }
    } else if (m_Queued.empty()) {
        // Act runs only when nothing is queued, so a screen's sequence is not queued again before
        // it has been pressed out.
        Act(screen);
    }

    // A press needs 20 frames on the screen and 10 frames since the last press. For example,
    // "Down, Down, Return" takes 21 frames from its first press to its last.
    if (!m_Queued.empty() && m_ScreenFrames >= kSettleFrames && m_Frame >= m_NextPressAt) {
        Press(m_Queued.front(), messages);
        m_Queued.pop_front();
        m_NextPressAt = m_Frame + kGapFrames;
    }
    return messages;
}

void FlowPlayer::OnNewScreen(const std::string& screen)
{
    m_Screen = screen;
    m_ScreenFrames = 0;
    // m_InPlay is reset only on the title screen, so coming back to fight from a pause does not
    // start a new level.
    if (StartsWith(screen, "CPlayState/") && m_InPlay == 0) {
        const auto* play = dynamic_cast<const Game::CPlayState*>(Vesk::CGameManager::GetInstance().GetCurrentState());
        // If the state is not a CPlayState, the level the player meant to pick is used instead.
        m_InPlay = play ? play->GetLevel() : m_NextLevel;
        // Levels cycle through 1..m_Levels; with 3 levels, level 3 is followed by 3 % 3 + 1 = 1.
        m_NextLevel = m_InPlay % m_Levels + 1;
        ++m_PlayedThisRound;
        m_PlayFrames = 0;
        m_Leaving = false;
        m_Bot = std::make_unique<playtest::FightBot>();
    }
    if (screen == "CPlayState/endgame")
        ++m_Cleared;
    if (screen == "MenuState/title" && m_InPlay != 0) {
        // A level counts as left only if the time ran out; the bool adds 0 or 1.
        m_Left += m_Leaving;
        m_InPlay = 0;
        m_Leaving = false;
        m_Bot.reset();
    }
    // A round ends on reaching the menu once m_Levels levels have been played, and the next round
    // starts again from level 1.
    if (screen == "MenuState/menu" && m_PlayedThisRound >= m_Levels) {
        ++m_Rounds;
        m_PlayedThisRound = 0;
        m_NextLevel = 1;
        m_RoundEnded = true;
    }
}

// True when m_ScreenFrames is frames, frames + every, and so on; Due(30, 60) fires at 30, 90, 150.
bool FlowPlayer::Due(int frames, int every) const
{
    return m_ScreenFrames >= frames && (m_ScreenFrames - frames) % every == 0;
}

// Each known screen queues one fixed key sequence whenever Due allows it. On the pause and
// confirmation screens the sequence depends on m_Leaving: the way out to the main menu, or Escape
// to go back. Any unlisted screen gets Escape every 120 frames.
void FlowPlayer::Act(const std::string& screen)
{
    if (screen == "CtrlState") {
        if (Due(30, 60))
            Queue({win::VK_RETURN});
    } else if (screen == "MenuState/title") {
        // The title flight to the menu takes a few seconds after the key.
        if (Due(30, 300))
            Queue({win::VK_SPACE});
    } else if (screen == "MenuState/menu") {
        // The level selection is the menu's first button.
        if (Due(30, 240))
            Queue({win::VK_RETURN});
    } else if (screen == "CLevelSelectionState") {
        if (Due(1, 300)) {
            // The selection is moved down m_NextLevel - 1 times and then confirmed, so level 3
            // queues Down, Down, Return.
            std::vector<uint32_t> keys(size_t(m_NextLevel - 1), win::VK_DOWN);
            keys.push_back(win::VK_RETURN);
            Queue(keys);
        }
    } else if (screen == "CPlayState/endgame") {
        // The score screen takes its confirmation once every row has shown.
        if (Due(60, 30))
            Queue({win::VK_RETURN});
    } else if (screen == "NameEntry") {
        if (Due(60, 60))
            Queue({win::VK_RETURN});
    } else if (screen == "CPauseState") {
        // Resume, options, restart, main menu, quit.
        if (Due(1, 300))
            Queue(m_Leaving ? std::vector<uint32_t>{win::VK_RIGHT, win::VK_RIGHT, win::VK_RIGHT, win::VK_RETURN}
                            : std::vector<uint32_t>{win::VK_ESCAPE});
    } else if (screen == "ConfirmationState") {
        // The question marks No first.
        if (Due(1, 300))
            Queue(m_Leaving ? std::vector<uint32_t>{win::VK_LEFT, win::VK_RETURN}
                            : std::vector<uint32_t>{win::VK_ESCAPE});
    } else if (screen == "TransitInState" || screen == "TransitOutState" || screen == "MenuState/level" ||
               screen == "CPlayState/ended" || screen.empty()) {
        // Transitions and flights play on their own.
    } else if (Due(120, 120)) {
        // A screen the way does not pass through: back out of it as a person would.
        Queue({win::VK_ESCAPE});
    }
}

void FlowPlayer::Queue(const std::vector<uint32_t>& keys) { m_Queued.insert(m_Queued.end(), keys.begin(), keys.end()); }

void FlowPlayer::Press(uint32_t key, std::vector<win::Message>& messages)
{
    // A key already held is not pressed again, but the caller still removes it from the queue.
    if (m_Down.count(key))
        return;
    messages.push_back(Key(win::WM_KEYDOWN, key));
    m_Down.insert(key);
    // The release is left to the top of a later Step, kTapFrames from now.
    m_Releases.emplace_back(key, m_Frame + kTapFrames);
}

} // namespace soak
