// The raster's frames compared record by record with the frame before, and drawn again only where they differ.
#include "engine/raster/Raster.h"

#include "engine/raster/RasterBlit.h"
#include "engine/raster/RecordMatch.h"
#include "platform/Platform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// More records added and removed than this, and the frame is drawn whole: matching them would cost more.
constexpr int MAX_CHANGED_RECORDS = 128;
// Rectangles drawn apart; more are merged, the pair that grows least first.
constexpr std::size_t MAX_REGION_RECTS = 4;
// Rectangles closer than this are drawn as one: each costs a walk over the frame's records.
constexpr int REGION_MERGE_GAP = 8;
// A region this share of the client or more is drawn whole: the whole frame's clear and shortcuts cost less.
constexpr std::int64_t REGION_SHARE_PERCENT = 50;
// Coordinates this far out are left to the whole frame: moved to a region's corner they could reach the blitter's
// clamp and land elsewhere.
constexpr int FAR_COORDINATE = 9000000;

// Records are hashed and compared from flags to the struct's end, counted in 32-bit words; bytes
// before flags never take part in matching.
constexpr std::size_t FIELDS_FROM = offsetof(DrawPrimitive, flags);
constexpr std::size_t FIELD_WORDS = (sizeof(DrawPrimitive) - FIELDS_FROM) / 4;
// Indices, within those words, of item and batchFirst: RecordHash overwrites them with content
// hashes because they are offsets into the frame's stores.
constexpr std::size_t ITEM_WORD = (offsetof(DrawPrimitive, item) - FIELDS_FROM) / 4;
constexpr std::size_t BATCH_WORD = (offsetof(DrawPrimitive, batchFirst) - FIELDS_FROM) / 4;
static_assert((sizeof(DrawPrimitive) - FIELDS_FROM) % 4 == 0, "a record's fields are 32-bit words");

// Starting value of the frame hash, and the value ListFrameRecords gives a frame with no records.
constexpr std::uint64_t EMPTY_FRAME_HASH = 0x243F6A8885A308D3ULL;
constexpr std::uint64_t MIX = 0x9E3779B97F4A7C15ULL;

// Both halves of a 128-bit product folded: every bit of either side reaches the result.
__extension__ typedef unsigned __int128 Product;

