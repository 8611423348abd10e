// The panels drawn with ImGui (headless): a click on a button and an edit of a value reach the
// client after the bars are drawn, also when the client deletes the bar from its callback; a
// typed or dragged value reaches it once; the keyboard never walks into a bar; long labels leave
// their values room.
#include "platform/devgui/PanelView.h"

#include "../imguitest/ImGuiHeadless.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Clicks {
    int count = 0;
    devgui::Panels* panels = nullptr;
};

void Count(void* data) { ++static_cast<Clicks*>(data)->count; }

void CountAndDeleteBars(void* data)
{
    Clicks* clicks = static_cast<Clicks*>(data);
    ++clicks->count;
    clicks->panels->DeleteAllBars();
}

// Frames with the mouse at (x, y), pressed in the first and released in the second.
template <typename Draw>
void Click(imguitest::HeadlessContext& gui, float x, float y, Draw draw)
{
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(x, y);
    gui.Frame(draw);
    io.MouseDown[0] = true;
    gui.Frame(draw);
    io.MouseDown[0] = false;
    gui.Frame(draw);
}

} // namespace

// The bar sits at the top left; its first row (under the title) holds the button.
TEST(PanelViewTest, ClickedButtonRunsAfterDrawingEvenWhenItDeletesItsBar)
{
    imguitest::HeadlessContext gui;
    devgui::Panels panels;
    devgui::PanelView view;
    auto draw = [&] { view.Draw(panels); };

    Clicks clicks;
    clicks.panels = &panels;
    const devgui::BarId bar = panels.NewBar("Menus");
    ASSERT_TRUE(panels.AddButton(bar, "ResumeLevelBtn", &CountAndDeleteBars, &clicks, "label='Resume..'"));
    ASSERT_TRUE(panels.Define("Menus position='0 0' size='300 200'"));
    gui.Frame(draw);
    EXPECT_EQ(0, clicks.count);

    Click(gui, 14.0f, 34.0f, draw);
    EXPECT_EQ(1, clicks.count);
    EXPECT_TRUE(panels.GetBars().empty());
    gui.Frame(draw);
}

TEST(PanelViewTest, CheckboxClickWritesTheVariableAndReadOnlyOnesStay)
{
    imguitest::HeadlessContext gui;
    devgui::Panels panels;
    devgui::PanelView view;
    auto draw = [&] { view.Draw(panels); };

    bool editable = false, locked = false;
    const devgui::BarId bar = panels.NewBar("Watch");
    ASSERT_TRUE(panels.AddVarRW(bar, "Editable", devgui::TYPE_BOOL, &editable, ""));
    ASSERT_TRUE(panels.AddVarRW(bar, "Locked", devgui::TYPE_BOOL, &locked, "readonly=true"));
    ASSERT_TRUE(panels.Define("Watch position='0 0' size='300 200'"));
    gui.Frame(draw);

    const float rowHeight = ImGui::GetFrameHeightWithSpacing();
    Click(gui, 16.0f, 34.0f, draw);
    Click(gui, 16.0f, 34.0f + rowHeight, draw);
    EXPECT_TRUE(editable);
    EXPECT_FALSE(locked);

    // Every type draws, including enumerations with unlisted values and text.
    int32_t choice = 7;
    std::string text = "abc";
    float colour[3] = {1.0f, 0.5f, 0.0f};
    Clicks clicks;
    const devgui::EnumValue values[] = {{0, "Create"}, {1, "Move"}};
    const devgui::TypeId mode = panels.DefineEnum("ObjCtrlModeEnum", values, 2);
    ASSERT_TRUE(panels.AddVarRW(bar, "ObjCtrlModeVar", mode, &choice, "group='Mode' help='x'"));
    ASSERT_TRUE(panels.AddVarRW(bar, "Name", devgui::TYPE_STDSTRING, &text, ""));
    ASSERT_TRUE(panels.AddVarRW(bar, "Paint", devgui::TYPE_COLOR3F, colour, ""));
    ASSERT_TRUE(panels.AddSeparator(bar, "", ""));
    ASSERT_TRUE(panels.AddButton(bar, "Info", nullptr, nullptr, "label='just text'"));
    ASSERT_TRUE(panels.AddButton(bar, "Go", &Count, &clicks, ""));
    ASSERT_TRUE(panels.Define("Watch valueswidth=fit buttonalign=right fontsize=3"));
    panels.Define("GLOBAL help='Welcome' ");
    gui.Frame(draw);
    gui.Frame(draw);
    EXPECT_EQ(7, choice);
    EXPECT_EQ("abc", text);
    EXPECT_EQ(0, clicks.count);
}

