/*
 * Removes every stored pointer to an actor that leaves the game, and resets the shared table and
 * rules state between games. OnCardActorRemoved is the entry point for a removal: it first clears
 * references that any actor may hold, which includes lesson slots, advice and flow state, the
 * stack's player links and other cards' links. Only then, if the actor is a card, does it clear
 * the card-only holders. ResetGameState clears the transient table, dialog and window state.
 * ResetRulesState runs ResetGameState and then restores life totals, mana, CPU, stack, deck,
 * target and turn flags for a fresh game.
 */
#include "rules/GameGlobals.h"

#include "cards/CardActor.h"
#include "cards/CardWindows.h"
#include "cards/GameLog.h"
#include "cards/MessagePrompts.h"
#include "cards/TableInput.h"
#include "gamestate/AdviceState.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/HandAnimationLists.h"
#include "gamestate/LessonState.h"
#include "gamestate/OnlineResponseState.h"
#include "gamestate/PhysicalAdviceState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/RulesLessonCalls.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnAdviceState.h"
#include "gamestate/TurnFlags.h"
#include "gui/DialogManager.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/CpuPayment.h"
#include "rules/CpuPlayChoice.h"
#include "rules/CpuResponse.h"
#include "rules/Decks.h"
#include "rules/ManaPool.h"
#include "rules/PendingCards.h"
#include "rules/PendingObjects.h"
#include "rules/PlayerState.h"
#include "rules/ResolutionPrompts.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"
#include "rules/Targets.h"

#include <algorithm>

