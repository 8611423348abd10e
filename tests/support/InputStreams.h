// Random streams of what a person does with keys, modifiers, mouse buttons, the pointer and the
// wheel over frames (taps within a frame and across frames, holds, bursts far faster than the
// frames), and a check of what an input gate showed of a stream against what the person held:
// every event applied within two frames of the one it came in, or folded into a waiting tap of
// its key; a key or button changes once a frame (a second change only for a tap heard within one
// frame at its last allowed frame); no chord of keys that were not held together; every key that
// went down is seen going up.
#pragma once

#include "platform/input/InputGate.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace inputstreams {

enum class Kind { Key, Modifier, Button, Pointer, Wheel };

// What a person combines: a modifier with anything but the pointer, a button with the pointer.
inline bool Combine(Kind a, Kind b)
{
    if (a == Kind::Modifier || b == Kind::Modifier)
        return a != Kind::Pointer && b != Kind::Pointer;
    return (a == Kind::Button && b == Kind::Pointer) || (a == Kind::Pointer && b == Kind::Button);
}

struct Slot {
    Kind kind;
    std::string name;
};

struct Event {
    int id;    // its place in the stream
    int frame; // the frame it came in
    int slot;  // the key or button; -1 for the pointer and the wheel
    Kind kind;
    bool down;
};

struct Stream {
    std::vector<Slot> slots;
    std::vector<Event> events;
    int frames = 0; // the last few carry nothing, so that every waiting event comes out
};

// The number of random streams a model check runs: THRUMMOCK_INPUT_STREAMS, or the suite's count.
inline int StreamCount(int suite)
{
    const char* text = std::getenv("THRUMMOCK_INPUT_STREAMS");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : suite;
}

// A stream over the slots, with pointer moves and wheel turns when withPointer is set.
inline Stream MakeStream(std::mt19937& random, const std::vector<Slot>& slots, bool withPointer)
{
    Stream stream;
    stream.slots = slots;
    std::vector<bool> held(slots.size(), false);
    const auto roll = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    const auto add = [&](int frame, int slot, Kind kind, bool down) {
        stream.events.push_back({static_cast<int>(stream.events.size()), frame, slot, kind, down});
    };
    const auto toggle = [&](int frame, int slot) {
        held[slot] = !held[slot];
        add(frame, slot, slots[slot].kind, held[slot]);
    };
    const int busyFrames = 4 + roll(40);
    for (int frame = 0; frame < busyFrames; ++frame) {
        const int mood = roll(100);
        const int count = mood < 45 ? roll(3) : mood < 85 ? 2 + roll(5) : 8 + roll(24);
        for (int i = 0; i < count; ++i) {
            const int what = roll(100);
            if (withPointer && what < 12) {
                add(frame, -1, what < 9 ? Kind::Pointer : Kind::Wheel, false);
                continue;
            }
            const int slot = roll(static_cast<int>(slots.size()));
            toggle(frame, slot);
            if (held[slot] && roll(100) < 35)
                toggle(frame, slot); // a tap within the frame
        }
    }
    for (size_t slot = 0; slot < slots.size(); ++slot)
        if (held[slot])
            toggle(busyFrames, static_cast<int>(slot));
    stream.frames = busyFrames + 4;
    return stream;
}

// What a gate showed of a stream: the events applied in each frame, in the order they were
// applied, and each slot's state at the frame's end as the gate's reader sees it.
struct Shown {
    std::vector<std::vector<int>> applied;
    std::vector<std::vector<bool>> down;
};

struct Findings {
    std::vector<std::string> faults;
    int events = 0, folded = 0, heardWithinAFrame = 0;
    int late[3] = {0, 0, 0}; // events applied 0, 1 and 2 frames after the one they came in
};

