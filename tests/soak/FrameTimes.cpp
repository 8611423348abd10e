/*
 * Frame times gather in buffers for the running minute and the running fight. EndMinute and
 * CloseFight turn each buffer into medians and clear it, and Finish closes whatever is still open.
 */
#include "FrameTimes.h"

#include <algorithm>

namespace soak {

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    // For an even count this picks the upper middle: of 7 and 9 (size 2, index 1) it returns 9.
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void FrameTimes::Add(double ms, bool fight, FightKey key)
{
    m_MinuteAll.push_back(ms);
    if (!fight)
        return;
    m_MinuteFight.push_back(ms);
    // The old fight must close before m_FightKey takes the new key, or its median would be filed
    // under the new key.
    if (!m_Fight.empty() && key != m_FightKey)
        CloseFight();
    m_FightKey = key;
    m_Fight.push_back(ms);
}

FrameTimes::MinuteMedians FrameTimes::EndMinute()
{
    const MinuteMedians medians{Median(m_MinuteAll), Median(m_MinuteFight)};
    m_Minutes.push_back(medians);
    // clear() keeps the capacity: the next minute reuses the same buffers.
    m_MinuteAll.clear();
    m_MinuteFight.clear();
    return medians;
}

void FrameTimes::Finish()
{
    if (!m_MinuteAll.empty())
        EndMinute();
    CloseFight();
}

std::size_t FrameTimes::HeldTimes() const
{
    return m_MinuteAll.capacity() + m_MinuteFight.capacity() + m_Fight.capacity();
}

void FrameTimes::CloseFight()
{
    if (m_Fight.empty())
        return;
    // A key met again later replaces its earlier record.
    m_Fights[m_FightKey] = {Median(m_Fight), m_Fight.size()};
    m_Fight.clear();
}

} // namespace soak
