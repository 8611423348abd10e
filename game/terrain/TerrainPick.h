// Picking the terrain's cubes with a ray, for the level editor's mouse: only a cube the ray
// enters counts (CTerrain::PickBlock falls back to the ground plane beside them).
#pragma once

#include "math/AABB.h"
#include "math/Ray.h"

namespace Game {

class CTerrain;

// The box of the nearest cube of the terrain that the ray enters; false when it enters none.
bool PickTerrainCube(const CTerrain& terrain, const CRay& ray, CAABB& out);

} // namespace Game
