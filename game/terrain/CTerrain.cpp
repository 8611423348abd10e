// Terrain construction (slab and model), its nodes and mesh, destruction and block arithmetic.
#include "game/terrain/CTerrain.h"

#include "game/terrain/TerrainSlices.h"
#include "game/voxel/CVeskCubeMesh.h"
#include "game/voxel/CubeRenderer.h"

#include "core/Assert.h"
#include "core/Log.h"
#include "physics/CCompoundBody.h"
#include "render/CRenderer.h"
#include "resources/CResourceManager.h"
#include "scene/CSceneGraph.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Game {

namespace {

const char* const kEmptyMeshName = "emptymesh";
// The slab a level without a usable terrain model stands on.
constexpr unsigned kFallbackWidth = 100;
constexpr unsigned kFallbackDepth = 50;
constexpr unsigned kFallbackHeight = 1;

} // namespace

namespace {

// A block coordinate truncated toward zero; values that do not fit an int (or are not numbers)
// give a coordinate far outside the grid.
uint32_t BlockCoordinate(float value)
{
    // The negated test also rejects NaN; a negative value passes and wraps, so -1.5 truncates to
    // -1 and becomes 4294967295.
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return UINT32_MAX;
    return static_cast<uint32_t>(static_cast<int>(value));
}

} // namespace

// World y gives the height and world z the depth.
BlockPosition::BlockPosition(const CVector3D& point, float blockSize, const CTerrain& terrain)
    : mBlockWidth(BlockCoordinate((point.x - terrain.GetOrigin().x) / blockSize)),
      mBlockDepth(BlockCoordinate((point.z - terrain.GetOrigin().z) / blockSize)),
      mBlockHeight(BlockCoordinate((point.y - terrain.GetOrigin().y) / blockSize))
{
}

CTerrain::CTerrain(unsigned width, unsigned depth, unsigned height, float blockSize, const CVector3D& origin)
    : m_Origin(origin), m_BlockSize(blockSize)
{
    InitGrid(width, depth, height);
}

CTerrain::CTerrain(const std::string& meshName, float blockSize) : m_BlockSize(blockSize) { InitFromMesh(meshName); }

CTerrain::~CTerrain()
{
    ReleaseNodes();
    ReleaseMesh();
    ReleaseBody();
}

unsigned CTerrain::GetBlockIndex(const BlockPosition& bposition) const
{
    VESK_ASSERT(bposition.mBlockWidth < MAX_WIDTH,
                "bposition.mBlockWidth < MAX_WIDTH && \"terrain width more than maxwidth!\"");
    VESK_ASSERT(bposition.mBlockDepth < MAX_DEPTH,
                "bposition.mBlockDepth < MAX_DEPTH && \"terrain depth more than maxdepth!\"");
    VESK_ASSERT(bposition.mBlockHeight < MAX_HEIGHT,
                "bposition.mBlockHeight < MAX_HEIGHT && \"terrain height more than maxheight!\"");
    // Height-major layout with width fastest: w 3, d 2, h 1 gives (1 * 250 + 2) * 250 + 3 = 63003;
    // out-of-range parts are caught only by the asserts.
    return (bposition.mBlockHeight * MAX_DEPTH + bposition.mBlockDepth) * MAX_WIDTH + bposition.mBlockWidth;
}

bool CTerrain::FindColumnTop(BlockPosition& pos) const
{
    unsigned top = 0;
    // Scans down from the highest used height, so the empty heights above the ground cost nothing;
    // the first occupied cell gives top = h + 1.
    for (unsigned h = UsedHeight(); h-- > 0;)
        if (m_Occupancy[GetBlockIndex(BlockPosition(pos.mBlockWidth, pos.mBlockDepth, h))]) {
            top = h + 1;
            break;
        }
    pos.mBlockHeight = top;
    // A column filled up to height 49 gives 50, where nothing more can be stacked.
    return top != MAX_HEIGHT;
}

void CTerrain::BlockToWorld(CVector3D& out, const BlockPosition& pos) const
{
    // Width, height and depth go to x, y and z, the reverse of the constructor's mapping from a
    // world point.
    out = m_Origin + CVector3D(float(pos.mBlockWidth), float(pos.mBlockHeight), float(pos.mBlockDepth)) * m_BlockSize;
}

unsigned CTerrain::GetBlockCount() const
{
    unsigned count = 0;
    // Sums the per-height counts instead of scanning the grid.
    for (unsigned n : m_LevelCounts)
        count += n;
    return count;
}

