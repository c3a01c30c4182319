// More of what a learner does and sees in the end-to-end tests, beside the fixture's own and the table's
// (PhysicalDrive.h): presses with either button, drags, message windows answered by their text keys, the
// cards where they lie, the intro's gates, and the clips and effects as they reached the sound device.
#pragma once

#include "engine/raster/RasterTypes.h"

#include <string>
#include <string_view>
#include <vector>

class CardActor;

namespace test::drive {



// Move, press and release at the point with the button (plat::BUTTON_LEFT or BUTTON_RIGHT), a frame each.
void PressAt(int x, int y, int button);
void ClickCentre(const RasterRect& rect);
// Takes the card by a point where it shows on top, moves in steps and lets go with the card's centre at the
// rectangle's centre; false when no point of the card shows.
bool DragCardToRect(const CardActor& card, const RasterRect& rect);

// A message window of the display shows the text of the key.
bool MessageWindowShows(std::u16string_view textKey);
// Clicks the button of the message window that shows the key's text; false when none shows with a button.
bool PressMessageWindowButton(std::u16string_view textKey);
// Clicks the button of the first message window shown with one (a formatted text has no key to name it by).
bool PressAnyMessageWindowButton();

// Where a player's card lies as a person sees it.
enum class Place { Hand, Library, Table, Stack };
std::vector<CardActor*> CardsAt(int owner, Place place);
bool GateOpen(int gate);

// From now on the sound device keeps what it was given to play.
void StartListening();
// How many times the clip (a path as the program names it: "data\..." as it is, else in the language folder)
// was started at the sound device since StartListening.
int TimesClipSounded(std::u16string_view path);
// How many times a buffer holding the samples of the effect file ("data\sfx\...") was started.
int TimesEffectSounded(std::u16string_view path);

} // namespace test::drive
