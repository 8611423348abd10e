// The play state's sub-states: "start" (the wave-start banner), "running" (play, with the pause
// key), "endgame" (the score screen, row by row) and "ended" (the highscore entry or the way back
// to the menu).
#include "game/states/CPlayState.h"

#include "frame/CGameManager.h"
#include "game/controllers/CPlayerController.h"
#include "game/controllers/CPlayerListener.h"
#include "game/entities/CEntity.h"
#include "game/entities/CEntityFactory.h"
#include "game/gui/CGUIListener.h"
#include "game/gui/CGuiManager.h"
#include "game/gui/CGuiWidget.h"
#include "game/gui/CHighscoreRecord.h"
#include "game/gui/CSpriteText.h"
#include "game/skills/CGlobalSkillList.h"
#include "game/states/CHighscoreInputState.h"
#include "game/states/CPauseState.h"
#include "game/states/GameStates.h"
#include "game/world/CGameMaster.h"
#include "game/world/CLevelManager.h"
#include "game/world/CWaveManager.h"
#include "input/CInputManager.h"
#include "math/GameMath.h"
#include "platform/pad/Pad.h"
#include "platform/win/VirtualKeys.h"
#include "render/CRenderer.h"
#include "resources/IAnimationController.h"
#include "ui2d/CDisplayObject2D.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace Game {

namespace {

// The banner opens at 5 heights a second, holds, then closes at 7.5 while it widens at 15.
constexpr float kBannerOpenSpeed = 5.0f;
// Time the fully open banner holds in phase 1 of StartUpdate before it starts to close.
constexpr float kBannerHoldSeconds = 1.75f;
constexpr float kBannerCloseSpeed = 7.5f;
constexpr float kBannerWidenSpeed = 15.0f;

// Score-screen timing: 2.5 s before the title, 1.8 s after it, then 0.6 s per step, so the last
// step comes about 7.9 s after the endgame begins.
constexpr float kScoreScreenDelay = 2.5f;
constexpr float kFirstRowDelay = 1.8f;
constexpr float kRowDelay = 0.6f;
// How long "ended" waits before it resets the phase and pushes the next state.
constexpr float kEndedDelay = 1.0f;
// Magnitude of the fly-off speeds that EndgameExit queues; the sign picks the direction.
constexpr float kFlyingSpeed = 2.0f;

// Screen fractions of the score screen.
constexpr float kLabelX = 0.45f;
constexpr float kValueX = 0.68f;
constexpr float kPointsX = 0.74f;
// One y per score row, indexed by row in LayOutScoreTexts, so kScoreRows must not exceed these six
// entries; the wider last gap sets the final score apart.
constexpr float kRowY[] = {0.38f, 0.43f, 0.48f, 0.53f, 0.58f, 0.655f};

// The first entity named "player", or null when there is none; the helpers below pass that null
// on.
CEntity* FirstPlayer()
{
    const std::vector<CEntity*> players = CEntityFactory::GetInstance().FindByName("player");
    return players.empty() ? nullptr : players.front();
}

// Null for a null player or for a controller that is not a CPlayerController.
CPlayerController* ControllerOf(CEntity* player)
{
    return player ? dynamic_cast<CPlayerController*>(player->GetController()) : nullptr;
}

void SetPlayerHudVisible(bool visible)
{
    if (CPlayerController* controller = ControllerOf(FirstPlayer()))
        controller->SetHudVisible(visible);
}

// Reads pad 0 only.
bool PadReleased(uint32_t code) { return Vesk::CInputManager::GetInstance().IsPadButtonReleased(0, code); }

} // namespace

