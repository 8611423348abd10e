// The file-dialog service: the scripted service's answers, the browser's listing and checks on a
// scratch folder, and the ImGui browser driven through its path field.
#include "platform/dialogs/FileBrowser.h"
#include "platform/dialogs/ImGuiFileDialogs.h"
#include "platform/dialogs/ScriptedFileDialogs.h"
#include "support/TestSupport.h"

#include "../imguitest/ImGuiHeadless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

using dialogs::DirectoryEntry;
using dialogs::FileBrowser;
using dialogs::FileDialogAnswer;
using dialogs::FileDialogKind;
using dialogs::FileDialogRequest;

namespace {

// Only the title, the filter and the starting folder are set. Tests that need a save set the kind
// themselves. The "*.xml" filter decides which files the browser lists.
FileDialogRequest LevelRequest(const std::string& dir)
{
    FileDialogRequest request;
    request.title = "Open Level XML File";
    request.filter = "*.xml";
    request.initialDirectory = dir;
    return request;
}

// A scratch folder holding levels/a.xml, levels/b.xml, levels/notes.txt, levels/old/ and other/.
class BrowserTest : public ::testing::Test {
protected:
    // b.xml is written before a.xml, so a sorted listing reflects the browser's own ordering and
    // not the order of creation. notes.txt is there to be filtered out, and old/ holds c.xml so
    // that it exists as a folder.
    void SetUp() override
    {
        testsupport::WriteFile(m_Dir.File("levels/b.xml"), "<b/>");
        testsupport::WriteFile(m_Dir.File("levels/a.xml"), "<a/>");
        testsupport::WriteFile(m_Dir.File("levels/notes.txt"), "x");
        testsupport::WriteFile(m_Dir.File("levels/old/c.xml"), "<c/>");
        std::filesystem::create_directories(m_Dir.File("other"));
        // The working directory is recorded so that TearDown can check that no browser call left
        // it changed. Tests also expect the browser to fall back to it when given a missing
        // folder.
        m_WorkingDir = std::filesystem::current_path().string();
    }
    void TearDown() override { EXPECT_EQ(m_WorkingDir, std::filesystem::current_path().string()); }

    std::string LevelsDir() const { return m_Dir.File("levels"); }

    testsupport::ScratchDir m_Dir;
    std::string m_WorkingDir;
};

// Folders get a trailing slash, so an expected list such as {"../", "old/", "a.xml"} tells folders
// from files.
std::vector<std::string> Names(const std::vector<DirectoryEntry>& entries)
{
    std::vector<std::string> names;
    for (const DirectoryEntry& e : entries)
        names.push_back(e.directory ? e.name + "/" : e.name);
    return names;
}

} // namespace

// Queued answers are used in order: one per dialog, each given out by an Update call.
TEST(ScriptedFileDialogsTest, AnswersOpenSaveAndCancelInOrderOnTheNextUpdate)
{
    dialogs::ScriptedFileDialogs service;
    std::vector<FileDialogAnswer> answers;
    auto record = [&answers](const FileDialogAnswer& answer) { answers.push_back(answer); };

    service.QueueChoice("/levels/arena2.xml");
    service.QueueChoice("/levels/t1.xml");
    service.QueueCancel();

    ASSERT_TRUE(service.RequestOpen(LevelRequest("/levels"), record));
    // A second request made while the first dialog is showing is refused and gets no callback.
    EXPECT_FALSE(service.RequestSave(LevelRequest("/levels"), record)) << "one dialog at a time";
    EXPECT_TRUE(answers.empty()) << "answers arrive asynchronously";
    service.Update();
    ASSERT_EQ(1u, answers.size());
    EXPECT_TRUE(answers[0].chosen);
    EXPECT_EQ("/levels/arena2.xml", answers[0].path);
    EXPECT_FALSE(service.IsShowing());

    // A callback may ask for the next dialog.
    FileDialogRequest save = LevelRequest("/levels");
    save.title = "Save Level XML File";
    // This callback runs inside Update and asks for an open dialog. That request is answered by
    // the next Update, so two Updates give answers[1] (t1.xml) and answers[2] (the queued cancel).
    ASSERT_TRUE(service.RequestSave(save, [&](const FileDialogAnswer& answer) {
        record(answer);
        EXPECT_TRUE(service.RequestOpen(LevelRequest("/levels"), record));
    }));
    service.Update();
    service.Update();
    ASSERT_EQ(3u, answers.size());
    EXPECT_EQ("/levels/t1.xml", answers[1].path);
    EXPECT_FALSE(answers[2].chosen);

    // The three recorded requests are the first open, this save, and the open asked for from the
    // callback. The save refused earlier is not among them.
    ASSERT_EQ(3u, service.GetRequests().size()) << "a refused request is not recorded";
    EXPECT_EQ(FileDialogKind::Open, service.GetRequests()[0].kind);
    EXPECT_EQ(FileDialogKind::Save, service.GetRequests()[1].kind);
    EXPECT_EQ("Save Level XML File", service.GetRequests()[1].title);
    EXPECT_EQ("*.xml", service.GetRequests()[1].filter);
}

