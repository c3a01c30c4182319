/*
 * Decides which CPU creatures attack and supplies the fight tests used for that choice. Each test
 * reads both creatures' power and remaining toughness through Measure, and treats first strike as
 * decisive only when one side has it alone. ShouldAttack weighs one attacker against every human
 * creature able to block it, and ChooseAttackers runs it over all CPU creatures. PlanCpuAttack
 * stores the chosen attackers' serials in the CPU PlayerState, so that CpuDeclareAttackers can
 * later declare exactly those still able. The plan stays until ForgetCpuAttackPlan, which
 * CpuDeclareAttackers also calls once it has declared.
 */
#include "rules/CpuAttack.h"

#include "cards/CardActor.h"
#include "engine/scene/FrameState.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/CpuPayment.h"
#include "rules/GameQueries.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// Power (p) and remaining toughness (r) of creatures a and b. aloneA means a has first strike and
// b does not, so a's damage lands before b can strike back; aloneB is the reverse.
struct Fighters {
    int pA, pB, rA, rB;
    bool aloneA, aloneB;
};

Fighters Measure(const CardActor* a, const CardActor* b)
{
    const bool strikeA = a->GetStats().firstStrike;
    const bool strikeB = b->GetStats().firstStrike;
    return {a->GetStats().power,
            b->GetStats().power,
            a->GetRemainingToughness(false, true),
            b->GetRemainingToughness(false, true),
            strikeA && !strikeB,
            strikeB && !strikeA};
}

// The tuple is compared left to right: toughness first, then total mana cost, flying, id, tap
// state and serial. A larger tuple is the higher rank in FindKillableCreature.
auto RankKey(const CardActor* card)
{
    return std::make_tuple(card->GetStats().toughness, card->GetManaCounters()->Total(), card->GetStats().flying,
                           card->GetId(), card->GetTapState(), card->GetSerial());
}

// True when the attacker has a non-empty walk cost and KeepCoveredColours, given the human's land
// colours and that cost, leaves a colour.
bool HumanCoversWalk(const CardActor* attacker)
{
    const ManaCost& walk = attacker->GetStats().walk;
    return walk.Total() != 0 && KeepCoveredColours(GetPlayerState(PLAYER_HUMAN)->m_LandColours, walk).HasColour();
}

// The evasions that make a losing fight worth attacking into anyway.
bool AttacksDespiteLosing(const CardActor* attacker)
{
    const CreatureStats& stats = attacker->GetStats();
    return stats.mustAttack || stats.isUnblockable || HumanCoversWalk(attacker) ||
           (stats.hasFearAttack && CountFearBlockers(PLAYER_HUMAN) == 0);
}

// Tapping goes through TapManaSource unless the creature attacks without tapping, and it happens
// before the creature is marked attacking.
void DeclareAttacker(CardActor* attacker)
{
    attacker->RemoveBlocker(nullptr);
    if (!attacker->GetStats().noTapAttack)
        TapManaSource(attacker, false);
    attacker->SetAttacking(true);
}

