#include "engine/core/FrameWake.h"

#include "platform/Platform.h"

namespace {

FrameWakeRequests s_Requests;

// The clock wraps at 2^32: times are compared by their signed distance.
bool Before(std::uint32_t a, std::uint32_t b)
{
    return static_cast<std::int32_t>(a - b) < 0;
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
    if (!s_Requests.timed || Before(dueMs, s_Requests.earliestMs)) {
        s_Requests.timed = true;
        s_Requests.earliestMs = dueMs;
    }
}

void RequestFrameAfter(std::uint32_t startMs, std::uint32_t delayMs)
{
    if (plat::TimeGetTime() - startMs < delayMs)
        RequestFrameAt(startMs + delayMs);
}

void ClearFrameWakeRequests()
{
    s_Requests = FrameWakeRequests{};
}

FrameWakeRequests GetFrameWakeRequests()
{
    return s_Requests;
}
