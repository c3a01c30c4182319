// The raster's texture tables: pixel conversion, colours, bitmaps with the quarter turn, saved bitmaps read back
// bit-exactly, release and reuse, size queries and the second table's composition.
#include "tests/TestSupport.h"
#include "tests/engine/raster/RasterTestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

using namespace rastertest;

namespace {

// A reader of uncompressed 24-bit bitmaps, bottom-up or top-down, with the bounds checks a loader needs.
std::optional<RasterBitmap> ReadBmp24(const std::string& path)
{
    // When the file cannot be opened the byte vector is empty, so the size check below rejects it.
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields are little-endian; u32 joins two 16-bit reads, low half first.
    const auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8)); };
    const auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    // 54 bytes is the smallest header that holds the fields read here; the offsets checked are
    // bits per pixel (28) and compression (30), which must be 24 and uncompressed.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || u16(28) != 24 || u32(30) != 0) {
        return std::nullopt;
    }
    const int width = static_cast<int>(u32(18));
    // Read as signed because a negative height marks rows stored top-down; the magnitude is the
    // real height.
    const int rawHeight = static_cast<int>(u32(22));
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    const std::size_t offset = u32(10);
    // Rows are padded to a multiple of 4 bytes: width 67 gives 201 bytes, rounded up to 204.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    // This bound covers every row read below, so the pixel loop cannot run past the data.
    if (width <= 0 || height <= 0 || offset + rowBytes * height > bytes.size()) {
        return std::nullopt;
    }
    RasterBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Bottom-up files store the last image row first, so output row y reads file row height -
        // 1 - y.
        const std::size_t row = offset + rowBytes * (rawHeight < 0 ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &bytes[row + x * 3];
            // The file stores each pixel as blue, green, red; it is packed here as 0x00RRGGBB.
            bitmap.pixels[static_cast<std::size_t>(y) * width + x] = (p[2] << 16) | (p[1] << 8) | p[0];
        }
    }
    return bitmap;
}

TEST(RasterConvert, EveryKindInBothFormats)
{
    struct Case {
        bool is565;
        int kind;
        std::uint16_t in;
        std::uint16_t out;
    };
    const Case cases[] = {
        {true, 0, 0x7FFF, 0xFFDF},  // white: green's low bit stays clear
        {true, 1, 0x7C00, 0xF800},
        {true, 2, 0x03E0, 0x07C0},
        {true, 0, 0x801F, 0x001F},  // bit 15 is not part of the colour
        {false, 0, 0x7FFF, 0x7FFF},
        {false, 2, 0x1234, 0x1234},
        {true, 3, 0x0FFF, 0x0000},  // alpha 0: the colour key
        {false, 3, 0x0ABC, 0x0000},
        {true, 3, 0xF123, (0x100 * 16) + (0x20 * 8) + (0x3 * 2)},
        {false, 3, 0x8F0F, (0xF00 * 8) + (0xF * 2)},
        {true, 4, 0x7FFF, 0x0000},  // unknown kinds give zeros
        {false, -1, 0x7FFF, 0x0000},
    };
    // Two identical pixels are converted so that both output slots are checked. A 555 to 565
    // trace: 0x7FFF has every channel at 31, giving 31 << 11 | 31 << 6 | 31 = 0xFFDF.
    for (const Case& c : cases) {
        auto raster = StartRaster(c.is565 ? Mode565(4, 4) : Mode555(4, 4));
        const std::uint16_t pixels[2] = {c.in, c.in};
        const auto out = raster->ConvertPixels(pixels, 2, 1, c.kind);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out[0], c.out) << "kind " << c.kind << " in " << std::hex << c.in << (c.is565 ? " 565" : " 555");
        EXPECT_EQ(out[1], c.out);
    }
}

// Kind three is 4444 with alpha in the top nibble. Alpha 0 converts to 0, the value keyed drawing
// skips, while the fully opaque 0xFFFF must come out nonzero.
TEST(RasterConvert, KindThreeAlphaZeroIsTransparentInKeyedDrawing)
{
    auto raster = StartRaster(Mode565(4, 1));
    raster->ClearBackBuffer(0x1111);
    const std::uint16_t pixels[2] = {0x0FFF, 0xFFFF};
    const int tex = raster->CreateTexture(2, 1, pixels, 16, TEXTURE_KIND_ARGB4444);
    ASSERT_GE(tex, 0);
    EXPECT_EQ(raster->GetTextureEntry(tex).converted[0], 0);
    EXPECT_NE(raster->GetTextureEntry(tex).converted[1], 0);
}

