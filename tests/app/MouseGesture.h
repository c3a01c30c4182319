// A scripted player's hand on the mouse: one event a frame of a click, a drag in steps or a rest over a point, then
// a few frames of rest, so that what the gesture changed shows before the next one is chosen.
#pragma once

#include "tests/app/AppFixture.h"
#include "tests/app/OnlineBot.h"

#include "cards/CardActor.h"
#include "cards/CardListDialog.h"
#include "cards/CardWindow.h"
#include "cards/CardWindows.h"
#include "cards/HandLayout.h"
#include "cards/LifeToken.h"
#include "engine/scene/GameDisplay.h"
#include "gui/CardSpecificDialog.h"
#include "gui/DialogManager.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_Window.h"
#include "gui/Messagebox.h"
#include "gui/TextButton.h"
#include "lessons/LessonBox.h"
#include "lessons/PaymentAdvice.h"
#include "rules/PlayerState.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace test {

class MouseGesture {
public:
    MouseGesture(int restFrames, int dragMoves) : m_RestFrames(restFrames), m_DragMoves(dragMoves) {}

    // Where each event goes: the headless queue unless a real window's test hands it to a person's tools.
    using Sink = std::function<void(plat::EventType, int, int)>;
    void SetSink(Sink sink) { m_Sink = std::move(sink); }

    void Click(int x, int y)
    {
        Begin({{Kind::Move, x, y}, {Kind::Press, x, y}, {Kind::Release, x, y}});
    }

    // Press, release, then the second press a double click reports, and its release.
    void DoubleClick(int x, int y)
    {
        Begin({{Kind::Move, x, y}, {Kind::Press, x, y}, {Kind::Release, x, y}, {Kind::Double, x, y},
               {Kind::Release, x, y}});
    }

    // With pressAfter, the press comes that many frames after the pointer reached the point.
    void Drag(int fromX, int fromY, int toX, int toY, int pressAfter = 0)
    {
        std::vector<Event> events(static_cast<std::size_t>(1 + std::max(pressAfter, 0)), {Kind::Move, fromX, fromY});
        events.push_back({Kind::Press, fromX, fromY});
        for (int i = 1; i <= m_DragMoves; ++i)
            events.push_back({Kind::Move, fromX + (toX - fromX) * i / m_DragMoves, fromY + (toY - fromY) * i / m_DragMoves});
        events.push_back({Kind::Release, toX, toY});
        Begin(std::move(events));
    }

    // The pointer rests over the point for the frames.
    void Point(int x, int y, int frames) { Begin(std::vector<Event>(static_cast<std::size_t>(frames), {Kind::Move, x, y})); }

    bool Busy() const { return m_Next < m_Events.size(); }

    // Queues the gesture's next event, or rests after it; false when the hand is free for the next gesture.
    bool Step()
    {
        if (Busy()) {
            const Event& e = m_Events[m_Next++];
            const plat::EventType type = e.kind == Kind::Move     ? plat::EventType::MouseMove
                                         : e.kind == Kind::Press  ? plat::EventType::ButtonDown
                                         : e.kind == Kind::Double ? plat::EventType::DoubleClick
                                                                  : plat::EventType::ButtonUp;
            if (m_Sink)
                m_Sink(type, e.x, e.y);
            else
                QueueLeftMouse(type, e.x, e.y);
            if (!Busy())
                m_Rest = m_RestFrames;
            return true;
        }
        if (m_Rest > 0) {
            --m_Rest;
            return true;
        }
        return false;
    }

private:
    enum class Kind { Move, Press, Release, Double };
    struct Event {
        Kind kind;
        int x;
        int y;
    };

    void Begin(std::vector<Event> events)
    {
        m_Events = std::move(events);
        m_Next = 0;
    }

    int m_RestFrames;
    int m_DragMoves;
    Sink m_Sink;
    std::vector<Event> m_Events;
    std::size_t m_Next = 0;
    int m_Rest = 0;
};

// A left-button event, then the frame that takes it.
inline void Mouse(plat::EventType type, int x, int y)
{
    QueueLeftMouse(type, x, y);
    Tick();
}

// The gesture runs in the frame loop, a frame for each event and each frame of rest after it.
inline void Play(MouseGesture& gesture)
{
    while (gesture.Step())
        Tick();
}

// A risen card of the physical hand shows whole inside the window, but for one below the learner's mat: that one
// rises to the lower edge of the mat's place above it (life track, library, graveyard), never over it.
inline bool RisenInSight(const RasterRect& card, int windowHeight)
{
    if (card.top < 0)
        return false;
    if (card.bottom <= windowHeight)
        return true;
    for (const RasterRect& place : LearnersMatPlaces())
        if (card.left < place.right && place.left < card.right && card.top <= place.bottom)
            return true;
    return false;
}

// A point of the card where its own window takes the press (a card partly under another shows only some of its
// face); false when none does.
inline bool VisiblePoint(const CardActor* card, int& x, int& y, int screenWidth = 800, int screenHeight = 600)
{
    RasterRect r;
    GetGameDisplay()->GetCardRect(card, r, false);
    for (int py = r.top + 4; py < r.bottom - 2; py += 4) {
        for (int px = r.left + 4; px < r.right - 2; px += 4) {
            if (px >= 0 && py >= 0 && px < screenWidth && py < screenHeight &&
                GetCardWindowActor(GetGUIManager()->GetWindowAt(px, py)) == card) {
                x = px;
                y = py;
                return true;
            }
        }
    }
    return false;
}

