// The editor's feedback line: every editor message replaces the text of debug line 27, and the
// line under it with the message's detail (the files a save wrote) or nothing.
#pragma once

#ifndef THRUMMOCK_LINKS_EDITOR
#error "the level editor sits above the game: only the editor, the program and the tests include it"
#endif

#include <string>

namespace Game {

constexpr unsigned kEditorMessageLine = 27;
constexpr unsigned kEditorDetailLine = 28;

void WriteEditorMessage(const std::string& text, const std::string& detail = std::string());

} // namespace Game
