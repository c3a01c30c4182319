/*
 * Reads the drivers' globals, the stack, the table selection and the phase stops into an
 * AdviceSituation snapshot. It also keeps a signature of the situation in the advisor state to
 * tell when anything has changed. DetectSituationChange builds a fresh signature, compares it with
 * the stored one, marks shown busy advice dirty on some changes, and then stores it. When the
 * learner's step moves on, it also cancels the payment of a card that was being advised.
 * TakeAdviceSituation copies the stored field reading, but only when the last change check did not
 * mark it stale. Player actors are looked up by name when the stored one is gone or flagged for
 * removal.
 */
#include "lessons/OnlineAdviceSituation.h"

#include "cards/CardActor.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/OnlineAdviceWords.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhaseStops.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "lessons/HumanOnlineTurn.h"
#include "lessons/OnlineAdviceState.h"
#include "lessons/OnlineAdvisor.h"
#include "lessons/OnlineRefusals.h"
#include "lessons/CpuOnlineTurn.h"
#include "rules/BoardQueries.h"
#include "rules/CpuPlayChoice.h"
#include "rules/GameQueries.h"
#include "rules/ManaPool.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"

namespace {

// Blocks against the learner's attack: the CPU's block step 2 (blocks made, instants may follow) and 3 (final).
int BlocksAgainstLearner()
{
    // CPU block step 2 gives 1 and step 3 gives 2; anything below 2 gives 0.
    return s_CpuBlockStep >= 2 ? s_CpuBlockStep - 1 : 0;
}

int LearnerBlocking()
{
    // Clamped, so any step past 2 reads as declared.
    return s_HumanBlockStep > 2 ? 2 : s_HumanBlockStep;
}

CardActor* FirstLearnerAttacker()
{
    // Side 0 is the learner; the first match in GetCardActors order wins.
    for (CardActor* c : GetCardActors())
        if (c->GetOwner() == 0 && c->IsAttacking() && c->IsNotLeaving())
            return c;
    return nullptr;
}

} // namespace

CardActor* GetAdvisedCard()
{
    // A pending spell of the selection wins over the card the learner's driver is casting.
    const TableSelection& selection = GetTableSelection();
    if (selection.pendingSpell != nullptr)
        return selection.pendingSpell;
    return GetHumanCastingCard();
}

AdviceSituation TakeAdviceSituation()
{
    AdviceSituation s;
    const OnlineAdvisorState& m = GetOnlineAdvisorState();
    const Actor* const human = FindPlayerActor(0);
    const Actor* const cpu = FindPlayerActor(1);
    s.mode = s_GameMode;
    s.humanTurn = s_HumanTurn;
    s.cpuTurn = s_CpuTurn;
    const Actor* const active = s.humanTurn ? human : cpu;
    // Falls back to 0 when the active side's actor cannot be found.
    s.activeStep = active != nullptr ? active->GetState() : 0;
    s.turnNumber = s_TurnNumber;
    s.postCombat = s_PastCombat;
    // Compares the learner's lands now with the count stored at the start of the turn.
    s.landPlayed = CountLandsInPlay(0) > m.landsAtTurnStart;
    s.attackStep = s_AttackStep;
    s.blocksAgainstLearner = BlocksAgainstLearner();
    s.learnerBlocking = LearnerBlocking();
    s.cpuCombatStep = GetCpuCombatStep();
    s.advisedCard = GetAdvisedCard();
    s.paying = GetPaymentState().paying;
    SpellStack& stack = GetSpellStack();
    s.stackCount = stack.GetCount();
    s.promptCode = stack.m_PromptCode;
    s.topController = stack.GetTopController();
    // The top entry is read only when the stack is not empty; otherwise the top fields stay null.
    if (const StackEntry* const top = stack.GetCount() > 0 ? stack.GetTopEntry() : nullptr) {
        s.topCard = top->card;
        s.topTargetCard = top->targetCard;
        s.topTargetPlayer = top->targetPlayer;
    }
    s.resolvingCard = stack.GetResolvingCard();
    s.resolvingAbility = stack.IsResolvingAbility();
    s.watchedCard = m.watchedCard;
    s.singledOutAttacker = FirstLearnerAttacker();
    s.attackExplained = s_bAttackExplained;
    s.untapSummary = m.untapSummary;
    // The last frame's OK counts only when this same situation was already seen in that frame.
    s.fieldOk = m.signature.fieldOk && !m.fieldReadingStale;
    // Copies every phase stop; side 0 is the learner's turn.
    for (int side = 0; side < 2; ++side)
        for (int step = 0; step < PHASE_STOP_COUNT; ++step)
            s.stops[static_cast<std::size_t>(side)][static_cast<std::size_t>(step)] = PhaseStop::Get(side, step);
    return s;
}

bool FieldOfferedOk()
{
    const GameDisplay* const display = GetGameDisplay();
    if (display == nullptr)
        return false;
    for (const GameDisplay::DrawnFieldPrompt& prompt : display->GetFieldPromptsDrawn())
        if ((prompt.buttons & GameDisplay::FIELD_BUTTON_OK) != 0)
            return true;
    return false;
}

