/*
 * Drives the player's heads-up display each frame from one HudInputs. Build creates the text
 * lines, looks the GUI elements up by name and captures layout values from them; Release forgets
 * them. Update first applies visibility through SetVisible, then writes the score, wave, skull and
 * combo texts and lays out the combo column, then hands on to UpdateHealthBar and
 * UpdatePowerSlots. The trail's scale, kept on the element itself, and m_TrailTimer, armed by
 * StartDamageTrail, carry the health bar's state from frame to frame. Before Build every lookup
 * and text line is null and each step on it is skipped.
 */
#include "game/gui/CPlayerHud.h"

#include "debug/CDebugOutputManager.h"
#include "game/entities/ISkillPocket.h"
#include "game/gui/BarFill.h"
#include "game/gui/CGuiManager.h"
#include "game/gui/CSpriteText.h"
#include "render/CRenderer.h"
#include "ui2d/CDisplayObject2D.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace Game {

namespace {

const char* const kWhiteFont = "GameFontWhite";
const char* const kYellowFont = "GameFontYellow";

constexpr float kSkullTextX = 0.15f, kSkullTextY = 0.92f;
constexpr float kScoreX = 0.05f, kScoreY = 0.06f;
constexpr float kWaveX = 0.95f, kWaveY = 0.06f;
// The combo column: rows 0.03 apart from y 0.5 down; the big number takes the first two rows.
constexpr float kColumnX = 0.95f, kComboNumberX = 0.94f;
constexpr float kColumnTop = 0.5f, kRowHeight = 0.03f;
// The combo number, texts and multiplier appear only from a combo of 5 up; below that only the
// timer bar can show, at row 0.
constexpr int kComboShown = 5;
// Slots sit 0.08 apart around the middle one, and the charge prompt sits at the slot row's y minus
// 0.09.
constexpr float kSlotSpacing = 0.08f, kChargePromptAbove = 0.09f;
// Caps how many slots of each list are placed and animated, however many the GUI manager returns.
constexpr size_t kSlotCount = 3;

// Debug line slots of the developer read-outs.
constexpr unsigned kScreenWidthLine = 11, kSlotLine = 12, kYLine = 15;

// Joins label and value with one space through a stream, so a float prints with default stream
// formatting: ("y", 0.5f) gives "y 0.5".
template <typename T>
std::string Labelled(const std::string& label, T value)
{
    std::ostringstream out;
    out << label << ' ' << value;
    return out.str();
}

void Show(Vesk::CDisplayObject2D* element, bool visible)
{
    if (element)
        element->SetVisible(visible);
}

void Show(CSpriteText* text, bool visible)
{
    if (text)
        text->SetVisible(visible);
}

void Place(Vesk::CDisplayObject2D* element, float x, float y)
{
    if (element)
        element->SetPosition(x, y);
}

// Starting an animation again would hold it on its first frame, so only a change is applied.
void Play(Vesk::CDisplayObject2D* element, const std::string& animation)
{
    if (element && element->GetAnimation() != animation)
        element->SetAnimation(animation);
}

// Back to the first frame of the animation it plays, with a fresh frame timer.
void Restart(Vesk::CDisplayObject2D* element)
{
    // An animation name missing from the element's map falls back to frame 0; unlike the helpers
    // above, element must not be null.
    const Vesk::SpriteAnimationMap& animations = element->GetAnimations();
    const auto found = animations.find(element->GetAnimation());
    element->SetFrame(found != animations.end() ? found->second.firstFrame : 0);
    element->SetFrameTime(0.0f);
}

std::unique_ptr<CSpriteText> MakeText(float scale, const char* font, int alignment)
{
    auto text = std::make_unique<CSpriteText>(scale, font);
    text->SetAlignment(alignment);
    return text;
}

// Read afresh on each call, so the debug line follows resolution changes.
int ScreenWidth() { return Vesk::CRenderer::GetInstance().GetScreenWidth(); }

} // namespace

CPlayerHud::CPlayerHud() = default;

CPlayerHud::~CPlayerHud() = default;

