// CBossHealthBar: the boss's health bar on the HUD - the frame, the fill and the backing of the
// in-game screen ("BossHealthBarFrame", "BossHealthBarCurrent", "BossHealthBarBacking"). The
// elements belong to the GUI manager and are looked up by name each time (a missing one is
// skipped); the bar keeps only the fill's layout, taken from where the screen puts it full, and
// draws the fill from its left end, so that it stays within the frame's window.
#pragma once

namespace Game {

class CBossHealthBar {
public:
    // The fill's x scale when the boss has all its health.
    static constexpr float kFullScale = 0.75f;

    // Takes the layout from the fill (its centre, at full scale) and hides the bar.
    void Attach();
    // Shows or hides the three elements.
    void SetVisible(bool visible) const;
    // The fill at the share of the boss's health (held to 0..1), from the left end.
    void Show(float share) const;

private:
    float m_Left = 0.0f;
    float m_Top = 0.0f;
    bool m_LaidOut = false;
};

} // namespace Game
