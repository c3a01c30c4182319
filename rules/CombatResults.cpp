/*
 * Turns the combat-damage records into a first-in, first-out queue of results, one per blocked
 * attacker with a line per blocker, and keeps per player a duplicate-free list of creatures that
 * took damage. QueueCombatResults appends to both without clearing them. Callers take results off
 * through GetCombatResultQueue. ForgetCombatResultCard drops a removed card from every result and
 * list, or empties everything when given null.
 */
#include "rules/CombatResults.h"

#include "cards/CardActor.h"
#include "rules/CombatDamage.h"

#include <algorithm>
#include <array>

namespace {

std::deque<CombatResult> s_Queue;
std::array<std::vector<CardActor*>, 2> s_Hit;

// Adds the card to its owner's hit list at most once. Null cards, zero or negative damage and
// owners other than 0 and 1 are ignored, so a creature hit in two fights is listed once.
void NoteHit(CardActor* card, int damage)
{
    if (card == nullptr || damage <= 0)
        return;
    const int owner = card->GetOwner();
    if (owner != 0 && owner != 1)
        return;
    std::vector<CardActor*>& list = s_Hit[static_cast<std::size_t>(owner)];
    if (std::find(list.begin(), list.end(), card) == list.end())
        list.push_back(card);
}

} // namespace

void QueueCombatResults()
{
    for (const CombatDamageRecord& record : GetCombatDamageRecords()) {
        if (!record.blocked || record.attacker == nullptr || record.entries.empty())
            continue;
        // The attacker's own damage goes in the result. Each blocker line takes the damage
        // assigned to that blocker and what it dealt back.
        CombatResult result{record.attacker, record.damageTaken, {}};
        NoteHit(record.attacker, record.damageTaken);
        for (const CombatDamageEntry& entry : record.entries) {
            if (entry.blocker == nullptr)
                continue;
            result.blockers.push_back(CombatResultBlocker{entry.blocker, entry.assigned, entry.dealtToAttacker});
            NoteHit(entry.blocker, entry.assigned);
        }
        s_Queue.push_back(std::move(result));
    }
}

std::deque<CombatResult>& GetCombatResultQueue()
{
    return s_Queue;
}

bool IsFighterOfQueuedResult(const CardActor* card)
{
    if (card == nullptr)
        return false;
    return std::any_of(s_Queue.begin(), s_Queue.end(), [card](const CombatResult& result) {
        return result.attacker == card ||
               std::any_of(result.blockers.begin(), result.blockers.end(),
                           [card](const CombatResultBlocker& entry) { return entry.blocker == card; });
    });
}

std::vector<CardActor*>& GetCreaturesHitInCombat(int player)
{
    // Any player value other than 1 reads list 0.
    return s_Hit[player == 1 ? 1 : 0];
}

void ForgetCombatResultCard(const CardActor* card)
{
    if (card == nullptr) {
        s_Queue.clear();
        for (std::vector<CardActor*>& list : s_Hit)
            list.clear();
        return;
    }
    // A result whose attacker is gone has nothing left to show; a gone blocker only leaves its line.
    std::erase_if(s_Queue, [card](const CombatResult& result) { return result.attacker == card; });
    for (CombatResult& result : s_Queue)
        std::erase_if(result.blockers, [card](const CombatResultBlocker& b) { return b.blocker == card; });
    // Also drops any result left with no blocker lines, including one queued when every entry had
    // a null blocker.
    std::erase_if(s_Queue, [](const CombatResult& result) { return result.blockers.empty(); });
    for (std::vector<CardActor*>& list : s_Hit)
        std::erase(list, card);
}
