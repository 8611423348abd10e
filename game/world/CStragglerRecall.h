// CStragglerRecall: the wave manager's bound on how long an enemy keeps away from the fight. It
// times, for every live enemy but a boss, how long it has neither been within its attack's range
// of the player (a second rank kCrowdMargin behind the first counts as in range) nor come
// kCloseIn nearer to the player than it had been since. One that has not closed in for
// kRecallTime seconds, whatever held it (a flight into a corner, a way blocked by a tomb, a fall
// off the level), is brought in again at its wave location (the one nearest where it was first
// seen), standing still, its behaviour started afresh; so every enemy of a wave comes to a player
// who waits, and no wave (nor the boss after the waves) waits for good. Holds its enemies by
// handle serial.
#pragma once

#include "game/entities/EntityHandle.h"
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
    static void Recall(CCharacter& enemy, const Watch& watch);

    std::unordered_map<uint64_t, Watch> m_Watches;
};

} // namespace Game
