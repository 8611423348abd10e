// Saves under failing file calls: each call a save makes fails in turn, alone and together with
// each later one, and every outcome keeps the save's promise: reported done, every file holds its
// new contents; reported not done, every file is as it was (or a line says where its old contents
// are); and no file of the save's own (temporary, or an old one kept aside) stays unless a line
// names it. A set that names one file twice is refused before anything is written.
#include "core/AtomicFile.h"

#include "engine/core/FileCalls.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Contents = std::optional<std::string>; // no value: no file

// A file in the save's folder: its contents before the save, and the ones the save gives it.
struct Target {
    std::string name;
    Contents before, after;
};

struct SaveCase {
    const char* what;
    bool single; // the one target saved by WriteFileAtomically, else all by a CAtomicFileSet
    std::vector<Target> targets;
    std::vector<Target> others; // files the save does not name
};

const std::vector<Target> kSetTargets{{"level.xml", "old level", "new level"},
                                      {"meshes/model.vskc", std::nullopt, "new model"},
                                      {"waves.xml", "old waves", std::nullopt},
                                      {"gone.xml", std::nullopt, std::nullopt}};

const SaveCase kSaves[] = {
    {"one file replaced", true, {{"table.dat", "old table", "new table"}}, {}},
    {"a set that replaces, creates and removes files in two folders", false, kSetTargets, {}},
    {"the same set where an interrupted save left old files aside",
     false,
     kSetTargets,
     {{"level.xml.old", "older level", std::nullopt}, {"waves.xml.old", "older waves", std::nullopt}}},
};

struct Outcome {
    bool ok;                        // the files are as the save reported
    std::vector<std::string> calls; // the calls the save made
};

Contents Read(const std::string& path)
{
    return testsupport::FileExists(path) ? Contents(testsupport::ReadFile(path)) : std::nullopt;
}

// The save run with the calls numbered in `failing` failing, and its files checked.
Outcome SaveAndCheck(const SaveCase& save, const std::set<size_t>& failing)
{
    testsupport::ScratchDir dir;
    const std::string folder = fs::canonical(dir.Path()).string();
    fs::create_directories(folder + "/meshes");
    for (const auto* files : {&save.targets, &save.others})
        for (const Target& file : *files)
            if (file.before)
                testsupport::WriteFile(folder + "/" + file.name, *file.before);

    filecalls::Watch watch{folder, failing, {}};
    ::testing::internal::CaptureStderr();
    filecalls::g_Watch = &watch;
    bool done;
    if (save.single) {
        done = Vesk::WriteFileAtomically(folder + "/" + save.targets[0].name, *save.targets[0].after, "SaveTest");
    } else {
        Vesk::CAtomicFileSet files("SaveTest");
        for (const Target& target : save.targets) {
            if (target.after)
                files.Write(folder + "/" + target.name, *target.after);
            else
                files.Remove(folder + "/" + target.name);
        }
        done = files.Commit();
    }
    filecalls::g_Watch = nullptr;
    const std::string log = ::testing::internal::GetCapturedStderr();

    std::string failed;
    for (size_t call : failing)
        failed += call <= watch.calls.size() ? "\n  failing: " + watch.calls[call - 1] : "";
    Outcome outcome{true, watch.calls};
    const auto expect = [&](bool holds, const std::string& what) {
        if (!holds)
            ADD_FAILURE() << what << " (the save reports " << (done ? "done" : "not done") << ")" << failed
                          << "\nlog:\n"
                          << log;
        outcome.ok = outcome.ok && holds;
    };
    expect(done || !log.empty(), "a save that is not done says why");
    for (const Target& target : save.targets) {
        const std::string path = folder + "/" + target.name;
        if (Read(path) == (done ? target.after : target.before))
            continue;
        // Only an old file that could not be given back may be elsewhere, where the line says.
        expect(!done && log.find("cannot give \"" + path + "\" back") != std::string::npos &&
                   (!target.before || Read(path + ".old") == target.before),
               target.name + " holds neither what the save reports nor a line saying where the old file is");
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        const std::string name = entry.path().lexically_relative(folder).string();
        bool expected = entry.is_directory();
        for (const Target& target : save.targets)
            expected = expected || target.name == name;
        for (const Target& other : save.others)
            expected = expected || (other.name == name && Read(path) == other.before);
        expect(expected || log.find("cannot remove \"" + path + "\"") != std::string::npos ||
                   log.find("the old file is \"" + path + "\"") != std::string::npos,
               name + " is left behind without a line");
    }
    return outcome;
}

