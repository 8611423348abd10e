#include "game/editor/BarPlacement.h"

#include "render/CRenderer.h"

#include <algorithm>

namespace Game {

namespace {

// Kept free between a bar and the window's edge.
constexpr int kMargin = 10;

} // namespace

std::string BarPlacement(int x, int y, int width, int height)
{
    const Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
    const int screenWidth = int(renderer.GetScreenWidth()), screenHeight = int(renderer.GetScreenHeight());
    if (screenWidth > 0)
        x = std::max(0, std::min(x, screenWidth - width - kMargin));
    if (screenHeight > 0)
        y = std::max(0, std::min(y, screenHeight - height - kMargin));
    return "position='" + std::to_string(x) + " " + std::to_string(y) + "' size='" + std::to_string(width) + " " +
           std::to_string(height) + "'";
}

} // namespace Game
