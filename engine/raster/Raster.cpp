// Device, frame and draw queue of the raster library.
#include "engine/raster/Raster.h"

#include "engine/core/QuitRequest.h"
#include "engine/raster/RasterBlit.h"
#include "engine/raster/RasterFont.h"
#include "engine/raster/RasterText.h"
#include "engine/raster/SpanRasterizer.h"
#include "platform/Headless.h"
#include "platform/Platform.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

constexpr int TITLE_CAPACITY = 255;
// Back buffers larger than this are refused: no desktop is that large, and the sizes stay far from overflow.
constexpr int MAX_BACK_BUFFER_SIDE = 8192;
constexpr std::size_t TEXT_STORE_RESERVE = 64 * 1024;

// Smallest desktop the raster accepts after a mode change, and the lowest top bits of the channel masks.
constexpr int MIN_DESKTOP_WIDTH = 790;
constexpr int MIN_DESKTOP_HEIGHT = 590;
constexpr int MIN_RED_TOP_BIT = 14;
constexpr int MIN_GREEN_TOP_BIT = 9;
constexpr int MIN_BLUE_TOP_BIT = 4;

constexpr std::u16string_view DESKTOP_CHANGE_FAILED = u"Error Re-initing DirectX after Desktop change.";
constexpr std::u16string_view DESKTOP_DEPTH_TOO_LOW =
    u"Error Re-initing DirectX after Desktop change (bitdepth too low).";
constexpr std::u16string_view DESKTOP_TOO_SMALL =
    u"Error Re-initing DirectX after Desktop change (resolution too low).";
constexpr std::u16string_view DESKTOP_CHANNELS_TOO_SMALL =
    u"Error Re-initing DirectX after Desktop change (color channels with bit depth lower than 5).";

// Render states that turn blending and the colour key on or off; all others are accepted and ignored.
constexpr int STATE_BLEND_ON = 5;
constexpr int STATE_BLEND_OFF = 6;
constexpr std::array<int, 6> STATES_KEY_ON = {9, 20, 22, 24, 26, 28};
constexpr std::array<int, 6> STATES_KEY_OFF = {10, 21, 23, 25, 27, 29};

// A 0-1 value scaled to 0-top and truncated; values outside (and NaN) are clamped.
int UnitToInt(float value, int top)
{
    if (!(value > 0.0f)) {
        return 0;
    }
    return value >= 1.0f ? top : static_cast<int>(value * static_cast<float>(top));
}

int HighestBit(std::uint32_t mask)
{
    int bit = -1;
    for (int i = 0; i < 32; ++i) {
        if ((mask >> i) & 1U) {
            bit = i;
        }
    }
    return bit;
}

int CountBits(std::uint32_t mask)
{
    int count = 0;
    for (; mask != 0; mask >>= 1) {
        count += static_cast<int>(mask & 1U);
    }
    return count;
}

bool Is565Masks(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    // A desktop that reports no masks is taken as the default 5-6-5.
    if (red == 0 && green == 0 && blue == 0) {
        return true;
    }
    return CountBits(red) == 5 && CountBits(green) == 6 && CountBits(blue) == 5;
}

// The rectangle of a width x height buffer whose every pixel the record writes whatever was there before (no key,
// blending or text); empty when it has none. lost: it draws a texture whose surface is lost, so that a callback
// runs, and may change any texture, while the frame is drawn.
// Counts every change to a texture's pixels, size or presence, in any raster.
std::uint64_t s_TextureChanges = 0;

// Kept stretches and tiles laid row by row, in every raster.
bool s_Shortcuts = true;

// What OpaquePaint reads of a record, mixed into one word; the frame's key is the sum of its records' words, so
// it does not depend on the order they were queued in, as the painted rectangles do not. The record's fields go
// in pairwise by independent products, then through one mix, so that records that differ give unrelated words.
std::uint64_t PaintKeyOf(const DrawPrimitive& record)
{
    const auto pair = [](std::uint32_t high, std::uint32_t low) {
        return (static_cast<std::uint64_t>(high) << 32) | low;
    };
    const std::uint64_t linear =
        pair(record.flags, static_cast<std::uint32_t>(record.item)) * 0x9E3779B97F4A7C15ULL +
        pair(std::bit_cast<std::uint32_t>(record.x0), std::bit_cast<std::uint32_t>(record.y0)) * 0xC2B2AE3D27D4EB4FULL +
        pair(std::bit_cast<std::uint32_t>(record.x1), std::bit_cast<std::uint32_t>(record.y1)) * 0x165667B19E3779F9ULL +
        pair(static_cast<std::uint32_t>(record.source.left), static_cast<std::uint32_t>(record.source.top)) *
            0xD6E8FEB86659FD93ULL +
        pair(static_cast<std::uint32_t>(record.source.right), static_cast<std::uint32_t>(record.source.bottom)) *
            0xFF51AFD7ED558CCDULL;
    std::uint64_t hash = linear ^ (linear >> 32);
    hash *= 0xBF58476D1CE4E5B9ULL;
    hash ^= hash >> 29;
    hash *= 0x94D049BB133111EBULL;
    return hash ^ (hash >> 32);
}

// The texture an opaque texture record draws from, or nullptr when the record paints nothing opaque; lost when the
// texture's surface is lost.
const TextureEntry* OpaqueTexture(const DrawPrimitive& record, const TextureEntry* textures, int textureCount,
                                  bool& lost)
{
    if ((record.flags & (PRIM_TRIANGLE | PRIM_TEXT | PRIM_COLOR_KEY)) != 0 || (record.flags & PRIM_TEXTURE) == 0 ||
        record.item < 0 || record.item >= textureCount) {
        return nullptr;
    }
    const TextureEntry& entry = textures[record.item];
    if (entry.handle && entry.handle->lost) {
        lost = true;
        return nullptr;
    }
    const std::uint16_t* const pixels = entry.handle ? entry.handle->pixels.data() : entry.converted.get();
    return pixels != nullptr ? &entry : nullptr;
}

// The rectangle of the width x height buffer that record paints with no key, blending or text; empty for tiles,
// whose rectangles OpaqueTiles gives.
RasterRect OpaquePaint(const DrawPrimitive& record, const TextureEntry* textures, int textureCount, int width,
                       int height, bool& lost)
{
    if ((record.flags & PRIM_FILL) != 0 &&
        (record.flags & (PRIM_TEXTURE | PRIM_TEXT | PRIM_TRIANGLE | PRIM_COLOR_KEY)) == 0) {
        return ClipToArea(RasterRect{TruncCoordinate(record.x0), TruncCoordinate(record.y0), TruncCoordinate(record.x1),
                                     TruncCoordinate(record.y1)},
                          width, height);
    }
    const TextureEntry* const entry = OpaqueTexture(record, textures, textureCount, lost);
    if (entry == nullptr || (record.flags & PRIM_TILED) != 0) {
        return RasterRect{};
    }
    const bool stretch = (record.flags & PRIM_STRETCH) != 0;
    const RasterRect* source = record.source.IsValidSource() ? &record.source : nullptr;
    int x1 = TruncCoordinate(record.x1);
    int y1 = TruncCoordinate(record.y1);
    if (source != nullptr && !stretch) {
        x1 = TruncCoordinate(record.x0) + source->Width();
        y1 = TruncCoordinate(record.y0) + source->Height();
    }
    return BlitCoverage(entry->width, entry->height, width, height, TruncCoordinate(record.x0),
                        TruncCoordinate(record.y0), x1, y1, stretch, source);
}

// Calls add with the rectangle each opaque tile of a tiled record paints.
template <typename Add>
void OpaqueTiles(const DrawPrimitive& record, const TextureEntry* textures, int textureCount, int width, int height,
                 bool& lost, Add add)
{
    const TextureEntry* const entry = OpaqueTexture(record, textures, textureCount, lost);
    if (entry == nullptr || (record.flags & PRIM_TILED) == 0) {
        return;
    }
    const bool stretch = (record.flags & PRIM_STRETCH) != 0;
    ForEachTile(record.x0, record.y0, record.x1, record.y1, entry->width, entry->height, width, height,
                [&](int left, int top, int right, int bottom) {
                    add(BlitCoverage(entry->width, entry->height, width, height, left, top, right, bottom, stretch,
                                     nullptr));
                });
}

