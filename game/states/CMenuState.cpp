/*
 * Runs the title page and main menu over a 3D scene. Init builds the scene and gives the menu
 * camera the two flight-end functions below. Each Update first moves the light, music and sky. It
 * then starts a pending level flight, waits on the title page, or passes the shown menu to
 * CGuiScreenState. The static sky angle and title sound carry over from one menu instance to the
 * next.
 */
#include "game/states/CMenuState.h"

#include "audio/CAudioSystem.h"
#include "frame/CGameManager.h"
#include "game/cameras/CMenuCamera.h"
#include "game/fx/CSprite3D.h"
#include "game/fx/CSprite3DManager.h"
#include "game/fx/SceneLights.h"
#include "game/gui/CButton.h"
#include "game/gui/CGuiManager.h"
#include "game/gui/CHighscoreRecord.h"
#include "game/states/CPlayState.h"
#include "game/states/CTransitStates.h"
#include "game/voxel/CVeskCubeAnimationController.h"
#include "game/world/CGameMaster.h"
#include "game/world/CLevelManager.h"
#include "game/world/GameLifetime.h"
#include "input/CInputManager.h"
#include "math/Matrix4.h"
#include "math/Quaternion.h"
#include "platform/pad/Pad.h"
#include "render/CCameraManager.h"
#include "scene/CSceneGraph.h"
#include "ui2d/CDisplayObject2D.h"

#include <cmath>

