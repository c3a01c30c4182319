// The raster's texture tables: creation from pixels and bitmaps, conversion, release, the second table's
// composition (fill, blit, text), tiling, colours and saved bitmaps.
#include "engine/raster/Raster.h"

#include "engine/raster/RasterBlit.h"
#include "engine/raster/RasterText.h"
#include "platform/Platform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <set>
#include <string>

namespace {

// Byte sizes of the two BMP headers that SaveSurfaceBitmap writes; their sum, 54, is where the
// pixel data starts.
constexpr int BMP_FILE_HEADER_SIZE = 14;
constexpr int BMP_INFO_HEADER_SIZE = 40;

// Both sides must lie in 1..MAX_TEXTURE_SIDE, so zero or negative sides are rejected and every
// entry that passes has a non-empty pixel array.
bool ValidTextureSize(int width, int height)
{
    return width > 0 && height > 0 && width <= MAX_TEXTURE_SIDE && height <= MAX_TEXTURE_SIDE;
}

std::unique_ptr<RasterSurface> MakeSurface(int width, int height)
{
    // A zero-filled surface; with colour key 0 it is all key until written. The size_t product
    // keeps width * height from overflowing int.
    auto surface = std::make_unique<RasterSurface>();
    surface->width = width;
    surface->height = height;
    surface->pixels.assign(static_cast<std::size_t>(width) * height, 0);
    return surface;
}

// A bitmap colour as the system's blit stores it in a 16-bit surface: each channel cut to its top bits.
std::uint16_t BitmapColorToPixel(std::uint32_t rgb, bool is565)
{
    const std::uint32_t r = (rgb >> 16) & 0xFF;
    const std::uint32_t g = (rgb >> 8) & 0xFF;
    const std::uint32_t b = rgb & 0xFF;
    // Example: 0xFF8040 in 565 gives red 31, green 32 and blue 8, so 0xF800 | 0x0400 | 0x0008 =
    // 0xFC08; in 555 green keeps five bits (16), giving 0x7E08.
    if (is565) {
        return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }
    return static_cast<std::uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

// A 16-bit pixel widened to 8 bits per channel, the top bits repeated into the low ones.
void PixelToRgb(std::uint16_t p, bool is565, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b)
{
    // Red starts at bit 11 in 565 and at bit 10 in 555; blue is the low five bits in both.
    // Example: a 5-bit 16 widens to (16 << 3) | (16 >> 2) = 132, and 132 >> 3 gives 16 back.
    const int r5 = is565 ? (p >> 11) & 31 : (p >> 10) & 31;
    const int b5 = p & 31;
    r = static_cast<std::uint8_t>((r5 << 3) | (r5 >> 2));
    b = static_cast<std::uint8_t>((b5 << 3) | (b5 >> 2));
    if (is565) {
        const int g6 = (p >> 5) & 63;
        g = static_cast<std::uint8_t>((g6 << 2) | (g6 >> 4));
    } else {
        const int g5 = (p >> 5) & 31;
        g = static_cast<std::uint8_t>((g5 << 3) | (g5 >> 2));
    }
}

// Little-endian writers for the BMP headers; the vector is indexed unchecked, so at must leave
// room for two (or four) bytes.
void PutLe16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutLe32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    // Low half first, as little-endian order needs.
    PutLe16(out, at, value & 0xFFFF);
    PutLe16(out, at + 2, value >> 16);
}

} // namespace

// ---- Creation and release ----------------------------------------------------------------------------------------

