// Batches of flat triangles that frame after frame queue unchanged, such as an arrow that stays where it is. A
// batch seen again is rasterised once more into its spans, which are merged row by row (one colour: what any
// triangle fills is filled) and kept; from then on the batch is drawn as those few fills.
#pragma once

#include "engine/raster/RasterTypes.h"

#include <cstdint>
#include <span>
#include <vector>

// Pixels [x0, x1) of row y.
struct FlatSpan {
    int y = 0;
    int x0 = 0;
    int x1 = 0;
};

class KeptTriangles {
public:
    struct Batch {
        std::vector<float> xy;  // the triangles as queued, six coordinates each
        std::uint16_t colour = 0;
        PixelTarget target;
        bool used = false;
        bool merged = false;
        std::vector<FlatSpan> spans;  // merged, by row then x
        // What the batch's triangles mark for the pending clear: each one's rectangle, or all of the client.
        std::vector<RasterRect> marks;
        bool marksAll = false;
    };

    // The kept batch that draws these triangles in this colour onto this target, marked used; one seen for the
    // first time is noted and gives null, as does any batch while too many are kept.
    Batch* Find(std::span<const float> xy, std::uint16_t colour, const PixelTarget& target);
    // Sorts the spans gathered for a batch and joins those of a row that overlap or touch.
    static void Merge(std::vector<FlatSpan>& spans);
    // Drops the batches the frame did not draw and clears the marks of the rest.
    void DropUnused();
    void Clear() { m_Batches.clear(); }

private:
    std::vector<Batch> m_Batches;
};