void CPlayerHud::Build()
{
    // Release first, so a second Build replaces the text lines and lookups instead of keeping
    // stale ones.
    Release();
    m_SkullText = MakeText(1.0f, kWhiteFont, CSpriteText::AlignLeft);
    m_SkullText->SetPosition(kSkullTextX, kSkullTextY);
    m_ScoreText = MakeText(0.5f, kWhiteFont, CSpriteText::AlignLeft);
    m_WaveText = MakeText(0.5f, kWhiteFont, CSpriteText::AlignRight);
    m_HitComboText = MakeText(0.5f, kWhiteFont, CSpriteText::AlignRight);
    m_HitComboText->SetText("HIT COMBO");
    m_ComboNumberText = MakeText(1.4f, kWhiteFont, CSpriteText::AlignRight);
    m_MultiplierText = MakeText(0.4f, kYellowFont, CSpriteText::AlignRight);

    const CGuiManager& gui = CGuiManager::GetInstance();
    m_pFrame = gui.FindElement(0, "P1HealthBarFrame");
    m_pCurrent = gui.FindElement(0, "P1HealthBarCurrent");
    m_pCurrentRed = gui.FindElement(0, "P1HealthBarCurrentRed");
    m_pBacking = gui.FindElement(0, "P1HealthBarBacking");
    m_pComboBar = gui.FindElement(0, "ComboBar");
    m_pSkullCounter = gui.FindElement(0, "SkullCounter");
    m_pManaFrame = gui.FindElement(0, "P1ManaBarFrame");
    m_pManaBacking = gui.FindElement(0, "P1ManaBarBacking");
    m_pRevivePrompt = gui.FindElement(0, "msg_revive");
    m_pChargePrompt = gui.FindElement(0, "msg_charge");
    // FindElements returns every element of that name; its order decides which fill is slot 1, 2
    // or 3 in UpdatePowerSlots and BlinkSlot.
    m_BlankSlots = gui.FindElements(0, "powerslot_blank");
    m_ActiveSlots = gui.FindElements(0, "powerslot_active");

    // m_FrameX becomes the x that UpdateHealthBar re-places the frame and backing at each frame;
    // the y it uses there is always kBarY.
    if (m_pFrame) {
        m_FrameX = m_pFrame->GetPosition().x;
        m_FrameY = m_pFrame->GetPosition().y;
    }
    // Full, the bar fills the frame's window, centred on the frame; it shrinks towards its left
    // end.
    if (m_pCurrent) {
        // Without a frame the bar centres on its own x. Example: frame x 0.5 and a drawn width of
        // 0.4 at scale 2.25 give a left end of 0.3.
        const float centre = m_pFrame ? m_FrameX : m_pCurrent->GetPosition().x;
        m_BarLeft = centre - m_pCurrent->GetDrawnWidth(kFullHealthScale) * 0.5f;
        const float y = m_pCurrent->GetPosition().y;
        // The trail's scale set here is what UpdateHealthBar reads back and shrinks on the first
        // frame.
        PlaceBarFill(*m_pCurrent, m_BarLeft, y, m_pCurrent->GetScale().x);
        if (m_pCurrentRed)
            PlaceBarFill(*m_pCurrentRed, m_BarLeft, y, m_pCurrentRed->GetScale().x);
    }
    // The first blank slot's position becomes the middle slot's position and its scale the full
    // fill scale; with no blank slots, (0, 0) and a scale of 1 stay.
    if (!m_BlankSlots.empty()) {
        m_SlotX = m_BlankSlots.front()->GetPosition().x;
        m_SlotY = m_BlankSlots.front()->GetPosition().y;
        m_SlotScaleX = m_BlankSlots.front()->GetScale().x;
        m_SlotScaleY = m_BlankSlots.front()->GetScale().y;
    }
}

void CPlayerHud::Release()
{
    m_pFrame = m_pCurrent = m_pCurrentRed = m_pBacking = nullptr;
    m_pComboBar = m_pSkullCounter = m_pManaFrame = m_pManaBacking = nullptr;
    m_pRevivePrompt = m_pChargePrompt = nullptr;
    m_BlankSlots.clear();
    m_ActiveSlots.clear();
    m_SkullText.reset();
    m_ScoreText.reset();
    m_WaveText.reset();
    m_HitComboText.reset();
    m_ComboNumberText.reset();
    m_MultiplierText.reset();
}

void CPlayerHud::SetVisible(bool visible, const HudInputs& in)
{
    // m_Visible persists: Update re-hides everything and returns while it is false, so the HUD
    // stays hidden until SetVisible(true) is called.
    m_Visible = visible;
    if (in.skillPocket)
        in.skillPocket->SetVisible(visible);
    for (Vesk::CDisplayObject2D* element : {m_pFrame, m_pBacking, m_pCurrent, m_pCurrentRed, m_pSkullCounter})
        Show(element, visible);
    Show(m_ScoreText.get(), visible);
    Show(m_SkullText.get(), visible);
    // Even when visible, the charge prompt needs a collected skill, the wave text an enemy left,
    // and the combo parts a combo of at least 5.
    Show(m_pChargePrompt, visible && in.collectedSkills > 0);
    Show(m_WaveText.get(), visible && in.remainingEnemies > 0);
    const bool combo = visible && in.combo >= kComboShown;
    for (CSpriteText* text : {m_HitComboText.get(), m_ComboNumberText.get(), m_MultiplierText.get()})
        Show(text, combo);
    Show(m_pComboBar, combo);
    for (const std::vector<Vesk::CDisplayObject2D*>* slots : {&m_BlankSlots, &m_ActiveSlots})
        for (Vesk::CDisplayObject2D* slot : *slots)
            Show(slot, visible);
}

