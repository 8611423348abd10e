/*
 * Keeps the editor's undo history as owned packets plus the index of the last one performed.
 * AddMessage performs a packet and records it, while Undo and Redo move the index and call the
 * packet's Undo or Execute. After each of these calls, any entity replacement the packet reports
 * is handed to every other packet, so their handles follow an entity that was made anew.
 */
#include "game/editor/CLevelEditorMessageSystem.h"

namespace Game {

CLevelEditorMessageSystem::~CLevelEditorMessageSystem() { Clear(); }

bool CLevelEditorMessageSystem::AddMessage(std::unique_ptr<iLEMessagePacket> packet)
{
    if (!packet)
        return false;
    packet->Execute();
    // Forwarded before the ChangedSomething test, so the history follows a replacement even when
    // this packet is then dropped.
    ForwardReplacement(*packet);
    // Only a step ends what Redo could bring back: an edit that changed nothing leaves the
    // history as it was.
    if (!packet->ChangedSomething())
        return false;
    // With three packets and index 0, two are popped and the new packet becomes index 1.
    while (int(m_History.size()) - 1 > m_CurrentIndex)
        m_History.pop_back();
    m_History.push_back(std::move(packet));
    m_CurrentIndex = int(m_History.size()) - 1;
    return true;
}

void CLevelEditorMessageSystem::Undo()
{
    if (m_History.empty() || m_CurrentIndex < 0)
        return;
    iLEMessagePacket& current = *m_History[size_t(m_CurrentIndex)];
    --m_CurrentIndex;
    current.Undo();
    ForwardReplacement(current);
}

void CLevelEditorMessageSystem::Redo()
{
    if (m_History.empty() || m_CurrentIndex >= int(m_History.size()) - 1)
        return;
    ++m_CurrentIndex;
    iLEMessagePacket& current = *m_History[size_t(m_CurrentIndex)];
    current.Execute();
    ForwardReplacement(current);
}

void CLevelEditorMessageSystem::Clear()
{
    m_History.clear();
    m_CurrentIndex = -1;
}

std::unordered_set<std::string> CLevelEditorMessageSystem::GetHeldNames() const
{
    std::unordered_set<std::string> names;
    for (const auto& packet : m_History)
        packet->AddHeldNames(names);
    return names;
}

void CLevelEditorMessageSystem::ForwardReplacement(iLEMessagePacket& packet)
{
    EntityHandle from, to;
    if (!packet.TakeReplacement(from, to))
        return;
    for (const auto& other : m_History)
        if (other.get() != &packet)
            other->RetargetEntity(from, to);
}

} // namespace Game
