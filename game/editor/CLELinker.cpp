/*
 * Builds the linker's bar and turns mouse presses into link and unlink packets. The listener stays
 * disabled until Show enables it. It remembers the entity picked when the left button goes down,
 * and on a release over a different entity it asks the tool for a link. Link and RemoveLinks each
 * hand one packet to the editor's message system and then reapply the editor's show-slaves switch;
 * RemoveLinks first makes visible the entities its packet reports as unlinked. DrawLinks reads the
 * live triggers directly on each call.
 */
#include "game/editor/CLELinker.h"

#include "game/base/GameEnums.h"
#include "game/editor/BarPlacement.h"
#include "game/editor/CLevelEditor.h"
#include "game/editor/CLevelEditorMessageSystem.h"
#include "game/editor/EditorTriggers.h"
#include "game/entities/CEntity.h"
#include "game/entities/CGameTrigger.h"

#include "devgui/IDevGUI.h"
#include "render/CRenderer.h"

namespace Game {

namespace {

// Turns the client pointer that each bar callback receives back into the linker; every callback
// below is registered with the linker as that pointer.
CLELinker& Tool(void* clientData) { return *static_cast<CLELinker*>(clientData); }

// Collision boxes are never linked; the boxes of the rest are enlarged for the pick.
CEntity* PickLinkable(const CLevelEditor& editor) { return editor.PickEntityAtMouseExcluding({COLLISIONBOX}); }

struct LinkColour {
    uint8_t r, g, b;
};
constexpr LinkColour kTriggeringColour{255, 105, 180};
// Indexed by slave group, one colour for each group from 0 to kLastSlaveGroup.
constexpr LinkColour kSlaveColours[] = {{148, 0, 211}, {122, 186, 122}, {2, 132, 130}};

void DrawLink(const CEntity& entity, const CGameTrigger& trigger, const LinkColour& colour)
{
    Vesk::CRenderer::GetInstance().DrawLine(entity.GetPosition(), trigger.GetPosition(), colour.r, colour.g, colour.b);
}

} // namespace

// Listener

CLELinkerListener::CLELinkerListener(CLevelEditor* owner, CLELinker* tool) : m_Owner(owner), m_Tool(tool)
{
    // Deaf to the mouse until Show builds the bar; Hide turns it off again.
    m_Enabled = false;
}

void CLELinkerListener::OnMouseDown(const Vesk::MouseEvent& event)
{
    // Only the left button starts a link. The handle lets the release tell whether the pressed
    // entity was removed in the meantime.
    if (event.button == 0)
        m_Pressed = EntityHandle(PickLinkable(*m_Owner));
}

void CLELinkerListener::OnMouseUp(const Vesk::MouseEvent& event)
{
    CEntity* pressed = m_Pressed.Get();
    // Cleared before any check, so a press never carries over to a later release, whatever button
    // that release is.
    m_Pressed.Reset();
    if (event.button != 0 || !pressed)
        return;
    CEntity* released = PickLinkable(*m_Owner);
    // Releasing on nothing, or on the pressed entity itself, links nothing.
    if (released && released != pressed)
        m_Tool->Link(pressed, released);
}

// Tool

CLELinker::CLELinker(CLevelEditor* owner) : m_Owner(owner), m_Listener(std::make_unique<CLELinkerListener>(owner, this))
{
}

CLELinker::~CLELinker() { Vesk::IDevGUI::DeleteBar(m_Bar); }

// Clamps rather than rejects: 5 is stored as 2.
void CLELinker::SetSlaveGroup(uint32_t group) { m_SlaveGroup = group > kLastSlaveGroup ? kLastSlaveGroup : group; }

void CLELinker::Show()
{
    // A second Show while the bar stands would add its variables twice. Hide deletes the bar, so
    // the next Show builds it afresh.
    if (HasBar())
        return;
    using Vesk::IDevGUI;
    m_Bar = IDevGUI::NewBar(kBarName);
    IDevGUI::Define("LinkerBar " + BarPlacement(1050, 10, 250, 480) +
                    " valueswidth=fit fontsize='2' help='Links entities to triggers'");
    m_Bar.AddSeparator();
    m_Bar.AddSeparator();
    const struct {
        const char* name;
        const char* definition;
        int separatorsAfter;
    } texts[] = {
        {"LinkerText1", "label='Hold LMB on an entity to link it,'", 0},
        {"LinkerText2", "label='then release the LMB on a trigger'", 1},
        {"TriggerLinkText1", "label='Pink represents triggering entities'", 1},
        {"TriggerLinkText2", "label='Purple represents group 0 slaves'", 0},
        {"TriggerLinkText3", "label='Vantry(light) Green represents group 1 slaves'", 0},
        {"TriggerLinkText4", "label='Teal(darkgreen) represents group 2 slaves'", 2},
    };
    for (const auto& text : texts) {
        // Given no callback, each entry only shows its label text; separatorsAfter spaces out the
        // groups of lines.
        m_Bar.AddButton(text.name, nullptr, this, text.definition);
        for (int i = 0; i < text.separatorsAfter; ++i)
            m_Bar.AddSeparator();
    }
    // The bar reads and writes the mode as a signed int, converted to and from the unsigned field.
    m_Bar.AddVarCB(
        "LinkModeVar", IDevGUI::DefineEnum("LinkModeEnum", {}),
        [](const void* v, void* c) { Tool(c).m_LinkMode = uint32_t(*static_cast<const int32_t*>(v)); },
        [](void* v, void* c) { *static_cast<int32_t*>(v) = int32_t(Tool(c).m_LinkMode); }, this,
        "label='Link Mode' enum='0 {Link Triggering entities}, 1 {Link Slave Entities}' key='`'");
    // Written through SetSlaveGroup, so a typed 7 becomes 2.
    m_Bar.AddVarCB(
        "TriggerSlaveGroupVar", devgui::TYPE_UINT32,
        [](const void* v, void* c) { Tool(c).SetSlaveGroup(*static_cast<const uint32_t*>(v)); },
        [](void* v, void* c) { *static_cast<uint32_t*>(v) = Tool(c).GetSlaveGroup(); }, this, "label='Slave Group'");
    constexpr int kEvery = UnlinkEntitiesMessagePacket::kEverySlaveGroup;
    m_Bar.AddButton(
        "RemoveTriggeringLinksBtn", [](void* c) { Tool(c).RemoveLinks(true, kEvery); }, this,
        "label='Remove All Triggering Entities from trigger'");
    m_Bar.AddButton(
        "RemoveSlaveGroupBtn", [](void* c) { Tool(c).RemoveLinks(false, int(Tool(c).GetSlaveGroup())); }, this,
        "label='Remove Slave Entities of current slave group from trigger'");
    m_Bar.AddButton(
        "RemoveAllSlaveEntsBtn", [](void* c) { Tool(c).RemoveLinks(false, kEvery); }, this,
        "label='Remove All Slave Entities from trigger'");
    m_Bar.AddButton(
        "RemoveConnectedEntLinksBtn",
        [](void* c) {
            // Two packets, slaves first and then triggering entities, so each part is a history
            // step of its own.
            Tool(c).RemoveLinks(false, kEvery);
            Tool(c).RemoveLinks(true, kEvery);
        },
        this, "label='Remove All Connected Entities from trigger'");
    // Enabled only after the bar is complete.
    m_Listener->m_Enabled = true;
}

void CLELinker::Hide()
{
    Vesk::IDevGUI::DeleteBar(m_Bar);
    m_Listener->m_Enabled = false;
}

void CLELinker::DrawLinks() const
{
    for (const CGameTrigger* trigger : LiveGameTriggers()) {
        for (const CEntity* entity : trigger->GetTriggeringEntities())
            DrawLink(*entity, *trigger, kTriggeringColour);
        // Slaves of a group outside 0 to kLastSlaveGroup are not drawn, which keeps the index into
        // kSlaveColours in range.
        for (const auto& [group, slave] : trigger->GetSlaveEntries())
            if (group >= 0 && group <= int(kLastSlaveGroup))
                DrawLink(*slave, *trigger, kSlaveColours[group]);
    }
}

void CLELinker::Link(CEntity* pressed, CEntity* released)
{
    auto packet = std::make_unique<LinkEntityMessagePacket>();
    packet->m_FirstEntity = EntityHandle(pressed);
    packet->m_SecondEntity = EntityHandle(released);
    packet->m_LinkMode = m_LinkMode;
    packet->m_SlaveGroup = m_SlaveGroup;
    CLevelEditorMessageSystem::GetInstance().AddMessage(std::move(packet));
    // Nothing was unlinked, so this only reapplies the show-slaves switch, which also covers a
    // slave just linked.
    RefreshSlaveVisibility({});
}

void CLELinker::RemoveLinks(bool triggering, int group)
{
    auto packet = std::make_unique<UnlinkEntitiesMessagePacket>();
    packet->m_Triggering = triggering;
    packet->m_SlaveGroup = group;
    // When the selection is not a game trigger, the packet's trigger handle stays default
    // constructed.
    if (auto* trigger = dynamic_cast<CGameTrigger*>(m_Owner->GetSelectedEntity()))
        packet->m_Trigger = EntityHandle(trigger);
    // Taken before the move and read only when AddMessage returns true, since on false the packet
    // no longer exists.
    const UnlinkEntitiesMessagePacket* unlink = packet.get();
    std::vector<CEntity*> unlinked;
    // An unlink that found nothing is no step of the history: the packet is gone.
    if (CLevelEditorMessageSystem::GetInstance().AddMessage(std::move(packet)))
        for (const auto& link : unlink->m_RemovedLinks)
            if (CEntity* entity = link.second.Get())
                unlinked.push_back(entity);
    RefreshSlaveVisibility(unlinked);
}

void CLELinker::RefreshSlaveVisibility(const std::vector<CEntity*>& unlinked) const
{
    for (CEntity* entity : unlinked)
        entity->SetVisible(true);
    // Runs after the entities above are shown, so the switch has the last word over every entity
    // that is still a slave.
    m_Owner->ShowSlaves(m_Owner->AreSlavesShown());
}

} // namespace Game
