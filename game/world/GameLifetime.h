// The game's managers in the order they come up; each table's Stop takes them down in reverse.
// The program table holds what a run loads once (types and caches, prefabs, attack definitions,
// the level lineup) and stops the play session's managers too, whichever state left them up. The
// session table is what a state brings up on Enter and takes down on Exit, so that a restart
// (Exit, then Enter) gives it back everything it had.
// Nothing here loads in a constructor: every file is read by a step, in the working directory
// of the moment.
#pragma once

#include "core/CManagerTable.h"

#include <string>

namespace Game {

// The end of a run, and the tests' clean slate: every state taken down (each stops what it
// started), then the game's managers, then the engine's. Harmless on what is not up.
void ShutdownGame();

// Needs the engine up (the renderer and the resource manager). Fails only when the prefab
// settings do not load.
Vesk::CManagerTable GameManagerTable();

// What a state brings up: a picture screen its screen's tweens (the controllers); the menu also
// the game master with the sound list; the physics test the 3D sprites, the entity factory, the
// controllers and the attack pool; a sandbox these and a level; the arena these, the game master
// and a level; a play the prefab settings, these, the game master, the skill list, a level and
// its waves.
enum class SessionKind { Screen, Menu, Physics, Sandbox, Arena, Play };

// The steps of the kind, in order. The level is the file at `levelPath` (empty: the empty slab).
// For a play a level file that does not load fails the start (the steps before it are stopped
// again and GetFailedStep names "level"); elsewhere it leaves an empty world. Waves that do not
// load leave a level without waves.
Vesk::CManagerTable GameSessionTable(SessionKind kind, const std::string& levelPath);

} // namespace Game