void FatalDesktopError(std::u16string_view text)
{
    plat::OutputDebugString(std::u16string(text) + u"\n");
    plat::MessageBox(text, u"Error", plat::MB_OK | plat::MB_ICONERROR);
    PostQuitMessage(1);
}

} // namespace

Raster::Raster()
    : m_Pool(std::make_unique<DrawPrimitive[]>(PRIMITIVE_POOL_SIZE)),
      m_BucketFirst(std::make_unique<std::int32_t[]>(DEPTH_BUCKETS)),
      m_BucketLast(std::make_unique<std::int32_t[]>(DEPTH_BUCKETS)),
      m_TexInfo(std::make_unique<TextureEntry[]>(MAXTEXTURES)),
      m_SecondTexInfo(std::make_unique<TextureEntry[]>(MAX_SECOND_TEXTURES)),
      m_Spans(std::make_unique<SpanRasterizer>())
{
    std::fill_n(m_BucketFirst.get(), DEPTH_BUCKETS, -1);
    std::fill_n(m_BucketLast.get(), DEPTH_BUCKETS, -1);
    m_TextStore.reserve(TEXT_STORE_RESERVE);
    BeginFrame();
}

Raster::~Raster() = default;

void Raster::UseShortcuts(bool use)
{
    s_Shortcuts = use;
    UseQuickSpans(use);
    UseTextSprites(use);
}

// ---- Device ----------------------------------------------------------------------------------------------------

int Raster::Init(int /*width*/, int /*height*/, float /*designWidth*/, float /*designHeight*/,
                 std::u16string_view title, float depthRange, int /*reserved*/, bool noPixelAccess)
{
    m_Active = false;
    m_DesktopChanged = false;
    if (m_Initialised) {
        return 1;
    }
    m_NoPixelAccess = noPixelAccess;
    m_PrimitivesDrawn = 0;
    m_DepthRange = depthRange > 0.0f ? depthRange : 20000.0f;
    m_Title = std::u16string(title.substr(0, std::min<std::size_t>(title.size(), TITLE_CAPACITY)));

    if (!plat::DisplayDeviceAvailable()) {
        return 0;
    }
    plat::DisplayMode mode;
    if (!plat::GetDesktopMode(mode)) {
        return 0;
    }
    m_Width = mode.width;
    m_Height = mode.height;
    m_BitsPerPixel = mode.bitsPerPixel;
    m_RefreshRate = mode.refreshHz;
    m_Is565 = Is565Masks(mode.redMask, mode.greenMask, mode.blueMask);
    if (!CreateBackBuffer()) {
        return 0;
    }
    m_DepthScale = 1.0f / (m_DepthRange / DEPTH_BUCKETS);
    m_Spans->Tables().Build(m_Is565);

    ReleaseTexturesFrom(0);
    ReleaseSecondTextures();
    m_Blend = false;
    m_ColorKey = false;
    m_TextDepth = TEXT_DEPTH_DEFAULT;
    m_SurfaceLossSeen = plat::SurfaceLossCount();
    m_Initialised = true;
    if (m_OwnedFonts.empty()) {
        CreateFonts();
    }
    BeginFrame();
    return 1;
}

bool Raster::CreateBackBuffer()
{
    if (m_Width <= 0 || m_Height <= 0 || m_Width > MAX_BACK_BUFFER_SIDE || m_Height > MAX_BACK_BUFFER_SIDE) {
        m_BackBuffer.reset();
        return false;
    }
    // The pending clear's plan was worked out against the old buffer's size.
    m_PlanWidth = -1;
    m_ClearPlan.MarkAllWritten();
    ForgetKeptFrame();
    auto surface = std::make_unique<RasterSurface>();
    surface->width = m_Width;
    surface->height = m_Height;
    surface->pixels.assign(static_cast<std::size_t>(m_Width) * m_Height, 0);
    m_BackBuffer = std::move(surface);
    return true;
}

int Raster::Shutdown()
{
    m_BackBuffer.reset();
    ForgetKeptFrame();
    m_KeptTriangles.Clear();
    DeleteFonts();
    m_Initialised = false;
    m_Active = false;
    BeginFrame();
    return 1;
}

void Raster::SetActive(bool active)
{
    m_Active = active;
    Invalidate();
}

PixelTarget Raster::BackBuffer()
{
    // Whoever asks may write: the next clear trusts nothing the last one left, nor the next frame the last.
    m_ClearPlan.MarkAllWritten();
    ForgetKeptFrame();
    return DrawTarget();
}

PixelTarget Raster::DrawTarget()
{
    if (!m_BackBuffer) {
        return PixelTarget{};
    }
    return SurfaceTarget(*m_BackBuffer);
}

PixelTarget Raster::SurfaceTarget(RasterSurface& surface) const
{
    return PixelTarget{surface.pixels.data(), surface.width, surface.height, surface.width, m_Is565};
}

void Raster::GetSurfaceSize(int& width, int& height) const
{
    width = m_BackBuffer ? m_Width : 0;
    height = m_BackBuffer ? m_Height : 0;
}

void Raster::GetScreenRect(RasterRect& rect) const
{
    int width = 0;
    int height = 0;
    plat::GetClientSize(width, height);
    rect = RasterRect{0, 0, width, height};
}

int Raster::SetRenderState(int state, int /*value*/)
{
    if (state == STATE_BLEND_ON) {
        m_Blend = true;
    } else if (state == STATE_BLEND_OFF) {
        m_Blend = false;
    } else if (std::find(STATES_KEY_ON.begin(), STATES_KEY_ON.end(), state) != STATES_KEY_ON.end()) {
        m_ColorKey = true;
    } else if (std::find(STATES_KEY_OFF.begin(), STATES_KEY_OFF.end(), state) != STATES_KEY_OFF.end()) {
        m_ColorKey = false;
    }
    return 1;
}

// ---- Queue -------------------------------------------------------------------------------------------------------

DrawPrimitive* Raster::QueuePrimitive(float z)
{
    // A NaN or infinite depth is a caller's arithmetic gone wrong, not a negative depth: it goes to the back.
    if (!std::isfinite(z)) {
        z = m_DepthRange;
    }
    TESSEL_ASSERT(z >= 0.0f && "depth >= 0");
    if (!(z >= 0.0f) || !m_BackBuffer) {
        return nullptr;
    }
    // Depth 20000 is a depth callers use: its bucket would be 4096, so the top bucket takes it.
    const int bucket = std::min(static_cast<int>(std::min(z * m_DepthScale, static_cast<float>(DEPTH_BUCKETS))),
                                DEPTH_BUCKETS - 1);
    if (m_QueuedCount >= MAX_QUEUED_PRIMITIVES) {
        return nullptr;
    }
    // Slot 0 holds the head sentinel; records follow it.
    const int slot = m_QueuedCount + 1;
    DrawPrimitive& stored = m_Pool[slot];
    stored = DrawPrimitive{};
    if (m_BucketFirst[bucket] < 0) {
        m_BucketFirst[bucket] = slot;
        m_BucketsUsed[static_cast<std::size_t>(bucket) / 64] |= std::uint64_t{1} << (bucket % 64);
    } else {
        m_Pool[m_BucketLast[bucket]].next = slot;
    }
    m_BucketLast[bucket] = slot;
    ++m_QueuedCount;
    return &stored;
}

void Raster::BeginFrame()
{
    for (std::size_t word = 0; word < m_BucketsUsed.size(); ++word) {
        for (std::uint64_t bits = m_BucketsUsed[word]; bits != 0; bits &= bits - 1) {
            const std::size_t bucket = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            m_BucketFirst[bucket] = -1;
            m_BucketLast[bucket] = -1;
        }
        m_BucketsUsed[word] = 0;
    }
    m_Pool[0] = DrawPrimitive{};
    m_Pool[0].skip = -1;
    m_QueuedCount = 0;
    m_TextStore.clear();
    m_TriangleStore.clear();
    ResetFrameHash();
}

