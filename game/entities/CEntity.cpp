/*
 * Gives every entity its scene nodes, rigid body and controller, all built from an EntitySetting.
 * Load reads the XML record into a setting and hands it to Init. Init tears down whatever the
 * entity already had and rebuilds it in a fixed order, and Release undoes the same parts. The
 * constructor registers the entity with the factory under a serial, and the destructor unregisters
 * it. Each Update copies the body's position back into the entity, draws the model at the body's
 * pose plus a decaying hit recoil, and hides or queues the entity for destruction once its
 * shattered cubes have settled.
 */
#include "game/entities/CEntity.h"

#include "core/Log.h"
#include "game/base/DebugSwitches.h"
#include "game/controllers/CControllerManager.h"
#include "game/controllers/CGamePrefabSettings.h"
#include "game/controllers/IController.h"
#include "game/entities/CEntityFactory.h"
#include "game/entities/CGameTrigger.h"
#include "game/entities/CItemDrop.h"
#include "game/entities/CPickupItem.h"
#include "game/entities/EditorDisplay.h"
#include "game/entities/EntityXml.h"
#include "game/voxel/CVeskCubeAnimationController.h"
#include "game/voxel/CVeskCubeMesh.h"
#include "physics/CPhysicsSystem.h"
#include "physics/CRigidBody.h"
#include "render/CRenderer.h"
#include "resources/IMesh.h"
#include "scene/CSceneGraph.h"
#include "scene/CSceneNodes.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {

const CVector3D kUp(0.0f, 1.0f, 0.0f);
// Points nearer than this in the ground plane give no direction to face.
constexpr float kSameSpot = 1e-4f;

// Models are built facing -z: the rotation turns their front, not their back, to the direction.
CMatrix4 LookAlong(const CVector3D& position, const CVector3D& direction)
{
    CMatrix4 m;
    m.ObjectLookAlong(position, -direction, kUp, true);
    return m;
}

} // namespace

// Any type value below 8 answers true, negative values included.
bool IsEntityElementType(int type) { return type < 8; }

// The range is inclusive, so every trigger type must stay listed between SOUND_TRIGGER and
// LOCATIONBASED_SPAWNER_TRIGGER.
bool IsTriggerEntityType(int type) { return type >= SOUND_TRIGGER && type <= LOCATIONBASED_SPAWNER_TRIGGER; }

bool IsUsableDimensions(const CVector3D& dimensions)
{
    // NaN and infinite sides fail, as do zero, negative and over-large ones; for example (1, 0, 1)
    // is refused because its y side is 0.
    const auto usable = [](float side) { return std::isfinite(side) && side > 0.0f && side <= kMaxEntityDimension; };
    return usable(dimensions.x) && usable(dimensions.y) && usable(dimensions.z);
}

// The serial comes from registering with the factory, which happens before any derived constructor
// runs.
CEntity::CEntity() : m_Serial(CEntityFactory::GetInstance().RegisterObject(this)) {}

CEntity::~CEntity()
{
    // Called by qualified name because derived parts are already destroyed here. The serial is
    // unregistered only after Release has taken the entity out of the factory.
    CEntity::Release();
    CEntityFactory::GetInstance().UnregisterObject(m_Serial);
}

void CEntity::Save(Vesk::CXmlElement element)
{
    WriteNameAndType(element, m_Name, GetType());
    element.SetAttribute("entitysettingprefabname", m_PrefabName);
    WriteVector(element, "pos", m_Position);
    WriteVector(element, "dir", m_Direction);
}

void CEntity::Load(Vesk::CXmlElement element)
{
    // Without a prefab attribute the default setting is used and m_PrefabName keeps its earlier
    // value. Position and direction always come from the element, and the direction defaults to
    // -z, the way models face.
    EntitySetting setting;
    const std::string name = ReadName(element, "CEntity", GetType());
    if (const char* prefab = element.GetAttribute("entitysettingprefabname")) {
        setting = CGamePrefabSettings::GetInstance().GetEntitySetting(GetType(), prefab);
        m_PrefabName = prefab;
    }
    setting.m_StartPosition = ReadVector(element, "pos");
    setting.m_Direction = ReadVector(element, "dir", CVector3D(0.0f, 0.0f, -1.0f));
    Init(name, setting);
}

