/*
 * Tests the singleton high-score table through its whole cycle: AddRecord keeps each level's five
 * best and seeds a new level with four default entries, Save writes fixed 516-byte records through
 * a temporary file, and Init or the first lookup reads them back. The later tests cover files that
 * are cut short, oversized, blocked or hold blank records. Each test works in a fresh scratch
 * directory that holds an assets folder and serves as the working directory. The fixture calls
 * Shutdown before and after each test, so no test sees lists left in memory by another. Rows turns
 * a level's entries into name and score pairs, so a whole list can be checked in one expectation.
 */
#include "support/TestSupport.h"

#include "game/gui/CHighscoreRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace {

using Game::CHighscoreRecord;
using Game::HighscoreEntry;

// A plain, comparable copy of one entry, with the stored player name turned into a std::string by
// Game::HighscoreName.
struct Row {
    std::string name;
    uint32_t score;
    bool operator==(const Row& other) const { return name == other.name && score == other.score; }
};

// Lets gtest print a mismatched row as name:score instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& row) { return out << row.name << ":" << row.score; }

class CHighscoreRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The assets folder is made inside the scratch directory before the process enters it, so
        // the relative FilePath resolves there; mkdir returns 0 on success.
        ASSERT_EQ(0, mkdir(m_Dir.File("assets").c_str(), 0755));
        ASSERT_TRUE(m_WorkingDir.Enter(m_Dir.Path()));
        // Clears any lists a previous test left in the singleton; after Shutdown the table reads
        // the file again on its next use.
        Table().Shutdown();
    }
    void TearDown() override { Table().Shutdown(); }

    // Every test shares this one instance, which is why SetUp and TearDown both shut it down.
    static CHighscoreRecord& Table() { return CHighscoreRecord::GetInstance(); }
    static std::string FilePath() { return "assets/highscore.dat"; }

    // Converts in the order GetRecords returns, so a comparison also checks ordering.
    static std::vector<Row> Rows(const std::string& level)
    {
        std::vector<Row> rows;
        for (const HighscoreEntry& entry : Table().GetRecords(level))
            rows.push_back({Game::HighscoreName(entry.playerName), entry.score});
        return rows;
    }

    testsupport::ScratchDir m_Dir;
    testsupport::WorkingDirectory m_WorkingDir;
};

TEST_F(CHighscoreRecordTest, ANewLevelStartsWithFourDefaultsAndKeepsTheFiveBestComparedUnsigned)
{
    // An untouched level has no records, and its lowest score of 0 lets any score qualify.
    EXPECT_EQ(0u, Table().GetLowestScore("arena2")) << "a level without records lets any score in";

    // The first AddRecord on a level adds four AAA 999 defaults before ZED 500. Sorted highest
    // first, ZED ends up fifth.
    Table().AddRecord("arena2", "ZED", 500);
    EXPECT_EQ((std::vector<Row>{{"AAA", 999}, {"AAA", 999}, {"AAA", 999}, {"AAA", 999}, {"ZED", 500}}), Rows("arena2"));
    EXPECT_EQ(500u, Table().GetLowestScore("arena2"));

    // TOP 1000 goes to the front, and the list is cut back to five, so ZED 500 drops out as the
    // sixth entry.
    Table().AddRecord("arena2", "TOP", 1000);
    EXPECT_EQ((std::vector<Row>{{"TOP", 1000}, {"AAA", 999}, {"AAA", 999}, {"AAA", 999}, {"AAA", 999}}),
              Rows("arena2"));

    // The top bit set is a large unsigned number, not a negative one.
    Table().AddRecord("arena2", "BIG", 0x80000000u);
    // 0x80000000 is 2147483648 as unsigned and outranks 1000; compared as signed it would be
    // negative and fall to the end.
    EXPECT_EQ((Row{"BIG", 0x80000000u}), Rows("arena2").front());
    // After BIG comes in, the list is BIG, TOP and three AAA 999, so the lowest is still 999.
    EXPECT_EQ(999u, Table().GetLowestScore("arena2"));

    // A tie with the lowest kept score keeps five records.
    Table().AddRecord("arena2", "TIE", 999);
    EXPECT_EQ(5u, Rows("arena2").size());
    EXPECT_EQ(999u, Table().GetLowestScore("arena2"));

    // Defaults appear only once a level gets its first AddRecord; merely looking a level up does
    // not create them.
    EXPECT_TRUE(Table().GetRecords("purpleroom").empty());
}

