/*
 * Runs the lesson's combat advice on both sides: advice on the learner's attack, the CPU's blocks,
 * blocking advice against the CPU's attack, the CPU's announcement and declaration balloons, and
 * the combat-damage results. Each entry point can be called again and again. A call reads the
 * answer of the lesson box or opponent balloon it showed earlier, then either advances a step
 * counter or shows, refreshes or closes that dialog. Progress lives in s_AttackStep,
 * s_CpuBlockStep and s_HumanBlockStep, together with the TurnAdviceState counters and flags.
 * Against a CPU attack, AcceptCpuAttackers sets the block step to 1, FinishBlocking sets it to 2,
 * and SettleCpuAttack sets it to 3. Only one lesson box is shown at a time, and its kind number
 * tells the handlers which question is open.
 */
#include "lessons/PhysicalCombatAdvice.h"

#include "cards/CardActor.h"
#include "cards/LifeToken.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/HintRegistry.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/LessonState.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalAdviceState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TurnAdviceState.h"
#include "gui/DialogManager.h"
#include "gui/Messagebox.h"
#include "gui/WordBalloon.h"
#include "lessons/CardTapPhysical.h"
#include "lessons/CombatAdvice.h"
#include "lessons/LessonBox.h"
#include "lessons/OpponentBalloon.h"
#include "lessons/PlayerResponse.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/CpuAttack.h"
#include "rules/CpuResponse.h"
#include "rules/ManaPool.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/TargetPrompt.h"

#include <string>
#include <vector>

namespace {

// These are lesson box kind numbers. Kinds 23 to 26 form the range that AnswerBlockBox and
// AdviseBlockers test. The bad-blocker and block-prompt kinds lie outside that range, so those
// handlers do not touch them.
constexpr int KIND_BLOCKS_NEXT = 23;
constexpr int KIND_BLOCKS_ASSIGN = 24;
constexpr int KIND_BLOCKS_MISCLICK = 25;
constexpr int KIND_NO_BLOCKERS = 26;
constexpr int KIND_BAD_BLOCKER = 33;
constexpr int KIND_BLOCK_PROMPT = 27;
constexpr int KIND_DAMAGE_WAIT = 30;
constexpr int KIND_DAMAGE_RESULT = 31;
constexpr int KIND_DAMAGE_NOTE = 32;
constexpr int KIND_BLOCKERS_1 = 46;
constexpr int KIND_BLOCKERS_2 = 47;
constexpr int KIND_NO_CPU_BLOCKERS = 48;
constexpr int KIND_DECLARE = 49;
constexpr int KIND_DONE_WITHOUT_ATTACKERS = 50;
constexpr int KIND_ATTACK_ANSWER = 51;
constexpr int KIND_SUMMON_SICK = 52;
constexpr int KIND_CANNOT_ATTACK = 53;
constexpr int KIND_MUST_ATTACK = 54;
// These are opponent balloon kinds, passed to GetShownOpponentBalloon to find the balloon a
// handler showed.
constexpr int BALLOON_ANNOUNCE = 56;
constexpr int BALLOON_CPU_BLOCKS = 58;
constexpr int BALLOON_DECLARED = 59;
// These phase values are written into the display's m_CurrentPhase marker.
constexpr int PHASE_COMBAT = 5;
constexpr int PHASE_ATTACKERS = 7;
// ShowCpuBlocksBalloon lists at most this many of the CPU's able blockers.
constexpr int MAX_LISTED_BLOCKERS = 40;

TurnAdviceState& Advice()
{
    return GetTurnAdviceState();
}

bool IsBasic()
{
    return s_GameMode == 1;
}

void StopVoices()
{
    if (HintRegistry* const hints = GetHintRegistry())
        hints->StopVoices();
}

void PlayVoice(const char16_t* voice, bool stopFirst = true)
{
    // The voice is limited to a count of 1. By default earlier voices are stopped first, and
    // passing false lets a second voice follow without stopping the first.
    if (HintRegistry* const hints = GetHintRegistry())
        hints->PlayVoiceLimited(voice, 1, stopFirst);
}

std::u16string Text(const char16_t* key)
{
    const char16_t* const text = GetString(key);
    return text != nullptr ? std::u16string(text) : std::u16string();
}

const Messagebox* ShownBox()
{
    return IsLessonBoxShowing() ? GetLessonBox() : nullptr;
}

int ShownKind()
{
    const Messagebox* const box = ShownBox();
    // The value -2, which is not a kind number, stands for "no box showing", so every kind test
    // fails while the box is hidden.
    return box != nullptr ? box->GetKindNumber() : -2;
}

int ShownAnswer()
{
    const Messagebox* const box = ShownBox();
    // A value below 0 means no button has been pressed on the shown box, or that no box is shown.
    return box != nullptr ? box->GetAnswer() : -1;
}

// The box is taken off the display but not destroyed. Its clicked button is cleared so that
// reusing the box does not report the old answer.
void UnregisterBox()
{
    Messagebox* const box = GetLessonBox();
    if (GameDisplay* const display = GetGameDisplay();
        box != nullptr && display != nullptr && display->IsWindowRegistered(box)) {
        display->UnregisterWindow(box);
        box->ClearClickedButton();
    }
}

bool IsStackBusy()
{
    const SpellStack& stack = GetSpellStack();
    // The combat steps wait while any spell is on the stack, a prompt code is set, or the stack is
    // paused.
    return stack.GetTopController() != 0 || stack.m_PromptCode != 0 || stack.IsPaused();
}

void SetPhaseMarker(int phase)
{
    if (GameDisplay* const display = GetGameDisplay())
        display->m_CurrentPhase = phase;
}

std::vector<CardActor*> CreaturesOf(int player)
{
    // Only the player's creatures still on the table count: cards leaving, held, or in the library
    // are left out.
    std::vector<CardActor*> creatures;
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == player && card->GetCardType() == CT_CREATURE && card->IsNotLeaving() &&
            !card->IsHeld() && !card->IsInLibrary())
            creatures.push_back(card);
    return creatures;
}

