// What the frame loop may sleep through. Code whose picture or state changes with time says so each frame: that
// the next frame is needed (something moves, or counts frames), or when a clock timer falls due. The loop clears
// the requests before each tick; after a frame that changed nothing it sleeps until the earliest due time or input.
#pragma once

#include <cstdint>

// Something moves or counts frames: the frame after this one is needed.
void RequestNextFrame();
// A timer on the TimeGetTime clock falls due at dueMs; a time already reached asks for the next frame.
void RequestFrameAt(std::uint32_t dueMs);
// The same for a timer started at startMs that runs for delayMs: nothing once it has run out.
void RequestFrameAfter(std::uint32_t startMs, std::uint32_t delayMs);
// A picture that changes by itself in steps, as a glow that pulses, and stands still between them: its next step
// falls due at dueMs. The frame that shows a step needs no frames after it.
void RequestStepAt(std::uint32_t dueMs);

// What pulses or blinks by itself on a screen that waits for the learner (a card's glow, the tour's frame) does so
// in two steps of this length each, so that the loop wakes once a second there.
constexpr std::uint32_t PULSE_STEP_MS = 1000;
// Whether the clock stands in the second step of its pulse.
bool InPulseSecondStep(std::uint32_t nowMs);
// The frame that shows the pulse's next step after nowMs.
void RequestNextPulseStep(std::uint32_t nowMs);

struct FrameWakeRequests {
    bool nextFrame = false;
    bool timed = false;
    std::uint32_t earliestMs = 0;  // with timed
    bool stepped = false;
    std::uint32_t earliestStepMs = 0;  // with stepped
};

// The loop's side: the requests of the frame ticked since the last clear.
void ClearFrameWakeRequests();
FrameWakeRequests GetFrameWakeRequests();
