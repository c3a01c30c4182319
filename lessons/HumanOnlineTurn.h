// The human's turn in the online lesson, run once a frame by the "player" actor: the opening (deal, your-hand
// explanation, mulligan), the turn itself (untap, draw, main phase, attack, combat damage, end of turn with
// discard) and the blocks during the CPU's attack. It reads clicks on cards and prompt buttons; it never decides
// for the learner.
#pragma once

#include <string>

class Actor;
class CardActor;

void HumanOnlineTurn(Actor* actor);
void ResetHumanOnlineTurn();
// The basic game's clip after the opening hand that names a deck's colour (0-4 as the deck colours count): the
// learner's deck and its lands, or the opponent's.
std::u16string OpeningHandClip(int player, int colour);
// The box's words after the opening hand, naming each side's deck colour and its lands; the clips above are said
// with it.
std::u16string OpeningHandText(int humanColour, int cpuColour);

// The mulligan prompt's answer: 1 mulligan (a smaller hand dealt again), 2 keep. With no mulligan left a
// mulligan is taken as keep.
void AnswerMulligan(int answer);
int GetMulligansLeft();
void SetMulligansLeft(int left);
// The human's hand above 7 at the end of the turn: a hand card clicked then goes. True when it was discarded.
bool HumanMustDiscard();
bool DiscardHumanCard(CardActor* card);
// The learner has played its land this turn.
bool HasHumanPlayedLand();
// The card the learner is casting in the main phase, null when none; the advisor's Cancel gives it up.
CardActor* GetHumanCastingCard();
void ForgetHumanCastingCard();
