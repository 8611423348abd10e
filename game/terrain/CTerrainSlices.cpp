// The terrain mesh: slices built from the grid or from a model's cubes, and the per-slice
// refill, hidden-cube removal and bounds that close every edit. An edit marks the rows (one
// height and depth across a slice's widths) its cells and their neighbours lie in; the refill
// redoes those rows alone, so it costs what the edit changed, not the slice.
#include "game/terrain/CTerrain.h"
#include "game/terrain/TerrainSlices.h"

#include "game/voxel/CVeskCubeMesh.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Game {

namespace {

// A cube position's row (h * MAX_DEPTH + d) and cell (row * MAX_WIDTH + w) in grid order.
uint32_t RowKey(const CVector3D& p) { return uint32_t(p.y) * MAX_DEPTH + uint32_t(p.z); }
uint32_t CellKey(const CVector3D& p) { return RowKey(p) * MAX_WIDTH + uint32_t(p.x); }

unsigned LowestBit(uint64_t bits)
{
    unsigned n = 0;
    while (!(bits >> n & 1))
        ++n;
    return n;
}

// The neighbour code of the block at grid index i = (w, h, d) within the slice of widths
// [w0, w1): blocks of other slices are not in its submesh, so they do not count.
uint32_t SliceNeighbourCode(const unsigned char* grid, std::size_t i, unsigned w, unsigned h, unsigned d, unsigned w0,
                            unsigned w1)
{
    constexpr std::size_t kRow = MAX_WIDTH, kLevel = std::size_t(MAX_WIDTH) * MAX_DEPTH;
    uint32_t code = 0;
    code += w + 1 < w1 && grid[i + 1] ? kNeighbourPlusX : 0;
    code += w > w0 && grid[i - 1] ? kNeighbourMinusX : 0;
    code += h + 1 < MAX_HEIGHT && grid[i + kLevel] ? kNeighbourPlusY : 0;
    code += h > 0 && grid[i - kLevel] ? kNeighbourMinusY : 0;
    code += d + 1 < MAX_DEPTH && grid[i + kRow] ? kNeighbourPlusZ : 0;
    code += d > 0 && grid[i - kRow] ? kNeighbourMinusZ : 0;
    return code;
}

// Whether slice n's arrays hold its cubes as a refill leaves them: in step, whole positions
// within the slice's widths and the grid, the visible ones and then the hidden ones each in grid
// order, and the hidden ones (only they) enclosed.
bool IsInGridOrder(const CubeSubmesh& s, unsigned n)
{
    const std::size_t count = s.restPositions.size();
    const std::size_t visible = std::size_t(s.visibleCount);
    if (s.colours.size() != count || s.neighbourCodes.size() != count || s.visibleCount < 0 || visible > count)
        return false;
    const float w0 = float(n) * kTerrainSliceWidth, w1 = std::min(w0 + kTerrainSliceWidth, float(MAX_WIDTH));
    for (std::size_t i = 0; i < count; ++i) {
        const CVector3D& p = s.restPositions[i];
        const bool inside =
            p.x >= w0 && p.x < w1 && p.y >= 0.0f && p.y < float(MAX_HEIGHT) && p.z >= 0.0f && p.z < float(MAX_DEPTH);
        if (!inside || p.x != std::floor(p.x) || p.y != std::floor(p.y) || p.z != std::floor(p.z))
            return false;
        if (i != 0 && i != visible && CellKey(p) <= CellKey(s.restPositions[i - 1]))
            return false;
        if ((s.neighbourCodes[i] == kCubeEnclosed) != (i >= visible))
            return false;
    }
    return true;
}

// Gives the slice's arrays room to grow by half before they move: a move copies the slice into
// fresh memory, and touching those pages for the first time is most of what it costs, which an
// edit should not wait for.
void ReserveRoom(CubeSubmesh& s)
{
    const std::size_t room = s.restPositions.size() + s.restPositions.size() / 2 + 64;
    s.restPositions.reserve(room);
    s.colours.reserve(room);
    s.neighbourCodes.reserve(room);
    s.currentPositions.reserve(room);
    s.flashValues.reserve(room);
}

// Puts the segment in place of values[first, last), moving what follows once.
template <typename T>
void Splice(std::vector<T>& values, std::size_t first, std::size_t last, const std::vector<T>& segment)
{
    const std::size_t before = last - first, after = segment.size();
    if (after > before)
        values.insert(values.begin() + std::ptrdiff_t(last), after - before, T());
    else if (after < before)
        values.erase(values.begin() + std::ptrdiff_t(first + after), values.begin() + std::ptrdiff_t(last));
    std::copy(segment.begin(), segment.end(), values.begin() + std::ptrdiff_t(first));
}

} // namespace

