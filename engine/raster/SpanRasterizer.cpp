/*
 * Draws triangles into a 16-bit PixelTarget one row span at a time. SetTarget must come first: it
 * sizes m_Rows, the per-row left and right edge records that DrawTriangle fills by walking the
 * triangle's three edges, with WalkEdge, or with WalkEdgeX for flat triangles while quick spans
 * are on. DrawTriangle then visits the rows that both sides reached and, for each, fills a flat
 * colour, hands the span to m_FlatSink, or builds a SpanRun for SpanOpaque, SpanKeyed or
 * SpanBlended. Those three share WalkTexels: one perspective division per 16 pixels, with 16.16
 * fixed-point steps between. The file-wide s_QuickSpans, set by UseQuickSpans, switches the inline
 * rounding, the SSE2 fill and the x-only edge walk.
 */
#include "engine/raster/SpanRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Pixels per perspective-corrected run in WalkTexels.
constexpr int RUN_LENGTH = 16;
// Coordinates beyond this are far outside any target; clamping keeps the integer conversions defined.
constexpr double COORD_LIMIT = 1.0e6;
// Bound on ToFixed's result, inside int32's ±2^31 range.
constexpr double FIXED_LIMIT = 1.0e9;

// When false, RoundHalfAway calls llround, SpanFill uses std::fill_n, and flat triangles take the
// full WalkEdge.
bool s_QuickSpans = true;

// std::llround for values far inside the 64-bit range, without the library call: the fraction left by the
// truncation is exact, and a half rounds away from zero as llround rounds it.
[[gnu::always_inline]] inline long long RoundHalfAway(double value)
{
    if (!s_QuickSpans) {
        return std::llround(value);
    }
    // Example: 2.5 truncates to 2 with rest 0.5 and becomes 3; -2.5 becomes -3. The value must fit
    // a long long, which the callers' clamps ensure.
    long long whole = static_cast<long long>(value);
    const double rest = value - static_cast<double>(whole);
    if (rest >= 0.5) {
        ++whole;
    } else if (rest <= -0.5) {
        --whole;
    }
    return whole;
}

// CeilPixel, inlined into the edge and span walks that call it once a row.
[[gnu::always_inline]] inline int CeilPixelInline(float t)
{
    // Adds 0.999, scales to 16.16, then floors with the arithmetic shift, so a value within 0.001
    // above an integer still maps to that integer: 3.0 and 3.0005 give 3, 3.002 gives 4, and -1.5
    // gives -1.
    const double clamped = std::clamp(static_cast<double>(t), -COORD_LIMIT, COORD_LIMIT);
    const long long fixed = RoundHalfAway((clamped + 0.999) * 65536.0);
    return static_cast<int>(fixed >> 16);
}

inline std::int32_t ToFixed(double value)
{
    // A NaN fails this comparison and takes the lower bound.
    if (!(value > -FIXED_LIMIT)) {
        return static_cast<std::int32_t>(-FIXED_LIMIT);
    }
    if (!(value < FIXED_LIMIT)) {
        return static_cast<std::int32_t>(FIXED_LIMIT);
    }
    return static_cast<std::int32_t>(RoundHalfAway(value));
}

