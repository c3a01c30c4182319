/*
 * Decides which creatures may attack and block, counts and finds creatures by their combat state,
 * and works out and deals combat damage. The queries read each card's tap state, stats and blocker
 * slots from GetCardActors, while AssignBlocker, RemoveBlockerAssignment and EndCombat change
 * those links. AssignCombatDamage must come before DealCombatDamage. The first only splits each
 * attacker's power into pending damage on blockers and the defender's m_DamageThisTurn, and keeps
 * that split in a file-wide list of records. The second applies both totals and clears them.
 * ApplyStaticAbilities and ResetCombatDamage rebuild the players' creature bonuses and each card's
 * power and toughness around these steps.
 */
#include "rules/CombatDamage.h"

#include "cards/CardActor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/Actor.h"
#include "engine/sound/Wave.h"
#include "cards/LifeToken.h"
#include "cards/TableScene.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/TableSelection.h"

#include <algorithm>

namespace {

// Volume passed to the hit effect played when the human's attack reaches the CPU.
constexpr int FULL_VOLUME = 255;
// One record per attacker that dealt or took damage in the last AssignCombatDamage, in the order
// each was first touched; cleared at the start of each assignment.
std::vector<CombatDamageRecord> s_Records;

bool IsCreature(const CardActor& card)
{
    return card.GetCardType() == CT_CREATURE;
}

// Judged by the card's black mana counter: any nonzero count makes the card black.
bool IsBlack(const CardActor& card)
{
    return card.GetManaCounters()->black != 0;
}

// Unlike GetCombatFlags, COMBAT_PLAIN is set for every creature and flyBlock counts, while flying
// until end of turn does not. A mask holding COMBAT_PLAIN therefore matches every creature.
// Example: a flyer with fear gives PLAIN|FLYING|FEAR.
int BlockerBits(const CardActor& card)
{
    const CreatureStats& s = card.GetStats();
    int bits = COMBAT_PLAIN;
    if (s.flying)
        bits |= COMBAT_FLYING;
    if (s.flyBlock)
        bits |= COMBAT_FLYBLOCK;
    if (s.hasFearAttack)
        bits |= COMBAT_FEAR;
    if (s.isUnblockable)
        bits |= COMBAT_UNBLOCKABLE;
    return bits;
}

// Counts every card actor the test accepts, whatever its owner or zone; each caller's test does
// its own filtering.
template <class Test>
int Count(Test test)
{
    int count = 0;
    for (const CardActor* const card : GetCardActors()) {
        if (test(*card))
            ++count;
    }
    return count;
}

// Finds the attacker's record or appends an empty one. The reference points into s_Records, so it
// holds only until the next append for another attacker.
CombatDamageRecord& RecordFor(CardActor* attacker)
{
    for (CombatDamageRecord& record : s_Records) {
        if (record.attacker == attacker)
            return record;
    }
    s_Records.push_back(CombatDamageRecord{attacker});
    return s_Records.back();
}

// Linear search of the record's entries; null when the blocker has none.
CombatDamageEntry* EntryFor(CombatDamageRecord& record, const CardActor* blocker)
{
    for (CombatDamageEntry& entry : record.entries) {
        if (entry.blocker == blocker)
            return &entry;
    }
    return nullptr;
}

// From the position on, the next card the test accepts; the position is left behind it.
template <class Test>
CardActor* FindFrom(int& position, Test test)
{
    // The list is fetched anew on each call, and the position indexes into it.
    const std::vector<CardActor*> cards = GetCardActors();
    while (position < static_cast<int>(cards.size())) {
        // The position moves past every card looked at, the found one included, so a repeated call
        // resumes after it. At the end the position equals the list size and the call returns
        // null.
        CardActor* const card = cards[static_cast<std::size_t>(position++)];
        if (test(*card))
            return card;
    }
    return nullptr;
}

} // namespace

// A creature already attacking passes although its attack tapped it, so the test stays true
// through combat; any other creature must be ready.
bool IsAbleToAttack(const CardActor* card)
{
    return card != nullptr && IsCreature(*card) && card->CanAct() && !card->GetStats().cannotAttack &&
           (card->GetTapState() == TAP_READY || card->IsAttacking());
}

