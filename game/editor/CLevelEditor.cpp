/*
 * Lays the level editor over the running level and drives it through the singleton's Init and
 * Shutdown. Init records the debug display switches, the profiler switch and every live entity's
 * visibility, forces the editor's own display, and creates the input listener and the four layer
 * tools; Shutdown dismisses any open dialog and puts all of that back. Update runs only the tool
 * of the current layer and labels the triggers. Watcher-bar edits and deletions go to the message
 * system as undoable packets. File actions wait on asynchronous dialogs whose answers come back
 * through the On…Answer callbacks; NewLevel, Reset and a confirmed Load leave the editor with a
 * restart.
 */
#include "game/editor/CLevelEditor.h"

#include "game/base/CSlotHash.h"
#include "game/base/DebugSwitches.h"
#include "game/base/GameEnums.h"
#include "game/cameras/CLevelEditorCamera.h"
#include "game/editor/BarPlacement.h"
#include "game/editor/CLELinker.h"
#include "game/editor/CLEObjectControl.h"
#include "game/editor/CLESpatialsTool.h"
#include "game/editor/CLETerrainBrushTool.h"
#include "game/editor/CLevelEditorMessageSystem.h"
#include "game/editor/EditorMessage.h"
#include "game/editor/EditorTriggers.h"
#include "game/editor/EntityNames.h"
#include "game/editor/EntityPicking.h"
#include "game/editor/LevelFileNames.h"
#include "game/entities/CEntity.h"
#include "game/entities/CEntityFactory.h"
#include "game/entities/CGameTrigger.h"
#include "game/world/CLevelLineup.h"
#include "game/world/CLevelManager.h"

#include "debug/CDebugOutputManager.h"
#include "devgui/IDevGUI.h"
#include "frame/CGameManager.h"
#include "input/CInputManager.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/win/VirtualKeys.h"
#include "render/CCameraManager.h"
#include "render/CRenderer.h"
#include "render/ScreenProjection.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Game {

namespace {

// Installed as the dev GUI's global help on each Init.
constexpr const char* kHelp = "Welcome to pmarls level editor! \nWASD to move camera. Right-click to move the cameras "
                              "lookat.\nMiddle click and move to move cameras x and z. Middle scroll to zoom in/out.";

// The menu bar's height; the watcher bar's placement adds it so the watcher bar starts below the
// menu bar.
constexpr int kMenuBarHeight = 360;

// Every bar callback here is registered with `this` as client data, so the void pointer is always
// the editor itself.
CLevelEditor& Editor(void* clientData) { return *static_cast<CLevelEditor*>(clientData); }

// The folder the level manager saves levels into, as an absolute path.
std::string LevelsFolder()
{
    // The error_code overload of absolute does not throw: on failure it returns an empty path, and
    // the dialog then opens with an empty initial directory.
    std::error_code error;
    return std::filesystem::absolute(CLevelLineup::kLevelsDirectory, error).string();
}

// The common request for Load and SaveAs: only .xml files, starting in the levels folder.
dialogs::FileDialogRequest LevelDialog(const char* title)
{
    dialogs::FileDialogRequest request;
    request.title = title;
    request.filter = "*.xml";
    request.initialDirectory = LevelsFolder();
    return request;
}

// The watcher bar's accessors: each works on the editor's selection and does nothing without one.
template <typename Action>
void WithSelection(void* clientData, Action action)
{
    if (CEntity* entity = Editor(clientData).GetSelectedEntity())
        action(*entity);
}

// A TYPE_DIR3F variable's value is three consecutive floats, written here in x, y, z order;
// VectorOf reads them back in the same order.
void CopyVector(void* value, const CVector3D& v)
{
    float* out = static_cast<float*>(value);
    out[0] = v.x, out[1] = v.y, out[2] = v.z;
}

CVector3D VectorOf(const void* value)
{
    const float* in = static_cast<const float*>(value);
    return CVector3D(in[0], in[1], in[2]);
}

// Both editor cameras, so that the one a later layer change makes current has the same keys.
void SetEditorCameraKeys(bool enabled)
{
    // A camera that is missing or is not a CLevelEditorCamera fails the dynamic_cast and is
    // skipped.
    for (const char* name : {"editorcamera", "terraineditorcamera"})
        if (auto* camera = dynamic_cast<CLevelEditorCamera*>(Vesk::CCameraManager::GetInstance().GetCamera(name)))
            enabled ? camera->EnableInput() : camera->DisableInput();
}

// TYPE_STDSTRING variables hand over a std::string, which is overwritten here.
void SetText(void* value, const std::string& text) { *static_cast<std::string*>(value) = text; }

// A watcher-bar edit of the selection, as an undoable properties packet.
template <typename Change>
void EditSelection(void* clientData, Change change)
{
    // The entity itself is not edited here: the change touches only the packet's m_New, and the
    // packet goes to the message system that also serves Undo and Redo. With no selection, no
    // packet is made.
    CEntity* entity = Editor(clientData).GetSelectedEntity();
    if (!entity)
        return;
    auto packet = std::make_unique<EntityPropertiesMessagePacket>(entity);
    change(packet->m_New);
    CLevelEditorMessageSystem::GetInstance().AddMessage(std::move(packet));
}

} // namespace

