/*
 * Implements the process services on Linux with POSIX calls, /proc and glibc's mallinfo2.
 */
#include "platform/win/Process.h"

#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace win {

bool SetCurrentDirectory(const std::string& path) { return !path.empty() && chdir(path.c_str()) == 0; }

std::string GetCurrentDirectory()
{
    std::vector<char> buffer(256);
    // getcwd fails with ERANGE when the buffer is too small, so the buffer doubles from 256 bytes
    // until it passes 1 MiB; any other error gives an empty string.
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

std::string GetModuleFileName()
{
    std::vector<char> buffer(256);
    for (;;) {
        // readlink neither adds a terminator nor reports truncation, so a length equal to the
        // buffer size may be cut short; only a shorter length is taken as the whole path.
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return std::string();
        if (static_cast<size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(length));
        if (buffer.size() > (1u << 20))
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

std::string GetModuleDirectory()
{
    const std::string path = GetModuleFileName();
    // Examples: "/opt/game/bin" gives "/opt/game", "/game" gives "/", and an empty path gives
    // empty.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string GetEnvironmentVariable(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}

uint64_t ResidentBytes()
{
    // statm: the program's size, then its resident pages.
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    const long page = sysconf(_SC_PAGESIZE);
    // Both counts are in pages; for example, 2500 resident pages of 4096 bytes give 10240000
    // bytes.
    if (!(statm >> size >> resident) || page <= 0)
        return 0;
    return resident * static_cast<uint64_t>(page);
}

uint64_t HeapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // uordblks holds the bytes in use from the arenas and hblkhd the bytes in blocks mapped on
    // their own, so both count as in use.
    return static_cast<uint64_t>(info.uordblks) + static_cast<uint64_t>(info.hblkhd);
}

} // namespace win