std::vector<CardActor*> Attackers(int player)
{
    std::vector<CardActor*> attackers;
    for (CardActor* const card : CreaturesOf(player))
        if (card->IsAttacking() && card->CanAct())
            attackers.push_back(card);
    return attackers;
}

const char16_t* Name(const CardActor* card)
{
    const char16_t* const name = card != nullptr ? card->GetNameField() : nullptr;
    // Null cards and cards without a name give an empty string, so FormatString always gets text.
    return name != nullptr ? name : u"";
}

// The CPU could block one of the learner's creatures.
bool CanCpuBlockAny()
{
    // This tests the learner's creatures against the CPU's blockers before any attack is declared,
    // so it tells whether the CPU could block, not whether it will.
    for (const CardActor* const creature : CreaturesOf(PLAYER_HUMAN))
        if (CanPlayerBlockAttacker(PLAYER_CPU, creature))
            return true;
    return false;
}

// The blocking step is over: the CPU's driver goes on to combat damage.
void SettleCpuAttack()
{
    // Step 3 ends the learner's blocking. The CPU actor's behaviour value moves from 2 to 3 only
    // when it is at 2, so a later call leaves other values alone.
    s_HumanBlockStep = 3;
    if (Actor* const cpu = const_cast<Actor*>(GetCpuPlayerActor()); cpu != nullptr && cpu->m_BehaviourData == 2)
        cpu->m_BehaviourData = 3;
}

void AcceptCpuAttackers()
{
    StopVoices();
    TurnAdviceState& advice = Advice();
    advice.attackersDeclared = true;
    SetPhaseMarker(PHASE_ATTACKERS);
    // Step 1 puts the learner in the blocking step, which IsCpuAttackUnderWay reports. The
    // response and no-blockers flags start fresh for this combat.
    s_HumanBlockStep = 1;
    advice.respondedInCombat = false;
    advice.noBlockersShown = false;
}

void RequestResponse()
{
    StopVoices();
    // While this flag is nonzero, ShowAttackAnswerPrompt and DeclareCpuAttack hold back, leaving
    // the table to the learner's response.
    SetCanPlayNowFlag(1);
    Advice().respondedInCombat = false;
}

// ---- A: the learner's attack -------------------------------------------------------------------------------------

bool HumanHasAttacker()
{
    return CountAttackingCreatures(PLAYER_HUMAN) > 0;
}

// Sets result and returns true when a shown box was handled.
bool AnswerAttackBox(bool& result)
{
    const int kind = ShownKind();
    const int answer = ShownAnswer();
    switch (kind) {
    case KIND_BLOCKERS_1:
    case KIND_BLOCKERS_2:
    case KIND_NO_CPU_BLOCKERS:
        // A blockers note closes when Next is pressed or once the learner already has an attacker.
        // Its count is raised so that ChooseAttackAdvice moves on. Answering the first note with
        // an attacker already declared also counts the second note, so that note is skipped.
        if (answer >= 0 || HumanHasAttacker()) {
            ++Advice().adviceCount[static_cast<std::size_t>(kind)];
            if (kind == KIND_BLOCKERS_1 && HumanHasAttacker())
                ++Advice().adviceCount[KIND_BLOCKERS_2];
            CloseLessonBox();
        }
        result = true;
        return true;
    case KIND_CANNOT_ATTACK:
    case KIND_SUMMON_SICK:
        // The refusal box holds the attack advice until OK is pressed, which closes it and clears
        // the refused attacker.
        result = answer >= 0;
        if (result) {
            CloseLessonBox();
            SetRefusedAttacker(nullptr);
        }
        return true;
    case KIND_MUST_ATTACK:
        // The must-attack box stays up until no creature still has to attack.
        if (CountMustAttackCreatures(PLAYER_HUMAN, nullptr) == 0)
            CloseLessonBox();
        result = true;
        return true;
    case KIND_DONE_WITHOUT_ATTACKERS:
        if (answer >= 0 || HumanHasAttacker())
            CloseLessonBox();
        result = true;
        return true;
    // The declare box is left up, and its buttons are read elsewhere.
    case KIND_DECLARE:
        result = true;
        return true;
    // Any other kind falls through, so AdviseHumanAttack shows fresh advice.
    default:
        return false;
    }
}

// A creature of the learner's that must attack, ready or already attacking.
bool HasCreatureThatMustAttack()
{
    // CountMustAttackCreatures counts creatures still to be declared. The loop also finds ones
    // already attacking, so the note and the disabled button survive after such a creature is
    // declared.
    if (CountMustAttackCreatures(PLAYER_HUMAN, nullptr) > 0)
        return true;
    for (const CardActor* const creature : CreaturesOf(PLAYER_HUMAN))
        if (creature->IsAttacking() && creature->GetStats().mustAttack)
            return true;
    return false;
}