// Weighs the attacker against every creature that could block it.
bool ShouldAttack(CardActor* attacker, int ableAttackers)
{
    // Game modes 1 and 3 attack with every creature that may attack, with no weighing.
    if (s_GameMode == 1 || s_GameMode == 3)
        return true;
    const int bits = GetCombatFlags(attacker);
    std::vector<CardActor*> blockers;
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && CanBlockWith(card, bits))
            blockers.push_back(card);
    // No human creature can block this attacker, so it attacks.
    if (blockers.empty())
        return true;
    SortByToughness(blockers.data(), static_cast<int>(blockers.size()));
    const int power = attacker->GetStats().power;
    bool verdict = true;
    for (const CardActor* const blocker : blockers) {
        // A blocker that the attacker neither kills and survives, survives, nor trades with turns
        // the verdict against attacking. This only happens when the CPU has no more able attackers
        // than there are blockers, and only when Rand() % 3 is not 0. Once false, the verdict
        // stays false for later blockers unless an evasion or a pump below restores it.
        if (!FirstKillsSecondAndSurvives(attacker, blocker) && !FirstSurvivesSecond(attacker, blocker) &&
            !FirstTradesWithSecond(attacker, blocker) && ableAttackers <= static_cast<int>(blockers.size()) &&
            plat::Rand() % 3 != 0)
            verdict = false;
        if (verdict)
            continue;
        if (AttacksDespiteLosing(attacker)) {
            verdict = true;
            break;
        }
        // A power pump rescues the attack when enough activations to reach the blocker's remaining
        // toughness are affordable.
        CardActor* const pump = attacker->CanActivate(nullptr, EFFECT_PTMOD_MANAPUMP);
        if (pump == nullptr || pump->GetAbility()->effect.powerModAmt <= 0)
            continue;
        verdict = true;
        const int toughness = blocker->GetRemainingToughness(false, true);
        if (toughness <= power)
            continue;
        // Example: power 2, blocker remaining toughness 5 and a pump of +1 give 3 activations,
        // whose costs are summed. An unaffordable sum ends the weighing with false.
        const int pumps = DivideRoundUp(toughness - power, pump->GetAbility()->effect.powerModAmt);
        ManaCost cost;
        for (int i = 0; i < pumps; ++i)
            cost.Add(pump->GetAbility()->cost);
        if (pumps > 0 && !CanPay(PLAYER_CPU, cost, true)) {
            verdict = false;
            break;
        }
    }
    // A weak tapper is worth more at home while the human can block it.
    if (verdict && attacker->GetAbility()->costType == COSTTYPE_TAP && power <= 1 &&
        CountAbleBlockers(PLAYER_HUMAN) >= 1)
        return false;
    return verdict;
}

bool MayAttack(const CardActor* card)
{
    return card->GetOwner() == PLAYER_CPU && card->GetStats().power > 0 && IsAbleToAttack(card);
}

// The attackers the CPU weighs worth it; with declare each is declared at once, so that its tap counts for those
// weighed after it.
std::vector<CardActor*> ChooseAttackers(bool declare)
{
    std::vector<CardActor*> chosen;
    const int ableAttackers = CountAbleAttackers(PLAYER_CPU);
    if (ableAttackers < 1)
        return chosen;
    for (CardActor* const attacker : GetCardActors()) {
        if (!MayAttack(attacker) || !ShouldAttack(attacker, ableAttackers))
            continue;
        if (declare)
            DeclareAttacker(attacker);
        chosen.push_back(attacker);
    }
    return chosen;
}

bool IsPlanned(const PlayerState& cpu, const CardActor* card)
{
    return std::find(cpu.m_PlannedAttackers.begin(), cpu.m_PlannedAttackers.end(), card->GetSerial()) !=
           cpu.m_PlannedAttackers.end();
}

} // namespace

bool FirstKillsSecondAndSurvives(const CardActor* a, const CardActor* b)
{
    const Fighters f = Measure(a, b);
    // Example: a has power 3 and first strike, b has remaining toughness 2 and no first strike.
    // aloneA holds and 3 >= 2, so true. Without first strike, a would also need remaining
    // toughness above b's power.
    return f.aloneA ? f.pA >= f.rB : f.pA >= f.rB && f.rA > f.pB;
}

bool FirstSurvivesSecond(const CardActor* a, const CardActor* b)
{
    const Fighters f = Measure(a, b);
    // A lone first striker survives when it kills b first or when b's power is below its remaining
    // toughness; otherwise only the toughness test counts.
    return f.aloneA ? f.pA >= f.rB || f.rA > f.pB : f.rA > f.pB;
}

bool FirstTradesWithSecond(const CardActor* a, const CardActor* b)
{
    const Fighters f = Measure(a, b);
    // A trade needs a to kill b and die to b in the same exchange, so it never counts when a
    // strikes first alone.
    return !f.aloneA && f.pA >= f.rB && f.rA <= f.pB;
}

