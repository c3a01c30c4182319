/*
 * Lays out the human's hand each frame. UpdateHandCards collects the held cards into handList in
 * sort-key order and creates their pointer windows. UpdateLibraryDraw calls UpdateHandLayout,
 * which gives each card a slot target and a sort key of 4 × slot, lets the card under the mouse
 * raise the hand in a ripple, places the insertion marker for a dragged card and updates the phase
 * bar. The per-frame state lives in the shared TableInputState and TableFlowState records, and
 * UpdateHandLayout expects handList to have been rebuilt this frame. The file also handles drawing
 * a card by clicking the library, flushing queued actor removals and clamping cards to the table.
 */
#include "cards/HandLayout.h"

#include "cards/CardActor.h"
#include "cards/CardWindows.h"
#include "cards/LifeToken.h"
#include "cards/TableInput.h"
#include "cards/TableScene.h"
#include "engine/core/FrameWake.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/scene/ScriptParser.h"
#include "gamestate/AdviceState.h"
#include "gamestate/Intro.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnAdviceState.h"
#include "gamestate/TurnFlags.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_Window.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/BoardSteps.h"
#include "rules/Decks.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"
#include "rules/TargetPrompt.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr int ATTACHMENT_OFFSET = 12;
constexpr float MARKER_DEPTH = 199.0f;
constexpr int STATE_13 = 13;
// The learner's mat, laid out once a game of the lesson is set up.
constexpr int PLAYER_MAT_ZONE = 1;

int SlotX(int slot)
{
    return GetHandSlotX(slot);
}

int HandRowY()
{
    return GetGameDisplay()->m_HandSlots[0].y;
}

// A raised card's bottom edge lies on the hand row.
int RaisedTop()
{
    // The raised top is the row's y minus one card height, so a raised card's bottom edge rests on
    // the hand row.
    return HandRowY() - GetGameDisplay()->GetCardHeight();
}