struct AttackAdvice {
    int kind = -1;
    const char16_t* key = nullptr;
    const char16_t* voice = nullptr;
};

AttackAdvice ChooseAttackAdvice()
{
    const auto& count = Advice().adviceCount;
    // No Attack is greyed out while a creature must attack: the words then do not offer it.
    const bool must = HasCreatureThatMustAttack();
    // There is no voice once an attacker has been declared, so re-showing the declare box does not
    // replay its voice.
    const AttackAdvice declare{KIND_DECLARE, must ? u"PHYS_ATTACK_Declare_MustAttack" : u"PHYS_ATTACK_Declare",
                               HumanHasAttacker() ? nullptr
                               : must             ? u"vo_phys\\AttackDeclare_MustAttack.wav"
                                                  : u"vo_phys\\AttackDeclare.wav"};
    if (!IsBasic())
        return declare;
    const bool canBlock = CanCpuBlockAny();
    // The basic-mode sequence runs as follows. The first time the CPU can block, Blockers1 is
    // shown. After its Next, Blockers2 is shown once. If the CPU cannot block, NoBlockers is shown
    // once. After that, only the declare box remains. Advanced mode goes straight to the declare
    // box.
    if (count[KIND_BLOCKERS_1] == 0 && canBlock)
        return {KIND_BLOCKERS_1, u"PHYS_ATTACK_Blockers1", u"vo_phys\\basic_attack_block1.wav"};
    if (count[KIND_BLOCKERS_2] == 0 && count[KIND_BLOCKERS_1] > 0 && canBlock)
        return {KIND_BLOCKERS_2, u"PHYS_ATTACK_Blockers2", u"vo_phys\\basic_attack_block2.wav"};
    if (count[KIND_NO_CPU_BLOCKERS] == 0 && !canBlock)
        return {KIND_NO_CPU_BLOCKERS, u"PHYS_ATTACK_NoBlockers", u"vo_phys\\basic_attack_noblock.wav"};
    return declare;
}

int CountPossibleAttackers()
{
    // Creatures in the TAP_NEW state are added to the able attackers. When the total is 0, the
    // advice box is closed instead.
    int count = CountAbleAttackers(PLAYER_HUMAN);
    for (const CardActor* const creature : CreaturesOf(PLAYER_HUMAN))
        if (creature->GetTapState() == TAP_NEW)
            ++count;
    return count;
}

bool ShowRefusedAttackerBox(const CardActor& card, bool wasShown)
{
    LessonBoxContent content;
    content.width = 330;
    content.height = 240;
    content.buttons = {u"STR_OK"};
    const char16_t* voice = nullptr;
    // A creature marked cannotAttack gets a fixed text with explanation link 0. Any other refused
    // creature gets the summon-sick text with its name filled in.
    if (card.GetStats().cannotAttack) {
        content.kind = KIND_CANNOT_ATTACK;
        content.textKey = u"PHYS_ATTACK_Selevmar";
        content.explanationLink = 0;
        voice = u"vo_phys\\adv_Attack_Selevmar.wav";
    } else {
        content.kind = KIND_SUMMON_SICK;
        content.builtText = FormatString(Text(u"PHYS_ATTACK_SummonSick"), {Name(&card)});
        voice = u"vo_phys\\Attack_SummonSick.wav";
    }
    ShowLessonBox(content);
    // The box is rebuilt on every call, but its voice plays only when it first appears. The call
    // returns true if the box was already up and false the first time.
    if (wasShown)
        return true;
    PlayVoice(voice);
    return false;
}

bool ShowAttackAdvice()
{
    // The box is checked before anything is shown, so that a refreshed box keeps quiet and returns
    // true.
    const bool wasShown = IsLessonBoxShowing();
    if (const CardActor* const refused = GetRefusedAttacker())
        return ShowRefusedAttackerBox(*refused, wasShown);
    if (CountPossibleAttackers() == 0) {
        StopVoices();
        CloseLessonBox();
        return true;
    }
    const AttackAdvice advice = ChooseAttackAdvice();
    LessonBoxContent content;
    content.kind = advice.kind;
    content.width = 330;
    content.height = 240;
    content.textKey = advice.key;
    if (advice.kind == KIND_DECLARE) {
        content.buttons = {u"PHYSDLG_BUTTON_DoneAttacking", u"PHYSDLG_BUTTON_NoAttackers"};
        // No Attack would only take the attackers back and bring the must-attack note again: it cannot be taken.
        if (HasCreatureThatMustAttack())
            content.disabled = {1};
    } else
        content.buttons = {u"PHYSDLG_BUTTON_Next"};
    Messagebox* const box = ShowLessonBox(content);
    if (advice.kind == KIND_DECLARE) {
        box->Layout(3, 5);
        box->AutoSize();
    }
    if (wasShown)
        return true;
    if (advice.voice != nullptr)
        PlayVoice(advice.voice);
    else
        StopVoices();
    // When the box is new, the call returns true only for the declare box. The blockers and
    // no-blockers notes return false.
    return advice.kind == KIND_DECLARE;
}

