// May a card's spell or ability be used now (a legal target exists), and the two steps that end the human's
// payment and put the card on the stack.
#pragma once

#include <string>
#include <string_view>

class CardActor;

bool CanUseCardNow(CardActor* card, bool isAbility);
// The one question every offer to cast a card asks: the kinds of card in the player's hand (bits as
// FindCardActorByState's, 16 an instant) that it can pay for now from its untapped lands, its mana creatures and its
// pool (an X spell with X at 0), with something to aim at where they must aim.
int CastableHandKinds(int player);
constexpr int CASTABLE_INSTANT = 16;
// Whether one of them may be cast at this moment: any with sorcerySpeed (the player's own main phase with the stack
// empty), else an instant.
bool CanCastFromHand(int player, bool sorcerySpeed);
// What the learner could answer with at instant speed now: an instant of its hand (the question above), an ability
// of its own that a click would start.
enum class InstantReach { None, Instants, Abilities, Both };
InstantReach GetInstantReach();
// An online prompt's words that offer what is in reach, its %0 filled with the offer ("Cast instants now").
std::u16string OfferWords(std::u16string_view words, InstantReach reach);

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
