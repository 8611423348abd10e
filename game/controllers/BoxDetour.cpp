#include "game/controllers/BoxDetour.h"

#include "physics/CCompoundBody.h"
#include "physics/CPhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace Game {

namespace {

constexpr float kPi = 3.14159265358979f;
// A corner at less than this angle ahead (seen from the box's centre) counts as reached.
constexpr float kCornerAngle = 0.02f;
// How much of the walker's sides the look ahead leaves out, so that a body it only brushes
// sideways is not taken for what holds it.
constexpr float kSideSlack = 0.25f;
// The inside of a box, for a line that runs along its edge.
constexpr float kEdgeSlack = 1e-3f;
// A full round of the box and one corner more: the goal lies inside the box.
constexpr int kMaxCorners = 5;
// The walk aims this far beyond each corner, across both sides, so that it leaves the box's
// edge behind as it rounds the corner.
constexpr float kCornerOvershoot = 1.0f;

bool OverlapsAcross(const CAABB& a, const CAABB& b)
{
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.z <= b.max.z && b.min.z <= a.max.z;
}

CAABB GrownAcross(CAABB box, float by)
{
    box.min.x -= by;
    box.min.z -= by;
    box.max.x += by;
    box.max.z += by;
    return box;
}

// The width of the way between two boxes across the ground (0 where they overlap).
float GapAcross(const CAABB& a, const CAABB& b)
{
    const float x = std::max({0.0f, a.min.x - b.max.x, b.min.x - a.max.x});
    const float z = std::max({0.0f, a.min.z - b.max.z, b.min.z - a.max.z});
    return std::max(x, z);
}

bool Oversize(const CAABB& box)
{
    return box.max.x - box.min.x > BoxDetour::kMaxBoxSide || box.max.z - box.min.z > BoxDetour::kMaxBoxSide;
}

float HalfAcross(const CAABB& box) { return 0.5f * std::max(box.max.x - box.min.x, box.max.z - box.min.z); }

// Every fixed box at the walker's height (above the ground it walks on, below its head) within
// `range` of it across the ground.
std::vector<CAABB> FixedBoxesNear(const CAABB& walker, float range)
{
    std::vector<CAABB> boxes;
    const CAABB near = GrownAcross(walker, range);
    const auto take = [&](const CAABB& box) {
        if (box.max.y > walker.min.y + BoxDetour::kStepHeight && box.min.y < walker.max.y && OverlapsAcross(box, near))
            boxes.push_back(box);
    };
    for (const Vesk::CRigidBody* body : Vesk::CPhysicsSystem::GetInstance().GetBodies()) {
        if (body->GetMass() != 0.0f || body->GetBodyType() == Vesk::BODY_NO_CONTACT_RESPONSE)
            continue;
        if (const auto* compound = dynamic_cast<const Vesk::CCompoundBody*>(body)) {
            const CVector3D at = compound->GetPosition();
            for (size_t i = 0; i < compound->GetChildCount(); ++i) {
                const CAABB child = compound->GetChildBox(i);
                take(CAABB(child.min + at, child.max + at));
            }
        } else {
            take(body->GetAABB());
        }
    }
    return boxes;
}

float Wrapped(float angle)
{
    while (angle < 0.0f)
        angle += 2.0f * kPi;
    while (angle >= 2.0f * kPi)
        angle -= 2.0f * kPi;
    return angle;
}

float Across(const CVector3D& a, const CVector3D& b) { return std::hypot(a.x - b.x, a.z - b.z); }

} // namespace

