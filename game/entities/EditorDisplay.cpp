/*
 * Draws an entity's bounding box over the scene, only while the editor-display debug switch is on.
 */
#include "game/entities/EditorDisplay.h"

#include "game/base/DebugSwitches.h"
#include "game/entities/CEntity.h"
#include "render/CRenderer.h"

namespace Game {

void DrawEditorBox(const CEntity& entity, float r, float g, float b)
{
    if (!CDebugSwitches::GetInstance().m_EditorDisplay)
        return;
    CAABB box;
    entity.GetBoundingBox(box);
    Vesk::CRenderer::GetInstance().DrawAABBOnTop(box, r, g, b);
}

} // namespace Game