namespace Game {

// These statics are shared by every menu instance for the whole run.
float CMenuState::s_SkyAngle = 0.0f;
bool CMenuState::s_TitleSoundPlayed = false;
Vesk::CSoundChannel CMenuState::s_TitleChannel;

namespace {

// The title pair is used for start level 0 and the level pair for any other start level.
const CVector3D kTitleEye(-184.0f, 22.0f, 11.0f), kTitleLookAt(0.0f, 50.0f, 0.0f);
const CVector3D kLevelEye(-332.0f, 148.0f, -292.0f), kLevelLookAt(39.0f, 9.0f, -124.0f);
const CVector3D kSceneLight(0.0f, 100.0f, 0.0f);

// The pad buttons that leave the title page.
const uint32_t kTitlePadButtons[] = {
    pad::VK_PAD_A,         pad::VK_PAD_B,         pad::VK_PAD_X,        pad::VK_PAD_Y,        pad::VK_PAD_BACK,
    pad::VK_PAD_LSHOULDER, pad::VK_PAD_RSHOULDER, pad::VK_PAD_LTRIGGER, pad::VK_PAD_RTRIGGER, pad::VK_PAD_START};

// Writes a uniform scale into m[0], m[5] and m[10] and the position into m[3], m[7] and m[11],
// starting from a default CMatrix4. A null sprite is skipped.
void SetScaledTranslation(CSprite3D* sprite, const CVector3D& at, float scale)
{
    if (!sprite)
        return;
    CMatrix4 matrix;
    matrix.m[0] = matrix.m[5] = matrix.m[10] = scale;
    matrix.m[3] = at.x;
    matrix.m[7] = at.y;
    matrix.m[11] = at.z;
    sprite->SetMatrix(matrix.m);
}

// The end of the level flight: a transition into the play state of that level, which loads the
// level by its number.
void StartLevelAfterFlight(int level)
{
    CLevelManager::GetInstance().SetLevelFileName("");
    Vesk::CGameManager::GetInstance().PushState(
        new CTransitInState(new CPlayState("CPlayState", level), "TransitInState"));
}

// The end of the title flight: the menu on top shows its buttons.
void ShowMenuAfterFlight()
{
    // Acts only when the top state is named "MenuState" and really is a CMenuState; if another
    // screen is on top, nothing happens.
    Vesk::IGameState* top = Vesk::CGameManager::GetInstance().GetCurrentState();
    if (!top || top->GetName() != "MenuState")
        return;
    if (auto* menu = dynamic_cast<CMenuState*>(top)) {
        menu->ShowMenu();
        menu->ResetButtonMouse();
    }
}

} // namespace

CMenuState::CMenuState(const std::string& name, int startLevel)
    : CGuiScreenState(name, "menu", ScreenControls::Menu(), 0), m_StartLevel(startLevel)
{
}

CMenuState::~CMenuState() = default;

CMenuCamera* CMenuState::Camera()
{
    // Null when "menucamera" is not a CMenuCamera. Callers then skip the flight or act at once.
    return dynamic_cast<CMenuCamera*>(Vesk::CCameraManager::GetInstance().GetCamera("menucamera"));
}

void CMenuState::Init()
{
    CHighscoreRecord::GetInstance().Init();
    CGuiManager& gui = CGuiManager::GetInstance();
    gui.Init();
    gui.SetCursorHidden(true);
    CreateScene();
    Vesk::CCameraManager::GetInstance().SetCurrentCamera("menucamera", true);
    if (CMenuCamera* camera = Camera()) {
        camera->LoadWaypoints();
        camera->SetFlightEndActions(&StartLevelAfterFlight, &ShowMenuAfterFlight);
    }
}

void CMenuState::CreateScene()
{
    // The tree generation is kept so that RemakeSceneIfCleared can tell when the scene graph has
    // been rebuilt under the sprites.
    m_SceneGeneration = Vesk::CSceneGraph::GetInstance().GetTreeGeneration();
    m_Sky.Create("CMenuState");
    CSprite3DManager& sprites = CSprite3DManager::GetInstance();
    m_pWindmill = sprites.CreateSprite("windmill");
    SetScaledTranslation(m_pWindmill, CVector3D(10.0f, 60.0f, -160.0f), 5.0f);
    m_pIsland = sprites.CreateSprite("island");
    SetScaledTranslation(m_pIsland, CVector3D(), 5.0f);
    m_pSwordman = sprites.CreateSprite("swordman");
    if (m_pSwordman) {
        m_pSwordman->SetTransform(CVector3D(-100.0f, 20.0f, 20.0f), CVector3D(0.0f, 0.0f, -1.0f),
                                  CVector3D(0.0f, 1.0f, 0.0f));
        // The swordsman's animation controller may be null; the stretch animation is set only when
        // it exists.
        if (m_pSwordman->m_pAnimationController)
            m_pSwordman->m_pAnimationController->SetAnimation("STRETCH", 0, 0.0f);
    }
    m_pTitle = sprites.CreateSprite("title_test2");
    if (m_pTitle) {
        // 270 degrees about y: half of it in the quaternion.
        const float half = 135.0f * 3.14159265f / 180.0f;
        CMatrix4 matrix;
        matrix.Compose(CVector3D(-80.0f, 35.0f, 50.0f), CVector3D(1.0f, 1.0f, 1.0f),
                       CQuaternion(std::cos(half), 0.0f, std::sin(half), 0.0f));
        m_pTitle->SetMatrix(matrix.m);
    }
}

void CMenuState::RemoveScene()
{
    CSprite3DManager& sprites = CSprite3DManager::GetInstance();
    // Each pointer is removed when set and then nulled, so running RemoveScene twice (after a
    // remake, then in Cleanup) is harmless.
    for (CSprite3D** sprite : {&m_pTitle, &m_pSwordman, &m_pIsland, &m_pWindmill}) {
        if (*sprite)
            sprites.RemoveSprite(*sprite);
        *sprite = nullptr;
    }
    m_Sky.Forget();
}

void CMenuState::RemakeSceneIfCleared()
{
    // An unchanged generation means the scene still stands. Otherwise it is rebuilt and the menu
    // camera is selected again.
    if (Vesk::CSceneGraph::GetInstance().GetTreeGeneration() == m_SceneGeneration)
        return;
    RemoveScene();
    CreateScene();
    Vesk::CCameraManager::GetInstance().SetCurrentCamera("menucamera", true);
}

void CMenuState::Cleanup()
{
    RemoveScene();
    // Cleanup also shuts down the scene graph.
    Vesk::CSceneGraph::GetInstance().Shutdown();
}

void CMenuState::PlaceCamera()
{
    Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera();
    if (!camera)
        return;
    // Start level 0 places the camera at the title eye; any other start level places it at the
    // level eye.
    camera->SetEye(m_StartLevel == 0 ? kTitleEye : kLevelEye);
    camera->SetLookAt(m_StartLevel == 0 ? kTitleLookAt : kLevelLookAt);
    camera->UpdateAnglesFromLookAt();
    m_Sky.Follow(camera->GetEye(), s_SkyAngle);
}

void CMenuState::Enter()
{
    GameSessionTable(SessionKind::Menu, std::string()).Start();
    Vesk::CCameraManager::GetInstance().SetCurrentCamera("menucamera", true);
    PlaceCamera();
    EnsureSceneLight();
    PlaceSceneLight(kSceneLight);
    Vesk::CAudioSystem::GetInstance().LoadSound("MouseOver", "assets/audio/mouse_over.wav", 0);
    // Reset on each Enter so the background music is requested again once the title sound has
    // ended.
    m_MusicRequested = false;
    // The title sound plays once per run; its channel is kept so the music can wait until it has
    // finished.
    if (!s_TitleSoundPlayed) {
        s_TitleChannel = CGameMaster::GetInstance().PlaySound("thrummock");
        s_TitleSoundPlayed = true;
    }
    CGuiScreenState::Enter();
    CGuiManager& gui = CGuiManager::GetInstance();
    m_MenuShown = false;
    m_LevelStartPending = false;
    // Everything is hidden, then only the title objects are shown; the menu appears after the
    // title page is left.
    SetAllVisible(false);
    m_pPressTitle = gui.FindElement(0, "PressTitle");
    m_pWhiteout = gui.FindElement(0, "whiteout");
    m_pBlackout = gui.FindElement(0, "blackout");
    ShowTitleObjects(true);
    // A new listener starts with no key released, so releases from before this Enter do not count.
    m_pKeyListener = std::make_unique<CKeyListener>();
    if (const Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera())
        PlaceSceneLight(camera->GetEye());
}

void CMenuState::Exit()
{
    m_pPressTitle = m_pWhiteout = m_pBlackout = nullptr;
    m_pKeyListener.reset();
    CGuiScreenState::Exit();
    GameSessionTable(SessionKind::Menu, std::string()).Stop();
}

void CMenuState::Pause()
{
    // Only a shown menu is hidden; the title page is left as it is.
    if (m_MenuShown)
        SetAllVisible(false);
}

void CMenuState::Resume()
{
    RemakeSceneIfCleared();
    CGuiScreenState::Resume();
    // The menu is shown again unless a level flight is under way.
    if (m_MenuShown && !m_LevelStartPending)
        ShowMenu();
}

void CMenuState::Update(float dt)
{
    UpdateMusicAndSky(dt);
    // A nonzero start level is handled on the first Update only. Zeroing it makes GetLevel return
    // 0 afterwards. Without a menu camera the level starts at once.
    if (m_StartLevel != 0) {
        SetAllVisible(false);
        m_LevelStartPending = true;
        if (CMenuCamera* camera = Camera()) {
            camera->SetLevel(m_StartLevel);
            camera->StartPath(0);
        } else {
            StartLevelAfterFlight(m_StartLevel);
        }
        m_StartLevel = 0;
        return;
    }
    // During a level flight or on the title page only the cursor is updated; the base Update does
    // not run, so the buttons do nothing.
    if (m_LevelStartPending || !m_MenuShown) {
        CGuiManager::GetInstance().UpdateCursor();
        // A pending level start keeps the title page from being left.
        if (!m_LevelStartPending && TitleLeft()) {
            m_MenuShown = true;
            if (m_pPressTitle)
                m_pPressTitle->SetVisible(false);
            ResetButtonMouse();
            // Path 1 is the title flight; ShowMenuAfterFlight shows the menu when it ends. Without
            // a menu camera the menu is shown at once.
            if (CMenuCamera* camera = Camera())
                camera->StartPath(1);
            else
                ShowMenu();
        }
        return;
    }
    CGuiScreenState::Update(dt);
}

void CMenuState::UpdateMusicAndSky(float dt)
{
    const Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera();
    if (camera)
        PlaceSceneLight(camera->GetEye());
    CGameMaster::GetInstance().Update(dt);
    // The menu music is requested once, after the title channel has stopped playing.
    if (!m_MusicRequested && !s_TitleChannel.IsPlaying()) {
        CGameMaster::GetInstance().PlayMusic("menubgm", kMusicVolume);
        m_MusicRequested = true;
    }
    // The angle grows without wrapping: 5 degrees a second, so 10 degrees after 2 s.
    s_SkyAngle += dt * kSkyDegreesPerSecond;
    if (camera)
        m_Sky.Follow(camera->GetEye(), s_SkyAngle);
}

bool CMenuState::TitleLeft() const
{
    // Any key let go, a left-button press (not a release), or the release of any listed pad button
    // leaves the title page.
    if (m_pKeyListener && m_pKeyListener->WasKeyReleased())
        return true;
    const Vesk::CInputManager& input = Vesk::CInputManager::GetInstance();
    if (input.IsMouseButtonPressed(0))
        return true;
    for (uint32_t code : kTitlePadButtons)
        if (input.IsPadButtonReleased(0, code))
            return true;
    return false;
}

void CMenuState::ShowMenu()
{
    SetAllVisible(true);
    // The title objects are hidden after the general show, so they stay hidden even if they are
    // among the screen elements.
    ShowTitleObjects(false);
    CGuiManager::GetInstance().SetCursorHidden(false);
}

void CMenuState::ResetButtonMouse()
{
    // Each button's stored mouse release is cleared.
    for (CButton* button : m_Buttons)
        button->ClearMouseRelease();
}

void CMenuState::SetAllVisible(bool visible)
{
    for (Vesk::CDisplayObject2D* element : m_ScreenElements)
        element->SetVisible(visible);
}

void CMenuState::ShowTitleObjects(bool visible)
{
    // Elements that were not found are null and are skipped.
    for (Vesk::CDisplayObject2D* element : {m_pPressTitle, m_pWhiteout, m_pBlackout})
        if (element)
            element->SetVisible(visible);
}

} // namespace Game
