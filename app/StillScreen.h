// The still screen: whether the frame just ticked changed nothing, so that the loop may skip the frames after it
// and sleep until input or the earliest due time a timer or a step asked for. A frame is still when no event came
// before it, no sound plays, nothing asked for the next frame, and it queued the same drawing as the frame before;
// two such frames in a row let the loop sleep. A glow's step, falling due while the loop sleeps, is shown by the
// one frame the loop wakes for, and the loop sleeps again after it. Skipped frames count as ticked ones: the frame
// counter and the camera's frame rate go on as if they had run, so game time neither stops nor jumps.
#pragma once

#include <cstdint>

void ResetStillScreen();
// Any event the window procedure took: the frames after it are ticked.
void NoteLoopEvent();
// At the start of a tick: its time, and no requests yet.
void BeginStillTick();
// At its end; busy when the loop knows the frame must go on (a scene switch waits, the console is open).
void EndStillTick(bool busy);
// After the last tick, the frames of frameMs each that may be skipped so that the next tick comes at the first
// frame at or after the earliest due time of a timer or a step: 0 when the next frame is needed, -1 when only
// input can change the screen.
int StillFramesAhead(std::uint32_t frameMs);
// The loop skipped frames of frameMs each: they count as ticked.
void SkipStillFrames(int frames, std::uint32_t frameMs);