// Only the tapped state excludes a creature; every other tap state passes.
bool IsAbleToBlock(const CardActor* card)
{
    return card != nullptr && IsCreature(*card) && card->CanAct() && card->GetTapState() != TAP_TAPPED &&
           !card->GetStats().hasCannotBlock;
}

// The evasion bits an attacker demands of its blockers, with COMBAT_PLAIN only when it has none.
// Flying granted until end of turn counts here, though not in BlockerBits. A null card gives
// COMBAT_PLAIN.
int GetCombatFlags(const CardActor* card)
{
    if (card == nullptr)
        return COMBAT_PLAIN;
    const CreatureStats& s = card->GetStats();
    int bits = 0;
    if (s.flying || card->IsFlyingUntilEndOfTurn())
        bits |= COMBAT_FLYING;
    if (s.hasFearAttack)
        bits |= COMBAT_FEAR;
    if (s.isUnblockable)
        bits |= COMBAT_UNBLOCKABLE;
    return bits != 0 ? bits : COMBAT_PLAIN;
}

// The union over the player's able attackers. Bits of different attackers mix: one flyer and one
// fear attacker give FLYING|FEAR, which CanBlockWith would read as a single attacker with both.
int GetPlayerCombatFlags(int player)
{
    int bits = 0;
    for (const CardActor* const card : GetCardActors()) {
        if (card->GetOwner() == player && IsAbleToAttack(card))
            bits |= GetCombatFlags(card);
    }
    return bits;
}

// bits is one attacker's GetCombatFlags value. Only the exact value COMBAT_UNBLOCKABLE is rejected
// outright. A PLAIN bit lets any able blocker through; otherwise flying and fear are checked each
// on its own, and a value with neither is refused.
bool CanBlockWith(const CardActor* blocker, int bits)
{
    if (!IsAbleToBlock(blocker) || bits == COMBAT_UNBLOCKABLE)
        return false;
    if ((bits & COMBAT_PLAIN) != 0)
        return true;
    const bool flying = (bits & COMBAT_FLYING) != 0;
    const bool fear = (bits & COMBAT_FEAR) != 0;
    if (!flying && !fear)
        return false;
    // Each evasion restricts on its own: a flyer with fear needs a blocker that meets both.
    if (flying && !blocker->GetStats().flying && !blocker->GetStats().flyBlock)
        return false;
    return !fear || CanBlockFearAttacker(blocker);
}

// Ignores tap state and whether the card can act, so callers add those checks. Black is read from
// the mana counters, and artifact creatures also qualify.
bool CanBlockFearAttacker(const CardActor* card)
{
    return card != nullptr && IsCreature(*card) && !card->GetStats().hasCannotBlock &&
           (IsBlack(*card) || card->GetSubType() == ARTIFACT_CREATURE);
}

bool CanPlayerBlockAny(int player)
{
    // Attacker by attacker: the evasions of two attackers together would ask one blocker to meet both.
    for (const CardActor* const attacker : GetCardActors()) {
        // The attackers are the opponent's: with players 0 and 1, 1 - player is the other side.
        if (attacker->GetOwner() != 1 - player || !IsAbleToAttack(attacker))
            continue;
        const int bits = GetCombatFlags(attacker);
        for (const CardActor* const card : GetCardActors()) {
            if (card->GetOwner() == player && CanBlockWith(card, bits))
                return true;
        }
    }
    return false;
}

bool CanPlayerBlockAttacker(int player, const CardActor* attacker)
{
    // The checks run from the narrowest evasion down: unblockable, then fear, then flying, then
    // both together. Only after them does any able blocker suffice.
    if (attacker == nullptr || attacker->GetStats().isUnblockable)
        return false;
    if (attacker->GetStats().hasFearAttack && CountFearBlockers(player) == 0)
        return false;
    // Any untapped creature with flying or flyBlock counts, walls included.
    if (attacker->GetStats().flying && CountCreaturesMatchingFlags(player, COMBAT_FLYING | COMBAT_FLYBLOCK, false) == 0)
        return false;
    // With both evasions the two counts above may come from different creatures, so a single
    // creature must meet both.
    if (attacker->GetStats().flying && attacker->GetStats().hasFearAttack) {
        const int bits = GetCombatFlags(attacker);
        return Count([player, bits](const CardActor& c) {
                   return c.GetOwner() == player && CanBlockWith(&c, bits);
               }) != 0;
    }
    return CountAbleBlockers(player) != 0;
}

