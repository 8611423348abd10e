// The input gate on its own: its rules as cases over a few frames, and a model check of random
// streams against what a person held.
#include "platform/input/InputGate.h"

#include "support/InputStreams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using inputstreams::Kind;

// Frames written as tokens: a key or button name with + or -, "move" or "wheel".
std::vector<std::string> Frames(const std::vector<std::string>& offered)
{
    // Each slot's position in this list becomes the event's slot index, and its name is matched
    // against a token with its last character cut off, so "C+" finds slot C. Here C and S are
    // modifiers, L is a button and the others are keys.
    const std::vector<inputstreams::Slot> slots = {{Kind::Key, "J"},      {Kind::Key, "R"},   {Kind::Key, "A"},
                                                   {Kind::Key, "Z"},      {Kind::Key, "X"},   {Kind::Modifier, "C"},
                                                   {Kind::Modifier, "S"}, {Kind::Button, "L"}};
    inputstreams::Stream stream;
    stream.slots = slots;
    stream.frames = static_cast<int>(offered.size());
    for (int frame = 0; frame < stream.frames; ++frame) {
        std::istringstream tokens(offered[frame]);
        std::string token;
        while (tokens >> token) {
            // Every event starts as a pointer move with no slot, and its id is its index in
            // stream.events; the lookup by id further down relies on that match.
            inputstreams::Event e{static_cast<int>(stream.events.size()), frame, -1, Kind::Pointer, false};
            if (token == "wheel")
                e.kind = Kind::Wheel;
            // Move and wheel tokens skip the slot search. A token whose name matches no slot keeps
            // the default, so it is a pointer move with slot -1.
            for (size_t slot = 0; slot < slots.size() && token != "move" && token != "wheel"; ++slot)
                if (slots[slot].name == token.substr(0, token.size() - 1)) {
                    e.slot = static_cast<int>(slot);
                    e.kind = slots[slot].kind;
                    // Only a trailing '+' makes a press; any other last character gives a release.
                    e.down = token.back() == '+';
                }
            stream.events.push_back(e);
        }
    }
    // RunGate plays the stream through the gate, and shown.applied holds one list of event ids per
    // frame.
    const inputstreams::Shown shown = inputstreams::RunGate(stream);
    std::vector<std::string> frames;
    for (const std::vector<int>& ids : shown.applied) {
        std::string text;
        for (int id : ids) {
            const inputstreams::Event& e = stream.events[id];
            text += text.empty() ? "" : " ";
            // Events are written back in the same token grammar as the input, so the result
            // compares directly with a case's expected frames.
            text += e.slot >= 0 ? slots[e.slot].name + (e.down ? "+" : "-") : e.kind == Kind::Wheel ? "wheel" : "move";
        }
        frames.push_back(text);
    }
    return frames;
}

} // namespace

