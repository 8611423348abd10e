/*
 * Drives the terrain brush: the listener turns mouse presses, moves and keys into a selected block
 * on the terrain grid and into build, remove and paint strokes at it. The bar's selection control
 * decides the path. With mouse selection, the pick ray chooses the block and held buttons repeat
 * strokes as the pointer moves. With keyboard selection, W/A/S/D/Q/E step the block and releasing
 * space applies the stroke. The tool keeps the brush settings bound to the bar, the selected block
 * clamped to the grid and a highlight box drawn by Update. Build and remove go as terrain packets
 * to the editor message system, while painting changes the terrain directly.
 */
#include "game/editor/CLETerrainBrushTool.h"

#include "game/cameras/CLevelEditorCamera.h"
#include "game/editor/BarPlacement.h"
#include "game/editor/CLevelEditorMessageSystem.h"
#include "game/world/CLevelManager.h"

#include "devgui/IDevGUI.h"
#include "input/CInputManager.h"
#include "platform/win/VirtualKeys.h"
#include "render/CCameraManager.h"
#include "render/CRenderer.h"

#include <algorithm>

namespace Game {

namespace {

// The devgui callbacks get the tool back from the client pointer, which BuildBar registers as
// this.
CLETerrainBrushTool& Tool(void* clientData) { return *static_cast<CLETerrainBrushTool*>(clientData); }

// The current camera's pick ray through the event's point of the viewport; false without a camera.
bool PointerRay(const Vesk::MouseEvent& event, CRay& ray)
{
    const Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera();
    if (!camera)
        return false;
    ray = camera->GetPickRay(event.fx, event.fy, true);
    return true;
}

// The bar's selected-block fields: a write selects the block written.
template <uint32_t BrushBlock::*Axis>
void SetAxis(const void* value, void* clientData)
{
    // For example, writing 7 to the x field keeps y and z, clamps x to kLastX if 7 is larger, and
    // moves the highlight onto the block.
    BrushBlock block = Tool(clientData).GetSelectedBlock();
    block.*Axis = *static_cast<const uint32_t*>(value);
    Tool(clientData).SetSelectedBlock(block);
    Tool(clientData).SelectBlock();
}

// Reads one coordinate of the selected block for the bar; the member pointer picks x, y or z.
template <uint32_t BrushBlock::*Axis>
void GetAxis(void* value, void* clientData)
{
    *static_cast<uint32_t*>(value) = Tool(clientData).GetSelectedBlock().*Axis;
}

// Ctrl turns a right press into nothing and a space release into a removal.
bool CtrlHeld() { return Vesk::CInputManager::GetInstance().IsKeyDown(win::VK_CONTROL); }

// The camera's slot 0 (Reset) switches an editor camera's keys back on; the brush keeps them.
void ResetCamera()
{
    Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera();
    if (!camera)
        return;
    camera->Reset();
    // Only an editor camera has input to switch off; any other camera is only reset.
    if (auto* editorCamera = dynamic_cast<CLevelEditorCamera*>(camera))
        editorCamera->DisableInput();
}

} // namespace

// Listener

void CLETerrainBrushListener::SetEnabled(bool enabled)
{
    // Both base flags are kept equal.
    Vesk::IKeyboardListener::m_Enabled = enabled;
    Vesk::IMouseListener::m_Enabled = enabled;
    // Disabling clears every held stroke, so a stroke cannot resume when the tool is shown again.
    if (!enabled)
        m_BuildingHeld = m_PaintingHeld = m_RemovingHeld = false;
}

void CLETerrainBrushListener::OnMouseDown(const Vesk::MouseEvent& event)
{
    CLETerrainBrushTool& tool = *m_Tool;
    CRay ray;
    // Without a camera the press changes nothing, not even the held flags.
    if (!PointerRay(event, ray))
        return;
    const bool byMouse = tool.m_SelectionControl == CLETerrainBrushTool::MouseSelection;
    const bool building = tool.m_TerrainMode == CLETerrainBrushTool::Building;
    if (event.button == 0) {
        // With keyboard selection a left press only moves the selection to the block under the
        // pointer; strokes come from the space key.
        if (!byMouse) {
            tool.SelectFromRay(ray);
        } else if (building) {
            // The held flag is set even when the pointer misses the terrain, so the stroke starts
            // once a move reaches it.
            m_BuildingHeld = true;
            if (tool.SelectFromRay(ray))
                tool.Build();
        } else {
            m_PaintingHeld = true;
            if (tool.SelectFromRay(ray))
                tool.Paint();
        }
    }
    // A right press removes only with mouse selection in Building mode, and not while Ctrl is
    // held; it is checked apart from the left branch.
    if (event.button == 1 && !CtrlHeld() && byMouse && building) {
        m_RemovingHeld = true;
        if (tool.SelectFromRay(ray))
            tool.Remove();
    }
}

void CLETerrainBrushListener::OnMouseMove(const Vesk::MouseEvent& event)
{
    CLETerrainBrushTool& tool = *m_Tool;
    CRay ray;
    if (!PointerRay(event, ray))
        return;
    // A stroke only where the pointer meets the terrain: a move over nothing edits nothing.
    if (m_BuildingHeld) {
        if (tool.SelectFromRay(ray))
            tool.Build();
    } else if (m_PaintingHeld) {
        if (tool.SelectFromRay(ray))
            tool.Paint();
    } else if (m_RemovingHeld) {
        if (tool.SelectFromRay(ray))
            tool.Remove();
    } else if (tool.m_SelectionControl == CLETerrainBrushTool::MouseSelection) {
        // With no stroke held, mouse selection makes the highlight follow the pointer.
        tool.SelectFromRay(ray);
    }
}

void CLETerrainBrushListener::OnMouseUp(const Vesk::MouseEvent& event)
{
    const CLETerrainBrushTool& tool = *m_Tool;
    // With keyboard selection the button is not looked at: build and paint are cleared on any
    // release.
    if (tool.m_SelectionControl == CLETerrainBrushTool::KeyboardSelection) {
        m_BuildingHeld = m_PaintingHeld = false;
        return;
    }
    if (event.button == 0) {
        // Which flag a left release clears depends on the mode at release time.
        if (tool.m_TerrainMode == CLETerrainBrushTool::Building)
            m_BuildingHeld = false;
        else
            m_PaintingHeld = false;
    } else if (event.button == 1) {
        m_RemovingHeld = false;
    }
}

void CLETerrainBrushListener::OnKeyDown(const Vesk::KeyEvent& event)
{
    CLETerrainBrushTool& tool = *m_Tool;
    if (tool.m_SelectionControl != CLETerrainBrushTool::KeyboardSelection)
        return;
    // Each key steps one coordinate by one and stops at 0 or the last index: A raises x and D
    // lowers it, W lowers z and S raises it, Q raises y and E lowers it.
    BrushBlock block = tool.GetSelectedBlock();
    switch (event.key) {
    case 'W': block.z -= block.z > 0 ? 1 : 0; break;
    case 'S': block.z += block.z < CLETerrainBrushTool::kLastZ ? 1 : 0; break;
    case 'A': block.x += block.x < CLETerrainBrushTool::kLastX ? 1 : 0; break;
    case 'D': block.x -= block.x > 0 ? 1 : 0; break;
    case 'Q': block.y += block.y < CLETerrainBrushTool::kLastY ? 1 : 0; break;
    case 'E': block.y -= block.y > 0 ? 1 : 0; break;
    // Z resets the camera without moving the selection.
    case 'Z': ResetCamera(); return;
    default: return;
    }
    // SetSelectedBlock clamps again, and SelectBlock moves the highlight to the new block.
    tool.SetSelectedBlock(block);
    tool.SelectBlock();
}

void CLETerrainBrushListener::OnKeyUp(const Vesk::KeyEvent& event)
{
    CLETerrainBrushTool& tool = *m_Tool;
    if (tool.m_SelectionControl != CLETerrainBrushTool::KeyboardSelection || event.key != win::VK_SPACE)
        return;
    const bool building = tool.m_TerrainMode == CLETerrainBrushTool::Building;
    // On a space release Ctrl selects removal, which happens only in Building mode; in Painting
    // mode Ctrl with space does nothing.
    if (CtrlHeld()) {
        if (building)
            tool.Remove();
    } else if (building) {
        tool.Build();
    } else {
        tool.Paint();
    }
}

// Tool

CLETerrainBrushTool::CLETerrainBrushTool() : m_Listener(std::make_unique<CLETerrainBrushListener>(this))
{
    // Starts disabled; Show enables it once the bar exists.
    m_Listener->SetEnabled(false);
}

CLETerrainBrushTool::~CLETerrainBrushTool() { Hide(); }

void CLETerrainBrushTool::Show()
{
    // A bar already present means the tool is shown, so nothing is built twice.
    if (!m_Bar.IsEmpty())
        return;
    BuildBar();
    m_Listener->SetEnabled(true);
}

void CLETerrainBrushTool::Hide()
{
    m_Listener->SetEnabled(false);
    Vesk::IDevGUI::DeleteBar(m_Bar);
}

void CLETerrainBrushTool::BuildBar()
{
    using Vesk::IDevGUI;
    m_Bar = IDevGUI::NewBar("TerrainBar");
    IDevGUI::Define("TerrainBar " + BarPlacement(1050, 10, 300, 650) +
                    " valueswidth=fit fontsize='2' help='Terrain Bar'");
    // Mode and selection control are bound directly, and the listener reads them at each event, so
    // a change applies to the next press.
    m_Bar.AddVarRW("ModeVar", IDevGUI::DefineEnum("TerrainModeEnum", {}), &m_TerrainMode,
                   "label='Mode' enum='0 {Painting}, 1 {Building}' key='`'");
    m_Bar.AddVarRW("SelectModeVar", IDevGUI::DefineEnum("SelectionModeEnum", {}), &m_SelectionControl,
                   "label='Selection Control' enum='0 {Mouse}, 1 {Keyboard}' key='1'");
    m_Bar.AddSeparator();
    // The selected block goes through SetAxis and GetAxis, so an edit is clamped and moves the
    // highlight instead of writing the block directly.
    m_Bar.AddVarCB("SelectionBlockWidthVar", devgui::TYPE_UINT32, SetAxis<&BrushBlock::x>, GetAxis<&BrushBlock::x>,
                   this, "label='SelectionBlockWidth' group='Selection Block'");
    m_Bar.AddVarCB("SelectionBlockHeightVar", devgui::TYPE_UINT32, SetAxis<&BrushBlock::y>, GetAxis<&BrushBlock::y>,
                   this, "label='SelectionBlockHeight' group='Selection Block'");
    m_Bar.AddVarCB("SelectionBlockDepthVar", devgui::TYPE_UINT32, SetAxis<&BrushBlock::z>, GetAxis<&BrushBlock::z>,
                   this, "label='SelectionBlockDepth' group='Selection Block'");
    m_Bar.AddVarRW("BrushTypeVar", IDevGUI::DefineEnum("BrushModeEnum", {}), &m_Brush.brushType,
                   "label='Brush Type' enum='0 {Cubic}, 1 {Diamond}, 2 {Circle}' key=2 group='Brush Properties'");
    // Plain bound variables, each registered by the loop below with its type, address and
    // definition; adding a brush field here takes one more row.
    const struct {
        const char* name;
        devgui::TypeId type;
        void* variable;
        const char* definition;
    } bound[] = {
        {"DisplacementHeightVar", devgui::TYPE_UINT32, &m_Brush.blocksToAddHeight,
         "label='Blocks To Add Height' group='Brush Properties'"},
        {"BrushWidthVar", devgui::TYPE_UINT32, &m_Brush.brushWidth,
         "label='Brush Width' keyincr=n keydecr=m group='Cubic'"},
        {"BrushHeightVar", devgui::TYPE_UINT32, &m_Brush.brushDepth,
         "label='Brush Depth' keyincr=h keydecr=j group='Cubic'"},
        {"BrushDiamondLengthVar", devgui::TYPE_UINT32, &m_Brush.diamondSideLength,
         "label='Brush Diamond Side Length' group='Diamond'"},
        {"BrushDiamondPyramidVar", devgui::TYPE_BOOL, &m_Brush.pyramidal, "label='Pyramidal Blocks' group='Diamond'"},
        {"BrushRadiusVar", devgui::TYPE_UINT32, &m_Brush.brushRadius, "label='Brush Radius' group='Circular'"},
        {"BrushEnableSphereHeightVar", devgui::TYPE_BOOL, &m_Brush.sphereHeight,
         "label='Brush Height' group='Circular'"},
        {"BrushHeightDisplVar", devgui::TYPE_UINT32, &m_Brush.heightDisplacement,
         "label='Brush Height Displ' group='Circular'"},
    };
    for (const auto& variable : bound)
        m_Bar.AddVarRW(variable.name, variable.type, variable.variable, variable.definition);
    // These nest the three shape groups inside Brush Properties, so they come after the variables
    // that created the groups.
    IDevGUI::Define("TerrainBar/Circular group='Brush Properties'");
    IDevGUI::Define("TerrainBar/Cubic group='Brush Properties'");
    IDevGUI::Define("TerrainBar/Diamond group='Brush Properties'");
    m_Bar.AddSeparator();
    // m_PaintColour is an array, passed by its address; PaintColour255 scales it for strokes.
    m_Bar.AddVarRW("TerrainPaintColor", devgui::TYPE_COLOR3F, m_PaintColour, "label='PaintColor' group='Paint Color'");
    m_Bar.AddSeparator();
    m_Bar.AddVarRW("DisplaceFromTopCheckbox", devgui::TYPE_BOOL, &m_Brush.displaceFromTop,
                   "label='Displace From Top' group='Building Properties'");
    m_Bar.AddVarRW("HeightNoiseCheckbox", devgui::TYPE_BOOL, &m_Brush.noiseHeight,
                   "label='Noise Height' group='Building Properties'");
    m_Bar.AddVarRW("DestructibleCheckbox", devgui::TYPE_BOOL, &m_Brush.destructible,
                   "label='Destructible blocks' group='Building Properties'");
    m_Bar.AddSeparator();
}

void CLETerrainBrushTool::Update(float)
{
    // The bar shows the sizes a stroke uses.
    ClampBrushSize(m_Brush);
    if (!m_HighlightShown)
        return;
    // The highlight repeats over the cubic brush's width and depth, whatever the brush.
    const CVector3D size = m_HighlightBox.max - m_HighlightBox.min;
    Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
    // Copies past the grid's edge would mark nothing the brush reaches.
    const uint32_t columns = std::min<uint32_t>(m_Brush.brushWidth, MAX_WIDTH - m_SelectedBlock.x);
    const uint32_t rows = std::min<uint32_t>(m_Brush.brushDepth, MAX_DEPTH - m_SelectedBlock.z);
    // For example, a brush width of 4 with only 2 blocks left before MAX_WIDTH draws 2 columns;
    // each copy is shifted by the highlight's own size along x and z.
    for (uint32_t i = 0; i < columns; ++i)
        for (uint32_t j = 0; j < rows; ++j) {
            const CVector3D offset(size.x * float(i), 0.0f, size.z * float(j));
            renderer.DrawAABB(CAABB(m_HighlightBox.min + offset, m_HighlightBox.max + offset), 0.0f, 255.0f, 0.0f);
        }
}

bool CLETerrainBrushTool::SelectFromRay(const CRay& ray)
{
    const CTerrain* terrain = CLevelManager::GetInstance().GetTerrain();
    CAABB hit;
    // A miss or a missing terrain leaves the selection and the highlight as they were and returns
    // false, which stops the callers' stroke for that event.
    if (!terrain || !terrain->PickBlock(ray, hit))
        return false;
    const CVector3D centre = hit.GetCenter();
    const CVector3D half = (hit.max - hit.min) * 0.5f;
    // The highlight is the hit block stretched 1 unit above and 1 below, so it is 2 taller than
    // the block.
    m_HighlightBox =
        CAABB(centre - CVector3D(half.x, half.y + 1.0f, half.z), centre + CVector3D(half.x, half.y + 1.0f, half.z));
    m_HighlightShown = true;
    // The centre lies on the block's own point: half a block more keeps the truncation on it.
    const float block = terrain->GetBlockSize();
    SetSelectedBlock(ToBrushBlock(BlockPosition(centre + CVector3D(0.5f, 0.5f, 0.5f) * block, block, *terrain)));
    return true;
}

void CLETerrainBrushTool::SelectBlock()
{
    const CTerrain* terrain = CLevelManager::GetInstance().GetTerrain();
    if (!terrain)
        return;
    CVector3D centre;
    // The highlight comes from the stored block rather than a pick, so keyboard and bar selections
    // show where a stroke will land.
    terrain->BlockToWorld(centre, ToBlockPosition(m_SelectedBlock));
    const float size = terrain->GetBlockSize();
    m_HighlightBox = CAABB(centre, size, size + 1.0f, size);
    m_HighlightShown = true;
}

void CLETerrainBrushTool::SetSelectedBlock(const BrushBlock& block)
{
    // Each coordinate is clamped to its last index, and unsigned values cannot go below 0, so
    // every stored block lies in the grid.
    m_SelectedBlock = {std::min(block.x, kLastX), std::min(block.y, kLastY), std::min(block.z, kLastZ)};
}

void CLETerrainBrushTool::SetHighlight(bool shown, const CAABB& box)
{
    m_HighlightShown = shown;
    m_HighlightBox = box;
}

CVector3D CLETerrainBrushTool::PaintColour255() const
{
    // Each channel is multiplied by 255, so a bar colour of 0.5 becomes 127.5.
    return CVector3D(m_PaintColour[0], m_PaintColour[1], m_PaintColour[2]) * 255.0f;
}

void CLETerrainBrushTool::Build() { Stroke(true); }

void CLETerrainBrushTool::Remove() { Stroke(false); }

void CLETerrainBrushTool::Stroke(bool adding)
{
    // A height of 0 sends no packet, for removal as well as building.
    if (m_Brush.blocksToAddHeight == 0)
        return;
    const BrushStroke stroke = adding ? BrushStroke::Build : BrushStroke::Remove;
    auto packet = std::make_unique<TerrainMessagePacket>();
    packet->m_Positions = BrushRegion(m_Brush, m_SelectedBlock, stroke);
    // An empty region sends nothing.
    if (packet->m_Positions.empty())
        return;
    packet->m_Adding = adding;
    packet->m_Column = m_Brush.displaceFromTop;
    // The packet carries the region, whether it adds, whether it works from the column top, how
    // many blocks per column and the colour; removal always uses white.
    packet->m_Count = BrushColumnCount(m_Brush, stroke);
    packet->m_Colour = adding ? PaintColour255() : CVector3D(255.0f, 255.0f, 255.0f);
    CLevelEditorMessageSystem::GetInstance().AddMessage(std::move(packet));
}

void CLETerrainBrushTool::Paint()
{
    CTerrain* terrain = CLevelManager::GetInstance().GetTerrain();
    // Painting changes the terrain at once instead of sending a packet; without terrain nothing
    // happens.
    if (terrain)
        terrain->PaintBlocks(BrushRegion(m_Brush, m_SelectedBlock, BrushStroke::Paint), PaintColour255());
}

} // namespace Game
