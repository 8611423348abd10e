/*
 * Lets the Units and Doodads layers create entities on the terrain, and move or turn the selected
 * entity with three axis handles. The tool builds a bar whose contents depend on the layer it was
 * built for. Each frame it places and draws the handles at the selected entity. In Create mode it
 * turns a left click into a create packet. The listener is enabled by Show and disabled by Hide.
 * It picks a handle when the button goes down and moves or turns the entity live while the button
 * is held. On release it sends one move packet holding the position and direction from before and
 * after the drag.
 */
#include "game/editor/CLEObjectControl.h"

#include "game/base/CSlotHash.h"
#include "game/base/GameEnums.h"
#include "game/controllers/CGamePrefabSettings.h"
#include "game/editor/BarPlacement.h"
#include "game/editor/CLevelEditor.h"
#include "game/editor/CLevelEditorMessageSystem.h"
#include "game/editor/EditorMessage.h"
#include "game/entities/CEntity.h"
#include "game/terrain/CTerrain.h"
#include "game/terrain/TerrainPick.h"
#include "game/world/CLevelManager.h"

#include "devgui/IDevGUI.h"
#include "input/CInputManager.h"
#include "math/Random.h"
#include "render/CCameraManager.h"
#include "render/CRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game {

namespace {

// Pi over 180, so 90 degrees becomes about 1.5708 radians.
constexpr float kDegreesToRadians = 0.0174532f;
// The unit types the Units layer offers: GENERIC_ENT to WAVELOCATION.
constexpr int kLastUnitType = WAVELOCATION;

// Turns the client pointer handed to each bar callback back into the tool.
CLEObjectControl& Tool(void* clientData) { return *static_cast<CLEObjectControl*>(clientData); }

// Null when no camera is current; each caller checks before use.
const Vesk::CCamera* CurrentCamera() { return Vesk::CCameraManager::GetInstance().GetCurrentCamera(); }

// The type selector's enumeration: "0 {GENERIC_ENT}, 1 {GENERIC_CHARACTER}, ...".
std::string UnitTypeDefinition()
{
    // Built from the slot names, so the entries follow the numbering of the entity types from 0 to
    // kLastUnitType.
    std::string definition = "label='Type' key= 3 enum='";
    for (int type = 0; type <= kLastUnitType; ++type) {
        if (type > 0)
            definition += ", ";
        definition += std::to_string(type) + " {" + CSlotHash::GetInstance().NameOf(type, SLOT_ENTITY_TYPE) + "}";
    }
    return definition + "'";
}

} // namespace

// Handles

CVector3D CLEAxisHandle::Unit() const
{
    // Axis 0, 1 or 2 gives (1,0,0), (0,1,0) or (0,0,1). The same vector scaled by 255 gives the
    // handle's colour in Update.
    CVector3D unit(0.0f, 0.0f, 0.0f);
    unit[axis] = 1.0f;
    return unit;
}

void CLEAxisHandle::Place(const CVector3D& at)
{
    // The tip is a cube at kLength along the axis. The shaft is a box stretched over that length
    // and centred halfway, so together they cover the handle from the entity's position to its
    // tip.
    const CVector3D end = at + Unit() * kLength;
    tip = CAABB(end, kTipSize, kTipSize, kTipSize);
    CVector3D size(kShaftWidth, kShaftWidth, kShaftWidth);
    size[axis] = kLength;
    shaft = CAABB((at + end) * 0.5f, size.x, size.y, size.z);
}

bool CLEAxisHandle::IsHit(const CRay& ray) const
{
    // Hitting either box picks the handle; the pick has no use for the hit distance.
    return RayIntersectAABB(ray, tip, nullptr) || RayIntersectAABB(ray, shaft, nullptr);
}

