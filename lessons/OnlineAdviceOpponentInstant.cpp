// The advice about an instant the opponent has just put on the stack: how the learner could answer it.
#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "engine/core/TextHelpers.h"
#include "gamestate/PlayerActors.h"
#include "lessons/OnlineAdviceFamilies.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"

namespace {

// Height of every box built through InstantAdvice.
constexpr int INSTANT_BOX_HEIGHT = 180;
// Life a CD_WENORTH heal is counted as giving. It is also put into the heal advice as its second
// argument.
constexpr int HEAL_AMOUNT = 3;

// Builds advice with the given number and text key, and without an OK button of its own. The
// argument list stays empty when arg is empty, so keys that take no argument get none.
Advice InstantAdvice(int number, std::u16string_view key, std::u16string arg)
{
    Advice a;
    a.number = number;
    a.key = key;
    if (!arg.empty())
        a.args = {std::move(arg)};
    a.height = INSTANT_BOX_HEIGHT;
    a.ok = false;
    return a;
}

// Damage of the spell's effect, or 0 when the card has none, so such a spell never counts as
// lethal below.
int Damage(const CardActor& spell)
{
    return spell.GetSpellEffect() != nullptr ? spell.GetSpellEffect()->damageAmt : 0;
}

// The learner's life plus damage prevention. The advice treats the learner as surviving while
// this, less the incoming damage, stays above zero.
int LearnerLifeAndShield()
{
    const PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    return human.GetLife() + human.m_PreventDamage;
}

AdviceChoice DamageInstant(const CardActor& instant, CardActor* target, const Actor* player)
{
    if (target != nullptr && !target->IsHeld() && target->IsNotLeaving()) {
        // left is the toughness and shields still standing once all damage lands. For example,
        // toughness 2, no shields, no damage yet and a 3-damage spell give left -1. That lies in
        // the -2..0 window where the CD_WENORTH and CD_PRAUNRIK advice is given. CD_ESKARMAR is
        // checked first and needs no window. A left of 1 means the creature lives and gets no
        // advice.
        const int left = target->GetStats().toughness + target->GetShields() -
                         (target->GetDamage() + target->GetPendingDamage() + Damage(instant));
        const std::u16string name = ActorName(target);
        if (AffordableLearnerCard(CD_ESKARMAR) != nullptr)
            return InstantAdvice(25, u"ONL_EskarmarSavesCreature", name);
        if (AffordableLearnerCard(CD_WENORTH) != nullptr && left > -3 && left <= 0)
            return InstantAdvice(23, u"ONL_WenorthSavesCreature", name);
        if (AffordableLearnerCard(CD_PRAUNRIK) != nullptr && left > -3 && left <= 0)
            return InstantAdvice(24, u"ONL_PraunrikSavesCreature", name);
        return std::nullopt;
    }
    // A spell aimed at the learner gets heal advice only if the heal keeps the learner alive. For
    // example, life 2, no prevention and 4 damage give 2 + 3 - 4 = 1, which is above 0, so the
    // advice is given.
    if (player != nullptr && player == GetHumanPlayerActor()) {
        const CardActor* const heal = AffordableLearnerCard(CD_WENORTH);
        if (heal != nullptr && LearnerLifeAndShield() + HEAL_AMOUNT - Damage(instant) > 0) {
            Advice a = InstantAdvice(28, u"ONL_HealingSpellSavesPlayer", ActorName(heal));
            a.args.push_back(IntToWString(HEAL_AMOUNT));
            return a;
        }
    }
    return std::nullopt;
}

// Picks a learner damage card by the target's toughness plus shields, ignoring damage already
// marked. CD_SAVOTNEL is chosen up to 2, else CD_VORENTON up to 4. A total of 5 or more gets no
// advice.
AdviceChoice PumpOrHeal(const CardActor& instant, const CardActor* target)
{
    if (target == nullptr)
        return std::nullopt;
    const int toughness = target->GetStats().toughness + target->GetShields();
    const CardActor* damage = nullptr;
    if (const CardActor* c = AffordableLearnerCard(CD_SAVOTNEL); c != nullptr && toughness <= 2)
        damage = c;
    else if (const CardActor* v = AffordableLearnerCard(CD_VORENTON); v != nullptr && toughness <= 4)
        damage = v;
    if (damage == nullptr)
        return std::nullopt;
    // Arguments in order: the opponent's instant, its target, then the learner's damage card.
    Advice a = InstantAdvice(27, u"ONL_FunWithTheStack", ActorName(&instant));
    a.args.push_back(ActorName(target));
    a.args.push_back(ActorName(damage));
    return a;
}

} // namespace

// Only a CPU-owned instant that was just cast, is in play and not held, and sits on top with
// controller 2 is advised on. The learner must also be neither preparing a card nor paying. The
// instant's card id then picks the advice.
AdviceChoice AdviseOpponentInstant(const AdviceSituation& s, OnlineAdvisorState& /*m*/)
{
    const CardActor* const instant = s.topCard;
    if (s.advisedCard != nullptr || s.paying || instant == nullptr || instant->GetOwner() != PLAYER_CPU ||
        instant->GetCardType() != CT_INSTANT || !IsJustCast(*instant) || !instant->IsNotLeaving() ||
        instant->IsHeld() || s.topController != 2)
        return std::nullopt;
    // The target may be an actor that is not a card; the cast then gives null, which the helpers
    // treat as no target.
    auto* const target = dynamic_cast<CardActor*>(s.topTargetCard);
    switch (instant->GetId()) {
    case CD_SAVOTNEL:
    case CD_VORENTON:
        return DamageInstant(*instant, target, s.topTargetPlayer);
    case CD_PRAUNRIK:
    case CD_WENORTH:
        return PumpOrHeal(*instant, target);
    case CD_NESURGAST:
        return InstantAdvice(101, u"ONL_OppNesurgast", {});
    case CD_FENORTON:
        return InstantAdvice(101, u"ONL_OppFenorton_A", {});
    case CD_ESKARMAR:
        // A CD_ESKARMAR aimed at a learner-owned target gets one text. Any other target gets a
        // text that names it.
        if (target != nullptr && target->GetOwner() == PLAYER_HUMAN)
            return InstantAdvice(101, u"ONL_OppEskarmar", {});
        return InstantAdvice(101, u"ONL_OppEskarmar_Own", ActorName(target));
    case CD_FALARSAR:
        // A CD_FALARSAR is answered only when the learner can afford CD_ESKARMAR.
        if (AffordableLearnerCard(CD_ESKARMAR) != nullptr)
            return InstantAdvice(25, u"ONL_EskarmarSavesCreature", ActorName(target));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}
