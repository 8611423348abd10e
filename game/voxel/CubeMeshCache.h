// Voxel-cube models are loaded once and shared by name: the cube-mesh cache
// (Vesk::CResManager<Game::CVeskCubeMesh>) plugged into the resource manager's mesh loading and
// unloading, so that models listed in "assets/meshes.xml" load by name like every other mesh; and
// the listing of saved models in that file.
#pragma once

#include <string>
#include <vector>

namespace Vesk {
class IMesh;
}

namespace Game {

// Adds the loader and the unloader to the resource manager, once however often it is called;
// again after the resource manager's Shutdown, which forgets them.
void RegisterCubeMeshResource();

// The loader: the cached mesh of the name, or the file read into a new cached mesh named by the
// name; null for a file that is not a voxel-cube model (nothing is then cached).
Vesk::IMesh* LoadCubeMeshResource(const std::string& name, const std::string& path);
// The unloader: deletes the cached mesh of the name, if any.
void UnloadCubeMeshResource(const std::string& name);
// Deletes every cached mesh (at teardown, before the resource manager's own caches go).
void ReleaseCubeMeshResources();

// Lists the model file under the name in the resource manager's mesh list and saves the list to
// "assets/meshes.xml" (through a temporary file); false, with a log line naming the owner, when
// the name cannot be listed or the list not saved.
bool ListCubeMeshFile(const std::string& name, const std::string& path, const std::string& owner);
// Takes the name off the mesh list and saves it; true at once when the name is not listed.
bool UnlistCubeMeshFile(const std::string& name, const std::string& owner);

// For a save that writes the mesh list together with other files: a model listed under its name
// at a path, or taken off the list for an empty path.
struct CubeMeshListing {
    std::string name, path;
};
constexpr const char* kCubeMeshListFile = "assets/meshes.xml";
// The text of the mesh list with the listings made, the list itself unchanged; false (with a log
// line naming the owner) when a name cannot be listed or the list would not save.
bool CubeMeshListText(const std::vector<CubeMeshListing>& listings, std::string& text, const std::string& owner);
// Makes the listings in the mesh list once its file holds them; nothing is saved.
void MakeCubeMeshListings(const std::vector<CubeMeshListing>& listings);

} // namespace Game