CVector3D DragAlongAxis(const CVector3D& p, uint32_t axis, const CVector3D& eye, const CRay& ray)
{
    // The pointer is projected onto a plane through the entity. For the Y axis this is the plane
    // of constant z; otherwise it is the plane facing the eye, falling back to constant z when the
    // eye sits on the entity.
    CVector3D normal(0.0f, 0.0f, 1.0f);
    if (axis != CLEObjectControl::AxisY && (eye - p).Length() > 0.0f)
        normal = (eye - p).GetNormalized();
    // d = -normal·p puts p on the plane.
    const CPlane plane(normal.x, normal.y, normal.z, -normal.Dot(p));
    float distance = 0.0f;
    // A ray that misses the plane falls back to its own origin.
    const CVector3D hit = RayIntersectPlane(ray, plane, &distance) ? ray.origin + ray.direction * distance : ray.origin;
    CVector3D target = p;
    // Only the coordinate along the dragged axis changes.
    target[axis] = hit[axis];
    // The pointer stands for the tip, so the position is set kLength behind it: on axis 0, a hit
    // at x 12 puts the entity at x 12 - kLength.
    return target - CLEAxisHandle(axis).Unit() * CLEAxisHandle::kLength;
}

// Turns about the vertical axis and keeps y: 90 degrees turns (0,0,-1) into (-1,0,0).
CVector3D TurnAboutY(const CVector3D& direction, float degrees)
{
    const float c = std::cos(degrees * kDegreesToRadians), s = std::sin(degrees * kDegreesToRadians);
    // The row vector times the rows (c, 0, -s), (0, 1, 0), (s, 0, c).
    return CVector3D(direction.x * c + direction.z * s, direction.y, -direction.x * s + direction.z * c);
}

// Listener

CLEObjectControlListener::CLEObjectControlListener(CLevelEditor* owner, CLEObjectControl* tool)
    : m_Owner(owner), m_Tool(tool)
{
    // Starts disabled through SetEnabled, so the keyboard and mouse flags are both cleared.
    SetEnabled(false);
}

void CLEObjectControlListener::SetEnabled(bool enabled)
{
    // A drag cut short (the layer changed under it) ends where it is, as a release would.
    if (!enabled && m_Dragging)
        FinishDrag();
    // The listener is both a keyboard and a mouse listener, each with its own enabled flag, so
    // both flags are set.
    Vesk::IKeyboardListener::m_Enabled = enabled;
    Vesk::IMouseListener::m_Enabled = enabled;
}

bool CLEObjectControlListener::OnToolLayer() const
{
    const uint32_t layer = m_Owner->GetLayer();
    return layer == CLevelEditor::UnitsLayer || layer == CLevelEditor::DoodadsLayer;
}

void CLEObjectControlListener::OnMouseDown(const Vesk::MouseEvent& event)
{
    // Any other button, or a press off these layers, drops a running drag without a move packet.
    if (event.button != 0 || !OnToolLayer()) {
        m_Dragging = false;
        return;
    }
    // In Create mode the press does nothing; creation happens on release.
    if (m_Tool->GetMode() == CLEObjectControl::CreateMode)
        return;
    CEntity* entity = m_Tool->GetSelectedEntity();
    const Vesk::CCamera* camera = CurrentCamera();
    if (!entity || !camera) {
        // Cleared so that a later move cannot use an axis picked for an earlier selection.
        m_Tool->SetPickedAxis(CLEObjectControl::NoAxis);
        return;
    }
    // The handles stand where the selection is now, also when it was chosen this frame.
    m_Tool->PlaceHandles(entity->GetPosition());
    m_Tool->SetPickedAxis(m_Tool->PickHandle(camera->GetMousePickRay(true)));
    if (m_Tool->GetPickedAxis() == CLEObjectControl::NoAxis)
        return;
    // The old position and direction stay on the tool for the move packet. The start direction and
    // mouse Y are the fixed base that every rotation step is measured from.
    m_Tool->m_OldPosition = entity->GetPosition();
    m_Tool->m_OldDirection = entity->GetDirection();
    m_DragStartDirection = entity->GetDirection();
    m_DragStartMouseY = Vesk::CInputManager::GetInstance().GetMouseY();
    m_DragEntity = EntityHandle(entity);
    m_Dragging = true;
}