void CEntity::Init(const std::string& name, const EntitySetting& setting)
{
    // The entity leaves the factory first and rejoins it only after it is fully rebuilt, so
    // calling Init again on a live entity is handled. The body exists before the direction and
    // position are set, so both reach it, and the controller comes last.
    CEntityFactory& factory = CEntityFactory::GetInstance();
    factory.RemoveEntity(this);
    CControllerManager::GetInstance().DestroyController(m_pController);
    ReleaseNodes();
    ReleaseBody();
    m_Name = name;
    CreateNodes(setting);
    CreateBody(setting);
    PrepareBody();
    // Kept for the boxless bounding box and for body rebuilds.
    m_Dimensions = setting.GetDimensions();
    SetDirection(setting.m_Direction);
    SetPosition(setting.m_StartPosition);
    CreateController(setting);
    factory.AddEntity(this);
}

void CEntity::CreateNodes(const EntitySetting& setting)
{
    m_pTransformNode = new Vesk::CTransformNode(m_Name + "_Trans");
    m_pGeomNode = new Vesk::CGeomNode(m_Name + "_Geom");
    m_pTransformNode->AddChild(m_pGeomNode);
    Vesk::CSceneGraph& scene = Vesk::CSceneGraph::GetInstance();
    // Records whether the scene graph took the node, and the tree generation at that moment, so
    // that ReleaseNodes can decide whether to delete it.
    m_NodesInTree = scene.AddNode(m_pTransformNode) != nullptr;
    m_NodeTreeGeneration = scene.GetTreeGeneration();

    m_pGeomNode->SetMesh(setting.m_MeshName);
    // Entities draw in the early pass, before the cube shadow pass.
    m_pGeomNode->GetBucketKeys().front() = -1;
    // The mesh creates the animation controller, but the entity deletes it in ReleaseNodes; no
    // controller is made when the mesh name does not resolve.
    if (Vesk::IMesh* mesh = m_pGeomNode->GetMesh()) {
        m_pAnimationController = mesh->CreateAnimationController();
        m_pGeomNode->SetAnimationController(m_pAnimationController);
    }
}

void CEntity::CreateBody(const EntitySetting& setting)
{
    // Any non-zero collision callback value asks the body for a callback.
    m_pBody = new Vesk::CRigidBody(setting.GetDimensions(), this, setting.m_Mass, setting.m_CollisionCallback != 0);
    // Placed before it enters the world: added at the origin, it would overlap everything there
    // until the next step moved it.
    m_pBody->SetStartTransform(setting.m_StartPosition, LookAlong(setting.m_StartPosition, setting.m_Direction));
    // On refusal the entity carries on without a body. Its position then lives only in m_Position,
    // its box comes from m_Dimensions, and its node is placed by LookAlong.
    if (!Vesk::CPhysicsSystem::GetInstance().AddRigidBody(m_pBody, static_cast<short>(setting.m_CollisionGroup),
                                                          static_cast<short>(setting.m_CollisionMask))) {
        Vesk::LogLine("CEntity: \"" + m_Name + "\" has no body (the physics system refused it)");
        delete m_pBody;
        m_pBody = nullptr;
    }
}

void CEntity::CreateFixedBox(const CVector3D& size, const CVector3D& position, const CMatrix4& rotation, short group,
                             short mask, int bodyType)
{
    // Mass 0 and no collision callback; the body type is set only once the world has accepted the
    // body.
    m_pBody = new Vesk::CRigidBody(size, this, 0.0f, false);
    m_pBody->SetStartTransform(position, rotation);
    if (Vesk::CPhysicsSystem::GetInstance().AddRigidBody(m_pBody, group, mask)) {
        m_pBody->SetBodyType(bodyType);
        return;
    }
    Vesk::LogLine("CEntity: \"" + m_Name + "\" has no body (the physics system refused it)");
    delete m_pBody;
    m_pBody = nullptr;
}

void CEntity::RebuildFixedBox(short group, short mask, int bodyType)
{
    // The old body's world matrix keeps the box's turn; with no body, the identity matrix brings
    // the box back unturned.
    const CMatrix4 rotation = m_pBody ? m_pBody->GetWorldMatrix() : CMatrix4();
    ReleaseBody();
    CreateFixedBox(m_Dimensions, m_Position, rotation, group, mask, bodyType);
}