// Four sub-states in a loop, as the phase checks below describe, except that "running" leaves on
// the wave manager's cleared check rather than on the phase.
void CPlayState::BuildSubStates()
{
    m_pSubStates = std::make_unique<Vesk::CFiniteStateMachine<CPlayState>>(this);
    m_pSubStates->AddState("start", &CPlayState::StartEnter, &CPlayState::StartUpdate, &CPlayState::StartExit);
    m_pSubStates->AddState("running", &CPlayState::RunningEnter, &CPlayState::RunningUpdate, nullptr);
    m_pSubStates->AddState("endgame", &CPlayState::EndgameEnter, &CPlayState::UpdateScoreScreen,
                           &CPlayState::EndgameExit);
    m_pSubStates->AddState("ended", &CPlayState::EndedEnter, &CPlayState::EndedUpdate, nullptr);
    m_pSubStates->AddTransition("start", "running", &CPlayState::IsRunning);
    m_pSubStates->AddTransition("running", "endgame", &CPlayState::IsLevelCleared);
    m_pSubStates->AddTransition("endgame", "ended", &CPlayState::IsPlayOver);
    m_pSubStates->AddTransition("ended", "start", &CPlayState::IsPhaseReset);
}

bool CPlayState::IsRunning() { return CGameMaster::GetInstance().GetPhase() >= PHASE_RUNNING; }

// A level is over once its waves are beaten and its boss, if it has one, has fallen; a boss that
// falls while a wave is left (its death marks the level complete) leaves the level to its waves.
bool CPlayState::IsLevelCleared() { return CWaveManager::GetInstance().AreAllWavesCleared(); }

bool CPlayState::IsPlayOver() { return CGameMaster::GetInstance().GetPhase() >= PHASE_GAME_OVER; }

bool CPlayState::IsPhaseReset() { return CGameMaster::GetInstance().GetPhase() == PHASE_LEVEL_START; }

Vesk::CDisplayObject2D* CPlayState::Banner() const
{
    return m_ScreenElements.empty() ? nullptr : m_ScreenElements.front();
}

// Counts from the end: n of 1 is the last element. Example: with five elements, n of 3 gives index
// 2; n of 0 or above the size gives null.
Vesk::CDisplayObject2D* CPlayState::FromLast(size_t n) const
{
    return n >= 1 && n <= m_ScreenElements.size() ? m_ScreenElements[m_ScreenElements.size() - n] : nullptr;
}

void CPlayState::StartEnter()
{
    // The banner opens from zero height at its current width, and the hold time is armed for phase
    // 1.
    m_Timer = kBannerHoldSeconds;
    m_IntroPhase = 0;
    m_BannerScaleY = 0.0f;
    m_BannerScaleX = 1.0f;
    if (Vesk::CDisplayObject2D* banner = Banner()) {
        banner->SetVisible(true);
        banner->SetAnimation("idle");
        banner->SetScale(banner->GetScale().x, m_BannerScaleY);
    }
    // Looked up in layer 0 by name and kept for ShowPlayHud and EndgameEnter; it may be null.
    m_pWaveElement = CGuiManager::GetInstance().FindElement(0, "wave_number");
    if (m_pWaveElement)
        m_pWaveElement->SetVisible(true);
}

// Phase 0 grows the height by 5 a second until it reaches 1, about 12 frames at 60 a second; the
// check comes before the step, so the last step may pass 1. Phase 1 holds for 1.75 s. Phase 2
// shrinks the height at 7.5 and widens at 15 a second: from 1 it takes about 0.13 s and ends near
// width 3. Phase 3 sets PHASE_RUNNING and lifts the wave hold on each call until IsRunning moves
// the machine on.
void CPlayState::StartUpdate(float dt)
{
    Vesk::CDisplayObject2D* banner = Banner();
    switch (m_IntroPhase) {
    case 0:
        if (m_BannerScaleY >= 1.0f) {
            m_IntroPhase = 1;
            CGameMaster::GetInstance().PlaySound("ready");
        } else {
            m_BannerScaleY += kBannerOpenSpeed * dt;
        }
        if (banner)
            banner->SetScale(banner->GetScale().x, m_BannerScaleY);
        break;
    case 1:
        if (CountDown(&m_Timer, dt))
            m_IntroPhase = 2;
        break;
    case 2:
        if (m_BannerScaleY > 0.0f) {
            m_BannerScaleY -= kBannerCloseSpeed * dt;
            m_BannerScaleX += kBannerWidenSpeed * dt;
        } else {
            m_IntroPhase = 3;
        }
        if (banner)
            banner->SetScale(m_BannerScaleX, m_BannerScaleY);
        break;
    default:
        CGameMaster::GetInstance().SetPhase(PHASE_RUNNING);
        CWaveManager::GetInstance().SetOnHold(false);
        break;
    }
}

