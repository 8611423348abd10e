// FightBot: a player at the keyboard who reads the game as a player reads the screen and acts
// only through key messages, at a person's rhythm. Shared by the in-process play tests and the
// soak program.
#pragma once

#include "game/base/GameEnums.h"
#include "game/combat/CAttackPool.h"
#include "game/controllers/IController.h"
#include "game/entities/CCharacter.h"
#include "game/entities/CEntityFactory.h"
#include "game/entities/CPickupItem.h"
#include "game/moves/CMoveQueue.h"
#include "game/terrain/CTerrain.h"
#include "game/world/CLevelManager.h"
#include "physics/CRigidBody.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "render/CCamera.h"
#include "render/CCameraManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace playtest {

using Game::CCharacter;

constexpr float kFrame = 1.0f / 60.0f;

// A player at the keyboard who lets the enemy come and strike first. It holds its ground until an
// enemy attack shows (or its patience runs out), then walks to the nearest living enemy (one that
// can be hurt first) and swings a combo at it, pressing again once the last swing is over; after
// the combo it dodges away and waits again. With no enemy left for a while (long enough for the
// next wave to rise) it walks up to a boss that waits, which wakes as it comes near. While dead it
// presses attack to revive. A press holds its key for a few hundredths of a second and presses
// come no faster than a person's fingers, six a second; it walks round what stands in its way,
// reading the ground as a person sees it. Its timings are in seconds, counted in the frames of
// the step the game runs at.
class FightBot {
public:
    // A bot that dodges also steps out of the box of every enemy blow about to land and out of the
    // line of every shot flying at it, gathers the coins, potions and skills lying near, and
    // fights an awake boss only in the rest after its landing, keeping clear of it otherwise.
    // step: the seconds each frame of the game takes.
    explicit FightBot(bool dodges = false, float step = kFrame) : m_Dodges(dodges), m_Step(step) {}

    // Keeps the bot to a spot, as a player who holds a place: while no enemy stands within
    // kPostFight of it, it walks back there before it gathers anything, so that the waves come to
    // it at that spot. A boss, waiting or awake, is fought as without a post.
    void KeepTo(const CVector3D& post)
    {
        m_Post = post;
        m_HasPost = true;
    }

    // This frame's key messages.
    std::vector<win::Message> Step(const CCharacter& player)
    {
        ++m_Frame;
        std::set<uint32_t> keys;
        const CCharacter* enemy = NearestEnemy(player);
        if (enemy)
            m_LastEnemySeen = m_Frame;
        else if (m_Frame > m_LastEnemySeen + Frames(kNextWaveWait))
            enemy = WaitingBoss();
        const bool free = player.GetMoveQueue().IsEmpty() && player.m_ActionLockTimer <= 0.0f;
        if (EnemyAttackShows(player))
            m_Patience = 0.0f;
        WatchBossLanding(player);
        m_Patience -= m_Step;
        CVector3D out, aside;
        if (player.m_Health < 1) {
            if (m_Frame % 20 == 0)
                Tap(kAttack);
        } else if (m_Dodges && ShotComing(player, aside)) {
            // Out of the line of a shot flying at it, dodging when it can.
            Steer(aside.x, aside.z, keys);
            if (free && m_Frame >= m_LastDodge + Frames(kDodgeGap) && Tap(kDodge))
                m_LastDodge = m_Frame;
        } else if (m_Dodges && BlowOver(player, out)) {
            // Out of the box of a blow about to land by the shortest open way, dodging when it
            // can, then straight back at the enemy once the blow is over.
            Walk(player, out.x, out.z, keys);
            if (free && m_Frame >= m_LastDodge + Frames(kDodgeGap) && Tap(kDodge))
                m_LastDodge = m_Frame;
            m_Swings = 0;
            m_Patience = 0.0f;
        } else if (m_HasPost && !(enemy && IsBoss(*enemy)) && Distance(player.GetPosition(), m_Post) > kPostReach &&
                   !(enemy && Distance(player.GetPosition(), enemy->GetPosition()) < kPostFight)) {
            Approach(player, m_Post, keys);
        } else if (const Game::CEntity* pickup = PickupToGather(player, enemy)) {
            // Coins, potions and skills lying near, while no enemy presses it; one not reached in
            // kPickupTime is left where it lies.
            if (pickup->GetSerial() != m_Gathering)
                m_GatherFrom = m_Frame;
            m_Gathering = pickup->GetSerial();
            if (m_Frame > m_GatherFrom + Frames(kPickupTime))
                m_LeftLying.insert(m_Gathering);
            Approach(player, pickup->GetPosition(), keys);
        } else if (m_Dodges && enemy && IsBoss(*enemy) && enemy->GetController()->m_Enabled) {
            FightBoss(player, *enemy, free, keys);
        } else if (enemy && m_Patience <= 0.0f) {
            const float dx = enemy->GetPosition().x - player.GetPosition().x;
            const float dz = enemy->GetPosition().z - player.GetPosition().z;
            const float distance = std::sqrt(dx * dx + dz * dz);
            const float bodies = 0.5f * (enemy->GetDimensions().x + player.GetDimensions().x);
            if (m_Swings >= kCombo) {
                if (free && Tap(kDodge)) {
                    // Away from the enemy, dodging, then wait for its next move.
                    Steer(-dx, -dz, keys);
                    m_Swings = 0;
                    m_Patience = kPatience;
                }
            } else {
                // Not into the box of a blow about to land: it waits for the blow to pass.
                if (distance > bodies + kStandOff && !(m_Dodges && BlowAhead(player, dx / distance, dz / distance)))
                    Approach(player, enemy->GetPosition(), keys);
                if (distance < bodies + kSwingReach && free && Tap(kAttack))
                    ++m_Swings;
            }
        }
        for (const auto& [key, until] : m_TapUntil)
            if (m_Frame < until)
                keys.insert(key);
        std::vector<win::Message> messages;
        for (uint32_t key : m_Held)
            if (!keys.count(key))
                messages.push_back(Key(win::WM_KEYUP, key));
        for (uint32_t key : keys)
            if (!m_Held.count(key))
                messages.push_back(Key(win::WM_KEYDOWN, key));
        m_Held = keys;
        return messages;
    }

