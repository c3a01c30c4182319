// A scripted player's hand on the mouse: one event a frame of a click, a drag in steps or a rest over a point, then
// a few frames of rest, so that what the gesture changed shows before the next one is chosen.
#pragma once

#include "tests/app/AppFixture.h"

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

    void Drag(int fromX, int fromY, int toX, int toY)
    {
        std::vector<Event> events = {{Kind::Move, fromX, fromY}, {Kind::Press, fromX, fromY}};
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
            const plat::EventType type = e.kind == Kind::Move    ? plat::EventType::MouseMove
                                         : e.kind == Kind::Press ? plat::EventType::ButtonDown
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
    enum class Kind { Move, Press, Release };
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

} // namespace test