void CPlayState::StartExit()
{
    if (Vesk::CDisplayObject2D* banner = Banner()) {
        banner->SetVisible(false);
        // Only the height is put back to 1; the banner keeps the width it reached while closing.
        banner->SetScale(banner->GetScale().x, 1.0f);
    }
}

void CPlayState::ShowPlayHud(bool visible)
{
    // All HUD pieces follow one flag, so a pause hides them together and the next running frame
    // shows them together.
    SetPlayerHudVisible(visible);
    CGlobalSkillList::GetInstance().SetCrestsVisible(visible);
    CWaveManager::GetInstance().SetHudHidden(!visible);
    if (m_pWaveElement)
        m_pWaveElement->SetVisible(visible);
    if (m_pWaveText)
        m_pWaveText->SetVisible(visible);
}

void CPlayState::RunningEnter()
{
    SetPlayerHudVisible(true);
    CWaveManager::GetInstance().SetHudHidden(false);
    // An Escape tapped during the banner must not open the pause once play begins.
    if (m_pListener)
        m_pListener->ClearKeys();
}

bool CPlayState::PauseRequested() const
{
    return (m_pListener && m_pListener->IsKeyReleased(win::VK_ESCAPE)) || PadReleased(pad::VK_PAD_START) ||
           PadReleased(pad::VK_PAD_Y);
}

void CPlayState::RunningUpdate(float)
{
    // Called every running frame, so the HUD comes back by itself once play is on top again.
    ShowPlayHud(true);
    // Only play on top pauses. The level is in play until it is cleared, even once a boss that
    // fell before the last wave has marked the phase complete; only a game ended from the pause
    // screen pauses no more.
    if (IsPlayOver() || Vesk::CGameManager::GetInstance().GetCurrentState() != this || !PauseRequested())
        return;
    // After the push, keys are cleared so the same release cannot count again, and the HUD is
    // hidden under the pause screen.
    Vesk::CGameManager::GetInstance().PushState(new CPauseState("CPauseState"));
    if (m_pListener)
        m_pListener->ClearKeys();
    ShowPlayHud(false);
}

void CPlayState::EndgameEnter()
{
    m_Timer = kScoreScreenDelay;
    // Waves a fallen boss left unbeaten send nothing more.
    CWaveManager::GetInstance().SetOnHold(true);
    if (CPlayerController* controller = ControllerOf(FirstPlayer())) {
        controller->SetHudVisible(false);
        controller->Update(0.0f);
    }
    if (m_pWaveText)
        m_pWaveText->SetVisible(false);
    if (m_pWaveElement)
        m_pWaveElement->SetVisible(false);
    CGlobalSkillList::GetInstance().SetCrestsVisible(false);
    CWaveManager::GetInstance().SetHudHidden(true);
}

void CPlayState::LayOutScoreTexts()
{
    // Called every frame of the score screen; rows without a points text are skipped.
    for (int row = 0; row < kScoreRows; ++row) {
        m_LabelTexts[row]->SetPosition(kLabelX, kRowY[row]);
        m_ValueTexts[row]->SetPosition(kValueX, kRowY[row]);
        if (CSpriteText* points = GetPointsText(row))
            points->SetPosition(kPointsX, kRowY[row]);
    }
}

// Shows a row's label and value together and plays the impact sound; the caller fills in the value
// text.
void CPlayState::RevealRow(int row, const char* label)
{
    SetLabelCString(m_LabelTexts[row].get(), label, "", "");
    m_LabelTexts[row]->SetVisible(true);
    m_ValueTexts[row]->SetVisible(true);
    CGameMaster::GetInstance().PlaySound("score_impact");
}

