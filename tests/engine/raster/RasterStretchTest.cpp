// Stretches at whole and fractional scales against SDL2's software stretch (nearest neighbour), which samples
// each destination pixel at its centre: the raster must draw the very same pixels, keyed or not, from the whole
// texture or from a part of it.
#include "tests/engine/raster/RasterTestSupport.h"

#include "engine/raster/Raster.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace rastertest;

// The back buffer is large enough that every case's destination lies inside it, so no stretch here
// is clipped.
constexpr int W = 160;
constexpr int H = 120;

// 1-5-5-5 texels, about one in five of them 0 (the colour key).
std::vector<std::uint16_t> Texels(int w, int h)
{
    // Seeded from the size, so the same w and h always give the same texels; a texel is 0 or a
    // value from 1 to 0x7FFF.
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(w) * h);
    std::mt19937 random(static_cast<unsigned>(w * 131 + h));
    for (std::uint16_t& p : pixels)
        p = random() % 5 == 0 ? 0 : static_cast<std::uint16_t>(random() % 0x7FFF + 1);
    return pixels;
}

// Setting one low bit in each 5-6-5 channel keeps every background word non-zero, so a keyed texel
// drawn as 0 shows up as a difference.
std::uint16_t Background(int x, int y)
{
    return static_cast<std::uint16_t>((x * 37 + y * 101) | 0x0821);
}

struct SdlSurface {
    SDL_Surface* surface;
    // An RGB565 surface matches the Mode565 back buffer, so the two sides compare word for word.
    explicit SdlSurface(int w, int h) : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565)) {}
    ~SdlSurface() { SDL_FreeSurface(surface); }
    SdlSurface(const SdlSurface&) = delete;
    SdlSurface& operator=(const SdlSurface&) = delete;
    // Rows step by the surface's pitch in bytes, which can be wider than w pixels.
    std::uint16_t* Row(int y)
    {
        return reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
    }
};

TEST(RasterStretch, SamplesEachPixelAtItsCentreAsSdlsSoftwareStretchDoes)
{
    struct Case {
        const char* what;
        int tw, th;
        RasterRect source;  // right < left: the whole texture
        RasterRect dest;
    };
    // With right < left, IsValidSource is false and both sides stretch the whole texture.
    const RasterRect whole{0, 0, -1, -1};
    const Case cases[] = {
        {"1.5x", 40, 30, whole, {3, 5, 63, 50}},
        {"1.37x", 73, 51, whole, {0, 0, 100, 70}},
        {"0.8x", 100, 75, whole, {10, 20, 90, 80}},
        {"a card on the table", 66, 98, whole, {50, 10, 101, 85}},
        {"2x", 30, 20, whole, {7, 7, 67, 47}},
        {"0.5x", 64, 48, whole, {1, 2, 33, 26}},
        {"a part, 1.37x", 60, 40, {5, 3, 45, 33}, {20, 30, 75, 71}},
        {"a part, 0.8x", 90, 70, {10, 4, 80, 69}, {40, 40, 96, 92}},
    };
    // Raster and SDL target live across all cases; each pass repaints both backgrounds before
    // drawing.
    auto raster = StartRaster(Mode565(W, H));
    SdlSurface target(W, H);
    for (const Case& c : cases) {
        for (const bool keyed : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (keyed ? ", keyed" : ""));
            // Drops earlier cases' textures before this case's one is made.
            raster->ReleaseTexturesFrom(0);
            const std::vector<std::uint16_t> texels = Texels(c.tw, c.th);
            const int tex = raster->CreateTexture(c.tw, c.th, texels.data(), 16, TEXTURE_KIND_SURFACE);
            ASSERT_GE(tex, 0);
            // The SDL2 side stretches the very texels the raster's surface holds.
            SdlSurface source(c.tw, c.th);
            // Copies the raster's converted surface words rather than the 1-5-5-5 input, so SDL
            // stretches exactly what the raster samples; row by row, as the SDL pitch may differ.
            const std::vector<std::uint16_t>& converted = raster->GetTextureEntry(tex).handle->pixels;
            for (int y = 0; y < c.th; ++y)
                std::memcpy(source.Row(y), converted.data() + static_cast<std::size_t>(y) * c.tw,
                            static_cast<std::size_t>(c.tw) * sizeof(std::uint16_t));
            // Key 0 on the SDL side matches PRIM_COLOR_KEY skipping texel 0.
            if (keyed)
                SDL_SetColorKey(source.surface, SDL_TRUE, 0);

            // Writing the same pattern through BackBuffer and into the SDL target gives both the
            // same pixels under every transparent texel.
            const PixelTarget back = raster->BackBuffer();
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) {
                    back.pixels[y * back.pitch + x] = Background(x, y);
                    target.Row(y)[x] = Background(x, y);
                }
            }
            const bool part = c.source.IsValidSource();
            raster->BeginFrame();
            raster->DrawTextureEx(tex, static_cast<float>(c.dest.left), static_cast<float>(c.dest.top),
                                  static_cast<float>(c.dest.right), static_cast<float>(c.dest.bottom), 1.0f,
                                  keyed ? PRIM_COLOR_KEY : 0U, part ? &c.source : nullptr);
            Render(*raster);
            // Unused when the whole texture is drawn, as nullptr goes to SDL then.
            SDL_Rect from{c.source.left, c.source.top, c.source.Width(), c.source.Height()};
            SDL_Rect to{c.dest.left, c.dest.top, c.dest.Width(), c.dest.Height()};
            // SDL_BlitScaled returns 0 on success; otherwise the case stops with SDL's message.
            ASSERT_EQ(SDL_BlitScaled(source.surface, part ? &from : nullptr, target.surface, &to), 0) << SDL_GetError();

            const std::vector<std::uint16_t> drawn = Pixels(*raster);
            // Counting mismatches gives one figure per case instead of a failure for each pixel.
            int differing = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    differing += drawn[static_cast<std::size_t>(y) * W + x] != target.Row(y)[x] ? 1 : 0;
            EXPECT_EQ(differing, 0);
        }
    }
}

} // namespace
