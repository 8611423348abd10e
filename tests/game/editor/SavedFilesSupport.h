// For the seeded checks of the editor's saves: the files the saves may touch, read for comparing
// before and after a save (every file of the levels, models and wave folders and the models'
// listing, by path under the run directory); the scratch assets put back as they were; and the
// checks' numbers from the environment; the random session's draws and the record of its steps
// and faults.
#pragma once

#include "game/editor/LEMessagePackets.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace editortest {

// A seeded session of random steps: its draws, the steps taken and the faults found, written out
// as a numbered list when a check fails, and the terrain edit both checks make.
class RandomSession {
protected:
    // A new session from the seed, with nothing taken or found yet.
    void BeginSession(unsigned seed)
    {
        m_Random.seed(seed);
        m_Steps.clear();
        m_Faults.clear();
        m_Counter = 0;
    }
    std::string StepList() const
    {
        std::string text;
        for (size_t i = 0; i < m_Steps.size(); ++i)
            text += "\n  " + std::to_string(i) + ". " + m_Steps[i];
        return text;
    }
    size_t Pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(m_Random); }
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Random); }
    void Note(const std::string& step) { m_Steps.push_back(step); }
    void Fault(const std::string& what) { m_Faults.push_back(what); }
    // A small column of blocks raised or dug at a random place of the terrain, noted as a step.
    std::unique_ptr<Game::TerrainMessagePacket> RandomTerrainEdit()
    {
        auto packet = std::make_unique<Game::TerrainMessagePacket>();
        const uint32_t w = uint32_t(Between(2, 40)), d = uint32_t(Between(2, 20));
        Game::AppendBoxRegion(packet->m_Positions, Game::BlockPosition(w, d, 0),
                              Game::BlockPosition(w + 2u, d + 2u, 1u));
        packet->m_Column = true;
        packet->m_Adding = Pick(3) != 0;
        packet->m_Count = uint32_t(Between(1, 2));
        packet->m_Colour = CVector3D(float(Between(0, 255)), 128.0f, 64.0f);
        Note(std::string(packet->m_Adding ? "raise" : "dig") + " the terrain at " + std::to_string(w) + ", " +
             std::to_string(d));
        return packet;
    }

    std::mt19937 m_Random;
    std::vector<std::string> m_Steps, m_Faults;
    // Numbers the session's fresh names and levels.
    int m_Counter = 0;
};

// The environment's positive number of that name, else the fallback.
inline int EnvironmentNumber(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

// The folders the saves write into: the levels, the models (terrains among them), the wave files;
// and the models' listing.
constexpr const char* kSavedFolders[] = {"assets/levels", "assets/meshes", "assets/scripts/wave"};
constexpr const char* kModelList = "assets/meshes.xml";

// A file's bytes (shared by the readings that found it unchanged), and its size and time of
// change, which tell whether it must be read again.
struct FileBytes {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed;
    std::shared_ptr<const std::string> bytes;
    bool operator==(const FileBytes& other) const { return *bytes == *other.bytes; }
    bool operator!=(const FileBytes& other) const { return !(*this == other); }
};
// Files by their path under the run directory.
using Files = std::map<std::string, FileBytes>;

// Every file a save may touch; a file whose size and time of change are as the earlier reading
// found them is taken from it.
inline Files SavedFiles(const testsupport::ScratchDir& dir, const Files& earlier)
{
    namespace fs = std::filesystem;
    Files files;
    const auto add = [&](const fs::path& path) {
        std::error_code error;
        FileBytes file{fs::file_size(path, error), fs::last_write_time(path, error), nullptr};
        const std::string key = fs::relative(path, dir.Path()).string();
        const auto known = earlier.find(key);
        file.bytes = known != earlier.end() && known->second.size == file.size && known->second.changed == file.changed
                         ? known->second.bytes
                         : std::make_shared<const std::string>(testsupport::ReadFile(path.string()));
        files[key] = std::move(file);
    };
    for (const char* folder : kSavedFolders) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(dir.File(folder), error), end; !error && it != end;
             it.increment(error))
            if (it->is_regular_file())
                add(it->path());
    }
    add(dir.File(kModelList));
    return files;
}

// Puts every file a save may touch back as the pristine reading found it (a file made since goes).
inline void RestoreFiles(const testsupport::ScratchDir& dir, const Files& pristine, const Files& earlier)
{
    const Files now = SavedFiles(dir, earlier);
    for (const auto& [path, file] : now)
        if (!pristine.count(path))
            std::filesystem::remove(dir.File(path));
    for (const auto& [path, file] : pristine)
        if (const auto it = now.find(path); it == now.end() || it->second != file)
            testsupport::WriteFile(dir.File(path), *file.bytes);
}

} // namespace editortest
