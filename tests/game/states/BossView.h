// What the picture shows of a boss fight, frame by frame: whether the boss's drawn body (its whole
// body on the ground, at least its lower half in the air) and the player's box lie inside the
// picture, how tall the player's box is drawn, and how far the view moved since the last frame.
// A tally of the frames that break each rule is kept for the report.
#pragma once

#include "game/entities/CCharacter.h"
#include "physics/CRigidBody.h"
#include "render/CCamera.h"
#include "render/CCameraManager.h"
#include "render/CRenderer.h"
#include "render/ScreenProjection.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace playtest {

// The share of the picture's height below which the player's box is too small to read (16 px
// of 360).
constexpr float kReadablePlayerShare = 16.0f / 360.0f;
// The most the view may move in one frame: the previous look-at point may cross this share of
// the picture's height, and the eye's distance may change by this share of itself.
constexpr float kMostViewStep = 0.05f;

// The picture rectangle (pixels) of the box's eight corners; false when a corner lies level with
// or behind the eye.
inline bool PictureRect(const CAABB& box, float& left, float& top, float& right, float& bottom)
{
    left = top = 1e30f;
    right = bottom = -1e30f;
    for (int corner = 0; corner < 8; ++corner) {
        const float world[3] = {corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                corner & 4 ? box.max.z : box.min.z};
        float screen[2];
        if (!Vesk::WorldToScreen(screen, world))
            return false;
        left = std::min(left, screen[0]);
        right = std::max(right, screen[0]);
        top = std::min(top, screen[1]);
        bottom = std::max(bottom, screen[1]);
    }
    return true;
}

// Whether the box lies wholly inside the picture.
inline bool InPicture(const CAABB& box)
{
    float left, top, right, bottom;
    const Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
    return PictureRect(box, left, top, right, bottom) && left >= 0.0f && top >= 0.0f &&
           right <= float(renderer.GetScreenWidth()) && bottom <= float(renderer.GetScreenHeight());
}

// The box's drawn height as a share of the picture's height (0 when a corner is behind the eye).
inline float PictureShare(const CAABB& box)
{
    float left, top, right, bottom;
    if (!PictureRect(box, left, top, right, bottom))
        return 0.0f;
    return (bottom - top) / float(Vesk::CRenderer::GetInstance().GetScreenHeight());
}

class BossViewWatch {
public:
    // The boss's body box bottom while it stands, taken as it wakes.
    explicit BossViewWatch(const Game::CEntity& boss)
    {
        CAABB box;
        boss.GetBoundingBox(box);
        m_Ground = box.min.y;
    }

    // Whether the boss's body stands more than a little above where it stood at the start.
    bool Airborne(const Game::CEntity& boss) const
    {
        CAABB box;
        boss.GetBoundingBox(box);
        return box.min.y > m_Ground + 2.0f;
    }

    // Watches one frame after the camera has run; false when the frame broke a rule. The frames
    // before the boss's whole body first shows are the lock's blend from the view that followed
    // the player: they are counted, and must move the view smoothly too.
    bool Watch(const Game::CEntity& boss, const Game::CEntity& player)
    {
        CAABB drawn;
        if (m_Frames == 0 && (!boss.GetDrawnBounds(drawn) || !InPicture(drawn))) {
            ++m_BlendFrames;
            const float step = ViewStep();
            m_LargestStep = std::max(m_LargestStep, step);
            m_Jumps += step > kMostViewStep;
            return step <= kMostViewStep;
        }
        ++m_Frames;
        if (const Vesk::CRigidBody* body = boss.GetBody()) {
            // The cosine of the angle between the model's up axis and the world's.
            const float upright = std::clamp(body->GetWorldMatrix().m[5], -1.0f, 1.0f);
            m_MostTilt = std::max(m_MostTilt, std::acos(upright) * 57.29578f);
        }
        const bool air = Airborne(boss);
        m_AirFrames += air;
        bool bossIn = boss.GetDrawnBounds(drawn);
        if (bossIn) {
            CAABB lower = drawn;
            lower.max.y = 0.5f * (drawn.min.y + drawn.max.y);
            bossIn = InPicture(air ? lower : drawn);
            m_WholeOut += !InPicture(drawn);
        }
        CAABB body;
        player.GetBoundingBox(body);
        const float share = PictureShare(body);
        m_SmallestPlayer = std::min(m_SmallestPlayer, share);
        m_LargestPlayer = std::max(m_LargestPlayer, share);
        const bool playerIn = InPicture(body) && share >= kReadablePlayerShare;
        const float step = ViewStep();
        m_LargestStep = std::max(m_LargestStep, step);
        const bool smooth = step <= kMostViewStep;
        m_BossOut += !bossIn;
        (air ? m_AirBossOut : m_GroundBossOut) += !bossIn;
        m_PlayerOut += !playerIn;
        m_Jumps += !smooth;
        const bool kept = bossIn && playerIn && smooth;
        if (!kept && m_FirstBroken < 0)
            m_FirstBroken = m_Frames - 1;
        return kept;
    }