namespace {

// A float variable behind callbacks that records every value written to it.
struct Recorded {
    float value = 5.0f;
    std::vector<float> writes;
};

void SetRecorded(const void* value, void* data)
{
    Recorded* r = static_cast<Recorded*>(data);
    r->value = *static_cast<const float*>(value);
    r->writes.push_back(r->value);
}

void GetRecorded(void* value, void* data) { *static_cast<float*>(value) = static_cast<Recorded*>(data)->value; }

// A headless frame loop over one bar, "Watch" at the top left (300 x 200 unless given), holding a
// recorded float variable.
struct RecordedBar {
    explicit RecordedBar(const std::string& definition = "", const std::string& size = "300 200")
    {
        bar = panels.NewBar("Watch");
        EXPECT_TRUE(
            panels.AddVarCB(bar, "Size", devgui::TYPE_FLOAT, &SetRecorded, &GetRecorded, &recorded, definition));
        EXPECT_TRUE(panels.Define("Watch position='0 0' size='" + size + "' valueswidth=fit"));
        Frame();
    }
    void Frame() { gui.Frame(Draw()); }
    std::function<void()> Draw()
    {
        return [this] { view.Draw(panels); };
    }
    void CtrlClick(float x, float y)
    {
        ImGui::GetIO().KeyCtrl = true;
        Click(gui, x, y, Draw());
        ImGui::GetIO().KeyCtrl = false;
    }

    imguitest::HeadlessContext gui;
    devgui::Panels panels;
    devgui::PanelView view;
    Recorded recorded;
    devgui::BarId bar = devgui::kNoBar;
};

} // namespace

// Ctrl+click on a number makes it a text field; what is typed there reaches the variable once,
// when the typing ends: Enter or a click elsewhere hands it over, Escape gives it up, and a bar
// deleted meanwhile (the selection it shows changed) still hands it over first.
TEST(PanelViewTest, AValueTypedIntoANumberIsOneWriteWhenTheTypingEnds)
{
    enum class End { Enter, ClickElsewhere, Escape, BarDeleted };
    const struct {
        End end;
        std::vector<float> writes;
    } cases[] = {{End::Enter, {12.0f}}, {End::ClickElsewhere, {12.0f}}, {End::Escape, {}}, {End::BarDeleted, {12.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.end));
        RecordedBar watch;
        devgui::Panels& panels = watch.panels;
        imguitest::HeadlessContext& gui = watch.gui;
        const Recorded& recorded = watch.recorded;
        const auto draw = watch.Draw();
        watch.CtrlClick(40.0f, 34.0f);
        ASSERT_TRUE(ImGui::GetIO().WantTextInput) << "the number is a text field";
        gui.Type("1");
        gui.Frame(draw);
        gui.Type("2");
        gui.Frame(draw);
        EXPECT_TRUE(recorded.writes.empty()) << "a keystroke wrote " << recorded.writes.front();
        EXPECT_EQ(5.0f, recorded.value);

        switch (c.end) {
        case End::Enter: gui.PressKey(ImGuiKey_Enter, draw); break;
        case End::ClickElsewhere: Click(gui, 600.0f, 600.0f, draw); break;
        case End::Escape: gui.PressKey(ImGuiKey_Escape, draw); break;
        case End::BarDeleted: panels.DeleteBar(watch.bar); break;
        }
        gui.Frame(draw);
        EXPECT_EQ(c.writes, recorded.writes);
        EXPECT_FALSE(panels.HasHeldEdit());
    }
}

