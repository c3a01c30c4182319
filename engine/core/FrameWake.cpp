/*
 * Collects one frame's wake requests in a single shared record that the loop reads and clears: a
 * due time already reached becomes a next-frame request, and timed and stepped requests each keep
 * only their earliest time.
 */
#include "engine/core/FrameWake.h"

#include "platform/Platform.h"

namespace {

FrameWakeRequests s_Requests;

// The clock wraps at 2^32: times are compared by their signed distance.
bool Before(std::uint32_t a, std::uint32_t b)
{
    // Example: a = 5 just after the wrap and b = 0xFFFFFFF0 give a - b = 0x15, which is positive,
    // so a counts as later.
    return static_cast<std::int32_t>(a - b) < 0;
}

// Keeps the earlier of two due times.
void KeepEarliest(bool& known, std::uint32_t& earliest, std::uint32_t dueMs)
{
    if (!known || Before(dueMs, earliest)) {
        known = true;
        earliest = dueMs;
    }
}

} // namespace

void RequestNextFrame()
{
    s_Requests.nextFrame = true;
}

void RequestFrameAt(std::uint32_t dueMs)
{
    if (!Before(plat::TimeGetTime(), dueMs)) {
        s_Requests.nextFrame = true;
        return;
    }
    KeepEarliest(s_Requests.timed, s_Requests.earliestMs, dueMs);
}

void RequestFrameAfter(std::uint32_t startMs, std::uint32_t delayMs)
{
    // Unsigned subtraction gives the elapsed time across a wrap too.
    if (plat::TimeGetTime() - startMs < delayMs)
        RequestFrameAt(startMs + delayMs);
}

void RequestStepAt(std::uint32_t dueMs)
{
    if (!Before(plat::TimeGetTime(), dueMs)) {
        s_Requests.nextFrame = true;
        return;
    }
    KeepEarliest(s_Requests.stepped, s_Requests.earliestStepMs, dueMs);
}

bool InPulseSecondStep(std::uint32_t nowMs)
{
    return nowMs % (2 * PULSE_STEP_MS) >= PULSE_STEP_MS;
}

void RequestNextPulseStep(std::uint32_t nowMs)
{
    // The start of the current step plus one step: now 2300 gives 3000.
    RequestStepAt(nowMs - nowMs % PULSE_STEP_MS + PULSE_STEP_MS);
}

void ClearFrameWakeRequests()
{
    s_Requests = FrameWakeRequests{};
}

FrameWakeRequests GetFrameWakeRequests()
{
    return s_Requests;
}