bool BoxDetour::FindObstacle(const CAABB& walker, float width, const CVector3D& way, float reach, CAABB& obstacle)
{
    const std::vector<CAABB> boxes = FixedBoxesNear(walker, 2.0f * kMaxBoxSide);
    CAABB probe = GrownAcross(walker, -kSideSlack);
    probe.min += way * reach;
    probe.max += way * reach;
    std::vector<bool> taken(boxes.size(), false);
    bool found = false;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (!OverlapsAcross(boxes[i], probe))
            continue;
        if (Oversize(boxes[i]))
            return false;
        if (found)
            obstacle.Merge(boxes[i]);
        else
            obstacle = boxes[i];
        taken[i] = found = true;
    }
    if (!found)
        return false;
    // Boxes the walker cannot pass between are one obstacle: each box nearer than the walker is
    // wide to a box already taken (not to the bounds of all taken, which hold open ground too).
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (taken[i])
                continue;
            for (size_t j = 0; j < boxes.size(); ++j)
                if (taken[j] && GapAcross(boxes[i], boxes[j]) < width + 2.0f * kClearance) {
                    obstacle.Merge(boxes[i]);
                    taken[i] = grew = true;
                    break;
                }
        }
        if (Oversize(obstacle))
            return false;
    }
    return true;
}

bool BoxDetour::IsWayClear(const CAABB& walker, const CVector3D& to)
{
    const CVector3D from = walker.GetCenter();
    const CVector3D half = (walker.max - walker.min) * 0.5f - CVector3D(kSideSlack, 0.0f, kSideSlack);
    for (CAABB box : FixedBoxesNear(walker, Across(from, to))) {
        box.min.x -= half.x;
        box.min.z -= half.z;
        box.max.x += half.x;
        box.max.z += half.z;
        if (Crosses(box, from, to))
            return false;
    }
    return true;
}

bool BoxDetour::Begin(const CAABB& walker, float width, const CVector3D& way, const CVector3D& goal)
{
    CAABB obstacle;
    if (!FindObstacle(walker, width, way, kReach, obstacle)) {
        End();
        return false;
    }
    BeginAround(obstacle, walker, goal);
    return true;
}

void BoxDetour::BeginAround(const CAABB& obstacle, const CAABB& walker, const CVector3D& goal)
{
    m_Box = GrownAcross(obstacle, HalfAcross(walker) + kClearance);
    const CVector3D at = walker.GetCenter();
    // Standing within the obstacle's bounds (in a gap between the bodies it is made of, too
    // narrow to pass), the walker first backs out the way it came, away from the goal, to the
    // edge of the box it walks round.
    m_Leaving = Inside(GrownAcross(obstacle, HalfAcross(walker) - kSideSlack), at);
    m_Exit = m_Leaving ? ExitAway(at, goal) : at;
    m_Turn = WayLength(m_Exit, Aim(goal), -1) < WayLength(m_Exit, Aim(goal), 1) ? -1 : 1;
    m_CornersPassed = 0;
    m_LastCorner = NextCorner(m_Exit, m_Turn);
}

CVector3D BoxDetour::Aim(const CVector3D& goal) const
{
    if (!Inside(m_Box, goal))
        return goal;
    const float sides[] = {goal.x - m_Box.min.x, m_Box.max.x - goal.x, goal.z - m_Box.min.z, m_Box.max.z - goal.z};
    CVector3D aim = goal;
    switch (std::min_element(std::begin(sides), std::end(sides)) - std::begin(sides)) {
    case 0: aim.x = m_Box.min.x - kCornerOvershoot; break;
    case 1: aim.x = m_Box.max.x + kCornerOvershoot; break;
    case 2: aim.z = m_Box.min.z - kCornerOvershoot; break;
    default: aim.z = m_Box.max.z + kCornerOvershoot; break;
    }
    return aim;
}

bool BoxDetour::Inside(const CAABB& box, const CVector3D& at)
{
    return at.x > box.min.x && at.x < box.max.x && at.z > box.min.z && at.z < box.max.z;
}

