/*
 * Shows the "splash" screen and then moves to a menu state, either when a confirming input is let
 * go or when the logo transition's elapsed time reaches its duration. Update checks the input
 * first, so a confirm wins over a timer that runs out on the same frame.
 */
#include "game/states/CSplashState.h"

#include "frame/CGameManager.h"
#include "game/fx/SceneLights.h"
#include "game/states/CMenuState.h"
#include "game/states/MusicVolumeOption.h"
#include "render/CCameraManager.h"

namespace Game {

bool LogoTransition::Update(float dt)
{
    m_Elapsed += dt;
    return m_Elapsed >= kDuration;
}

CSplashState::CSplashState(const std::string& name) : CMenuBoundScreen(name) {}

CSplashState::~CSplashState() = default;

void CSplashState::Enter()
{
    CMenuBoundScreen::Enter();
    EnsureSceneLight();
    Vesk::CCameraManager::GetInstance().SetCurrentCamera("viewercam", true);
    LoadScreen("splash");
    m_pTransition = std::make_unique<LogoTransition>(new CMenuState("MenuState", 0));
    ApplyStoredMusicVolume();
}

void CSplashState::Update(float dt)
{
    if (ConfirmReleased()) {
        GoToMenu();
        // Resetting here also drops the pending menu target, so the timed change cannot follow.
        m_pTransition.reset();
    } else if (m_pTransition && m_pTransition->Update(dt)) {
        Vesk::CGameManager::GetInstance().ChangeState(m_pTransition->TakeTarget());
        m_pTransition.reset();
    }
}

void CSplashState::Exit()
{
    m_pTransition.reset();
    CMenuBoundScreen::Exit();
}

} // namespace Game
