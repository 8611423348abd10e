#include "game/world/CStragglerRecall.h"

#include "core/Log.h"
#include "game/controllers/CEnemyController.h"
#include "game/entities/CCharacter.h"
#include "game/entities/CEntityFactory.h"
#include "game/entities/CLocationBasedSpawnerTrigger.h"

#include <string>

namespace Game {

namespace {

CEntityFactory& Factory() { return CEntityFactory::GetInstance(); }

// A living, acting enemy: not the player, a dormant template, a boss or one dying.
CCharacter* AsEnemy(CEntity& entity)
{
    auto* character = dynamic_cast<CCharacter*>(&entity);
    const IController* controller = character ? character->GetController() : nullptr;
    if (!controller || !controller->m_Enabled || controller->GetControllerType() == BIGBOSS || character->IsDormant() ||
        character->m_LifeState != LIFE_ALIVE || character->GetName() == "player")
        return nullptr;
    return character;
}

} // namespace

void CStragglerRecall::Update(float dt)
{
    const auto* player = dynamic_cast<const CCharacter*>(Factory().GetEntityByName("player"));
    if (!player)
        return;
    std::unordered_map<uint64_t, Watch> watches;
    for (const auto& entry : Factory().GetLiveEntities()) {
        CCharacter* enemy = AsEnemy(*entry.second);
        if (!enemy)
            continue;
        const uint64_t serial = EntityHandle(enemy).GetSerial();
        const auto known = m_Watches.find(serial);
        Watch watch = known != m_Watches.end() ? known->second : FirstSight(*enemy);
        const float distance = (enemy->GetPosition() - player->GetPosition()).Length();
        if (enemy->m_Spawning || InRange(*enemy, distance) || distance < watch.m_Nearest - kCloseIn) {
            watch.m_Away = 0.0f;
            watch.m_Nearest = distance;
        } else {
            watch.m_Away += dt;
        }
        if (watch.m_Away >= kRecallTime) {
            Recall(*enemy, watch);
            watch.m_Away = 0.0f;
            watch.m_Nearest = FLT_MAX;
        }
        watches.emplace(serial, watch);
    }
    m_Watches.swap(watches);
}

CStragglerRecall::Watch CStragglerRecall::FirstSight(const CCharacter& enemy)
{
    Watch watch;
    watch.m_Origin = enemy.GetPosition();
    float nearest = FLT_MAX;
    for (const CEntity* location : Factory().FindByType(WAVELOCATION)) {
        const CVector3D d = location->GetPosition() - watch.m_Origin;
        const float distance = d.x * d.x + d.z * d.z;
        if (distance < nearest) {
            nearest = distance;
            watch.m_Location = EntityHandle(location);
        }
    }
    return watch;
}

bool CStragglerRecall::InRange(const CCharacter& enemy, float distance)
{
    const auto* controller = dynamic_cast<const CEnemyController*>(enemy.GetController());
    return distance <= (controller ? controller->GetAttackRange() : enemy.m_AttackRadius) + kCrowdMargin;
}

void CStragglerRecall::Recall(CCharacter& enemy, const Watch& watch)
{
    const CVector3D from = enemy.GetPosition();
    if (const CEntity* location = watch.m_Location.Get())
        CLocationBasedSpawnerTrigger::PlaceNear(*location, enemy);
    else
        enemy.SetPosition(watch.m_Origin);
    enemy.StopMoving();
    auto* controller = dynamic_cast<CEnemyController*>(enemy.GetController());
    Vesk::LogLine("CWaveManager: \"" + enemy.GetName() + "\" (" + enemy.GetPrefabName() + ", " +
                  (controller ? controller->GetStateName(1) : std::string()) + ") has not closed in for " +
                  std::to_string(static_cast<int>(kRecallTime)) + " s at (" + std::to_string(from.x) + ", " +
                  std::to_string(from.y) + ", " + std::to_string(from.z) + ") and comes in again");
    if (controller)
        controller->StartOver();
}

} // namespace Game
