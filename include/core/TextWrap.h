// Breaking a text into the lines that fit a width: a line ends after the last space or '/' that
// keeps it fitting (the spaces at a break are dropped), or is cut where the text offers no such
// break; "\n" ends a line too, so two in a row leave an empty line between them. A line's width is
// the sum of its characters' advances (the caller's measure: characters, pixels) without its
// trailing spaces, so the text is wrapped in one pass whatever its runs of blanks.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Vesk {

// Every line takes at least one character of the text, so a width that nothing fits still ends.
// Advances must not be negative.
std::vector<std::string> WrapText(const std::string& text, float width, const std::function<float(char)>& advance);

} // namespace Vesk
