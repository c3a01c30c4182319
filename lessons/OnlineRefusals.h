// The online lesson's answer to a click on one of the learner's cards that the game refuses: why, said in the
// message field for a few seconds in place of its prompt. Whatever took a click (a cast, a land, an attacker, a
// blocker, an ability, an instant, a payment) has used it up by then; a click meant for a prompt or a choice is
// left alone.
#pragma once

class CardActor;

// Once a frame, after the turn drivers and the steps that take clicks on cards.
void ExplainRefusedClick();
// The spell the learner was aiming or paying for went back to the hand as the game moved on to its next step.
void ExplainGivenUpSpell(const CardActor& card);