unsigned CTerrain::UsedHeight() const
{
    unsigned used = MAX_HEIGHT;
    while (used > 0 && m_LevelCounts[used - 1] == 0)
        --used;
    return used;
}

void CTerrain::SetOccupancy(unsigned index, unsigned char value)
{
    unsigned char& cell = m_Occupancy[index];
    // Counts change only when a cell turns empty or occupied; writing one non-zero value over
    // another only stores it.
    if ((value != 0) != (cell != 0)) {
        // Undoes GetBlockIndex: 63003 gives h 1, d 2 and w 3.
        const unsigned h = index / (MAX_WIDTH * MAX_DEPTH);
        const unsigned d = index / MAX_WIDTH % MAX_DEPTH;
        const unsigned w = index % MAX_WIDTH;
        const unsigned n = TerrainSliceIndex(float(w));
        // Adding uint32(-1) decrements modulo 2^32, so one addition serves both directions.
        const uint32_t change = value != 0 ? 1u : uint32_t(-1);
        m_LevelCounts[h] += change;
        m_SliceLevelCounts[std::size_t(n) * MAX_HEIGHT + h] += change;
        m_SliceDepthCounts[std::size_t(n) * MAX_DEPTH + d] += change;
        m_WidthCounts[w] += change;
        // Heights are below 50, so the bit for any height fits the 64-bit mask.
        m_DirtyLevels |= uint64_t(1) << h;
    }
    cell = value;
}

void CTerrain::DrawEditorGrid() const
{
    Vesk::CRenderer::GetInstance().DrawGrid(m_Origin, m_BlockSize, MAX_WIDTH, MAX_DEPTH, 128.0f, 128.0f, 128.0f,
                                            128.0f);
}

void CTerrain::CreateNodes(const std::string& meshName)
{
    auto* transform = new Vesk::CTransformNode("terraintransformnode");
    CMatrix4 translation;
    // The translation goes in elements 3, 7 and 11, the fourth column when m is read row by row.
    translation.m[3] = m_Origin.x;
    translation.m[7] = m_Origin.y;
    translation.m[11] = m_Origin.z;
    transform->SetLocalMatrix(translation);
    m_GeomNode = new Vesk::CGeomNode("terraingeomnode");
    m_GeomNode->GetBucketKeys() = {kCubeMeshBucket};
    transform->AddChild(m_GeomNode);
    m_TransformNode.Attach(transform);

    // dynamic_cast yields null for a mesh that is not a voxel-cube mesh; only the name emptymesh
    // then gets a mesh of its own, and any other name leaves m_Mesh null for InitFromMesh to
    // detect.
    m_Mesh = dynamic_cast<CVeskCubeMesh*>(Vesk::CResourceManager::GetInstance().LoadMesh(meshName));
    if (!m_Mesh && meshName == kEmptyMeshName) {
        Vesk::LogLine("CTerrain: \"emptymesh\" is not a voxel-cube model; the terrain uses a mesh of its own");
        m_OwnedMesh = std::make_unique<CVeskCubeMesh>();
        m_OwnedMesh->SetName(kEmptyMeshName);
        m_Mesh = m_OwnedMesh.get();
    }
    m_GeomNode->SetMesh(m_Mesh);
    m_MeshName = m_Mesh ? m_Mesh->GetName() : std::string();
    if (m_Mesh)
        m_Mesh->SetTerrainFlag(1);
}

void CTerrain::ReleaseNodes()
{
    // Only the geometry pointer is cleared; the node was added as a child of the released
    // transform.
    m_TransformNode.Release();
    m_GeomNode = nullptr;
}

void CTerrain::ReleaseMesh()
{
    // An owned mesh never went through the resource manager, so it is destroyed rather than
    // unloaded; a cached one is unloaded by its own name, not m_MeshName, which SetMeshName may
    // have changed.
    if (m_OwnedMesh)
        m_OwnedMesh.reset();
    else if (m_Mesh)
        Vesk::CResourceManager::GetInstance().UnloadMesh(m_Mesh->GetName());
    m_Mesh = nullptr;
    m_MeshName.clear();
}

void CTerrain::AllocateGrids()
{
    // kCellCount is 3,125,000: one byte of occupancy and three floats (37.5 MB) of colour per
    // cell, zero-filled by calloc.
    m_Occupancy.reset(static_cast<unsigned char*>(std::calloc(kCellCount, 1)));
    m_Colours.reset(static_cast<float*>(std::calloc(std::size_t(kCellCount) * 3, sizeof(float))));
    VESK_ASSERT(m_Occupancy && m_Colours, "CTerrain: out of memory for the terrain grids");
    // The fresh grid is empty, so every count goes back to zero to stay in step with it.
    std::fill(std::begin(m_LevelCounts), std::end(m_LevelCounts), 0u);
    std::fill(m_SliceLevelCounts.begin(), m_SliceLevelCounts.end(), 0u);
    std::fill(m_SliceDepthCounts.begin(), m_SliceDepthCounts.end(), 0u);
    std::fill(std::begin(m_WidthCounts), std::end(m_WidthCounts), 0u);
}

