/*
 * Defines functions with the names of the C library's file calls in the test binary, so the
 * engine's calls reach them first; each looks up the library's own function with dlsym(RTLD_NEXT)
 * and forwards to it. While a test points g_Watch at a Watch, Fails records every call whose path
 * lies under the watched folder and makes the chosen ones fail with EIO. g_FolderOpenError and
 * g_FolderSyncError fail opening or flushing any directory, whether or not a Watch is set. Calls
 * on descriptors or streams are traced back to a path through /proc/self/fd.
 */
#include "engine/core/FileCalls.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filecalls {

// Tests set it just around the calls they watch; while it is null, every call passes straight on.
Watch* g_Watch = nullptr;
int g_FolderOpenError = 0;
int g_FolderSyncError = 0;

} // namespace filecalls

namespace {

using filecalls::g_Watch;

// Reads the /proc/self/fd link for the descriptor. On failure it gives "?", which lies under no
// folder path that starts with '/', so the call goes unrecorded.
std::string PathOfDescriptor(int descriptor)
{
    char target[4096];
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : "?";
}

template <typename Function>
Function Next(const char* name)
{
    // RTLD_NEXT skips this binary's own definition and finds the next one in lookup order, the C
    // library's. Callers keep the result in a function-local static, so the lookup runs once per
    // call name.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool Within(const std::string& path, const std::string& folder)
{
    // A '/' or the end of the path must follow the prefix. With folder "/tmp/a", the path
    // "/tmp/ab" is outside, while "/tmp/a" and "/tmp/a/x" are inside.
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

// Whether the watched call fails (errno set); the call is counted when it acts under the folder.
bool Fails(const char* call, const std::string& path, const std::string& detail = std::string())
{
    if (!g_Watch || !Within(path, g_Watch->folder))
        return false;
    // The call's number is the list's size after the push, so numbering starts at 1: failing {2}
    // fails the second recorded call.
    g_Watch->calls.push_back(std::string(call) + " " + path + detail);
    if (!g_Watch->failing.count(g_Watch->calls.size()))
        return false;
    errno = EIO;
    return true;
}

bool StreamFails(const char* call, std::FILE* file)
{
    // fflush(nullptr) asks for every stream to be flushed, so a null stream is never recorded and
    // passes on.
    return g_Watch && file && Fails(call, PathOfDescriptor(fileno(file)));
}

} // namespace

extern "C" int open(const char* path, int flags, ...)
{
    static const auto next = Next<int (*)(const char*, int, ...)>("open");
    // Any O_DIRECTORY open fails here, before the call is recorded.
    if ((flags & O_DIRECTORY) && filecalls::g_FolderOpenError) {
        errno = filecalls::g_FolderOpenError;
        return -1;
    }
    va_list arguments;
    va_start(arguments, flags);
    // The mode argument is passed only with O_CREAT or O_TMPFILE, so it is read only then.
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    if (g_Watch && Fails("open", path))
        return -1;
    return next(path, flags, mode);
}

extern "C" std::FILE* fopen(const char* path, const char* mode)
{
    static const auto next = Next<std::FILE* (*)(const char*, const char*)>("fopen");
    if (g_Watch && Fails("fopen", path))
        return nullptr;
    return next(path, mode);
}

extern "C" size_t fwrite(const void* data, size_t size, size_t count, std::FILE* file)
{
    static const auto next = Next<size_t (*)(const void*, size_t, size_t, std::FILE*)>("fwrite");
    if (StreamFails("fwrite", file))
        return 0;
    return next(data, size, count, file);
}

extern "C" int fflush(std::FILE* file)
{
    static const auto next = Next<int (*)(std::FILE*)>("fflush");
    if (StreamFails("fflush", file))
        return EOF;
    return next(file);
}

extern "C" int fclose(std::FILE* file)
{
    static const auto next = Next<int (*)(std::FILE*)>("fclose");
    // The real close runs even when failure is asked for, so the stream is not left open. errno is
    // set afterwards because the close may overwrite it.
    const bool fails = StreamFails("fclose", file);
    const int closed = next(file);
    if (!fails)
        return closed;
    errno = EIO;
    return EOF;
}

extern "C" int fsync(int descriptor)
{
    static const auto next = Next<int (*)(int)>("fsync");
    if (g_Watch && Fails("fsync", PathOfDescriptor(descriptor)))
        return -1;
    // The path is checked as a directory, so while the error is set every folder flush fails,
    // watched or not.
    if (filecalls::g_FolderSyncError && std::filesystem::is_directory(PathOfDescriptor(descriptor))) {
        errno = filecalls::g_FolderSyncError;
        return -1;
    }
    return next(descriptor);
}

extern "C" int lstat(const char* path, struct stat* status) noexcept
{
    static const auto next = Next<int (*)(const char*, struct stat*)>("lstat");
    if (g_Watch && Fails("lstat", path))
        return -1;
    return next(path, status);
}

extern "C" int link(const char* from, const char* to) noexcept
{
    static const auto next = Next<int (*)(const char*, const char*)>("link");
    if (g_Watch && Fails("link", from, std::string(" ") + to))
        return -1;
    return next(from, to);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    if (g_Watch && Fails("rename", from, std::string(" ") + to))
        return -1;
    return next(from, to);
}

extern "C" int remove(const char* path) noexcept
{
    static const auto next = Next<int (*)(const char*)>("remove");
    if (g_Watch && Fails("remove", path))
        return -1;
    return next(path);
}

extern "C" ssize_t sendfile(int to, int from, off_t* offset, size_t count) noexcept
{
    static const auto next = Next<ssize_t (*)(int, int, off_t*, size_t)>("sendfile");
    if (g_Watch && Fails("sendfile", PathOfDescriptor(to)))
        return -1;
    return next(to, from, offset, count);
}
