/*
 * Switches the camera manager's current camera into its lock state on a focus, if that camera is a
 * side-scrolling one.
 */
#include "game/base/ISideScrollCamera.h"

#include "render/CCameraManager.h"

namespace Game {

void ISideScrollCamera::LockCurrentCamera(CEntity* focus)
{
    if (auto* camera = dynamic_cast<ISideScrollCamera*>(Vesk::CCameraManager::GetInstance().GetCurrentCamera())) {
        camera->SetLockFocus(focus);
        camera->ChangeState("LockCameraState");
    }
}

} // namespace Game