int Raster::EndFrame()
{
    if (!m_Initialised || !m_BackBuffer) {
        return 1;
    }
    CheckSurfacesLost();

    // Link the buckets from the highest depth down; the tail sentinel ends the chain.
    const int tail = m_QueuedCount + 1;
    m_Pool[tail] = DrawPrimitive{};
    m_Pool[tail].skip = -1;
    int previousLast = 0;
    m_Pool[0].next = tail;
    for (std::size_t word = m_BucketsUsed.size(); word-- > 0;) {
        for (std::uint64_t bits = m_BucketsUsed[word]; bits != 0;) {
            const int top = 63 - std::countl_zero(bits);
            bits &= ~(std::uint64_t{1} << top);
            const std::size_t bucket = word * 64 + static_cast<std::size_t>(top);
            m_Pool[previousLast].next = m_BucketFirst[bucket];
            previousLast = m_BucketLast[bucket];
        }
    }
    m_Pool[previousLast].next = tail;
    ListFrameRecords(tail);

    if (!m_Active || !m_Invalidated) {
        return 1;
    }
    int clientWidth = 0;
    int clientHeight = 0;
    plat::GetClientSize(clientWidth, clientHeight);
    if (s_Shortcuts && m_ClearPending && DrawChangedRegions(clientWidth, clientHeight)) {
        return 1;
    }
    // Only a frame drawn after a clear comes out the same whatever the buffer held before it.
    const bool afterClear = m_ClearPending;
    const std::uint64_t textureChanges = s_TextureChanges;
    const std::uint64_t fontGeneration = m_FontGeneration;
    const std::uint64_t drawnBefore = m_PrimitivesDrawn;
    ForgetKeptFrame();
    ResolvePendingClear(m_Pool[0].next != tail ? &m_Pool[m_Pool[0].next] : nullptr);
    m_FrameDrawn = true;
    bool whole = true;
    m_FrameBounds.clear();
    ListOccluders();
    int position = -1;
    for (int index = 0; index >= 0; index = m_Pool[index].next) {
        const DrawPrimitive& record = m_Pool[index];
        ++m_PrimitivesDrawn;
        if (record.skip == -1) {
            continue;
        }
        ++position;
        // A callback may have released the back buffer while the frame was drawn.
        if (!m_BackBuffer) {
            whole = false;
            break;
        }
        if ((record.flags & PRIM_TEXT) != 0 && (record.flags & (PRIM_TRIANGLE | PRIM_TEXTURE)) == 0) {
            // What a text writes is known once it is laid out: drawing it gives its bounds.
            const std::u16string_view text =
                std::u16string_view(m_TextStore).substr(static_cast<std::size_t>(record.item),
                                                        static_cast<std::size_t>(record.textLength));
            RasterRect written;
            DrawTextPrimitive(text, record, nullptr, DrawTarget(), &written);
            m_ClearPlan.MarkWritten(written);
            m_FrameBounds.push_back(written);
            continue;
        }
        m_FrameBounds.push_back(RecordBounds(record));
        if ((record.flags & PRIM_TRIANGLE) != 0) {
            if (m_NoPixelAccess) {
                continue;
            }
            if (record.batchCount == 0) {
                DrawQueuedTriangle(record);
                continue;
            }
            m_PrimitivesDrawn += static_cast<std::uint64_t>(record.batchCount - 1);
            DrawQueuedBatch(record);
        } else if ((record.flags & PRIM_TEXTURE) != 0) {
            if (!DrawPlainCopy(record, m_FrameBounds.back())) {
                DrawTextureUnderOccluders(record, position, m_FrameBounds.back());
            }
        } else if ((record.flags & PRIM_FILL) != 0) {
            FillNow(TruncCoordinate(record.x0), TruncCoordinate(record.y0), TruncCoordinate(record.x1),
                    TruncCoordinate(record.y1), static_cast<std::uint16_t>(record.item));
        }
    }
    DropUnusedStretches();
    m_KeptTriangles.DropUnused();
    // A callback that changed a texture, the fonts or the buffer while the frame was drawn leaves pixels that
    // the same queue need not draw again.
    if (whole && afterClear && m_BackBuffer && textureChanges == s_TextureChanges &&
        fontGeneration == m_FontGeneration) {
        KeepFrame(clientWidth, clientHeight, m_PrimitivesDrawn - drawnBefore, m_FrameBounds);
    }
    return 1;
}

void Raster::DrawQueuedTriangle(const DrawPrimitive& record)
{
    const std::uint16_t* texels = nullptr;
    if (record.texture >= 0) {
        const TextureEntry& entry = m_TexInfo[record.texture];
        if (record.texture >= m_TexIndex || !entry.converted || entry.width != record.textureWidth ||
            entry.height != record.textureHeight) {
            return;  // released since it was queued
        }
        texels = entry.converted.get();
    }
    m_Spans->SetTarget(DrawTarget());
    m_Spans->DrawTriangle(record, texels, record.textureWidth, record.textureHeight);
    if (m_ClearPlan.FollowsWrites()) {
        MarkTriangleWritten(record);
    }
}

void Raster::DrawQueuedBatch(const DrawPrimitive& record)
{
    const std::span<const float> xy(m_TriangleStore.data() + static_cast<std::size_t>(record.batchFirst) * 6,
                                    static_cast<std::size_t>(record.batchCount) * 6);
    const PixelTarget target = DrawTarget();
    const std::uint16_t colour = static_cast<std::uint16_t>(record.item);
    KeptTriangles::Batch* const kept = s_Shortcuts ? m_KeptTriangles.Find(xy, colour, target) : nullptr;
    if (kept == nullptr || target.pixels == nullptr) {
        for (int n = 0; n < record.batchCount; ++n) {
            DrawQueuedTriangle(BatchTriangle(record, n));
        }
        return;
    }
    if (!kept->merged) {
        // Seen before: its spans this time, and its marks, are kept for the frames that draw it again.
        m_GatheredSpans.clear();
        m_Spans->SetTarget(target);
        m_Spans->CollectFlatSpans(&m_GatheredSpans);
        for (int n = 0; n < record.batchCount; ++n) {
            const DrawPrimitive one = BatchTriangle(record, n);
            m_Spans->DrawTriangle(one, nullptr, 0, 0);
            RasterRect mark;
            if (TriangleMark(one, mark)) {
                kept->marks.push_back(mark);
            } else {
                kept->marksAll = true;
            }
        }
        m_Spans->CollectFlatSpans(nullptr);
        KeptTriangles::Merge(m_GatheredSpans);
        kept->spans = m_GatheredSpans;
        kept->merged = true;
    }
    for (const FlatSpan& span : kept->spans) {
        SpanFill(target.pixels + static_cast<std::ptrdiff_t>(span.y) * target.pitch + span.x0, span.x1 - span.x0,
                 colour);
    }
    if (m_ClearPlan.FollowsWrites()) {
        if (kept->marksAll) {
            m_ClearPlan.MarkAllWritten();
        }
        for (const RasterRect& mark : kept->marks) {
            m_ClearPlan.MarkWritten(mark);
        }
    }
}

DrawPrimitive Raster::BatchTriangle(const DrawPrimitive& batch, int n) const
{
    DrawPrimitive one = batch;
    const float* const xy = m_TriangleStore.data() + static_cast<std::size_t>(batch.batchFirst + n) * 6;
    one.x0 = xy[0];
    one.y0 = xy[1];
    one.x1 = xy[2];
    one.y1 = xy[3];
    one.x2 = xy[4];
    one.y2 = xy[5];
    one.batchFirst = 0;
    one.batchCount = 0;
    return one;
}