// The texel walk shared by the three texture routines. Write(t, destination) stores one texel.
template <typename Write>
void WalkTexels(const SpanRun& run, const SpanTexture& texture, Write write)
{
    const std::uint32_t width = static_cast<std::uint32_t>(texture.width);
    std::uint16_t* d = run.destination;

    float z = 1.0f / run.w;
    float u = run.uw * z;
    float v = run.vw * z;
    const std::int32_t startU = ToFixed(static_cast<double>(u) * 65536.0);
    const std::int32_t startV = ToFixed(static_cast<double>(v) * 65536.0);
    // The starting texel comes from the integer parts of u and v. ANDing with width * height - 1
    // keeps every index at most width * height - 1, so reads stay inside the texture.
    std::uint32_t index =
        (static_cast<std::uint32_t>(startV >> 16) * width + static_cast<std::uint32_t>(startU >> 16)) & texture.mask;
    std::uint32_t fracU = static_cast<std::uint32_t>(startU) & 0xFFFF;
    std::uint32_t fracV = static_cast<std::uint32_t>(startV) & 0xFFFF;

    // Steps pixels toward (endU, endV) given as per-pixel 16.16 steps.
    const auto step = [&](std::int32_t dU, std::int32_t dV, int pixels) {
        // A step splits into a whole-texel index move and 16-bit fractions. A negative step
        // floors: -0.25 texel is -1 whole plus 0xC000, and the unsigned wrap of a negative index
        // step subtracts.
        const std::uint32_t indexStep =
            static_cast<std::uint32_t>(dV >> 16) * width + static_cast<std::uint32_t>(dU >> 16);
        const std::uint32_t fracDU = static_cast<std::uint32_t>(dU) & 0xFFFF;
        const std::uint32_t fracDV = static_cast<std::uint32_t>(dV) & 0xFFFF;
        for (int p = 0; p < pixels; ++p) {
            // The texel is read before the walk advances, so the first pixel uses the start
            // sample.
            const std::uint16_t t = texture.pixels[index];
            fracV += fracDV;
            // A fraction passing 1.0 carries one row for v, or one column for u.
            if (fracV > 0xFFFF) {
                fracV &= 0xFFFF;
                index += width;
            }
            fracU += fracDU;
            if (fracU > 0xFFFF) {
                fracU &= 0xFFFF;
                index += 1;
            }
            index = (index + indexStep) & texture.mask;
            write(t, d);
            ++d;
        }
    };

    const int runs = run.count / RUN_LENGTH;
    const int rest = run.count % RUN_LENGTH;
    float w = run.w;
    float uw = run.uw;
    float vw = run.vw;
    for (int k = 0; k < runs; ++k) {
        // Each 16-pixel run divides once, at the sample 15 pixels ahead; (uEnd - u) * 4096 is that
        // difference in 16.16 divided by 16. Example: u going from 2.0 to 4.0 gives 8192, which is
        // 0.125 texel per pixel.
        const float wEnd = w + 15.0f * run.dw;
        const float zEnd = 1.0f / wEnd;
        const float uEnd = (uw + 15.0f * run.duw) * zEnd;
        const float vEnd = (vw + 15.0f * run.dvw) * zEnd;
        step(ToFixed((static_cast<double>(uEnd) - u) * 4096.0), ToFixed((static_cast<double>(vEnd) - v) * 4096.0),
             RUN_LENGTH);
        // The next run steps from this end sample, while the texel index carries on from the
        // accumulated steps instead of being recomputed.
        u = uEnd;
        v = vEnd;
        w += RUN_LENGTH * run.dw;
        uw += RUN_LENGTH * run.duw;
        vw += RUN_LENGTH * run.dvw;
    }
    if (rest > 0) {
        // The leftover pixels step toward the run's own end sample, split evenly over rest pixels.
        const float zEnd = 1.0f / run.wEnd;
        const double uEnd = static_cast<double>(run.uwEnd) * zEnd;
        const double vEnd = static_cast<double>(run.vwEnd) * zEnd;
        step(ToFixed((uEnd - u) * 65536.0 / rest), ToFixed((vEnd - v) * 65536.0 / rest), rest);
    }
}

} // namespace

int CeilPixel(float t)
{
    return CeilPixelInline(t);
}

void SpanOpaque(const SpanRun& run, const SpanTexture& texture)
{
    // Every texel is copied, colour key included.
    WalkTexels(run, texture, [](std::uint16_t t, std::uint16_t* d) { *d = t; });
}

void SpanKeyed(const SpanRun& run, const SpanTexture& texture)
{
    WalkTexels(run, texture, [](std::uint16_t t, std::uint16_t* d) {
        // Texel 0 is the colour key and leaves the destination as it is.
        if (t != 0) {
            *d = t;
        }
    });
}

