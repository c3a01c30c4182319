/*
 * Runs one card actor's frame. CardBehaviour sets the card up on its first frame, lets a card
 * leave the library, and places cards that are not in the human's hand. It then passes a click on
 * the card to the lesson's tap handler and either eases the card towards its target point or keeps
 * it under the pointer while it is dragged. Last, it draws a held card of owner 0 with its
 * highlight. The steps share state through the table flow, the table input and the mouse globals,
 * and each runs in this order every frame.
 */
#include "cards/CardBehaviour.h"

#include "cards/CardActor.h"
#include "cards/CardOverLay.h"
#include "cards/CardWindows.h"
#include "cards/HandLayout.h"
#include "cards/TableInput.h"
#include "engine/core/Easing.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/scene/ScriptParser.h"
#include "gamestate/Intro.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TableLessonCalls.h"
#include "gamestate/TurnAdviceState.h"
#include "gamestate/TurnFlags.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_Window.h"
#include "rules/GameQueries.h"
#include "rules/SpellStack.h"
#include "rules/Usability.h"

#include <algorithm>

namespace {

constexpr float HELD_CARD_DEPTH_LIMIT = 19999.0f;
constexpr float HALF_TURN = 3.14159f;
// The human player actor's state in which an online drag stops following the pointer and ends.
constexpr int ONLINE_DRAG_END_STATE = 22;
// The human player actor's state in which, on the human's turn and with an empty spell stack, a
// pointed card may glow.
constexpr int HUMAN_CAN_CAST_STATE = 5;

// Puts the card on its owner's library pile at the pile's depth: owner 1 uses the opponent's pile,
// and every other owner uses the player's raised pile.
void StartAtLibraryPile(CardActor& card)
{
    const GameDisplay& display = *GetGameDisplay();
    RasterRect pile;
    // The human's cards rest on the pile's raised top, where the layout puts them: a card whose target lay lower
    // would show its back over the pile and its count until it arrived.
    if (card.GetOwner() == 1)
        display.GetOpponentLibraryRect(pile, false);
    else
        display.GetPlayerLibraryRect(pile, true);
    const Vector3 start{static_cast<float>(pile.left), static_cast<float>(pile.top), LIBRARY_PILE_DEPTH};
    card.m_Position = start;
    // In the online lesson, a card of owner 0 drawn while the draw word is set keeps its given
    // target, so it slides off the pile towards it. Any other card starts at rest on the pile.
    const bool keepTarget = IsOnlineLesson() && card.GetOwner() == 0 && GetTableFlow().onlineDrawWord != 0;
    if (!keepTarget)
        card.m_TargetPoint = start;
}

// Clearing the flag first makes this run once per card. The stack index and stack word are reset
// to -1 so the card starts outside the spell stack.
void FirstFrame(CardActor& card)
{
    card.m_Flags &= ~ACTOR_FLAG_FIRST_FRAME;
    card.m_Position.z = CARD_START_DEPTH;
    card.m_Rotation = Vector3{HALF_TURN, 0.0f, 0.0f};
    card.m_DrawnBefore = false;
    card.m_AnimationWord = 0;
    card.m_StackWord = -1;
    card.SetStackIndex(-1);
    if ((IntroGate(15) || card.IsHeld()) && card.IsInLibrary())
        StartAtLibraryPile(card);
}

// The online rules: a new spell waits at the stack's arrow anchor (summoning sickness is never set, so it does
// not happen today), a card not laid out yet stands still.
void ChooseOnlineTarget(CardActor& card)
{
    if (card.IsHeld() || card.GetCardType() == CT_LAND)
        return;
    // A card with no animation word that was never cast or put into play gets its own position as
    // target, so the easing leaves it in place.
    if (card.m_AnimationWord == 0 && card.GetPlayedMark() == 0)
        card.m_TargetPoint = card.m_Position;
}

void LayOutUnheld(CardActor& card)
{
    TableFlowState& flow = GetTableFlow();
    if (!GetTableInput().relayout) {
        ChooseOnlineTarget(card);
        return;
    }
    // In the physical lesson the card in follow slot 0 trails the card in slot 1, offset by the
    // factors times the leader's drawn size. For example, a width of 100 and a factor of 0.5 put
    // it 50 right of the leader.
    if (IsPhysicalLesson() && flow.followSlots[0] == &card && flow.followSlots[1] != nullptr) {
        int width = 0;
        int height = 0;
        GetGameDisplay()->GetCardDrawSize(flow.followSlots[1], width, height, false);
        card.m_Position.x = flow.followSlots[1]->m_Position.x + static_cast<float>(width) * flow.followFactors[0];
        card.m_Position.y = flow.followSlots[1]->m_Position.y + static_cast<float>(height) * flow.followFactors[1];
        return;
    }
    // The leader itself is left where it is.
    if (IsPhysicalLesson() && flow.followSlots[1] == &card)
        return;
    // The card jumps across the table and keeps its depth: a target's depth is only where the card started out.
    const Vector3 kept = card.m_TargetPoint;
    ChooseOnlineTarget(card);
    card.m_Position.x = card.m_TargetPoint.x;
    card.m_Position.y = card.m_TargetPoint.y;
    card.m_TargetPoint = kept;
}

// This acts only on a left click after intro gate 15, with no coin toss showing and a tap handler
// set.
void PassTapClick(CardActor& card)
{
    if (!IntroGate(15) || MouseState.leftClicked == 0 || FindActorByName(u"cointoss") != nullptr ||
        g_TableLessonCalls.HandleCardTapPhysical == nullptr)
        return;
    const GUI_Window* window = GetGUIManager()->GetWindowAt(MouseState.x, MouseState.y);
    if (window != nullptr && GetCardWindowActor(window) == &card) {
        g_TableLessonCalls.HandleCardTapPhysical(&card);
        return;
    }
    // The press meant the hand card that rose from under the mouse: it is taken from its place in the row, so that
    // the drag holds it where it was pressed.
    int rowX = 0;
    int rowY = 0;
    if (window != nullptr || FindHandCardRisenFrom(MouseState.x, MouseState.y, rowX, rowY) != &card)
        return;
    const Vector3 risen = card.m_Position;
    card.m_Position.x = static_cast<float>(rowX);
    card.m_Position.y = static_cast<float>(rowY);
    g_TableLessonCalls.HandleCardTapPhysical(&card);
    // If the handler started no drag, the card goes back to its risen place. A started drag keeps
    // the row position it was taken from.
    if (!card.IsDragging())
        card.m_Position = risen;
}

void Move(CardActor& card)
{
    // A card not being dragged eases towards its target unless its easing was stopped.
    if (!card.IsDragging()) {
        if (!card.m_EasingStopped)
            StepTowards(card.m_Position.x, card.m_Position.y, card.m_TargetPoint.x, card.m_TargetPoint.y,
                        CARD_EASING_RATE);
        return;
    }
    // When the button is released, the card takes one last step under the pointer before the drag
    // ends.
    if (MouseState.leftHeld == 0) {
        FollowPointer(card);
        card.EndDrag();
        return;
    }
    const Actor* const human = GetHumanPlayerActor();
    const bool humanMayDrag = human != nullptr && human->GetState() != ONLINE_DRAG_END_STATE;
    // The physical lesson always follows the pointer. The online lesson follows it only while the
    // human may drag and no draw animation runs; otherwise the drag ends. Any other mode leaves
    // the card where it is.
    if (IsPhysicalLesson() || (IsOnlineLesson() && humanMayDrag && card.m_DrawAnimation == 0))
        FollowPointer(card);
    else if (IsOnlineLesson())
        card.EndDrag();
    TableInputState& input = GetTableInput();
    if (input.faceDownDrag) {
        const TextureRecord& texture = GetGameDisplay()->GetTextureRecord(card.m_Texture);
        RasterRect library;
        GetGameDisplay()->GetPlayerLibraryRect(library, false);
        const int left = static_cast<int>(card.m_Position.x);
        const int top = static_cast<int>(card.m_Position.y);
        // The card's texture size is tested against the player's library rectangle, so a face-down
        // drag lasts only while the card still overlaps the pile.
        const bool overlap = left < library.right && left + texture.width > library.left && top < library.bottom &&
                             top + texture.height > library.top;
        if (!overlap)
            input.faceDownDrag = false;
    }
}

// The card the lesson waits on blinks 8 frames on and 8 off; a castable card the mouse points at glows steadily.
bool DrawHighlight(const CardActor& card, const RasterRect& rect, float depth)
{
    const TableFlowState& flow = GetTableFlow();
    const TableInputState& input = GetTableInput();
    const auto drawGlow = [&] {
        GetRaster()->DrawTextureEx(GetTextureByName(u"cardglow"), static_cast<float>(rect.left),
                                   static_cast<float>(rect.top), static_cast<float>(rect.right),
                                   static_cast<float>(rect.bottom), depth, RASTER_FLAG_KEYED);
    };
    // It returns true whenever this card owns the highlight, even on a blink's off frame, so that
    // nothing else glows it.
    if ((IsOnlineLesson() && flow.onlineChosenCard == &card) || flow.awaitingPayment == &card) {
        // Bit 3 of the counter minus one gives the blink: counters 1 to 8 draw the glow and 9 to
        // 16 do not, for example 9 gives 8 & 8, which is off.
        if (((s_FrameCounter - 1) & 8) == 0)
            drawGlow();
        return true;
    }
    // An online non-land card under the mouse glows when the human may cast, or when it is an
    // instant whose glow is not suppressed. It must also be affordable and usable now.
    if (IsOnlineLesson() && input.pointedCard == &card && card.GetCardType() != CT_LAND) {
        const Actor* const human = GetHumanPlayerActor();
        const bool humanMayCast = s_HumanTurn && human != nullptr && human->GetState() == HUMAN_CAN_CAST_STATE &&
                                  GetSpellStack().GetCount() == 0;
        const bool instant = card.GetCardType() == CT_INSTANT && !flow.instantGlowSuppress;
        if ((humanMayCast || instant) && CanAffordCard(&card, false, true) &&
            CanUseCardNow(const_cast<CardActor*>(&card), false)) {
            drawGlow();
            return true;
        }
    }
    // During the intro with a highlighted card type, matching cards get a green hover glow and
    // every other card gets the tiled "sick" overlay.
    if (!IsIntroFinished() && GetHighlightedCardType() != -1) {
        if (card.GetCardType() == GetHighlightedCardType())
            GetGameDisplay()->DrawHoverGlow(rect, depth, 0, 255, 0, false);
        else
            GetRaster()->DrawTextureTiled(GetTextureByName(u"sick"), static_cast<float>(rect.left),
                                          static_cast<float>(rect.top), static_cast<float>(rect.right),
                                          static_cast<float>(rect.bottom), depth, RASTER_FLAG_KEYED);
        return true;
    }
    return false;
}

void DrawHeldCard(CardActor& card)
{
    // Every held card is reset to the start depth and upright, but only owner 0's cards are drawn
    // here.
    card.m_Position.z = CARD_START_DEPTH;
    card.m_Rotation = Vector3{0.0f, 0.0f, 0.0f};
    if (card.GetOwner() != 0)
        return;
    const float depth = HeldCardDepth(card.IsDragging(), card.IsInLibrary(), card.GetSortKey());
    const bool atTarget =
        card.m_Position.x == card.m_TargetPoint.x && card.m_Position.y == card.m_TargetPoint.y;
    // A library card resting at its target is not drawn.
    if (card.IsInLibrary() && atTarget)
        return;
    const GameDisplay& display = *GetGameDisplay();
    RasterRect rect;
    rect.left = static_cast<int>(card.m_Position.x);
    rect.top = static_cast<int>(card.m_Position.y);
    rect.right = rect.left + display.GetCardWidth();
    rect.bottom = rect.top + display.GetCardHeight();
    const bool faceDown = card.m_BeingDragged || card.IsInLibrary() ||
                          (card.IsDragging() && GetTableInput().faceDownDrag);
    if (faceDown) {
        DrawPileImage(rect, 5, depth);
        if (GetTableFlow().markedCard == &card)
            display.DrawHoverGlow(rect, depth, 255, 64, 0, false);
        return;
    }
    GetRaster()->DrawTextureEx(card.m_Texture, static_cast<float>(rect.left), static_cast<float>(rect.top),
                               static_cast<float>(rect.right), static_cast<float>(rect.bottom), depth, 0);
    DrawHighlight(card, rect, depth);
}

} // namespace

