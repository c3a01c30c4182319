/*
 * Plays the CPU's turn in the physical lesson one frame at a time, with advice, dialogs and hand
 * animations wrapped around it. CpuPhysicalTurn first asks GatesHold, which starts the game on the
 * first frame and ends the frame while anything else is pending. It then either decides the CPU's
 * blocks or runs one CPU_STEP_ state in RunState. Progress lives in GetCpuPhysicalTurnWords, the
 * combat sub-step in the actor's m_BehaviourData and the end-of-turn balloon in s_Balloon. Another
 * frame is requested when a step changes the state, sub-step or turn, so the CPU plays on until a
 * step waits.
 */
#include "lessons/CpuPhysicalTurn.h"

#include "cards/CardActor.h"
#include "cards/LifeToken.h"
#include "cards/TableEffects.h"
#include "engine/core/FrameWake.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/HintRegistry.h"
#include "gamestate/Intro.h"
#include "gamestate/PhysicalAdviceState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TurnAdviceState.h"
#include "gui/DialogManager.h"
#include "gui/Messagebox.h"
#include "gui/WordBalloon.h"
#include "lessons/Advice.h"
#include "lessons/CpuBlockDecision.h"
#include "lessons/DrawingHand.h"
#include "lessons/HandDemos.h"
#include "lessons/LessonBox.h"
#include "lessons/LessonFlow.h"
#include "lessons/OnlineTurnServices.h"
#include "lessons/PlayerResponse.h"
#include "lessons/TableFlow.h"
#include "lessons/TurnAdvice.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/CombatResults.h"
#include "rules/CpuAttack.h"
#include "rules/CpuPayment.h"
#include "rules/CpuPlayChoice.h"
#include "rules/CpuResponse.h"
#include "rules/GameGlobals.h"
#include "rules/GameQueries.h"
#include "rules/ManaPool.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"
#include "rules/Targets.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The lesson box WaitForErrorBox looks for.
constexpr int BOX_ERROR = 11;
// The actor state AnyPlayerWaiting looks for on either player's actor.
constexpr int STATE_WAITING = 13;
// The hand size the end-of-turn discard brings the CPU down to.
constexpr int MAX_HAND = 7;
// A draw that hits no card is drawn again; this many tries end the discard even if the generator never helps.
constexpr int MAX_DISCARD_DRAWS = 1000;
// Dialog events posted when the CPU declares attackers and when it has chosen its blocks.
constexpr int DIALOG_EVENT_CPU_ATTACKS = 12;
constexpr int DIALOG_EVENT_CPU_BLOCKS = 13;
constexpr int PHASE_DECLARE_ATTACKERS = 6;
// Colours and font passed to AddButton for every balloon button.
constexpr std::uint32_t BALLOON_TEXT = 0xFFFFFF;
constexpr std::uint32_t BALLOON_HIGHLIGHT = 0xE0FFFF;
constexpr std::uint32_t BALLOON_PRESSED = 0x4040;
constexpr int BALLOON_FONT = 8;

// The display is handed the balloon's address while it is registered, so each reset here
// unregisters it first. Created by ShowTurnBalloon or MakeCpuTurnBalloon.
std::unique_ptr<WordBalloon> s_Balloon;

PlayerState& Cpu()
{
    return *GetPlayerState(PLAYER_CPU);
}

PlayerState& Human()
{
    return *GetPlayerState(PLAYER_HUMAN);
}

PhysicalAdviceState& Advice()
{
    return GetPhysicalAdviceState();
}

// Overwrites any pending delay; GatesHold counts it down one per frame.
void Delay(int frames)
{
    GetCpuPhysicalTurnWords().delay = frames;
}

// Truncates the frame rate first: at 60 per second, Seconds(2) is 120 frames.
int Seconds(int count)
{
    return count * static_cast<int>(s_FramesPerSecond);
}

int ThirdOfASecond()
{
    // At 60 per second this is 20 frames, and at 25 per second it is 8.
    return static_cast<int>(s_FramesPerSecond) / 3;
}