std::vector<DrawPrimitive> Raster::GetFramePrimitives() const
{
    std::vector<DrawPrimitive> records;
    records.reserve(static_cast<std::size_t>(m_QueuedCount));
    // The chain EndFrame linked: head sentinel, records, tail sentinel (slot m_QueuedCount + 1).
    for (int index = m_Pool[0].next; index > 0 && index <= m_QueuedCount; index = m_Pool[index].next) {
        const DrawPrimitive& record = m_Pool[index];
        if (record.batchCount == 0) {
            records.push_back(record);
            continue;
        }
        for (int n = 0; n < record.batchCount; ++n) {
            records.push_back(BatchTriangle(record, n));
        }
    }
    return records;
}

void Raster::Present(bool clear)
{
    if (!m_Initialised || !m_BackBuffer) {
        return;
    }
    CheckSurfacesLost();
    if (m_Active && m_Invalidated) {
        int width = 0;
        int height = 0;
        plat::GetClientSize(width, height);
        width = std::clamp(width, 0, m_Width);
        height = std::clamp(height, 0, m_Height);
        // Invalidated after the frame was drawn: what shows is the cleared buffer, as if cleared at once.
        if (!m_FrameDrawn) {
            ResolvePendingClear(nullptr);
        }
        if (width > 0 && height > 0) {
            // Frames drawn in part since the last present: the window needs only those parts again.
            static constexpr plat::FrameRect NOTHING_CHANGED{};
            std::vector<plat::FrameRect> changed;
            for (const RasterRect& r : m_Damage) {
                changed.push_back(plat::FrameRect{r.left, r.top, r.right, r.bottom});
            }
            plat::PresentFrame(m_BackBuffer->pixels.data(), width, height, m_Width * 2,
                               m_Is565 ? plat::PixelFormat::Rgb565 : plat::PixelFormat::Rgb555,
                               m_DamageAll ? nullptr : (changed.empty() ? &NOTHING_CHANGED : changed.data()),
                               static_cast<int>(changed.size()));
        }
        m_DamageAll = false;
        m_Damage.clear();
        m_Invalidated = false;
    }
    m_FrameDrawn = false;
    if (m_ClearAfterPresent || clear) {
        m_ClearPending = true;
    }
}

void Raster::ResolvePendingClear(const DrawPrimitive* backMost)
{
    if (!m_ClearPending || !m_BackBuffer) {
        return;
    }
    m_ClearPending = false;
    ForgetKeptFrame();
    int width = 0;
    int height = 0;
    plat::GetClientSize(width, height);
    width = std::clamp(width, 0, m_Width);
    height = std::clamp(height, 0, m_Height);
    const RasterRect client{0, 0, width, height};
    if (backMost == nullptr || width == 0 || height == 0) {
        FillPixels(DrawTarget(), client, 0);
        m_ClearPlan.MarkAllWritten();
        return;
    }
    if (PaintsClient(*backMost, width, height)) {
        m_ClearPlan.MarkAllWritten();
        return;
    }
    // A texture that changed since may have been drawn where the plan did not expect it.
    if (s_TextureChanges != m_PlanTextures) {
        m_ClearPlan.MarkAllWritten();
    }
    // Worked out only here: a frame whose back-most primitive paints the client never needs it.
    std::uint64_t paintKey = 0;
    for (const DrawPrimitive* record = backMost; record->skip != -1; record = &m_Pool[record->next]) {
        paintKey += PaintKeyOf(*record);
    }
    // Queued as the frame the plan was last checked against, with the same textures: the same rectangles.
    if (paintKey == m_PlanKey && s_TextureChanges == m_PlanTextures && width == m_PlanWidth &&
        height == m_PlanHeight) {
        m_ClearPlan.Clear(DrawTarget(), width, height, true);
        return;
    }
    m_PlanWidth = -1;
    // A pixel that some opaque primitive of the frame paints ends up the same whatever it held, wherever that
    // primitive lies in the order: only the pixels of the client that none paints are cleared.
    m_ClearPlan.Begin();
    bool lost = false;
    // The chain runs from the back-most record to the tail sentinel.
    const auto add = [&](const RasterRect& rect) {
        const RasterRect painted = ClipToArea(rect, width, height);
        if (painted.right > painted.left && painted.bottom > painted.top) {
            m_ClearPlan.Add(painted);
        }
    };
    for (const DrawPrimitive* record = backMost; record->skip != -1; record = &m_Pool[record->next]) {
        if ((record->flags & PRIM_TILED) != 0) {
            OpaqueTiles(*record, m_TexInfo.get(), m_TexIndex, m_Width, m_Height, lost, add);
        } else {
            add(OpaquePaint(*record, m_TexInfo.get(), m_TexIndex, m_Width, m_Height, lost));
        }
        if (lost) {
            FillPixels(DrawTarget(), client, 0);
            m_ClearPlan.MarkAllWritten();
            return;
        }
    }
    m_ClearPlan.Clear(DrawTarget(), width, height);
    m_PlanKey = paintKey;
    m_PlanTextures = s_TextureChanges;
    m_PlanWidth = width;
    m_PlanHeight = height;
}

// True when the record writes every pixel of the client with no key, blending or text between.
bool Raster::PaintsClient(const DrawPrimitive& record, int clientWidth, int clientHeight) const
{
    bool lost = false;
    const RasterRect painted = OpaquePaint(record, m_TexInfo.get(), m_TexIndex, m_Width, m_Height, lost);
    return !lost && painted.left <= 0 && painted.top <= 0 && painted.right >= clientWidth &&
           painted.bottom >= clientHeight;
}

// ---- Submitters -------------------------------------------------------------------------------------------------

bool Raster::DrawTexture(int index, float x0, float y0, float x1, float y1, float z, std::uint32_t flags,
                         const RasterRect* source)
{
    if (index < 0 || index >= m_TexIndex) {
        return false;
    }
    DrawPrimitive* const record = QueuePrimitive(z);
    if (record == nullptr) {
        return true;
    }
    record->flags = flags | PRIM_TEXTURE;
    record->item = index;
    record->x0 = x0;
    record->x1 = x1;
    record->y0 = y0;
    record->y1 = y1;
    if (source != nullptr) {
        record->source = *source;
    }
    return true;
}

bool Raster::DrawTextureEx(int index, float x0, float y0, float x1, float y1, float z, std::uint32_t flags,
                           const RasterRect* source)
{
    return DrawTexture(index, x0, y0, x1, y1, z, flags | PRIM_STRETCH, source);
}

bool Raster::FillRect(float x0, float y0, float x1, float y1, float z, std::uint16_t colour)
{
    DrawPrimitive* const record = QueuePrimitive(z);
    if (record == nullptr) {
        return true;
    }
    record->flags = PRIM_FILL;
    record->item = colour;
    record->x0 = x0;
    record->x1 = x1;
    record->y0 = y0;
    record->y1 = y1;
    return true;
}

void DrawFrameRect(float x0, float y0, float x1, float y1, float z, std::uint16_t colour, bool filled,
                   float thickness)
{
    Raster* raster = GetRaster();
    if (filled) {
        raster->FillRect(x0, y0, x1, y1, z, colour);
        return;
    }
    if (!(thickness > 0.0f)) {
        return;
    }
    const float t = thickness;
    if (t < (y1 - y0) / 2 && t < (x1 - x0) / 2) {
        raster->FillRect(x0, y0, x1, y0 + t, z, colour);
        raster->FillRect(x0, y0 + t, x0 + t, y1 - t, z, colour);
        raster->FillRect(x1 - t, y0 + t, x1, y1 - t, z, colour);
        raster->FillRect(x0, y1 - t, x1, y1, z, colour);
        return;
    }
    raster->FillRect(x0, y0, x1, y1, z, colour);
}

