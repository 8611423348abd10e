// The terrain brush: tables of mouse and key input with the packets they make and the terrain
// they leave (undo gives back the identical grid, painting never enters the history, a pick that
// misses edits nothing), the brush regions at the grid's edges, the keyboard's bounds, and the
// one crossing between the brush's axis order (x, height, depth) and the terrain's.
#include "EditorTestSupport.h"

#include "game/cameras/CLevelEditorCamera.h"
#include "game/editor/CLETerrainBrushTool.h"

#include "devgui/IDevGUI.h"
#include "input/CInputManager.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "render/CCameraManager.h"
#include "render/CRenderer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

using Game::BlockPosition;
using Game::BrushBlock;
using Game::BrushStroke;
using Game::CLETerrainBrushTool;
using Game::TerrainBrushSettings;

using Cells = std::vector<Game::TerrainCell>;

// The slab of an empty level: 100 x 50 blocks of height 1, block size 4, at the origin.
constexpr unsigned kSlabWidth = 100, kSlabDepth = 50;

// Each test starts on an empty level's slab with an editor camera and a shown brush tool. The tool
// is reached in two ways: through its listener, as mouse and key events, and through its public
// members and methods directly.
class TerrainBrushToolTest : public editortest::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ASSERT_TRUE(Manager().LoadLevel(""));
        // Aim and AimAtSky move this camera, and the tests that pick directly take their ray from
        // it at the view's centre.
        m_Camera = Vesk::CCameraManager::GetInstance().CreateCamera<Game::CLevelEditorCamera>("editorcamera", true);
        m_Tool = std::make_unique<CLETerrainBrushTool>();
        // Show must come before any input: it creates the "TerrainBar" panel and enables the
        // listener, and Hide undoes both, as TheBarShowsAndWritesTheSelection checks.
        m_Tool->Show();
    }

    void TearDown() override
    {
        // The tool is destroyed before the base teardown, so it goes while the level and input
        // state it was shown over still exist.
        m_Tool.reset();
        // The input manager is a singleton, so a row or assertion that stops with Ctrl down would
        // otherwise leave Ctrl held for the next test.
        SetCtrl(false);
        EditorFixture::TearDown();
    }

    // No null check is made here because SetUp has already asserted that the level loaded.
    Game::CTerrain& Terrain() { return *Manager().GetTerrain(); }

    // The pointer (the middle of the view) over a column: the camera looks straight down on it.
    void Aim(unsigned w, unsigned d)
    {
        // Block centres lie 4 units apart along width and depth, with block (0, 0) centred at the
        // origin, so column (10, 5) is aimed at (40, 0, 20); the highlight boxes checked in
        // AxisAdapterTable bear this out.
        const CVector3D ground(4.0f * float(w), 0.0f, 4.0f * float(d));
        // The eye sits 150 units above the column, nudged 0.01 along depth so the view direction
        // is not exactly vertical; the view's centre then falls on the column's top.
        m_Camera->SetEye(ground + CVector3D(0.0f, 150.0f, 0.01f));
        m_Camera->SetLookAt(ground);
    }
    // The pointer at the sky: nothing lies along the ray.
    void AimAtSky()
    {
        // The eye sits above the slab and looks upward and a little along depth, so the centre ray
        // heads away from all terrain and any pick misses.
        m_Camera->SetEye(CVector3D(40.0f, 20.0f, 40.0f));
        m_Camera->SetLookAt(CVector3D(40.0f, 80.0f, 41.0f));
    }

    // Pointer events always sit at the view's centre (0.5, 0.5), the same point the tests pass to
    // GetPickRay; going by the table's row names, button 0 is the left button and 1 the right.
    static Vesk::MouseEvent Pointer(int button)
    {
        Vesk::MouseEvent event;
        event.fx = event.fy = 0.5f;
        event.button = button;
        return event;
    }

    // Ctrl goes through the window-message path rather than the listener; the frame is ended and
    // begun again so the key's new state is settled before the next input reaches the tool.
    static void SetCtrl(bool held)
    {
        Vesk::WindowEvent event;
        event.message = held ? win::WM_KEYDOWN : win::WM_KEYUP;
        event.key = win::VK_CONTROL;
        Vesk::CInputManager::OnWindowEvent(event);
        Vesk::CInputManager::GetInstance().EndFrame();
        Vesk::CInputManager::GetInstance().BeginFrame();
    }

    // Starting from height 0, FindColumnTop moves pos up the column; the value returned is 1 for
    // an untouched slab column, 2 once a block is built on it and 0 once it is dug, as the tables
    // expect.
    unsigned Top(unsigned w, unsigned d)
    {
        BlockPosition pos(w, d, 0);
        Terrain().FindColumnTop(pos);
        return pos.mBlockHeight;
    }

    // Copies every cell of the slab plus two extra columns each way over the six lowest layers,
    // ordered by height, then depth, then width, so two snapshots compare cell by cell; changes
    // outside this window are not seen.
    Cells Snapshot()
    {
        Cells cells;
        for (unsigned h = 0; h < 6; ++h)
            for (unsigned d = 0; d < kSlabDepth + 2; ++d)
                for (unsigned w = 0; w < kSlabWidth + 2; ++w)
                    cells.push_back(Terrain().GetCell(BlockPosition(w, d, h)));
        return cells;
    }

    Vesk::CCamera* m_Camera = nullptr;
    std::unique_ptr<CLETerrainBrushTool> m_Tool;
};

