/*
 * Builds one text line per frame about the running game and appends it to a file. Describe starts
 * each line with the frame number, the top state's name and, while the level editor is open, its
 * fields. It then adds either "player=none" or the player's level, position, health, life state,
 * front move, controller details, game-master stats and active attacks. When a name was given, the
 * named entity's text closes the line. WriteFrame writes that line with the probe's own entity
 * name.
 */
#include "app/CPlayerProbe.h"

#include "frame/CGameManager.h"
#include "game/base/GameEnums.h"
#include "game/combat/CAttackPool.h"
#include "game/controllers/CPlayerController.h"
#include "game/editor/CLevelEditor.h"
#include "game/editor/CLevelEditorMessageSystem.h"
#include "game/entities/CCharacter.h"
#include "game/entities/CEntityFactory.h"
#include "game/moves/CMove.h"
#include "game/terrain/CTerrain.h"
#include "game/world/CGameMaster.h"
#include "game/world/CLevelManager.h"

#include <sstream>

namespace Game {

namespace {

// Any value not listed here, including an unknown anim state, prints as "-".
const char* AnimStateName(int state)
{
    switch (state) {
    case CPlayerController::IDLE: return "IDLE";
    case CPlayerController::RUNTWO: return "RUNTWO";
    case CPlayerController::JUMP: return "JUMP";
    case CPlayerController::ATTACKNORMAL: return "ATTACKNORMAL";
    case CPlayerController::ATTACKUPPERCUT: return "ATTACKUPPERCUT";
    case CPlayerController::SWINGONE: return "SWINGONE";
    case CPlayerController::SWINGTWO: return "SWINGTWO";
    case CPlayerController::SWINGTHREE: return "SWINGTHREE";
    case CPlayerController::STRETCH: return "STRETCH";
    case CPlayerController::FIRESHOT: return "FIRESHOT";
    case CPlayerController::MOVE: return "MOVE";
    case CPlayerController::SPAWN: return "SPAWN";
    default: return "-";
    }
}

// Joins the names of the pool's active attacks whose user is this player, in the pool's order. For
// example, two such attacks named A and B give "A,B", and none gives "-".
std::string PlayerAttacks(const CEntity* player)
{
    std::string names;
    for (const AttackRecord* attack : CAttackPool::GetInstance().GetActiveAttacks()) {
        if (attack->m_User.Get() != player)
            continue;
        // A comma goes only before the second and later names, so the list never starts with one.
        names += names.empty() ? "" : ",";
        names += attack->m_Name;
    }
    return names.empty() ? "-" : names;
}

// While the level editor is open: its edit history (size and current index), the terrain's blocks
// and the level's collision boxes.
std::string EditorFields()
{
    // With the editor closed the text is empty, so Describe adds nothing between the state and the
    // rest.
    if (!CLevelEditor::GetInstance().IsActive())
        return "";
    const CLevelEditorMessageSystem& history = CLevelEditorMessageSystem::GetInstance();
    const CTerrain* terrain = CLevelManager::GetInstance().GetTerrain();
    std::ostringstream fields;
    fields << " edits=" << history.GetHistorySize() << "@" << history.GetCurrentIndex()
           << " blocks=" << (terrain ? terrain->GetBlockCount() : 0)
           << " boxes=" << CEntityFactory::GetInstance().FindByType(COLLISIONBOX).size();
    return fields.str();
}

// " entity=x,y,z shown=0|1" for the named entity, " entity=none" while it does not exist.
std::string DescribeEntity(const std::string& name)
{
    const CEntity* entity = CEntityFactory::GetInstance().GetEntityByName(name);
    if (!entity)
        return " entity=none";
    std::ostringstream text;
    const CVector3D& at = entity->GetPosition();
    text << " entity=" << at.x << ',' << at.y << ',' << at.z << " shown=" << (entity->IsVisible() ? 1 : 0);
    return text.str();
}

} // namespace

// The file is opened for appending, so lines from earlier runs stay in front of this run's lines.
CPlayerProbe::CPlayerProbe(const std::string& path, std::string entityName)
    : m_File(path, std::ios::app), m_EntityName(std::move(entityName))
{
}

std::string CPlayerProbe::Describe(uint64_t frame, const std::string& entityName)
{
    // The entity text is built first because it ends both forms of the line. An empty name adds
    // nothing.
    const std::string entity = entityName.empty() ? std::string() : DescribeEntity(entityName);
    std::ostringstream line;
    const Vesk::IGameState* top = Vesk::CGameManager::GetInstance().GetCurrentState();
    line << "frame=" << frame << " state=" << (top ? top->GetName() : "-") << EditorFields();
    // The cast means that an entity named "player" that is not a CCharacter is reported as
    // "player=none".
    auto* player = dynamic_cast<CCharacter*>(CEntityFactory::GetInstance().GetEntityByName("player"));
    if (!player) {
        line << " player=none" << entity;
        return line.str();
    }
    const CVector3D& at = player->GetPosition();
    const CMove* move = player->GetMoveQueue().GetFront();
    line << " level=" << CLevelManager::GetInstance().GetLevelName() << " x=" << at.x << " y=" << at.y << " z=" << at.z
         << " health=" << player->m_Health << " life=" << player->m_LifeState
         << " move=" << (move ? move->GetName() : "-");
    // These fields appear only when the player's controller is a CPlayerController; otherwise the
    // line goes straight from move to score.
    if (const auto* controller = dynamic_cast<const CPlayerController*>(player->GetController())) {
        line << " anim=" << AnimStateName(controller->GetAnimState())
             << " history=" << controller->GetComboHistory().size() << " charge=" << controller->GetChargeLevel()
             << " skills=" << controller->GetCollectedSkills() << " deaths=" << controller->GetDeathCount();
    }
    const CGameMaster& master = CGameMaster::GetInstance();
    const PlayerStats stats = master.GetPlayerStats(player);
    line << " score=" << master.GetScore(player) << " hits=" << stats.m_Combo << " dealt=" << stats.m_DamageDealt
         << " taken=" << stats.m_DamageTaken << " enemies=" << master.GetRemainingEnemyCount()
         << " attacks=" << PlayerAttacks(player) << entity;
    return line.str();
}

// The flush after every line keeps each finished frame in the file even when the run stops
// part-way.
void CPlayerProbe::WriteFrame(uint64_t frame) { m_File << Describe(frame, m_EntityName) << '\n' << std::flush; }

} // namespace Game
