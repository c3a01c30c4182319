// The clear a frame needs before it draws: the pixels of the client that none of its opaque primitives paints.
// Each 8 x 8 cell of the client keeps one bit per pixel, so primitives meeting off the cells' grid, as tiles do,
// leave no seam to clear. A cell that is not painted whole is cleared whole: the frame drawn after the clear paints
// its painted pixels again, and a plain fill of a run of cells costs less than keeping them. Table frames paint the
// same rectangles frame after frame: the plan made for one set of rectangles is kept and used again while the next
// frame's set is the same.
#pragma once

#include "engine/raster/RasterTypes.h"

#include <cstdint>
#include <vector>

class ClearPlan {
public:
    // Starts a frame's set of painted rectangles.
    void Begin() { m_Next.clear(); }
    // A rectangle whose every pixel an opaque primitive of the frame paints.
    void Add(const RasterRect& painted) { m_Next.push_back(painted); }
    // Clears the cells of target's width x height client that the rectangles added since Begin do not cover
    // whole; it must come before the frame that paints those rectangles draws. Cleared pixels stay clear until
    // something writes them: with the plan of the last clear, only the cells written since are cleared again.
    // sameRects: the caller knows the rectangles are those of the last clear.
    void Clear(const PixelTarget& target, int width, int height, bool sameRects = false);
    // A rectangle written since the last clear beyond the rectangles the frame paints (keys, text, triangles).
    void MarkWritten(const RasterRect& rect);
    // A write the plan cannot follow: the next clear clears all it plans to.
    void MarkAllWritten() { m_AllWritten = true; }
    // False while the next clear clears all it plans anyway, or plans nothing: writes need not be marked.
    bool FollowsWrites() const { return !m_AllWritten && !m_Fills.empty(); }

private:
    void Make(int width, int height);

    std::vector<RasterRect> m_Next;
    // The plan and what it was made for.
    int m_Width = -1;
    int m_Height = -1;
    std::vector<RasterRect> m_Painted;
    std::vector<RasterRect> m_Fills;
    std::vector<std::uint64_t> m_Cells;
    // Per cell of the plan's client: written since the last clear; and those cells' indices.
    std::vector<std::uint8_t> m_Written;
    std::vector<int> m_WrittenCells;
    bool m_AllWritten = true;
};