// One input: a button pressed or let go, the pointer moved, a key pressed or let go, over a
// column or over the sky (w = -1).
struct Input {
    // Ctrl kinds ignore code and position and press or release Ctrl through SetCtrl.
    enum Kind { Down, Up, Move, KeyDown, KeyUp, CtrlDown, CtrlUp } kind;
    // Mouse kinds pass it as the event's button; key kinds pass it as the key.
    int code; // button or virtual key
    // A negative w aims at the sky, and d is then unused; Ctrl and key inputs keep the defaults
    // and so aim at column (0, 0).
    int w = 0, d = 0;
};

// Each row runs on a fresh tool over the same starting terrain. It checks the packets left in the
// history, the tops of the columns it touched and the colour of (10, 5)'s slab block, and finally
// that undo plus a manual repaint leaves the terrain and its mesh as they began.
TEST_F(TerrainBrushToolTest, MouseAndKeyInputTable)
{
    using I = Input;
    // The tool holds its paint colour on a 0 to 1 scale while the terrain reports colours on 0 to
    // 255, so this red reads back as (255, 0, 0).
    const CVector3D red(1.0f, 0.0f, 0.0f);
    struct Column {
        unsigned w, d, top;
    };
    // In the drag row, the Down at 10 and the Moves to 11 and 12 each build one block, three
    // packets in all; the Move to 13 comes after Up and builds nothing, so 13 keeps top 1. In the
    // keyboard row, the click selects (10, 5), D steps width down to 9, S steps depth up to 6, and
    // each Space release builds once there: two packets and top 3 at (9, 6), while (10, 5) stays
    // at 1.
    struct Row {
        const char* name;
        uint32_t mode, selection;
        std::vector<Input> inputs;
        // This is the number of entries in the edit history after the row's inputs; painting adds
        // none.
        size_t packets;
        std::vector<Column> tops; // columns the input changed, with their tops after it
        bool painted;             // (10, 5) took the paint colour
    } rows[] = {
        {"left click builds one block",
         CLETerrainBrushTool::Building,
         CLETerrainBrushTool::MouseSelection,
         {{I::Down, 0, 10, 5}, {I::Up, 0, 10, 5}},
         1,
         {{10, 5, 2}},
         false},
        {"right click digs one block",
         CLETerrainBrushTool::Building,
         CLETerrainBrushTool::MouseSelection,
         {{I::Down, 1, 10, 5}, {I::Up, 1, 10, 5}},
         1,
         {{10, 5, 0}},
         false},
        {"right click with Ctrl held is the camera's",
         CLETerrainBrushTool::Building,
         CLETerrainBrushTool::MouseSelection,
         {{I::CtrlDown, 0}, {I::Down, 1, 10, 5}, {I::Up, 1, 10, 5}, {I::CtrlUp, 0}},
         0,
         {},
         false},
        {"a drag makes a packet per move",
         CLETerrainBrushTool::Building,
         CLETerrainBrushTool::MouseSelection,
         {{I::Down, 0, 10, 5}, {I::Move, 0, 11, 5}, {I::Move, 0, 12, 5}, {I::Up, 0, 12, 5}, {I::Move, 0, 13, 5}},
         3,
         {{10, 5, 2}, {11, 5, 2}, {12, 5, 2}, {13, 5, 1}},
         false},
        {"a drag through the sky skips it",
         CLETerrainBrushTool::Building,
         CLETerrainBrushTool::MouseSelection,
         {{I::Down, 0, -1}, {I::Move, 0, -1}, {I::Move, 0, 11, 5}, {I::Up, 0, 11, 5}},
         1,
         {{11, 5, 2}},
         false},
        {"painting recolours and is not undoable",
         CLETerrainBrushTool::Painting,
         CLETerrainBrushTool::MouseSelection,
         {{I::Down, 0, 10, 5}, {I::Up, 0, 10, 5}},
         0,
         {{10, 5, 1}},
         true},
        {"keyboard selection: a click only selects",
         CLETerrainBrushTool::Building,
         CLETerrainBrushTool::KeyboardSelection,
         {{I::Down, 0, 10, 5}, {I::Up, 0, 10, 5}},
         0,
         {{10, 5, 1}},
         false},
        {"keyboard: D and S move, Space builds there",
         CLETerrainBrushTool::Building,
         CLETerrainBrushTool::KeyboardSelection,
         {{I::Down, 0, 10, 5},
          {I::Up, 0, 10, 5},
          {I::KeyDown, 'D'},
          {I::KeyDown, 'S'},
          {I::KeyUp, win::VK_SPACE},
          {I::KeyUp, win::VK_SPACE}},
         2,
         {{9, 6, 3}, {10, 5, 1}},
         false},
        {"keyboard: Ctrl and Space dig",
         CLETerrainBrushTool::Building,
         CLETerrainBrushTool::KeyboardSelection,
         {{I::Down, 0, 10, 5}, {I::Up, 0, 10, 5}, {I::CtrlDown, 0}, {I::KeyUp, win::VK_SPACE}, {I::CtrlUp, 0}},
         1,
         {{10, 5, 0}},
         false},
        {"keyboard: Space paints in Painting mode",
         CLETerrainBrushTool::Painting,
         CLETerrainBrushTool::KeyboardSelection,
         {{I::Down, 0, 10, 5}, {I::Up, 0, 10, 5}, {I::KeyUp, win::VK_SPACE}},
         0,
         {},
         true},
        {"keys do nothing with mouse selection",
         CLETerrainBrushTool::Building,
         CLETerrainBrushTool::MouseSelection,
         {{I::KeyDown, 'S'}, {I::KeyUp, win::VK_SPACE}},
         0,
         {},
         false},
    };
    // The snapshot is taken once, and every row must hand the terrain back cell for cell identical
    // to it.
    const Cells original = Snapshot();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new tool per row keeps the selection, drag and mode of the previous row from carrying
        // over; it is shown as in SetUp so its listener takes input.
        m_Tool = std::make_unique<CLETerrainBrushTool>();
        m_Tool->Show();
        m_Tool->m_TerrainMode = row.mode;
        m_Tool->m_SelectionControl = row.selection;
        // Copies red's three components into the tool's paint colour.
        std::copy(&red.x, &red.x + 3, m_Tool->m_PaintColour);
        Game::CLETerrainBrushListener& listener = m_Tool->GetListener();
        for (const Input& input : row.inputs) {
            // The camera is re-aimed before every input, key and Ctrl inputs included, so each
            // input sees the pointer where its row puts it.
            if (input.w < 0)
                AimAtSky();
            else
                Aim(unsigned(input.w), unsigned(input.d));
            Vesk::KeyEvent key;
            key.key = uint32_t(input.code);
            switch (input.kind) {
            case I::Down: listener.OnMouseDown(Pointer(input.code)); break;
            case I::Up: listener.OnMouseUp(Pointer(input.code)); break;
            case I::Move: listener.OnMouseMove(Pointer(input.code)); break;
            case I::KeyDown: listener.OnKeyDown(key); break;
            case I::KeyUp: listener.OnKeyUp(key); break;
            case I::CtrlDown: SetCtrl(true); break;
            case I::CtrlUp: SetCtrl(false); break;
            }
        }
        EXPECT_EQ(History().GetHistorySize(), row.packets);
        for (const Column& column : row.tops)
            EXPECT_EQ(Top(column.w, column.d), column.top) << column.w << ", " << column.d;
        // Every row checks the slab block under (10, 5): only the painting rows turn it red, while
        // building, digging and selecting leave it white.
        const CVector3D colour = Terrain().GetColour(BlockPosition(10, 5, 0));
        EXPECT_EQ(terraintest::V(colour),
                  terraintest::V(row.painted ? CVector3D(255.0f, 0.0f, 0.0f) : CVector3D(255.0f, 255.0f, 255.0f)));
        // A built block takes the paint colour.
        if (row.packets > 0 && Top(10, 5) == 2) {
            EXPECT_EQ(terraintest::V(Terrain().GetColour(BlockPosition(10, 5, 1))),
                      terraintest::V(CVector3D(255.0f, 0.0f, 0.0f)));
        }
        // An index of -1 means nothing is left to undo, so every packet the row made is undone,
        // newest first.
        while (History().GetCurrentIndex() >= 0)
            History().Undo();
        // Paint never enters the history, so undo cannot take it back; the slab block is repainted
        // white by hand before the comparison.
        if (row.painted)
            Terrain().PaintBlocks({BlockPosition(10, 5, 0)}, CVector3D(255.0f, 255.0f, 255.0f));
        EXPECT_EQ(Snapshot(), original);
        // The rebuilt mesh must agree with the restored grid over the same window the snapshot
        // covers.
        terraintest::ExpectMeshMatchesGrid(Terrain(), kSlabWidth + 2, kSlabDepth + 2, 6);
        // The history is cleared so the next row's history size counts only its own packets.
        History().Clear();
    }
}

