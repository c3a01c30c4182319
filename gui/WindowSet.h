// A set of windows held as a sorted array. The manager enters and drops the table's card windows every frame; a
// tree set would allocate and free a node for each of them each time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

class GUI_Window;

class WindowSet {
public:
    // True when the window was not in the set.
    bool Insert(GUI_Window* window)
    {
        const auto at = LowerBound(window);
        if (at != m_Windows.end() && *at == window)
            return false;
        m_Windows.insert(at, window);
        return true;
    }

    // True when the window was in the set.
    bool Erase(const GUI_Window* window)
    {
        const auto at = LowerBound(window);
        if (at == m_Windows.end() || *at != window)
            return false;
        m_Windows.erase(at);
        return true;
    }

    bool Contains(const GUI_Window* window) const
    {
        const auto at = std::lower_bound(m_Windows.begin(), m_Windows.end(), window, std::less<const GUI_Window*>());
        return at != m_Windows.end() && *at == window;
    }

    void Clear() { m_Windows.clear(); }

private:
    std::vector<GUI_Window*>::iterator LowerBound(const GUI_Window* window)
    {
        return std::lower_bound(m_Windows.begin(), m_Windows.end(), window, std::less<const GUI_Window*>());
    }

    std::vector<GUI_Window*> m_Windows;
};