// A drag over many frames shows its value as it goes and writes it once, at the release; a
// press without a move writes nothing.
TEST(PanelViewTest, ADragIsOneWriteAtItsRelease)
{
    RecordedBar watch;
    devgui::Panels& panels = watch.panels;
    const devgui::BarId bar = watch.bar;
    const Recorded& recorded = watch.recorded;
    imguitest::HeadlessContext& gui = watch.gui;
    const auto draw = watch.Draw();
    Click(gui, 40.0f, 34.0f, draw);
    EXPECT_TRUE(recorded.writes.empty()) << "a click without a move";

    ImGuiIO& io = ImGui::GetIO();
    for (int wait = 0; wait < 30; ++wait) // no double click
        gui.Frame(draw);
    io.MouseDown[0] = true;
    gui.Frame(draw);
    for (int step = 1; step <= 6; ++step) {
        io.MousePos = ImVec2(40.0f + 10.0f * float(step), 34.0f);
        gui.Frame(draw);
    }
    ASSERT_NE(nullptr, panels.HeldEdit(bar, panels.GetBar(bar)->Find("Size")->id));
    const float dragged = panels.HeldEdit(bar, panels.GetBar(bar)->Find("Size")->id)->f[0];
    EXPECT_GT(dragged, 5.0f);
    EXPECT_TRUE(recorded.writes.empty());
    io.MouseDown[0] = false;
    gui.Frame(draw);
    EXPECT_EQ(std::vector<float>{dragged}, recorded.writes);
}

// A number typed into one field and, without Enter, a drag begun on the next: the typed value is
// written once, as the drag takes over, and the drag's once, at its release.
TEST(PanelViewTest, ADragBegunOnAnotherFieldEndsTheTyping)
{
    RecordedBar watch;
    Recorded other;
    ASSERT_TRUE(watch.panels.AddVarCB(watch.bar, "Other", devgui::TYPE_FLOAT, &SetRecorded, &GetRecorded, &other, ""));
    watch.Frame();
    const float secondRow = 34.0f + ImGui::GetFrameHeightWithSpacing();
    watch.CtrlClick(40.0f, secondRow);
    watch.gui.Type("3");
    watch.Frame();

    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(40.0f, 34.0f);
    io.MouseDown[0] = true;
    watch.Frame();
    for (int step = 1; step <= 3; ++step) {
        io.MousePos = ImVec2(40.0f + 10.0f * float(step), 34.0f);
        watch.Frame();
    }
    EXPECT_EQ(std::vector<float>{3.0f}, other.writes);
    EXPECT_TRUE(watch.recorded.writes.empty());
    io.MouseDown[0] = false;
    watch.Frame();
    EXPECT_EQ(1u, watch.recorded.writes.size());
    EXPECT_EQ(std::vector<float>{3.0f}, other.writes);
}

// Tab, pressed while a bar is shown (one that has just appeared, and after a click on one of its
// buttons), never walks into the bar's fields: what is typed next reaches no value.
TEST(PanelViewTest, TabNeverMovesTheKeyboardIntoABar)
{
    imguitest::HeadlessContext gui;
    devgui::Panels panels;
    devgui::PanelView view;
    auto draw = [&] { view.Draw(panels); };
    Recorded recorded;
    std::string name = "startcheer";
    Clicks clicks;
    const devgui::BarId bar = panels.NewBar("Watch");
    ASSERT_TRUE(panels.AddButton(bar, "Go", &Count, &clicks, ""));
    ASSERT_TRUE(panels.AddVarCB(bar, "Size", devgui::TYPE_FLOAT, &SetRecorded, &GetRecorded, &recorded, ""));
    ASSERT_TRUE(panels.AddVarRW(bar, "Name", devgui::TYPE_STDSTRING, &name, ""));
    ASSERT_TRUE(panels.Define("Watch position='0 0' size='300 200' valueswidth=fit"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "a bar shown anew" : "after a click on the bar");
        if (round == 1)
            Click(gui, 14.0f, 34.0f, draw);
        for (int tab = 0; tab < 3; ++tab) {
            gui.PressKey(ImGuiKey_Tab, draw);
            EXPECT_FALSE(ImGui::GetIO().WantTextInput);
            gui.Type("3");
            gui.Frame(draw);
        }
        gui.PressKey(ImGuiKey_Enter, draw);
    }
    EXPECT_EQ(1, clicks.count);
    EXPECT_TRUE(recorded.writes.empty());
    EXPECT_EQ("startcheer", name);
}