// Fold(2^32, 2^32) is 2^64: the low half is 0 and the high half is 1, so the result is 1; Fold(a,
// 0) is always 0.
std::uint64_t Fold(std::uint64_t a, std::uint64_t b)
{
    const Product product = static_cast<Product>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

// Odd constants, one per word of a record.
constexpr std::uint64_t WORD_SEEDS[16] = {
    0xA0761D6478BD642FULL, 0xE7037ED1A0B428DBULL, 0x8EBC6AF09C88C6E3ULL, 0x589965CC75374CC3ULL,
    0x1D8E4E27C47D124FULL, 0xD6E8FEB86659FD93ULL, 0xFF51AFD7ED558CCDULL, 0xC4CEB9FE1A85EC53ULL,
    0x9E3779B97F4A7C15ULL, 0xBF58476D1CE4E5B9ULL, 0x94D049BB133111EBULL, 0xC2B2AE3D27D4EB4FULL,
    0x165667B19E3779F9ULL, 0x27D4EB2F165667C5ULL, 0x85EBCA77C2B2AE63ULL, 0xF1357AEA2E62A9C5ULL,
};

// Words hashed two by two; a run's length goes in last.
std::uint64_t HashWords(const std::uint32_t* words, std::size_t count, std::uint64_t seed)
{
    // Each group of four words becomes two 64-bit values, first word in the low half; each value
    // is xored with a seed picked by its position mod 16, folded, and added to the sum.
    std::uint64_t hash = seed;
    std::size_t i = 0;
    for (std::size_t pair = 0; i + 4 <= count; i += 4, ++pair) {
        const std::uint64_t a = words[i] | (static_cast<std::uint64_t>(words[i + 1]) << 32);
        const std::uint64_t b = words[i + 2] | (static_cast<std::uint64_t>(words[i + 3]) << 32);
        hash += Fold(a ^ WORD_SEEDS[(2 * pair) % 16], b ^ WORD_SEEDS[(2 * pair + 1) % 16]);
    }
    std::uint64_t rest = 0;
    // Up to three leftover words go in at shifts 0, 32, then 64 % 64 = 0: with count 7, word 6
    // lands on word 4's bits.
    for (int shift = 0; i < count; ++i, shift += 32) {
        rest ^= static_cast<std::uint64_t>(words[i]) << (shift % 64);
    }
    // The count is mixed in last, so runs whose words fold alike but differ in length still give
    // different inputs to the final fold.
    return Fold(hash ^ rest, MIX ^ count);
}

// HashWords of a count known when compiled, the pairs unrolled: a record's fields are hashed for every record of
// every frame.
template <std::size_t COUNT>
std::uint64_t HashFixedWords(const std::uint32_t* words, std::uint64_t seed)
{
    // On a little-endian machine memcpy puts the first word in each value's low half, so the
    // result equals HashWords over the same words and count.
    std::uint64_t hash = seed;
#pragma GCC unroll 16
    for (std::size_t pair = 0; pair < COUNT / 4; ++pair) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, words + 4 * pair, sizeof a);
        std::memcpy(&b, words + 4 * pair + 2, sizeof b);
        hash += Fold(a ^ WORD_SEEDS[(2 * pair) % 16], b ^ WORD_SEEDS[(2 * pair + 1) % 16]);
    }
    std::uint64_t rest = 0;
#pragma GCC unroll 4
    for (std::size_t i = COUNT / 4 * 4; i < COUNT; ++i) {
        rest ^= static_cast<std::uint64_t>(words[i]) << ((i - COUNT / 4 * 4) * 32 % 64);
    }
    return Fold(hash ^ rest, MIX ^ COUNT);
}

// Four UTF-16 units per 64-bit chunk, folded one after another, so the chunks' order matters; with
// 6 units, one chunk is folded and rest is u4 | u5 << 16.
std::uint64_t HashUnits(std::u16string_view text)
{
    std::uint64_t hash = MIX;
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, text.data() + i, 8);
        hash = Fold(hash ^ chunk, WORD_SEEDS[3]);
    }
    std::uint64_t rest = 0;
    for (int shift = 0; i < text.size(); ++i, shift += 16) {
        rest |= static_cast<std::uint64_t>(text[i]) << shift;
    }
    return Fold(hash ^ rest, WORD_SEEDS[5] ^ text.size());
}

