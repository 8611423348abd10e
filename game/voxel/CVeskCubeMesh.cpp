/*
 * Implements the cube mesh's lifetime, bounds and submesh hierarchy. Bounds come in two steps:
 * each submesh's box is its cube-position box widened by half a cube, offset by its local position
 * and carried through the scale matrix; then the mesh box merges the stored boxes of submeshes
 * that have cubes. Submeshes live in a map keyed by name, linked by parent and child pointers, and
 * the root list is rebuilt after each create, clear or reparent.
 */
#include "game/voxel/CVeskCubeMesh.h"

#include "game/voxel/CVeskCubeAnimationController.h"
#include "game/voxel/CubePose.h"
#include "game/voxel/CubeRenderer.h"

#include "core/Log.h"

#include <algorithm>

namespace Game {

namespace {

CVector3D TransformPoint(const CMatrix4& m, const CVector3D& p)
{
    // Takes p as a point (w = 1) so the matrix's translation applies; the fourth output is dropped
    // without a divide.
    const float in[4] = {p.x, p.y, p.z, 1.0f};
    float out[4];
    m.TransformVector4(out, in);
    return CVector3D(out[0], out[1], out[2]);
}

} // namespace

CVeskCubeMesh::CVeskCubeMesh() = default;

CVeskCubeMesh::~CVeskCubeMesh()
{
    // Controllers are only detached, not deleted: the caller that created them owns them.
    for (CVeskCubeAnimationController* controller : m_Controllers)
        controller->DetachMesh();
}

CVeskCubeAnimationController* CVeskCubeMesh::CreateAnimationController()
{
    return new CVeskCubeAnimationController(this);
}

void CVeskCubeMesh::OnLostDevice() { CubeRendererDeviceLost(); }

void CVeskCubeMesh::OnResetDevice() { CubeRendererDeviceReset(); }

void CVeskCubeMesh::Render() { EmitInstances(GetCubeDrawTarget()); }

void CVeskCubeMesh::ComputeBounds()
{
    for (auto& entry : m_Submeshes)
        ComputeSubmeshBounds(*entry.second);
    MergeSubmeshBounds();
}

void CVeskCubeMesh::ComputeSubmeshBounds(CubeSubmesh& submesh) const
{
    if (submesh.restPositions.empty())
        return;
    ComputeSubmeshBounds(
        submesh, CAABB::FromPoints(submesh.restPositions.data(), static_cast<int>(submesh.restPositions.size())));
}

void CVeskCubeMesh::ComputeSubmeshBounds(CubeSubmesh& submesh, const CAABB& cubePositions) const
{
    const CVector3D half(0.5f, 0.5f, 0.5f);
    // Example: positions from (0, 0, 0) to (3, 1, 2) give a cube box from (-0.5, -0.5, -0.5) to
    // (3.5, 1.5, 2.5); only those two corners are transformed.
    submesh.cubeBox = CAABB(cubePositions.min - half, cubePositions.max + half);
    submesh.box = CAABB(TransformPoint(m_MeshMatrix, submesh.cubeBox.min + submesh.localPosition),
                        TransformPoint(m_MeshMatrix, submesh.cubeBox.max + submesh.localPosition));
}

void CVeskCubeMesh::MergeSubmeshBounds()
{
    // With no submesh holding cubes the loop never assigns, and m_AABB keeps its previous value.
    bool first = true;
    for (const auto& entry : m_Submeshes) {
        const CubeSubmesh& submesh = *entry.second;
        if (submesh.restPositions.empty())
            continue;
        if (first)
            m_AABB = submesh.box;
        else
            m_AABB.Merge(submesh.box);
        first = false;
    }
}

CubeSubmesh* CVeskCubeMesh::FindSubmesh(const std::string& name) const
{
    const auto it = m_Submeshes.find(name);
    return it == m_Submeshes.end() ? nullptr : it->second.get();
}

CubeSubmesh* CVeskCubeMesh::CreateSubmesh(const std::string& name)
{
    if (m_Submeshes.count(name))
        return nullptr;
    auto submesh = std::make_unique<CubeSubmesh>();
    submesh->name = name;
    CubeSubmesh* created = submesh.get();
    m_Submeshes.emplace(name, std::move(submesh));
    RebuildRootList();
    return created;
}

void CVeskCubeMesh::ClearSubmeshes()
{
    m_Submeshes.clear();
    RebuildRootList();
}

bool CVeskCubeMesh::LinkSubmesh(CubeSubmesh* child, CubeSubmesh* parent)
{
    // Walks up from the new parent; meeting the child there means the link would close a loop. A
    // null parent skips the check.
    for (const CubeSubmesh* ancestor = parent; ancestor; ancestor = ancestor->parent)
        if (ancestor == child) {
            Vesk::LogLine("CVeskCubeMesh: \"" + child->name + "\" cannot hang under \"" + parent->name +
                          "\": that would make a loop in the hierarchy");
            return false;
        }
    // Leaving the old parent's list first keeps the child from being listed under two parents.
    if (child->parent) {
        auto& siblings = child->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
    }
    child->parent = parent;
    if (parent)
        parent->children.push_back(child);
    return true;
}

bool CVeskCubeMesh::SetSubmeshParent(CubeSubmesh* child, CubeSubmesh* parent)
{
    if (!child || !LinkSubmesh(child, parent))
        return false;
    RebuildRootList();
    return true;
}

std::vector<std::string> CVeskCubeMesh::GetSubmeshes() const
{
    std::vector<std::string> names;
    names.reserve(m_Submeshes.size());
    for (const auto& entry : m_Submeshes)
        names.push_back(entry.first);
    return names;
}

CMatrix4 CVeskCubeMesh::GetAncestorMatrix(const CubeSubmesh* submesh) const
{
    CMatrix4 m;
    // Walks from the direct parent up to the root, folding each one's translation and rotation
    // into m; a null or root submesh gets m unchanged.
    for (const CubeSubmesh* ancestor = submesh ? submesh->parent : nullptr; ancestor; ancestor = ancestor->parent)
        TranslationRotation(ancestor->localPosition, ancestor->rotation).Multiply(m, m);
    return m;
}

CMatrix4 CVeskCubeMesh::GetSubmeshMatrix(const CubeSubmesh* submesh) const
{
    CMatrix4 m = GetAncestorMatrix(submesh);
    // Only the submesh's translation is added, with a default rotation; its own rotation is left
    // out.
    if (submesh)
        m.Multiply(m, TranslationRotation(submesh->localPosition, CMatrix3()));
    return m;
}

void CVeskCubeMesh::RebuildRootList()
{
    // Roots are recomputed from scratch, in the map's name order.
    m_Roots.clear();
    for (const auto& entry : m_Submeshes)
        if (!entry.second->parent)
            m_Roots.push_back(entry.second.get());
}

} // namespace Game
