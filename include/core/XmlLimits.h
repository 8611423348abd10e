// Limits on the XML files the engine reads, and the check of a text against them before it is
// parsed.
#pragma once

#include <cstddef>
#include <string>

namespace Vesk {

// The most attributes one element may have: far above what any game file gives one (a camera
// waypoint path of 4,096 points takes 4,098), far below where parsing them slows down (the parser
// compares each attribute with every one before it in its element).
constexpr std::size_t kMaxXmlAttributes = 5000;

// The most such comparisons a whole file may ask for: the pairs of attributes within each element,
// summed over the elements. Four elements at kMaxXmlAttributes each, so that the parser's time
// stays within a fraction of a second above its time for reading the bytes, whatever the file.
constexpr std::size_t kMaxXmlAttributePairs = 4 * kMaxXmlAttributes * (kMaxXmlAttributes - 1) / 2;

// The longest attribute name: the game's longest is 26 bytes. Each of those comparisons reads the
// names as far as they agree, so their length multiplies the budget above.
constexpr std::size_t kMaxXmlAttributeNameBytes = 64;

// The deepest an element may be nested, the root being at depth 1: the game's files go 5 deep. A
// save indents each line once per level, so this keeps a saved file within a small multiple of
// the text it was loaded from, however little of it the loaded text spent on indentation.
constexpr int kMaxXmlDepth = 8;

// Why the text breaks a limit above, or empty when it keeps them all. Parsing would take longer
// than reading it with an element of more than kMaxXmlAttributes attributes, with elements whose
// pairs of attributes together pass kMaxXmlAttributePairs, or with an attribute name longer than
// kMaxXmlAttributeNameBytes; and an element nested deeper than kMaxXmlDepth would be saved at many
// times its size. The text is read as TinyXML-2 reads it, in one pass that costs no more than
// reading it; what it cannot read the same way (malformed markup, which the parser refuses too,
// and a closing tag holding more than its name) is refused with the reason.
std::string CheckXmlLimits(const std::string& text);

} // namespace Vesk
