/*
 * RunHumanTurnStep is called once per frame with the player actor and runs the human's turn of the
 * physical lesson as a state machine on the actor's state: each step either moves the state on or
 * returns and tries again next frame. A turn normally runs from start through untap and draw, the
 * first main phase, combat and its damage steps, mana burn, the second main phase, the end-of-turn
 * prompts and the last mana burn, then hands over to the CPU. The steps share the globals
 * s_AttackStep, s_CpuBlockStep, s_PastCombat and s_GameMode. Learner choices arrive as answers on
 * the single lesson box, which is matched by its kind number.
 */
#include "lessons/HumanTurnSteps.h"

#include "cards/CardActor.h"
#include "cards/CameraBehaviour.h"
#include "cards/CardIds.h"
#include "cards/TableInput.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/HintRegistry.h"
#include "engine/sound/Wave.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalAdviceState.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/TurnAdviceState.h"
#include "gui/DialogManager.h"
#include "gui/Messagebox.h"
#include "lessons/Advice.h"
#include "lessons/LessonBox.h"
#include "lessons/LessonFlow.h"
#include "lessons/LessonQueries.h"
#include "lessons/PaymentAdvice.h"
#include "lessons/StepAdvice.h"
#include "lessons/TableFlow.h"
#include "lessons/TurnAdvice.h"
#include "lessons/UntapDrawPrompts.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/CpuResponse.h"
#include "rules/HumanPayment.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"
#include "rules/Targets.h"
#include "rules/Usability.h"

