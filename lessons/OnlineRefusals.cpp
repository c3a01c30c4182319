#include "lessons/OnlineRefusals.h"

#include "cards/CardActor.h"
#include "cards/MessagePrompts.h"
#include "cards/TableEffects.h"
#include "cards/TableInput.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/TurnFlags.h"
#include "gui/GameWindowRegistry.h"
#include "lessons/HumanOnlineTurn.h"
#include "lessons/OnlineTurnServices.h"
#include "rules/GameQueries.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SelectedCard.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"
#include "rules/Usability.h"

#include <string>

namespace {

constexpr int STATE_MAIN = 5;
constexpr int STATE_ATTACK = 7;
constexpr int STATE_END = 18;
constexpr int BLOCK_STEP_CHOOSING = 1;

// Where the learner's clicks go in the frame the click came in.
struct Moment {
    bool ownMain = false;
    // The learner's attack is being declared: a click on a creature declares it.
    bool declaring = false;
    bool choosingBlockers = false;
    bool paying = false;
    // A click on a card goes to the driver of abilities and instants.
    bool cardClicksTaken = false;
};

bool IsHandCard(const CardActor& c)
{
    return c.IsHeld() && !c.IsInLibrary() && c.IsNotLeaving();
}

bool IsTableCard(const CardActor& c)
{
    return !c.IsHeld() && !c.IsInLibrary() && c.IsNotLeaving() && c.GetTapState() != TAP_OFF_TABLE;
}

bool IsCreature(const CardActor& c)
{
    return c.GetCardType() == CT_CREATURE;
}

// The activated ability a click on the card would start (its own or its aura's), mana abilities aside.
bool HasStartableAbility(CardActor& c)
{
    const CardActor* const source = c.CanActivate(nullptr, 0);
    if (source == nullptr)
        return false;
    const int effect = source->GetAbility()->effect.effectType;
    return effect != EFFECT_PRODUCEMANA && effect != EFFECT_CHOOSEMANA;
}

// A click now answers a prompt or makes a choice, or no game is under way: no click is refused.
bool ClicksAreForSomethingElse(int state)
{
    const SpellStack& stack = GetSpellStack();
    const TableSelection& selection = GetTableSelection();
    if (!s_GameBegun || s_MulliganState != 1 || GetTableInput().pickingReady == 0 || IsQuitPromptOpen() ||
        selection.settingsMenuOpen || FindActorByName(u"cointoss") != nullptr || GetGlobeRunningWord() != 0)
        return true;
    if (GetPlayerState(PLAYER_HUMAN)->HasLost() || GetPlayerState(PLAYER_CPU)->HasLost())
        return true;
    if (stack.IsPaused() || stack.m_ResolutionPaused || selection.xCostCollecting ||
        selection.abilityStep == ABILITY_CHOOSE_TARGET)
        return true;
    // A prompt that holds the field asks for a target or a choice; the stack's countdown asks for nothing.
    const std::u16string& owner = OnlinePromptOwner();
    const char16_t* const waiting = GetString(u"STACK_WAITING_FOR_OPPONENT");
    if (!owner.empty() && (waiting == nullptr || owner != waiting))
        return true;
    // The end of the turn takes a click on a hand card as the card to discard.
    return s_HumanTurn && state == STATE_END && HumanMustDiscard();
}

Refusal HandCardRefusal(CardActor& c, const Moment& now)
{
    if (c.GetCardType() == CT_LAND) {
        if (!now.ownMain)
            return {u"ONL_Refuse_LandMainPhaseOnly", &c};
        return HasHumanPlayedLand() ? Refusal{u"ONL_Refuse_LandPlayed", &c} : Refusal{};
    }
    if (c.GetCardType() == CT_INSTANT) {
        if (now.declaring)
            return {u"ONL_Refuse_DeclaringAttackers", &c};
        if (now.paying)
            return {u"ONL_Refuse_Paying_Cast", &c};
        return now.cardClicksTaken ? WhyInstantRefused(c) : Refusal{};
    }
    if (!now.ownMain)
        return {u"ONL_Refuse_MainPhaseOnly", &c};
    CardActor* const casting = GetHumanCastingCard();
    if (&c == casting)
        return {};
    if (GetSpellStack().GetCount() != 0)
        return {u"ONL_CastWaitsForStack", &c};
    if (now.paying)
        return {u"ONL_Refuse_Paying_Cast", &c};
    // A card being aimed takes the click as its target.
    if (casting != nullptr)
        return {};
    return CanAffordCard(&c, false, true) ? Refusal{} : Refusal{u"ONL_Refuse_CantAfford", &c};
}

Refusal TableCardRefusal(CardActor& c, const Moment& now)
{
    if (now.declaring && IsCreature(c)) {
        if (c.IsAttacking())
            return {};
        if (c.IsSummoningSick())
            return {u"ONL_Refuse_SummoningSick", &c};
        if (c.GetTapState() != TAP_READY)
            return {u"ONL_Refuse_Tapped", &c};
        return c.GetStats().cannotAttack ? Refusal{u"ONL_Refuse_CantAttack", &c} : Refusal{};
    }
    if (now.choosingBlockers && IsCreature(c) && c.GetTapState() == TAP_TAPPED)
        return {u"ONL_Refuse_Tapped", &c};
    // A mana creature taps for mana where the game lets a click tap lands: in the full game, and to pay.
    if (IsCreature(c) && c.IsSummoningSick() && IsManaSource(c, false) && (s_GameMode == 4 || now.paying))
        return {u"ONL_Refuse_SummoningSick", &c};
    if (!HasStartableAbility(c) || &c == GetTableSelection().pendingAbility)
        return {};
    if (now.declaring)
        return {u"ONL_Refuse_DeclaringAttackers", &c};
    if (now.paying)
        return {u"ONL_Refuse_Paying", &c};
    return now.cardClicksTaken ? WhyAbilityRefused(c) : Refusal{};
}

void ConsumeClick()
{
    MouseState.leftClicked = 0;
    MouseState.clickConsumed = 1;
}

} // namespace

void ExplainRefusedClick(const Actor* human)
{
    CardActor* const c = GetTableInput().pointedCard;
    if (human == nullptr || MouseState.leftClicked == 0 || c == nullptr || c->GetOwner() != PLAYER_HUMAN)
        return;
    const int state = human->GetState();
    if (ClicksAreForSomethingElse(state))
        return;
    Moment now;
    now.ownMain = s_HumanTurn && state == STATE_MAIN;
    now.declaring = s_HumanTurn && state == STATE_ATTACK && s_AttackStep < 2 && s_CpuBlockStep == 0;
    now.choosingBlockers = !s_HumanTurn && s_HumanBlockStep == BLOCK_STEP_CHOOSING;
    now.paying = GetPaymentState().paying;
    now.cardClicksTaken = TakesCardClicks();
    Refusal refusal;
    if (IsHandCard(*c))
        refusal = HandCardRefusal(*c, now);
    else if (IsTableCard(*c))
        refusal = TableCardRefusal(*c, now);
    if (refusal.key == nullptr)
        return;
    ConsumeClick();
    const char16_t* const name = refusal.card->GetNameField();
    ShowFieldNote(FormatString(KeyText(refusal.key), {name != nullptr ? name : u""}));
}