// Input listener

void CLevelEditorInputListener::OnMouseUp(const Vesk::MouseEvent& event)
{
    // Only releases of button 0 select, and never on the Terrain or Spatials layers.
    const uint32_t layer = m_Editor->GetLayer();
    if (event.button != 0 || layer == CLevelEditor::TerrainLayer || layer == CLevelEditor::SpatialsLayer)
        return;
    // A release that ends a handle drag, or makes an entity in Create mode, keeps the selection.
    if (const CLEObjectControl* objects = m_Editor->GetObjectControl()) {
        const bool objectLayer = layer == CLevelEditor::UnitsLayer || layer == CLevelEditor::DoodadsLayer;
        // A handle drag ends without reselecting on any layer; the Create-mode exception holds
        // only on Units and Doodads.
        if (objects->GetListener().IsDragging() || (objectLayer && objects->GetMode() == CLEObjectControl::CreateMode))
            return;
    }
    // A miss returns null, which clears the selection and its watcher bar, so clicking empty space
    // deselects.
    m_Editor->SelectEntity(m_Editor->PickEntityAtMouse());
}

void CLevelEditorInputListener::OnKeyUp(const Vesk::KeyEvent& event)
{
    // Acts on the key's release, not its press; DeleteSelection does nothing without a selection.
    if (event.key == win::VK_DELETE)
        m_Editor->DeleteSelection();
}

// Life

CLevelEditor::CLevelEditor() = default;

// Shutdown returns at once when the editor is not active, so destroying an editor that is already
// shut down does nothing more.
CLevelEditor::~CLevelEditor() { Shutdown(); }

bool CLevelEditor::Init()
{
    // Shutting down first puts back the display switches, so the values recorded below are the
    // game's own and not the editor's overrides from the last Init.
    if (m_Active)
        Shutdown();
    Vesk::IDevGUI::SetGlobalHelp(kHelp);
    BuildMenuBar();
    // The editor's messages and labels need the debug texts; the profiler overlay would share
    // their line slots.
    Vesk::CDebugOutputManager& debug = Vesk::CDebugOutputManager::GetInstance();
    Vesk::CGameManager& game = Vesk::CGameManager::GetInstance();
    // The current switches are recorded before being forced, and Shutdown restores exactly these
    // four.
    m_LogWasHidden = debug.IsLogHidden();
    m_LinesWereHidden = debug.AreLinesHidden();
    m_ScreenTextsWereHidden = debug.AreScreenTextsHidden();
    m_ProfilerWasShown = game.IsProfilerShown();
    debug.SetLogHidden(false);
    debug.SetLinesHidden(false);
    debug.SetScreenTextsHidden(false);
    game.SetProfilerShown(false);
    // The listener and tools exist only between Init and Shutdown; the object control and the
    // linker are given the editor itself.
    m_Listener = std::make_unique<CLevelEditorInputListener>(this);
    m_TerrainBrush = std::make_unique<CLETerrainBrushTool>();
    m_Spatials = std::make_unique<CLESpatialsTool>();
    m_ObjectControl = std::make_unique<CLEObjectControl>(this);
    m_Linker = std::make_unique<CLELinker>(this);
    CLevelEditorMessageSystem::GetInstance().Init();
    // The message line speaks of the level it was written over: a level loaded since clears it.
    const unsigned loads = CLevelManager::GetInstance().GetLoadCount();
    // std::exchange stores the new count and returns the old one: with 3 seen and 4 now, the
    // message is cleared and 4 is kept; with no load in between, the old message stays.
    if (std::exchange(m_LoadsSeen, loads) != loads)
        WriteEditorMessage(std::string());
    // A Save As that renames an entity keeps off the names an undo or redo may give back.
    CLevelManager::GetInstance().SetNamesHeldElsewhere(
        [] { return CLevelEditorMessageSystem::GetInstance().GetHeldNames(); });
    m_Active = true;
    CDebugSwitches::GetInstance().m_EditorDisplay = true;
    // The snapshot holds handles rather than pointers, so an entity deleted while editing is
    // skipped when Shutdown restores visibility.
    m_VisibilityOnOpen.clear();
    for (const auto& entry : CEntityFactory::GetInstance().GetLiveEntities())
        m_VisibilityOnOpen.emplace_back(EntityHandle(entry.second), entry.second->IsVisible());
    // Slaves are shown while editing; Shutdown puts visibility back from the snapshot, not through
    // ShowSlaves.
    ShowSlaves(true);
    // The layer is assigned directly rather than through SetLayer, so no tool's Show or Hide runs
    // here.
    m_Layer = NoLayers;
    m_CameraInput = true;
    return true;
}

