/*
 * Turns the human's click on a selected mana source into a tap or an untap, and decides whether
 * paying or tapping is allowed in the current lesson and turn. HandleManaClick is the entry point:
 * it passes the table-wide gate IsHumanManaClickAllowed, then the per-card gate IsClickableSource,
 * then taps through TapReadySource or gives mana back through UntapSource or UntapXSource. Tapped
 * mana goes into the human's pool, or, while an X cost is being collected, into the caller's out
 * value and the table selection's list of X sources. The cancel functions reset the card and the
 * shared payment slots held by the table selection, the lesson and the payment state, and online
 * they return what was paid so far to the pool.
 */
#include "rules/HumanPayment.h"

#include "cards/CardActor.h"
#include "cards/GraveyardLists.h"
#include "cards/MessagePrompts.h"
#include "engine/scene/FrameState.h"
#include "engine/sound/Wave.h"
#include "gamestate/AdviceState.h"
#include "gamestate/LessonState.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/RulesLessonCalls.h"
#include "gamestate/TurnFlags.h"
#include "gui/DialogManager.h"
#include "rules/BoardQueries.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"
#include "rules/Targets.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

constexpr int SOUND_MANA_TAP = 27;
constexpr int STATE_FREE_PLAY = 5;
constexpr int STATE_COMBAT = 7;

// PLAYER_HUMAN selects the human's actor; any other value selects the CPU's.
const Actor* PlayerActor(int player)
{
    return player == PLAYER_HUMAN ? GetHumanPlayerActor() : GetCpuPlayerActor();
}

// Gives -1 when the actor is missing, and none of the states tested in this file is -1.
int PlayerActorState(int player)
{
    const Actor* const actor = PlayerActor(player);
    return actor != nullptr ? actor->GetState() : -1;
}

bool IsClickPending()
{
    return MouseState.leftClicked != 0;
}

// The click is handled once: any later IsClickPending check sees it gone.
void ConsumeClick()
{
    MouseState.leftClicked = 0;
    MouseState.clickConsumed = 1;
}

// The online learner pays for the spell being paid as if free play held.
bool IsFreePlay()
{
    return GetFreePlayFlag() != 0 || (IsOnlineLesson() && GetPaymentState().paying);
}

// Apart from the listed prompts, a card waiting to be cast or activated shuts out mana clicks. The
// exception is while its payment is running or an X cost is being collected.
bool IsHumanManaClickAllowed()
{
    const TableSelection& selection = GetTableSelection();
    if (GetHumanPlayerActor() == nullptr || GetCpuPlayerActor() == nullptr)
        return false;
    const RulesLessonCalls& lesson = g_RulesLessonCalls;
    if (selection.blocking || selection.abilityStep == ABILITY_CHOOSE_TARGET ||
        (lesson.IsBlockPromptUp != nullptr && lesson.IsBlockPromptUp()) || IsPriorityDialogShown() ||
        IsAdviceBlocked())
        return false;
    const bool pending = GetLessonPendingCard() != nullptr || selection.pendingSpell != nullptr;
    return !pending || GetPaymentState().paying || selection.xCostCollecting;
}

// The physical lesson's payment box asks for lands: a click on one pays, whatever the play-now flag says.
bool IsPhysicalPaymentUnderWay()
{
    return !IsOnlineLesson() && (GetPaymentState().paying || GetTableSelection().abilityStep == ABILITY_PAY);
}

// The source must be the human's, able to act and a mana source. The human actor must not be in
// state 1 or 22, a click must be pending, and one of the listed payment situations must hold. A
// creature source is refused while combat is being declared.
bool IsClickableSource(const CardActor* card)
{
    const TableSelection& selection = GetTableSelection();
    if (card == nullptr || card->GetOwner() != PLAYER_HUMAN || !card->CanAct() || !IsManaSource(*card, false))
        return false;
    const int humanState = PlayerActorState(PLAYER_HUMAN);
    if (humanState == 1 || humanState == 22 || !IsClickPending())
        return false;
    const bool mayPay = s_GameMode == 2 || s_GameMode == 4 || IsFreePlay() || selection.spellPayment ||
                        selection.abilityStep == ABILITY_PAY || IsPhysicalPaymentUnderWay();
    if (!mayPay)
        return false;
    return !(card->GetCardType() == CT_CREATURE && IsCombatDeclaring());
}

