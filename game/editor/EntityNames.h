// The names the editor's watcher gives entities: only names the level file carries back to the
// same entity (one word without commas, not taken by another entity, not a name the game gives
// its own entities).
#pragma once

#ifndef THRUMMOCK_LINKS_EDITOR
#error "the level editor sits above the game: only the editor, the program and the tests include it"
#endif

#include <string>

namespace Game {

class CEntity;

// Why the entity cannot be called by the name; empty when it can.
std::string RefusedEntityName(const std::string& name, const CEntity& entity);

} // namespace Game
