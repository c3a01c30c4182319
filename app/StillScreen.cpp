#include "app/StillScreen.h"

#include "engine/core/FrameWake.h"
#include "engine/raster/Raster.h"
#include "engine/scene/FrameState.h"
#include "engine/sound/VoiceQueue.h"
#include "engine/sound/Wave.h"
#include "platform/Platform.h"


namespace {

// Two still frames in a row: what an event started has had a frame to show itself.
constexpr int STILL_FRAMES_BEFORE_SLEEP = 2;

struct StillState {
    bool eventSinceTick = true;
    bool hashKnown = false;
    std::uint64_t lastHash = 0;
    int stillTicks = 0;
    std::uint32_t tickTime = 0;
    FrameWakeRequests wake;
};

StillState s_Still;

bool Reached(std::uint32_t time, std::uint32_t dueMs)
{
    return static_cast<std::int32_t>(time - dueMs) >= 0;
}

// A step the frames before asked for fell due at this tick, and no timer did: what the frame changed is that step.
bool OnlyAStepFellDue(const FrameWakeRequests& before, std::uint32_t time)
{
    return before.stepped && Reached(time, before.earliestStepMs) &&
           !(before.timed && Reached(time, before.earliestMs));
}

// What the frame queued, records and texts, as the raster hashed it when it linked the frame.
std::uint64_t QueuedFrameHash()
{
    const Raster* const raster = GetRaster();
    return raster != nullptr ? raster->GetQueuedFrameHash() : 0;
}

// The voice queue starts its next clip by the clock and the stream is refilled by the loop; a clip or effect
// already handed to the mixer plays on while the loop sleeps, and nothing waits for its end.
bool SoundPlays()
{
    return VoiceQueueLength() != 0 || IsStreamPlaying();
}

} // namespace

void ResetStillScreen()
{
    s_Still = StillState{};
    s_SkippedFrames = 0;
    s_SkippedFrameMs = 0;
    ClearFrameWakeRequests();
}

void NoteLoopEvent()
{
    s_Still.eventSinceTick = true;
}

void BeginStillTick()
{
    s_Still.tickTime = plat::TimeGetTime();
    ClearFrameWakeRequests();
}

void EndStillTick(bool busy)
{
    const std::uint64_t hash = QueuedFrameHash();
    const bool same = s_Still.hashKnown && hash == s_Still.lastHash;
    s_Still.lastHash = hash;
    s_Still.hashKnown = true;
    const FrameWakeRequests before = s_Still.wake;
    s_Still.wake = GetFrameWakeRequests();
    const bool quiet = !busy && !s_Still.eventSinceTick && !s_Still.wake.nextFrame && !SoundPlays();
    // The step of a glow that the loop slept until is shown by this frame alone.
    const bool stepShown = s_Still.stillTicks >= STILL_FRAMES_BEFORE_SLEEP &&
                           OnlyAStepFellDue(before, s_Still.tickTime);
    if (!quiet || (!same && !stepShown))
        s_Still.stillTicks = 0;
    else if (same)
        ++s_Still.stillTicks;
    s_Still.eventSinceTick = false;
    // The camera has counted what was skipped before this tick.
    s_SkippedFrames = 0;
}

int StillFramesAhead(std::uint32_t frameMs)
{
    if (s_Still.stillTicks < STILL_FRAMES_BEFORE_SLEEP || s_Still.eventSinceTick)
        return 0;
    const FrameWakeRequests& wake = s_Still.wake;
    if (!wake.timed && !wake.stepped)
        return -1;
    if (frameMs == 0)
        return 0;
    // The earlier of the timers' and the steps' due times.
    std::uint32_t due = wake.timed ? wake.earliestMs : wake.earliestStepMs;
    if (wake.stepped && Reached(due, wake.earliestStepMs))
        due = wake.earliestStepMs;
    // The tick that runs the timer is the first whose time reaches the due time.
    const auto until = static_cast<std::int32_t>(due - s_Still.tickTime);
    if (until <= 0)
        return 0;
    const std::uint32_t frames = (static_cast<std::uint32_t>(until) + frameMs - 1) / frameMs;
    return static_cast<int>(frames - 1);
}

void SkipStillFrames(int frames, std::uint32_t frameMs)
{
    if (frames <= 0)
        return;
    s_FrameCounter += frames;
    s_SkippedFrames += frames;
    s_SkippedFrameMs = frameMs;
    s_Still.tickTime += static_cast<std::uint32_t>(frames) * frameMs;
}
