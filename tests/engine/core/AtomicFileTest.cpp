// Atomic saves reach the disk in the order that survives a power cut: the new contents are
// flushed before the rename puts them in place, and the folder after it; a folder that cannot be
// flushed after the rename leaves a save that is done. The calls are watched, and the folder's
// flush failed, through the test binary's stand-ins for the C library's file calls.
#include "core/AtomicFile.h"

#include "engine/core/FileCalls.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(AtomicFileTest, TheDataIsOnDiskBeforeTheRenameAndTheFolderAfterIt)
{
    testsupport::ScratchDir dir;
    const std::string folder = std::filesystem::canonical(dir.Path()).string();
    const std::string path = folder + "/table.dat";
    testsupport::WriteFile(path, "old");

    filecalls::Watch watch{folder, {}, {}};
    filecalls::g_Watch = &watch;
    const bool saved = Vesk::WriteFileAtomically(path, "new contents", "AtomicFileTest");
    filecalls::g_Watch = nullptr;
    std::vector<std::string> calls;
    for (const std::string& call : watch.calls)
        if (call.rfind("fsync ", 0) == 0 || call.rfind("rename ", 0) == 0)
            calls.push_back(call);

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
        filecalls::g_FolderOpenError = c.openError;
        filecalls::g_FolderSyncError = c.syncError;
        ::testing::internal::CaptureStderr();
        const bool saved = Vesk::WriteFileAtomically(path, "new contents", "AtomicFileTest");
        const std::string log = ::testing::internal::GetCapturedStderr();
        filecalls::g_FolderOpenError = filecalls::g_FolderSyncError = 0;

        EXPECT_TRUE(saved);
        EXPECT_EQ("new contents", testsupport::ReadFile(path));
        EXPECT_FALSE(testsupport::FileExists(path + ".tmp"));
        EXPECT_EQ("AtomicFileTest: \"" + path +
                      "\" is saved, but its folder could not be flushed to disk: " + c.reason + "\n",
                  log);
    }
}

} // namespace