void CLEObjectControlListener::OnMouseMove(const Vesk::MouseEvent&)
{
    if (!m_Dragging || !OnToolLayer())
        return;
    CEntity* entity = m_DragEntity.Get();
    const Vesk::CCamera* camera = CurrentCamera();
    if (!entity || !camera) {
        // The entity went while it was dragged: there is nothing left to move or record.
        m_Dragging = false;
        return;
    }
    const uint32_t axis = m_Tool->GetPickedAxis();
    // Move mode works with any picked axis, and Rotate mode turns only when the Y handle was
    // picked. Scale mode changes nothing here.
    if (m_Tool->GetMode() == CLEObjectControl::MoveMode && axis != CLEObjectControl::NoAxis) {
        const CVector3D position =
            DragAlongAxis(entity->GetPosition(), axis, camera->GetEye(), camera->GetMousePickRay(true));
        // The handles follow the entity, so the next move projects from its new place.
        m_Tool->PlaceHandles(position);
        entity->SetPosition(position);
    } else if (m_Tool->GetMode() == CLEObjectControl::RotateMode && axis == CLEObjectControl::AxisY) {
        // Measured from the press rather than from the last move, so turns do not add up: a mouse
        // Y 0.5 smaller than at the press gives 45 degrees.
        const float degrees = (m_DragStartMouseY - Vesk::CInputManager::GetInstance().GetMouseY()) * 90.0f;
        entity->SetDirection(TurnAboutY(m_DragStartDirection, degrees));
    }
}

void CLEObjectControlListener::FinishDrag()
{
    // Cleared first, so the drag ends even when its entity is gone and no packet is sent.
    m_Dragging = false;
    CEntity* entity = m_DragEntity.Get();
    if (!entity)
        return;
    // The entity already stands at the new values; the packet records both ends of the drag.
    auto packet = std::make_unique<MoveEntityMessagePacket>();
    packet->m_Entity = m_DragEntity;
    packet->m_OldPosition = m_Tool->m_OldPosition;
    packet->m_NewPosition = entity->GetPosition();
    packet->m_OldDirection = m_Tool->m_OldDirection;
    packet->m_NewDirection = entity->GetDirection();
    CLevelEditorMessageSystem::GetInstance().AddMessage(std::move(packet));
}

void CLEObjectControlListener::OnMouseUp(const Vesk::MouseEvent& event)
{
    if (event.button != 0)
        return;
    // A release that ends a drag never also creates a unit.
    if (m_Dragging) {
        FinishDrag();
        return;
    }
    const Vesk::CCamera* camera = CurrentCamera();
    if (OnToolLayer() && m_Tool->GetMode() == CLEObjectControl::CreateMode && camera)
        m_Tool->CreateUnit(camera->GetMousePickRay(true));
}

// Tool

CLEObjectControl::CLEObjectControl(CLevelEditor* owner)
    : m_Listener(std::make_unique<CLEObjectControlListener>(owner, this)), m_Owner(owner)
{
}

CLEObjectControl::~CLEObjectControl() { Vesk::IDevGUI::DeleteBar(m_Bar); }

CEntity* CLEObjectControl::GetSelectedEntity() const { return m_Owner->GetSelectedEntity(); }

void CLEObjectControl::Show()
{
    const uint32_t layer = m_Owner->GetLayer();
    // The Units layer's bar carries a type selector that the Doodads bar lacks, so a change of
    // layer rebuilds the bar.
    if (HasBar() && m_BarLayer == layer)
        return;
    Vesk::IDevGUI::DeleteBar(m_Bar);
    m_BarLayer = layer;
    BuildBar();
    m_Listener->SetEnabled(true);
}

void CLEObjectControl::Hide()
{
    // Disabled before the bar goes, so a drag still running is finished and recorded first.
    m_Listener->SetEnabled(false);
    Vesk::IDevGUI::DeleteBar(m_Bar);
}

