#include "game/cameras/CMenuCamera.h"

#include "core/Log.h"
#include "input/CInputManager.h"
#include "platform/win/VirtualKeys.h"
#include "render/CCameraManager.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {

// Distances and points between two points are worked out in double: far-apart points would
// overflow a float's square (and give infinities, then NaN).
double Distance(const CVector3D& a, const CVector3D& b)
{
    const double x = static_cast<double>(b.x) - a.x, y = static_cast<double>(b.y) - a.y,
                 z = static_cast<double>(b.z) - a.z;
    return std::sqrt(x * x + y * y + z * z);
}

// The point the fraction (0 to 1) of the way from a to b; it lies between them, so it is finite.
CVector3D Between(const CVector3D& a, const CVector3D& b, double fraction)
{
    return CVector3D(static_cast<float>(a.x + (static_cast<double>(b.x) - a.x) * fraction),
                     static_cast<float>(a.y + (static_cast<double>(b.y) - a.y) * fraction),
                     static_cast<float>(a.z + (static_cast<double>(b.z) - a.z) * fraction));
}

bool SamePoint(const CVector3D& a, const CVector3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

} // namespace

CMenuCamera::CMenuCamera()
    : m_pListener(
          std::make_unique<MouseDragListener>([this](const Vesk::MouseEvent& event, const MouseDragState& drag) {
              // Shift and the left button pan the camera across its view.
              const bool shift = Vesk::CInputManager::GetInstance().IsKeyDown(win::VK_SHIFT);
              if (shift && drag.leftHeld && !drag.rightHeld)
                  PanAcrossView(*this, event.dx, event.dy, kDragSensitivity);
          }))
{
}

CMenuCamera::~CMenuCamera() = default;

void CMenuCamera::LoadWaypoints(const std::string& path)
{
    if (m_WaypointsLoaded)
        return;
    LoadCameraWaypoints(path, m_Waypoints);
    m_WaypointsLoaded = true;
}

void CMenuCamera::SetFlightEndActions(LevelFlightEnd levelEnd, TitleFlightEnd titleEnd)
{
    m_LevelEnd = levelEnd;
    m_TitleEnd = titleEnd;
}

void CMenuCamera::StartPath(int n)
{
    m_PathIndex = n;
    if (n < 0 || static_cast<size_t>(n) >= m_Waypoints.paths.size() || m_Waypoints.paths[n].size() < 2) {
        // The camera stays where it is, and the flight's end comes at once: the menu still shows
        // and the level still starts.
        Vesk::LogLine("CMenuCamera: path " + std::to_string(n) + " has fewer than two points; it is not flown");
        FinishPath();
        return;
    }
    m_Moving = true;
    m_Segment = 1;
    const std::vector<CVector3D>& points = m_Waypoints.paths[n];
    double length = 0.0;
    for (size_t i = 1; i < points.size(); ++i)
        length += Distance(points[i - 1], points[i]);
    m_ChaseSpeed = std::max(static_cast<double>(kChaseSpeed), length / kMaxFlightTime);
    m_Chase = points[0];
    Vesk::CCameraManager::GetInstance().SetCurrentCamera(GetName(), true);
    m_Eye = m_Chase;
}

void CMenuCamera::Reset()
{
    m_pListener->ReleaseButtons();
    CCamera::Reset();
}

void CMenuCamera::Update(float dt)
{
    if (m_FirstUpdate) {
        Reset();
        m_FirstUpdate = false;
    }
    // A frame time that is not a number counts as no time.
    dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, kMaxUpdateStep) : 0.0f;
    if (m_Moving)
        FollowPath(dt);
    WrapCursorAtEdges(m_pListener->GetState());
    UpdateAnglesFromLookAt();
    CCamera::Update(dt);
}

void CMenuCamera::FollowPath(float dt)
{
    const std::vector<CVector3D>& points = m_Waypoints.paths[m_PathIndex];
    const size_t count = points.size();
    if (m_Segment >= count) {
        FinishPath();
        return;
    }
    dt = std::min(dt, kMaxFlightStep);
    UpdateFlightLookAt(points);
    // Far from the origin a float's steps are wide: a step too small to move the eye or the chase
    // point at all lands it where it heads, so that every flight arrives.
    const CVector3D eye = Between(m_Eye, m_Chase, static_cast<double>(dt * kEyeRate));
    m_Eye = dt > 0.0f && SamePoint(eye, m_Eye) ? m_Chase : eye;

    // The chase point lands on the point it heads for once the rest of the way is no longer than
    // a step, so repeated points and a step landing exactly on a point pass as well.
    const double remaining = Distance(m_Chase, points[m_Segment]);
    const double step = static_cast<double>(dt) * m_ChaseSpeed;
    bool lands = remaining <= step;
    if (!lands) {
        const CVector3D chase = Between(m_Chase, points[m_Segment], step / remaining);
        lands = SamePoint(chase, m_Chase);
        m_Chase = chase;
    }
    if (lands) {
        m_Chase = points[m_Segment];
        ++m_Segment;
        if (m_Segment >= count && Distance(m_Eye, points[count - 1]) > 0.1)
            m_Segment = count - 1;
    }
    if (m_Segment == count - 1 && Distance(m_Eye, points[count - 1]) < kArrival)
        m_Segment = count;
}

void CMenuCamera::UpdateFlightLookAt(const std::vector<CVector3D>& points)
{
    const std::vector<CVector3D>& lookAts = m_Waypoints.lookAts;
    if (m_PathIndex == 0 && !lookAts.empty()) {
        m_LookAt = lookAts[0];
    } else if (m_PathIndex == 1 && lookAts.size() > 1) {
        const CVector3D& from = points[m_Segment - 1];
        const double length = Distance(from, points[m_Segment]);
        const double t = length > 1e-4 ? std::min(Distance(from, m_Eye) / length, 1.0) : 1.0;
        m_LookAt = Between(lookAts[1], lookAts[0], t);
    }
}

void CMenuCamera::FinishPath()
{
    m_Moving = false;
    m_Segment = 1;
    if (m_PathIndex == 0) {
        if (m_LevelEnd)
            m_LevelEnd(m_Level);
    } else if (m_PathIndex == 1) {
        if (!m_Waypoints.lookAts.empty())
            m_LookAt = m_Waypoints.lookAts[0];
        if (m_TitleEnd)
            m_TitleEnd();
    }
}

} // namespace Game