int Raster::DrawTriangle(const TriangleVertices& v)
{
    const float zs[3] = {v.z0, v.z1, v.z2};
    const float coords[6] = {v.x0, v.x1, v.x2, v.y0, v.y1, v.y2};
    for (const float z : zs) {
        // w = 15 / z: a vertex at or behind the eye has no perspective.
        if (!(z > 0.0f) || !std::isfinite(z)) {
            return 0;
        }
    }
    for (const float c : coords) {
        if (!std::isfinite(c)) {
            return 0;
        }
    }
    DrawPrimitive* const queued = QueuePrimitive((v.z0 + v.z1 + v.z2) / 3.0f);
    if (queued == nullptr) {
        return 1;
    }
    DrawPrimitive& record = *queued;
    record.flags = TriangleFlags();
    record.x0 = v.x0;
    record.x1 = v.x1;
    record.x2 = v.x2;
    record.y0 = v.y0;
    record.y1 = v.y1;
    record.y2 = v.y2;
    record.w0 = v.z0 / 15.0f;
    record.w1 = v.z1 / 15.0f;
    record.w2 = v.z2 / 15.0f;

    const float r = (v.r0 + v.r1 + v.r2) / 3.0f;
    const float g = (v.g0 + v.g1 + v.g2) / 3.0f;
    const float b = (v.b0 + v.b1 + v.b2) / 3.0f;
    const TextureEntry* entry =
        v.texture >= 0 && v.texture < m_TexIndex && m_TexInfo[v.texture].converted ? &m_TexInfo[v.texture] : nullptr;
    if (entry != nullptr) {
        const float w = static_cast<float>(entry->width);
        const float h = static_cast<float>(entry->height);
        record.texture = v.texture;
        record.textureWidth = entry->width;
        record.textureHeight = entry->height;
        record.u0 = v.u0 * w;
        record.u1 = v.u1 * w;
        record.u2 = v.u2 * w;
        record.v0 = v.v0 * h;
        record.v1 = v.v1 * h;
        record.v2 = v.v2 * h;
        // A brightness the spans do not use: vertex colours do not modulate texels.
        record.item = UnitToInt((r + g + b) / 3.0f, 15);
    } else {
        record.item = FlatColour(r, g, b);
    }
    return 1;
}

std::uint32_t Raster::TriangleFlags() const
{
    return PRIM_TRIANGLE | (m_Blend ? PRIM_TRIANGLE_BLENDED : 0U) | (m_ColorKey ? PRIM_COLOR_KEY : 0U);
}

std::int32_t Raster::FlatColour(float red, float green, float blue) const
{
    const auto channel = [](float c) { return UnitToInt(c, 31); };
    return m_Is565 ? (channel(red) << 11) | (channel(green) << 6) | channel(blue)
                   : (channel(red) << 10) | (channel(green) << 5) | channel(blue);
}

int Raster::DrawFlatTriangles(std::span<const float> xy, float z, float red, float green, float blue)
{
    if (!(z > 0.0f) || !std::isfinite(z) || xy.size() < 6) {
        return 0;
    }
    const std::size_t first = m_TriangleStore.size();
    for (std::size_t t = 0; t + 6 <= xy.size(); t += 6) {
        const std::span<const float> triangle = xy.subspan(t, 6);
        if (std::all_of(triangle.begin(), triangle.end(), [](float c) { return std::isfinite(c); })) {
            m_TriangleStore.insert(m_TriangleStore.end(), triangle.begin(), triangle.end());
        }
    }
    const int count = static_cast<int>((m_TriangleStore.size() - first) / 6);
    // The depth and colour as DrawTriangle works them out from three equal vertices.
    DrawPrimitive* const record = count > 0 ? QueuePrimitive((z + z + z) / 3.0f) : nullptr;
    if (record == nullptr) {
        m_TriangleStore.resize(first);
        return 0;
    }
    record->flags = TriangleFlags();
    record->w0 = record->w1 = record->w2 = z / 15.0f;
    record->item = FlatColour((red + red + red) / 3.0f, (green + green + green) / 3.0f, (blue + blue + blue) / 3.0f);
    record->batchFirst = static_cast<std::int32_t>(first / 6);
    record->batchCount = count;
    return count;
}

// ---- Immediate drawing ------------------------------------------------------------------------------------------

void Raster::ClearBackBuffer(std::uint16_t colour)
{
    if (!m_BackBuffer) {
        return;
    }
    m_ClearPending = false;
    FillPixels(DrawTarget(), RasterRect{0, 0, m_Width, m_Height}, colour);
    m_ClearPlan.MarkAllWritten();
    ForgetKeptFrame();
}

void Raster::FillRectNow(int x0, int y0, int x1, int y1, std::uint16_t colour)
{
    FillNow(x0, y0, x1, y1, colour);
    m_ClearPlan.MarkAllWritten();
    ForgetKeptFrame();
}

void Raster::FillNow(int x0, int y0, int x1, int y1, std::uint16_t colour)
{
    if (!m_BackBuffer || x0 > m_Width || x1 < 0 || y0 > m_Height || y1 < 0) {
        return;
    }
    ResolvePendingClear(nullptr);
    FillPixels(DrawTarget(), RasterRect{x0, y0, x1, y1}, colour);
}

void Raster::MarkTriangleWritten(const DrawPrimitive& record)
{
    RasterRect mark;
    if (TriangleMark(record, mark)) {
        m_ClearPlan.MarkWritten(mark);
    } else {
        m_ClearPlan.MarkAllWritten();
    }
}

bool Raster::TriangleMark(const DrawPrimitive& record, RasterRect& mark)
{
    const float xs[] = {record.x0, record.x1, record.x2};
    const float ys[] = {record.y0, record.y1, record.y2};
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) {
            return false;
        }
    }
    // Spans start and end at the edges' ceilings: a pixel of margin on each side holds them.
    const auto [minX, maxX] = std::minmax({xs[0], xs[1], xs[2]});
    const auto [minY, maxY] = std::minmax({ys[0], ys[1], ys[2]});
    mark = RasterRect{TruncCoordinate(std::floor(minX)) - 1, TruncCoordinate(std::floor(minY)) - 1,
                      TruncCoordinate(std::ceil(maxX)) + 1, TruncCoordinate(std::ceil(maxY)) + 1};
    return true;
}

void Raster::DrawQueuedTexture(const DrawPrimitive& record, const RasterRect* clip)
{
    if (record.item >= m_TexIndex) {
        return;  // the table was cut back since the texture was queued
    }
    int x0 = TruncCoordinate(record.x0);
    int y0 = TruncCoordinate(record.y0);
    int x1 = TruncCoordinate(record.x1);
    int y1 = TruncCoordinate(record.y1);
    const bool stretch = (record.flags & PRIM_STRETCH) != 0;
    const RasterRect* source = record.source.IsValidSource() ? &record.source : nullptr;
    if (source != nullptr && !stretch) {
        x1 = x0 + source->Width();
        y1 = y0 + source->Height();
    }
    // EndFrame has already checked for lost surfaces; a texture restored since is taken as it is.
    const TextureEntry& entry = m_TexInfo[record.item];
    if (entry.handle && entry.handle->lost) {
        RestoreTexture(record.item);
    }
    const bool keyed = (record.flags & PRIM_COLOR_KEY) != 0;
    if (keyed && m_ClearPlan.FollowsWrites()) {
        // Its transparent texels leave what lies under them: the pending clear's plan does not count it as
        // painting, so what it writes is marked.
        m_ClearPlan.MarkWritten((record.flags & PRIM_TILED) != 0
                                    ? RasterRect{x0 - 1, y0 - 1, x1 + 1, y1 + 1}
                                    : BlitCoverage(entry.width, entry.height, m_Width, m_Height, x0, y0, x1, y1,
                                                   stretch, source));
    }
    // Clipped, the blitter draws into the clip's part of the buffer with the coordinates moved by its corner: each
    // pixel comes out as drawn whole.
    const PixelTarget target = clip != nullptr ? ClippedTarget(*clip) : DrawTarget();
    const int dx = clip != nullptr ? clip->left : 0;
    const int dy = clip != nullptr ? clip->top : 0;
    if ((record.flags & PRIM_TILED) != 0) {
        if (!stretch && !keyed && DrawTileRows(entry, record, clip)) {
            return;
        }
        ForEachTile(record.x0, record.y0, record.x1, record.y1, entry.width, entry.height, m_Width, m_Height,
                    [&](int left, int top, int right, int bottom) {
                        if (clip != nullptr && !(left < clip->right && clip->left < right && top < clip->bottom &&
                                                 clip->top < bottom)) {
                            return;
                        }
                        if (!stretch || keyed ||
                            !DrawCachedStretch(record.item, left, top, right, bottom, nullptr, false, clip)) {
                            BlitToTarget(entry, target, left - dx, top - dy, right - dx, bottom - dy, stretch, keyed,
                                         nullptr);
                        }
                    });
        return;
    }
    if (stretch && DrawCachedStretch(record.item, x0, y0, x1, y1, source, keyed, clip)) {
        return;
    }
    BlitToTarget(m_TexInfo[record.item], target, x0 - dx, y0 - dy, x1 - dx, y1 - dy, stretch, keyed, source);
}