// The dig's packet must keep each removed block's colour. Here (7, 7) is painted first, two
// columns are dug with a right press, and one undo must give back the painted block rather than a
// default one.
TEST_F(TerrainBrushToolTest, RemovalUndoPutsBackTheColourThatWasThere)
{
    Terrain().PaintBlocks({BlockPosition(7, 7, 0)}, CVector3D(10.0f, 200.0f, 30.0f));
    const Cells original = Snapshot();
    m_Tool->m_TerrainMode = CLETerrainBrushTool::Building;
    // The brush is two blocks wide along width, so the press at (7, 7) digs both (7, 7) and (8,
    // 7).
    m_Tool->GetSettings().brushWidth = 2;
    Aim(7, 7);
    // The press alone makes the packet; no release comes before the undo.
    m_Tool->GetListener().OnMouseDown(Pointer(1));
    EXPECT_EQ(Top(7, 7), 0u);
    EXPECT_EQ(Top(8, 7), 0u);
    History().Undo();
    EXPECT_EQ(Snapshot(), original);
}

// A pyramidal diamond of side 3 covers columns up to Manhattan distance 2 from the centre and
// raises each by blocksToAddHeight less its distance: 3 at the centre, 2 at distance 1, 1 at
// distance 2, and nothing beyond. For example, (21, 20) has distance 1 and ends with top 1 + 2 =
// 3. The whole stroke is one packet.
TEST_F(TerrainBrushToolTest, PyramidalDiamondRaisesColumnsThreeTwoAndOne)
{
    TerrainBrushSettings& brush = m_Tool->GetSettings();
    brush.brushType = TerrainBrushSettings::Diamond;
    brush.diamondSideLength = 3;
    brush.pyramidal = true;
    brush.blocksToAddHeight = 3;
    m_Tool->m_TerrainMode = CLETerrainBrushTool::Building;
    const Cells original = Snapshot();
    Aim(20, 20);
    m_Tool->GetListener().OnMouseDown(Pointer(0));
    ASSERT_EQ(History().GetHistorySize(), 1u);
    // The 7 x 7 square around (20, 20) also covers columns at distance 3 to 6, which must stay at
    // the slab's top of 1.
    for (int dw = -3; dw <= 3; ++dw)
        for (int dd = -3; dd <= 3; ++dd) {
            const int distance = std::abs(dw) + std::abs(dd);
            const unsigned rise = distance == 0 ? 3 : distance == 1 ? 2 : distance == 2 ? 1 : 0;
            EXPECT_EQ(Top(unsigned(20 + dw), unsigned(20 + dd)), 1 + rise) << dw << ", " << dd;
        }
    History().Undo();
    EXPECT_EQ(Snapshot(), original);
}

