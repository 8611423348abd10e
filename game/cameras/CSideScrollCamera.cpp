#include "game/cameras/CSideScrollCamera.h"

#include "game/cameras/FightFraming.h"

#include "core/Log.h"
#include "game/entities/CCharacter.h"
#include "game/entities/CEntityFactory.h"
#include "render/CRenderer.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {

CAABB BoxOf(const CEntity& entity)
{
    CAABB box;
    entity.GetBoundingBox(box);
    return box;
}

// The box moved across the ground as its entity's middle moves onto the spot's vertical.
CAABB OverSpot(const CAABB& box, const CVector3D& middle, const CVector3D& spot)
{
    const CVector3D shift(spot.x - middle.x, 0.0f, spot.z - middle.z);
    return CAABB(box.min + shift, box.max + shift);
}

// A leaping boss moves over its mark at once as it starts to drop, keeping its heading: the
// column it drops through, as wide as its model as it faces, from the model's foot at the landing
// spot up to the top of its lower half now. Framed while the boss hangs, as long as the players
// stay readable, the view is there when the drop starts.
CAABB DropColumn(const CAABB& drawn, const CVector3D& middle, const CVector3D& spot)
{
    CAABB column = OverSpot(drawn, middle, spot);
    column.min.y = drawn.min.y + spot.y - middle.y;
    column.max.y = drawn.GetCenter().y;
    return column;
}

// The box the model fills turned any way about the middle of its body: no point of the drawn box
// lies farther from that middle than its farthest corner.
CAABB AnyTurn(const CAABB& drawn, const CVector3D& middle)
{
    const CVector3D far(std::max(std::fabs(drawn.min.x - middle.x), std::fabs(drawn.max.x - middle.x)),
                        std::max(std::fabs(drawn.min.y - middle.y), std::fabs(drawn.max.y - middle.y)),
                        std::max(std::fabs(drawn.min.z - middle.z), std::fabs(drawn.max.z - middle.z)));
    const float size = 2.0f * far.Length();
    return CAABB(middle, size, size, size);
}

} // namespace

CSideScrollCamera::CSideScrollCamera() : m_StateMachine(std::make_unique<StateMachine>(this))
{
    m_StateMachine->AddState("FollowEntitiesState", nullptr, &CSideScrollCamera::UpdateFollowEntities, nullptr,
                             nullptr);
    m_StateMachine->AddState("FollowWaypointsState", nullptr, &CSideScrollCamera::UpdateFollowWaypoints, nullptr,
                             nullptr);
    m_StateMachine->AddState("LockCameraState", nullptr, &CSideScrollCamera::UpdateLockFocus, nullptr, nullptr);
    m_Rate = kRate;
}

CSideScrollCamera::~CSideScrollCamera() = default;

std::vector<const CCharacter*> CSideScrollCamera::GetPlayers(bool livingOnly)
{
    std::vector<const CCharacter*> players;
    for (CEntity* entity : CEntityFactory::GetInstance().FindByName("player")) {
        const auto* player = dynamic_cast<const CCharacter*>(entity);
        if (player && (!livingOnly || (player->m_Health >= 1 && player->m_LifeState == LIFE_ALIVE)))
            players.push_back(player);
    }
    return players;
}

bool CSideScrollCamera::GetPlayerGroupCentre(CVector3D& centre) const { return GroupCentre(GetPlayers(true), centre); }

bool CSideScrollCamera::GroupCentre(const std::vector<const CCharacter*>& players, CVector3D& centre)
{
    for (size_t i = 0; i < players.size(); ++i)
        centre = i == 0 ? players[i]->GetPosition() : centre + (players[i]->GetPosition() - centre) * 0.5f;
    return !players.empty();
}

CVector3D CSideScrollCamera::FollowEyeFor(const CVector3D& lookAt) const
{
    return lookAt + m_Offset * (kFollowDistance / m_Zoom);
}

