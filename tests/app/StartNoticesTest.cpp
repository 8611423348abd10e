// The start notices on the first screen, as a player sees them: from the top edge of the window
// down, one under another, each wrapped within the window's width, whatever their length.
#include "AppStatesFixture.h"

#include "app/Startup.h"
#include "debug/CDebugOutputManager.h"
#include "render/CRenderer.h"
#include "resources/IFont.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class StartNoticesTest : public apptest::AppStatesFixture {};

// Asks for a start state that does not exist, then adds a second notice directly, so the layout
// holds two notices of different lengths: the first is over 250 characters long, the second is
// shorter.
TEST_F(StartNoticesTest, NoticesStandAtTheTopOneUnderAnotherWrappedInsideTheWindow)
{
    Vesk::CDebugOutputManager& debug = Vesk::CDebugOutputManager::GetInstance();
    // Starts the notice layout from ResetLayout's state rather than from whatever an earlier test
    // left.
    debug.ResetLayout();
    // These 220 characters have no blank in them, so the wrapping cannot break inside this part of
    // the name; the words after it give it places to break.
    const std::string longName(220, 'x');
    Game().ChangeState(Game::CreateInitialState("NoSuchState/" + longName + " with words after it", ""));
    debug.ShowNotice("thrummock: cannot read assets/systemconfig.xml; the default settings and the controls "
                     "screen are used");
    Frames(2);
    const Vesk::ViewportRect viewport = Vesk::CRenderer::GetInstance().GetViewportRect();
    const std::vector<Vesk::CDisplayText> notices = debug.LayOutNotices();
    // Notice 0 is the one for the unknown state, as the check on GetNotice(0) below shows.
    ASSERT_EQ(2u, notices.size());
    // Starts at the viewport's top edge and moves to each notice's bottom after it is checked.
    // With a 1075-pixel viewport, the allowed gap is 1075 / 50 = 21 pixels, by integer division.
    int top = viewport.y;
    for (const Vesk::CDisplayText& notice : notices) {
        SCOPED_TRACE(notice.GetText());
        const Vesk::IFont* font = notice.GetFont();
        ASSERT_NE(nullptr, font);
        ASSERT_GT(font->GetLineHeight(), 0) << "the fixture draws with a real font";
        const Vesk::CDisplayText::PixelRect& rect = notice.GetRect();
        EXPECT_GE(rect.top, top) << "below the one before";
        EXPECT_LE(rect.top, top + viewport.height / 50) << "no gap above";
        EXPECT_GT(rect.left, viewport.x);
        EXPECT_LT(rect.right, viewport.x + viewport.width);
        // Each line within the rectangle, and the rectangle tall enough for the lines.
        size_t lines = 0;
        // Walks the text one line at a time, split at '\n'. When no '\n' is left, find returns
        // npos and min clamps it to the size. For "ab\ncd" the lines are "ab" and then "cd"; begin
        // becomes 6, which is past the size of 5, so the loop ends with 2 lines.
        for (size_t begin = 0; begin <= notice.GetText().size(); ++lines) {
            const size_t end = std::min(notice.GetText().find('\n', begin), notice.GetText().size());
            EXPECT_LE(font->MeasureWidth(notice.GetText().substr(begin, end - begin)), rect.right - rect.left);
            begin = end + 1;
        }
        // The -1 lets the rectangle be one pixel shorter than the lines' total height.
        EXPECT_GE(rect.bottom - rect.top, int(lines) * font->GetLineHeight() - 1);
        top = rect.bottom;
    }
    EXPECT_GT(std::count(notices[0].GetText().begin(), notices[0].GetText().end(), '\n'), 0)
        << "the long notice takes more than one line";
    // GetNotice keeps the text as it was given, without the line breaks that LayOutNotices adds.
    EXPECT_EQ(debug.GetNotice(0), "thrummock: unknown initialstate \"NoSuchState/" + longName +
                                      " with words after it\"; the controls screen starts instead")
        << "the notice keeps its text";
    // A picture for a person to look at, under the build tree's tests/artifacts/.
    std::filesystem::create_directories(THRUMMOCK_ARTIFACT_DIR);
    EXPECT_TRUE(Vesk::CRenderer::GetInstance().SaveScreenshot(std::string(THRUMMOCK_ARTIFACT_DIR) +
                                                              "/StartNoticesTest_controls.bmp"));
}

TEST_F(StartNoticesTest, ANoticeIsWrappedAgainOnlyWhenItsTextOrTheWindowsWidthChanges)
{
    Vesk::CDebugOutputManager& debug = Vesk::CDebugOutputManager::GetInstance();
    debug.ResetLayout();
    // Ten thousand blanks in a row, with nothing to break between them.
    debug.ShowNotice("thrummock: unknown initialstate \"" + std::string(10000, ' ') + "x\"");
    // The count is read relative to its value here, since earlier layouts may already have raised
    // it.
    const unsigned before = debug.GetNoticeWrapCount();
    const std::vector<Vesk::CDisplayText> first = debug.LayOutNotices();
    ASSERT_EQ(1u, first.size());
    EXPECT_EQ("thrummock: unknown initialstate \"\nx\"", first[0].GetText()) << "the blanks end the line";
    EXPECT_EQ(before + 1, debug.GetNoticeWrapCount());
    Frames(3);
    debug.LayOutNotices();
    EXPECT_EQ(before + 1, debug.GetNoticeWrapCount()) << "frames draw the notice as it was wrapped";

    debug.ShowNotice("a second notice");
    debug.LayOutNotices();
    EXPECT_EQ(before + 2, debug.GetNoticeWrapCount()) << "only the new notice is wrapped";

    const int width = Vesk::CRenderer::GetInstance().GetViewportRect().width;
    // Halving the width makes both notices wrap again, so the count goes up by 2.
    Vesk::CRenderer::GetInstance().SetBackBufferSize(width / 2, width / 2, true);
    const std::vector<Vesk::CDisplayText> narrow = debug.LayOutNotices();
    EXPECT_EQ(before + 4, debug.GetNoticeWrapCount()) << "a new width wraps both again";
    ASSERT_EQ(2u, narrow.size());
    EXPECT_LT(narrow[0].GetRect().right - narrow[0].GetRect().left, first[0].GetRect().right - first[0].GetRect().left);
}

} // namespace
