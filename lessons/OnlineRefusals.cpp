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
#include "gamestate/PlayerActors.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/TurnFlags.h"
#include "gui/GameWindowRegistry.h"
#include "lessons/HumanOnlineTurn.h"
#include "lessons/OnlineTurnServices.h"
#include "rules/BoardQueries.h"
#include "rules/GameQueries.h"
#include "rules/HumanPayment.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SelectedCard.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"
#include "rules/Usability.h"

#include <string>

namespace {

constexpr int STATE_UNTAP_START = 0;
constexpr int STATE_UNTAP = 1;
constexpr int STATE_TURN_START = 20;
constexpr int STATE_DRAW = 22;
constexpr int STATE_MAIN = 5;
constexpr int STATE_ATTACK = 7;
constexpr int STATE_END = 18;
constexpr int BLOCK_STEP_CHOOSING = 1;

// Where the learner's clicks go in the frame the click came in.
struct Moment {
    // The learner's turn driver's state.
    int state = 0;
    bool ownMain = false;
    // The learner's attack is being declared: a click on a creature declares it.
    bool declaring = false;
    bool choosingBlockers = false;
    bool paying = false;
    // A click on a card goes to the driver of abilities and instants.
    bool cardClicksTaken = false;
    // A click is looked at, not a note on screen.
    bool clicked = false;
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

// A click on an instant or an ability while the game itself moves on: its turn beginning (untap and draw), or
// from one step to the next, when no click starts a card.
Refusal HeldBack(CardActor& c, const Moment& now)
{
    if (GetTableSelection().pendingAbility != nullptr)
        return {u"ONL_Refuse_Paying", &c};
    const int state = now.state;
    if (s_HumanTurn && (state == STATE_UNTAP_START || state == STATE_UNTAP || state == STATE_TURN_START ||
                        state == STATE_DRAW))
        return {u"ONL_Refuse_TurnStarting", &c};
    return {u"ONL_Refuse_StepChanging", &c};
}

// The steps that take a click on a card have had it before this looks: a click still here that nothing speaks
// against met the game between two steps.
Refusal Declined(const Refusal& why, CardActor& c, const Moment& now)
{
    return why.key != nullptr || !now.clicked ? why : HeldBack(c, now);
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
        return now.cardClicksTaken ? Declined(WhyCastRefused(c), c, now) : HeldBack(c, now);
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
    return WhyCastRefused(c);
}

// The land a click gives the mana back from: the last tapped for the pool, while the pool still holds its mana.
bool GivesManaBack(const CardActor& c)
{
    return IsLastTappedLand(&c) && HumanPoolCovers(GetManaProduction(c));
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
    const TableSelection& selection = GetTableSelection();
    // A tapped card with nothing to start does nothing until it untaps: said, unless the click went to a card
    // being cast or paid for, or may give back the mana the card was tapped for.
    if (c.GetTapState() == TAP_TAPPED && !HasStartableAbility(c) && !now.paying && GetHumanCastingCard() == nullptr &&
        selection.pendingSpell == nullptr && selection.pendingAbility == nullptr && !GivesManaBack(c))
        return {u"ONL_Refuse_Tapped", &c};
    if (!HasStartableAbility(c) || &c == selection.pendingAbility)
        return {};
    if (now.declaring)
        return {u"ONL_Refuse_DeclaringAttackers", &c};
    if (now.paying)
        return {u"ONL_Refuse_Paying", &c};
    return now.cardClicksTaken ? Declined(WhyAbilityRefused(c), c, now) : HeldBack(c, now);
}

void ConsumeClick()
{
    MouseState.leftClicked = 0;
    MouseState.clickConsumed = 1;
}

// Why a click on the learner's card would be refused at this moment; no key when it would not be.
Refusal RefusalNow(CardActor& c, int state, bool clicked)
{
    if (ClicksAreForSomethingElse(state))
        return {};
    Moment now;
    now.state = state;
    now.ownMain = s_HumanTurn && state == STATE_MAIN;
    now.declaring = s_HumanTurn && state == STATE_ATTACK && s_AttackStep < 2 && s_CpuBlockStep == 0;
    now.choosingBlockers = !s_HumanTurn && s_HumanBlockStep == BLOCK_STEP_CHOOSING;
    now.paying = GetPaymentState().paying;
    now.cardClicksTaken = TakesCardClicks();
    now.clicked = clicked;
    if (IsHandCard(c))
        return HandCardRefusal(c, now);
    if (IsTableCard(c))
        return TableCardRefusal(c, now);
    return {};
}

// The card, the reason and the words of the note this put on screen; no reason for a spell given up.
const CardActor* s_NotedCard = nullptr;
std::u16string_view s_NotedKey;
std::u16string s_NotedText;

// The spell given up is back in the hand, and nothing else has taken it or the field since.
bool StillGivenUp(CardActor& card, int state)
{
    const TableSelection& selection = GetTableSelection();
    return IsHandCard(card) && selection.pendingSpell == nullptr && !GetPaymentState().paying &&
           !ClicksAreForSomethingElse(state);
}

// The note stays only while the click it answered would still be refused for the same reason: a step, a turn or
// a stack that has moved on takes it away.
void WithdrawUntrueNote(int state)
{
    if (s_NotedCard == nullptr)
        return;
    CardActor* card = nullptr;
    for (CardActor* const c : GetCardActors())
        if (c == s_NotedCard)
            card = c;
    // Another note may have taken the field since: it is not this one's to withdraw.
    const bool ours = FieldNoteUp() == s_NotedText;
    const bool holds = ours && card != nullptr && [&] {
        if (s_NotedKey.empty())
            return StillGivenUp(*card, state);
        const Refusal now = RefusalNow(*card, state, false);
        return now.key != nullptr && s_NotedKey == now.key;
    }();
    if (holds)
        return;
    if (ours)
        ClearFieldNote();
    s_NotedCard = nullptr;
}

} // namespace

void ExplainRefusedClick()
{
    const Actor* const human = GetHumanPlayerActor();
    if (human == nullptr)
        return;
    const int state = human->GetState();
    WithdrawUntrueNote(state);
    CardActor* const c = GetTableInput().pointedCard;
    if (MouseState.leftClicked == 0 || c == nullptr || c->GetOwner() != PLAYER_HUMAN)
        return;
    const Refusal refusal = RefusalNow(*c, state, true);
    if (refusal.key == nullptr)
        return;
    ConsumeClick();
    const char16_t* const name = refusal.card->GetNameField();
    s_NotedText = FormatString(KeyText(refusal.key), {name != nullptr ? name : u""});
    ShowFieldNote(s_NotedText);
    s_NotedCard = c;
    s_NotedKey = refusal.key;
}

void ExplainGivenUpSpell(const CardActor& card)
{
    const char16_t* const name = card.GetNameField();
    s_NotedText = FormatString(KeyText(u"ONL_Refuse_StepMovedOn"), {name != nullptr ? name : u""});
    ShowFieldNote(s_NotedText);
    s_NotedCard = &card;
    s_NotedKey = {};
}
