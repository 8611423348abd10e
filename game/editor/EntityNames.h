// The names the level editor gives entities and lets the watcher give them: only names the level
// file carries back to the same entity (one word without commas, not taken by another entity, not
// a name the game gives its own entities), and the names the game finds entities by (the player's,
// the wave manager's) stay with their entities.
#pragma once

#ifndef THRUMMOCK_LINKS_EDITOR
#error "the level editor sits above the game: only the editor, the program and the tests include it"
#endif

#include <string>
#include <unordered_set>

namespace Game {

class CEntity;

// Why the entity cannot be called by the name; empty when it can.
std::string RefusedEntityName(const std::string& name, const CEntity& entity);

// A name for an entity the editor makes: the type's name and a number, held by no live entity,
// by no part of the level file being edited (LevelFileNames) and by no edit of the history.
std::string NewEntityName(int type);

// Every name the level file being edited (the level manager's document) holds: its elements'
// names and the names in their link lists.
std::unordered_set<std::string> LevelFileNames();

} // namespace Game
