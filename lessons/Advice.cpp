/*
 * Drives three lesson boxes on the physical table: advice on a spell or ability the CPU puts on
 * the stack, an explanation of an attacker blocked by several creatures, and a notice before
 * combat damage. Each Show function returns false while it holds the game, either while advice is
 * held back or while its box waits for an answer. A later call reads the box's answer and returns
 * true when play may go on, writing the answer through the out pointer. What was already advised
 * lives partly in PhysicalAdviceState and partly in file statics, and ResetStackAdvice clears
 * both.
 */
#include "lessons/Advice.h"

#include "cards/CardActor.h"
#include "cards/CardEnums.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/HintRegistry.h"
#include "gamestate/LessonState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/TableFlowState.h"
#include "gui/CardSpecificDialog.h"
#include "gui/DialogManager.h"
#include "gui/Messagebox.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/LessonBox.h"
#include "gamestate/PhysicalAdviceState.h"
#include "lessons/PlayerResponse.h"
#include "rules/BoardQueries.h"
#include "rules/SpellStack.h"

#include <string>
#include <vector>

namespace {

// ADVANCED is compared with s_GameMode. The KIND_ values tell GetShownLessonBox which box to look
// for, CPU is the owner value of the computer's cards, and BLOCKER_SLOTS bounds the blocker scan.
constexpr int ADVANCED = 2;
constexpr int KIND_ERROR = 11;
constexpr int KIND_OPPONENT_SPELL = 20;
constexpr int KIND_COMBAT_DAMAGE = 22;
constexpr int KIND_GANG_BLOCK = 29;
constexpr int CPU = 1;
constexpr int BLOCKER_SLOTS = 40;

// Memory the drivers do not share: the last combat announced and the gang blocks explained.
int s_LastCombatSide = -1;
// A side and turn of -1 stand for no combat recorded yet.
int s_LastCombatTurn = -1;
int s_ExplainedGangBlocks = 0;

PhysicalAdviceState& Memory()
{
    return GetPhysicalAdviceState();
}

void PlayVoice(const char16_t* clip, int maxTimes)
{
    // Nothing plays when there is no hint registry. maxTimes goes to PlayVoiceLimited: the
    // opponent-spell clip passes -1 and the others pass 1.
    if (HintRegistry* const hints = GetHintRegistry())
        hints->PlayVoiceLimited(clip, maxTimes, true);
}

void StopVoices()
{
    if (HintRegistry* const hints = GetHintRegistry())
        hints->StopVoices();
}

// A priority card-specific dialog, the learner's own response, a parked card or a drawn card being dragged all
// come before the advice.
bool IsAdviceHeldBack()
{
    return IsPriorityDialogShown() || HasPriorityDialogQueued() || GetCanPlayNowFlag() != 0 ||
           GetCardBeingPaid() != nullptr || GetUnaffordableCard() != nullptr || GetMistimedCard() != nullptr ||
           (GetTableFlow().cardDrawnByHand != nullptr && GetTableFlow().cardDrawnByHand->IsDragging());
}

// The box leaves the display and is deleted; the voices play on.
void DropLessonBox()
{
    if (GameDisplay* const display = GetGameDisplay())
        display->UnregisterWindow(GetLessonBox());
    DeleteLessonBox();
}

std::u16string Text(const char16_t* key, std::initializer_list<std::u16string_view> args)
{
    // A missing key yields an empty string rather than formatting null.
    const char16_t* const format = GetString(key);
    return format != nullptr ? FormatString(format, args) : std::u16string();
}

const char16_t* Name(const CardActor* card)
{
    const char16_t* const name = card != nullptr ? card->GetNameField() : nullptr;
    return name != nullptr ? name : u"";
}

bool IsHumanActor(const Actor* actor)
{
    // Players are matched by identity against the scene actors named "player" and "cpuplayer".
    return actor != nullptr && actor == FindActorByName(u"player");
}

bool IsCpuActor(const Actor* actor)
{
    return actor != nullptr && actor == FindActorByName(u"cpuplayer");
}

const char16_t* TargetTypeClip(const CardActor& target)
{
    // Types other than the four listed give no clip, and ShowOpponentSpellAdvice then plays no
    // voice.
    switch (target.GetCardType()) {
    case CT_LAND:
        return u"vo_phys\\adv_oppspell_land.wav";
    case CT_CREATURE:
        return u"vo_phys\\adv_oppspell_cr.wav";
    case CT_ARTIFACT:
        return u"vo_phys\\adv_oppspell_art.wav";
    case CT_ENCHANT:
        return u"vo_phys\\adv_oppspell_ench.wav";
    default:
        return nullptr;
    }
}

struct SpellAdviceText {
    std::u16string text;
    const char16_t* clip = nullptr;
};

bool IsUntargeted(const EffectSpec* effect)
{
    // An effect counts as untargeted when there is none, when it needs no target, when it hits a
    // group, or when its target is picked on resolution.
    return effect == nullptr || !effect->needsTarget || effect->targetIsGroup || effect->targetOnResolve;
}

SpellAdviceText SpellText(const StackEntry& entry, const EffectSpec* effect)
{
    // Cases in order: a counter aimed at the human's creature, untargeted, aimed at the CPU, aimed
    // at the human, aimed at a card. Anything else yields empty text and no clip.
    const CardActor& card = *entry.card;
    const CardActor* const target = entry.targetCard;
    const char16_t* const name = Name(&card);
    if (target != nullptr && target->GetCardType() == CT_CREATURE && target->GetOwner() == 0 && effect != nullptr &&
        effect->effectType == EFFECT_COUNTER)
        return {Text(u"PHYS_STACK_OPPSPELL_COUNTER_CR", {name}), u"vo_phys\\adv_oppspell_remvsoul.wav"};
    if (IsUntargeted(effect)) {
        const bool creature = card.GetCardType() == CT_CREATURE;
        return {Text(u"PHYS_STACK_OPPSPELL_UNTARGETED", {name}),
                creature ? u"vo_phys\\adv_oppcreature.wav" : u"vo_phys\\adv_oppspell.wav"};
    }
    if (IsCpuActor(entry.targetPlayer))
        return {Text(u"PHYS_STACK_OPPSPELL_TARGET_SELF", {name}), u"vo_phys\\adv_oppspell.wav"};
    if (IsHumanActor(entry.targetPlayer))
        return {Text(u"PHYS_STACK_OPPSPELL_TARGET_YOU", {name}), u"vo_phys\\adv_oppspell_you.wav"};
    if (target != nullptr) {
        // The key depends on whose card is targeted: the CPU's own or the learner's.
        const char16_t* const key =
            target->GetOwner() == CPU ? u"PHYS_STACK_OPPSPELL_TARGET_OWN" : u"PHYS_STACK_OPPSPELL_TARGET_YOUR";
        return {Text(key, {Name(target), name}), TargetTypeClip(*target)};
    }
    return {};
}

SpellAdviceText AbilityText(const StackEntry& entry, const EffectSpec* effect)
{
    const char16_t* const clip = u"vo_phys\\adv_oppability.wav";
    const char16_t* const name = Name(entry.card);
    const CardActor* const target = entry.targetCard;
    if (IsUntargeted(effect))
        return {Text(u"PHYS_STACK_OPPABILITY", {name}), clip};
    if (IsHumanActor(entry.targetPlayer))
        return {Text(u"PHYS_STACK_OPPABILITY_TARGET_YOU", {name}), clip};
    if (target != nullptr && target->GetOwner() == 0)
        return {Text(u"PHYS_STACK_OPPABILITY_TARGET_YOUR", {Name(target), name}), clip};
    // An ability aimed at a CPU card uses the same text as an untargeted one.
    if (target != nullptr && target->GetOwner() == CPU)
        return {Text(u"PHYS_STACK_OPPABILITY", {name}), clip};
    return {};
}

// The OK button, and in the advanced lesson the respond button, greyed out while the learner has nothing to
// respond with.
void AddAnswerButtons(LessonBoxContent& content)
{
    content.buttons.push_back(u"STR_OK");
    if (s_GameMode != ADVANCED)
        return;
    // Respond is button 1, so disabled index 1 greys it. ShowCombatDamageAdvice reads an empty
    // disabled list as Respond being lit.
    content.buttons.push_back(u"PHYSDLG_BUTTON_Respond");
    if (!CanPlayerRespond(0))
        content.disabled.push_back(1);
}

int TurnOfSide(int side)
{
    // Human turns come from s_HumanTurnCount and CPU turns from the CPU's physical-turn words, so
    // each side's combats are told apart by turn.
    return side == 0 ? s_HumanTurnCount : GetCpuPhysicalTurnWords().turnNumber;
}

// The cards the box on a spell of the opponent names: the spell and the card it is aimed at.
std::vector<const CardActor*> SpellCards(const StackEntry& entry)
{
    std::vector<const CardActor*> cards = {entry.card};
    if (entry.targetCard != nullptr)
        cards.push_back(entry.targetCard);
    return cards;
}

// The n-th attacker of the side with more than one blocker, in actor order.
CardActor* FindGangBlockedAttacker(int side, int n)
{
    for (CardActor* const card : GetCardActors()) {
        if (card->GetOwner() != side || !card->IsAttacking() || card->CountBlockers() <= 1)
            continue;
        // n counts down across matching attackers: n 0 returns the first, n 1 the second.
        if (n-- == 0)
            return card;
    }
    return nullptr;
}

} // namespace