// The combat sub-step lives in the actor, where the turn advice reads it.
int SubStep(const Actor* actor)
{
    return static_cast<int>(actor->m_BehaviourData);
}

void SetSubStep(Actor* actor, int step)
{
    actor->m_BehaviourData = step;
}

void StopVoices()
{
    if (HintRegistry* const hints = GetHintRegistry())
        hints->StopVoices();
}

// A null window or a missing display counts as not registered.
bool IsRegistered(const GUI_Window* window)
{
    const GameDisplay* const display = GetGameDisplay();
    return window != nullptr && display != nullptr && display->IsWindowRegistered(window);
}

void Unregister(GUI_Window* window)
{
    if (IsRegistered(window))
        GetGameDisplay()->UnregisterWindow(window);
}

// An existing balloon that is not registered is left alone, as the lesson box is.
void CloseTurnBalloon()
{
    // The pointer is reset only after unregistering, so the display never keeps a freed balloon.
    if (!IsRegistered(s_Balloon.get()))
        return;
    GetGameDisplay()->UnregisterWindow(s_Balloon.get());
    s_Balloon.reset();
}

// A missing token counts as ready, and in the next function as idle, so it never holds the table.
bool LifeTokenReady(int player)
{
    const LifeToken* const token = GetLifeToken(player);
    return token == nullptr || token->IsReady();
}

bool LifeTokenIdle(int player)
{
    const LifeToken* const token = GetLifeToken(player);
    return token == nullptr || token->IsIdle();
}

// True when either player's actor sits in STATE_WAITING; WaitForTable then lets the frame go on.
bool AnyPlayerWaiting()
{
    const Actor* const human = GetHumanPlayerActor();
    const Actor* const cpu = GetCpuPlayerActor();
    return (human != nullptr && human->GetState() == STATE_WAITING) ||
           (cpu != nullptr && cpu->GetState() == STATE_WAITING);
}

// False while the first-frame bit must stay set (the intro has not opened gate 15).
bool StartGame(Actor* actor)
{
    PlayerState& cpu = Cpu();
    // An intro that dealt the CPU's opening hand at once leaves the drawing hand nothing to deal.
    if (CountCpuHandCards() == 0) {
        cpu.m_NextDrawIndex = 0;
        ResetHandAnimationState();
    }
    // Runs on every first-frame call, even while the intro still holds the gate.
    SetCpuPlayerActor(actor);
    if (!IntroGate(15))
        return false;
    ResetCpuHandAnimation();
    ResetHandDemos();
    // Two seconds pass before the first step.
    Delay(Seconds(2));
    cpu.m_GraveyardCount = 0;
    cpu.SetLife(STARTING_LIFE, true);
    cpu.SetDisplayedLife(STARTING_LIFE);
    cpu.m_CardsToDraw = 1;
    ClearPlayerManaPool(PLAYER_CPU);

    actor->m_Flags &= ~ACTOR_FLAG_FIRST_FRAME;
    actor->SetState(CPU_STEP_TURN_START);
    actor->m_Countdown = 0;
    s_CpuBlockStep = 0;
    PhysicalAdviceState& advice = Advice();
    // Advice given once per game starts over with each new game, as do the combat maps below.
    advice.onceGameAdvice = {};
    GetCpuPhysicalTurnWords().turnNumber = 0;
    GetPaymentState().paying = false;
    cpu.SetDrewFromEmptyLibrary(false);
    advice.lastAdvisedOpponentSpell = nullptr;
    advice.combatMap.clear();
    advice.combatSet.clear();
    return true;
}

// Acts once per request: while savedSetsPending is set, it moves each player's pending cards into
// savedPending, indexed by player number, which assumes the ids run from PLAYER_HUMAN to
// PLAYER_CPU.
void SavePendingSets()
{
    PhysicalAdviceState& advice = Advice();
    if (!advice.savedSetsPending)
        return;
    for (int player = PLAYER_HUMAN; player <= PLAYER_CPU; ++player)
        advice.savedPending[static_cast<std::size_t>(player)] = TakePendingCards(player);
    advice.savedSetsPending = false;
}

