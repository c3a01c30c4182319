/*
 * Answers whether a player could act against the CPU now. It first checks for a card of the hand
 * the player can cast, then looks card by card for an activated ability, other than making mana,
 * that a card of the player's on the table could use.
 */
#include "lessons/PlayerResponse.h"

#include "cards/CardActor.h"
#include "cards/CardEnums.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/GameQueries.h"
#include "rules/Usability.h"

namespace {

bool HasAbilityToUse(const CardActor& card, int player)
{
    // A permanent put onto the table this turn (tap state new) cannot use its ability yet, whatever it costs.
    if (card.IsHeld() || card.IsInLibrary() || card.GetTapState() == TAP_NEW || !card.HasActivatedAbility())
        return false;
    const CardAbility& ability = *card.GetAbility();
    if (ability.effect.effectType == EFFECT_NONE || ability.effect.effectType == EFFECT_PRODUCEMANA)
        return false;
    // An ability with a cost must be affordable, and one with no cost passes this check. A tap
    // cost also needs the card ready, and a targeted sacrifice needs a land or a creature of the
    // player's of a kind it targets.
    if (ability.cost.Total() != 0 && !CanAffordCard(&card, true, true))
        return false;
    switch (ability.costType) {
    case COSTTYPE_NOTAP:
    case COSTTYPE_SACRIFICE:
        return true;
    case COSTTYPE_TAP:
    case COSTTYPE_TAPSAC:
        return card.GetTapState() == TAP_READY;
    case COSTTYPE_SACTARGET:
        return ((ability.target.type & TT_LAND) != 0 && CountLandsInPlay(player) > 0) ||
               ((ability.target.type & TT_CREATURE) != 0 && CountCreaturesWithFlagsInCombat(player, 1, false, false) > 0);
    default:
        return false;
    }
}

} // namespace

bool CanPlayerRespond(int player)
{
    if (CanCastFromHand(player, false))
        return true;
    for (const CardActor* const card : GetCardActors())
        if (card->GetOwner() == player && card->IsNotLeaving() && HasAbilityToUse(*card, player))
            return true;
    return false;
}
