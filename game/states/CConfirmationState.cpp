/*
 * Shows a confirmation screen for one of three requests (quit, back to the menu, restart) and
 * carries out that request once it is confirmed. Enter shows only the question element that
 * matches this screen's kind. Update checks m_Confirmed first and runs CarryOut before the base
 * screen update.
 */
#include "game/states/CConfirmationState.h"

#include "frame/CGameManager.h"
#include "game/gui/CGuiManager.h"
#include "game/states/CMenuState.h"
#include "game/states/CTransitStates.h"
#include "game/states/PlayerOptions.h"
#include "ui2d/CDisplayObject2D.h"

namespace Game {

namespace {

// Every kind is listed so that Enter can hide the questions of the other kinds as well as show
// this one.
const int kKinds[] = {CConfirmationState::KindQuit, CConfirmationState::KindToMenu, CConfirmationState::KindRestart};

} // namespace

CConfirmationState::CConfirmationState(int kind, const std::string& name)
    : CGuiScreenState(name, "confirmation", ScreenControls::Confirmation(), 1), m_Kind(kind)
{
}

const char* CConfirmationState::QuestionElement(int kind)
{
    switch (kind) {
    case KindQuit: return "ConfirmQuit";
    case KindToMenu: return "ConfirmMenu";
    case KindRestart: return "ConfirmRestart";
    default: return nullptr;
    }
}

void CConfirmationState::Enter()
{
    CGuiScreenState::Enter();
    const CGuiManager& gui = CGuiManager::GetInstance();
    // A question element that cannot be found is skipped. The others are shown only when their
    // kind is this screen's.
    for (int kind : kKinds)
        if (Vesk::CDisplayObject2D* question = gui.FindElement(0, QuestionElement(kind)))
            question->SetVisible(kind == m_Kind);
}

void CConfirmationState::Update(float dt)
{
    if (m_Confirmed) {
        // The flag is cleared before acting, so the request is carried out once.
        m_Confirmed = false;
        // Only a restart returns true. Both states have been popped by then, so the base update is
        // skipped.
        if (CarryOut())
            return;
    }
    CGuiScreenState::Update(dt);
}

bool CConfirmationState::CarryOut()
{
    Vesk::CGameManager& game = Vesk::CGameManager::GetInstance();
    switch (m_Kind) {
    case KindQuit:
        SavePlayerOptions();
        game.RequestQuit();
        return false;
    case KindToMenu:
        // The two pops remove this screen and the state beneath it before the transition into a
        // new title menu is pushed.
        game.PopState();
        game.PopState();
        game.PushState(new CTransitInState(new CMenuState("MenuState", 0), "TransitInState"));
        return false;
    case KindRestart:
        game.PopState();
        game.PopState();
        game.RequestRestart();
        return true;
    default: return false;
    }
}

} // namespace Game