// True when the frame ends here: the table is still settling after cards left play.
bool WaitForTable()
{
    // A player actor that is waiting lets the frame go on at once.
    if (AnyPlayerWaiting())
        return false;
    if (CountPendingCards(PLAYER_HUMAN) > 0 || CountPendingCards(PLAYER_CPU) > 0 || !CpuListEmpty())
        return true;
    // Once the human's token is ready and the CPU's is idle, the table counts as settled.
    if (LifeTokenReady(PLAYER_HUMAN) && LifeTokenIdle(PLAYER_CPU))
        return false;
    // While a token is still busy, the lesson box closes unless a refused card is parked, the turn
    // balloon closes, and the frame ends.
    if (!IsRefusedCardParked())
        CloseLessonBox();
    CloseTurnBalloon();
    return true;
}

// True when the frame ends here: an error box waits for its answer.
bool WaitForErrorBox(const Actor* actor)
{
    Messagebox* const box = GetShownLessonBox(BOX_ERROR);
    if (box == nullptr)
        return false;
    // A negative answer means the box is still open. A pressed link button is recoloured, cleared
    // and opened as an explanation.
    if (box->GetAnswer() < 0) {
        const int link = box->GetPressedButton();
        if (link >= 0) {
            SetWindowColor(box->FindExtraWindowByTag(link), 0, 0xA0, 0xE0, 0xFF);
            box->ClearPressedButton();
            box->OpenExplanation(link);
        }
        // During the draw step the drawing hand keeps moving behind the box.
        if (actor->GetState() == CPU_STEP_DRAW)
            UpdateDrawHand();
        HideCurrentDialog();
        return true;
    }
    // Once answered, the box's voice stops and the box leaves the display, and the frame goes on
    // to the later gates.
    StopVoices();
    GetGameDisplay()->UnregisterWindow(box);
    return false;
}

bool IsHumanPlayingACard()
{
    const TableSelection& selection = GetTableSelection();
    // True while the learner has a card being paid, a spell payment, an ability under way, a land
    // target pending or an X cost being collected.
    return GetCardBeingPaid() != nullptr || IsSpellPaymentUnderWay() || selection.abilityStep != ABILITY_IDLE ||
           IsLandTargetPending() || selection.xCostCollecting || GetPaymentState().paying;
}

bool IsStackHeld()
{
    const SpellStack& stack = GetSpellStack();
    // Held while resolution is paused or the top spell belongs to a controller other than 0.
    return stack.m_ResolutionPaused || stack.m_PausedWord != 0 || stack.GetTopController() != 0;
}

// Frame gates in their order; true when the frame ends before the blocking decision and the state step.
bool GatesHold(Actor* actor)
{
    if (GetQuitWarningBox() != nullptr)
        return true;
    // A false result from StartGame leaves the first-frame bit set, so the start is tried again
    // next frame.
    if ((actor->m_Flags & ACTOR_FLAG_FIRST_FRAME) != 0 && !StartGame(actor))
        return true;
    if (!IsIntroFinished()) {
        // The drawing hand keeps animating while the intro runs.
        UpdateDrawHand();
        return true;
    }
    SavePendingSets();
    // The result of the CPU's attack is told before the bury hand takes a dead creature off the table: its texts
    // name the creatures that died, and its OK waits for the burial.
    const bool resultFirst = actor->GetState() == CPU_STEP_END_COMBAT && !GetCombatResultQueue().empty();
    // When no result is queued this is true without calling the advice, which then runs further
    // down instead; either way UpdatePhysicalTurnAdvice runs at most once a frame.
    const bool adviceGoesOn = !resultFirst || UpdatePhysicalTurnAdvice(PLAYER_CPU);
    StepHandDemos();
    if (!AreHandDemosIdle())
        return true;
    if (IsPriorityDialogShown())
        return true;
    // A dialog is hidden while the learner has pending cards or a token that is not ready.
    if (CountPendingCards(PLAYER_HUMAN) > 0 || !LifeTokenReady(PLAYER_HUMAN))
        HideCurrentDialog();
    StepCpuHandAnimation();
    if (WaitForTable() || WaitForErrorBox(actor))
        return true;
    if (resultFirst ? !adviceGoesOn : !UpdatePhysicalTurnAdvice(PLAYER_CPU))
        return true;
    if (GetGlobeRunningWord() != 0 || IsHumanPlayingACard() || IsStackHeld())
        return true;
    if (GetCpuPhysicalTurnWords().delay > 0) {
        // The opponent's pauses are counted in frames.
        RequestNextFrame();
        --GetCpuPhysicalTurnWords().delay;
        return true;
    }
    // Moving cards or a lost game also end the frame, so neither blocks nor steps run then.
    return IsAnyCardMoving() || Human().HasLost() || Cpu().HasLost();
}

