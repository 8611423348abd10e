/*
 * Times every live, acting enemy against the player and moves any that has stopped closing in back
 * beside a wave location. Update rebuilds the watch table on each call, taking an enemy's earlier
 * Watch by handle serial or making a new one with FirstSight. Recall orders the wave locations,
 * tries places with PlaceNear and keeps the first that IsFitPlace accepts; when none fits, the
 * enemy goes back to where it stood.
 */
#include "game/world/CStragglerRecall.h"

#include "core/Log.h"
#include "game/controllers/BoxDetour.h"
#include "game/controllers/CEnemyController.h"
#include "game/entities/CCharacter.h"
#include "game/entities/CEntityFactory.h"
#include "game/entities/CLocationBasedSpawnerTrigger.h"
#include "render/CCamera.h"
#include "render/CCameraManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game {

namespace {

CEntityFactory& Factory() { return CEntityFactory::GetInstance(); }

// A living, acting enemy: not the player, a dormant template, a boss or one dying.
CCharacter* AsEnemy(CEntity& entity)
{
    auto* character = dynamic_cast<CCharacter*>(&entity);
    const IController* controller = character ? character->GetController() : nullptr;
    // A null controller also rejects a non-character entity, because character is then null and
    // the check stops before character is used.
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
    // A fresh table replaces m_Watches at the end of the update, so an enemy that is no longer
    // live loses its watch.
    std::unordered_map<uint64_t, Watch> watches;
    for (const auto& entry : Factory().GetLiveEntities()) {
        CCharacter* enemy = AsEnemy(*entry.second);
        if (!enemy)
            continue;
        const uint64_t serial = EntityHandle(enemy).GetSerial();
        const auto known = m_Watches.find(serial);
        Watch watch = known != m_Watches.end() ? known->second : FirstSight(*enemy);
        const float distance = (enemy->GetPosition() - player->GetPosition()).Length();
        // Closing in means beating the nearest distance by more than kCloseIn: after being 50
        // away, an enemy must come under 42. A new watch's m_Nearest is FLT_MAX, so its first
        // update resets it.
        if (enemy->m_Spawning || InRange(*enemy, distance) || distance < watch.m_Nearest - kCloseIn) {
            watch.m_Away = 0.0f;
            watch.m_Nearest = distance;
        } else {
            watch.m_Away += dt;
        }
        // A failed Recall leaves m_Away past kRecallTime, so the recall is tried again on the next
        // update. After a success, m_Nearest returns to FLT_MAX, so the distance from the new
        // place becomes the baseline.
        if (watch.m_Away >= kRecallTime && Recall(*enemy, watch, *player)) {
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
        // This is the squared distance over the ground (x and z) only. When there are no wave
        // locations, m_Location stays an empty handle.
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
    // With an attack range of 3, anything up to 15 away counts as in range.
    return distance <= (controller ? controller->GetAttackRange() : enemy.m_AttackRadius) + kCrowdMargin;
}

bool CStragglerRecall::IsFitPlace(const CCharacter& enemy, const CAABB* held, const CAABB& shown,
                                  const CVector3D& shownAt, const CVector3D& player)
{
    // The bounds were taken at shownAt, so they are shifted by however far the enemy has since
    // moved, giving its box at the place being tried.
    const CVector3D moved = enemy.GetPosition() - shownAt;
    const CAABB box(shown.min + moved, shown.max + moved);
    const Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera();
    if (camera && camera->GetFrustum().Intersects(box))
        return false;
    return !held || !BoxDetour::Crosses(*held, enemy.GetPosition(), player);
}

bool CStragglerRecall::Recall(CCharacter& enemy, const Watch& watch, const CCharacter& player)
{
    const CVector3D from = enemy.GetPosition();
    const CVector3D facing = enemy.GetDirection();
    auto* controller = dynamic_cast<CEnemyController*>(enemy.GetController());
    CAABB heldBox;
    const CAABB* held = controller && controller->GetHoldingBox(heldBox) ? &heldBox : nullptr;
    // What it shows where it stands, moved with it to each place tried.
    CAABB shown;
    // The bounds are taken once, before any move, at the position passed on as shownAt.
    if (!enemy.GetDrawnBounds(shown, true))
        enemy.GetBoundingBox(shown);
    const CVector3D to = player.GetPosition();
    const auto fits = [&] { return IsFitPlace(enemy, held, shown, from, to); };

    // Its own wave location first, then the others nearest the player first.
    std::vector<CEntity*> locations = Factory().FindByType(WAVELOCATION);
    const CEntity* own = watch.m_Location.Get();
    std::sort(locations.begin(), locations.end(), [&](const CEntity* a, const CEntity* b) {
        if ((a == own) != (b == own))
            return a == own;
        return DistanceSquared(a->GetPosition(), to) < DistanceSquared(b->GetPosition(), to);
    });
    bool placed = false;
    // Once placed is true, the inner loop no longer runs, so the enemy stays at the first spot
    // that fits and later locations are passed over.
    for (const CEntity* location : locations)
        for (int spot = 0; spot < kSpotsPerLocation && !placed; ++spot) {
            CLocationBasedSpawnerTrigger::PlaceNear(*location, enemy);
            placed = fits();
        }
    // With no wave locations at all, only the place where the enemy was first seen is tried.
    if (locations.empty()) {
        enemy.SetPosition(watch.m_Origin);
        placed = fits();
    }
    if (!placed) {
        enemy.SetPosition(from);
        enemy.SetDirection(facing);
        return false;
    }
    enemy.StopMoving();
    Vesk::LogLine("CWaveManager: \"" + enemy.GetName() + "\" (" + enemy.GetPrefabName() + ", " +
                  (controller ? controller->GetStateName(1) : std::string()) + ") has not closed in for " +
                  std::to_string(static_cast<int>(kRecallTime)) + " s at (" + std::to_string(from.x) + ", " +
                  std::to_string(from.y) + ", " + std::to_string(from.z) + ") and comes in again");
    if (controller)
        controller->StartOver();
    return true;
}

} // namespace Game
