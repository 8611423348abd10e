#include "FrameTimes.h"

#include <gtest/gtest.h>

namespace {

constexpr int kFramesPerMinute = 3600;

// One round of a soak: per level, a fight of `fightFrames` then `menuFrames` of screens between.
void PlayRound(soak::FrameTimes& times, int round, int& frame, int fightFrames, int menuFrames)
{
    for (int level = 1; level <= 3; ++level) {
        for (int i = 0; i < fightFrames + menuFrames; ++i) {
            const bool fight = i < fightFrames;
            times.Add(fight ? 1.0 + level : 0.5, fight, {round, level});
            if (++frame % kFramesPerMinute == 0)
                times.EndMinute();
        }
    }
}

TEST(FrameTimesTest, HeldTimesStayTheSameOverRounds)
{
    soak::FrameTimes times;
    int frame = 0;
    PlayRound(times, 1, frame, 7200, 600);
    const std::size_t afterFirst = times.HeldTimes();
    for (int round = 2; round <= 12; ++round)
        PlayRound(times, round, frame, 7200, 600);
    EXPECT_EQ(times.HeldTimes(), afterFirst);
    // The running minute and the running fight, nothing more.
    EXPECT_LE(afterFirst, std::size_t(4 * kFramesPerMinute + 2 * 7200));
    times.Finish();
    EXPECT_EQ(times.Fights().size(), 36u);
}

TEST(FrameTimesTest, MediansPerMinuteAndPerFight)
{
    soak::FrameTimes times;
    // A fight on (1, 1) interrupted by a pause keeps one record; then (1, 2) follows.
    const struct {
        double ms;
        bool fight;
        soak::FrameTimes::FightKey key;
    } frames[] = {{4.0, true, {1, 1}}, {1.0, false, {1, 1}}, {6.0, true, {1, 1}}, {5.0, true, {1, 1}},
                  {9.0, true, {1, 2}}, {2.0, false, {1, 2}}, {7.0, true, {1, 2}}};
    for (const auto& f : frames)
        times.Add(f.ms, f.fight, f.key);
    const soak::FrameTimes::MinuteMedians minute = times.EndMinute();
    EXPECT_DOUBLE_EQ(minute.all, 5.0);   // of 1 2 4 5 6 7 9
    EXPECT_DOUBLE_EQ(minute.fight, 6.0); // of 4 5 6 7 9
    times.Add(3.0, false);
    times.Finish(); // the partial minute counts, and the running fight is closed
    ASSERT_EQ(times.Minutes().size(), 2u);
    EXPECT_DOUBLE_EQ(times.Minutes()[1].all, 3.0);
    EXPECT_DOUBLE_EQ(times.Minutes()[1].fight, 0.0);
    ASSERT_EQ(times.Fights().size(), 2u);
    EXPECT_DOUBLE_EQ(times.Fights().at({1, 1}).median, 5.0);
    EXPECT_EQ(times.Fights().at({1, 1}).frames, 3u);
    EXPECT_DOUBLE_EQ(times.Fights().at({1, 2}).median, 9.0); // upper middle of 7 9
    EXPECT_EQ(times.Fights().at({1, 2}).frames, 2u);
}

} // namespace
