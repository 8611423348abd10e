// The frame gate between the input events a window delivers and the states a frame reads. It owns
// the events that wait and each key's or button's state as the frame shows it. Its rules:
// - a key or button changes at most once a frame, so a tap between two frames is a press in one
//   frame and a release in the next;
// - each key holds at most one tap in waiting: a tap struck while one waits is folded into it;
// - an event waits behind a waiting event of another key only when the two could combine (a
//   modifier with a key, a button, the wheel or another modifier; a button with the pointer), and
//   then keeps its place in the order, so a chord forms only from keys held together;
// - a modifier let go in the frame in which a key, a button or another modifier went down (or the
//   wheel turned) is let go in the next frame, so a reader of the frame's states sees the chord
//   the person struck (Ctrl let go just after a click still makes a Ctrl+click);
// - no event waits past the second frame after the one it came in: in that frame it is applied
//   even when its key already changed in it (only a run of taps of keys that combine, struck in
//   one frame, gets there, and such a tap is heard within one frame).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace input {

enum class Role : uint8_t { Key, Modifier, Button, Pointer, Wheel };

// Whether an event of one role keeps its order behind a waiting event of the other.
bool CouldCombine(Role a, Role b);

struct GateTag {
    Role role = Role::Key;
    int slot = -1; // the key or button the event is for; -1 for the pointer and the wheel
    bool down = false;
};

template <class Event>
class InputGate {
public:
    explicit InputGate(size_t slots) : m_Slots(slots) {}

    // Forgets every waiting event and shows every key and button up.
    void Clear()
    {
        m_Waiting.clear();
        m_Slots.assign(m_Slots.size(), Slot{});
        m_WaitingRoles.assign(kRoles, 0);
        m_ChordStruck = false;
    }

    // A new frame: the waiting events whose turn has come go to apply, in their order.
    template <class Apply>
    void BeginFrame(Apply&& apply)
    {
        ++m_Frame;
        std::vector<Waiting> walk;
        walk.swap(m_Waiting);
        m_WaitingRoles.assign(kRoles, 0);
        m_ChordStruck = false;
        for (Slot& slot : m_Slots) {
            slot.changed = false;
            slot.waiting = slot.changes = 0;
        }
        for (Waiting& entry : walk) {
            const bool due = m_Frame >= entry.frame + 2;
            if (!Blocked(entry.tag) && (!WaitsForNextFrame(entry.tag, entry.change) || due))
                Pass(entry.tag, entry.change, entry.event, apply);
            else
                Hold(std::move(entry));
        }
    }

    // An event of this frame: applied at once, kept to wait, or folded into a waiting tap.
    template <class Apply>
    void Offer(const Event& event, const GateTag& tag, Apply&& apply)
    {
        if (tag.slot >= static_cast<int>(m_Slots.size()))
            return;
        bool change = false;
        if (tag.slot >= 0) {
            Slot& slot = m_Slots[tag.slot];
            change = tag.down != Latest(tag.slot);
            if (!change && slot.waiting > 0)
                return; // a repeat adds nothing to what waits
            if (change && slot.changes == 2) {
                // A release and a press wait: the tap this release ends folds into them. A press
                // and a release wait: the tap this press starts folds into theirs, which lasts
                // until this one's release, unless an event that could combine with the key came
                // between them; then the waiting tap folds into this one.
                if (!tag.down || !CombinesAfterLastChange(tag)) {
                    EraseLastChanges(tag.slot, 1);
                    return;
                }
                EraseLastChanges(tag.slot, 2);
            }
        }
        if (!Blocked(tag) && !WaitsForNextFrame(tag, change))
            Pass(tag, change, event, apply);
        else
            Hold(Waiting{event, tag, m_Frame, change});
    }

    // The key's or button's state as shown so far.
    bool IsDown(int slot) const { return slot >= 0 && slot < static_cast<int>(m_Slots.size()) && m_Slots[slot].down; }

private:
    static constexpr int kRoles = 5;
    struct Slot {
        bool down = false;
        bool changed = false; // in this frame
        int waiting = 0;      // events waiting
        int changes = 0;      // of them, changes of state
    };
    struct Waiting {
        Event event;
        GateTag tag;
        int64_t frame; // the frame it came in
        bool change;
    };

    bool Latest(int slot) const
    {
        for (auto it = m_Waiting.rbegin(); it != m_Waiting.rend(); ++it)
            if (it->tag.slot == slot && it->change)
                return it->tag.down;
        return m_Slots[slot].down;
    }

    bool Blocked(const GateTag& tag) const
    {
        if (tag.slot >= 0 && m_Slots[tag.slot].waiting > 0)
            return true;
        for (int role = 0; role < kRoles; ++role)
            if (m_WaitingRoles[role] > 0 && CouldCombine(static_cast<Role>(role), tag.role))
                return true;
        return false;
    }

    // A change of a key that already changed in this frame, or the release of a modifier after
    // something it combines with was struck in it.
    bool WaitsForNextFrame(const GateTag& tag, bool change) const
    {
        if (!change)
            return false;
        return m_Slots[tag.slot].changed || (tag.role == Role::Modifier && !tag.down && m_ChordStruck);
    }

    template <class Apply>
    void Pass(const GateTag& tag, bool change, const Event& event, Apply& apply)
    {
        if (change) {
            m_Slots[tag.slot].down = tag.down;
            m_Slots[tag.slot].changed = true;
        }
        if ((tag.down && change) || tag.role == Role::Wheel)
            m_ChordStruck = m_ChordStruck || CouldCombine(tag.role, Role::Modifier);
        apply(event);
    }

    void Hold(Waiting entry)
    {
        ++m_WaitingRoles[static_cast<int>(entry.tag.role)];
        if (entry.tag.slot >= 0) {
            ++m_Slots[entry.tag.slot].waiting;
            m_Slots[entry.tag.slot].changes += entry.change ? 1 : 0;
        }
        m_Waiting.push_back(std::move(entry));
    }

    bool CombinesAfterLastChange(const GateTag& tag) const
    {
        for (auto it = m_Waiting.rbegin(); it != m_Waiting.rend(); ++it) {
            if (it->tag.slot == tag.slot && it->change)
                return false;
            if (CouldCombine(it->tag.role, tag.role))
                return true;
        }
        return false;
    }

    void EraseLastChanges(int slot, int count)
    {
        for (auto it = m_Waiting.end(); count > 0 && it != m_Waiting.begin();) {
            --it;
            if (it->tag.slot != slot || !it->change)
                continue;
            --m_WaitingRoles[static_cast<int>(it->tag.role)];
            --m_Slots[slot].waiting;
            --m_Slots[slot].changes;
            it = m_Waiting.erase(it);
            --count;
        }
    }

    std::vector<Slot> m_Slots;
    std::vector<Waiting> m_Waiting;
    std::vector<int> m_WaitingRoles = std::vector<int>(kRoles, 0);
    // A key, button or modifier went down, or the wheel turned, in this frame.
    bool m_ChordStruck = false;
    int64_t m_Frame = 0;
};

} // namespace input
