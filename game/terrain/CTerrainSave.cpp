// Saving the terrain as a voxel-cube model and listing it in the mesh definitions.
#include "game/terrain/CTerrain.h"

#include "game/voxel/CVeskCubeMesh.h"
#include "game/voxel/CubeMeshCache.h"

#include "core/AtomicFile.h"
#include "core/Log.h"

namespace Game {

// Steps run in order and stop at the first failure: build the text, write it through a temporary
// file, then list the file among the mesh definitions, so a failed write lists nothing.
bool CTerrain::SaveMesh(const std::string& name, const std::string& path)
{
    if (path.empty()) {
        Vesk::LogLine("CTerrain: no path to save the terrain \"" + name + "\" to");
        return false;
    }
    std::string text;
    return MeshFileText(name, text) && Vesk::WriteFileAtomically(path, text, "CVeskCubeMesh") &&
           ListCubeMeshFile(name, path, "CTerrain");
}

bool CTerrain::MeshFileText(const std::string& name, std::string& text)
{
    if (!m_Mesh) {
        Vesk::LogLine("CTerrain: the terrain has no mesh to save as \"" + name + "\"");
        return false;
    }
    std::vector<CVector3D> positions, colours;
    // The slices are rebuilt from the mesh's own cubes before the text is read, which also resets
    // which slices count as in grid order.
    CollectCubes(positions, colours);
    BuildSlices(positions, colours);
    text = m_Mesh->FileText();
    return true;
}

} // namespace Game
