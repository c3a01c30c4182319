// Frames that differ from the frame before in a few records are drawn again only where those records lie, old and
// new: each must show what drawing it afresh shows.
#include "tests/engine/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <utility>
#include <vector>

using namespace rastertest;

namespace {

constexpr int BW = 96;
constexpr int BH = 64;
// The client leaves a strip of the buffer on the right and at the bottom, where records reach too.
constexpr int CW = BW - 6;
constexpr int CH = BH - 4;
constexpr int STEPS = 10;

// What changes from frame to frame.
enum class Change {
    CardMoves,          // a keyed stretch moves a few pixels over others
    ZoomComesAndGoes,   // a record added in front, then removed
    SpritesSwap,        // two overlapping keyed copies swap depths
    TextChanges,        // a counter's text, a line at a point and a text with an overhang
    StretchGrows,       // an unkeyed stretch with a source rectangle grows
    TilesMove,          // a tiled rectangle at fractional places, and one at whole places resized
    AcrossEdges,        // a card crossing the client's edges and the buffer's
    ArrowMoves,         // flat triangles that move, and a triangle over a moving card under a sprite
    TwoPlaces,          // two cards far apart move
    FillChanges,        // a fill's colour and a fill under blended text
    ArrowStays,         // an arrow that stays put, then moves once, in frames a large change draws whole
};

struct Scene {
    int card = -1;
    int tile = -1;
    int sprite = -1;
};

std::vector<std::uint16_t> CountingPixels(int w, int h)
{
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(w) * h);
    std::iota(pixels.begin(), pixels.end(), std::uint16_t{1});
    return pixels;
}

