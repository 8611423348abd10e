/*
 * Connects the cube-mesh cache to the resource manager and edits the resource manager's XML mesh
 * list. Loading reuses a cached mesh by name, or reads a file only after a cheap header check.
 * Every list edit goes through MakeListing. A direct edit changes the live list and saves it at
 * once. A save that spans several files renders the edited text from a copy, then applies the same
 * listings to the live list through MakeCubeMeshListings.
 */
#include "game/voxel/CubeMeshCache.h"

#include "game/voxel/CVeskCubeMesh.h"

#include "core/CXmlDocument.h"
#include "core/Log.h"
#include "platform/win/RegularFile.h"
#include "resources/CResManager.h"
#include "resources/CResourceManager.h"

#include <fstream>
#include <string_view>

namespace Game {

namespace {

using CubeMeshCache = Vesk::CResManager<CVeskCubeMesh>;

Vesk::CXmlDocument& MeshList() { return Vesk::CResourceManager::GetInstance().GetMeshDefinitions(); }

bool SaveMeshList(const std::string& owner)
{
    // When the save fails, the in-memory list still keeps the edit that MakeListing made.
    if (MeshList().Save(kCubeMeshListFile))
        return true;
    Vesk::LogLine(owner + ": the mesh list " + kCubeMeshListFile + " could not be saved");
    return false;
}

bool MakeListing(Vesk::CXmlDocument& meshes, const CubeMeshListing& listing, const std::string& owner)
{
    Vesk::CXmlElement element = meshes.FindElement(listing.name);
    // An empty path means removal, and removing a name that is not listed still succeeds.
    if (listing.path.empty()) {
        if (element != nullptr)
            element.Remove();
        return true;
    }
    // An existing element is reused, so listing a name twice keeps one element and overwrites its
    // path.
    if (element == nullptr)
        element = meshes.CreateElement(listing.name, "");
    if (element == nullptr) {
        Vesk::LogLine(owner + ": \"" + listing.name + "\" could not be listed in " + kCubeMeshListFile);
        return false;
    }
    element.SetAttribute("path", listing.path);
    return true;
}

// Whether the file starts with the model keyword. Every listed mesh passes through the loaders,
// so files of other kinds are turned away here without reading them or logging.
bool IsCubeModelFile(const std::string& path)
{
    if (!win::IsRegularFile(path))
        return false;
    std::ifstream in(path, std::ios::binary);
    char head[256];
    in.read(head, sizeof head);
    // gcount gives the bytes actually read, so files shorter than 256 bytes are checked on what
    // they hold.
    const std::string_view text(head, static_cast<std::size_t>(in.gcount()));
    const std::size_t start = text.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string_view::npos)
        return false;
    const std::string_view keyword = "#VSKCUB";
    const std::size_t end = start + keyword.size();
    // The keyword must be followed by whitespace or the end of the bytes read: "  #VSKCUB\n"
    // passes, while "#VSKCUBE" fails.
    return text.substr(start, keyword.size()) == keyword &&
           (end == text.size() || std::string_view(" \t\n\v\f\r").find(text[end]) != std::string_view::npos);
}

} // namespace

Vesk::IMesh* LoadCubeMeshResource(const std::string& name, const std::string& path)
{
    CubeMeshCache& cache = CubeMeshCache::GetInstance();
    // The cache is checked first, so a cached name returns its mesh whatever path is passed.
    CVeskCubeMesh* mesh = cache.Find(name);
    if (!mesh && IsCubeModelFile(path))
        mesh = cache.GetResource(name, path);
    if (mesh)
        mesh->SetName(name);
    return mesh;
}

void UnloadCubeMeshResource(const std::string& name) { CubeMeshCache::GetInstance().Unload(name); }

void ReleaseCubeMeshResources() { CubeMeshCache::GetInstance().ReleaseAll(); }

bool ListCubeMeshFile(const std::string& name, const std::string& path, const std::string& owner)
{
    // The list is not saved when the listing itself fails.
    return MakeListing(MeshList(), {name, path}, owner) && SaveMeshList(owner);
}

bool UnlistCubeMeshFile(const std::string& name, const std::string& owner)
{
    // An unlisted name returns early, so the list file is not rewritten.
    if (MeshList().FindElement(name) == nullptr)
        return true;
    return MakeListing(MeshList(), {name, ""}, owner) && SaveMeshList(owner);
}

bool CubeMeshListText(const std::vector<CubeMeshListing>& listings, std::string& text, const std::string& owner)
{
    // The listings are made on a copy, so that the list in use changes only once its file does.
    std::string current;
    Vesk::CXmlDocument copy;
    // Rendering the live list and loading that text into a separate document gives an independent
    // copy to edit.
    if (!MeshList().Render(kCubeMeshListFile, current) || !copy.LoadText(current, kCubeMeshListFile)) {
        Vesk::LogLine(owner + ": the mesh list " + kCubeMeshListFile + " could not be saved");
        return false;
    }
    for (const CubeMeshListing& listing : listings)
        if (!MakeListing(copy, listing, owner))
            return false;
    if (copy.Render(kCubeMeshListFile, text))
        return true;
    Vesk::LogLine(owner + ": the mesh list " + kCubeMeshListFile + " could not be saved");
    return false;
}

void MakeCubeMeshListings(const std::vector<CubeMeshListing>& listings)
{
    // Failures here are only logged by MakeListing, and the loop goes on with the remaining
    // listings.
    for (const CubeMeshListing& listing : listings)
        MakeListing(MeshList(), listing, "CubeMeshCache");
}

void RegisterCubeMeshResource()
{
    Vesk::CResourceManager& resources = Vesk::CResourceManager::GetInstance();
    resources.RegisterMeshLoader(&LoadCubeMeshResource);
    resources.RegisterMeshUnloader(&UnloadCubeMeshResource);
}

} // namespace Game