TEST_F(TerrainBrushToolTest, WithoutHeightNothingIsBuiltOrRemovedButDiamondsStillPaint)
{
    TerrainBrushSettings& brush = m_Tool->GetSettings();
    brush.blocksToAddHeight = 0;
    // In the brush's order this is width 10, height 0, depth 5: the slab block under column (10,
    // 5).
    m_Tool->SetSelectedBlock({10, 0, 5});
    const Cells original = Snapshot();
    m_Tool->Build();
    m_Tool->Remove();
    m_Tool->Paint(); // the cubic brush paints nothing without height
    EXPECT_EQ(History().GetHistorySize(), 0u);
    EXPECT_EQ(Snapshot(), original);
    // A diamond of side 2 spans the centre and its four neighbours, so (11, 5) is painted even
    // with no height.
    brush.brushType = TerrainBrushSettings::Diamond;
    brush.diamondSideLength = 2;
    // Clearing red and blue leaves only the colour's green channel, which reads back as 255.
    m_Tool->m_PaintColour[0] = m_Tool->m_PaintColour[2] = 0.0f;
    m_Tool->Paint();
    EXPECT_EQ(terraintest::V(Terrain().GetColour(BlockPosition(11, 5, 0))), terraintest::Vec(0.0f, 255.0f, 0.0f));
    // Painting still adds nothing to the history.
    EXPECT_EQ(History().GetHistorySize(), 0u);
}