void CLevelEditor::Shutdown()
{
    if (!m_Active)
        return;
    // The dialog callbacks capture this editor, so an open dialog is dismissed before the tools
    // and the listener go.
    if (m_DialogShowing)
        dialogs::GetFileDialogs().Dismiss();
    m_DialogShowing = false;
    // The level plays on with every entity shown or hidden as it was when the editor opened.
    for (const auto& entry : m_VisibilityOnOpen)
        if (CEntity* entity = entry.first.Get(); entity && entity->IsVisible() != entry.second)
            entity->SetVisible(entry.second);
    m_VisibilityOnOpen.clear();
    m_SlavesShown = false;
    // DeleteAllBars removes every dev GUI bar, the tools' bars included; then the two bar objects
    // here are cleared.
    Vesk::IDevGUI::DeleteAllBars();
    m_MenuBar.Clear();
    m_WatcherBar.Clear();
    Vesk::CDebugOutputManager& debug = Vesk::CDebugOutputManager::GetInstance();
    debug.SetLogHidden(m_LogWasHidden);
    debug.SetLinesHidden(m_LinesWereHidden);
    debug.SetScreenTextsHidden(m_ScreenTextsWereHidden);
    Vesk::CGameManager::GetInstance().SetProfilerShown(m_ProfilerWasShown);
    CLevelEditorMessageSystem::GetInstance().Clear();
    CLevelManager::GetInstance().SetNamesHeldElsewhere(nullptr);
    m_TerrainBrush.reset();
    m_Spatials.reset();
    // Re-enables the keys of both editor cameras, which the Terrain layer turns off, so neither
    // camera is left without input.
    SetEditorCameraKeys(true);
    m_ObjectControl.reset();
    m_Linker.reset();
    m_Selected.Reset();
    m_Listener.reset();
    // Trigger labels are added every Update, so they would otherwise stay on screen after the
    // editor closes.
    debug.ClearScreenText();
    CDebugSwitches::GetInstance().m_EditorDisplay = false;
    m_Layer = NoLayers;
    m_Active = false;
}