// withinFrameOrder: the gate's reader sees the order of the events within a frame (listeners),
// so chords are also checked as each event is applied.
inline Findings Check(const Stream& stream, const Shown& shown, bool withinFrameOrder)
{
    Findings findings;
    const auto fault = [&](const std::string& text) {
        if (findings.faults.size() < 20)
            findings.faults.push_back(text);
    };
    const std::vector<Event>& events = stream.events;
    const size_t slotCount = stream.slots.size();
    findings.events = static_cast<int>(events.size());
    // Each slot's changes in the stream, by id.
    std::vector<std::vector<int>> changes(slotCount);
    for (const Event& e : events)
        if (e.slot >= 0)
            changes[e.slot].push_back(e.id);
    const auto heldAt = [&](int slot, int id) { // the person held the slot just after event `id`
        const std::vector<int>& list = changes[slot];
        const auto it = std::upper_bound(list.begin(), list.end(), id);
        return it != list.begin() && events[*(it - 1)].down;
    };
    std::vector<bool> everApplied(events.size(), false);
    for (const std::vector<int>& ids : shown.applied)
        for (int id : ids)
            if (id >= 0 && id < static_cast<int>(events.size()))
                everApplied[id] = true;
    // The times the person held the slot within a hold the gate showed from the press `pressId` to
    // the slot's next change it applied (taps folded into the hold leave gaps in it).
    const auto heldWithin = [&](int slot, int pressId) {
        std::vector<std::pair<int, int>> held;
        const std::vector<int>& list = changes[slot];
        for (size_t i = std::lower_bound(list.begin(), list.end(), pressId) - list.begin(); i < list.size(); i += 2) {
            const bool released = i + 1 < list.size();
            held.push_back({list[i], released ? list[i + 1] : static_cast<int>(events.size())});
            if (!released || everApplied[list[i + 1]])
                break;
        }
        return held;
    };
    const auto heldTogether = [&](int slot, int pressId, int other, int otherPressId) {
        for (const auto& a : heldWithin(slot, pressId))
            for (const auto& b : heldWithin(other, otherPressId))
                if (std::max(a.first, b.first) < std::min(a.second, b.second))
                    return true;
        return false;
    };
    std::vector<int> appliedFrame(events.size(), -1);
    std::vector<bool> showDown(slotCount, false);
    std::vector<int> showPress(slotCount, -1);
    std::vector<int> lastApplied(slotCount, -1);
    if (shown.applied.size() != static_cast<size_t>(stream.frames) ||
        shown.down.size() != static_cast<size_t>(stream.frames)) {
        fault("the gate showed a different number of frames");
        return findings;
    }
    for (int frame = 0; frame < stream.frames; ++frame) {
        std::map<int, int> changedInFrame;
        for (int id : shown.applied[frame]) {
            if (id < 0 || id >= static_cast<int>(events.size()) || appliedFrame[id] >= 0) {
                fault("event #" + std::to_string(id) + " applied twice or unknown");
                continue;
            }
            const Event& e = events[id];
            appliedFrame[id] = frame;
            const int late = frame - e.frame;
            if (late < 0 || late > 2)
                fault("event #" + std::to_string(id) + " of frame " + std::to_string(e.frame) + " applied in frame " +
                      std::to_string(frame));
            else
                ++findings.late[late];
            if (e.slot >= 0) {
                if (id < lastApplied[e.slot])
                    fault("event #" + std::to_string(id) + " applied after a later one of its key");
                lastApplied[e.slot] = id;
                if (showDown[e.slot] == e.down)
                    fault("event #" + std::to_string(id) + " of " + stream.slots[e.slot].name +
                          " does not change it as shown");
                const int count = ++changedInFrame[e.slot];
                if (count == 2 && late == 2)
                    ++findings.heardWithinAFrame;
                else if (count > 1)
                    fault(stream.slots[e.slot].name + " changes twice in frame " + std::to_string(frame));
                showDown[e.slot] = e.down;
                showPress[e.slot] = e.down ? id : -1;
            }
            if (!withinFrameOrder)
                continue;
            for (size_t other = 0; other < slotCount; ++other) {
                if (static_cast<int>(other) == e.slot || !Combine(e.kind, stream.slots[other].kind))
                    continue;
                if (showDown[other] && !heldAt(static_cast<int>(other), id))
                    fault("event #" + std::to_string(id) + " applied with " + stream.slots[other].name +
                          " shown down, which the person had let go");
            }
        }
        // The frame's end: what the reader sees.
        for (size_t slot = 0; slot < slotCount; ++slot) {
            if (shown.down[frame][slot] != showDown[slot])
                fault(stream.slots[slot].name + " reads " + (shown.down[frame][slot] ? "down" : "up") + " in frame " +
                      std::to_string(frame) + " against the events applied");
            for (size_t other = slot + 1; other < slotCount; ++other) {
                if (!showDown[slot] || !showDown[other] || !Combine(stream.slots[slot].kind, stream.slots[other].kind))
                    continue;
                if (!heldTogether(static_cast<int>(slot), showPress[slot], static_cast<int>(other), showPress[other]))
                    fault(stream.slots[slot].name + " and " + stream.slots[other].name +
                          " read down together in frame " + std::to_string(frame) + ", never held together");
            }
        }
    }
    for (size_t slot = 0; slot < slotCount; ++slot)
        if (showDown[slot])
            fault(stream.slots[slot].name + " went down and was never seen going up");

    // Events not applied: only a key's or button's taps folded into a waiting tap of the same key,
    // a press and a release at a time, struck while the key's change before them waited (shown
    // after the frame they came in) or followed by another change of the key before they could
    // have come out.
    for (const Event& e : events)
        if (e.slot < 0 && appliedFrame[e.id] < 0)
            fault("pointer or wheel event #" + std::to_string(e.id) + " lost");
    for (size_t slot = 0; slot < slotCount; ++slot) {
        const std::vector<int>& list = changes[slot];
        int keptBefore = -1;
        for (size_t i = 0; i < list.size();) {
            if (appliedFrame[list[i]] >= 0) {
                keptBefore = list[i++];
                continue;
            }
            const Event& first = events[list[i]];
            const bool pair = i + 1 < list.size() && appliedFrame[list[i + 1]] < 0;
            const bool beforeWaited = keptBefore >= 0 && appliedFrame[keptBefore] > first.frame;
            const bool nextSoon = i + 2 < list.size() && events[list[i + 2]].frame <= first.frame + 2;
            if (!pair || !(beforeWaited || nextSoon))
                fault("a tap of " + stream.slots[slot].name + " in frame " + std::to_string(first.frame) +
                      " lost, not folded into a waiting tap");
            ++findings.folded;
            i += 2;
        }
    }
    return findings;
}

