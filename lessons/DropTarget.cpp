#include "lessons/DropTarget.h"

#include "cards/CardActor.h"
#include "cards/TableDrawing.h"
#include "engine/scene/GameDisplay.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace {

// The card rides on the dragged one: attached to it, or to a card that is (a chain of hosts no longer than the
// slots a card has).
bool RidesOn(const CardActor& card, const CardActor& dragged)
{
    for (int slot = 0; slot < CARD_SLOT_COUNT; ++slot)
        if (dragged.GetAttachment(slot) == &card)
            return true;
    const CardActor* host = card.GetHost();
    for (int link = 0; host != nullptr && link < CARD_SLOT_COUNT; ++link, host = host->GetHost())
        if (host == &dragged)
            return true;
    return false;
}

// Where the card came in the last frame's drawing, front first; cards it did not draw come last.
std::size_t DrawingRank(const CardActor* card)
{
    const std::vector<TableCardDraw>& drawn = GetTableCardsDrawn();
    for (std::size_t rank = 0; rank < drawn.size(); ++rank)
        if (drawn[rank].card == card)
            return rank;
    return std::numeric_limits<std::size_t>::max();
}

} // namespace

CardActor* GetDropTargetCard(const CardActor* dragged)
{
    const GameDisplay* const display = GetGameDisplay();
    if (dragged == nullptr || display == nullptr)
        return nullptr;
    RasterRect own;
    display->GetCardRect(dragged, own, false);
    const int x = (own.left + own.right) / 2;
    const int y = (own.top + own.bottom) / 2;
    CardActor* target = nullptr;
    std::size_t targetRank = 0;
    for (int i = 0; i < GetActorCount(); ++i) {
        CardActor* const card = AsCardActor(GetActorAt(i));
        if (card == nullptr || card == dragged || card->IsHeld() || card->IsInLibrary() || !card->IsNotLeaving() ||
            RidesOn(*card, *dragged))
            continue;
        RasterRect rect;
        display->GetCardRect(card, rect, false);
        if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom)
            continue;
        const std::size_t rank = DrawingRank(card);
        if (target == nullptr || rank < targetRank) {
            target = card;
            targetRank = rank;
        }
    }
    return target;
}
