/*
 * Runs the highscore name entry. Up and down turn the selected letter, left and right move between
 * slots, and mouse clicks do either, all polled once a frame in Update. One repeat timer, primed
 * to 1.0 on a fresh push, makes held inputs step at once and then at a fixed rate. LayOut redraws
 * every letter and cursor each frame, and the blink and the held-cursor dimming are applied on top
 * of it. Confirm stores the letters with the score and saves the table, then pops to a new title
 * menu.
 */
#include "game/states/CHighscoreInputState.h"

#include "frame/CGameManager.h"
#include "game/gui/CGuiManager.h"
#include "game/gui/CHighscoreRecord.h"
#include "game/gui/CSpriteText.h"
#include "game/gui/CUIDisplay2D.h"
#include "game/states/CMenuState.h"
#include "game/states/CTransitStates.h"
#include "input/CInputManager.h"
#include "platform/pad/Pad.h"
#include "platform/win/VirtualKeys.h"

#include <cmath>
#include <cstdlib>

namespace Game {

namespace {

constexpr float kLetterX[CHighscoreInputState::kLetterCount] = {0.4f, 0.5f, 0.6f};
constexpr float kLetterY = 0.5f;
constexpr float kUpperCursorY = 0.4f;
constexpr float kLowerCursorY = 0.6f;
constexpr float kCursorScale = 0.5f;
constexpr float kDimAlpha = 0.5f;

// The panel lies beneath the score's sprite text (layer 2), the title and the hint above it and
// beneath the letters.
constexpr int kPanelLayer = 1;
// Layer 3 sits between the panel (1) and the letters and cursors (kLayer, 4).
constexpr int kCaptionLayer = CHighscoreInputState::kLayer - 1;
constexpr float kTitleY = 0.2f;
constexpr float kHintY = 0.72f;
constexpr float kDoneY = 0.835f;
constexpr float kDoneScale = 0.6f;
constexpr float kScoreY = 0.31f;
constexpr float kScoreScale = 0.6f;
constexpr float kNotSavedY = 0.645f;
constexpr float kNotSavedScale = 0.4f;

// Takes a member pointer to one of the input manager's key tests, so one helper serves both
// "pressed" and "down". It returns true at the first key the test accepts and false for an empty
// list.
bool AnyKey(bool (Vesk::CInputManager::*test)(uint32_t, uint32_t) const, std::initializer_list<uint32_t> keys)
{
    const Vesk::CInputManager& input = Vesk::CInputManager::GetInstance();
    for (uint32_t key : keys)
        if ((input.*test)(key, 0))
            return true;
    return false;
}

// The sprite is registered with the GUI manager while this pointer owns it. RemoveSprite takes it
// off the same layer before deleting it.
std::unique_ptr<CUIDisplay2D> MakeSprite(const char* sprite, int layer)
{
    auto element = std::make_unique<CUIDisplay2D>(sprite);
    element->SetAnimation("idle");
    element->SetVisible(true);
    CGuiManager::GetInstance().AddElement(element.get(), layer, CGuiManager::KindDisplay);
    return element;
}

void RemoveSprite(std::unique_ptr<CUIDisplay2D>& element, int layer)
{
    // A null pointer is skipped, so Cleanup also copes with sprites that were never made.
    if (element)
        CGuiManager::GetInstance().RemoveElement(element.get(), layer, CGuiManager::KindDisplay);
    element.reset();
}

} // namespace

// The letters are static, so they outlive each entry and the next entry of the run starts from the
// last name.
std::array<char, CHighscoreInputState::kLetterCount> CHighscoreInputState::s_Letters = {'A', 'A', 'A'};

CHighscoreInputState::CHighscoreInputState(uint32_t score, const std::string& levelName)
    : IGameState(""), m_Score(score), m_LevelName(levelName)
{
}

CHighscoreInputState::~CHighscoreInputState() = default;

std::string CHighscoreInputState::GetEnteredName() { return std::string(s_Letters.begin(), s_Letters.end()); }

void CHighscoreInputState::ResetLetters() { s_Letters = {'A', 'A', 'A'}; }

CUIDisplay2D* CHighscoreInputState::GetLetterSprite(int slot) const
{
    // A slot outside 0 to 2 gives null.
    return slot >= 0 && slot < kLetterCount ? m_pLetters[static_cast<size_t>(slot)].get() : nullptr;
}

void CHighscoreInputState::Init()
{
    // Init resets the per-entry state but not s_Letters.
    m_SelectedSlot = 0;
    m_BlinkPhase = 0.0f;
    m_RepeatTimer = 0.0f;
    m_StickMoved = false;
    m_Confirmed = false;

    m_pPanel = MakeSprite("HighscoreEntryPanel", kPanelLayer);
    m_pPanel->SetPosition(0.5f, 0.5f);
    m_pTitle = MakeSprite("HighscoreEntryTitle", kCaptionLayer);
    m_pTitle->SetPosition(0.5f, kTitleY);
    m_pHint = MakeSprite("HighscoreEntryHint", kCaptionLayer);
    m_pHint->SetPosition(0.5f, kHintY);
    m_pDone = MakeSprite("BtnDone", kCaptionLayer);
    m_pDone->SetPosition(0.5f, kDoneY);
    m_pDone->SetScale(kDoneScale, kDoneScale);
    m_pScoreText = std::make_unique<CSpriteText>(kScoreScale, "GameFont");
    m_pScoreText->SetAlignment(CSpriteText::AlignCentre);
    // For example, a score of 1200 reads "1200 PTS".
    m_pScoreText->SetText(std::to_string(m_Score) + " PTS");
    m_pScoreText->SetPosition(0.5f, kScoreY);
    m_pScoreText->SetVisible(true);

    for (auto& letter : m_pLetters)
        letter = MakeSprite("GameFontWhite", kLayer);
    m_pUpperCursor = MakeSprite("HighscoreCursor", kLayer);
    m_pLowerCursor = MakeSprite("HighscoreCursor", kLayer);
    CGuiManager::GetInstance().SetCursorHidden(false);
    // LayOut runs here so the letters are placed before the first frame.
    LayOut();
}

void CHighscoreInputState::Cleanup()
{
    for (auto& letter : m_pLetters)
        RemoveSprite(letter, kLayer);
    RemoveSprite(m_pUpperCursor, kLayer);
    RemoveSprite(m_pLowerCursor, kLayer);
    RemoveSprite(m_pPanel, kPanelLayer);
    RemoveSprite(m_pTitle, kCaptionLayer);
    RemoveSprite(m_pHint, kCaptionLayer);
    RemoveSprite(m_pDone, kCaptionLayer);
    m_pScoreText.reset();
    m_pNotSavedText.reset();
}

void CHighscoreInputState::LayOut()
{
    for (int i = 0; i < kLetterCount; ++i) {
        CUIDisplay2D& letter = *m_pLetters[static_cast<size_t>(i)];
        letter.SetColor(i == m_SelectedSlot ? 1.0f : kDimAlpha, 1.0f, 1.0f, 1.0f);
        // Every letter is shown again each frame, which undoes the blink that Update applied to
        // the selected letter on the previous frame.
        letter.SetVisible(true);
        // The animation is named by the letter itself, so 'C' plays "C".
        letter.SetAnimation(std::string(1, s_Letters[static_cast<size_t>(i)]));
        letter.SetPosition(kLetterX[i], kLetterY);
    }
    const float x = kLetterX[m_SelectedSlot];
    m_pUpperCursor->SetScale(kCursorScale, kCursorScale);
    // The second scale component is negated, so the same cursor sprite is drawn mirrored below the
    // letters.
    m_pLowerCursor->SetScale(kCursorScale, -kCursorScale);
    // Both cursors are reset to full colour each frame; RepeatLetterStep then dims the one being
    // held.
    m_pUpperCursor->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_pLowerCursor->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_pUpperCursor->SetPosition(x, kUpperCursorY);
    m_pLowerCursor->SetPosition(x, kLowerCursorY);
}

void CHighscoreInputState::ReadStick(int& x, int& y)
{
    Vesk::CInputManager::GetInstance().GetPadLeftStick(0, x, y);
    // Only the larger axis is kept, so (60, 40) becomes (60, 0). A tie keeps y and zeroes x.
    if (std::abs(x) > std::abs(y))
        y = 0;
    else
        x = 0;
    // The first push beyond 50 primes the timer to 1.0, so the next step comes at once.
    // m_StickMoved latches until both axes fall below 10, so a reading between 10 and 50 neither
    // primes nor releases.
    if (!m_StickMoved && (std::abs(x) > kStickPush || std::abs(y) > kStickPush)) {
        m_RepeatTimer = 1.0f;
        m_StickMoved = true;
    }
    if (std::abs(x) < kStickRest && std::abs(y) < kStickRest)
        m_StickMoved = false;
}

void CHighscoreInputState::RepeatLetterStep(float dt, int direction)
{
    (direction > 0 ? m_pUpperCursor : m_pLowerCursor)->SetColor(kDimAlpha, 1.0f, 1.0f, 1.0f);
    // At 8 per second, the timer steps every 8th frame at a dt of 0.016 (0.128 a frame). A primed
    // timer steps on the first frame.
    m_RepeatTimer += dt * kLetterRepeatRate;
    if (m_RepeatTimer <= 1.0f)
        return;
    StepLetter(direction);
    // The timer goes back to 0 rather than dropping by 1, so the time left over is lost.
    m_RepeatTimer = 0.0f;
}

void CHighscoreInputState::StepLetter(int direction)
{
    // Blink phase 0.5 keeps the changed letter visible until the phase wraps, about 1/6 s later.
    m_BlinkPhase = 0.5f;
    char& letter = s_Letters[static_cast<size_t>(m_SelectedSlot)];
    if (direction > 0)
        letter = letter == 'Z' ? 'A' : static_cast<char>(letter + 1);
    else
        letter = letter == 'A' ? 'Z' : static_cast<char>(letter - 1);
}

void CHighscoreInputState::HandleMouse()
{
    const Vesk::CInputManager& input = Vesk::CInputManager::GetInstance();
    const Vesk::CPoint2D at{input.GetMouseX(), input.GetMouseY()};
    const bool overDone = m_pDone->GetScreenRect().Contains(at);
    m_pDone->SetAnimation(overDone ? "mouseover" : "idle");
    if (overDone)
        CGuiManager::GetInstance().SetCursorActive();
    // Letters, cursors and Done act only when the left button is released. Hovering over Done is
    // handled on every frame.
    if (!input.IsMouseButtonReleased(0))
        return;
    // A click first selects any letter under it; the cursors are then tested at the new slot.
    for (int i = 0; i < kLetterCount; ++i)
        if (m_pLetters[static_cast<size_t>(i)]->GetScreenRect().Contains(at))
            m_SelectedSlot = i;
    if (m_pUpperCursor->GetScreenRect().Contains(at))
        StepLetter(+1);
    else if (m_pLowerCursor->GetScreenRect().Contains(at))
        StepLetter(-1);
    else if (overDone && !m_Confirmed)
        Confirm();
}

void CHighscoreInputState::StepSlot(int direction)
{
    // Adding kLetterCount before the modulo makes -1 from slot 0 give (0 + 3 - 1) % 3 = 2 rather
    // than a negative remainder.
    m_SelectedSlot = (m_SelectedSlot + kLetterCount + direction) % kLetterCount;
}

bool CHighscoreInputState::ConfirmRequested() const
{
    const Vesk::CInputManager& input = Vesk::CInputManager::GetInstance();
    // Enter counts on its press, and the pad buttons count on their release.
    return input.IsKeyPressed(win::VK_RETURN, 0) || input.IsPadButtonReleased(0, pad::VK_PAD_A) ||
           input.IsPadButtonReleased(0, pad::VK_PAD_START);
}

void CHighscoreInputState::Update(float dt)
{
    CGuiManager::GetInstance().UpdateCursor();
    HandleMouse();
    // LayOut runs after HandleMouse, so a click's new slot and letter show in the same frame.
    LayOut();
    int stickX = 0, stickY = 0;
    ReadStick(stickX, stickY);

    using Input = Vesk::CInputManager;
    const uint32_t keyW = win::VkFromChar('W'), keyS = win::VkFromChar('S');
    const uint32_t keyA = win::VkFromChar('A'), keyD = win::VkFromChar('D');
    // A fresh press of up or down primes the timer so the key steps on this frame. Holding it then
    // repeats at 8 per second.
    if (AnyKey(&Input::IsKeyPressed, {keyW, win::VK_UP, keyS, win::VK_DOWN}))
        m_RepeatTimer = 1.0f;

    // Up is tested before down, so holding both turns the letter forward.
    if (AnyKey(&Input::IsKeyDown, {keyW, win::VK_UP}) || stickY > kStickPush) {
        RepeatLetterStep(dt, +1);
    } else if (AnyKey(&Input::IsKeyDown, {keyS, win::VK_DOWN}) || stickY < -kStickPush) {
        RepeatLetterStep(dt, -1);
    } else {
        // A key moves at once; a stick held over moves at once and then four times a second.
        const bool rightKey = AnyKey(&Input::IsKeyPressed, {keyD, win::VK_RIGHT});
        const bool leftKey = AnyKey(&Input::IsKeyPressed, {keyA, win::VK_LEFT});
        // Right wins over left; with neither, the direction is 0 and nothing moves.
        const int direction = rightKey || stickX > kStickPush ? +1 : leftKey || stickX < -kStickPush ? -1 : 0;
        if (direction != 0) {
            m_RepeatTimer += dt * kSlotRepeatRate;
            // A key press steps once per press, because IsKeyPressed is used. If the stick is off
            // centre even slightly, say x = 5, the press waits for the timer instead.
            if ((rightKey || leftKey) && stickX == 0) {
                StepSlot(direction);
            } else if (m_RepeatTimer > 1.0f) {
                StepSlot(direction);
                m_RepeatTimer = 0.0f;
            }
        }
    }

    // The phase runs 3 cycles a second, and the selected letter is hidden for the first half of
    // each cycle.
    m_BlinkPhase = std::fmod(m_BlinkPhase + dt * kBlinkRate, 1.0f);
    if (m_BlinkPhase < 0.5f)
        m_pLetters[static_cast<size_t>(m_SelectedSlot)]->SetVisible(false);

    if (!m_Confirmed && ConfirmRequested())
        Confirm();
}

void CHighscoreInputState::Confirm()
{
    // On the first Confirm the record is added and saved. A failed save shows the red line and
    // stays. Because that line now exists, the next Confirm skips adding and saving and goes on,
    // so the record is not added twice.
    if (!m_pNotSavedText) {
        CHighscoreRecord& table = CHighscoreRecord::GetInstance();
        table.AddRecord(m_LevelName, GetEnteredName(), m_Score);
        if (!table.Save()) {
            m_pNotSavedText = std::make_unique<CSpriteText>(kNotSavedScale, "GameFontRed");
            m_pNotSavedText->SetAlignment(CSpriteText::AlignCentre);
            m_pNotSavedText->SetText(kNotSavedText);
            m_pNotSavedText->SetPosition(0.5f, kNotSavedY);
            m_pNotSavedText->SetVisible(true);
            return;
        }
    }
    m_Confirmed = true;
    Vesk::CGameManager& game = Vesk::CGameManager::GetInstance();
    // The entry is popped, then a transition into a new title menu (start level 0) is pushed.
    game.PopState();
    game.PushState(new CTransitInState(new CMenuState("MenuState", 0), "TransitInState"));
}

} // namespace Game
