// A set of windows held as an open-addressed hash table. The manager enters and drops the table's card windows
// every frame: a tree set would allocate and free a node for each of them each time, and a sorted array moved
// half of itself for each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class GUI_Window;

class WindowSet {
public:
    // True when the window was not in the set. A null window is never held.
    bool Insert(GUI_Window* window)
    {
        if (window == nullptr)
            return false;
        if (2 * (m_Count + 1) > m_Slots.size())
            Grow();
        std::size_t at = Home(window);
        while (m_Slots[at] != nullptr) {
            if (m_Slots[at] == window)
                return false;
            at = Next(at);
        }
        m_Slots[at] = window;
        ++m_Count;
        return true;
    }

    // True when the window was in the set.
    bool Erase(const GUI_Window* window)
    {
        const std::size_t found = Find(window);
        if (found == NOT_FOUND)
            return false;
        // The entries after the hole that would no longer be reached by their probe move back into it.
        std::size_t hole = found;
        for (std::size_t at = Next(hole); m_Slots[at] != nullptr; at = Next(at)) {
            const std::size_t home = Home(m_Slots[at]);
            if (((at - home) & Mask()) >= ((at - hole) & Mask())) {
                m_Slots[hole] = m_Slots[at];
                hole = at;
            }
        }
        m_Slots[hole] = nullptr;
        --m_Count;
        return true;
    }

    bool Contains(const GUI_Window* window) const { return Find(window) != NOT_FOUND; }

    void Clear()
    {
        if (m_Count == 0)
            return;
        for (GUI_Window*& slot : m_Slots)
            slot = nullptr;
        m_Count = 0;
    }

private:
    static constexpr std::size_t NOT_FOUND = ~std::size_t{0};
    static constexpr std::size_t FIRST_SIZE = 64;

    std::size_t Mask() const { return m_Slots.size() - 1; }
    std::size_t Next(std::size_t at) const { return (at + 1) & Mask(); }

    std::size_t Home(const GUI_Window* window) const
    {
        // Windows are heap blocks: the low bits say little, so a multiply spreads the rest over the table.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & Mask();
    }

    std::size_t Find(const GUI_Window* window) const
    {
        if (window == nullptr || m_Count == 0)
            return NOT_FOUND;
        for (std::size_t at = Home(window); m_Slots[at] != nullptr; at = Next(at)) {
            if (m_Slots[at] == window)
                return at;
        }
        return NOT_FOUND;
    }

    void Grow()
    {
        std::vector<GUI_Window*> old(m_Slots.empty() ? FIRST_SIZE : 2 * m_Slots.size(), nullptr);
        old.swap(m_Slots);
        m_Count = 0;
        for (GUI_Window* const window : old) {
            if (window != nullptr)
                Insert(window);
        }
    }

    std::vector<GUI_Window*> m_Slots;
    std::size_t m_Count = 0;
};