void CLevelEditor::BuildMenuBar()
{
    using Vesk::IDevGUI;
    m_MenuBar = IDevGUI::NewBar("Menus");
    // Tall enough to show every entry, the "Layers" selector and the file name included.
    IDevGUI::Define("Menus " + BarPlacement(10, 10, 250, kMenuBarHeight) +
                    " fontsize='2' help='Main Menu Bar' valueswidth=fit buttonalign=center");
    // One row of the file section: dev GUI name, callback and definition string.
    struct Button {
        const char* name;
        devgui::ButtonCallback action;
        const char* definition;
    };
    const Button files[] = {
        {"NewLevelBtn", [](void* c) { Editor(c).NewLevel(); },
         "label='New Level..' key=F1 help='Generate a new level'"},
        {"SaveAsLevelBtn", [](void* c) { Editor(c).SaveAs(); },
         "label='Save Entire Level As..' help='Save entire level as new file..'"},
        {"SaveEntityBtn", [](void* c) { Editor(c).SaveEntity(); },
         "label='Save selected entity..' key=F2 help='Save only entities loaded earlier from this level'"},
        {"SaveRecentBtn", [](void* c) { Editor(c).SaveRecent(); },
         "label='Save Recently Added/Deleted' help='Save recently added/loaded entities..'"},
        {"SaveTerrainBtn", [](void* c) { Editor(c).SaveTerrain(); }, "label='Save Terrain' help='Save Terrain..'"},
        {"ResumeLevelBtn", [](void* c) { Editor(c).Resume(); }, "label='Resume..' key=F4 help='Resumes the level'"},
        {"ResetLevelBtn", [](void* c) { Editor(c).Reset(); },
         "label='Reset..' key=F5 help='Resets this level while still in editor state'"},
        {"LoadLevelBtn", [](void* c) { Editor(c).Load(); }, "label='Load..' key=F6 help='Loads a level'"},
    };
    // Each button gets the editor as its client data, which Editor() casts back.
    for (const Button& b : files)
        m_MenuBar.AddButton(b.name, b.action, this, b.definition);
    m_MenuBar.AddSeparator();
    // Undo and Redo ignore the client data and go straight to the message system singleton.
    m_MenuBar.AddButton(
        "UndoBtn", [](void*) { CLevelEditorMessageSystem::GetInstance().Undo(); }, this,
        "label='Undo' key=CTRL+z help='Attempts to undo the last action'");
    m_MenuBar.AddButton(
        "RedoBtn", [](void*) { CLevelEditorMessageSystem::GetInstance().Redo(); }, this,
        "label='Redo' key=CTRL+a help='Attempts to redo the last action'");
    m_MenuBar.AddSeparator();
    m_MenuBar.AddButton(
        "ShowSlavesBtn", [](void* c) { Editor(c).ShowSlaves(!Editor(c).AreSlavesShown()); }, this,
        "label='Hide/Show Slaves' key=CTRL+f help='Shows all slave entities'");
    m_MenuBar.AddSeparator();
    // The enum is defined empty; its entries come from the definition string below, whose values 0
    // to 5 follow the Layer enum from NoLayers to LinkerLayer.
    const Vesk::DevGUIType layers = IDevGUI::DefineEnum("LayerEnum", {});
    // The setter casts the chosen int32 value to a layer for ChangeLayer; the getter writes
    // m_Layer back as int32.
    m_MenuBar.AddVarCB(
        "Layers", layers,
        [](const void* v, void* c) { Editor(c).ChangeLayer(uint32_t(*static_cast<const int32_t*>(v))); },
        [](void* v, void* c) { *static_cast<int32_t*>(v) = int32_t(Editor(c).GetLayer()); }, this,
        "label='Layers' enum='0 {No Layers}, 1 {Terrain}, 2 {Units}, 3 {Doodads}, 4 {Spatials}, 5{Linker}' key=Tab");
    m_MenuBar.AddSeparator();
    // The file the saves write, which may be a copy of a level under another name.
    const CLevelManager& level = CLevelManager::GetInstance();
    const std::string path = level.GetLevelPath();
    // Keeps the text after the last '/': "levels/a.xml" gives "a.xml". With no '/', find_last_of
    // returns npos, npos + 1 wraps to 0 and the whole path is kept.
    const std::string file = level.HasLevelFile() ? path.substr(path.find_last_of('/') + 1) : "(not saved yet)";
    // A button with no callback serves as a text label; OnSaveAnswer replaces it under the same
    // name.
    m_MenuBar.AddButton("LevelText", nullptr, this, "label='Filename of level: " + file + "'");
}

// Per frame