bool ShowOpponentSpellAdvice(const StackEntry* entry, int* answer)
{
    if (entry == nullptr || entry->card == nullptr)
        return true;
    PhysicalAdviceState& memory = Memory();
    // A different spell card clears the answered flag, so it gets a fresh box.
    if (entry->card != memory.lastAdvisedOpponentSpell) {
        memory.opponentSpellAdvice = false;
        memory.lastAdvisedOpponentSpell = entry->card;
    }
    // The caller waits, but the remembered spell is already updated.
    if (IsAdviceHeldBack() || GetShownLessonBox(KIND_ERROR) != nullptr)
        return false;
    int result = -1;
    // Cards not owned by the CPU pass at once with answer -1; an already-answered Respond passes
    // with 1.
    if (entry->card->GetOwner() != CPU) {
        result = -1;
    } else if (memory.opponentSpellAdvice) {
        result = 1;
    } else {
        if (Messagebox* const box = GetShownLessonBox(KIND_OPPONENT_SPELL)) {
            // The spell reaches its place on the table while the box waits: the box keeps clear of it there.
            KeepLessonBoxClearOf(*box, SpellCards(*entry));
            // OK (0) drops the box and passes with 0. Respond (1) drops it, sets the can-play-now
            // flag and remembers the answer, so the next call passes with 1. No press keeps the
            // game waiting.
            const int pressed = box->GetAnswer();
            if (pressed == 0) {
                DropLessonBox();
                if (answer != nullptr)
                    *answer = 0;
                return true;
            }
            if (pressed == 1) {
                DropLessonBox();
                SetCanPlayNowFlag(1);
                memory.opponentSpellAdvice = true;
            }
            return false;
        }
        // For an ability, the effect comes from the card's ability, or is null if it has none; for
        // a spell, it is the card's spell effect.
        const EffectSpec* const effect =
            entry->isAbility ? (entry->card->GetAbility() != nullptr ? &entry->card->GetAbility()->effect : nullptr)
                             : entry->card->GetSpellEffect();
        const SpellAdviceText advice = entry->isAbility ? AbilityText(*entry, effect) : SpellText(*entry, effect);
        LessonBoxContent content;
        content.kind = KIND_OPPONENT_SPELL;
        content.width = 320;
        content.height = 200;
        content.builtText = advice.text;
        AddAnswerButtons(content);
        content.namedCards = SpellCards(*entry);
        // The lines wrap at the box's width: fitted to its longest line, a box would reach over the table.
        ShowLessonBox(content);
        // Every ability speaks, but a spell card does not speak again when it was the last
        // opponent card spoken.
        if (advice.clip != nullptr && (entry->isAbility || entry->card != GetPhysicalAdviceState().lastSpokenOpponentCard)) {
            PlayVoice(advice.clip, -1);
            GetPhysicalAdviceState().lastSpokenOpponentCard = entry->card;
        }
        memory.opponentSpellAdvice = false;
        return false;
    }
    if (answer != nullptr)
        *answer = result;
    return true;
}