TEST(ScriptedFileDialogsTest, UndecidedDialogStaysAndDismissDropsItsCallback)
{
    dialogs::ScriptedFileDialogs service;
    int calls = 0;
    ASSERT_TRUE(service.RequestOpen(LevelRequest("/x"), [&calls](const FileDialogAnswer&) { ++calls; }));
    // With an empty queue, Update leaves the dialog showing. Dismiss then drops it, so the cancel
    // queued afterwards reaches no callback.
    service.Update();
    EXPECT_TRUE(service.IsShowing());
    service.Dismiss();
    service.QueueCancel();
    service.Update();
    EXPECT_EQ(0, calls);
    EXPECT_FALSE(service.IsShowing());
}

// The answers a running program reads from a file: relative paths are taken from the working
// directory, malformed lines are named and skipped, and a missing file is refused.
TEST(ScriptedFileDialogsTest, AnswersFromAFile)
{
    testsupport::ScratchDir dir;
    testsupport::WorkingDirectory working;
    // The scratch folder becomes the working directory, so the relative path in the answers file
    // is resolved against it.
    ASSERT_TRUE(working.Enter(dir.Path()));
    testsupport::WriteFile(dir.File("answers.txt"), "# save, then cancel the load\n"
                                                    "choose assets/levels/../levels/t1.xml\n"
                                                    "\n"
                                                    "  cancel  \r\n"
                                                    "pick nothing\n"
                                                    "choose\n"
                                                    "choose /abs/other.xml\n");
    dialogs::ScriptedFileDialogs service;
    std::string problems;
    ASSERT_TRUE(service.QueueAnswersFromFile(dir.File("answers.txt"), problems));
    EXPECT_EQ(problems, dir.File("answers.txt") + ":5: expected \"choose <path>\" or \"cancel\"\n" +
                            dir.File("answers.txt") + ":6: expected \"choose <path>\" or \"cancel\"\n");

    std::vector<FileDialogAnswer> answers;
    // Four saves meet three queued answers, so the fourth save stays showing.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(service.RequestSave(LevelRequest("/levels"),
                                        [&answers](const FileDialogAnswer& answer) { answers.push_back(answer); }));
        service.Update();
    }
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[0].chosen);
    // The relative answer comes back resolved, with "levels/../levels" collapsed. The expected
    // path is built from the canonical scratch folder.
    EXPECT_EQ(std::filesystem::path(answers[0].path),
              std::filesystem::canonical(dir.Path()) / "assets" / "levels" / "t1.xml");
    EXPECT_FALSE(answers[1].chosen);
    EXPECT_EQ(answers[2].path, "/abs/other.xml");
    EXPECT_TRUE(service.IsShowing()) << "the fourth dialog waits for an answer";

    // A missing answers file makes the call return false.
    EXPECT_FALSE(service.QueueAnswersFromFile(dir.File("missing.txt"), problems));
}

TEST(ScriptedFileDialogsTest, AnswersComeOnlyFromARegularFileWithinTheLimit)
{
    // A folder, an endless device and a pipe nobody writes to are refused at once, with the reason.
    testsupport::ScratchDir dir;
    // The fifo has no writer. The expectation below is that it is refused at once, with one "path:
    // reason" line, like the folder and /dev/zero.
    ASSERT_EQ(0, mkfifo(dir.File("pipe").c_str(), 0644));
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir.Path(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir.File("pipe"), "not a regular file"},
        {dir.File("missing.txt"), "no such file"},
    };
    for (const auto& c : cases) {
        dialogs::ScriptedFileDialogs service;
        std::string problems;
        EXPECT_FALSE(service.QueueAnswersFromFile(c.path, problems)) << c.path;
        EXPECT_EQ(c.path + ": " + c.reason + "\n", problems);
    }
}

