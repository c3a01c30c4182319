/*
 * Answers whether the human can use a card now and, if not, why, then finishes payments.
 * CanUseCardNow probes ChooseTarget in quiet mode against the stack's top card for a counter, or
 * every card actor otherwise. CastableHandKinds combines affordability with that test into one bit
 * per card type, which GetInstantReach and OfferWords turn into prompt words. WhyAbilityRefused
 * and WhyCastRefused return the first failing reason as a string key and a card. FinishPayment and
 * FinishAbilityPayment put the card on the stack and post a lesson event.
 */
#include "rules/Usability.h"

#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/GraveyardLists.h"
#include "cards/HandLayout.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "gamestate/LessonState.h"
#include "gamestate/RulesLessonCalls.h"
#include "gamestate/TurnFlags.h"
#include "gui/DialogManager.h"
#include "rules/BoardQueries.h"
#include "rules/GameQueries.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/StackPrompts.h"
#include "rules/Targets.h"

namespace {

// Event codes posted to the dialog manager after a spell's payment and after an ability's payment.
constexpr int LESSON_EVENT_PAID = 5;
constexpr int LESSON_EVENT_ABILITY_PAID = 7;

} // namespace

bool CanUseCardNow(CardActor* card, bool isAbility)
{
    if (card == nullptr)
        return false;
    const EffectSpec& effect = isAbility ? card->GetAbility()->effect : *card->GetSpellEffect();
    const TargetSpec& target = isAbility ? card->GetAbility()->target : *card->GetSpellTarget();
    // Effects without a target, other than counters, pass at once; specs that allow a player pass
    // without looking at cards.
    if (!effect.needsTarget && effect.effectType != EFFECT_COUNTER)
        return true;
    if (target.opponent || target.caster)
        return true;
    if (effect.effectType == EFFECT_COUNTER) {
        CardActor* const top = GetSpellStack().GetTopCard();
        // Quiet calls skip the prompt, so the payment flag passed here and in the loop has no
        // effect.
        return top != nullptr && ChooseTarget(card, top, isAbility, true, false, nullptr) != nullptr;
    }
    for (CardActor* const candidate : GetCardActors()) {
        if (ChooseTarget(card, candidate, isAbility, true, true, nullptr) != nullptr)
            return true;
    }
    return false;
}

int CastableHandKinds(int player)
{
    // Human mana is refreshed first so CanAffordCard sees current sources; other players use the
    // state as it stands.
    if (player == PLAYER_HUMAN)
        UpdateHumanAvailableMana();
    int kinds = 0;
    for (CardActor* const card : GetCardActors()) {
        const int type = card->GetCardType();
        // Once a kind's bit is set, further cards of that kind are skipped; types outside
        // CT_CREATURE to CT_INSTANT never count.
        if (card->GetOwner() != player || !card->IsHeld() || card->IsInLibrary() || !card->IsNotLeaving() ||
            type < CT_CREATURE || type > CT_INSTANT || (kinds & 1 << (type - 1)) != 0)
            continue;
        if (CanAffordCard(card, false, true) && CanUseCardNow(card, false))
            kinds |= 1 << (type - 1);
    }
    return kinds;
}

bool CanCastFromHand(int player, bool sorcerySpeed)
{
    // Sorcery speed accepts any bit (mask ~0); otherwise only the 16 bit counts.
    return (CastableHandKinds(player) & (sorcerySpeed ? ~0 : CASTABLE_INSTANT)) != 0;
}

namespace {

bool HasAbilityToUseNow()
{
    for (CardActor* const card : GetCardActors()) {
        if (card->GetOwner() != PLAYER_HUMAN || !card->CanAct())
            continue;
        // The card's activatable ability, if any. Mana abilities and refused ones do not count.
        const CardActor* const source = card->CanActivate(nullptr, 0);
        const int effect = source != nullptr ? source->GetAbility()->effect.effectType : EFFECT_NONE;
        if (effect != EFFECT_NONE && effect != EFFECT_PRODUCEMANA && effect != EFFECT_CHOOSEMANA &&
            WhyAbilityRefused(*card).key == nullptr)
            return true;
    }
    return false;
}

} // namespace

InstantReach GetInstantReach()
{
    const bool instants = CanCastFromHand(PLAYER_HUMAN, false);
    const bool abilities = HasAbilityToUseNow();
    if (instants)
        return abilities ? InstantReach::Both : InstantReach::Instants;
    return abilities ? InstantReach::Abilities : InstantReach::None;
}

std::u16string OfferWords(std::u16string_view words, InstantReach reach)
{
    // Both and Abilities have their own keys; Instants and None share the instants key. A missing
    // string is filled in as empty.
    const char16_t* const key = reach == InstantReach::Both        ? u"ONL_OFFER_InstantsAndAbilities"
                                : reach == InstantReach::Abilities ? u"ONL_OFFER_Abilities"
                                                                   : u"ONL_OFFER_Instants";
    const char16_t* const offer = GetString(key);
    return FormatString(words, {offer != nullptr ? offer : u""});
}