void ManaBurn()
{
    StopVoices();
    ApplyManaBurn(PLAYER_HUMAN);
}

void SetAfterCombat(bool after)
{
    s_PastCombat = after;
}

void SetCpuAttacking(bool attacking)
{
    GetTableFlow().cpuAttackDecision = attacking;
}

// Runs once per turn before the untap step and clears the advice given this turn.
void TurnStart(Actor* actor)
{
    ++GetCpuPhysicalTurnWords().turnNumber;
    PhysicalAdviceState& advice = Advice();
    advice.combatAdviceAnswer = false;
    advice.opponentSpellAdvice = false;
    actor->SetState(CPU_STEP_UNTAP);
    Human().SetAttackDeclared(false);
    Cpu().SetAttackDeclared(false);
    ForgetCpuAttackPlan();
    advice.perTurnAdvice = {};
    // Each attack of the CPU explains blocking from its first page.
    GetTurnAdviceState().blockAdviceStep = 0;
}

void Untap(Actor* actor)
{
    // Waits, with the state unchanged, while any of the CPU's lands or creatures are tapped. Since
    // nothing changes, CpuPhysicalTurn requests no extra frame for it.
    if (CountTappedLandsAndCreatures(PLAYER_CPU, nullptr, nullptr) > 0)
        return;
    ReadySickNonLands(PLAYER_CPU);
    s_CpuBlockStep = 0;
    // One draw per turn, dealt by the drawing hand in the draw step.
    Cpu().m_CardsToDraw = 1;
    actor->SetState(CPU_STEP_DRAW);
}

void Draw(Actor* actor)
{
    // Stays in the draw step until the drawing hand comes to rest, then clears the turn's land,
    // shown mana and tapped mana before the first main phase.
    UpdateDrawHand();
    if (!IsDrawHandAtRest())
        return;
    SetSubStep(actor, 0);
    SetDrawHandStopped(false);
    GetCpuPhysicalTurnWords().landPlayed = false;
    Cpu().m_ShownMana.Clear();
    ResetCpuTappedMana();
    actor->SetState(CPU_STEP_MAIN1);
}

// True when the land went down this frame.
bool PlayLand()
{
    // Stored even when no land is chosen, so chosenCard is cleared then.
    GetCpuPhysicalTurnWords().chosenCard = CpuChooseLandToPlay();
    CardActor* const land = GetCpuPhysicalTurnWords().chosenCard;
    if (land == nullptr)
        return false;
    GetCpuPhysicalTurnWords().landPlayed = true;
    land->SetHeld(false);
    land->SetTapState(TAP_READY);
    land->SetOwner(PLAYER_CPU);
    // A second passes before the next play.
    Delay(Seconds(1));
    ApplyStaticAbilities();
    return true;
}

// True when a spell went on the stack.
bool CastSpell()
{
    const int count = CollectCpuPlayableCards();
    if (count == 0)
        return false;
    CardActor* card = nullptr;
    CardActor* targetCard = nullptr;
    Actor* targetPlayer = nullptr;
    // chosenCard records the choice even when the CPU passes.
    const bool pass = CpuChoosePlay(count, card, targetCard, targetPlayer);
    GetCpuPhysicalTurnWords().chosenCard = card;
    if (card == nullptr || pass)
        return false;
    ManaCost cost = card->GetCost();
    // An X spell adds the generic mana recorded as paid for X: a cost of 2 with 3 paid for X makes
    // PayCpuCost pay 5.
    if (card->IsXSpell())
        cost.generic += card->GetPaidMana().generic;
    PayCpuCost(cost);
    SetCpuLastCastCard(card);
    GetSpellStack().CastSpell(card, targetCard, targetPlayer, false, false);
    return true;
}

