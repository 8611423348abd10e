// Where the editor's Save As puts a chosen file: always into the levels folder, under the file's
// name cut before its first ".xml". A file chosen outside the folder is saved into it by that
// name all the same (the note says so); a name that is empty, or that cannot name the level's
// terrain model, is refused. And the questions asked before a save replaces a level, or writes a
// terrain model that other levels share.
#pragma once

#ifndef THRUMMOCK_LINKS_EDITOR
#error "the level editor sits above the game: only the editor, the program and the tests include it"
#endif

#include <string>
#include <vector>

namespace Game {

struct LevelSaveName {
    std::string name;     // the level name to save under; empty: refused
    bool outside = false; // the chosen file lay outside the levels folder
};

LevelSaveName LevelNameForSavePath(const std::string& chosenPath, const std::string& levelsDirectory);

// Why no level can be saved under the non-empty name, "" when one can: the level's terrain model
// is listed in the mesh list as an element named after the level.
std::string RefusedLevelName(const std::string& name);

// The question before a Save As of the chosen path replaces the level it writes, naming the level
// and its files that exist now; "" when none does.
std::string LevelReplaceQuestion(const std::string& chosenPath, const std::string& levelsDirectory);

// The question before Save Terrain writes the model that the other levels' files name, naming them.
std::string TerrainShareQuestion(const std::string& model, const std::vector<std::string>& levelFiles);

// The editor's line of the files a save wrote: "wrote " and their paths, those in the working
// directory relative to it.
std::string SavedFilesLine(const std::vector<std::string>& files);

} // namespace Game
