// Listeners of one kind in registration order, not owned. Delivery walks them by index and reads
// the length again at every step, so a listener added during delivery is called in the same pass.
// A removed listener leaves a hole that delivery skips, so no other listener is skipped and the
// removed one is never called. Holes at the end go at once; the others are closed (outside
// delivery) once they outnumber the listeners. Each listener's place is kept in a hash, so adding
// and removing cost constant time on average however many listeners there are.
#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Vesk {

template <typename Listener>
class ListenerList {
public:
    void Add(Listener* listener)
    {
        if (!listener)
            return;
        m_Places.emplace(listener, m_Listeners.size());
        m_Listeners.push_back(listener);
    }

    // Removes the first registration of the listener; nothing when there is none.
    void Remove(Listener* listener)
    {
        const auto [first, last] = m_Places.equal_range(listener);
        if (first == last)
            return;
        const auto earliest =
            std::min_element(first, last, [](const auto& a, const auto& b) { return a.second < b.second; });
        m_Listeners[earliest->second] = nullptr;
        m_Places.erase(earliest);
        ++m_Holes;
        if (m_Delivering == 0)
            CloseHoles();
    }

    // Calls call(listener) on every enabled listener in order.
    template <typename Call>
    void Deliver(Call call)
    {
        ++m_Delivering;
        for (size_t i = 0; i < m_Listeners.size(); ++i) {
            Listener* listener = m_Listeners[i];
            if (listener && listener->m_Enabled)
                call(*listener);
        }
        if (--m_Delivering == 0)
            CloseHoles();
    }

private:
    void CloseHoles()
    {
        while (!m_Listeners.empty() && !m_Listeners.back()) {
            m_Listeners.pop_back();
            --m_Holes;
        }
        if (m_Holes * 2 <= m_Listeners.size())
            return;
        size_t kept = 0;
        for (size_t i = 0; i < m_Listeners.size(); ++i) {
            Listener* listener = m_Listeners[i];
            if (!listener)
                continue;
            if (kept != i)
                Move(listener, i, kept);
            m_Listeners[kept++] = listener;
        }
        m_Listeners.resize(kept);
        m_Holes = 0;
    }

    // The registration of the listener at place `from` now sits at `to`.
    void Move(Listener* listener, size_t from, size_t to)
    {
        auto [place, last] = m_Places.equal_range(listener);
        for (; place != last; ++place) {
            if (place->second == from) {
                place->second = to;
                return;
            }
        }
    }

    std::vector<Listener*> m_Listeners;
    std::unordered_multimap<Listener*, size_t> m_Places;
    size_t m_Holes = 0;
    int m_Delivering = 0;
};

} // namespace Vesk
