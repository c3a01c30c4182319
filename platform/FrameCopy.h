// Handing a drawn frame to the window: a copy of its rows that the program will not read back soon.
#pragma once

#include <cstdint>

namespace plat {

// Copies width x height pixels from rows pitchBytes apart to rows dstPitchBytes apart. Where the processor allows,
// the writes go around the caches, so the copy does not push out the textures and back buffer the next frame
// draws from.
void CopyFrameRows(std::uint16_t* dst, int dstPitchBytes, const std::uint16_t* src, int pitchBytes, int width,
                   int height);

} // namespace plat
