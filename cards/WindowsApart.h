// Where the windows on the table stand: none lies over or under another. A window that comes (a box, a note, a
// prompt, a card list, a message window) stands clear of every window shown before it; a window whose words change
// comes anew. A place the learner chose, the opponent's pointing balloon and a message window given its place stand
// first and stay. In the physical lesson a box also keeps off the cards its words name, then off the table's other
// cards and mats, where it can.
#pragma once

#include "engine/raster/RasterTypes.h"

#include <vector>

class CardActor;
class GUI_Window;

// The windows shown before this one (every window shown, for one not shown yet): a window placed anywhere keeps
// off them first.
std::vector<RasterRect> WindowsShownBefore(const GUI_Window& window);

// The window stands clear of the windows shown before it (every window shown, for one not shown yet), then of the
// named cards and places, then of as much of the table as it can; one the learner moved stays. True when it moved.
bool StandClear(GUI_Window& window, const std::vector<const CardActor*>& cards,
                const std::vector<RasterRect>& places = {});

// Once a frame, before the windows are drawn, the oldest first: each window stands clear of those shown before it,
// and a physical lesson's box of the cards its words name.
void KeepWindowsApart();