void CLEObjectControl::BuildBar()
{
    using Vesk::IDevGUI;
    m_Bar = IDevGUI::NewBar(kBarName);
    IDevGUI::Define("ObjectControlBar " + BarPlacement(1050, 10, 250, 440) +
                    " valueswidth=fit fontsize='2' help='Controls units/doodads'");
    m_Bar.AddSeparator();
    m_Bar.AddVarCB(
        "ObjCtrlModeVar", IDevGUI::DefineEnum("ObjCtrlModeEnum", {}),
        [](const void* v, void* c) { Tool(c).SetMode(uint32_t(*static_cast<const int32_t*>(v))); },
        [](void* v, void* c) { *static_cast<int32_t*>(v) = int32_t(Tool(c).GetMode()); }, this,
        "label='Mode' enum='0 {Create}, 1 {Move}, 2 {Rotate}, 3 {Scale}' key='`'");
    // Bound straight to the fields, so the bar edits them with no callback.
    m_Bar.AddVarRW("RandomOrientationBtn", devgui::TYPE_BOOL, &m_RandomOrientation,
                   "label='Random Orientation' help='Give random orientation when creating objects' key=1");
    m_Bar.AddVarRW("RandomScaleBtn", devgui::TYPE_BOOL, &m_RandomScale,
                   "label='Random Scale' help='Give random orientation when creating objects' key=2");
    m_Bar.AddSeparator();
    // Only the Units layer offers the type selector; on Doodads the stored create type is used as
    // it stands.
    if (m_BarLayer == CLevelEditor::UnitsLayer)
        m_Bar.AddVarCB(
            "UnitsCreateModeVar", IDevGUI::DefineEnum("UnitCreateModeEnum", {}),
            [](const void* v, void* c) { Tool(c).SetUnitCreateMode(uint32_t(*static_cast<const int32_t*>(v))); },
            [](void* v, void* c) { *static_cast<int32_t*>(v) = int32_t(Tool(c).GetUnitCreateMode()); }, this,
            UnitTypeDefinition());
    m_Bar.AddButton("LookDirInfo", nullptr, this, "label='LookDirection Default: 0, 0, -1'");
    m_Bar.AddVarRW("LookDirToUseVarX", devgui::TYPE_FLOAT, &m_LookDirection.x, "label='LookDirectionX'");
    m_Bar.AddVarRW("LookDirToUseVarY", devgui::TYPE_FLOAT, &m_LookDirection.y, "label='LookDirectionY'");
    m_Bar.AddVarRW("LookDirToUseVarZ", devgui::TYPE_FLOAT, &m_LookDirection.z, "label='LookDirectionZ'");
    m_Bar.AddButton(
        "RegenPrefabsBtn", [](void* c) { Tool(c).ReloadPrefabs(); }, this,
        "label='Reload from prefabsettings.xml (Use this for changing prefab variables)' group='Prefabs'");
    // Adds the prefab selector last, filled with the names for the current create type.
    SetUnitCreateMode(m_CreateType);
}

void CLEObjectControl::SetUnitCreateMode(uint32_t type)
{
    m_CreateType = type;
    // Without a bar the type is only stored; the selector is built when BuildBar runs.
    if (!HasBar())
        return;
    // Removed and added again because its enumeration depends on the type.
    m_Bar.RemoveVar("PrefabToUseNameVar");
    const std::vector<std::string> names = CGamePrefabSettings::GetInstance().GetEntitySettingNames(int(type));
    // An index beyond the new list returns to the first entry: with 3 names, index 5 becomes 0.
    if (m_PrefabIndex >= names.size())
        m_PrefabIndex = 0;
    // Negative values from the bar are stored as 0.
    m_Bar.AddVarCB(
        "PrefabToUseNameVar", Vesk::IDevGUI::DefineEnum("PrefabTypesEnum", names),
        [](const void* v, void* c) { Tool(c).m_PrefabIndex = uint32_t(std::max(0, *static_cast<const int32_t*>(v))); },
        [](void* v, void* c) { *static_cast<int32_t*>(v) = int32_t(Tool(c).m_PrefabIndex); }, this,
        "label='PrefabName' group='Prefabs'");
}

