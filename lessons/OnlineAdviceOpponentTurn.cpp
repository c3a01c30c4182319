// The advice of the opponent's turn: instants at its end step, its attack (the learner's blocks, instants that
// save the learner, a pump for a blocker) and the damage dealt to the learner's blockers.
#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "engine/core/TextHelpers.h"
#include "lessons/OnlineAdviceFamilies.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/CpuAttack.h"
#include "rules/GameQueries.h"
#include "rules/PlayerState.h"

#include <algorithm>
#include <array>

namespace {

// Life counted for a CD_WENORTH heal. CD_NESURGAST is counted as this much per attacking opponent
// creature.
constexpr int HEAL_AMOUNT = 3;

// Bare advice with number, key and box height; callers set OK, width, arrow and voice as each case
// needs.
Advice Make(int number, std::u16string_view key, int height)
{
    Advice a;
    a.number = number;
    a.key = key;
    a.height = height;
    return a;
}

// An attacking opponent creature, still in play, with no blockers assigned and not marked blocked:
// its damage goes to the learner.
bool IsUnblockedOpponentAttacker(const CardActor& c)
{
    return c.GetOwner() == PLAYER_CPU && c.GetCardType() == CT_CREATURE && c.IsAttacking() && c.IsNotLeaving() &&
           c.CountBlockers() == 0 && !c.IsBlocked();
}

// Gathered in GetCardActors order.
std::vector<CardActor*> UnblockedOpponentAttackers()
{
    std::vector<CardActor*> list;
    for (CardActor* c : GetCardActors())
        if (IsUnblockedOpponentAttacker(*c))
            list.push_back(c);
    return list;
}

// True when any listed card is affordable; an empty list gives false.
bool AnyAffordable(std::initializer_list<int> ids)
{
    for (const int id : ids)
        if (AffordableLearnerCard(id) != nullptr)
            return true;
    return false;
}

// The learner's life plus damage prevention, which the unblocked power must reach for the attack
// to count as lethal.
int LearnerLifeAndShield()
{
    const PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    return human.GetLife() + human.m_PreventDamage;
}

AdviceChoice EndStepInstants(const AdviceSituation& s, OnlineAdvisorState& m)
{
    // Both words send the learner to the field's OK, which ends the turn: they wait for the opponent's prompt.
    // With a spell on the stack that OK resolves the spell instead.
    if (!s.Stop(1, STOP_END_OF_TURN) || s.advisedCard != nullptr || s.promptCode != 0 || !s.fieldOk ||
        s.stackCount != 0)
        return std::nullopt;
    // Casting counts as useful in two cases. The first is a castable instant held together with an
    // affordable damage card. The second is any of the other four cards being affordable and
    // judged useful now.
    bool useful = HoldsCastableInstant() && AnyAffordable({CD_SAVOTNEL, CD_VORENTON});
    for (const int id : {CD_FALARSAR, CD_ESKARMAR, CD_WENORTH, CD_PRAUNRIK})
        if (const CardActor* const card = AffordableLearnerCard(id); card != nullptr && IsInstantUsefulNow(card, false, false))
            useful = true;
    if (useful) {
        // The field's OK ends the turn: the box has none of its own.
        Advice a = Make(78, s.turnNumber <= 2 ? u"ONL_EOTInstants1" : u"ONL_Generic_PlayInstants", 200);
        a.width = 340;
        a.ok = false;
        a.needsFieldOk = true;
        if (s.turnNumber > 2)
            a.args = {KeyString(u"ONL_MOVEALONG_SUFX")};
        else if (IsNewAdvice(m, 78))
            a.voice.push_back(OnlineClip(u"b240"));
        return a;
    }
    // When nothing is worth casting, a smaller box points with an arrow to the field's OK. Turn 1
    // and earlier get their own text.
    Advice a = Make(78, s.turnNumber <= 1 ? u"ONL_EOTInstants2_first" : u"ONL_EOTInstants2", 180);
    a.ok = false;
    a.needsFieldOk = true;
    a.arrow = true;
    return a;
}

// 62: nothing of the learner can block; the attack goes through unblocked. The words that send the learner to the
// field's OK come only with that OK: the block step passes on its press, not on the advice.
AdviceChoice Defenceless(const AdviceSituation& s, bool noFly)
{
    // Picks between the two sets of texts: whether any of these four cards can be afforded.
    const bool instant = AnyAffordable({CD_SAVOTNEL, CD_ESKARMAR, CD_FALARSAR, CD_VORENTON});
    const bool noDudes = CountReadyCreatures(PLAYER_HUMAN) == 0;
    Advice a;
    if (!instant) {
        // The box without instants relies on the field's OK, so it waits until the field offers
        // one.
        if (!s.fieldOk)
            return std::nullopt;
        // noFly takes precedence, then having no ready creatures, then the plain text. The box
        // heights differ per text.
        a = noFly ? Make(62, u"ONL_DefenselessPlayer1_nofly", 260)
                  : (noDudes ? Make(62, u"ONL_DefenselessPlayer1_nodudes", 240) : Make(62, u"ONL_DefenselessPlayer1", 240));
        a.arrow = true;
        a.ok = false;
        a.needsFieldOk = true;
        a.besideField = true;
    } else {
        a = noFly ? Make(62, u"ONL_DefenselessPlayer2_nofly", 280)
                  : (noDudes ? Make(62, u"ONL_DefenselessPlayer2_nodudes", 260) : Make(62, u"ONL_DefenselessPlayer2", 260));
    }
    a.busy = true;
    return a;
}

// Whether a creature of the learner could block the attacker and live through the fight.
bool LearnerHasSurvivingBlocker(const CardActor* attacker)
{
    // The attacker's combat flags limit which creatures may block it.
    const int bits = GetCombatFlags(attacker);
    for (const CardActor* c : GetCardActors())
        if (c->GetOwner() == PLAYER_HUMAN && IsAbleToBlock(c) && CanBlockWith(c, bits) &&
            SecondSurvivesFirst(attacker, c))
            return true;
    return false;
}

AdviceChoice HowToBlock(OnlineAdvisorState& m, const std::vector<CardActor*>& unblocked, bool canBlockAny)
{
    const int attackers = CountAttackingCreatures(PLAYER_CPU);
    const int fliers = CountCreaturesWithFlagsInCombat(PLAYER_CPU, COMBAT_FLYING, true, false);
    const int power = SumAttackingPower(PLAYER_CPU);
    Advice a;
    // A lone attacker is named along with the total attacking power. No advice comes if the
    // learner can block nothing or the attacker is already blocked.
    if (attackers == 1) {
        if (!canBlockAny || unblocked.empty())
            return std::nullopt;
        const bool survivor = LearnerHasSurvivingBlocker(unblocked.front());
        a = fliers != 0 ? Make(59, u"ONL_BlockLoneFlyingAttacker", 280)
            : survivor  ? Make(58, u"ONL_BlockLoneAttacker", 280)
                        : Make(58, u"ONL_BlockLoneAttacker_NoSurvivor", 280);
        a.args = {ActorName(unblocked.front()), IntToWString(power)};
    } else {
        a = fliers == 0 ? Make(60, u"ONL_BlockAttackers", 260) : Make(61, u"ONL_BlockAttackers_Flying", 300);
    }
    // Advice 58 to 61 each have a budget slot at number minus 58, so 61 uses slot 3. An exhausted
    // budget suppresses that advice.
    if (m.blockBudgets[static_cast<std::size_t>(a.number - 58)] == 0)
        return std::nullopt;
    a.width = 380;
    a.ok = false;
    return a;
}

// 64 or 28: the unblocked attack would kill the learner; an instant against one attacker, or a heal, saves it.
AdviceChoice SavingInstant(OnlineAdvisorState& m, std::vector<CardActor*> unblocked)
{
    int total = 0;
    for (const CardActor* c : unblocked)
        total += c->GetStats().power;
    const int life = LearnerLifeAndShield();
    // Only a lethal attack continues. For example, unblocked power 5 against life 4 and prevention
    // 1 gives 5 >= 5, so it goes on; power 4 would stop here.
    if (total < life || !HoldsCastableInstant())
        return std::nullopt;
    // The shared list holds at most UNBLOCKED_LIST_SIZE attackers. Extra ones are dropped before
    // sorting by power.
    std::array<CardActor*, UNBLOCKED_LIST_SIZE>& list = GetUnblockedAttackers();
    list.fill(nullptr);
    const int count = static_cast<int>(std::min<std::size_t>(unblocked.size(), list.size()));
    std::copy_n(unblocked.begin(), count, list.begin());
    SortUnblockedByPower(count);
    // m.unblockedIndex lives in the advisor state. A later call resumes at the attacker last
    // stopped at, not the strongest. Attackers passed over stay skipped until ResetAdvisorTurn
    // sets it to 0.
    for (; m.unblockedIndex < count; ++m.unblockedIndex) {
        const CardActor* const a = list[static_cast<std::size_t>(m.unblockedIndex)];
        if (a == nullptr)
            continue;
        // A damage card kills when its damage reaches this. For example, toughness 3 with 1 damage
        // marked gives 2, so a 2-damage card counts.
        const int toughness = a->GetStats().toughness + a->GetShields() - a->GetDamage();
        bool kill = false;
        for (const int id : {CD_SAVOTNEL, CD_VORENTON})
            if (const CardActor* d = AffordableLearnerCard(id); d != nullptr && d->GetSpellEffect()->damageAmt >= toughness)
                kill = true;
        if (const CardActor* f = AffordableLearnerCard(CD_FALARSAR); f != nullptr && CanSpellTarget(a, f))
            kill = true;
        // True when removing this attacker alone drops the rest below lethal. For example, life 4,
        // total 6 and this attacker's power 3 give 4 + 3 - 6 = 1 > 0.
        const bool saves = life + a->GetStats().power - total > 0;
        // Without a kill, a heal is tried: CD_WENORTH's fixed amount first, then CD_NESURGAST's
        // amount, e.g. 6 against two attackers. If neither heal covers the total, an affordable
        // CD_ESKARMAR still counts as handling the attacker.
        if (!kill) {
            const CardActor* const wenorth = AffordableLearnerCard(CD_WENORTH);
            const CardActor* const nesurgast = AffordableLearnerCard(CD_NESURGAST);
            const int nesurgastAmount = HEAL_AMOUNT * CountAttackingCreatures(PLAYER_CPU);
            const CardActor* heal = nullptr;
            int amount = 0;
            if (wenorth != nullptr && life + HEAL_AMOUNT - total > 0) {
                heal = wenorth;
                amount = HEAL_AMOUNT;
            } else if (nesurgast != nullptr && life + nesurgastAmount - total > 0) {
                heal = nesurgast;
                amount = nesurgastAmount;
            }
            if (heal != nullptr) {
                Advice h = Make(28, u"ONL_HealingSpellSavesPlayer", 180);
                h.args = {ActorName(heal), IntToWString(amount)};
                h.ok = false;
                return h;
            }
            kill = AffordableLearnerCard(CD_ESKARMAR) != nullptr;
        }
        if (kill && saves) {
            Advice k = Make(64, u"ONL_BlockInstantSavesPlayer", 200);
            k.args = {ActorName(a)};
            k.ok = false;
            // The card clip and voice come only the first time advice 64 is new.
            if (IsNewAdvice(m, 64)) {
                AddCardClip(k, a->GetId(), u"a");
                k.voice.push_back(OnlineClip(u"b210"));
            }
            return k;
        }
    }
    return std::nullopt;
}

// 65: a pump would let the learner's blocker survive a blocked attacker of the opponent's.
AdviceChoice PumpBlocker(OnlineAdvisorState& m)
{
    if (AffordableLearnerCard(CD_PRAUNRIK) == nullptr)
        return std::nullopt;
    const std::vector<CardActor*> cards = GetCardActors();
    // The search resumes where PumpSearchStart puts it. When nothing fits, the cursor is set past
    // the last card, which SetPosition records as the end.
    int position = PumpSearchStart(m);
    for (; position < static_cast<int>(cards.size()); ++position) {
        const CardActor* const c = cards[static_cast<std::size_t>(position)];
        if (c->GetOwner() != PLAYER_CPU || !c->IsAttacking() || c->GetBlocker(0) == nullptr)
            continue;
        // How far the attacker's toughness and shields exceed its marked damage plus the blockers'
        // power. Advice comes only for a margin of 1 to 3; for example, toughness 4 against
        // blockers of power 2 gives 2.
        const int margin = c->GetStats().toughness + c->GetShields() - (c->GetDamage() + SumBlockerPower(c));
        if (margin < 1 || margin > 3)
            continue;
        // Keeps the advised attacker's position for the next search and records that the pump was
        // offered.
        m.pumpCursor.SetPosition(position);
        m.pumpOffered = true;
        Advice a = Make(65, u"ONL_PraunrikReminder", 200);
        a.args = {ActorName(c->GetBlocker(0))};
        return a;
    }
    m.pumpCursor.SetPosition(position);
    return std::nullopt;
}

AdviceChoice OpponentAttack(const AdviceSituation& s, OnlineAdvisorState& m)
{
    // The sickness cursor restarts on every look at the opponent's attack.
    m.sicknessCursor.ToStart();
    if (CountAttackingCreatures(PLAYER_CPU) == 0)
        return std::nullopt;
    const std::vector<CardActor*> unblocked = UnblockedOpponentAttackers();
    bool canBlockAny = false;
    // With no unblocked attackers allFly starts false, so noFly needs at least one flier.
    bool allFly = !unblocked.empty();
    for (const CardActor* c : unblocked) {
        canBlockAny = canBlockAny || CanPlayerBlockAttacker(PLAYER_HUMAN, c);
        allFly = allFly && c->GetStats().flying;
    }
    // The learner has able blockers, but every unblocked attacker flies and none of them can be
    // blocked.
    const bool noFly = CountAbleBlockers(PLAYER_HUMAN) > 0 && !canBlockAny && allFly;
    if (s.learnerBlocking == 0) {
        // Before blocks, advice waits for the stop at declare attackers in the opponent's turn.
        if (!s.Stop(1, STOP_DECLARE_ATTACKERS))
            return std::nullopt;
        if (!canBlockAny)
            return Defenceless(s, noFly);
        // The field's window for instants before blocks.
        if (!s.fieldOk)
            return std::nullopt;
        const bool instant = HoldsCastableInstant();
        Advice a = Make(63, instant ? u"ONL_OpponentAttackInstants" : u"ONL_WaitingForInstants2", 200);
        a.ok = false;
        a.needsFieldOk = true;
        a.arrow = !instant;
        if (instant && IsNewAdvice(m, 63))
            a.voice.push_back(OnlineClip(u"b490"));
        return a;
    }
    if (s.learnerBlocking == 1) {
        // While blockers are being chosen, the defenceless advice comes only when that stop is
        // off.
        if (!s.Stop(1, STOP_DECLARE_ATTACKERS) && !canBlockAny)
            return Defenceless(s, noFly);
        return HowToBlock(m, unblocked, canBlockAny);
    }
    // After blocks: first a saving instant, then a pump for a blocker, then the other attack
    // instants.
    if (!s.Stop(1, STOP_DECLARE_BLOCKERS))
        return std::nullopt;
    if (AdviceChoice save = SavingInstant(m, unblocked))
        return save;
    if (AdviceChoice pump = PumpBlocker(m))
        return pump;
    return AdviseOpponentAttackInstants(s, m);
}

} // namespace

AdviceChoice AdviseOpponentTurn(const AdviceSituation& s, OnlineAdvisorState& m)
{
    // Only in the CPU's turn. untapSummary is refreshed on each call before the step is
    // dispatched.
    if (s.humanTurn || !s.cpuTurn)
        return std::nullopt;
    m.untapSummary = GetTappedPermanentKinds(PLAYER_HUMAN);
    switch (s.activeStep) {
    case STEP_END:
        return EndStepInstants(s, m);
    case STEP_MAIN:
        return AdviseKillableCreature(m, PLAYER_CPU, true);
    case STEP_COMBAT:
        return OpponentAttack(s, m);
    case STEP_DAMAGE:
    case STEP_FIRST_STRIKE_DAMAGE:
        return AdviseCombatDamage(s, m);
    default:
        return std::nullopt;
    }
}