void CPlayerHud::Update(float dt, const HudInputs& in)
{
    // Re-applying visibility each frame keeps the per-input conditions of SetVisible current
    // before any text changes.
    if (!m_Visible) {
        SetVisible(false, in);
        return;
    }
    SetVisible(true, in);

    if (m_ScoreText) {
        m_ScoreText->SetText("SCORE:  " + std::to_string(in.shownPoints));
        m_ScoreText->SetPosition(kScoreX, kScoreY);
    }
    if (in.hasWaves && m_WaveText) {
        m_WaveText->SetText(std::to_string(in.remainingEnemies) + " OF " + std::to_string(in.waveTotal) + " LEFT");
        m_WaveText->SetPosition(kWaveX, kWaveY);
    }

    // Rows count down the column from kColumnTop. With a combo of 7 the number sits at 0.5 over
    // rows 0 and 1, HIT COMBO at row 2 (0.56), the multiplier at row 3 (0.59) and the timer bar at
    // row 4 (0.62).
    int row = 0;
    const auto rowY = [&row] { return static_cast<float>(row) * kRowHeight + kColumnTop; };
    if (in.combo >= kComboShown) {
        if (m_ComboNumberText) {
            m_ComboNumberText->SetText(std::to_string(in.combo));
            m_ComboNumberText->SetPosition(kComboNumberX, kColumnTop);
            m_ComboNumberText->SetVisible(true);
        }
        row = 2;
        if (m_HitComboText) {
            m_HitComboText->SetPosition(kColumnX, rowY());
            m_HitComboText->SetVisible(true);
        }
        ++row;
        if (m_MultiplierText) {
            m_MultiplierText->SetText(MultiplierText(in.comboMultiplier));
            m_MultiplierText->SetPosition(kColumnX, rowY());
        }
        ++row;
    }
    if (in.comboTimer > 0.0f && m_pComboBar) {
        // The x scale is the share of the timer left, so 2.5 of 5 gives 0.5, and the y scale is
        // kept. At a timer of 0 the bar keeps its last scale and position.
        m_pComboBar->SetScale(in.comboTimer / kComboTimerFull, m_pComboBar->GetScale().y);
        m_pComboBar->SetPosition(kColumnX, rowY());
    }
    if (in.combo < kComboShown)
        for (CSpriteText* text : {m_HitComboText.get(), m_ComboNumberText.get(), m_MultiplierText.get()})
            Show(text, false);

    if (m_SkullText)
        m_SkullText->SetText("X " + std::to_string(in.deathCount));
    UpdateHealthBar(dt, in);
    UpdatePowerSlots(dt, in);
}

void CPlayerHud::UpdateHealthBar(float dt, const HudInputs& in)
{
    // A maximum of zero or less gives an empty bar instead of dividing, and health outside 0..max
    // is clamped. Example: 30 of 120 gives 0.25, a scale of 0.5625.
    const float ratio = in.maxHealth > 0
                            ? std::clamp(static_cast<float>(in.health) / static_cast<float>(in.maxHealth), 0.0f, 1.0f)
                            : 0.0f;
    const float current = ratio * kFullHealthScale;
    if (m_pCurrent)
        PlaceBarFill(*m_pCurrent, m_BarLeft, kBarY, current);
    // The frame and backing are pinned to kBarY each frame, whatever y the layout gave them.
    Place(m_pFrame, m_FrameX, kBarY);
    Place(m_pBacking, m_FrameX, kBarY);

    // The red trail holds where the health was until the delay has run out, then slides down.
    m_TrailTimer = std::max(0.0f, m_TrailTimer - dt);
    if (m_pCurrentRed) {
        float red = std::min(m_pCurrentRed->GetScale().x, kFullHealthScale);
        if (m_TrailTimer <= 0.0f)
            red = red > current ? std::max(red - dt * kTrailSpeed, current) : current;
        PlaceBarFill(*m_pCurrentRed, m_BarLeft, kBarY, red);
    }
    Vesk::CDebugOutputManager::GetInstance().SetLine(Labelled("posy", m_FrameY), kYLine);
}

