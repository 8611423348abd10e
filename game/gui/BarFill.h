// Placing the fill of a HUD bar: the fill is drawn from the left end of the place it takes when
// full, so that at any share it lies within its frame's window on every screen.
#pragma once

namespace Vesk {
class CDisplayObject2D;
}

namespace Game {

// Sets the fill's x scale (below 0 taken as 0) and puts its centre at height y so that its left
// end, as drawn, lies at `left` (a share of the viewport's width).
void PlaceBarFill(Vesk::CDisplayObject2D& fill, float left, float y, float scaleX);

} // namespace Game
