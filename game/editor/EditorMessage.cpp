/*
 * Puts the text on the debug output's editor message line and the detail on the line below it,
 * replacing both on each call.
 */
#include "game/editor/EditorMessage.h"

#include "debug/CDebugOutputManager.h"

namespace Game {

void WriteEditorMessage(const std::string& text, const std::string& detail)
{
    Vesk::CDebugOutputManager& debug = Vesk::CDebugOutputManager::GetInstance();
    debug.SetLine(text, kEditorMessageLine);
    debug.SetLine(detail, kEditorDetailLine);
}

} // namespace Game