bool Meets(const RasterRect& a, const RasterRect& b)
{
    // The overlap test is strict: rectangles that only touch edges do not meet.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}


// Where a hand card between left and right rises to. The learner's mat stands above the hand's right part: a card
// below its life track, library or graveyard rises only to their lower edge, so that a risen hand never hides the
// token, the pile or the graveyard the learner is sent to.
int RaisedTopAt(int left, int right)
{
    const int top = RaisedTop();
    const RasterRect& mat = GetGameDisplay()->GetZoneRectByIndex(PLAYER_MAT_ZONE);
    // Outside the physical lesson, or while the mat zone is empty, every card rises to the plain
    // raised top.
    if (!IsPhysicalLesson() || mat.right <= mat.left)
        return top;
    int lowest = top;
    // Each mat place that overlaps the card's span horizontally and reaches below the raised top
    // pushes the top down to that place's bottom edge.
    for (const RasterRect& place : LearnersMatPlaces())
        if (left < place.right && place.left < right && top < place.bottom)
            lowest = std::max(lowest, place.bottom);
    // The result never drops below the hand row. For example, a raised top of 400 under a library
    // whose bottom is 430 gives 430, and a place whose bottom is 500 with the row at 480 gives
    // 480.
    return std::min(lowest, HandRowY());
}

int RaisedTopOfSlot(int slot)
{
    return RaisedTopAt(SlotX(slot), SlotX(slot) + GetGameDisplay()->GetCardWidth());
}

RasterRect HandArea()
{
    const GameDisplay& display = *GetGameDisplay();
    RasterRect area;
    // The hand area runs from zone 9's left edge to the screen's right and bottom edges, starting
    // at the hand row.
    area.left = display.GetZoneRectByIndex(9).left;
    area.top = HandRowY();
    area.right = s_ClientWidth;
    area.bottom = s_ClientHeight;
    return area;
}

RasterRect CardRect(const CardActor& card)
{
    RasterRect rect;
    GetGameDisplay()->GetCardRect(&card, rect, false);
    return rect;
}

bool Contains(const RasterRect& rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

void InsertSorted(std::vector<CardActor*>& list, CardActor* card)
{
    // upper_bound places a card after others with an equal sort key, so ties keep the order in
    // which cards were found.
    const auto place = std::upper_bound(list.begin(), list.end(), card, [](const CardActor* a, const CardActor* b) {
        return a->GetSortKey() < b->GetSortKey();
    });
    list.insert(place, card);
}

// The marker stands on the hand's row, or where the cards beside it rose to while the hand is raised.
void DrawInsertionMarker(const InsertionSlot& insertion, bool raised)
{
    const GameDisplay& display = *GetGameDisplay();
    // The between marker uses the display's m_InsertCard texture and ends at the left edge of the
    // slot. The slot marker uses "insertslot" and starts at the marker slot's x.
    const int texture = insertion.between ? display.m_InsertCard : GetTextureByName(u"insertslot");
    const TextureRecord& record = display.GetTextureRecord(texture);
    const int left = insertion.between ? SlotX(insertion.slot) - record.width : SlotX(insertion.markerSlot);
    const int right = left + record.width;
    const float top = static_cast<float>(raised ? RaisedTopAt(left, right) : HandRowY());
    GetRaster()->DrawTextureEx(texture, static_cast<float>(left), top, static_cast<float>(right),
                               top + static_cast<float>(record.height), MARKER_DEPTH, 0x80000000u);
}

void PlaceInsertingCard(TableInputState& input)
{
    CardActor* const card = input.insertingCard;
    // Only a card that IsCardBusy is placed.
    if (card == nullptr || !IsCardBusy(card))
        return;
    if (!Meets(CardRect(*card), HandArea())) {
        // A card dropped outside the hand area is moved to the end by SORT_KEY_LAST, unless it is
        // held and not in the library.
        if (!card->IsHeld() || card->IsInLibrary())
            card->SetSortKey(SORT_KEY_LAST);
        return;
    }
    input.faceDownDrag = false;
    if (IsIntroFinished() || !IntroGate(19)) {
        const TableFlowState& flow = GetTableFlow();
        const bool pending = std::find(flow.pendingSlots.begin(), flow.pendingSlots.end(), card) != flow.pendingSlots.end();
        // A card coming from a pending slot or from the library is not counted in handCount, so it
        // gets one extra slot. An empty hand keeps n at 0.
        int n = input.handCount;
        if (n > 0 && (pending || card->IsInLibrary()))
            ++n;
        int i = 0;
        // i is the number of slots whose x lies left of the card's x.
        while (i < n && static_cast<float>(SlotX(i)) < card->m_Position.x)
            ++i;
        // The card's current slot is its sort key / 4, capped at n. For example, key 8 gives slot
        // 2.
        const int k = std::min(card->GetSortKey() >> 2, n);
        const InsertionSlot insertion = FindInsertionSlot(n, i, k);
        DrawInsertionMarker(insertion, input.raisedIndex >= 0);
        if (card->IsInLibrary() || card->IsHeld() || pending || flow.cardDrawnByHand == card)
            card->SetSortKey(4 * insertion.slot - 2);
    }
}

// Rising cards ripple outward from the hovered slot, one slot every 100 ms.
void RaiseHand(TableInputState& input)
{
    if (input.raisedIndex < 0)
        return;
    // Unsigned subtraction keeps the elapsed time correct when the timer wraps.
    const std::uint32_t since = plat::TimeGetTime() - input.raiseStart;
    for (int j = 0; j < static_cast<int>(input.handList.size()); ++j) {
        CardActor* const card = input.handList[static_cast<std::size_t>(j)];
        if (card == input.insertingCard)
            continue;
        // The delay is the distance in slots times RAISE_RIPPLE_MS. With raisedIndex 2, the card
        // in slot 5 waits 300 ms.
        const std::uint32_t delay = static_cast<std::uint32_t>(std::abs(j - input.raisedIndex) * RAISE_RIPPLE_MS);
        // The hovered card rises at once and each other card rises once its delay has passed.
        // Cards still waiting ask for a later frame, timed from raiseStart, so the ripple goes on
        // without other input.
        if (j == input.raisedIndex || delay < since)
            card->m_TargetPoint.y = static_cast<float>(RaisedTopOfSlot(j));
        else
            RequestFrameAfter(input.raiseStart, delay + 1);
    }
    // handRaised is set even while some cards have not yet risen.
    input.handRaised = true;
    input.handSizeAtRaise = static_cast<int>(input.handList.size());
}

bool StaysRaised(const TableInputState& input)
{
    const GameDisplay& display = *GetGameDisplay();
    // This requires a non-empty handList. The caller tests for an empty hand before calling.
    const CardActor& first = *input.handList.front();
    const CardActor& last = *input.handList.back();
    RasterRect hand;
    hand.left = static_cast<int>(first.m_Position.x);
    hand.right = static_cast<int>(last.m_Position.x) + display.GetTextureRecord(last.m_Texture).width;
    hand.top = HandRowY();
    hand.bottom = s_ClientHeight;
    // During a drag, the hand stays raised as long as the dragged card overlaps the span of the
    // hand's cards.
    if (input.insertingCard != nullptr)
        return Meets(CardRect(*input.insertingCard), hand);
    if (Contains(hand, MouseState.x, MouseState.y))
        return true;
    if (input.raisedIndex < 0)
        return false;
    RasterRect raised;
    raised.left = SlotX(0);
    // The raised band runs from slot 0 to one card width past the last slot, since GetHandSlotX
    // clamps the size index to the last slot. It reaches from the raised top to the screen bottom.
    raised.right = SlotX(static_cast<int>(input.handList.size())) + display.GetCardWidth();
    raised.top = RaisedTop();
    raised.bottom = s_ClientHeight;
    return Contains(raised, MouseState.x, MouseState.y);
}

// The turn flags the drivers of both lessons hand over; the table flow's copies follow only the physical lesson.
const Actor* ActivePlayer()
{
    // If both flags are set, the human is taken.
    if (s_HumanTurn)
        return GetHumanPlayerActor();
    if (s_CpuTurn)
        return GetCpuPlayerActor();
    return nullptr;
}

void UpdatePhaseNumber()
{
    if (GetHumanPlayerActor() == nullptr || GetCpuPlayerActor() == nullptr)
        return;
    const Actor* const active = ActivePlayer();
    if (active == nullptr)
        return;
    TableFlowState& flow = GetTableFlow();
    // phaseSkip suppresses the update for exactly one call and is cleared by it.
    if (flow.phaseSkip) {
        flow.phaseSkip = false;
        return;
    }
    const int state = active->GetState();
    if (state == 18 || state == 19 || state == 0 || state == 1) {
        // States 0 and 1 are ignored until the intro has finished and the game has started. When
        // they do count, they also clear the after-combat flag, as states 18 and 19 do.
        if (state <= 1 && !(IsIntroFinished() && flow.gameStarted))
            return;
        s_PastCombat = false;
    }
    // The phase bar lights the display's current phase: the drivers set combat steps, the turn states the rest.
    int& phase = GetGameDisplay()->m_CurrentPhase;
    // online is true outside the physical lesson. A result of -1 leaves the phase bar unchanged.
    const int next = PhaseForState(state, phase, !IsPhysicalLesson());
    if (next >= 0)
        phase = next;
}

} // namespace

// The places of the learner's mat it is sent to: the life track, the library and the graveyard.
std::array<RasterRect, 3> LearnersMatPlaces()
{
    const GameDisplay& display = *GetGameDisplay();
    const RasterRect first = GetLifeTrackCell(PLAYER_HUMAN, LIFE_TRACK_CELLS);
    const RasterRect last = GetLifeTrackCell(PLAYER_HUMAN, 1);
    std::array<RasterRect, 3> places{};
    // The life track's box is the bounding rectangle of the highest cell and cell 1. min and max
    // are used because either cell may lie at any corner.
    places[0] = RasterRect{std::min(first.left, last.left), std::min(first.top, last.top),
                           std::max(first.right, last.right), std::max(first.bottom, last.bottom)};
    display.GetPlayerLibraryRect(places[1], true);
    display.GetPlayerGraveyardRect(places[2], true);
    return places;
}

int GetAttachmentOffset()
{
    return ATTACHMENT_OFFSET;
}

int GetHandSlotX(int slot)
{
    const GameDisplay& display = *GetGameDisplay();
    const int last = static_cast<int>(display.m_HandSlots.size()) - 1;
    // The slot is clamped to the existing slots, so a slot past the end gives the last slot's x.
    // This requires m_HandSlots to be non-empty.
    return display.m_HandSlots[static_cast<std::size_t>(std::clamp(slot, 0, last))].x;
}

InsertionSlot FindInsertionSlot(int n, int i, int k)
{
    InsertionSlot result;
    // If the card lies in its own slot or just right of it (i == k or i-1 == k), it stays at k. If
    // it lies past every card, it goes to n and the marker is drawn on slot n-1. For example, n=5,
    // i=5, k=2 gives slot 5 with marker 4. n=5, i=3, k=2 gives slot 2. n=5, i=1, k=3 falls to the
    // else branch and gives a between marker at slot 1.
    if (i >= n || i == k || i - 1 == k) {
        result.slot = (i == k || i - 1 == k) ? k : n;
        result.markerSlot = result.slot == n ? result.slot - 1 : result.slot;
        result.between = false;
    } else {
        result.slot = i;
        result.markerSlot = i;
        result.between = true;
    }
    return result;
}

int PhaseForState(int state, int phase, bool online)
{
    // The flow record is read only for state 7.
    const TableFlowState& flow = GetTableFlow();
    switch (state) {
    case 18: case 19: case 16: case 17: return 11;
    case 0: case 1: return 0;
    case 21: case 2: return 2;
    case 3: case 6: return 3;
    case 4: case 15: return 10;
    // The drivers' after-combat flag tells the second main phase from the first.
    case 5: return s_PastCombat ? 10 : 3;
    case 13: case 14: return 5;
    case 9: case 10: case 11: case 12: return 8;
    case 7:
        // Outside online play, or before phase 5, state 7 shows 5. Online, any block step shows 7.
        // An attack signal shows 6 only while the phase is still below 6. Otherwise the phase is
        // left as it is.
        if (!online || phase < 5)
            return 5;
        if (s_HumanBlockStep != 0 || s_CpuBlockStep != 0)
            return 7;
        if (phase < 6 && (flow.onlineAttackWord == 1 || (s_CpuTurn && flow.cpuAttackDecision)))
            return 6;
        return -1;
    default: return -1;
    }
}

// A card on its way to the hand. The card the turn's draw leaves on the library pile is taken from anywhere on
// the pile, as the learner sees it lie there; a press beside a counter-sized corner would be lost.
static void CreateWaitingCardWindow(CardActor* card)
{
    // Cards outside the lesson's pile case get a window of the counter box's size, 8 pixels taller
    // than the box.
    const GameDisplay& display = *GetGameDisplay();
    // The turn's card waits on the pile for the learner to drag it; the intro's opening cards lying there are
    // taken by clicks on the pile itself, which such a window would catch.
    if (IsPhysicalLesson() && !IsIntroRunning() && card->IsInLibrary() && card->m_DrawAnimation == 0) {
        RasterRect pile;
        display.GetPlayerLibraryRect(pile, true);
        CreateCardWindowAt(card, pile.left, pile.top, pile.right - pile.left, pile.bottom - pile.top);
        return;
    }
    const RasterRect& counter = display.m_CounterBoxes[0][0];
    CreateCardWindowForActor(card, counter.right - counter.left, counter.bottom - counter.top + 8);
}

void UpdateHandCards()
{
    TableInputState& input = GetTableInput();
    // All per-frame hand fields are reset, so any card that is no longer held drops out this
    // frame.
    input.handRaised = false;
    input.handSizeAtRaise = 0;
    input.handCount = 0;
    input.cpuNotAnimating = 0;
    input.insertingCard = nullptr;
    input.handList.clear();
    int heldCount = 0;
    // Kept from frame to frame: the hand is laid out every frame.
    static std::vector<CardActor*> windowed;
    static std::vector<CardActor*> waiting;
    windowed.clear();
    waiting.clear();
    for (int index = 0; index < GetActorCount(); ++index) {
        CardActor* const card = AsCardActor(GetActorAt(index));
        if (card == nullptr)
            continue;
        // Cards with any owner but 0 are only counted. A card counts when it is held, or shown
        // while dragged and arrived in the physical lesson, and is not animating its draw.
        if (card->GetOwner() != 0) {
            const bool shown = IsPhysicalLesson() && card->m_BeingDragged && card->m_Arrived;
            if ((card->IsHeld() || shown) && card->m_DrawAnimation == 0)
                ++input.cpuNotAnimating;
            continue;
        }
        if (card->IsHeld()) {
            // Only settled held cards outside the library take a hand slot.
            if (card->m_DrawAnimation == 0 && !card->IsInLibrary()) {
                ++input.handCount;
                InsertSorted(input.handList, card);
            }
            // Windows are created only once IntroGate(15) passes. A card being dragged gets one
            // only while its draw animation runs.
            if (IntroGate(15) && (!card->IsDragging() || card->m_DrawAnimation != 0)) {
                if (card->m_DrawAnimation == 0 && !card->IsInLibrary())
                    windowed.push_back(card);
                else if (GetTableFlow().pendingSlots[1] == nullptr)
                    waiting.push_back(card);
            }
            ++heldCount;
        }
        // A dragged card that is held or in the library becomes the inserting card, and the last
        // one found wins. A library card is also added to handList so it gets a slot.
        if (card->IsDragging() && (card->IsHeld() || card->IsInLibrary())) {
            input.insertingCard = card;
            if (card->IsInLibrary())
                InsertSorted(input.handList, card);
        }
    }
    // Where the cards of a full hand overlap, the one drawn in front (the lower sort key) takes the pointer: its
    // window comes last. A card on its way to the hand lies over them all.
    std::stable_sort(windowed.begin(), windowed.end(),
                     [](const CardActor* a, const CardActor* b) { return a->GetSortKey() > b->GetSortKey(); });
    const GameDisplay& display = *GetGameDisplay();
    for (CardActor* const card : windowed)
        CreateCardWindowForActor(card, display.GetCardWidth(), display.GetCardHeight());
    for (CardActor* const card : waiting)
        CreateWaitingCardWindow(card);
    input.humanHeldCount = heldCount;
    input.cpuHandCount = CountCpuHandCards();
}

void UpdateHandLayout()
{
    TableInputState& input = GetTableInput();
    TableFlowState& flow = GetTableFlow();
    // The first dragged card among the pending slots and the card drawn by hand becomes the
    // inserting card. It is appended to handList if missing, so the slots are spaced to include
    // it.
    for (CardActor* slot : {flow.pendingSlots[0], flow.pendingSlots[1], flow.pendingSlots[2], flow.cardDrawnByHand}) {
        if (slot != nullptr && slot->IsDragging()) {
            if (std::find(input.handList.begin(), input.handList.end(), slot) == input.handList.end())
                input.handList.push_back(slot);
            input.insertingCard = slot;
            break;
        }
    }
    const CardActor* const underMouse =
        GetCardWindowActor(GetGUIManager()->GetWindowAt(MouseState.x, MouseState.y));
    GetGameDisplay()->SpaceHandSlots(static_cast<int>(input.handList.size()));
    int hovered = -1;
    for (int i = 0; i < static_cast<int>(input.handList.size()); ++i) {
        CardActor* const card = input.handList[static_cast<std::size_t>(i)];
        // Keys are renumbered 4 apart, which leaves room for the 4 × slot - 2 key
        // PlaceInsertingCard gives a dragged card.
        card->SetSortKey(4 * i);
        // The inserting card keeps its target, since it follows the drag rather than a slot.
        if (card != input.insertingCard) {
            card->m_TargetPoint.x = static_cast<float>(SlotX(i));
            card->m_TargetPoint.y = static_cast<float>(HandRowY());
            // Cards of the highlighted type rise to their slot's raised top.
            if (GetHighlightedCardType() != -1 && card->GetCardType() == GetHighlightedCardType())
                card->m_TargetPoint.y = static_cast<float>(RaisedTopOfSlot(i));
        }
        // Hover is checked only in the physical lesson, and only the first hovered card in list
        // order counts.
        if (!IsPhysicalLesson() || hovered >= 0)
            continue;
        bool isHovered = false;
        if (input.insertingCard == nullptr)
            isHovered = !IsAdviceBlocked() && card == underMouse && !card->IsInLibrary() && !card->IsDragging() &&
                        (card->m_Flags & ACTOR_FLAG_PREVIEW_COPY) == 0;
        // The card drawn by hand comes from the library beside the hand: a risen hand would cover the library and
        // the life track while it is carried in.
        else if (card != input.insertingCard && input.insertingCard != flow.cardDrawnByHand)
            isHovered = Meets(CardRect(*input.insertingCard), HandArea()) &&
                        Meets(CardRect(*input.insertingCard), CardRect(*card));
        if (isHovered) {
            hovered = i;
            // raiseStart is set only when no card was raised. Moving from card to card does not
            // restart the ripple timing.
            if (input.raisedCard != card) {
                if (input.raisedCard == nullptr)
                    input.raiseStart = plat::TimeGetTime();
                input.raisedCard = card;
            }
        }
    }
    if (hovered < 0) {
        // The raise is dropped when the hand is empty, when StaysRaised fails, or while a card
        // drawn by hand is being carried.
        if (input.handList.empty() || !StaysRaised(input) || flow.cardDrawnByHand != nullptr) {
            input.raisedCard = nullptr;
            input.raisedIndex = -1;
        }
    } else if (input.raisedIndex < 0) {
        // raisedIndex keeps the first hovered slot until the raise is dropped, so the ripple stays
        // centred there while raisedCard follows the mouse.
        input.raisedIndex = hovered;
    }
    // Raising comes after the slot targets so it overrides their y. PlaceInsertingCard comes after
    // the renumbering, so its -2 key lasts until the next frame's sort.
    RaiseHand(input);
    PlaceInsertingCard(input);
    UpdatePhaseNumber();
}

CardActor* FindHandCardRisenFrom(int x, int y, int& rowX, int& rowY)
{
    const int row = HandRowY();
    // Only points inside the screen and at or below the hand row are checked.
    if (!IsPhysicalLesson() || x < 0 || y < row || x >= s_ClientWidth || y >= s_ClientHeight)
        return nullptr;
    const TableInputState& input = GetTableInput();
    const GameDisplay& display = *GetGameDisplay();
    const int width = display.GetCardWidth();
    const int height = display.GetCardHeight();
    // Earlier cards are drawn over later ones where they meet.
    for (CardActor* const card : input.handList) {
        if (card == input.insertingCard || card->IsDragging() || card->IsInLibrary() || card->m_DrawAnimation != 0)
            continue;
        const int left = static_cast<int>(card->m_Position.x);
        const int bottom = static_cast<int>(card->m_Position.y) + height;
        // The point must lie within the card's width and below the card's current bottom, in the
        // strip the risen card has left uncovered.
        if (x < left || x >= left + width || y < bottom)
            continue;
        rowX = left;
        // A point within one card height of the row maps to the row's top. A point lower down maps
        // to half a card height above it. With the row at 500 and a height of 100, y=550 gives 500
        // and y=620 gives 570.
        rowY = y < row + height ? row : y - height / 2;
        return card;
    }
    return nullptr;
}

static bool MayDrawFromLibrary()
{
    if (!IsPhysicalLesson() || GetTableFlow().cardDrawnByHand != nullptr || !(IsIntroFinished() || IntroGate(15)))
        return false;
    const Actor* const human = GetHumanPlayerActor();
    const Actor* const cpu = GetCpuPlayerActor();
    const bool state13 = (human != nullptr && human->GetState() == STATE_13) || (cpu != nullptr && cpu->GetState() == STATE_13);
    // All of these must hold, including IsHumanAllowedToAct being false, a ready life token, at
    // least one card left and no open target prompt.
    return !IsAdviceBlocked() && !IsHumanAllowedToAct() && IsLifeTokenReady() && CardsLeftInLibrary(true) >= 1 &&
           !state13 && !IsTargetPromptOpen();
}

void UpdateLibraryDraw()
{
    // The hand is laid out every frame, whether or not a draw follows.
    UpdateHandLayout();
    if (!MayDrawFromLibrary())
        return;
    RasterRect library;
    GetGameDisplay()->GetPlayerLibraryRect(library, false);
    const TableInputState& input = GetTableInput();
    // The draw needs a fresh click on the library with no GUI window, card window, pointed card or
    // dragged card under the mouse.
    if (!Contains(library, MouseState.x, MouseState.y) || MouseState.leftClicked == 0 ||
        GetGUIManager()->GetWindowAt(MouseState.x, MouseState.y) != nullptr || input.windowUnderMouse != nullptr ||
        input.pointedCard != nullptr || GetDraggedCard() != nullptr)
        return;
    CardActor* const card = CreateCardActor(0, 0);
    if (card == nullptr)
        return;
    // Recording the card as cardDrawnByHand blocks another draw through MayDrawFromLibrary. It
    // also keeps the hand lowered in UpdateHandLayout while the card is carried.
    GetTableFlow().cardDrawnByHand = card;
    card->SetOwner(0);
    card->SetHeld(true);
    card->SetInLibrary(false);
    // The card starts at the library's top-left corner and is dragged from the mouse point.
    card->m_Position.x = static_cast<float>(library.left);
    card->m_Position.y = static_cast<float>(library.top);
    card->BeginDrag(MouseState.x, MouseState.y);
    // A refused draw: the card back is a prop, so no library card is used up.
    card->m_BeingDragged = true;
}

void FlushActorRemovals()
{
    std::vector<Actor*> removals;
    // Swapping in an empty list means removals queued while actors are removed go into the next
    // flush rather than into this loop.
    removals.swap(GetTableFlow().pendingRemovals);
    for (Actor* actor : removals)
        RemoveActor(actor);
}

void ClampCardActorToTable(CardActor* card, bool alsoPosition)
{
    if (card == nullptr)
        return;
    const GameDisplay& display = *GetGameDisplay();
    const RasterRect rect = CardRect(*card);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    int x = static_cast<int>(card->m_TargetPoint.x);
    int y = static_cast<int>(card->m_TargetPoint.y);
    if (x < 0)
        x = 0;
    // The card is kept inside the left, right and top screen edges.
    if (x + width >= s_ClientWidth)
        x = s_ClientWidth - width;
    if (y < 0)
        y = 0;
    const int matBottom = display.GetZoneRectByIndex(41).top;
    const int matRight = display.GetZoneRectByIndex(9).right;
    // A card reaching past zone 9's right edge is lifted above the top of zone 41. A card left of
    // that edge is only kept above the screen bottom.
    if (y + height >= matBottom && x + width >= matRight)
        y = matBottom - height;
    else if (y + height >= s_ClientHeight && x + width < matRight)
        y = s_ClientHeight - height;
    if (alsoPosition) {
        card->m_Position.x = static_cast<float>(x);
        card->m_Position.y = static_cast<float>(y);
    } else if (x == rect.left && y == rect.top) {
        return;
    }
    card->m_TargetPoint.x = static_cast<float>(x);
    card->m_TargetPoint.y = static_cast<float>(y);
}