int Raster::CreateTexture(int width, int height, const std::uint16_t* pixels, int /*bitsPerPixel*/, int kind)
{
    // Fails with -1 when the table is full or the size is invalid. A new texture always takes slot
    // m_TexIndex, which advances only on success; bitsPerPixel is ignored.
    if (m_TexIndex >= MAXTEXTURES || !ValidTextureSize(width, height)) {
        return -1;
    }
    TextureEntry& entry = m_TexInfo[m_TexIndex];
    entry.width = width;
    entry.height = height;
    entry.kind = kind;
    // Only the caller's pointer is kept; this function neither copies nor owns those pixels.
    entry.source = pixels;
    // Both storages are cleared so that only the one matching the new kind is set.
    entry.converted.reset();
    entry.handle.reset();
    // The surface kind gets a blitter surface filled from 1-5-5-5 words; every other kind gets a
    // converted copy for the triangle rasterizer.
    if (kind == TEXTURE_KIND_SURFACE) {
        entry.handle = MakeSurface(width, height);
        CopyPixelsToSurface(*entry.handle, pixels);
    } else {
        entry.converted = ConvertPixels(pixels, width, height, kind);
        // A failed conversion resets the slot so that it reads as released, and m_TexIndex does
        // not move.
        if (!entry.converted) {
            entry = TextureEntry{};
            return -1;
        }
    }
    // Every path in this file that writes an entry's pixels ends by calling PixelsChanged on that
    // entry.
    PixelsChanged(entry);
    // Post-increment: the slot just filled is returned.
    return m_TexIndex++;
}

// Source words are 1-5-5-5: each field moves to the top of the surface's channel.
void Raster::CopyPixelsToSurface(RasterSurface& surface, const std::uint16_t* pixels) const
{
    // With m_NoPixelAccess set, or with null pixels, the surface keeps its current content.
    // Otherwise surface.pixels.size() words are read, so pixels must hold width * height words.
    if (m_NoPixelAccess || pixels == nullptr) {
        return;
    }
    // In 565, red and green move up one bit: 0x7C00 becomes 0xF800 and 0x03E0 becomes 0x07C0, so
    // green's lowest bit is 0. The top bit 0x8000 is masked off. In 555 the fields stay where they
    // are.
    const int redShift = m_Is565 ? 1 : 0;
    const int greenShift = m_Is565 ? 1 : 0;
    const std::size_t count = surface.pixels.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t p = pixels[i];
        surface.pixels[i] =
            static_cast<std::uint16_t>(((p & 0x7C00) << redShift) | ((p & 0x03E0) << greenShift) | (p & 0x001F));
    }
}

std::unique_ptr<std::uint16_t[]> Raster::ConvertPixels(const std::uint16_t* pixels, int width, int height,
                                                      int kind) const
{
    if (!ValidTextureSize(width, height)) {
        return nullptr;
    }
    const std::size_t count = static_cast<std::size_t>(width) * height;
    auto out = std::make_unique<std::uint16_t[]>(count);  // zero-filled: unknown kinds stay black
    // Null pixels, or a kind outside 0..TEXTURE_KIND_ARGB4444, give an all-zero copy rather than a
    // failure; only an invalid size returns null.
    if (pixels == nullptr || kind < 0 || kind > TEXTURE_KIND_ARGB4444) {
        return out;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        if (kind == TEXTURE_KIND_ARGB4444) {
            // A zero alpha nibble becomes 0, the colour key. Any other alpha counts as opaque and
            // its value is dropped.
            if ((p & 0xF000) == 0) {
                out[i] = 0;
            } else if (m_Is565) {
                // Each nibble lands at the top of its channel: red (bits 8-11) times 16 goes to
                // bits 12-15, green times 8 to bits 7-10, and blue times 2 to bits 1-4. Example:
                // 0xFF00 becomes 0xF000.
                out[i] = static_cast<std::uint16_t>(((p & 0xF00) * 16) + ((p & 0xF0) * 8) + ((p & 0xF) * 2));
            } else {
                // In 555 the same nibbles go to bits 11-14, 6-9 and 1-4.
                out[i] = static_cast<std::uint16_t>(((p & 0xF00) * 8) + ((p & 0xF0) * 4) + ((p & 0xF) * 2));
            }
        } else {
            // Other kinds are read as 1-5-5-5. In 565, red and green shift up one bit, as
            // CopyPixelsToSurface does; in 555 the word is copied as it is, top bit included.
            out[i] = m_Is565 ? static_cast<std::uint16_t>((p & 0x1F) + (p & 0x7FE0) * 2)
                             : static_cast<std::uint16_t>(p);
        }
    }
    return out;
}