void CTerrain::CollectCubes(std::vector<CVector3D>& positions, std::vector<CVector3D>& colours) const
{
    positions.clear();
    colours.clear();
    positions.reserve(2048);
    colours.reserve(2048);
    if (!m_Mesh)
        return;
    for (const auto& entry : m_Mesh->GetSubmeshMap()) {
        const CubeSubmesh& submesh = *entry.second;
        positions.insert(positions.end(), submesh.restPositions.begin(), submesh.restPositions.end());
        // Colours stay in step with the positions whatever the submesh holds.
        const std::size_t n = submesh.restPositions.size();
        const std::size_t shared = std::min(n, submesh.colours.size());
        colours.insert(colours.end(), submesh.colours.begin(), submesh.colours.begin() + shared);
        colours.resize(positions.size(), CVector3D(255.0f, 255.0f, 255.0f));
    }
}

void CTerrain::BuildFromGrid()
{
    std::vector<CVector3D> positions, colours;
    const unsigned used = UsedHeight();
    for (unsigned h = 0; h < used; ++h)
        for (unsigned d = 0; d < MAX_DEPTH; ++d)
            for (unsigned w = 0; w < MAX_WIDTH; ++w) {
                const unsigned index = GetBlockIndex(BlockPosition(w, d, h));
                if (m_Occupancy[index]) {
                    positions.push_back(CVector3D(float(w), float(h), float(d)));
                    colours.push_back(ColourAt(index));
                }
            }
    BuildSlices(positions, colours);
}

void CTerrain::BuildSlices(const std::vector<CVector3D>& positions, const std::vector<CVector3D>& colours)
{
    m_SlicesInGridOrder = 0;
    if (!m_Mesh)
        return;
    BuildTerrainSlices(*m_Mesh, positions, colours);
    // A slice made of grid-ordered cubes holds what a refill would make of it, so its edits can
    // redo their rows alone; any other waits for a whole refill.
    for (unsigned n = 0; n < kSliceCount; ++n) {
        CubeSubmesh* slice = m_Mesh->FindSubmesh(TerrainSliceName(n));
        if (!slice)
            continue;
        ReserveRoom(*slice);
        const uint32_t* levels = &m_SliceLevelCounts[std::size_t(n) * MAX_HEIGHT];
        const std::size_t blocks = std::accumulate(levels, levels + MAX_HEIGHT, std::size_t(0));
        if (slice->restPositions.size() == blocks && IsInGridOrder(*slice, n))
            m_SlicesInGridOrder |= SliceSet(1) << n;
    }
}

CTerrain::SliceSet CTerrain::SliceBit(unsigned w) { return SliceSet(1) << TerrainSliceIndex(float(w)); }

void CTerrain::ClearRowMarks(unsigned n)
{
    uint64_t* marks = &m_RowMarks[std::size_t(n) * MAX_HEIGHT * kRowWords];
    for (uint64_t levels = m_MarkedLevels[n]; levels != 0; levels &= levels - 1)
        std::fill_n(marks + std::size_t(LowestBit(levels)) * kRowWords, kRowWords, uint64_t(0));
    m_MarkedLevels[n] = 0;
}