    // The living enemies: characters other than the player, awake, neither dying nor dead, with a
    // working controller.
    static std::vector<CCharacter*> LivingEnemies()
    {
        std::vector<CCharacter*> enemies;
        for (const auto& [name, entity] : Game::CEntityFactory::GetInstance().GetLiveEntities()) {
            auto* character = dynamic_cast<CCharacter*>(entity);
            if (character && name != "player" && !character->IsDormant() &&
                character->m_LifeState == Game::LIFE_ALIVE && character->GetController() &&
                character->GetController()->m_Enabled)
                enemies.push_back(character);
        }
        return enemies;
    }

    // A boss standing in the level that its trigger has not woken yet: a living character whose
    // boss controller is disabled.
    static CCharacter* WaitingBoss()
    {
        for (const auto& [name, entity] : Game::CEntityFactory::GetInstance().GetLiveEntities()) {
            auto* character = dynamic_cast<CCharacter*>(entity);
            const Game::IController* controller = character ? character->GetController() : nullptr;
            if (controller && controller->GetControllerType() == Game::BIGBOSS && !controller->m_Enabled &&
                character->m_LifeState == Game::LIFE_ALIVE)
                return character;
        }
        return nullptr;
    }

private:
    static constexpr uint32_t kAttack = 'J';
    static constexpr uint32_t kDodge = 'K';
    static constexpr int kCombo = 5;
    // Seconds it waits for an enemy to strike; longer than any kind takes to rise, walk up from
    // thirty units to its attack radius and wait out its attack cooldown.
    static constexpr float kPatience = 6.0f;
    // Distances beyond the two bodies' half widths: the swing lands within the first, the bot walks
    // up to the second.
    static constexpr float kSwingReach = 6.0f;
    static constexpr float kStandOff = 2.5f;
    // It dodges out of an enemy blow's box at most once in kDodgeGap seconds, and keeps this much
    // clear of the box's edge.
    static constexpr float kDodgeGap = 1.5f;
    static constexpr float kBlowMargin = 1.0f;
    // A shot this far ahead on its way is watched; one whose line passes within kShotClearance of
    // the player's middle (the shot's and the player's half widths) is stepped out of.
    static constexpr float kShotWatch = 30.0f;
    static constexpr float kShotClearance = 4.0f;
    // A bot kept to a post goes back once it stands farther than kPostReach from it and no enemy
    // stands within kPostFight of it.
    static constexpr float kPostReach = 2.0f;
    static constexpr float kPostFight = 30.0f;
    // Seconds it waits after the last enemy fell before it goes up to a waiting boss: long enough
    // for the next wave's enemies to rise.
    static constexpr float kNextWaveWait = 8.0f;
    // It gathers pickups this near while no enemy stands within kPickupSafety.
    static constexpr float kPickupReach = 40.0f;
    static constexpr float kPickupSafety = 25.0f;
    static constexpr float kPickupTime = 4.0f;
    // The boss: the reach of its smashes from its middle, the rise above the player at which it
    // counts as aloft, the name of its landing and the seconds of the rest that follows it.
    static constexpr float kBossBerth = 36.0f;
    static constexpr float kBossAloft = 15.0f;
    static constexpr const char* kBossLanding = "TreantJumpSmash";
    static constexpr float kBossOpening = 110.0f / 60.0f;
    // Backing off looks kRoomSteps look-ahead steps ahead for room, on ways no more than about
    // 110 degrees from the way away; roaming keeps its way while kRoamRoom steps stay open.
    static constexpr int kRoomSteps = 8;
    static constexpr float kFleeSpread = -0.4f;
    static constexpr int kRoamRoom = 2;
    // A roam that got less far than kRoamProgress in kRoamCheckTime seconds turns a quarter.
    static constexpr float kRoamCheckTime = 0.25f;
    static constexpr float kRoamProgress = 1.5f;
    // A way is found again every kPathTime seconds; it aims kPathLead columns ahead along it, and
    // looks for it within kPathMargin columns about its two ends.
    static constexpr float kPathTime = 20.0f / 60.0f;
    static constexpr size_t kPathLead = 2;
    static constexpr int kPathMargin = 12;
    // The screen's left and right edges among the camera frustum's planes.
    static constexpr unsigned kLeftEdge = 2;
    static constexpr unsigned kRightEdge = 3;
    // Beyond this a coordinate is not worth a key.
    static constexpr float kDeadZone = 1.5f;
    // A press holds its key this many seconds; two presses are at least kPressGap seconds apart.
    static constexpr float kTapTime = 4.0f / 60.0f;
    static constexpr float kPressGap = 1.0f / 6.0f;
    // How far ahead a walk looks at the ground, and how much more the direction taken last counts.
    static constexpr float kLookAhead = 4.0f;
    static constexpr float kKeepWay = 0.05f;
    // A way walked this long without getting kStuckStep further is shut for kShutTime, as a
    // player tries another key when his man stands against something in the way.
    static constexpr float kStuckTime = 1.0f;
    static constexpr float kStuckStep = 1.0f;
    static constexpr float kShutTime = 1.5f;