void ShowAttackAnswerPrompt()
{
    // The prompt is shown once, only while the learner has an attacker and the table is free: no
    // response is pending and the stack is idle.
    if (GetCanPlayNowFlag() != 0 || IsStackBusy() || ShownKind() == KIND_ATTACK_ANSWER || !HumanHasAttacker())
        return;
    CloseLessonBox();
    LessonBoxContent content;
    content.kind = KIND_ATTACK_ANSWER;
    content.width = 330;
    content.height = 240;
    // The words offer instants and abilities only while the learner has one to answer with.
    const bool respond = CanPlayerRespond(PLAYER_HUMAN);
    content.textKey = respond ? u"PHYSDLG_PlayerAttack_IA_Prompt" : u"PHYSDLG_PlayerAttack_Pass_Prompt";
    content.buttons = {u"PHYSDLG_BUTTON_Pass"};
    // Basic mode offers only Pass. Advanced mode adds Respond as button 1, which is greyed out
    // when the learner has nothing to respond with.
    if (!IsBasic()) {
        content.buttons.push_back(u"PHYSDLG_BUTTON_Respond");
        if (!respond)
            content.disabled = {1};
    }
    ShowLessonBox(content);
    PlayVoice(respond ? u"vo_phys\\adv_Attack_IAPrompt.wav" : u"vo_phys\\adv_Attack_PassPrompt.wav");
}

// ---- B: the CPU's blocks -------------------------------------------------------------------------------------------

bool IsTableBusy()
{
    // The CPU's blocks are not explained while the stack, a target prompt, a payment, a card being
    // paid for, or an unfinished life token is still in progress.
    return IsStackBusy() || IsTargetPromptOpen() || GetPaymentState().paying || GetCardBeingPaid() != nullptr ||
           !IsLifeTokenReady();
}

void ShowCpuBlocksBalloon()
{
    std::vector<CardActor*> blockers;
    // The CPU's able blockers are capped at MAX_LISTED_BLOCKERS. Every attacker-and-blocker pair
    // that CanBlockWith accepts counts as a possible block.
    for (CardActor* const creature : CreaturesOf(PLAYER_CPU))
        if (IsAbleToBlock(creature) && static_cast<int>(blockers.size()) < MAX_LISTED_BLOCKERS)
            blockers.push_back(creature);
    int pairs = 0;
    for (const CardActor* const attacker : Attackers(PLAYER_HUMAN))
        for (const CardActor* const blocker : blockers)
            if (CanBlockWith(blocker, GetCombatFlags(attacker)))
                ++pairs;
    OpponentBalloonContent content;
    content.kind = BALLOON_CPU_BLOCKS;
    content.width = 300;
    content.height = 200;
    content.respondButton = !IsBasic();
    std::vector<const char16_t*> voices;
    // With 2 attackers and 1 able blocker that can stop only one of them, pairs is 1. If that
    // blocker has not been assigned to an attacker, the text becomes NoBlock rather than
    // NoBlockers.
    if (pairs == 0) {
        content.text = Text(u"PHYSDLG_OpponentDeclareBlockers_NoBlockers");
        voices = {u"vo_phys\\opp_block_noblockers.wav"};
    } else {
        std::u16string lines;
        int blocking = 0;
        for (const CardActor* const blocker : blockers) {
            const CardActor* const attacker = blocker->GetBlockedAttacker();
            if (attacker == nullptr)
                continue;
            ++blocking;
            // Only basic mode names each blocker and the attacker it blocks. Those lines also set
            // the balloon's width lines.
            if (IsBasic())
                lines += FormatString(Text(u"PHYSDLG_BASIC_OpponentDeclareBlockers1"), {Name(blocker), Name(attacker)}) +
                         u"\n";
        }
        if (blocking == 0) {
            content.text = Text(u"PHYSDLG_OpponentDeclareBlockers_NoBlock");
            voices = {u"vo_phys\\opp_block_noassign.wav"};
        } else if (IsBasic()) {
            content.widthLines = lines;
            content.text = lines + Text(u"PHYSDLG_BASIC_OpponentDeclareBlockers2");
            voices = {u"vo_phys\\opp_block_assign.wav", u"vo_phys\\opp_block_damage.wav"};
        } else {
            content.text = Text(u"PHYSDLG_OpponentDeclareBlockers");
            voices = {u"vo_phys\\opp_block_assign.wav"};
        }
    }
    ShowOpponentBalloon(content);
    // The voices are skipped while card dialogs are not quiet. The second voice passes false, so
    // it does not stop the first one.
    if (!AreCardDialogsQuiet())
        return;
    for (std::size_t i = 0; i < voices.size(); ++i)
        PlayVoice(voices[i], i == 0);
}

// ---- C: blocking advice --------------------------------------------------------------------------------------------

bool HasAssignedBlocker()
{
    for (const CardActor* const creature : CreaturesOf(PLAYER_HUMAN))
        if (creature->GetBlockedAttacker() != nullptr)
            return true;
    return false;
}

void RemoveHumanBlocks()
{
    // This runs on the No Blockers button and drops every block the learner assigned before
    // blocking finishes.
    for (CardActor* const creature : CreaturesOf(PLAYER_HUMAN))
        if (creature->GetBlockedAttacker() != nullptr)
            RemoveBlockerAssignment(creature);
}

void FinishBlocking()
{
    // Basic mode has no instant round, so blocking ends the step at once. In advanced mode, step 2
    // first gives the CPU its answer, and the learner is prompted only when the CPU does not
    // answer.
    if (IsBasic()) {
        SettleCpuAttack();
        return;
    }
    s_HumanBlockStep = 2;
    if (!CpuRespond(false))
        ShowBlockInstantPrompt();
}