void CTerrain::TakeMarkedRows(unsigned n, bool whole)
{
    m_Rows.clear();
    if (whole) {
        for (unsigned h = 0; h < MAX_HEIGHT; ++h)
            if (m_SliceLevelCounts[std::size_t(n) * MAX_HEIGHT + h] != 0)
                for (unsigned d = 0; d < MAX_DEPTH; ++d)
                    m_Rows.push_back(h * MAX_DEPTH + d);
    } else {
        const uint64_t* marks = &m_RowMarks[std::size_t(n) * MAX_HEIGHT * kRowWords];
        for (uint64_t levels = m_MarkedLevels[n]; levels != 0; levels &= levels - 1) {
            const unsigned h = LowestBit(levels);
            for (unsigned k = 0; k < kRowWords; ++k)
                for (uint64_t depths = marks[h * kRowWords + k]; depths != 0; depths &= depths - 1)
                    m_Rows.push_back(h * MAX_DEPTH + k * 64 + LowestBit(depths));
        }
    }
    ClearRowMarks(n);
}

std::size_t CTerrain::SpliceRows(CubeSubmesh& slice, unsigned n, std::size_t begin, std::size_t end, bool hidden)
{
    std::vector<CVector3D>& positions = slice.restPositions;
    // Where the part's cubes of the rows from `row` on begin, searched within [from, to).
    const auto rowStart = [&positions](std::size_t from, std::size_t to, uint32_t row) {
        const auto at =
            std::partition_point(positions.begin() + std::ptrdiff_t(from), positions.begin() + std::ptrdiff_t(to),
                                 [row](const CVector3D& p) { return RowKey(p) < row; });
        return std::size_t(at - positions.begin());
    };
    const auto keep = [this, &slice](std::size_t from, std::size_t to) {
        const auto first = std::ptrdiff_t(from), last = std::ptrdiff_t(to);
        m_SegmentPositions.insert(m_SegmentPositions.end(), slice.restPositions.begin() + first,
                                  slice.restPositions.begin() + last);
        m_SegmentColours.insert(m_SegmentColours.end(), slice.colours.begin() + first, slice.colours.begin() + last);
        m_SegmentCodes.insert(m_SegmentCodes.end(), slice.neighbourCodes.begin() + first,
                              slice.neighbourCodes.begin() + last);
    };
    m_SegmentPositions.clear();
    m_SegmentColours.clear();
    m_SegmentCodes.clear();
    // The part's cubes from the first marked row to the last are replaced as one segment: kept
    // where their row is not marked, made afresh from the grid where it is.
    const std::size_t first = rowStart(begin, end, m_Rows.front());
    const std::size_t last = rowStart(first, end, m_Rows.back() + 1);
    const unsigned w0 = n * unsigned(kTerrainSliceWidth);
    const unsigned w1 = std::min(w0 + unsigned(kTerrainSliceWidth), MAX_WIDTH);
    const unsigned char* grid = m_Occupancy.get();
    std::size_t next = first;
    for (const uint32_t row : m_Rows) {
        const std::size_t rowBegin = rowStart(next, last, row);
        keep(next, rowBegin);
        next = rowStart(rowBegin, last, row + 1);
        const unsigned h = row / MAX_DEPTH, d = row % MAX_DEPTH;
        const std::size_t base = std::size_t(row) * MAX_WIDTH;
        for (unsigned w = w0; w < w1; ++w) {
            if (!grid[base + w])
                continue;
            const uint32_t code = SliceNeighbourCode(grid, base + w, w, h, d, w0, w1);
            if ((code == kCubeEnclosed) != hidden)
                continue;
            m_SegmentPositions.emplace_back(float(w), float(h), float(d));
            m_SegmentColours.push_back(ColourAt(unsigned(base + w)));
            m_SegmentCodes.push_back(code);
        }
    }
    keep(next, last);
    Splice(slice.restPositions, first, last, m_SegmentPositions);
    Splice(slice.colours, first, last, m_SegmentColours);
    Splice(slice.neighbourCodes, first, last, m_SegmentCodes);
    return end - begin - (last - first) + m_SegmentPositions.size();
}

