// The editor's feedback line: every editor message replaces the text of debug line 27.
#pragma once

#ifndef THRUMMOCK_LINKS_EDITOR
#error "the level editor sits above the game: only the editor, the program and the tests include it"
#endif

#include <string>

namespace Game {

constexpr unsigned kEditorMessageLine = 27;

void WriteEditorMessage(const std::string& text);

} // namespace Game