TEST_F(CHighscoreRecordTest, SaveWritesTheRecordFormatByteForByteInLevelOrder)
{
    Table().AddRecord("purpleroom", "PIP", 7);
    Table().AddRecord("arena2", "ZED", 0x01020304u);
    // Holds two levels of five records each: 10 × 516 bytes.
    ASSERT_TRUE(Table().Save());

    const std::string bytes = testsupport::ReadFile(FilePath());
    ASSERT_EQ(10u * 516u, bytes.size());
    // arena2 is written first although purpleroom was added first, so levels are not written in
    // the order they were added. Within arena2, ZED's 16909060 tops the 999 defaults.
    std::string expected = testsupport::HighscoreRecordBytes("arena2", "ZED", 0x01020304u);
    for (int i = 0; i < 4; ++i)
        expected += testsupport::HighscoreRecordBytes("arena2", "AAA", 999);
    for (int i = 0; i < 4; ++i)
        expected += testsupport::HighscoreRecordBytes("purpleroom", "AAA", 999);
    expected += testsupport::HighscoreRecordBytes("purpleroom", "PIP", 7);
    EXPECT_EQ(expected, bytes) << "arena2 before purpleroom; score little-endian at 512; padding zero";
    // Little-endian: the low byte 0x04 of 0x01020304 is at offset 512, and the high byte 0x01 is
    // at offset 515.
    EXPECT_EQ('\x04', bytes[512]);
    EXPECT_EQ('\x01', bytes[515]);

    // After Shutdown, Rows reads the saved file with no Init call.
    Table().Shutdown();
    EXPECT_EQ((std::vector<Row>{{"AAA", 999}, {"AAA", 999}, {"AAA", 999}, {"AAA", 999}, {"PIP", 7}}),
              Rows("purpleroom"))
        << "the table loads itself on first use";
}

TEST_F(CHighscoreRecordTest, LoadKeepsFileOrderAndTheWholeRecordsOfATruncatedFile)
{
    // Three whole records followed by 300 stray bytes, less than one 516-byte record; only the
    // whole records are loaded.
    testsupport::WriteFile(FilePath(), testsupport::HighscoreRecordBytes("emeraldroom", "LOW", 3) +
                                           testsupport::HighscoreRecordBytes("emeraldroom", "HIGH", 9) +
                                           testsupport::HighscoreRecordBytes("arena2", "ONE", 1) +
                                           std::string(300, 'x'));
    ASSERT_TRUE(Table().Init());
    EXPECT_EQ((std::vector<Row>{{"LOW", 3}, {"HIGH", 9}}), Rows("emeraldroom")) << "no sorting on load";
    EXPECT_EQ((std::vector<Row>{{"ONE", 1}}), Rows("arena2"));

    // A missing file gives empty lists; Init still succeeds.
    std::remove(FilePath().c_str());
    // Reloading replaces the lists that were already in memory, so the level read earlier is now
    // empty.
    EXPECT_TRUE(Table().Init());
    EXPECT_TRUE(Table().GetRecords("emeraldroom").empty());
    EXPECT_EQ(0u, Table().GetLowestScore("emeraldroom"));
}

