// The HUD's bars on the real in-game screen file, drawn at the window sizes the game opens: the
// player's health bar with its red trail and the boss's health bar. Each fill lies within its
// frame's window at every value from 0 to the maximum (as laid out), and as drawn at 0, 1 and full
// it is empty, a stub at the window's left end, and the whole window. The frame's window is found
// in the picture: the clear run in the middle of the frame drawn alone. Pictures of the HUD at
// each size and value are kept in the build tree's artefacts as BarFillTest_<size>_<value>.bmp.
#include "GuiScreenFixture.h"

#include "frame/CGameManager.h"
#include "game/gui/CBossHealthBar.h"
#include "game/gui/CGuiManager.h"
#include "game/gui/CPlayerHud.h"
#include "platform/gfx/Device.h"
#include "render/CRenderer.h"
#include "ui2d/CDisplayObject2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The frame's window is measured in pixels that its border, drawn at a fraction of a pixel, may
// half cover.
const int kSlack = 2;

struct Size {
    int width, height;
};
// The smallest window, the letter-boxed modes of the options screen, the shipped one and the
// largest.
const Size kSizes[] = {{640, 360}, {800, 600}, {1280, 720}, {1920, 1080}};

// A span of pixel columns, both ends included; empty when left > right.
struct Span {
    int left = 1, right = 0;
    bool Empty() const { return left > right; }
};

std::vector<uint32_t> Row(int y)
{
    const Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
    return renderer.GetDevice()->ReadPixels(0, y, renderer.GetScreenWidth(), 1);
}

