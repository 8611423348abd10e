/*
 * Turns an object's position, scale and rotation into a pixel transform for the current screen
 * layout, and plays its sprite animation. Update rebuilds the transform and hit rectangle when a
 * setter marked the object dirty, when it has never been built, or when the layout differs from
 * the one last built for. It then hands colour and transform to the sprite and steps the
 * animation. PixelsPerUnit supplies the scale factors shared by RebuildTransform and ScaleToCover.
 */
#include "ui2d/CDisplayObject2D.h"

#include "math/Angles.h"
#include "render/CRenderer.h"
#include "resources/CDXSprite.h"
#include "resources/CResManager.h"
#include "ui2d/CDisplay2DSystem.h"

#include <algorithm>
#include <cmath>

namespace Vesk {

namespace {

constexpr float kVirtualWidth = 800.0f;
constexpr int kVirtualWidthUnits = 800;
// Far beyond any screen; keeps the conversion to whole pixels defined for absurd positions.
constexpr float kPixelLimit = 1.0e7f;

int WholePixels(float value)
{
    // Only NaN compares unequal to itself, and it becomes 0.
    if (!(value == value))
        return 0;
    // Clamping first keeps the cast to int defined for huge or infinite values.
    return static_cast<int>(std::clamp(value, -kPixelLimit, kPixelLimit));
}

} // namespace

bool CDisplayObject2D::SameLayout(const Layout& a, const Layout& b)
{
    return a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight && a.viewport.x == b.viewport.x &&
           a.viewport.y == b.viewport.y && a.viewport.width == b.viewport.width &&
           a.viewport.height == b.viewport.height;
}

CDisplayObject2D::Layout CDisplayObject2D::CurrentLayout()
{
    const CRenderer& renderer = CRenderer::GetInstance();
    return {renderer.GetScreenWidth(), renderer.GetScreenHeight(), renderer.GetViewportRect()};
}

CPoint2D CDisplayObject2D::PixelsPerUnit(const Layout& layout)
{
    // Widths against the 800-unit virtual screen across the viewport; the vertical factor is the
    // screen height over the virtual height (a whole number of units), so both stay alike.
    const int width = layout.viewport.width;
    const float across = width > 0 ? static_cast<float>(width) / kVirtualWidth : 0.0f;
    // The product is taken in long long so it cannot overflow int. Example: a 1024-wide viewport
    // and a 768-high screen give across 1.28, virtual height 768*800/1024 = 600, and down 768/600
    // = 1.28.
    const long long virtualHeight =
        width > 0 ? static_cast<long long>(layout.screenHeight) * kVirtualWidthUnits / width : 0;
    const float down =
        virtualHeight > 0 ? static_cast<float>(layout.screenHeight) / static_cast<float>(virtualHeight) : 0.0f;
    return {across, down};
}

CDisplayObject2D::CDisplayObject2D(const std::string& name)
    : m_Name(name), m_pSprite(CResManager<CDXSprite>::GetOrDefault(name))
{
    if (m_pSprite)
        m_Animations = m_pSprite->GetAnimations();
    // Without animations the flag is cleared, so StepAnimation returns at once.
    if (m_Animations.empty())
        m_Flags &= ~FlagAnimated;
    // Resolves the default name; m_pAnimation stays null when the sheet has no such entry.
    const auto found = m_Animations.find(m_CurrentAnimation);
    m_pAnimation = found == m_Animations.end() ? nullptr : &found->second;
}

CDisplayObject2D::~CDisplayObject2D()
{
    // The singleton is only touched for an object that is still on a layer.
    if (!m_LayerEntries.empty())
        CDisplay2DSystem::GetInstance().Forget(this);
}

void CDisplayObject2D::SetAnimation(const std::string& name)
{
    // The one playing restarts without a search.
    if (m_pAnimation && name == m_CurrentAnimation) {
        m_CurrentFrame = m_pAnimation->firstFrame;
        return;
    }
    const auto found = m_Animations.find(name);
    // An unknown name keeps the current animation and frame.
    if (found == m_Animations.end())
        return;
    m_CurrentAnimation = name;
    m_pAnimation = &found->second;
    m_CurrentFrame = found->second.firstFrame;
}

void CDisplayObject2D::SetVisible(bool visible)
{
    if (visible)
        m_Flags |= FlagVisible;
    else
        m_Flags &= ~FlagVisible;
}

int CDisplayObject2D::GetSpriteWidth() const { return m_pSprite ? static_cast<int>(m_pSprite->GetFrameWidth()) : 0; }

int CDisplayObject2D::GetSpriteHeight() const { return m_pSprite ? static_cast<int>(m_pSprite->GetFrameHeight()) : 0; }

float CDisplayObject2D::GetDrawnWidth(float scaleX) const
{
    // A 200-pixel frame at scale 2 gives 200*2/800 = 0.5, half the viewport on any screen.
    return static_cast<float>(GetSpriteWidth()) * std::fabs(scaleX) / kVirtualWidth;
}

CPoint2D CDisplayObject2D::ScaleToCover(float widthShare, float heightShare) const
{
    const Layout layout = CurrentLayout();
    const CPoint2D perUnit = PixelsPerUnit(layout);
    const float width = static_cast<float>(GetSpriteWidth()) * perUnit.x;
    const float height = static_cast<float>(GetSpriteHeight()) * perUnit.y;
    // Example: a 200-pixel frame at 1.28 pixels per unit is 256 pixels wide; covering half of a
    // 1024-pixel viewport needs 0.5*1024/256 = 2.
    return {width > 0.0f ? widthShare * static_cast<float>(layout.viewport.width) / width : 0.0f,
            height > 0.0f ? heightShare * static_cast<float>(layout.viewport.height) / height : 0.0f};
}

void CDisplayObject2D::SetColor(float alpha, float red, float green, float blue)
{
    // Only negatives are clamped; an alpha of 0 makes the display system skip drawing the object.
    m_Color.r = std::max(red, 0.0f);
    m_Color.g = std::max(green, 0.0f);
    m_Color.b = std::max(blue, 0.0f);
    m_Color.a = std::max(alpha, 0.0f);
}

void CDisplayObject2D::SetPosition(float x, float y)
{
    m_PositionX = x;
    m_PositionY = y;
    // The setters only mark the object dirty, so the transform and screen rectangle stay stale
    // until the next Update.
    m_Dirty = true;
}

void CDisplayObject2D::SetScale(float x, float y)
{
    m_ScaleX = x;
    m_ScaleY = y;
    m_Dirty = true;
}

void CDisplayObject2D::SetRotation(float degrees)
{
    m_Rotation = degrees;
    m_Dirty = true;
}

void CDisplayObject2D::Update(float dt)
{
    const Layout now = CurrentLayout();
    // Pixel positions depend on the screen, so a new display mode rebuilds them too.
    if (m_Dirty || !m_Built || !SameLayout(now, m_BuiltFor))
        RebuildTransform(now);

    if (m_pSprite) {
        m_pSprite->SetColor(m_Color);
        m_pSprite->SetTransform(m_Transform);
    }
    StepAnimation(dt);
}

void CDisplayObject2D::RebuildTransform(const Layout& layout)
{
    const int width = layout.viewport.width;
    const int height = layout.viewport.height;
    const CPoint2D perUnit = PixelsPerUnit(layout);
    const float scaleX = perUnit.x * m_ScaleX;
    const float scaleY = perUnit.y * m_ScaleY;

    CMatrix3 scale;
    scale(0, 0) = scaleX;
    scale(1, 1) = scaleY;
    const CMatrix3 rotation = CMatrix3::Rotation2D(m_Rotation * kRadiansPerDegree);
    CMatrix3 translation;
    // The viewport origin plus a whole-pixel offset, truncated toward zero: x 0.5 on a 1024-wide
    // viewport at x 0 gives 512.
    translation(0, 2) = static_cast<float>(layout.viewport.x + WholePixels(static_cast<float>(width) * m_PositionX));
    translation(1, 2) = static_cast<float>(layout.viewport.y + WholePixels(static_cast<float>(height) * m_PositionY));
    // T x R x S: a sprite point is scaled, then rotated, then moved.
    CMatrix3 moved;
    rotation.Multiply(moved, translation);
    scale.Multiply(m_Transform, moved);

    // The hit rectangle covers the frame as drawn, at its scale.
    m_ScreenRect.SetCentre({m_PositionX, m_PositionY});
    const float frameWidth = static_cast<float>(GetSpriteWidth()), frameHeight = static_cast<float>(GetSpriteHeight());
    // The rectangle ignores rotation. Example: 0.5*200*2.56/1024 = 0.25, so centred at 0.5 it
    // spans 0.25 to 0.75.
    m_ScreenRect.SetHalfSize({width > 0 ? 0.5f * frameWidth * std::fabs(scaleX) / static_cast<float>(width) : 0.0f,
                              height > 0 ? 0.5f * frameHeight * std::fabs(scaleY) / static_cast<float>(height) : 0.0f});

    // Recording the layout lets later updates skip the rebuild until something changes.
    m_BuiltFor = layout;
    m_Built = true;
    m_Dirty = false;
}

void CDisplayObject2D::StepAnimation(float dt)
{
    if (!(m_Flags & FlagAnimated) || !m_pAnimation)
        return;
    const SpriteAnimation& animation = *m_pAnimation;
    // The timer is tested before dt is added, and the test is strict. With 0.1 s per frame and a
    // dt of 0.25, the first update only accumulates, and each later one advances a single frame
    // while the surplus carries over.
    if (animation.secondsPerFrame < m_FrameTimer) {
        if (++m_CurrentFrame > animation.lastFrame)
            m_CurrentFrame = animation.firstFrame;
        m_FrameTimer -= animation.secondsPerFrame;
    }
    m_FrameTimer += dt;
}

} // namespace Vesk
