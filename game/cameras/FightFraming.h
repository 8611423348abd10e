// FightFraming: where a locked fight view stands so that the picture shows the fight. The view's
// direction and lens are given; a box counts as framed when its corners lie within a share of the
// picture's half extents. The boxes come in tiers: the first is framed at any distance, each later
// one as long as every player's box keeps a readable height. The view is drawn back as far as the
// first tier needs, and farther as far as all of them need but no farther than readable; it is
// aimed at the middle of everything, kept within what frames each tier that it can frame, the
// earlier tiers first. The result changes continuously with the boxes, so a view gliding to it
// never jumps when a box grows or goes.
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

// tiers: the boxes to show, the first tier's at any distance up to the farthest and each later
// tier's as long as the players stay readable; where a tier cannot be framed whole the aim stays
// as near its middle as the tiers before it allow. players: the boxes whose drawn height is kept
// readable. With no box in the first tier the view stands at the nearest distance from the origin.
FramedView FrameFight(const FramingLens& lens, const std::vector<std::vector<CAABB>>& tiers,
                      const std::vector<CAABB>& players, const FramingLimits& limits);

} // namespace Game
