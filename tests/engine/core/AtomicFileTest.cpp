// Atomic saves reach the disk in the order that survives a power cut: the new contents are
// flushed before the rename puts them in place, and the folder after it; a folder that cannot be
// flushed after the rename leaves a save that is done. The test binary stands in for the C
// library's open, fsync and rename to see the order in which a save calls them and to fail the
// folder's flush.
#include "core/AtomicFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The calls seen while a test records them, each with the path it acts on.
std::vector<std::string>* g_Calls = nullptr;

// How the folder's flush fails while a test asks for it: the folder does not open (EACCES) or
// its fsync fails (EIO); 0 for neither.
int g_FolderOpenError = 0;
int g_FolderSyncError = 0;

std::string PathOfDescriptor(int descriptor)
{
    char target[4096];
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : "?";
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int open(const char* path, int flags, ...)
{
    static const auto next = Next<int (*)(const char*, int, ...)>("open");
    if ((flags & O_DIRECTORY) && g_FolderOpenError) {
        errno = g_FolderOpenError;
        return -1;
    }
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    return next(path, flags, mode);
}

extern "C" int fsync(int descriptor)
{
    static const auto next = Next<int (*)(int)>("fsync");
    if (g_Calls)
        g_Calls->push_back("fsync " + PathOfDescriptor(descriptor));
    if (g_FolderSyncError && std::filesystem::is_directory(PathOfDescriptor(descriptor))) {
        errno = g_FolderSyncError;
        return -1;
    }
    return next(descriptor);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    if (g_Calls)
        g_Calls->push_back("rename " + std::string(from) + " " + to);
    return next(from, to);
}

namespace {

TEST(AtomicFileTest, TheDataIsOnDiskBeforeTheRenameAndTheFolderAfterIt)
{
    testsupport::ScratchDir dir;
    const std::string folder = std::filesystem::canonical(dir.Path()).string();
    const std::string path = folder + "/table.dat";
    testsupport::WriteFile(path, "old");

    std::vector<std::string> calls;
    g_Calls = &calls;
    const bool saved = Vesk::WriteFileAtomically(path, "new contents", "AtomicFileTest");
    g_Calls = nullptr;

    ASSERT_TRUE(saved);
    EXPECT_EQ("new contents", testsupport::ReadFile(path));
    EXPECT_EQ(
        (std::vector<std::string>{"fsync " + path + ".tmp", "rename " + path + ".tmp " + path, "fsync " + folder}),
        calls);
}

TEST(AtomicFileTest, AFolderThatCannotBeFlushedAfterTheRenameLeavesASaveThatIsDone)
{
    const struct {
        const char* what;
        int openError, syncError;
        const char* reason;
    } cases[] = {
        {"the folder does not open", EACCES, 0, "Permission denied"},
        {"the folder's flush fails", 0, EIO, "Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDir dir;
        const std::string path = dir.File("table.dat");
        testsupport::WriteFile(path, "old");
        g_FolderOpenError = c.openError;
        g_FolderSyncError = c.syncError;
        ::testing::internal::CaptureStderr();
        const bool saved = Vesk::WriteFileAtomically(path, "new contents", "AtomicFileTest");
        const std::string log = ::testing::internal::GetCapturedStderr();
        g_FolderOpenError = g_FolderSyncError = 0;

        EXPECT_TRUE(saved);
        EXPECT_EQ("new contents", testsupport::ReadFile(path));
        EXPECT_FALSE(testsupport::FileExists(path + ".tmp"));
        EXPECT_EQ("AtomicFileTest: \"" + path +
                      "\" is saved, but its folder could not be flushed to disk: " + c.reason + "\n",
                  log);
    }
}

} // namespace
