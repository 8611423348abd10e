// Runs the built game executable on a scratch copy of bin/ and captures its output and exit, and
// reads the pixels of the screenshots it saves.
#pragma once

#include "support/TestSupport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct RunResult {
    int exitCode = -1;  // the process's exit status, or 128 + signal
    std::string output; // standard output and standard error together
};

// A scratch run directory holding a copy of the repository's bin/.
class RunDirectory {
public:
    RunDirectory();
    const std::string& Path() const { return m_Bin; }
    std::string File(const std::string& relative) const { return m_Bin + "/" + relative; }
    // Replaces "assets/systemconfig.xml" with the given option values.
    void WriteConfig(const std::vector<std::pair<std::string, std::string>>& options) const;
    // Writes the test level "testarena" under level 1's name ("arena2") to the level file `into`
    // (relative to the run directory), and its wave file as level 1's, so that its records land on
    // the highscore table's first page. False when the test level does not carry its name.
    bool TestLevelAsLevelOne(const std::string& into) const;

private:
    testsupport::ScratchDir m_Dir;
    std::string m_Bin;
};

// The random seed of every run, so that a run repeats what it did; THRUMMOCK_SEED in the test's
// own environment (to try other seeds) or in `env` takes its place.
constexpr unsigned kDefaultSeed = 1;

// Runs the game with the arguments and extra environment entries ("NAME=value"). Only the frames
// whose picture a screenshot option saves are drawn, the others run their updates without drawing,
// unless THRUMMOCK_DRAW_SCREENSHOTS_ONLY in the test's own environment or in `env` says otherwise
// ("0": every frame is drawn, as the game does).
RunResult RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

// Pictures a run saves: each frame with the name of its picture ("<name>.bmp" in the run directory).
using Shots = std::vector<std::pair<int, std::string>>;

// Runs the game with the arguments and the screenshot options of the shots; when it exits with 0,
// keeps each picture as the artefact `prefix` + name + ".bmp" (a missing one fails the test).
RunResult RunWithPictures(const RunDirectory& dir, std::vector<std::string> args, const Shots& shots,
                          const std::string& prefix);

// The name of the game state on top in each of the first `frames` frames of a probe file ("state="
// of its lines; empty names for frames the file does not reach).
std::vector<std::string> ProbeStates(const std::string& probePath, size_t frames);

// Adds the option that saves the picture of frame `frame` to `file`.
void AddScreenshot(std::vector<std::string>& args, int frame, const std::string& file);

// Copies a file (a screenshot) into the build tree's artefacts for a person to look at.
void KeepArtifact(const std::string& file, const std::string& name);

// Keeps the run's picture `name`.bmp as the artefact `prefix` + `name`.bmp; a missing or empty
// picture fails the test.
void KeepPicture(const RunDirectory& dir, const std::string& name, const std::string& prefix);

// How many times the piece occurs in the text (overlapping ones counted).
size_t Count(const std::string& text, const std::string& piece);

// A 24-bit BMP file's contents: width, height, and the RGB of the pixel at (x, y) from the top.
// Bytes too short for a picture read as one of no size; a pixel outside the picture reads black.
uint32_t BmpWidth(const std::string& bytes);
uint32_t BmpHeight(const std::string& bytes);
uint32_t BmpPixel(const std::string& bytes, int x, int y);

// Pixels of a BMP picture whose red, green and blue pass the test, in the rectangle from (left,
// top) to (right, bottom), its far edges left out; in the whole picture when none is given.
using PixelTest = std::function<bool(int r, int g, int b)>;
int CountPixels(const std::string& bytes, int left, int top, int right, int bottom, const PixelTest& test);
int CountPixels(const std::string& bytes, const PixelTest& test);

// An input-script key tap: down at the frame, up `held` frames later.
std::string Tap(int frame, const char* key, int held = 2);

// A field of the probe line of the frame; empty when the frame or the field is missing.
std::string ProbeField(const std::string& probe, int frame, const std::string& key);

} // namespace e2e