bool ShowMultipleBlockersAdvice(int side)
{
    // Only attackers of a side other than 0 are explained.
    if (side == 0)
        return true;
    if (const Messagebox* const box = GetShownLessonBox(KIND_GANG_BLOCK)) {
        // Any answer takes the box off the display and stops voices, yet this call still returns
        // false.
        if (box->GetAnswer() >= 0) {
            GetGameDisplay()->UnregisterWindow(GetLessonBox());
            StopVoices();
        }
        return false;
    }
    // s_ExplainedGangBlocks counts attackers already explained, so each new box covers the next
    // one; with none left, the call passes.
    const CardActor* const attacker = FindGangBlockedAttacker(side, s_ExplainedGangBlocks);
    if (attacker == nullptr)
        return true;
    std::u16string text = Text(u"PHYSDLG_MoreThanOneBlocker1", {Name(attacker)});
    text += u'\n';
    for (int slot = 0; slot < BLOCKER_SLOTS; ++slot) {
        const CardActor* const blocker = attacker->GetBlocker(slot);
        if (blocker == nullptr)
            continue;
        // Each blocker line gives its pending damage with the matching plural form of the damage
        // word.
        const int damage = blocker->GetPendingDamage();
        const char16_t* const word = GetPluralString(u"STR_damage", damage);
        text += u'\n';
        text += Text(u"PHYSDLG_MoreThanOneBlocker2", {Name(blocker), IntToWString(damage), word != nullptr ? word : u""});
    }
    LessonBoxContent content;
    content.kind = KIND_GANG_BLOCK;
    content.width = 360;
    content.height = 200;
    content.builtText = text;
    content.buttons.push_back(u"STR_OK");
    // The lines wrap at the box's width, which leaves the attacker and its blockers in view.
    ShowLessonBox(content);
    PlayVoice(u"vo_phys\\MoreThanOneBlocker.wav", 1);
    ++s_ExplainedGangBlocks;
    return false;
}

