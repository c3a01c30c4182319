/*
 * Keeps the learner's card-move state and the run-long count of lost-damage explanations in
 * file-level variables behind accessors.
 */
#include "gamestate/CardMoveState.h"

#include "gamestate/PhysicalTurnState.h"

namespace {

CardMoveState s_CardMoves;
int s_NonTrampleExplained = 0;

} // namespace

CardMoveState& GetCardMoveState()
{
    return s_CardMoves;
}

void ResetCardMoveState()
{
    s_CardMoves = CardMoveState();
}

bool IsLandPlayedThisTurn()
{
    // A land counts as played only while its recorded turn equals the current human turn count, so
    // a new turn needs no reset.
    return s_CardMoves.landPlayedTurn == s_HumanTurnCount;
}

void MarkLandPlayed()
{
    s_CardMoves.landPlayedTurn = s_HumanTurnCount;
}

int GetNonTrampleExplained()
{
    return s_NonTrampleExplained;
}

void CountNonTrampleExplained()
{
    ++s_NonTrampleExplained;
}

void ResetNonTrampleExplained()
{
    s_NonTrampleExplained = 0;
}