int Raster::ReloadTexture(int index, const std::uint16_t* pixels)
{
    // Only slots below m_TexIndex are accepted; the size and kind stay the ones given at creation.
    if (index < 0 || index >= m_TexIndex) {
        return -1;
    }
    TextureEntry& entry = m_TexInfo[index];
    if (entry.kind == TEXTURE_KIND_SURFACE) {
        // A released surface slot has no handle, so reloading it fails.
        if (!entry.handle) {
            return -1;
        }
        CopyPixelsToSurface(*entry.handle, pixels);
        PixelsChanged(entry);
        return 1;
    }
    // A released converted slot has width 0, so ConvertPixels returns null and the call reports
    // -1. Null pixels instead give an all-zero copy and a result of 1.
    entry.converted = ConvertPixels(pixels, entry.width, entry.height, entry.kind);
    PixelsChanged(entry);
    return entry.converted ? 1 : -1;
}

void Raster::ReleaseTexture(int index)
{
    // TexturesReleased runs first, even for an index that is rejected afterwards.
    TexturesReleased();
    TESSEL_ASSERT(index >= 0 && index < MAXTEXTURES && "nTextureIndex >= 0 && nTextureIndex < MAXTEXTURES");
    if (index < 0 || index >= MAXTEXTURES) {
        return;
    }
    // The slot is emptied but m_TexIndex stays the same, so later indices keep their textures and
    // CreateTexture does not reuse this slot.
    m_TexInfo[index] = TextureEntry{};
}

void Raster::ReleaseTexturesFrom(int first)
{
    TexturesReleased();
    // Example: with 10 textures, first = 7 empties slots 7..9 and makes 7 the next index. First =
    // 12 clamps to 10 and empties nothing, and a negative first empties every slot.
    first = std::clamp(first, 0, m_TexIndex);
    for (int i = first; i < m_TexIndex; ++i) {
        m_TexInfo[i] = TextureEntry{};
    }
    m_TexIndex = first;
}

void Raster::ReleaseSecondTextures()
{
    TexturesReleased();
    // Every used second slot is emptied, and numbering there restarts at 0.
    for (int i = 0; i < m_SecondTexIndex; ++i) {
        m_SecondTexInfo[i] = TextureEntry{};
    }
    m_SecondTexIndex = 0;
}

// ---- Bitmaps --------------------------------------------------------------------------------------------------

int Raster::CreateTextureFromBitmap(int width, int height, const RasterBitmap* bitmap, int /*bitsPerPixel*/,
                                    bool rotated, bool second)
{
    if (bitmap == nullptr) {
        return -1;
    }
    // One routine serves both tables. count is a reference, so the increment on return advances
    // the chosen table's index.
    int& count = second ? m_SecondTexIndex : m_TexIndex;
    const int capacity = second ? MAX_SECOND_TEXTURES : MAXTEXTURES;
    if (count >= capacity) {
        return -1;
    }
    // A non-positive width or height means the bitmap's own size is used.
    if (width <= 0 || height <= 0) {
        width = bitmap->width;
        height = bitmap->height;
    }
    // When rotated, the sides swap: a 100x40 bitmap makes a surface 40 wide and 100 tall.
    if (rotated) {
        std::swap(width, height);
    }
    if (!ValidTextureSize(width, height)) {
        return -1;
    }
    TextureEntry& entry = second ? m_SecondTexInfo[count] : m_TexInfo[count];
    // The slot is reset before it is filled, so nothing of an earlier occupant survives.
    entry = TextureEntry{};
    entry.width = width;
    entry.height = height;
    entry.kind = TEXTURE_KIND_SURFACE;
    entry.handle = MakeSurface(width, height);
    CopyBitmapToSurface(*entry.handle, *bitmap, rotated);
    PixelsChanged(entry);
    return count++;
}