void CPlayerHud::UpdatePowerSlots(float, const HudInputs& in)
{
    // Slot i goes to x + (i − 1) × 0.08: with x 0.5 the three slots sit at 0.42, 0.5 and 0.58.
    const float x = m_SlotX, y = m_SlotY;
    Vesk::CDebugOutputManager& debug = Vesk::CDebugOutputManager::GetInstance();
    debug.SetLine(Labelled("screen width", ScreenWidth()), kScreenWidthLine);
    for (size_t i = 0; i < kSlotCount; ++i)
        debug.SetLine(Labelled("slot" + std::to_string(i + 1), x + (static_cast<float>(i) - 1.0f) * kSlotSpacing),
                      kSlotLine + static_cast<unsigned>(i));
    debug.SetLine(Labelled("y", y), kYLine);

    Place(m_pChargePrompt, x, y - kChargePromptAbove);
    for (const std::vector<Vesk::CDisplayObject2D*>* slots : {&m_BlankSlots, &m_ActiveSlots})
        for (size_t i = 0; i < std::min(slots->size(), kSlotCount); ++i)
            Place((*slots)[i], x + (static_cast<float>(i) - 1.0f) * kSlotSpacing, y);

    // The count is clamped to 0..3 for the prompt and animations, while SlotFill gets the raw
    // count. Fills below the count play "active" and the rest "idle"; Play leaves a running
    // animation alone.
    const int collected = std::clamp(in.collectedSkills, 0, static_cast<int>(kSlotCount));
    Show(m_pChargePrompt, collected > 0);
    for (size_t i = 0; i < std::min(m_ActiveSlots.size(), kSlotCount); ++i) {
        Vesk::CDisplayObject2D* fill = m_ActiveSlots[i];
        Play(fill, static_cast<int>(i) < collected ? "active" : "idle");
        const float f = SlotFill(static_cast<int>(i) + 1, in.collectedSkills, in.specialHoldTime);
        // The fill scales the full slot scale taken in Build: a fill of 0.4 on a full scale of 1
        // draws at 0.4.
        fill->SetScale(f * m_SlotScaleX, f * m_SlotScaleY);
    }
}

void CPlayerHud::ShowPadPrompts(bool pad)
{
    const char* animation = pad ? "idleController" : "idle";
    Play(m_pChargePrompt, animation);
    Play(m_pRevivePrompt, animation);
}

void CPlayerHud::BlinkSlot(int level)
{
    // Levels below 1 do nothing. Level 2 with three fills: fill 2 switches to "blink", and fills 1
    // and 2 go back to their animations' first frames. A level above the fill count blinks none
    // but restarts all.
    if (level < 1)
        return;
    const size_t count = std::min(static_cast<size_t>(level), m_ActiveSlots.size());
    if (static_cast<size_t>(level) <= m_ActiveSlots.size())
        m_ActiveSlots[static_cast<size_t>(level) - 1]->SetAnimation("blink");
    for (size_t i = 0; i < count; ++i)
        Restart(m_ActiveSlots[i]);
}

void CPlayerHud::ResetSlots()
{
    for (Vesk::CDisplayObject2D* fill : m_ActiveSlots)
        Play(fill, "idle");
}

float CPlayerHud::SlotFill(int slot, int collectedSkills, float holdTime)
{
    // Slots outside 1..3 give 0.
    if (slot < 1 || slot > static_cast<int>(kSlotCount))
        return 0.0f;
    const double t = holdTime;
    const int skills = collectedSkills;
    std::array<double, kSlotCount> fills{};
    // The first matching branch wins, one per hold stage. One skill fills slot 1 over 0.1–1.1 s, a
    // second fills slot 2 from 1.3 s, a third fills slot 3 from 2.4 s. Example: two skills held
    // 1.7 s give {1, about 0.4, 0}; one skill held 0.55 s gives slot 1 a fill of 0.5; under 0.1 s
    // every fill is 0.
    if (t > 3.4 && skills == 3)
        fills = {1.0, 1.0, 1.0};
    else if (t > 2.3 && skills >= 3)
        fills = {1.0, 1.0, (t - 2.3 - 0.1) / 1.0000001415610313};
    else if (t > 2.3 && skills == 2)
        fills = {1.0, 1.0, 0.0};
    else if (t > 1.2 && skills >= 2)
        fills = {1.0, (t - 1.2 - 0.1) / 0.9999999031424522, 0.0};
    else if (t > 1.2 && skills == 1)
        fills = {1.0, 0.0, 0.0};
    else if (t > 0.1 && t < 1.2)
        fills = {t / 1.1, 0.0, 0.0};
    // A fill just past its threshold would otherwise come out negative and draw mirrored; the
    // first one, full at 1.1 s, would grow past its slot until 1.2 s.
    return static_cast<float>(std::clamp(fills[static_cast<size_t>(slot) - 1], 0.0, 1.0));
}

std::string CPlayerHud::MultiplierText(float multiplier)
{
    std::ostringstream out;
    out << multiplier << "X MULTIPLIER";
    return out.str();
}

} // namespace Game