void CLevelEditor::Update(float dt)
{
    Vesk::CDebugOutputManager& debug = Vesk::CDebugOutputManager::GetInstance();
    // Screen texts are rebuilt every frame, so a trigger label lasts only one frame unless it is
    // added again.
    debug.ClearScreenText();
    // Only the tool of the current layer runs each frame; on the Linker layer that means only
    // drawing the links.
    if (m_TerrainBrush && m_Layer == TerrainLayer)
        m_TerrainBrush->Update(dt);
    else if (m_Spatials && m_Layer == SpatialsLayer)
        m_Spatials->Update(dt);
    else if (m_ObjectControl && (m_Layer == UnitsLayer || m_Layer == DoodadsLayer))
        m_ObjectControl->Update(dt);
    else if (m_Linker && m_Layer == LinkerLayer)
        m_Linker->DrawLinks();
    const Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
    const float width = float(renderer.GetScreenWidth()), height = float(renderer.GetScreenHeight());
    // A zero-sized screen (for example a minimized window) skips the labels and avoids dividing by
    // zero below.
    if (width <= 0.0f || height <= 0.0f)
        return;
    // The triggers' names at their places.
    for (CGameTrigger* trigger : LiveGameTriggers()) {
        const CVector3D& p = trigger->GetPosition();
        const float world[3] = {p.x, p.y, p.z};
        float screen[2];
        // A position that WorldToScreen cannot project is skipped; the pixels are turned into
        // fractions of the screen, so x 640 on a 1280-wide screen becomes 0.5, drawn in white.
        if (Vesk::WorldToScreen(screen, world))
            debug.AddScreenText(trigger->GetName(), screen[0] / width, screen[1] / height, 255.0f, 255.0f, 255.0f);
    }
}

// Layers

void CLevelEditor::ChangeLayer(uint32_t layer)
{
    // m_Layer is still the old layer here, so the camera of the layer being left becomes current:
    // leaving Terrain makes "terraineditorcamera" current, and leaving any other layer makes
    // "editorcamera" current.
    Vesk::CCameraManager::GetInstance().SetCurrentCamera(
        m_Layer == TerrainLayer ? "terraineditorcamera" : "editorcamera", false);
    SetLayer(layer);
}

void CLevelEditor::SetLayer(uint32_t layer)
{
    m_Layer = layer;
    // Camera keys are off only on Terrain, where the brush's listener uses the keys to move the
    // selected block.
    m_CameraInput = layer != TerrainLayer;
    SetEditorCameraKeys(m_CameraInput);
    // These layers edit no entities, so the selection and its watcher bar are dropped.
    if (layer == TerrainLayer || layer == SpatialsLayer || layer == LinkerLayer)
        SelectEntity(nullptr);
    if (m_TerrainBrush && layer == TerrainLayer) {
        m_TerrainBrush->Show();
    } else if (m_TerrainBrush) {
        m_TerrainBrush->Hide();
        // A brush that is hidden also drops its highlight box.
        m_TerrainBrush->SetHighlight(false, CAABB());
    }
    if (m_Spatials && layer == SpatialsLayer)
        m_Spatials->Show();
    else if (m_Spatials)
        m_Spatials->Hide();
    if (m_ObjectControl && (layer == UnitsLayer || layer == DoodadsLayer))
        m_ObjectControl->Show();
    else if (m_ObjectControl)
        m_ObjectControl->Hide();
    if (m_Linker && layer == LinkerLayer)
        m_Linker->Show();
    else if (m_Linker)
        m_Linker->Hide();
}

// Selection

void CLevelEditor::SelectEntity(CEntity* entity)
{
    // The watcher bar is rebuilt on every selection because its size row depends on the selected
    // kind; it is built only while the editor is active.
    DeleteWatcherBar();
    m_Selected = EntityHandle(entity);
    if (entity && m_Active)
        BuildWatcherBar();
}

void CLevelEditor::DeleteWatcherBar() { Vesk::IDevGUI::DeleteBar(m_WatcherBar); }