bool Raster::BitmapToTexture(int index, const RasterBitmap* bitmap, bool rotated, bool second)
{
    const int count = second ? m_SecondTexIndex : m_TexIndex;
    if (bitmap == nullptr || index < 0 || index >= count) {
        return false;
    }
    TextureEntry& entry = second ? m_SecondTexInfo[index] : m_TexInfo[index];
    // Only surface entries have a handle; converted-kind entries fail here.
    if (!entry.handle) {
        return false;
    }
    // Reloading clears the lost mark. The surface keeps its size, so a bitmap of a different size
    // is clipped or leaves part of the surface as it was.
    entry.handle->lost = false;
    CopyBitmapToSurface(*entry.handle, *bitmap, rotated);
    PixelsChanged(entry);
    return true;
}

// Not rotated: the bitmap is copied to the top-left corner, clipped to the surface. Rotated: a quarter turn,
// surface pixel (c, r) taking bitmap pixel (r, surface width - 1 - c).
void Raster::CopyBitmapToSurface(RasterSurface& surface, const RasterBitmap& bitmap, bool rotated) const
{
    // An empty bitmap, or one whose pixel array is shorter than width * height, leaves the surface
    // unchanged.
    if (m_NoPixelAccess || bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() < static_cast<std::size_t>(bitmap.width) * bitmap.height) {
        return;
    }
    if (!rotated) {
        // The copy covers only the overlap; surface pixels beyond the bitmap keep their old
        // values.
        const int w = std::min(surface.width, bitmap.width);
        const int h = std::min(surface.height, bitmap.height);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                surface.pixels[static_cast<std::size_t>(y) * surface.width + x] =
                    BitmapColorToPixel(bitmap.At(x, y), m_Is565);
            }
        }
        return;
    }
    // Example: for a 40x100 surface made from a 100x40 bitmap, surface row r reads bitmap column
    // r, and surface column c reads bitmap row 39 - c.
    for (int r = 0; r < surface.height; ++r) {
        for (int c = 0; c < surface.width; ++c) {
            const int sx = r;
            const int sy = surface.width - 1 - c;
            // Surface pixels that map to no bitmap pixel are left untouched.
            if (sx < bitmap.width && sy >= 0 && sy < bitmap.height) {
                surface.pixels[static_cast<std::size_t>(r) * surface.width + c] =
                    BitmapColorToPixel(bitmap.At(sx, sy), m_Is565);
            }
        }
    }
}

// ---- The second table ---------------------------------------------------------------------------------------

void Raster::FillTexture(int secondIndex, std::uint16_t colour)
{
    // An index outside the second table, or a slot without a surface, is silently ignored.
    if (secondIndex < 0 || secondIndex >= m_SecondTexIndex || !m_SecondTexInfo[secondIndex].handle) {
        return;
    }
    RasterSurface& surface = *m_SecondTexInfo[secondIndex].handle;
    FillPixels(SurfaceTarget(surface), RasterRect{0, 0, surface.width, surface.height}, colour);
    PixelsChanged(m_SecondTexInfo[secondIndex]);
}

bool Raster::BlitTexture(int secondIndex, const RasterRect& destRect, int sourceIndex, bool keyed, bool fromSecond)
{
    if (secondIndex < 0 || secondIndex >= m_SecondTexIndex || !m_SecondTexInfo[secondIndex].handle) {
        return false;
    }
    // The source may come from either table; the destination is always a second-table surface.
    const int sourceCount = fromSecond ? m_SecondTexIndex : m_TexIndex;
    if (sourceIndex < 0 || sourceIndex >= sourceCount) {
        return false;
    }
    // Lost surfaces are checked before the source entry is read.
    CheckSurfacesLost();
    const TextureEntry& source = fromSecond ? m_SecondTexInfo[sourceIndex] : m_TexInfo[sourceIndex];
    // This test applies only within the second table; a first-table source with the same index is
    // a different texture.
    if (fromSecond && sourceIndex == secondIndex) {
        return false;  // a surface cannot be stretched onto itself
    }
    const PixelTarget target = SurfaceTarget(*m_SecondTexInfo[secondIndex].handle);
    // PixelsChanged runs on the destination whether or not the blit drew anything.
    const bool drawn = BlitToTarget(source, target, destRect.left, destRect.top, destRect.right, destRect.bottom,
                                    true, keyed, nullptr);
    PixelsChanged(m_SecondTexInfo[secondIndex]);
    return drawn;
}