// Sets result and returns true when a shown box was handled.
bool AnswerBlockBox(bool& result)
{
    const int kind = ShownKind();
    // Only the blocking page kinds, 23 to 26, are handled here.
    if (kind < KIND_BLOCKS_NEXT || kind > KIND_NO_BLOCKERS)
        return false;
    const int answer = ShownAnswer();
    if (answer < 0) {
        // An unanswered box holds the step, except for the no-blockers note. If a blocker is
        // dragged in while the Next or misclick box is up, the box goes away and the page advances
        // without waiting for a press.
        result = kind != KIND_NO_BLOCKERS;
        if ((kind == KIND_BLOCKS_NEXT || kind == KIND_BLOCKS_MISCLICK) && HasAssignedBlocker()) {
            StopVoices();
            UnregisterBox();
            ++Advice().blockAdviceStep;
        }
        return true;
    }
    StopVoices();
    UnregisterBox();
    result = false;
    // Next turns to the second page. After a misclick OK, the page is simply shown again on the
    // next call.
    if (kind == KIND_BLOCKS_NEXT) {
        ++Advice().blockAdviceStep;
        return true;
    }
    if (kind == KIND_BLOCKS_MISCLICK)
        return true;
    if (kind == KIND_BLOCKS_ASSIGN && answer == 1)
        RemoveHumanBlocks();
    // Done with no blocker assigned does not finish. It shows the misclick note instead, so the
    // learner is sent back to drag a blocker.
    if (kind == KIND_BLOCKS_ASSIGN && answer == 0 && !HasAssignedBlocker()) {
        LessonBoxContent content;
        content.kind = KIND_BLOCKS_MISCLICK;
        content.textKey = u"PHYSDLG_AssignBlockers_Misclick_Done";
        content.buttons = {u"STR_OK"};
        ShowLessonBox(content);
        PlayVoice(u"vo_phys\\assignblock_misclick_done.wav");
        return true;
    }
    FinishBlocking();
    return true;
}

struct BlockText {
    // The three flags are: more than one attacker, the second page, and any of the learner's
    // creatures tapped. BLOCK_TEXTS has one row for each of the 8 combinations, so exactly one row
    // matches.
    bool several;
    bool secondPage;
    bool tapped;
    const char16_t* key;
    const char16_t* voice;
};

constexpr BlockText BLOCK_TEXTS[] = {
    {false, false, true, u"PRE_PHYSDLG_BASIC_AssignBlockers_OneAttacker_YesTapped1",
     u"vo_phys\\basic_AssignBlockers_OneAttacker1_tapped.wav"},
    {false, false, false, u"PRE_PHYSDLG_BASIC_AssignBlockers_OneAttacker_NoTapped1",
     u"vo_phys\\basic_AssignBlockers_OneAttacker1.wav"},
    {false, true, true, u"PRE_PHYSDLG_BASIC_AssignBlockers_OneAttacker_YesTapped2",
     u"vo_phys\\basic_AssignBlockers_OneAttacker3_tapped.wav"},
    {false, true, false, u"PRE_PHYSDLG_BASIC_AssignBlockers_OneAttacker_NoTapped2",
     u"vo_phys\\basic_AssignBlockers_OneAttacker3.wav"},
    {true, false, true, u"PRE_PHYSDLG_BASIC_AssignBlockers_MultipleAttackers_YesTapped1",
     u"vo_phys\\basic_AssignBlockers_MultipleAttackers1_tapped.wav"},
    {true, false, false, u"PRE_PHYSDLG_BASIC_AssignBlockers_MultipleAttackers_NoTapped1",
     u"vo_phys\\basic_AssignBlockers_MultipleAttackers1.wav"},
    {true, true, true, u"PRE_PHYSDLG_BASIC_AssignBlockers_MultipleAttackers_YesTapped2",
     u"vo_phys\\basic_AssignBlockers_MultipleAttackers3_tapped.wav"},
    {true, true, false, u"PRE_PHYSDLG_BASIC_AssignBlockers_MultipleAttackers_NoTapped2",
     u"vo_phys\\basic_AssignBlockers_MultipleAttackers3.wav"},
};

std::u16string DamageWord(int power)
{
    // This is the plural form of STR_damage for the amount, or empty when the key is missing.
    const char16_t* const word = GetPluralString(u"STR_damage", power);
    return word != nullptr ? std::u16string(word) : std::u16string();
}

