/*
 * Keeps the boss bar's fill anchored at the left end where the screen first placed it. Each
 * element is looked up by name at index 0 of the GUI manager on every call.
 */
#include "game/gui/CBossHealthBar.h"

#include "game/gui/BarFill.h"
#include "game/gui/CGuiManager.h"
#include "ui2d/CDisplayObject2D.h"

#include <algorithm>

namespace Game {

namespace {

const char* const kFrame = "BossHealthBarFrame";
const char* const kCurrent = "BossHealthBarCurrent";
const char* const kBacking = "BossHealthBarBacking";

Vesk::CDisplayObject2D* Find(const char* name) { return CGuiManager::GetInstance().FindElement(0, name); }

} // namespace

void CBossHealthBar::Attach()
{
    m_LaidOut = false;
    if (Vesk::CDisplayObject2D* current = Find(kCurrent)) {
        const Vesk::CPoint2D at = current->GetPosition();
        // The left end is the centre less half the full drawn width: a centre at 0.5 with a drawn
        // width of 0.3 gives 0.35.
        m_Left = at.x - current->GetDrawnWidth(kFullScale) * 0.5f;
        m_Top = at.y;
        PlaceBarFill(*current, m_Left, m_Top, kFullScale);
        m_LaidOut = true;
    }
    SetVisible(false);
}

void CBossHealthBar::SetVisible(bool visible) const
{
    for (const char* name : {kFrame, kCurrent, kBacking})
        if (Vesk::CDisplayObject2D* element = Find(name))
            element->SetVisible(visible);
}

void CBossHealthBar::Show(float share) const
{
    Vesk::CDisplayObject2D* current = Find(kCurrent);
    // If no fill was found at Attach, nothing moves. A share of 0.5 gives scale 0.375.
    if (current && m_LaidOut)
        PlaceBarFill(*current, m_Left, m_Top, kFullScale * std::clamp(share, 0.0f, 1.0f));
}

} // namespace Game