Refusal WhyAbilityRefused(CardActor& clicked)
{
    CardActor* payer = nullptr;
    // Checks run in order and the first failure is reported. When CanActivate returns a payer, the
    // tap checks apply to it instead of the card.
    CardActor* const card = clicked.CanActivate(&payer, 0);
    if (card == nullptr)
        return {};
    const CardAbility& ability = *card->GetAbility();
    const int effect = ability.effect.effectType;
    if (effect == EFFECT_PRODUCEMANA || effect == EFFECT_CHOOSEMANA)
        return {};
    const CardActor& tapped = payer != nullptr ? *payer : *card;
    if (ability.costType == COSTTYPE_TAP || ability.costType == COSTTYPE_TAPSAC) {
        if (tapped.IsSummoningSick())
            return {u"ONL_Refuse_SummoningSick", &tapped};
        if (tapped.GetTapState() != TAP_READY)
            return {u"ONL_Refuse_Tapped", &tapped};
    }
    // Its card says so: the ability is for its controller's own turn.
    if (card->GetId() == CD_FENANSAR && GetFreePlayFlag() == 0 && !s_HumanTurn)
        return {u"ONL_Refuse_OwnTurnOnly", card};
    if (ability.cost.Total() != 0 && !CanAffordCard(card, true, true))
        return {u"ONL_Refuse_CantPayAbility", card};
    if (ability.effect.needsTarget && !CanUseCardNow(card, true)) {
        // What the sacrifice costs is missing, not something to aim at.
        const bool landToSacrifice = ability.costType == COSTTYPE_SACTARGET && (ability.target.type & TT_LAND) != 0;
        return {landToSacrifice ? u"ONL_Refuse_NoLandToSacrifice" : u"ONL_Refuse_NoTarget", card};
    }
    return {};
}

Refusal WhyCastRefused(CardActor& card)
{
    if (!CanAffordCard(&card, false, true))
        return {u"ONL_Refuse_CantAfford", &card};
    // Started with nothing to aim at, the spell would ask for a target no click can give.
    const EffectSpec& effect = *card.GetSpellEffect();
    if ((effect.needsTarget || effect.effectType == EFFECT_COUNTER) && !CanUseCardNow(&card, false))
        return {u"ONL_Refuse_NoTarget", &card};
    return {};
}

void FinishPayment(CardActor* card)
{
    // The pool is emptied and paying ends before the null check, so a null card still ends the
    // payment.
    ClearPlayerManaPool(PLAYER_HUMAN);
    GetPaymentState().paying = false;
    if (card == nullptr)
        return;
    card->m_InputState = 0;
    card->SetPlayedMark(1);
    const EffectSpec& effect = *card->GetSpellEffect();
    // X spells wait for the X prompt, which comes with the payment driver; until then X is what was paid.
    if (effect.needsTarget && !effect.targetOnResolve)
        CastCardAtChosenTarget(card);
    else
        GetSpellStack().CastSpell(card, nullptr, nullptr, true, false);
    PostDialogEvent(LESSON_EVENT_PAID, card);
}

int FinishAbilityPayment(CardActor* card)
{
    if (card == nullptr)
        return 0;
    const CardAbility& ability = *card->GetAbility();
    int count = 0;
    // A mana pump activates once for each successful payment from the pool, up to
    // PUMP_ACTIVATION_CAP. If the pool pays three times and then fails, count is 3.
    if (ability.effect.effectType == EFFECT_PTMOD_MANAPUMP) {
        if (ability.cost.Total() != 0) {
            while (count < PUMP_ACTIVATION_CAP && PayFromPlayerPool(ability.cost, PLAYER_HUMAN))
                ++count;
        }
    } else if (ability.cost.Total() != 0) {
        // Other abilities with a cost empty the pool and refresh the available mana.
        GetPlayerState(PLAYER_HUMAN)->m_ManaPool.Clear();
        UpdateHumanAvailableMana();
    }
    // A zero count, from a free pump or any other ability, still makes one activation.
    count = count == 0 ? 1 : count;
    for (int i = 0; i < count; ++i)
        ActivateAtChosenTarget(card);
    GetPaymentState().paying = false;
    PostDialogEvent(LESSON_EVENT_ABILITY_PAID, card);
    return count;
}

void ReplaceSpecialCardsAfterLayout()
{
    ClampCardActorToTable(GetLessonPendingCard(), true);
    ClampCardActorToTable(GetLessonSecondCard(), true);
    if (CardActor* const returning = GetLessonReturningCard()) {
        // The returning card's target point is set to where it stands, so the clamp acts on its
        // current place and not an old destination.
        returning->m_TargetPoint = returning->m_Position;
        ClampCardActorToTable(returning, true);
    }
    RelayoutGraveyardLists();
    if (g_RulesLessonCalls.PositionLessonBox != nullptr)
        g_RulesLessonCalls.PositionLessonBox();
    PlaceStackWindow();
}
