// Cards that a level script or the lesson's decks name and the card file does not define (a file cut short, a
// block lost): the card file is at fault, and a lesson dealt from it would have holes in its decks.
#pragma once

#include <string_view>
#include <vector>

// True when the card file defined the card: its record holds its own identifier.
bool IsCardDefined(int id);
// loadcard notes each card it finds undefined; the scene load takes them once its level script has run.
void NoteUndefinedLoadedCard(int id);
std::vector<int> TakeUndefinedLoadedCards();
// Of the cards, those that are not defined make one data fault of the card file, naming them and who names them
// ("level01_u.cfg loads", "the lesson's decks hold"); false, and nothing said, when every card is defined.
bool ReportUndefinedCards(const std::vector<int>& ids, std::string_view who);
