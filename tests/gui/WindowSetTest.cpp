// WindowSet against a tree set: whatever order windows come and go in, both agree on what is held.
#include "gui/WindowSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace {

// Addresses only: the set never reads a window.
GUI_Window* FakeWindow(std::uintptr_t address)
{
    return reinterpret_cast<GUI_Window*>(address);
}

TEST(WindowSetTest, NullIsNeverHeld)
{
    WindowSet set;
    EXPECT_FALSE(set.Contains(nullptr));
    EXPECT_FALSE(set.Erase(nullptr));
    EXPECT_FALSE(set.Insert(nullptr));
    EXPECT_FALSE(set.Contains(nullptr));
    set.Clear();
    EXPECT_FALSE(set.Contains(FakeWindow(64)));
}

// Heap-like addresses (aligned, close together, so that probes run into each other) and widely spread ones,
// entered and dropped at random through several growths and clears.
TEST(WindowSetTest, AgreesWithATreeSetThroughInsertsErasesAndClears)
{
    for (const std::uintptr_t spacing : {std::uintptr_t{16}, std::uintptr_t{4096}, std::uintptr_t{1} << 32}) {
        SCOPED_TRACE(spacing);
        std::mt19937 random(7);
        std::vector<GUI_Window*> pool;
        for (std::uintptr_t i = 1; i <= 300; ++i)
            pool.push_back(FakeWindow(i * spacing));
        WindowSet set;
        std::set<GUI_Window*> expected;
        for (int step = 0; step < 20000; ++step) {
            GUI_Window* const window = pool[random() % pool.size()];
            const unsigned action = random() % 1000;
            if (action == 0) {
                set.Clear();
                expected.clear();
            } else if (action < 550) {
                EXPECT_EQ(set.Insert(window), expected.insert(window).second);
            } else {
                EXPECT_EQ(set.Erase(window), expected.erase(window) != 0);
            }
            if (step % 97 == 0) {
                for (GUI_Window* const each : pool)
                    ASSERT_EQ(set.Contains(each), expected.count(each) != 0) << "step " << step;
            }
        }
    }
}

} // namespace
