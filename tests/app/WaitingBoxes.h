// The boxes of the physical lesson that wait for the learner, told by their words as a person reads them: the
// opponent's casting box ("Your opponent is casting ... Click OK to let it happen.") and the payment box.
#pragma once

#include <string>

namespace test {

// The box's words while it waits for the learner's answer; empty while it does not.
std::u16string CastingBoxWords();
std::u16string PaymentBoxWords();

// A box in sight asks the learner to draw from the library: the stack's prompt or the lesson box.
bool AsksForTheDraw();

// The words in lower case for finding a phrase in them; a character beyond ASCII reads as '?'.
std::string LowerWords(const std::u16string& text);

} // namespace test