// A pick that finds nothing must keep the last selection and highlight and must edit nothing.
TEST_F(TerrainBrushToolTest, PicksThatMissChangeNothing)
{
    m_Tool->m_TerrainMode = CLETerrainBrushTool::Building;
    Aim(10, 5);
    // A move with no button pressed only selects: it shows the highlight and makes no packet.
    m_Tool->GetListener().OnMouseMove(Pointer(0)); // hover selects
    ASSERT_TRUE(m_Tool->IsHighlightShown());
    const BrushBlock selected = m_Tool->GetSelectedBlock();
    const CAABB highlight = m_Tool->GetHighlightBox();
    AimAtSky();
    // Aimed at the sky, SelectFromRay reports false.
    EXPECT_FALSE(m_Tool->SelectFromRay(m_Camera->GetPickRay(0.5f, 0.5f, true)));
    // The left and right buttons are each pressed and released at the sky, and neither builds nor
    // digs.
    for (int button : {0, 1}) {
        m_Tool->GetListener().OnMouseDown(Pointer(button));
        m_Tool->GetListener().OnMouseUp(Pointer(button));
    }
    EXPECT_EQ(History().GetHistorySize(), 0u);
    EXPECT_EQ(m_Tool->GetSelectedBlock(), selected);
    EXPECT_EQ(terraintest::V(m_Tool->GetHighlightBox().min), terraintest::V(highlight.min));
}

// Keys step the selection by one block on KeyDown and stop at the grid's edge. A raises x (248 to
// 249) and holds at 249; D lowers it (5 to 4) and holds at 0. W lowers depth (7 to 6) and holds at
// 0, and S holds at 249. Q raises height (3 to 4) and holds at 49, and E holds at 0. X changes
// nothing.
TEST_F(TerrainBrushToolTest, KeyboardStaysInsideTheGrid)
{
    m_Tool->m_SelectionControl = CLETerrainBrushTool::KeyboardSelection;
    struct Row {
        BrushBlock from;
        char key;
        BrushBlock to;
    } rows[] = {
        {{249, 0, 0}, 'A', {249, 0, 0}}, {{248, 0, 0}, 'A', {249, 0, 0}}, {{0, 0, 0}, 'D', {0, 0, 0}},
        {{5, 0, 0}, 'D', {4, 0, 0}},     {{0, 0, 0}, 'W', {0, 0, 0}},     {{0, 0, 249}, 'S', {0, 0, 249}},
        {{0, 0, 7}, 'W', {0, 0, 6}},     {{0, 49, 0}, 'Q', {0, 49, 0}},   {{0, 3, 0}, 'Q', {0, 4, 0}},
        {{0, 0, 0}, 'E', {0, 0, 0}},     {{0, 3, 0}, 'X', {0, 3, 0}},
    };
    for (const Row& row : rows) {
        // The key's letter names the failing row.
        SCOPED_TRACE(std::string(1, row.key));
        m_Tool->SetSelectedBlock(row.from);
        Vesk::KeyEvent key;
        key.key = uint32_t(row.key);
        m_Tool->GetListener().OnKeyDown(key);
        EXPECT_EQ(m_Tool->GetSelectedBlock(), row.to);
    }
}

