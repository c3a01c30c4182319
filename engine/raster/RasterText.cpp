#include "engine/raster/RasterText.h"

#include "engine/raster/RasterBlit.h"
#include "engine/raster/RasterFont.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TESSEL_WIDE_BLENDS 1
#define TESSEL_WIDE [[gnu::target("avx2")]]
#else
#define TESSEL_WIDE_BLENDS 0
#endif

namespace {

constexpr char32_t ELLIPSIS_DOT = U'.';
constexpr int ELLIPSIS_DOTS = 3;

// Formats of alignment codes 0-9.
constexpr std::array<std::uint32_t, 10> ALIGNMENT_FORMATS = {
    TEXT_WORDBREAK,
    TEXT_CENTER | TEXT_WORDBREAK,
    TEXT_RIGHT | TEXT_WORDBREAK,
    TEXT_VCENTER | TEXT_SINGLELINE,
    TEXT_CENTER | TEXT_VCENTER | TEXT_SINGLELINE,
    TEXT_RIGHT | TEXT_VCENTER | TEXT_SINGLELINE,
    TEXT_BOTTOM | TEXT_SINGLELINE,
    TEXT_CENTER | TEXT_BOTTOM | TEXT_SINGLELINE,
    TEXT_RIGHT | TEXT_BOTTOM | TEXT_SINGLELINE,
    TEXT_NOCLIP | TEXT_SINGLELINE | TEXT_END_ELLIPSIS,
};

bool IsLineBreak(char32_t c)
{
    return c == U'\n' || c == U'\r';
}

bool IsBlank(char32_t c)
{
    return c == U' ' || c == U'\t';
}

// The code point at text[i] (a lone surrogate as U+FFFD); i steps past its units.
char32_t DecodeAt(std::u16string_view text, std::size_t& i)
{
    const char16_t c = text[i++];
    if (c >= 0xD800 && c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
        return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i++] - 0xDC00);
    }
    return c >= 0xD800 && c <= 0xDFFF ? 0xFFFD : c;
}

std::vector<char32_t> DecodeUtf16(std::u16string_view text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        out.push_back(DecodeAt(text, i));
    }
    return out;
}

int Advance(const RasterFont& font, char32_t c)
{
    return IsLineBreak(c) ? 0 : font.GlyphOf(c).advance;
}

int WidthOf(const RasterFont& font, const std::vector<char32_t>& chars, std::size_t begin, std::size_t end)
{
    int width = 0;
    for (std::size_t i = begin; i < end; ++i) {
        width += Advance(font, chars[i]);
    }
    return width;
}

struct Line {
    std::vector<char32_t> chars;
    int width = 0;
};

// Breaks one paragraph at blanks so that each line fits maxWidth; a word wider than a line stays whole.
void WrapParagraph(const RasterFont& font, const std::vector<char32_t>& chars, std::size_t begin, std::size_t end,
                   int maxWidth, std::vector<Line>& lines)
{
    Line line;
    std::size_t i = begin;
    bool lineHasWord = false;
    while (i < end) {
        // A run of blanks, then a word.
        std::size_t blanksEnd = i;
        while (blanksEnd < end && IsBlank(chars[blanksEnd])) {
            ++blanksEnd;
        }
        std::size_t wordEnd = blanksEnd;
        while (wordEnd < end && !IsBlank(chars[wordEnd])) {
            ++wordEnd;
        }
        const int blanksWidth = WidthOf(font, chars, i, blanksEnd);
        const int wordWidth = WidthOf(font, chars, blanksEnd, wordEnd);
        if (lineHasWord && wordEnd > blanksEnd && line.width + blanksWidth + wordWidth > maxWidth) {
            lines.push_back(std::move(line));
            line = Line{};
            line.chars.assign(chars.begin() + static_cast<std::ptrdiff_t>(blanksEnd),
                              chars.begin() + static_cast<std::ptrdiff_t>(wordEnd));
            line.width = wordWidth;
        } else {
            line.chars.insert(line.chars.end(), chars.begin() + static_cast<std::ptrdiff_t>(i),
                              chars.begin() + static_cast<std::ptrdiff_t>(wordEnd));
            line.width += blanksWidth + wordWidth;
            lineHasWord = lineHasWord || wordEnd > blanksEnd;
        }
        i = wordEnd;
    }
    lines.push_back(std::move(line));
}