// Unlike IsAbleToBlock this does not ask CanAct, but it drops held cards and cards leaving play.
int CountFearBlockers(int player)
{
    return Count([player](const CardActor& c) {
        return c.GetOwner() == player && c.GetTapState() != TAP_TAPPED && c.IsNotLeaving() && !c.IsHeld() &&
               CanBlockFearAttacker(&c);
    });
}

int CountAbleBlockers(int player)
{
    return Count([player](const CardActor& c) { return c.GetOwner() == player && IsAbleToBlock(&c); });
}

int CountAbleAttackers(int player)
{
    return Count([player](const CardActor& c) { return c.GetOwner() == player && IsAbleToAttack(&c); });
}

// card is both in and out. A non-null *card narrows the count to creatures with its id unless
// s_GameMode is 2. On return *card holds the last matching creature, and it is left untouched when
// none matches. Only ready creatures that are not yet attacking, must attack and are allowed to
// attack are counted.
int CountMustAttackCreatures(int player, CardActor** card)
{
    const int id = card != nullptr && *card != nullptr && s_GameMode != 2 ? (*card)->GetId() : 0;
    int count = 0;
    for (CardActor* const c : GetCardActors()) {
        if (c->GetOwner() != player || !IsCreature(*c) || !c->CanAct() || c->IsAttacking() ||
            c->GetTapState() != TAP_READY || !c->GetStats().mustAttack || c->GetStats().cannotAttack)
            continue;
        if (id != 0 && c->GetId() != id)
            continue;
        ++count;
        if (card != nullptr)
            *card = c;
    }
    return count;
}

// mask is tested against BlockerBits, so COMBAT_PLAIN in the mask counts every untapped creature;
// skipWalls drops walls from the count.
int CountCreaturesMatchingFlags(int player, int mask, bool skipWalls)
{
    return Count([=](const CardActor& c) {
        return c.GetOwner() == player && IsCreature(c) && c.IsNotLeaving() && !c.IsHeld() &&
               c.GetTapState() != TAP_TAPPED && !(skipWalls && c.GetStats().isWall) && (BlockerBits(c) & mask) != 0;
    });
}

// Same test as CountCreaturesMatchingFlags, but for tapped creatures.
int CountTappedCreaturesMatchingFlags(int player, int mask, bool skipWalls)
{
    return Count([=](const CardActor& c) {
        return c.GetOwner() == player && IsCreature(c) && c.IsNotLeaving() && !c.IsHeld() &&
               c.GetTapState() == TAP_TAPPED && !(skipWalls && c.GetStats().isWall) && (BlockerBits(c) & mask) != 0;
    });
}

// With both flags set, a creature must be attacking and blocking at once to count.
int CountCreaturesWithFlagsInCombat(int player, int mask, bool onlyAttacking, bool onlyBlocking)
{
    return Count([=](const CardActor& c) {
        return c.GetOwner() == player && IsCreature(c) && c.IsNotLeaving() && !c.IsHeld() &&
               (!onlyAttacking || c.IsAttacking()) && (!onlyBlocking || c.GetBlockedAttacker() != nullptr) &&
               (BlockerBits(c) & mask) != 0;
    });
}

int CountSickCreatures(int player)
{
    return Count([player](const CardActor& c) {
        return c.GetOwner() == player && IsCreature(c) && c.IsSummoningSick() && c.IsNotLeaving() && !c.IsHeld();
    });
}

// Start with position 0 and repeat until the call returns null to walk every sick creature of the
// human in actor order.
CardActor* FindNextSickHumanCreature(int& position)
{
    return FindFrom(position, [](const CardActor& c) {
        return c.GetOwner() == PLAYER_HUMAN && IsCreature(c) && c.IsSummoningSick() && c.IsNotLeaving() &&
               !c.IsHeld();
    });
}

