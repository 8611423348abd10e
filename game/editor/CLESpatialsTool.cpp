/*
 * Places boxes and camera waypoints by turning pointer rays into points on one of two placement
 * planes. The listener runs a three-click cycle on mouse release: the first click starts a flat
 * box on the horizontal plane, moves stretch its far corner, the second click switches moves to
 * raising the top, and the third hands the box to CreateSpatial, which queues a creation packet
 * with the editor message system. Update moves and grid-aligns the planes and draws them with the
 * boxes. Changing the mode swaps the mode-specific bar variables, so Show builds the bar first and
 * then reapplies the mode.
 */
#include "game/editor/CLESpatialsTool.h"

#include "game/base/CSlotHash.h"
#include "game/base/GameEnums.h"
#include "game/controllers/CGamePrefabSettings.h"
#include "game/editor/BarPlacement.h"
#include "game/editor/CLevelEditorMessageSystem.h"
#include "game/editor/EditorMessage.h"

#include "devgui/IDevGUI.h"
#include "input/CInputManager.h"
#include "platform/win/VirtualKeys.h"
#include "render/CCameraManager.h"
#include "render/CRenderer.h"

#include <cmath>

namespace Game {

namespace {

// Read again by ReloadPrefabs; the failure message quotes it.
constexpr const char* kPrefabSettingsPath = "./assets/prefabsettings.xml";

// The devgui callbacks get the tool back from the client pointer each variable was registered
// with, which is this in Show and SetSpatialsMode.
CLESpatialsTool& Tool(void* clientData) { return *static_cast<CLESpatialsTool*>(clientData); }

// Accepts only the game-trigger entity types, the same range TriggerTypeList offers, so a value
// outside it leaves the current trigger type in place.
bool IsTriggerType(uint32_t type) { return type >= SOUND_TRIGGER && type <= LOCATIONBASED_SPAWNER_TRIGGER; }

// The current camera's pick ray through the event's viewport point; without a camera the caller
// ignores the event.
bool PointerRay(const Vesk::MouseEvent& event, CRay& ray)
{
    const Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera();
    if (!camera)
        return false;
    ray = camera->GetPickRay(event.fx, event.fy, true);
    return true;
}

// The point at parameter t along the ray where it meets the plane; false when RayIntersectPlane
// reports no meeting, leaving out untouched.
bool PointOnPlane(const CRay& ray, const CPlane& plane, CVector3D& out)
{
    float t = 0.0f;
    if (!RayIntersectPlane(ray, plane, &t))
        return false;
    out = ray.origin + ray.direction * t;
    return true;
}

// "enum='12 { SOUND_TRIGGER}, 13 { CAMERA_LOCK_TRIGGER}, ...'" over the game-trigger types.
std::string TriggerTypeList()
{
    std::string list = "enum='";
    for (int type = SOUND_TRIGGER; type <= LOCATIONBASED_SPAWNER_TRIGGER; ++type) {
        if (type != SOUND_TRIGGER)
            list += ", ";
        // Each entry pairs the type's number with its name from the slot hash, so choosing an
        // entry writes the entity type itself as the trigger type.
        list += std::to_string(type) + " { " + CSlotHash::GetInstance().NameOf(type, SLOT_ENTITY_TYPE) + "}";
    }
    return list + "'";
}

} // namespace

// Listener

void CLESpatialsListener::SetEnabled(bool enabled)
{
    // Both bases carry their own enabled flag; the two are kept equal, and IsEnabled reads the
    // mouse one.
    Vesk::IKeyboardListener::m_Enabled = enabled;
    Vesk::IMouseListener::m_Enabled = enabled;
    // Disabling mid-box drops the box, so hiding the tool never leaves a half-drawn box on screen.
    if (!enabled)
        Cancel();
}

void CLESpatialsListener::Cancel()
{
    // m_Box itself is kept; it is only hidden until the next first click overwrites it.
    m_Footprint = m_Height = false;
    m_Tool->m_BoxShown = false;
}

void CLESpatialsListener::OnMouseUp(const Vesk::MouseEvent& event)
{
    CLESpatialsTool& tool = *m_Tool;
    CRay ray;
    if (!PointerRay(event, ray))
        return;
    // Camera waypoint placement has no box cycle: a left release places one waypoint or reports a
    // miss and then cancels; other buttons are ignored.
    if (tool.IsInWaypointPlacement()) {
        if (event.button != 0)
            return;
        CVector3D point;
        if (tool.PointOnVerticalPlane(ray, point))
            tool.CreateWaypoint(point);
        else
            WriteEditorMessage("No waypoint placed: the pointer does not meet the placement plane");
        Cancel();
        return;
    }
    // Any other button abandons the box at whatever stage it is.
    if (event.button != 0) {
        Cancel();
        return;
    }
    // First click: a zero-size box at the point on the horizontal plane; a miss leaves the
    // listener idle.
    if (!m_Footprint && !m_Height) {
        CVector3D point;
        if (!tool.PointOnHorizontalPlane(ray, point)) {
            WriteEditorMessage("No box started: the pointer does not meet the placement plane");
            return;
        }
        m_Footprint = true;
        tool.m_BoxShown = true;
        tool.m_Box = CAABB(point, point);
    } else if (!m_Height) {
        m_Height = true;
        m_PointerY = float(event.y);
        m_BottomY = tool.m_Box.min.y;
    } else {
        tool.CreateSpatial();
        tool.m_Box = CAABB();
        Cancel();
    }
}

void CLESpatialsListener::OnMouseMove(const Vesk::MouseEvent& event)
{
    CLESpatialsTool& tool = *m_Tool;
    // Every waypoint type skips move handling; with AI waypoints, clicks still step the box cycle,
    // but the corner and the top do not follow the pointer.
    if (tool.GetSpatialsMode() == CLESpatialsTool::Waypoints)
        return;
    // For example, begun at pointer y 400 with a bottom of 6, the pointer at 360 gives a top of 6
    // + 40 * 0.5 = 26; moving below 400 puts the top under the bottom, which CreateSpatial's
    // sorting turns over.
    if (m_Height) {
        // Half a unit per pixel; moving the pointer up raises the top.
        tool.m_Box.max.y = m_BottomY + (m_PointerY - float(event.y)) * 0.5f;
        return;
    }
    CRay ray;
    CVector3D point;
    // During the footprint step the far corner tracks the horizontal plane, so the box stays flat
    // until the second click unless the plane is moved in between.
    if (m_Footprint && PointerRay(event, ray) && tool.PointOnHorizontalPlane(ray, point))
        tool.m_Box.max = point;
}

// Tool

CLESpatialsTool::CLESpatialsTool() : m_Listener(std::make_unique<CLESpatialsListener>(this))
{
    // The listener starts disabled, and only Show enables it, so no clicks are handled before the
    // bar exists.
    m_Listener->SetEnabled(false);
}

CLESpatialsTool::~CLESpatialsTool() { Hide(); }

void CLESpatialsTool::Show()
{
    // An existing bar means the tool is already shown, so a second Show adds nothing.
    if (!m_Bar.IsEmpty())
        return;
    using Vesk::IDevGUI;
    m_Bar = IDevGUI::NewBar("SpatialsBar");
    IDevGUI::Define("SpatialsBar " + BarPlacement(1050, 10, 325, 400) +
                    " valueswidth=fit fontsize='2' help='Controls triggers/pathfinding areas'");
    m_Bar.AddSeparator();
    m_Bar.AddSeparator();
    // The mode goes through callbacks rather than a bound variable, so a choice runs
    // SetSpatialsMode and swaps the mode-specific variables.
    m_Bar.AddVarCB(
        "SpatialsModeVar", IDevGUI::DefineEnum("SpatialsModeEnum", {}),
        [](const void* v, void* c) { Tool(c).SetSpatialsMode(*static_cast<const uint32_t*>(v)); },
        [](void* v, void* c) { *static_cast<uint32_t*>(v) = Tool(c).GetSpatialsMode(); }, this,
        "label='Spatials Mode' enum='0 {Collision boxes}, 1 {GameTrigger Boxes}, 2 {Pathfind Spatials}, "
        "3{Waypoints}' key='`'");
    m_Bar.AddButton("SpatialsInfoText", nullptr, this, "label='Q/E keys to control red aabb placement plane'");
    // Bound straight to m_PlaneHeight, so an edit here moves the plane; Update aligns it to the
    // grid on the next frame.
    m_Bar.AddVarRW("SpatialsPlaneY", devgui::TYPE_FLOAT, &m_PlaneHeight, "label='Plane Y Position'");
    m_Bar.AddSeparator();
    m_Bar.AddButton("RegionTypesText", nullptr, this, "label='RegionTypes'");
    m_Bar.AddVarRW("SpatialsTypeVar", IDevGUI::DefineEnum("RegionTypeEnum", {}), &m_RegionType,
                   "label='Spatials' enum='0 {Rectangular Spatials}, 1 {Circular Spatials}' key=1");
    m_Listener->SetEnabled(true);
    // Called after the bar exists so the current mode's variables are added; while the bar is
    // empty SetSpatialsMode only stores the mode.
    SetSpatialsMode(m_SpatialsMode);
}

void CLESpatialsTool::Hide()
{
    m_Listener->SetEnabled(false);
    // The listener is disabled first, cancelling any box, before the bar goes.
    Vesk::IDevGUI::DeleteBar(m_Bar);
}

void CLESpatialsTool::RemoveModeVariables()
{
    // Removes every variable any mode adds, so it works whichever mode was current.
    for (const char* name : {"TriggerTypesVar", "PrefabTriggerTypesVar", "RegenPrefabsBtn", "WaypointTypesVar"})
        m_Bar.RemoveVar(name);
}

void CLESpatialsTool::SetSpatialsMode(uint32_t mode)
{
    if (!m_Bar.IsEmpty()) {
        using Vesk::IDevGUI;
        // What the previous mode added goes first, so that choosing a mode again rebuilds its list.
        RemoveModeVariables();
        // Collision boxes and pathfind spatials add nothing; trigger boxes get the type list and,
        // through SetTriggerType, the prefab list and the reload button.
        if (mode == GameTriggerBoxes) {
            m_Bar.AddVarCB(
                "TriggerTypesVar", IDevGUI::DefineEnum("TriggersCreateModeEnum", {}),
                [](const void* v, void* c) { Tool(c).SetTriggerType(*static_cast<const uint32_t*>(v)); },
                [](void* v, void* c) { *static_cast<uint32_t*>(v) = Tool(c).GetTriggerType(); }, this,
                "label='TriggerType' key= 2 " + TriggerTypeList());
            SetTriggerType(m_TriggerType);
        } else if (mode == Waypoints) {
            m_Bar.AddVarRW("WaypointTypesVar", IDevGUI::DefineEnum("WaypointsCreateModeEnum", {}), &m_WaypointType,
                           "label='WaypointType' enum='0 {Camera Waypoints}, 1 {AI Waypoints}' key=2");
        }
    }
    // Stored in every case, so a mode chosen while hidden takes effect on the next Show.
    m_SpatialsMode = mode;
}

void CLESpatialsTool::SetTriggerType(uint32_t type)
{
    // An invalid type is ignored, but the prefab list is still rebuilt for the kept type.
    if (IsTriggerType(type))
        m_TriggerType = type;
    if (m_Bar.IsEmpty())
        return;
    // Both are removed before being added again, so repeated calls never duplicate them and the
    // prefab list matches the current type.
    m_Bar.RemoveVar("PrefabTriggerTypesVar");
    m_Bar.RemoveVar("RegenPrefabsBtn");
    m_Bar.AddButton(
        "RegenPrefabsBtn", [](void* c) { Tool(c).ReloadPrefabs(); }, this,
        "label='Reload from prefabsettings.xml (Use this for changing prefab variables)'");
    // The enum's entries are the prefab names for the type; m_GameTriggerPrefabIndex indexes them
    // and is not reset when the type changes.
    const Vesk::DevGUIType prefabs = Vesk::IDevGUI::DefineEnum(
        "SpatialsPrefabsEnum", CGamePrefabSettings::GetInstance().GetGameTriggerSettingNames(int(m_TriggerType)));
    m_Bar.AddVarRW("PrefabTriggerTypesVar", prefabs, &m_GameTriggerPrefabIndex,
                   "label='GameTriggerPrefabName' group='Prefabs'");
}

void CLESpatialsTool::ReloadPrefabs()
{
    CGamePrefabSettings& prefabs = CGamePrefabSettings::GetInstance();
    // The old settings go before the file is read; when the read fails a message says so, and the
    // trigger list is still rebuilt.
    prefabs.Shutdown();
    if (!prefabs.LoadFromXml(kPrefabSettingsPath))
        WriteEditorMessage(std::string("Prefab settings not reloaded: ") + kPrefabSettingsPath + " could not be read");
    if (m_SpatialsMode == GameTriggerBoxes)
        SetTriggerType(m_TriggerType);
}

float CLESpatialsTool::AlignToGrid(float value)
{
    // fmod keeps the sign of value; with a grid of 3, 6.4 gives r 0.4 and becomes 6.0, while 7.3
    // gives 1.3 and stays.
    const float r = std::fmod(value, kGrid);
    return r < 0.5f ? value - r : value;
}

void CLESpatialsTool::DrawPlaneMarker(const CVector3D& corner, const CVector3D& edge)
{
    // Both edges leave the corner, so the whole triangle lies in the plane, however high it is.
    const CVector3D along(200.0f, 0.0f, 0.0f);
    // Drawn in red with alpha 64; only the corner's coordinate on the plane's own axis is fixed,
    // and the rest follows the camera's look-at point.
    Vesk::CRenderer::GetInstance().DrawTriangle(corner, corner + edge, corner + along, 255.0f, 0.0f, 0.0f, 64.0f);
}

void CLESpatialsTool::Update(float dt)
{
    // Plane movement scales with frame time: at dt 0.02 a held key moves the plane 0.7.
    const float step = kPlaneSpeed * dt;
    const Vesk::CInputManager& input = Vesk::CInputManager::GetInstance();
    const Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera();
    // Without a camera the markers are drawn about the origin.
    const CVector3D lookAt = camera ? camera->GetLookAt() : CVector3D(0.0f, 0.0f, 0.0f);
    Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
    if (IsInWaypointPlacement()) {
        // Up is checked first, so holding both arrows moves the plane toward smaller z.
        if (input.IsKeyDown(win::VK_UP))
            m_VerticalPlaneZ -= step;
        else if (input.IsKeyDown(win::VK_DOWN))
            m_VerticalPlaneZ += step;
        // Aligned every frame, so a value typed or stepped to within 0.5 above a multiple of 3
        // snaps down to it.
        m_VerticalPlaneZ = AlignToGrid(m_VerticalPlaneZ);
        // The corner sits at the look-at x and y on the vertical plane, and the edge runs 100
        // down, so the triangle stands in that plane.
        DrawPlaneMarker(CVector3D(lookAt.x, lookAt.y, m_VerticalPlaneZ), CVector3D(0.0f, -100.0f, 0.0f));
        // Returning here means neither the box being drawn nor the placed boxes are drawn while
        // placing camera waypoints.
        return;
    }
    if (input.IsKeyDown('Q'))
        m_PlaneHeight += step;
    else if (input.IsKeyDown('E'))
        m_PlaneHeight -= step;
    m_PlaneHeight = AlignToGrid(m_PlaneHeight);
    // Here the edge runs 100 along z, so the triangle lies flat at the plane's height.
    DrawPlaneMarker(CVector3D(lookAt.x, m_PlaneHeight, lookAt.z), CVector3D(0.0f, 0.0f, 100.0f));
    if (m_BoxShown)
        renderer.DrawAABB(m_Box, 255.0f, 255.0f, 0.0f);
    // Every box this tool has created stays outlined in green; this file only ever adds to the
    // list.
    for (const CAABB& placed : m_PlacedBoxes)
        renderer.DrawAABB(placed, 0.0f, 255.0f, 0.0f);
}

// The planes are taken where they are shown (after grid alignment and bar edits).
bool CLESpatialsTool::PointOnHorizontalPlane(const CRay& ray, CVector3D& out) const
{
    // The plane's normal is +y with offset -m_PlaneHeight, read at call time.
    return PointOnPlane(ray, CPlane(0.0f, 1.0f, 0.0f, -m_PlaneHeight), out);
}

bool CLESpatialsTool::PointOnVerticalPlane(const CRay& ray, CVector3D& out) const
{
    return PointOnPlane(ray, CPlane(0.0f, 0.0f, 1.0f, -m_VerticalPlaneZ), out);
}

void CLESpatialsTool::CreateSpatial()
{
    int type = 0;
    // Only two modes have an entity type: collision boxes use COLLISIONBOX, and trigger boxes use
    // the chosen trigger type.
    if (m_SpatialsMode == CollisionBoxes) {
        type = COLLISIONBOX;
    } else if (m_SpatialsMode == GameTriggerBoxes) {
        type = int(m_TriggerType);
    } else {
        WriteEditorMessage("Nothing created: Pathfind Spatials and AI Waypoints have no entity to place");
        return;
    }
    CAABB box = m_Box;
    // The drawn corners may come in any order, such as a top lowered below the bottom or a
    // footprint dragged toward smaller x, so they are put in order before the size is taken.
    box.SortCorners();
    const CVector3D size = box.max - box.min;
    // A box flat on any axis can never be touched.
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) {
        WriteEditorMessage("Nothing created: the box needs a width, a depth and a height");
        return;
    }
    // Recorded for drawing before the packet is queued, whatever becomes of the packet.
    m_PlacedBoxes.push_back(box);