bool CTerrain::SliceExtent(unsigned n, CAABB& out) const
{
    // The first and last index of a non-zero count.
    const auto span = [](const uint32_t* counts, unsigned size, unsigned& lo, unsigned& hi) {
        lo = 0;
        while (lo < size && counts[lo] == 0)
            ++lo;
        hi = size;
        while (hi > lo && counts[hi - 1] == 0)
            --hi;
        --hi;
        return lo < size;
    };
    const unsigned w0 = n * unsigned(kTerrainSliceWidth);
    const unsigned widths = std::min(unsigned(kTerrainSliceWidth), MAX_WIDTH - w0);
    unsigned wLo, wHi, hLo, hHi, dLo, dHi;
    if (!span(&m_WidthCounts[w0], widths, wLo, wHi))
        return false;
    span(&m_SliceLevelCounts[std::size_t(n) * MAX_HEIGHT], MAX_HEIGHT, hLo, hHi);
    span(&m_SliceDepthCounts[std::size_t(n) * MAX_DEPTH], MAX_DEPTH, dLo, dHi);
    out = CAABB(CVector3D(float(w0 + wLo), float(hLo), float(dLo)), CVector3D(float(w0 + wHi), float(hHi), float(dHi)));
    return true;
}

void CTerrain::RefillSlice(CubeSubmesh& slice, unsigned n)
{
    const bool whole = !(m_SlicesInGridOrder >> n & 1);
    if (whole) {
        slice.restPositions.clear();
        slice.colours.clear();
        slice.neighbourCodes.clear();
        slice.visibleCount = 0;
    }
    TakeMarkedRows(n, whole);
    if (!m_Rows.empty()) {
        const std::size_t visible = std::size_t(slice.visibleCount);
        // The hidden part first: its changes leave the visible part where it is.
        SpliceRows(slice, n, visible, slice.restPositions.size(), true);
        slice.visibleCount = int(SpliceRows(slice, n, 0, visible, false));
    }
    m_SlicesInGridOrder |= SliceSet(1) << n;
    const std::size_t kept = slice.restPositions.size();
    slice.cubeCount = int(kept);
    // The per-cube drawing state keeps its order; it only follows the new count.
    slice.currentPositions.resize(kept);
    slice.flashValues.resize(kept, 1.0f);
    if (whole)
        ReserveRoom(slice);
    CAABB extent;
    if (kept > 0 && SliceExtent(n, extent)) {
        const CVector3D size = extent.max - extent.min;
        const int64_t cells = (int64_t(size.x) + 1) * (int64_t(size.y) + 1) * (int64_t(size.z) + 1);
        CVeskCubeMesh::ReportHiddenCubes(slice.name, kept, kept, cells, kept - std::size_t(slice.visibleCount));
        m_Mesh->ComputeSubmeshBounds(slice, extent);
    }
}

void CTerrain::RebuildSlice(float w)
{
    if (!(w >= 0.0f && w < float(MAX_WIDTH)))
        return;
    // A whole refill: the slice may lag colours the grid took without one.
    m_SlicesInGridOrder &= ~SliceBit(unsigned(w));
    FinishEdit(SliceBit(unsigned(w)), 0);
}

void CTerrain::FinishEdit(SliceSet rebuild, SliceSet touched)
{
    UpdatePhysics();
    const SliceSet changed = rebuild | touched;
    for (unsigned n = 0; m_Mesh && changed >> n; ++n) {
        if (!(changed >> n & 1))
            continue;
        CubeSubmesh* slice = m_Mesh->FindSubmesh(TerrainSliceName(n));
        if (!slice && (touched >> n & 1)) {
            slice = m_Mesh->CreateSubmesh(TerrainSliceName(n));
            m_SlicesInGridOrder &= ~(SliceSet(1) << n);
        }
        if (slice)
            RefillSlice(*slice, n);
    }
    // Marks of slices with no submesh to refill.
    for (unsigned n = 0; n < kSliceCount; ++n)
        if (m_MarkedLevels[n] != 0)
            ClearRowMarks(n);
    if (m_Mesh)
        m_Mesh->MergeSubmeshBounds();
}

} // namespace Game
