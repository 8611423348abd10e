// Message boxes without a display, the high-resolution counter, and the process services with
// the resident memory.
#include "platform/win/MessageBox.h"
#include "platform/win/Process.h"
#include "platform/win/Timer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

TEST(MessageBoxTest, PrintsCaptionAndTextToStandardErrorWithoutBlocking)
{
    ::testing::internal::CaptureStderr();
    // Both calls return at once with no display. The second shows that a null caption prints as
    // "Error", in the form caption, colon, text, newline.
    win::MessageBox(nullptr, "Unable to create the main window", "Error");
    win::MessageBox(nullptr, "no caption", nullptr);
    EXPECT_EQ("Error: Unable to create the main window\nError: no caption\n", ::testing::internal::GetCapturedStderr());
}

TEST(TimerTest, CounterAdvancesAtItsFrequency)
{
    const int64_t frequency = win::QueryPerformanceFrequency();
    ASSERT_GT(frequency, 0);
    const int64_t start = win::QueryPerformanceCounter();
    const uint64_t tscStart = win::ReadTimeStampCounter();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Elapsed counts divided by the frequency give seconds. A 20 ms sleep must read at least
    // 0.019, allowing a millisecond of slack, and stay well under 2 s.
    const double seconds = static_cast<double>(win::QueryPerformanceCounter() - start) / static_cast<double>(frequency);
    EXPECT_GE(seconds, 0.019);
    EXPECT_LT(seconds, 2.0);
    // The time-stamp counter is only required to move forward. It is not compared with the
    // frequency.
    EXPECT_GT(win::ReadTimeStampCounter(), tscStart);
}

TEST(ProcessTest, WorkingDirectoryModuleAndEnvironment)
{
    namespace fs = std::filesystem;
    const std::string before = win::GetCurrentDirectory();
    ASSERT_FALSE(before.empty());
    {
        testsupport::ScratchDir dir;
        ASSERT_TRUE(win::SetCurrentDirectory(dir.Path()));
        // Both sides are compared after canonicalising, since the directory reported back may be
        // the resolved form of the scratch path.
        EXPECT_EQ(fs::canonical(dir.Path()), fs::path(win::GetCurrentDirectory()));
        EXPECT_FALSE(win::SetCurrentDirectory(dir.File("missing")));
        EXPECT_FALSE(win::SetCurrentDirectory(""));
        // Failed changes, to a missing path or an empty one, leave the working directory where it
        // was.
        EXPECT_EQ(fs::canonical(dir.Path()), fs::path(win::GetCurrentDirectory()));
        // The old directory is restored inside the block, before the scratch directory is removed,
        // so the process never sits in a deleted directory.
        ASSERT_TRUE(win::SetCurrentDirectory(before));
    }

    const std::string module = win::GetModuleFileName();
    EXPECT_EQ("test_platform", fs::path(module).filename());
    // The module directory has no trailing separator; joining it with "/test_platform" gives the
    // module path exactly.
    EXPECT_EQ(module, win::GetModuleDirectory() + "/test_platform");

    setenv("THRUMMOCK_PROCESS_TEST", "value", 1);
    EXPECT_EQ("value", win::GetEnvironmentVariable("THRUMMOCK_PROCESS_TEST"));
    unsetenv("THRUMMOCK_PROCESS_TEST");
    // An unset variable reads as an empty string.
    EXPECT_EQ("", win::GetEnvironmentVariable("THRUMMOCK_PROCESS_TEST"));
}

TEST(ProcessTest, ResidentBytesGrowWithTouchedMemory)
{
    const uint64_t before = win::ResidentBytes();
    ASSERT_GT(before, 0u);
    // 64 MiB written page by page are resident while they are held.
    const size_t bytes = size_t(64) << 20;
    std::vector<char> block(bytes);
    // Writing every byte touches each page, so all 64 MiB should count as resident.
    std::memset(block.data(), 1, bytes);
    const uint64_t after = win::ResidentBytes();
    // The lower bound of 48 MiB leaves 16 MiB of slack below the 64 MiB written.
    EXPECT_GE(after, before + (uint64_t(48) << 20)) << "before " << before << ", after " << after;
    EXPECT_LT(after, before + (uint64_t(256) << 20)) << "counted in bytes, not in larger units";
    // Reading the block after the measurement keeps the writes in use; 1 + 1 - 1 is 1.
    EXPECT_EQ(1, block[bytes / 2] + block.back() - block.front());
}