void CLevelEditor::BuildWatcherBar()
{
    using Vesk::IDevGUI;
    m_WatcherBar = IDevGUI::NewBar("EntityWatcherBar");
    // Below the menu bar, and short enough to end above the editor's message line (debug line
    // 27) in a 720-pixel window.
    IDevGUI::Define("EntityWatcherBar " + BarPlacement(10, 20 + kMenuBarHeight, 320, 215) +
                    " valueswidth=fit fontsize='2' help='Object Watcher Bar'");
    // Position and direction edits become undoable property packets through EditSelection.
    m_WatcherBar.AddVarCB(
        "EntityPosition", devgui::TYPE_DIR3F,
        [](const void* v, void* c) { EditSelection(c, [v](auto& p) { p.position = VectorOf(v); }); },
        [](void* v, void* c) { WithSelection(c, [v](CEntity& e) { CopyVector(v, e.GetPosition()); }); }, this, "");
    // A kind whose level element keeps no size shows it read-only: a new size would not be saved.
    const CEntity* selected = m_Selected.Get();
    // With no selection, the size row is read-only.
    const bool sized = selected && selected->HasSavedDimensions();
    // Sizes that IsUsableDimensions rejects produce a message and no packet.
    const devgui::SetVarCallback resize = [](const void* v, void* c) {
        const CVector3D dimensions = VectorOf(v);
        if (IsUsableDimensions(dimensions))
            EditSelection(c, [&dimensions](auto& p) { p.dimensions = dimensions; });
        else
            WriteEditorMessage("Dimensions refused: each must be above 0 and at most " +
                               std::to_string(int(kMaxEntityDimension)));
    };
    // A null setter makes the row read-only, and the definition relabels it to say so.
    m_WatcherBar.AddVarCB(
        "EntityDimensions", devgui::TYPE_DIR3F, sized ? resize : nullptr,
        [](void* v, void* c) { WithSelection(c, [v](CEntity& e) { CopyVector(v, e.GetDimensions()); }); }, this,
        sized ? "" : "label='Size (read-only)' help='EntityDimensions: the level file keeps no size for this kind'");
    m_WatcherBar.AddVarCB(
        "EntityDirection", devgui::TYPE_DIR3F,
        [](const void* v, void* c) { EditSelection(c, [v](auto& p) { p.direction = VectorOf(v); }); },
        [](void* v, void* c) { WithSelection(c, [v](CEntity& e) { CopyVector(v, e.GetDirection()); }); }, this, "");
    m_WatcherBar.AddVarCB(
        "EntityName", devgui::TYPE_STDSTRING,
        [](const void* v, void* c) {
            const std::string& name = *static_cast<const std::string*>(v);
            CEntity* entity = Editor(c).GetSelectedEntity();
            // An empty result means the name is accepted; with no selection nothing is refused,
            // and EditSelection then does nothing.
            const std::string refused = entity ? RefusedEntityName(name, *entity) : std::string();
            if (!refused.empty())
                WriteEditorMessage("Name refused: " + refused);
            else
                EditSelection(c, [&name](auto& p) { p.name = name; });
        },
        [](void* v, void* c) { WithSelection(c, [v](CEntity& e) { SetText(v, e.GetName()); }); }, this, "");
    // Type, prefab and trigger-prefab rows have no setter, so they are display only.
    m_WatcherBar.AddVarCB(
        "EntityType", devgui::TYPE_STDSTRING, nullptr,
        [](void* v, void* c) {
            WithSelection(
                c, [v](CEntity& e) { SetText(v, CSlotHash::GetInstance().NameOf(e.GetType(), SLOT_ENTITY_TYPE)); });
        },
        this, "");
    m_WatcherBar.AddVarCB(
        "EntityPrefabname", devgui::TYPE_STDSTRING, nullptr,
        [](void* v, void* c) { WithSelection(c, [v](CEntity& e) { SetText(v, e.GetPrefabName()); }); }, this, "");
    m_WatcherBar.AddVarCB(
        "GameTriggerPrefabname", devgui::TYPE_STDSTRING, nullptr,
        [](void* v, void* c) {
            WithSelection(c, [v](CEntity& e) {
                // For entities that are not game triggers, the row shows an empty string.
                auto* trigger = dynamic_cast<CGameTrigger*>(&e);
                SetText(v, trigger ? trigger->GetTriggerPrefabName() : std::string());
            });
        },
        this, "");
}

void CLevelEditor::ShowSlaves(bool show)
{
    // Sets the visibility of the slaves of every live trigger; the menu button flips this using
    // the stored flag.
    m_SlavesShown = show;
    for (CGameTrigger* trigger : LiveGameTriggers())
        for (CEntity* slave : trigger->GetSlaveEntities())
            slave->SetVisible(show);
}

