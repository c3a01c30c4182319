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
    // The pointing starts afresh; the online close-up goes on showing the card last pointed at.
    CardActor* const shown = GetTableInput().lastPointedCard;
    ResetTableInput();
    GetTableInput().lastPointedCard = shown;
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