    int BrokenFrames() const { return m_BossOut + m_PlayerOut + m_Jumps; }
    int BlendFrames() const { return m_BlendFrames; }
    // The most the boss's body leant away from upright, in degrees.
    float MostTilt() const { return m_MostTilt; }

    std::string Report() const
    {
        std::ostringstream out;
        out << m_BlendFrames << " frames of the lock's blend, then " << m_Frames << " frames (" << m_AirFrames
            << " in the air): the boss out of the picture on " << m_GroundBossOut << " frames on the ground and "
            << m_AirBossOut << " in the air (lower half), "
            << "its whole body cut on " << m_WholeOut << "; the player out or too small on " << m_PlayerOut
            << " (its box " << int(std::lround(m_SmallestPlayer * 360.0f)) << " to "
            << int(std::lround(m_LargestPlayer * 360.0f)) << " px of 360); the view jumped on " << m_Jumps
            << " (largest step " << m_LargestStep << " of the picture), first broken frame " << m_FirstBroken
            << "; the boss leant up to " << m_MostTilt << " degrees";
        return out.str();
    }

private:
    // How far the view moved since the last frame: the larger of the previous look-at point's
    // move across the picture (a share of its height) and the eye distance's relative change.
    float ViewStep()
    {
        const Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera();
        if (!camera)
            return 0.0f;
        const CVector3D lookAt = camera->GetLookAt();
        const float distance = (camera->GetLookAt() - camera->GetEye()).Length();
        float step = 0.0f;
        if (m_HasLast) {
            const float world[3] = {m_LastLookAt.x, m_LastLookAt.y, m_LastLookAt.z};
            float screen[2];
            const Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
            if (Vesk::WorldToScreen(screen, world)) {
                const float dx = screen[0] - 0.5f * float(renderer.GetScreenWidth());
                const float dy = screen[1] - 0.5f * float(renderer.GetScreenHeight());
                step = std::sqrt(dx * dx + dy * dy) / float(renderer.GetScreenHeight());
            } else {
                step = 1.0f;
            }
            step = std::max(step, std::fabs(distance - m_LastDistance) / m_LastDistance);
        }
        m_LastLookAt = lookAt;
        m_LastDistance = distance;
        m_HasLast = true;
        return step;
    }

    float m_Ground = 0.0f;
    int m_BlendFrames = 0, m_Frames = 0, m_AirFrames = 0;
    int m_BossOut = 0, m_GroundBossOut = 0, m_AirBossOut = 0, m_WholeOut = 0, m_PlayerOut = 0, m_Jumps = 0;
    int m_FirstBroken = -1;
    float m_SmallestPlayer = 1e30f, m_LargestPlayer = 0.0f, m_LargestStep = 0.0f, m_MostTilt = 0.0f;
    CVector3D m_LastLookAt;
    float m_LastDistance = 1.0f;
    bool m_HasLast = false;
};

} // namespace playtest