bool ShowBlockAdvice()
{
    const std::vector<CardActor*> attackers = Attackers(PLAYER_CPU);
    const int count = static_cast<int>(attackers.size());
    // The blocking step is settled directly rather than handed back, and the call returns false.
    if (count == 0) {
        // The attackers left combat before the blocks (an instant destroyed them): nothing is left to block. Handed
        // back to the declaration, the step would come straight back here, and the CPU's turn would stand still.
        SettleCpuAttack();
        return false;
    }
    int power = 0;
    bool anyFlying = false;
    for (const CardActor* const attacker : attackers) {
        power += attacker->GetStats().power;
        // Attackers whose combat flags have the 2 bit set count as anyFlying. With such an
        // attacker among several, basic mode uses the general assign page.
        anyFlying = anyFlying || (GetCombatFlags(attacker) & 2) != 0;
    }
    bool possible = false;
    bool cannotBlock = false;
    for (const CardActor* const attacker : attackers) {
        for (const CardActor* const creature : CreaturesOf(PLAYER_HUMAN)) {
            // A block is possible when any able learner creature passes CanBlockWith against any
            // attacker. In basic mode, an untapped creature that can act but fails that test sets
            // cannotBlock, which picks the PrepareForPain2 text.
            if (IsAbleToBlock(creature) && CanBlockWith(creature, GetCombatFlags(attacker)))
                possible = true;
            else if (IsBasic() && creature->GetTapState() != TAP_TAPPED && creature->CanAct())
                cannotBlock = true;
        }
    }
    const std::u16string powerText = IntToWString(power);
    const std::u16string damage = DamageWord(power);
    LessonBoxContent content;
    content.width = 346;
    content.height = 200;
    const char16_t* voice = nullptr;
    bool stopFirst = true;
    if (!possible) {
        const char16_t* key = u"PHYSDLG_NoAvailableBlockers";
        voice = u"vo_phys\\NoAvailableBlockers.wav";
        if (IsBasic()) {
            key = cannotBlock ? u"PHYSDLG_BASIC_PrepareForPain2" : u"PHYSDLG_BASIC_PrepareForPain1";
            voice = cannotBlock ? u"vo_phys\\basic_PrepareForPain2.wav" : u"vo_phys\\basic_PrepareForPain1.wav";
        }
        content.kind = KIND_NO_BLOCKERS;
        content.builtText = FormatString(Text(key), {powerText, damage});
        content.buttons = {u"STR_OK"};
        Advice().noBlockersShown = true;
    } else if (IsBasic() && (count == 1 || !anyFlying)) {
        int tapped = 0;
        for (const CardActor* const creature : CreaturesOf(PLAYER_HUMAN))
            if (creature->GetTapState() == TAP_TAPPED)
                ++tapped;
        const bool secondPage = Advice().blockAdviceStep > 0;
        for (const BlockText& row : BLOCK_TEXTS) {
            if (row.several != (count > 1) || row.secondPage != secondPage || row.tapped != (tapped > 0))
                continue;
            content.builtText = FormatString(Text(row.key), {Name(attackers.back()), powerText, damage});
            // The second page does not stop the earlier voice. It stays silent once a blocker is
            // assigned, so redrawing the page while the learner works does not repeat it.
            voice = secondPage && HasAssignedBlocker() ? nullptr : row.voice;
            stopFirst = !secondPage;
        }
        content.kind = secondPage ? KIND_BLOCKS_ASSIGN : KIND_BLOCKS_NEXT;
        content.buttons = secondPage ? std::vector<const char16_t*>{u"PHYSDLG_BUTTON_DoneBlocking",
                                                                     u"PHYSDLG_BUTTON_NoBlockers"}
                                     : std::vector<const char16_t*>{u"PHYSDLG_BUTTON_Next"};
    } else {
        content.kind = KIND_BLOCKS_ASSIGN;
        content.textKey = u"PHYSDLG_AssignBlockers";
        voice = HasAssignedBlocker() ? nullptr : u"vo_phys\\AssignBlockers.wav";
        content.buttons = {u"PHYSDLG_BUTTON_DoneBlocking", u"PHYSDLG_BUTTON_NoBlockers"};
    }
    const int before = GetLessonBox() != nullptr ? GetLessonBox()->GetKindNumber() : -2;
    // When the box being replaced is the Next page, the bad-blocker error or kind 11, the new box
    // is placed as OnlyNew.
    if (before == KIND_BLOCKS_NEXT || before == KIND_BAD_BLOCKER || before == 11)
        content.placing = LessonBoxPlacing::OnlyNew;
    // The box speaks of the attackers and of the creatures that may block them: the learner drags one onto the other.
    content.namedCards.assign(attackers.begin(), attackers.end());
    for (const CardActor* const creature : CreaturesOf(PLAYER_HUMAN))
        if (IsAbleToBlock(creature))
            content.namedCards.push_back(creature);
    Messagebox* const box = ShowLessonBox(content);
    // Only the assign page is laid out again and moved clear of the named cards, the attackers and
    // the creatures that can block them.
    if (content.kind == KIND_BLOCKS_ASSIGN) {
        box->Layout(3, 5);
        box->AutoSize();
        KeepLessonBoxClearOf(*box, content.namedCards);
    }
    if (voice != nullptr)
        PlayVoice(voice, stopFirst);
    return false;
}

// ---- F: combat damage --------------------------------------------------------------------------------------------

bool AdviseDamageResult()
{
    TurnAdviceState& advice = Advice();
    // The creature and the damage the combat advice put in the box.
    const CombatResultCard record = GetCombatResultCard();
    CardActor* const card = record.card;
    const bool pressed = ShownAnswer() >= 0;
    if (card == nullptr) {
        if (pressed)
            UnregisterBox();
        return false;
    }
    if (card->IsNotLeaving() && card->CanAct()) {
        if (pressed) {
            ClearCombatResultCard();
            UnregisterBox();
            CardMoveState& moves = GetCardMoveState();
            if (moves.survivingCreature != nullptr) {
                // The surviving creature loses its hold-position flag only after the learner
                // presses, and then the move state forgets it.
                moves.survivingCreature->m_Flags &= ~ACTOR_FLAG_HOLD_POSITION;
                moves.survivingCreature = nullptr;
            }
        }
        return false;
    }
    if (card->IsExitMoveBackward()) {
        if (!pressed)
            return false;
        LessonBoxContent content;
        content.kind = KIND_DAMAGE_RESULT;
        content.width = 300;
        content.height = 200;
        // For example, toughness 2 against 3 damage fills the placeholders with the name, "2", "3"
        // and the plural damage word for 3.
        content.builtText = FormatString(Text(u"PHYSDLG_BASIC_1ON1_ERROR_CreatureIsDestroyed"),
                                         {Name(card), IntToWString(card->GetStats().toughness),
                                          IntToWString(record.damage), DamageWord(record.damage)});
        content.buttons = {u"STR_OK"};
        ShowLessonBox(content);
        // The destroyed note also marks the advice state's flying flag, which the forward-exit
        // case clears again.
        advice.flying = true;
        if (HintRegistry* const hints = GetHintRegistry())
            hints->PlayVoiceLimited(u"vo_phys\\BASIC_1ON1_ERROR_CreatureIsDestroyed.wav", -1, true);
        return false;
    }
    // The learner's dead fighter, buried, leaves the box nothing to wait for.
    if (card->IsExitMoveForward() || !IsCardInCombatSet(card) || card->GetTapState() == TAP_OFF_TABLE) {
        ClearCombatResultCard();
        advice.flying = false;
        UnregisterBox();
    }
    return false;
}

} // namespace

