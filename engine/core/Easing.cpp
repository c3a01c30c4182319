/*
 * Eases a point towards its target: each axis covers a share of the remaining distance scaled by
 * the frame's length, snapping on overshoot or within two units, and frames keep coming until both
 * arrive.
 */
#include "engine/core/Easing.h"

#include "engine/core/FrameWake.h"

#include <cmath>

float g_FrameMilliseconds = 0.0f;

namespace {

constexpr float SNAP_DISTANCE = 2.0f;

void StepAxis(float& position, float target, float rate)
{
    // Example: 100 units off at rate 60 in a 16 ms frame moves 16 * (100 * 60 / 60) / 1000 = 1.6
    // units.
    const float step = g_FrameMilliseconds * ((target - position) * rate / 60.0f) / 1000.0f;
    const float moved = position + step;
    const bool passes = (step > 0.0f && moved > target) || (step < 0.0f && moved < target);
    if (passes || std::fabs(position - target) < SNAP_DISTANCE) {
        position = target;
        return;
    }
    position = moved;
}

} // namespace

float FloatSin(float radians)
{
    return std::sin(radians);
}

void StepTowards(float& x, float& y, float targetX, float targetY, float rate)
{
    StepAxis(x, targetX, rate);
    StepAxis(y, targetY, rate);
    // What has not arrived moves on in the next frame, whether or not this step showed.
    if (x != targetX || y != targetY)
        RequestNextFrame();
}
