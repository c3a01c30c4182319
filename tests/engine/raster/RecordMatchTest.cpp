// Matching a frame's records with the frame before's: the longest run of keys both share in order.
#include "engine/raster/RecordMatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each character becomes one key holding its character code, so a string such as "abXdef" stands
// for a frame's record keys in order.
std::vector<std::uint64_t> Keys(const std::string& letters)
{
    return std::vector<std::uint64_t>(letters.begin(), letters.end());
}

// The longest common subsequence's length, the slow way.
int CommonLength(const std::string& a, const std::string& b)
{
    // t[i][j] is the common length of the first i letters of a and the first j of b; row and
    // column zero stay 0 for an empty prefix.
    std::vector<std::vector<int>> t(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j)
            t[i][j] = a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
    return t[a.size()][b.size()];
}

TEST(RecordMatch, MatchesTheLongestRunBothShareInOrder)
{
    const struct {
        std::string before;
        std::string after;
    } cases[] = {
        {"abcdef", "abcdef"}, {"abcdef", "abXdef"},  {"abcdef", "abcdefZ"}, {"abcdef", "Zabcdef"},
        {"abcdef", "abdcef"}, {"abcdef", "bcdefa"},  {"abcdef", ""},        {"", "abc"},
        {"aaaa", "aa"},       {"abcabc", "cbacba"},  {"xaybzc", "abc"},     {"abcdefghij", "aXcdeYghiZ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before + " -> " + c.after);
        const std::vector<std::uint64_t> before = Keys(c.before);
        const std::vector<std::uint64_t> after = Keys(c.after);
        std::vector<int> matchOf;
        ASSERT_TRUE(MatchRecords(before, after, 64, matchOf));
        // matchOf has one entry per record of the later frame, holding the index of its match in
        // the earlier frame, or a negative value when it has none.
        ASSERT_EQ(matchOf.size(), after.size());
        int matched = 0;
        int last = -1;
        for (std::size_t j = 0; j < after.size(); ++j) {
            if (matchOf[j] < 0)
                continue;
            // Matches must point strictly forward into the earlier frame and at equal keys, and
            // their count must equal the slow length, so any longest matching passes, not only one
            // particular matching.
            EXPECT_GT(matchOf[j], last);
            EXPECT_EQ(before[static_cast<std::size_t>(matchOf[j])], after[j]);
            last = matchOf[j];
            ++matched;
        }
        EXPECT_EQ(matched, CommonLength(c.before, c.after));
    }
}

TEST(RecordMatch, GivesUpBeyondTheEditsAllowed)
{
    std::vector<int> matchOf;
    // The three substituted letters cost one deletion and one insertion each, six edits in all: a
    // limit of 6 succeeds and 5 does not.
    EXPECT_TRUE(MatchRecords(Keys("abcdef"), Keys("aXcYeZ"), 6, matchOf));
    EXPECT_FALSE(MatchRecords(Keys("abcdef"), Keys("aXcYeZ"), 5, matchOf));
    // No letter is shared, so all six are deleted and six inserted: twelve edits, refused under a
    // limit of 11 and accepted at 12.
    EXPECT_FALSE(MatchRecords(Keys("abcdef"), Keys("UVWXYZ"), 11, matchOf));
    EXPECT_TRUE(MatchRecords(Keys("abcdef"), Keys("UVWXYZ"), 12, matchOf));
}

} // namespace
