/*
 * Keeps one list of records per level in a map, loads it lazily from a file of fixed-size records,
 * and saves by writing the whole map back. Each public accessor calls EnsureLoaded first, so the
 * file is read once until Shutdown or SetPath. Load sets m_Refused when a file exists but cannot
 * be read, and Save then calls SetRefusedFileAside to rename that file before the atomic write.
 * Records are encoded byte by byte, so the file does not depend on the host's byte order or on how
 * the compiler lays out the struct.
 */
#include "game/gui/CHighscoreRecord.h"

#include "core/AtomicFile.h"
#include "core/Log.h"
#include "platform/win/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

namespace Game {

namespace {

// 516 bytes, per the header's static_assert; record i starts at byte i*516 of the file.
constexpr size_t kRecordBytes = sizeof(HighscoreEntry);
constexpr size_t kNameBytes = 255;

// Zero-fills the whole field and copies at most 254 bytes, so a stored name always ends in a zero;
// a 300-byte name keeps its first 254.
void CopyName(char (&field)[255], const std::string& text)
{
    std::memset(field, 0, kNameBytes);
    std::memcpy(field, text.data(), std::min(text.size(), kNameBytes - 1));
}

HighscoreEntry ReadRecord(const char* bytes)
{
    // Zero-initialized, so the padding is 0 whatever the file holds there.
    HighscoreEntry entry{};
    std::memcpy(entry.levelName, bytes, kNameBytes);
    std::memcpy(entry.playerName, bytes + kNameBytes, kNameBytes);
    // The score sits at offset 512, after 2*255 name bytes and 2 padding bytes, and is read
    // little-endian: the bytes 01 02 00 00 give 513.
    const auto* score = reinterpret_cast<const unsigned char*>(bytes + 512);
    entry.score = static_cast<uint32_t>(score[0]) | static_cast<uint32_t>(score[1]) << 8 |
                  static_cast<uint32_t>(score[2]) << 16 | static_cast<uint32_t>(score[3]) << 24;
    return entry;
}

void AppendRecord(std::string& out, const HighscoreEntry& entry)
{
    out.append(entry.levelName, kNameBytes);
    out.append(entry.playerName, kNameBytes);
    // Zeros in place of the padding keep each record at exactly 255+255+2+4 = 516 bytes.
    out.append(2, '\0');
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((entry.score >> (8 * i)) & 0xFF);
}

// Strictly greater, so stable_sort keeps equal scores in the order they were inserted.
bool HigherScore(const HighscoreEntry& a, const HighscoreEntry& b) { return a.score > b.score; }

// The list cut to its kept length by dropping its lowest scores (of equal ones, the later); the
// records kept stay in their order.
void KeepBest(std::vector<HighscoreEntry>& list)
{
    if (list.size() <= CHighscoreRecord::kListLength)
        return;
    // nth_element works on a copy of the scores, so the list's own order is left untouched.
    std::vector<uint32_t> scores;
    scores.reserve(list.size());
    for (const HighscoreEntry& entry : list)
        scores.push_back(entry.score);
    // Moves the kListLength-th highest score to last. For scores 9,7,7,7,7,7,1 with a length of 5,
    // that is 7.
    const auto last = scores.begin() + static_cast<std::ptrdiff_t>(CHighscoreRecord::kListLength - 1);
    std::nth_element(scores.begin(), last, scores.end(), std::greater<uint32_t>());
    const uint32_t lowestKept = *last;
    size_t above = 0;
    for (const HighscoreEntry& entry : list)
        above += entry.score > lowestKept ? 1 : 0;
    // In that example one score is above 7, so 4 sevens may stay: the result is 9 and the first
    // four 7s, while the fifth 7 and the 1 are dropped.
    size_t equalKept = CHighscoreRecord::kListLength - above;
    std::vector<HighscoreEntry> kept;
    kept.reserve(CHighscoreRecord::kListLength);
    // One pass in list order keeps every score above the cutoff and the first equalKept ties,
    // which gives exactly kListLength records in their original order.
    for (const HighscoreEntry& entry : list) {
        if (entry.score > lowestKept) {
            kept.push_back(entry);
        } else if (entry.score == lowestKept && equalKept > 0) {
            kept.push_back(entry);
            --equalKept;
        }
    }
    list.swap(kept);
}

} // namespace

HighscoreEntry MakeHighscoreEntry(const std::string& level, const std::string& name, uint32_t score)
{
    HighscoreEntry entry{};
    CopyName(entry.levelName, level);
    CopyName(entry.playerName, name);
    entry.score = score;
    return entry;
}

// strnlen stops at 255, so a field with no zero byte, which a file can hold, still yields a
// bounded string.
std::string HighscoreName(const char (&field)[255]) { return std::string(field, strnlen(field, kNameBytes)); }

bool CHighscoreRecord::Init()
{
    // Reloading now would throw away records that a failed save could not write, so the lists are
    // left as they are.
    if (m_Unsaved)
        return true;
    // Clear comes before Load, so records from an earlier load are not added twice.
    Clear();
    Load();
    return true;
}

void CHighscoreRecord::SetPath(const std::string& path)
{
    m_Path = path;
    // Shutdown resets m_Loaded, so the next accessor loads from the new path.
    Shutdown();
}

void CHighscoreRecord::Shutdown()
{
    m_Levels.clear();
    m_Loaded = false;
    m_Refused = false;
    m_Unsaved = false;
}

void CHighscoreRecord::Clear()
{
    for (auto& level : m_Levels)
        level.second.clear();
}

void CHighscoreRecord::EnsureLoaded()
{
    if (!m_Loaded)
        Init();
}

void CHighscoreRecord::Load()
{
    // Set first, so a failed read still counts as loaded and is not retried by every accessor.
    m_Loaded = true;
    m_Refused = false;
    std::string bytes, error;
    if (!win::ReadRegularFile(m_Path, bytes, error)) {
        // A missing file is the normal first run: the lists stay empty and Save moves nothing
        // aside. Any other error marks the file refused.
        m_Refused = error != "no such file";
        if (m_Refused)
            Vesk::LogLine("CHighscoreRecord: " + m_Path + " is refused (" + error +
                          "); the table starts empty and the file is kept");
        return;
    }
    // Trailing bytes short of a record are ignored: a 1100-byte file gives 2 records and leaves 68
    // bytes over.
    const size_t whole = bytes.size() / kRecordBytes;
    if (bytes.size() % kRecordBytes != 0)
        Vesk::LogLine("CHighscoreRecord: " + m_Path + " ends in a partial record; its " + std::to_string(whole) +
                      " whole records are kept");
    // Each list is cut to its best as it grows, so a file of many records costs no more to keep.
    for (size_t i = 0; i < whole; ++i) {
        const HighscoreEntry entry = ReadRecord(bytes.data() + i * kRecordBytes);
        const std::string level = HighscoreName(entry.levelName);
        if (level.empty())
            continue;
        std::vector<HighscoreEntry>& list = m_Levels[level];
        list.push_back(entry);
        // Cutting only past twice the kept length avoids a KeepBest for every record, while
        // keeping each list at no more than 11 records.
        if (list.size() > 2 * kListLength)
            KeepBest(list);
    }
    // The final cut to five keeps the records in file order.
    for (auto& level : m_Levels)
        KeepBest(level.second);
}

uint32_t CHighscoreRecord::GetLowestScore(const std::string& level)
{
    EnsureLoaded();
    const auto found = m_Levels.find(level);
    if (found == m_Levels.end() || found->second.empty())
        return 0;
    // After AddRecord the list is sorted highest first, so the last record holds the lowest score.
    return found->second.back().score;
}

void CHighscoreRecord::AddRecord(const std::string& level, const std::string& name, uint32_t score)
{
    EnsureLoaded();
    // The key is the name as the file keeps it, so a long name finds its list again after a load.
    const HighscoreEntry entry = MakeHighscoreEntry(level, name, score);
    const std::string key = HighscoreName(entry.levelName);
    // A level name that is empty or starts with a zero byte is dropped, as Load drops it.
    if (key.empty())
        return;
    auto found = m_Levels.find(key);
    if (found == m_Levels.end()) {
        found = m_Levels.emplace(key, std::vector<HighscoreEntry>()).first;
        // Four "AAA" fillers of 999 go in before the new record. A first score of 500 therefore
        // lands fifth, and it must reach 1000 to rank first.
        found->second.assign(kListLength - 1, MakeHighscoreEntry(level, "AAA", kDefaultScore));
    }
    std::vector<HighscoreEntry>& list = found->second;
    list.push_back(entry);
    // Stable, so a new score equal to older ones goes after them. Five 999s plus a new 999 put the
    // new record sixth, and the resize drops it.
    std::stable_sort(list.begin(), list.end(), HigherScore);
    if (list.size() > kListLength)
        list.resize(kListLength);
}

std::string CHighscoreRecord::FreeAsideName() const
{
    for (size_t copy = 1; copy <= kMaxRefusedCopies; ++copy) {
        // Copy 1 is the path with ".bad" appended; later copies add ".2" up to ".100", as in
        // "highscore.dat.bad.2".
        const std::string name = m_Path + kRefusedSuffix + (copy == 1 ? "" : "." + std::to_string(copy));
        std::error_code error;
        // symlink_status does not follow links, so a link of that name counts as taken even when
        // it points nowhere.
        if (std::filesystem::symlink_status(name, error).type() == std::filesystem::file_type::not_found)
            return name;
    }
    return std::string();
}

bool CHighscoreRecord::SetRefusedFileAside()
{
    if (!m_Refused)
        return true;
    std::error_code gone;
    // A refused file that is gone since the load needs no move; exists also gives false on an
    // error, which is treated the same way.
    if (!std::filesystem::exists(m_Path, gone)) {
        m_Refused = false;
        return true;
    }
    // Only a regular file is renamed; a folder or device at the path stops the save, so it is
    // never replaced.
    if (!win::IsRegularFile(m_Path)) {
        Vesk::LogLine("CHighscoreRecord: " + m_Path + " is not a regular file; the table is not saved");
        return false;
    }
    const std::string aside = FreeAsideName();
    if (aside.empty()) {
        Vesk::LogLine("CHighscoreRecord: " + m_Path + " cannot be moved aside: " + std::to_string(kMaxRefusedCopies) +
                      " refused copies are kept already; the table is not saved");
        return false;
    }
    // The old bytes stay under the new name, and the atomic write then creates a fresh file at
    // m_Path.
    if (std::rename(m_Path.c_str(), aside.c_str()) != 0) {
        Vesk::LogLine("CHighscoreRecord: cannot move " + m_Path + " aside to " + aside + ": " + std::strerror(errno) +
                      "; the table is not saved");
        return false;
    }
    Vesk::LogLine("CHighscoreRecord: the refused " + m_Path + " is kept as " + aside);
    m_Refused = false;
    return true;
}

bool CHighscoreRecord::Save()
{
    EnsureLoaded();
    std::string bytes;
    // m_Levels is a std::map, so levels are written in ascending name order and each list in its
    // stored order.
    for (const auto& level : m_Levels)
        for (const HighscoreEntry& entry : level.second)
            AppendRecord(bytes, entry);
    // The write is tried only after the move succeeds. Either failure sets m_Unsaved, which keeps
    // Init from reloading over the held records.
    m_Unsaved = !SetRefusedFileAside() || !Vesk::WriteFileAtomically(m_Path, bytes, "CHighscoreRecord");
    if (m_Unsaved)
        return false;
    Vesk::LogLine("CHighscoreRecord: saved " + std::to_string(bytes.size() / kRecordBytes) + " records to " + m_Path);
    return true;
}

std::vector<HighscoreEntry> CHighscoreRecord::GetRecords(const std::string& level)
{
    EnsureLoaded();
    const auto found = m_Levels.find(level);
    // Returned by value, so later AddRecord calls do not change the caller's copy.
    return found == m_Levels.end() ? std::vector<HighscoreEntry>() : found->second;
}

} // namespace Game