bool ShowCombatDamageAdvice(int side, int* answer)
{
    // Outside the advanced lesson, combat damage passes at once with answer 1.
    if (s_GameMode != ADVANCED) {
        if (answer != nullptr)
            *answer = 1;
        return true;
    }
    PhysicalAdviceState& memory = Memory();
    // A change of side or turn starts a new combat: the stored answer is forgotten and
    // EV_COMBAT_DAMAGE is posted once for it.
    if (side != s_LastCombatSide || TurnOfSide(side) != s_LastCombatTurn) {
        s_LastCombatSide = side;
        s_LastCombatTurn = TurnOfSide(side);
        memory.combatAdviceAnswer = false;
        PostDialogEvent(EV_COMBAT_DAMAGE, nullptr);
    }
    if (IsAdviceHeldBack())
        return false;
    if (memory.combatAdviceAnswer) {
        if (answer != nullptr)
            *answer = 1;
        return true;
    }
    if (const Messagebox* const box = GetShownLessonBox(KIND_COMBAT_DAMAGE)) {
        const int pressed = box->GetAnswer();
        // OK (0) closes the box and passes with 0. Respond (1) closes it, sets the can-play-now
        // flag and remembers the answer. No press keeps the game waiting.
        if (pressed == 0) {
            CloseLessonBox();
            if (answer != nullptr)
                *answer = 0;
            return true;
        }
        if (pressed == 1) {
            CloseLessonBox();
            SetCanPlayNowFlag(1);
            memory.combatAdviceAnswer = true;
        }
        return false;
    }
    LessonBoxContent content;
    content.kind = KIND_COMBAT_DAMAGE;
    content.width = 340;
    content.height = 200;
    AddAnswerButtons(content);
    // The words name Respond only while it is lit.
    static constexpr const char16_t* TEXTS[2][2][2] = {
        {{u"PHYSDLG_CreaturesDealCombatDamage_OK", u"vo_phys\\CreaturesDealCombatDamage_OK.wav"},
         {u"PHYSDLG_CreaturesDealCombatDamage", u"vo_phys\\CreaturesDealCombatDamage.wav"}},
        {{u"PHYSDLG_CreaturesDealCombatDamage_CPU_OK", u"vo_phys\\CreaturesDealCombatDamage_CPU_OK.wav"},
         {u"PHYSDLG_CreaturesDealCombatDamage_CPU", u"vo_phys\\CreaturesDealCombatDamage_CPU.wav"}}};
    const bool respond = content.disabled.empty();
    // Rows pick the side (0, else the CPU) and columns whether Respond is lit. Example: the CPU's
    // combat with Respond greyed uses the _CPU_OK key and clip.
    const char16_t* const* const text = TEXTS[side == 0 ? 0 : 1][respond ? 1 : 0];
    content.textKey = text[0];
    PlayVoice(text[1], 1);
    ShowLessonBox(content);
    return false;
}

void ClearStackAdviceMemory()
{
    // The last spoken card and the gang-block count survive this; ResetStackAdvice clears them
    // too.
    PhysicalAdviceState& memory = Memory();
    memory.lastAdvisedOpponentSpell = nullptr;
    memory.opponentSpellAdvice = false;
    memory.combatAdviceAnswer = false;
}

void ResetExplainedGangBlocks()
{
    s_ExplainedGangBlocks = 0;
}

void ResetStackAdvice()
{
    ClearStackAdviceMemory();
    ResetExplainedGangBlocks();
    GetPhysicalAdviceState().lastSpokenOpponentCard = nullptr;
    // Back to no combat recorded, so the next combat-damage call starts fresh.
    s_LastCombatSide = -1;
    s_LastCombatTurn = -1;
}