std::vector<Line> LayOut(const RasterFont& font, const std::vector<char32_t>& chars, std::uint32_t format,
                         int maxWidth)
{
    std::vector<Line> lines;
    if ((format & TEXT_SINGLELINE) != 0) {
        Line line;
        for (const char32_t c : chars) {
            if (!IsLineBreak(c)) {
                line.chars.push_back(c);
                line.width += Advance(font, c);
            }
        }
        lines.push_back(std::move(line));
        return lines;
    }
    std::size_t begin = 0;
    while (begin <= chars.size()) {
        std::size_t end = begin;
        while (end < chars.size() && !IsLineBreak(chars[end])) {
            ++end;
        }
        if ((format & TEXT_WORDBREAK) != 0) {
            WrapParagraph(font, chars, begin, end, maxWidth, lines);
        } else {
            Line line;
            line.chars.assign(chars.begin() + static_cast<std::ptrdiff_t>(begin),
                              chars.begin() + static_cast<std::ptrdiff_t>(end));
            line.width = WidthOf(font, chars, begin, end);
            lines.push_back(std::move(line));
        }
        if (end >= chars.size()) {
            break;
        }
        // "\r\n" is one break.
        begin = end + ((chars[end] == U'\r' && end + 1 < chars.size() && chars[end + 1] == U'\n') ? 2 : 1);
        if (begin == chars.size()) {
            break;
        }
    }
    return lines;
}

// Cuts the line so that it and three dots fit maxWidth.
void ApplyEndEllipsis(const RasterFont& font, Line& line, int maxWidth)
{
    if (line.width <= maxWidth) {
        return;
    }
    const int dotsWidth = ELLIPSIS_DOTS * Advance(font, ELLIPSIS_DOT);
    int width = 0;
    std::size_t keep = 0;
    while (keep < line.chars.size()) {
        const int next = width + Advance(font, line.chars[keep]);
        if (next + dotsWidth > maxWidth) {
            break;
        }
        width = next;
        ++keep;
    }
    line.chars.resize(keep);
    line.chars.insert(line.chars.end(), ELLIPSIS_DOTS, ELLIPSIS_DOT);
    line.width = width + dotsWidth;
}

// Glyph rows blended eight pixels at a time (the default); tests turn it off to check the pixels come out the same.
bool s_WideGlyphs = true;

#if TESSEL_WIDE_BLENDS
bool ProcessorHasWideBlends()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}
const bool s_processorHasWideBlends = ProcessorHasWideBlends();
// Kept texts' rows sixteen pixels at a time, where the processor has 32-byte integer operations.
bool s_SixteenWide = s_processorHasWideBlends;
#endif

// The three channels of a 16-bit pixel spread apart in 32 bits so that one multiplication mixes all of them.
constexpr std::uint32_t SPREAD_565 = 0x07E0F81F;
constexpr std::uint32_t SPREAD_555 = 0x03E07C1F;

#if defined(__SSE2__)
// Eight pixels of a glyph row at once, as the spread mix below gives them: each channel of the spread word holds
// its own sum of products with room to spare, so the mix is source * a + dest * (32 - a), shifted down by 5, channel
// by channel. Pixels without coverage keep every bit, as the one-by-one loop leaves them.
template <std::uint32_t SPREAD>
[[gnu::always_inline]] inline void BlendEight(std::uint16_t* d, std::uint64_t cov, std::uint16_t colour)
{
    constexpr bool IS_565 = SPREAD == SPREAD_565;
    constexpr int RED_SHIFT = IS_565 ? 11 : 10;
    const __m128i zero = _mm_setzero_si128();
    const __m128i five = _mm_set1_epi16(0x1F);
    const __m128i greenMask = _mm_set1_epi16(IS_565 ? 0x3F : 0x1F);
    const __m128i coverage = _mm_unpacklo_epi8(_mm_set_epi64x(0, static_cast<long long>(cov)), zero);
    const __m128i fifths = _mm_srli_epi16(coverage, 3);
    const __m128i a = _mm_sub_epi16(fifths, _mm_cmpeq_epi16(fifths, _mm_set1_epi16(31)));
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(32), a);
    const __m128i dest = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const auto mix = [&](int source, __m128i below) {
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_set1_epi16(static_cast<short>(source)), a), _mm_mullo_epi16(below, rest)),
            5);
    };
    const __m128i blue = mix(colour & 0x1F, _mm_and_si128(dest, five));
    const __m128i green = mix((colour >> 5) & (IS_565 ? 0x3F : 0x1F), _mm_and_si128(_mm_srli_epi16(dest, 5), greenMask));
    const __m128i red = mix((colour >> RED_SHIFT) & 0x1F, _mm_and_si128(_mm_srli_epi16(dest, RED_SHIFT), five));
    const __m128i mixed =
        _mm_or_si128(_mm_or_si128(_mm_slli_epi16(red, RED_SHIFT), _mm_slli_epi16(green, 5)), blue);
    const __m128i bare = _mm_cmpeq_epi16(a, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                     _mm_or_si128(_mm_and_si128(bare, dest), _mm_andnot_si128(bare, mixed)));
}
#endif