// Returns true only when the mana went to out for an X cost; otherwise it went into the human's
// pool. Lands are always tapped. Any other source is tapped only when it has no host and one of
// the listed situations allows it. It is then marked mana-ready, which is what lets
// CollectSourcesForMana find it later.
bool TapReadySource(CardActor& card, ManaCost& out)
{
    const bool online = IsOnlineLesson();
    if (card.IsLand()) {
        card.SetTapState(TAP_TAPPED);
        ConsumeClick();
        if (g_RulesLessonCalls.NotifyLandTapped != nullptr)
            g_RulesLessonCalls.NotifyLandTapped(&card);
    } else {
        // The advanced physical lesson's dialogs tell the learner to tap a mana creature whenever a land could be
        // tapped: the checks that led here.
        const bool manaCreature = !online && s_GameMode == 2 && card.GetCardType() == CT_CREATURE;
        const bool mayTap = card.GetHost() == nullptr &&
                            ((IsFreePlay() && PlayerActorState(PLAYER_HUMAN) == STATE_FREE_PLAY) ||
                             (online && CanTapForManaNow()) || (!online && GetCanPlayNowFlag() != 0) || manaCreature);
        if (!mayTap)
            return false;
        card.SetTapState(TAP_TAPPED);
        card.SetManaReady(true);
    }
    PlayEffect(SOUND_MANA_TAP, 255, 0, 0, 0, nullptr);
    TableSelection& selection = GetTableSelection();
    // While X is collected, the source is remembered so that a second click can untap it through
    // UntapXSource, and its mana stays out of the pool.
    if (selection.xCostCollecting) {
        selection.xTappedSources.push_back(&card);
        out = GetManaProduction(card);
        return true;
    }
    AddToPlayerPool(GetManaProduction(card), PLAYER_HUMAN);
    // Online, each land tapped for the pool is queued in the payment state, so UndoLastTappedLand
    // can give back the latest one.
    if (online && card.IsLand())
        AppendTappedLand(&card);
    return false;
}

// A source tapped for X and clicked again takes its mana back out of X and stands ready. Any other tapped
// source is left alone while X is collected: its mana went to the cost or into the pool, not into X.
bool UntapXSource(CardActor& card, ManaCost& out)
{
    std::vector<CardActor*>& tapped = GetTableSelection().xTappedSources;
    const auto found = std::find(tapped.begin(), tapped.end(), &card);
    if (found == tapped.end())
        return false;
    tapped.erase(found);
    ConsumeClick();
    PlayEffect(SOUND_MANA_TAP, 255, 0, 0, 0, nullptr);
    card.SetTapState(TAP_READY);
    if (!card.IsLand())
        card.SetManaReady(false);
    // out holds the production with its sign flipped: a source producing one red gives minus one
    // red.
    out = GetManaProduction(card).Negated();
    return true;
}