    // The distance between the two points, seen from above.
    static float Distance(const CVector3D& a, const CVector3D& b) { return std::hypot(a.x - b.x, a.z - b.z); }

    static const CCharacter* NearestEnemy(const CCharacter& player)
    {
        const CCharacter* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (const CCharacter* enemy : LivingEnemies()) {
            const CVector3D d = enemy->GetPosition() - player.GetPosition();
            // An enemy that cannot be hurt now is left for later.
            const float cost = d.x * d.x + d.z * d.z + (enemy->m_Invulnerable ? 1e6f : 0.0f);
            if (cost < best) {
                best = cost;
                nearest = enemy;
            }
        }
        return nearest;
    }

    static bool IsBoss(const CCharacter& enemy)
    {
        return enemy.GetController() && enemy.GetController()->GetControllerType() == Game::BIGBOSS;
    }

    // The boss's landing from its leap, seen ending, opens the rest that follows it.
    void WatchBossLanding(const CCharacter& player)
    {
        bool landing = false;
        for (const Game::AttackRecord* attack : Game::CAttackPool::GetInstance().GetActiveAttacks()) {
            const auto* user = dynamic_cast<const CCharacter*>(attack->m_User.Get());
            landing = landing || (user && user != &player && IsBoss(*user) && attack->m_Name == kBossLanding);
        }
        if (m_BossLanding && !landing)
            m_OpeningUntil = m_Frame + Frames(kBossOpening);
        m_BossLanding = landing;
    }