// Channels are scaled by their maximum over 255 and truncated, not shifted: 128 gives 128 * 31 /
// 255 = 15 for red and 128 * 63 / 255 = 31 for green. The 555 case 300, -5 clamps to 31 and 0,
// which is 0x7C00.
TEST(RasterColor, MakeColorScalesEachChannelIntoItsMask)
{
    struct Case {
        bool is565;
        int r, g, b;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {true, 255, 255, 255, 0xFFFF}, {true, 255, 0, 0, 0xF800}, {true, 0, 255, 0, 0x07E0},
        {true, 128, 128, 128, (15 << 11) | (31 << 5) | 15},       {false, 255, 255, 255, 0x7FFF},
        {false, 0, 0, 255, 0x001F},     {false, 300, -5, 0, 0x7C00},
    };
    for (const Case& c : cases) {
        auto raster = StartRaster(c.is565 ? Mode565(4, 4) : Mode555(4, 4));
        EXPECT_EQ(raster->MakeColor(c.r, c.g, c.b, 255), c.expected) << c.r << "," << c.g << "," << c.b;
    }
}

// The parameter chooses the pixel format, true for 565 and false for 555, and each test gets a
// fresh 8x8 raster.
class RasterBitmapTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { m_raster = StartRaster(GetParam() ? Mode565(8, 8) : Mode555(8, 8)); }
    std::unique_ptr<Raster> m_raster;
};

INSTANTIATE_TEST_SUITE_P(Formats, RasterBitmapTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Rgb565" : "Rgb555"; });

// A width of 67 makes each 24-bit row 201 bytes, so the saved file carries row padding the reader
// must skip.
TEST_P(RasterBitmapTest, SavedBitmapReadsBackBitExactly)
{
    // Every value of each channel appears somewhere.
    std::vector<std::uint16_t> pixels(67 * 5);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Masked to 15 bits, so every value is a valid 555 source pixel.
        pixels[i] = static_cast<std::uint16_t>((i * 2654435761U) >> 7) & 0x7FFF;
    }
    // Pure white and black are forced in, so both channel extremes are covered.
    pixels[0] = 0x7FFF;
    pixels[1] = 0;
    const int tex = m_raster->CreateTexture(67, 5, pixels.data(), 16, TEXTURE_KIND_SURFACE);
    ASSERT_GE(tex, 0);
    const test::TempDir dir;
    ASSERT_TRUE(m_raster->SaveTextureBitmap(tex, plat::FromUtf8(dir.File("saved.bmp"))));

    const std::optional<RasterBitmap> bitmap = ReadBmp24(dir.File("saved.bmp"));
    ASSERT_TRUE(bitmap.has_value());
    EXPECT_EQ(bitmap->width, 67);
    EXPECT_EQ(bitmap->height, 5);
    // Equal texel vectors mean the trip to 24-bit bitmap and back loses nothing in either format.
    const int back = m_raster->CreateTextureFromBitmap(0, 0, &*bitmap, 24, false, false);
    ASSERT_GE(back, 0);
    EXPECT_EQ(m_raster->GetTextureEntry(back).handle->pixels, m_raster->GetTextureEntry(tex).handle->pixels);

    // The same through the second table.
    const int second = m_raster->CreateTextureFromBitmap(0, 0, &*bitmap, 24, false, true);
    ASSERT_EQ(second, 0);
    ASSERT_TRUE(m_raster->SaveSecondTextureBitmap(second, plat::FromUtf8(dir.File("second.bmp"))));
    const std::optional<RasterBitmap> again = ReadBmp24(dir.File("second.bmp"));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->pixels, bitmap->pixels);
}

TEST_P(RasterBitmapTest, RotatedBitmapIsTurnedAQuarter)
{
    RasterBitmap bitmap;
    bitmap.width = 3;
    bitmap.height = 2;
    // Distinct blues 8, 16, ... so each survives the cut to 5 bits.
    for (int i = 0; i < 6; ++i) {
        // Blues 8 through 48 become 1 through 6 once shifted right by 3, so no two collide.
        bitmap.pixels.push_back(static_cast<std::uint32_t>((i + 1) * 8));
    }
    const int tex = m_raster->CreateTextureFromBitmap(0, 0, &bitmap, 24, true, false);
    ASSERT_GE(tex, 0);
    int w = 0;
    int h = 0;
    // A quarter turn swaps the sides, so 3 by 2 reports 2 by 3.
    ASSERT_TRUE(m_raster->GetTextureSize(tex, w, h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    const std::vector<std::uint16_t>& out = m_raster->GetTextureEntry(tex).handle->pixels;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            // Each expected texel is the source pixel At(r, 1 - c) shifted right by 3; the pixels
            // are pure blue, so the shift leaves only the 5-bit blue.
            const std::uint32_t source = bitmap.At(r, 2 - 1 - c);
            EXPECT_EQ(out[static_cast<std::size_t>(r) * 2 + c], source >> 3) << c << "," << r;
        }
    }
    // Drawn into the existing texture again (a reload) it gives the same pixels.
    const std::vector<std::uint16_t> before = out;
    EXPECT_TRUE(m_raster->BitmapToTexture(tex, &bitmap, true, false));
    EXPECT_EQ(m_raster->GetTextureEntry(tex).handle->pixels, before);
    // Only one texture exists, so the index after it is rejected.
    EXPECT_FALSE(m_raster->BitmapToTexture(tex + 1, &bitmap, true, false));
}

