/*
 * Moves and counts the card actors the intro handles outside normal play. GlideCard is the one
 * mover: every hand helper sets targets through it, either snapping at once or stepping a fixed
 * distance, so repeated calls carry a card there. Hand membership is read from actor flags.
 * Dealing or returning cards keeps each player's next draw index in step with the library.
 */
#include "screens/IntroCards.h"

#include "cards/CardActor.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "cards/Card.h"
#include "cards/HandLayout.h"
#include "gui/GUI_Manager.h"
#include "lessons/DrawingHand.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/PlayerState.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels a card moves per GlideCard call without snap.
constexpr float GLIDE_STEP = 24.0f;

bool IsHumanHandCard(const CardActor& card)
{
    // A learner's card still in the library is not part of the hand; the CPU test does not check
    // that flag.
    return card.GetOwner() == PLAYER_HUMAN && card.IsHeld() && !card.IsInLibrary() && card.IsNotLeaving();
}

bool IsCpuHandCard(const CardActor& card)
{
    return card.GetOwner() == PLAYER_CPU && card.IsHeld() && card.IsNotLeaving();
}

std::vector<CardActor*> HumanHand()
{
    std::vector<CardActor*> hand;
    for (CardActor* const card : GetCardActors())
        if (IsHumanHandCard(*card))
            hand.push_back(card);
    return hand;
}

} // namespace