#if TESSEL_WIDE_BLENDS
// One channel's change, from below towards source by a / 32: (source * a + below * (32 - a)) >> 5 is
// below + (((source - below) * a) >> 5) with the shift rounding down, and the product fits 16 bits with its sign.
// Returned shifted left by shift, in place in the pixel.
template <int SHIFT>
TESSEL_WIDE [[gnu::always_inline]] inline __m256i ChangeSixteen(__m256i source, __m256i below, __m256i a)
{
    const __m256i product = _mm256_mullo_epi16(_mm256_sub_epi16(source, below), a);
    if constexpr (SHIFT == 5) {
        return _mm256_and_si256(product, _mm256_set1_epi16(static_cast<short>(~0x1F)));
    } else {
        return _mm256_slli_epi16(_mm256_srai_epi16(product, 5), SHIFT);
    }
}

// BlendEight's mix over sixteen pixels, the sixteen coverage bytes given: each channel's change added to the pixel
// gives the mixed channel without a carry into the next, so the sum is the mix's pixel. A pixel without coverage
// changes by nothing; in 555 only the mix clears the unused top bit, as BlendEight does.
template <std::uint32_t SPREAD>
TESSEL_WIDE [[gnu::always_inline]] inline void BlendSixteen(std::uint16_t* d, __m128i cov, std::uint16_t colour)
{
    constexpr bool IS_565 = SPREAD == SPREAD_565;
    constexpr int RED_SHIFT = IS_565 ? 11 : 10;
    const __m256i five = _mm256_set1_epi16(0x1F);
    const __m256i fifths = _mm256_srli_epi16(_mm256_cvtepu8_epi16(cov), 3);
    const __m256i a = _mm256_sub_epi16(fifths, _mm256_cmpeq_epi16(fifths, _mm256_set1_epi16(31)));
    const __m256i dest = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i blue = ChangeSixteen<0>(_mm256_set1_epi16(static_cast<short>(colour & 0x1F)),
                                          _mm256_and_si256(dest, five), a);
    const __m256i green = ChangeSixteen<5>(
        _mm256_set1_epi16(static_cast<short>((colour >> 5) & (IS_565 ? 0x3F : 0x1F))),
        _mm256_and_si256(_mm256_srli_epi16(dest, 5), _mm256_set1_epi16(IS_565 ? 0x3F : 0x1F)), a);
    // In 565 the shift leaves red alone; in 555 the unused top bit must go.
    const __m256i redBelow = IS_565 ? _mm256_srli_epi16(dest, RED_SHIFT)
                                    : _mm256_and_si256(_mm256_srli_epi16(dest, RED_SHIFT), five);
    const __m256i red = ChangeSixteen<RED_SHIFT>(
        _mm256_set1_epi16(static_cast<short>((colour >> RED_SHIFT) & 0x1F)), redBelow, a);
    __m256i mixed = _mm256_add_epi16(_mm256_add_epi16(dest, blue), _mm256_add_epi16(green, red));
    if constexpr (!IS_565) {
        const __m256i keep = _mm256_or_si256(_mm256_cmpeq_epi16(a, _mm256_setzero_si256()),
                                             _mm256_set1_epi16(0x7FFF));
        mixed = _mm256_and_si256(mixed, keep);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), mixed);
}
#endif

// Eight coverage bytes of a row, the first in the lowest byte.
inline std::uint64_t LoadEight(const std::uint8_t* cov)
{
    std::uint64_t eight = 0;
    std::memcpy(&eight, cov, sizeof eight);
    return eight;
}