// The brush names blocks (x, height, depth); the terrain (width, depth, height). The selection
// from a pick, the keys' height, the highlight and the regions all cross through one adapter.
TEST_F(TerrainBrushToolTest, AxisAdapterTable)
{
    // The adapter swaps the last two axes, so brush {1, 2, 3} is terrain (1, 3, 2); both
    // directions are checked so that each undoes the other.
    struct Row {
        BrushBlock brush;
        BlockPosition terrain;
    } rows[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{1, 2, 3}, {1, 3, 2}},
        {{249, 49, 0}, {249, 0, 49}},
        {{0, 49, 249}, {0, 249, 49}},
    };
    for (const Row& row : rows) {
        const BlockPosition terrain = Game::ToBlockPosition(row.brush);
        EXPECT_EQ(terrain.mBlockWidth, row.terrain.mBlockWidth);
        EXPECT_EQ(terrain.mBlockDepth, row.terrain.mBlockDepth);
        EXPECT_EQ(terrain.mBlockHeight, row.terrain.mBlockHeight);
        EXPECT_EQ(Game::ToBrushBlock(row.terrain), row.brush);
    }

    // A block standing on the slab at width 7, depth 3: picked, it is the brush's (7, 1, 3).
    Terrain().SetBlock(BlockPosition(7, 3, 1), CVector3D(255.0f, 255.0f, 255.0f), 1);
    Aim(7, 3);
    ASSERT_TRUE(m_Tool->SelectFromRay(m_Camera->GetPickRay(0.5f, 0.5f, true)));
    EXPECT_EQ(m_Tool->GetSelectedBlock(), (BrushBlock{7, 1, 3}));
    // The pick's highlight: the block's box, one higher above and below.
    EXPECT_EQ(terraintest::V(m_Tool->GetHighlightBox().min), terraintest::Vec(26.0f, 1.0f, 10.0f));
    EXPECT_EQ(terraintest::V(m_Tool->GetHighlightBox().max), terraintest::Vec(30.0f, 7.0f, 14.0f));
    // The keys' highlight: the block's centre, one block and one unit high.
    m_Tool->SelectBlock();
    // SelectBlock rebuilds the highlight from the stored selection at the same centre (28, 4, 12),
    // 4 across, 5 high and 4 deep.
    EXPECT_EQ(terraintest::V(m_Tool->GetHighlightBox().GetCenter()), terraintest::Vec(28.0f, 4.0f, 12.0f));
    EXPECT_EQ(terraintest::V(m_Tool->GetHighlightBox().max - m_Tool->GetHighlightBox().min),
              terraintest::Vec(4.0f, 5.0f, 4.0f));
    // A cubic region two wide and three deep runs along width and depth, on the selected height.
    TerrainBrushSettings brush;
    brush.brushWidth = 2;
    brush.brushDepth = 3;
    // The region starts at the selection and runs toward higher indices: widths 7 and 8 by depths
    // 3 to 5 gives 2 x 3 = 6 positions, all at height 1.
    const std::vector<BlockPosition> region = Game::BrushRegion(brush, {7, 1, 3}, BrushStroke::Build);
    ASSERT_EQ(region.size(), 6u);
    for (const BlockPosition& p : region) {
        EXPECT_TRUE(p.mBlockWidth >= 7 && p.mBlockWidth < 9);
        EXPECT_TRUE(p.mBlockDepth >= 3 && p.mBlockDepth < 6);
        EXPECT_EQ(p.mBlockHeight, 1u);
    }
}

// Each row strokes once at each of four corners, with x and depth running 0 to 249 and height 0 to
// 49. Sizes past the largest are held to a span of 51. A cubic brush at (0, 0, 0) therefore keeps
// 51 x 51 = 2601 columns, but at (249, 0, 249) only the selected one, since it runs toward higher
// x and depth. A diamond of side 26 keeps, at a corner, the 26 * 27 / 2 = 351 columns within
// distance 25.
TEST(TerrainBrushRegionTest, ShapesAtTheGridsEdges)
{
    constexpr uint32_t kMax = UINT32_MAX;
    // Each corner pairs a low or high x and height with a low or high depth, in brush order x,
    // height, depth.
    const BrushBlock corners[] = {{0, 0, 0}, {249, 0, 249}, {0, 49, 249}, {249, 49, 0}};
    struct Row {
        const char* name;
        uint32_t type, size, height;
        bool layered;
        BrushStroke stroke;
        size_t counts[4]; // per corner
    } rows[] = {
        {"cubic 0", TerrainBrushSettings::Cubic, 0, 1, false, BrushStroke::Build, {0, 0, 0, 0}},
        {"cubic 1", TerrainBrushSettings::Cubic, 1, 1, false, BrushStroke::Build, {1, 1, 1, 1}},
        {"cubic 2 clipped", TerrainBrushSettings::Cubic, 2, 1, false, BrushStroke::Build, {4, 1, 2, 2}},
        {"cubic beyond the largest",
         TerrainBrushSettings::Cubic,
         kMax,
         1,
         false,
         BrushStroke::Build,
         {2601, 1, 51, 51}},
        {"cubic paint 3 high", TerrainBrushSettings::Cubic, 1, 3, false, BrushStroke::Paint, {3, 3, 1, 1}},
        {"cubic paint max high", TerrainBrushSettings::Cubic, 1, kMax, false, BrushStroke::Paint, {50, 50, 1, 1}},
        {"diamond 0", TerrainBrushSettings::Diamond, 0, 1, false, BrushStroke::Build, {0, 0, 0, 0}},
        {"diamond 1", TerrainBrushSettings::Diamond, 1, 1, false, BrushStroke::Build, {1, 1, 1, 1}},
        {"diamond 2 loses two", TerrainBrushSettings::Diamond, 2, 1, false, BrushStroke::Build, {3, 3, 3, 3}},
        {"diamond beyond the largest",
         TerrainBrushSettings::Diamond,
         kMax,
         1,
         false,
         BrushStroke::Build,
         {351, 351, 351, 351}},
        {"pyramid upward", TerrainBrushSettings::Diamond, 2, 2, true, BrushStroke::Build, {4, 4, 3, 3}},
        {"pyramid downward", TerrainBrushSettings::Diamond, 2, 2, true, BrushStroke::Remove, {3, 3, 4, 4}},
        {"pyramid max high", TerrainBrushSettings::Diamond, 1, kMax, true, BrushStroke::Build, {1, 1, 1, 1}},
        {"circle 0", TerrainBrushSettings::Circle, 0, 1, false, BrushStroke::Build, {1, 1, 1, 1}},
        {"circle 1", TerrainBrushSettings::Circle, 1, 1, false, BrushStroke::Build, {4, 4, 4, 4}},
        {"circle beyond the largest",
         TerrainBrushSettings::Circle,
         kMax,
         1,
         false,
         BrushStroke::Paint,
         {553, 553, 553, 553}},
        {"sphere downward max high", TerrainBrushSettings::Circle, 1, kMax, true, BrushStroke::Remove, {4, 4, 8, 8}},
    };
    // Painting spans layers upward from the selected height: 3 high gives 3 at height 0 but 1 at
    // height 49, and the largest height gives all 50 layers from height 0. A pyramid of side 2 and
    // height 2 has a clipped base of 3 and a one-column top. Building stacks that top above, so
    // height 49 loses it; removing stacks it below, so height 0 does.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TerrainBrushSettings brush;
        brush.brushType = row.type;
        // One size and one height feed every shape's field, so each row drives whichever field its
        // type reads.
        brush.brushWidth = brush.brushDepth = brush.diamondSideLength = brush.brushRadius = row.size;
        brush.blocksToAddHeight = brush.heightDisplacement = row.height;
        brush.pyramidal = brush.sphereHeight = row.layered;
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const std::vector<BlockPosition> region = Game::BrushRegion(brush, corners[i], row.stroke);
            EXPECT_EQ(region.size(), row.counts[i]);
            // Whatever the size, no returned position may fall outside the grid.
            for (const BlockPosition& p : region)
                ASSERT_TRUE(p.IsInGrid()) << p.mBlockWidth << ", " << p.mBlockDepth << ", " << p.mBlockHeight;
        }
    }
}