    // A boss is fought as a player learns to: while it hangs in the air it keeps moving, so that
    // its landing misses; while it rests after the landing it goes in and swings; otherwise it
    // keeps beyond the reach of its smashes, backing off into the open.
    void FightBoss(const CCharacter& player, const CCharacter& boss, bool free, std::set<uint32_t>& keys)
    {
        const float dx = boss.GetPosition().x - player.GetPosition().x;
        const float dz = boss.GetPosition().z - player.GetPosition().z;
        const float distance = std::max(std::hypot(dx, dz), 1e-3f);
        if (boss.GetPosition().y > player.GetPosition().y + kBossAloft) {
            Roam(player, keys);
        } else if (m_Frame < m_OpeningUntil) {
            const float bodies = 0.5f * (boss.GetDimensions().x + player.GetDimensions().x);
            if (distance > bodies + kStandOff)
                Approach(player, boss.GetPosition(), keys);
            if (distance < bodies + kSwingReach && free)
                Tap(kAttack);
        } else if (distance < kBossBerth) {
            Flee(player, -dx / distance, -dz / distance, keys);
        }
    }

    // How many look-ahead steps along the unit direction the ground stays open, up to kRoomSteps.
    static int Room(const CCharacter& player, float ux, float uz)
    {
        const CVector3D at = player.GetPosition();
        const unsigned here = GroundTop(at.x, at.z);
        const float half = 0.5f * player.GetDimensions().x;
        for (int k = 1; k <= kRoomSteps; ++k) {
            const float x = at.x + ux * kLookAhead * float(k), z = at.z + uz * kLookAhead * float(k);
            const unsigned top = GroundTop(x, z);
            if (top == 0 || top > here || OnObstacle(x, z, half) || !InView(CVector3D(x, at.y, z), half))
                return k - 1;
        }
        return kRoomSteps;
    }

