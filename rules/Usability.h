// May a card's spell or ability be used now (a legal target exists), and the two steps that end the human's
// payment and put the card on the stack.
#pragma once

class CardActor;

bool CanUseCardNow(CardActor* card, bool isAbility);

// Why a click of the learner's would not start the use of a card now: the string key of the reason and the card
// whose name it gives; no key when the click would start it.
struct Refusal {
    const char16_t* key = nullptr;
    const CardActor* card = nullptr;
};
// The activated ability of the card clicked on the table (its own, or its aura's): a tap cost wants its payer
// ready, neither summoning-sick nor tapped; the mana cost must be payable and a target there. A card without
// such an ability, and a mana ability (tapped for mana, not started), give no key.
Refusal WhyAbilityRefused(CardActor& clicked);
// The spell clicked in the hand: its cost payable, and a target it can choose now (a spell on the stack for a
// counterspell, a creature for a creature's aura).
Refusal WhyCastRefused(CardActor& card);
void FinishPayment(CardActor* card);
// Returns how many activations went on the stack.
int FinishAbilityPayment(CardActor* card);
// Times in a row a pump cost can be paid is capped, a zero cost counting once.
constexpr int PUMP_ACTIVATION_CAP = 40;
// After the table's zones were laid out anew: the lesson's waiting cards kept on the table, the graveyard lists,
// the lesson box and the stack's prompt placed again.
void ReplaceSpecialCardsAfterLayout();