// Example: a count of 3 at -50 per unit gives -150, shown as "-150 pts"; a count of 0 at that
// weight shows "-0 pts".
void CPlayState::ShowRowPoints(int row, int count, int pointsPerUnit)
{
    CSpriteText* points = GetPointsText(row);
    // The score's own weights, so that the rows add up to the final score; summed wide, so that
    // no count overflows them.
    const int64_t value = int64_t(count) * pointsPerUnit;
    // The sign is the row's kind: a penalty reads "-0 pts" when it took nothing.
    const char* sign = pointsPerUnit < 0 ? "-" : "+";
    SetLabelText(points, std::to_string(value < 0 ? -value : value), sign, " pts");
    points->SetVisible(true);
}

void CPlayState::ForgetPlayerTaps()
{
    // Drops the releases the player's listener still holds; does nothing without a player, a
    // player controller or a listener.
    if (CPlayerController* controller = ControllerOf(FirstPlayer()))
        if (CPlayerController::CPlayerListener* listener = controller->GetListener())
            listener->ConsumeReleases();
}

bool CPlayState::ConfirmPressed() const
{
    // Pad buttons count on release, Return on press.
    return PadReleased(pad::VK_PAD_A) || PadReleased(pad::VK_PAD_START) ||
           Vesk::CInputManager::GetInstance().IsKeyPressed(win::VK_RETURN);
}

void CPlayState::UpdateScoreScreen(float dt)
{
    // Stats are read and the texts laid out on every frame, while rows only appear as their step
    // comes.
    CEntity* player = FirstPlayer();
    CGameMaster& master = CGameMaster::GetInstance();
    const PlayerStats stats = master.GetPlayerStats(player);
    LayOutScoreTexts();
    CWaveManager::GetInstance().SetHudHidden(true);

    // Each step waits for the timer; the row delay is armed first, and case 0 overrides it with
    // the longer first-row delay.
    if (m_ScorePhase <= 7 && CountDown(&m_Timer, dt)) {
        m_Timer = kRowDelay;
        switch (m_ScorePhase) {
        case 0:
            m_Timer = kFirstRowDelay;
            if (Vesk::CDisplayObject2D* title = FromLast(1)) {
                title->SetVisible(true);
                title->SetAnimation("idle");
                if (auto* widget = dynamic_cast<CGuiWidget*>(title))
                    widget->ResetTweens();
            }
            master.PlaySound("stage_complete");
            master.PlaySound("cheer");
            // The player stands still and stretches while the score is read out.
            if (player) {
                if (IController* controller = player->GetController())
                    controller->m_Enabled = false;
                if (Vesk::IAnimationController* animation = player->GetAnimationController())
                    animation->SetAnimation("STRETCH", 0, 0.0f);
                player->SetDirection(CVector3D(1.0f, 0.0f, 0.0f));
                player->SetLinearVelocity(CVector3D(0.0f, -10.0f, 0.0f));
                if (CPlayerController* controller = ControllerOf(player))
                    controller->ResetActions();
            }
            break;
        case 1:
            RevealRow(RowScore, "SCORE:");
            SetLabelNumber(m_ValueTexts[RowScore].get(), stats.m_Points, "", "");
            if (Vesk::CDisplayObject2D* backdrop = FromLast(3)) {
                backdrop->SetVisible(true);
                // The whole width of the screen and half the height of the 3D view.
                const Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
                // Example: a 1920-wide screen with a 1280-wide viewport gives 1.5; a zero viewport
                // width falls back to 1.
                const int viewportWidth = renderer.GetViewportRect().width;
                const float screenShare =
                    viewportWidth > 0 ? float(renderer.GetScreenWidth()) / float(viewportWidth) : 1.0f;
                const Vesk::CPoint2D scale = backdrop->ScaleToCover(screenShare, 0.5f);
                backdrop->SetScale(scale.x, scale.y);
            }
            break;
        case 2:
            RevealRow(RowKills, "KILLS:");
            SetLabelNumber(m_ValueTexts[RowKills].get(), stats.m_Kills, "", "");
            break;
        case 3:
            RevealRow(RowDamage, "DAMAGE TAKEN:");
            SetLabelNumber(m_ValueTexts[RowDamage].get(), stats.m_DamageTaken, "", "");
            // Penalties pass negated weights, so these rows show a minus sign.
            ShowRowPoints(RowDamage, stats.m_DamageTaken, -CGameMaster::kScorePerDamageTaken);
            break;
        case 4:
            RevealRow(RowDeaths, "DEATHS:");
            SetLabelNumber(m_ValueTexts[RowDeaths].get(), stats.m_Deaths, "", "");
            ShowRowPoints(RowDeaths, stats.m_Deaths, -CGameMaster::kScorePerDeath);
            break;
        case 5:
            RevealRow(RowCombo, "MAX COMBO:");
            SetLabelNumber(m_ValueTexts[RowCombo].get(), stats.m_BestCombo, "", "");
            ShowRowPoints(RowCombo, stats.m_BestCombo, CGameMaster::kScorePerBestCombo);
            break;
        case 6:
            RevealRow(RowFinal, "FINAL SCORE:");
            // The final value comes from FinalScore, clamped at zero, not from the stats.
            SetLabelText(m_ValueTexts[RowFinal].get(), std::to_string(FinalScore(player)), "", "");
            break;
        default:
            // The second and third elements from the end appear only on the last step, with a
            // closing impact sound.
            for (size_t n : {2u, 3u})
                if (Vesk::CDisplayObject2D* element = FromLast(n))
                    element->SetVisible(true);
            master.PlaySound("score_impact");
            CGuiManager::GetInstance().Init();
            break;
        }
        ++m_ScorePhase;
    }

    // After the eighth step, the cursor stays shown every frame and a confirm sets
    // PHASE_GAME_OVER, which IsPlayOver turns into "ended".
    if (m_ScorePhase > 7) {
        CGuiManager::GetInstance().SetCursorHidden(false);
        if (ConfirmPressed())
            master.SetPhase(PHASE_GAME_OVER);
    }
}

