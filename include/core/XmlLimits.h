// Limits on the XML files the engine reads, checked before a file is parsed.
#pragma once

#include <cstddef>

namespace Vesk {

// The most attributes one element may have: far above what any game file gives one (the camera
// waypoint file's longest path takes 4,098), far below where parsing them slows down (the parser's
// time grows with the square of one element's attributes).
constexpr std::size_t kMaxXmlAttributes = 5000;

} // namespace Vesk