TEST_F(CHighscoreRecordTest, NamesOf255BytesAndMoreAreCutTo254AndReadBackBounded)
{
    // The 300-byte level name and the 255-byte player name are both past the 254 bytes a field can
    // hold before its closing zero.
    const std::string longLevel(300, 'L');
    const std::string longName(255, 'N');
    Table().AddRecord(longLevel, longName, 42);
    ASSERT_TRUE(Table().Save());
    const std::string bytes = testsupport::ReadFile(FilePath());
    // One level: four defaults plus the new record.
    ASSERT_EQ(5u * 516u, bytes.size());
    // The level field covers bytes 0 to 254.
    EXPECT_EQ('\0', bytes[254]) << "the level field always ends in a zero";
    // The player field starts at byte 255, so its last byte is at 509.
    EXPECT_EQ('\0', bytes[255 + 254]) << "the player field always ends in a zero";

    // A file written elsewhere with both fields full to the last byte stops at 255 bytes.
    const std::string full = testsupport::HighscoreRecordBytes(std::string(255, 'F'), std::string(255, 'G'), 5);
    testsupport::WriteFile(FilePath(), full);
    ASSERT_TRUE(Table().Init());
    // The level key is read bounded as well, so it matches a 255-byte string of F.
    const std::vector<HighscoreEntry> records = Table().GetRecords(std::string(255, 'F'));
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(std::string(255, 'G'), Game::HighscoreName(records[0].playerName));
}

TEST_F(CHighscoreRecordTest, AFailedSaveLeavesTheOldFileWhole)
{
    const std::string old = testsupport::HighscoreRecordBytes("arena2", "OLD", 77);
    testsupport::WriteFile(FilePath(), old);
    // The temporary file cannot be made where a folder of its name stands.
    ASSERT_EQ(0, mkdir((FilePath() + ".tmp").c_str(), 0755));
    Table().AddRecord("arena2", "NEW", 5000);
    EXPECT_FALSE(Table().Save());
    EXPECT_EQ(old, testsupport::ReadFile(FilePath()));
}

TEST_F(CHighscoreRecordTest, ASaveFromAPlayStartedDirectlyKeepsEveryOtherLevel)
{
    // No menu ever ran Init: the play state asks for the lowest score, the name entry saves.
    testsupport::WriteFile(FilePath(), testsupport::HighscoreRecordBytes("emeraldroom", "KEEP", 4321));
    // GetLowestScore with no Init loads the file, and the one record 4321 is the lowest.
    EXPECT_EQ(4321u, Table().GetLowestScore("emeraldroom"));
    Table().AddRecord("arena2", "NEW", 100);
    // Because the file was loaded on first use, saving arena2 writes emeraldroom back too, instead
    // of dropping it.
    ASSERT_TRUE(Table().Save());
    Table().Shutdown();
    EXPECT_EQ((std::vector<Row>{{"KEEP", 4321}}), Rows("emeraldroom"));
    // arena2 was new, so it holds four defaults plus NEW.
    EXPECT_EQ(5u, Rows("arena2").size());
}

TEST_F(CHighscoreRecordTest, TheEndOfARunForgetsTheListsSoTheNextRunReadsTheFile)
{
    Table().AddRecord("arena2", "SAV", 700);
    ASSERT_TRUE(Table().Save());
    // NOT 800 would top the list, but it lives only in memory.
    Table().AddRecord("arena2", "NOT", 800); // never saved
    // Ending the run drops the in-memory lists, so the next lookup reads the file, where only SAV
    // was saved.
    testsupport::ResetManagers();
    EXPECT_EQ((std::vector<Row>{{"AAA", 999}, {"AAA", 999}, {"AAA", 999}, {"AAA", 999}, {"SAV", 700}}), Rows("arena2"));
}

TEST_F(CHighscoreRecordTest, NoRecordWithoutALevelNameIsWrittenOrKept)
{
    // A level with two scores takes a third without being filled up to five with blank records,
    // and blank records a file holds are dropped, so the file no longer grows with each entry.
    testsupport::WriteFile(FilePath(), testsupport::HighscoreRecordBytes("arena2", "ONE", 300) +
                                           testsupport::HighscoreRecordBytes("", "", 0) +
                                           testsupport::HighscoreRecordBytes("arena2", "TWO", 200));
    // arena2 already has two records from the file, so no defaults are added and NEW 250 is sorted
    // between them.
    Table().AddRecord("arena2", "NEW", 250);
    // A record with an empty level name is not kept.
    Table().AddRecord("", "NON", 900);
    EXPECT_EQ((std::vector<Row>{{"ONE", 300}, {"NEW", 250}, {"TWO", 200}}), Rows("arena2"));
    EXPECT_TRUE(Table().GetRecords("").empty());
    // Each round saves, forgets the lists, then adds LOW 1, which reloads the file first. The file
    // grows from three to four to five records; the third LOW is never saved, and a sixth record
    // would be cut anyway.
    for (int save = 0; save < 3; ++save) {
        ASSERT_TRUE(Table().Save());
        Table().Shutdown();
        Table().AddRecord("arena2", "LOW", 1);
    }
    EXPECT_EQ(testsupport::HighscoreRecordBytes("arena2", "ONE", 300) +
                  testsupport::HighscoreRecordBytes("arena2", "NEW", 250) +
                  testsupport::HighscoreRecordBytes("arena2", "TWO", 200) +
                  testsupport::HighscoreRecordBytes("arena2", "LOW", 1) +
                  testsupport::HighscoreRecordBytes("arena2", "LOW", 1),
              testsupport::ReadFile(FilePath()));
}