// One action per call, with the state kept at CPU_STEP_MAIN so later frames go on playing: a land
// first, then one spell. After combat, the turn moves to the end burn only once CpuRespond returns
// false. Before combat, game mode 1 with no able attackers skips straight to the end burn; every
// other case goes to the pre-combat burn.
void MainPhase(Actor* actor)
{
    if (!GetCpuPhysicalTurnWords().landPlayed && PlayLand())
        return;
    if (CastSpell())
        return;
    if (s_PastCombat) {
        if (!CpuRespond(false)) {
            actor->SetState(CPU_STEP_END_BURN);
            Advice().combatAdviceAnswer = false;
        }
        return;
    }
    const bool noAttack = s_GameMode == 1 && CountAbleAttackers(PLAYER_CPU) == 0;
    actor->SetState(noAttack ? CPU_STEP_END_BURN : CPU_STEP_PRE_COMBAT_BURN);
    Advice().combatAdviceAnswer = false;
}

void PreCombatManaBurn(Actor* actor)
{
    // Waits while the learner asked to respond or the burn warning is shown.
    if (Advice().respondRequest || ShowManaBurnWarning(u"PRE_PHYSDLG_PreCombatManaBurn_CPU"))
        return;
    ManaBurn();
    SetSubStep(actor, 0);
    Cpu().m_TurnFlag = false;
    s_HumanBlockStep = 0;
    // A third of a second: 20 frames at 60 per second.
    Delay(static_cast<int>(s_FramesPerSecond / 3.0f));
    actor->SetState(CPU_STEP_ATTACK);
}

// Sub-step 0 declares attackers and posts the attack event. Sub-step 1 clears the attacking flag.
// Sub-step 2 waits for the turn advice. Sub-steps 3 and 4 only count. At 5 the state leaves for
// first strike or regular damage. A declaration of no attackers jumps to the post-combat burn.
void DeclareAttackers(Actor* actor)
{
    // Waits while the learner's blocks are under way (block step 1 or 2).
    if (s_HumanBlockStep != 0 && s_HumanBlockStep != 3)
        return;
    const int step = SubStep(actor);
    // Read before sub-step 0 can set the flag afresh; later sub-steps act on the value that
    // sub-step 0 left.
    const bool declared = Cpu().m_TurnFlag;
    if (step == 0) {
        SetCpuAttacking(true);
        Cpu().m_TurnFlag = CpuDeclareAttackers();
        if (!Cpu().m_TurnFlag) {
            actor->SetState(CPU_STEP_POST_COMBAT_BURN);
            return;
        }
        if (GameDisplay* const display = GetGameDisplay())
            display->m_CurrentPhase = PHASE_DECLARE_ATTACKERS;
        PostDialogEvent(DIALOG_EVENT_CPU_ATTACKS, nullptr);
    } else if (step <= 2 || step == 5) {
        if (!declared) {
            actor->SetState(CPU_STEP_POST_COMBAT_BURN);
            return;
        }
        if (step == 1) {
            SetCpuAttacking(false);
            Advice().combatAdviceAnswer = false;
        } else if (step == 2) {
            // The turn advice moves the sub-step on once the learner has blocked.
            return;
        } else {
            actor->SetState(AnyFirstStrikeInCombat() ? CPU_STEP_FIRST_STRIKE : CPU_STEP_DAMAGE);
        }
    }
    SetSubStep(actor, step + 1);
}

void FirstStrikeDamage(Actor* actor)
{
    // First strike is checked again, since the combat may have changed since the attack step chose
    // this state.
    if (!AnyFirstStrikeInCombat()) {
        actor->SetState(CPU_STEP_DAMAGE);
        return;
    }
    // Assigned damage goes on the stack with a third of a second's pause. Either way, the next
    // state waits for the stack to empty.
    if (AssignCombatDamage(PLAYER_CPU, true)) {
        Delay(ThirdOfASecond());
        GetSpellStack().PushCombatDamage(PLAYER_CPU, 2);
    }
    actor->SetState(CPU_STEP_FIRST_STRIKE_STACK);
}