bool SecondKillsFirstAndSurvives(const CardActor* a, const CardActor* b)
{
    const Fighters f = Measure(a, b);
    // Mirror of FirstKillsSecondAndSurvives with the roles of a and b swapped.
    return f.aloneB ? f.pB >= f.rA : f.pB >= f.rA && f.rB > f.pA;
}

bool CreaturesTrade(const CardActor* a, const CardActor* b)
{
    const Fighters f = Measure(a, b);
    return !f.aloneB && f.pB >= f.rA && f.rB <= f.pA;
}

bool SecondSurvivesFirst(const CardActor* a, const CardActor* b)
{
    const Fighters f = Measure(a, b);
    // Ignores first strike and compares only b's remaining toughness against a's power.
    return f.rB > f.pA;
}

bool FirstKillsSecond(const CardActor* a, const CardActor* b)
{
    const Fighters f = Measure(a, b);
    // When b strikes first alone, a only gets to kill b if it also survives b's earlier damage.
    return f.aloneB ? f.rB <= f.pA && f.pB < f.rA : f.rB <= f.pA;
}

CardActor* FindKillableCreature(bool ignoreShields, int amount, int owner, const CardActor* previous,
                                bool requirePositive)
{
    CardActor* best = nullptr;
    const SpellStack& stack = GetSpellStack();
    for (CardActor* const card : GetCardActors()) {
        // Skips previous itself, and any card of the owner that is not a creature, is held, is on
        // the stack or is leaving.
        if (card == previous || card->GetOwner() != owner || card->GetCardType() != CT_CREATURE || card->IsHeld() ||
            card->IsOnStack() || !card->IsNotLeaving())
            continue;
        const int margin = card->GetRemainingToughness(ignoreShields, false) - stack.GetPendingDamage(card, false);
        // margin is the damage still needed after what the stack already aims at the card.
        // Example: amount 3, remaining toughness 4 and 2 pending gives margin 2, a candidate. With
        // requirePositive, a margin of 0 or less (already lethal) is skipped.
        if ((requirePositive && margin <= 0) || margin > amount)
            continue;
        // Only ranks not above previous pass. Calling with null gives the highest, and passing
        // each result back walks down the ranking one creature per call.
        if (previous != nullptr && RankKey(card) > RankKey(previous))
            continue;
        if (best == nullptr || RankKey(card) > RankKey(best))
            best = card;
    }
    return best;
}

bool PlanCpuAttack()
{
    PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
    // The choice is made once per plan, weighed without tapping. Later calls reuse the stored
    // serials until ForgetCpuAttackPlan clears the flag.
    if (!cpu.m_AttackPlanned) {
        cpu.m_PlannedAttackers.clear();
        for (const CardActor* const attacker : ChooseAttackers(false))
            cpu.m_PlannedAttackers.push_back(attacker->GetSerial());
        cpu.m_AttackPlanned = true;
    }
    // A planned creature that can no longer attack does not count.
    for (const CardActor* const card : GetCardActors())
        if (MayAttack(card) && IsPlanned(cpu, card))
            return true;
    return false;
}

void ForgetCpuAttackPlan()
{
    PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
    cpu.m_PlannedAttackers.clear();
    cpu.m_AttackPlanned = false;
}

bool CpuDeclareAttackers()
{
    PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
    // Without a plan, attackers are weighed and declared in one pass.
    if (!cpu.m_AttackPlanned)
        return !ChooseAttackers(true).empty();
    bool declared = false;
    for (CardActor* const attacker : GetCardActors()) {
        if (!MayAttack(attacker) || !IsPlanned(cpu, attacker))
            continue;
        DeclareAttacker(attacker);
        declared = true;
    }
    // Spends the plan, so the next plan weighs afresh.
    ForgetCpuAttackPlan();
    return declared;
}