TEST_F(CHighscoreRecordTest, ALevelKeepsItsFiveBestWhateverTheFileHolds)
{
    // Ten thousand records of one level, the best five scattered through them.
    std::string bytes;
    // best is true only for i = 1000, 3000, 5000, 7000 and 9000, which score 6000 to 14000. Every
    // other record scores i % 7, at most 6.
    for (uint32_t i = 0; i < 10000; ++i) {
        const bool best = i % 2000 == 1000;
        bytes += testsupport::HighscoreRecordBytes("arena2", best ? "B" + std::to_string(i) : "LOW",
                                                   best ? 5000 + i : i % 7);
    }
    bytes += testsupport::HighscoreRecordBytes("purpleroom", "P", 3);
    testsupport::WriteFile(FilePath(), bytes);
    ASSERT_TRUE(Table().Init());
    // Only five of the 10000 arena2 records are kept, and they stay in file order.
    EXPECT_EQ(
        (std::vector<Row>{{"B1000", 6000}, {"B3000", 8000}, {"B5000", 10000}, {"B7000", 12000}, {"B9000", 14000}}),
        Rows("arena2"))
        << "the five best, in the file's order";
    EXPECT_EQ((std::vector<Row>{{"P", 3}}), Rows("purpleroom"));

    // Of equal scores, the earlier records are kept.
    bytes.clear();
    // Eight records all scoring 7; only the first five read survive.
    for (int i = 0; i < 8; ++i)
        bytes += testsupport::HighscoreRecordBytes("arena2", "E" + std::to_string(i), 7);
    testsupport::WriteFile(FilePath(), bytes);
    ASSERT_TRUE(Table().Init());
    EXPECT_EQ((std::vector<Row>{{"E0", 7}, {"E1", 7}, {"E2", 7}, {"E3", 7}, {"E4", 7}}), Rows("arena2"));
}

TEST_F(CHighscoreRecordTest, ARefusedFileIsReportedAndMovedAsideBeforeTheNextSave)
{
    // Larger than the loaders' limit: a sparse file of 1 GB.
    const std::string head = testsupport::HighscoreRecordBytes("arena2", "OLD", 77);
    testsupport::WriteFile(FilePath(), head);
    // Growing the file to 1 GiB makes a sparse file past the loader's size limit without writing
    // its content.
    std::filesystem::resize_file(FilePath(), 1u << 30);

    ::testing::internal::CaptureStderr();
    // Init still succeeds on a refused file; it writes exactly one line to stderr and loads
    // nothing.
    ASSERT_TRUE(Table().Init());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, std::count(log.begin(), log.end(), '\n')) << log;
    EXPECT_NE(std::string::npos, log.find("highscore.dat is refused (larger than")) << log;
    EXPECT_TRUE(Table().GetRecords("arena2").empty());

    Table().AddRecord("arena2", "NEW", 500);
    // Before writing, Save moves the refused file aside to the path plus kRefusedSuffix and then
    // writes its own five-record file.
    ASSERT_TRUE(Table().Save());
    const std::string aside = FilePath() + CHighscoreRecord::kRefusedSuffix;
    ASSERT_TRUE(std::filesystem::is_regular_file(aside));
    EXPECT_EQ(1u << 30, std::filesystem::file_size(aside)) << "the refused file is kept whole";
    EXPECT_EQ(5u * 516u, std::filesystem::file_size(FilePath()));

    // The next save replaces the file it wrote itself, and keeps the one set aside.
    Table().AddRecord("arena2", "TOP", 5000);
    // The file at the path is now one Save wrote itself, so it is replaced rather than moved
    // aside.
    ASSERT_TRUE(Table().Save());
    EXPECT_EQ(1u << 30, std::filesystem::file_size(aside));
}

