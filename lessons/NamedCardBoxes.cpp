/*
 * Moves the table's message boxes clear of the cards their text names. KeepBoxesClearOfNamedCards
 * does nothing without a display or while a quit warning box exists; otherwise, for each
 * registered, visible box that is not a word balloon, it collects the named, visible cards and
 * hands them to KeepLessonBoxClearOf.
 */
#include "lessons/NamedCardBoxes.h"

#include "cards/CardActor.h"
#include "engine/scene/GameDisplay.h"
#include "gui/Messagebox.h"
#include "gui/WordBalloon.h"
#include "lessons/LessonBox.h"
#include "rules/BoardQueries.h"
#include "rules/PlayerState.h"

#include <string_view>
#include <vector>

namespace {

// The cards whose names the words hold and whose faces the learner sees.
std::vector<const CardActor*> CardsNamedIn(std::u16string_view words)
{
    std::vector<const CardActor*> named;
    for (const CardActor* const card : GetCardActors()) {
        const char16_t* const name = card->GetNameField();
        // A card with no name or an empty name is skipped, since an empty name would be found in
        // any text; library cards are never named.
        if (name == nullptr || *name == 0 || card->IsInLibrary())
            continue;
        // A held card counts only in the learner's hand; any other card counts on the stack, on
        // the table, or while its exit move runs backward.
        const bool seen = card->IsHeld() ? card->GetOwner() == PLAYER_HUMAN
                                         : card->IsOnStack() || card->GetTapState() != TAP_OFF_TABLE ||
                                               card->IsExitMoveBackward();
        // A plain substring test: a name found inside a longer name or word also counts.
        if (seen && words.find(name) != std::u16string_view::npos)
            named.push_back(card);
    }
    return named;
}

} // namespace

void KeepBoxesClearOfNamedCards()
{
    const GameDisplay* const display = GetGameDisplay();
    if (display == nullptr || GetQuitWarningBox() != nullptr)
        return;
    // The loop runs over a copy of the window list, so changes to the display's own list while
    // boxes are moved do not disturb it.
    for (GUI_Window* const window : std::vector<GUI_Window*>(display->GetGameWindows())) {
        Messagebox* const box = WindowCast<Messagebox>(window);
        if (box == nullptr || box->IsHidden() || dynamic_cast<WordBalloon*>(box) != nullptr ||
            !display->IsWindowRegistered(box))
            continue;
        KeepLessonBoxClearOf(*box, CardsNamedIn(box->GetText()));
    }
}