bool IsHumanAttackUnderWay()
{
    const Actor* const human = GetHumanPlayerActor();
    // The human actor must be in state 7 with the CPU's block step at 1 or 2.
    return human != nullptr && human->GetState() == 7 && (s_CpuBlockStep == 1 || s_CpuBlockStep == 2);
}

bool IsCpuAttackUnderWay()
{
    const Actor* const cpu = GetCpuPlayerActor();
    // The CPU actor must be in state 7 with the learner's block step at 1, the step that
    // AcceptCpuAttackers sets.
    return cpu != nullptr && cpu->GetState() == 7 && s_HumanBlockStep == 1;
}

bool AdviseHumanAttack(Actor* /*human*/)
{
    if (s_AttackStep >= 2) {
        // Only while the answer is awaited: at 3 the attack is settled and the driver moves on.
        if (s_AttackStep == 2)
            ShowAttackAnswerPrompt();
        return true;
    }
    bool result = true;
    // A shown box that AnswerAttackBox recognises decides the result. Otherwise, fresh advice is
    // shown.
    if (IsLessonBoxShowing() && AnswerAttackBox(result))
        return result;
    return ShowAttackAdvice();
}

bool ExplainCpuBlocks(int side)
{
    // Both waits return true, and so does the case with no learner attacker or a block step other
    // than 2. Only the CPU side returns false straight away.
    if (IsTableBusy())
        return true;
    if (s_CpuBlockStep != 2 || !HumanHasAttacker())
        return true;
    if (side == PLAYER_CPU)
        return false;
    TurnAdviceState& advice = Advice();
    if (GetShownOpponentBalloon(BALLOON_CPU_BLOCKS) != nullptr) {
        const int answer = GetOpponentBalloonAnswer(BALLOON_CPU_BLOCKS);
        // Answer 0 lets the CPU respond first. If it does, the balloon is gone but the step stays
        // at 2 and the call returns false. Otherwise the step moves to 3.
        if (answer == 0) {
            StopVoices();
            const bool responded = CpuRespond(false);
            DeleteOpponentBalloon();
            if (responded)
                return false;
            s_CpuBlockStep = 3;
            return true;
        }
        // Respond requests the learner's response and removes the balloon. Without an answer, the
        // call keeps returning false.
        if (answer == 1) {
            RequestResponse();
            DeleteOpponentBalloon();
        }
        return false;
    }
    // After a response in this combat, the step ends without showing the balloon again.
    if (advice.respondedInCombat) {
        s_CpuBlockStep = 3;
        return true;
    }
    ShowCpuBlocksBalloon();
    return false;
}

bool AdviseBlockers(int side)
{
    if (side == PLAYER_CPU)
        return false;
    // A refused block's error stands until the learner answers it: the blocking page comes back after.
    if (GetBlockErrorCard() != nullptr && ShownKind() == KIND_BAD_BLOCKER)
        return true;
    // A card's words on the attack (a flyer that only flyers block) are read first, alone: the blocking page and
    // the blocks wait for their OK, so that neither box lies under the other.
    if (IsNormalDialogShown() || HasNormalDialogQueued()) {
        // Only a blocking page is taken down. The next call after the dialog is answered rebuilds
        // it, through AnswerBlockBox or ShowBlockAdvice.
        if (ShownKind() >= KIND_BLOCKS_NEXT && ShownKind() <= KIND_NO_BLOCKERS)
            UnregisterBox();
        return false;
    }
    bool result = true;
    if (AnswerBlockBox(result))
        return result;
    return ShowBlockAdvice();
}