// A tapped source clicked again gives its mana back and stands ready.
bool UntapSource(CardActor& card, ManaCost& out)
{
    const TableSelection& selection = GetTableSelection();
    const CardActor* const pendingCard =
        GetLessonPendingCard() != nullptr ? GetLessonPendingCard() : selection.xCostCard;
    if (selection.xCostCollecting && pendingCard != nullptr && pendingCard->IsXSpell())
        return UntapXSource(card, out);
    // Mana already spent from the pool cannot be given back: the source stays tapped unless the
    // pool still holds its whole production.
    if (!HumanPoolCovers(GetManaProduction(card)))
        return false;
    if (IsOnlineLesson()) {
        // Online, only the land at the end of the tapped-lands queue can be given back, through
        // UndoLastTappedLand. The return is false either way, because out is left unchanged.
        if (IsLastTappedLand(&card))
            UndoLastTappedLand();
        return false;
    }
    // A step of the basic game that forbids free play gives back only the land it expects.
    const RulesLessonCalls& lesson = g_RulesLessonCalls;
    if (s_GameMode == 1 && lesson.IsBasicLessonStep != nullptr &&
        lesson.IsBasicLessonStep(PlayerActorState(PLAYER_HUMAN)) && lesson.IsCardTheExpectedLand != nullptr &&
        !lesson.IsCardTheExpectedLand(&card))
        return false;
    ConsumeClick();
    PayFromPlayerPool(GetManaProduction(card), PLAYER_HUMAN);
    PlayEffect(SOUND_MANA_TAP, 255, 0, 0, 0, nullptr);
    card.SetTapState(TAP_READY);
    return false;
}

// Empties every slot that a pending spell or ability payment uses on the table selection, the
// lesson and the payment state; both cancel paths run EndCancel after it.
void ClearPaymentSlots()
{
    TableSelection& selection = GetTableSelection();
    selection.pendingSpell = nullptr;
    selection.pendingAbility = nullptr;
    selection.spellPayment = false;
    selection.abilityStep = ABILITY_IDLE;
    selection.blocking = false;
    SetLessonPendingCard(nullptr);
    SetLessonSecondCard(nullptr);
    GetPaymentState().paying = false;
    // The target prompt's text owns the message field: left there, no other prompt could be shown again.
    OnlinePromptOwner().clear();
    ClearLandTargetPending();
    CloseGraveyardLists();
}

void EndCancel()
{
    // Online, the mana paid so far toward the cancelled cost goes back into the pool before the
    // available mana is recounted.
    if (IsOnlineLesson())
        ReturnPaidToPool(PLAYER_HUMAN);
    UpdateHumanAvailableMana();
}

} // namespace

bool IsLastTappedLand(const CardActor* card)
{
    const PaymentState& payment = GetPaymentState();
    int last = -1;
    // Slots fill from the front, so the last land is the one before the first null. Slots {A, B,
    // null} give B, and an empty queue gives false.
    while (last + 1 < TAPPED_LAND_CAPACITY && payment.tappedLands[last + 1] != nullptr)
        ++last;
    return last >= 0 && payment.tappedLands[last] == card;
}

bool IsSpellStackBusy()
{
    return GetSpellStack().IsPaused();
}

bool IsPlayerActorWaiting(int player)
{
    const int state = PlayerActorState(player);
    return state == 0 || state == 1 || state == 20 || state == 22 || (state == 18 && IsEndFlagSet(player));
}

bool IsTurnHoldingLearner()
{
    // Outside the human's turn, nothing holds the learner.
    if (!s_HumanTurn)
        return false;
    if (!IsOnlineLesson())
        return IsPlayerActorWaiting(PLAYER_CPU);
    // A click on a creature while the attack is being declared declares it.
    const bool declaring =
        PlayerActorState(PLAYER_HUMAN) == STATE_COMBAT && s_AttackStep < 2 && s_CpuBlockStep == 0;
    return IsPlayerActorWaiting(PLAYER_HUMAN) || declaring;
}

bool IsCombatDeclaring()
{
    return IsCombatFlagSet() &&
           (PlayerActorState(PLAYER_HUMAN) == STATE_COMBAT || PlayerActorState(PLAYER_CPU) == STATE_COMBAT);
}