// The stream through a bare input gate whose events are the stream's ids: what any gate built on
// it must show (the readers above it are checked against this).
inline Shown RunGate(const Stream& stream)
{
    const auto roleOf = [](Kind kind) {
        switch (kind) {
        case Kind::Key: return input::Role::Key;
        case Kind::Modifier: return input::Role::Modifier;
        case Kind::Button: return input::Role::Button;
        case Kind::Pointer: return input::Role::Pointer;
        default: return input::Role::Wheel;
        }
    };
    input::InputGate<int> gate(stream.slots.size());
    Shown shown;
    size_t next = 0;
    for (int frame = 0; frame < stream.frames; ++frame) {
        std::vector<int> applied;
        const auto apply = [&](int id) { applied.push_back(id); };
        gate.BeginFrame(apply);
        for (; next < stream.events.size() && stream.events[next].frame == frame; ++next) {
            const Event& e = stream.events[next];
            gate.Offer(e.id, input::GateTag{roleOf(e.kind), e.slot, e.down}, apply);
        }
        std::vector<bool> down;
        for (size_t slot = 0; slot < stream.slots.size(); ++slot)
            down.push_back(gate.IsDown(static_cast<int>(slot)));
        shown.applied.push_back(applied);
        shown.down.push_back(down);
    }
    return shown;
}

// The stream frame by frame, each event with the frame the gate applied it in ("@3") or "folded".
inline std::string Describe(const Stream& stream, const Shown& shown)
{
    std::vector<int> appliedIn(stream.events.size(), -1);
    for (size_t frame = 0; frame < shown.applied.size(); ++frame)
        for (int id : shown.applied[frame])
            if (id >= 0 && id < static_cast<int>(appliedIn.size()))
                appliedIn[id] = static_cast<int>(frame);
    std::string text;
    int frame = -1;
    for (const Event& e : stream.events) {
        if (e.frame != frame) {
            frame = e.frame;
            text += "\n  frame " + std::to_string(frame) + ":";
        }
        text += " #" + std::to_string(e.id) + " ";
        if (e.slot >= 0)
            text += stream.slots[e.slot].name + (e.down ? "+" : "-");
        else
            text += e.kind == Kind::Pointer ? "move" : "wheel";
        text += appliedIn[e.id] >= 0 ? "@" + std::to_string(appliedIn[e.id]) : std::string(" folded");
    }
    return text;
}

} // namespace inputstreams
