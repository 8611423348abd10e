#include "platform/devgui/PanelLayout.h"

#include <imgui.h>

#include <algorithm>
#include <vector>

namespace devgui {

namespace {

// The widest number a field shows without cutting it, by type (vectors show two decimals).
constexpr const char* kWidestFloat = "-0000.000";
constexpr const char* kWidestVectorPart = "-000.00";
constexpr const char* kWidestInteger = "-00000";
constexpr const char* kWidestColour = "R:000";

float Spacing() { return ImGui::GetStyle().ItemInnerSpacing.x; }

float Framed(float textWidth) { return textWidth + ImGui::GetStyle().FramePadding.x * 2.0f; }

float LabelWidth(const PanelItem& item) { return TextWidth(item.Label()) + Spacing() * 2.0f; }

} // namespace

float TextWidth(const std::string& text) { return ImGui::CalcTextSize(text.c_str()).x; }

float ValueWidth(const Panels& panels, const PanelItem& item, const Value& value)
{
    switch (item.type) {
    case TYPE_BOOL: return ImGui::GetFrameHeight();
    case TYPE_INT32:
    case TYPE_UINT32: return Framed(TextWidth(kWidestInteger));
    case TYPE_FLOAT: return Framed(TextWidth(kWidestFloat));
    case TYPE_DIR3F: return Framed(TextWidth(kWidestVectorPart)) * 3.0f + Spacing() * 2.0f;
    case TYPE_COLOR3F: return (Framed(TextWidth(kWidestColour)) + Spacing()) * 3.0f + ImGui::GetFrameHeight();
    case TYPE_CDSTRING:
    case TYPE_STDSTRING: return Framed(TextWidth(value.s));
    default: break;
    }
    // Enumerations: the widest choice (or the number an unlisted value shows) and the arrow.
    float widest = TextWidth(std::to_string(value.i));
    if (const std::vector<EnumValue>* values = panels.GetEnumValues(item.type))
        for (const EnumValue& entry : *values)
            widest = std::max(widest, TextWidth(entry.label));
    return Framed(widest) + ImGui::GetFrameHeight();
}

float BesideLabelsWidth(const Panels& panels, const PanelBar& bar, float avail)
{
    // Of the labels' widths, the one that keeps the most values whole beside their labels (the
    // narrower one on a tie).
    struct Need {
        float label, value;
    };
    std::vector<Need> needs;
    for (const auto& item : bar.items) {
        Value value;
        if (item->kind != PanelItem::Kind::Variable || item->type == TYPE_BOOL || !panels.ReadValue(*item, value))
            continue;
        // A value in a group is indented by its depth.
        float indent = 0.0f;
        for (const PanelItem* group = bar.Find(item->parent); group && indent < avail; group = bar.Find(group->parent))
            indent += ImGui::GetStyle().IndentSpacing;
        needs.push_back({LabelWidth(*item), ValueWidth(panels, *item, value) + indent});
    }
    float best = 0.0f;
    size_t bestCount = 0;
    for (const Need& candidate : needs) {
        const float width = candidate.label;
        const size_t count = size_t(std::count_if(needs.begin(), needs.end(), [&](const Need& need) {
            return need.label <= width && need.value <= avail - width;
        }));
        if (count > bestCount || (count == bestCount && count > 0 && width < best)) {
            best = width;
            bestCount = count;
        }
    }
    return best;
}

bool LabelAbove(const Panels& panels, const PanelItem& item, const Value& value, float labelsWidth, float avail)
{
    // A checkbox's label follows its box.
    if (item.type == TYPE_BOOL)
        return ImGui::GetFrameHeight() + Spacing() + TextWidth(item.Label()) > avail;
    return LabelWidth(item) > labelsWidth || ValueWidth(panels, item, value) > avail - labelsWidth;
}

} // namespace devgui