// Each row pins BrushColumnCount for one shape, layering and stroke, with blocksToAddHeight at 4
// and every other setting at its default. A layered diamond gives 1 for either stroke, while a
// layered circle gives 4 to build and 1 to remove.
TEST(TerrainBrushRegionTest, ColumnCounts)
{
    struct Row {
        uint32_t type;
        bool layered;
        BrushStroke stroke;
        uint32_t count;
    } rows[] = {
        {TerrainBrushSettings::Cubic, false, BrushStroke::Build, 4},
        {TerrainBrushSettings::Diamond, true, BrushStroke::Build, 1},
        {TerrainBrushSettings::Diamond, true, BrushStroke::Remove, 1},
        {TerrainBrushSettings::Diamond, false, BrushStroke::Remove, 4},
        {TerrainBrushSettings::Circle, true, BrushStroke::Build, 4},
        {TerrainBrushSettings::Circle, true, BrushStroke::Remove, 1},
        {TerrainBrushSettings::Circle, false, BrushStroke::Remove, 4},
    };
    for (const Row& row : rows) {
        TerrainBrushSettings brush;
        brush.brushType = row.type;
        brush.pyramidal = brush.sphereHeight = row.layered;
        brush.blocksToAddHeight = 4;
        EXPECT_EQ(Game::BrushColumnCount(brush, row.stroke), row.count) << row.type;
    }
}

// The "TerrainBar" panel both reflects and writes the selection; Hide removes it and disables the
// listener.
TEST_F(TerrainBrushToolTest, TheBarShowsAndWritesTheSelection)
{
    devgui::Panels& panels = Vesk::IDevGUI::GetInstance().GetPanels();
    ASSERT_NE(panels.FindBar("TerrainBar"), devgui::kNoBar);
    EXPECT_TRUE(m_Tool->GetListener().IsEnabled());
    devgui::Value value;
    value.u = 12;
    ASSERT_TRUE(panels.SetValue("TerrainBar", "SelectionBlockWidthVar", value));
    value.u = 1000; // past the grid: the last block
    ASSERT_TRUE(panels.SetValue("TerrainBar", "SelectionBlockDepthVar", value));
    // The written width stands, and the depth past the grid is held to its last index, 249; height
    // stays at 0.
    EXPECT_EQ(m_Tool->GetSelectedBlock(), (BrushBlock{12, 0, 249}));
    // Writing a coordinate from the bar also shows the highlight.
    EXPECT_TRUE(m_Tool->IsHighlightShown());
    ASSERT_TRUE(panels.GetValue("TerrainBar", "SelectionBlockWidthVar", value));
    EXPECT_EQ(value.u, 12u);
    // A ModeVar of 1 selects Building.
    value.i = 1;
    ASSERT_TRUE(panels.SetValue("TerrainBar", "ModeVar", value));
    EXPECT_EQ(m_Tool->m_TerrainMode, CLETerrainBrushTool::Building);

    m_Tool->Hide();
    EXPECT_EQ(panels.FindBar("TerrainBar"), devgui::kNoBar);
    EXPECT_FALSE(m_Tool->GetListener().IsEnabled());
}

