/*
 * Decides whether a clicked card or player area is a legal target for a spell or ability, and runs
 * the learner's prompt while the choice is open. ChooseTarget returns null until a click is
 * pending, so its caller keeps calling it. A candidate must pass the owner, colour, state and type
 * filters together. The quiet mode runs only these filters, for checks that a target exists. Three
 * flags carry state from call to call: the reject sound already played for a click, a hostile pick
 * refused, and a land target pending. ClearTargetChoiceState resets all three.
 */
#include "rules/Targets.h"

#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "engine/scene/FrameState.h"
#include "cards/GraveyardLists.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/VoiceQueue.h"
#include "engine/sound/Wave.h"
#include "rules/HumanPayment.h"
#include "rules/ManaCost.h"
#include "rules/PlayerState.h"
#include "rules/TableSelection.h"
#include "rules/TargetPrompt.h"

namespace {

// Set after the first reject sound. It is cleared when a call finds no click pending, so one click
// sounds at most once.
bool s_TargetRejectSounded = false;
// While set, every non-quiet ChooseTarget returns null. It is cleared when the prompt's button
// deletes the box, or by ClearTargetChoiceState.
bool s_HostileTargetRefused = false;
// Recomputed at the start of each non-quiet call; cleared when a target is accepted.
bool s_LandTargetPending = false;

} // namespace

bool IsHostileTargetOfOwn(const CardActor* source, int targetOwner, const char16_t** key)
{
    if (key != nullptr)
        *key = nullptr;
    // Only game mode 1 and target owner 0 can be refused; any other source, mode or owner gives
    // false with a null key.
    if (source == nullptr || s_GameMode != 1 || targetOwner != 0)
        return false;
    // The listed cards are the same ones as the mode 1 spell rows of the prompt table.
    switch (source->GetId()) {
    case CD_DRAUMBER:
    case CD_GALUMSK:
    case CD_ESKINRIC:
    case CD_NODUMBER:
    case CD_VEKINDAL:
    case CD_DOVANRIC:
        if (key != nullptr)
            *key = u"PHYSDLG_TARGET_HostileTargetOwn";
        return true;
    default:
        return false;
    }
}

bool PassesTargetOwner(const CardActor& source, const CardActor& candidate, int owner)
{
    // An unknown owner code rejects every candidate.
    switch (owner) {
    case OWNER_EITHER:
        return true;
    case OWNER_SELF:
        return candidate.GetOwner() == source.GetOwner();
    case OWNER_OPPONENT:
        return candidate.GetOwner() != source.GetOwner();
    default:
        return false;
    }
}

bool PassesTargetColour(const CardActor& candidate, const ManaCost& colours)
{
    const ManaCost& cost = *candidate.GetManaCounters();
    // Entries 1 to 5 are compared, and one coloured count present in both spec and cost passes.
    for (int i = 1; i < 6; ++i) {
        if (colours.At(i) > 0 && cost.At(i) > 0)
            return true;
    }
    // Otherwise generic in the spec matches only an all-generic cost. For example, generic 3 with
    // a total of 3 passes; generic 2 plus a red 1 does not.
    return colours.generic > 0 && cost.generic > 0 && cost.generic == cost.Total();
}

bool PassesTargetState(const CardActor& c, int state)
{
    // Most states require the card to be in play; HAND, GRAVEYARD, LIBRARY and ON_STACK use their
    // own tests.
    const bool inPlay = c.CanAct();
    switch (state) {
    case INPLAY:
        return inPlay;
    case HAND:
        return c.IsHeld() && !c.IsInLibrary() && c.IsOnStack();
    case GRAVEYARD:
        return c.IsExitMoveForward();
    case LIBRARY:
        return c.IsInLibrary();
    case TAPPED:
        return inPlay && c.GetTapState() == TAP_TAPPED;
    case UNTAPPED:
        return inPlay && c.GetTapState() == TAP_READY;
    case ATTACKING:
        return inPlay && c.IsAttacking();
    case BLOCKING:
        return inPlay && c.GetBlockedAttacker() != nullptr;
    case ATTACKING_OR_BLOCKING:
        return inPlay && (c.GetBlockedAttacker() != nullptr || c.IsAttacking());
    case ENCHANTED:
        return inPlay && c.HasAttachedAura(true);
    case ON_STACK:
        return c.IsOnStack();
    default:
        return false;
    }
}

