// The advice about the card the learner is playing: its target prompt, how to pay for it, and the mana burn that
// comes before any other advice.
#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "engine/core/TextHelpers.h"
#include "lessons/OnlineAdviceFamilies.h"
#include "lessons/PaymentTexts.h"
#include "rules/GameQueries.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"

#include <array>

namespace {

// Number of the mana-burn advice, set apart from the numbers of the other families.
constexpr int ADVICE_MANA_BURN = 1010;

// Land words by colour index 0 black ... 4 white.
constexpr std::array<const char16_t*, 5> A_LAND = {u"STR_aSwamp", u"STR_aMountain", u"STR_aForest", u"STR_anIsland",
                                                   u"STR_aPlains"};
// Plural land words, used when two or more coloured mana are owed; A_LAND serves the single case,
// in the same colour order.
constexpr std::array<const char16_t*, 5> LANDS = {u"STR_Swamps", u"STR_Mountains", u"STR_Forests", u"STR_Islands",
                                                  u"STR_Plains"};

// One payment case: its advice number, the key of the formatted record text, the key of the plain
// text, and the index of its budget in m.paymentBudgets.
struct PaymentPattern {
    int number;
    const char16_t* shortKey;
    const char16_t* key;
    int budget;
};

// By generic 0, 1, 2+ and coloured 1, 2+.
constexpr PaymentPattern PATTERNS[3][2] = {
    {{31, u"ONL_PayforSpell_C", u"ONL_PayforSpell_01", 0}, {32, u"ONL_PayforSpell_CC", u"ONL_PayforSpell_0N", 1}},
    {{33, u"ONL_PayforSpell_1C", u"ONL_PayforSpell_11", 0}, {34, u"ONL_PayforSpell_1CC", u"ONL_PayforSpell_1N", 1}},
    {{35, u"ONL_PayforSpell_NC", u"ONL_PayforSpell_N1", 2}, {36, u"ONL_PayforSpell_NCC", u"ONL_PayforSpell_NN", 2}},
};

// Target prompts offer Cancel but no OK; the learner answers by choosing a target.
Advice TargetAdvice(int number, std::u16string_view key)
{
    Advice a;
    a.number = number;
    a.key = key;
    a.ok = false;
    a.cancel = true;
    return a;
}

bool CardWantsAdvice(const AdviceSituation& s)
{
    // Only a card with lesson tag 0, and only while no prompt code is set, gets card advice.
    return s.advisedCard != nullptr && s.advisedCard->GetLessonTag() == 0 && s.promptCode == 0;
}

bool WaitsForTarget(const CardActor& card)
{
    // A card without a spell effect never waits; one whose effect needs a target waits until a
    // target is chosen.
    return card.GetSpellEffect() != nullptr && card.GetSpellEffect()->needsTarget && card.GetChosenTarget() == nullptr;
}

const char16_t* TargetExtension(int id)
{
    // The default serves CD_FALARSAR; only the three target-creature cards reach this switch.
    switch (id) {
    case CD_PRAUNRIK:
        return u"ONL_PraunrikTarget_EXT";
    case CD_ESKARMAR:
        return u"ONL_EskarmarTarget_EXT";
    default:
        return u"ONL_FalarsarTarget_EXT";
    }
}

std::u16string LandWord(const std::array<const char16_t*, 5>& words, int colour)
{
    // A colour outside 0-4 gives an empty word, so the text gets an empty argument.
    return colour >= 0 && colour < 5 ? KeyString(words[static_cast<std::size_t>(colour)]) : std::u16string();
}

} // namespace

AdviceChoice AdviseManaBurn(const AdviceSituation& s, OnlineAdvisorState& m)
{
    // Shown when a burn amount was stored, or when the step has just changed into main, combat or
    // damage with a redraw and mana in the pool; for example pool 3, nothing stored, step now main
    // gives amount 3.
    const int pool = GetPlayerState(PLAYER_HUMAN)->m_ManaPool.Total();
    const bool stored = m.pendingManaBurn > 0;
    const bool stepChanged = s.activeStep != m.lastActiveStep;
    const bool burnStep = s.activeStep == STEP_MAIN || s.activeStep == STEP_COMBAT || s.activeStep == STEP_DAMAGE;
    if (!stored && !(stepChanged && burnStep && m.redraw && pool > 0))
        return std::nullopt;
    const int amount = stored ? m.pendingManaBurn : pool;
    Advice a;
    a.number = ADVICE_MANA_BURN;
    a.key = u"ONL_ManaBurn";
    a.args = {IntToWString(amount)};
    a.width = 352;
    a.height = 265;
    a.busy = true;
    // Only mode 3 speaks: clip b940, the amount's number clip, then b941.
    if (s.mode == 3) {
        a.voice.push_back(OnlineClip(u"b940"));
        AddNumberClip(a, amount, u"a");
        a.voice.push_back(OnlineClip(u"b941"));
    }
    // A stored amount was counted when it was stored, so only the pool case burns the pool on
    // showing.
    a.burnsPool = !stored;
    return a;
}

