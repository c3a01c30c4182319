// Creature silhouettes for the card pictures: one figure for each kind of creature the card sources name, drawn
// from the few parts a newcomer knows the kind by (a crab's raised claws, a wizard's hat and staff), so that kinds
// stay apart even at the small card's size.
#pragma once

#include "tools/ArtSketch.h"

#include <string>

namespace datac {

struct FigureInk {
    std::string body;    // the silhouette, #rrggbb
    std::string detail;  // what catches the light: eyes, blades, gems, #rrggbb
    std::string glow;    // a soft light around magic, #rrggbbaa
};

// The figure drawn for a type line such as "Creature - Sea Serpent"; "person" for a kind no figure depicts.
std::string CreatureFigureOf(const std::string& type);

// What the figure's solid lines cover in its units (100 units are its height), facing right: x from its centre
// line, y upwards from the ground; props and raised arms may reach beyond 100. Measured from the drawing, so a
// composer keeps the whole figure inside the picture.
struct FigureReach {
    int left = 0, right = 0, bottom = 0, top = 0;
};
FigureReach CreatureFigureReach(const std::string& figure);

// Draws the figure with the sketch placed where it stands (ArtSketch::Place).
void DrawCreatureFigure(ArtSketch& sketch, const std::string& figure, const FigureInk& ink);

} // namespace datac
