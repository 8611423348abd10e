/*
 * Helpers for end-to-end tests that run the built game in a scratch copy of bin/ and read back
 * what it leaves behind. RunGame builds one shell command through env, runs it with popen, and
 * returns the combined output and the exit status. ProbeStates and ProbeField read the probe file
 * one line per frame. The BMP readers decode 24-bit screenshots. RunWithPictures chains
 * AddScreenshot, RunGame and KeepPicture, and keeps pictures only after a clean exit.
 */
#include "ProgramRunner.h"

#include <sstream>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace e2e {

// m_Bin is built from m_Dir, so m_Dir must stay declared before m_Bin for it to be constructed
// first.
RunDirectory::RunDirectory() : m_Bin(m_Dir.File("bin"))
{
    testsupport::CopyTree(testsupport::SourceDir() + "/bin", m_Bin);
}

void RunDirectory::WriteConfig(const std::vector<std::pair<std::string, std::string>>& options) const
{
    // Each pair becomes one element with a val attribute; for example {"mute","1"} gives <mute
    // val="1"/>.
    std::string xml = "<?xml version=\"1.0\"?>\n<Options>\n";
    for (const auto& [key, value] : options)
        xml += "  <" + key + " val=\"" + value + "\"/>\n";
    xml += "</Options>\n";
    testsupport::WriteFile(File("assets/systemconfig.xml"), xml);
}

bool RunDirectory::TestLevelAsLevelOne(const std::string& into) const
{
    std::string level = testsupport::ReadFile(File("assets/levels/testarena.xml"));
    const std::string name = "levelname=\"testarena\"";
    // Only the first occurrence is renamed; when it is missing, nothing is written.
    const size_t at = level.find(name);
    if (at == std::string::npos)
        return false;
    level.replace(at, name.size(), "levelname=\"arena2\"");
    testsupport::WriteFile(File(into), level);
    testsupport::WriteFile(File("assets/scripts/wave/arena2.xml"),
                           testsupport::ReadFile(File("assets/scripts/wave/testarena.xml")));
    return true;
}

// Makes text a single shell word: each embedded quote closes the quoting, adds an escaped quote
// and reopens it, so it's becomes 'it'\''s'.
static std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

RunResult RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    // Defaults are added only when the test's own environment lacks them. The entries from env
    // come later, and env applies assignments in order, so they win.
    std::string command = "env";
    if (!std::getenv("THRUMMOCK_SEED"))
        command += " THRUMMOCK_SEED=" + std::to_string(kDefaultSeed);
    if (!std::getenv("THRUMMOCK_DRAW_SCREENSHOTS_ONLY"))
        command += " THRUMMOCK_DRAW_SCREENSHOTS_ONLY=1";
    for (const std::string& entry : env)
        command += " " + Quote(entry);
    command += " " + Quote(testsupport::GameExecutable());
    for (const std::string& arg : args)
        command += " " + Quote(arg);
    command += " 2>&1";

    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    // If popen fails, exitCode stays -1 and output stays empty.
    if (!pipe)
        return result;
    char buffer[4096];
    size_t n;
    // Reads to end of file before pclose waits for the process, so a full pipe cannot stall the
    // child.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.exitCode = 128 + WTERMSIG(status);
    return result;
}

std::vector<std::string> ProbeStates(const std::string& probePath, size_t frames)
{
    std::vector<std::string> states;
    std::istringstream lines(testsupport::ReadFile(probePath));
    // Each line stands for the next frame; reading stops after frames lines.
    for (std::string line; states.size() < frames && std::getline(lines, line);) {
        const size_t at = line.find(" state=");
        // 7 is the length of " state=". A line without it starts at the end of the line and yields
        // an empty name.
        const size_t from = at == std::string::npos ? line.size() : at + 7;
        states.push_back(line.substr(from, line.find(' ', from) - from));
    }
    // Pads with empty names when the file has fewer lines than frames.
    states.resize(frames);
    return states;
}

