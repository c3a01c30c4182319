// The human's hand: the list of held cards by sort key, their slots, the raise ripple under the mouse, where a
// dragged card would be inserted, drawing a card off the library pile, and the phase number the phase bar shows.
// UpdateHandCards, UpdateLibraryDraw and FlushActorRemovals are declared with the frame tick's table steps.
#pragma once

#include "engine/raster/RasterTypes.h"

#include <array>

class CardActor;

constexpr int RAISE_RIPPLE_MS = 100;

// Where the hand's slot lies, as the table spaced the slots for the hand it holds (closer, the cards overlapping,
// where a full hand would run past its row).
int GetHandSlotX(int slot);
// The step in pixels by which a card's attachments are offset on the table.
int GetAttachmentOffset();
void UpdateHandLayout();
// The physical lesson's hand card that has risen from under the point, a point of the hand's row straight below
// it; with the place in the row it rose from. Null when none: the hand rises as soon as the mouse comes onto it,
// often before a newcomer's press follows.
CardActor* FindHandCardRisenFrom(int x, int y, int& rowX, int& rowY);
// Keeps the card's rectangle on the visible table; with alsoPosition the card jumps there too.
void ClampCardActorToTable(CardActor* card, bool alsoPosition);

// Where a card dragged over a hand of n cards goes: i slots lie left of it, k is its own slot (sort key / 4).
struct InsertionSlot {
    int slot = 0;         // the sort key becomes 4 * slot - 2
    int markerSlot = 0;   // the slot whose marker is drawn
    bool between = false; // the between-cards marker, else the slot marker
};
InsertionSlot FindInsertionSlot(int n, int i, int k);
// The phase the active player's state shows; phase is the current one. -1 leaves it unchanged.
int PhaseForState(int state, int phase, bool online);

// The places of the learner's mat the lessons send it to: the life track, the library and the graveyard. No card of
// the table or the risen hand lies over them.
std::array<RasterRect, 3> LearnersMatPlaces();