// In a bar as narrow as the editor's tool bars at 1280 x 720, a label too long to share its line
// goes above its value, which keeps the bar's width: a Ctrl+click on the value's line there
// makes it a text field that sets it.
TEST(PanelViewTest, AValueWithALongLabelInANarrowBarCanBeSet)
{
    imguitest::HeadlessContext gui;
    devgui::Panels panels;
    devgui::PanelView view;
    auto draw = [&] { view.Draw(panels); };
    Recorded recorded;
    const devgui::BarId bar = panels.NewBar("TerrainBar");
    ASSERT_TRUE(panels.AddVarCB(bar, "BrushDiamondLengthVar", devgui::TYPE_FLOAT, &SetRecorded, &GetRecorded, &recorded,
                                "label='Brush Height Displacement'"));
    ASSERT_TRUE(panels.Define("TerrainBar position='0 0' size='220 200' valueswidth=fit"));
    gui.Frame(draw);
    gui.Frame(draw);

    const float secondRow = 34.0f + ImGui::GetTextLineHeightWithSpacing();
    ImGui::GetIO().KeyCtrl = true;
    Click(gui, 150.0f, secondRow, draw);
    ImGui::GetIO().KeyCtrl = false;
    ASSERT_TRUE(ImGui::GetIO().WantTextInput) << "no value under the pointer";
    gui.Type("7");
    gui.PressKey(ImGuiKey_Enter, draw);
    EXPECT_EQ(std::vector<float>{7.0f}, recorded.writes);
}

namespace {

// A variable of any of the typed kinds behind callbacks that count the writes.
struct Cell {
    devgui::TypeId type = devgui::TYPE_FLOAT;
    float f[3] = {0.0f, 0.0f, 0.0f};
    int32_t i = 0;
    std::string s;
    int writes = 0;
};

void SetCell(const void* value, void* data)
{
    Cell& cell = *static_cast<Cell*>(data);
    ++cell.writes;
    if (cell.type == devgui::TYPE_STDSTRING)
        cell.s = *static_cast<const std::string*>(value);
    else if (cell.type == devgui::TYPE_INT32)
        cell.i = *static_cast<const int32_t*>(value);
    else
        std::memcpy(cell.f, value, cell.type == devgui::TYPE_DIR3F ? sizeof cell.f : sizeof(float));
}

void GetCell(void* value, void* data)
{
    const Cell& cell = *static_cast<const Cell*>(data);
    if (cell.type == devgui::TYPE_STDSTRING)
        *static_cast<std::string*>(value) = cell.s;
    else if (cell.type == devgui::TYPE_INT32)
        *static_cast<int32_t*>(value) = cell.i;
    else
        std::memcpy(value, cell.f, cell.type == devgui::TYPE_DIR3F ? sizeof cell.f : sizeof(float));
}

} // namespace

// Escape gives a typed value up: the variable keeps its exact value, also one the field shows
// rounded (a vector part with two decimals, a float with three), and nothing is written.
TEST(PanelViewTest, EscapeLeavesATypedValueExactlyAsItWas)
{
    const struct {
        const char* name;
        devgui::TypeId type;
        float f;
        int32_t i;
        const char* s;
    } cases[] = {{"a vector part at 16.0013", devgui::TYPE_DIR3F, 16.0013f, 0, ""},
                 {"a float at 5.0004", devgui::TYPE_FLOAT, 5.0004f, 0, ""},
                 {"an integer", devgui::TYPE_INT32, 0.0f, 88, ""},
                 {"a text", devgui::TYPE_STDSTRING, 0.0f, 0, "startcheer"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        imguitest::HeadlessContext gui;
        devgui::Panels panels;
        devgui::PanelView view;
        const auto draw = [&] { view.Draw(panels); };
        Cell cell;
        cell.type = c.type;
        cell.f[0] = c.f;
        cell.f[1] = 2.5f;
        cell.i = c.i;
        cell.s = c.s;
        const Cell before = cell;
        const devgui::BarId bar = panels.NewBar("Watch");
        ASSERT_TRUE(panels.AddVarCB(bar, "Value", c.type, &SetCell, &GetCell, &cell, ""));
        ASSERT_TRUE(panels.Define("Watch position='0 0' size='300 200' valueswidth=fit"));
        gui.Frame(draw);
        ImGui::GetIO().KeyCtrl = true;
        Click(gui, 20.0f, 34.0f, draw);
        ImGui::GetIO().KeyCtrl = false;
        ASSERT_TRUE(ImGui::GetIO().WantTextInput) << "no field under the pointer";
        gui.Type("9");
        gui.Frame(draw);
        gui.PressKey(ImGuiKey_Escape, draw);
        gui.Frame(draw);
        EXPECT_EQ(0, cell.writes);
        EXPECT_EQ(0, std::memcmp(before.f, cell.f, sizeof cell.f));
        EXPECT_EQ(before.i, cell.i);
        EXPECT_EQ(before.s, cell.s);
        EXPECT_FALSE(panels.HasHeldEdit());
    }
}
