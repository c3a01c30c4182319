#include "cards/CardPicking.h"

#include "engine/core/FrameWake.h"
#include "rules/TableSelection.h"

#include "cards/CardActor.h"
#include "cards/CardOverLay.h"
#include "cards/CardWindow.h"
#include "cards/CardWindows.h"
#include "cards/HandLayout.h"
#include "cards/TableInput.h"
#include "cards/TableScene.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/AdviceState.h"
#include "gamestate/Intro.h"
#include "gamestate/TableFlowState.h"
#include "gui/DialogManager.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_Window.h"
#include "gui/Messagebox.h"
#include "platform/Platform.h"
#include "rules/Decks.h"
#include "rules/SpellStack.h"

#include <algorithm>
#include <vector>

namespace {

constexpr float PREVIEW_DEPTH = 19900.0f;
constexpr float EMPTY_PREVIEW_DEPTH = 500.0f;
constexpr std::uint16_t WHITE = 0xFFFF;

bool IntroHidesTable()
{
    return IsIntroRunning() && !IntroGate(15);
}

// The mouse lies left of and below the layout's corner point.
bool IsMouseInHoverCorner()
{
    const MatPoint& corner = GetGameDisplay()->m_HoverCorner;
    return MouseState.x < corner.x && MouseState.y > corner.y;
}

void UpdatePreviewRequest(TableInputState& input)
{
    if (!input.previewRequested)
        return;
    input.focusedCard = input.requestedCard;
    const std::uint32_t now = plat::TimeGetTime();
    if (!input.previewTimerRunning) {
        input.previewTimerRunning = true;
        input.previewStart = now;
    } else if (now - input.previewStart > input.previewDuration) {
        input.previewTimerRunning = false;
        input.previewRequested = false;
    }
    if (input.previewTimerRunning)
        RequestFrameAfter(input.previewStart, input.previewDuration + 1);
}

void ClearPicking(TableInputState& input)
{
    input.windowUnderMouse = nullptr;
    input.hoveredCard = nullptr;
    input.pointedCard = nullptr;
    input.hoverReaction = 0;
}

bool IsTableLand(const CardActor* card)
{
    return card != nullptr && card->IsLand() && !card->IsHeld() && !card->IsInLibrary() &&
           card->GetTapState() != TAP_OFF_TABLE;
}

bool Overlap(const RasterRect& a, const GUI_Window& b)
{
    return a.left < b.GetRight() && b.GetLeft() < a.right && a.top < b.GetBottom() && b.GetTop() < a.bottom;
}

// The rectangle round the card's window and the windows of the lands piled with it (the same owner's lands of the
// same kind, overlapping): a land under another of its pile shows only as a strip, which the text box must leave
// free for the click.
RasterRect PileRect(const CardActor& card, const GUI_Window& window)
{
    RasterRect pile{window.GetLeft(), window.GetTop(), window.GetRight(), window.GetBottom()};
    if (!IsTableLand(&card))
        return pile;
    std::vector<const GUI_Window*> others;
    for (const GUI_Window* const other : GetGUIManager()->GetWindows()) {
        const CardActor* const land = GetCardWindowActor(other);
        if (other != &window && other != GetCloseUpWindow() && IsTableLand(land) &&
            land->GetOwner() == card.GetOwner() && land->GetBasicLandKind() == card.GetBasicLandKind())
            others.push_back(other);
    }
    // Grow until no further window of the kind touches the pile.
    for (bool grown = true; grown;) {
        grown = false;
        for (auto it = others.begin(); it != others.end();) {
            if (!Overlap(pile, **it)) {
                ++it;
                continue;
            }
            pile = RasterRect{std::min(pile.left, (*it)->GetLeft()), std::min(pile.top, (*it)->GetTop()),
                              std::max(pile.right, (*it)->GetRight()), std::max(pile.bottom, (*it)->GetBottom())};
            it = others.erase(it);
            grown = true;
        }
    }
    return pile;
}

// The hover text box beside the card's pile, kept on the client; at the zoom place in the fixed rectangle.
void DrawHoverPopup(TableInputState& input, CardActor& card)
{
    if (!(IsOnlineLesson() || IsIntroRunning() || input.fixedZoom))
        return;
    input.popupShown = true;
    CardOverLay* const overlay = GetCardOverlay(card);
    if (overlay == nullptr)
        return;
    RasterRect rect{input.zoomX, input.zoomY, input.zoomX, input.zoomY};
    if (input.fixedZoom || input.windowUnderMouse == nullptr) {
        overlay->DrawPopup(rect, nullptr);
        return;
    }
    const RasterRect pile = PileRect(card, *input.windowUnderMouse);
    overlay->DrawPopup(rect, &pile);
}

} // namespace

