/*
 * Steps the human player through paying for a pending card ability or spell with lesson message
 * boxes, one step per call of UpdatePhysicalPayment. An ability moves through
 * TableSelection::abilityStep from target choice to payment to activation, while a spell gets its
 * target and then its spell payment box. On each call, a shown box's clicked button is read and
 * cleared: Done shows the payment box again, Cancel undoes the payment, and any other answer
 * follows the mana pool. TableSelection, the payment state's paying flag and the single lesson box
 * are the state these calls share.
 */
#include "lessons/PhysicalPayment.h"

#include "cards/CardActor.h"
#include "cards/CardWindow.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/HintRegistry.h"
#include "gui/DialogManager.h"
#include "gui/Messagebox.h"
#include "lessons/Advice.h"
#include "lessons/HandDemos.h"
#include "lessons/LessonBox.h"
#include "lessons/LessonBoxCard.h"
#include "lessons/PaymentAdvice.h"
#include "lessons/StepAdvice.h"
#include "lessons/TableFlow.h"
#include "rules/HumanPayment.h"
#include "rules/ManaPool.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"
#include "rules/Targets.h"
#include "rules/Usability.h"

namespace {

// Box kinds given to ShowLessonBox and GetShownLessonBox, so a box is found again by the kind it
// was shown with.
constexpr int BOX_SPELL_PAYMENT = 8;
constexpr int BOX_ABILITY_PAYMENT = 9;
constexpr int BOX_MAIN_PHASE_1 = 4;
constexpr int BOX_MAIN_PHASE_2 = 6;
constexpr int BOX_SACRIFICE = 55;
// Button indices read from a box's answer; any other answer falls to the branch that follows the
// mana pool.
constexpr int BUTTON_DONE = 0;
constexpr int BUTTON_CANCEL = 1;
constexpr int DIALOG_EVENT_TARGET = 6;
constexpr int DIALOG_EVENT_SACRIFICE = 8;

void StopVoices()
{
    if (HintRegistry* const hints = GetHintRegistry())
        hints->StopVoices();
}

// Unregistered and deleted whether or not the display still holds it.
void DiscardLessonBox()
{
    if (Messagebox* const box = GetLessonBox()) {
        if (GameDisplay* const display = GetGameDisplay(); display != nullptr && display->IsWindowRegistered(box))
            display->UnregisterWindow(box);
        DeleteLessonBox();
    }
}

void UnregisterLessonBox(Messagebox* box)
{
    if (GameDisplay* const display = GetGameDisplay())
        display->UnregisterWindow(box);
}

// The clicked button of a shown box, cleared so the box waits for a new click.
int TakeAnswer(Messagebox* box)
{
    const int answer = box->GetAnswer();
    box->ClearClickedButton();
    return answer;
}

// True while anything else holds the table: blocked advice, pending cards for either player, a
// non-empty CPU list, a card being cast, a paused stack or an open settings menu. Payment then
// waits for a later call.
bool IsPaymentGated()
{
    if (IsAdviceBlocked())
        return true;
    if (CountPendingCards(PLAYER_HUMAN) != 0 || CountPendingCards(PLAYER_CPU) != 0 || !CpuListEmpty())
        return true;
    const SpellStack& stack = GetSpellStack();
    return GetTableFlow().castingCard != nullptr || stack.m_ResolutionPaused || stack.m_PausedWord != 0 ||
           GetTableSelection().settingsMenuOpen;
}

// The card name is put into the format string, and a missing format or name becomes empty text
// rather than a null.
void SacrificeCostPrompt(CardActor* card)
{
    const char16_t* const name = card->GetNameField();
    const char16_t* const format = GetString(u"PHYSDLG_PROMPT_COSTTYPE_SACRIFICE");
    LessonBoxContent content;
    content.kind = BOX_SACRIFICE;
    content.width = 300;
    content.height = 200;
    content.builtText = FormatString(format != nullptr ? format : u"", {name != nullptr ? name : u""});
    // The one button gives the ability up.
    content.buttons = {u"STR_Cancel"};
    content.placing = LessonBoxPlacing::OnlyNew;
    Messagebox* const box = ShowLessonBox(content);
    ShowCardInLessonBox(*box, card);
    if (HintRegistry* const hints = GetHintRegistry())
        hints->PlayVoiceLimited(u"vo_phys\\adv_costtype_sacrifice.wav", -1, true);
    PostDialogEvent(DIALOG_EVENT_SACRIFICE, card);
}

// The target-cancel path passes false for mana-pump effects, so their tapped sources are not
// settled.
void CancelAbility(CardActor* card, bool settle)
{
    if (settle)
        SettleTappedSources();
    CancelPayment(*card);
    DiscardLessonBox();
}

// Used whenever ShowAbilityPaymentBox returns false, so the next call moves on to activation.
void MarkAbilityPaid(TableSelection& selection)
{
    selection.abilityStep = ABILITY_ACTIVATE;
    GetPaymentState().paying = false;
}

// Each case acts once and returns, so the step it sets is handled on the next call.
void PayAbility(TableSelection& selection)
{
    CardActor* const card = selection.pendingAbility;
    const CardAbility& ability = *card->GetAbility();
    switch (selection.abilityStep) {
    case ABILITY_CHOOSE_TARGET: {
        bool cancelled = false;
        // A null target with cancelled still false leaves the step unchanged, so the next call
        // asks again.
        Actor* const target = ChooseTarget(card, selection.selectedCard, true, false, false, &cancelled);
        if (target != nullptr) {
            card->SetChosenTarget(target);
            selection.abilityStep = ABILITY_PAY;
            // Tap-cost sources are tapped as soon as a target is chosen, before any mana is paid.
            if (ability.costType == COSTTYPE_TAP || ability.costType == COSTTYPE_TAPSAC)
                card->SetTapState(TAP_TAPPED);
            GetPaymentState().paying = false;
            // This stops a click left on the shown box from being taken as an answer in the pay
            // step.
            if (Messagebox* const box = GetLessonBox())
                box->ClearClickedButton();
        } else if (cancelled) {
            CancelAbility(card, ability.effect.effectType != EFFECT_PTMOD_MANAPUMP);
        }
        return;
    }
    case ABILITY_PAY: {
        // The first pass shows the box with 1. After Done, the old box is unregistered and the box
        // is shown again with 0, and a false result there ends payment.
        Messagebox* const box = GetShownLessonBox(BOX_ABILITY_PAYMENT);
        if (box == nullptr) {
            if (!ShowAbilityPaymentBox(card, PayAbilityCost(*card), 1))
                MarkAbilityPaid(selection);
            return;
        }
        const int answer = TakeAnswer(box);
        if (answer == BUTTON_DONE) {
            UnregisterLessonBox(box);
            if (!ShowAbilityPaymentBox(card, PayAbilityCost(*card), 0))
                MarkAbilityPaid(selection);
        } else if (answer == BUTTON_CANCEL) {
            CancelAbility(card, true);
        } else {
            // Neither button was clicked, so the box stays and follows the mana pool.
            FollowAbilityPaymentPool(card);
        }
        return;
    }
    case ABILITY_ACTIVATE: {
        const bool sacrifice = ability.costType == COSTTYPE_SACRIFICE || ability.costType == COSTTYPE_TAPSAC;
        if (sacrifice) {
            Messagebox* const box = GetShownLessonBox(BOX_SACRIFICE);
            if (box == nullptr) {
                SacrificeCostPrompt(card);
                return;
            }
            // The prompt's one button is its cancel.
            if (TakeAnswer(box) == 0) {
                CancelPayment(*card);
                DiscardLessonBox();
                return;
            }
            // While the card is not yet leaving, later calls return here. Once it leaves, the box
            // is discarded and the ability finishes.
            if (card->IsNotLeaving())
                return;
        }
        DiscardLessonBox();
        FinishAbilityPayment(card);
        // Left at its last step, the ability would count as still being played and hold the opponent's driver.
        selection.abilityStep = ABILITY_IDLE;
        selection.pendingAbility = nullptr;
        return;
    }
    default:
        return;
    }
}

// Clearing pendingSpell and the under-way flag stops UpdatePhysicalPayment from calling PaySpell
// again.
void CancelSpell(CardActor* card)
{
    SettleTappedSources();
    card->SetHeld(true);
    CancelPaymentOnCard(card);
    SetSpellPaymentUnderWay(false);
    GetTableSelection().pendingSpell = nullptr;
    DiscardLessonBox();
}

void CompleteSpell(CardActor* card)
{
    SetSpellPaymentUnderWay(false);
    GetTableSelection().pendingSpell = nullptr;
    FinishPayment(card);
    RestartCreatureAdvice();
}

// With its payment box shown, only the box's answer is handled. Otherwise this is the first pass:
// the target is chosen if needed, then the box is shown.
void PaySpell(const TableSelection& selection, CardActor* card)
{
    if (Messagebox* const box = GetShownLessonBox(BOX_SPELL_PAYMENT)) {
        const int answer = TakeAnswer(box);
        if (answer == BUTTON_DONE) {
            UnregisterLessonBox(box);
            // Done with a false result means no further box is shown, so the spell completes and
            // its box is discarded.
            if (!ShowSpellPaymentBox(card, CheckManaPaymentPhysical(*card, false), 0)) {
                CompleteSpell(card);
                DiscardLessonBox();
                StopVoices();
            }
        } else if (answer == BUTTON_CANCEL) {
            CancelSpell(card);
            StopVoices();
        } else {
            FollowSpellPaymentPool(card);
        }
        return;
    }
    const EffectSpec* const effect = card->GetSpellEffect();
    // The target is asked only while none is chosen, so later passes skip straight to payment.
    if (effect != nullptr && effect->needsTarget && card->GetChosenTarget() == nullptr) {
        PostDialogEvent(DIALOG_EVENT_TARGET, nullptr);
        // A main-phase lesson box is removed before targeting starts.
        if (GetShownLessonBox(BOX_MAIN_PHASE_1) != nullptr || GetShownLessonBox(BOX_MAIN_PHASE_2) != nullptr)
            DiscardLessonBox();
        bool cancelled = false;
        Actor* const target = ChooseTarget(card, selection.selectedCard, false, false, false, &cancelled);
        // A null target without a cancel keeps the spell pending, and the next call asks again.
        if (target == nullptr) {
            if (cancelled)
                CancelSpell(card);
            return;
        }
        card->SetChosenTarget(target);
    }
    // If ShowSpellPaymentBox returns false here, the spell completes on this same call.
    GetPaymentState().paying = true;
    if (!ShowSpellPaymentBox(card, CheckManaPaymentPhysical(*card, false), 1)) {
        CompleteSpell(card);
        StopVoices();
    }
}

} // namespace

// A pending ability is served before any spell, and a spell waits until the ability's fields are
// cleared.
void UpdatePhysicalPayment()
{
    if (IsPaymentGated())
        return;
    TableSelection& selection = GetTableSelection();
    if (selection.pendingAbility != nullptr) {
        PayAbility(selection);
        return;
    }
    // The card in payment; the card being paid of the advice state is one parked off the play area.
    CardActor* const card = selection.pendingSpell;
    // Payment runs only when the under-way flag and a pending spell are both set.
    if (IsSpellPaymentUnderWay() && card != nullptr)
        PaySpell(selection, card);
}