bool HandleManaClick(ManaCost& out)
{
    // out is cleared first, so on every false return the caller sees no mana.
    out.Clear();
    if (!IsHumanManaClickAllowed())
        return false;
    PaymentState& payment = GetPaymentState();
    // A pending undo request is latched into the payment state and served only when no X cost is
    // being collected. UndoLastTappedLand clears the latch whether or not it gives a land back.
    if (TakePaymentUndoRequest())
        payment.undoRequest = true;
    if (payment.undoRequest && !GetTableSelection().xCostCollecting)
        UndoLastTappedLand();
    CardActor* const card = GetTableSelection().selectedCard;
    if (!IsClickableSource(card))
        return false;
    // A ready source needs paying to be allowed now, or the physical payment box asking for lands.
    // A tapped source is untapped only when no Brailmel aura is on it.
    if (card->GetTapState() == TAP_READY) {
        if (!CanPayNow(PlayerActorState(PLAYER_HUMAN)) && !IsPhysicalPaymentUnderWay())
            return false;
        return TapReadySource(*card, out);
    }
    if (card->IsTappedManaSource() && CountBrailmelAuras(card) == 0)
        return UntapSource(*card, out);
    return false;
}

bool CanPayNow(int humanState)
{
    // Online lessons never block paying here; their limits sit in CanTapForManaNow and the click
    // gates.
    if (IsOnlineLesson())
        return true;
    const RulesLessonCalls& lesson = g_RulesLessonCalls;
    if (GetHumanPlayerActor() == nullptr ||
        (lesson.IsBasicLessonStep != nullptr && lesson.IsBasicLessonStep(humanState)))
        return false;
    return GetCanPlayNowFlag() != 0 || (GetFreePlayFlag() != 0 && humanState == STATE_FREE_PLAY);
}

bool CanTapForManaNow()
{
    if (IsSpellStackBusy() || IsCombatDeclaring() || IsTurnHoldingLearner())
        return false;
    // Outside free play, tapping is allowed once none of the three holds applies. In free play,
    // the human actor must also not be in a waiting state.
    if (!IsFreePlay())
        return true;
    return !IsPlayerActorWaiting(PLAYER_HUMAN);
}

void CancelPaymentOnCard(CardActor* card)
{
    // A card whose paid state is nonzero is left untouched, except an X spell, which is always
    // reset.
    if (card != nullptr && card->m_PaidState != 0 && !card->IsXSpell())
        return;
    if (card != nullptr) {
        // The sort key steps down by one and the card is taken back as held and off the table. Its
        // target, stack place, generic owed and paid mana are reset, so m_GenericOwed of -1 makes
        // a later ComputeOutstandingCost reload the full cost.
        card->SetSortKey(card->GetSortKey() - 1);
        card->SetHeld(true);
        card->SetTapState(TAP_OFF_TABLE);
        card->SetChosenTarget(nullptr);
        card->SetState(0);
        card->SetStackIndex(-1);
        card->m_GenericOwed = -1;
        card->GetPaidMana().Clear();
        card->m_PaidState = 0;
        PlayStream(u"data\\sfx\\cancel.wav");
    }
    ClearPaymentSlots();
    EndCancel();
}

void CancelPayment(CardActor& card)
{
    card.SetSortKey(card.GetSortKey() - 1);
    card.SetState(0);
    card.SetOnStack(false);
    card.SetStackIndex(-1);
    card.m_GenericOwed = -1;
    card.GetPaidMana().Clear();
    card.SetChosenTarget(nullptr);
    const int costType = card.GetAbility()->costType;
    // With a tap or tap-and-sacrifice cost, the card stands ready again after the cancel.
    if (costType == COSTTYPE_TAP || costType == COSTTYPE_TAPSAC)
        card.SetTapState(TAP_READY);
    TableSelection& selection = GetTableSelection();
    // Every pending card on the table and in the lesson drops back to state 0 before the slots are
    // emptied, not only the card passed in.
    for (CardActor* const slot : {selection.pendingSpell, selection.pendingAbility, GetLessonPendingCard(),
                                  GetLessonSecondCard()}) {
        if (slot != nullptr)
            slot->SetState(0);
    }
    ClearPaymentSlots();
    EndCancel();
}
