// The physical lesson's boxes and the cards they name: a learner reading of a card looks for it on the table.
#pragma once

// Every box on the table stands clear of the cards its words name, as the learner sees them (on the table or the
// stack, or in the learner's hand), where the client allows: a card dialog, a stack prompt and a lesson box alike.
// A box the learner has moved, and the opponent's pointing balloon, stay where they are.
void KeepBoxesClearOfNamedCards();