// The frame of step s: a background (covering the client, or leaving it to the clear), cards and texts that
// stay, and what the change moves.
void QueueFrame(Raster& raster, const Scene& scene, Change change, int s, bool background)
{
    raster.BeginFrame();
    if (background) {
        raster.DrawTextureTiled(scene.tile, 0, 0, static_cast<float>(CW), static_cast<float>(CH), 900.0f, 0);
    } else {
        raster.FillRect(0, 0, 40, static_cast<float>(CH), 900.0f, 0x0841);
    }
    raster.DrawTexture(scene.sprite, 50, 30, 59, 37, 300.0f, PRIM_COLOR_KEY);
    raster.DrawTextureEx(scene.card, 60, 4, 84, 36, 200.0f, PRIM_COLOR_KEY);
    raster.DrawText(u"Wg", RasterRect{2, 40, 40, 60}, 0, 4, 0x00FFFFFF, false);
    const float f = static_cast<float>(s);
    switch (change) {
    case Change::CardMoves:
        raster.DrawTextureEx(scene.card, 20 + 3 * f, 10 + f, 38 + 3 * f, 34 + f, 100.0f, PRIM_COLOR_KEY);
        break;
    case Change::ZoomComesAndGoes:
        if (s % 3 != 0) {
            raster.DrawTextureEx(scene.card, 30, 2, 66, 50, 50.0f, 0);
        }
        break;
    case Change::SpritesSwap:
        raster.DrawTexture(scene.sprite, 54, 33, 63, 40, s % 2 == 0 ? 250.0f : 350.0f, PRIM_COLOR_KEY);
        break;
    case Change::TextChanges: {
        const std::u16string count = u"n" + std::u16string(1, static_cast<char16_t>(u'0' + s));
        raster.DrawText(count, RasterRect{44, 44, 70, 58}, 4, 4, 0x0000FFFF, false);
        raster.DrawTextAt(s % 2 == 0 ? u"jW" : u"Wj", 30 + s, 20, 4, 0x00FF00FF);
        raster.DrawText(s % 2 == 0 ? u"jj" : u"j", RasterRect{10, 24, 30, 40}, 0, 4, 0x0000FF00, true);
        break;
    }
    case Change::StretchGrows: {
        const RasterRect source{2, 1, 8, 6};
        raster.DrawTextureEx(scene.card, 10, 8, 22 + f, 20 + 2 * f, 150.0f, 0, &source);
        break;
    }
    case Change::TilesMove:
        raster.DrawTextureTiled(scene.sprite, 5.5f + 0.5f * f, 12.25f, 41.5f + 0.5f * f, 30.75f, 150.0f,
                                PRIM_COLOR_KEY);
        raster.DrawTextureTiled(scene.tile, 44, 40, 60 + f, 52, 150.0f, 0);
        break;
    case Change::AcrossEdges: {
        const RasterRect source{1, 1, 9, 7};
        raster.DrawTextureEx(scene.card, -12 + 12 * f, -8 + 7 * f, 6 + 12 * f, 16 + 7 * f, 100.0f, PRIM_COLOR_KEY);
        raster.DrawTexture(scene.sprite, static_cast<float>(CW - 4 - s), 30, 0, 0, 120.0f, 0, &source);
        break;
    }
    case Change::ArrowMoves: {
        const float tip = 10 + 2 * f;
        const float arrow[] = {2, 56, 5, 58, tip, 46, tip, 46, tip - 3, 43, tip + 3, 44};
        raster.DrawFlatTriangles(arrow, 80.0f, 1.0f, 0.5f, 0.0f);
        // A triangle that the moving card passes under at its left, a sprite in front of it at its right.
        TriangleVertices v;
        v.x0 = 40, v.y0 = 4, v.x1 = 75, v.y1 = 8, v.x2 = 52, v.y2 = 30;
        v.z0 = v.z1 = v.z2 = 90.0f;
        v.r0 = v.r1 = v.r2 = 0.2f;
        v.g0 = v.g1 = v.g2 = 0.8f;
        raster.DrawTriangle(v);
        raster.DrawTexture(scene.sprite, 64, 6, 73, 13, 85.0f, PRIM_COLOR_KEY);
        raster.DrawTextureEx(scene.card, 30 + f, 12, 40 + f, 24, 100.0f, PRIM_COLOR_KEY);
        break;
    }
    case Change::TwoPlaces:
        raster.DrawTexture(scene.sprite, 2 + f, 2, 11 + f, 9, 100.0f, PRIM_COLOR_KEY);
        raster.DrawTextureEx(scene.card, 70, 40 - f, 82, 56 - f, 100.0f, 0);
        break;
    case Change::ArrowStays: {
        // A card hopping between the client's halves changes most of it: every frame is drawn whole.
        const float left = s % 2 == 0 ? 0.0f : 45.0f;
        raster.DrawTextureEx(scene.card, left, 0, left + 45, 40, 120.0f, PRIM_COLOR_KEY);
        // A thin ribbon under the card's row, out past the buffer's right edge, three pixels higher from step 6.
        const float up = s < 6 ? 0.0f : 3.0f;
        std::vector<float> ribbon;
        for (int i = 0; i < 12; ++i) {
            const auto at = [up](int k, float side) {
                const float x = 3.25f + 8.5f * static_cast<float>(k);
                return std::pair{x, 52.5f - up - 0.06f * static_cast<float>(k * k) + side};
            };
            const auto [ax, ay0] = at(i, -2.5f);
            const auto [bx, by0] = at(i + 1, -2.5f);
            const float ay1 = at(i, 2.5f).second;
            const float by1 = at(i + 1, 2.5f).second;
            // Wound as the table's arrows are: lower left, upper left, lower right; then the upper edge.
            ribbon.insert(ribbon.end(), {ax, ay1, ax, ay0, bx, by1});
            ribbon.insert(ribbon.end(), {ax, ay0, bx, by0, bx, by1});
        }
        raster.DrawFlatTriangles(ribbon, 80.0f, 1.0f, 0.5f, 0.0f);
        break;
    }
    case Change::FillChanges:
        raster.FillRect(44, 8, 58, 20, 150.0f, static_cast<std::uint16_t>(0x1000 * (s % 3)));
        raster.FillRect(0, 38 + f, 30, 46 + f, 500.0f, 0xF800);
        break;
    }
}

// Every presented frame of the steps, drawn with the raster's shortcuts or without.
std::vector<std::vector<std::uint16_t>> Play(Change change, bool background, bool shortcuts,
                                             std::uint64_t* drawnInPart = nullptr)
{
    struct Restore {
        ~Restore() { Raster::UseShortcuts(true); }
    } restore;
    Raster::UseShortcuts(shortcuts);
    plat::headless::SetScreenMetrics(plat::ScreenMetrics{1024, 768, 1024, 740});
    auto raster = StartRaster(Mode565(BW, BH));
    plat::WindowDesc desc;
    desc.width = CW;
    desc.height = CH;
    plat::CreateMainWindow(desc);
    raster->SetFontLanguage(1, 0, true, true);
    std::vector<std::uint16_t> card = CountingPixels(10, 8);
    card[0] = card[9] = card[70] = card[79] = 0;  // corners under the key
    std::vector<std::uint16_t> sprite = CountingPixels(9, 7);
    sprite[10] = sprite[20] = sprite[31] = 0;
    std::vector<std::uint16_t> tile(5 * 4);
    std::iota(tile.begin(), tile.end(), std::uint16_t{0x2100});
    const Scene scene{raster->CreateTexture(10, 8, card.data(), 16, TEXTURE_KIND_SURFACE),
                      raster->CreateTexture(5, 4, tile.data(), 16, TEXTURE_KIND_SURFACE),
                      raster->CreateTexture(9, 7, sprite.data(), 16, TEXTURE_KIND_SURFACE)};
    raster->ClearBackBuffer(0x1234);
    raster->Invalidate();
    raster->Present(true);
    std::vector<std::vector<std::uint16_t>> frames;
    for (int s = 0; s < STEPS; ++s) {
        QueueFrame(*raster, scene, change, s, background);
        Render(*raster);
        raster->Present(true);
        frames.push_back(plat::headless::LastFrame().pixels);
    }
    if (drawnInPart != nullptr) {
        *drawnInPart = raster->GetFramesDrawnInPart();
    }
    return frames;
}