bool SameColour(uint32_t a, uint32_t b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

// The columns of the row, drawn now, whose colour differs from the background at its left end.
Span Drawn(int y)
{
    const std::vector<uint32_t> row = Row(y);
    Span span{int(row.size()), -1};
    for (int x = 0; x < int(row.size()); ++x)
        if (!SameColour(row[size_t(x)], row.front())) {
            span.left = std::min(span.left, x);
            span.right = std::max(span.right, x);
        }
    return span;
}

// The clear run around column x of the row: the window of a frame drawn alone.
Span ClearAround(int x, int y)
{
    const std::vector<uint32_t> row = Row(y);
    const uint32_t background = row.front();
    Span span{x, x};
    if (!SameColour(row[size_t(x)], background))
        return {};
    while (span.left > 0 && SameColour(row[size_t(span.left - 1)], background))
        --span.left;
    while (span.right + 1 < int(row.size()) && SameColour(row[size_t(span.right + 1)], background))
        ++span.right;
    return span;
}

std::string Artefact(const std::string& name)
{
    std::filesystem::create_directories(THRUMMOCK_ARTIFACT_DIR);
    return std::string(THRUMMOCK_ARTIFACT_DIR) + "/" + name;
}

// One bar under test: its frame, the fills that show its value, and how a value is set.
struct Bar {
    const char* what;
    Vesk::CDisplayObject2D* frame;
    Vesk::CDisplayObject2D* backing;
    std::vector<Vesk::CDisplayObject2D*> fills;
    int maximum;
    std::function<void(int value)> show;
};

class HudScreen : public guitest::TestScreen {
public:
    using CGuiScreenState::m_ScreenElements;
    using TestScreen::TestScreen;
};

class BarFillTest : public guitest::GuiScreenFixture {
protected:
    void OpenHud(const Size& size)
    {
        Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
        renderer.SetBackBufferSize(size.width, size.height, true);
        ASSERT_TRUE(renderer.ResetDevice());
        m_Screen = new HudScreen("gamehud", Game::ScreenControls::Pause(), 0);
        Vesk::CGameManager::GetInstance().PushState(m_Screen);
        Frame();
        ASSERT_EQ(size.width, renderer.GetScreenWidth());
    }

    // Only these elements of the screen are shown in the next frame.
    void ShowOnly(const std::vector<Vesk::CDisplayObject2D*>& shown)
    {
        for (Vesk::CDisplayObject2D* element : m_Screen->m_ScreenElements)
            element->SetVisible(false);
        for (Vesk::CDisplayObject2D* element : shown)
            element->SetVisible(true);
        Frame();
    }

    // The element's drawn rectangle's ends, as of its last update, in screen pixel columns.
    static Span Columns(const Vesk::CDisplayObject2D& element)
    {
        const Vesk::ViewportRect view = Vesk::CRenderer::GetInstance().GetViewportRect();
        const Vesk::CRect2D& rect = element.GetScreenRect();
        return {int(std::lround(float(view.x) + rect.left * float(view.width))),
                int(std::lround(float(view.x) + rect.right * float(view.width))) - 1};
    }

    static int PixelRow(float y)
    {
        const Vesk::ViewportRect view = Vesk::CRenderer::GetInstance().GetViewportRect();
        return view.y + int(y * float(view.height));
    }

    HudScreen* m_Screen = nullptr;

    void CheckBar(const Bar& bar, const std::string& size)
    {
        SCOPED_TRACE(bar.what);
        ASSERT_NE(nullptr, bar.frame);
        bar.show(bar.maximum);
        ShowOnly({bar.frame});
        const int y = PixelRow(bar.frame->GetPosition().y);
        const Span window = ClearAround(Columns(*bar.frame).left / 2 + Columns(*bar.frame).right / 2, y);
        ASSERT_FALSE(window.Empty()) << "the frame's window is clear in the middle";
        ASSERT_GT(window.right - window.left, 40);

        // Laid out, at every value.
        for (int value = 0; value <= bar.maximum; ++value) {
            bar.show(value);
            for (Vesk::CDisplayObject2D* fill : bar.fills) {
                fill->Update(0.0f);
                const Span drawn = Columns(*fill);
                if (drawn.Empty())
                    continue;
                ASSERT_GE(drawn.left, window.left - kSlack)
                    << value << " of " << bar.maximum << ", " << fill->GetName();
                ASSERT_LE(drawn.right, window.right + kSlack)
                    << value << " of " << bar.maximum << ", " << fill->GetName();
            }
        }

        // Drawn, at 0, 1 and full: each fill alone, then the whole bar for the picture.
        const int stub = (window.right - window.left + 1 + bar.maximum - 1) / bar.maximum;
        for (const int value : {0, 1, bar.maximum}) {
            SCOPED_TRACE(value);
            bar.show(value);
            for (Vesk::CDisplayObject2D* fill : bar.fills) {
                ShowOnly({fill});
                const Span drawn = Drawn(y);
                if (value == 0) {
                    EXPECT_TRUE(drawn.Empty()) << fill->GetName() << " drawn at 0";
                    continue;
                }
                // A stub narrower than a pixel may cover no pixel's centre; it starts where the
                // window does all the same.
                EXPECT_LE(std::abs(Columns(*fill).left - window.left), kSlack) << fill->GetName();
                if (value < bar.maximum && drawn.Empty())
                    continue;
                ASSERT_FALSE(drawn.Empty()) << fill->GetName();
                EXPECT_LE(std::abs(drawn.left - window.left), kSlack)
                    << fill->GetName() << " starts at the window's end";
                EXPECT_LE(drawn.right, window.right + kSlack) << fill->GetName();
                if (value == bar.maximum)
                    EXPECT_GE(drawn.right, window.right - kSlack) << fill->GetName() << " fills the window";
                else
                    EXPECT_LE(drawn.right - drawn.left + 1, stub + 2) << fill->GetName() << " a stub";
            }
            std::vector<Vesk::CDisplayObject2D*> whole = bar.fills;
            whole.push_back(bar.frame);
            whole.push_back(bar.backing);
            ShowOnly(whole);
            Vesk::CRenderer::GetInstance().SaveScreenshot(
                Artefact("BarFillTest_" + std::string(bar.what) + "_" + size + "_" + std::to_string(value) + ".bmp"));
        }
    }
};

TEST_F(BarFillTest, EveryFillStaysInItsFrameFromEmptyToFullAtEveryWindowSize)
{
    for (const Size& size : kSizes) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(name);
        OpenHud(size);
        Game::CGuiManager& gui = Game::CGuiManager::GetInstance();

        Game::CPlayerHud hud;
        hud.Build();
        Game::HudInputs in;
        in.maxHealth = 100;
        // The trail waits for no hit: it shows the health too.
        CheckBar({"player",
                  gui.FindElement(0, "P1HealthBarFrame"),
                  gui.FindElement(0, "P1HealthBarBacking"),
                  {hud.GetCurrentBar(), hud.GetTrailBar()},
                  in.maxHealth,
                  [&](int value) {
                      in.health = value;
                      hud.UpdateHealthBar(1.0f, in);
                  }},
                 name);

        Game::CBossHealthBar boss;
        boss.Attach();
        const int bossHealth = 600;
        CheckBar({"boss",
                  gui.FindElement(0, "BossHealthBarFrame"),
                  gui.FindElement(0, "BossHealthBarBacking"),
                  {gui.FindElement(0, "BossHealthBarCurrent")},
                  bossHealth,
                  [&](int value) { boss.Show(float(value) / float(bossHealth)); }},
                 name);

        hud.Release();
        Vesk::CGameManager::GetInstance().PopAllStates();
    }
}

} // namespace