bool CEntity::SetDimensions(const CVector3D& dimensions)
{
    // Types without saved dimensions refuse the change and keep their size; the others store it
    // and rebuild through the virtual RebuildBody.
    if (!HasSavedDimensions())
        return false;
    m_Dimensions = dimensions;
    RebuildBody();
    return true;
}

void CEntity::CreateController(const EntitySetting& setting)
{
    ControllerSetting record = CGamePrefabSettings::GetInstance().GetControllerSetting(setting.m_ControllerType,
                                                                                       setting.m_ControllerPrefabName);
    // The owner handle is set on the copied record before creation, so the new controller can
    // reach this entity.
    record.m_Owner = EntityHandle(this);
    m_pController = CControllerManager::GetInstance().CreateController(setting.m_ControllerType, record);
}

void CEntity::Release()
{
    // Links first: a trigger drops its pair callback while both bodies still exist.
    ClearTriggerLinks(false);
    CControllerManager::GetInstance().DestroyController(m_pController);
    ReleaseNodes();
    ReleaseBody();
    CEntityFactory::GetInstance().RemoveEntity(this);
}

void CEntity::ReleaseNodes()
{
    // If the scene graph's tree generation changed since the nodes were added, the nodes are not
    // deleted and only the pointers are cleared. The animation controller is deleted either way.
    const bool treeKept =
        !m_NodesInTree || Vesk::CSceneGraph::GetInstance().GetTreeGeneration() == m_NodeTreeGeneration;
    if (treeKept)
        delete m_pTransformNode; // takes the geometry node with it
    delete m_pAnimationController;
    m_pTransformNode = nullptr;
    m_pGeomNode = nullptr;
    m_pAnimationController = nullptr;
    m_NodesInTree = false;
}

void CEntity::ReleaseBody()
{
    if (!m_pBody)
        return;
    // Removed from the physics world before it is deleted.
    Vesk::CPhysicsSystem::GetInstance().RemoveRigidBody(m_pBody);
    delete m_pBody;
    m_pBody = nullptr;
}

void CEntity::SyncPositionFromBody()
{
    if (m_pBody)
        m_Position = m_pBody->GetPosition();
}

void CEntity::UpdatePhysics(float dt)
{
    if (m_pTransformNode && m_pBody) {
        // Each update removes dt × 8 of the strength; at strength 1 and dt 0.05 it falls to 0.6.
        // It is clamped at 0 once dt exceeds 0.125.
        m_HitStrength = std::max(0.0f, m_HitStrength - dt * 8.0f * m_HitStrength);
        const CVector3D offset = m_HitDirection * m_HitStrength;
        CMatrix4 recoil;
        // m[3], m[7] and m[11] hold the translation, so the recoil shifts only the drawn model
        // while the body stays where it is.
        recoil.m[3] = offset.x;
        recoil.m[7] = offset.y;
        recoil.m[11] = offset.z;
        CMatrix4 world;
        recoil.Multiply(world, m_pBody->GetWorldMatrix());
        m_pTransformNode->SetLocalMatrix(world);
    } else if (m_pTransformNode) {
        m_pTransformNode->SetLocalMatrix(LookAlong(m_Position, m_Direction));
    }
    if (CDebugSwitches::GetInstance().m_DrawEntityBodies && m_pBody) {
        m_pBody->DrawAABB(255.0f, 255.0f, 0.0f);
        m_pBody->DrawVelocity(0.0f, 255.0f, 255.0f);
        Vesk::CRenderer::GetInstance().DrawLine(m_Position, m_Position + m_Direction, 0, 255, 0);
    }
}

