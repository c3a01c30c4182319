// A learner for the lesson intros. Each frame it looks at what the current intro step asks of a person (a box's or
// balloon's button, the library or the mat to click, the die, the hand explanation's links to point at, the library
// card or the life token to drag, the opening hand to draw from the pile, the hand to give back at a mulligan, the
// tour's highlighted region) and does it only by queuing mouse events: press, moves and release, one event a frame.
#pragma once

#include "tests/app/MouseGesture.h"

#include <set>
#include <utility>
#include <vector>

namespace test {

class IntroLearner {
public:
    // mulligans: how many times the learner asks for a mulligan before it keeps its hand.
    explicit IntroLearner(int mulligans = 0) : m_MulligansLeft(mulligans) {}

    // Once before every frame: queues the next event of the gesture under way, or chooses the next gesture.
    void Step();
    // True while a gesture's events are still to be queued.
    bool Busy() const { return m_Mouse.Busy(); }
    // The learner's hand sends its events there instead of the headless queue.
    void SetMouseSink(MouseGesture::Sink sink) { m_Mouse.SetSink(std::move(sink)); }
    // Gestures made, by the intro step they answered.
    const std::multiset<int>& Gestures() const { return m_Gestures; }
    int Drags() const { return m_Drags; }

private:
    void Click(int x, int y) { m_Mouse.Click(x, y); }
    void Drag(int fromX, int fromY, int toX, int toY);
    bool ChooseGesture();
    bool PhysicalGesture();
    bool OnlineGesture();

    // After each gesture it waits four frames before it looks again, as a person reads the answer; drags in six moves.
    MouseGesture m_Mouse{4, 6};
    int m_MulligansLeft = 0;
    int m_Drags = 0;
    int m_LinksPointed = 0;
    int m_LastStep = -1;
    int m_Reading = 0;
    std::multiset<int> m_Gestures;
};

} // namespace test