// The grids come from calloc, so they must go back through free, not delete[].
void CTerrain::FreeMemory::operator()(void* memory) const { std::free(memory); }

void CTerrain::SetColour(unsigned index, const CVector3D& colour)
{
    float* c = &m_Colours[std::size_t(index) * 3];
    c[0] = colour.x;
    c[1] = colour.y;
    c[2] = colour.z;
}

void CTerrain::SetScaleMatrix()
{
    CMatrix4 scale;
    // A uniform scale on the diagonal makes each unit cube one block size wide.
    scale.m[0] = scale.m[5] = scale.m[10] = m_BlockSize;
    m_Mesh->SetScaleMatrix(scale);
}

void CTerrain::InitGrid(unsigned width, unsigned depth, unsigned height)
{
    // Releasing first lets InitFromMesh fall back here after it has already created nodes.
    ReleaseNodes();
    ReleaseMesh();
    CreateNodes(kEmptyMeshName);
    AllocateGrids();
    // Sizes beyond the grid are cut: a width of 300 becomes 250.
    width = std::min(width, MAX_WIDTH);
    depth = std::min(depth, MAX_DEPTH);
    height = std::min(height, MAX_HEIGHT);
    const CVector3D white(255.0f, 255.0f, 255.0f);
    for (unsigned h = 0; h < height; ++h)
        for (unsigned d = 0; d < depth; ++d)
            for (unsigned w = 0; w < width; ++w) {
                const unsigned index = GetBlockIndex(BlockPosition(w, d, h));
                SetOccupancy(index, 1);
                SetColour(index, white);
            }
    // The scale comes first: the slice bounds are computed through it.
    SetScaleMatrix();
    BuildFromGrid();
    BuildPhysics();
}

void CTerrain::InitFromMesh(const std::string& meshName)
{
    ReleaseNodes();
    ReleaseMesh();
    CreateNodes(meshName);
    // Covers both a missing resource and one of another mesh type, which CreateNodes turned into
    // null.
    if (!m_Mesh) {
        Vesk::LogLine("CTerrain: \"" + meshName + "\" is not a voxel-cube model; using a " +
                      std::to_string(kFallbackWidth) + " x " + std::to_string(kFallbackDepth) + " x " +
                      std::to_string(kFallbackHeight) + " slab");
        InitGrid(kFallbackWidth, kFallbackDepth, kFallbackHeight);
        return;
    }
    // As in InitGrid, the scale precedes the slice build that FillGridFromMesh ends with.
    SetScaleMatrix();
    FillGridFromMesh();
    BuildPhysics();
}

void CTerrain::FillGridFromMesh()
{
    AllocateGrids();
    std::vector<CVector3D> positions, colours;
    CollectCubes(positions, colours);
    // Cubes outside the grid would write outside it: they are left out of the terrain.
    std::vector<CVector3D> kept, keptColours;
    kept.reserve(positions.size());
    keptColours.reserve(colours.size());
    std::size_t skipped = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const CVector3D& p = positions[i];
        // Positions are in blocks, with y as height; a NaN fails every comparison and is left out
        // too.
        const bool inside = p.x >= 0.0f && p.x < float(MAX_WIDTH) && p.y >= 0.0f && p.y < float(MAX_HEIGHT) &&
                            p.z >= 0.0f && p.z < float(MAX_DEPTH);
        if (!inside) {
            ++skipped;
            continue;
        }
        // Truncation picks the cell: (12.5, 3.0, 40.2) gives w 12, d 40, h 3.
        const unsigned index = GetBlockIndex(BlockPosition(unsigned(p.x), unsigned(p.z), unsigned(p.y)));
        SetOccupancy(index, 1);
        SetColour(index, colours[i]);
        kept.push_back(p);
        // Colours stay paired by index with their kept positions, so the slices built next match
        // the grid.
        keptColours.push_back(colours[i]);
    }
    if (skipped)
        Vesk::LogLine("CTerrain: " + std::to_string(skipped) + " cube(s) of \"" + GetMeshName() +
                      "\" lie outside the 250 x 250 x 50 grid and are left out");
    BuildSlices(kept, keptColours);
}

} // namespace Game