    // Of the eight key directions open to a walk that lead at least the spread along the unit
    // direction, the one with the most room ahead (the most along it where two have alike).
    static int RoomiestWay(const CCharacter& player, float ux, float uz, float spread)
    {
        int best = -1;
        float bestScore = -std::numeric_limits<float>::max();
        for (int i = 0; i < 8; ++i) {
            const float angle = float(i) * 0.785398163f;
            const float wx = std::cos(angle), wz = std::sin(angle);
            const float along = wx * ux + wz * uz;
            if (along < spread || !IsOpen(player, wx, wz))
                continue;
            const float score = float(Room(player, wx, wz)) + along;
            if (score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
        return best;
    }

    // The keys of one of the eight key directions (none for -1), remembered as the way taken last.
    void WalkWay(int way, std::set<uint32_t>& keys)
    {
        if (way < 0)
            return;
        m_LastWay = way;
        const float angle = float(way) * 0.785398163f;
        Steer(std::cos(angle) * 2.0f * kDeadZone, std::sin(angle) * 2.0f * kDeadZone, keys);
    }

    // Away along the unit direction, into the open rather than into a corner.
    void Flee(const CCharacter& player, float ux, float uz, std::set<uint32_t>& keys)
    {
        WalkWay(RoomiestWay(player, ux, uz, kFleeSpread), keys);
    }

    // On the move without a goal: on the way taken last while it has room and the body gets on,
    // else the roomiest way.
    void Roam(const CCharacter& player, std::set<uint32_t>& keys)
    {
        const CVector3D at = player.GetPosition();
        if (m_Frame >= m_RoamCheck + Frames(kRoamCheckTime)) {
            if (std::hypot(at.x - m_RoamFrom.x, at.z - m_RoamFrom.z) < kRoamProgress)
                m_LastWay = (m_LastWay + 2) % 8;
            m_RoamFrom = at;
            m_RoamCheck = m_Frame;
        }
        if (m_LastWay >= 0) {
            const float angle = float(m_LastWay) * 0.785398163f;
            const float wx = std::cos(angle), wz = std::sin(angle);
            if (IsOpen(player, wx, wz) && Room(player, wx, wz) >= kRoamRoom) {
                WalkWay(m_LastWay, keys);
                return;
            }
        }
        WalkWay(RoomiestWay(player, 1.0f, 0.0f, -1.0f), keys);
    }

    // The nearest pickup lying within kPickupReach that it can take, while the nearest enemy
    // stands no nearer than kPickupSafety or it waits for the enemy to strike.
    const Game::CEntity* PickupToGather(const CCharacter& player, const CCharacter* enemy) const
    {
        if (!m_Dodges)
            return nullptr;
        const CVector3D p = player.GetPosition();
        // An awake boss is kept at a distance while its smashes may come.
        const bool boss = enemy && IsBoss(*enemy) && enemy->GetController()->m_Enabled;
        if (enemy && (m_Patience <= 0.0f || boss)) {
            const float safety = boss ? 2.0f * kBossBerth : kPickupSafety;
            const CVector3D d = enemy->GetPosition() - p;
            if (d.x * d.x + d.z * d.z < safety * safety)
                return nullptr;
        }
        const Game::CEntity* nearest = nullptr;
        float best = kPickupReach * kPickupReach;
        for (const Game::CEntity* entity : Game::CEntityFactory::GetInstance().FindByType(Game::PICKUPITEM)) {
            const auto* pickup = dynamic_cast<const Game::CPickupItem*>(entity);
            if (!pickup || !pickup->IsCollectable() || pickup->GetCollectedState() != Game::PICKUP_LYING ||
                m_LeftLying.count(pickup->GetSerial()))
                continue;
            const CVector3D d = pickup->GetPosition() - p;
            const float distance = d.x * d.x + d.z * d.z;
            if (distance < best && GroundTop(pickup->GetPosition().x, pickup->GetPosition().z) != 0) {
                best = distance;
                nearest = pickup;
            }
        }
        return nearest;
    }

    // An attack of anyone but the player is under way.
    static bool EnemyAttackShows(const CCharacter& player)
    {
        for (const Game::AttackRecord* attack : Game::CAttackPool::GetInstance().GetActiveAttacks())
            if (attack->m_User.Get() != &player)
                return true;
        return false;
    }

    // The box of an enemy blow under way (not a trap's strike, which is walked round, nor a shot,
    // which is stepped out of), widened by the player's half width and a margin.
    template <typename Visit>
    static void ForEachBlowBox(const CCharacter& player, Visit visit)
    {
        const float widen = 0.5f * player.GetDimensions().x + kBlowMargin;
        for (const Game::AttackRecord* attack : Game::CAttackPool::GetInstance().GetActiveAttacks()) {
            const auto* user = dynamic_cast<const CCharacter*>(attack->m_User.Get());
            if (!user || user == &player || !attack->m_pBody || attack->m_MovementType == Game::ATTACK_FLIES)
                continue;
            // The box as it lies in the world, turned with its user's facing.
            const CAABB box = attack->m_pBody->GetAABB();
            visit(box.min - CVector3D(widen, 0.0f, widen), box.max + CVector3D(widen, 0.0f, widen));
        }
    }

    static bool Inside(const CVector3D& min, const CVector3D& max, float x, float z)
    {
        return x > min.x && x < max.x && z > min.z && z < max.z;
    }

    // A blow under way whose box holds the player; the way out of it: of the eight key directions
    // open to a walk, the one that leaves the box in the shortest walk.
    static bool BlowOver(const CCharacter& player, CVector3D& out)
    {
        const CVector3D p = player.GetPosition();
        const float never = std::numeric_limits<float>::max();
        float best = never;
        ForEachBlowBox(player, [&](const CVector3D& min, const CVector3D& max) {
            if (!Inside(min, max, p.x, p.z))
                return;
            for (int i = 0; i < 8; ++i) {
                const float angle = float(i) * 0.785398163f;
                const float ux = std::cos(angle), uz = std::sin(angle);
                if (!IsOpen(player, ux, uz))
                    continue;
                const float tx = ux > 1e-3f ? (max.x - p.x) / ux : ux < -1e-3f ? (p.x - min.x) / -ux : never;
                const float tz = uz > 1e-3f ? (max.z - p.z) / uz : uz < -1e-3f ? (p.z - min.z) / -uz : never;
                const float walk = std::min(tx, tz);
                if (walk < best) {
                    best = walk;
                    out = CVector3D(ux, 0.0f, uz);
                }
            }
        });
        return best < never;
    }

    // Whether a step along the unit direction enters the box of a blow under way.
    static bool BlowAhead(const CCharacter& player, float ux, float uz)
    {
        const CVector3D p = player.GetPosition();
        bool ahead = false;
        ForEachBlowBox(player, [&](const CVector3D& min, const CVector3D& max) {
            ahead = ahead || Inside(min, max, p.x + ux * kLookAhead, p.z + uz * kLookAhead);
        });
        return ahead;
    }

    // A shot of an enemy flying at the player whose line, along its flight, passes near it; the way
    // out of that line (across the flight, on the side the player already stands).
    static bool ShotComing(const CCharacter& player, CVector3D& aside)
    {
        for (const Game::AttackRecord* attack : Game::CAttackPool::GetInstance().GetActiveAttacks()) {
            const auto* user = dynamic_cast<const CCharacter*>(attack->m_User.Get());
            if (!user || user == &player || attack->m_MovementType != Game::ATTACK_FLIES || !attack->m_pBody)
                continue;
            const CVector3D at = attack->m_pBody->GetPosition();
            const CVector3D velocity = attack->m_pBody->GetLinearVelocity();
            const float speed = std::hypot(velocity.x, velocity.z);
            if (speed < 1e-3f)
                continue;
            const float ux = velocity.x / speed, uz = velocity.z / speed;
            const float px = player.GetPosition().x - at.x, pz = player.GetPosition().z - at.z;
            const float ahead = px * ux + pz * uz;
            const float across = -px * uz + pz * ux;
            if (ahead < 0.0f || ahead > kShotWatch || std::fabs(across) > kShotClearance)
                continue;
            const float side = across >= 0.0f ? 1.0f : -1.0f;
            aside = CVector3D(-uz * side, 0.0f, ux * side) * (4.0f * kDeadZone);
            return true;
        }
        return false;
    }

    // The frames of the game's step that the seconds take, at least one.
    uint64_t Frames(float seconds) const
    {
        return std::max<uint64_t>(1, static_cast<uint64_t>(std::lround(seconds / m_Step)));
    }

    // Starts a press of the key unless one is held or the last press was too recent.
    bool Tap(uint32_t key)
    {
        if (m_Held.count(key) || m_Frame < m_LastPress + Frames(kPressGap))
            return false;
        m_TapUntil[key] = m_Frame + Frames(kTapTime);
        m_LastPress = m_Frame;
        return true;
    }

    // Towards the target by the shortest way over open ground, as a player walks round a tomb
    // rather than into it: the way is found over the terrain's columns again every kPathTime
    // or when the target moves to another column; without one it walks straight at the target.
    void Approach(const CCharacter& player, const CVector3D& target, std::set<uint32_t>& keys)
    {
        const Game::CTerrain* terrain = Game::CLevelManager::GetInstance().GetTerrain();
        int goal[2], start[2];
        if (!terrain || !Column(*terrain, target, goal) || !Column(*terrain, player.GetPosition(), start)) {
            Walk(player, target.x - player.GetPosition().x, target.z - player.GetPosition().z, keys);
            return;
        }
        if (m_Frame >= m_PathFrame + Frames(kPathTime) || goal[0] != m_PathGoal[0] || goal[1] != m_PathGoal[1]) {
            FindWay(player, *terrain, start, goal);
            m_PathFrame = m_Frame;
            m_PathGoal[0] = goal[0];
            m_PathGoal[1] = goal[1];
        }
        // The first column of the way at least kPathLead columns ahead of the one it stands on.
        CVector3D aim = target;
        for (size_t i = 0; i < m_Way.size(); ++i)
            if (m_Way[i].first == start[0] && m_Way[i].second == start[1]) {
                const size_t next = std::min(i + kPathLead, m_Way.size() - 1);
                if (next + 1 < m_Way.size()) {
                    terrain->BlockToWorld(
                        aim, Game::BlockPosition(unsigned(m_Way[next].first), unsigned(m_Way[next].second), 0));
                }
                break;
            }
        Walk(player, aim.x - player.GetPosition().x, aim.z - player.GetPosition().z, keys);
    }

    // The terrain column under a point; false off the grid.
    static bool Column(const Game::CTerrain& terrain, const CVector3D& at, int out[2])
    {
        const CVector3D cell = (at - terrain.GetOrigin()) / terrain.GetBlockSize();
        out[0] = int(std::lround(cell.x));
        out[1] = int(std::lround(cell.z));
        return out[0] >= 0 && out[1] >= 0 && out[0] < int(Game::MAX_WIDTH) && out[1] < int(Game::MAX_DEPTH);
    }

    // The shortest way, by a breadth-first search over the columns of a window about the two ends,
    // through columns whose ground is no higher than where the player stands and which no trap or
    // crate covers; moves along a diagonal only where both sides are open. Kept in m_Way, empty
    // when none is found.
    void FindWay(const CCharacter& player, const Game::CTerrain& terrain, const int start[2], const int goal[2])
    {
        m_Way.clear();
        const int x0 = std::max(0, std::min(start[0], goal[0]) - kPathMargin);
        const int z0 = std::max(0, std::min(start[1], goal[1]) - kPathMargin);
        const int x1 = std::min(int(Game::MAX_WIDTH) - 1, std::max(start[0], goal[0]) + kPathMargin);
        const int z1 = std::min(int(Game::MAX_DEPTH) - 1, std::max(start[1], goal[1]) + kPathMargin);
        const int width = x1 - x0 + 1, depth = z1 - z0 + 1;
        const unsigned here = GroundTop(player.GetPosition().x, player.GetPosition().z);
        const float half = 0.5f * player.GetDimensions().x;
        // Per column: the column it was reached from, -1 for the start, -2 not reached.
        std::vector<int> from(size_t(width) * size_t(depth), -2);
        std::vector<char> open(from.size(), 0);
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) {
                CVector3D at;
                terrain.BlockToWorld(at, Game::BlockPosition(unsigned(x), unsigned(z), 0));
                const unsigned top = GroundTop(at.x, at.z);
                open[size_t(x - x0) * size_t(depth) + size_t(z - z0)] =
                    top != 0 && top <= here && !OnObstacle(at.x, at.z, half);
            }
        const auto index = [&](int x, int z) { return size_t(x - x0) * size_t(depth) + size_t(z - z0); };
        const size_t goalIndex = index(goal[0], goal[1]);
        open[goalIndex] = 1;
        std::vector<size_t> queue{index(start[0], start[1])};
        from[queue.front()] = -1;
        for (size_t head = 0; head < queue.size() && from[goalIndex] == -2; ++head) {
            const int x = int(queue[head] / size_t(depth)) + x0, z = int(queue[head] % size_t(depth)) + z0;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dz = -1; dz <= 1; ++dz) {
                    const int nx = x + dx, nz = z + dz;
                    if ((dx == 0 && dz == 0) || nx < x0 || nz < z0 || nx > x1 || nz > z1)
                        continue;
                    const size_t n = index(nx, nz);
                    if (!open[n] || from[n] != -2 || (dx && dz && (!open[index(nx, z)] || !open[index(x, nz)])))
                        continue;
                    from[n] = int(queue[head]);
                    queue.push_back(n);
                }
        }
        if (from[goalIndex] == -2)
            return;
        for (int at = int(goalIndex); at >= 0; at = from[size_t(at)])
            m_Way.emplace_back(at / depth + x0, at % depth + z0);
        std::reverse(m_Way.begin(), m_Way.end());
    }

