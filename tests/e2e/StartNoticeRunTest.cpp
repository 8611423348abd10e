// A start that cannot do what it was asked says so, once in the log and on screen as a notice
// at the top of the window (34 pixels high from 7 pixels down the 1920 x 1075 viewport), with
// the developer texts still hidden, and carries on as before: an unknown "initialstate" and a
// missing or unreadable "assets/systemconfig.xml". A start that can do what it was asked shows no
// notice. A level file that does not load is the play state's to tell the player, on its own
// notice in the middle of the screen; the level manager's line naming the file goes to the log
// alone, and neither that notice nor the title page after it shows it at the top. Pictures of
// those two are kept under the build tree's tests/artifacts/ as StartNoticeRunTest_<screen>.bmp.
#include "ProgramRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

const int kNoticeTop = 2 + 5, kSlotHeight = 34, kTextLeft = 9;

// Near-white pixels (the debug texts' colour) in the left part of the notice slot.
int WhitePixelsInNoticeSlot(const std::string& picture)
{
    return e2e::CountPixels(picture, kTextLeft, kNoticeTop, kTextLeft + 600, kNoticeTop + kSlotHeight,
                            [](int r, int g, int b) { return r > 0xE0 && g > 0xE0 && b > 0xE0; });
}

TEST(StartNoticeRunTest, AStartThatCannotDoWhatItWasAskedSaysSoOnceInTheLogAndOnScreen)
{
    const struct {
        const char* what;
        std::function<void(const e2e::RunDirectory&)> prepare;
        const char* notice; // null: none expected
        const char* state;  // the state on top all the same
    } cases[] = {
        {"unknown initial state",
         [](const e2e::RunDirectory& dir) {
             dir.WriteConfig({{"initialstate", "menustate"}, {"mute", "1"}});
         },
         "thrummock: unknown initialstate \"menustate\"; the controls screen starts instead", "CtrlState"},
        {"missing configuration",
         [](const e2e::RunDirectory& dir) { std::remove(dir.File("assets/systemconfig.xml").c_str()); },
         "thrummock: cannot read assets/systemconfig.xml;", "CtrlState"},
        {"configuration that does not parse",
         [](const e2e::RunDirectory& dir) {
             testsupport::WriteFile(dir.File("assets/systemconfig.xml"), "<Options><initialstate val=\"PlayState\"");
         },
         "thrummock: cannot read assets/systemconfig.xml;", "CtrlState"},
        {"configuration that is a folder",
         [](const e2e::RunDirectory& dir) {
             std::remove(dir.File("assets/systemconfig.xml").c_str());
             std::filesystem::create_directory(dir.File("assets/systemconfig.xml"));
         },
         "thrummock: cannot read assets/systemconfig.xml;", "CtrlState"},
        {"the shipped start on the controls screen",
         [](const e2e::RunDirectory& dir) {
             dir.WriteConfig({{"initialstate", "CtrlState"}, {"mute", "1"}});
         },
         nullptr, "CtrlState"},
        {"a start that does what it was asked",
         [](const e2e::RunDirectory& dir) {
             dir.WriteConfig({{"initialstate", "PlayState"}, {"mute", "1"}});
         },
         nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::RunDirectory dir;
        c.prepare(dir);
        const std::string shot = dir.File("shot.bmp");
        const std::string probe = dir.File("probe.txt");
        const e2e::RunResult result = e2e::RunGame(
            {"--run-dir", dir.Path(), "--frames", "6", "--fixed-dt", "0.016", "--screenshot", shot, "--probe", probe});
        EXPECT_EQ(0, result.exitCode) << result.output;
        if (c.state) {
            EXPECT_EQ(c.state, e2e::ProbeStates(probe, 6).back()) << result.output;
        }
        const std::string picture = testsupport::ReadFile(shot);
        ASSERT_TRUE(picture.size() > 54 && e2e::BmpWidth(picture) == 1920 && e2e::BmpHeight(picture) == 1080);
        if (c.notice) {
            EXPECT_EQ(1u, e2e::Count(result.output, c.notice)) << result.output;
            EXPECT_GT(WhitePixelsInNoticeSlot(picture), 150) << "the notice is not on screen";
        } else {
            EXPECT_EQ(std::string::npos, result.output.find("thrummock: ")) << result.output;
            EXPECT_EQ(std::string::npos, result.output.find("Failed to load level file")) << result.output;
            EXPECT_EQ(0, WhitePixelsInNoticeSlot(picture)) << "a notice without a problem";
        }
    }
}

TEST(StartNoticeRunTest, ALevelThatDoesNotLoadNamesItsFileInTheLogAloneThroughToTheTitlePage)
{
    e2e::RunDirectory dir;
    dir.WriteConfig({{"initialstate", "PlayState"}, {"levelfile", "assets/levels/nosuch.xml"}, {"mute", "1"}});
    // Enter leaves the notice; the transition brings the title page.
    testsupport::WriteFile(dir.File("keys.txt"), e2e::Tap(30, "RETURN", 3));
    const int kFrames = 600, kNotice = 20, kTitle = kFrames - 2;
    const std::string probe = dir.File("probe.txt");
    const e2e::RunResult result =
        e2e::RunWithPictures(dir,
                             {"--run-dir", dir.Path(), "--frames", std::to_string(kFrames), "--fixed-dt", "0.016",
                              "--input-script", dir.File("keys.txt"), "--probe", probe},
                             {{kNotice, "notice"}, {kTitle, "title"}}, "StartNoticeRunTest_");
    ASSERT_EQ(0, result.exitCode) << result.output;
    EXPECT_EQ(1u, e2e::Count(result.output, "CLevelManager: Failed to load level file assets/levels/nosuch.xml"))
        << result.output;
    const std::vector<std::string> states = e2e::ProbeStates(probe, kFrames);
    EXPECT_EQ("CPlayState", states[kNotice]);
    EXPECT_EQ("MenuState", states[kTitle]);

    const std::string notice = testsupport::ReadFile(dir.File("notice.bmp"));
    const std::string title = testsupport::ReadFile(dir.File("title.bmp"));
    for (const std::string* picture : {&notice, &title})
        ASSERT_TRUE(e2e::BmpWidth(*picture) == 1920 && e2e::BmpHeight(*picture) == 1080);
    // The player's notice: "LEVEL COULD NOT BE LOADED" in white across the middle, at 0.3 of the
    // height.
    EXPECT_GT(e2e::CountPixels(notice, 560, 300, 1360, 345,
                               [](int r, int g, int b) { return r > 0xE0 && g > 0xE0 && b > 0xE0; }),
              2000)
        << "the player's notice is on screen";
    EXPECT_EQ(0, WhitePixelsInNoticeSlot(notice)) << "no developer line over the notice";
    EXPECT_EQ(0, WhitePixelsInNoticeSlot(title)) << "no developer line on the title page";
}

} // namespace