// Blends count pixels from d on with the coverage from cov on; room: the pixels the row has from d on, count
// or more. The coverage may be read up to seven bytes past cov + count (glyphs and kept texts have zeros or the
// next row there). A pixel without coverage keeps every bit.
template <std::uint32_t SPREAD>
[[gnu::always_inline]] inline void BlendCoverageRow(std::uint16_t* d, const std::uint8_t* cov, int count, int room,
                                                    std::uint16_t colour, bool skipBare)
{
    const std::uint32_t source = (colour | (static_cast<std::uint32_t>(colour) << 16)) & SPREAD;
    int x = 0;
#if defined(__SSE2__)
    if (s_WideGlyphs) {
        for (; x + 8 <= count; x += 8) {
            const std::uint64_t eight = LoadEight(cov + x);
            if (skipBare && eight == 0) {
                continue;
            }
            BlendEight<SPREAD>(d + x, eight, colour);
        }
        // Most glyphs are narrower than eight pixels: their rows' rest goes in one more blend, its coverage read
        // as eight bytes and cut to the row, so that the pixels past the row are written back as they were, while
        // the row has room.
        if (x < count && x + 8 <= room) {
            const std::uint64_t rest = LoadEight(cov + x) & (~std::uint64_t{0} >> (64 - 8 * (count - x)));
            if (!skipBare || rest != 0) {
                BlendEight<SPREAD>(d + x, rest, colour);
            }
            x = count;
        }
    }
#endif
    for (; x < count; ++x) {
        const std::uint32_t fifths = cov[x] >> 3;
        const std::uint32_t a = fifths == 31 ? 32 : fifths;
        if (a == 0) {
            continue;
        }
        const std::uint32_t dest = (d[x] | (static_cast<std::uint32_t>(d[x]) << 16)) & SPREAD;
        const std::uint32_t mixed = ((source * a + dest * (32 - a)) >> 5) & SPREAD;
        d[x] = static_cast<std::uint16_t>(mixed | (mixed >> 16));
    }
}

#if TESSEL_WIDE_BLENDS
// A kept text's row: sixteen pixels a blend, runs of sixteen without coverage skipped, the rest as above.
template <std::uint32_t SPREAD>
TESSEL_WIDE [[gnu::always_inline]] inline void BlendCoverageRowWide(std::uint16_t* d, const std::uint8_t* cov,
                                                                    int count, int room, std::uint16_t colour)
{
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cov + x));
        if (_mm_testz_si128(sixteen, sixteen) == 0) {
            BlendSixteen<SPREAD>(d + x, sixteen, colour);
        }
    }
    BlendCoverageRow<SPREAD>(d + x, cov + x, count - x, room - x, colour, true);
}
#endif

template <std::uint32_t SPREAD>
void DrawGlyphInFormat(const PixelTarget& target, const RasterRect& clip, const plat::Glyph& glyph, int penX,
                       int baseline, std::uint16_t colour)
{
    const int left = penX + glyph.left;
    const int top = baseline - glyph.top;
    const int x0 = std::max(left, clip.left);
    const int x1 = std::min(left + glyph.width, clip.right);
    const int y0 = std::max(top, clip.top);
    const int y1 = std::min(top + glyph.height, clip.bottom);
    if (x1 <= x0) {
        return;
    }
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* cov = glyph.coverage + static_cast<std::ptrdiff_t>(y - top) * glyph.pitch + (x0 - left);
        std::uint16_t* d = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + x0;
        BlendCoverageRow<SPREAD>(d, cov, x1 - x0, target.width - x0, colour, false);
    }
}

void DrawGlyph(const PixelTarget& target, const RasterRect& clip, const plat::Glyph& glyph, int penX, int baseline,
               std::uint16_t colour, RasterRect* written)
{
    if (glyph.coverage == nullptr) {
        return;
    }
    if (written != nullptr) {
        const int left = penX + glyph.left;
        const int top = baseline - glyph.top;
        *written = Union(*written, RasterRect{std::max(left, clip.left), std::max(top, clip.top),
                                              std::min(left + glyph.width, clip.right),
                                              std::min(top + glyph.height, clip.bottom)});
    }
    if (target.pixels == nullptr) {
        return;
    }
    if (target.is565) {
        DrawGlyphInFormat<SPREAD_565>(target, clip, glyph, penX, baseline, colour);
    } else {
        DrawGlyphInFormat<SPREAD_555>(target, clip, glyph, penX, baseline, colour);
    }
}

// The first line's top within the rectangle: single lines may sit in its middle or at its bottom.
int FirstLineTop(const RasterRect& rect, std::uint32_t format, int lineHeight)
{
    if ((format & TEXT_SINGLELINE) != 0) {
        if ((format & TEXT_VCENTER) != 0) {
            return rect.top + (rect.Height() - lineHeight) / 2;
        }
        if ((format & TEXT_BOTTOM) != 0) {
            return rect.bottom - lineHeight;
        }
    }
    return rect.top;
}

// Calls place(glyph, pen, baseline) for each glyph of the laid-out lines in drawing order, and line(x, baseline,
// width) after each line's glyphs.
template <typename Place, typename EndLine>
void PlaceGlyphs(const RasterFont& font, const std::vector<Line>& lines, const RasterRect& rect, std::uint32_t format,
                 Place place, EndLine line)
{
    int y = FirstLineTop(rect, format, font.Height());
    for (const Line& each : lines) {
        int x = rect.left;
        if ((format & TEXT_CENTER) != 0) {
            x = rect.left + (rect.Width() - each.width) / 2;
        } else if ((format & TEXT_RIGHT) != 0) {
            x = rect.right - each.width;
        }
        const int baseline = y + font.Ascent();
        int pen = x;
        for (const char32_t c : each.chars) {
            const plat::Glyph glyph = font.GlyphOf(c);
            place(glyph, pen, baseline);
            pen += glyph.advance;
        }
        line(x, baseline, each.width);
        y += font.Height();
    }
}