bool PassesTargetType(const CardActor& source, const CardActor& candidate, int type)
{
    const int cardType = candidate.GetCardType();
    const int subType = candidate.GetSubType();
    const CardAbility& sourceAbility = *source.GetAbility();
    // Creatures pass the creature bit unless the source's ability is gain-life-or-prevent; then
    // only CD_WENORTH or a source in state 2 lets them through.
    if (cardType == CT_CREATURE && (type & TT_CREATURE) != 0 &&
        (source.GetId() == CD_WENORTH || sourceAbility.effect.effectType != EFFECT_GAINLIFEORPREVENTDAMAGE ||
         source.GetState() == 2))
        return true;
    // Artifact creatures match the artifact bit through their subtype, whatever their card type.
    if ((cardType == CT_ARTIFACT || subType == ARTIFACT_CREATURE) && (type & TT_ARTIFACT) != 0)
        return true;
    if (cardType == CT_CREATURE && subType == ARTIFACT_CREATURE && (type & TT_ARTIFACT_CREATURE) != 0)
        return true;
    if (cardType == CT_ENCHANT && (type & TT_ENCHANTMENT) != 0)
        return true;
    if (cardType == CT_LAND && (type & TT_LAND) != 0) {
        // For CD_BRAILMEL or a sacrifice-target cost, a land must share the source's owner.
        if (source.GetId() == CD_BRAILMEL || sourceAbility.costType == COSTTYPE_SACTARGET)
            return candidate.GetOwner() == source.GetOwner();
        return true;
    }
    return false;
}

namespace {

bool IsClickPending()
{
    return MouseState.leftClicked != 0;
}

void ConsumeClick()
{
    MouseState.leftClicked = 0;
    // Clears the pending click and marks it consumed, so the shared mouse state shows it as used.
    MouseState.clickConsumed = 1;
}

bool IsMouseInZone(int zone)
{
    const GameDisplay* const display = GetGameDisplay();
    if (display == nullptr)
        return false;
    const RasterRect& r = display->GetZoneRectByIndex(zone);
    // Zone bounds are inclusive on all four sides; a missing display counts as outside.
    return MouseState.x >= r.left && MouseState.x <= r.right && MouseState.y >= r.top && MouseState.y <= r.bottom;
}

// The learner gave up the choice. A spell is given up whole, back to the hand with its mana returned; an
// ability's card stays where it is.
Actor* Abort(CardActor* source, bool isAbility, bool cancelPaymentOnAbort, bool* aborted)
{
    // Abilities cancel through CancelPayment, spells through CancelPaymentOnCard. With
    // cancelPaymentOnAbort false, only the aborted flag is set.
    if (cancelPaymentOnAbort && isAbility)
        CancelPayment(*source);
    else if (cancelPaymentOnAbort)
        CancelPaymentOnCard(source);
    if (aborted != nullptr)
        *aborted = true;
    return nullptr;
}

// The basic game refuses the pick: the refusal stays until the prompt's Cancel.
bool RefuseHostilePick(const CardActor* source, int owner)
{
    const char16_t* key = nullptr;
    if (!IsHostileTargetOfOwn(source, owner, &key))
        return false;
    // While this flag is set, later calls accept nothing until the refusal's Cancel.
    s_HostileTargetRefused = true;
    // Queued speech is stopped first so the prompt's clip does not play over the reject sound.
    StopVoiceQueue();
    PlayStream(u"data\\sfx\\reject.wav");
    ShowTargetRefusal(key);
    return true;
}

// Steps 3 to 5: the prompt of the running lesson; false when the learner abandoned the choice.
bool RunPrompt(CardActor* source, bool isAbility, const EffectSpec& effect, bool cancelPaymentOnAbort,
               bool* aborted)
{
    // Online, each call shows the message field again and reads its Cancel. Physically, the first
    // call opens the box, and later calls watch its button.
    if (IsOnlineLesson()) {
        // A gain-life-or-prevent spell in state 0 always ends here. On Cancel it aborts and
        // cancels payment; otherwise it only sets the aborted flag.
        if (!isAbility && effect.effectType == EFFECT_GAINLIFEORPREVENTDAMAGE && source->GetState() == 0) {
            // The advisor asks the question; the field offers only the way out.
            ShowOnlineTargetPrompt(u"ONL_CHOOSE_GAIN_PREVENT");
            if (TakeTargetPromptButton())
                Abort(source, isAbility, cancelPaymentOnAbort, aborted);
            else if (aborted != nullptr)
                *aborted = true;
            return false;
        }
        const bool sacrifice = isAbility && source->GetAbility()->costType == COSTTYPE_SACTARGET;
        ShowOnlineTargetPrompt(sacrifice ? u"ONL_CHOOSE_SAC_TARGET" : u"ONL_CHOOSE_TARGET");
        if (TakeTargetPromptButton()) {
            Abort(source, isAbility, cancelPaymentOnAbort, aborted);
            return false;
        }
        return true;
    }
    if (IsTargetPromptOpen()) {
        // A press here is the Cancel of either the question or a refusal, and both end the choice.
        if (TakeTargetPromptButton()) {
            StopVoiceQueue();
            DeleteTargetPrompt();
            s_HostileTargetRefused = false;
            Abort(source, isAbility, cancelPaymentOnAbort, aborted);
            return false;
        }
        return true;
    }
    // Returning true lets this same call go on to read the click.
    OpenTargetPrompt(source, isAbility);
    return true;
}

// Step 9: a click on no card may aim at a player's area.
Actor* ChoosePlayer(const CardActor* source, const TargetSpec& target)
{
    const bool physical = !IsOnlineLesson();
    // The human's area is zone 1 physically and zone 3 online. The computer's is zone 2, and also
    // zone 0 physically.
    const bool overHuman = IsMouseInZone(physical ? 1 : 3);
    const bool overCpu = IsMouseInZone(2) || (physical && IsMouseInZone(0));
    if (target.caster && overHuman) {
        // Only a pick on the caster side goes through the hostile refusal; an opponent pick
        // deletes the prompt directly.
        if (IsTargetPromptOpen()) {
            if (RefuseHostilePick(source, PLAYER_HUMAN))
                return nullptr;
            DeleteTargetPrompt();
        }
        ConsumeClick();
        ReleaseOnlineTargetPrompt();
        return FindActorByName(u"player");
    }
    if (target.opponent && overCpu) {
        DeleteTargetPrompt();
        ConsumeClick();
        ReleaseOnlineTargetPrompt();
        return FindActorByName(u"cpuplayer");
    }
    // A click outside every allowed area returns null and leaves the click pending.
    return nullptr;
}

} // namespace