bool AnnounceCpuAttack(Actor* cpu)
{
    if (IsStackBusy())
        return false;
    const bool decided = GetPlayerState(PLAYER_CPU)->m_TurnFlag;
    const bool able = CountAbleAttackers(PLAYER_CPU) > 0;
    // Nothing is announced once the CPU has decided its attack, has left behaviour 0, or has no
    // able attacker. All three cases return true.
    if (decided || cpu->m_BehaviourData != 0 || !able)
        return true;
    TurnAdviceState& advice = Advice();
    // After the learner's response, the combat starts again without a new balloon.
    if (advice.respondedInCombat) {
        advice.attackersDeclared = false;
        SetPhaseMarker(PHASE_COMBAT);
        return true;
    }
    if (WordBalloon* const balloon = GetShownOpponentBalloon(BALLOON_ANNOUNCE);
        balloon != nullptr && balloon->GetPointerSide() == POINTER_TOP_LEFT) {
        const int answer = balloon->GetAnswer();
        if (answer == 0) {
            UnregisterOpponentBalloon();
            advice.attackersDeclared = false;
            SetPhaseMarker(PHASE_COMBAT);
            return true;
        }
        if (answer == 1) {
            UnregisterOpponentBalloon();
            RequestResponse();
            // The CPU picks its attackers only once the learner's response is done.
            GetPhysicalAdviceState().respondRequest = true;
        }
        return !able;
    }
    // The CPU decides before it speaks: the balloon says whether it attacks, and Respond comes only before an attack.
    const bool attacks = PlanCpuAttack();
    OpponentBalloonContent content;
    content.kind = BALLOON_ANNOUNCE;
    content.width = 270;
    content.text = Text(attacks ? u"PHYSDLG_OpponentStartsAttack" : u"PHYSDLG_OpponentNoAttack");
    content.respondButton = attacks && !IsBasic();
    ShowOpponentBalloon(content);
    if (AreCardDialogsQuiet())
        PlayVoice(attacks ? u"vo_phys\\opp_combat_start.wav" : u"vo_phys\\opp_combat_noattack.wav");
    return false;
}

bool DeclareCpuAttack(Actor* cpu)
{
    // Nothing happens while a learner response is pending or the stack is busy, so the balloons
    // and prompts never cover a response.
    if (GetCanPlayNowFlag() != 0 || IsStackBusy())
        return false;
    TurnAdviceState& advice = Advice();
    const bool decided = GetPlayerState(PLAYER_CPU)->m_TurnFlag;
    // The declaration is handled only with the learner's block step at 0 or 3, the CPU's behaviour
    // at 2, and its attack decided.
    if ((s_HumanBlockStep == 0 || s_HumanBlockStep == 3) && cpu->m_BehaviourData == 2 && decided) {
        if (GetShownOpponentBalloon(BALLOON_DECLARED) != nullptr) {
            const int answer = GetOpponentBalloonAnswer(BALLOON_DECLARED);
            if (answer == 0) {
                AcceptCpuAttackers();
                DeleteOpponentBalloon();
                return true;
            }
            if (answer == 1) {
                RequestResponse();
                DeleteOpponentBalloon();
            }
            return false;
        }
        // After a response, or when no CPU creature attacks, the attackers are accepted without
        // the declared balloon.
        if (advice.respondedInCombat || CountAttackingCreatures(PLAYER_CPU) == 0) {
            AcceptCpuAttackers();
            return true;
        }
        OpponentBalloonContent content;
        content.kind = BALLOON_DECLARED;
        content.text = Text(u"PHYSDLG_OpponentDeclaresAttackers");
        content.respondButton = !IsBasic();
        content.centreWhenNew = true;
        ShowOpponentBalloon(content);
        if (AreCardDialogsQuiet())
            PlayVoice(u"vo_phys\\opp_attack_decl.wav");
        return false;
    }
    // At step 2 in advanced mode, pressing Pass on the block prompt lets the CPU answer before the
    // attack settles. Respond hands the turn to the learner and clears attackersDeclared.
    if (s_HumanBlockStep == 2) {
        if (IsBasic()) {
            SettleCpuAttack();
            return true;
        }
        const Messagebox* const prompt = GetShownLessonBox(KIND_BLOCK_PROMPT);
        if (prompt == nullptr) {
            ShowBlockInstantPrompt();
            return false;
        }
        const int answer = prompt->GetAnswer();
        if (answer == 0) {
            CloseLessonBox();
            if (CpuRespond(false))
                return false;
            SettleCpuAttack();
            return true;
        }
        if (answer == 1) {
            CloseLessonBox();
            RequestResponse();
            advice.attackersDeclared = false;
        }
        return false;
    }
    // Any other step, including 1 while the learner is blocking, returns true.
    return true;
}

bool AdviseCombatDamage(int side)
{
    // The damage note holds the step until it is answered. It then clears the combat result and
    // closes, so the result boxes can follow.
    if (Messagebox* const note = GetShownLessonBox(KIND_DAMAGE_NOTE)) {
        if (note->GetAnswer() < 0)
            return false;
        ClearCombatResultCard();
        UnregisterBox();
    }
    // A closed box is kept for reuse: only a shown one holds the damage step.
    const int kind = IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -2;
    if (kind != KIND_DAMAGE_WAIT && kind != KIND_DAMAGE_RESULT)
        return !ShowCombatResult(side);
    KeepCombatResultClear();
    if (kind == KIND_DAMAGE_WAIT) {
        Messagebox* const box = GetLessonBox();
        // The wait box stays while either player still has pending cards. Once none remain, its
        // first button is enabled, and the box closes when that button is pressed or when it has
        // no buttons.
        const bool nothingPending = CountPendingCards(PLAYER_HUMAN) == 0 && CountPendingCards(PLAYER_CPU) == 0;
        if (nothingPending && (box->GetButtonCount() == 0 || box->GetAnswer() >= 0))
            UnregisterBox();
        else if (box->GetButtonCount() > 0 && nothingPending && box->IsButtonDisabled(0))
            box->SetButtonDisabled(0, false);
        return false;
    }
    // The result box's answer and the fate of its card are judged by AdviseDamageResult, which
    // always returns false.
    return AdviseDamageResult();
}
