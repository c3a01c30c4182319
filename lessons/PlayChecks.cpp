/*
 * Decides whether a card the learner drops on the physical table may go on to payment, and shows
 * the lesson error when it may not. CanStartPlaying gates any play on the game state.
 * CheckDroppedCard tests a dropped card in turn for a silent refusal, affordability, a usable
 * target and the play area. Each shown refusal marks the card in the shared card words
 * (unaffordable, being paid or mistimed) before its kind-11 box and clip come. BeginPayment then
 * hands an accepted card to the payment state, and ShowMistimedPlayError covers a card played at
 * the wrong moment unless something already holds the table.
 */
#include "lessons/PlayChecks.h"

#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/HandLayout.h"
#include "cards/LifeToken.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/HintRegistry.h"
#include "gamestate/LessonState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnFlags.h"
#include "gui/DialogManager.h"
#include "gui/Messagebox.h"
#include "gui/WordBalloon.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/LessonBox.h"
#include "rules/CombatLinks.h"
#include "rules/CpuPlayChoice.h"
#include "rules/GameQueries.h"
#include "rules/ManaPool.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"
#include "rules/TargetPrompt.h"
#include "rules/Usability.h"

namespace {

constexpr int KIND_ABILITY_COST_ERROR = 12;
constexpr int MAIN_PHASE = 5;
constexpr int COMBAT_DAMAGE_STEP = 13;
constexpr int TAPPED_CREATURE = 2;
constexpr int SIDE_PANEL_ZONE = 14;

struct ErrorText {
    const char16_t* key;
    const char16_t* clip;
};

// The payment and choice state of the rules: a card in payment, a pending choice or target choice.
bool IsPaymentOrChoiceOpen()
{
    // Any one of these is enough: the rules are paying, a spell or ability is pending, an ability
    // is past its idle step, an X cost is being collected, or a target prompt is open.
    const TableSelection& selection = GetTableSelection();
    return GetPaymentState().paying || selection.pendingSpell != nullptr || selection.pendingAbility != nullptr ||
           selection.abilityStep != ABILITY_IDLE || selection.xCostCollecting || IsTargetPromptOpen();
}

bool IsStackBusy()
{
    const SpellStack& stack = GetSpellStack();
    // The stack counts as busy while its resolution is paused or its paused word is non-zero.
    return stack.m_ResolutionPaused || stack.m_PausedWord != 0;
}

void PlayClip(const char16_t* clip)
{
    // Error clips are played with a limit of -1 and interrupt what is playing.
    if (HintRegistry* const hints = GetHintRegistry())
        hints->PlayVoiceLimited(clip, -1, true);
}

// A play error beside its card: placed at the advice position only when the box is new.
void ShowPlayError(int width, int height, const ErrorText& text, const CardActor* card)
{
    LessonBoxContent content;
    content.kind = KIND_PLAY_ERROR;
    content.width = width;
    content.height = height;
    content.textKey = text.key;
    // OnlyNew leaves an error box already on screen where it is; avoidCard keeps a new box from
    // covering the card it is about.
    content.placing = LessonBoxPlacing::OnlyNew;
    content.avoidCard = card;
    ShowLessonBox(content);
}

// The card goes back onto the table where it lies now, kept inside the table.
void ParkOnTable(CardActor* card)
{
    card->SetHeld(false);
    // Setting the target point to the current position stops the card moving on. The clamp then
    // pulls it back inside the table if it was dropped partly outside.
    card->m_TargetPoint = card->m_Position;
    ClampCardActorToTable(card, false);
}

void RefuseUnaffordable(CardActor* card)
{
    const PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    // notEnough compares totals only, so a false value means the amount is there but the lands do
    // not fit. tapped means mana already sits in the pool.
    const bool notEnough = GetAvailableMana(PLAYER_HUMAN).Total() < card->GetCost().Total();
    const bool tapped = human.m_ManaPool.Total() > 0;
    // The table is indexed by notEnough, then tapped. Example: available 2, cost 3 and 1 mana in
    // the pool gives row 1, column 1, the NotEnoughUntapped_Tapped words.
    static constexpr ErrorText TEXTS[2][2] = {
        {{u"PRE_PHYS_WrongUntappedLand", u"vo_phys\\PayForSpell_WrongUntappedLand.wav"},
         {u"PRE_PHYS_WrongUntappedLand_Tapped", u"vo_phys\\PayForSpell_WrongUntappedLand_Tapped.wav"}},
        {{u"PRE_PHYS_NotEnoughUntappedLand", u"vo_phys\\PayForSpell_NotEnoughUntapped.wav"},
         {u"PRE_PHYS_NotEnoughUntappedLand_Tapped", u"vo_phys\\PayForSpell_NotEnoughUntapped_Tapped.wav"}},
    };
    const ErrorText& text = TEXTS[notEnough ? 1 : 0][tapped ? 1 : 0];
    // The card becomes the unaffordable card and stops being the card being paid. CanStartPlaying
    // refuses every play while an unaffordable card is set.
    SetUnaffordableCard(card);
    SetCardBeingPaid(nullptr);
    card->SetHeld(false);
    // Tapped sources are settled only when mana was already made; the no-target refusal settles
    // them every time.
    if (tapped)
        SettleTappedSources();
    PlayClip(text.clip);
    ShowPlayError(300, 140, text, card);
}

void RefuseWithoutTarget(CardActor* card, bool noGoodTarget)
{
    SettleTappedSources();
    SetUnaffordableCard(card);
    SetCardBeingPaid(nullptr);
    card->SetHeld(false);
    // The no-good-target words are for the one card whose only legal aims are the learner's own
    // creatures; every other target failure gets the general no-targets words.
    const ErrorText text = noGoodTarget ? ErrorText{u"PRE_PHYSDLG_ERROR_NoGoodNodumberTarget",
                                                    u"vo_phys\\ERROR_NoGoodNodumberTarget.wav"}
                                        : ErrorText{u"PRE_PHYSDLG_ERROR_NoTargets", u"vo_phys\\ERROR_NoTargets.wav"};
    ShowPlayError(300, 140, text, card);
    PlayClip(text.clip);
}

ErrorText WrongPlaceText(int cardType)
{
    switch (cardType) {
    case CT_CREATURE:
        return {u"PHYSDLG_Error_CreatureInWrongPlace", u"vo_phys\\Error_CreatureInWrongPlace.wav"};
    case CT_ARTIFACT:
        return {u"PHYSDLG_Error_ArtifactInWrongPlace", u"vo_phys\\Error_ArtifactInWrongPlace.wav"};
    case CT_ENCHANT:
        return {u"PHYSDLG_Error_EnchantmentInWrongPlace", u"vo_phys\\Error_EnchantmentInWrongPlace.wav"};
    case CT_SORCERY:
        return {u"PHYSDLG_Error_SorceryInWrongPlace", u"vo_phys\\Error_SorceryInWrongPlace.wav"};
    // Instants and any type not listed here share the instant's words.
    default:
        return {u"PHYSDLG_Error_InstantInWrongPlace", u"vo_phys\\Error_InstantInWrongPlace.wav"};
    }
}

bool Overlap(const RasterRect& a, const RasterRect& b)
{
    // Edges are exclusive, so rectangles that only touch do not overlap. Example: a.right 100 and
    // b.left 100 is no overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool IsInPlayArea(const CardActor* card)
{
    const GameDisplay* const display = GetGameDisplay();
    if (display == nullptr)
        return false;
    RasterRect cardRect;
    RasterRect area;
    display->GetCardRect(card, cardRect, false);
    display->GetPlayAreaRect(area);
    return Overlap(cardRect, area);
}

bool RefuseWrongPlace(CardActor* card)
{
    // While a card is already being paid, a misplaced drop shows no second box and is simply
    // refused.
    if (GetCardBeingPaid() != nullptr)
        return false;
    // The misplaced card itself becomes the card being paid, which blocks a further wrong-place
    // box until it is cleared.
    SetCardBeingPaid(card);
    ParkOnTable(card);
    const GameDisplay* const display = GetGameDisplay();
    // The box is as wide as the side panel zone, or 300 without a display.
    const int width = display != nullptr ? display->GetZoneRectByIndex(SIDE_PANEL_ZONE).Width() : 300;
    const ErrorText text = WrongPlaceText(card->GetCardType());
    ShowPlayError(width, 200, text, card);
    PlayClip(text.clip);
    return false;
}

bool IsSilentlyRefused(const CardActor* card)
{
    // Play is already tied up: a lesson card is pending, payment or a choice is open, or the
    // learner has pending cards.
    if (GetLessonPendingCard() != nullptr || IsPaymentOrChoiceOpen() || CountPendingCards(PLAYER_HUMAN) > 0)
        return true;
    // A non-empty stack refuses the card unless the can-play-now window is open and the card is an
    // instant.
    const bool instantAnswer = GetCanPlayNowFlag() != 0 && card->GetCardType() == CT_INSTANT;
    if (GetSpellStack().GetCount() > 0 && !instantAnswer)
        return true;
    // A card neither held nor already in payment was not dropped from the hand.
    if (!card->IsHeld() && card != GetCardBeingPaid())
        return true;
    // Only the learner's own non-land cards go on; lands never reach the payment checks here.
    return card->GetOwner() != PLAYER_HUMAN || card->IsLand();
}

ErrorText MistimedText(const CardActor& card)
{
    const int type = card.GetCardType();
    // On the learner's own turn the words depend on the card's type and on whether the learner is
    // in combat. On the CPU's turn an instant gets the opponent's-turn instant words.
    if (s_HumanTurn) {
        if (type == CT_LAND)
            return {u"PHYSDLG_ERROR_MistimeLand", u"vo_phys\\ERROR_MistimeLand.wav"};
        if (type == CT_CREATURE && IsPlayerInCombatStep(PLAYER_HUMAN))
            return {u"PHYSDLG_ERROR_MistimeCreature_Combat", u"vo_phys\\ERROR_MistimeCreature_Combat.wav"};
        return {u"PHYSDLG_ERROR_MistimeSpell", u"vo_phys\\ERROR_MistimeSpell.wav"};
    }
    if (type == CT_INSTANT)
        return {u"PHYSDLG_ERROR_MistimeInstant_OppTurn", u"vo_phys\\ERROR_MistimeInstant_OppTurn.wav"};
    if (type == CT_CREATURE && IsPlayerInCombatStep(PLAYER_CPU))
        return {u"PHYSDLG_ERROR_MistimeCreature_Combat", u"vo_phys\\ERROR_MistimeCreature_Combat.wav"};
    return {u"PHYSDLG_ERROR_MistimeCard_OppTurn", u"vo_phys\\ERROR_MistimeCard_OppTurn.wav"};
}

bool IsMistimedErrorHeldBack(const CardActor* card)
{
    const PlayerState* const human = GetPlayerState(PLAYER_HUMAN);
    const PlayerState* const cpu = GetPlayerState(PLAYER_CPU);
    // A finished game, a combat damage step on either side, or a card not held or still in the
    // library holds the mistimed error back.
    if (human->HasLost() || cpu->HasLost())
        return true;
    const Actor* const humanActor = GetHumanPlayerActor();
    const Actor* const cpuActor = GetCpuPlayerActor();
    if ((humanActor != nullptr && humanActor->GetState() == COMBAT_DAMAGE_STEP) ||
        (cpuActor != nullptr && cpuActor->GetState() == COMBAT_DAMAGE_STEP))
        return true;
    if (!card->IsHeld() || card->IsInLibrary())
        return true;
    // Any card already refused, in payment, drawn by hand or blocked, or any open payment or
    // choice, also holds it back.
    if (GetCardBeingPaid() != nullptr || GetUnaffordableCard() != nullptr || GetMistimedCard() != nullptr ||
        GetTableFlow().cardDrawnByHand != nullptr || GetBlockErrorCard() != nullptr ||
        GetLessonPendingCard() != nullptr || IsPaymentOrChoiceOpen())
        return true;
    if (!IsLifeTokenReady() || !IsLifeTokenIdle() || IsStackBusy())
        return true;
    // A shown lesson box of any of these three kinds holds the error back as well.
    return GetShownLessonBox(16) != nullptr || GetShownLessonBox(15) != nullptr || GetShownLessonBox(17) != nullptr;
}

} // namespace

bool CanStartPlaying()
{
    const Actor* const human = GetHumanPlayerActor();
    // Both player actors must exist before any play can start.
    if (human == nullptr || GetCpuPlayerActor() == nullptr)
        return false;
    if (GetUnaffordableCard() != nullptr || GetMistimedCard() != nullptr || GetTableFlow().cardDrawnByHand != nullptr)
        return false;
    // An ability-cost error box must be dealt with first.
    if (const Messagebox* const box = GetLessonBox(); box != nullptr && box->GetKindNumber() == KIND_ABILITY_COST_ERROR)
        return false;
    const bool canPlayNow = GetCanPlayNowFlag() != 0;
    // Outside the can-play-now window, only the main-phase step admits a play.
    if (!canPlayNow && human->GetState() != MAIN_PHASE)
        return false;
    if (GetLessonPendingCard() != nullptr || IsPaymentOrChoiceOpen())
        return false;
    // A response is admitted by the can-play-now flag above; the out-of-turn word only holds an ordinary play.
    if (!canPlayNow && IsHumanAllowedToAct())
        return false;
    if (CountPendingCards(PLAYER_HUMAN) > 0)
        return false;
    // A priority dialog on screen or queued comes before any new play.
    if (IsPriorityDialogShown() || HasPriorityDialogQueued())
        return false;
    return !IsStackBusy();
}

bool CheckDroppedCard(CardActor* card)
{
    if (card == nullptr || IsSilentlyRefused(card))
        return false;
    // Example: when the CPU has no tapped creature but the learner has one, this card has no good
    // aim. It is refused even when affordable, but an unaffordable card gets the payment words
    // first.
    const bool noGoodTarget = card->GetId() == CD_NODUMBER &&
                              (GetTappedPermanentKinds(PLAYER_CPU) & TAPPED_CREATURE) == 0 &&
                              (GetTappedPermanentKinds(PLAYER_HUMAN) & TAPPED_CREATURE) != 0;
    if (!CanAffordCard(card, false, true)) {
        RefuseUnaffordable(card);
        return false;
    }
    // A card that cannot be used now for any other reason gets the general no-targets words.
    if (noGoodTarget || !CanUseCardNow(card, false)) {
        RefuseWithoutTarget(card, noGoodTarget);
        return false;
    }
    // Only a card overlapping the play area is accepted; any other drop goes to the wrong-place
    // refusal.
    if (IsInPlayArea(card))
        return true;
    return RefuseWrongPlace(card);
}

bool BeginPayment(CardActor* card)
{
    // The learner's available mana is refreshed and the CPU's choice table cleared before payment
    // begins.
    UpdateHumanAvailableMana();
    ClearCpuChoiceTable();
    GetPaymentState().paying = true;
    // A null card still raises the paying state but leaves no spell pending and no spell payment
    // under way.
    GetTableSelection().pendingSpell = card;
    // The lesson's payment driver pays a spell only while this is raised: without it the card would lie unpaid.
    SetSpellPaymentUnderWay(card != nullptr);
    if (card != nullptr) {
        // The paid card's state and played mark return to 0, and it leaves the hand.
        card->SetState(0);
        card->SetPlayedMark(0);
        card->SetHeld(false);
    }
    return true;
}

void ShowMistimedPlayError(CardActor* card)
{
    if (card == nullptr || IsMistimedErrorHeldBack(card))
        return;
    // Marking the card as mistimed holds every later play, since CanStartPlaying refuses while a
    // mistimed card is set.
    SetMistimedCard(card);
    const ErrorText text = MistimedText(*card);
    ShowPlayError(320, 200, text, card);
    PlayClip(text.clip);
    // The CPU's turn balloon is taken off the display unless it is a protected advice window, so
    // it does not stand beside the error.
    if (WordBalloon* const balloon = GetCpuTurnBalloon()) {
        GameDisplay* const display = GetGameDisplay();
        if (display != nullptr && display->IsWindowRegistered(balloon) && !IsProtectedAdviceWindow(balloon))
            display->UnregisterWindow(balloon);
    }
    ParkOnTable(card);
}