size_t Count(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    // Restarting one character after each match counts overlaps, so "aa" occurs twice in "aaa".
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

// A 14-byte file header plus a 40-byte info header; width and height sit at offsets 18 and 22.
static constexpr size_t kBmpHeaderBytes = 54;

static uint32_t Read32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    // Input shorter than the header reads as 0, so such a picture has no size and every pixel lies
    // outside it.
    if (bytes.size() >= kBmpHeaderBytes)
        std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

uint32_t BmpWidth(const std::string& bytes) { return Read32(bytes, 18); }

uint32_t BmpHeight(const std::string& bytes) { return Read32(bytes, 22); }

uint32_t BmpPixel(const std::string& bytes, int x, int y)
{
    const uint32_t width = BmpWidth(bytes), height = BmpHeight(bytes);
    if (x < 0 || y < 0 || uint32_t(x) >= width || uint32_t(y) >= height)
        return 0;
    // Rows are padded to a multiple of 4 bytes; for example, width 5 needs 15 bytes, padded to 16.
    const size_t rowBytes = (size_t(width) * 3 + 3) & ~size_t(3);
    // Rows are stored bottom-up, so y counted from the top maps to row height-1-y.
    const size_t at = kBmpHeaderBytes + rowBytes * (size_t(height) - 1 - size_t(y)) + size_t(x) * 3;
    if (at + 3 > bytes.size())
        return 0;
    // Pixels are stored as blue, green, red; they are packed here as 0xRRGGBB.
    return uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint8_t(bytes[at]);
}

int CountPixels(const std::string& bytes, int left, int top, int right, int bottom, const PixelTest& test)
{
    int count = 0;
    // Right and bottom are exclusive. Points outside the picture read as black and are still
    // tested.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t rgb = BmpPixel(bytes, x, y);
            count += test(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)) ? 1 : 0;
        }
    return count;
}

int CountPixels(const std::string& bytes, const PixelTest& test)
{
    return CountPixels(bytes, 0, 0, int(BmpWidth(bytes)), int(BmpHeight(bytes)), test);
}

void AddScreenshot(std::vector<std::string>& args, int frame, const std::string& file)
{
    args.push_back("--screenshot-at");
    args.push_back(std::to_string(frame) + ":" + file);
}

RunResult RunWithPictures(const RunDirectory& dir, std::vector<std::string> args, const Shots& shots,
                          const std::string& prefix)
{
    for (const auto& [frame, name] : shots)
        AddScreenshot(args, frame, dir.File(name + ".bmp"));
    RunResult result = RunGame(args);
    if (result.exitCode == 0)
        for (const auto& shot : shots)
            KeepPicture(dir, shot.second, prefix);
    return result;
}

void KeepArtifact(const std::string& file, const std::string& name)
{
    // A failed copy records a non-fatal test failure with its message instead of throwing.
    std::filesystem::create_directories(THRUMMOCK_ARTIFACT_DIR);
    std::error_code error;
    std::filesystem::copy_file(file, std::string(THRUMMOCK_ARTIFACT_DIR) + "/" + name,
                               std::filesystem::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << file << ": " << error.message();
}

void KeepPicture(const RunDirectory& dir, const std::string& name, const std::string& prefix)
{
    const std::string file = dir.File(name + ".bmp");
    // A missing or empty picture fails the test, but the copy is still attempted.
    EXPECT_FALSE(testsupport::ReadFile(file).empty()) << name;
    KeepArtifact(file, prefix + name + ".bmp");
}

std::string Tap(int frame, const char* key, int held)
{
    // For example, Tap(10, "J") gives "10 key down J" and "12 key up J".
    return std::to_string(frame) + " key down " + key + "\n" + std::to_string(frame + held) + " key up " + key + "\n";
}

std::string ProbeField(const std::string& probe, int frame, const std::string& key)
{
    std::istringstream lines(probe);
    // The trailing space keeps frame=1 from matching the lines of frame=12.
    const std::string start = "frame=" + std::to_string(frame) + " ";
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, start.size(), start) != 0)
            continue;
        // The leading space matches whole field names. The first line of the frame decides, even
        // when the field is absent from it.
        const size_t at = line.find(" " + key + "=");
        if (at == std::string::npos)
            return {};
        // The 2 skips the space before the key and the '=' after it.
        const size_t from = at + key.size() + 2;
        return line.substr(from, line.find(' ', from) - from);
    }
    return {};
}

} // namespace e2e
