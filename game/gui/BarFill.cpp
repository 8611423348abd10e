/*
 * Clamps the scale, then puts the fill's centre half its drawn width to the right of `left`, so
 * its left end stays fixed whatever the share.
 */
#include "game/gui/BarFill.h"

#include "ui2d/CDisplayObject2D.h"

#include <algorithm>

namespace Game {

void PlaceBarFill(Vesk::CDisplayObject2D& fill, float left, float y, float scaleX)
{
    const float scale = std::max(scaleX, 0.0f);
    fill.SetScale(scale, fill.GetScale().y);
    fill.SetPosition(left + fill.GetDrawnWidth(scale) * 0.5f, y);
}

} // namespace Game
