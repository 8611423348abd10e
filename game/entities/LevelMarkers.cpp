// Wave locations, camera waypoints and collision boxes.
#include "game/entities/CCameraWaypoint.h"
#include "game/entities/CCollisionBox.h"
#include "game/entities/CEntityFactory.h"
#include "game/entities/CWaveLocation.h"
#include "game/entities/EditorDisplay.h"
#include "game/entities/EntityXml.h"
#include "physics/CRigidBody.h"

namespace Game {

namespace {

// Wave locations and waypoints always take these sizes, whatever dimensions the setting holds.
const CVector3D kWaveLocationSize(5.0f, 5.0f, 5.0f);
const CVector3D kWaypointSize(3.0f, 3.0f, 3.0f);
// A collision box collides with every group.
constexpr short kEveryGroup = -1;

} // namespace

void CWaveLocation::Init(const std::string& name, const EntitySetting& setting)
{
    // Taken out of the factory's list before the name changes and put back once it is set, so the
    // entity is listed anew under its new name.
    CEntityFactory::GetInstance().RemoveEntity(this);
    m_Name = name;
    // A wave location keeps neither nodes nor a body; it shows only through its editor box.
    ReleaseNodes();
    ReleaseBody();
    m_Position = setting.m_StartPosition;
    // Kept so that a saved level keeps what it was given; spawns choose their own direction.
    m_Direction = setting.m_Direction;
    m_Dimensions = kWaveLocationSize;
    CEntityFactory::GetInstance().AddEntity(this);
}

void CWaveLocation::Update(float dt)
{
    (void)dt;
    // Red marks wave locations in the editor.
    DrawEditorBox(*this, 255.0f, 0.0f, 0.0f);
}

void CCameraWaypoint::Save(Vesk::CXmlElement element)
{
    WriteNameAndType(element, m_Name, GetType());
    WriteVector(element, "position", m_Position);
    element.SetAttribute("followcamtriggerparentname", m_FollowCamTriggerParentName);
}

void CCameraWaypoint::Load(Vesk::CXmlElement element)
{
    EntitySetting setting;
    setting.m_StartPosition = ReadVector(element, "position");
    const std::string name = ReadName(element, "CCameraWaypoint", GetType());
    const char* parent = element.GetAttribute("followcamtriggerparentname");
    Init(name, setting);
    // A missing attribute leaves the parent name empty.
    m_FollowCamTriggerParentName = parent ? parent : "";
}

void CCameraWaypoint::Init(const std::string& name, const EntitySetting& setting)
{
    CEntityFactory::GetInstance().RemoveEntity(this);
    m_Name = name;
    m_Position = setting.m_StartPosition;
    m_Dimensions = kWaypointSize;
    CEntityFactory::GetInstance().AddEntity(this);
}

void CCameraWaypoint::Release()
{
    CEntity::Release();
    // The parent name is cleared after the base release, so a released waypoint keeps no link to
    // its trigger.
    m_FollowCamTriggerParentName.clear();
}

void CCameraWaypoint::Update(float dt)
{
    (void)dt;
    // Green marks camera waypoints in the editor.
    DrawEditorBox(*this, 0.0f, 255.0f, 0.0f);
}

void CCollisionBox::Save(Vesk::CXmlElement element)
{
    WriteNameAndType(element, m_Name, GetType());
    WriteVector(element, "pos", m_Position);
    WriteVector(element, "dim", m_Dimensions);
}

void CCollisionBox::Load(Vesk::CXmlElement element)
{
    EntitySetting setting;
    setting.m_StartPosition = ReadVector(element, "pos");
    setting.m_DimX = ReadFloat(element, "dimX");
    setting.m_DimY = ReadFloat(element, "dimY");
    setting.m_DimZ = ReadFloat(element, "dimZ");
    // Missing dimensions read as 0.
    Init(ReadName(element, "CCollisionBox", GetType()), setting);
}

void CCollisionBox::Init(const std::string& name, const EntitySetting& setting)
{
    CEntityFactory::GetInstance().RemoveEntity(this);
    m_Name = name;
    ReleaseNodes();
    ReleaseBody();
    // A static wall body at the start position, sized from the setting and colliding with every
    // group.
    CreateFixedBox(setting.GetDimensions(), setting.m_StartPosition, CMatrix4(), COLGRP_WALL, kEveryGroup,
                   Vesk::BODY_STATIC);
    SetPosition(setting.m_StartPosition);
    m_Dimensions = setting.GetDimensions();
    CEntityFactory::GetInstance().AddEntity(this);
}

// The same group, mask and static kind as Init, so a resized box collides as before.
void CCollisionBox::RebuildBody() { RebuildFixedBox(COLGRP_WALL, kEveryGroup, Vesk::BODY_STATIC); }

} // namespace Game
