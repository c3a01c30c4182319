#include "engine/raster/ClearPlan.h"

#include "engine/raster/RasterBlit.h"

#include <algorithm>

namespace {

constexpr int CLEAR_CELL = 8;
constexpr std::uint64_t WHOLE = ~std::uint64_t{0};

// A cell's rows [top, bottom) as a 0x01 in each of their bytes.
constexpr std::uint64_t CellRows(int top, int bottom)
{
    const std::uint64_t all = 0x0101010101010101ULL;
    const std::uint64_t below = bottom >= CLEAR_CELL ? all : all & ((std::uint64_t{1} << (bottom * 8)) - 1);
    return below & ~((std::uint64_t{1} << (top * 8)) - 1);
}
static_assert(CellRows(0, 8) == 0x0101010101010101ULL && CellRows(1, 3) == 0x0000000000010100ULL);

// A cell's columns [left, right) as bits of a byte; right > left.
constexpr std::uint64_t CellColumns(int left, int right)
{
    return (0xFFU >> (CLEAR_CELL - (right - left))) << left;
}
static_assert(CellColumns(0, 8) == 0xFF && CellColumns(2, 5) == 0x1C);

// The first cell of a row from cx on that is not painted whole; cellsX when there is none. Most are, so they are
// tested four at a time.
int NextUnpainted(const std::uint64_t* row, int cx, int cellsX)
{
    for (; cx + 4 <= cellsX && (row[cx] & row[cx + 1] & row[cx + 2] & row[cx + 3]) == WHOLE; cx += 4) {
    }
    while (cx < cellsX && row[cx] == WHOLE) {
        ++cx;
    }
    return cx;
}

bool SameRects(const std::vector<RasterRect>& a, const std::vector<RasterRect>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RasterRect& x, const RasterRect& y) {
        return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
    });
}

} // namespace

void ClearPlan::Clear(const PixelTarget& target, int width, int height, bool sameRects)
{
    width = std::clamp(width, 0, target.width);
    height = std::clamp(height, 0, target.height);
    bool onlyWritten = !m_AllWritten;
    if (width != m_Width || height != m_Height || (!sameRects && !SameRects(m_Next, m_Painted))) {
        Make(width, height);
        onlyWritten = false;
    }
    if (onlyWritten) {
        // Only the cells written since the last clear, each as the plan has it.
        const int cellsX = (width + CLEAR_CELL - 1) / CLEAR_CELL;
        for (const int cell : m_WrittenCells) {
            const std::uint64_t painted = m_Cells[static_cast<std::size_t>(cell)];
            const int x = cell % cellsX * CLEAR_CELL;
            const int y = cell / cellsX * CLEAR_CELL;
            if (painted != WHOLE) {
                FillPixels(target, RasterRect{x, y, std::min(x + CLEAR_CELL, width), std::min(y + CLEAR_CELL, height)},
                           0);
            }
        }
    } else {
        for (const RasterRect& fill : m_Fills) {
            FillPixels(target, fill, 0);
        }
    }
    for (const int cell : m_WrittenCells) {
        m_Written[static_cast<std::size_t>(cell)] = 0;
    }
    m_WrittenCells.clear();
    m_AllWritten = false;
}

void ClearPlan::MarkWritten(const RasterRect& rect)
{
    if (!FollowsWrites()) {
        return;
    }
    const auto [left, top, right, bottom] = ClipToArea(rect, m_Width, m_Height);
    if (right <= left || bottom <= top) {
        return;
    }
    const int cellsX = (m_Width + CLEAR_CELL - 1) / CLEAR_CELL;
    for (int cy = top / CLEAR_CELL; cy <= (bottom - 1) / CLEAR_CELL; ++cy) {
        for (int cx = left / CLEAR_CELL; cx <= (right - 1) / CLEAR_CELL; ++cx) {
            const int cell = cy * cellsX + cx;
            // A cell the frame paints whole needs no clear, whatever was written in it.
            if (m_Written[static_cast<std::size_t>(cell)] == 0 && m_Cells[static_cast<std::size_t>(cell)] != WHOLE) {
                m_Written[static_cast<std::size_t>(cell)] = 1;
                m_WrittenCells.push_back(cell);
            }
        }
    }
}

void ClearPlan::Make(int width, int height)
{
    m_Width = width;
    m_Height = height;
    m_Painted = m_Next;
    m_Fills.clear();
    const int cellsX = (width + CLEAR_CELL - 1) / CLEAR_CELL;
    const int cellsY = (height + CLEAR_CELL - 1) / CLEAR_CELL;
    m_Cells.assign(static_cast<std::size_t>(cellsX) * cellsY, 0);
    m_Written.assign(m_Cells.size(), 0);
    m_WrittenCells.clear();
    for (const RasterRect& painted : m_Painted) {
        const auto [left, top, right, bottom] = ClipToArea(painted, width, height);
        if (right <= left || bottom <= top) {
            continue;
        }
        const int cx0 = left / CLEAR_CELL;
        const int cx1 = (right - 1) / CLEAR_CELL;
        for (int cy = top / CLEAR_CELL; cy <= (bottom - 1) / CLEAR_CELL; ++cy) {
            // A 0x01 in the byte of each painted row of the cell; times a byte of columns, those columns.
            const std::uint64_t rows =
                CellRows(std::max(top - cy * CLEAR_CELL, 0), std::min(bottom - cy * CLEAR_CELL, CLEAR_CELL));
            std::uint64_t* const row = m_Cells.data() + static_cast<std::ptrdiff_t>(cy) * cellsX;
            const int edgeLeft = left - cx0 * CLEAR_CELL;
            const int edgeRight = right - cx1 * CLEAR_CELL;
            if (cx0 == cx1) {
                row[cx0] |= rows * CellColumns(edgeLeft, edgeRight);
                continue;
            }
            row[cx0] |= rows * CellColumns(edgeLeft, CLEAR_CELL);
            row[cx1] |= rows * CellColumns(0, edgeRight);
            // The cells between are painted across their width.
            const std::uint64_t across = rows * 0xFFU;
            if (across == WHOLE) {
                std::fill(row + cx0 + 1, row + cx1, across);
            } else {
                for (int cx = cx0 + 1; cx < cx1; ++cx) {
                    row[cx] |= across;
                }
            }
        }
    }
    for (int cy = 0; cy < cellsY; ++cy) {
        const std::uint64_t* const row = m_Cells.data() + static_cast<std::ptrdiff_t>(cy) * cellsX;
        const int y0 = cy * CLEAR_CELL;
        const int y1 = std::min(y0 + CLEAR_CELL, height);
        for (int cx = NextUnpainted(row, 0, cellsX); cx < cellsX; cx = NextUnpainted(row, cx, cellsX)) {
            // Cells not painted whole side by side: one fill.
            const int first = cx;
            while (cx < cellsX && row[cx] != WHOLE) {
                ++cx;
            }
            m_Fills.push_back(RasterRect{first * CLEAR_CELL, y0, std::min(cx * CLEAR_CELL, width), y1});
        }
    }
}