// A brush set far beyond the largest size strokes at it (a disc of radius 25, 989 columns, here
// all on the slab), and the strokes undo exactly.
TEST_F(TerrainBrushToolTest, AStrokeBeyondTheLargestSizeStrokesAtItAndUndoesExactly)
{
    TerrainBrushSettings& brush = m_Tool->GetSettings();
    brush.brushType = TerrainBrushSettings::Circle;
    brush.brushRadius = UINT32_MAX;
    brush.sphereHeight = true;
    brush.heightDisplacement = UINT32_MAX;
    m_Tool->SetSelectedBlock({10, 0, 5});
    const unsigned before = Terrain().GetBlockCount();
    const Cells original = Snapshot();
    m_Tool->Remove(); // the disc's columns dug by one
    EXPECT_EQ(Terrain().GetBlockCount(), before - 989);
    // Along width, (35, 5) is 25 from the centre and is dug, while (36, 5) is 26 away and outside
    // the disc.
    EXPECT_FALSE(Terrain().IsOccupied(BlockPosition(35, 5, 0)));
    EXPECT_TRUE(Terrain().IsOccupied(BlockPosition(36, 5, 0)));
    brush.sphereHeight = false;
    // With sphereHeight off, the same disc builds one layer and the block count returns to its
    // start.
    m_Tool->Build(); // and raised by one
    EXPECT_EQ(Terrain().GetBlockCount(), before);
    // The two strokes made two packets; undone newest first, they must leave the snapshot exactly
    // as it was.
    History().Undo();
    History().Undo();
    EXPECT_EQ(Snapshot(), original);
}

// The bar shows the sizes a stroke uses: each is held to the largest span on the next update.
TEST_F(TerrainBrushToolTest, SizesBeyondTheLargestAreHeldToIt)
{
    TerrainBrushSettings& brush = m_Tool->GetSettings();
    brush.brushWidth = 52;
    brush.brushDepth = UINT32_MAX;
    brush.brushRadius = 26;
    brush.diamondSideLength = 27;
    m_Tool->Update(1.0f / 60.0f);
    EXPECT_EQ(brush.brushWidth, Game::kMaxBrushSpan);
    EXPECT_EQ(brush.brushDepth, Game::kMaxBrushSpan);
    EXPECT_EQ(2 * brush.brushRadius + 1, Game::kMaxBrushSpan);
    EXPECT_EQ(2 * brush.diamondSideLength - 1, Game::kMaxBrushSpan);
    brush.brushWidth = 51;
    brush.brushRadius = 3;
    m_Tool->Update(1.0f / 60.0f);
    EXPECT_EQ(brush.brushWidth, 51u);
    EXPECT_EQ(brush.brushRadius, 3u);
}

// The highlight repeats over the cubic brush's width and depth, never past the grid's edge.
TEST_F(TerrainBrushToolTest, TheHighlightCoversTheBrushInsideTheGrid)
{
    m_Tool->GetSettings().brushWidth = 3;
    m_Tool->GetSettings().brushDepth = 2;
    struct Row {
        BrushBlock block;
        size_t boxes;
    } rows[] = {{{10, 0, 5}, 6}, {{249, 0, 5}, 2}, {{248, 0, 249}, 2}};
    for (const Row& row : rows) {
        m_Tool->SetSelectedBlock(row.block);
        m_Tool->SelectBlock();
        const size_t queued = Vesk::CRenderer::GetInstance().GetQueuedLines().size();
        m_Tool->Update(1.0f / 60.0f);
        EXPECT_EQ(Vesk::CRenderer::GetInstance().GetQueuedLines().size() - queued, row.boxes * 24)
            << row.block.x << ", " << row.block.z;
    }
    // With the highlight hidden, Update queues nothing.
    m_Tool->SetHighlight(false, CAABB());
    const size_t queued = Vesk::CRenderer::GetInstance().GetQueuedLines().size();
    m_Tool->Update(1.0f / 60.0f);
    EXPECT_EQ(Vesk::CRenderer::GetInstance().GetQueuedLines().size(), queued);
}

} // namespace
