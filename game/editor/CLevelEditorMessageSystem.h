// The history of the editor's undoable edits: a list of owned packets, oldest first, and the
// position of the packet performed last (-1: nothing to undo). AddMessage performs the packet
// and, when it changed something, drops the undone tail and appends it; a packet that changed
// nothing is destroyed and the history stays as it was. Undo and Redo walk the history. When a
// packet makes a new entity in place of one it removed, every packet of the history is pointed at
// the new one.
#pragma once

#ifndef THRUMMOCK_LINKS_EDITOR
#error "the level editor sits above the game: only the editor, the program and the tests include it"
#endif

#include "game/editor/LEMessagePackets.h"

#include "core/CSingleton.h"

#include <deque>
#include <memory>
#include <string>
#include <unordered_set>

namespace Game {

class CLevelEditorMessageSystem : public Vesk::CSingleton<CLevelEditorMessageSystem> {
public:
    ~CLevelEditorMessageSystem() override;

    // Whether the packet stayed in the history (it changed something).
    bool AddMessage(std::unique_ptr<iLEMessagePacket> packet);
    void Undo();
    void Redo();
    // Destroys every packet.
    void Clear();
    void Shutdown() override { Clear(); }

    size_t GetHistorySize() const { return m_History.size(); }
    int GetCurrentIndex() const { return m_CurrentIndex; }
    iLEMessagePacket* GetPacket(size_t index) const { return m_History[index].get(); }
    // Every name the packets of the history may give an entity, done or undone.
    std::unordered_set<std::string> GetHeldNames() const;

private:
    void ForwardReplacement(iLEMessagePacket& packet);

    std::deque<std::unique_ptr<iLEMessagePacket>> m_History;
    int m_CurrentIndex = -1;
};

} // namespace Game
