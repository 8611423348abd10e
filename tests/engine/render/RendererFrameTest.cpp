// The renderer on a real device on the headless driver: start-up, the letter-boxed clear for
// wide and narrow camera aspects, and debug lines with and without depth testing.
#include "platform/win/Video.h"
#include "render/CCameraManager.h"
#include "render/CRenderer.h"
#include "window/CWindowSystem.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Vesk;

namespace {

// The colours are ARGB words: opaque black for the bands, the grey clear colour with 0x37 in each
// channel, and pure red and green.
const uint32_t kBand = 0xFF000000, kGrey = 0xFF373737, kRed = 0xFFFF0000, kGreen = 0xFF00FF00;

// A camera whose aspect is fixed at 1 (narrower than any landscape screen).
class SquareCamera : public CCamera {
public:
    // The protected aspect field is set directly, so this camera fills the full 600 rows and
    // leaves pillars instead of bands.
    SquareCamera() { m_Aspect = 1.0f; }
};

class RendererFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pixel positions below assume that the headless driver turns 500 × 280 into 800 ×
        // 600. On a real display that mode list would not apply, so the test is skipped.
        if (win::HasRealDisplay())
            GTEST_SKIP() << "needs the headless driver's fixed mode list";
        ASSERT_TRUE(CCameraManager::GetInstance().Init());
        ASSERT_TRUE(CWindowSystem::GetInstance().CreateMainWindow(10, 10, 500, 280, "renderer test", false));
        ASSERT_TRUE(m_Renderer.Init()) << m_Renderer.GetErrorMessage();
        // 500 x 280 is not a listed mode: the nearest one, 800 x 600, is used.
        ASSERT_EQ(m_Renderer.GetScreenWidth(), 800);
        ASSERT_EQ(m_Renderer.GetScreenHeight(), 600);
        ASSERT_EQ(m_Renderer.GetDevice()->GetBackBufferWidth(), 800);
    }
    // Teardown runs in the reverse order of SetUp: renderer, then window, then camera manager.
    void TearDown() override
    {
        m_Renderer.Shutdown();
        CWindowSystem::GetInstance().DestroyMainWindow();
        CCameraManager::GetInstance().Shutdown();
    }

    void BeginFrame()
    {
        // Render states are set again on every frame, before the clear. As the fill-mode test
        // shows, this is the point where a new fill mode takes effect.
        m_Renderer.SetDefaultRenderStates();
        m_Renderer.ClearViewport();
    }
    // This reads a single pixel back from the back buffer. at(0) throws if the read returns
    // nothing.
    uint32_t Pixel(int x, int y) const { return m_Renderer.GetDevice()->ReadPixels(x, y, 1, 1).at(0); }

    CRenderer& m_Renderer = CRenderer::GetInstance();
};

TEST_F(RendererFrameTest, WideCameraGetsBandsAboveAndBelow)
{
    BeginFrame();
    // 800 / (500/280) = 448 rows, leaving 76 black rows above (0..75) and 76 below (524..599).
    EXPECT_EQ(m_Renderer.GetViewportHeight(), 448);
    const struct {
        int x, y;
        uint32_t colour;
    } cases[] = {{400, 0, kBand},   {400, 75, kBand},  {400, 76, kGrey}, {0, 300, kGrey},
                 {799, 523, kGrey}, {400, 524, kBand}, {400, 599, kBand}};
    for (const auto& c : cases)
        EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
    const gfx::Viewport& viewport = m_Renderer.GetDevice()->GetViewport();
    EXPECT_EQ(viewport.y, 76);
    EXPECT_EQ(viewport.height, 448);
}

TEST_F(RendererFrameTest, NarrowCameraGetsPillarsLeftAndRight)
{
    // Passing true makes this camera current. With aspect 1, the viewport is 600 × 600, leaving
    // (800 - 600) / 2 = 100 black columns on each side: 0..99 and 700..799.
    CCameraManager::GetInstance().CreateCamera<SquareCamera>("square", true);
    BeginFrame();
    const struct {
        int x, y;
        uint32_t colour;
    } cases[] = {{0, 300, kBand},   {99, 300, kBand},  {100, 300, kGrey}, {400, 0, kGrey},
                 {699, 599, kGrey}, {700, 300, kBand}, {799, 300, kBand}};
    for (const auto& c : cases)
        EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
    EXPECT_EQ(m_Renderer.GetViewportHeight(), 600);
}