void CSideScrollCamera::UpdateFollowEntities(float dt)
{
    (void)dt;
    CVector3D centre;
    if (!GetPlayerGroupCentre(centre))
        return;
    m_TargetLookAt = CVector3D(centre.x, centre.y - kLookBelow, centre.z + kFollowLookAhead);
    m_TargetEye = FollowEyeFor(m_TargetLookAt);
}

void CSideScrollCamera::UpdateFollowWaypoints(float dt)
{
    UpdateFollowEntities(dt);
    const std::vector<CEntity*> waypoints = GetWaypoints();
    if (waypoints.empty())
        return;
    // A later segment that holds the x wins; segments that do not run towards +x hold none.
    for (size_t i = 1; i < waypoints.size(); ++i) {
        const CVector3D& a = waypoints[i - 1]->GetPosition();
        const CVector3D& b = waypoints[i]->GetPosition();
        if (a.x < m_TargetLookAt.x && m_TargetLookAt.x < b.x) {
            const float t = (m_TargetLookAt.x - a.x) / (b.x - a.x);
            m_TargetLookAt = a + (b - a) * t;
        }
    }
    m_TargetEye = FollowEyeFor(m_TargetLookAt);
}

void CSideScrollCamera::UpdateLockFocus(float dt)
{
    const CEntity* focus = m_LockFocus.Get();
    // A fallen player still lies in the fight (the revive plate shows over him), so the view
    // keeps framing him with the focus until he stands again.
    std::vector<const CCharacter*> players = GetPlayers(true);
    if (players.empty())
        players = GetPlayers(false);
    if (!focus || players.empty())
        return;
    // What is drawn, not only the bodies: a boss's model reaches far above its body. The models
    // are framed at any heading, as characters turn at once. Three tiers: what must show, what
    // shows while the players stay readable, and room for the focus's model turned any way, where
    // it is and over its drop spot, as the physics may tip its body at once.
    std::vector<std::vector<CAABB>> tiers(3);
    std::vector<CAABB> bodies;
    for (const CCharacter* player : players) {
        bodies.push_back(BoxOf(*player));
        CAABB shown = bodies.back(), drawn;
        if (player->GetDrawnBounds(drawn, true))
            shown.Merge(drawn);
        tiers[0].push_back(shown);
    }
    tiers[0].push_back(BoxOf(*focus));
    CAABB drawn;
    if (focus->GetDrawnBounds(drawn, true)) {
        tiers[1].push_back(drawn);
        CAABB lower = drawn;
        lower.max.y = drawn.GetCenter().y;
        tiers[0].push_back(lower);
        const CAABB turned = AnyTurn(drawn, focus->GetPosition());
        tiers[2].push_back(turned);
        CVector3D spot;
        CAABB facing;
        if (focus->GetDropSpot(spot) && focus->GetDrawnBounds(facing, false)) {
            tiers[1].push_back(DropColumn(facing, focus->GetPosition(), spot));
            tiers[2].push_back(OverSpot(turned, focus->GetPosition(), spot));
        }
    }
    FramingLens lens;
    lens.forward = (-m_Offset).GetNormalized();
    lens.right = lens.forward.Cross(m_Up).GetNormalized();
    lens.up = lens.right.Cross(lens.forward);
    lens.tanHalfHeight = std::tan(0.5f * m_FieldOfView);
    lens.aspect = float(m_ViewportWidth) / float(m_ViewportHeight);
    lens.share = kFrameShare;
    FramingLimits limits;
    limits.nearest = m_Offset.Length() * (kFollowDistance / m_Zoom);
    limits.farthest = limits.nearest * kMaxFrameBack;
    limits.playerShare = kReadableShare;
    const FramedView view = FrameFight(lens, tiers, bodies, limits);
    // The targets close on the framed view at a bounded speed, so that neither the lock itself
    // nor a body that turns or is put elsewhere at once jolts the picture: the eye across the view,
    // the eye along it and the eye's distance from the look-at point each by at most the reach a
    // frame. Only where the eye stands shapes the picture, so the look-at point's depth along the
    // view follows the framed one as the distance allows, without holding the eye back.
    const CVector3D& forward = lens.forward;
    const float distance = (m_TargetLookAt - m_TargetEye).Length();
    const float reach = kFrameSpeed * std::clamp(dt, 0.0f, kMaxStep) * std::max(distance, limits.nearest);
    CVector3D across = view.lookAt - m_TargetLookAt;
    across -= forward * across.Dot(forward);
    if (across.Length() > reach)
        across *= reach / across.Length();
    const float eyeDepth = m_TargetLookAt.Dot(forward) - distance;
    const float depth = eyeDepth + std::clamp(view.lookAt.Dot(forward) - view.distance - eyeDepth, -reach, reach);
    const float newDistance = std::clamp(view.lookAt.Dot(forward) - depth, distance - reach, distance + reach);
    m_TargetLookAt += across + forward * (depth + newDistance - m_TargetLookAt.Dot(forward));
    m_TargetEye = m_TargetLookAt - forward * newDistance;
}

