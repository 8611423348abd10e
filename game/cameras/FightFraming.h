// FightFraming: where a locked fight view stands so that the picture shows the fight. The view's
// direction and lens are given; a box counts as framed when its corners lie within a share of the
// picture's half extents. The view is aimed at the middle of every box it should show and drawn
// back as far as they need, but no farther than keeps each player's box at a readable height;
// where that is too near for all of them, only the boxes it must show decide the distance, and the
// aim stays as near the middle of all of them as those boxes allow. The result changes
// continuously with the boxes, so a view gliding to it never jumps when a box grows or goes.
#pragma once

#include "math/AABB.h"
#include "math/Vector3D.h"

#include <vector>

namespace Game {

struct FramingLens {
    CVector3D forward;          // the view direction, of unit length
    CVector3D up;               // unit, square to forward
    CVector3D right;            // unit, square to both
    float tanHalfHeight = 1.0f; // tan of half the vertical field of view
    float aspect = 1.0f;        // the picture's width over its height
    float share = 1.0f;         // of the half extents, the most a framed corner may reach
};

struct FramingLimits {
    float nearest = 0.0f;  // the eye's least distance behind its look-at point
    float farthest = 0.0f; // and its greatest
    // The least share of the picture's height a player's box keeps, unless the boxes that must be
    // shown need the eye farther back.
    float playerShare = 0.0f;
};

struct FramedView {
    CVector3D lookAt;
    float distance = 0.0f; // of the eye behind the look-at point, against the view direction
};

// must: boxes framed at any distance up to the farthest; wanted: boxes framed too as long as the
// players stay readable; players: the boxes whose drawn height is kept readable. With no box to
// show the view stands at the nearest distance from the origin.
FramedView FrameFight(const FramingLens& lens, const std::vector<CAABB>& must, const std::vector<CAABB>& wanted,
                      const std::vector<CAABB>& players, const FramingLimits& limits);

} // namespace Game
