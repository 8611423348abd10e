/*
 * Builds the tables of start and stop steps that bring the game's managers up and down, and runs
 * the full shutdown. The program table ends with stop-only copies of a play session's steps. The
 * session table picks its steps by kind through four flags. ShutdownGame pops the states before
 * stopping the program table, so each state stops its own session first.
 */
#include "game/world/GameLifetime.h"

#include "frame/CGameManager.h"
#include "game/base/DebugSwitches.h"
#include "game/combat/CAttackPool.h"
#include "game/controllers/CControllerManager.h"
#include "game/controllers/CGamePrefabSettings.h"
#include "game/entities/CEntityFactory.h"
#include "game/entities/CPickupCatalogue.h"
#include "game/fx/CSprite3DManager.h"
#include "game/gui/CGuiManager.h"
#include "game/gui/CHighscoreRecord.h"
#include "game/skills/CGlobalSkillList.h"
#include "game/voxel/CubeMeshCache.h"
#include "game/voxel/CubeRenderer.h"
#include "game/world/CGameMaster.h"
#include "game/world/CLevelManager.h"
#include "game/world/CWaveManager.h"
#include "game/world/GameStartup.h"

namespace Game {

namespace {

const char* const kSoundList = "assets/soundList.xml";

// The start returns Init's result, so a failing Init fails the table.
template <typename Manager>
Vesk::ManagerStep Step(const char* name)
{
    return {name, [] { return Manager::GetInstance().Init(); }, [] { Manager::GetInstance().Shutdown(); }};
}

} // namespace

void ShutdownGame()
{
    Vesk::CGameManager& game = Vesk::CGameManager::GetInstance();
    game.PopAllStates();
    // A fresh table is built only for its stops; building it loads nothing.
    GameManagerTable().Stop();
    // The engine goes last, since the game's steps need it up.
    game.Shutdown();
}

Vesk::CManagerTable GameManagerTable()
{
    // Its start cannot fail, and as the first step it is stopped last.
    Vesk::ManagerStep types{"game types",
                            [] {
                                RegisterGameTypes();
                                return true;
                            },
                            [] {
                                ReleaseCubeRenderer();
                                ReleaseCubeMeshResources();
                            }};
    // Its start passes LoadFromXml's result on, so prefabs that do not load fail the table.
    Vesk::ManagerStep prefabs{
        "prefab settings",
        [] { return CGamePrefabSettings::GetInstance().LoadFromXml(CGamePrefabSettings::kDefaultPath); },
        [] { CGamePrefabSettings::GetInstance().Shutdown(); }};
    Vesk::ManagerStep attacks{"attack definitions",
                              [] {
                                  // Without them no attack is made; the game still runs.
                                  CAttackPool::GetInstance().LoadDefinitions(CAttackPool::kAttackFile);
                                  return true;
                              },
                              [] { CAttackPool::GetInstance().ClearDefinitions(); }};
    // A null start means these steps have nothing to bring up, only a stop at the end of a run.
    Vesk::ManagerStep pickups{"pickups", nullptr, [] { CPickupCatalogue::GetInstance().Shutdown(); }};
    Vesk::ManagerStep gui{"gui", nullptr, [] { CGuiManager::GetInstance().Shutdown(); }};
    // The table loads itself on first use; its lists go with the run.
    Vesk::ManagerStep highscores{"highscores", nullptr, [] { CHighscoreRecord::GetInstance().Shutdown(); }};
    Vesk::ManagerStep switches{"developer switches", nullptr,
                               [] { CDebugSwitches::GetInstance().m_DrawEntityBodies = false; }};
    Vesk::CManagerTable table(
        {types, switches, prefabs, attacks, pickups, gui, highscores, Step<CLevelManager>("levels")});
    // Whatever a state left up goes before the program's own managers.
    const Vesk::CManagerTable session = GameSessionTable(SessionKind::Play, std::string());
    // Play has all four flags set, so its table holds every kind's steps; the empty path does not
    // matter, as only each step's name and stop are copied.
    for (const Vesk::ManagerStep& step : session.GetSteps())
        table.Append(Vesk::CManagerTable({{step.name, nullptr, step.stop}}));
    return table;
}

Vesk::CManagerTable GameSessionTable(SessionKind kind, const std::string& levelPath)
{
    // World is every kind but Screen and Menu; master is Play, Menu and Arena; level is Play,
    // Sandbox and Arena. Example: a sandbox gets sprites, entities, controllers, attacks and a
    // level, but no game master.
    const bool play = kind == SessionKind::Play;
    const bool world = kind != SessionKind::Screen && kind != SessionKind::Menu;
    const bool master = play || kind == SessionKind::Menu || kind == SessionKind::Arena;
    const bool level = play || kind == SessionKind::Sandbox || kind == SessionKind::Arena;
    Vesk::CManagerTable table;
    // Unlike the program table's step, this one ignores a failed load and reports success.
    if (play)
        table.Append(Vesk::CManagerTable({{"prefab settings",
                                           [] {
                                               CGamePrefabSettings::GetInstance().LoadFromXml(
                                                   CGamePrefabSettings::kDefaultPath);
                                               return true;
                                           },
                                           [] { CGamePrefabSettings::GetInstance().Shutdown(); }}}));
    if (world)
        table.Append(Vesk::CManagerTable({Step<CSprite3DManager>("3D sprites"), Step<CEntityFactory>("entities")}));
    table.Append(Vesk::CManagerTable({Step<CControllerManager>("controllers")}));
    if (world)
        table.Append(Vesk::CManagerTable({Step<CAttackPool>("attacks")}));
    if (master)
        table.Append(Vesk::CManagerTable({{"game master",
                                           [] {
                                               // Init's result is not checked either, so this step
                                               // never fails.
                                               CGameMaster& gameMaster = CGameMaster::GetInstance();
                                               gameMaster.Init();
                                               // Without it no sound plays; the game still runs.
                                               gameMaster.LoadSoundList(kSoundList);
                                               return true;
                                           },
                                           [] { CGameMaster::GetInstance().Shutdown(); }}}));
    if (play)
        table.Append(Vesk::CManagerTable({Step<CGlobalSkillList>("skills")}));
    if (level)
        table.Append(Vesk::CManagerTable(
            {{"level", [levelPath, play] { return CLevelManager::GetInstance().LoadLevel(levelPath) || !play; },
              [] { CLevelManager::GetInstance().UnloadLevel(); }}}));
    // Init's result is dropped, so waves never fail a play; as the last step they start after the
    // level they read and stop first.
    if (play)
        table.Append(Vesk::CManagerTable({{"waves",
                                           [] {
                                               // A level without waves plays without them.
                                               CWaveManager::GetInstance().Init();
                                               return true;
                                           },
                                           [] { CWaveManager::GetInstance().Shutdown(); }}}));
    return table;
}

} // namespace Game