void CSideScrollCamera::Reset()
{
    m_LockFocus.Reset();
    CVector3D centre;
    if (!GetPlayerGroupCentre(centre))
        return;
    m_Eye = centre + m_Offset * m_Zoom;
    m_LookAt = CVector3D(centre.x, centre.y - kLookBelow, centre.z + kResetLookAhead);
    m_TargetLookAt = CVector3D(centre.x, centre.y - kLookBelow, centre.z);
    m_TargetEye = FollowEyeFor(m_TargetLookAt);
    m_StateMachine->ChangeState("FollowEntitiesState");
    UpdateAnglesFromLookAt();
}

void CSideScrollCamera::Update(float dt)
{
    m_StateMachine->Update(dt);
    UpdateAnglesFromLookAt();
    if (Vesk::CLight* light = Vesk::CRenderer::GetInstance().GetLight(0)) {
        light->m_Position[0] = m_TargetLookAt.x;
        light->m_Position[1] = m_TargetLookAt.y + kLightAbove;
        light->m_Position[2] = m_TargetLookAt.z + kLightBehind;
    }
    CGameCamera::Update(dt);
}

void CSideScrollCamera::ChangeState(const std::string& name) { m_StateMachine->ChangeState(name); }

void CSideScrollCamera::SetLockFocus(CEntity* focus) { m_LockFocus = EntityHandle(focus); }

std::string CSideScrollCamera::GetStateName() const
{
    const StateMachine::State* state = m_StateMachine->GetCurrentState(0);
    return state ? state->GetName() : std::string();
}

void CSideScrollCamera::SetTarget(CEntity* entity)
{
    m_Target = EntityHandle(entity);
    if (!entity)
        return;
    const CVector3D view = m_LookAt - m_Eye;
    m_LookAt = entity->GetPosition();
    m_Eye = m_LookAt - view;
    m_TargetLookAt = entity->GetPosition();
    m_TargetEye = m_TargetLookAt - view;
    UpdateAnglesFromLookAt();
}

void CSideScrollCamera::SetWaypoints(const std::vector<CEntity*>& waypoints)
{
    m_Waypoints.clear();
    for (CEntity* waypoint : waypoints)
        m_Waypoints.emplace_back(waypoint);
}

std::vector<CEntity*> CSideScrollCamera::GetWaypoints() const
{
    std::vector<CEntity*> living;
    for (const EntityHandle& handle : m_Waypoints)
        if (CEntity* waypoint = handle.Get())
            living.push_back(waypoint);
    return living;
}

void CSideScrollCamera::SetZoom(float zoom)
{
    if (!(zoom > 0.0f) || !std::isfinite(zoom)) {
        Vesk::LogLine("CSideScrollCamera: ignored the zoom " + std::to_string(zoom));
        return;
    }
    m_Zoom = zoom;
}

} // namespace Game