// Zero or inverted width or height both count as empty; Intersect returns an inverted rectangle
// when its inputs are apart.
bool IsEmpty(const RasterRect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

RasterRect Intersect(const RasterRect& a, const RasterRect& b)
{
    return RasterRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
}

// Edges only touching do not meet: {0,0,10,10} and {10,0,20,10} share no pixel.
bool Meets(const RasterRect& a, const RasterRect& b)
{
    return !IsEmpty(a) && !IsEmpty(b) && a.left < b.right && b.left < a.right && a.top < b.bottom &&
           b.top < a.bottom;
}

// No emptiness test: callers pass rectangles that already meet or are known to be nonempty.
bool Holds(const RasterRect& outer, const RasterRect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// Computed in 64 bits so that width times height cannot overflow int; empty rectangles give 0.
std::int64_t Area(const RasterRect& r)
{
    return IsEmpty(r) ? 0 : static_cast<std::int64_t>(r.Width()) * r.Height();
}

// The rectangles of the client a frame draws again: few, apart from one another.
class Region {
public:
    explicit Region(const RasterRect& client) : m_Client(client) {}

    // Add is the only path that changes m_Rects, and it leaves no two rectangles Near each other,
    // so TotalArea never counts a pixel twice.
    void Add(const RasterRect& rect)
    {
        // Anything outside the client is dropped; a rectangle wholly outside adds nothing.
        RasterRect r = Intersect(rect, m_Client);
        if (IsEmpty(r)) {
            return;
        }
        // A rectangle near others takes them in; what it becomes may then reach yet others.
        for (std::size_t i = 0; i < m_Rects.size();) {
            if (Near(m_Rects[i], r)) {
                r = Union(r, m_Rects[i]);
                m_Rects.erase(m_Rects.begin() + static_cast<std::ptrdiff_t>(i));
                // Restarting at 0 is needed: the grown r may now be near a rectangle that was
                // passed over earlier in the scan.
                i = 0;
            } else {
                ++i;
            }
        }
        m_Rects.push_back(r);
        // At most one extra rectangle exists here, but each merge calls Add again, which may
        // absorb more.
        while (m_Rects.size() > MAX_REGION_RECTS) {
            MergeCheapestPair();
        }
    }

    // Grows the rectangles that rect reaches to hold it whole; true when one grew.
    bool Envelop(const RasterRect& rect)
    {
        const RasterRect r = Intersect(rect, m_Client);
        for (const RasterRect& existing : m_Rects) {
            if (Meets(existing, r) && !Holds(existing, r)) {
                Add(r);
                return true;
            }
        }
        return false;
    }

    const std::vector<RasterRect>& Rects() const { return m_Rects; }

    std::int64_t TotalArea() const
    {
        std::int64_t total = 0;
        for (const RasterRect& r : m_Rects) {
            total += Area(r);
        }
        return total;
    }

private:
    // Overlap after widening by the gap: a={0,0,10,10} is near b with left 17 (17 < 18) but not
    // with left 18.
    static bool Near(const RasterRect& a, const RasterRect& b)
    {
        return a.left < b.right + REGION_MERGE_GAP && b.left < a.right + REGION_MERGE_GAP &&
               a.top < b.bottom + REGION_MERGE_GAP && b.top < a.bottom + REGION_MERGE_GAP;
    }

    // Growth is the union's area minus both areas; since the rectangles are disjoint it is never
    // negative, so -1 marks "none yet".
    void MergeCheapestPair()
    {
        std::size_t bestA = 0;
        std::size_t bestB = 1;
        std::int64_t bestGrowth = -1;
        for (std::size_t a = 0; a < m_Rects.size(); ++a) {
            for (std::size_t b = a + 1; b < m_Rects.size(); ++b) {
                const std::int64_t growth =
                    Area(Union(m_Rects[a], m_Rects[b])) - Area(m_Rects[a]) - Area(m_Rects[b]);
                if (bestGrowth < 0 || growth < bestGrowth) {
                    bestGrowth = growth;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        const RasterRect merged = Union(m_Rects[bestA], m_Rects[bestB]);
        // bestB is always greater than bestA, so erasing it first keeps bestA's index valid.
        m_Rects.erase(m_Rects.begin() + static_cast<std::ptrdiff_t>(bestB));
        m_Rects.erase(m_Rects.begin() + static_cast<std::ptrdiff_t>(bestA));
        // Added back rather than pushed, so the merged rectangle absorbs any others it now comes
        // near.
        Add(merged);
    }

    RasterRect m_Client;
    std::vector<RasterRect> m_Rects;
};

// True when any of the four coordinates truncates to ±9,000,000 or beyond.
bool FarOut(const DrawPrimitive& record)
{
    for (const float c : {record.x0, record.y0, record.x1, record.y1}) {
        const int v = TruncCoordinate(c);
        if (v <= -FAR_COORDINATE || v >= FAR_COORDINATE) {
            return true;
        }
    }
    return false;
}

// Spans start and end at the edges' ceilings: a pixel of margin on each side holds them.
RasterRect TriangleBounds(const float* xs, const float* ys)
{
    // A non-finite corner gives a rectangle far past any target; RecordBounds clips it to the
    // target area.
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) {
            constexpr int ALL = 10000000;
            return RasterRect{-ALL, -ALL, ALL, ALL};
        }
    }
    const auto [minX, maxX] = std::minmax({xs[0], xs[1], xs[2]});
    const auto [minY, maxY] = std::minmax({ys[0], ys[1], ys[2]});
    // For xs {2.5, 7.2, 4}: floor 2 minus 1 gives left 1; ceil 8 plus 1 gives right 9.
    return RasterRect{TruncCoordinate(std::floor(minX)) - 1, TruncCoordinate(std::floor(minY)) - 1,
                      TruncCoordinate(std::ceil(maxX)) + 1, TruncCoordinate(std::ceil(maxY)) + 1};
}

} // namespace

// Two records drawing the same text or triangles hash alike even when the stores hold them at
// different offsets.
std::uint64_t Raster::RecordHash(const DrawPrimitive& record) const
{
    std::uint32_t words[FIELD_WORDS];
    std::memcpy(words, reinterpret_cast<const char*>(&record) + FIELDS_FROM, sizeof words);
    // Texts and batched triangles by what they hold, not where the frame's stores keep it.
    if ((record.flags & PRIM_TEXT) != 0 && (record.flags & (PRIM_TRIANGLE | PRIM_TEXTURE)) == 0) {
        // Only pure text records: text flagged together with triangle or texture keeps item as it
        // is.
        const std::uint64_t text = HashUnits(std::u16string_view(m_TextStore).substr(
            static_cast<std::size_t>(record.item), static_cast<std::size_t>(record.textLength)));
        words[ITEM_WORD] = static_cast<std::uint32_t>(text ^ (text >> 32));
    }
    if (record.batchCount > 0) {
        // Each triangle in the store is six floats, three x,y pairs, hashed as raw bits.
        const auto* const xy = reinterpret_cast<const std::uint32_t*>(
            m_TriangleStore.data() + static_cast<std::size_t>(record.batchFirst) * 6);
        const std::uint64_t triangles = HashWords(xy, static_cast<std::size_t>(record.batchCount) * 6, MIX);
        words[BATCH_WORD] = static_cast<std::uint32_t>(triangles ^ (triangles >> 32));
    }
    return HashFixedWords<FIELD_WORDS>(words, WORD_SEEDS[7]);
}

// Generation of the texture a record draws from, or 0 when it draws none or the index is out of
// range; ListFrameRecords adds it to the key so that a texture changed in place stops matching.
std::uint64_t Raster::RecordGeneration(const DrawPrimitive& record) const
{
    int texture = -1;
    if ((record.flags & PRIM_TRIANGLE) != 0) {
        texture = record.texture;
    } else if ((record.flags & PRIM_TEXTURE) != 0) {
        texture = record.item;
    }
    return texture >= 0 && texture < MAXTEXTURES ? m_TexInfo[texture].generation : 0;
}

// Must run before DrawChangedRegions, which reads m_FrameOrder, m_FrameKeys and m_FrameGenerations
// in this order.
void Raster::ListFrameRecords(int tail)
{
    m_FrameOrder.clear();
    m_FrameKeys.clear();
    m_FrameGenerations.clear();
    std::uint64_t frame = EMPTY_FRAME_HASH;
    // Starts after the chain head at index 0 and ends at tail or at any index 0 or below.
    for (int index = m_Pool[0].next; index != tail && index > 0; index = m_Pool[index].next) {
        const DrawPrimitive& record = m_Pool[index];
        const std::uint64_t hash = RecordHash(record);
        const std::uint64_t generation = RecordGeneration(record);
        m_FrameOrder.push_back(index);
        m_FrameKeys.push_back(hash + generation * MIX);
        m_FrameGenerations.push_back(generation);
        // The frame hash depends on the records' order but not on texture generations.
        frame = Fold(frame ^ hash, MIX);
    }
    m_FrameHash = m_FrameOrder.empty() ? EMPTY_FRAME_HASH : frame;
}

void Raster::ResetFrameHash()
{
    m_FrameHash = EMPTY_FRAME_HASH;
}

// Keys are hashes and can collide, so a match is confirmed field by field and content by content
// here.
bool Raster::SameAsKeptRecord(int n, std::size_t k) const
{
    const DrawPrimitive& now = m_Pool[m_FrameOrder[static_cast<std::size_t>(n)]];
    const DrawPrimitive& kept = m_Kept.records[k];
    if (m_FrameGenerations[static_cast<std::size_t>(n)] != m_Kept.generations[k]) {
        return false;
    }
    // Store offsets are copied over from the kept record, so the memcmp ignores where the stores
    // keep text and triangles and compares everything else, lengths and counts included.
    DrawPrimitive fields = now;
    const bool text = (now.flags & PRIM_TEXT) != 0 && (now.flags & (PRIM_TRIANGLE | PRIM_TEXTURE)) == 0;
    if (text) {
        fields.item = kept.item;
    }
    if (now.batchCount > 0) {
        fields.batchFirst = kept.batchFirst;
    }
    if (std::memcmp(reinterpret_cast<const char*>(&fields) + FIELDS_FROM,
                    reinterpret_cast<const char*>(&kept) + FIELDS_FROM, sizeof(DrawPrimitive) - FIELDS_FROM) != 0) {
        return false;
    }
    if (text) {
        const auto length = static_cast<std::size_t>(now.textLength);
        // textLength was equal in the memcmp, so both views have the same length.
        return std::u16string_view(m_TextStore).substr(static_cast<std::size_t>(now.item), length) ==
               std::u16string_view(m_Kept.text).substr(static_cast<std::size_t>(kept.item), length);
    }
    if (now.batchCount > 0) {
        const std::size_t count = static_cast<std::size_t>(now.batchCount) * 6;
        return std::memcmp(m_TriangleStore.data() + static_cast<std::size_t>(now.batchFirst) * 6,
                           m_Kept.triangles.data() + static_cast<std::size_t>(kept.batchFirst) * 6,
                           count * sizeof(float)) == 0;
    }
    return true;
}

// Pixels a record can write, within the target; an empty rectangle when it writes none.
RasterRect Raster::RecordBounds(const DrawPrimitive& record) const
{
    if ((record.flags & PRIM_TRIANGLE) != 0) {
        RasterRect bounds;
        if (record.batchCount == 0) {
            const float xs[] = {record.x0, record.x1, record.x2};
            const float ys[] = {record.y0, record.y1, record.y2};
            bounds = TriangleBounds(xs, ys);
        }
        for (int n = 0; n < record.batchCount; ++n) {
            const float* const xy = m_TriangleStore.data() + static_cast<std::size_t>(record.batchFirst + n) * 6;
            const float xs[] = {xy[0], xy[2], xy[4]};
            const float ys[] = {xy[1], xy[3], xy[5]};
            bounds = Union(bounds, TriangleBounds(xs, ys));
        }
        return ClipToArea(bounds, m_Width, m_Height);
    }
    if ((record.flags & PRIM_TEXTURE) != 0) {
        // A texture index out of range, or one without pixels, draws nothing.
        if (record.item < 0 || record.item >= m_TexIndex) {
            return RasterRect{};
        }
        const TextureEntry& entry = m_TexInfo[record.item];
        if ((entry.handle ? entry.handle->pixels.data() : entry.converted.get()) == nullptr) {
            return RasterRect{};
        }
        const int x0 = TruncCoordinate(record.x0);
        const int y0 = TruncCoordinate(record.y0);
        int x1 = TruncCoordinate(record.x1);
        int y1 = TruncCoordinate(record.y1);
        if ((record.flags & PRIM_TILED) != 0) {
            // Tiles are placed and cut by float steps: a pixel of margin holds their rounding.
            return ClipToArea(RasterRect{x0 - 1, y0 - 1, x1 + 1, y1 + 1}, m_Width, m_Height);
        }
        const bool stretch = (record.flags & PRIM_STRETCH) != 0;
        const RasterRect* source = record.source.IsValidSource() ? &record.source : nullptr;
        if (!stretch && source == nullptr) {
            // The whole texture at its size, as BlitCoverage gives it: the rectangle cut to the target and to the
            // texture's size from its corner.
            const int left = std::max(x0, 0);
            const int top = std::max(y0, 0);
            // x0 = 10, texture width 32, x1 = 100, target width 64: right = min(100, 64, 42) = 42.
            const int right = std::min({x1, m_Width, x0 + entry.width});
            const int bottom = std::min({y1, m_Height, y0 + entry.height});
            return right > left && bottom > top ? RasterRect{left, top, right, bottom} : RasterRect{};
        }
        // A source rectangle without stretching is drawn at its own size from the corner.
        if (source != nullptr && !stretch) {
            x1 = x0 + source->Width();
            y1 = y0 + source->Height();
        }
        return BlitCoverage(entry.width, entry.height, m_Width, m_Height, x0, y0, x1, y1, stretch, source);
    }
    if ((record.flags & PRIM_TEXT) != 0) {
        // Laid out onto a target without pixels, the text only tells what it would write.
        RasterRect written;
        // A target with null pixels: DrawTextPrimitive only fills written.
        const PixelTarget measure{nullptr, m_Width, m_Height, m_Width, m_Is565};
        DrawTextPrimitive(std::u16string_view(m_TextStore)
                              .substr(static_cast<std::size_t>(record.item), static_cast<std::size_t>(record.textLength)),
                          record, nullptr, measure, &written);
        return written;
    }
    if ((record.flags & PRIM_FILL) != 0) {
        return ClipToArea(RasterRect{TruncCoordinate(record.x0), TruncCoordinate(record.y0), TruncCoordinate(record.x1),
                                     TruncCoordinate(record.y1)},
                          m_Width, m_Height);
    }
    return RasterRect{};
}

// False leaves the frame to be drawn whole, and nothing has been drawn or changed yet; true means
// the changed regions are drawn and the back buffer matches the frame.
bool Raster::DrawChangedRegions(int clientWidth, int clientHeight)
{
    if (!m_Kept.valid || !m_BackBuffer || clientWidth != m_Kept.clientWidth ||
        clientHeight != m_Kept.clientHeight || m_FontGeneration != m_Kept.fontGeneration ||
        !MatchRecords(m_Kept.keys, m_FrameKeys, MAX_CHANGED_RECORDS, m_MatchOf)) {
        return false;
    }
    // Clamped to the back buffer, so regions never leave it even when the client is larger.
    const RasterRect client{0, 0, std::clamp(clientWidth, 0, m_Width), std::clamp(clientHeight, 0, m_Height)};
    const std::size_t count = m_FrameOrder.size();
    Region region(client);
    std::vector<bool> keptMatched(m_Kept.records.size(), false);
    bool changed = false;
    // Whether the kept records hold this frame's, store offsets and all, so that it need not be kept anew.
    bool sameRecords = count == m_Kept.records.size();
    std::uint64_t drawnCount = 2;  // the chain's two sentinels, as a frame drawn whole counts them
    m_FrameBounds.resize(count);
    for (std::size_t n = 0; n < count; ++n) {
        const DrawPrimitive& record = m_Pool[m_FrameOrder[n]];
        // A batch counts its triangles and any other record counts as 1, matching the count a
        // frame drawn whole gives.
        drawnCount += static_cast<std::uint64_t>(std::max(record.batchCount, 1));
        // Triangles are drawn whole at their own coordinates, never shifted to a region's corner,
        // so only the other kinds need the far check.
        if ((record.flags & PRIM_TRIANGLE) == 0 && FarOut(record)) {
            return false;
        }
        const int k = m_MatchOf[n];
        // m_MatchOf[n] holds the kept record matched to n, or is negative.
        if (k >= 0 && SameAsKeptRecord(static_cast<int>(n), static_cast<std::size_t>(k))) {
            keptMatched[static_cast<std::size_t>(k)] = true;
            m_FrameBounds[n] = m_Kept.bounds[static_cast<std::size_t>(k)];
            const DrawPrimitive& kept = m_Kept.records[static_cast<std::size_t>(k)];
            // True only when every record sits at the same index and the same store offsets, so
            // the kept copy is still exact.
            sameRecords = sameRecords && static_cast<std::size_t>(k) == n && kept.item == record.item &&
                          kept.batchFirst == record.batchFirst;
            continue;
        }
        // The record's new bounds go into the region; if a kept record was matched, its old bounds
        // go in through the loop below, so the old place is repainted too.
        m_MatchOf[n] = -1;
        changed = true;
        m_FrameBounds[n] = RecordBounds(record);
        region.Add(m_FrameBounds[n]);
    }
    // Kept records no longer drawn leave their old pixels behind, which must be painted over.
    for (std::size_t k = 0; k < keptMatched.size(); ++k) {
        if (!keptMatched[k]) {
            changed = true;
            region.Add(m_Kept.bounds[k]);
        }
    }
    // Triangles are not drawn in part: each one the region reaches is taken in whole.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t n = 0; n < count; ++n) {
            if ((m_Pool[m_FrameOrder[n]].flags & PRIM_TRIANGLE) != 0 && region.Envelop(m_FrameBounds[n])) {
                grew = true;
            }
        }
    }
    // With a 100 by 100 client, a region of 5000 pixels gives 500000 >= 500000, so the frame is
    // drawn whole.
    if (region.TotalArea() * 100 >= Area(client) * REGION_SHARE_PERCENT) {
        return false;
    }
    // Taken before drawing: drawing may release the back buffer or change textures or the font,
    // and then the pixels no longer match any kept frame.
    const std::uint64_t textureChanges = TextureChangeCount();
    const std::uint64_t fontGeneration = m_FontGeneration;
    m_ClearPending = false;
    m_FrameDrawn = true;
    m_PrimitivesDrawn += drawnCount;
    if (!region.Rects().empty()) {
        ++m_FramesDrawnInPart;
    }
    // Each rectangle is drawn, marked as written in the clear plan, and reported to the window.
    for (const RasterRect& rect : region.Rects()) {
        DrawRegion(rect, m_FrameBounds);
        m_ClearPlan.MarkWritten(rect);
        AddDamage(rect);
    }
    if (!m_BackBuffer || textureChanges != TextureChangeCount() || fontGeneration != m_FontGeneration) {
        ForgetKeptFrame();
    } else if (changed || !sameRecords) {
        KeepFrame(clientWidth, clientHeight, drawnCount, m_FrameBounds);
    }
    return true;
}