// Each case lists per frame what was offered and what the gate must apply. For example, "J+ J-"
// offered in frame 0 applies J+ in frame 0 and J- in frame 1, so the tap is seen as held for one
// whole frame.
TEST(InputGateTest, EachRuleOverAFewFrames)
{
    const struct {
        const char* rule;
        std::vector<std::string> offered, applied; // per frame
    } cases[] = {
        {"a tap within a frame is down for that frame and up in the next", {"J+ J-", "", ""}, {"J+", "J-", ""}},
        {"a tap struck while one waits folds into it", {"J+ J- J+ J-", "", ""}, {"J+", "J-", ""}},
        {"taps folded, then the key held: it ends held", {"J+ J- J+ J- J+", "", ""}, {"J+", "J-", "J+"}},
        {"a waiting tap folds into a press that follows it", {"C+ C- J+ J- J+", "", ""}, {"C+", "C- J+", ""}},
        {"a key mashed holds no other key back", {"J+ J- J+ J- R+", "", ""}, {"J+ R+", "J-", ""}},
        {"four taps of four keys within one frame take one frame",
         {"J+ J- R+ R- A+ A- Z+ Z-", "", ""},
         {"J+ R+ A+ Z+", "J- R- A- Z-", ""}},
        {"a key pressed after a modifier was let go waits for it", {"C+ C- Z+", "", ""}, {"C+", "C- Z+", ""}},
        {"a modifier pressed after a key's tap waits for its release", {"Z+ Z- C+", "", ""}, {"Z+", "Z- C+", ""}},
        {"a chord held together forms at once", {"C+ Z+ Z- C-", "", ""}, {"C+ Z+", "Z- C-", ""}},
        {"modifiers keep their order between themselves", {"C+ C- S+", "", ""}, {"C+", "C- S+", ""}},
        {"a click after Ctrl was let go waits for it", {"C+ C- L+ L-", "", ""}, {"C+", "C- L+", "L-"}},
        {"Ctrl let go in the frame of a click is let go in the next", {"C+", "L+ C-", "L-"}, {"C+", "L+", "C- L-"}},
        {"Ctrl let go in the frame of a key's press is let go in the next",
         {"C+", "Z+ C-", "Z-"},
         {"C+", "Z+", "C- Z-"}},
        {"Ctrl let go in the frame of Shift's press is let go in the next",
         {"C+", "S+ C-", "S-"},
         {"C+", "S+", "C- S-"}},
        {"Ctrl let go in the frame of a wheel turn is let go in the next",
         {"C+", "wheel C-", ""},
         {"C+", "wheel", "C-"}},
        {"Ctrl let go with no press in its frame goes at once",
         {"C+ L+ J+", "move L- J- C-", ""},
         {"C+ L+ J+", "move L- J- C-", ""}},
        {"the pointer waits behind a button's release", {"L+ L- move", "", ""}, {"L+", "L- move", ""}},
        {"the pointer does not wait for a modifier", {"C+ C- move", "", ""}, {"C+ move", "C-", ""}},
        {"the wheel waits behind a modifier's release", {"C+ C- wheel", "", ""}, {"C+", "C- wheel", ""}},
        {"a run of taps of keys that combine: the last is heard within a frame at its second frame",
         {"Z+ Z- C+ C- X+ X-", "", "", ""},
         {"Z+", "Z- C+", "C- X+ X-", ""}},
    };
    // The rule text goes into the failure message, so a failing case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(c.applied, Frames(c.offered)) << c.rule;
}

// Random streams of keys, modifiers, buttons, pointer moves and wheel turns, with bursts far
// faster than the frames. THRUMMOCK_INPUT_STREAMS sets how many.
TEST(InputGateTest, RandomStreamsShowOnlyWhatAPersonHeld)
{
    const std::vector<inputstreams::Slot> slots = {
        {Kind::Key, "J"},          {Kind::Key, "Right"},    {Kind::Key, "Z"},       {Kind::Modifier, "Ctrl"},
        {Kind::Modifier, "Shift"}, {Kind::Modifier, "Alt"}, {Kind::Button, "left"}, {Kind::Button, "right"}};
    // A fixed seed makes every run build the same streams, so a failure reported by its stream
    // index can be reproduced.
    std::mt19937 random(53021);
    const int streams = inputstreams::StreamCount(400);
    inputstreams::Findings total;
    for (int i = 0; i < streams; ++i) {
        const inputstreams::Stream stream = inputstreams::MakeStream(random, slots, true);
        const inputstreams::Shown shown = inputstreams::RunGate(stream);
        const inputstreams::Findings findings = inputstreams::Check(stream, shown, true);
        // The streamed message, including faults.front(), is only evaluated when the assertion
        // fails, so an empty faults list is never read from. The run stops at the first faulty
        // stream.
        ASSERT_TRUE(findings.faults.empty())
            << "stream " << i << ": " << findings.faults.front() << inputstreams::Describe(stream, shown);
        total.events += findings.events;
        total.folded += findings.folded;
        total.heardWithinAFrame += findings.heardWithinAFrame;
        // The three buckets count events applied at once, one frame late and two frames late,
        // matching the summary printed below.
        for (int late = 0; late < 3; ++late)
            total.late[late] += findings.late[late];
    }
    // The summary is printed, not asserted, and shows how much the gate delayed and folded across
    // all streams.
    std::printf("%d streams, %d events: applied at once %d, a frame late %d, two frames late %d; %d taps folded, "
                "%d heard within a frame\n",
                streams, total.events, total.late[0], total.late[1], total.late[2], total.folded,
                total.heardWithinAFrame);
}
