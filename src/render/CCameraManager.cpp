/*
 * Keeps the named cameras and the current one; switching either hands the new camera the old one's
 * position, resets it in its own place, or, through ReturnToCamera, just repoints.
 */
#include "render/CCameraManager.h"

namespace Vesk {

bool CCameraManager::Init()
{
    auto camera = std::make_unique<CCamera>();
    camera->SetName("default");
    // The pointer stays valid after the move because the unique_ptr keeps the same object.
    m_Current = camera.get();
    m_Cameras["default"] = std::move(camera);
    return true;
}

void CCameraManager::Shutdown()
{
    m_Current = nullptr;
    m_Cameras.clear();
}

CCamera* CCameraManager::GetCamera(const std::string& name) const
{
    auto it = m_Cameras.find(name);
    return it == m_Cameras.end() ? nullptr : it->second.get();
}

void CCameraManager::SetCurrentCamera(const std::string& name, bool keepOwnPosition)
{
    CCamera* camera = GetCamera(name);
    if (!camera)
        return;
    if (keepOwnPosition) {
        m_Current = camera;
        camera->Reset();
    } else {
        // With no current camera the new one keeps its own position, without a Reset.
        if (m_Current)
            camera->CopyPositionFrom(*m_Current);
        m_Current = camera;
    }
}

void CCameraManager::ReturnToCamera(const std::string& name)
{
    if (CCamera* camera = GetCamera(name))
        m_Current = camera;
}

} // namespace Vesk