CardActor& GetPreviewCopy()
{
    static CardActor s_copy;
    return s_copy;
}

void ClearPreviewCopy()
{
    static const CardActor s_Blank;
    GetPreviewCopy().CopyForPreview(s_Blank);
}

void RequestCardPreview(CardActor* card, std::uint32_t durationMs)
{
    TableInputState& input = GetTableInput();
    input.previewRequested = true;
    input.requestedCard = card;
    input.previewTimerRunning = false;
    input.previewDuration = durationMs;
}

namespace {

// The close-up's copy after a scene load, before the new game has focused a card.
bool IsEmptyPreviewCopy(const CardActor* card)
{
    return card == &GetPreviewCopy() && card->GetCard() == nullptr;
}

// The card of the window under the mouse. The emptied close-up shows no card: pointing at it points at none.
CardActor* CardUnderMouse(const TableInputState& input)
{
    CardActor* card = GetCardWindowActor(input.windowUnderMouse);
    // The hand rises away from the mouse that raised it: pointing where a card rose from still points at it.
    if (card == nullptr && input.windowUnderMouse == nullptr) {
        int rowX = 0;
        int rowY = 0;
        card = FindHandCardRisenFrom(MouseState.x, MouseState.y, rowX, rowY);
    }
    return IsEmptyPreviewCopy(card) ? nullptr : card;
}

// The close-up window only shows a copy of the card last pointed at, and the copy becomes whatever card is pointed
// at next: a press on it would act on the copy (start its ability, tap it for mana, carry it as a blocker that the
// next copy lets go of without a drop), so it does nothing.
void IgnorePressOnCloseUp(const TableInputState& input)
{
    if (MouseState.leftClicked == 0 || input.windowUnderMouse != GetCloseUpWindow())
        return;
    MouseState.leftClicked = 0;
    MouseState.clickConsumed = 1;
}

bool IsLessonTagBusy(int tag)
{
    if (!IsPhysicalLesson())
        return false;
    const int last = s_GameMode == 1 ? 57 : 59;
    if (tag < 56 || tag > last)
        return false;
    return IsNormalDialogShown() || IsPriorityDialogShown() || HasNormalDialogQueued() || HasPriorityDialogQueued() ||
           IsAdviceBlocked();
}

} // namespace

bool IsTaggedActorBusy(const Actor* actor)
{
    const CardActor* const card = AsCardActor(actor);
    return card != nullptr && IsLessonTagBusy(card->GetLessonTag());
}

bool IsTaggedActorBusy(const Messagebox* balloon)
{
    return balloon != nullptr && IsLessonTagBusy(balloon->GetKindNumber());
}

void UpdateCardUnderCursor()
{
    TableInputState& input = GetTableInput();
    UpdatePreviewRequest(input);
    if (input.pickingReady != 0) {
        // The settings menu's panel lies over the table: pointing at it points at no card.
        if (MouseState.x < 0 || MouseState.y < 0 || MouseState.x >= s_ClientWidth || MouseState.y >= s_ClientHeight ||
            GetTableSelection().settingsMenuOpen) {
            ClearPicking(input);
        } else {
            if (input.focusedCard != nullptr && GetSpellStack().GetTopCard() == nullptr && !IntroHidesTable())
                GetPreviewCopy().CopyForPreview(*input.focusedCard);
            input.windowUnderMouse = GetGUIManager()->GetWindowAt(MouseState.x, MouseState.y);
            IgnorePressOnCloseUp(input);
            CardActor* const card = CardUnderMouse(input);
            if (card != nullptr) {
                input.hoveredCard = card;
                input.pointedCard = card;
                input.lastPointedCard = card;
            } else {
                input.hoveredCard = nullptr;
                input.pointedCard = nullptr;
                input.hoverReaction = 0;
            }
        }
    }
    input.pickingReady = 1;
}

