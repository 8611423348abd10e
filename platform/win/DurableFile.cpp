/*
 * Writes a stream's data and a folder's entries through to the disk with fflush and fsync.
 */
#include "platform/win/DurableFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace win {

bool SyncFileToDisk(std::FILE* file)
{
    if (std::fflush(file) != 0)
        return false;
    return fsync(fileno(file)) == 0;
}

bool SyncFolderToDisk(const std::string& folder)
{
    const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = fsync(descriptor) == 0 || errno == EINVAL;
    // errno is saved around close so that the caller sees fsync's error.
    const int error = errno;
    close(descriptor);
    errno = error;
    return synced;
}

} // namespace win
