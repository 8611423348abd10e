// The terrain brush's settings and the blocks one stroke of it covers. A stroke builds, removes
// or paints around the selected block with the cubic, diamond or circle brush; the blocks come
// out in the terrain's order (width, depth, height) and never leave the grid.
#pragma once

#ifndef THRUMMOCK_LINKS_EDITOR
#error "the level editor sits above the game: only the editor, the program and the tests include it"
#endif

#include "game/editor/BrushBlock.h"

#include <cstdint>
#include <vector>

namespace Game {

enum class BrushStroke { Build, Remove, Paint };

// The widest a stroke reaches across, in blocks: the cubic brush's width and depth, the circle's
// diameter (twice the radius, plus one) and the diamond's (twice the side, less one) are held to it.
constexpr uint32_t kMaxBrushSpan = 51;

struct TerrainBrushSettings {
    enum Type : uint32_t { Cubic = 0, Diamond = 1, Circle = 2 };

    uint32_t brushType = Cubic;
    uint32_t brushRadius = 3;
    bool sphereHeight = false;
    uint32_t heightDisplacement = 1;
    uint32_t brushWidth = 1; // x, cubic brush
    uint32_t brushDepth = 1; // z, cubic brush
    uint32_t diamondSideLength = 3;
    bool pyramidal = false;
    uint32_t blocksToAddHeight = 1;
    bool displaceFromTop = true;
    bool noiseHeight = false;  // offered in the bar; building does not read it
    bool destructible = false; // offered in the bar; building does not read it
};

// Holds the brush's sizes to the largest span.
void ClampBrushSize(TerrainBrushSettings& brush);

// The positions a stroke of the brush (its sizes held to the largest span) covers around the
// centre, a block of the grid.
std::vector<BlockPosition> BrushRegion(const TerrainBrushSettings& brush, const BrushBlock& centre, BrushStroke stroke);

// How many blocks each listed column of a build or removal is raised or dug by.
uint32_t BrushColumnCount(const TerrainBrushSettings& brush, BrushStroke stroke);

} // namespace Game
