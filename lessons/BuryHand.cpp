/*
 * Walks a hand sprite over the CPU's cards that are leaving the table and carries each one to the
 * opponent's graveyard, one card at a time. UpdateBuryHand runs once per frame and dispatches on
 * s_Bury.state, which moves from rest to aim, reach, grab and carry for each card, then to leave,
 * go up and settle. Each grabbed card gets the graveyard as its target and a Flight record.
 * UpdateCardsFlyingToGraveyard, called from most states, retires flights once the card arrives or
 * the time limit passes. The work list, the current index and the list shared through
 * GetBuriedCards stay filled until Settle or ClearHandAnimationLists empties them.
 */
#include "lessons/BuryHand.h"

#include "cards/CardActor.h"
#include "engine/core/FrameWake.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/HandAnimationLists.h"
#include "gui/Sprite.h"
#include "lessons/HandSprite.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/CombatResults.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"

#include <algorithm>
#include <vector>

namespace {

// States in the order one bury pass visits them; BURY_SETTLING is reached through the switch's
// default case.
enum BuryState {
    BURY_RESTING,
    BURY_NEXT_CARD,
    BURY_REACHING,
    BURY_GRABBING,
    BURY_CARRYING,
    BURY_LEAVING,
    BURY_GOING_UP,
    BURY_SETTLING,
};

using Flight = BuryHandFlight;

// Shared record behind every function here: the work list, the current index, the press start
// mark, the grab flag, the flights and the held flag.
BuryHandWords& s_Bury = GetBuryHandWords();

// The card behaviour's own arrival: its easing snaps it exactly onto the place it aims at.
bool HasArrived(const CardActor& card)
{
    return card.m_Position.x == card.m_TargetPoint.x && card.m_Position.y == card.m_TargetPoint.y;
}

RasterRect CardRect(const CardActor& card)
{
    RasterRect rect;
    GetGameDisplay()->GetCardRect(&card, rect, false);
    return rect;
}

// A card still to bury: on the table on its way out, not already in a graveyard, not one the acting hand is
// about to take out of the CPU's hand, and not one whose fight the lesson has still to explain (it stays on the
// table until its combat result is shown).
bool IsStillToBury(const CardActor* card)
{
    // A card is excluded only when both flags are set; a card with just one of them is still
    // buried.
    constexpr std::uint32_t awaitingHand = ACTOR_FLAG_AWAITING_HAND | ACTOR_FLAG_CPU_REVEALED;
    return card != nullptr && card->IsExitMoveBackward() && (card->m_Flags & awaitingHand) != awaitingHand &&
           !IsFighterOfQueuedResult(card);
}

CardActor* CurrentCard()
{
    // Null once the index has run past the end of the work list, which NextCard treats as the end
    // of the pass.
    return s_Bury.index < s_Bury.work.size() ? s_Bury.work[s_Bury.index] : nullptr;
}

void SkipBuriedCards()
{
    while (s_Bury.index < s_Bury.work.size() && !IsStillToBury(s_Bury.work[s_Bury.index]))
        ++s_Bury.index;
}

void Rest(std::uint32_t now)
{
    const HandUser user = GetHandSpriteUser();
    // Stays at rest unless the CPU has pending cards and the hand sprite is free or already held
    // by the bury hand.
    if (CountPendingCards(PLAYER_CPU) == 0 || (user != HandUser::None && user != HandUser::Bury))
        return;
    // A card still waiting in the CPU's hand stays pending: the acting hand takes it to the graveyard itself.
    s_Bury.work.clear();
    // Every pending CPU card is taken out of the pending list, and only those not to bury here are
    // put back.
    for (CardActor* const card : TakePendingCards(PLAYER_CPU)) {
        if (IsStillToBury(card))
            s_Bury.work.push_back(card);
        else
            AddPendingCard(card);
    }
    if (s_Bury.work.empty() || !TakeHandSprite(HandUser::Bury))
        return;
    GetBuriedCards() = s_Bury.work;
    s_Bury.index = 0;
    const RasterRect rect = CardRect(*s_Bury.work.front());
    // Start and end x are the same, so the hand drops straight down from HAND_START_Y above the
    // first card.
    const int x = HandXOver(rect);
    StartHand(x, x, HAND_START_Y, now);
    s_Bury.state = BURY_NEXT_CARD;
}

void NextCard(std::uint32_t now)
{
    UpdateCardsFlyingToGraveyard();
    // Cards buried or reclaimed since the last frame are stepped over, so the hand never reaches
    // for one that is gone.
    SkipBuriedCards();
    const CardActor* const card = CurrentCard();
    if (card == nullptr) {
        s_Bury.state = BURY_LEAVING;
        return;
    }
    const RasterRect rect = CardRect(*card);
    AimHand(HandXOver(rect), HandYOver(rect), now);
    s_Bury.state = BURY_REACHING;
}

void Reach(std::uint32_t now)
{
    UpdateCardsFlyingToGraveyard();
    const CardActor* const card = CurrentCard();
    if (!IsStillToBury(card)) {
        s_Bury.state = BURY_NEXT_CARD;
        return;
    }
    Sprite& hand = GetHandSprite();
    if (!hand.IsAtTarget(2)) {
        // The card may still be gliding to its place: follow it.
        const RasterRect rect = CardRect(*card);
        hand.SetTarget(HandXOver(rect), HandYOver(rect));
        return;
    }
    // The grab's start time, from which ShowHandPress draws the press.
    s_Bury.mark = now;
    s_Bury.grabbed = false;
    s_Bury.state = BURY_GRABBING;
}

void Grab(std::uint32_t now)
{
    UpdateCardsFlyingToGraveyard();
    ShowHandPress(s_Bury.mark, now);
    if (s_Bury.grabbed)
        return;
    CardActor* const card = CurrentCard();
    if (!IsStillToBury(card)) {
        s_Bury.state = BURY_NEXT_CARD;
        return;
    }
    RasterRect pile;
    GetGameDisplay()->GetOpponentGraveyardRect(pile, false);
    // Only the target moves; the card's own easing then carries it to the graveyard's top-left
    // corner.
    card->m_TargetPoint.x = static_cast<float>(pile.left);
    card->m_TargetPoint.y = static_cast<float>(pile.top);
    s_Bury.inFlight.push_back(Flight{card, now});
    s_Bury.grabbed = true;
    int width = 0;
    int height = 0;
    GetGameDisplay()->GetCardDrawSize(card, width, height, false);
    GetDemoCarry() = DemoCarry{card, static_cast<int>(card->m_Position.x), static_cast<int>(card->m_Position.y),
                               width, height};
    s_Bury.state = BURY_CARRYING;
}

void Carry(std::uint32_t now)
{
    // The hand rides on the oldest flight still open, which is the card just grabbed.
    const CardActor* const card = s_Bury.inFlight.empty() ? nullptr : s_Bury.inFlight.front().card;
    if (card != nullptr) {
        const RasterRect rect = CardRect(*card);
        Sprite& hand = GetHandSprite();
        hand.SetPosition(HandXOver(rect), HandYOver(rect));
        hand.SetTarget(HandXOver(rect), HandYOver(rect));
    }
    // Unsigned subtraction keeps the age right across a timer wrap: grabbed at 4294967000 and now
    // at 200 gives an age of 496.
    const bool overdue = card != nullptr && now - s_Bury.inFlight.front().grabbed >= BURY_FLIGHT_LIMIT_MS;
    // With no flight left, the hand goes straight on to the next card.
    if (card != nullptr && !HasArrived(*card) && !overdue)
        return;
    GetDemoCarry() = DemoCarry();
    // The only place the index advances, so each card is carried before the next is aimed at.
    ++s_Bury.index;
    s_Bury.mark = now;
    s_Bury.state = BURY_NEXT_CARD;
}

void Leave(std::uint32_t now)
{
    SendHandAway(now);
    s_Bury.state = BURY_GOING_UP;
}

void GoUp()
{
    UpdateCardsFlyingToGraveyard();
    if (!IsHandOffScreen())
        return;
    RemoveHand(HandUser::Bury);
    s_Bury.state = BURY_SETTLING;
}

void Settle()
{
    if (UpdateCardsFlyingToGraveyard())
        return;
    s_Bury.work.clear();
    GetBuriedCards().clear();
    s_Bury.state = BURY_RESTING;
}

} // namespace

