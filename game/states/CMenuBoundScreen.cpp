/*
 * Base for picture screens that change to a new menu state on a confirming input. Enter starts the
 * screen session table. Exit destroys the GUI elements listed in m_ScreenElements and
 * m_ScreenLayers, then stops that table. Subclasses call LoadScreen after Enter to fill those
 * lists.
 */
#include "game/states/CMenuBoundScreen.h"

#include "frame/CGameManager.h"
#include "game/gui/CGuiManager.h"
#include "game/states/CMenuState.h"
#include "game/world/GameLifetime.h"
#include "input/CInputManager.h"
#include "platform/pad/Pad.h"
#include "platform/win/VirtualKeys.h"

namespace Game {

bool CMenuBoundScreen::ConfirmReleased()
{
    const Vesk::CInputManager& input = Vesk::CInputManager::GetInstance();
    for (uint32_t code : {pad::VK_PAD_START, pad::VK_PAD_A})
        if (input.IsPadButtonReleased(0, code))
            return true;
    for (uint32_t key : {win::VK_SPACE, win::VK_ESCAPE, win::VK_RETURN})
        if (input.IsKeyReleased(key, 0))
            return true;
    // A release of either mouse button counts.
    return input.IsMouseButtonReleased(0) || input.IsMouseButtonReleased(1);
}

// ChangeState is used instead of pushing a state, so the screen hands over to the menu.
void CMenuBoundScreen::GoToMenu() { Vesk::CGameManager::GetInstance().ChangeState(new CMenuState("MenuState", 0)); }

void CMenuBoundScreen::LoadScreen(const std::string& file)
{
    CGuiManager::GetInstance().LoadGui(m_ScreenElements, m_ScreenLayers, "assets/scripts/gui/" + file + ".xml");
}

void CMenuBoundScreen::Update(float)
{
    if (ConfirmReleased())
        GoToMenu();
}

void CMenuBoundScreen::Enter() { GameSessionTable(SessionKind::Screen, std::string()).Start(); }

void CMenuBoundScreen::Exit()
{
    CGuiManager::GetInstance().DestroyElements(m_ScreenElements, m_ScreenLayers);
    GameSessionTable(SessionKind::Screen, std::string()).Stop();
}

} // namespace Game