bool UpdateCardZoom()
{
    TableInputState& input = GetTableInput();
    input.zoomShown = false;
    input.fixedZoom = false;
    input.popupShown = false;
    const std::uint32_t now = plat::TimeGetTime();
    if (GetDraggedCard() != nullptr) {
        input.timedCard = input.hoveredCard;
        input.hoverElapsed = 0;
        input.hoverLast = now;
    }
    if (MouseState.leftHeld != 0)
        return false;
    CardActor* const hovered = input.hoveredCard;
    if (IsOnlineLesson() && IsIntroFinished() && hovered != nullptr && IsMouseInHoverCorner()) {
        input.zoomShown = true;
        return false;
    }
    const RasterRect& preview = GetGameDisplay()->m_PreviewRect;
    if ((IsIntroFinished() || IntroGate(9)) && MouseState.x >= preview.left && MouseState.x <= preview.right &&
        MouseState.y >= preview.top && MouseState.y <= preview.bottom && preview.right > preview.left) {
        input.zoomX = preview.left + 9;
        input.zoomY = preview.top + 178;
        input.fixedZoom = true;
    }
    UpdateCardUnderCursor();
    if (input.timedCard != nullptr && input.timedCard == input.hoveredCard) {
        input.hoverElapsed += now - input.hoverLast;
        input.hoverLast = now;
    } else {
        input.hoverElapsed = 0;
        input.hoverLast = now;
        input.timedCard = input.hoveredCard;
    }
    // The zoom, then the popup, come after the pointer has rested on the card this long. The pin that keeps the
    // counter from growing shows nothing: it waits for the next frame the loop draws, as a sleeping loop wakes
    // for no change.
    if (input.timedCard != nullptr) {
        if (input.hoverElapsed < ZOOM_DELAY_MS)
            RequestFrameAt(now + (ZOOM_DELAY_MS - input.hoverElapsed));
        else if (input.hoverElapsed < POPUP_DELAY_MS)
            RequestFrameAt(now + (POPUP_DELAY_MS - input.hoverElapsed));
    }
    if (input.hoverElapsed < ZOOM_DELAY_MS)
        return true;
    CardActor* const card = CardUnderMouse(input);
    if (card != nullptr) {
        if (input.hoverElapsed >= POPUP_DELAY_MS) {
            if (card->IsInLibrary() && card != GetTableFlow().pendingSlots[1] && IsActorRegistered(card)) {
                input.hoverElapsed = 0;
                return true;
            }
            DrawHoverPopup(input, *card);
        }
        input.zoomShown = true;
    }
    if (input.hoverElapsed >= HOVER_PIN_MS)
        input.hoverElapsed = HOVER_PINNED_MS;
    return true;
}

void DrawCardPreview()
{
    if (!IntroGate(15) && !IntroGate(9))
        return;
    TableInputState& input = GetTableInput();
    TableFlowState& flow = GetTableFlow();
    CardActor* temporary = nullptr;
    if (input.forcedPreviewId != 0) {
        temporary = CreateCardActor(input.forcedPreviewId, 0);
        if (temporary != nullptr) {
            input.pointedCard = temporary;
            temporary->BeginDrag(MouseState.x, MouseState.y);
        }
    }
    if (input.previewRequested)
        input.focusedCard = input.requestedCard;
    else if (IsPhysicalLesson() && input.zoomShown && input.pointedCard != nullptr)
        input.focusedCard = input.pointedCard;
    else if (IsOnlineLesson())
        input.focusedCard = input.pointedCard != nullptr ? input.pointedCard : input.lastPointedCard;
    if (IntroHidesTable())
        input.focusedCard = nullptr;
    CardActor* const focus = input.focusedCard;
    if (focus != nullptr && focus != flow.pendingSlots[1] &&
        (focus->m_DrawAnimation != 0 || focus == flow.currentCard))
        input.focusedCard = nullptr;
    const RasterRect& rect = GetGameDisplay()->m_PreviewRect;
    CardOverLay* const overlay = input.focusedCard != nullptr && !IsEmptyPreviewCopy(input.focusedCard)
                                     ? GetCardOverlay(*input.focusedCard)
                                     : nullptr;
    if (overlay == nullptr) {
        if (IsOnlineLesson())
            DrawPileImage(rect, 6, EMPTY_PREVIEW_DEPTH);
    } else if (!input.focusedCard->m_Arrived) {
        CardActor* const pending = GetSpellStack().GetTopCard();
        const int style = pending != nullptr && IsMouseInHoverCorner() ? 2 : 1;
        if (IsPhysicalLesson())
            DrawFrameRect(static_cast<float>(rect.left - 1), static_cast<float>(rect.top - 1),
                          static_cast<float>(rect.right + 1), static_cast<float>(rect.bottom + 1), PREVIEW_DEPTH,
                          WHITE, false, 1.0f);
        overlay->Draw(rect, input.focusedCard, style, PREVIEW_DEPTH);
        if (style == 2 && input.focusedCard == pending)
            overlay->Draw(rect, nullptr, OVERLAY_EFFECT_PANEL, PREVIEW_DEPTH);
    } else if (IsOnlineLesson()) {
        DrawPileImage(rect, 6, EMPTY_PREVIEW_DEPTH);
    }
    if (temporary != nullptr) {
        if (input.windowUnderMouse != nullptr && GetCardWindowActor(input.windowUnderMouse) == temporary)
            input.windowUnderMouse = nullptr;
        RemoveActor(temporary);
        input.pointedCard = nullptr;
    }
}