void CEntity::Update(float dt)
{
    // This fires once, because the node is disabled straight after; the spared names are only
    // hidden.
    const auto* cubes = dynamic_cast<const CVeskCubeAnimationController*>(m_pAnimationController);
    if (cubes && m_pGeomNode && m_pGeomNode->HasFlags(Vesk::CGeomNode::FlagEnabled) &&
        cubes->GetDebrisTimer() <= 0.0f) {
        m_pGeomNode->SetEnabled(false);
        // The player is only hidden; pickups remove themselves by their own logic.
        static const char* const kSpared[] = {"player", "smallcoin", "fireskill", "potion"};
        if (std::none_of(std::begin(kSpared), std::end(kSpared), [&](const char* name) { return m_Name == name; }))
            CEntityFactory::GetInstance().QueueDestroy(this);
    }
    // The position is refreshed from the body before the node is placed from it.
    SyncPositionFromBody();
    UpdatePhysics(dt);
    // The editor's boxes: walls pale yellow, triggers orange, the rest grey.
    if (GetType() == COLLISIONBOX)
        DrawEditorBox(*this, 255.0f, 255.0f, 160.0f);
    else if (IsTriggerEntityType(GetType()))
        DrawEditorBox(*this, 255.0f, 200.0f, 0.0f);
    else
        DrawEditorBox(*this, 170.0f, 170.0f, 170.0f);
}

void CEntity::SetPosition(const CVector3D& position)
{
    if (m_pBody)
        m_pBody->SetPosition(position);
    m_Position = position;
}

void CEntity::SetDirection(const CVector3D& direction)
{
    m_Direction = direction;
    // Zeroing the spin stops the body from turning away from the direction it was just given.
    if (m_pBody) {
        m_pBody->SetRotation(LookAlong(m_Position, direction));
        m_pBody->SetAngularVelocity(CVector3D(0.0f, 0.0f, 0.0f));
    }
}

bool CEntity::FaceTowards(const CVector3D& point)
{
    // The direction is flattened to the ground plane. A point straight above or below returns
    // false and leaves the direction as it was.
    CVector3D direction(point.x - m_Position.x, 0.0f, point.z - m_Position.z);
    if (direction.Length() <= kSameSpot)
        return false;
    direction.Normalize();
    SetDirection(direction);
    return true;
}

void CEntity::SetLinearVelocity(const CVector3D& velocity)
{
    if (m_pBody)
        m_pBody->SetLinearVelocity(velocity);
}

void CEntity::GetLinearVelocity(CVector3D& out) const
{
    if (m_pBody)
        out = m_pBody->GetLinearVelocity();
}

void CEntity::SetVisible(bool visible)
{
    if (m_pGeomNode)
        m_pGeomNode->SetEnabled(visible);
}

// An entity without a controller counts as enabled.
bool CEntity::IsControllerEnabled() const { return !m_pController || m_pController->m_Enabled; }

bool CEntity::IsVisible() const { return m_pGeomNode && m_pGeomNode->HasFlags(Vesk::CGeomNode::FlagEnabled); }

void CEntity::GetBoundingBox(CAABB& out) const
{
    if (m_pBody)
        out = m_pBody->GetAABB();
    else
        out = CAABB(m_Position, m_Dimensions.x * 0.5f, m_Dimensions.y * 0.5f, m_Dimensions.z * 0.5f);
}

// False when the entity has no controller.
bool CEntity::GetDropSpot(CVector3D& spot) const { return m_pController && m_pController->GetDropSpot(spot); }

bool CEntity::GetDrawnBounds(CAABB& out, bool anyHeading) const
{
    auto* cubes = dynamic_cast<CVeskCubeAnimationController*>(m_pAnimationController);
    const CVeskCubeMesh* mesh = cubes ? cubes->GetCubeMesh() : nullptr;
    if (!mesh || !m_pTransformNode || !m_pGeomNode || !m_pGeomNode->HasFlags(Vesk::CGeomNode::FlagEnabled))
        return false;
    // Entities of one model share its mesh: each poses it before it is read, as before a draw.
    cubes->UpdatePose();
    // The node's matrix includes the hit recoil, so the bounds follow the model as drawn.
    const CMatrix4& world = m_pTransformNode->GetLocalMatrix();
    if (!mesh->GetPosedBounds(world, out))
        return false;
    if (!anyHeading)
        return true;
    // Unturned at the same place; the farthest reach from the vertical through the origin then
    // bounds every heading.
    const CVector3D origin(world.m[3], world.m[7], world.m[11]);
    CMatrix4 placed;
    placed.m[3] = origin.x;
    placed.m[7] = origin.y;
    placed.m[11] = origin.z;
    CAABB upright = out;
    mesh->GetPosedBounds(placed, upright);
    // If the upright pose fails, upright keeps the turned bounds. For example, upright corners at
    // x ±1 and z ±2 around the origin give a reach of √5 ≈ 2.24, and the merged box then spans 2 ×
    // 2.24 in both x and z.
    float reach = 0.0f;
    for (const float x : {upright.min.x, upright.max.x})
        for (const float z : {upright.min.z, upright.max.z})
            reach = std::max(reach, std::hypot(x - origin.x, z - origin.z));
    out.Merge(CAABB(CVector3D(origin.x - reach, upright.min.y, origin.z - reach),
                    CVector3D(origin.x + reach, upright.max.y, origin.z + reach)));
    return true;
}