// Returns the card itself when it is an acting attacker of the player that has a blocker or the
// blocked flag; otherwise null. Among acting attackers, FindUnblockedAttacker is its exact
// complement.
CardActor* FindBlockedAttacker(int player, CardActor* card)
{
    if (card == nullptr || card->GetOwner() != player || !IsCreature(*card) || !card->IsAttacking() || !card->CanAct())
        return nullptr;
    return card->CountBlockers() != 0 || card->IsBlocked() ? card : nullptr;
}

CardActor* FindUnblockedAttacker(int player, CardActor* card)
{
    if (card == nullptr || card->GetOwner() != player || !IsCreature(*card) || !card->IsAttacking() || !card->CanAct())
        return nullptr;
    return card->CountBlockers() == 0 && !card->IsBlocked() ? card : nullptr;
}

// A blocker is a creature whose blocked-attacker link is set; held or leaving cards drop out.
CardActor* FindBlockingCreature(int player, CardActor* card)
{
    if (card == nullptr || card->GetOwner() != player || !IsCreature(*card) || card->GetBlockedAttacker() == nullptr ||
        card->IsHeldOrLeaving())
        return nullptr;
    return card;
}

// Pending damage counts too, so attackers are found right after AssignCombatDamage, before
// DealCombatDamage applies it.
CardActor* FindAttackerWithDamage(int player, int& position)
{
    return FindFrom(position, [player](CardActor& c) {
        return FindBlockedAttacker(player, &c) != nullptr && (c.GetDamage() != 0 || c.GetPendingDamage() != 0);
    });
}

CardActor* FindBlockerWithDamage(int player, int& position)
{
    return FindFrom(position, [player](CardActor& c) {
        return FindBlockingCreature(player, &c) != nullptr && (c.GetDamage() != 0 || c.GetPendingDamage() != 0);
    });
}

// Sums each blocker's power from its stats as they stand, whether or not the blocker can act.
int SumBlockerPower(const CardActor* attacker)
{
    if (attacker == nullptr)
        return 0;
    int sum = 0;
    for (int slot = 0; slot < CARD_SLOT_COUNT; ++slot) {
        if (const CardActor* const blocker = attacker->GetBlocker(slot))
            sum += blocker->GetStats().power;
    }
    return sum;
}

int SumAttackingPower(int player)
{
    int sum = 0;
    for (const CardActor* const card : GetCardActors()) {
        if (card->GetOwner() == player && IsCreature(*card) && card->IsAttacking() && card->CanAct())
            sum += card->GetStats().power;
    }
    return sum;
}

// A creature counts whether it is attacking or blocking, on either side. This shows whether any
// card would deal damage in the first-strike step.
bool AnyFirstStrikeInCombat()
{
    for (const CardActor* const card : GetCardActors()) {
        if (card->CanAct() && (card->IsAttacking() || card->GetBlockedAttacker() != nullptr) &&
            card->GetStats().firstStrike)
            return true;
    }
    return false;
}

CardActor* GetSelectedAttackCandidate()
{
    // Works only on a frame with a left click. The selected card must be the human's ready
    // creature that is not sick, not held and still on the table.
    if (MouseState.leftClicked == 0)
        return nullptr;
    CardActor* const card = GetTableSelection().selectedCard;
    if (card == nullptr || card->GetOwner() != PLAYER_HUMAN || !IsCreature(*card) || card->IsHeld() || card->IsSummoningSick() ||
        card->GetTapState() != TAP_READY || !card->IsNotLeaving())
        return nullptr;
    return card;
}

// Sorts the non-null entries in place by falling toughness, flyers first on ties, and leaves null
// slots where they were. Example: [A t2, null, B t4 flying, C t4] becomes [B, null, C, A]. The
// stable sort keeps other ties in their order.
void SortByToughness(CardActor** cards, int count)
{
    if (cards == nullptr || count <= 0)
        return;
    std::vector<int> filled;
    std::vector<CardActor*> values;
    for (int i = 0; i < count; ++i) {
        if (cards[i] != nullptr) {
            filled.push_back(i);
            values.push_back(cards[i]);
        }
    }
    std::stable_sort(values.begin(), values.end(), [](const CardActor* a, const CardActor* b) {
        if (a->GetStats().toughness != b->GetStats().toughness)
            return a->GetStats().toughness > b->GetStats().toughness;
        return a->GetStats().flying && !b->GetStats().flying;
    });
    for (std::size_t i = 0; i < filled.size(); ++i)
        cards[filled[i]] = values[i];
}