    // The height of the ground's top under a point (0 off the ground or without a terrain).
    static unsigned GroundTop(float x, float z)
    {
        const Game::CTerrain* terrain = Game::CLevelManager::GetInstance().GetTerrain();
        if (!terrain)
            return 0;
        const CVector3D at = (CVector3D(x, 0.0f, z) - terrain->GetOrigin()) / terrain->GetBlockSize();
        if (at.x < -0.5f || at.z < -0.5f)
            return 0;
        Game::BlockPosition column(unsigned(std::lround(at.x)), unsigned(std::lround(at.z)), 0);
        if (!column.IsInGrid())
            return 0;
        terrain->FindColumnTop(column);
        return column.mBlockHeight;
    }

    // Whether a body of the half width at the point stands inside the screen's left and right
    // edges, which hold the player in (as they do where the camera stands still for a boss).
    static bool InView(const CVector3D& at, float half)
    {
        const Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera();
        if (!camera)
            return true;
        const CFrustum frustum = camera->GetFrustum();
        // The planes face out of the view.
        return frustum[kLeftEdge].SignedDistance(at) < -half && frustum[kRightEdge].SignedDistance(at) < -half;
    }

    // Whether a trap or a crate stands at the point, its box widened by the margin.
    static bool OnObstacle(float x, float z, float margin)
    {
        for (const int type : {Game::GENERIC_TRAPS, Game::DESTRUCTIBLE_OBJECT})
            for (const Game::CEntity* trap : Game::CEntityFactory::GetInstance().FindByType(type)) {
                CAABB box;
                trap->GetBoundingBox(box);
                if (x > box.min.x - margin && x < box.max.x + margin && z > box.min.z - margin &&
                    z < box.max.z + margin)
                    return true;
            }
        return false;
    }

