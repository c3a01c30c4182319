#include "engine/raster/RecordMatch.h"

#include <algorithm>
#include <cstddef>

namespace {

// Myers' greedy walk over the edit graph of a (rows) against b (columns), which share no first or last key: the
// furthest reaching path of each number of edits, kept for each, so that the shortest is traced back.
bool MatchMiddle(std::span<const std::uint64_t> a, std::span<const std::uint64_t> b, int maxEdits, int offsetA,
                 int offsetB, std::vector<int>& matchOf)
{
    const int n = static_cast<int>(a.size());
    const int m = static_cast<int>(b.size());
    const int limit = std::min(maxEdits, n + m);
    const int centre = limit + 1;
    std::vector<int> reach(static_cast<std::size_t>(2 * limit + 3), 0);
    // The reach of diagonals -d to d after d edits, one after the other.
    std::vector<int> trace;
    std::vector<std::size_t> traceStart;
    for (int d = 0; d <= limit; ++d) {
        for (int k = -d; k <= d; k += 2) {
            const bool down = k == -d || (k != d && reach[centre + k - 1] < reach[centre + k + 1]);
            int x = down ? reach[centre + k + 1] : reach[centre + k - 1] + 1;
            int y = x - k;
            while (x < n && y < m && a[x] == b[y]) {
                ++x;
                ++y;
            }
            reach[centre + k] = x;
            if (x < n || y < m) {
                continue;
            }
            // Traced back from the end: each edit's diagonal run of matches, then the step before it.
            traceStart.push_back(trace.size());
            trace.insert(trace.end(), reach.begin() + centre - d, reach.begin() + centre + d + 1);
            x = n;
            y = m;
            for (int e = d; e > 0; --e) {
                const int* const before = trace.data() + traceStart[static_cast<std::size_t>(e - 1)] + (e - 1);
                const int kk = x - y;
                const bool wentDown = kk == -e || (kk != e && before[kk - 1] < before[kk + 1]);
                const int previousK = wentDown ? kk + 1 : kk - 1;
                const int previousX = before[previousK];
                const int startX = wentDown ? previousX : previousX + 1;
                while (x > startX) {
                    --x;
                    --y;
                    matchOf[static_cast<std::size_t>(offsetB + y)] = offsetA + x;
                }
                x = previousX;
                y = previousX - previousK;
            }
            while (x > 0 && y > 0) {
                --x;
                --y;
                matchOf[static_cast<std::size_t>(offsetB + y)] = offsetA + x;
            }
            return true;
        }
        traceStart.push_back(trace.size());
        trace.insert(trace.end(), reach.begin() + centre - d, reach.begin() + centre + d + 1);
    }
    return false;
}

} // namespace

bool MatchRecords(std::span<const std::uint64_t> before, std::span<const std::uint64_t> after, int maxEdits,
                  std::vector<int>& matchOf)
{
    matchOf.assign(after.size(), -1);
    // Frames mostly differ in a few records: what they share at both ends is matched without the walk.
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) {
        matchOf[head] = static_cast<int>(head);
        ++head;
    }
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        matchOf[after.size() - 1 - tail] = static_cast<int>(before.size() - 1 - tail);
        ++tail;
    }
    const std::span<const std::uint64_t> a = before.subspan(head, before.size() - head - tail);
    const std::span<const std::uint64_t> b = after.subspan(head, after.size() - head - tail);
    if (a.empty() || b.empty()) {
        return static_cast<int>(a.size() + b.size()) <= maxEdits;
    }
    return MatchMiddle(a, b, maxEdits, static_cast<int>(head), static_cast<int>(head), matchOf);
}
