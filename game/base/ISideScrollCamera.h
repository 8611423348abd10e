// ISideScrollCamera: what game triggers need of the side-scrolling camera, which runs its
// behaviour as a state machine: switching it to a named state ("LockCameraState" holds the view
// on the fight), and the entity a lock keeps in the picture with the players. The side-scrolling
// camera implements it.
#pragma once

#include <string>

namespace Game {

class CEntity;

class ISideScrollCamera {
public:
    virtual ~ISideScrollCamera() = default;
    // Switches to the named state when the camera has one.
    virtual void ChangeState(const std::string& name) = 0;
    // While locked, the view frames the living players and this entity (held by a checked
    // handle); null leaves a lock's view where it is.
    virtual void SetLockFocus(CEntity* focus) = 0;

    // When the camera manager's current camera is a side-scrolling camera, switches it to
    // "LockCameraState" with the focus; any other camera is left alone.
    static void LockCurrentCamera(CEntity* focus = nullptr);
};

} // namespace Game