void CLEObjectControl::ReloadPrefabs()
{
    CGamePrefabSettings& prefabs = CGamePrefabSettings::GetInstance();
    // The settings are shut down before the load, so the load starts from an empty store.
    prefabs.Shutdown();
    if (!prefabs.LoadFromXml(CGamePrefabSettings::kDefaultPath))
        WriteEditorMessage(std::string("Prefabs not reloaded: ") + CGamePrefabSettings::kDefaultPath +
                           " did not load; default settings are used");
    // Rebuilds the prefab selector, since the reload may change the names offered.
    SetUnitCreateMode(m_CreateType);
}

// Per frame

void CLEObjectControl::PlaceHandles(const CVector3D& at)
{
    // All three handles share the same base point.
    for (CLEAxisHandle& handle : m_Handles)
        handle.Place(at);
}

void CLEObjectControl::Update(float)
{
    const CEntity* entity = GetSelectedEntity();
    if (!entity)
        return;
    // Placed again each frame, so the handles stay on the selection wherever it has moved.
    PlaceHandles(entity->GetPosition());
    Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
    for (const CLEAxisHandle& handle : m_Handles) {
        // Axis 0 draws as (255, 0, 0), axis 1 as (0, 255, 0) and axis 2 as (0, 0, 255).
        const CVector3D colour = handle.Unit() * 255.0f;
        renderer.DrawAABB(handle.tip, colour.x, colour.y, colour.z);
        renderer.DrawAABB(handle.shaft, colour.x, colour.y, colour.z);
    }
}

uint32_t CLEObjectControl::PickHandle(const CRay& ray) const
{
    // Where handles overlap, the first one hit in the array wins.
    for (const CLEAxisHandle& handle : m_Handles)
        if (handle.IsHit(ray))
            return handle.axis;
    return NoAxis;
}

// Creation

void CLEObjectControl::CreateUnit(const CRay& ray)
{
    const CTerrain* terrain = CLevelManager::GetInstance().GetTerrain();
    CAABB block;
    // Creation needs a terrain block under the pointer; otherwise a message is written and nothing
    // is sent.
    if (!terrain || !PickTerrainCube(*terrain, ray, block)) {
        WriteEditorMessage("Nothing created: the pointer is not over the terrain");
        return;
    }
    const CGamePrefabSettings& prefabs = CGamePrefabSettings::GetInstance();
    auto packet = std::make_unique<CreateEntityMessagePacket>();
    packet->m_EntityType = int(m_CreateType);
    // The prefab chosen by index in the selector names the setting that is copied into the packet.
    packet->m_EntitySettingPrefabName = prefabs.GetEntitySettingName(int(m_CreateType), m_PrefabIndex);
    EntitySetting& setting = packet->m_EntitySetting;
    setting = prefabs.GetEntitySetting(int(m_CreateType), packet->m_EntitySettingPrefabName);
    // Standing on the block: its top plus half the entity's height.
    const CVector3D centre = block.GetCenter();
    // A block from y 0 to 1 and an entity 2 high give a start y of 0.5 + 0.5 + 1 = 2.
    setting.m_StartPosition =
        CVector3D(centre.x, centre.y + (block.max.y - block.min.y) * 0.5f + setting.m_DimY * 0.5f, centre.z);
    CVector3D direction = m_LookDirection;
    if (m_RandomOrientation)
        direction = CVector3D(float(Random15()) / float(kRandomMax), 0.0f, float(Random15()) / float(kRandomMax));
    // A zero direction (both draws 0, or a cleared look direction) keeps the default facing.
    setting.m_Direction = direction.Length() > 0.0f ? direction.GetNormalized() : CVector3D(0.0f, 0.0f, -1.0f);
    CLevelEditorMessageSystem::GetInstance().AddMessage(std::move(packet));
}

} // namespace Game