std::vector<Line> LayOutText(const RasterFont& font, std::u16string_view text, std::uint32_t format, int width)
{
    std::vector<Line> lines = LayOut(font, DecodeUtf16(text), format, width);
    if ((format & TEXT_END_ELLIPSIS) != 0 && (format & TEXT_SINGLELINE) != 0) {
        ApplyEndEllipsis(font, lines.front(), width);
    }
    return lines;
}

// Texts kept laid out as coverage: the same text in the same font, format and rectangle size covers the same
// pixels wherever it is drawn, so a frame that draws it again blends whole rows of coverage instead of laying it
// out and blending it glyph by glyph. Where glyphs overlap, a pixel's second coverage goes in a second plane, so
// each pixel still takes its blends in the glyphs' order.
bool s_TextSprites = true;

struct CoveredSpan {
    int left = 0;
    int right = 0;
};

struct TextSprite {
    std::u16string text;
    std::uint64_t font = 0;
    std::uint32_t format = 0;
    int width = 0;
    int height = 0;
    bool built = false;     // on its second drawing
    bool usable = false;    // false: drawn glyph by glyph (not built yet, too large, too many overlaps)
    RasterRect box;         // of all glyphs, from the rectangle's top left
    int planes = 0;
    // Bytes from one coverage row to the next: the box's width and a blend's worth of zeros, so that a blend
    // that starts within a row's covered span reads nothing but that row.
    int stride = 0;
    std::vector<std::uint8_t> coverage;  // planes of stride by box's height, one after the other
    // Each plane row's columns with coverage, from the box's left (empty: left == right): the drawing blends
    // only these.
    std::vector<CoveredSpan> spans;
    std::vector<RasterRect> glyphs;      // each glyph's box, for what the drawing writes
};

constexpr std::size_t MAX_TEXT_SPRITES = 1024;
constexpr int MAX_SPRITE_PIXELS = 256 * 1024;
constexpr int MAX_SPRITE_PLANES = 4;
// What all kept sprites may hold before they are dropped and kept anew.
constexpr std::size_t MAX_SPRITE_BYTES = 4 * 1024 * 1024;
// Zeros after each coverage row: as many as one blend of sixteen reads past a row's last covered column.
constexpr int SPRITE_ROW_PADDING = 16;

std::unordered_map<std::uint64_t, TextSprite> s_Sprites;
std::size_t s_SpriteBytes = 0;

std::uint64_t SpriteKey(std::uint64_t font, std::u16string_view text, std::uint32_t format, int width, int height)
{
    std::uint64_t h = font * 0x9E3779B97F4A7C15ULL ^ (static_cast<std::uint64_t>(format) << 32) ^
                      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(width)) << 16) ^
                      static_cast<std::uint32_t>(height);
    // Four characters a step: a text is hashed each time it is drawn.
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        std::uint64_t four = 0;
        std::memcpy(&four, text.data() + i, sizeof four);
        h = (h ^ four) * 0x9E3779B97F4A7C15ULL;
        h ^= h >> 32;
    }
    for (; i < text.size(); ++i) {
        h = (h ^ text[i]) * 0x100000001B3ULL;
    }
    return h ^ (h >> 29);
}

