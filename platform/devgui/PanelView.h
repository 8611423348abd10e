// Draws the panels' bars as Dear ImGui windows (variables as their widgets, groups as tree
// nodes, buttons aligned as their bar says; a label too long for its bar wrapped, above its value
// or inside its button) and the global help window, inside the current ImGui
// frame. What the user changes or presses is carried out after every bar has been drawn, so
// client callbacks may change the bars freely. A value dragged or typed is held while its widget
// is active and written once, when the drag or the typing ends; Escape gives it up. The bars take
// no keyboard navigation (Tab never walks into their fields) and no focus when they appear.
#pragma once

#include "platform/devgui/Panels.h"

#include <map>
#include <string>
#include <vector>

namespace devgui {

class PanelView {
public:
    // behindModal: a modal dialog is open over the bars, which then take no mouse input.
    void Draw(Panels& panels, bool behindModal = false);

private:
    struct Action {
        BarId bar;
        uint32_t item;
        bool press; // otherwise a write of value
        Value value;
    };

    void DrawBar(Panels& panels, const PanelBar& bar, bool behindModal);
    void DrawItems(Panels& panels, const PanelBar& bar, const std::string& parent);
    void DrawVariable(Panels& panels, const PanelBar& bar, const PanelItem& item);
    void DrawButton(const PanelBar& bar, const PanelItem& item);
    // A combo box of the enumeration's values; true when one was chosen.
    static bool DrawEnumeration(const Panels& panels, const PanelItem& item, const std::string& id, Value& value);
    void DrawHelp(const Panels& panels);

    std::map<BarId, uint32_t> m_PlacedSerial; // the placement last applied to each bar
    std::vector<Action> m_Actions;
    bool m_HeldDrawn = false;    // the widget of the panels' held edit was drawn active in this frame
    float m_LabelsWidth = -1.0f; // the room of the labels beside values in the bar being drawn; -1: not fitted
};

} // namespace devgui