void ResetBuryHand()
{
    RemoveHand(HandUser::Bury);
    // The carried card is only let go when a carry was under way.
    if (GetDemoCarry().card != nullptr && s_Bury.state == BURY_CARRYING)
        GetDemoCarry() = DemoCarry();
    s_Bury.state = BURY_RESTING;
    s_Bury.index = 0;
    s_Bury.grabbed = false;
}

void UpdateBuryHand()
{
    const std::uint32_t now = plat::TimeGetTime();
    // Away from its rest the hand moves or holds a grab for a while: every frame counts.
    if (s_Bury.state != BURY_RESTING)
        RequestNextFrame();
    switch (s_Bury.state) {
    case BURY_RESTING:
        Rest(now);
        break;
    case BURY_NEXT_CARD:
        NextCard(now);
        break;
    case BURY_REACHING:
        Reach(now);
        break;
    case BURY_GRABBING:
        Grab(now);
        break;
    case BURY_CARRYING:
        Carry(now);
        break;
    case BURY_LEAVING:
        Leave(now);
        break;
    case BURY_GOING_UP:
        GoUp();
        break;
    // BURY_SETTLING lands here.
    default:
        Settle();
        break;
    }
}

bool UpdateCardsFlyingToGraveyard()
{
    const std::uint32_t now = plat::TimeGetTime();
    std::erase_if(s_Bury.inFlight, [now](const Flight& flight) {
        CardActor* const card = flight.card;
        // A flight stays open until its card arrives or BURY_FLIGHT_LIMIT_MS has passed since the
        // grab.
        if (!HasArrived(*card) && now - flight.grabbed < BURY_FLIGHT_LIMIT_MS)
            return false;
        // Only a card still on its exit move goes into the graveyard; any other card just leaves
        // the lists.
        if (card->IsExitMoveBackward())
            PutCardIntoGraveyard(card);
        std::erase(GetBuriedCards(), card);
        return true;
    });
    // True while flights remain, which keeps Settle waiting.
    return !s_Bury.inFlight.empty();
}

bool CpuListEmpty()
{
    // Reports empty only at rest, while SetCpuListEmpty has not set the held flag and no CPU card
    // is pending.
    return s_Bury.state == BURY_RESTING && !s_Bury.held && CountPendingCards(PLAYER_CPU) == 0;
}

void SetCpuListEmpty(bool empty)
{
    s_Bury.held = !empty;
}

void ClearHandAnimationLists()
{
    // Empties the lists but leaves the state and index as they are; ResetBuryHand resets those.
    s_Bury.work.clear();
    s_Bury.inFlight.clear();
    GetBuriedCards().clear();
    GetDemoCarry() = DemoCarry();
}

int GetBuryHandState()
{
    return s_Bury.state;
}

int CountCardsFlyingToGraveyard()
{
    return static_cast<int>(s_Bury.inFlight.size());
}