void RegularDamage(Actor* actor)
{
    if (AssignCombatDamage(PLAYER_CPU, false)) {
        GetSpellStack().PushCombatDamage(PLAYER_CPU, 1);
        Delay(ThirdOfASecond());
    } else {
        // With no damage to assign, combat ends here, and the stack step that follows finds the
        // stack empty.
        EndCombat();
    }
    actor->SetState(CPU_STEP_DAMAGE_STACK);
}

void PostCombatManaBurn(Actor* actor)
{
    if (ShowManaBurnWarning(u"PRE_PHYSDLG_PostCombatManaBurn_CPU"))
        return;
    ManaBurn();
    // Combat flags are cleared, and a second passes before the second main phase.
    Cpu().m_TurnFlag = false;
    s_HumanBlockStep = 0;
    Delay(Seconds(1));
    SetCpuAttacking(false);
    actor->SetState(CPU_STEP_MAIN2);
}

void ShowTurnBalloon()
{
    // The balloon object is reused; Reset runs before text and buttons are added, so nothing is
    // carried over from its last showing.
    if (s_Balloon == nullptr)
        s_Balloon = std::make_unique<WordBalloon>();
    WordBalloon& balloon = *s_Balloon;
    balloon.SetKind(CPU_TURN_BALLOON_TAG);
    balloon.SetPointerSide(POINTER_TOP_LEFT);
    balloon.Reset();
    balloon.SetScaledSize(200, 200);
    balloon.CopyText(KeyText(u"PHYSDLG_YourTurn"));
    // The OK button is index 0, and TurnOver takes answer 0 as going on to the end step.
    balloon.AddButton(KeyText(u"STR_OK"), BALLOON_TEXT, BALLOON_HIGHLIGHT, BALLOON_PRESSED, BALLOON_FONT, -1, -1);
    // In game mode 2 a Respond button is added as index 1, disabled when the human cannot respond.
    if (s_GameMode == 2) {
        balloon.AddButton(KeyText(u"PHYSDLG_BUTTON_Respond"), BALLOON_TEXT, BALLOON_HIGHLIGHT, BALLOON_PRESSED,
                          BALLOON_FONT, -1, -1);
        if (!CanPlayerRespond(PLAYER_HUMAN))
            balloon.SetButtonDisabled(1, true);
    }
    balloon.AutoSize();
    PositionLessonBox(&balloon);
    if (GameDisplay* const display = GetGameDisplay())
        display->RegisterWindow(&balloon);
    const bool dialogUp =
        IsPriorityDialogShown() || IsNormalDialogShown() || HasPriorityDialogQueued() || HasNormalDialogQueued();
    // The voice plays only when no dialog is shown or queued.
    if (HintRegistry* const hints = GetHintRegistry(); hints != nullptr && !dialogUp)
        hints->PlayVoiceLimited(u"vo_phys\\opp_yourturn.wav", 1, true);
}

// On its first call it shows the balloon, and later calls read the answer. It goes straight on
// when combatAdviceAnswer is set, and it waits while the learner asked to respond. The kind and
// pointer-side checks make sure the balloon shown is this turn prompt.
void TurnOver(Actor* actor)
{
    PhysicalAdviceState& advice = Advice();
    if (advice.respondRequest)
        return;
    if (advice.combatAdviceAnswer) {
        actor->SetState(CPU_STEP_END_STEP_BURN);
        return;
    }
    WordBalloon* const balloon = s_Balloon.get();
    if (balloon != nullptr && IsRegistered(balloon) && balloon->GetPointerSide() == POINTER_TOP_LEFT &&
        balloon->GetKindNumber() == CPU_TURN_BALLOON_TAG) {
        const int answer = balloon->GetAnswer();
        if (answer < 0)
            return;
        StopVoices();
        GetGameDisplay()->UnregisterWindow(balloon);
        balloon->ClearClickedButton();
        // Either answer unregisters the balloon. For Respond, the next call after the request
        // clears finds it unregistered and shows it again.
        if (answer == 0) {
            actor->SetState(CPU_STEP_END_STEP_BURN);
        } else {
            // The instant-answer prompt comes with the flag; its Done clears the request, and the balloon asks
            // again.
            advice.respondRequest = true;
            advice.combatAdviceAnswer = false;
            SetCanPlayNowFlag(1);
        }
        return;
    }
    ShowTurnBalloon();
}