void SpanBlended(const SpanRun& run, const SpanTexture& texture, const ColorTables& tables)
{
    WalkTexels(run, texture, [&tables](std::uint16_t t, std::uint16_t* d) {
        // Non-zero texels are mixed with the destination through tables.Blend; zero texels are
        // skipped.
        if (t != 0) {
            *d = tables.Blend(t, *d);
        }
    });
}

void UseQuickSpans(bool use)
{
    s_QuickSpans = use;
}

void SpanFill(std::uint16_t* destination, int count, std::uint16_t colour)
{
#if defined(__SSE2__)
    // The narrow spans of an arrow's ribbon: eight pixels a store, the last store overlapping the one before.
    if (s_QuickSpans && count >= 8) {
        // Example: count 13 stores pixels 0-7 in the loop and 5-12 in the final store, while count
        // 8 skips the loop. Requiring count >= 8 keeps that last store from starting before
        // destination.
        const __m128i pattern = _mm_set1_epi16(static_cast<short>(colour));
        for (int i = 0; i + 8 < count; i += 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), pattern);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + count - 8), pattern);
        return;
    }
#endif
    std::fill_n(destination, count, colour);
}

void SpanRasterizer::SetTarget(const PixelTarget& target)
{
    m_Target = target;
    // m_Rows only grows, so a later, smaller target reuses the larger array.
    if (m_Rows.size() < static_cast<std::size_t>(std::max(target.height, 0))) {
        m_Rows.resize(static_cast<std::size_t>(target.height));
    }
}

void SpanRasterizer::WalkEdge(const Vertex& first, const Vertex& second, bool rightSide)
{
    // Each edge is walked top to bottom whatever order its vertices come in.
    const Vertex& a = first.y <= second.y ? first : second;
    const Vertex& b = first.y <= second.y ? second : first;
    const float height = b.y - a.y;
    // Edges less than 0.01 rows tall, and NaN heights, write no rows.
    if (!(height >= 0.01f)) {
        return;
    }
    const float dx = (b.x - a.x) / height;
    const float dw = (b.w - a.w) / height;
    const float duw = (b.uw - a.uw) / height;
    const float dvw = (b.vw - a.vw) / height;

    // Example: a.y = 1.3 and b.y = 4.0 cover rows 2 and 3, with a pre-step of 0.7.
    int r0 = CeilPixelInline(a.y);
    float x = a.x;
    float w = a.w;
    float uw = a.uw;
    float vw = a.vw;
    const float pre = static_cast<float>(r0) - a.y;
    // The pre-step is skipped when it would carry the values past the edge's bottom end.
    if (pre <= height) {
        x += dx * pre;
        w += dw * pre;
        uw += duw * pre;
        vw += dvw * pre;
    }
    int r1 = CeilPixelInline(b.y);
    // Rows above the target are skipped by advancing -r0 rows at once; an edge that ends at or
    // above row 0 writes nothing.
    if (r0 < 0) {
        if (r1 < 1) {
            return;
        }
        const float skipped = static_cast<float>(-r0);
        x += dx * skipped;
        w += dw * skipped;
        uw += duw * skipped;
        vw += dvw * skipped;
        r0 = 0;
    }
    // The last row is kept within both the target's height and m_Rows.
    r1 = std::min({r1, m_Target.height, static_cast<int>(m_Rows.size())});
    for (int r = r0; r < r1; ++r) {
        SpanRow& row = m_Rows[r];
        if (rightSide) {
            row.xRight = x;
            row.wRight = w;
            row.uwRight = uw;
            row.vwRight = vw;
        } else {
            row.xLeft = x;
            row.wLeft = w;
            row.uwLeft = uw;
            row.vwLeft = vw;
        }
        x += dx;
        w += dw;
        uw += duw;
        vw += dvw;
    }
    // Each side's covered rows are tracked so that DrawTriangle draws only rows both sides
    // reached.
    if (r0 < r1) {
        const int side = rightSide ? 1 : 0;
        m_FirstRow[side] = std::min(m_FirstRow[side], r0);
        m_LastRow[side] = std::max(m_LastRow[side], r1);
    }
}

