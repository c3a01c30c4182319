// The boxes of the physical lesson that wait for the learner, told by their words as a person reads them: the
// opponent's casting box ("Your opponent is casting ... Click OK to let it happen.") and the payment box.
#pragma once

#include <string>

namespace test {

// The box's words while it waits for the learner's answer; empty while it does not.
std::u16string CastingBoxWords();
std::u16string PaymentBoxWords();

} // namespace test