void BuildSprite(const RasterFont& font, std::u16string_view text, TextSprite& sprite)
{
    struct Placed {
        plat::Glyph glyph;
        RasterRect box;
    };
    std::vector<Placed> placed;
    RasterRect box;
    const RasterRect at{0, 0, sprite.width, sprite.height};
    PlaceGlyphs(
        font, LayOutText(font, text, sprite.format, sprite.width), at, sprite.format,
        [&](const plat::Glyph& glyph, int pen, int baseline) {
            if (glyph.coverage == nullptr) {
                return;
            }
            const RasterRect r{pen + glyph.left, baseline - glyph.top, pen + glyph.left + glyph.width,
                               baseline - glyph.top + glyph.height};
            placed.push_back(Placed{glyph, r});
            box = Union(box, r);
        },
        [](int, int, int) {});
    const std::int64_t area = static_cast<std::int64_t>(box.Width()) * box.Height();
    if (area > MAX_SPRITE_PIXELS) {
        return;
    }
    const int stride = box.Width() + SPRITE_ROW_PADDING;
    const std::size_t plane = static_cast<std::size_t>(stride) * box.Height();
    std::vector<std::uint8_t> depth(plane, 0);
    for (const Placed& p : placed) {
        sprite.glyphs.push_back(p.box);
        for (int y = 0; y < p.glyph.height; ++y) {
            const std::uint8_t* cov = p.glyph.coverage + static_cast<std::ptrdiff_t>(y) * p.glyph.pitch;
            const std::size_t row = static_cast<std::size_t>(p.box.top - box.top + y) * stride +
                                    static_cast<std::size_t>(p.box.left - box.left);
            for (int x = 0; x < p.glyph.width; ++x) {
                if (cov[x] == 0) {
                    continue;
                }
                const int layer = depth[row + x]++;
                if (layer >= MAX_SPRITE_PLANES) {
                    sprite.glyphs.clear();
                    sprite.coverage.clear();
                    return;
                }
                if (layer >= sprite.planes) {
                    sprite.planes = layer + 1;
                    sprite.coverage.resize(plane * sprite.planes, 0);
                }
                sprite.coverage[plane * layer + row + x] = cov[x];
            }
        }
    }
    sprite.spans.assign(static_cast<std::size_t>(sprite.planes) * box.Height(), CoveredSpan{});
    for (int layer = 0; layer < sprite.planes; ++layer) {
        for (int y = 0; y < box.Height(); ++y) {
            const std::uint8_t* row = sprite.coverage.data() + plane * layer + static_cast<std::size_t>(y) * stride;
            int left = 0;
            int right = box.Width();
            while (left < right && row[left] == 0) {
                ++left;
            }
            while (right > left && row[right - 1] == 0) {
                --right;
            }
            if (left < right) {
                sprite.spans[static_cast<std::size_t>(layer) * box.Height() + y] = CoveredSpan{left, right};
            }
        }
    }
    sprite.box = box;
    sprite.stride = stride;
    sprite.usable = true;
}

// The kept sprite of a text, made when the text is drawn a second time (texts drawn once, as onto a card's
// texture, cost nothing more); null when it is drawn glyph by glyph.
const TextSprite* KeptSprite(const RasterFont& font, std::u16string_view text, std::uint32_t format, int width,
                             int height)
{
    const std::uint64_t key = SpriteKey(font.Serial(), text, format, width, height);
    const auto found = s_Sprites.find(key);
    if (found == s_Sprites.end()) {
        if (s_Sprites.size() >= MAX_TEXT_SPRITES) {
            s_Sprites.clear();
            s_SpriteBytes = 0;
        }
        TextSprite& seen = s_Sprites[key];
        seen.text = std::u16string(text);
        seen.font = font.Serial();
        seen.format = format;
        seen.width = width;
        seen.height = height;
        return nullptr;
    }
    TextSprite& kept = found->second;
    // The text compared as bytes: the character-wise comparison costs more than the rest of finding it.
    if (kept.font != font.Serial() || kept.format != format || kept.width != width || kept.height != height ||
        kept.text.size() != text.size() ||
        std::memcmp(kept.text.data(), text.data(), text.size() * sizeof(char16_t)) != 0) {
        return nullptr;
    }
    if (!kept.built) {
        kept.built = true;
        if (s_SpriteBytes > MAX_SPRITE_BYTES) {
            s_Sprites.clear();
            s_SpriteBytes = 0;
            return nullptr;
        }
        BuildSprite(font, text, kept);
        s_SpriteBytes += kept.coverage.size();
    }
    return kept.usable ? &kept : nullptr;
}

#if TESSEL_WIDE_BLENDS
// A kept text's row from its span's first column to its last: every blend of sixteen reads coverage of the row
// alone (zeros past its last column), so the row's end needs no blend of its own while the target row has room.
template <std::uint32_t SPREAD>
TESSEL_WIDE [[gnu::always_inline]] inline void BlendSpanWide(std::uint16_t* d, const std::uint8_t* cov, int count,
                                                             int room, std::uint16_t colour)
{
    int x = 0;
    for (; x < count && x + 16 <= room; x += 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cov + x));
        if (_mm_testz_si128(sixteen, sixteen) == 0) {
            BlendSixteen<SPREAD>(d + x, sixteen, colour);
        }
    }
    if (x < count) {
        BlendCoverageRow<SPREAD>(d + x, cov + x, count - x, room - x, colour, true);
    }
}