void SpanRasterizer::WalkEdgeX(const Vertex& first, const Vertex& second, bool rightSide)
{
    // WalkEdge's steps of x, in the same order, so that each row's x is the same float.
    const Vertex& a = first.y <= second.y ? first : second;
    const Vertex& b = first.y <= second.y ? second : first;
    const float height = b.y - a.y;
    if (!(height >= 0.01f)) {
        return;
    }
    const float dx = (b.x - a.x) / height;
    int r0 = CeilPixelInline(a.y);
    float x = a.x;
    const float pre = static_cast<float>(r0) - a.y;
    if (pre <= height) {
        x += dx * pre;
    }
    int r1 = CeilPixelInline(b.y);
    if (r0 < 0) {
        if (r1 < 1) {
            return;
        }
        x += dx * static_cast<float>(-r0);
        r0 = 0;
    }
    r1 = std::min({r1, m_Target.height, static_cast<int>(m_Rows.size())});
    // A pointer to member picks which side's x the loop writes.
    float SpanRow::*const side = rightSide ? &SpanRow::xRight : &SpanRow::xLeft;
    for (int r = r0; r < r1; ++r) {
        m_Rows[r].*side = x;
        x += dx;
    }
    if (r0 < r1) {
        const int n = rightSide ? 1 : 0;
        m_FirstRow[n] = std::min(m_FirstRow[n], r0);
        m_LastRow[n] = std::max(m_LastRow[n], r1);
    }
}