namespace {

// A removed actor leaves every lesson slot and set, the player slots included.
void ForgetLessonWords(const Actor* actor)
{
    // A null actor matches nothing, so the whole purge is skipped.
    if (actor == nullptr)
        return;
    ForgetPlayerActor(actor);
    // Each stored CardActor pointer is converted to Actor before the compare, so the removed actor
    // is found whether it is a card or a plain player actor.
    if (static_cast<const Actor*>(g_CounteredCard) == actor)
        g_CounteredCard = nullptr;
    // Pairs a getter with its setter so the four card slots kept behind accessors can be checked
    // and cleared in one loop.
    struct PendingWord {
        CardActor* (*get)();
        void (*set)(CardActor*);
    };
    for (const PendingWord word : {PendingWord{GetCardBeingPaid, SetCardBeingPaid},
                                   PendingWord{GetUnaffordableCard, SetUnaffordableCard},
                                   PendingWord{GetMistimedCard, SetMistimedCard},
                                   PendingWord{GetRefusedAttacker, SetRefusedAttacker}})
        if (static_cast<const Actor*>(word.get()) == actor)
            word.set(nullptr);
    PhysicalBlockWords& blocks = GetPhysicalBlockWords();
    // If either the error card or the bad block target is the removed actor, the whole block error
    // is dropped together, so no error card, target or offset is left behind.
    if (static_cast<const Actor*>(GetBlockErrorCard()) == actor ||
        static_cast<const Actor*>(blocks.badBlockTarget) == actor) {
        blocks.badBlockTarget = nullptr;
        blocks.offsetX = 0.0f;
        blocks.offsetY = 0.0f;
        SetBlockErrorCard(nullptr);
    }
    if (static_cast<const Actor*>(blocks.blockerInHand) == actor)
        blocks.blockerInHand = nullptr;
    PhysicalAdviceState& advice = GetPhysicalAdviceState();
    // Each saved pending list loses only the matching entries; the order of the other cards is
    // kept.
    for (std::vector<CardActor*>& saved : advice.savedPending)
        std::erase_if(saved, [actor](const CardActor* c) { return static_cast<const Actor*>(c) == actor; });
    std::erase_if(advice.combatMap, [actor](const auto& entry) { return static_cast<const Actor*>(entry.first) == actor; });
    std::erase_if(advice.combatSet, [actor](const CardActor* c) { return static_cast<const Actor*>(c) == actor; });
    if (static_cast<const Actor*>(advice.lastAdvisedOpponentSpell) == actor)
        advice.lastAdvisedOpponentSpell = nullptr;
    if (static_cast<const Actor*>(advice.lastSpokenOpponentCard) == actor)
        advice.lastSpokenOpponentCard = nullptr;
    const auto same = [actor](const CardActor* entry) { return static_cast<const Actor*>(entry) == actor; };
    BuryHandWords& bury = GetBuryHandWords();
    // Work lists get a null in the removed card's place rather than an erase, so the other entries
    // keep their positions, while flight and arrival records are erased outright.
    std::replace_if(bury.work.begin(), bury.work.end(), same, nullptr);
    std::erase_if(bury.inFlight, [&same](const BuryHandFlight& flight) { return same(flight.card); });
    ActingHandWords& acting = GetActingHandWords();
    std::replace_if(acting.work.begin(), acting.work.end(), same, nullptr);
    std::erase_if(acting.arrivals, [&same](const ActingHandArrival& arrival) { return same(arrival.card); });
    std::erase_if(GetCpuPlayedCards(), same);
    std::erase_if(GetBuriedCards(), same);
    // The carry is put back to its default value instead of just nulling the card, so none of its
    // other fields outlive the card.
    if (same(GetDemoCarry().card))
        GetDemoCarry() = DemoCarry();
    TurnAdviceState& turnAdvice = GetTurnAdviceState();
    // Loops over the addresses of the two suggestion fields so both are cleared in place.
    for (const CardActor** const word :
         {&turnAdvice.lastSuggestedCreature, &turnAdvice.suggestedCreature})
        if (static_cast<const Actor*>(*word) == actor)
            *word = nullptr;
    CpuPhysicalTurnWords& cpu = GetCpuPhysicalTurnWords();
    if (static_cast<const Actor*>(cpu.chosenCard) == actor)
        cpu.chosenCard = nullptr;
    TableFlowState& flow = GetTableFlow();
    // Takes the slot by reference so the null is written into the flow state itself.
    auto clear = [actor](CardActor*& slot) {
        if (slot != nullptr && static_cast<const Actor*>(slot) == actor)
            slot = nullptr;
    };
    for (CardActor*& slot : flow.pendingSlots)
        clear(slot);
    for (CardActor*& slot : flow.followSlots)
        clear(slot);
    for (CardActor** slot : {&flow.cardDrawnByHand, &flow.onlineChosenCard, &flow.awaitingPayment, &flow.focusCard,
                             &flow.markedCard, &flow.currentCard, &flow.pendingDrawCard, &flow.demoHand,
                             &flow.castingCard})
        clear(*slot);
    CardMoveState& moves = GetCardMoveState();
    // The damage amount is zeroed along with the creature, so the box keeps no number for a
    // creature that is gone.
    if (static_cast<const Actor*>(moves.damageBoxCreature) == actor) {
        moves.damageBoxCreature = nullptr;
        moves.damageBoxAmount = 0;
    }
    clear(moves.survivingCreature);
    clear(moves.wrongGraveyardCard);
    // These containers hold Actor pointers, so they are matched directly with no cast.
    std::erase(flow.pendingRemovals, actor);
    // The set is keyed by non-const pointers, so const is cast away only for the lookup; nothing
    // is written through the pointer.
    flow.markedActors.erase(const_cast<Actor*>(actor));
    // A link is dropped when the removed actor is at either end of it.
    std::erase_if(flow.actorLinks, [actor](const ActorLink& link) { return link.from == actor || link.to == actor; });
    std::erase_if(flow.stepCards,
                  [actor](const CardActor* card) { return static_cast<const Actor*>(card) == actor; });
}

// Every other card lets go of links to the removed one, so none reads it after the purge.
void ForgetLinksTo(const Actor* removed)
{
    // Array entries are set to null rather than erased, so attachment and blocker slots on the
    // other cards keep their positions.
    for (CardActor* const other : GetCardActors()) {
        if (other == removed)
            continue;
        const auto isRemoved = [removed](const CardActor* linked) { return linked == removed; };
        std::replace_if(other->m_Attachments.begin(), other->m_Attachments.end(), isRemoved, nullptr);
        std::replace_if(other->m_Blockers.begin(), other->m_Blockers.end(), isRemoved, nullptr);
        if (other->GetHost() == removed)
            other->SetHost(nullptr);
        if (other->GetBlockedAttacker() == removed)
            other->SetBlockedAttacker(nullptr);
        if (other->GetChosenTarget() == removed)
            other->SetChosenTarget(nullptr);
    }
}

} // namespace