namespace {

// Lesson box kind numbers, compared against the shown box's kind to read its answer; the first
// main phase can be answered on either of two kinds.
constexpr int BOX_PAYMENT = 8;
constexpr int BOX_MAIN1 = 4;
constexpr int BOX_MAIN1_ALT = 44;
constexpr int BOX_MAIN2 = 6;
constexpr int BOX_ATTACK_PROMPT = 49;
constexpr int BOX_CPU_ANSWER = 51;
constexpr int BOX_ATTACK_ERROR = 34;
constexpr int BOX_DONE_WITHOUT_ATTACKERS = 50;
constexpr int BOX_MUST_ATTACK = 54;
// The advice counters of the answered "no land left" main-phase boxes, before and after combat.
constexpr int ADVICE_NO_LAND_LEFT_MAIN1 = 5;
constexpr int ADVICE_NO_LAND_LEFT_MAIN2 = 7;
// Played whenever a creature is put into or taken out of the attack.
constexpr int ATTACK_EFFECT = 27;
// The starting size of a step box; AutoSize then fits it to its text and buttons.
constexpr int STEP_BOX_WIDTH = 300;
constexpr int STEP_BOX_HEIGHT = 200;

// Why the learner who chose to attack has no creature that can: by whether any creature is summoning-sick or
// tapped.
struct AttackErrorRow {
    // Matched against what ShowAttackError finds among the learner's creatures.
    bool any;
    bool sick;
    bool tapped;
    // A string table key for the box text, and the voice file played with it.
    const char16_t* key;
    const char16_t* voice;
};

// Rows are tried in order. The first needs only any == false; the other four cover each sick and
// tapped pair once, so exactly one row fits any outcome. For example, one tapped creature and no
// sick one gives any = true, sick = false, tapped = true, which is the fourth row.
constexpr AttackErrorRow ATTACK_ERRORS[] = {
    {false, false, false, u"PHYSDLG_ERROR_ATTACK_NoCreatures", u"vo_phys\\ERROR_ATTACK_NoCreatures.wav"},
    {true, true, true, u"PHYSDLG_ERROR_ATTACK_NoUntappedUnsickCreatures",
     u"vo_phys\\ERROR_ATTACK_NoUntappedUnsickCreatures.wav"},
    {true, true, false, u"PHYSDLG_ERROR_ATTACK_NoUnsickCreatures", u"vo_phys\\ERROR_ATTACK_NoUnsickCreatures.wav"},
    {true, false, true, u"PHYSDLG_ERROR_ATTACK_NoUntappedCreatures",
     u"vo_phys\\ERROR_ATTACK_NoUntappedCreatures.wav"},
    {true, false, false, u"PHYSDLG_ERROR_ATTACK_NoUntappedUnsickCreatures",
     u"vo_phys\\ERROR_ATTACK_NoUntappedUnsickCreatures.wav"},
};

void StopVoices()
{
    if (HintRegistry* const hints = GetHintRegistry())
        hints->StopVoices();
}

bool IsStackBusy()
{
    const SpellStack& stack = GetSpellStack();
    // Any top controller, any entry or a paused stack counts as busy, and steps that check this
    // wait for it to clear.
    return stack.GetTopController() != 0 || stack.GetCount() != 0 || stack.IsPaused();
}

// The answer of a shown lesson box of that kind, or -1.
int AnswerOf(int kind)
{
    // Callers treat any negative result as not yet answered.
    const Messagebox* const box = GetShownLessonBox(kind);
    return box != nullptr ? box->GetAnswer() : -1;
}

// The lesson box's call pattern: made or reused, reset, sized, of its kind, with its text and, when asked, the OK
// button; placed when new or when it showed another kind; shown.
Messagebox* ShowStepBox(int kind, std::u16string_view text, bool okButton)
{
    // This must be read before SetKind overwrites the kind. A box that already showed this kind
    // keeps the place the learner saw it in.
    const bool place = GetLessonBox() == nullptr || GetLessonBox()->GetKindNumber() != kind;
    // An existing box is taken off the display here, so the RegisterWindow below adds it exactly
    // once.
    Messagebox* const box = ReuseLessonBox();
    box->Reset();
    box->SetScaledSize(STEP_BOX_WIDTH, STEP_BOX_HEIGHT);
    box->SetKind(kind);
    box->CopyText(text);
    if (okButton)
        box->CreateButtons(0);
    box->AutoSize();
    GameDisplay* const display = GetGameDisplay();
    if (display != nullptr && place)
        display->PlaceAdviceWindow(box);
    if (display != nullptr)
        display->RegisterWindow(box);
    return box;
}

std::u16string_view TextOf(const char16_t* key)
{
    const char16_t* const text = GetString(key);
    // A missing key gives an empty text rather than a null pointer.
    return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

void PlayVoice(const char16_t* voice, int times)
{
    if (HintRegistry* const hints = GetHintRegistry())
        hints->PlayVoiceLimited(voice, times, true);
}

// The learner chose to attack, but no creature of his can: the box says why.
void ShowAttackError()
{
    bool any = false;
    bool sick = false;
    bool tapped = false;
    // Only the human's creatures that are neither leaving nor held are counted, the same filter
    // HasAbleAttacker applies. Summoning sickness is read from TAP_NEW.
    for (const CardActor* const card : GetCardActors()) {
        if (card->GetOwner() != PLAYER_HUMAN || card->GetCardType() != CT_CREATURE || !card->IsNotLeaving() ||
            card->IsHeld())
            continue;
        any = true;
        sick = sick || card->GetTapState() == TAP_NEW;
        tapped = tapped || card->GetTapState() == TAP_TAPPED;
    }
    for (const AttackErrorRow& row : ATTACK_ERRORS) {
        // With no creature at all, the sick and tapped flags are ignored and only the first row
        // can match.
        if (row.any == any && (!any || (row.sick == sick && row.tapped == tapped))) {
            ShowStepBox(BOX_ATTACK_ERROR, TextOf(row.key), true);
            PlayVoice(row.voice, 1);
            return;
        }
    }
}

bool HasAbleAttacker()
{
    // MainPhase uses this to show the error box before it moves on to combat.
    for (const CardActor* const card : GetCardActors()) {
        if (card->GetOwner() == PLAYER_HUMAN && card->GetCardType() == CT_CREATURE && card->IsNotLeaving() &&
            !card->IsHeld() && IsAbleToAttack(card))
            return true;
    }
    return false;
}

// Creatures that must attack and do not: the box names them and the step waits for them.
void ShowMustAttack(int count, const CardActor* creature)
{
    const bool one = count == 1;
    const bool tavevsar = creature != nullptr && creature->GetId() == CD_TAVEVSAR;
    const char16_t* const name = creature != nullptr ? creature->GetNameField() : nullptr;
    // Mode 1 uses the basic texts. The single format argument is the creature's name, or an empty
    // string when none was given.
    const char16_t* key = one ? u"PHYS_ADV_MustAttack_1" : u"PHYS_ADV_MustAttack_N";
    if (s_GameMode == 1)
        key = one ? u"PHYS_BASIC_MustAttack_1" : u"PHYS_BASIC_MustAttack_N";
    const std::u16string text = FormatString(TextOf(key), {name != nullptr ? name : u""});
    const char16_t* voice = one ? u"vo_phys\\adv_MustAttack.wav" : u"vo_phys\\adv_MustAttack_N.wav";
    // The tavevsar voices replace the generic ones only in the basic game.
    if (s_GameMode == 1 && tavevsar)
        voice = one ? u"vo_phys\\basic_tavevsar_MustAttack.wav" : u"vo_phys\\basic_tavevsar_MustAttack_N.wav";
    ShowStepBox(BOX_MUST_ATTACK, text, false);
    // The voice limit follows the number of creatures that must attack.
    PlayVoice(voice, count);
}

// Unlike CloseLessonBox, this works whether or not the box is showing, unregisters it only when it
// is registered, and leaves voices playing.
void DiscardLessonBox()
{
    if (Messagebox* const box = GetLessonBox()) {
        if (GameDisplay* const display = GetGameDisplay(); display != nullptr && display->IsWindowRegistered(box))
            display->UnregisterWindow(box);
        DeleteLessonBox();
    }
}

// True while the warning waits for the learner; then mana burns.
bool BurnMana(const char16_t* key)
{
    // In the basic game the warning is shown first, and the caller returns and retries every frame
    // while it stands. Otherwise voices stop and the human's mana burns, and the caller moves on.
    if (s_GameMode == 1 && ShowManaBurnWarning(key))
        return true;
    StopVoices();
    ApplyManaBurn(PLAYER_HUMAN);
    return false;
}

void BeginAttack(Actor* actor)
{
    // Both counters go back to 0 so DeclareAttackers starts at its click stage. s_AttackStep 0
    // means no attacker chosen, 1 means some chosen, 2 means waiting on the CPU answer box, and 3
    // means the attack is settled.
    s_AttackStep = 0;
    s_CpuBlockStep = 0;
    actor->SetState(HUMAN_STEP_ATTACK);
}

void CancelCasting(CardActor* card)
{
    // Clearing castingCard stops MainPhase from calling CastCard again on the next frame.
    SettleTappedSources();
    GetPaymentState().paying = false;
    CancelPaymentOnCard(card);
    GetTableFlow().castingCard = nullptr;
    DiscardLessonBox();
}

void CastCard(CardActor* card)
{
    TableFlowState& flow = GetTableFlow();
    // An answered payment box: answer 0 goes on paying, and any other answer cancels the cast.
    if (const int answer = AnswerOf(BOX_PAYMENT); answer >= 0) {
        if (answer == 0) {
            GetGameDisplay()->UnregisterWindow(GetLessonBox());
            // A false return from the payment box is taken as payment complete: the card is
            // finished, creature advice restarts and casting ends.
            if (!ShowSpellPaymentBox(card, CheckManaPaymentPhysical(*card, false), 0)) {
                FinishPayment(card);
                RestartCreatureAdvice();
                flow.castingCard = nullptr;
                DiscardLessonBox();
                StopVoices();
            }
        } else {
            CancelCasting(card);
            StopVoices();
        }
        return;
    }
    // The payment box waits for its answer; showing it again would restart its voice and drop a press.
    if (GetShownLessonBox(BOX_PAYMENT) != nullptr) {
        FollowSpellPaymentPool(card);
        return;
    }
    const EffectSpec* const effect = card->GetSpellEffect();
    // A spell that needs a target gets it before payment starts, over as many frames as the choice
    // takes.
    if (effect != nullptr && effect->needsTarget && card->GetChosenTarget() == nullptr) {
        PostDialogEvent(6, card);
        // Main-phase boxes are dropped so they do not stand over the targeting.
        if (GetShownLessonBox(BOX_MAIN1) != nullptr || GetShownLessonBox(BOX_MAIN2) != nullptr)
            DiscardLessonBox();
        // The table marks the clicked card selected only after the actors have run: the click's own card is
        // the one under the pointer now.
        TableSelection& selection = GetTableSelection();
        if (MouseState.leftClicked != 0)
            selection.selectedCard = GetTableInput().pointedCard;
        bool cancelled = false;
        Actor* const target = ChooseTarget(card, selection.selectedCard, false, false, false, &cancelled);
        // With no target yet, the step waits for the next frame unless the learner cancelled,
        // which abandons the cast.
        if (target == nullptr) {
            if (cancelled)
                CancelCasting(card);
            return;
        }
        card->SetChosenTarget(target);
    }
    // Set before the payment box; DeclareAttackers ignores clicks while it is set.
    GetPaymentState().paying = true;
    if (!ShowSpellPaymentBox(card, CheckManaPaymentPhysical(*card, false), 1)) {
        FinishPayment(card);
        RestartCreatureAdvice();
        flow.castingCard = nullptr;
        StopVoices();
    }
}

// The basic game's main-phase box answered with the turn's land played and no mana left: it said so, and after
// three such answers it no longer does.
void CountNoLandLeftAnswer(int counter)
{
    ManaCost mana;
    // Only in the basic game, with the turn's land played and a total of 0 available mana.
    if (s_GameMode == 1 && IsLandPlayedThisTurn() && GetAvailableMana(mana, PLAYER_HUMAN).Total() < 1)
        ++GetTurnAdviceState().adviceCount[static_cast<std::size_t>(counter)];
}

void MainPhase(Actor* actor)
{
    TableFlowState& flow = GetTableFlow();
    // Nothing runs while a card is being paid for or a card drawn by hand is pending.
    if (GetCardBeingPaid() != nullptr || flow.cardDrawnByHand != nullptr)
        return;
    if (flow.castingCard != nullptr)
        CastCard(flow.castingCard);
    // A new situation (a land played, a card paid for, a creature gone) may make a card worth playing: the card
    // dialogs hear of the main phase again.
    bool& reannounce = GetTurnAdviceState().mainPhaseReannounce;
    if (reannounce || IsSituationChanged()) {
        reannounce = false;
        // Event 3 before combat and event 4 after it, the same events the MAIN1 and MAIN2 steps
        // post on entry.
        PostDialogEvent(s_PastCombat ? 4 : 3, nullptr);
    }
    const bool dialogs = IsPriorityDialogShown() || HasPriorityDialogQueued() || IsNormalDialogShown() ||
                         HasNormalDialogQueued();
    // The main-phase box is read only when no dialog, stack entry or cast is under way.
    if (dialogs || IsStackBusy() || flow.castingCard != nullptr)
        return;
    if (!s_PastCombat) {
        int answer = AnswerOf(BOX_MAIN1);
        if (answer < 0)
            answer = AnswerOf(BOX_MAIN1_ALT);
        if (answer >= 0)
            CountNoLandLeftAnswer(ADVICE_NO_LAND_LEFT_MAIN1);
        // Answer 0 heads for combat and answer 1 ends the turn.
        if (answer == 0) {
            DiscardLessonBox();
            PostDialogEvent(9, nullptr);
            // A dialog the attack raised (Dovanric's reminder) is answered in the main phase: its Attack goes on to
            // combat, its other button leaves the learner here to cast first.
            if (IsPriorityDialogShown() || HasPriorityDialogQueued() || IsNormalDialogShown() ||
                HasNormalDialogQueued())
                return;
            // The error box only explains. The state still goes to BEGIN_COMBAT, which passes on
            // to the second main phase when no creature can attack.
            if (!HasAbleAttacker())
                ShowAttackError();
            actor->SetState(HUMAN_STEP_BEGIN_COMBAT);
        } else if (answer == 1) {
            // The state must already be END_PROMPTS for KeepFirstMainPhaseLit to light the first
            // main phase.
            actor->SetState(HUMAN_STEP_END_PROMPTS);
            KeepFirstMainPhaseLit(actor);
            DiscardLessonBox();
        }
        return;
    }
    // After combat, any answer ends the turn.
    if (AnswerOf(BOX_MAIN2) >= 0) {
        CountNoLandLeftAnswer(ADVICE_NO_LAND_LEFT_MAIN2);
        actor->SetState(HUMAN_STEP_END_PROMPTS);
        DiscardLessonBox();
    }
}

void BeginCombat(Actor* actor)
{
    // Waits for the can-play flag and the stack. A true CpuRespond means the CPU acted, so the
    // step retries next frame.
    if (GetCanPlayNowFlag() != 0 || IsStackBusy())
        return;
    if (CpuRespond(false))
        return;
    if (BurnMana(u"PRE_PHYSDLG_PreCombatManaBurn"))
        return;
    // With no creature able to attack, combat is skipped.
    if (CountAbleAttackers(PLAYER_HUMAN) != 0)
        BeginAttack(actor);
    else
        actor->SetState(HUMAN_STEP_MAIN2);
}

bool CanDeclare(const CardActor* card)
{
    // Only a creature of the human's that can act may be clicked into or out of the attack.
    return card != nullptr && card->CanAct() && card->GetOwner() == PLAYER_HUMAN &&
           card->GetCardType() == CT_CREATURE;
}

void ConfirmAttack(Actor* actor, int answer)
{
    PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    // Answer 1 takes back the chosen attackers before the must-attack check below.
    if (answer == 1)
        ReturnAttackersToReady(PLAYER_HUMAN);
    CardActor* mustAttack = nullptr;
    // Creatures that must attack block every answer until they are declared.
    if (const int count = CountMustAttackCreatures(PLAYER_HUMAN, &mustAttack); count != 0) {
        StopVoices();
        ShowMustAttack(count, mustAttack);
        return;
    }
    if (answer == 0 && s_AttackStep == 0) {
        // Done without choosing an attacker: most likely a misclick, so the step asks before it ends the attack.
        ShowStepBox(BOX_DONE_WITHOUT_ATTACKERS, TextOf(u"PHYS_ATTACK_Declare_Misclick_Done"), true);
        PlayVoice(u"vo_phys\\AttackDeclare_misclick_done.wav", 1);
        return;
    }
    CloseLessonBox();
    StopVoices();
    // No attacker chosen: the attack counts as undeclared and the step goes straight to the
    // post-combat mana burn.
    if (s_AttackStep == 0) {
        human.SetAttackDeclared(false);
        actor->SetState(HUMAN_STEP_POST_COMBAT_BURN);
        return;
    }
    human.SetAttackDeclared(true);
    // In mode 2 the CPU gets a chance to answer the attack (stage 2); otherwise the attack is
    // settled and blocking begins with s_CpuBlockStep 1.
    if (s_GameMode == 2) {
        s_AttackStep = 2;
        CpuRespond(false);
    } else {
        s_AttackStep = 3;
        s_CpuBlockStep = 1;
    }
}

void DeclareAttackers(Actor* actor)
{
    // Step 3 of the blocking stage ends the attack step. Any other non-zero value means blocking
    // is still running, so the step waits.
    if (s_CpuBlockStep == 3) {
        s_CpuBlockStep = 0;
        actor->SetState(HUMAN_STEP_FIRST_STRIKE);
        return;
    }
    if (s_CpuBlockStep != 0)
        return;
    TableSelection& selection = GetTableSelection();
    // The selection follows the card under the pointer each frame, so a click acts on that card.
    selection.selectedCard = GetTableInput().pointedCard;
    // The attack prompt is read only while attackers are still being chosen (steps 0 and 1).
    if (const int answer = AnswerOf(BOX_ATTACK_PROMPT); answer >= 0 && s_AttackStep < 2) {
        ConfirmAttack(actor, answer);
        return;
    }
    if (s_AttackStep == 2) {
        if (const int answer = AnswerOf(BOX_CPU_ANSWER); answer >= 0) {
            // Answer 0 with no CPU response settles the attack. Otherwise the can-play flag is set
            // for the response.
            if (answer == 0 && !CpuRespond(false)) {
                s_AttackStep = 3;
                s_CpuBlockStep = 1;
            } else {
                SetCanPlayNowFlag(1);
            }
            CloseLessonBox();
        } else if (GetShownLessonBox(BOX_CPU_ANSWER) == nullptr && CountAttackingCreatures(PLAYER_HUMAN) == 0) {
            s_AttackStep = 3;
            s_CpuBlockStep = 1;
        }
        return;
    }
    if (s_AttackStep == 3) {
        // A declared attack goes to blocking; an undeclared one ends combat at the mana burn.
        if (GetPlayerState(PLAYER_HUMAN)->IsAttackDeclared())
            s_CpuBlockStep = 1;
        else
            actor->SetState(HUMAN_STEP_POST_COMBAT_BURN);
        return;
    }
    if (HasPriorityDialogQueued() || IsPriorityDialogShown() || GetCanPlayNowFlag() != 0 || GetPaymentState().paying)
        return;
    CardActor* const card = selection.selectedCard;
    // Only a left click on a creature that may be declared toggles the attack.
    if (!CanDeclare(card) || MouseState.leftClicked == 0)
        return;
    // Joining the attack needs a ready creature that is not already attacking and is not marked
    // unable to attack.
    if (!card->IsAttacking() && card->GetTapState() == TAP_READY && !card->GetStats().cannotAttack) {
        // The click is consumed so nothing else handles it this frame.
        MouseState.leftClicked = 0;
        s_AttackStep = 1;
        PlayEffect(ATTACK_EFFECT, 255, 0, 0, 0, nullptr);
        // Creatures marked noTapAttack attack without tapping.
        if (!card->GetStats().noTapAttack)
            card->SetTapState(TAP_TAPPED);
        card->SetAttacking(true);
        card->SetBlocked(false);
        card->RemoveBlocker(nullptr);
        PostDialogEvent(11, nullptr);
    } else if (card->IsAttacking()) {
        MouseState.leftClicked = 0;
        card->SetAttacking(false);
        // Removing the last attacker returns to step 0, so pressing Done asks about a misclick
        // again.
        if (CountAttackingCreatures(PLAYER_HUMAN) == 0)
            s_AttackStep = 0;
        PlayEffect(ATTACK_EFFECT, 255, 0, 0, 0, nullptr);
        // Only a creature the attack tapped is readied, so a noTapAttack attacker stays as it was.
        if (card->GetTapState() == TAP_TAPPED)
            card->SetTapState(TAP_READY);
    }
}

// A prompt answered with End Turn is not asked again this turn, though the step waits on for the mana-burn
// warning.
constexpr int PROMPT_SILENCED = 666;

void EndOfTurnPrompts(Actor* actor)
{
    int answer = -1;
    // While the pass prompt stands, answer 0 returns to combat, answer 1 goes on, and anything
    // else waits.
    if (ShowPassAndNoAttackPrompt(answer)) {
        if (answer == 0) {
            BeginAttack(actor);
            return;
        }
        if (answer != 1)
            return;
        PassPromptCounter() = PROMPT_SILENCED;
    }
    // Reset so the second prompt does not see the first prompt's answer.
    answer = -1;
    if (ShowPlayMoreCardsPrompt(answer)) {
        if (answer == 0) {
            // Answer 0 sends the learner back to a main phase to play more cards.
            actor->SetState(HUMAN_STEP_MAIN2);
            return;
        }
        if (answer != 1)
            return;
        PlayMoreCardsCounter() = PROMPT_SILENCED;
    }
    if (BurnMana(u"PRE_PHYSDLG_EndOfTurnManaBurn"))
        return;
    actor->SetState(HUMAN_STEP_LAST_CHANCE);
}

void HandOver(Actor* actor)
{
    // Mana burns before the turn passes, and the state returns to START so the next human turn
    // starts cleanly.
    ResetOnlineLesson(0);
    MouseState.leftClicked = 0;
    ApplyManaBurn(PLAYER_HUMAN);
    actor->SetState(HUMAN_STEP_START);
    HandTurnTo(PLAYER_CPU);
    ResetCombatDamage(true);
    // The actor's behaviour data and the completed-turn count each grow by one per hand-over.
    ++actor->m_BehaviourData;
    ++s_CompletedTurns;
}

void Untap(Actor* actor)
{
    // Waits while advice is blocked.
    if (IsAdviceBlocked())
        return;
    ReadySickNonLands(PLAYER_HUMAN);
    // The step waits until none of the human's cards is tapped, and while an untap box is showing.
    if (!HumanHasNoTappedCards())
        return;
    if (IsLessonBoxShowing() && IsUntapKind(GetLessonBox()->GetKindNumber()))
        return;
    // Exactly one card is drawn before the draw step moves on.
    GetPlayerState(PLAYER_HUMAN)->m_CardsToDraw = 1;
    actor->SetState(HUMAN_STEP_DRAW);
}

void StartTurn(Actor* actor)
{
    // Counted first, so the first human turn reads 1 below and skips the untap.
    ++s_HumanTurnCount;
    s_StepFlag = false;
    ResetEndOfStepPrompts();
    ResetExplainedGangBlocks();
    GetPlayerState(PLAYER_HUMAN)->SetAttackDeclared(false);
    GetPlayerState(PLAYER_CPU)->SetAttackDeclared(false);
    if (s_HumanTurnCount == 1) {
        actor->SetState(HUMAN_STEP_DRAW);
        return;
    }
    actor->SetState(HUMAN_STEP_UNTAP);
    // The untap runs in the same frame it is entered.
    Untap(actor);
}

} // namespace

void KeepFirstMainPhaseLit(const Actor* actor)
{
    if (actor->GetState() == HUMAN_STEP_END_PROMPTS && !s_PastCombat)
        GetTableFlow().phaseSkip = true;
}

void RunHumanTurnStep(Actor* actor)
{
    TableFlowState& flow = GetTableFlow();
    switch (actor->GetState()) {
    case HUMAN_STEP_START:
        StartTurn(actor);
        return;
    case HUMAN_STEP_UNTAP:
        Untap(actor);
        return;
    case HUMAN_STEP_DRAW:
        // The draw step waits until no card is being paid for, unaffordable, mistimed or drawn by
        // hand.
        if (GetCardBeingPaid() == nullptr && GetUnaffordableCard() == nullptr && GetMistimedCard() == nullptr &&
            flow.cardDrawnByHand == nullptr)
            actor->SetState(HUMAN_STEP_MAIN1);
        return;
    case HUMAN_STEP_MAIN1:
        PostDialogEvent(1, nullptr);
        // Only the basic game's learner who began has no combat in his first turn; after the CPU began, the
        // learner's first main phase is the first of its turn.
        s_PastCombat = s_GameMode == 1 && s_bCpuStarted == 0 && s_HumanTurnCount == 1;
        PostDialogEvent(3, nullptr);
        // Marks a main phase as entered; StartTurn clears it each turn.
        s_StepFlag = true;
        actor->SetState(HUMAN_STEP_MAIN);
        return;
    case HUMAN_STEP_MAIN2:
        PostDialogEvent(2, nullptr);
        // Set after event 2 and before event 4, so event 4 is posted with combat already past.
        s_PastCombat = true;
        PostDialogEvent(4, nullptr);
        s_StepFlag = true;
        actor->SetState(HUMAN_STEP_MAIN);
        return;
    case HUMAN_STEP_MAIN:
        MainPhase(actor);
        return;
    case HUMAN_STEP_BEGIN_COMBAT:
        BeginCombat(actor);
        return;
    case HUMAN_STEP_ATTACK:
        DeclareAttackers(actor);
        return;
    case HUMAN_STEP_DAMAGE:
        // Assigned damage goes onto the stack; with none, combat ends at once. Either way the step
        // waits for the stack to empty.
        if (AssignCombatDamage(PLAYER_HUMAN, false))
            GetSpellStack().PushCombatDamage(0, 1);
        else
            EndCombat();
        actor->SetState(HUMAN_STEP_DAMAGE_STACK);
        return;
    case HUMAN_STEP_DAMAGE_STACK:
        if (GetSpellStack().GetCount() == 0)
            actor->SetState(HUMAN_STEP_END_COMBAT);
        return;
    case HUMAN_STEP_FIRST_STRIKE:
        // First-strike damage goes on the stack and resolves before regular damage. Without first
        // strike, the step goes straight to regular damage.
        if (AnyFirstStrikeInCombat()) {
            if (AssignCombatDamage(PLAYER_HUMAN, true))
                GetSpellStack().PushCombatDamage(0, 2);
            actor->SetState(HUMAN_STEP_FIRST_STRIKE_STACK);
        } else {
            actor->SetState(HUMAN_STEP_DAMAGE);
        }
        return;
    case HUMAN_STEP_FIRST_STRIKE_STACK:
        if (GetSpellStack().GetCount() == 0)
            actor->SetState(HUMAN_STEP_DAMAGE);
        return;
    case HUMAN_STEP_END_COMBAT:
        // The combat's advice containers would otherwise carry its cards into the next combat.
        GetPhysicalAdviceState().combatMap.clear();
        GetPhysicalAdviceState().combatSet.clear();
        actor->SetState(HUMAN_STEP_POST_COMBAT_BURN);
        return;
    case HUMAN_STEP_POST_COMBAT_BURN:
        if (!BurnMana(u"PRE_PHYSDLG_PostCombatManaBurn"))
            actor->SetState(HUMAN_STEP_MAIN2);
        return;
    case HUMAN_STEP_END_PROMPTS:
        EndOfTurnPrompts(actor);
        return;
    case HUMAN_STEP_LAST_CHANCE:
        // The CPU's last chance to respond; each response holds the step for another frame.
        if (GetCanPlayNowFlag() != 0 || IsStackBusy() || CpuRespond(false))
            return;
        actor->SetState(HUMAN_STEP_END_BURN);
        return;
    case HUMAN_STEP_END_BURN:
        // This burn warning uses the same key as the end-of-turn prompts; the step moves on only
        // once mana has burned.
        if (!BurnMana(u"PRE_PHYSDLG_EndOfTurnManaBurn"))
            actor->SetState(HUMAN_STEP_END);
        return;
    case HUMAN_STEP_END:
        actor->SetState(HUMAN_STEP_HAND_OVER);
        return;
    case HUMAN_STEP_HAND_OVER:
        HandOver(actor);
        return;
    default:
        return;
    }
}
