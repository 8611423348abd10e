// Atomic file replacement for every save of the engine and the game: the contents go to
// "<path>.tmp" and are flushed to the disk, which is then renamed over the path, and the folder
// flushed in turn; so a failed save leaves the old file as it was, and a power cut after a save
// keeps the new one whole. Failures are logged (prefixed with the caller's name) and reported as
// false; once the rename has put the new file in place the save is reported as done, and a folder
// that cannot be flushed afterwards is only logged.
#pragma once

#include <string>

namespace Vesk {

bool WriteFileAtomically(const std::string& path, const std::string& contents, const std::string& owner);

} // namespace Vesk
