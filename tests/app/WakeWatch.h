// Whether the real loop, which sleeps through still frames until input or a timer's due time, would have frozen
// where a headless run went on. The headless tests tick every frame; a frame ticked with no input while the real
// loop would sleep until input must change nothing, or the window stands still until the learner moves the mouse.
// A change while the loop would sleep until a timer only comes late, at the timer's due time: those are counted.
#pragma once

#include "app/StillScreen.h"
#include "engine/scene/FrameState.h"
#include "platform/Headless.h"
#include "tests/app/AppFixture.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace test {

class WakeWatch {
public:
    // What the game was doing, for the report of a missed wake.
    explicit WakeWatch(std::function<std::string()> where = {}) : m_Where(std::move(where)) {}

    // The test changed the game by hand: the frame after it is not the loop's own.
    void Forget()
    {
        m_Forever = false;
        m_SkipLeft = 0;
    }

    // One frame, as test::Tick, watched. Frames a learner skipped since the last (as the loop sleeps) are part of the
    // sleep it foresaw.
    void Tick()
    {
        m_SkipLeft = std::max(m_SkipLeft - (s_FrameCounter - m_Counter), 0);
        const bool input = plat::headless::PendingEvents() > 0;
        const bool asleep = !input && (m_Forever || m_SkipLeft > 0);
        test::Tick();
        ++m_Frame;
        const int ahead = StillFramesAhead(FRAME_MS);
        if (asleep && ahead == 0) {
            if (!m_Forever)
                ++m_Late;
            else if (m_Missed.size() < 5)
                m_Missed.push_back("frame " + std::to_string(m_Frame) + (m_Where ? ": " + m_Where() : std::string()));
        }
        m_Forever = ahead < 0;
        m_SkipLeft = ahead > 0 ? ahead : 0;
        m_Counter = s_FrameCounter;
    }

    // The frames that changed while the real loop slept waiting for input; empty when none did.
    const std::vector<std::string>& Missed() const { return m_Missed; }
    // How many frames changed while the loop slept until a timer that fell due later.
    int Late() const { return m_Late; }

private:
    static constexpr std::uint32_t FRAME_MS = 17;

    std::function<std::string()> m_Where;
    bool m_Forever = false;
    int m_SkipLeft = 0;
    int m_Counter = 0;
    int m_Frame = 0;
    int m_Late = 0;
    std::vector<std::string> m_Missed;
};

} // namespace test
