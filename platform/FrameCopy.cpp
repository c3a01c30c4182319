#include "platform/FrameCopy.h"

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

namespace {

const std::uint16_t* RowAt(const std::uint16_t* base, int pitchBytes, int y)
{
    return reinterpret_cast<const std::uint16_t*>(reinterpret_cast<const std::uint8_t*>(base) +
                                                  static_cast<std::ptrdiff_t>(y) * pitchBytes);
}

} // namespace

void CopyFrameRows(std::uint16_t* dst, int dstPitchBytes, const std::uint16_t* src, int pitchBytes, int width,
                   int height)
{
    if (dst == nullptr || src == nullptr || width <= 0 || height <= 0)
        return;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint16_t);
    for (int y = 0; y < height; ++y) {
        const std::uint16_t* s = RowAt(src, pitchBytes, y);
        auto* d = const_cast<std::uint16_t*>(RowAt(dst, dstPitchBytes, y));
#if defined(__SSE2__)
        // Up to the first 16-byte boundary of the row the usual way, then whole 16-byte blocks streamed.
        const std::size_t misalign = reinterpret_cast<std::uintptr_t>(d) & 15U;
        std::size_t head = misalign == 0 ? 0 : 16 - misalign;
        if ((head & 1U) != 0 || head > rowBytes) {
            std::memcpy(d, s, rowBytes);
            continue;
        }
        std::memcpy(d, s, head);
        auto* out = reinterpret_cast<std::uint8_t*>(d) + head;
        const auto* in = reinterpret_cast<const std::uint8_t*>(s) + head;
        std::size_t left = rowBytes - head;
        for (; left >= 64; left -= 64, in += 64, out += 64) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32));
            const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 48));
            _mm_stream_si128(reinterpret_cast<__m128i*>(out), a);
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + 16), b);
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + 32), c);
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + 48), e);
        }
        for (; left >= 16; left -= 16, in += 16, out += 16)
            _mm_stream_si128(reinterpret_cast<__m128i*>(out), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
        std::memcpy(out, in, left);
#else
        std::memcpy(d, s, rowBytes);
#endif
    }
#if defined(__SSE2__)
    // Streamed writes are weakly ordered: they are in memory before anything reads the frame.
    _mm_sfence();
#endif
}

} // namespace plat