template <std::uint32_t SPREAD>
TESSEL_WIDE void DrawSpriteRowsWide(const TextSprite& sprite, const PixelTarget& target, const RasterRect& at, int x0,
                                    int x1, int y0, int y1, std::uint16_t colour)
{
    const int rows = sprite.box.Height();
    const std::size_t plane = static_cast<std::size_t>(sprite.stride) * rows;
    if (x0 == at.left && x1 == at.right) {
        // No column is clipped (the usual case): each row blends its span whole, in blends of sixteen while the
        // target row has room for the last one.
        for (int layer = 0; layer < sprite.planes; ++layer) {
            const std::uint8_t* cov = sprite.coverage.data() + plane * layer +
                                      static_cast<std::ptrdiff_t>(y0 - at.top) * sprite.stride;
            const CoveredSpan* span = sprite.spans.data() + static_cast<std::ptrdiff_t>(layer) * rows + (y0 - at.top);
            std::uint16_t* d = target.pixels + static_cast<std::ptrdiff_t>(y0) * target.pitch + at.left;
            for (int y = y0; y < y1; ++y, cov += sprite.stride, ++span, d += target.pitch) {
                const int count = span->right - span->left;
                if (count <= 0) {
                    continue;
                }
                BlendSpanWide<SPREAD>(d + span->left, cov + span->left, count,
                                      target.width - (at.left + span->left), colour);
            }
        }
        return;
    }
    for (int layer = 0; layer < sprite.planes; ++layer) {
        const std::uint8_t* const coverage = sprite.coverage.data() + plane * layer;
        const CoveredSpan* const spans = sprite.spans.data() + static_cast<std::ptrdiff_t>(layer) * rows;
        for (int y = y0; y < y1; ++y) {
            const CoveredSpan& span = spans[y - at.top];
            const int right = at.left + span.right;
            const int sx0 = std::max(x0, at.left + span.left);
            const int sx1 = std::min(x1, right);
            if (sx1 <= sx0) {
                continue;
            }
            const std::uint8_t* cov =
                coverage + static_cast<std::ptrdiff_t>(y - at.top) * sprite.stride + (sx0 - at.left);
            std::uint16_t* d = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + sx0;
            if (sx1 == right) {
                BlendSpanWide<SPREAD>(d, cov, sx1 - sx0, target.width - sx0, colour);
            } else {
                // Cut by the clip: the coverage past it must not be blended.
                BlendCoverageRowWide<SPREAD>(d, cov, sx1 - sx0, target.width - sx0, colour);
            }
        }
    }
}
#endif

template <std::uint32_t SPREAD>
void DrawSpriteInFormat(const TextSprite& sprite, const PixelTarget& target, const RasterRect& clip, int left,
                        int top, std::uint16_t colour)
{
    const RasterRect at{left + sprite.box.left, top + sprite.box.top, left + sprite.box.right,
                        top + sprite.box.bottom};
    const int x0 = std::max(at.left, clip.left);
    const int x1 = std::min(at.right, clip.right);
    const int y0 = std::max(at.top, clip.top);
    const int y1 = std::min(at.bottom, clip.bottom);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
#if TESSEL_WIDE_BLENDS
    if (s_SixteenWide && s_WideGlyphs) {
        DrawSpriteRowsWide<SPREAD>(sprite, target, at, x0, x1, y0, y1, colour);
        return;
    }
#endif
    const int rows = sprite.box.Height();
    const std::size_t plane = static_cast<std::size_t>(sprite.stride) * rows;
    for (int layer = 0; layer < sprite.planes; ++layer) {
        const std::uint8_t* const coverage = sprite.coverage.data() + plane * layer;
        const CoveredSpan* const spans = sprite.spans.data() + static_cast<std::ptrdiff_t>(layer) * rows;
        for (int y = y0; y < y1; ++y) {
            const CoveredSpan& span = spans[y - at.top];
            const int sx0 = std::max(x0, at.left + span.left);
            const int sx1 = std::min(x1, at.left + span.right);
            if (sx1 <= sx0) {
                continue;
            }
            const std::uint8_t* cov =
                coverage + static_cast<std::ptrdiff_t>(y - at.top) * sprite.stride + (sx0 - at.left);
            std::uint16_t* d = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + sx0;
            BlendCoverageRow<SPREAD>(d, cov, sx1 - sx0, target.width - sx0, colour, true);
        }
    }
}

void DrawSprite(const TextSprite& sprite, const PixelTarget& target, const RasterRect& clip, int left, int top,
                std::uint16_t colour, RasterRect* written)
{
    if (written != nullptr) {
        const RasterRect at{left + sprite.box.left, top + sprite.box.top, left + sprite.box.right,
                            top + sprite.box.bottom};
        if (!sprite.glyphs.empty() && at.left >= clip.left && at.top >= clip.top && at.right <= clip.right &&
            at.bottom <= clip.bottom) {
            // No glyph is cut: together they write their box.
            *written = Union(*written, at);
        } else {
            for (const RasterRect& g : sprite.glyphs) {
                *written = Union(*written, RasterRect{std::max(left + g.left, clip.left),
                                                      std::max(top + g.top, clip.top),
                                                      std::min(left + g.right, clip.right),
                                                      std::min(top + g.bottom, clip.bottom)});
            }
        }
    }
    if (target.is565) {
        DrawSpriteInFormat<SPREAD_565>(sprite, target, clip, left, top, colour);
    } else {
        DrawSpriteInFormat<SPREAD_555>(sprite, target, clip, left, top, colour);
    }
}

} // namespace

