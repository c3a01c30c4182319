// What a learner does at the physical lesson's table, for the end-to-end tests: presses a box's button by its text
// key, drags a card to a rectangle, types at the console; and what the live program shows there: the lesson box
// and its text key, the cards by zone, life, the frames saved to look at.
#pragma once

#include "engine/raster/RasterTypes.h"
#include "tests/app/AppFixture.h"

#include <string>
#include <string_view>
#include <vector>

class CardActor;
class Messagebox;

namespace test {

// An 800x600 screen with the window maximised on it and the console enabled, as the lessons' tests start.
void StartMaximisedWithConsole();

// Saves the next drawn frame as name.bmp in the folder TESSEL_SAVE_FRAMES names (nothing without it); two frames
// pass, since a formatted text is laid out on its first frame and drawn from the next.
void SaveFrame(const std::string& name);

// A press and release at the point, or at a rectangle's centre.
void ClickAt(int x, int y);
void ClickRect(const RasterRect& rect);
// Presses at from, moves there in steps and releases at to: one event a frame.
void Drag(int fromX, int fromY, int toX, int toY);
// A card taken by its face (a point of it clear of its edges) and dropped with its centre at the point.
void DragCard(const CardActor& card, int toX, int toY);
// Types at the console: opens it, types the command with its return and closes it.
void TypeConsoleCommand(std::u16string_view command);

// The box's text is the string of the key (plain or formatted).
bool BoxShowsKey(const Messagebox& box, std::u16string_view key);
// Clicks the box's button whose label is the string of the key; false when the box shows none.
bool PressBoxButton(const Messagebox* box, std::u16string_view key);
// The lesson box's kind while it shows, else -1.
int LessonBoxKind();
// The lesson box when it shows with the kind, else null.
Messagebox* ShownLessonBox(int kind);

// The learner's cards where the learner sees them.
enum class Zone { Hand, Library, Table };
std::vector<CardActor*> HumanCards(Zone zone);
RasterRect CardRectOf(const CardActor& card);
int Life(int player);

// The card a person would pick: the first of the hand of the kind (land or not), null when none.
CardActor* FirstInHand(bool land);
// The cheapest creature in the hand whose cost the learner's lands on the table could pay; null when none.
CardActor* PayableCreatureInHand();

} // namespace test
