// Where the editor's bars go: at the place their definitions give, made narrower (down to 200
// pixels) where the window's right edge would cut them (at 1280 x 720 the tool bars at x 1050
// would otherwise run past it), and moved left where even that does not fit (1024 x 768, the
// narrowest window the editor is made for).
#pragma once

#ifndef THRUMMOCK_LINKS_EDITOR
#error "the level editor sits above the game: only the editor, the program and the tests include it"
#endif

#include <string>

namespace Game {

// "position='X Y' size='W H'" for a bar placed at (x, y), as wide as the definition gives or as
// the current window leaves room for, or moved left to fit.
std::string BarPlacement(int x, int y, int width, int height);

} // namespace Game