void CLevelEditor::DeleteSelection()
{
    CEntity* entity = m_Selected.Get();
    if (!entity)
        return;
    // The selection and its watcher bar are cleared before the deletion packet is queued.
    SelectEntity(nullptr);
    CLevelEditorMessageSystem::GetInstance().AddMessage(std::make_unique<DeleteEntityMessagePacket>(entity));
}

// Picking

CEntity* CLevelEditor::PickEntityAtMouse() const { return PickEntityAtMouseExcluding({}); }

CEntity* CLevelEditor::PickEntityAtMouseExcluding(const std::vector<int>& excludedTypes) const
{
    // With no current camera, nothing is picked.
    const Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera();
    if (!camera)
        return nullptr;
    // An empty exclusion list, as PickEntityAtMouse passes, excludes nothing.
    return PickEntityAlongRay(camera->GetMousePickRay(true), excludedTypes, excludedTypes.empty() ? 1.0f : 2.25f);
}

// Files

void CLevelEditor::LeaveEditor(bool restart)
{
    Vesk::CGameManager& game = Vesk::CGameManager::GetInstance();
    if (!restart) {
        // Resume pops only the editor's own state; the level goes on as it is.
        game.PopState();
        return;
    }
    // The restart goes to the top state: the screens laid over the level's own state, at the
    // bottom of the stack (a pause screen, its options), go with the editor, so that the level
    // starts over.
    for (size_t above = game.GetStateCount(); above > 1; --above)
        game.PopState();
    game.RequestRestart();
}

void CLevelEditor::NewLevel()
{
    // The empty level is set as the next level before the restart loads it.
    CLevelManager::GetInstance().SetNewLevel();
    LeaveEditor(true);
}

void CLevelEditor::Resume() { LeaveEditor(false); }

void CLevelEditor::Reset()
{
    // The file the menu names, or the empty level again for a level that has none yet.
    CLevelManager& level = CLevelManager::GetInstance();
    // Reloads the named file, so edits not yet saved are dropped.
    if (level.HasLevelFile())
        level.SetLevelFileName(level.GetLevelPath());
    else
        level.SetNewLevel();
    LeaveEditor(true);
}

void CLevelEditor::Load()
{
    // Holds what RequestOpen returns, which Shutdown uses to decide whether to dismiss a dialog.
    m_DialogShowing = dialogs::GetFileDialogs().RequestOpen(
        LevelDialog("Open Level XML File"), [this](const dialogs::FileDialogAnswer& answer) { OnLoadAnswer(answer); });
}

void CLevelEditor::OnLoadAnswer(const dialogs::FileDialogAnswer& answer)
{
    // Cleared before anything else so that every path out of the answer leaves no dialog marked as
    // showing.
    m_DialogShowing = false;
    if (!answer.chosen) {
        WriteEditorMessage("Load cancelled: the level and its edits stay");
        return;
    }
    std::error_code error;
    // is_regular_file is false for a missing path, a folder or an error, and the editor then stays
    // open over the current level.
    if (!std::filesystem::is_regular_file(answer.path, error)) {
        WriteEditorMessage("Load refused: no level file at " + answer.path);
        return;
    }
    CLevelManager::GetInstance().SetLevelFileName(answer.path);
    LeaveEditor(true);
}

void CLevelEditor::SaveAs()
{
    dialogs::FileDialogRequest request = LevelDialog("Save Level XML File");
    // The save writes the level the name maps to, in the levels folder: the question is about it.
    request.replaceQuestion = [](const std::string& chosen) { return LevelReplaceQuestion(chosen, LevelsFolder()); };
    m_DialogShowing = dialogs::GetFileDialogs().RequestSave(
        request, [this](const dialogs::FileDialogAnswer& answer) { OnSaveAnswer(answer); });
}

