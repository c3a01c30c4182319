// Handing a frame over: every pixel of every row arrives, whatever the widths, pitches and alignment of the rows,
// and nothing beyond them is written.
#include "platform/FrameCopy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

TEST(FrameCopy, CopiesEveryRowWhateverItsWidthPitchAndAlignment)
{
    struct Case {
        int width;
        int height;
        int sourcePitch;  // pixels
        int destPitch;
        int destOffset;   // pixels into the destination buffer, to misalign its rows
    };
    const Case cases[] = {
        {1, 3, 1, 1, 0},   {7, 4, 9, 7, 1},     {8, 2, 8, 8, 0},     {33, 5, 40, 35, 3},
        {100, 3, 128, 100, 5}, {800, 2, 1024, 800, 0}, {801, 2, 1024, 803, 7},
    };
    for (const Case& c : cases) {
        std::vector<std::uint16_t> source(static_cast<std::size_t>(c.sourcePitch) * c.height);
        std::iota(source.begin(), source.end(), std::uint16_t{1});
        const std::size_t destSize = static_cast<std::size_t>(c.destOffset + c.destPitch * c.height + 8);
        std::vector<std::uint16_t> dest(destSize, 0xABCD);
        plat::CopyFrameRows(dest.data() + c.destOffset, c.destPitch * 2, source.data(), c.sourcePitch * 2, c.width,
                            c.height);
        std::vector<std::uint16_t> expected(destSize, 0xABCD);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                expected[static_cast<std::size_t>(c.destOffset + y * c.destPitch + x)] =
                    source[static_cast<std::size_t>(y * c.sourcePitch + x)];
            }
        }
        EXPECT_EQ(dest, expected) << c.width << "x" << c.height << " offset " << c.destOffset;
    }
}

} // namespace