bool Raster::DrawTextOnTexture(std::u16string_view text, int secondIndex, const RasterRect& rect, int font,
                               std::uint32_t colour, int alignment)
{
    if (secondIndex < 0 || secondIndex >= m_SecondTexIndex || !m_SecondTexInfo[secondIndex].handle) {
        return false;
    }
    const PixelTarget target = SurfaceTarget(*m_SecondTexInfo[secondIndex].handle);
    // The drawing rectangle is clamped to within ±10^7, while the alignment format is given the
    // unclamped right edge.
    const bool drawn = RenderText(GetFont(font), text, rect.Clamped(), TextFormatForAlignment(alignment, rect.right),
                                  colour, &target, nullptr);
    PixelsChanged(m_SecondTexInfo[secondIndex]);
    return drawn;
}

// ---- Sizes, colours, tiling ------------------------------------------------------------------------------------

bool Raster::GetTextureSize(int index, int& width, int& height) const
{
    // Both outputs are zeroed first, so every failure leaves 0 and 0. Only the first table is
    // consulted.
    width = 0;
    height = 0;
    TESSEL_ASSERT(index >= 0 && index < MAXTEXTURES && "nTextureIndex >= 0 && nTextureIndex < MAXTEXTURES");
    if (index < 0 || index >= MAXTEXTURES) {
        return false;
    }
    const TextureEntry& entry = m_TexInfo[index];
    // A released slot has neither storage and reports false.
    if (!entry.handle && !entry.converted) {
        return false;
    }
    width = entry.width;
    height = entry.height;
    return true;
}

int Raster::GetTextureWidth(int index) const
{
    // Returns 0 for an invalid index or a released slot, because GetTextureSize zeroes its
    // outputs.
    int width = 0;
    int height = 0;
    GetTextureSize(index, width, height);
    return width;
}

int Raster::GetTextureHeight(int index) const
{
    int width = 0;
    int height = 0;
    GetTextureSize(index, width, height);
    return height;
}

std::uint16_t Raster::MakeColor(int r, int g, int b, int a) const
{
    TESSEL_ASSERT(m_BackBuffer != nullptr && "BackBuffer != NULL");
    // Channel masks of the back buffer's format. Alpha's mask is 0, so a is ignored.
    const std::uint32_t masks[4] = {m_Is565 ? 0xF800U : 0x7C00U, m_Is565 ? 0x07E0U : 0x03E0U, 0x001FU, 0U};
    const int values[4] = {r, g, b, a};
    std::uint32_t colour = 0;
    for (int i = 0; i < 4; ++i) {
        if (masks[i] == 0) {
            continue;
        }
        // Each 0..255 value is scaled to its field's range with truncation, then moved up to the
        // mask's lowest bit. Example: red 200 in 565 has a field range of 31, and 200 * 31 / 255 =
        // 24, giving 24 << 11 = 0xC000. Out-of-range inputs are clamped first.
        const int shift = std::countr_zero(masks[i]);
        const std::uint32_t m = masks[i] >> shift;
        const std::uint32_t value = static_cast<std::uint32_t>(std::clamp(values[i], 0, 255));
        colour += ((value * m) / 255) << shift;
    }
    return static_cast<std::uint16_t>(colour);
}

bool Raster::DrawTextureTiled(int index, float x0, float y0, float x1, float y1, float z, std::uint32_t flags)
{
    if (index < 0 || index >= m_TexIndex) {
        return false;
    }
    const TextureEntry& entry = m_TexInfo[index];
    // A released texture draws nothing, as DrawTexture's queued copy would.
    if (!entry.handle && !entry.converted) {
        return true;
    }
    // A zero-sized texture, or an empty, inverted or NaN rectangle, also returns true without
    // queueing anything.
    if (!(entry.width > 0) || !(entry.height > 0) || !(x1 > x0) || !(y1 > y0)) {
        return true;
    }
    // One record for all the tiles: the frame draws them one by one (ForEachTile).
    return DrawTexture(index, x0, y0, x1, y1, z, flags | PRIM_TILED, nullptr);
}

