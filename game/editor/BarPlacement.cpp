#include "game/editor/BarPlacement.h"

#include "render/CRenderer.h"

#include <algorithm>

namespace Game {

namespace {

// Kept free between a bar and the window's edge.
constexpr int kMargin = 10;
// A bar is made no narrower than this to fit; where the window leaves less room, the bar keeps its
// width and moves left until it fits.
constexpr int kNarrowest = 200;
// The narrowest window the editor is made for; in a narrower one the bars that do not fit keep
// their places.
constexpr int kSmallestWindow = 1024;

} // namespace

std::string BarPlacement(int x, int y, int width, int height)
{
    const int screenWidth = int(Vesk::CRenderer::GetInstance().GetScreenWidth());
    const int room = screenWidth - x - kMargin;
    if (screenWidth > 0 && width > room && room >= kNarrowest)
        width = room;
    else if (screenWidth >= kSmallestWindow && width > room)
        x = std::max(kMargin, screenWidth - kMargin - width);
    return "position='" + std::to_string(x) + " " + std::to_string(y) + "' size='" + std::to_string(width) + " " +
           std::to_string(height) + "'";
}

} // namespace Game
