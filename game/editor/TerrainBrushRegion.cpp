/*
 * Turns the brush settings and the selected block into the grid positions one stroke covers. It
 * clamps a copy of the brush sizes, then hands them to the box, diamond or circle builder.
 * BrushBlock's y is the height and its z the depth, which is why centre.z fills the depth slot of
 * the box's far corner. BrushColumnCount gives how far each listed column then moves, which is 1
 * when the region's layers already carry the height.
 */
#include "game/editor/TerrainBrushRegion.h"

#include "game/editor/LEMessagePackets.h"

#include <algorithm>
#include <climits>

namespace Game {

namespace {

// A layer count as the signed height the builders take; removal goes down from the centre.
int SignedLayers(bool several, uint32_t layers, BrushStroke stroke)
{
    // A brush without layering covers one layer, whatever count is set.
    if (!several)
        return 1;
    // The count is held to INT_MAX before the cast so that it can never turn negative; a removal
    // negates it so that its layers run downward from the centre.
    const int n = int(std::min<uint32_t>(layers, INT_MAX));
    return stroke == BrushStroke::Remove ? -n : n;
}

uint32_t ClampedEnd(uint32_t start, uint32_t size, uint32_t max)
{
    // The sum is taken in 64 bits so that start plus size cannot wrap; with max 64, start 40 and
    // size 51, the end is held to 64.
    return uint32_t(std::min<uint64_t>(uint64_t(start) + size, max));
}

} // namespace

void ClampBrushSize(TerrainBrushSettings& brush)
{
    // With a span of 51, the radius is held to 25 (a diameter of 2*25+1 = 51) and the diamond side
    // to 26 (2*26-1 = 51).
    brush.brushWidth = std::min(brush.brushWidth, kMaxBrushSpan);
    brush.brushDepth = std::min(brush.brushDepth, kMaxBrushSpan);
    brush.brushRadius = std::min(brush.brushRadius, kMaxBrushSpan / 2);
    brush.diamondSideLength = std::min(brush.diamondSideLength, (kMaxBrushSpan + 1) / 2);
}

std::vector<BlockPosition> BrushRegion(const TerrainBrushSettings& settings, const BrushBlock& centre,
                                       BrushStroke stroke)
{
    // The clamping works on a copy, so the caller's settings stay as they were.
    TerrainBrushSettings brush = settings;
    ClampBrushSize(brush);
    std::vector<BlockPosition> out;
    const BlockPosition c = ToBlockPosition(centre);
    switch (brush.brushType) {
    case TerrainBrushSettings::Cubic: {
        // A column edit lists the selected layer only: each column then rises or sinks by the count.
        const bool oneLayer = stroke != BrushStroke::Paint && brush.displaceFromTop;
        // The box's far corner is one past its last block: a single layer ends at centre.y+1, and
        // otherwise the box reaches blocksToAddHeight layers up from the centre.
        const uint32_t top = oneLayer ? centre.y + 1 : ClampedEnd(centre.y, brush.blocksToAddHeight, MAX_HEIGHT);
        AppendBoxRegion(out, c,
                        BlockPosition(ClampedEnd(centre.x, brush.brushWidth, MAX_WIDTH),
                                      ClampedEnd(centre.z, brush.brushDepth, MAX_DEPTH), top));
        break;
    }
    case TerrainBrushSettings::Diamond:
        AppendDiamondRegion(out, c, brush.diamondSideLength,
                            SignedLayers(brush.pyramidal, brush.blocksToAddHeight, stroke), MAX_WIDTH, MAX_DEPTH,
                            MAX_HEIGHT);
        break;
    case TerrainBrushSettings::Circle:
        AppendCircleRegion(out, c, brush.brushRadius,
                           SignedLayers(brush.sphereHeight, brush.heightDisplacement, stroke), MAX_WIDTH, MAX_DEPTH,
                           MAX_HEIGHT);
        break;
    // An unknown brush type covers nothing and returns an empty list.
    default: break;
    }
    return out;
}

uint32_t BrushColumnCount(const TerrainBrushSettings& brush, BrushStroke stroke)
{
    // Only a pyramidal diamond, or a circle removal with sphereHeight, counts as layered and moves
    // each column by 1. Every other case moves each column by blocksToAddHeight; for example, a
    // flat diamond with a count of 4 raises each column by 4.
    const bool layered = brush.brushType == TerrainBrushSettings::Diamond ? brush.pyramidal
                         : stroke == BrushStroke::Remove && brush.brushType == TerrainBrushSettings::Circle
                             ? brush.sphereHeight
                             : false;
    return layered ? 1 : brush.blocksToAddHeight;
}

} // namespace Game
