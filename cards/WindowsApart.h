// Where the windows on the table stand: none lies over or under another. A window that comes (a box, a note, a
// prompt, a card list, a message window) stands clear of every window shown before it; a window whose words change
// comes anew. A place the learner chose, the opponent's pointing balloon and a message window given its place stand
// first and stay. In the physical lesson a box also keeps off the cards its words name, then off the table's other
// cards and mats, where it can.
#pragma once

#include "engine/raster/RasterTypes.h"

#include <functional>
#include <vector>

class CardActor;
class GUI_Window;

// The windows shown before this one (every window shown, for one not shown yet): a window placed anywhere keeps
// off them first.
std::vector<RasterRect> WindowsShownBefore(const GUI_Window& window);

// The places a window sends the learner to (its life track, a graveyard, a library), worked out anew each time they
// are asked for, so that they follow the table's layout.
using LearnerPlaces = std::function<std::vector<RasterRect>()>;

// The window stands clear of the windows shown before it (every window shown, for one not shown yet), then of the
// named cards and the places it sends the learner to, then of as much of the table as it can; one the learner moved
// stays. It keeps off those places every frame while it shows the same words. True when it moved.
bool StandClear(GUI_Window& window, const std::vector<const CardActor*>& cards, const LearnerPlaces& places = {});

// Once a frame, before the windows are drawn, the oldest first: each window stands clear of those shown before it
// and of the places it sends the learner to, and a physical lesson's box of the cards its words name.
void KeepWindowsApart();