// Links the blocker into the attacker's slots and marks the attacker blocked; in an online lesson
// the block link is mirrored too.
void AssignBlocker(CardActor* attacker, CardActor* blocker)
{
    if (attacker == nullptr || blocker == nullptr)
        return;
    attacker->AddBlocker(blocker);
    attacker->SetBlocked(true);
    PlayStream(u"data\\sfx\\cs00025.wav");
    if (IsOnlineLesson())
        AddBlockLink(blocker);
}

// Returns false when the card blocks nothing. The attacker stays blocked only while another
// blocker remains.
bool RemoveBlockerAssignment(CardActor* blocker)
{
    if (blocker == nullptr || blocker->GetBlockedAttacker() == nullptr)
        return false;
    CardActor* const attacker = blocker->GetBlockedAttacker();
    attacker->RemoveBlocker(blocker);
    blocker->SetBlockedAttacker(nullptr);
    attacker->SetBlocked(attacker->CountBlockers() != 0);
    if (IsOnlineLesson())
        RemoveBlockLink(blocker);
    return true;
}

// Ends the attack of the player's acting creatures and readies them, so IsAbleToAttack treats them
// as ready rather than attacking.
void ReturnAttackersToReady(int player)
{
    for (CardActor* const card : GetCardActors()) {
        if (card->GetOwner() == player && card->CanAct() && card->IsAttacking()) {
            card->SetAttacking(false);
            card->SetTapState(TAP_READY);
        }
    }
}

