#include "core/AtomicFile.h"

#include "core/Log.h"
#include "platform/win/DurableFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace Vesk {

bool WriteFileAtomically(const std::string& path, const std::string& contents, const std::string& owner)
{
    // Replacing the file by a rename would ignore that it is read-only, so ask first.
    if (std::FILE* existing = std::fopen(path.c_str(), "r+"))
        std::fclose(existing);
    else if (errno != ENOENT) {
        LogLine(owner + ": cannot write \"" + path + "\": " + std::strerror(errno));
        return false;
    }

    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        LogLine(owner + ": cannot create \"" + temporary + "\": " + std::strerror(errno));
        return false;
    }
    // The data reaches the disk before the rename, so that a power cut never leaves the new name
    // on an empty or partial file.
    bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size() && !std::ferror(file);
    written = written && win::SyncFileToDisk(file);
    int writeError = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (!written) {
        LogLine(owner + ": cannot write \"" + temporary + "\": " + std::strerror(writeError));
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        LogLine(owner + ": cannot replace \"" + path + "\": " + std::strerror(errno));
        std::remove(temporary.c_str());
        return false;
    }
    // The new file is in place: a folder that cannot be flushed only leaves the rename to the
    // system's own flush, so the save is done.
    if (!win::SyncFolderToDisk(std::filesystem::path(path).parent_path().string()))
        LogLine(owner + ": \"" + path +
                "\" is saved, but its folder could not be flushed to disk: " + std::strerror(errno));
    return true;
}

} // namespace Vesk