    auto packet = std::make_unique<CreateEntityMessagePacket>();
    packet->m_EntityType = type;
    EntitySetting& setting = packet->m_EntitySetting;
    // The entity is sized from the box and centred on it: a box from (0,0,0) to (6,3,9) gives
    // dimensions 6, 3, 9 at (3, 1.5, 4.5).
    setting.m_MeshName.clear();
    setting.m_DimX = size.x;
    setting.m_DimY = size.y;
    setting.m_DimZ = size.z;
    setting.m_CollisionCallback = 0;
    setting.m_StartPosition = box.GetCenter();
    // The trigger prefab is looked up from the current trigger type and prefab index in both
    // modes, collision boxes included.
    const CGamePrefabSettings& prefabs = CGamePrefabSettings::GetInstance();
    const std::string name = prefabs.GetGameTriggerSettingName(int(m_TriggerType), m_GameTriggerPrefabIndex);
    packet->m_GameTriggerSetting = prefabs.GetGameTriggerSetting(int(m_TriggerType), name);
    packet->m_GameTriggerPrefabName = name;
    CLevelEditorMessageSystem::GetInstance().AddMessage(std::move(packet));
}

void CLESpatialsTool::CreateWaypoint(const CVector3D& position)
{
    auto packet = std::make_unique<CreateEntityMessagePacket>();
    // Only the type and the start position are set; everything else in the packet keeps its
    // defaults.
    packet->m_EntityType = CAMERAWAYPOINT;
    packet->m_EntitySetting.m_StartPosition = position;
    CLevelEditorMessageSystem::GetInstance().AddMessage(std::move(packet));
}

} // namespace Game