void CEntity::SetHitDirection(float x, float y, float z, float strength)
{
    // The normalized direction's y is then forced to 0.4, so (1, 0, 0) becomes (1, 0.4, 0). The
    // recoil therefore always lifts the model and is not of unit length.
    m_HitDirection = CVector3D(x, y, z).GetNormalized();
    m_HitDirection.y = 0.4f;
    m_HitStrength = strength;
}

void CEntity::ShatterSubmesh(const std::string& submesh)
{
    auto* cubes = dynamic_cast<CVeskCubeAnimationController*>(m_pAnimationController);
    if (cubes && m_pTransformNode)
        cubes->ShatterSubmesh(submesh, m_pTransformNode->GetLocalMatrix());
}

void CEntity::ShatterAndDrop()
{
    auto* cubes = dynamic_cast<CVeskCubeAnimationController*>(m_pAnimationController);
    if (cubes && m_pTransformNode && m_pGeomNode) {
        cubes->Shatter(m_pTransformNode->GetLocalMatrix());
        m_pGeomNode->AddFlags(Vesk::CGeomNode::FlagNeverCull);
    }
    // Pickup items shatter but drop nothing.
    if (!dynamic_cast<CPickupItem*>(this))
        CItemDrop::Drop(*this);
}

void CEntity::SetName(const std::string& name)
{
    // The factory is told first, while m_Name still holds the old name.
    CEntityFactory::GetInstance().RenameEntity(this, name);
    m_Name = name;
}

std::vector<std::string> CEntity::GetSubmeshNames() const
{
    // An empty list when there is no geometry node or its mesh is not a cube mesh.
    const auto* mesh = m_pGeomNode ? dynamic_cast<const CVeskCubeMesh*>(m_pGeomNode->GetMesh()) : nullptr;
    return mesh ? mesh->GetSubmeshes() : std::vector<std::string>();
}

void CEntity::AddTriggerLink(CGameTrigger* trigger)
{
    // A null trigger is not recorded.
    if (trigger)
        m_TriggerLinks.emplace_back(trigger);
}

void CEntity::RemoveTriggerLink(CGameTrigger* trigger, bool silent)
{
    const EntityHandle handle(trigger);
    const auto found = std::find(m_TriggerLinks.begin(), m_TriggerLinks.end(), handle);
    if (found == m_TriggerLinks.end())
        return;
    // A trigger that was never linked changes nothing; silent removal skips telling the trigger.
    if (!silent && trigger) {
        trigger->RemoveTriggeringEntity(this, true);
        trigger->RemoveSlaveEntity(this, true);
    }
    m_TriggerLinks.erase(std::find(m_TriggerLinks.begin(), m_TriggerLinks.end(), handle));
}

void CEntity::ClearTriggerLinks(bool silent)
{
    // The loop runs over the copy that GetTriggerLinks returns, so the trigger calls cannot
    // disturb it. Each live trigger drops this entity both as a triggering entity and as a slave.
    if (!silent) {
        for (CGameTrigger* trigger : GetTriggerLinks()) {
            trigger->RemoveTriggeringEntity(this, true);
            trigger->RemoveSlaveEntity(this, true);
        }
    }
    m_TriggerLinks.clear();
}

std::vector<CGameTrigger*> CEntity::GetTriggerLinks() const
{
    std::vector<CGameTrigger*> triggers;
    for (const EntityHandle& handle : m_TriggerLinks) {
        // Only handles that still resolve to a trigger are returned.
        if (CGameTrigger* trigger = handle.GetAs<CGameTrigger>())
            triggers.push_back(trigger);
    }
    return triggers;
}

} // namespace Game