AdviceChoice AdviseTargetPrompt(const AdviceSituation& s, OnlineAdvisorState& m)
{
    if (!CardWantsAdvice(s) || !WaitsForTarget(*s.advisedCard))
        return std::nullopt;
    const CardActor& card = *s.advisedCard;
    const std::u16string name = ActorName(&card);
    switch (card.GetId()) {
    case CD_SAVOTNEL:
    case CD_VORENTON: {
        // With no ready creature on either side, only the player can be the target, so the
        // player-only text 151 is used.
        if (CountReadyCreatures(PLAYER_HUMAN) + CountReadyCreatures(PLAYER_CPU) == 0) {
            Advice a = TargetAdvice(151, u"ONL_DamageTargetPlayer");
            a.args = {name};
            return a;
        }
        Advice a = TargetAdvice(150, u"ONL_DamageTargetEither");
        a.args = {name};
        // The voice goes only with new advice, so a repeat stays silent.
        if (IsNewAdvice(m, a.number)) {
            a.voice.push_back(OnlineClip(u"b610"));
            AddCardClip(a, card.GetId(), u"b");
            a.voice.push_back(OnlineClip(u"b611"));
        }
        return a;
    }
    case CD_PRAUNRIK:
    case CD_ESKARMAR:
    case CD_FALARSAR: {
        Advice a = TargetAdvice(152, u"ONL_SpellTargetCreature");
        a.args = {name, KeyString(TargetExtension(card.GetId()))};
        return a;
    }
    case CD_WENORTH: {
        // State 0 asks for the mode with two answers and no Cancel; states 1 and 2 prompt for that
        // mode; any other state gives no advice.
        if (card.GetState() == 0) {
            Advice a = TargetAdvice(153, u"ONL_WenorthMode");
            a.cancel = false;
            a.choice = true;
            a.height = 200;
            return a;
        }
        if (card.GetState() == 1)
            return TargetAdvice(154, u"ONL_Wenorth_Life");
        if (card.GetState() == 2)
            return TargetAdvice(155, u"ONL_Wenorth_Prevent");
        return std::nullopt;
    }
    case CD_FENORTON: {
        Advice a = TargetAdvice(156, u"ONL_FenortonTarget");
        if (IsNewAdvice(m, a.number))
            a.voice.push_back(OnlineClip(u"b620"));
        return a;
    }
    default:
        return std::nullopt;
    }
}

AdviceChoice AdvisePayment(const AdviceSituation& s, OnlineAdvisorState& m)
{
    if (!CardWantsAdvice(s) || WaitsForTarget(*s.advisedCard))
        return std::nullopt;
    const CardActor& card = *s.advisedCard;
    // A card with no coloured mana in its cost gets no payment advice.
    if (card.GetColoredAmount(false) <= 0)
        return std::nullopt;
    // Once lands are tapped for the card, the box asks only for what is still owed, as the message field does.
    const PaymentState& payment = GetPaymentState();
    // Once the payment has begun, the outstanding mana is what is owed; when none is left there is
    // nothing to advise.
    const ManaCost owed = payment.paying ? payment.outstanding : card.GetCost();
    if (payment.paying && owed.Total() == 0)
        return std::nullopt;
    const int generic = owed.generic;
    const int colored = owed.Total() - owed.generic;
    const int colour = card.GetColorIndex();
    // Row by generic 0, 1, 2+, column by coloured 1, 2+; for example generic 3 and coloured 1 give
    // PATTERNS[2][0], number 35, budget 2.
    const PaymentPattern& p = PATTERNS[generic >= 2 ? 2 : generic][colored >= 2 ? 1 : 0];
    int& budget = m.paymentBudgets[static_cast<std::size_t>(p.budget)];
    const bool isNew = IsNewAdvice(m, p.number);
    // Same number and same owed mana keep the box as is; a change in owed mana rebuilds it under
    // the same number, which is not new, so no budget is spent.
    if (!isNew && m.shown.number == p.number && m.shown.owed == owed)
        return KeepShown(m);
    Advice a;
    a.number = p.number;
    a.owed = owed;
    a.ok = false;
    a.cancel = true;
    if (colored <= 0) {
        // What is left is any mana: no land of the card's colour is asked for any more.
        a.key = u"ONL_Generic_PayForSpell";
        a.height = 160;
        return a;
    }
    // With a budget of 4 or more the formatted record is used, and only new advice spends one (4
    // becomes 3) and sets the spoken cost; after that the plain text path follows.
    if (budget >= 4) {
        if (isNew) {
            --budget;
            a.costGeneric = generic;
            a.costColored = colored;
            a.costColour = colour;
        }
        a.key = p.shortKey;
        FormattedText* record = nullptr;
        if (BuildPaymentText(generic, colour, colored, KeyString(p.shortKey), &record))
            a.record = record;
        return a;
    }
    a.height = 160;
    // A spent budget leaves only the generic pay text.
    if (budget == 0) {
        a.key = u"ONL_Generic_PayForSpell";
        return a;
    }
    if (isNew)
        --budget;
    a.key = p.key;
    // One coloured mana takes the singular land word; more take the count and the plural, and
    // generic 2+ adds its count: generic 2, coloured 2, colour 0 give {"2", text of LANDS[0],
    // "2"}.
    if (colored == 1)
        a.args = {LandWord(A_LAND, colour)};
    else
        a.args = {IntToWString(colored), LandWord(LANDS, colour)};
    if (generic >= 2)
        a.args.push_back(IntToWString(generic));
    return a;
}
