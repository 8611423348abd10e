// The editor's layers over a running level: the Terrain layer shows the terrain brush and takes
// the camera's keys away, the Spatials layer shows the spatials tool, and every other layer hides
// both (the brush's highlight cleared). Opening a tool's bar reports no definition problem. Every
// bar lies inside the window from 1024 pixels wide up.
#include "../gui/GuiScreenFixture.h"

#include "frame/CGameManager.h"
#include "game/cameras/GameCameras.h"
#include "game/editor/CLESpatialsTool.h"
#include "game/editor/CLETerrainBrushTool.h"
#include "game/editor/CLevelEditor.h"
#include "game/editor/CLevelEditorState.h"
#include "game/states/GameStates.h"
#include "game/voxel/CubeRenderer.h"
#include "game/world/CLevelManager.h"
#include "game/world/GameStartup.h"

#include "devgui/IDevGUI.h"
#include "render/CCameraManager.h"
#include "render/CRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Game::CLevelEditor;

class EditorToolLayersTest : public guitest::GuiScreenFixture {
protected:
    void SetUp() override
    {
        GuiScreenFixture::SetUp();
        Game::RegisterGameTypes();
        Game::CLevelManager::GetInstance().SetLevelFileName("");
        Vesk::CCameraManager::GetInstance().CreateCamera<Game::CLevelEditorCamera>("editorcamera", false);
        Vesk::CCameraManager::GetInstance().CreateCamera<Game::CLevelEditorCamera>("terraineditorcamera", false);
    }

    void TearDown() override
    {
        while (Vesk::CGameManager::GetInstance().GetStateCount() > 1) {
            Vesk::CGameManager::GetInstance().PopState();
            Frame();
        }
        Vesk::CGameManager::GetInstance().PopAllStates();
        Game::ReleaseCubeRenderer();
        GuiScreenFixture::TearDown();
    }

    CLevelEditor& OpenTheEditorOverLevel1()
    {
        Vesk::CGameManager& game = Vesk::CGameManager::GetInstance();
        game.PushState(new Game::CPlayState("CPlayState", 1));
        Frame();
        Game::CLevelEditorState::s_OpeningCameraName =
            Vesk::CCameraManager::GetInstance().GetCurrentCamera()->GetName();
        game.PushState(new Game::CLevelEditorState());
        Frame();
        return CLevelEditor::GetInstance();
    }
};

TEST_F(EditorToolLayersTest, EachLayerShowsItsTool)
{
    CLevelEditor& editor = OpenTheEditorOverLevel1();
    ASSERT_NE(editor.GetTerrainBrush(), nullptr);
    ASSERT_NE(editor.GetSpatials(), nullptr);
    const devgui::Panels& panels = Vesk::IDevGUI::GetInstance().GetPanels();
    auto shown = [&](const char* bar) { return panels.FindBar(bar) != devgui::kNoBar; };
    auto cameraKeys = [] {
        auto* camera = dynamic_cast<Game::CLevelEditorCamera*>(Vesk::CCameraManager::GetInstance().GetCurrentCamera());
        return camera && camera->IsInputEnabled();
    };

    struct Row {
        uint32_t layer;
        bool terrain, spatials, keys;
    } rows[] = {
        {CLevelEditor::TerrainLayer, true, false, false}, {CLevelEditor::SpatialsLayer, false, true, true},
        {CLevelEditor::TerrainLayer, true, false, false}, {CLevelEditor::UnitsLayer, false, false, true},
        {CLevelEditor::SpatialsLayer, false, true, true}, {CLevelEditor::NoLayers, false, false, true},
    };
    ::testing::internal::CaptureStderr();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.layer);
        editor.GetTerrainBrush()->SetSelectedBlock({4, 0, 4});
        editor.GetTerrainBrush()->SelectBlock();
        editor.ChangeLayer(row.layer);
        Frame();
        EXPECT_EQ(shown("TerrainBar"), row.terrain);
        EXPECT_EQ(editor.GetTerrainBrush()->GetListener().IsEnabled(), row.terrain);
        EXPECT_EQ(editor.GetTerrainBrush()->IsHighlightShown(), row.terrain);
        EXPECT_EQ(shown("SpatialsBar"), row.spatials);
        EXPECT_EQ(editor.GetSpatials()->GetListener().IsEnabled(), row.spatials);
        EXPECT_EQ(cameraKeys(), row.keys);
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string::npos, log.find("DevGUI:")) << log;

    // Leaving the editor takes the tools and their bars away.
    editor.Resume();
    Frame();
    EXPECT_EQ(editor.GetTerrainBrush(), nullptr);
    EXPECT_FALSE(shown("SpatialsBar"));
}

// Each tool's bar and the menu bar lie inside the window at every width the editor is made for
// (from 1024 up): narrowed where the window leaves less room than it asks, moved left where
// even the narrowest would run past the edge.
TEST_F(EditorToolLayersTest, EveryBarLiesInsideTheWindowFrom1024PixelsUp)
{
    CLevelEditor& editor = OpenTheEditorOverLevel1();
    Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
    const int width = renderer.GetScreenWidth(), height = renderer.GetScreenHeight();
    const devgui::Panels& panels = Vesk::IDevGUI::GetInstance().GetPanels();
    const struct {
        uint32_t layer;
        const char* bar;
    } tools[] = {{CLevelEditor::TerrainLayer, "TerrainBar"},
                 {CLevelEditor::UnitsLayer, "ObjectControlBar"},
                 {CLevelEditor::SpatialsLayer, "SpatialsBar"},
                 {CLevelEditor::LinkerLayer, "LinkerBar"},
                 {CLevelEditor::NoLayers, "Menus"}};
    for (const int windowWidth : {1024, 1280, 1600}) {
        renderer.SetBackBufferSize(windowWidth, 768, true);
        for (const auto& tool : tools) {
            SCOPED_TRACE(std::to_string(windowWidth) + " " + tool.bar);
            editor.ChangeLayer(CLevelEditor::NoLayers);
            editor.ChangeLayer(tool.layer);
            const devgui::PanelBar* bar = panels.GetBar(panels.FindBar(tool.bar));
            ASSERT_NE(bar, nullptr);
            EXPECT_GE(bar->x, 10);
            EXPECT_LE(bar->x + bar->width, windowWidth - 10);
            EXPECT_GE(bar->width, 200);
        }
    }
    renderer.SetBackBufferSize(width, height, true);
}

} // namespace
