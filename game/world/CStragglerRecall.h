// CStragglerRecall: the wave manager's bound on how long an enemy keeps away from the fight. It
// times, for every live enemy but a boss, how long it has neither been within its attack's range
// of the player (a second rank kCrowdMargin behind the first counts as in range) nor come
// kCloseIn nearer to the player than it had been since. One that has not closed in for
// kRecallTime seconds, whatever held it (a flight into a corner, a way blocked by a tomb, a fall
// off the level), is brought in again beside a wave location (the one nearest where it was first
// seen, else the others, nearest the player first), standing still, its behaviour started
// afresh; so every enemy of a wave comes to a player who waits, and no wave (nor the boss after
// the waves) waits for good. It is placed only out of the camera's picture, and only where its
// straight way to the player is clear of the fixed body that last held it up; while no such
// place is found it stays and is tried again the next update. Holds its enemies by handle serial.
#pragma once

#include "game/entities/EntityHandle.h"
#include "math/AABB.h"
#include "math/Vector3D.h"

#include <cfloat>
#include <cstdint>
#include <unordered_map>

namespace Game {

class CCharacter;

class CStragglerRecall {
public:
    static constexpr float kRecallTime = 30.0f;
    static constexpr float kCrowdMargin = 12.0f;
    static constexpr float kCloseIn = 8.0f;
    // Random spots tried beside each wave location.
    static constexpr int kSpotsPerLocation = 4;

    // Times every live enemy against the player named "player" (nothing without one) and brings
    // in again those away too long.
    void Update(float dt);
    // Forgets every enemy.
    void Reset() { m_Watches.clear(); }

private:
    struct Watch {
        EntityHandle m_Location;
        CVector3D m_Origin;
        // The seconds since it last closed in, and the nearest it has been to the player since.
        float m_Away = 0.0f;
        float m_Nearest = FLT_MAX;
    };

    static Watch FirstSight(const CCharacter& enemy);
    static bool InRange(const CCharacter& enemy, float distance);
    // Brings the enemy in again: false, the enemy where it was, when no place will do.
    static bool Recall(CCharacter& enemy, const Watch& watch, const CCharacter& player);
    // Whether the enemy, standing where it stands now, is out of the picture and its way to the
    // player misses the box that held it (when there is one).
    static bool IsFitPlace(const CCharacter& enemy, const CAABB* held, const CAABB& shown, const CVector3D& shownAt,
                           const CVector3D& player);

    std::unordered_map<uint64_t, Watch> m_Watches;
};

} // namespace Game