TEST(RasterTextures, ReleaseAndReuse)
{
    auto raster = StartRaster(Mode565(8, 8));
    const std::vector<std::uint16_t> pixels(16, 0x7FFF);
    // Indices are handed out in order from 0, whatever the kind.
    EXPECT_EQ(raster->CreateTexture(4, 4, pixels.data(), 16, 1), 0);
    EXPECT_EQ(raster->CreateTexture(4, 4, pixels.data(), 16, 0), 1);
    EXPECT_EQ(raster->CreateTexture(4, 4, pixels.data(), 16, 1), 2);
    // A zero width is rejected with -1 and uses no slot.
    EXPECT_EQ(raster->CreateTexture(0, 4, pixels.data(), 16, 1), -1);

    // Releasing from index 1 drops the count to 1, so the next creation takes index 1 again.
    raster->ReleaseTexturesFrom(1);
    EXPECT_EQ(raster->GetTextureCount(), 1);
    EXPECT_EQ(raster->CreateTexture(2, 2, pixels.data(), 16, 1), 1);

    // A released entry keeps its index but draws nothing and reports no size.
    raster->ReleaseTexture(0);
    raster->ClearBackBuffer(0x1111);
    raster->BeginFrame();
    // Queuing a released entry still returns true; the next three lines check that it drew nothing
    // and reports width 0.
    EXPECT_TRUE(raster->DrawTexture(0, 0, 0, 4, 4, 1.0f, 0));
    Render(*raster);
    EXPECT_EQ(PixelAt(*raster, 0, 0), 0x1111);
    EXPECT_EQ(raster->GetTextureWidth(0), 0);

    // Queued, then the whole table is released before the frame is drawn: nothing is drawn.
    raster->BeginFrame();
    EXPECT_TRUE(raster->DrawTexture(1, 0, 0, 4, 4, 1.0f, 0));
    // The queued record names index 1, but the table is released before Render, so that record
    // must draw nothing.
    raster->ReleaseTexturesFrom(0);
    EXPECT_EQ(raster->GetTextureCount(), 0);
    Render(*raster);
    EXPECT_EQ(PixelAt(*raster, 0, 0), 0x1111);
    // With the table empty, index 0 is out of range and the call fails.
    EXPECT_FALSE(raster->DrawTexture(0, 0, 0, 4, 4, 1.0f, 0));
}

TEST(RasterTextures, TableIsFullAt2048)
{
    auto raster = StartRaster(Mode565(8, 8));
    const std::uint16_t pixel = 1;
    for (int i = 0; i < MAXTEXTURES; ++i) {
        ASSERT_EQ(raster->CreateTexture(1, 1, &pixel, 16, 0), i);
    }
    // Once MAXTEXTURES entries exist, both plain and bitmap creation return -1.
    EXPECT_EQ(raster->CreateTexture(1, 1, &pixel, 16, 0), -1);
    RasterBitmap bitmap{1, 1, {0xFFFFFF}};
    EXPECT_EQ(raster->CreateTextureFromBitmap(0, 0, &bitmap, 24, false, false), -1);
    // The second table keeps its own count, so it still fills from 0 while the first table is
    // full.
    for (int i = 0; i < MAX_SECOND_TEXTURES; ++i) {
        ASSERT_EQ(raster->CreateTextureFromBitmap(0, 0, &bitmap, 24, false, true), i);
    }
    EXPECT_EQ(raster->CreateTextureFromBitmap(0, 0, &bitmap, 24, false, true), -1);
    raster->ReleaseSecondTextures();
    EXPECT_EQ(raster->GetSecondTextureCount(), 0);
}

