/*
 * Holds the lesson's single advisor state, its two resets, and the cursor that walks the card list
 * across calls. The cursor stores the next card by pointer, so its position follows the list as
 * cards come and go. SetPosition snapshots the list order so that Forget can step past a card that
 * has left. ResetAdvisorTurn clears the per-turn fields and the count of mana colours to choose.
 * ResetAdvisorGame rebuilds the whole state and then applies the turn reset.
 */
#include "lessons/OnlineAdviceState.h"

#include "cards/CardActor.h"
#include "gamestate/OnlineAdviceWords.h"
#include "rules/BoardQueries.h"

#include <algorithm>

namespace {

OnlineAdvisorState s_State;

} // namespace

void AdvisorCursor::ToStart()
{
    next = nullptr;
    atEnd = false;
    order.clear();
}

void AdvisorCursor::ToEnd()
{
    next = nullptr;
    atEnd = true;
    order.clear();
}

int AdvisorCursor::Position() const
{
    // The index of the next card in the current list, or the list size at the end. A next card
    // that is no longer listed also gives the size, since find then returns the end.
    const std::vector<CardActor*> cards = GetCardActors();
    if (atEnd)
        return static_cast<int>(cards.size());
    if (next == nullptr)
        return 0;
    const auto found = std::find(cards.begin(), cards.end(), next);
    return static_cast<int>(found - cards.begin());
}

void AdvisorCursor::SetPosition(int position)
{
    const std::vector<CardActor*> cards = GetCardActors();
    order.assign(cards.begin(), cards.end());
    // Negative positions clamp to 0; any position at or past the size leaves the cursor at the
    // end.
    if (position < 0)
        position = 0;
    if (position >= static_cast<int>(cards.size())) {
        next = nullptr;
        atEnd = true;
        return;
    }
    next = cards[static_cast<std::size_t>(position)];
    atEnd = false;
}

void AdvisorCursor::Forget(const Actor* actor)
{
    // Only acts when the departing actor is the cursor's next card.
    if (actor == nullptr || next == nullptr || static_cast<const Actor*>(next) != actor)
        return;
    // The next card of the order taken that is still on the list; the list no longer holds the one that left.
    const std::vector<CardActor*> cards = GetCardActors();
    auto it = std::find(order.begin(), order.end(), actor);
    next = nullptr;
    atEnd = true;
    if (it == order.end())
        return;
    // Walks the snapshot order after the departed card and takes the first card still listed. If
    // there is none, or the card was not in the snapshot, the cursor stays at the end.
    for (++it; it != order.end(); ++it) {
        const auto alive = std::find_if(cards.begin(), cards.end(),
                                        [it](const CardActor* c) { return static_cast<const Actor*>(c) == *it; });
        if (alive != cards.end()) {
            next = *alive;
            atEnd = false;
            return;
        }
    }
}

OnlineAdvisorState& GetOnlineAdvisorState()
{
    return s_State;
}

void ResetAdvisorTurn()
{
    OnlineAdvisorState& s = s_State;
    s.advice = 0;
    s.busy = false;
    s.redraw = false;
    s.dirty = false;
    s.watchedCard = nullptr;
    s.lastActiveStep = -1;
    s.page = 0;
    s.pageSpoken = 0;
    s.shown = Advice();
    s.answered = false;
    s.promptedCard = nullptr;
    s.adviceBeforeCard = 0;
    s.sicknessCursor.ToStart();
    s.pumpCursor.ToStart();
    s.bestCreatureAfter = nullptr;
    s.killableAfter = nullptr;
    s.bestCreatureOffered = nullptr;
    s.killableOffered = nullptr;
    s.pumpOffered = false;
    s.instantWinsOffered = {};
    s.unblockedIndex = 0;
    s.situations = 0;
    s.remindersDone = false;
    s.endMainDone = false;
    s.combatDamageExplained = false;
    s.blockBudgetTaken = false;
    s.prompt1112Seen = false;
    s.landAdvisedThisTurn = false;
    s.skippedCombatDone = false;
    s.fieldRecheck = false;
    g_ManaColoursToChoose = 0;
}

void ResetAdvisorGame()
{
    // Default-constructs the whole state, then the turn reset gives its fields their turn values,
    // such as lastActiveStep -1.
    s_State = OnlineAdvisorState();
    ResetAdvisorTurn();
}