// p is the attacking player. Fills pending damage on creatures and the defender's m_DamageThisTurn
// for one damage step without dealing any. With firstStrikeStep true only first strikers deal
// damage; with it false only the others do. Returns whether anything was assigned or recorded.
bool AssignCombatDamage(int p, bool firstStrikeStep)
{
    PlayerState& defender = *GetPlayerState(1 - p);
    // Both players' totals and all records restart each step, so a first-strike step's figures do
    // not carry into the regular step.
    GetPlayerState(0)->m_DamageThisTurn = 0;
    GetPlayerState(1)->m_DamageThisTurn = 0;
    ClearCombatDamageRecords();
    bool assigned = false;
    for (CardActor* const attacker : GetCardActors()) {
        if (!IsCreature(*attacker) || !attacker->IsAttacking() || attacker->GetOwner() != p || !attacker->CanAct())
            continue;
        attacker->UpdatePowerToughness(false);
        const int power = attacker->GetStats().power;
        const bool matches = attacker->GetStats().firstStrike == firstStrikeStep;
        // An attacker out of step still takes blocker damage below, but it deals none, because
        // left starts at 0.
        int left = matches ? power : 0;
        if (!attacker->IsBlocked()) {
            if (!matches)
                continue;
            RecordFor(attacker).damageToPlayer = power;
            defender.m_DamageThisTurn += power;
            assigned = true;
            continue;
        }
        int total = 0;
        const bool several = attacker->CountBlockers() > 1;
        attacker->SortBlockers(true, false);
        // Several blockers are dealt damage lethal-first, by either side.
        int mark = -1;
        // mark is the first slot whose acting blocker the whole power can kill; when there is
        // none, it is the last occupied slot. Example: power 3 over slot 0 with toughness 5 and
        // slot 1 with toughness 2 gives mark 1.
        if (several) {
            int last = -1;
            for (int i = 0; i < CARD_SLOT_COUNT; ++i) {
                const CardActor* const b = attacker->GetBlocker(i);
                if (b == nullptr)
                    continue;
                last = i;
                if (mark < 0 && b->CanAct() && b->GetRemainingToughness(false, false) <= left)
                    mark = i;
            }
            if (mark < 0)
                mark = std::max(last, 0);
        }
        for (int i = 0; i < CARD_SLOT_COUNT; ++i) {
            CardActor* const b = attacker->GetBlocker(i);
            if (b == nullptr)
                continue;
            const bool blockerMatches = b->GetStats().firstStrike == firstStrikeStep;
            CombatDamageEntry* entry = nullptr;
            CombatDamageRecord* record = nullptr;
            // An entry is made when either side deals damage in this step, even for a blocker that
            // cannot act.
            if (matches || blockerMatches) {
                record = &RecordFor(attacker);
                record->blocked = true;
                record->several = several;
                record->entries.push_back(CombatDamageEntry{b});
                entry = &record->entries.back();
                assigned = true;
            }
            if (!b->CanAct())
                continue;
            b->UpdatePowerToughness(false);
            const int bt = b->GetRemainingToughness(false, false);
            // total sums the remaining toughness of the acting blockers, which is the bar trample
            // damage must clear.
            total += bt;
            if (entry == nullptr)
                continue;
            // A blocker in step adds its power to the attacker's pending damage, summed over all
            // such blockers.
            if (blockerMatches) {
                const int blockerPower = b->GetStats().power;
                attacker->SetPendingDamage(attacker->GetPendingDamage() + blockerPower);
                entry->dealtToAttacker += blockerPower;
                record->damageTaken += blockerPower;
            }
            if (!matches)
                continue;
            // A lone blocker takes the whole power, and only the excess over its toughness stays
            // in left for trample. Example: power 5 against toughness 3 leaves 2.
            if (!several) {
                b->SetPendingDamage(power);
                left = std::max(0, power - bt);
                entry->assigned = b->GetPendingDamage();
            } else if (left >= 1 && i >= mark) {
                if (left < bt && mark != 0)
                    continue;
                const int amount = std::min(bt, left);
                b->SetPendingDamage(amount);
                entry->assigned = amount;
                left -= amount;
            }
        }
        // Any leftover goes whole to the nearest acting blocker before mark, counting back. In the
        // example, slot 0 takes the last 1 and left becomes 0.
        if (several && left >= 1) {
            for (int i = mark - 1; i >= 0; --i) {
                CardActor* const b = attacker->GetBlocker(i);
                if (b == nullptr || !b->CanAct())
                    continue;
                b->SetPendingDamage(b->GetPendingDamage() + left);
                if (CombatDamageEntry* const entry = EntryFor(RecordFor(attacker), b))
                    entry->assigned = left;
                left = 0;
                assigned = true;
                break;
            }
        }
        // Trample damage reaches the player only when power beats the summed toughness and
        // something is still left. It replaces any earlier damageToPlayer in the record.
        if (attacker->GetStats().trample && left >= 1 && power > total) {
            defender.m_DamageThisTurn += left;
            RecordFor(attacker).damageToPlayer = left;
            assigned = true;
        }
    }
    return assigned;
}

// Applies what AssignCombatDamage left: the defender of attacker p takes the summed damage, then
// every acting creature turns its pending damage into marked damage and resolves it. A second call
// adds nothing, because both totals are cleared.
void DealCombatDamage(int p)
{
    const int d = 1 - p;
    PlayerState& defender = *GetPlayerState(d);
    if (defender.m_DamageThisTurn != 0) {
        const int previous = defender.GetLife();
        // dealt is TakeDamage's result; when the CPU attacks, the feedback plays only if it is
        // above 0.
        const int dealt = defender.TakeDamage(defender.m_DamageThisTurn, true);
        defender.m_DamageThisTurn = 0;
        if (p == PLAYER_HUMAN) {
            // A human attack plays one of four effects, chosen at random.
            PlayEffect(59 + (plat::Rand() & 3), FULL_VOLUME, 0, 0, 0, nullptr);
        } else if (dealt > 0) {
            if (IsOnlineLesson())
                PlayStream(u"data\\sfx\\combatd.wav");
            else
                ShowHumanLifeChange(0, previous);
        }
    }
    for (CardActor* const card : GetCardActors()) {
        if (card->CanAct() && IsCreature(*card) && card->GetPendingDamage() != 0) {
            card->AddDamage(card->GetPendingDamage());
            card->SetPendingDamage(0);
            card->ResolveDamage();
        }
    }
}

