/*
 * Turns a path chosen for Save As into a level name and a note of whether it lay outside the
 * levels folder, says in words why a name is refused, and builds the texts the editor shows: the
 * question before replacing an existing level, the question before writing a shared terrain model,
 * and the line listing the files a save wrote. LevelReplaceQuestion reuses LevelNameForSavePath,
 * then asks the level manager for the level's file paths and lists only those that exist now.
 */
#include "game/editor/LevelFileNames.h"

#include "game/world/CLevelManager.h"

#include "core/XmlNames.h"

#include <cctype>
#include <filesystem>

namespace Game {

LevelSaveName LevelNameForSavePath(const std::string& chosenPath, const std::string& levelsDirectory)
{
    namespace fs = std::filesystem;
    LevelSaveName result;
    std::error_code error;
    const fs::path chosen = fs::absolute(chosenPath, error).lexically_normal();
    fs::path levels = fs::absolute(levelsDirectory, error).lexically_normal();
    // A folder given with a trailing separator normalises to a path with an empty filename; taking
    // its parent leaves the folder itself as the base, with no trailing separator.
    if (!levels.has_filename())
        levels = levels.parent_path();
    const fs::path relative = chosen.lexically_relative(levels);
    // Outside means no lexical relation at all, a path that climbs out of the folder, or a file in
    // a subfolder: with levels "/g/levels", "/g/a.xml" gives "../a.xml" and "/g/levels/sub/a.xml"
    // gives "sub/a.xml", and both are outside.
    result.outside = relative.empty() || *relative.begin() == ".." || relative.has_parent_path();
    std::string name = chosen.filename().string();
    // The cut is at the first ".xml" anywhere in the name, so "castle.xml.bak" and "castle.xmlx"
    // both become "castle"; a file named ".xml", or a chosen path ending in a separator, gives an
    // empty, refused name.
    const size_t xml = name.find(".xml");
    if (xml != std::string::npos)
        name.erase(xml);
    result.name = name;
    return result;
}

std::string RefusedLevelName(const std::string& name)
{
    const size_t fault = Vesk::XmlElementNameFault(name);
    if (fault == std::string::npos)
        return std::string();
    // A fault at the first character has its own wording; a later fault names the character that
    // the check points at.
    if (fault == 0)
        return "a level name must begin with a letter or '_'";
    const char c = name[fault];
    // A blank is described in words, since quoting it would show nothing visible between the
    // quotes.
    if (std::isspace(static_cast<unsigned char>(c)))
        return "a level name cannot hold a blank";
    return std::string("a level name cannot hold '") + c + "'";
}

std::string LevelReplaceQuestion(const std::string& chosenPath, const std::string& levelsDirectory)
{
    const std::string name = LevelNameForSavePath(chosenPath, levelsDirectory).name;
    if (name.empty())
        return std::string();
    const CLevelManager::LevelFiles files = CLevelManager::GetLevelFiles(name);
    std::string existing;
    std::error_code error;
    // symlink_status makes a link count as existing even when its target is missing; a status
    // error counts as not existing.
    for (const std::string* path : {&files.level, &files.terrain, &files.wall, &files.heightMap, &files.waves})
        if (std::filesystem::exists(std::filesystem::symlink_status(*path, error)))
            existing += "\n    " + *path;
    if (existing.empty())
        return std::string();
    return "The level \"" + name + "\" already exists. Saving it as " + name + ".xml replaces its files:" + existing +
           "\nDo you want to replace it?";
}

std::string TerrainShareQuestion(const std::string& model, const std::vector<std::string>& levelFiles)
{
    std::string files;
    for (const std::string& file : levelFiles)
        files += "\n    " + file;
    return "The terrain model \"" + model + "\" is the terrain of another level too. Saving it changes the ground of" +
           (levelFiles.size() == 1 ? " the level of this file:" : " the levels of these files:") + files +
           "\n(Save As gives this level a terrain of its own.)\nDo you want to save it?";
}

std::string SavedFilesLine(const std::vector<std::string>& files)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path working = fs::current_path(error);
    std::string line;
    for (const std::string& file : files) {
        const fs::path relative = fs::path(file).lexically_relative(working);
        // Only absolute paths under the working directory are shortened: with working directory
        // "/g", "/g/levels/a.xml" becomes "levels/a.xml", while relative paths and paths elsewhere
        // are written as given. An empty list gives an empty line.
        const bool inside = fs::path(file).is_absolute() && !relative.empty() && *relative.begin() != "..";
        line += (line.empty() ? "wrote " : ", ") + (inside ? relative.string() : file);
    }
    return line;
}

} // namespace Game
