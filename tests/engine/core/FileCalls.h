// The engine test binary stands in for the C library's file calls (open, fopen, fwrite, fflush,
// fclose, fsync, lstat, link, sendfile, rename, remove), so that a test can list the calls a save makes and
// fail any of them; every call passes on to the C library unless a test asks otherwise.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace filecalls {

// While a test sets it, the calls on a path under `folder` (a file's path, a folder's, or the
// path of an open file's descriptor) are counted from 1 and listed in `calls` as "<call> <path>"
// ("rename <from> <to>"); those whose numbers are in `failing` fail with EIO without acting
// (fclose still closes its stream).
struct Watch {
    std::string folder;
    std::set<size_t> failing;
    std::vector<std::string> calls;
};
extern Watch* g_Watch;

// How a folder's flush fails while a test asks for it: the folder does not open (EACCES) or its
// fsync fails (EIO); 0 for neither.
extern int g_FolderOpenError;
extern int g_FolderSyncError;

} // namespace filecalls