void SpanRasterizer::DrawTriangle(const DrawPrimitive& record, const std::uint16_t* texturePixels, int textureWidth,
                                  int textureHeight)
{
    if (m_Target.pixels == nullptr) {
        return;
    }
    for (int side = 0; side < 2; ++side) {
        // Sentinels, so the first min and max taken from the edge walks replace them.
        m_FirstRow[side] = 999999;
        m_LastRow[side] = -999999;
    }

    const float xs[3] = {record.x0, record.x1, record.x2};
    const float ys[3] = {record.y0, record.y1, record.y2};
    const float zs[3] = {record.w0, record.w1, record.w2};
    const float us[3] = {record.u0, record.u1, record.u2};
    const float vs[3] = {record.v0, record.v1, record.v2};
    Vertex vertex[3];
    for (int i = 0; i < 3; ++i) {
        // The record's w values are inverted, and u and v are multiplied by the result, so that
        // all three interpolate linearly in screen space and each pixel divides back for
        // perspective-correct sampling.
        const float w = 1.0f / zs[i];
        vertex[i] = Vertex{xs[i], ys[i], w, us[i] * w, vs[i] * w};
    }

    int top = 0;
    // The top vertex has the smallest y, with ties going to the smaller x; on a full tie vertex 1
    // beats vertex 0, but vertex 2 never displaces the top.
    if (ys[1] < ys[0] || (ys[1] == ys[0] && xs[1] <= xs[0])) {
        top = 1;
    }
    if (ys[2] < ys[top] || (ys[2] == ys[top] && xs[2] < xs[top])) {
        top = 2;
    }
    // The edge to next is the right side and the edge to prev the left. The third edge continues
    // whichever side ends higher: when prev lies lower, next to prev extends the right side.
    const int next = (top + 1) % 3;
    const int prev = (top + 2) % 3;
    // A null or zero-sized texture makes the triangle draw flat in the record's colour.
    const bool textured = texturePixels != nullptr && textureWidth > 0 && textureHeight > 0;
    if (!textured && s_QuickSpans) {
        WalkEdgeX(vertex[top], vertex[next], true);
        WalkEdgeX(vertex[top], vertex[prev], false);
        WalkEdgeX(vertex[next], vertex[prev], ys[prev] > ys[next]);
    } else {
        WalkEdge(vertex[top], vertex[next], true);
        WalkEdge(vertex[top], vertex[prev], false);
        WalkEdge(vertex[next], vertex[prev], ys[prev] > ys[next]);
    }

    const bool blended = (record.flags & PRIM_TRIANGLE_BLENDED) != 0;
    const bool keyed = (record.flags & PRIM_COLOR_KEY) != 0;
    const SpanTexture texture{texturePixels, textureWidth,
                              static_cast<std::uint32_t>(textureWidth) * static_cast<std::uint32_t>(textureHeight) - 1};
    // The flat colour is the low 16 bits of item.
    const std::uint16_t colour = static_cast<std::uint16_t>(record.item);

    const int firstRow = std::max({m_FirstRow[0], m_FirstRow[1], 0});
    // Only rows both sides reached are drawn. A triangle wound the other way has xRight left of
    // xLeft, and its spans, having negative width, draw nothing.
    const int lastRow = std::min(m_LastRow[0], m_LastRow[1]);
    for (int r = firstRow; r < lastRow; ++r) {
        const SpanRow& row = m_Rows[r];
        const float spanWidth = row.xRight - row.xLeft;
        if (spanWidth == 0.0f) {
            continue;
        }
        int x0 = CeilPixelInline(row.xLeft);
        int x1 = CeilPixelInline(row.xRight);
        if (x1 - x0 <= 0) {
            continue;
        }
        std::uint16_t* rowPixels = m_Target.pixels + static_cast<std::ptrdiff_t>(r) * m_Target.pitch;
        const int clippedX0 = std::max(x0, 0);
        const int clippedX1 = std::min(x1, m_Target.width);
        if (clippedX1 <= clippedX0) {
            continue;
        }
        if (!textured) {
            // While a flat sink is set, clipped spans are collected instead of drawn.
            if (m_FlatSink != nullptr) {
                m_FlatSink->push_back(FlatSpan{r, clippedX0, clippedX1});
            } else {
                SpanFill(rowPixels + clippedX0, clippedX1 - clippedX0, colour);
            }
            continue;
        }
        SpanRun run;
        // Per-pixel gradients across the span, from the two edge samples.
        run.dw = (row.wRight - row.wLeft) / spanWidth;
        run.duw = (row.uwRight - row.uwLeft) / spanWidth;
        run.dvw = (row.vwRight - row.vwLeft) / spanWidth;
        run.w = row.wLeft;
        run.uw = row.uwLeft;
        run.vw = row.vwLeft;
        const float pre = static_cast<float>(x0) - row.xLeft;
        if (pre <= spanWidth) {
            run.w += run.dw * pre;
            run.uw += run.duw * pre;
            run.vw += run.dvw * pre;
        }
        run.wEnd = row.wRight;
        run.uwEnd = row.uwRight;
        run.vwEnd = row.vwRight;
        // Clipping pre-steps the start and moves the end sample to the clipped end.
        if (clippedX0 > x0) {
            const float skipped = static_cast<float>(clippedX0 - x0);
            run.w += run.dw * skipped;
            run.uw += run.duw * skipped;
            run.vw += run.dvw * skipped;
        }
        run.count = clippedX1 - clippedX0;
        if (clippedX1 < x1) {
            const float n = static_cast<float>(run.count);
            run.wEnd = run.w + run.dw * n;
            run.uwEnd = run.uw + run.duw * n;
            run.vwEnd = run.vw + run.dvw * n;
        }
        run.destination = rowPixels + clippedX0;
        // Blending takes precedence over keying, and both skip texel 0.
        if (blended) {
            SpanBlended(run, texture, m_Tables);
        } else if (keyed) {
            SpanKeyed(run, texture);
        } else {
            SpanOpaque(run, texture);
        }
    }
}
