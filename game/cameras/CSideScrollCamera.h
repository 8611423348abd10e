// CSideScrollCamera: the game camera of play, registered as "sidescrolling". A hierarchical state
// machine decides its targets: "FollowEntitiesState" follows the centre of the living players,
// "FollowWaypointsState" follows them and bends the target onto a path of waypoint entities, and
// "LockCameraState" leaves the targets where they are, or, with a lock focus (a boss), frames what
// the living players and the focus draw (FightFraming.h), aimed at it and drawn back no farther
// than keeps the players readable. It owns its state machine; the followed entity, the focus and the waypoints are held
// by checked handles, so entities may go at any time.
#pragma once

#include "core/CHierachicalFSM.h"
#include "game/base/ISideScrollCamera.h"
#include "game/cameras/CGameCamera.h"
#include "game/entities/EntityHandle.h"

#include <memory>
#include <string>
#include <vector>

namespace Game {

class CCharacter;
class CEntity;

class CSideScrollCamera : public CGameCamera, public ISideScrollCamera {
public:
    static constexpr float kRate = 15.0f;
    // How far the follow target lies from the group centre (and where Reset first looks).
    static constexpr float kLookBelow = 5.0f;
    static constexpr float kFollowLookAhead = 28.0f;
    static constexpr float kResetLookAhead = 8.0f;
    // The offset's scale for the target eye, divided by the zoom.
    static constexpr float kFollowDistance = 1.85f;
    // The first scene light stands this far from the target look-at point.
    static constexpr float kLightAbove = 65.0f;
    static constexpr float kLightBehind = -160.0f;
    // A framed fight keeps the corners of what it shows within this share of the view's half
    // extents, with the eye between its follow distance and kMaxFrameBack times that distance.
    // It shows the players, their bodies and models, and the focus's body and the lower half of its
    // model at any distance; the rest of the focus's model, and then room for that model turned any
    // way, while the players' bodies stay at least kReadableShare of the picture's height (16 px of
    // 360 read well; this keeps a margin).
    static constexpr float kFrameShare = 0.75f;
    static constexpr float kMaxFrameBack = 4.0f;
    static constexpr float kReadableShare = 18.0f / 360.0f;
    // The locked view's target eye moves across the view and along it, and its distance from the
    // target look-at point changes, each by at most this share of that distance per second.
    static constexpr float kFrameSpeed = 1.2f;

    CSideScrollCamera();
    ~CSideScrollCamera() override;

    // Places the camera behind the living players and follows them again; nothing happens while
    // no player lives.
    void Reset() override;
    // The state machine, the angles, the first scene light, then the game camera's glide.
    void Update(float dt) override;
    // Switches to the named state on the next Update; unknown names change nothing.
    void ChangeState(const std::string& name) override;
    void SetLockFocus(CEntity* focus) override;
    CEntity* GetLockFocus() const { return m_LockFocus.Get(); }
    // Keeps the view's direction and distance and moves it onto the entity; null only forgets
    // the followed entity.
    void SetTarget(CEntity* entity);
    CEntity* GetTarget() const { return m_Target.Get(); }

    // The centre of the living "player" characters (each further one pulls the centre halfway to
    // itself); false when none lives.
    bool GetPlayerGroupCentre(CVector3D& centre) const;
    // The state callbacks.
    void UpdateFollowEntities(float dt);
    void UpdateFollowWaypoints(float dt);
    void UpdateLockFocus(float dt);

    // The camera path, in order; the positions should increase in x.
    void SetWaypoints(const std::vector<CEntity*>& waypoints);
    // The waypoints that still live, in order.
    std::vector<CEntity*> GetWaypoints() const;

    float GetZoom() const { return m_Zoom; }
    // Zoom scales the distance of the eye; values that are not positive and finite are ignored.
    void SetZoom(float zoom);
    // The name of the active state; empty while a change is pending.
    std::string GetStateName() const;

private:
    using StateMachine = Vesk::CHierachicalFSM<CSideScrollCamera>;

    // The "player" characters (only the living ones, or all), in the factory's order.
    static std::vector<const CCharacter*> GetPlayers(bool livingOnly);
    // Halves the centre towards each player in turn; false when there is none.
    static bool GroupCentre(const std::vector<const CCharacter*>& players, CVector3D& centre);
    CVector3D FollowEyeFor(const CVector3D& lookAt) const;

    EntityHandle m_Target;
    EntityHandle m_LockFocus;
    // The eye relative to the look-at point, before zoom.
    CVector3D m_Offset{0.0f, 30.0f, -60.0f};
    std::unique_ptr<StateMachine> m_StateMachine;
    std::vector<EntityHandle> m_Waypoints;
    float m_Zoom = 1.0f;
};

} // namespace Game
