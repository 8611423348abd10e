// The play state's lifecycle: what Enter brings up, what Update drives each frame and what Exit
// shuts down, each in its fixed order, and the label setters.
#include "game/states/CPlayState.h"

#include "core/Log.h"
#include "debug/CDebugOutputManager.h"
#include "frame/CGameManager.h"
#include "game/combat/CAttackPool.h"
#include "game/controllers/CControllerManager.h"
#include "game/controllers/CGamePrefabSettings.h"
#include "game/entities/CEntityFactory.h"
#include "game/fx/CParticleManager.h"
#include "game/fx/CSprite3DManager.h"
#include "game/fx/SceneLights.h"
#include "game/gui/CGUIListener.h"
#include "game/gui/CGuiManager.h"
#include "game/gui/CSpriteText.h"
#include "game/gui/CWaveHud.h"
#include "game/skills/CGlobalSkillList.h"
#include "game/states/CMenuState.h"
#include "game/states/CTransitStates.h"
#include "game/states/LevelLoadNotice.h"
#include "game/voxel/CubeRenderer.h"
#include "game/world/CGameMaster.h"
#include "game/world/CLevelManager.h"
#include "game/world/CWaveManager.h"
#include "game/world/GameLifetime.h"
#include "physics/CPhysicsSystem.h"
#include "render/CCameraManager.h"
#include "scene/CSceneGraph.h"
#include "ui2d/CDisplayObject2D.h"
#include "window/CWindowSystem.h"

#include <sstream>