bool Raster::TileRowsArea(const TextureEntry& entry, const DrawPrimitive& record, RasterRect& area) const
{
    // Whole coordinates, as the toolkit queues them, place every tile exactly where ForEachTile's float steps
    // would; others take the tile-by-tile path.
    constexpr float EXACT = 4194304.0f;
    const float corners[] = {record.x0, record.y0, record.x1, record.y1};
    for (const float c : corners) {
        if (!(c > -EXACT && c < EXACT) || c != std::trunc(c)) {
            return false;
        }
    }
    const std::uint16_t* const texels = entry.handle ? entry.handle->pixels.data() : entry.converted.get();
    if (texels == nullptr || entry.width <= 0 || entry.height <= 0) {
        return false;
    }
    // ForEachTile walks no more columns or rows than a frame could queue tiles.
    const auto end = [](int from, int to, int step) {
        const std::int64_t count = std::min<std::int64_t>((static_cast<std::int64_t>(to) - from + step - 1) / step,
                                                          MAX_QUEUED_PRIMITIVES);
        return static_cast<int>(std::min<std::int64_t>(to, from + count * step));
    };
    const int x0 = static_cast<int>(record.x0);
    const int y0 = static_cast<int>(record.y0);
    area = RasterRect{x0, y0, end(x0, static_cast<int>(record.x1), entry.width),
                      end(y0, static_cast<int>(record.y1), entry.height)};
    return true;
}

bool Raster::DrawTileRows(const TextureEntry& entry, const DrawPrimitive& record, const RasterRect* clip)
{
    RasterRect area;
    if (!s_Shortcuts || !TileRowsArea(entry, record, area)) {
        return false;
    }
    if (clip != nullptr) {
        area = RasterRect{std::max(area.left, clip->left), std::max(area.top, clip->top),
                          std::min(area.right, clip->right), std::min(area.bottom, clip->bottom)};
    }
    const std::uint16_t* const texels = entry.handle ? entry.handle->pixels.data() : entry.converted.get();
    const TexelSource source{texels, entry.width, entry.height, nullptr};
    TileTexels(source, DrawTarget(), area, static_cast<int>(record.x0), static_cast<int>(record.y0));
    return true;
}

RasterRect Raster::OpaqueCover(const DrawPrimitive& record) const
{
    bool lost = false;
    if ((record.flags & PRIM_TILED) == 0) {
        const RasterRect painted = OpaquePaint(record, m_TexInfo.get(), m_TexIndex, m_Width, m_Height, lost);
        return lost ? RasterRect{} : painted;
    }
    // Tiles laid row by row fill their area; tiles drawn one by one are not trusted to meet without a seam.
    const TextureEntry* const entry = OpaqueTexture(record, m_TexInfo.get(), m_TexIndex, lost);
    RasterRect area;
    if (entry == nullptr || (record.flags & PRIM_STRETCH) != 0 || !s_Shortcuts || !TileRowsArea(*entry, record, area)) {
        return RasterRect{};
    }
    return ClipToArea(area, m_Width, m_Height);
}

namespace {

// Opaque records smaller than this are not worth looking for behind, nor records too small to be worth cutting;
// tiles laid row by row are cut by smaller ones too (a card lying on a tiled strip).
constexpr std::int64_t MIN_OCCLUDER_AREA = 8192;
constexpr std::int64_t MIN_TILE_OCCLUDER_AREA = 4096;
constexpr std::int64_t MIN_CUT_AREA = 16384;
constexpr std::int64_t MIN_HIDDEN_AREA = 4096;

std::int64_t AreaOf(const RasterRect& r)
{
    return r.right <= r.left || r.bottom <= r.top ? 0 : static_cast<std::int64_t>(r.Width()) * r.Height();
}

// What of outer lies around hidden, a part of it: the rows above and below hidden, and its rows left and right of it.
std::array<RasterRect, 4> AroundHidden(const RasterRect& outer, const RasterRect& hidden)
{
    return {{
        {outer.left, outer.top, outer.right, hidden.top},
        {outer.left, hidden.top, hidden.left, hidden.bottom},
        {hidden.right, hidden.top, outer.right, hidden.bottom},
        {outer.left, hidden.bottom, outer.right, outer.bottom},
    }};
}

} // namespace

void Raster::ListOccluders()
{
    m_Occluders.clear();
    if (!s_Shortcuts) {
        return;
    }
    for (std::size_t n = 0; n < m_FrameOrder.size(); ++n) {
        const DrawPrimitive& record = m_Pool[m_FrameOrder[n]];
        if ((record.flags & (PRIM_TRIANGLE | PRIM_TEXT | PRIM_COLOR_KEY)) != 0 ||
            (record.flags & (PRIM_TEXTURE | PRIM_FILL)) == 0) {
            continue;
        }
        // The queued rectangle holds what a texture copy paints at most: most records are passed over before
        // their cover is worked out.
        const double queued = (static_cast<double>(record.x1) - record.x0) * (static_cast<double>(record.y1) - record.y0);
        if (!record.source.IsValidSource() && !(queued >= static_cast<double>(MIN_TILE_OCCLUDER_AREA))) {
            continue;
        }
        const RasterRect cover = OpaqueCover(record);
        if (AreaOf(cover) >= MIN_TILE_OCCLUDER_AREA) {
            m_Occluders.push_back(Occluder{static_cast<int>(n), cover});
        }
    }
}

bool Raster::DrawPlainCopy(const DrawPrimitive& record, const RasterRect& bounds)
{
    // A whole texture at its size, too small to be cut around an occluder: most sprites of a frame.
    if ((record.flags & (PRIM_TILED | PRIM_STRETCH)) != 0 || record.source.IsValidSource() ||
        AreaOf(bounds) >= MIN_CUT_AREA || record.item < 0 || record.item >= m_TexIndex) {
        return false;
    }
    const TextureEntry& entry = m_TexInfo[record.item];
    if (entry.handle && entry.handle->lost) {
        return false;
    }
    if (AreaOf(bounds) == 0) {
        return true;
    }
    const bool keyed = (record.flags & PRIM_COLOR_KEY) != 0;
    if (keyed && m_ClearPlan.FollowsWrites()) {
        m_ClearPlan.MarkWritten(bounds);
    }
    const TexelSource texels{entry.handle ? entry.handle->pixels.data() : entry.converted.get(), entry.width,
                             entry.height, &entry.runs};
    BlitTexelsInto(texels, DrawTarget(), TruncCoordinate(record.x0), TruncCoordinate(record.y0), bounds, keyed);
    return true;
}

void Raster::DrawTextureUnderOccluders(const DrawPrimitive& record, int n, const RasterRect& bounds)
{
    if ((record.flags & (PRIM_TILED | PRIM_STRETCH | PRIM_COLOR_KEY)) == PRIM_TILED) {
        DrawTilesUnderOccluders(record, n, bounds);
        return;
    }
    RasterRect hidden;
    std::int64_t hiddenArea = MIN_HIDDEN_AREA - 1;
    if (AreaOf(bounds) >= MIN_CUT_AREA) {
        for (const Occluder& occluder : m_Occluders) {
            if (occluder.position <= n || AreaOf(occluder.cover) < MIN_OCCLUDER_AREA) {
                continue;
            }
            const RasterRect overlap{std::max(bounds.left, occluder.cover.left), std::max(bounds.top, occluder.cover.top),
                                     std::min(bounds.right, occluder.cover.right),
                                     std::min(bounds.bottom, occluder.cover.bottom)};
            const std::int64_t area = AreaOf(overlap);
            if (area > hiddenArea) {
                hidden = overlap;
                hiddenArea = area;
            }
        }
    }
    if (hiddenArea < MIN_HIDDEN_AREA) {
        DrawQueuedTexture(record);
        return;
    }
    for (const RasterRect& part : AroundHidden(bounds, hidden)) {
        if (AreaOf(part) > 0) {
            DrawQueuedTexture(record, &part);
        }
    }
}