// The actor-level purge runs first because it applies to player actors too. The card-only holders
// are cleared only after AsCardActor confirms a card, and a non-card stops there.
void OnCardActorRemoved(Actor* actor)
{
    if (actor == nullptr)
        return;
    // Player actors are plain actors, yet the lessons and the stack keep pointers to them too.
    ForgetLessonWords(actor);
    GetSpellStack().ForgetPlayerActor(actor);
    ForgetLinksTo(actor);
    CardActor* const card = AsCardActor(actor);
    if (card == nullptr)
        return;
    ForgetTableCard(card);
    ForgetSpentSorcery(card);
    if (GetDraggedCard() == card)
        SetDraggedCard(nullptr);
    ForgetSelectedCard(card);
    if (GetLessonPendingCard() == card)
        SetLessonPendingCard(nullptr);
    if (GetLessonSecondCard() == card)
        SetLessonSecondCard(nullptr);
    RemovePendingCard(card);
    ForgetLibraryActor(card);
    RemoveBlockLink(card);
    ForgetCpuTappedSource(card);
    OnCpuChoiceCardRemoved(card);
    ForgetCpuResponseActor(card);
    OnlineResponseState& response = GetOnlineResponseState();
    response.usedKeys.erase(card);
    if (response.actingCard == card)
        response.actingCard = nullptr;
    std::erase(response.actionable, card);
    // Only the first m_GraveyardCount entries of each of the two graveyards are live, so the
    // search stops there before asking for the removal.
    for (int player = 0; player < 2; ++player) {
        PlayerState& record = *GetPlayerState(player);
        if (std::find(record.m_Graveyard.begin(), record.m_Graveyard.begin() + record.m_GraveyardCount, card) !=
            record.m_Graveyard.begin() + record.m_GraveyardCount)
            RemoveFromGraveyard(card);
    }
    GetSpellStack().ForgetCard(card);
    PaymentState& payment = GetPaymentState();
    // Tapped-land slots are nulled in place, so the other entries keep their positions.
    std::replace(std::begin(payment.tappedLands), std::end(payment.tappedLands), card, static_cast<CardActor*>(nullptr));
}

// Clears table, selection, pending, window and dialog state without touching life totals or the
// rules state.
void ResetGameState()
{
    SetDraggedCard(nullptr);
    ClearTableSelection();
    SetLessonPendingCard(nullptr);
    SetLessonSecondCard(nullptr);
    ClearPendingCards();
    DeletePendingObjects();
    // The lesson callbacks may be unset, so each one is called only when present.
    if (g_RulesLessonCalls.ClearHandAnimationLists != nullptr)
        g_RulesLessonCalls.ClearHandAnimationLists();
    if (g_RulesLessonCalls.ResetPendingObjects != nullptr)
        g_RulesLessonCalls.ResetPendingObjects();
    DestroyAllCardWindows();
    DestroyAllDialogs();
    // Runs after DestroyAllDialogs and still closes, for each of the two players, a graveyard
    // dialog that reports itself open.
    for (int player = 0; player < 2; ++player) {
        if (IsGraveyardDialogOpen(player))
            CloseGraveyardDialog(player);
    }
    ClearLibraryActors();
    ClearBlockLinkMap();
    ClearCombatDamageRecords();
}

// Calls ResetGameState first, then restores each player's counters and life and clears mana, CPU,
// stack, deck, target and flag state.
void ResetRulesState()
{
    ResetGameState();
    for (int player = 0; player < 2; ++player) {
        PlayerState& record = *GetPlayerState(player);
        record.ResetCounters();
        // Both the life and the displayed life are set to STARTING_LIFE, so the two agree when the
        // game starts.
        record.SetLife(STARTING_LIFE, true);
        record.SetDisplayedLife(STARTING_LIFE);
    }
    ResetManaPoolState();
    ResetCpuPaymentState();
    ClearCpuChoiceTable();
    ResetCpuResponseState();
    ResetOnlineResponseState();
    SpellStack& stack = GetSpellStack();
    stack.ForgetCard(nullptr);
    stack.Reset(stack.m_Physical);
    ClearFirstAppearanceTips();
    ResetDeckState();
    ClearTargetChoiceState();
    // A prompt of the last game left holding the message field would keep the new game's prompts out.
    OnlinePromptOwner().clear();
    SetFreePlayFlag(0);
    SetCanPlayNowFlag(0);
    SetCombatFlag(false);
    // Each of the two players' end flags is cleared separately.
    SetEndFlag(0, false);
    SetEndFlag(1, false);
    GameLog::Clear();
}
