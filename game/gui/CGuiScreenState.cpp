/*
 * Enter builds the screen through the GUI manager and takes over its button list, and Exit hands
 * the elements back for deletion. Update then runs the cursor, hover tracking, going back,
 * selection steps and the press, in that order. m_SelectedIndex is the one piece of selection
 * state. Enter, keyboard and pad steps, and mouse hover all write it. MarkButton and PressSelected
 * read it behind a bounds check, because a screen may have no buttons.
 */
#include "game/gui/CGuiScreenState.h"

#include "audio/CAudioSystem.h"
#include "frame/CGameManager.h"
#include "game/gui/CButton.h"
#include "game/gui/CGUIListener.h"
#include "game/gui/CGuiManager.h"
#include "input/CInputManager.h"
#include "platform/win/VirtualKeys.h"
#include "render/CRenderer.h"

#include <algorithm>

namespace Game {

namespace {

// Enter puts this in front of the screen file name and ".xml" after it, so the name "main" loads
// "assets/scripts/gui/main.xml".
const char* const kScreenFolder = "assets/scripts/gui/";

// True when any listed key was released this frame; an empty list gives false, so a control with
// no keys never fires.
bool AnyKeyReleased(const std::vector<uint32_t>& keys)
{
    const Vesk::CInputManager& input = Vesk::CInputManager::GetInstance();
    return std::any_of(keys.begin(), keys.end(), [&](uint32_t key) { return input.IsKeyReleased(key, 0); });
}

// The same test for pad 0's buttons; an empty list gives false.
bool AnyPadReleased(const std::vector<uint32_t>& codes)
{
    const Vesk::CInputManager& input = Vesk::CInputManager::GetInstance();
    return std::any_of(codes.begin(), codes.end(), [&](uint32_t code) { return input.IsPadButtonReleased(0, code); });
}

// Sets both the picture and the state string. PressSelected and FollowMouseHover test only the
// state, so changing the animation alone would leave the button counting as marked.
void ShowIdle(CButton& button)
{
    button.SetAnimation("idle");
    button.SetButtonState("idle");
}

} // namespace

CGuiScreenState::CGuiScreenState(std::string name, std::string screenFile, ScreenControls controls, int firstSelection,
                                 bool addsLight)
    : IGameState(std::move(name)), m_ScreenFile(std::move(screenFile)), m_Controls(std::move(controls)),
      m_FirstSelection(firstSelection), m_AddsLight(addsLight)
{
}

CGuiScreenState::~CGuiScreenState() = default;

void CGuiScreenState::Enter()
{
    // Screens pushed over one another, or entered again, share the one default light.
    Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
    if (m_AddsLight && renderer.GetLightCount() == 0)
        renderer.AddLight();
    CGuiManager& gui = CGuiManager::GetInstance();
    gui.LoadGui(m_ScreenElements, m_ScreenLayers, kScreenFolder + m_ScreenFile + ".xml");
    // TakeButtons empties the manager's list, so this screen gets only its own buttons, in file
    // order, which is the order Step walks.
    m_Buttons = gui.TakeButtons();
    if (m_Controls.backByListener)
        m_pListener = std::make_unique<CGUIListener>(m_Name);
    // A screen without buttons keeps index 0 and marks nothing.
    m_SelectedIndex = 0;
    if (!m_Buttons.empty() && m_FirstSelection != kNoFirstSelection) {
        // The modulo keeps any start in range: firstSelection 7 with 3 buttons marks button 1.
        m_SelectedIndex = static_cast<unsigned>(m_FirstSelection) % m_Buttons.size();
        MarkButton(m_SelectedIndex);
    }
}

void CGuiScreenState::Exit()
{
    CGuiManager::GetInstance().DestroyElements(m_ScreenElements, m_ScreenLayers);
    m_pListener.reset();
    m_Buttons.clear();
}

void CGuiScreenState::Resume() { ClearLatchedInput(); }

void CGuiScreenState::Update(float)
{
    // Beneath the level editor, which updates the state below it, the screen stands as it was
    // and takes no key: what is typed in the editor is the editor's.
    if (Vesk::CGameManager::GetInstance().GetCurrentState() != this)
        return;
    // The cursor runs before hover tracking, so a button the mouse has just put into "mouseover"
    // is selected before this frame's keys are read.
    CGuiManager::GetInstance().UpdateCursor();
    FollowMouseHover();
    // One screen action a frame: going back takes the screen away, so a press let go in the same
    // frame is not acted on as well (it would pop a second state when its button goes back too).
    if (BackRequested()) {
        Vesk::CGameManager::GetInstance().PopState();
        return;
    }
    // Steps need a button, because Step divides by the button count.
    if (!m_Buttons.empty()) {
        // Previous is tested first, so releasing both directions in one frame only steps back.
        if (AnyKeyReleased(m_Controls.PreviousKeys()) || AnyPadReleased(m_Controls.PreviousPadCodes()))
            SelectPrevious();
        else if (AnyKeyReleased(m_Controls.NextKeys()) || AnyPadReleased(m_Controls.NextPadCodes()))
            SelectNext();
    }
    // When a step marked a new button in this same frame, the press acts on that new button.
    // Without buttons, PressSelected returns at its bounds check.
    if (AnyKeyReleased(m_Controls.pressKeys) || AnyPadReleased(m_Controls.pressPadCodes))
        PressSelected();
}

void CGuiScreenState::ResetButtonHover()
{
    // Every button is reset, not just the selected one, so a button the mouse marked does not stay
    // marked beside the new one.
    for (CButton* button : m_Buttons)
        ShowIdle(*button);
    // The sound plays on each step request, even when Step then finds no button.
    Vesk::CAudioSystem::GetInstance().PlaySound("MouseOver", false).SetVolume(0.5f);
}

void CGuiScreenState::SelectPrevious()
{
    ResetButtonHover();
    if (Step(-1))
        MarkButton(m_SelectedIndex);
}

void CGuiScreenState::SelectNext()
{
    ResetButtonHover();
    if (Step(+1))
        MarkButton(m_SelectedIndex);
}

void CGuiScreenState::PressSelected()
{
    if (m_SelectedIndex >= m_Buttons.size())
        return;
    CButton* button = m_Buttons[m_SelectedIndex];
    // Only a marked button fires. Under kNoFirstSelection nothing is marked, so a press does
    // nothing until a step or a hover.
    if (button->GetButtonState() == "mouseover")
        button->RunCallback();
}

void CGuiScreenState::MarkButton(unsigned index)
{
    if (index >= m_Buttons.size())
        return;
    m_Buttons[index]->SetButtonState("mouseover");
    m_Buttons[index]->SetAnimation("mouseover");
}

bool CGuiScreenState::BackRequested() const
{
    // Escape counts only when the controls go back through the listener and Enter created one. The
    // key and pad lists are checked in either case.
    if (m_Controls.backByListener && m_pListener && m_pListener->IsKeyReleased(win::VK_ESCAPE))
        return true;
    return AnyKeyReleased(m_Controls.backKeys) || AnyPadReleased(m_Controls.backPadCodes);
}

void CGuiScreenState::FollowMouseHover()
{
    // Takes the first other visible button, in list order, that shows "mouseover"; the selected
    // button itself is skipped.
    for (unsigned i = 0; i < m_Buttons.size(); ++i) {
        CButton& button = *m_Buttons[i];
        if (i == m_SelectedIndex || !button.IsVisible() || button.GetButtonState() != "mouseover")
            continue;
        // The old button is reset only if it still shows "mouseover", so any other state it has is
        // left alone.
        if (m_SelectedIndex < m_Buttons.size() && m_Buttons[m_SelectedIndex]->GetButtonState() == "mouseover")
            ShowIdle(*m_Buttons[m_SelectedIndex]);
        // The new button keeps the "mouseover" the mouse gave it, so PressSelected will run it.
        m_SelectedIndex = i;
        return;
    }
}

bool CGuiScreenState::Step(int direction)
{
    // count must be nonzero, because the next line takes a modulo by it; Update checks this before
    // stepping.
    const unsigned count = static_cast<unsigned>(m_Buttons.size());
    unsigned index = m_SelectedIndex % count;
    // At most count tries, so a list whose buttons are all hidden ends in false. The last try
    // lands back on the start index, which is taken if it is visible.
    for (unsigned tries = 0; tries < count; ++tries) {
        // Wraps both ways: with 4 buttons, back from 0 goes to 3 and forward from 3 goes to 0.
        index = direction < 0 ? (index == 0 ? count - 1 : index - 1) : (index + 1) % count;
        if (!m_Controls.skipHidden || m_Buttons[index]->IsVisible()) {
            m_SelectedIndex = index;
            return true;
        }
    }
    return false;
}

void CGuiScreenState::ClearLatchedInput()
{
    // A screen that goes back without a listener has none to clear.
    if (m_pListener)
        m_pListener->ClearKeys();
    for (CButton* button : m_Buttons)
        button->ClearMouseRelease();
}

} // namespace Game
