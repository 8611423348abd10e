// The level editor's view of the entities: while the editor is open (the editor-display switch of
// CDebugSwitches) every entity draws its bounding box, the box the editor picks it by.
#pragma once

namespace Game {

class CEntity;

// Draws the entity's bounding box in the colour while the editor is open; nothing otherwise.
void DrawEditorBox(const CEntity& entity, float r, float g, float b);

} // namespace Game