void CLevelEditor::OnSaveAnswer(const dialogs::FileDialogAnswer& answer)
{
    m_DialogShowing = false;
    if (!answer.chosen)
        return;
    CLevelManager& level = CLevelManager::GetInstance();
    // The save always goes into the levels folder; outside records that the chosen folder was
    // elsewhere, for the message.
    const LevelSaveName target = LevelNameForSavePath(answer.path, LevelsFolder());
    if (target.name.empty()) {
        WriteEditorMessage("Level not saved: the chosen file has no name");
        return;
    }
    // An empty result means the name is accepted.
    const std::string refused = RefusedLevelName(target.name);
    if (!refused.empty()) {
        WriteEditorMessage("Level not saved as " + target.name + ".xml: " + refused);
        return;
    }
    if (!level.SaveLevel(target.name)) {
        WriteEditorMessage("Level not saved as " + target.name + ".xml");
        return;
    }
    // The level saved to is the level edited: a restart of play (the pause's, Ctrl+R) loads it.
    level.SetLevelFileName(level.GetLevelPath());
    // The old label is removed only while the bar exists; adding a new button with the same name
    // replaces the shown file name.
    if (m_MenuBar.GetId() != devgui::kNoBar)
        m_MenuBar.RemoveVar("LevelText");
    m_MenuBar.AddButton("LevelText", nullptr, this, "label='Filename of level: " + target.name + ".xml'");
    std::string renamed;
    // Each entity renamed by the save adds a clause such as `; "a" (reason) kept as "b"`.
    for (const CLevelManager::RenamedEntity& entry : level.GetRenamedBySave())
        renamed += "; \"" + entry.from + "\" (" + entry.reason + ") kept as \"" + entry.to + "\"";
    WriteEditorMessage("Level saved as " + target.name + ".xml" +
                           (target.outside ? " in the levels folder (the chosen folder is outside it)" : "") + renamed,
                       SavedFilesLine(level.GetSavedFiles()));
}

void CLevelEditor::SaveEntity()
{
    CEntity* entity = m_Selected.Get();
    if (!entity) {
        WriteEditorMessage("No Entity Saved. Select an entity to save.");
        return;
    }
    CLevelManager& level = CLevelManager::GetInstance();
    // A false result means the level has no file of its own yet, so the message points to Save As.
    if (level.SaveSingleEntity(entity))
        WriteEditorMessage("Entity Saved: " + entity->GetName(), SavedFilesLine(level.GetSavedFiles()));
    else
        WriteEditorMessage("Entity not saved: " + entity->GetName() + ". Save the entire level as a file first.");
}

void CLevelEditor::SaveRecent()
{
    CLevelManager& level = CLevelManager::GetInstance();
    if (level.SaveRecentEntities())
        WriteEditorMessage("Recently added/removed Entities Saved", SavedFilesLine(level.GetSavedFiles()));
    else
        WriteEditorMessage("Recently added/removed Entities not saved. Save the entire level as a file first.");
}

void CLevelEditor::SaveTerrain()
{
    const CLevelManager& level = CLevelManager::GetInstance();
    // With no other level sharing the terrain model, the terrain is written without asking.
    const std::vector<std::string> sharing = level.GetLevelFilesSharingTerrain();
    if (sharing.empty()) {
        WriteTerrain();
        return;
    }
    dialogs::FileDialogRequest request;
    request.title = "Save Terrain";
    request.question = TerrainShareQuestion(level.GetTerrainSaveName(), sharing);
    // A false return means no question was shown, so m_DialogShowing is set only after a
    // successful request.
    if (!dialogs::GetFileDialogs().RequestQuestion(
            request, [this](const dialogs::FileDialogAnswer& answer) { OnTerrainAnswer(answer); })) {
        WriteEditorMessage("Terrain not saved: another dialog is open");
        return;
    }
    m_DialogShowing = true;
}

void CLevelEditor::OnTerrainAnswer(const dialogs::FileDialogAnswer& answer)
{
    m_DialogShowing = false;
    // Only a yes writes; a no leaves the shared model unchanged.
    if (answer.chosen)
        WriteTerrain();
    else
        WriteEditorMessage("Terrain not saved: nothing was written (another level's file names its model)");
}

void CLevelEditor::WriteTerrain()
{
    CLevelManager& level = CLevelManager::GetInstance();
    // On success the message also lists the written files on its second line.
    if (level.SaveTerrain())
        WriteEditorMessage("Terrain Saved", SavedFilesLine(level.GetSavedFiles()));
    else
        WriteEditorMessage("Terrain not saved");
}

} // namespace Game
