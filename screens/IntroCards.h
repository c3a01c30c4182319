// The card actors the intros move by hand: the CPU's hand put back and dealt again, the learner's hand carried
// onto the library pile, the opening hand taken at once when the intro is skipped.
#pragma once

#include "engine/raster/RasterTypes.h"

class CardActor;

bool IsInsideRect(const RasterRect& rect, int x, int y);
bool RectsOverlap(const RasterRect& a, const RasterRect& b);
// Moves a card's top-left corner a step toward (x, y), or there at once; true once it is there.
bool GlideCard(CardActor* card, int x, int y, bool snap);

// Removes every card the CPU holds; the number removed.
int RemoveCpuHand();
int CountCpuHand();
// Deals the CPU a new hand of that many cards from the top of its library at once (the skip's deal; the drawing
// hand deals it otherwise).
void StartCpuHandDeal(int cards);

// The learner's held card under the point (not one still in the library), or the one that rose from there; null
// when none.
CardActor* FindHumanHandCardAt(int x, int y);
// The dragged card under the mouse and the rest of the hand lined up behind it, each a little further.
void FollowDraggedCard(CardActor* dragged, int x, int y, int spacing);
// Every card of the learner's hand heads for the pile.
void SendHumanHandToPile(const RasterRect& pile, bool snap);
// Cards that reached the pile are removed and lie in the library again; the number still on their way.
int RemoveHumanHandAtPile(const RasterRect& pile, bool snap);
// A card given back lies on top of its owner's library again, until the library is shuffled.
void ReturnCardToLibrary(int player);
// Every deck-marked card of the learner leaves the library into the hand at once.
void TakeDeckCardsIntoHand();
// The top deck-marked card of the learner's library goes into the hand, as one click on the pile draws it; false
// when none is left.
bool TakeTopDeckCardIntoHand();

// The CPU's opening hand has been dealt by the drawing hand (it is at rest after dealing).
bool IsCpuOpeningHandDealt();
// The drawing hand is at rest with no card back still on its way (whatever it dealt).
bool IsCpuHandDealtByHand();
// The learner's second deck colour, read from the basic lands of the deck (the first colour when there is none).
int GetSecondDeckColour();