// A card of the list that is a land or not, and a point of its window the pointer takes; null when none shows.
inline const CardWindow* ShowingListCard(const CardListDialog& list, bool land, int& x, int& y)
{
    for (int i = 0; i < list.GetCardCount(); ++i) {
        const CardWindow* const window = list.GetCardWindow(i);
        if (window == nullptr || window->IsHidden() || window->GetCardActor() == nullptr ||
            window->GetCardActor()->IsLand() != land)
            continue;
        for (int py = window->GetTop() + 4; py < window->GetBottom() - 2; py += 4)
            for (int px = window->GetLeft() + 4; px < window->GetRight() - 2; px += 4)
                if (GetGUIManager()->GetWindowAt(px, py) == window) {
                    x = px;
                    y = py;
                    return window;
                }
    }
    return nullptr;
}

// A click at the point: move, press and release a frame apart, then the frames of rest.
inline void Click(int x, int y, int restFrames = 6)
{
    MouseGesture mouse(restFrames, 1);
    mouse.Click(x, y);
    Play(mouse);
}

// A drag in steps, one event a frame, then frames to settle.
inline void DragPointer(int fromX, int fromY, int toX, int toY, int restFrames = 6, int dragMoves = 6)
{
    MouseGesture mouse(restFrames, dragMoves);
    mouse.Drag(fromX, fromY, toX, toY);
    Play(mouse);
}

// A click at the window's centre; false when there is no window.
inline bool ClickCentre(const GUI_Window* window, int restFrames = 6)
{
    if (window == nullptr)
        return false;
    Click((window->GetLeft() + window->GetRight()) / 2, (window->GetTop() + window->GetBottom()) / 2, restFrames);
    return true;
}

// The learner presses a button of the shown lesson box of that kind; false when it is not up.
inline bool PressBoxButton(int kind, int index, int restFrames = 6)
{
    const Messagebox* const box = GetShownLessonBox(kind);
    return box != nullptr && index < box->GetButtonCount() && ClickCentre(box->GetButton(index), restFrames);
}

// The learner drags the card from where it shows onto the middle of the play area.
inline void DropOnPlayArea(const CardActor* card)
{
    int x = 0;
    int y = 0;
    ASSERT_TRUE(VisiblePoint(card, x, y)) << "the card does not show";
    RasterRect area{};
    GetGameDisplay()->GetPlayAreaRect(area);
    DragPointer(x, y, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
}

// The learner drags a spell of the hand onto the middle of the play area and pays by clicking the lands in turn,
// then Done if the payment box is still up; the spell is then on the stack.
inline void CastFromHandAndPay(CardActor* spell, const std::vector<CardActor*>& lands)
{
    RasterRect area;
    GetGameDisplay()->GetPlayAreaRect(area);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(VisiblePoint(spell, x, y));
    DragPointer(x, y, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
    ASSERT_TRUE(TickUntil([] { return GetShownLessonBox(PAYMENT_BOX_SPELL) != nullptr; }, 120)) << "no payment box";
    for (CardActor* const land : lands) {
        if (GetShownLessonBox(PAYMENT_BOX_SPELL) == nullptr)
            break;
        ASSERT_TRUE(VisiblePoint(land, x, y));
        Click(x, y, 1);
    }
    if (GetShownLessonBox(PAYMENT_BOX_SPELL) != nullptr)
        PressBoxButton(PAYMENT_BOX_SPELL, PAYMENT_BUTTON_DONE, 1);
}

// The learner reads each card dialog that comes up and presses its OK; the CPU's side waits while one is up.
inline void AnswerCardDialogs(int restFrames = 1)
{
    for (int i = 0; i < 20; ++i) {
        const CardSpecificDialog* const dialog = GetCurrentDialog();
        if (dialog == nullptr || (!IsPriorityDialogShown() && !IsNormalDialogShown()))
            return;
        ClickCentre(dialog->GetButton(0), restFrames);
    }
}

// The learner drags the life token onto the cell of its life, as the lesson asks at the start and after each
// change.
inline void MoveLifeToken(int life)
{
    LifeToken* const token = GetLifeToken(PLAYER_HUMAN);
    ASSERT_NE(token, nullptr);
    const RasterRect cell = GetLifeTrackCell(PLAYER_HUMAN, life);
    DragPointer((token->rect.left + token->rect.right) / 2, (token->rect.top + token->rect.bottom) / 2,
         (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2, 0, 4);
    ASSERT_TRUE(TickUntil([token] { return token->IsReady(); }, 120));
}

// The online bot's queued click plays out, then the table settles a few frames.
inline void PlayQueuedClick(OnlineBot& bot)
{
    for (int i = 0; i < 10 && bot.ClickPending(); ++i) {
        bot.Step();
        Tick();
    }
    for (int i = 0; i < 4; ++i)
        Tick();
}

} // namespace test
