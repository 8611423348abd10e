// BoxDetour: the way round a fixed body that holds a walker up on its way to a goal. It finds the
// fixed boxes in the walker's way (a trap, a crate, a terrain block such as a pillar or a tomb;
// boxes standing closer together than the walker is wide count as one, so a row of crates is
// walked round whole), grows their bounds across the ground by the walker's half size and a
// clearance, and leads the walker from corner to corner of that box, on the side whose way to
// the goal is shorter, until the straight line to the goal passes clear of it; a walker held
// within that box (in a gap between its bodies) first backs out the way it came. Owns only the box
// and the side chosen; it works across the ground (x and z) and keeps no pointer to a body.
#pragma once

#include "math/AABB.h"
#include "math/Vector3D.h"

namespace Game {

class BoxDetour {
public:
    // The longest side of a box walked round: a longer body (a wall, a dais) is left to the
    // walker's side-step.
    static constexpr float kMaxBoxSide = 96.0f;
    // How far beyond the walker's half size its way keeps from the box.
    static constexpr float kClearance = 1.5f;
    // How far ahead of the walker's box a body counts as in its way.
    static constexpr float kReach = 2.0f;
    // A body whose top is no higher than this above the walker's feet is ground it walks on.
    static constexpr float kStepHeight = 1.0f;
    // A corner this near counts as passed.
    static constexpr float kCornerReached = 0.5f;

    // Finds what holds the walker (its body's box `walker`, `width` across its narrower side)
    // heading along `way` (across the ground, unit length) and starts the way round it towards
    // the goal; false (and no detour) when no fixed body of at most kMaxBoxSide stands in its way.
    bool Begin(const CAABB& walker, float width, const CVector3D& way, const CVector3D& goal);
    // Starts the way round the obstacle's box for the walker's box towards the goal.
    void BeginAround(const CAABB& obstacle, const CAABB& walker, const CVector3D& goal);
    void End() { m_Turn = 0; }
    bool IsActive() const { return m_Turn != 0; }

    // While the detour lasts, the point to walk towards from `at` (the next corner): true. Once
    // the straight line from `at` to the goal passes clear of the box, or after a whole round,
    // the detour ends: false. A goal within the box (in a gap between its bodies) is walked
    // round to the box's side nearest it, where the detour ends.
    bool Next(const CVector3D& at, const CVector3D& goal, CVector3D& toward);

    // The box walked round, grown by the walker's half size and the clearance.
    const CAABB& GetBox() const { return m_Box; }

    // Whether the straight line between the points passes through the inside of the box across
    // the ground (running along an edge does not).
    static bool Crosses(const CAABB& box, const CVector3D& from, const CVector3D& to);
    // The fixed boxes (bodies of no mass that answer contacts, and the children of compound ones
    // such as the terrain) that the walker's box, pushed `reach` along `way`, runs into, merged
    // with every such box nearer to one of them than `width` (the walker's narrower side) and
    // the clearance on both sides, the gap it walks through; false when none stands there or the
    // merged box has a side over kMaxBoxSide.
    static bool FindObstacle(const CAABB& walker, float width, const CVector3D& way, float reach, CAABB& obstacle);
    // Whether the walker's box, moved straight across the ground until its centre is over `to`,
    // runs into no fixed body (of any size: a wall counts); a body it only brushes sideways
    // does not count.
    static bool IsWayClear(const CAABB& walker, const CVector3D& to);

private:
    // The corner after `at` going round the box in the turn's sense (+1 or -1), a little beyond
    // the box.
    CVector3D NextCorner(const CVector3D& at, int turn) const;
    // The length of the way from `at` round the box in the turn's sense to the goal.
    float WayLength(CVector3D at, const CVector3D& goal, int turn) const;
    // The goal, or for a goal within the box the point just beyond the box's side nearest it.
    CVector3D Aim(const CVector3D& goal) const;
    // Whether the point lies within the box across the ground.
    static bool Inside(const CAABB& box, const CVector3D& at);
    // Where the straight line from `at` away from the goal leaves the box, a little beyond it.
    CVector3D ExitAway(const CVector3D& at, const CVector3D& goal) const;

    CAABB m_Box;
    int m_Turn = 0;
    int m_CornersPassed = 0;
    CVector3D m_LastCorner;
    // Backing out of the box first, to m_Exit.
    bool m_Leaving = false;
    CVector3D m_Exit;
};

} // namespace Game
