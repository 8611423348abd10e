#include "platform/devgui/PanelView.h"

#include "platform/devgui/PanelLayout.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>

namespace devgui {

namespace {

const float kFontScales[] = {0.85f, 1.0f, 1.25f};

// Keys reach the bars' fields only while one is being edited: the keyboard never moves between
// fields or windows, and a bar that appears leaves the focus where it was.
constexpr ImGuiWindowFlags kBarFlags = ImGuiWindowFlags_NoNavInputs | ImGuiWindowFlags_NoFocusOnAppearing;

std::string WidgetId(const PanelItem& item) { return item.Label() + "##" + std::to_string(item.id); }

void HelpTooltip(const PanelItem& item)
{
    if (!item.help.empty() && ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", item.help.c_str());
}

// Text broken into lines at the window's right edge.
void WrappedText(const std::string& text)
{
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
}

} // namespace

void PanelView::Draw(Panels& panels, bool behindModal)
{
    m_Actions.clear();
    m_HeldDrawn = false;
    for (const auto& bar : panels.GetBars())
        DrawBar(panels, *bar, behindModal);
    DrawHelp(panels);
    // An edit whose widget is no longer drawn (its group or bar folded) has ended.
    if (!m_HeldDrawn)
        panels.EndEdit();
    // Forget the placement of bars that are gone.
    for (auto it = m_PlacedSerial.begin(); it != m_PlacedSerial.end();)
        it = panels.GetBar(it->first) ? std::next(it) : m_PlacedSerial.erase(it);

    panels.CommitEdits();
    for (const Action& action : m_Actions) {
        if (action.press)
            panels.Press(action.bar, action.item);
        else
            panels.WriteValue(action.bar, action.item, action.value);
    }
    m_Actions.clear();
}

void PanelView::DrawBar(Panels& panels, const PanelBar& bar, bool behindModal)
{
    // A new position or size applies once, so that the user may move the bar afterwards.
    uint32_t& placed = m_PlacedSerial[bar.id];
    if (placed != bar.placementSerial) {
        if (bar.hasPosition)
            ImGui::SetNextWindowPos(ImVec2(static_cast<float>(bar.x), static_cast<float>(bar.y)));
        if (bar.hasSize)
            ImGui::SetNextWindowSize(ImVec2(static_cast<float>(bar.width), static_cast<float>(bar.height)));
        placed = bar.placementSerial;
    }
    const std::string title = bar.Label() + "###bar" + std::to_string(bar.id);
    if (ImGui::Begin(title.c_str(), nullptr, behindModal ? kBarFlags | ImGuiWindowFlags_NoInputs : kBarFlags)) {
        ImGui::SetWindowFontScale(kFontScales[std::clamp(bar.fontSize, 1, 3) - 1]);
        m_LabelsWidth = bar.valuesFit ? BesideLabelsWidth(panels, bar, ImGui::GetContentRegionAvail().x) : -1.0f;
        if (bar.valuesFit)
            ImGui::PushItemWidth(-m_LabelsWidth);
        else if (bar.valuesWidth > 0)
            ImGui::PushItemWidth(static_cast<float>(bar.valuesWidth));
        else
            ImGui::PushItemWidth(ImGui::GetWindowWidth() * 0.5f);
        DrawItems(panels, bar, std::string());
        ImGui::PopItemWidth();
    }
    ImGui::End();
}

void PanelView::DrawItems(Panels& panels, const PanelBar& bar, const std::string& parent)
{
    for (const auto& pointer : bar.items) {
        const PanelItem& item = *pointer;
        if (item.parent != parent)
            continue;
        switch (item.kind) {
        case PanelItem::Kind::Separator: ImGui::Separator(); break;
        case PanelItem::Kind::Button: DrawButton(bar, item); break;
        case PanelItem::Kind::Variable: DrawVariable(panels, bar, item); break;
        case PanelItem::Kind::Group:
            if (ImGui::TreeNodeEx(WidgetId(item).c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                HelpTooltip(item);
                DrawItems(panels, bar, item.name);
                ImGui::TreePop();
            }
            break;
        }
    }
}

void PanelView::DrawButton(const PanelBar& bar, const PanelItem& item)
{
    const std::string& label = item.Label();
    if (!item.button) {
        WrappedText(label);
        HelpTooltip(item);
        return;
    }
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    const float avail = ImGui::GetContentRegionAvail().x;
    const float width = TextWidth(label) + padding.x * 2.0f;
    const float room = avail - width;
    if (room > 0.0f && bar.buttonAlign != PanelBar::Align::Left)
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() +
                             room * (bar.buttonAlign == PanelBar::Align::Center ? 0.5f : 1.0f));
    bool pressed = false;
    if (room >= 0.0f) {
        pressed = ImGui::Button(WidgetId(item).c_str());
    } else {
        // A label wider than the bar is wrapped inside a button as wide as the bar.
        const float wrap = avail - padding.x * 2.0f;
        const ImVec2 text = ImGui::CalcTextSize(label.c_str(), nullptr, false, wrap);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        pressed = ImGui::Button(("##" + WidgetId(item)).c_str(), ImVec2(avail, text.y + padding.y * 2.0f));
        ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), ImGui::GetFontSize(),
                                            ImVec2(at.x + padding.x, at.y + padding.y),
                                            ImGui::GetColorU32(ImGuiCol_Text), label.c_str(), nullptr, wrap);
    }
    if (pressed)
        m_Actions.push_back({bar.id, item.id, true, Value()});
    HelpTooltip(item);
}

