// Handing a drawn frame to the window: a copy of its rows.
#pragma once

#include <cstdint>

namespace plat {

// Copies width x height pixels from rows pitchBytes apart to rows dstPitchBytes apart. The writes go through the
// caches: the window's buffer is the same memory every frame, so it stays cached, where writes around the caches
// would send the whole frame to memory each time.
void CopyFrameRows(std::uint16_t* dst, int dstPitchBytes, const std::uint16_t* src, int pitchBytes, int width,
                   int height);

} // namespace plat
