/*
 * Holds the advice state that parks play: the owned lesson box, three pending-card slots kept in
 * the table flow's pendingSlots, and two pending cards kept here. Setters for the table-flow slots
 * go through SetPendingCard, which silences hint voices when a card is set. The blocking queries
 * read all of these together with the quit warning box and the lesson box's kind.
 */
#include "gamestate/AdviceState.h"

#include "engine/scene/GameDisplay.h"
#include "engine/sound/HintRegistry.h"
#include "gamestate/TableFlowState.h"
#include "gui/Messagebox.h"

#include <memory>

namespace {

constexpr int KIND_ATTACK_ERROR = 34;
constexpr int KIND_END_OF_GAME = 18;

std::unique_ptr<Messagebox> s_pLessonBox;
// The unaffordable card, the card being paid and the mistimed card are the table's first three special slots,
// which it draws where the card was left.
constexpr std::size_t SLOT_UNAFFORDABLE = 0;
constexpr std::size_t SLOT_BEING_PAID = 1;
constexpr std::size_t SLOT_MISTIMED = 2;
CardActor* s_pBlockErrorCard = nullptr;
CardActor* s_pRefusedAttacker = nullptr;

// Voices are stopped only when a hint registry exists, so setting a card also works without one.
void SetPendingCard(CardActor*& slot, CardActor* card)
{
    if (card != nullptr)
        if (HintRegistry* const hints = GetHintRegistry())
            hints->StopVoices();
    slot = card;
}

} // namespace

Messagebox* GetLessonBox()
{
    return s_pLessonBox.get();
}

void SetLessonBox(Messagebox* box)
{
    // Resetting to the pointer already owned would delete the box that is meant to stay, so the
    // same pointer is ignored.
    if (box == s_pLessonBox.get())
        return;
    s_pLessonBox.reset(box);
}

void DeleteLessonBox()
{
    s_pLessonBox.reset();
}

bool IsLessonBoxShowing()
{
    const GameDisplay* const display = GetGameDisplay();
    // Ownership alone is not enough: a box still held here but not registered with the display
    // does not count as showing.
    return s_pLessonBox != nullptr && display != nullptr && display->IsWindowRegistered(s_pLessonBox.get());
}

CardActor* GetCardBeingPaid()
{
    return GetTableFlow().pendingSlots[SLOT_BEING_PAID];
}

void SetCardBeingPaid(CardActor* card)
{
    SetPendingCard(GetTableFlow().pendingSlots[SLOT_BEING_PAID], card);
}

CardActor* GetUnaffordableCard()
{
    return GetTableFlow().pendingSlots[SLOT_UNAFFORDABLE];
}

void SetUnaffordableCard(CardActor* card)
{
    SetPendingCard(GetTableFlow().pendingSlots[SLOT_UNAFFORDABLE], card);
}

CardActor* GetMistimedCard()
{
    return GetTableFlow().pendingSlots[SLOT_MISTIMED];
}

void SetMistimedCard(CardActor* card)
{
    SetPendingCard(GetTableFlow().pendingSlots[SLOT_MISTIMED], card);
}

bool IsRefusedCardParked()
{
    return GetCardBeingPaid() != nullptr || GetUnaffordableCard() != nullptr || GetMistimedCard() != nullptr;
}

CardActor* GetBlockErrorCard()
{
    return s_pBlockErrorCard;
}

void SetBlockErrorCard(CardActor* card)
{
    s_pBlockErrorCard = card;
}

CardActor* GetRefusedAttacker()
{
    return s_pRefusedAttacker;
}

void SetRefusedAttacker(CardActor* card)
{
    s_pRefusedAttacker = card;
}

void ClearAdviceCards()
{
    // Empties every entry of the table flow's pending slots, the three named here among them.
    GetTableFlow().pendingSlots = {};
    s_pBlockErrorCard = nullptr;
    s_pRefusedAttacker = nullptr;
}

bool IsAdviceBlocked()
{
    return GetTableFlow().cardDrawnByHand != nullptr || IsAdviceBlockedApartFromDraw();
}

bool IsAdviceBlockedApartFromDraw()
{
    // Every entry of pendingSlots is checked, not only the three named slots.
    for (const CardActor* const card : GetTableFlow().pendingSlots)
        if (card != nullptr)
            return true;
    if (s_pBlockErrorCard != nullptr || s_pRefusedAttacker != nullptr || GetQuitWarningBox() != nullptr)
        return true;
    if (!IsLessonBoxShowing())
        return false;
    // The box is read only after IsLessonBoxShowing has confirmed that it exists and is
    // registered.
    const int kind = s_pLessonBox->GetKindNumber();
    return kind == KIND_ATTACK_ERROR || kind == KIND_END_OF_GAME;
}

bool IsLibraryHighlightWanted()
{
    const GameDisplay* const display = GetGameDisplay();
    return display != nullptr && display->m_LibraryHighlight && !IsAdviceBlocked();
}