    // Whether the player's body, a step further along the unit direction, stands on ground no
    // higher than where it stands now, clear of the traps and crates and inside the screen.
    static bool IsOpen(const CCharacter& player, float ux, float uz)
    {
        const CVector3D at = player.GetPosition();
        const unsigned here = GroundTop(at.x, at.z);
        const float half = 0.5f * player.GetDimensions().x;
        const CVector3D ahead(at.x + ux * kLookAhead, at.y, at.z + uz * kLookAhead);
        if (OnObstacle(ahead.x, ahead.z, half) || !InView(ahead, half))
            return false;
        for (const float cx : {-half, half})
            for (const float cz : {-half, half}) {
                const unsigned ahead = GroundTop(at.x + ux * kLookAhead + cx, at.z + uz * kLookAhead + cz);
                if (ahead == 0 || ahead > here)
                    return false;
            }
        return true;
    }

    // Towards (dx, dz) as a player reads the ground on the screen: of the eight key directions
    // whose way ahead is open, the one that gains most on the target, keeping to the side taken
    // last when two gain alike (so that it walks round a pillar, not to and fro before it).
    void Walk(const CCharacter& player, float dx, float dz, std::set<uint32_t>& keys)
    {
        const CVector3D at = player.GetPosition();
        if (Distance(at, m_WalkFrom) >= kStuckStep || m_Frame > m_WalkSince + Frames(kStuckTime) + 1) {
            m_WalkFrom = at;
            m_WalkSince = m_Frame;
        } else if (m_Frame == m_WalkSince + Frames(kStuckTime) && m_LastWay >= 0) {
            m_ShutWay = m_LastWay;
            m_ShutUntil = m_Frame + Frames(kShutTime);
        }
        const float length = std::hypot(dx, dz);
        int best = -1;
        float bestScore = -std::numeric_limits<float>::max();
        for (int i = 0; i < 8; ++i) {
            const float angle = float(i) * 0.785398163f;
            const float ux = std::cos(angle), uz = std::sin(angle);
            if (!IsOpen(player, ux, uz) || (i == m_ShutWay && m_Frame < m_ShutUntil))
                continue;
            const float score = (ux * dx + uz * dz) / length + (i == m_LastWay ? kKeepWay : 0.0f);
            if (score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
        if (best < 0)
            Steer(dx, dz, keys);
        else
            WalkWay(best, keys);
    }

    static void Steer(float dx, float dz, std::set<uint32_t>& keys)
    {
        if (dx > kDeadZone)
            keys.insert(win::VK_RIGHT);
        else if (dx < -kDeadZone)
            keys.insert(win::VK_LEFT);
        if (dz > kDeadZone)
            keys.insert(win::VK_UP);
        else if (dz < -kDeadZone)
            keys.insert(win::VK_DOWN);
    }

    static win::Message Key(uint32_t code, uint32_t key)
    {
        win::Message m;
        m.code = code;
        m.vk = key;
        return m;
    }

    std::set<uint32_t> m_Held;
    std::map<uint32_t, uint64_t> m_TapUntil;
    uint64_t m_Frame = 0;
    uint64_t m_LastPress = 0;
    uint64_t m_LastDodge = 0;
    uint64_t m_LastEnemySeen = 0;
    std::vector<std::pair<int, int>> m_Way;
    uint64_t m_PathFrame = 0;
    int m_PathGoal[2] = {-1, -1};
    bool m_BossLanding = false;
    uint64_t m_OpeningUntil = 0;
    CVector3D m_RoamFrom;
    uint64_t m_RoamCheck = 0;
    bool m_Dodges = false;
    float m_Step = kFrame;
    CVector3D m_Post;
    bool m_HasPost = false;
    std::set<uint64_t> m_LeftLying;
    uint64_t m_Gathering = 0;
    uint64_t m_GatherFrom = 0;
    int m_LastWay = -1;
    // Where and when the player last got anywhere walking, and the way shut since.
    CVector3D m_WalkFrom;
    uint64_t m_WalkSince = 0;
    int m_ShutWay = -1;
    uint64_t m_ShutUntil = 0;
    int m_Swings = 0;
    float m_Patience = kPatience;
};

} // namespace playtest
