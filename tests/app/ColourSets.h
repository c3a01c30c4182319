// The colour sets the colour page deals: the learner's two colours in the order it clicked them, the CPU the other
// three in the page's order. Whole-game tests play these, not sets the page never gives.
#pragma once

#include "rules/Decks.h"

#include <utility>
#include <vector>

namespace test {

// Every pair the learner can choose, its first colour (the deck colour the lesson's texts name) first: twenty.
inline std::vector<std::pair<int, int>> ColourPagePairs()
{
    std::vector<std::pair<int, int>> pairs;
    for (int step = 1; step < 5; ++step)
        for (int first = COLOUR_WHITE; first <= COLOUR_GREEN; ++first)
            pairs.emplace_back(first, (first + step) % 5);
    return pairs;
}

// The colours as the colour page leaves them once the learner chose first, then second.
inline void ChooseColours(int first, int second)
{
    int others[3] = {};
    int next = 0;
    for (int colour = COLOUR_WHITE; colour <= COLOUR_GREEN; ++colour)
        if (colour != first && colour != second && next < 3)
            others[next++] = colour;
    SetChosenColours(first, second, others[0], others[1], others[2]);
}

} // namespace test