bool IsInsideRect(const RasterRect& rect, int x, int y)
{
    // Half-open: the right and bottom edges lie outside. RectsOverlap likewise treats rects whose
    // edges only touch as apart.
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

bool RectsOverlap(const RasterRect& a, const RasterRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool GlideCard(CardActor* card, int x, int y, bool snap)
{
    // The card's own behaviour eases it toward its target point as well.
    card->m_TargetPoint.x = static_cast<float>(x);
    card->m_TargetPoint.y = static_cast<float>(y);
    const float dx = static_cast<float>(x) - card->m_Position.x;
    const float dy = static_cast<float>(y) - card->m_Position.y;
    // A card at (0, 0) sent to (30, 40) is 50 away. It moves to (14.4, 19.2), then to (28.8,
    // 38.4), and snaps on the third call when 1.6 remains. A zero distance snaps, so the division
    // never sees 0.
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (snap || distance <= GLIDE_STEP) {
        card->m_Position.x = static_cast<float>(x);
        card->m_Position.y = static_cast<float>(y);
        return true;
    }
    card->m_Position.x += dx * GLIDE_STEP / distance;
    card->m_Position.y += dy * GLIDE_STEP / distance;
    return false;
}

int RemoveCpuHand()
{
    int removed = 0;
    for (CardActor* const card : GetCardActors()) {
        if (!IsCpuHandCard(*card))
            continue;
        RemoveActor(card);
        ++removed;
    }
    return removed;
}

int CountCpuHand()
{
    const std::vector<CardActor*> cards = GetCardActors();
    return static_cast<int>(std::count_if(cards.begin(), cards.end(), [](const CardActor* c) { return IsCpuHandCard(*c); }));
}

void StartCpuHandDeal(int cards)
{
    PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
    // Never more than the library holds or than its capacity. Asking for 7 from a 5-card library
    // deals 5, and the next draw then starts at index 5.
    const int count = std::clamp(cards, 0, std::min(cpu.m_LibraryCount, LIBRARY_CAPACITY));
    for (int i = 0; i < count; ++i) {
        if (CardActor* const card = CreateCardActor(cpu.m_Library[static_cast<std::size_t>(i)], PLAYER_CPU)) {
            card->SetHeld(true);
            card->SetInLibrary(false);
            card->SetOwner(PLAYER_CPU);
        }
    }
    cpu.m_NextDrawIndex = count;
}


CardActor* FindHumanHandCardAt(int x, int y)
{
    const GameDisplay& display = *GetGameDisplay();
    for (CardActor* const card : HumanHand()) {
        RasterRect rect;
        display.GetCardRect(card, rect, true);
        if (IsInsideRect(rect, x, y))
            return card;
    }
    // The hand rises away from the mouse that raised it: as in the game, a press where no window lies takes the
    // card that rose from there.
    if (GetGUIManager()->GetWindowAt(x, y) != nullptr)
        return nullptr;
    int rowX = 0;
    int rowY = 0;
    CardActor* const risen = FindHandCardRisenFrom(x, y, rowX, rowY);
    return risen != nullptr && IsHumanHandCard(*risen) ? risen : nullptr;
}

void FollowDraggedCard(CardActor* dragged, int x, int y, int spacing)
{
    if (dragged == nullptr || !IsActorRegistered(dragged))
        return;
    const GameDisplay& display = *GetGameDisplay();
    int width = 0;
    int height = 0;
    display.GetCardDrawSize(dragged, width, height, true);
    int offset = 0;
    // The dragged card is centred on the mouse. The others trail diagonally by spacing each; a
    // spacing of 10 gives offsets 10, 20, 30.
    GlideCard(dragged, x - width / 2, y - height / 2, true);
    for (CardActor* const card : HumanHand()) {
        if (card == dragged)
            continue;
        offset += spacing;
        GlideCard(card, x - width / 2 + offset, y - height / 2 + offset, true);
    }
}

void SendHumanHandToPile(const RasterRect& pile, bool snap)
{
    for (CardActor* const card : HumanHand())
        GlideCard(card, pile.left, pile.top, snap);
}

int RemoveHumanHandAtPile(const RasterRect& pile, bool snap)
{
    int left = 0;
    // HumanHand returns a fresh list, so cards can be removed while looping. A return of 0 means
    // the whole hand has reached the pile.
    for (CardActor* const card : HumanHand()) {
        if (GlideCard(card, pile.left, pile.top, snap)) {
            RemoveActor(card);
            ReturnCardToLibrary(PLAYER_HUMAN);
        } else {
            ++left;
        }
    }
    return left;
}

void ReturnCardToLibrary(int player)
{
    // The hand was drawn from the top of the library: giving a card back steps the next draw back over it.
    PlayerState& record = *GetPlayerState(player);
    // Never goes below 0.
    record.m_NextDrawIndex = std::max(0, record.m_NextDrawIndex - 1);
}

void TakeDeckCardsIntoHand()
{
    for (CardActor* const card : GetCardActors()) {
        if (card->GetOwner() != PLAYER_HUMAN || card->m_DeckCardMarker == 0)
            continue;
        card->SetInLibrary(false);
        card->SetHeld(true);
        // Clearing the marker keeps a card from being taken again.
        card->m_DeckCardMarker = 0;
    }
}

bool TakeTopDeckCardIntoHand()
{
    // Library position 0 is the top of the pile.
    for (int i = 0; i < LIBRARY_ACTOR_CAPACITY; ++i) {
        CardActor* const card = GetLibraryActor(i);
        if (card == nullptr || !IsActorRegistered(card) || card->m_DeckCardMarker == 0)
            continue;
        card->SetInLibrary(false);
        card->SetHeld(true);
        card->m_DeckCardMarker = 0;
        return true;
    }
    return false;
}

bool IsCpuOpeningHandDealt()
{
    // Requires the same resting state as IsCpuHandDealtByHand, plus at least one card back dealt.
    return GetDrawHandState() == 5 && GetCardBacksDealt() > 0 && GetCardBacksInFlight() == 0;
}

bool IsCpuHandDealtByHand()
{
    return GetDrawHandState() == 5 && GetCardBacksInFlight() == 0;
}

int GetSecondDeckColour()
{
    const int first = GetDeckColour(PLAYER_HUMAN);
    for (const int id : GetDeckList(PLAYER_HUMAN)) {
        // Only ids inside the card table with card type 0 are read. The first basic land kind in
        // 0..4 that differs from the first colour wins, in deck order.
        if (id <= 0 || id >= CD_NUMBER_OF_CARD_DEFS || g_CardDefs[id].GetCardType() != 0)
            continue;
        const int kind = g_CardDefs[id].GetBasicLandKind();
        if (kind >= 0 && kind <= 4 && kind != first)
            return kind;
    }
    return first;
}