class RasterRegionTest : public ::testing::TestWithParam<Change> {};

TEST_P(RasterRegionTest, EachFrameShowsWhatDrawingItAfreshShows)
{
    for (const bool background : {true, false}) {
        SCOPED_TRACE(background ? "over a tiled background" : "over the clear");
        std::uint64_t drawnInPart = 0;
        const auto inPart = Play(GetParam(), background, true, &drawnInPart);
        const auto afresh = Play(GetParam(), background, false);
        ASSERT_EQ(inPart.size(), afresh.size());
        for (std::size_t i = 0; i < inPart.size(); ++i) {
            ASSERT_EQ(inPart[i].size(), static_cast<std::size_t>(CW) * CH);
            EXPECT_EQ(inPart[i], afresh[i]) << "step " << i;
        }
        // The first frame is drawn whole; after it, the change is drawn where it lies.
        EXPECT_GE(drawnInPart, static_cast<std::uint64_t>(STEPS / 2));
    }
}

std::string ChangeName(const ::testing::TestParamInfo<Change>& info)
{
    constexpr const char* NAMES[] = {"CardMoves",    "ZoomComesAndGoes", "SpritesSwap", "TextChanges",
                                     "StretchGrows", "TilesMove",        "AcrossEdges", "ArrowMoves",
                                     "TwoPlaces",    "FillChanges"};
    return NAMES[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Changes, RasterRegionTest,
                         ::testing::Values(Change::CardMoves, Change::ZoomComesAndGoes, Change::SpritesSwap,
                                           Change::TextChanges, Change::StretchGrows, Change::TilesMove,
                                           Change::AcrossEdges, Change::ArrowMoves, Change::TwoPlaces,
                                           Change::FillChanges),
                         ChangeName);

// An arrow drawn again unchanged is drawn from the spans it filled before: frames drawn whole show it as drawing it
// afresh does, and once it moves, the clear takes away where it was.
TEST(RasterRegion, AnArrowKeptAcrossFramesDrawnWholeShowsWhatDrawingItAfreshShows)
{
    for (const bool background : {true, false}) {
        SCOPED_TRACE(background ? "over a tiled background" : "over the clear");
        std::uint64_t drawnInPart = 0;
        const auto kept = Play(Change::ArrowStays, background, true, &drawnInPart);
        const auto afresh = Play(Change::ArrowStays, background, false);
        ASSERT_EQ(kept.size(), afresh.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i], afresh[i]) << "step " << i;
        }
        EXPECT_EQ(drawnInPart, 0u);
        // The arrow shows, and moved.
        const std::size_t low = static_cast<std::size_t>(54) * CW + 20;
        EXPECT_NE(kept[5][low], kept[8][low]);

    }
}

// A frame whose change covers most of the client is drawn whole, as is one after the back buffer was written.
TEST(RasterRegion, ALargeChangeOrAWrittenBufferDrawsTheWholeFrame)
{
    plat::headless::SetScreenMetrics(plat::ScreenMetrics{1024, 768, 1024, 740});
    auto raster = StartRaster(Mode565(BW, BH));
    std::vector<std::uint16_t> card = CountingPixels(10, 8);
    const int tex = raster->CreateTexture(10, 8, card.data(), 16, TEXTURE_KIND_SURFACE);
    const auto frame = [&](float x, float size) {
        raster->BeginFrame();
        raster->FillRect(0, 0, BW, BH, 500.0f, 0x0841);
        raster->DrawTextureEx(tex, x, 4, x + size, 4 + size, 100.0f, 0);
        Render(*raster);
        raster->Present(true);
    };
    raster->Invalidate();
    raster->Present(true);
    frame(4, 10);
    frame(6, 10);
    EXPECT_EQ(raster->GetFramesDrawnInPart(), 1u);
    frame(0, 60);
    EXPECT_EQ(raster->GetFramesDrawnInPart(), 1u);
    frame(2, 10);
    raster->BackBuffer();
    frame(4, 10);
    EXPECT_EQ(raster->GetFramesDrawnInPart(), 1u);
}

} // namespace