// ---- Saved bitmaps -------------------------------------------------------------------------------------------

bool Raster::SaveTextureBitmap(int index, std::u16string_view path)
{
    if (index < 0 || index >= m_TexIndex) {
        return false;
    }
    // A converted-kind entry has no handle, so a null surface is passed and the save fails.
    return SaveSurfaceBitmap(m_TexInfo[index].handle.get(), path);
}

bool Raster::SaveSecondTextureBitmap(int index, std::u16string_view path)
{
    if (index < 0 || index >= m_SecondTexIndex) {
        return false;
    }
    return SaveSurfaceBitmap(m_SecondTexInfo[index].handle.get(), path);
}

// A 24-bit uncompressed bottom-up bitmap: every 16-bit pixel widened so that cutting each channel back to its
// top bits gives the same pixel.
bool Raster::SaveSurfaceBitmap(const RasterSurface* surface, std::u16string_view path) const
{
    if (surface == nullptr || surface->width <= 0 || surface->height <= 0 || path.empty()) {
        return false;
    }
    // Each row is padded to a multiple of 4 bytes: width 5 needs 15 bytes, rounded up to 16. The
    // padding keeps the zeros from the vector's initial fill.
    const std::size_t rowBytes = (static_cast<std::size_t>(surface->width) * 3 + 3) & ~static_cast<std::size_t>(3);
    const std::size_t imageSize = rowBytes * surface->height;
    const std::size_t offset = BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE;
    std::vector<std::uint8_t> file(offset + imageSize, 0);
    file[0] = 'B';
    file[1] = 'M';
    // The file header holds the total size at 2 and the data offset at 10. The info header follows
    // with its size, width, height, one plane, 24 bits, no compression, the image size and the
    // horizontal and vertical resolution.
    PutLe32(file, 2, static_cast<std::uint32_t>(file.size()));
    PutLe32(file, 10, static_cast<std::uint32_t>(offset));
    PutLe32(file, 14, BMP_INFO_HEADER_SIZE);
    PutLe32(file, 18, static_cast<std::uint32_t>(surface->width));
    // A positive height marks the rows as stored bottom-up.
    PutLe32(file, 22, static_cast<std::uint32_t>(surface->height));
    PutLe16(file, 26, 1);
    PutLe16(file, 28, 24);
    PutLe32(file, 30, 0);
    PutLe32(file, 34, static_cast<std::uint32_t>(imageSize));
    PutLe32(file, 38, 2835);
    PutLe32(file, 42, 2835);
    for (int y = 0; y < surface->height; ++y) {
        // Surface row y goes to file row height - 1 - y, so the top row is written last.
        std::uint8_t* row = file.data() + offset + rowBytes * (surface->height - 1 - y);
        for (int x = 0; x < surface->width; ++x) {
            std::uint8_t r = 0;
            std::uint8_t g = 0;
            std::uint8_t b = 0;
            PixelToRgb(surface->pixels[static_cast<std::size_t>(y) * surface->width + x], m_Is565, r, g, b);
            // BMP pixels are stored in blue, green, red order.
            row[x * 3] = b;
            row[x * 3 + 1] = g;
            row[x * 3 + 2] = r;
        }
    }
    if (!plat::WriteFileAtomic(path, file.data(), file.size())) {
        // The picture stays in memory: a folder that cannot be written is no reason to stop the learner, once a card.
        static std::set<std::u16string, std::less<>> s_Unwritten;
        // The function-local set keeps each path that failed, so a path is reported only once per
        // run; the call still returns false every time.
        if (s_Unwritten.emplace(path).second)
            plat::OutputDebugStringA("Tessel: " + plat::ToUtf8(path) +
                                     ": this picture cannot be written; it is kept in memory\n");
        return false;
    }
    return true;
}
