// The editor's terrain operations. Each collects the slices it changed and closes with
// FinishEdit, so an edit costs the slices it touched, never the whole grid.
#include "game/terrain/CTerrain.h"
#include "game/terrain/TerrainSlices.h"

namespace Game {

namespace {

// Height is left out: the column operations find their own height with FindColumnTop.
bool IsColumnInGrid(const BlockPosition& pos) { return pos.mBlockWidth < MAX_WIDTH && pos.mBlockDepth < MAX_DEPTH; }

} // namespace

void CTerrain::PlaceBlock(const BlockPosition& pos, const CVector3D& colour, unsigned char value, SliceSet& touched)
{
    const unsigned index = GetBlockIndex(pos);
    // Read before SetOccupancy overwrites the cell.
    const bool wasEmpty = m_Occupancy[index] == 0;
    SetOccupancy(index, value);
    SetColour(index, colour);
    if (wasEmpty) {
        touched |= SliceBit(pos.mBlockWidth);
        MarkCellRows(pos);
    } else {
        // An occupied cell gets no new cube and its slice is not queued; clearing the bit makes
        // the next refill of that slice redo it whole.
        m_SlicesInGridOrder &= ~SliceBit(pos.mBlockWidth);
    }
}

void CTerrain::EmptyCell(const BlockPosition& pos, SliceSet& rebuild)
{
    // RemoveBlocks also calls this on empty cells; the counts then stay as they are, but the slice
    // and rows are still queued.
    SetOccupancy(GetBlockIndex(pos), 0);
    rebuild |= SliceBit(pos.mBlockWidth);
    MarkCellRows(pos);
}

void CTerrain::MarkCellRows(const BlockPosition& pos)
{
    const unsigned n = TerrainSliceIndex(float(pos.mBlockWidth));
    // Four 64-bit words per slice and height cover the 250 depths; depth 130 sets bit 2 of word 2.
    const auto mark = [this, n](unsigned h, unsigned d) {
        m_RowMarks[(std::size_t(n) * MAX_HEIGHT + h) * kRowWords + d / 64] |= uint64_t(1) << (d % 64);
        m_MarkedLevels[n] |= uint64_t(1) << h;
    };
    const unsigned h = pos.mBlockHeight, d = pos.mBlockDepth;
    // The rows above, below, in front and behind are marked too, as their cubes' neighbour codes
    // depend on this cell; width neighbours within the slice lie in the same row.
    mark(h, d);
    if (h > 0)
        mark(h - 1, d);
    if (h + 1 < MAX_HEIGHT)
        mark(h + 1, d);
    if (d > 0)
        mark(h, d - 1);
    if (d + 1 < MAX_DEPTH)
        mark(h, d + 1);
}

void CTerrain::SetBlock(const BlockPosition& pos, const CVector3D& colour, unsigned char value)
{
    if (!pos.IsInGrid())
        return;
    SliceSet rebuild = 0, touched = 0;
    if (value != 0) {
        PlaceBlock(pos, colour, value, touched);
    } else {
        // Emptying through SetBlock takes the cube out of its slice like any removal.
        SetColour(GetBlockIndex(pos), colour);
        // An empty cell keeps the colour without entering rebuild.
        if (IsOccupied(pos))
            EmptyCell(pos, rebuild);
    }
    FinishEdit(rebuild, touched);
}

void CTerrain::RaiseColumns(const std::vector<BlockPosition>& positions, unsigned count, const CVector3D& colour)
{
    SliceSet touched = 0;
    for (const BlockPosition& listed : positions) {
        BlockPosition pos = listed;
        // Full columns are skipped, since FindColumnTop returns false for them.
        if (!IsColumnInGrid(pos) || !FindColumnTop(pos))
            continue;
        // Stops at the grid's top: a column topped at 47 with count 5 gets blocks at 47, 48 and
        // 49.
        for (unsigned i = 0; i < count && pos.mBlockHeight < MAX_HEIGHT; ++i, ++pos.mBlockHeight)
            PlaceBlock(pos, colour, 1, touched);
    }
    // Only new cubes were added, so the rebuild set stays empty.
    FinishEdit(0, touched);
}

void CTerrain::AddBlocks(const std::vector<BlockPosition>& positions, const CVector3D& colour)
{
    SliceSet touched = 0;
    for (const BlockPosition& pos : positions)
        if (pos.IsInGrid())
            PlaceBlock(pos, colour, 1, touched);
    FinishEdit(0, touched);
}

void CTerrain::DigColumns(const std::vector<BlockPosition>& positions, unsigned count)
{
    SliceSet rebuild = 0;
    for (const BlockPosition& listed : positions) {
        BlockPosition pos = listed;
        // Empty columns (top 0) and full ones are skipped.
        if (!IsColumnInGrid(pos) || !FindColumnTop(pos) || pos.mBlockHeight == 0)
            continue;
        const unsigned top = pos.mBlockHeight;
        // Works downward from the top block: top 5 and count 3 empty heights 4, 3 and 2; i < top
        // stops at height 0.
        for (unsigned i = 0; i < count && i < top; ++i) {
            pos.mBlockHeight = top - 1 - i;
            // Gaps in the column are passed over but still use up count.
            if (IsOccupied(pos))
                EmptyCell(pos, rebuild);
        }
    }
    FinishEdit(rebuild, 0);
}

void CTerrain::RemoveBlocks(const std::vector<BlockPosition>& positions)
{
    SliceSet rebuild = 0;
    for (const BlockPosition& pos : positions)
        if (pos.IsInGrid())
            EmptyCell(pos, rebuild);
    FinishEdit(rebuild, 0);
}

void CTerrain::PaintBlocks(const std::vector<BlockPosition>& positions, const CVector3D& colour)
{
    SliceSet rebuild = 0;
    for (const BlockPosition& pos : positions)
        if (pos.IsInGrid()) {
            SetColour(GetBlockIndex(pos), colour);
            // Painting adds no cubes, so each painted slice only goes into rebuild.
            rebuild |= SliceBit(pos.mBlockWidth);
            MarkCellRows(pos);
        }
    FinishEdit(rebuild, 0);
}

TerrainCell CTerrain::GetCell(const BlockPosition& pos) const
{
    const unsigned index = GetBlockIndex(pos);
    TerrainCell cell;
    cell.position = pos;
    // The position must be in the grid; only GetBlockIndex's asserts check it.
    cell.value = m_Occupancy[index];
    cell.colour = ColourAt(index);
    return cell;
}

void CTerrain::RestoreCells(const std::vector<TerrainCell>& cells)
{
    SliceSet rebuild = 0, touched = 0;
    // All cells share one FinishEdit, so a restore is one edit however many cells it holds.
    for (const TerrainCell& cell : cells) {
        const BlockPosition& pos = cell.position;
        if (!pos.IsInGrid())
            continue;
        if (cell.value == 0) {
            SetColour(GetBlockIndex(pos), cell.colour);
            if (IsOccupied(pos))
                EmptyCell(pos, rebuild);
        } else if (IsOccupied(pos)) {
            // A block that stays a block changes in place: its slice is refilled for the colour.
            SetOccupancy(GetBlockIndex(pos), cell.value);
            SetColour(GetBlockIndex(pos), cell.colour);
            // Unlike PlaceBlock on an occupied cell, this path queues the slice, so the restored
            // colour shows at once.
            rebuild |= SliceBit(pos.mBlockWidth);
            MarkCellRows(pos);
        } else {
            PlaceBlock(pos, cell.colour, cell.value, touched);
        }
    }
    FinishEdit(rebuild, touched);
}

} // namespace Game