TEST_F(RendererFrameTest, DebugLinesWithAndWithoutDepthTest)
{
    // The debug flags are static and shared by every test, so they are saved here and restored at
    // the end.
    const uint8_t saved = CRenderer::GetDebugDrawFlags();
    CCamera& camera = *CCameraManager::GetInstance().GetCurrentCamera();
    camera.Reset(); // eye (0, 0, -40) towards the origin

    // A red square at z = 0 in front of green lines at z = 10, both across the view centre.
    float quad[6][4] = {{-5, 5, 0}, {5, 5, 0}, {5, -5, 0}, {-5, 5, 0}, {5, -5, 0}, {-5, -5, 0}};
    for (auto& v : quad)
        std::memcpy(&v[3], &kRed, 4);
    auto buffer = gfx::VertexBuffer::Create(*m_Renderer.GetDevice(), sizeof quad, false);
    std::memcpy(buffer->Lock(0, 0, 0), quad, sizeof quad);
    buffer->Unlock();

    // The other tests show the flags start at 3 and that bit 2 alone still queues lines. With 3,
    // the centre pixel stays red, so the lines at z 10 are hidden behind the square at z 0. With
    // 2, the green lines cover it.
    for (unsigned char flags : {3, 2}) {
        CRenderer::ClearDebugDrawFlags(0xFF);
        CRenderer::SetDebugDrawFlags(flags);
        BeginFrame();
        // Update(0) brings the camera's matrices up to date before anything is drawn.
        camera.Update(0.0f);
        gfx::Device& device = *m_Renderer.GetDevice();
        m_Renderer.SetWorldMatrix(CMatrix4());
        device.SetFVF(gfx::FVF_XYZ | gfx::FVF_DIFFUSE);
        device.SetStreamSource(0, buffer.get(), 0, 16);
        device.DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, 2);
        // The lines are 0.05 apart across y from -1 to 1 and run far past both sides of the view,
        // so row 300 is green wherever the square does not cover it.
        for (float y = -1.0f; y <= 1.0f; y += 0.05f)
            m_Renderer.DrawLine(CVector3D(-100, y, 10), CVector3D(100, y, 10), 0, 255, 0);
        m_Renderer.RenderDebugLines();

        EXPECT_EQ(Pixel(400, 300), flags == 3 ? kRed : kGreen) << "flags " << int(flags);
        // The square is ±5 wide at distance 40, which is about 5/29.6 × 400 ≈ 68 pixels either
        // side of column 400. Column 100 is therefore outside it.
        EXPECT_EQ(Pixel(100, 300), kGreen) << "flags " << int(flags); // beside the square
    }
    CRenderer::ClearDebugDrawFlags(0xFF);
    CRenderer::SetDebugDrawFlags(saved);
}

TEST_F(RendererFrameTest, ResetTakesTheNewBackBufferSize)
{
    m_Renderer.SetBackBufferSize(1024, 768, true);
    EXPECT_TRUE(m_Renderer.ResetDevice());
    EXPECT_EQ(m_Renderer.GetDevice()->GetBackBufferWidth(), 1024);
    EXPECT_EQ(m_Renderer.GetDevice()->GetBackBufferHeight(), 768);
    BeginFrame();
    // 1024 / (500 / 280) = 573 rows from row 97.
    EXPECT_EQ(Pixel(512, 96), kBand);
    EXPECT_EQ(Pixel(512, 97), kGrey);
    EXPECT_EQ(Pixel(1023, 669), kGrey);
    EXPECT_EQ(Pixel(512, 670), kBand);
    ASSERT_NE(m_Renderer.GetSpriteBatch(), nullptr);
    ASSERT_NE(m_Renderer.GetTextSpriteBatch(), nullptr);

    // The size was the last window's: after a shutdown nothing reads it.
    m_Renderer.Shutdown();
    // After a shutdown, the screen size reads 0.
    EXPECT_EQ(m_Renderer.GetScreenWidth(), 0);
    EXPECT_EQ(m_Renderer.GetScreenHeight(), 0);
}

TEST_F(RendererFrameTest, FillModeAppliesFromTheNextFrame)
{
    gfx::Device& device = *m_Renderer.GetDevice();
    BeginFrame();
    EXPECT_EQ(device.GetRenderState(gfx::RenderState::FillMode), gfx::FILL_SOLID);
    // SetFillMode alone does not change the device. The next BeginFrame applies it, and an
    // out-of-range value such as 7 falls back to solid.
    m_Renderer.SetFillMode(1);
    BeginFrame();
    EXPECT_EQ(device.GetRenderState(gfx::RenderState::FillMode), gfx::FILL_WIREFRAME);
    m_Renderer.SetFillMode(7);
    BeginFrame();
    EXPECT_EQ(device.GetRenderState(gfx::RenderState::FillMode), gfx::FILL_SOLID);
}

TEST(RendererStartupTest, NoWindowIsReported)
{
    CRenderer& renderer = CRenderer::GetInstance();
    // With no main window, Init fails, reports the message below, and leaves the renderer without
    // a device.
    EXPECT_FALSE(renderer.Init());
    EXPECT_EQ(renderer.GetErrorMessage(), "CRenderer:: Unable to check device type");
    EXPECT_FALSE(renderer.IsInitialised());
    EXPECT_FALSE(renderer.HasDevice());
}

} // namespace