// Non-quiet calls run the prompt, open any graveyard list, wait for a click and try player areas
// when no card was clicked. An accepted card then consumes the click and ends the prompt. Quiet
// calls run only the filters, with no prompt, sound or click handling.
Actor* ChooseTarget(CardActor* source, CardActor* candidate, bool isAbility, bool quiet, bool cancelPaymentOnAbort,
                    bool* aborted)
{
    if (aborted != nullptr)
        *aborted = false;
    if (source == nullptr)
        return nullptr;
    const TargetSpec& target = isAbility ? source->GetAbility()->target : *source->GetSpellTarget();
    const EffectSpec& effect = isAbility ? source->GetAbility()->effect : *source->GetSpellEffect();
    if (!quiet) {
        s_LandTargetPending = (target.type & TT_LAND) != 0 && effect.needsTarget;
        if (!RunPrompt(source, isAbility, effect, cancelPaymentOnAbort, aborted))
            return nullptr;
        if (s_HostileTargetRefused)
            return nullptr;
        // Graveyard targets are picked from their list. 1 minus the source's owner picks the other
        // of owners 0 and 1.
        if (target.state == GRAVEYARD && target.owner == OWNER_SELF)
            OpenGraveyardList(source->GetOwner());
        else if (target.state == GRAVEYARD && target.owner == OWNER_OPPONENT)
            OpenGraveyardList(1 - source->GetOwner());
        if (!IsClickPending()) {
            // No click yet: the reject sound is armed again for the next click.
            s_TargetRejectSounded = false;
            return nullptr;
        }
        if (candidate == nullptr)
            return ChoosePlayer(source, target);
    }
    if (candidate == nullptr)
        return nullptr;
    const bool accepted = PassesTargetOwner(*source, *candidate, target.owner) &&
                          PassesTargetColour(*candidate, target.color) &&
                          PassesTargetState(*candidate, target.state) &&
                          PassesTargetType(*source, *candidate, target.type) &&
                          (candidate->m_Flags & ACTOR_FLAG_PREVIEW_COPY) == 0;
    if (!accepted) {
        if (!quiet && IsClickPending() && !s_TargetRejectSounded) {
            s_TargetRejectSounded = true;
            RejectTargetClick();
        }
        return nullptr;
    }
    // The prompt belongs to the learner's choice: a quiet test leaves it, its sound and its refusal alone.
    if (quiet)
        return candidate;
    // The click is consumed before the hostile check, so a refused pick still spends it.
    ConsumeClick();
    TableSelection& selection = GetTableSelection();
    if (s_LandTargetPending && candidate->GetCardType() == CT_LAND)
        selection.selectedCard = nullptr;
    s_LandTargetPending = false;
    CloseGraveyardLists();
    if (IsTargetPromptOpen()) {
        if (RefuseHostilePick(source, candidate->GetOwner()))
            return nullptr;
        DeleteTargetPrompt();
    }
    // The pick answers the online prompt: left holding the field, its text would keep every later prompt out
    // (the stack's own included, when the opponent answers the spell before any other prompt takes the field).
    ReleaseOnlineTargetPrompt();
    return candidate;
}

bool IsLandTargetPending()
{
    return s_LandTargetPending;
}

void ClearLandTargetPending()
{
    s_LandTargetPending = false;
}

void ClearTargetChoiceState()
{
    // The reject counter in TargetPrompt is kept; everything else about the choice is reset.
    s_TargetRejectSounded = false;
    s_HostileTargetRefused = false;
    s_LandTargetPending = false;
    DeleteTargetPrompt();
    CloseGraveyardLists();
}