const Actor* FindPlayerActor(int side)
{
    const Actor* actor = side == 0 ? GetHumanPlayerActor() : GetCpuPlayerActor();
    // Falls back to a lookup by name when the stored actor is missing or flagged for removal; the
    // result is null if that fails too.
    if (actor == nullptr || (actor->m_Flags & ACTOR_FLAG_REMOVE) != 0)
        actor = FindActorByName(side == 0 ? u"player" : u"cpuplayer");
    return actor;
}

bool DetectSituationChange(bool force)
{
    const Actor* const human = FindPlayerActor(0);
    const Actor* const cpu = FindPlayerActor(1);
    OnlineAdvisorState& m = GetOnlineAdvisorState();
    // Without both player actors nothing is compared or stored, and only force decides the result.
    if (human == nullptr || cpu == nullptr)
        return force;
    SituationSignature now;
    now.valid = true;
    // Each word combines the side's actor state with combat steps weighted by 16, 32 and 64. Here
    // they are only compared for change.
    now.learnerWord = human->GetState() + 16 * s_PastCombat + 32 * s_AttackStep + 64 * LearnerBlocking();
    now.opponentWord = cpu->GetState() + 16 * s_PastCombat + 32 * GetCpuCombatStep() + 64 * BlocksAgainstLearner();
    now.turnSide = s_CpuTurn;
    SpellStack& stack = GetSpellStack();
    now.stackState = stack.m_ResolutionPaused ? 1 : 0;
    now.stackCount = stack.GetCount();
    now.advisedCard = GetAdvisedCard();
    if (now.advisedCard != nullptr) {
        now.advisedTarget = now.advisedCard->GetChosenTarget();
        now.advisedState = now.advisedCard->GetState();
    }
    // What the CPU would cast is part of the signature, so a change in that choice counts as a
    // change.
    now.opponentChoice = CpuChooseCreatureToCast();
    CountTappedReadyCards(&now.humanTapped, &now.cpuTapped);
    now.lands = CountLandsInPlay(0);
    now.watchedState = m.watchedCard != nullptr ? m.watchedCard->GetState() : 0;
    now.fieldOk = IsOnlineLesson() && FieldOfferedOk();

    const SituationSignature& was = m.signature;
    // The first call, with no valid signature yet, always reports a change.
    bool changed = !was.valid;
    if (was.valid) {
        if (now.learnerWord != was.learnerWord) {
            changed = true;
            // The step moved on under a spell the learner was preparing online: its payment is undone, and the
            // field says so.
            if (was.advisedCard != nullptr && IsOnlineLesson()) {
                const CardActor* const spell = GetAdvisedCard();
                CancelAdvisedPayment();
                if (spell != nullptr && spell->IsHeld())
                    ExplainGivenUpSpell(*spell);
            }
        }
        if (now.turnSide != was.turnSide) {
            changed = true;
            // A new turn side clears busy and dirty so the new turn's advice starts afresh.
            m.busy = false;
            m.dirty = false;
        }
        const bool landRise = now.lands > was.lands;
        if (now.stackCount != was.stackCount || now.advisedCard != was.advisedCard || landRise) {
            // These changes also mark shown busy advice dirty; the ones checked below only report
            // a change.
            changed = true;
            if (m.busy)
                m.dirty = true;
        }
        // The attack explanation's last page has no button and waits for the attack: once it is declared, or the
        // learner leaves the step without attacking, the advice of what follows (the combat's instants and damage,
        // the skipped combat) may come.
        if (now.learnerWord != was.learnerWord && (m.advice == 43 || m.advice == 44) && m.page <= 1 && m.busy)
            m.dirty = true;
        if (landRise && s_PastCombat) {
            // A land played after combat forgets the best creature noted and offered.
            m.bestCreatureAfter = nullptr;
            m.bestCreatureOffered = nullptr;
        }
        if (now.opponentWord != was.opponentWord || now.stackState != was.stackState ||
            now.opponentChoice != was.opponentChoice || now.humanTapped != was.humanTapped ||
            now.cpuTapped != was.cpuTapped || now.lands != was.lands || now.advisedTarget != was.advisedTarget ||
            now.advisedState != was.advisedState)
            changed = true;
        if (now.stackState == was.stackState && m.watchedCard != nullptr) {
            // The watched card's state counts only when it is positive and the stack's pause state
            // has not changed.
            if (now.watchedState > 0 && now.watchedState != was.watchedState)
                changed = true;
        }
    }
    if (stack.m_PromptCode == STACK_PROMPT_OTHER && !m.prompt1112Seen) {
        // The first STACK_PROMPT_OTHER prompt counts once as a change, until ResetAdvisorTurn
        // clears the flag.
        m.prompt1112Seen = true;
        changed = true;
    }
    // The field's prompt of the last frame was drawn before the drivers saw this change.
    m.fieldReadingStale = changed;
    // This is checked after the staleness is set, so a change only in the field's OK does not make
    // the reading stale.
    if (was.valid && now.fieldOk != was.fieldOk)
        changed = true;
    m.signature = now;
    if (force && m.busy)
        m.dirty = true;
    return changed || force;
}