// KeepGrip runs first so that the offset fits the current drawn size. For example, the mouse at
// (300, 200) with offset (40, 30) places the card at (260, 170).
void FollowPointer(CardActor& card)
{
    int width = 0;
    int height = 0;
    GetGameDisplay()->GetCardDrawSize(&card, width, height, false);
    card.KeepGrip(width, height);
    int offsetX = 0;
    int offsetY = 0;
    card.GetDragOffset(offsetX, offsetY);
    card.m_Position.x = static_cast<float>(MouseState.x - offsetX);
    card.m_Position.y = static_cast<float>(MouseState.y - offsetY);
}

float HeldCardDepth(bool draggedByMouse, bool inLibrary, int sortKey)
{
    if (draggedByMouse)
        return DRAGGED_CARD_DEPTH;
    if (inLibrary)
        return LIBRARY_CARD_DEPTH;
    // A card that left the hand keeps the last sort key: the raster's depths end at 19999.
    return std::min(CARD_START_DEPTH + 5.0f * static_cast<float>(sortKey >> 2), HELD_CARD_DEPTH_LIMIT);
}

void CardBehaviour(Actor* actor)
{
    CardActor* const card = AsCardActor(actor);
    if (card == nullptr)
        return;
    if ((card->m_Flags & ACTOR_FLAG_FIRST_FRAME) != 0)
        FirstFrame(*card);
    // The arrival flag is cleared each frame except while the table input drags the card.
    if (!card->m_BeingDragged)
        card->m_Arrived = false;
    const bool moved = card->m_Position.x != card->m_TargetPoint.x || card->m_Position.y != card->m_TargetPoint.y;
    // A library card stops counting as in the library only once its tap state is not off-table and
    // it is away from its target.
    if (card->IsInLibrary() && card->GetTapState() != TAP_OFF_TABLE && moved)
        card->SetInLibrary(false);
    // Cards out of the library that the table input does not drag are placed, and so is every card
    // whose owner is not 0.
    if ((!card->IsInLibrary() && !card->m_BeingDragged) || card->GetOwner() != 0)
        LayOutUnheld(*card);
    PassTapClick(*card);
    Move(*card);
    // A held card waits a frame for its place in the hand; one carried from its first frame (the card back lifted
    // off the library) goes with the pointer at once.
    if (card->IsHeld() && (card->m_DrawnBefore || card->m_BeingDragged))
        DrawHeldCard(*card);
    // Set after the first frame, so a held card is first drawn on its second frame.
    card->m_DrawnBefore = true;
}
