// How a bar's variables share their lines, inside the current ImGui window: the width a value's
// widget needs to show its value whole, the labels that fit beside their values, and the ones
// that go on a line of their own above their values, so that no value is cut at any bar width.
#pragma once

#include "platform/devgui/Panels.h"

#include <string>

namespace devgui {

float TextWidth(const std::string& text);

// The width the variable's widget needs to show the value whole.
float ValueWidth(const Panels& panels, const PanelItem& item, const Value& value);

// The room taken beside the values by the bar's labels, with the spacing before them: the width
// that leaves the most values whole within avail beside labels no wider.
float BesideLabelsWidth(const Panels& panels, const PanelBar& bar, float avail);

// Whether the variable's label goes above its value: it is wider than the labels beside values,
// or its value would not be whole beside them within avail. A checkbox's label, which follows its
// box, is wrapped instead (true) when the line cannot hold it.
bool LabelAbove(const Panels& panels, const PanelItem& item, const Value& value, float labelsWidth, float avail);

} // namespace devgui
