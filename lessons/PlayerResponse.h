// Whether the learner could answer the CPU now: the advice offers its "respond" button only then.
#pragma once

// True as soon as the player holds an instant it can cast now (the question every offer to cast asks), or one of
// its cards has an activated ability, other than making mana, that it can pay for now.
bool CanPlayerRespond(int player);