// Blockers are removed from the highest slot down. Then every card, whatever its owner, loses its
// attack, block and blocked state.
void EndCombat()
{
    for (CardActor* const card : GetCardActors()) {
        for (int slot = CARD_SLOT_COUNT - 1; slot >= 0; --slot) {
            if (CardActor* const blocker = card->GetBlocker(slot)) {
                card->RemoveBlocker(blocker);
            }
        }
        card->SetBlocked(false);
        card->SetAttacking(false);
        card->SetBlockedAttacker(nullptr);
    }
    if (IsOnlineLesson())
        ClearBlockLinkMap();
}

// Clears prevention and this turn's damage totals for both players. recompute is passed to each
// card's UpdatePowerToughness, and cards with id 0 are skipped.
void ResetCombatDamage(bool recompute)
{
    for (int player = 0; player < 2; ++player) {
        GetPlayerState(player)->m_PreventDamage = 0;
        GetPlayerState(player)->m_DamageThisTurn = 0;
    }
    for (CardActor* const card : GetCardActors()) {
        if (card->GetId() != 0)
            card->UpdatePowerToughness(recompute);
    }
    if (IsOnlineLesson())
        PutLeavingCardsIntoGraveyard();
}

// Rebuilds both players' creature bonuses from acting cards with a static group ability aimed at
// creatures, then recomputes every card with a nonzero id.
void ApplyStaticAbilities()
{
    UpdateHumanAvailableMana();
    UpdateCpuAvailableMana();
    // Both bonuses are cleared before either is built: the human's enchantments also reach the CPU's creatures.
    GetPlayerState(0)->m_CreatureBonus = CreatureStats();
    GetPlayerState(1)->m_CreatureBonus = CreatureStats();
    for (int p = 0; p < 2; ++p) {
        for (const CardActor* const card : GetCardActors()) {
            if (card->GetOwner() != p || card->GetId() == 0 || !card->CanAct() ||
                !card->HasStaticAbility())
                continue;
            const CardAbility& ability = *card->GetAbility();
            if (!ability.effect.targetIsGroup || (ability.target.type & TT_CREATURE) == 0)
                continue;
            // owner is relative to the card's controller p: self or either reaches p, and opponent
            // or either reaches 1 - p. Example: a human card's +1/+1 aimed at either side adds 1/1
            // to both bonuses.
            const int owner = ability.target.owner;
            for (const int side : {p, 1 - p}) {
                const bool applies = side == p ? (owner == OWNER_SELF || owner == OWNER_EITHER)
                                               : (owner == OWNER_OPPONENT || owner == OWNER_EITHER);
                if (!applies)
                    continue;
                CreatureStats& bonus = GetPlayerState(side)->m_CreatureBonus;
                if (ability.effect.effectType == EFFECT_PTMOD_STATIC) {
                    bonus.power += ability.effect.powerModAmt;
                    bonus.toughness += ability.effect.toughModAmt;
                } else if (ability.effect.effectType == EFFECT_MODCREATURE) {
                    const CreatureStats& own = *card->GetCreatureStats();
                    bonus.hasCannotBlock |= own.hasCannotBlock;
                    bonus.hasFearAttack |= own.hasFearAttack;
                    bonus.mustAttack |= own.mustAttack;
                    bonus.isUnblockable |= own.isUnblockable;
                    bonus.flying |= own.flying;
                    bonus.flyBlock |= own.flyBlock;
                    bonus.trample |= own.trample;
                    bonus.firstStrike |= own.firstStrike;
                    bonus.cannotAttack |= own.cannotAttack;
                    bonus.noTapAttack |= own.noTapAttack;
                    bonus.haste |= own.haste;
                    bonus.isWall |= own.isWall;
                }
            }
        }
    }
    // The player words wait for the hand-over: prevention cast this turn must survive the stack emptying.
    for (CardActor* const card : GetCardActors()) {
        if (card->GetId() != 0)
            card->UpdatePowerToughness(false);
    }
    if (IsOnlineLesson())
        PutLeavingCardsIntoGraveyard();
}

// References from GetCombatDamageRecords see an empty list after this.
void ClearCombatDamageRecords()
{
    s_Records.clear();
}

int GetCombatDamageRecordCount()
{
    return static_cast<int>(s_Records.size());
}

// The reference stays valid, but its contents change at the next AssignCombatDamage or clear.
const std::vector<CombatDamageRecord>& GetCombatDamageRecords()
{
    return s_Records;
}
