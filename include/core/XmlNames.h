// Element names as the engine's XML reader reads them back.
#pragma once

#include <cstddef>
#include <string>

namespace Vesk {

// The position of the first character of the name that a load does not read as part of one
// element name; npos when the whole name is one (0 for an empty name).
std::size_t XmlElementNameFault(const std::string& name);

} // namespace Vesk
