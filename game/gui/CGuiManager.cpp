/*
 * Registers GUI elements by name with the 2D display system and keeps lookup tables for display
 * elements, buttons and meters, plus the animated mouse cursor it owns. Each element's entries are
 * recorded in m_Registrations, so Forget removes just that element's entries and leaves other
 * elements of the same name findable. Buttons also get increasing keys in m_ButtonList, which
 * TakeButtons hands out in the order they were added. The cursor is made by Init or the first
 * UpdateCursor, and removed by Clear, RemoveCursor and DestroyElements.
 */
#include "game/gui/CGuiManager.h"

#include "core/Log.h"
#include "game/controllers/CControllerManager.h"
#include "game/gui/CButton.h"
#include "game/gui/CMeterBar.h"
#include "input/CInputManager.h"
#include "ui2d/CDisplay2DSystem.h"

#include <algorithm>

namespace Game {

namespace {

const char* const kCursorName = "AnimCursor";
constexpr float kCursorScale = 0.25f;

} // namespace

CGuiManager::CGuiManager()
{
    // Made first, so that the display system outlives the cursor this manager deletes last, and
    // the controller manager outlives the widgets' tweens.
    Vesk::CDisplay2DSystem::GetInstance();
    CControllerManager::GetInstance();
}

CGuiManager::~CGuiManager() = default;

bool CGuiManager::Init()
{
    if (!m_pCursor)
        CreateCursor();
    return true;
}

void CGuiManager::CreateCursor()
{
    m_pCursor = std::make_unique<Vesk::CDisplayObject2D>(kCursorName);
    m_pCursor->SetScale(kCursorScale, kCursorScale);
    AddElement(m_pCursor.get(), kCursorLayer, KindDisplay);
}

void CGuiManager::AddElement(Vesk::CDisplayObject2D* element, int layer, int kind)
{
    if (!element)
        return;
    Vesk::CDisplay2DSystem::GetInstance().AddObject(element, layer);
    // The iterators returned by emplace are kept so Forget can erase exactly these entries from
    // the multimaps. An element added twice gets two entries, and both are forgotten together.
    if (kind == KindDisplay) {
        m_Registrations[element].elements.push_back(m_Elements.emplace(element->GetName(), element));
    } else if (kind == KindButton) {
        if (auto* button = dynamic_cast<CButton*>(element)) {
            Registrations& registrations = m_Registrations[element];
            registrations.buttons.push_back(m_Buttons.emplace(button->GetName(), button));
            // Keys only increase, so m_ButtonList orders buttons by the order they were added.
            registrations.listed.push_back(m_NextButton);
            m_ButtonList.emplace(m_NextButton++, button);
        } else {
            // An element of the wrong type is still on its display layer but in no table.
            Vesk::LogLine("CGuiManager: \"" + element->GetName() + "\" added as a button is not one");
        }
    } else if (kind == KindMeter) {
        if (auto* meter = dynamic_cast<CMeterBar*>(element)) {
            // Each key name holds one meter: a later meter with the same key replaces the earlier
            // one in the table.
            m_Meters[meter->GetKeyName()] = meter;
            m_Registrations[element].meters.push_back(meter->GetKeyName());
        } else
            Vesk::LogLine("CGuiManager: \"" + element->GetName() + "\" added as a meter is not one");
    }
}

void CGuiManager::RemoveElement(Vesk::CDisplayObject2D* element, int layer, int kind)
{
    (void)kind;
    if (!element)
        return;
    Vesk::CDisplay2DSystem::GetInstance().RemoveObject(element, layer);
    // The kind is not needed here, because Forget erases whatever the element's registrations
    // hold.
    Forget(element);
}

void CGuiManager::Forget(const Vesk::CDisplayObject2D* element)
{
    if (!element)
        return;
    m_Remembered.erase(element);
    const auto found = m_Registrations.find(element);
    if (found == m_Registrations.end())
        return;
    const Registrations& registrations = found->second;
    for (const ElementMap::iterator& entry : registrations.elements)
        m_Elements.erase(entry);
    for (const ButtonMap::iterator& entry : registrations.buttons)
        m_Buttons.erase(entry);
    for (uint64_t key : registrations.listed)
        m_ButtonList.erase(key);
    for (const std::string& name : registrations.meters) {
        const auto meter = m_Meters.find(name);
        // The meter is erased only if the table still points at this element, so a later meter
        // that took the same key stays.
        if (meter != m_Meters.end() && meter->second == element)
            m_Meters.erase(meter);
    }
    m_Registrations.erase(found);
}

Vesk::CDisplayObject2D* CGuiManager::FindElement(int index, const std::string& name) const
{
    if (index != 0)
        return nullptr;
    const auto found = m_Elements.find(name);
    // Only index 0 is searched. With several elements of that name, one of them is returned.
    return found == m_Elements.end() ? nullptr : found->second;
}

std::vector<Vesk::CDisplayObject2D*> CGuiManager::FindElements(int index, const std::string& name) const
{
    std::vector<Vesk::CDisplayObject2D*> elements;
    if (index != 0)
        return elements;
    const auto range = m_Elements.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
        elements.push_back(it->second);
    return elements;
}

CButton* CGuiManager::FindButton(const std::string& name) const
{
    const auto found = m_Buttons.find(name);
    return found == m_Buttons.end() ? nullptr : found->second;
}

CMeterBar* CGuiManager::FindMeter(const std::string& name) const
{
    const auto found = m_Meters.find(name);
    return found == m_Meters.end() ? nullptr : found->second;
}

std::vector<CButton*> CGuiManager::TakeButtons()
{
    std::vector<CButton*> buttons;
    buttons.reserve(m_ButtonList.size());
    for (const auto& entry : m_ButtonList)
        buttons.push_back(entry.second);
    // Their keys stay with the buttons' registrations; erasing a key that is gone does nothing.
    m_ButtonList.clear();
    return buttons;
}

void CGuiManager::UpdateCursor()
{
    if (!m_pCursor)
        CreateCursor();
    // The active look lasts one call: when the flag is set before the call, the cursor shows
    // "active" once and the flag is cleared.
    m_pCursor->SetAnimation(m_CursorActive ? "active" : "idle");
    m_CursorActive = false;
    const Vesk::CInputManager& input = Vesk::CInputManager::GetInstance();
    m_pCursor->SetPosition(input.GetMouseX(), input.GetMouseY());
}

void CGuiManager::SetCursorHidden(bool hidden)
{
    if (m_pCursor)
        m_pCursor->SetVisible(!hidden);
}

void CGuiManager::RememberVisibleElements()
{
    // Entries accumulate across calls until ClearRegistrations or the element's Forget, and an
    // element already remembered is not added twice.
    for (const auto& entry : m_Elements)
        if (entry.second->IsVisible())
            m_Remembered.emplace(entry.second, entry.second);
}

void CGuiManager::SetRememberedVisible(bool visible)
{
    for (const auto& entry : m_Remembered)
        entry.second->SetVisible(visible);
}

GuiCallback& CGuiManager::GetCallback(int id)
{
    // Masking with kCallbackCount - 1 keeps the index at most kCallbackCount - 1 for any id,
    // including negative ones after the cast to unsigned.
    return m_Callbacks[static_cast<size_t>(static_cast<unsigned>(id) & (kCallbackCount - 1))];
}

void CGuiManager::ClearRegistrations()
{
    // Only the tables are emptied; the elements stay on their display layers.
    m_Elements.clear();
    m_Buttons.clear();
    m_ButtonList.clear();
    m_Meters.clear();
    m_Registrations.clear();
    m_Remembered.clear();
}

void CGuiManager::Clear()
{
    ClearRegistrations();
    RemoveCursor();
}

void CGuiManager::RemoveCursor()
{
    if (!m_pCursor)
        return;
    // The cursor's registration goes first, so no table keeps a pointer to it once it is deleted.
    Forget(m_pCursor.get());
    Vesk::CDisplay2DSystem::GetInstance().RemoveObject(m_pCursor.get(), kCursorLayer);
    m_pCursor.reset();
}

void CGuiManager::DestroyElements(std::vector<Vesk::CDisplayObject2D*>& elements, std::vector<int>& layers)
{
    // Each element forgets its own registrations as it is deleted: the screens still lower on the
    // stack keep theirs, so their lookups by name go on finding their elements.
    Vesk::CDisplay2DSystem& display = Vesk::CDisplay2DSystem::GetInstance();
    const size_t count = std::min(elements.size(), layers.size());
    for (size_t i = 0; i < count; ++i) {
        display.RemoveObject(elements[i], layers[i]);
        delete elements[i];
        elements[i] = nullptr;
    }
    // An element without a layer entry is not on a layer the lists know of; deleting it takes it
    // off wherever it is.
    for (size_t i = count; i < elements.size(); ++i) {
        delete elements[i];
        elements[i] = nullptr;
    }
    // The cursor is removed as well; the next Init or UpdateCursor makes a new one.
    RemoveCursor();
}

} // namespace Game