void Raster::DrawTilesUnderOccluders(const DrawPrimitive& record, int n, const RasterRect& bounds)
{
    // Tiles laid row by row cost little more in a few pieces than whole; other records drawn in pieces cost more
    // than the pixels saved, so only the largest occluder is left out of them. A few pieces at most.
    constexpr std::size_t MAX_PIECES = 16;
    if (AreaOf(bounds) < MIN_CUT_AREA) {
        DrawQueuedTexture(record);
        return;
    }
    // The bounds less what each opaque record in front of it paints whole, one occluder after another: each piece
    // an occluder hides enough of is cut into the rows above and below the hidden part and its rows left and right
    // of it. The pieces never overlap, so the order they are drawn in does not matter.
    std::array<RasterRect, MAX_PIECES> pieces;
    std::size_t count = 1;
    pieces[0] = bounds;
    for (const Occluder& occluder : m_Occluders) {
        if (occluder.position <= n) {
            continue;
        }
        for (std::size_t i = 0; i < count && count + 3 <= MAX_PIECES;) {
            const RasterRect piece = pieces[i];
            const RasterRect hidden{std::max(piece.left, occluder.cover.left), std::max(piece.top, occluder.cover.top),
                                    std::min(piece.right, occluder.cover.right),
                                    std::min(piece.bottom, occluder.cover.bottom)};
            if (AreaOf(hidden) < MIN_HIDDEN_AREA) {
                ++i;
                continue;
            }
            const std::array<RasterRect, 4> parts = AroundHidden(piece, hidden);
            // The piece gives way to its parts. They lie outside this occluder: met again, they are passed over.
            pieces[i] = pieces[--count];
            for (const RasterRect& part : parts) {
                if (AreaOf(part) > 0) {
                    pieces[count++] = part;
                }
            }
        }
    }
    if (count == 1 && pieces[0].left == bounds.left && pieces[0].top == bounds.top &&
        pieces[0].right == bounds.right && pieces[0].bottom == bounds.bottom) {
        DrawQueuedTexture(record);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        DrawQueuedTexture(record, &pieces[i]);
    }
}

std::size_t Raster::StretchKeyHash::operator()(const StretchKey& k) const
{
    std::uint64_t h = k.generation * 0x9E3779B97F4A7C15ULL;
    for (const int v : {k.texture, k.width, k.height, k.source.left, k.source.top, k.source.right, k.source.bottom}) {
        h = (h ^ static_cast<std::uint32_t>(v)) * 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 31;
    }
    return static_cast<std::size_t>(h);
}

bool Raster::DrawCachedStretch(int index, int x0, int y0, int x1, int y1, const RasterRect* source, bool keyed,
                               const RasterRect* clip)
{
    // A table holds a few dozen cards and boxes stretched frame after frame; a copy of each costs less than
    // sampling it again. What is kept stays within a budget of pixels and of stretches.
    constexpr std::size_t MAX_KEPT_PIXELS = 3 * 1024 * 1024;
    constexpr std::size_t MAX_KEPT_STRETCHES = 512;
    // Rows wider than a card are copied one by one; narrower ones in runs of consecutive kept rows.
    constexpr std::size_t WIDE_STRETCH_ROW = 128;
    const int width = x1 - x0;
    const int height = y1 - y0;
    const RasterRect visible = ClipToArea(RasterRect{x0, y0, x1, y1}, m_Width, m_Height);
    if (!s_Shortcuts || width <= 0 || height <= 0 || visible.right <= visible.left || visible.bottom <= visible.top ||
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > MAX_KEPT_PIXELS) {
        return false;
    }
    const TextureEntry& entry = m_TexInfo[index];
    const std::uint16_t* const texels = entry.handle ? entry.handle->pixels.data() : entry.converted.get();
    if (texels == nullptr) {
        return false;
    }
    // Drawn at its own size the stretch is already a copy.
    const RasterRect sampled = ClipToArea(source != nullptr && source->IsValidSource()
                                              ? source->Clamped()
                                              : RasterRect{0, 0, entry.width, entry.height},
                                          entry.width, entry.height);
    if (sampled.Width() == width && sampled.Height() == height) {
        return false;
    }
    const StretchKey key{index, entry.generation, source != nullptr ? *source : RasterRect{0, 0, -1, -1}, width,
                         height};
    auto found = m_StretchCopies.find(key);
    if (found == m_StretchCopies.end()) {
        if (m_StretchCopies.size() < MAX_KEPT_STRETCHES) {
            m_StretchCopies.emplace(key, StretchCopy{}).first->second.used = true;
        }
        return false;
    }
    StretchCopy& kept = found->second;
    kept.used = true;
    const std::size_t rowLength = static_cast<std::size_t>(width);
    if (kept.pixels.empty()) {
        // The stretch maps each destination pixel from its place within the destination, so stretching into a
        // buffer of the destination's size and copying it gives the same pixels; unkeyed, so that a keyed draw
        // finds every sample, transparent or not, and skips the transparent ones as the keyed stretch does.
        if (m_KeptPixels + rowLength * height > MAX_KEPT_PIXELS) {
            return false;
        }
        std::vector<std::uint16_t> stretched(rowLength * height, 0);
        const PixelTarget into{stretched.data(), width, height, width, m_Is565};
        if (!BlitToTarget(entry, into, 0, 0, width, height, true, false, source)) {
            return false;
        }
        kept.rows.assign(static_cast<std::size_t>(height), 0);
        int distinct = 0;
        for (int y = 0; y < height; ++y) {
            const std::uint16_t* const row = stretched.data() + rowLength * y;
            if (y > 0 && std::equal(row, row + rowLength, row - rowLength)) {
                kept.rows[static_cast<std::size_t>(y)] = distinct - 1;
                continue;
            }
            std::copy(row, row + rowLength, stretched.data() + rowLength * distinct);
            kept.rows[static_cast<std::size_t>(y)] = distinct++;
        }
        stretched.resize(rowLength * distinct);
        stretched.shrink_to_fit();
        kept.pixels = std::move(stretched);
        m_KeptPixels += kept.pixels.size();
    }
    const int distinct = static_cast<int>(kept.pixels.size() / rowLength);
    if (keyed && !kept.runsBuilt) {
        BuildKeyRuns(kept.pixels.data(), width, distinct, kept.runs);
        kept.runsBuilt = true;
    }
    // Rows that show consecutive kept rows go in one copy.
    const TexelSource copy{kept.pixels.data(), width, distinct, keyed ? &kept.runs : nullptr};
    const PixelTarget target = DrawTarget();
    const RasterRect drawn =
        clip == nullptr ? visible
                        : RasterRect{std::max(visible.left, clip->left), std::max(visible.top, clip->top),
                                     std::min(visible.right, clip->right), std::min(visible.bottom, clip->bottom)};
    if (drawn.right <= drawn.left) {
        return true;
    }
    const std::size_t drawnWidth = static_cast<std::size_t>(drawn.right - drawn.left);
    if (!keyed && drawnWidth > WIDE_STRETCH_ROW) {
        // An enlarged stretch shows each kept row twice or more, so runs of consecutive rows are short: a plain
        // copy per row costs less than a blit per run.
        for (int y = drawn.top; y < drawn.bottom; ++y) {
            const auto shown = static_cast<std::size_t>(kept.rows[static_cast<std::size_t>(y - y0)]);
            const std::uint16_t* const row =
                kept.pixels.data() + rowLength * shown + static_cast<std::size_t>(drawn.left - x0);
            std::memcpy(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + drawn.left, row,
                        drawnWidth * sizeof(std::uint16_t));
        }
        return true;
    }
    for (int y = drawn.top; y < drawn.bottom;) {
        const int first = kept.rows[static_cast<std::size_t>(y - y0)];
        int count = 1;
        while (y + count < drawn.bottom && kept.rows[static_cast<std::size_t>(y + count - y0)] == first + count) {
            ++count;
        }
        const RasterRect part{drawn.left - x0, first, drawn.right - x0, first + count};
        BlitTexels(copy, target, drawn.left, y, drawn.right, y + count, false, keyed, &part);
        y += count;
    }
    return true;
}