// Records are drawn back to front, but only those whose bounds meet rect.
void Raster::DrawRegion(const RasterRect& rect, const std::vector<RasterRect>& bounds)
{
    const std::size_t count = m_FrameOrder.size();
    // What lies under the front-most record that paints the rectangle whole never shows, nor does the clear.
    std::size_t first = 0;
    bool covered = false;
    // Searches from the front, so the first record found hides every record before it.
    for (std::size_t n = count; n-- > 0;) {
        if (Holds(bounds[n], rect) && Holds(OpaqueCover(m_Pool[m_FrameOrder[n]]), rect)) {
            first = n;
            covered = true;
            break;
        }
    }
    if (!covered) {
        // Nothing covers the whole rectangle, so it is cleared to 0 before any record is drawn.
        FillPixels(DrawTarget(), rect, 0);
    }
    for (std::size_t n = first; n < count; ++n) {
        if (Meets(bounds[n], rect)) {
            DrawRecordClipped(m_Pool[m_FrameOrder[n]], rect);
        }
    }
}

// Triangles are drawn unclipped; the region was already grown to hold them.
void Raster::DrawRecordClipped(const DrawPrimitive& record, const RasterRect& clip)
{
    // A callback may have released the back buffer while the frame was drawn.
    if (!m_BackBuffer) {
        return;
    }
    if ((record.flags & PRIM_TRIANGLE) != 0) {
        // Whole: the region holds all it writes.
        if (m_NoPixelAccess) {
            return;
        }
        if (record.batchCount == 0) {
            DrawQueuedTriangle(record);
            return;
        }
        DrawQueuedBatch(record);
    } else if ((record.flags & PRIM_TEXTURE) != 0) {
        DrawQueuedTexture(record, &clip);
    } else if ((record.flags & PRIM_TEXT) != 0) {
        const std::u16string_view text = std::u16string_view(m_TextStore)
                                             .substr(static_cast<std::size_t>(record.item),
                                                     static_cast<std::size_t>(record.textLength));
        // The target starts at the clip's corner, and the clip's left and top are passed along
        // with it, so positions can be taken relative to that corner.
        DrawTextPrimitive(text, record, nullptr, ClippedTarget(clip), nullptr, clip.left, clip.top);
    } else if ((record.flags & PRIM_FILL) != 0) {
        // A fill's colour is held in item.
        FillPixels(DrawTarget(),
                   Intersect(RasterRect{TruncCoordinate(record.x0), TruncCoordinate(record.y0),
                                        TruncCoordinate(record.x1), TruncCoordinate(record.y1)},
                             clip),
                   static_cast<std::uint16_t>(record.item));
    }
}

