/*
 * Builds the sky as transform, material and mesh nodes added to the scene graph, and recentres it
 * on each Follow. The graph's tree generation, recorded at Create, tells whether those nodes are
 * still alive.
 */
#include "game/fx/SkyDome.h"

#include "core/Log.h"
#include "math/Matrix4.h"
#include "scene/CSceneGraph.h"
#include "scene/CSceneNodes.h"

namespace Game {

bool SkyDome::Create(const char* owner)
{
    auto* transform = new Vesk::CTransformNode("skyplanetrans");
    auto* material = new Vesk::CMaterialNode("skyplanemat");
    material->SetMaterial("sky");
    auto* geom = new Vesk::CGeomNode("skyplanetrans");
    geom->SetMesh("skysphere");
    material->AddChild(geom);
    transform->AddChild(material);
    if (!Vesk::CSceneGraph::GetInstance().AddNode(transform)) {
        Vesk::LogLine(std::string(owner) + ": the scene graph took no sky");
        delete transform;
        m_pTransform = nullptr;
        return false;
    }
    m_pTransform = transform;
    m_TreeGeneration = Vesk::CSceneGraph::GetInstance().GetTreeGeneration();
    return true;
}

Vesk::CTransformNode* SkyDome::GetTransform() const
{
    if (m_pTransform && Vesk::CSceneGraph::GetInstance().GetTreeGeneration() == m_TreeGeneration)
        return m_pTransform;
    return nullptr;
}

void SkyDome::Follow(const CVector3D& eye, float degrees)
{
    Vesk::CTransformNode* transform = GetTransform();
    // Once the tree is gone the pointer is dropped, so later calls find no nodes until Create runs
    // again.
    if (!transform) {
        m_pTransform = nullptr;
        return;
    }
    CMatrix4 local;
    local.RotationY(degrees);
    // The eye goes into elements 3, 7 and 11 after the rotation is set, which puts the sphere's
    // centre on the camera.
    local.m[3] = eye.x;
    local.m[7] = eye.y;
    local.m[11] = eye.z;
    transform->SetLocalMatrix(local);
}

} // namespace Game
