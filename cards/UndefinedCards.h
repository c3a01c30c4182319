// Cards that a level script or the lesson's decks name and the card file does not define (a file cut short, a
// block lost): the card file is at fault, and a lesson dealt from it would have holes in its decks. Cards the decks
// hold that the scene's level script did not load: the level script is at fault, as they would have no face.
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

// The scene's level script begins: no card is loaded yet. An empty name: no level script is checked (tests that
// deal without one).
void ForgetLoadedCards(std::u16string_view levelScript);
void NoteLoadedCard(int id);
// Of the cards, those the level script did not load make one data fault of the level script, naming them and who
// names them ("the lesson's decks hold"); false, and nothing said, when it loaded every one.
bool ReportUnloadedCards(const std::vector<int>& ids, std::string_view who);