PixelTarget Raster::ClippedTarget(const RasterRect& clip)
{
    PixelTarget target = DrawTarget();
    // Pitch is unchanged; with pitch 640, top 10 and left 20 the pointer moves 6420 pixels.
    target.pixels += static_cast<std::ptrdiff_t>(clip.top) * target.pitch + clip.left;
    target.width = clip.Width();
    target.height = clip.Height();
    return target;
}

void Raster::AddDamage(const RasterRect& rect)
{
    // Past a few, the window is given the whole frame.
    constexpr std::size_t MAX_DAMAGE_RECTS = 16;
    if (m_DamageAll) {
        return;
    }
    // At 16 stored rectangles the next call switches to the whole frame and empties the list.
    if (m_Damage.size() >= MAX_DAMAGE_RECTS) {
        m_DamageAll = true;
        m_Damage.clear();
        return;
    }
    m_Damage.push_back(rect);
}

// Copies records by value and whole stores, so the kept records' store offsets stay valid in
// m_Kept.text and m_Kept.triangles.
void Raster::KeepFrame(int clientWidth, int clientHeight, std::uint64_t drawnCount, std::vector<RasterRect>& bounds)
{
    m_Kept.records.clear();
    for (const int index : m_FrameOrder) {
        m_Kept.records.push_back(m_Pool[index]);
    }
    m_Kept.keys = m_FrameKeys;
    m_Kept.generations = m_FrameGenerations;
    // Swapped, not copied: the caller's vector gets the old kept bounds, and DrawChangedRegions
    // resizes it before its next use.
    m_Kept.bounds.swap(bounds);
    m_Kept.text = m_TextStore;
    m_Kept.triangles = m_TriangleStore;
    m_Kept.fontGeneration = m_FontGeneration;
    m_Kept.clientWidth = clientWidth;
    m_Kept.clientHeight = clientHeight;
    m_Kept.drawnCount = drawnCount;
    m_Kept.valid = true;
}