TEST_F(CHighscoreRecordTest, EachRefusedFileIsKeptUnderANameOfItsOwn)
{
    // Refused files told apart by their sizes (sparse, past the loaders' limit).
    const auto refusedFile = [](uintmax_t extra) {
        testsupport::WriteFile(FilePath(), "x");
        std::filesystem::resize_file(FilePath(), (uintmax_t(1) << 30) + extra);
    };
    const std::string bad = FilePath() + CHighscoreRecord::kRefusedSuffix;
    // Shutdown at the top of each round makes the next Init read the newly refused file, as a new
    // run would.
    for (uintmax_t copy = 1; copy <= 3; ++copy) {
        // Each in a run of its own.
        Table().Shutdown();
        refusedFile(copy);
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(Table().Init());
        Table().AddRecord("arena2", "NEW", 500);
        ASSERT_TRUE(Table().Save()) << copy;
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(5u * 516u, std::filesystem::file_size(FilePath()));
    }
    // The first copy takes the bare suffix; later ones take .2 and .3.
    EXPECT_EQ((uintmax_t(1) << 30) + 1, std::filesystem::file_size(bad));
    EXPECT_EQ((uintmax_t(1) << 30) + 2, std::filesystem::file_size(bad + ".2"));
    EXPECT_EQ((uintmax_t(1) << 30) + 3, std::filesystem::file_size(bad + ".3"));

    // Every name taken: the refused file stays where it is and the save fails.
    for (size_t copy = 4; copy <= CHighscoreRecord::kMaxRefusedCopies; ++copy)
        testsupport::WriteFile(bad + "." + std::to_string(copy), "");
    Table().Shutdown();
    refusedFile(4);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(Table().Init());
    Table().AddRecord("arena2", "NEW", 500);
    // With no name left, Save fails and logs, and the refused file stays at the path with its size
    // of 1 GiB plus 4.
    EXPECT_FALSE(Table().Save());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, log.find("refused copies are kept already; the table is not saved")) << log;
    EXPECT_EQ((uintmax_t(1) << 30) + 4, std::filesystem::file_size(FilePath()));
    EXPECT_EQ((uintmax_t(1) << 30) + 1, std::filesystem::file_size(bad));
}

TEST_F(CHighscoreRecordTest, AFolderOrPipeInThePlaceOfTheFileIsNeverReplacedAndTheSaveFails)
{
    // Each kind replaces the path with something that is not a regular file.
    for (const char* kind : {"folder", "pipe"}) {
        std::filesystem::remove_all(FilePath());
        if (std::string(kind) == "folder")
            ASSERT_EQ(0, mkdir(FilePath().c_str(), 0755));
        else
            ASSERT_EQ(0, mkfifo(FilePath().c_str(), 0644));
        // Init succeeds even though the path is a folder or a pipe.
        ASSERT_TRUE(Table().Init()) << kind;
        Table().AddRecord("arena2", "NEW", 500);
        // Save fails, leaves the folder or pipe in place, and does not move it aside as a refused
        // file.
        EXPECT_FALSE(Table().Save()) << kind;
        EXPECT_EQ(std::string(kind) == "folder", std::filesystem::is_directory(FilePath())) << kind;
        EXPECT_EQ(std::string(kind) == "pipe", std::filesystem::is_fifo(FilePath())) << kind;
        EXPECT_FALSE(testsupport::FileExists(FilePath() + CHighscoreRecord::kRefusedSuffix)) << kind;

        // The score stays in the table for the rest of the run, though the menu loads it again.
        ASSERT_TRUE(Table().Init());
        EXPECT_EQ((Row{"NEW", 500}), Rows("arena2").back()) << kind;
        // Shutdown clears the singleton before the next kind is tried.
        Table().Shutdown();
    }
}

} // namespace
