/*
 * Keeps the card dialogs that game events can raise and shows at most one at a time.
 * PostDialogEvent tests every armed dialog against an event and queues the ones that match, modal
 * ones on the priority queue and the rest on the normal queue. It also drops any queued or shown
 * dialog that the event makes obsolete. Each call to UpdateDialogQueue hides the current dialog
 * while the table is busy and opens the explanations of pressed links. Once the current dialog is
 * answered, it shows the next queued one, priority first. The armed and retired lists own the
 * dialogs; the queues and the current pointer only borrow them.
 */
#include "gui/DialogManager.h"

#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/HintRegistry.h"
#include "gui/CardSpecificDialog.h"
#include "gui/ExplanatoryWindow.h"
#include "gui/GUI_TextButton.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace {

// Empty until SetDialogGameQueries is called; a null query counts as not busy.
DialogGameQueries s_Queries;
CardSpecificDialog* s_pCurrent = nullptr;
std::deque<CardSpecificDialog*> s_PriorityQueue;
std::deque<CardSpecificDialog*> s_NormalQueue;
// Every dialog is owned by exactly one of these two.
std::vector<std::unique_ptr<CardSpecificDialog>> s_Armed;
std::vector<std::unique_ptr<CardSpecificDialog>> s_Retired;

bool IsShown(const CardSpecificDialog* dialog)
{
    return dialog != nullptr && GetGameDisplay()->IsWindowRegistered(dialog);
}

bool IsTableBusy()
{
    // The table is busy while CountPendingCards(0) counts any cards, or while the life token is
    // not ready.
    const bool pending = s_Queries.CountPendingCards != nullptr && s_Queries.CountPendingCards(0) > 0;
    const bool tokenBusy = s_Queries.IsLifeTokenReady != nullptr && !s_Queries.IsLifeTokenReady();
    return pending || tokenBusy;
}

void DropObsolete(std::deque<CardSpecificDialog*>& queue, int event, Actor* card)
{
    // A dialog whose TestCardEvent answers true for this event leaves the queue without being
    // shown; its owning list still holds it.
    std::erase_if(queue, [&](CardSpecificDialog* dialog) { return dialog->TestCardEvent(event, card); });
}

// The front of the queue becomes current and is shown.
void ShowNext(std::deque<CardSpecificDialog*>& queue)
{
    GameDisplay* const display = GetGameDisplay();
    // The previous current dialog is taken down first, so only one card dialog is registered at a
    // time.
    if (s_pCurrent != nullptr && display->IsWindowRegistered(s_pCurrent))
        display->UnregisterWindow(s_pCurrent);
    s_pCurrent = queue.front();
    queue.pop_front();
    s_pCurrent->ColorLinkLabels();
    // It is placed before it is registered, so it appears already sized and positioned.
    s_pCurrent->PlaceOnScreen();
    display->RegisterWindow(s_pCurrent);
}

bool IsDialogShown(bool modal)
{
    // A hidden dialog, or one no longer registered, counts as not shown.
    return s_pCurrent != nullptr && s_pCurrent->IsModal() == modal && !s_pCurrent->IsHidden() &&
           IsShown(s_pCurrent);
}

} // namespace

void SetDialogGameQueries(const DialogGameQueries& queries)
{
    s_Queries = queries;
}

void AddArmedDialog(std::unique_ptr<CardSpecificDialog> dialog)
{
    if (dialog != nullptr)
        s_Armed.push_back(std::move(dialog));
}

void PostDialogEvent(int event, Actor* card)
{
    // In the online lesson, no event raises or drops a card dialog.
    if (IsOnlineLesson())
        return;
    // The shown dialog comes down when the event makes it obsolete; ownership stays with the armed
    // or retired list.
    if (IsShown(s_pCurrent) && s_pCurrent->TestCardEvent(event, card)) {
        GetGameDisplay()->UnregisterWindow(s_pCurrent);
        s_pCurrent = nullptr;
    }
    DropObsolete(s_PriorityQueue, event, card);
    DropObsolete(s_NormalQueue, event, card);

    for (auto it = s_Armed.begin(); it != s_Armed.end();) {
        CardSpecificDialog* const dialog = it->get();
        if (!dialog->TestEvent(event, card)) {
            ++it;
            continue;
        }
        (dialog->IsModal() ? s_PriorityQueue : s_NormalQueue).push_back(dialog);
        dialog->IncShownCount();
        // Once the limit is reached, ownership moves to the retired list, so later events no
        // longer test the dialog. The queue still holds the pointer and will show it.
        if (dialog->IsExhausted()) {
            s_Retired.push_back(std::move(*it));
            it = s_Armed.erase(it);
        } else {
            ++it;
        }
    }
}

bool UpdateDialogQueue()
{
    if (IsOnlineLesson())
        return false;
    if (IsShown(s_pCurrent)) {
        // While the table is busy the dialog hides, and the caller is told that nothing is
        // showing.
        if (IsTableBusy()) {
            s_pCurrent->SetHidden(true);
            return false;
        }
        // Back from hiding, the dialog comes in front of what opened meanwhile.
        if (s_pCurrent->IsHidden()) {
            s_pCurrent->SetHidden(false);
            GetGameDisplay()->BringWindowToFront(s_pCurrent);
        }
        // An unanswered dialog stays up. A pressed link button's tag is its link index, so that
        // button is recoloured, the press is cleared and the explanation opens.
        if (!s_pCurrent->IsAnswered()) {
            const int link = s_pCurrent->GetPressedButton();
            if (link >= 0) {
                SetWindowColor(s_pCurrent->FindExtraWindowByTag(link), 0, 160, 224, 255);
                s_pCurrent->ClearPressedButton();
                s_pCurrent->OpenExplanation(link);
            }
            return true;
        }
        // Once answered, the dialog comes down, its voices stop, and the same call goes on to show
        // the next dialog.
        GetGameDisplay()->UnregisterWindow(s_pCurrent);
        s_pCurrent = nullptr;
        GetHintRegistry()->StopVoices();
    }
    if (!s_PriorityQueue.empty()) {
        ShowNext(s_PriorityQueue);
        return true;
    }
    if (!s_NormalQueue.empty()) {
        ShowNext(s_NormalQueue);
        return true;
    }
    return false;
}

void DestroyAllDialogs()
{
    GameDisplay* const display = GetGameDisplay();
    if (s_pCurrent != nullptr && display->IsWindowRegistered(s_pCurrent))
        display->UnregisterWindow(s_pCurrent);
    s_pCurrent = nullptr;
    s_PriorityQueue.clear();
    s_NormalQueue.clear();
    // The borrowing queues and current pointer are cleared before the owning lists free the
    // dialogs.
    s_Armed.clear();
    s_Retired.clear();
}

bool IsPriorityDialogShown()
{
    return IsDialogShown(true);
}

bool IsNormalDialogShown()
{
    return IsDialogShown(false);
}

bool HasPriorityDialogQueued()
{
    return !s_PriorityQueue.empty();
}

bool HasNormalDialogQueued()
{
    return !s_NormalQueue.empty();
}

void HideCurrentDialog()
{
    if (IsShown(s_pCurrent))
        s_pCurrent->SetHidden(true);
}

CardSpecificDialog* GetCurrentDialog()
{
    return s_pCurrent;
}

int CountArmedDialogs()
{
    return static_cast<int>(s_Armed.size());
}

CardSpecificDialog* GetArmedDialog(int index)
{
    // An out-of-range index answers null.
    return index >= 0 && index < CountArmedDialogs() ? s_Armed[static_cast<std::size_t>(index)].get() : nullptr;
}
