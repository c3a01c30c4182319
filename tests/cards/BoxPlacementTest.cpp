// Where a box that lies over the cards it names goes: clear of them and of every other card and mat it can.
#include "cards/BoxPlacement.h"
#include "gui/GUI_Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool Overlap(const RasterRect& a, const RasterRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// An 800x600 table during the CPU's attack: the attacker stands above the learner's blocker, the CPU's creatures
// beside the attacker, the learner's mat (graveyard, library, life) lower right. Above, below, left or right of the
// fighters the box meets the CPU's lands, the other fighter, the mat or the CPU's creatures; the one clear place lies
// right of the fighters and below the CPU's creatures, above the mat.
TEST(BoxPlacementTest, ABoxFindsThePlaceBesideOneCardAndBelowAnotherWhenEveryPlainMoveCoversSomething)
{
    const RasterRect attacker{400, 170, 480, 280};
    const RasterRect blocker{400, 300, 480, 410};
    const std::vector<RasterRect> others{
        {210, 0, 800, 130},   // the CPU's lands
        {490, 140, 780, 250}, // the CPU's other creatures
        {490, 400, 780, 510}, // the learner's mat
    };
    GUI_Window box(380, 230, 630, 320);
    const RasterRect bounds{210, 0, 800, 600};
    ASSERT_TRUE(MoveBoxClear(box, {attacker, blocker}, others, bounds));
    const RasterRect placed{box.GetLeft(), box.GetTop(), box.GetRight(), box.GetBottom()};
    EXPECT_EQ(placed.Width(), 250);
    EXPECT_EQ(placed.Height(), 90);
    for (const RasterRect& r : {attacker, blocker, others[0], others[1], others[2]})
        EXPECT_FALSE(Overlap(placed, r)) << "the box at " << placed.left << "," << placed.top << " covers "
                                         << r.left << "," << r.top;
}

} // namespace
