// The soak run's record of frame times, summed up as it goes: the medians of each minute of game
// time (all frames and the fight's frames) and of each fight, keyed by (round, level). Only the
// running minute's and the running fight's times are held, so the record keeps its size however
// long the run lasts; what it keeps per minute and per fight is two numbers.
#pragma once

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace soak {

double Median(std::vector<double> values);

class FrameTimes {
public:
    using FightKey = std::pair<int, int>; // (round, level)

    struct MinuteMedians {
        double all = 0.0, fight = 0.0;
    };
    struct Fight {
        double median = 0.0;
        std::size_t frames = 0;
    };

    // A frame of `ms`; a fight frame also counts for the fight `key`. A fight runs in one stretch:
    // a fight frame with another key closes the running fight.
    void Add(double ms, bool fight, FightKey key = {});
    // Closes the running minute and returns its medians.
    MinuteMedians EndMinute();
    // Closes the running minute (when it has frames) and the running fight.
    void Finish();

    const std::vector<MinuteMedians>& Minutes() const { return m_Minutes; }
    const std::map<FightKey, Fight>& Fights() const { return m_Fights; }
    // Frame times held for the running minute and fight (their buffers' capacity).
    std::size_t HeldTimes() const;

private:
    void CloseFight();

    std::vector<double> m_MinuteAll, m_MinuteFight, m_Fight;
    FightKey m_FightKey{};
    std::vector<MinuteMedians> m_Minutes;
    std::map<FightKey, Fight> m_Fights;
};

} // namespace soak