void CPlayState::EndgameExit()
{
    // Every HUD element is hidden, then the score texts are handed to s_FlyingTexts to animate
    // away.
    for (Vesk::CDisplayObject2D* element : m_ScreenElements)
        element->SetVisible(false);
    // Values and points fly off to the left, labels and the final score to the right.
    for (int row = 0; row < kScoreRows; ++row) {
        // Example: the final row's value flies right at 2, while every other value flies left at
        // -2.
        const float valueSpeed = row == RowFinal ? kFlyingSpeed : -kFlyingSpeed;
        s_FlyingTexts.push_back({m_ValueTexts[row].get(), valueSpeed, 0.0f});
        s_FlyingTexts.push_back({m_LabelTexts[row].get(), kFlyingSpeed, 0.0f});
    }
    for (const auto& points : m_PointsTexts)
        s_FlyingTexts.push_back({points.get(), -kFlyingSpeed, 0.0f});
}

void CPlayState::EndedEnter() { m_Timer = kEndedDelay; }

void CPlayState::EndedUpdate(float dt)
{
    if (!CountDown(&m_Timer, dt))
        return;
    // Setting PHASE_LEVEL_START here is what IsPhaseReset waits for to return to "start".
    CGameMaster::GetInstance().SetPhase(PHASE_LEVEL_START);
    const uint32_t score = FinalScore(FirstPlayer());
    const std::string level = CLevelManager::GetInstance().GetLevelName();
    Vesk::CGameManager& game = Vesk::CGameManager::GetInstance();
    // The score must strictly beat the level's lowest record; a tie goes back to the menu through
    // the transit state.
    if (score > CHighscoreRecord::GetInstance().GetLowestScore(level))
        game.PushState(new CHighscoreInputState(score, level));
    else
        game.PushState(new CTransitInState(new CMenuState("MenuState", 0), "TransitInState"));
}

uint32_t CPlayState::FinalScore(CEntity* player)
{
    if (!player)
        return 0;
    // A negative game-master score is clamped to 0 before the unsigned cast, so -120 becomes 0,
    // not a huge number.
    return static_cast<uint32_t>(std::max(0, CGameMaster::GetInstance().GetScore(player)));
}

} // namespace Game
