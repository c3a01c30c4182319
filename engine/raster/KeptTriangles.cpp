/*
 * Keeps up to eight triangle batches, keyed by exact coordinates, colour and target, so a batch
 * repeated across frames can be drawn from its merged spans. Find marks a batch used or notes a
 * new one, and Merge compacts the spans gathered for it. DropUnused, run once per frame, evicts
 * each batch Find did not mark and resets the marks.
 */
#include "engine/raster/KeptTriangles.h"

#include <algorithm>
#include <cstring>

namespace {

// A frame draws a handful of batches: more than this and batches change too fast to be worth keeping.
constexpr std::size_t MAX_KEPT_BATCHES = 8;

bool SameTarget(const PixelTarget& a, const PixelTarget& b)
{
    return a.pixels == b.pixels && a.width == b.width && a.height == b.height && a.pitch == b.pitch;
}

} // namespace

KeptTriangles::Batch* KeptTriangles::Find(std::span<const float> xy, std::uint16_t colour, const PixelTarget& target)
{
    for (Batch& batch : m_Batches) {
        // Coordinates compared by their bits: the spans came from exactly these floats.
        if (batch.colour == colour && SameTarget(batch.target, target) && batch.xy.size() == xy.size() &&
            std::memcmp(batch.xy.data(), xy.data(), xy.size_bytes()) == 0) {
            batch.used = true;
            return &batch;
        }
    }
    // A first sighting is stored but still returns null, so the caller draws it the ordinary way;
    // at the limit nothing new is stored.
    if (m_Batches.size() < MAX_KEPT_BATCHES) {
        Batch batch;
        batch.xy.assign(xy.begin(), xy.end());
        batch.colour = colour;
        batch.target = target;
        batch.used = true;
        m_Batches.push_back(std::move(batch));
    }
    return nullptr;
}

void KeptTriangles::Merge(std::vector<FlatSpan>& spans)
{
    std::sort(spans.begin(), spans.end(),
              [](const FlatSpan& a, const FlatSpan& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    std::size_t out = 0;
    for (const FlatSpan& span : spans) {
        // Spans of one row that overlap or touch join in place: [2,5) and [5,9) become [2,9),
        // since x0 5 is not past x1 5.
        if (out > 0 && spans[out - 1].y == span.y && span.x0 <= spans[out - 1].x1) {
            spans[out - 1].x1 = std::max(spans[out - 1].x1, span.x1);
            continue;
        }
        spans[out++] = span;
    }
    spans.resize(out);
}

void KeptTriangles::DropUnused()
{
    std::erase_if(m_Batches, [](const Batch& batch) { return !batch.used; });
    // Flags reset so the next frame must call Find again to keep each batch.
    for (Batch& batch : m_Batches) {
        batch.used = false;
    }
}
