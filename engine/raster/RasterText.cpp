#include "engine/raster/RasterText.h"

#include "engine/raster/RasterBlit.h"
#include "engine/raster/RasterFont.h"

#include <algorithm>
#include <array>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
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

std::vector<char32_t> DecodeUtf16(std::u16string_view text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out.push_back(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            out.push_back(0xFFFD);
        } else {
            out.push_back(c);
        }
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

// The three channels of a 16-bit pixel spread apart in 32 bits so that one multiplication mixes all of them.
constexpr std::uint32_t SPREAD_565 = 0x07E0F81F;
constexpr std::uint32_t SPREAD_555 = 0x03E07C1F;

#if defined(__SSE2__)
// Eight pixels of a glyph row at once, as the spread mix below gives them: each channel of the spread word holds
// its own sum of products with room to spare, so the mix is source * a + dest * (32 - a), shifted down by 5, channel
// by channel. Pixels without coverage keep every bit, as the one-by-one loop leaves them.
template <std::uint32_t SPREAD>
void BlendEight(std::uint16_t* d, const std::uint8_t* cov, std::uint16_t colour)
{
    constexpr bool IS_565 = SPREAD == SPREAD_565;
    constexpr int RED_SHIFT = IS_565 ? 11 : 10;
    const __m128i zero = _mm_setzero_si128();
    const __m128i five = _mm_set1_epi16(0x1F);
    const __m128i greenMask = _mm_set1_epi16(IS_565 ? 0x3F : 0x1F);
    const __m128i coverage = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cov)), zero);
    const __m128i a = _mm_srli_epi16(_mm_add_epi16(coverage, _mm_set1_epi16(4)), 3);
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
    const __m128i bare = _mm_cmpeq_epi16(coverage, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                     _mm_or_si128(_mm_and_si128(bare, dest), _mm_andnot_si128(bare, mixed)));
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
    const std::uint32_t source = (colour | (static_cast<std::uint32_t>(colour) << 16)) & SPREAD;
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* cov = glyph.coverage + static_cast<std::ptrdiff_t>(y - top) * glyph.pitch - left;
        std::uint16_t* d = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
        int x = x0;
#if defined(__SSE2__)
        if (s_WideGlyphs) {
            for (; x + 8 <= x1; x += 8) {
                BlendEight<SPREAD>(d + x, cov + x, colour);
            }
        }
#endif
        for (; x < x1; ++x) {
            const std::uint32_t c = cov[x];
            if (c == 0) {
                continue;
            }
            const std::uint32_t a = (c + 4) >> 3;  // 0-32
            const std::uint32_t dest = (d[x] | (static_cast<std::uint32_t>(d[x]) << 16)) & SPREAD;
            const std::uint32_t mixed = ((source * a + dest * (32 - a)) >> 5) & SPREAD;
            d[x] = static_cast<std::uint16_t>(mixed | (mixed >> 16));
        }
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

} // namespace

void UseWideGlyphBlends(bool use)
{
    s_WideGlyphs = use;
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
    const std::vector<char32_t> chars = DecodeUtf16(text);
    return chars.empty() ? 0 : font.GlyphOf(chars[0]).left;
}

bool RenderText(const RasterFont* font, std::u16string_view text, const RasterRect& rect, std::uint32_t format,
                std::uint32_t colour, const PixelTarget* target, RasterRect* calcRect, RasterRect* written)
{
    if (font == nullptr) {
        return false;
    }
    const std::vector<char32_t> chars = DecodeUtf16(text);
    std::vector<Line> lines = LayOut(*font, chars, format, rect.Width());
    if ((format & TEXT_END_ELLIPSIS) != 0 && (format & TEXT_SINGLELINE) != 0) {
        ApplyEndEllipsis(*font, lines.front(), rect.Width());
    }
    const int lineHeight = font->Height();
    const int totalHeight = lineHeight * static_cast<int>(lines.size());
    if ((format & TEXT_CALCRECT) != 0) {
        int widest = 0;
        for (const Line& line : lines) {
            widest = std::max(widest, line.width);
        }
        if (calcRect != nullptr) {
            *calcRect = RasterRect{rect.left, rect.top, rect.left + widest, rect.top + totalHeight};
        }
        return true;
    }
    if (target == nullptr || (target->pixels == nullptr && written == nullptr)) {
        return true;
    }
    const RasterRect area{0, 0, target->width, target->height};
    const RasterRect clip = (format & TEXT_NOCLIP) != 0 ? area : ClipToArea(rect, target->width, target->height);
    if (clip.Width() <= 0 || clip.Height() <= 0) {
        return true;
    }
    int y = rect.top;
    if ((format & TEXT_SINGLELINE) != 0) {
        if ((format & TEXT_VCENTER) != 0) {
            y = rect.top + (rect.Height() - lineHeight) / 2;
        } else if ((format & TEXT_BOTTOM) != 0) {
            y = rect.bottom - lineHeight;
        }
    }
    const std::uint16_t pixel = ColorRefToPixel(colour, target->is565);
    const plat::FontMetrics& metrics = font->Metrics();
    for (const Line& line : lines) {
        int x = rect.left;
        if ((format & TEXT_CENTER) != 0) {
            x = rect.left + (rect.Width() - line.width) / 2;
        } else if ((format & TEXT_RIGHT) != 0) {
            x = rect.right - line.width;
        }
        const int baseline = y + font->Ascent();
        int pen = x;
        for (const char32_t c : line.chars) {
            const plat::Glyph glyph = font->GlyphOf(c);
            DrawGlyph(*target, clip, glyph, pen, baseline, pixel, written);
            pen += glyph.advance;
        }
        if (font->Underline() && line.width > 0) {
            const int top = baseline + metrics.underlineOffset;
            const RasterRect bar{std::max(x, clip.left), std::max(top, clip.top), std::min(x + line.width, clip.right),
                                 std::min(top + metrics.underlineThickness, clip.bottom)};
            if (bar.Width() > 0 && bar.Height() > 0) {
                if (target->pixels != nullptr) {
                    FillPixels(*target, bar, pixel);
                }
                if (written != nullptr) {
                    *written = Union(*written, bar);
                }
            }
        }
        y += lineHeight;
    }
    return true;
}