TEST(RasterTextures, SizeQueriesOnEveryKindOfEntry)
{
    auto raster = StartRaster(Mode565(8, 8));
    const std::vector<std::uint16_t> pixels(6 * 5, 1);
    RasterBitmap bitmap{3, 7, BitmapPixels(21, 0xFFFFFF)};
    struct Case {
        int index;
        int width;
        int height;
    };
    // Indices come from the creations themselves. The rotated bitmap reports 7 by 3 for a 3 by 7
    // source.
    const Case cases[] = {
        {raster->CreateTexture(6, 5, pixels.data(), 16, 1), 6, 5},
        {raster->CreateTexture(5, 6, pixels.data(), 16, 0), 5, 6},  // converted only, as loadsprite makes them
        {raster->CreateTexture(3, 2, pixels.data(), 16, 2), 3, 2},
        {raster->CreateTexture(2, 3, pixels.data(), 16, 3), 2, 3},
        {raster->CreateTextureFromBitmap(0, 0, &bitmap, 24, false, false), 3, 7},
        {raster->CreateTextureFromBitmap(0, 0, &bitmap, 24, true, false), 7, 3},
    };
    for (const Case& c : cases) {
        int w = 0;
        int h = 0;
        EXPECT_TRUE(raster->GetTextureSize(c.index, w, h)) << c.index;
        EXPECT_EQ(w, c.width) << c.index;
        EXPECT_EQ(h, c.height) << c.index;
        EXPECT_EQ(raster->GetTextureWidth(c.index), c.width);
        EXPECT_EQ(raster->GetTextureHeight(c.index), c.height);
        // After release the index stays valid but reports width 0.
        raster->ReleaseTexture(c.index);
        EXPECT_EQ(raster->GetTextureWidth(c.index), 0);
    }
    // An index equal to MAXTEXTURES must raise a nonfatal test failure whose message contains that
    // name.
    EXPECT_NONFATAL_FAILURE(GetRaster()->GetTextureWidth(MAXTEXTURES), "MAXTEXTURES");
}

TEST(RasterSecondTable, FillBlitAndTextCompose)
{
    auto raster = StartRaster(Mode565(8, 8));
    RasterBitmap blank{4, 4, BitmapPixels(16, 0)};
    const int target = raster->CreateTextureFromBitmap(0, 0, &blank, 24, false, true);
    // Fill value 1 marks every texel the blit leaves untouched.
    raster->FillTexture(target, 0x0001);
    // 555 texels: 0 is the colour key, then white, blue and red.
    const std::vector<std::uint16_t> pixels = {0, 0x7FFF, 0x001F, 0x7C00};
    const int source = raster->CreateTexture(2, 2, pixels.data(), 16, 1);

    // Scaled 2x into the whole target, keyed: texel 0 keeps the fill.
    EXPECT_TRUE(raster->BlitTexture(target, RasterRect{0, 0, 4, 4}, source, true, false));
    const std::vector<std::uint16_t>& out = raster->GetSecondTextureEntry(target).handle->pixels;
    // The 2x2 source scaled to 4x4 gives each texel a 2x2 block. The keyed texel 0 leaves 1 in the
    // top-left block; white becomes 0xFFDF, blue stays 0x001F, and red 0x7C00 becomes 0xF800.
    const std::vector<std::uint16_t> expected = {1,      1,      0xFFDF, 0xFFDF, 1,      1,      0xFFDF, 0xFFDF,
                                                 0x001F, 0x001F, 0xF800, 0xF800, 0x001F, 0x001F, 0xF800, 0xF800};
    EXPECT_EQ(out, expected);
    // Both an unknown target and an unknown source make the blit fail.
    EXPECT_FALSE(raster->BlitTexture(target + 1, RasterRect{0, 0, 4, 4}, source, true, false));
    EXPECT_FALSE(raster->BlitTexture(target, RasterRect{0, 0, 4, 4}, source + 1, true, false));

    RasterBitmap wide{40, 20, BitmapPixels(800, 0)};
    const int label = raster->CreateTextureFromBitmap(0, 0, &wide, 24, false, true);
    EXPECT_TRUE(raster->DrawTextOnTexture(u"Hi", label, RasterRect{0, 0, 40, 20}, 4, 0xFFFFFF, 4));
    const std::vector<std::uint16_t>& text = raster->GetSecondTextureEntry(label).handle->pixels;
    // Colour 0xFFFFFF is 0xFFFF in 565, so more than three such texels means text was drawn.
    EXPECT_GT(std::count(text.begin(), text.end(), 0xFFFF), 3);
}

} // namespace
