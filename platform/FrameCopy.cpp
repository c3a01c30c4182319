/*
 * Copies a block of 16-bit pixels one row at a time with memcpy, moving source and destination by
 * their own pitches in bytes. Null pointers or a non-positive size copy nothing.
 */
#include "platform/FrameCopy.h"

#include <cstddef>
#include <cstring>

namespace plat {

void CopyFrameRows(std::uint16_t* dst, int dstPitchBytes, const std::uint16_t* src, int pitchBytes, int width,
                   int height)
{
    if (dst == nullptr || src == nullptr || width <= 0 || height <= 0)
        return;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint16_t);
    auto* out = reinterpret_cast<std::uint8_t*>(dst);
    const auto* in = reinterpret_cast<const std::uint8_t*>(src);
    // Pitches are counted in bytes, not pixels, so each pointer steps through a byte view. Only
    // width pixels are copied per row, and any padding past them in the destination stays
    // untouched.
    for (int y = 0; y < height; ++y, out += dstPitchBytes, in += pitchBytes)
        std::memcpy(out, in, rowBytes);
}

} // namespace plat
