// Breaking a text into the lines that fit a width: a line ends after the last space or '/' that
// keeps it fitting (the spaces at a break are dropped), or is cut where the text offers no such
// break; "\n" ends a line too, so two in a row leave an empty line between them. Whether a line
// fits is the caller's measure (characters, pixels).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Vesk {

// Every line takes at least one character of the text, so a measure that nothing fits still ends.
std::vector<std::string> WrapText(const std::string& text, const std::function<bool(const std::string&)>& fits);

} // namespace Vesk
