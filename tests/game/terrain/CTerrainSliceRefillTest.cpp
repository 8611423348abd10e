// An edit redoes only the rows of the slices it changed: every slice must then hold exactly what
// refilling it whole from the grid makes of it (cubes, their order, colours and neighbour codes,
// the visible count and the bounds), for strokes at the grid's corners and edges, across slice
// borders, at the top height and over tall columns, on the slab and on a level's model.
#include "TerrainTestSupport.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using Game::BlockPosition;
using Game::CTerrain;
using terraintest::V;
using terraintest::Vec;

namespace {

const CVector3D kRed(200.0f, 20.0f, 20.0f);
const CVector3D kBlue(20.0f, 20.0f, 200.0f);
const CVector3D kGreen(20.0f, 200.0f, 20.0f);

struct SliceState {
    std::vector<Vec> positions, colours;
    std::vector<uint32_t> codes;
    int visible = 0, count = 0;
    Vec boxMin, boxMax;
};

std::map<std::string, SliceState> Slices(const CTerrain& terrain)
{
    std::map<std::string, SliceState> slices;
    for (const auto& entry : terrain.GetMesh()->GetSubmeshMap()) {
        const Game::CubeSubmesh& s = *entry.second;
        SliceState& state = slices[entry.first];
        for (std::size_t i = 0; i < s.restPositions.size(); ++i) {
            state.positions.push_back(V(s.restPositions[i]));
            state.colours.push_back(V(s.colours[i]));
        }
        state.codes = s.neighbourCodes;
        state.visible = s.visibleCount;
        state.count = s.cubeCount;
        if (s.cubeCount > 0) {
            state.boxMin = V(s.box.min);
            state.boxMax = V(s.box.max);
        }
    }
    return slices;
}

// Refills the slices from `first` to `last` whole and expects them as they were.
void ExpectSlicesAsRefilledWhole(CTerrain& terrain, unsigned first = 0, unsigned last = 24)
{
    const std::map<std::string, SliceState> edited = Slices(terrain);
    const CAABB meshBox = terrain.GetMesh()->GetAABB();
    for (unsigned n = first; n <= last; ++n)
        terrain.RebuildSlice(float(n) * Game::kTerrainSliceWidth);
    const std::map<std::string, SliceState> whole = Slices(terrain);
    ASSERT_EQ(edited.size(), whole.size());
    for (unsigned n = first; n <= last; ++n) {
        const std::string name = Game::TerrainSliceName(n);
        SCOPED_TRACE(name);
        const auto a = edited.find(name), b = whole.find(name);
        ASSERT_EQ(a == edited.end(), b == whole.end());
        if (a == edited.end())
            continue;
        EXPECT_EQ(a->second.count, b->second.count);
        EXPECT_EQ(a->second.visible, b->second.visible);
        EXPECT_EQ(a->second.positions, b->second.positions);
        EXPECT_EQ(a->second.colours, b->second.colours);
        EXPECT_EQ(a->second.codes, b->second.codes);
        EXPECT_EQ(a->second.boxMin, b->second.boxMin);
        EXPECT_EQ(a->second.boxMax, b->second.boxMax);
    }
    EXPECT_EQ(V(meshBox.min), V(terrain.GetMesh()->GetAABB().min));
    EXPECT_EQ(V(meshBox.max), V(terrain.GetMesh()->GetAABB().max));
}

enum class Op { Raise, Dig, Add, Remove, Paint, Undo };

struct Stroke {
    const char* name;
    Op op;
    unsigned w0, d0, w1, d1; // the columns [w0, w1) x [d0, d1)
    unsigned h0, h1;         // the heights [h0, h1) for cell edits; the count for column edits
    bool check = true;       // false: the mesh lags the grid until the slice's next edit
};

void Apply(CTerrain& terrain, const Stroke& stroke, std::vector<Game::TerrainCell>& before)
{
    std::vector<BlockPosition> cells;
    for (unsigned w = stroke.w0; w < stroke.w1; ++w)
        for (unsigned d = stroke.d0; d < stroke.d1; ++d)
            for (unsigned h = stroke.h0; h < stroke.h1; ++h)
                cells.push_back(BlockPosition(w, d, h));
    std::vector<BlockPosition> columns;
    for (unsigned w = stroke.w0; w < stroke.w1; ++w)
        for (unsigned d = stroke.d0; d < stroke.d1; ++d)
            columns.push_back(BlockPosition(w, d, 0));
    if (stroke.op == Op::Undo) {
        terrain.RestoreCells(before);
        return;
    }
    before.clear();
    for (const BlockPosition& c : columns)
        for (unsigned h = 0; h < Game::MAX_HEIGHT; ++h)
            before.push_back(terrain.GetCell(BlockPosition(c.mBlockWidth, c.mBlockDepth, h)));
    switch (stroke.op) {
    case Op::Raise: terrain.RaiseColumns(columns, stroke.h1, kRed); break;
    case Op::Dig: terrain.DigColumns(columns, stroke.h1); break;
    case Op::Add: terrain.AddBlocks(cells, kBlue); break;
    case Op::Remove: terrain.RemoveBlocks(cells); break;
    case Op::Paint: terrain.PaintBlocks(cells, kGreen); break;
    case Op::Undo: break;
    }
}

// Applied one after another, each on what the ones before left.
const Stroke kStrokes[] = {
    {"raise the near corner", Op::Raise, 0, 0, 7, 7, 0, 2},
    {"raise the far corner", Op::Raise, 243, 243, 250, 250, 0, 3},
    {"raise the corners of the other diagonal", Op::Raise, 240, 0, 250, 4, 0, 1},
    {"undo it", Op::Undo, 0, 0, 0, 0, 0, 0},
    {"dig across a slice border at the last depth", Op::Dig, 8, 244, 12, 250, 0, 2},
    {"dig through to the bottom at the first depth", Op::Dig, 18, 0, 22, 3, 0, 9},
    {"undo it", Op::Undo, 0, 0, 0, 0, 0, 0},
    {"a column up to the top height", Op::Add, 130, 0, 131, 1, 3, 50},
    {"a floating row at the top height", Op::Add, 125, 5, 135, 6, 49, 50},
    {"remove inside the ground, leaving a hollow", Op::Remove, 61, 101, 64, 104, 1, 2},
    {"remove the slab's bottom at the edge", Op::Remove, 0, 100, 1, 150, 0, 1},
    {"paint over blocks and empty cells", Op::Paint, 5, 240, 15, 250, 0, 6},
    {"add over blocks and empty cells", Op::Add, 100, 100, 105, 105, 2, 4},
    {"add over blocks only", Op::Add, 40, 40, 45, 45, 0, 3, false},
    {"then paint elsewhere in that slice", Op::Paint, 47, 200, 48, 201, 0, 1},
    {"raise a whole slice's width", Op::Raise, 200, 0, 210, 250, 0, 1},
    {"dig the whole grid's width along one depth", Op::Dig, 0, 125, 250, 126, 0, 4},
    {"undo it", Op::Undo, 0, 0, 0, 0, 0, 0},
};

TEST_F(CTerrainTest, RowRefillsMatchWholeRefillsForStrokesAtEdgesAndCorners)
{
    CTerrain terrain(Game::MAX_WIDTH, Game::MAX_DEPTH, 3, 4.0f, CVector3D());
    std::vector<Game::TerrainCell> before;
    for (const Stroke& stroke : kStrokes) {
        SCOPED_TRACE(stroke.name);
        Apply(terrain, stroke, before);
        if (stroke.check)
            ExpectSlicesAsRefilledWhole(terrain);
    }
    terraintest::ExpectMeshMatchesGrid(terrain);
}

TEST_F(CTerrainTest, RowRefillsOfALevelModelMatchWholeRefills)
{
    CTerrain terrain("arena2terrain", 4.0f);
    ASSERT_GT(terrain.GetBlockCount(), 0u);
    std::vector<Game::TerrainCell> before;
    const Stroke strokes[] = {
        {"raise", Op::Raise, 0, 0, 30, 30, 0, 2},
        {"dig", Op::Dig, 25, 10, 45, 20, 0, 3},
        {"paint", Op::Paint, 5, 5, 35, 6, 0, 10},
        {"undo", Op::Undo, 0, 0, 0, 0, 0, 0},
    };
    for (const Stroke& stroke : strokes) {
        SCOPED_TRACE(stroke.name);
        Apply(terrain, stroke, before);
        // The slices the strokes reach; the others keep the model's order until edited.
        ExpectSlicesAsRefilledWhole(terrain, 0, 4);
    }
}

} // namespace
