// Where the editor's bars go: the place and size their definitions give, moved left and up just
// enough that the whole bar shows inside the window (at 1280 x 720 the bars on the right would
// otherwise run past its edge).
#pragma once

#ifndef THRUMMOCK_LINKS_EDITOR
#error "the level editor sits above the game: only the editor, the program and the tests include it"
#endif

#include <string>

namespace Game {

// "position='X Y' size='W H'" for a bar of that size, placed at (x, y) or as near to it as lets it
// show whole in the current window.
std::string BarPlacement(int x, int y, int width, int height);

} // namespace Game
