// Flushing saved data to the disk itself, so that a power cut after a save keeps it: the data of
// an open file, and the entries of a folder after a rename in it.
#pragma once

#include <cstdio>
#include <string>

namespace win {

// The stream's buffer and the file's data written through to the disk; false (errno set) on failure.
bool SyncFileToDisk(std::FILE* file);
// The folder's entries (a file renamed into it) written through to the disk; a file system that
// cannot flush a folder counts as done. False (errno set) on failure.
bool SyncFolderToDisk(const std::string& folder);

} // namespace win
