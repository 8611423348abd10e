// Process-wide developer switches read by the game world, set by the developer hotkeys and the
// level editor.
#pragma once

#include "core/CSingleton.h"

namespace Game {

class CDebugSwitches : public Vesk::CSingleton<CDebugSwitches> {
public:
    // Draw the entities' physics bodies (Ctrl+B).
    bool m_DrawEntityBodies = false;
    // Set while the level editor is open: every entity draws the box it is picked by.
    bool m_EditorDisplay = false;
};

} // namespace Game