void EndStepManaBurn(Actor* actor)
{
    if (ShowManaBurnWarning(u"PRE_PHYSDLG_EndOfTurnManaBurn_CPU"))
        return;
    ManaBurn();
    actor->SetState(CPU_STEP_DISCARD);
}

// Returns the state to CPU_STEP_TURN_START for the next CPU turn, applies mana burn, hands the
// turn to the human and resets combat damage, with a second's pause.
void HandOver(Actor* actor)
{
    ResetOnlineLesson(0);
    ApplyManaBurn(PLAYER_HUMAN);
    actor->SetState(CPU_STEP_TURN_START);
    HandTurnTo(PLAYER_HUMAN);
    ResetCombatDamage(true);
    Delay(Seconds(1));
}

void RunState(Actor* actor)
{
    const SpellStack& stack = GetSpellStack();
    switch (actor->GetState()) {
    case CPU_STEP_TURN_START:
        TurnStart(actor);
        break;
    case CPU_STEP_UNTAP:
        Untap(actor);
        break;
    case CPU_STEP_DRAW:
        Draw(actor);
        break;
    case CPU_STEP_MAIN1:
        // Both main phases go through CPU_STEP_MAIN, and s_PastCombat tells MainPhase which one it
        // is in.
        SetAfterCombat(false);
        actor->SetState(CPU_STEP_MAIN);
        break;
    case CPU_STEP_MAIN2:
        Advice().cardSpecificAdvice = false;
        SetAfterCombat(true);
        actor->SetState(CPU_STEP_MAIN);
        break;
    case CPU_STEP_MAIN:
        MainPhase(actor);
        break;
    case CPU_STEP_PRE_COMBAT_BURN:
        PreCombatManaBurn(actor);
        break;
    case CPU_STEP_ATTACK:
        DeclareAttackers(actor);
        break;
    case CPU_STEP_FIRST_STRIKE:
        FirstStrikeDamage(actor);
        break;
    case CPU_STEP_FIRST_STRIKE_STACK:
        if (stack.GetCount() == 0)
            actor->SetState(CPU_STEP_DAMAGE);
        break;
    case CPU_STEP_DAMAGE:
        RegularDamage(actor);
        break;
    case CPU_STEP_DAMAGE_STACK:
        if (stack.GetCount() == 0)
            actor->SetState(CPU_STEP_END_COMBAT);
        break;
    case CPU_STEP_END_COMBAT:
        actor->SetState(CPU_STEP_POST_COMBAT_BURN);
        // The combat maps are cleared once the damage stack has emptied, after the combat result
        // has been told ahead of the burial.
        Advice().combatMap.clear();
        Advice().combatSet.clear();
        break;
    case CPU_STEP_POST_COMBAT_BURN:
        PostCombatManaBurn(actor);
        break;
    // Same warning and burn as the end-step burn, but it leads to the turn-over balloon.
    case CPU_STEP_END_BURN:
        if (ShowManaBurnWarning(u"PRE_PHYSDLG_EndOfTurnManaBurn_CPU"))
            break;
        ManaBurn();
        actor->SetState(CPU_STEP_TURN_OVER);
        Advice().combatAdviceAnswer = false;
        break;
    case CPU_STEP_TURN_OVER:
        TurnOver(actor);
        break;
    case CPU_STEP_END_STEP_BURN:
        EndStepManaBurn(actor);
        break;
    case CPU_STEP_DISCARD:
        // Takes two calls: the first discards and sets the flag, and the second moves on to the
        // hand-over.
        if (s_CpuDiscardDone) {
            actor->SetState(CPU_STEP_HAND_OVER);
            break;
        }
        DiscardCpuPhysicalHand();
        s_CpuDiscardDone = true;
        break;
    case CPU_STEP_HAND_OVER:
        HandOver(actor);
        break;
    default:
        break;
    }
}