namespace Game {

// Static, so the flying texts are shared by all play states. Exit clears the list because the
// entries point at texts that Exit destroys.
std::list<CPlayState::FlyingText> CPlayState::s_FlyingTexts;
// Enter and Exit never reset this, so on the next play the sky goes on turning from the angle
// where it stopped.
float CPlayState::s_SkyAngle = 0.0f;

namespace {

const char* const kLevelsDirectory = "assets/levels/";
const char* const kLevelFiles[] = {"arena2.xml", "emeraldroom.xml", "purpleroom.xml"};
const CVector3D kGravity(0.0f, -200.0f, 0.0f);
const CVector3D kLightPosition(0.0f, 150.0f, -100.0f);
constexpr float kSkyDegreesPerSecond = 5.0f;
// Rows of the debug output that UpdateDebugLines rewrites on every frame, including while covered.
constexpr unsigned kVoxelCountLine = 25;
constexpr unsigned kTerrainVoxelCountLine = 26;

const char* const kFont = "GameFontWhite";
constexpr float kRowScale = 0.6f;
constexpr float kFinalRowScale = 0.8f;
constexpr float kWaveTextScale = 0.8f;
// The points texts of the rows damage taken, deaths and max combo.
const char* const kPointsFonts[] = {"GameFontRed", "GameFontRed", "GameFontGreen"};

std::string VoxelCountLine(const char* title, const CubeInstanceBuffer& buffer)
{
    // For 500 of 2000 instances, 500 / 2000 x 100 = 25, giving "Voxel Count : 500 / 2000 | 25%". A
    // capacity of 0 gives 0% instead of dividing by zero.
    const float percent = buffer.capacity > 0 ? float(buffer.count) / float(buffer.capacity) * 100.0f : 0.0f;
    std::ostringstream line;
    line << title << buffer.count << " / " << buffer.capacity << " | " << percent << "%";
    return line.str();
}

std::unique_ptr<CSpriteText> MakeText(const char* font, float scale, int alignment)
{
    auto text = std::make_unique<CSpriteText>(scale, font);
    text->SetAlignment(alignment);
    // Each text starts hidden and stays so until a caller shows it; the wave text is the only one
    // Enter shows itself.
    text->SetVisible(false);
    return text;
}

template <typename T>
void SetLabel(CSpriteText* text, const std::string& prefix, const T& body, const std::string& suffix)
{
    // A null text is ignored, so the Set* helpers can be passed GetValueText and the like for rows
    // that have no text.
    if (!text)
        return;
    std::ostringstream line;
    line << prefix << body << suffix;
    text->SetText(line.str());
}

} // namespace

CPlayState::CPlayState(std::string name, int level) : IGameState(std::move(name)), m_Level(level) {}

CPlayState::~CPlayState() = default;

std::string CPlayState::LevelFileFor(int level)
{
    // Level 1 gives "arena2.xml" and level 3 "purpleroom.xml". Level 0, level 4 or a negative
    // level gives an empty string.
    if (level < 1 || level > 3)
        return {};
    return kLevelFiles[level - 1];
}

std::string CPlayState::GetLevelPath() const
{
    const CLevelManager& levels = CLevelManager::GetInstance();
    // The checks run in priority order. After the editor's New the level is empty even when a file
    // name or a level number is set. For level 2 with no file name set, the result is
    // "assets/levels/emeraldroom.xml".
    if (levels.IsNewLevel())
        return {};
    if (!levels.GetLevelFileName().empty())
        return levels.GetLevelFileName();
    const std::string file = LevelFileFor(m_Level);
    return file.empty() ? std::string() : kLevelsDirectory + file;
}

void CPlayState::Enter()
{
    EnsureSceneLight();
    PlaceSceneLight(kLightPosition);
    Vesk::CPhysicsSystem::GetInstance().SetGravity(kGravity);
    m_Timer = 0.0f;
    m_Covered = false;

    CGuiManager& gui = CGuiManager::GetInstance();
    gui.LoadGui(m_ScreenElements, m_ScreenLayers, "assets/scripts/gui/gamehud.xml");
    // The screen elements are hidden as soon as they are loaded; the sub-states decide when each
    // one shows.
    for (Vesk::CDisplayObject2D* element : m_ScreenElements)
        element->SetVisible(false);
    // The waves' banner and text show on this screen.
    m_pWaveHud = std::make_unique<CWaveHud>();
    // The wave HUD is registered before the level loads, and Exit unregisters it before destroying
    // it, so the wave manager is never left pointing at a freed HUD.
    CWaveManager::GetInstance().SetHud(m_pWaveHud.get());

    const std::string path = GetLevelPath();
    // An empty path that does not come from New is only logged; play still starts, on an empty
    // level.
    if (path.empty() && !CLevelManager::GetInstance().IsNewLevel())
        Vesk::LogLine("CPlayState: no level file for level " + std::to_string(m_Level) + "; the level is empty");
    Vesk::CManagerTable session = GameSessionTable(SessionKind::Play, path);
    Vesk::CCameraManager::GetInstance().SetCurrentCamera("sidescrolling", true);
    // When Start fails, Enter returns before the wave text, the sub-states, the listener and the
    // score texts exist. From then on Update only drives the load notice.
    if (!session.Start()) {
        Vesk::LogLine("CPlayState: the level \"" + path + "\" did not load; back to the title page");
        ShowLoadFailure(path);
        return;
    }

    m_pWaveText = MakeText(kFont, kWaveTextScale, CSpriteText::AlignLeft);
    m_pWaveText->SetVisible(true);
    BuildSubStates();
    CGameMaster::GetInstance().PlayMusic("stagebgm", 0.2f);
    m_pListener = std::make_unique<CGUIListener>(m_Name);
    Vesk::CWindowSystem::GetInstance().ShowCursor(false);
    CControllerManager::GetInstance().CreateSharedControllers();
    m_Sky.Create("CPlayState");
    CreateScoreTexts();
    m_ScorePhase = 0;
    m_BannerScaleY = 0.0f;
    m_IntroPhase = 0;
    CGameMaster::GetInstance().StartLevel();
    // The sub-state machine enters "start" before the first frame is drawn.
    Update(0.0f);
    gui.SetCursorHidden(true);
}

void CPlayState::Exit()
{
    // The session is stopped first, before the screen, the HUD and the scene graph are taken down.
    GameSessionTable(SessionKind::Play, std::string()).Stop();
    CGuiManager::GetInstance().DestroyElements(m_ScreenElements, m_ScreenLayers);
    // The wave element pointed into the screen elements just destroyed, so it is cleared to keep
    // UpdateWaveText from using it.
    m_pWaveElement = nullptr;
    CWaveManager::GetInstance().SetHud(nullptr);
    m_pWaveHud.reset();
    // The sprites took their nodes off the scene before the scene graph deletes the tree.
    Vesk::CSceneGraph::GetInstance().Shutdown();
    m_Sky.Forget();
    CGameMaster::GetInstance().ResetPlayerStats();
    m_pListener.reset();
    m_pSubStates.reset();
    Vesk::CWindowSystem::GetInstance().ShowCursor(true);
    DestroyTexts();
    // Cleared only after the texts are destroyed; the list held raw pointers to them.
    s_FlyingTexts.clear();
    // Dropping the notice means the next Enter runs play normally unless its own load fails.
    m_LoadFailure.reset();
}

// Pause only sets the flag; Update then switches to ShowAsItStands until Resume.
void CPlayState::Pause() { m_Covered = true; }

void CPlayState::Resume()
{
    m_Covered = false;
    // The level editor shows again, on leaving, what was shown when it covered this state; the
    // banner stays hidden once play has passed its start.
    if (GetSubStateName() != "start")
        if (Vesk::CDisplayObject2D* banner = Banner())
            banner->SetVisible(false);
    CGuiManager::GetInstance().SetCursorHidden(true);
    // Keys pressed while another state was on top do not count here, nor for the player.
    if (m_pListener)
        m_pListener->ClearKeys();
    // Static and applied to the player's input, so it runs even when no listener was made.
    ForgetPlayerTaps();
}

// The play step, in the order written atop CPlayState.h.
void CPlayState::Update(float dt)
{
    // A failed load takes priority over being covered, so the notice keeps counting even while
    // another state is on top.
    if (m_LoadFailure) {
        UpdateLoadFailure(dt);
        return;
    }
    if (m_Covered) {
        ShowAsItStands();
        return;
    }
    CAttackPool::GetInstance().Update(dt);
    CGameMaster::GetInstance().Update(dt);
    CControllerManager::GetInstance().Update(dt);
    CEntityFactory& factory = CEntityFactory::GetInstance();
    factory.UpdateAll(dt);
    CParticleManager::GetInstance().Update(dt);
    CSprite3DManager::GetInstance().Update(dt);
    // Destroys are processed after entities, particles and 3D sprites have all updated, so none of
    // them runs this step on an entity already freed.
    factory.ProcessPendingDestroys();
    CGuiManager& gui = CGuiManager::GetInstance();
    gui.UpdateCursor();
    // The cursor is hidden again on every frame, after UpdateCursor.
    gui.SetCursorHidden(true);
    CWaveManager::GetInstance().Update(dt);
    UpdateWaveText();
    UpdateFlyingTexts(dt);
    // Null only before BuildSubStates has run.
    if (m_pSubStates)
        m_pSubStates->Update(dt);
    UpdateSky(dt);
    UpdateDebugLines();
}

// Play stands as it was while a state lies over it, as under the pause: no attack, statistic,
// music fade, controller, wave, recall, sub-state or key runs, and no clock counts. Only the
// level editor updates this state beneath it; the level is drawn for it as it stands and as it
// is edited: the entities follow their bodies without time and those removed go, and the sky
// and the first light follow the editor's camera.
void CPlayState::ShowAsItStands()
{
    CEntityFactory& factory = CEntityFactory::GetInstance();
    // A zero dt moves no clock, but entities still follow bodies that the editor has moved.
    factory.UpdateAll(0.0f);
    factory.ProcessPendingDestroys();
    CGuiManager::GetInstance().SetCursorHidden(true);
    UpdateSky(0.0f);
    if (const Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera())
        PlaceSceneLight(camera->GetEye());
    UpdateDebugLines();
}

void CPlayState::ShowLoadFailure(const std::string& path)
{
    // The cursor is hidden both by the window and by the GUI manager while the notice shows.
    Vesk::CWindowSystem::GetInstance().ShowCursor(false);
    CGuiManager::GetInstance().SetCursorHidden(true);
    m_LoadFailure = std::make_unique<LevelLoadNotice>(path);
}

void CPlayState::UpdateLoadFailure(float dt)
{
    // Once on its way the notice waits under the transition.
    if (Vesk::CGameManager::GetInstance().GetCurrentState() != this || !m_LoadFailure->Update(dt))
        return;
    // Once the transition is pushed, this state is no longer the current one, so the check above
    // keeps later frames from pushing a second transition.
    Vesk::CGameManager::GetInstance().PushState(new CTransitInState(new CMenuState("MenuState", 0), "TransitInState"));
}

void CPlayState::CreateScoreTexts()
{
    for (int row = 0; row < kScoreRows; ++row) {
        // The final-score row uses scale 0.8, the other rows 0.6.
        const float scale = row == RowFinal ? kFinalRowScale : kRowScale;
        m_ValueTexts[row] = MakeText(kFont, scale, CSpriteText::AlignRight);
        m_LabelTexts[row] = MakeText(kFont, scale, CSpriteText::AlignRight);
    }
    for (size_t i = 0; i < m_PointsTexts.size(); ++i)
        m_PointsTexts[i] = MakeText(kPointsFonts[i], kRowScale, CSpriteText::AlignLeft);
}

void CPlayState::DestroyTexts()
{
    for (auto& text : m_ValueTexts)
        text.reset();
    for (auto& text : m_LabelTexts)
        text.reset();
    for (auto& text : m_PointsTexts)
        text.reset();
    m_pWaveText.reset();
}

void CPlayState::UpdateWaveText()
{
    // Does nothing until a wave element is known, and after Exit has cleared it.
    if (!m_pWaveText || !m_pWaveElement)
        return;
    const Vesk::CPoint2D at = m_pWaveElement->GetPosition();
    m_pWaveText->SetPosition(at.x, at.y - 0.01f);
    CWaveManager& waves = CWaveManager::GetInstance();
    // Shows the wave number minus one; while the manager reports wave 3, the text reads "2".
    SetLabelNumber(m_pWaveText.get(), waves.GetWaveNumber() - 1, "", "");
    if (waves.AreAllWavesCleared())
        m_pWaveText->SetVisible(false);
}

void CPlayState::UpdateFlyingTexts(float dt)
{
    // Each text moves by speed x dt. At speedX 0.5 and dt 0.1 it moves 0.05 of the screen; entries
    // with a null text are skipped.
    for (const FlyingText& flying : s_FlyingTexts)
        if (flying.text)
            flying.text->SetPosition(flying.text->GetX() + flying.speedX * dt,
                                     flying.text->GetY() + flying.speedY * dt);
}

void CPlayState::UpdateSky(float dt)
{
    // At 5 degrees a second, two seconds add 10 degrees. A zero dt, as used while covered, leaves
    // the angle unchanged.
    s_SkyAngle += kSkyDegreesPerSecond * dt;
    if (const Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera())
        m_Sky.Follow(camera->GetEye(), s_SkyAngle);
}

void CPlayState::UpdateDebugLines() const
{
    Vesk::CDebugOutputManager& debug = Vesk::CDebugOutputManager::GetInstance();
    debug.SetLine(VoxelCountLine("Voxel Count : ", GetModelCubeInstances()), kVoxelCountLine);
    debug.SetLine(VoxelCountLine("Terrain Voxel Count : ", GetTerrainCubeInstances()), kTerrainVoxelCountLine);
}

std::string CPlayState::GetSubStateName() const
{
    // Empty while the sub-state machine does not exist: before Enter builds it, after a failed
    // load, and after Exit.
    return m_pSubStates ? m_pSubStates->GetCurrentStateName() : std::string();
}

CSpriteText* CPlayState::GetValueText(int row) const
{
    return row >= 0 && row < kScoreRows ? m_ValueTexts[row].get() : nullptr;
}

CSpriteText* CPlayState::GetLabelText(int row) const
{
    return row >= 0 && row < kScoreRows ? m_LabelTexts[row].get() : nullptr;
}

CSpriteText* CPlayState::GetPointsText(int row) const
{
    // Rows 2 to 4 map to array slots 0 to 2, so RowDamage gives slot 0 and RowCombo slot 2.
    return row >= RowDamage && row <= RowCombo ? m_PointsTexts[row - RowDamage].get() : nullptr;
}

void CPlayState::SetLabelNumber(CSpriteText* text, int value, const std::string& prefix, const std::string& suffix)
{
    SetLabel(text, prefix, value, suffix);
}

void CPlayState::SetLabelCString(CSpriteText* text, const char* body, const std::string& prefix,
                                 const std::string& suffix)
{
    // A null C string is printed as nothing, so the label becomes just prefix + suffix.
    SetLabel(text, prefix, body ? body : "", suffix);
}

void CPlayState::SetLabelText(CSpriteText* text, const std::string& body, const std::string& prefix,
                              const std::string& suffix)
{
    SetLabel(text, prefix, body, suffix);
}

void CPlayState::SetLabelFloat(CSpriteText* text, float value, const std::string& prefix, const std::string& suffix)
{
    SetLabel(text, prefix, value, suffix);
}

} // namespace Game
