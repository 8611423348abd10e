// The terrain model Save Terrain writes, and the other levels' files that name it.
#include "game/world/CLevelManager.h"

#include "game/terrain/CTerrain.h"
#include "game/world/CLevelLineup.h"

#include "core/CXmlDocument.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace Game {

namespace {

namespace fs = std::filesystem;

// The model of the empty slab, shared by every new level.
constexpr const char* kEmptyMeshName = "emptymesh";
constexpr const char* kTerrainSuffix = "terrain";

// One spelling of the path, so that two spellings of one file compare equal (the file need not
// exist).
fs::path FilePathKey(const std::string& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error).lexically_normal();
    const fs::path canonical = fs::weakly_canonical(absolute, error);
    return error ? absolute : canonical;
}

// The "meshname" of the level file's terrain; empty when the file does not load or names none.
std::string TerrainOfLevelFile(const std::string& path)
{
    Vesk::CXmlDocument document;
    if (!document.Load(path) || document.GetRoot() == nullptr)
        return std::string();
    const Vesk::CXmlElement terrain = document.GetRoot().FirstChildElement("terrain");
    const char* mesh = terrain != nullptr ? terrain.GetAttribute("meshname") : nullptr;
    return mesh ? std::string(mesh) : std::string();
}

} // namespace

std::string CLevelManager::GetTerrainSaveName() const
{
    const std::string name = m_Terrain ? m_Terrain->GetMeshName() : std::string();
    // The slab's model is never overwritten: the level's own name gives its model.
    if (!name.empty() && name != kEmptyMeshName)
        return name;
    return m_LevelName.empty() ? std::string() : m_LevelName + kTerrainSuffix;
}

std::vector<std::string> CLevelManager::GetLevelFilesSharingTerrain() const
{
    std::vector<std::string> sharing;
    const std::string model = GetTerrainSaveName();
    if (model.empty())
        return sharing;
    const fs::path own = FilePathKey(GetLevelPath());
    const size_t suffix = std::char_traits<char>::length(kTerrainSuffix);
    if (model.size() > suffix && model.compare(model.size() - suffix, suffix, kTerrainSuffix) == 0 &&
        FilePathKey(CLevelLineup::kLevelsDirectory + model.substr(0, model.size() - suffix) + ".xml") == own)
        return sharing;
    std::vector<std::string> files;
    std::error_code error;
    for (fs::directory_iterator it(CLevelLineup::kLevelsDirectory, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code kind;
        if (it->path().extension() == ".xml" && it->is_regular_file(kind))
            files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
        if (FilePathKey(file) != own && TerrainOfLevelFile(file) == model)
            sharing.push_back(file);
    return sharing;
}

} // namespace Game
