// CHighscoreRecord: the best scores of every level, five per level, kept in "./assets/highscore.dat"
// as headerless 516-byte records. The table loads itself before its first use, so a save made
// by any route keeps every other level's records; saving replaces the file atomically. A file the
// load refuses is never overwritten: the next save first moves it aside.
#pragma once

#include "core/CSingleton.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Game {

// One record, the same in memory and in the file: names zero-padded to 255 bytes (at most 254
// characters kept, so a zero always ends them), two bytes of padding, the score little-endian.
struct HighscoreEntry {
    char levelName[255];
    char playerName[255];
    char padding[2];
    uint32_t score;
};
static_assert(sizeof(HighscoreEntry) == 516, "a highscore record is 516 bytes in the file");

// A record of the level and player names (each cut to 254 bytes) and score.
HighscoreEntry MakeHighscoreEntry(const std::string& level, const std::string& name, uint32_t score);
// The name stored in a 255-byte field: up to its first zero byte, at most 255 bytes.
std::string HighscoreName(const char (&field)[255]);

class CHighscoreRecord : public Vesk::CSingleton<CHighscoreRecord> {
public:
    static constexpr const char* kPath = "./assets/highscore.dat";
    static constexpr size_t kListLength = 5;
    static constexpr uint32_t kDefaultScore = 999;

    // A refused file is moved aside to the path with kRefusedSuffix appended, or, while that name
    // is taken, with ".2", ".3", ... after the suffix, so that every refused file is kept; at most
    // kMaxRefusedCopies of them.
    static constexpr const char* kRefusedSuffix = ".bad";
    static constexpr size_t kMaxRefusedCopies = 100;

    // Empties the lists, then loads the file: each level keeps its five best records in the
    // file's order, and a record without a level name is dropped. A missing file leaves the lists empty; a file that
    // is not a regular file, is too large or cannot be read is refused with a log line and leaves
    // them empty too. While a record that a save could not write is held, the lists are kept as
    // they are instead, so the score stays in the table for the rest of the run. Always true.
    bool Init() override;
    // Forgets the lists; the next use loads the file again.
    void Shutdown() override;

    // The file the table loads from and saves to (kPath unless set); a new path forgets the lists,
    // so the next use loads that file.
    void SetPath(const std::string& path);
    const std::string& GetPath() const { return m_Path; }

    // Empties every level's list; the level names stay.
    void Clear();
    // The score of the level's last record; 0 when the level has no records.
    uint32_t GetLowestScore(const std::string& level);
    // Adds the record and keeps the level's five best, highest first (compared unsigned). A
    // level seen for the first time starts with four records "AAA" of 999 points. A record
    // without a level name is not kept.
    void AddRecord(const std::string& level, const std::string& name, uint32_t score);
    // Rewrites the file from the lists, levels in ascending name order; false (and the old file
    // kept whole) when it cannot be written. A regular file the load refused is first renamed
    // to the first free name of its refused copies; a refused folder, device or pipe is left
    // alone and the save fails, as it does when every name of a refused copy is taken.
    bool Save();
    // A copy of the level's records; empty when the level is unknown.
    std::vector<HighscoreEntry> GetRecords(const std::string& level);

private:
    void EnsureLoaded();
    void Load();

    // Moves a refused regular file aside; false (with a log line) when the save must not go on.
    bool SetRefusedFileAside();
    // The first name of a refused copy that nothing holds; empty when every one is taken.
    std::string FreeAsideName() const;

    std::map<std::string, std::vector<HighscoreEntry>> m_Levels;
    bool m_Loaded = false;
    // The load found a file at the path and refused it.
    bool m_Refused = false;
    // The last save failed, so the lists hold what the file does not.
    bool m_Unsaved = false;
    std::string m_Path = kPath;
};

} // namespace Game
