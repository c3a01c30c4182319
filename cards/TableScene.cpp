#include "cards/TableScene.h"

#include "cards/GameLog.h"
#include "cards/TableInput.h"
#include "engine/scene/GameDisplay.h"

namespace {

TableSceneFields s_Fields;
PopupRect s_SavedPopupRect;

} // namespace

TableSceneFields& GetTableSceneFields()
{
    return s_Fields;
}

void ClearGameLog()
{
    GameLog::Clear();
}

void ResetHover()
{
    // The pointing starts afresh; the close-up goes on showing its card, the online one the card last pointed at,
    // and a preview the lesson asked for runs its time.
    const TableInputState kept = GetTableInput();
    ResetTableInput();
    TableInputState& input = GetTableInput();
    input.lastPointedCard = kept.lastPointedCard;
    input.focusedCard = kept.focusedCard;
    input.previewRequested = kept.previewRequested;
    input.requestedCard = kept.requestedCard;
    input.previewTimerRunning = kept.previewTimerRunning;
    input.previewStart = kept.previewStart;
    input.previewDuration = kept.previewDuration;
    // The table is laid out for the client again and drawn whole; the cards jump to their new places.
    GameDisplay* const display = GetGameDisplay();
    display->m_RelayoutRequested = true;
    display->m_LayoutDone = false;
    GetTableInput().relayout = true;
}

void UpdatePopupDrag()
{
    GetGameDisplay()->DragMessageDialogs();
}

PopupRect& GetSavedPopupRect()
{
    return s_SavedPopupRect;
}

void SavePopupRect()
{
}

void RestorePopupRect(const PopupRect& /*rect*/)
{
}