CVector3D BoxDetour::ExitAway(const CVector3D& at, const CVector3D& goal) const
{
    CVector3D back(at.x - goal.x, 0.0f, at.z - goal.z);
    if (!(back.Length() > 0.0f))
        back = CVector3D(1.0f, 0.0f, 0.0f);
    back.Normalize();
    float reach = 3.0f * kMaxBoxSide;
    if (back.x != 0.0f)
        reach = std::min(reach, ((back.x > 0.0f ? m_Box.max.x : m_Box.min.x) - at.x) / back.x);
    if (back.z != 0.0f)
        reach = std::min(reach, ((back.z > 0.0f ? m_Box.max.z : m_Box.min.z) - at.z) / back.z);
    return at + back * (reach + kCornerOvershoot);
}

bool BoxDetour::Next(const CVector3D& at, const CVector3D& goal, CVector3D& toward)
{
    if (!IsActive())
        return false;
    if (m_Leaving) {
        if (Inside(m_Box, at) && Across(at, m_Exit) > kCornerReached) {
            toward = CVector3D(m_Exit.x, at.y, m_Exit.z);
            return true;
        }
        m_Leaving = false;
    }
    // A goal within the box (in a gap between the bodies walked round) is walked round to the
    // side of the box nearest it, and from there the walker heads straight for it.
    const bool within = Inside(m_Box, goal);
    const CVector3D aim = Aim(goal);
    if (!Crosses(m_Box, at, aim)) {
        if (!within || Across(at, aim) <= kCornerReached) {
            End();
            return false;
        }
        toward = CVector3D(aim.x, at.y, aim.z);
        return true;
    }
    const CVector3D corner = NextCorner(at, m_Turn);
    if (Across(corner, m_LastCorner) > 0.0f) {
        m_LastCorner = corner;
        if (++m_CornersPassed > kMaxCorners) {
            End();
            return false;
        }
    }
    toward = CVector3D(corner.x, at.y, corner.z);
    return true;
}

bool BoxDetour::Crosses(const CAABB& box, const CVector3D& from, const CVector3D& to)
{
    // The line clipped to the box's inside (Liang-Barsky across the ground).
    float enter = 0.0f, leave = 1.0f;
    const auto clip = [&](float p, float q) {
        if (p == 0.0f)
            return q > 0.0f;
        const float r = q / p;
        if (p < 0.0f)
            enter = std::max(enter, r);
        else
            leave = std::min(leave, r);
        return enter < leave;
    };
    const float dx = to.x - from.x, dz = to.z - from.z;
    return clip(-dx, from.x - (box.min.x + kEdgeSlack)) && clip(dx, (box.max.x - kEdgeSlack) - from.x) &&
           clip(-dz, from.z - (box.min.z + kEdgeSlack)) && clip(dz, (box.max.z - kEdgeSlack) - from.z);
}

CVector3D BoxDetour::NextCorner(const CVector3D& at, int turn) const
{
    // In order of their angle about the centre.
    const CAABB round = GrownAcross(m_Box, kCornerOvershoot);
    const CVector3D corners[] = {CVector3D(round.min.x, at.y, round.min.z), CVector3D(round.max.x, at.y, round.min.z),
                                 CVector3D(round.max.x, at.y, round.max.z), CVector3D(round.min.x, at.y, round.max.z)};
    const CVector3D centre = m_Box.GetCenter();
    const float angle = std::atan2(at.z - centre.z, at.x - centre.x);
    const CVector3D* next = &corners[0];
    float nearest = 3.0f * kPi;
    for (const CVector3D& corner : corners) {
        const float ahead = Wrapped(float(turn) * (std::atan2(corner.z - centre.z, corner.x - centre.x) - angle));
        if (ahead > kCornerAngle && ahead < nearest && Across(corner, at) > kCornerReached) {
            nearest = ahead;
            next = &corner;
        }
    }
    return *next;
}

float BoxDetour::WayLength(CVector3D at, const CVector3D& goal, int turn) const
{
    float length = 0.0f;
    for (int corner = 0; corner < 4 && Crosses(m_Box, at, goal); ++corner) {
        const CVector3D next = NextCorner(at, turn);
        length += Across(at, next);
        at = next;
    }
    return length + Across(at, goal);
}

} // namespace Game
