// Atomic saves reach the disk in the order that survives a power cut: the new contents are
// flushed before the rename puts them in place, and the folder after it. The test binary stands
// in for the C library's fsync and rename to see the order in which a save calls them.
#include "core/AtomicFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The calls seen while a test records them, each with the path it acts on.
std::vector<std::string>* g_Calls = nullptr;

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

extern "C" int fsync(int descriptor)
{
    static const auto next = Next<int (*)(int)>("fsync");
    if (g_Calls)
        g_Calls->push_back("fsync " + PathOfDescriptor(descriptor));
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

} // namespace
