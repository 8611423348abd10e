#include "game/editor/BarPlacement.h"

#include "render/CRenderer.h"

namespace Game {

namespace {

// Kept free between a bar and the window's edge.
constexpr int kMargin = 10;
// A bar is made no narrower than this to fit; a window with less room keeps the bar as placed.
constexpr int kNarrowest = 200;

} // namespace

std::string BarPlacement(int x, int y, int width, int height)
{
    const int screenWidth = int(Vesk::CRenderer::GetInstance().GetScreenWidth());
    const int room = screenWidth - x - kMargin;
    if (screenWidth > 0 && width > room && room >= kNarrowest)
        width = room;
    return "position='" + std::to_string(x) + " " + std::to_string(y) + "' size='" + std::to_string(width) + " " +
           std::to_string(height) + "'";
}

} // namespace Game
