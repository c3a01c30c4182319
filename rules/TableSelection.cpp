/*
 * Keeps the one shared table selection, resets it to its defaults, and clears a removed card from
 * each card slot and from the X-tapped sources.
 */
#include "rules/TableSelection.h"

#include <initializer_list>
#include <vector>

namespace {

TableSelection s_Selection;

} // namespace

TableSelection& GetTableSelection()
{
    return s_Selection;
}

void ClearTableSelection()
{
    s_Selection = TableSelection();
}

void ForgetSelectedCard(const CardActor* card)
{
    if (card == nullptr)
        return;
    for (CardActor** slot : {&s_Selection.selectedCard, &s_Selection.pendingAbility, &s_Selection.pendingSpell,
                             &s_Selection.xCostCard}) {
        if (*slot == card)
            *slot = nullptr;
    }
    // Erases every occurrence of the card, not only the first.
    std::erase(s_Selection.xTappedSources, card);
}
