// The level editor's view of the entities: while the editor is open (the editor-display switch of
// CDebugSwitches) every entity draws its bounding box, the box the editor picks it by, over the
// scene (a model fills its own box, and would hide a box drawn with the depth test).
#pragma once

namespace Game {

class CEntity;

// Draws the entity's bounding box in the colour, over the scene, while the editor is open;
// nothing otherwise.
void DrawEditorBox(const CEntity& entity, float r, float g, float b);

} // namespace Game