// Matching covers the whole name and is case-sensitive. A filter may hold several patterns
// separated by ";" with optional spaces. "?" stands for exactly one character. An empty filter,
// "*" and "*.*" each match a name without an extension.
TEST(FileDialogFilterTest, PatternsMatchNamesWithWildcards)
{
    struct Case {
        const char* name;
        const char* filter;
        bool match;
    };
    const Case cases[] = {
        {"arena2.xml", "*.xml", true},
        {"arena2.XML", "*.xml", false},
        {"arena2.xml.bak", "*.xml", false},
        {"notes.txt", "*.xml", false},
        {"notes.txt", "*.xml;*.txt", true},
        {"notes.txt", "*.xml; *.txt", true},
        {"noext", "*.*", true},
        {"noext", "", true},
        {"noext", "*", true},
        {"a1.md2", "a?.md2", true},
        {"ab1.md2", "a?.md2", false},
        {"level.xml", "l*l.xml", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.match, dialogs::MatchesFilter(c.name, c.filter)) << c.name << " " << c.filter;
}

// The listing starts with "../", then the folders, then the files that pass the filter in name
// order. notes.txt is left out.
TEST_F(BrowserTest, ListsFoldersThenFilteredFilesAndWalksFolders)
{
    FileBrowser browser;
    browser.Start(LevelRequest(LevelsDir()));
    EXPECT_EQ(LevelsDir(), browser.GetDirectory());
    EXPECT_EQ((std::vector<std::string>{"../", "old/", "a.xml", "b.xml"}), Names(browser.GetEntries()));

    // Select takes an index into GetEntries: selecting a folder enters it, and selecting a file
    // puts its name into TypedPath.
    browser.Select(1); // old/
    EXPECT_EQ(LevelsDir() + "/old", browser.GetDirectory());
    EXPECT_EQ((std::vector<std::string>{"../", "c.xml"}), Names(browser.GetEntries()));
    browser.Select(1);
    EXPECT_EQ("c.xml", browser.TypedPath());
    browser.Select(0); // ..
    EXPECT_EQ(LevelsDir(), browser.GetDirectory());

    // A typed folder is entered rather than chosen.
    browser.TypedPath() = "../other";
    // A typed folder path, relative to the current folder, is entered: Confirm stays Pending, the
    // directory changes, and the typed text is cleared.
    EXPECT_EQ(FileBrowser::Outcome::Pending, browser.Confirm());
    EXPECT_EQ(m_Dir.File("other"), browser.GetDirectory());
    EXPECT_TRUE(browser.TypedPath().empty());

    // When the starting folder is missing, the browser falls back to the working directory, and
    // its message names the missing folder.
    browser.Start(LevelRequest(m_Dir.File("missing")));
    EXPECT_EQ(m_WorkingDir, browser.GetDirectory()) << "a missing folder starts in the working directory";
    EXPECT_NE(std::string::npos, browser.GetMessage().find("missing"));
}

TEST_F(BrowserTest, OpenNeedsAnExistingFile)
{
    FileBrowser browser;
    browser.Start(LevelRequest(LevelsDir()));
    // Confirm with nothing typed, or with a file that does not exist, stays Pending. In the second
    // case the message names the file.
    EXPECT_EQ(FileBrowser::Outcome::Pending, browser.Confirm()) << "nothing typed";
    browser.TypedPath() = "zzz.xml";
    EXPECT_EQ(FileBrowser::Outcome::Pending, browser.Confirm());
    EXPECT_NE(std::string::npos, browser.GetMessage().find("zzz.xml"));

    // A relative path is resolved against the current folder. Below, an absolute path holding "./"
    // is chosen in normalised form.
    browser.TypedPath() = "old/c.xml";
    ASSERT_EQ(FileBrowser::Outcome::Chosen, browser.Confirm());
    EXPECT_EQ(LevelsDir() + "/old/c.xml", browser.GetChosenPath());

    browser.Start(LevelRequest(LevelsDir()));
    browser.TypedPath() = m_Dir.File("levels/./a.xml");
    ASSERT_EQ(FileBrowser::Outcome::Chosen, browser.Confirm());
    EXPECT_EQ(LevelsDir() + "/a.xml", browser.GetChosenPath());

    browser.Start(LevelRequest(LevelsDir()));
    // Cancel reports Cancelled and leaves no chosen path.
    EXPECT_EQ(FileBrowser::Outcome::Cancelled, browser.Cancel());
    EXPECT_TRUE(browser.GetChosenPath().empty());
}

// A save needs the target's folder to exist. An existing file leads to AskOverwrite: No returns to
// Pending and a later Confirm asks again, while Yes chooses it.
TEST_F(BrowserTest, SaveAsksBeforeReplacingAndNeedsAnExistingFolder)
{
    FileBrowser browser;
    FileDialogRequest request = LevelRequest(LevelsDir());
    request.kind = FileDialogKind::Save;
    browser.Start(request);

    browser.TypedPath() = "nowhere/t1.xml";
    EXPECT_EQ(FileBrowser::Outcome::Pending, browser.Confirm());
    EXPECT_NE(std::string::npos, browser.GetMessage().find("nowhere"));

    browser.TypedPath() = "a.xml";
    ASSERT_EQ(FileBrowser::Outcome::AskOverwrite, browser.Confirm());
    EXPECT_EQ(FileBrowser::Outcome::Pending, browser.AnswerOverwrite(false));
    EXPECT_TRUE(browser.GetChosenPath().empty());
    ASSERT_EQ(FileBrowser::Outcome::AskOverwrite, browser.Confirm());
    EXPECT_EQ(FileBrowser::Outcome::Chosen, browser.AnswerOverwrite(true));
    EXPECT_EQ(LevelsDir() + "/a.xml", browser.GetChosenPath());

    browser.Start(request);
    browser.TypedPath() = "t1.xml";
    EXPECT_EQ(FileBrowser::Outcome::Chosen, browser.Confirm()) << "a new file needs no question";
    EXPECT_EQ(LevelsDir() + "/t1.xml", browser.GetChosenPath());
    EXPECT_FALSE(testsupport::FileExists(LevelsDir() + "/t1.xml")) << "the dialog only names the file";
}

// A client whose save writes other files than the one chosen asks its own question: the browser
// asks it, with the client's text, for a path the client names, and never for one it does not,
// whether or not the chosen file exists.
TEST_F(BrowserTest, SaveAsksTheClientsQuestion)
{
    FileDialogRequest request = LevelRequest(LevelsDir());
    request.kind = FileDialogKind::Save;
    std::vector<std::string> asked;
    // The client's callback receives the absolute chosen path, and an empty return means no
    // question. So "b", which does not exist, is asked about, while the existing a.xml is chosen
    // without any question.
    request.replaceQuestion = [&asked](const std::string& chosen) {
        asked.push_back(chosen);
        return std::filesystem::path(chosen).filename() == "b" ? "Replace level b?" : "";
    };
    FileBrowser browser;
    browser.Start(request);
    browser.TypedPath() = "b";
    ASSERT_EQ(FileBrowser::Outcome::AskOverwrite, browser.Confirm());
    EXPECT_EQ("Replace level b?", browser.GetQuestion());
    EXPECT_EQ(FileBrowser::Outcome::Pending, browser.AnswerOverwrite(false));
    browser.TypedPath() = "a.xml";
    EXPECT_EQ(FileBrowser::Outcome::Chosen, browser.Confirm());
    EXPECT_EQ((std::vector<std::string>{LevelsDir() + "/b", LevelsDir() + "/a.xml"}), asked);
}

// The real browser, typed into through ImGui: the path field has the focus when the dialog
// opens, Enter confirms, and a save over an existing file waits for the replace question.
TEST_F(BrowserTest, ImGuiBrowserTakesATypedPathAndEnter)
{
    imguitest::HeadlessContext gui;
    dialogs::ImGuiFileDialogs service;
    std::vector<FileDialogAnswer> answers;
    // The ImGui service draws its dialog from Update, so Update runs inside each headless frame.
    auto draw = [&service] { service.Update(); };

    FileDialogRequest request = LevelRequest(LevelsDir());
    ASSERT_TRUE(service.RequestOpen(request, [&answers](const FileDialogAnswer& a) { answers.push_back(a); }));
    gui.Frame(draw);
    gui.Frame(draw); // the path field takes the focus asked for in the first frame
    gui.Type("b.xml");
    gui.Frame(draw);
    EXPECT_EQ("b.xml", service.GetBrowser().TypedPath());
    // Enter, pressed in the focused path field, confirms within that frame, and the answer is
    // delivered before PressKey returns.
    gui.PressKey(ImGuiKey_Enter, draw);
    ASSERT_EQ(1u, answers.size());
    EXPECT_TRUE(answers[0].chosen);
    EXPECT_EQ(LevelsDir() + "/b.xml", answers[0].path);
    EXPECT_FALSE(service.IsShowing());

    ASSERT_TRUE(service.RequestSave(request, [&answers](const FileDialogAnswer& a) { answers.push_back(a); }));
    gui.Frame(draw);
    gui.Frame(draw);
    gui.Type("a.xml");
    gui.Frame(draw);
    gui.PressKey(ImGuiKey_Enter, draw);
    // The save waits at AskOverwrite with no answer. It is delivered only after
    // AnswerOverwrite(true) and the next frame's Update.
    EXPECT_EQ(FileBrowser::Outcome::AskOverwrite, service.GetBrowser().GetOutcome());
    EXPECT_EQ(1u, answers.size()) << "no answer before the replace question";
    service.GetBrowser().AnswerOverwrite(true);
    gui.Frame(draw);
    ASSERT_EQ(2u, answers.size());
    EXPECT_EQ(LevelsDir() + "/a.xml", answers[1].path);

    // Escape from the typed field is not a cancel; the Cancel outcome closes without a path.
    ASSERT_TRUE(service.RequestOpen(request, [&answers](const FileDialogAnswer& a) { answers.push_back(a); }));
    gui.Frame(draw);
    // Cancel is called on the browser directly, and the next frame's Update delivers an answer
    // with nothing chosen.
    service.GetBrowser().Cancel();
    gui.Frame(draw);
    ASSERT_EQ(3u, answers.size());
    EXPECT_FALSE(answers[2].chosen);
}

// A question asks Yes or No with no file to choose: the scripted service answers it from its
// queue, and the ImGui service shows the question's popup alone, where No ends it (a save's No
// goes back to the listing).
TEST_F(BrowserTest, AQuestionIsAnsweredYesOrNo)
{
    // A question request carries only a title and the question: no folder and no filter.
    FileDialogRequest request;
    request.title = "Save Terrain";
    request.question = "Save it?";
    std::vector<FileDialogAnswer> answers;
    auto record = [&answers](const FileDialogAnswer& answer) { answers.push_back(answer); };

    dialogs::ScriptedFileDialogs scripted;
    // The scripted answers are queued No, then Yes, and the two question requests receive them in
    // that order.
    scripted.QueueNo();
    scripted.QueueYes();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(scripted.RequestQuestion(request, record));
        scripted.Update();
    }
    ASSERT_EQ(2u, answers.size());
    EXPECT_FALSE(answers[0].chosen);
    EXPECT_TRUE(answers[1].chosen);
    EXPECT_EQ(FileDialogKind::Question, scripted.GetRequests()[0].kind);
    EXPECT_EQ("Save it?", scripted.GetRequests()[0].question);

    imguitest::HeadlessContext gui;
    dialogs::ImGuiFileDialogs service;
    bool popup = false;
    // Whether a popup is open is read inside the frame, while ImGui's frame for Update is current.
    auto draw = [&service, &popup] {
        service.Update();
        popup = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
    };
    answers.clear();
    // answers accumulate across both rounds. The Yes round runs second, so its counts are one
    // higher than the No round's.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        ASSERT_TRUE(service.RequestQuestion(request, record));
        gui.Frame(draw);
        EXPECT_TRUE(popup);
        EXPECT_EQ(FileBrowser::Outcome::AskOverwrite, service.GetBrowser().GetOutcome());
        EXPECT_EQ("Save it?", service.GetBrowser().GetQuestion());
        // A question shows no listing: the entries are empty and only the popup is drawn.
        EXPECT_TRUE(service.GetBrowser().GetEntries().empty());
        EXPECT_EQ(yes ? 1u : 0u, answers.size()) << "no answer before it is given";
        service.GetBrowser().AnswerOverwrite(yes);
        gui.Frame(draw);
        ASSERT_EQ(yes ? 2u : 1u, answers.size());
        EXPECT_EQ(yes, answers.back().chosen);
        // An answer to a question carries an empty path, whether it is Yes or No.
        EXPECT_EQ("", answers.back().path);
        EXPECT_FALSE(service.IsShowing());
    }
}