void PanelView::DrawVariable(Panels& panels, const PanelBar& bar, const PanelItem& item)
{
    Value value;
    const Value* held = panels.HeldEdit(bar.id, item.id);
    if (held)
        value = *held;
    else if (!panels.ReadValue(item, value))
        return;
    const bool readOnly = item.IsReadOnly();
    const std::string& label = item.Label();
    // In a bar whose values fit their lines, a label too long to leave its value whole goes on a
    // line of its own, above the value (a checkbox's after its box, wrapped), and the value takes
    // the whole line. The widget's id is the same either way, so an edit survives a change.
    const bool checkbox = item.type == TYPE_BOOL;
    const float avail = ImGui::GetContentRegionAvail().x;
    const bool above = m_LabelsWidth >= 0.0f && LabelAbove(panels, item, value, m_LabelsWidth, avail);
    if (above && !checkbox) {
        WrappedText(label);
        ImGui::SetNextItemWidth(-FLT_MIN);
    }
    const std::string id = checkbox && !above ? WidgetId(item) : "##" + WidgetId(item);
    bool changed = false;
    if (item.type == TYPE_CDSTRING || item.type == TYPE_STDSTRING) {
        // Escape gives back the text the field had; Enter or leaving the field hands it over.
        const ImGuiInputTextFlags flags = readOnly ? ImGuiInputTextFlags_ReadOnly : ImGuiInputTextFlags_None;
        changed = ImGui::InputText(id.c_str(), &value.s, flags) && !readOnly;
    } else {
        ImGui::BeginDisabled(readOnly);
        switch (item.type) {
        case TYPE_BOOL: changed = ImGui::Checkbox(id.c_str(), &value.b); break;
        case TYPE_INT32: changed = ImGui::DragScalar(id.c_str(), ImGuiDataType_S32, &value.i, 0.2f); break;
        case TYPE_UINT32: changed = ImGui::DragScalar(id.c_str(), ImGuiDataType_U32, &value.u, 0.2f); break;
        case TYPE_FLOAT: changed = ImGui::DragFloat(id.c_str(), value.f, 0.1f); break;
        case TYPE_COLOR3F: changed = ImGui::ColorEdit3(id.c_str(), value.f); break;
        case TYPE_DIR3F: changed = ImGui::DragFloat3(id.c_str(), value.f, 0.01f, 0.0f, 0.0f, "%.2f"); break;
        default: changed = DrawEnumeration(panels, item, id, value); break;
        }
        ImGui::EndDisabled();
    }
    // What the widget did, read before anything else is drawn.
    const bool active = ImGui::IsItemActive();
    const bool deactivated = ImGui::IsItemDeactivated();
    HelpTooltip(item);
    if (!above && !checkbox) {
        ImGui::SameLine(0.0f, ImGui::GetStyle().ItemInnerSpacing.x);
        ImGui::TextUnformatted(label.c_str());
    } else if (above && checkbox) {
        ImGui::SameLine(0.0f, ImGui::GetStyle().ItemInnerSpacing.x);
        WrappedText(label);
    }
    if (readOnly)
        return;
    // A widget still active (dragged, or typed into) holds its value; the first frame it is not
    // (Enter, a click elsewhere) ends the edit, which is written after drawing. Escape gives the
    // edit up: the field's text goes back to what it showed, which may be the value rounded, so
    // nothing of it is written. A change made in one go (a checkbox, a choice from a list) is
    // written at once.
    const bool givenUp = deactivated && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape));
    if (active && (changed || held)) {
        panels.HoldEdit(bar.id, item.id, value);
        m_HeldDrawn = true;
    } else if (givenUp) {
        panels.DropEdit(bar.id, item.id);
    } else if (held) {
        panels.HoldEdit(bar.id, item.id, value);
        panels.EndEdit();
    } else if (changed) {
        m_Actions.push_back({bar.id, item.id, false, value});
    }
}

bool PanelView::DrawEnumeration(const Panels& panels, const PanelItem& item, const std::string& id, Value& value)
{
    // The listed labels; an unlisted value shows as its number.
    const std::vector<EnumValue>* values = panels.GetEnumValues(item.type);
    std::string current = std::to_string(value.i);
    if (values)
        for (const EnumValue& entry : *values)
            if (entry.value == value.i)
                current = entry.label;
    bool changed = false;
    if (ImGui::BeginCombo(id.c_str(), current.c_str())) {
        for (size_t i = 0; values && i < values->size(); ++i) {
            const EnumValue& entry = (*values)[i];
            const std::string option = entry.label + "##" + std::to_string(i);
            if (ImGui::Selectable(option.c_str(), entry.value == value.i)) {
                value.i = entry.value;
                changed = true;
            }
        }
        ImGui::EndCombo();
    }
    return changed;
}

void PanelView::DrawHelp(const Panels& panels)
{
    if (panels.GetGlobalHelp().empty() || panels.GetBars().empty())
        return;
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(10.0f, io.DisplaySize.y - 30.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Help###DevGuiHelp", nullptr, kBarFlags)) {
        ImGui::TextWrapped("%s", panels.GetGlobalHelp().c_str());
        for (const auto& bar : panels.GetBars()) {
            if (bar->help.empty())
                continue;
            ImGui::Separator();
            ImGui::TextWrapped("%s: %s", bar->Label().c_str(), bar->help.c_str());
        }
    }
    ImGui::End();
}

} // namespace devgui