TEST(AtomicFileSetTest, EveryFailedCallLeavesEachFileOldOrNewAsReportedAndNothingBehind)
{
    std::set<std::string> kinds;
    for (const SaveCase& save : kSaves) {
        SCOPED_TRACE(save.what);
        const Outcome clean = SaveAndCheck(save, {});
        ASSERT_TRUE(clean.ok);
        const auto noteKinds = [&kinds](const Outcome& outcome) {
            for (const std::string& call : outcome.calls)
                kinds.insert(call.substr(0, call.find(' ')));
        };
        noteKinds(clean);
        // The first run that breaks the promise is reported, not every one after it, and one
        // failure before two.
        bool ok = true;
        std::vector<size_t> callsAfterFailing(clean.calls.size() + 1);
        for (size_t first = 1; ok && first <= clean.calls.size(); ++first) {
            const Outcome once = SaveAndCheck(save, {first});
            ok = once.ok;
            callsAfterFailing[first] = once.calls.size();
            noteKinds(once);
        }
        for (size_t first = 1; ok && first <= clean.calls.size(); ++first)
            for (size_t second = first + 1; ok && second <= callsAfterFailing[first]; ++second)
                ok = SaveAndCheck(save, {first, second}).ok;
    }
    // The saves made every kind of call the test can fail (the copy when a hard link fails too).
    EXPECT_EQ((std::set<std::string>{"fclose", "fflush", "fopen", "fsync", "fwrite", "link", "lstat", "open", "remove",
                                     "rename", "sendfile"}),
              kinds);
}

TEST(AtomicFileSetTest, ASetThatNamesOneFileTwiceIsRefusedBeforeAnythingIsWritten)
{
    const struct {
        const char* what;
        const char *first, *second; // paths in the folder; a second one starting with '-' is removed
        const char* line;           // "@" stands for the folder
    } cases[] = {
        {"one path written twice", "a/b.xml", "a/b.xml", "\"@/a/b.xml\" is given twice (as \"@/a/b.xml\")"},
        {"two spellings of one path", "a/b.xml", "a/./b.xml", "\"@/a/b.xml\" is given twice (as \"@/a/./b.xml\")"},
        {"a path written and removed", "a/b.xml", "-a//b.xml", "\"@/a/b.xml\" is given twice (as \"@/a//b.xml\")"},
        {"a path and its old file", "a/b.xml", "a/b.xml.old",
         "\"@/a/b.xml.old\" is where \"@/a/b.xml\" is written or kept aside"},
        {"a path and its temporary file", "-a/b.xml.tmp", "a/b.xml",
         "\"@/a/b.xml.tmp\" is where \"@/a/b.xml\" is written or kept aside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDir dir;
        const std::string folder = dir.Path();
        fs::create_directories(folder + "/a");
        testsupport::WriteFile(folder + "/a/b.xml", "old");
        Vesk::CAtomicFileSet files("SaveTest");
        for (std::string path : {c.first, c.second}) {
            if (path[0] == '-')
                files.Remove(folder + "/" + path.substr(1));
            else
                files.Write(folder + "/" + path, "new " + path);
        }
        ::testing::internal::CaptureStderr();
        const bool done = files.Commit();
        const std::string log = ::testing::internal::GetCapturedStderr();

        EXPECT_FALSE(done);
        std::string line = std::string("SaveTest: ") + c.line + "; nothing is saved\n";
        for (size_t at = line.find('@'); at != std::string::npos; at = line.find('@', at + folder.size()))
            line.replace(at, 1, folder);
        EXPECT_EQ(line, log);
        EXPECT_EQ("old", testsupport::ReadFile(folder + "/a/b.xml"));
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            names.push_back(entry.path().lexically_relative(folder).string());
        EXPECT_EQ((std::vector<std::string>{"a", "a/b.xml"}), names);
    }
}

} // namespace