// The CPU's cards in its hand as they stand now: held, out of the library and not on their way out.
std::vector<CardActor*> CpuHand()
{
    std::vector<CardActor*> hand;
    for (CardActor* c : GetCardActors())
        if (c->GetOwner() == PLAYER_CPU && c->IsHeld() && !c->IsInLibrary() && c->IsNotLeaving())
            hand.push_back(c);
    return hand;
}

// Step 2 makes the next frame's DecideCpuPhysicalBlocks wait for the human's attackers to be gone.
void BlocksDecided()
{
    s_CpuBlockStep = 2;
    Advice().combatAdviceAnswer = false;
    PostDialogEvent(DIALOG_EVENT_CPU_BLOCKS, nullptr);
}

} // namespace

void CpuPhysicalTurn(Actor* actor)
{
    if (GatesHold(actor))
        return;
    // The next frame is requested before deciding, so the blocks move on every frame whatever the
    // decision does.
    if (s_CpuBlockStep == 1 || s_CpuBlockStep == 2) {
        RequestNextFrame();
        DecideCpuPhysicalBlocks();
        return;
    }
    if (!s_CpuTurn)
        return;
    // Counts frames spent in the CPU's turn.
    ++actor->m_Countdown;
    // Snapshot taken before the step, so any change the step makes can be seen afterwards.
    const int state = actor->GetState();
    const int subStep = SubStep(actor);
    const bool cpuTurn = s_CpuTurn;
    RunState(actor);
    // A step taken may lead straight to the next without showing anything: the opponent plays on by itself
    // until it waits in one step. The combat's sub-steps go on the same way.
    if (actor->GetState() != state || SubStep(actor) != subStep || s_CpuTurn != cpuTurn)
        RequestNextFrame();
}

void DecideCpuPhysicalBlocks()
{
    // Waits until no attackers remain; the step then becomes 3 if the human declared an attack,
    // else 0.
    if (s_CpuBlockStep == 2) {
        if (CountAttackingCreatures(PLAYER_HUMAN) == 0)
            s_CpuBlockStep = Human().IsAttackDeclared() ? 3 : 0;
        return;
    }
    ChooseCpuBlocks(AttackerPower::NotZero);
    BlocksDecided();
}

int DiscardCpuPhysicalHand()
{
    int discarded = 0;
    // With 9 cards held, r falls in 0..8, and r = 1 discards hand[0]. Only cards that LeavePlay
    // reports as leaving are counted.
    for (int draw = 0; draw < MAX_DISCARD_DRAWS; ++draw) {
        const std::vector<CardActor*> hand = CpuHand();
        const int held = static_cast<int>(hand.size());
        if (held <= MAX_HAND)
            break;
        // The draw counts from 1, so 0 finds no card and is drawn again.
        const int r = plat::Rand() % held;
        if (r == 0)
            continue;
        if (hand[static_cast<std::size_t>(r - 1)]->LeavePlay(LEAVE_DISCARD))
            ++discarded;
    }
    return discarded;
}

WordBalloon* GetCpuTurnBalloon()
{
    return s_Balloon.get();
}

// Creates the balloon if missing, without registering it with the display.
WordBalloon* MakeCpuTurnBalloon()
{
    if (s_Balloon == nullptr)
        s_Balloon = std::make_unique<WordBalloon>();
    return s_Balloon.get();
}

void DeleteCpuTurnBalloon()
{
    if (s_Balloon != nullptr)
        Unregister(s_Balloon.get());
    s_Balloon.reset();
}

// Also deletes the balloon and resets the advice state, so a new game starts with neither.
void ResetCpuPhysicalTurn()
{
    GetCpuPhysicalTurnWords() = CpuPhysicalTurnWords();
    DeleteCpuTurnBalloon();
    ResetPhysicalAdviceState();
}