void Raster::DropUnusedStretches()
{
    std::erase_if(m_StretchCopies, [this](const auto& item) {
        if (item.second.used) {
            return false;
        }
        m_KeptPixels -= item.second.pixels.size();
        return true;
    });
    for (auto& item : m_StretchCopies) {
        item.second.used = false;
    }
}

void Raster::DrawTextureNow(int index, int x0, int y0, int x1, int y1, std::uint32_t flags, const RasterRect* source)
{
    TESSEL_ASSERT(index < m_TexIndex && "index<TexIndex");
    if (index < 0 || index >= m_TexIndex || !m_BackBuffer) {
        return;
    }
    CheckSurfacesLost();
    ResolvePendingClear(nullptr);
    const TextureEntry& entry = m_TexInfo[index];
    if (entry.handle && entry.handle->lost) {
        RestoreTexture(index);
    }
    BlitToTarget(m_TexInfo[index], DrawTarget(), x0, y0, x1, y1, (flags & PRIM_STRETCH) != 0,
                 (flags & PRIM_COLOR_KEY) != 0, source);
    m_ClearPlan.MarkAllWritten();
    ForgetKeptFrame();
}

// Copies a texture (its surface, or its converted pixels) onto a target, keyed copies along its opaque runs.
bool Raster::BlitToTarget(const TextureEntry& entry, PixelTarget target, int left, int top, int right, int bottom,
                          bool stretch, bool keyed, const RasterRect* source)
{
    const TexelSource texels{entry.handle ? entry.handle->pixels.data() : entry.converted.get(), entry.width,
                             entry.height, &entry.runs};
    return BlitTexels(texels, target, left, top, right, bottom, stretch, keyed, source);
}

void Raster::TexturesReleased()
{
    ++s_TextureChanges;
}

std::uint64_t Raster::TextureChangeCount()
{
    return s_TextureChanges;
}

void Raster::PixelsChanged(TextureEntry& entry)
{
    entry.generation = ++s_TextureChanges;
    const std::uint16_t* pixels = entry.handle ? entry.handle->pixels.data() : entry.converted.get();
    BuildKeyRuns(pixels, entry.width, entry.height, entry.runs);
}

// ---- Surfaces ---------------------------------------------------------------------------------------------------

void Raster::CheckSurfacesLost()
{
    const std::uint64_t losses = plat::SurfaceLossCount();
    if (losses == m_SurfaceLossSeen) {
        return;
    }
    m_SurfaceLossSeen = losses;
    MarkAllSurfacesLost();
    RestoreSurfaces();
}

void Raster::MarkAllSurfacesLost()
{
    m_ClearPlan.MarkAllWritten();
    ForgetKeptFrame();
    const auto lose = [](RasterSurface& surface) {
        surface.lost = true;
        std::fill(surface.pixels.begin(), surface.pixels.end(), 0);
    };
    if (m_BackBuffer) {
        lose(*m_BackBuffer);
    }
    for (int i = 0; i < m_TexIndex; ++i) {
        if (m_TexInfo[i].handle) {
            lose(*m_TexInfo[i].handle);
            PixelsChanged(m_TexInfo[i]);
        }
    }
    for (int i = 0; i < m_SecondTexIndex; ++i) {
        if (m_SecondTexInfo[i].handle) {
            lose(*m_SecondTexInfo[i].handle);
            PixelsChanged(m_SecondTexInfo[i]);
        }
    }
}

void Raster::RestoreSurfaces()
{
    HandleDesktopChange();
    if (m_BackBuffer) {
        m_BackBuffer->lost = false;
    }
    for (int i = 0; i < m_TexIndex; ++i) {
        if (m_TexInfo[i].handle) {
            m_TexInfo[i].handle->lost = false;
        }
    }
    for (int i = 0; i < m_SecondTexIndex; ++i) {
        if (m_SecondTexInfo[i].handle) {
            m_SecondTexInfo[i].handle->lost = false;
        }
    }
    if (m_OnDeviceLost != nullptr) {
        m_OnDeviceLost();
    }
}

void Raster::RestoreTexture(int index)
{
    TESSEL_ASSERT(index >= 0 && index < MAXTEXTURES && "index >= 0 && index < MAXTEXTURES");
    if (index < 0 || index >= MAXTEXTURES) {
        return;
    }
    TESSEL_ASSERT(m_TexInfo[index].handle != nullptr && "TexInfo[ index ].handle != NULL");
    if (!m_TexInfo[index].handle) {
        return;
    }
    if (m_DesktopChanged) {
        for (int i = 0; i < m_TexIndex; ++i) {
            if (m_TexInfo[i].handle) {
                m_TexInfo[i].handle->lost = false;
            }
        }
        if (m_OnDeviceLost != nullptr) {
            m_OnDeviceLost();
        }
        return;
    }
    m_TexInfo[index].handle->lost = false;
    if (m_OnTextureLost != nullptr) {
        m_OnTextureLost(index);
    }
}

bool Raster::HandleDesktopChange()
{
    if (!m_Initialised) {
        return false;
    }
    plat::DisplayMode mode;
    if (!plat::GetDesktopMode(mode)) {
        FatalDesktopError(DESKTOP_CHANGE_FAILED);
        m_BackBuffer.reset();
        return false;
    }
    if (mode.width == m_Width && mode.height == m_Height && mode.bitsPerPixel == m_BitsPerPixel &&
        mode.refreshHz == m_RefreshRate) {
        return false;
    }
    std::u16string_view failure;
    if (mode.bitsPerPixel < 16) {
        failure = DESKTOP_DEPTH_TOO_LOW;
    } else if (mode.height < MIN_DESKTOP_HEIGHT || mode.width < MIN_DESKTOP_WIDTH) {
        failure = DESKTOP_TOO_SMALL;
    } else {
        const int red = HighestBit(mode.redMask);
        const int green = HighestBit(mode.greenMask);
        const int blue = HighestBit(mode.blueMask);
        if (red < MIN_RED_TOP_BIT || green < MIN_GREEN_TOP_BIT || blue < MIN_BLUE_TOP_BIT || !(red > green) ||
            !(green > blue)) {
            failure = DESKTOP_CHANNELS_TOO_SMALL;
        }
    }
    if (!failure.empty()) {
        FatalDesktopError(failure);
        m_BackBuffer.reset();
        return false;
    }
    m_Width = mode.width;
    m_Height = mode.height;
    m_BitsPerPixel = mode.bitsPerPixel;
    m_RefreshRate = mode.refreshHz;
    const bool is565 = Is565Masks(mode.redMask, mode.greenMask, mode.blueMask);
    if (is565 != m_Is565) {
        m_Is565 = is565;
        m_Spans->Tables().Build(m_Is565);
    }
    if (!CreateBackBuffer()) {
        FatalDesktopError(DESKTOP_CHANGE_FAILED);
        return false;
    }
    // Texture surfaces come back empty at their sizes; the callbacks reload their pixels.
    for (int i = 0; i < m_TexIndex; ++i) {
        if (RasterSurface* surface = m_TexInfo[i].handle.get()) {
            std::fill(surface->pixels.begin(), surface->pixels.end(), 0);
            PixelsChanged(m_TexInfo[i]);
        }
    }
    m_DesktopChanged = true;
    return true;
}

// ---- The one object -------------------------------------------------------------------------------------------

Raster* GetRaster()
{
    static Raster s_raster;
    return &s_raster;
}

int BindRaster()
{
    GetRaster();
    return 1;
}

void UnbindRaster()
{
}