void UseWideGlyphBlends(bool use)
{
    s_WideGlyphs = use;
}

void UseTextSprites(bool use)
{
    s_TextSprites = use;
    s_Sprites.clear();
    s_SpriteBytes = 0;
}

std::uint32_t TextFormatForAlignment(int alignment, int rightEdge)
{
    if (rightEdge == -1) {
        return TEXT_NOCLIP | TEXT_SINGLELINE;
    }
    if (alignment < 0 || alignment >= static_cast<int>(ALIGNMENT_FORMATS.size())) {
        return TEXT_WORDBREAK;
    }
    return ALIGNMENT_FORMATS[static_cast<std::size_t>(alignment)];
}

std::uint16_t ColorRefToPixel(std::uint32_t colour, bool is565)
{
    const int r = colour & 0xFF;
    const int g = (colour >> 8) & 0xFF;
    const int b = (colour >> 16) & 0xFF;
    if (is565) {
        return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }
    return static_cast<std::uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

int TextLineWidth(const RasterFont& font, std::u16string_view text)
{
    const std::vector<char32_t> chars = DecodeUtf16(text);
    return WidthOf(font, chars, 0, chars.size());
}

int FirstGlyphOverhang(const RasterFont& font, std::u16string_view text)
{
    if (text.empty()) {
        return 0;
    }
    std::size_t i = 0;
    return font.GlyphOf(DecodeAt(text, i)).left;
}

bool RenderText(const RasterFont* font, std::u16string_view text, const RasterRect& rect, std::uint32_t format,
                std::uint32_t colour, const PixelTarget* target, RasterRect* calcRect, RasterRect* written)
{
    if (font == nullptr) {
        return false;
    }
    const bool measuring = (format & TEXT_CALCRECT) != 0;
    // A target without pixels only learns what the text would write.
    if (!measuring && (target == nullptr || (target->pixels == nullptr && written == nullptr))) {
        return true;
    }
    RasterRect clip;
    if (!measuring) {
        const RasterRect area{0, 0, target->width, target->height};
        clip = (format & TEXT_NOCLIP) != 0 ? area : ClipToArea(rect, target->width, target->height);
        if (clip.Width() <= 0 || clip.Height() <= 0) {
            return true;
        }
        // An underline is drawn between one line's glyphs and the next line's: those texts go glyph by glyph.
        if (s_TextSprites && !font->Underline() && target->pixels != nullptr) {
            if (const TextSprite* sprite = KeptSprite(*font, text, format, rect.Width(), rect.Height())) {
                DrawSprite(*sprite, *target, clip, rect.left, rect.top, ColorRefToPixel(colour, target->is565),
                           written);
                return true;
            }
        }
    }
    const std::vector<Line> lines = LayOutText(*font, text, format, rect.Width());
    if (measuring) {
        int widest = 0;
        for (const Line& line : lines) {
            widest = std::max(widest, line.width);
        }
        if (calcRect != nullptr) {
            *calcRect = RasterRect{rect.left, rect.top, rect.left + widest,
                                   rect.top + font->Height() * static_cast<int>(lines.size())};
        }
        return true;
    }
    const std::uint16_t pixel = ColorRefToPixel(colour, target->is565);
    const plat::FontMetrics& metrics = font->Metrics();
    PlaceGlyphs(
        *font, lines, rect, format,
        [&](const plat::Glyph& glyph, int pen, int baseline) {
            DrawGlyph(*target, clip, glyph, pen, baseline, pixel, written);
        },
        [&](int x, int baseline, int width) {
            if (!font->Underline() || width <= 0) {
                return;
            }
            const int top = baseline + metrics.underlineOffset;
            const RasterRect bar{std::max(x, clip.left), std::max(top, clip.top), std::min(x + width, clip.right),
                                 std::min(top + metrics.underlineThickness, clip.bottom)};
            if (bar.Width() > 0 && bar.Height() > 0) {
                if (target->pixels != nullptr) {
                    FillPixels(*target, bar, pixel);
                }
                if (written != nullptr) {
                    *written = Union(*written, bar);
                }
            }
        });
    return true;
}
