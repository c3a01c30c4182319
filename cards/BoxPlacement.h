// Where a box stands when the cards it talks about must stay in sight: beside them and inside the client, over as
// little else of the table as it can.
#pragma once

#include "engine/raster/RasterTypes.h"

#include <functional>
#include <vector>

class CardActor;
class GUI_Window;

// Where the cards come to rest (a card on its way is taken at its destination): those the test picks, wherever
// they are out of the libraries, in named; the other cards the table shows (on the table, and in the learner's
// hand) in others.
void CollectShownCardRects(const std::function<bool(const CardActor&)>& picks, std::vector<RasterRect>& named,
                           std::vector<RasterRect>& others);

// A box that covers a named rectangle or a window moves beside them: above, below, left or right of each, or of all
// of them together, kept inside the bounds; where each of those still lies over something, also at every corner
// beside one rectangle and above or below another. Of those places it takes one that covers no window (else the
// least of them), then none of the named (else the least of them), then the least of the others, the nearest first.
// A box that covers none of the windows and named, or finds no better place, stays. True when it moved.
bool MoveBoxClear(GUI_Window& box, const std::vector<RasterRect>& named, const std::vector<RasterRect>& others,
                  const RasterRect& bounds, const std::vector<RasterRect>& windows = {});
