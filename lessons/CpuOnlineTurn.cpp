/*
 * Plays the CPU's side of the online lesson one frame at a time. CpuOnlineTurn first passes a row
 * of gates: quit, mulligan and coin toss, the stack, the learner's play, the think delay, moving
 * cards and a lost game. It then either steps the CPU's blocks or runs one state of RunState: 0
 * and 1 reset and untap, 21 pauses, 22 draws, 5 plays lands and spells, 7 attacks, 11/12 and 9/10
 * deal damage and wait for the stack, and 18 ends the turn. Progress sits in s_Words, which is
 * cleared on the actor's first frame and by ResetCpuOnlineTurn. A step that returns true asks for
 * another frame, so the CPU plays on without input.
 */
#include "lessons/CpuOnlineTurn.h"

#include "cards/CardActor.h"
#include "cards/CornerButtons.h"
#include "cards/GameLog.h"
#include "cards/TableEffects.h"
#include "cards/TableReset.h"
#include "engine/core/FrameWake.h"
#include "engine/core/TextHelpers.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/Wave.h"
#include "gamestate/Intro.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "lessons/CleanupReminder.h"
#include "lessons/CpuBlockDecision.h"
#include "lessons/CpuOnlineResponse.h"
#include "lessons/LessonFlow.h"
#include "lessons/OnlineTurnServices.h"
#include "lessons/TableFlow.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/CpuAttack.h"
#include "rules/CpuPayment.h"
#include "rules/CpuPlayChoice.h"
#include "rules/CpuResponse.h"
#include "rules/Decks.h"
#include "rules/GameQueries.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SelectedCard.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"

#include <algorithm>
#include <vector>

namespace {

// Per-game progress of the CPU's turn, shared by every function here and reset to these defaults
// on the actor's first frame and by ResetCpuOnlineTurn.
struct CpuTurnWords {
    // Counted down one per frame in CpuOnlineTurn ahead of the blocking, moving-card and lost-game
    // checks, so a pending delay holds all of them off as well.
    int thinkDelay = 0;
    // Cleared at each turn start (state 1), so Main plays at most one land a turn.
    bool landPlayed = false;
    float untapPause = 0.0f;
    // Attack's sub-step. Main sets it to 0 before entering state 7, and the end of the untap pause
    // clears it too.
    int combatStep = 0;
    int framesInTurn = 0;
    int turnsTaken = 0;
    int endWindow = -1;
    // Makes the win's sound, click reset and CountGamePlayed happen once, however many frames the
    // end box stays up.
    bool endCounted = false;
    // Splits EndOfTurn into two passes: the prompt and discard first, then the cleanup reminder
    // and hand-over. It is cleared at every turn start.
    bool endPromptHandled = false;
};

CpuTurnWords s_Words;

// A discard of k = 0 draws again; enough tries for any hand, so a generator stuck on 0 cannot hang the game.
constexpr int MAX_DISCARD_DRAWS = 1000;

// Dereferences without a check, so the CPU's PlayerState must exist whenever this code runs.
PlayerState& Cpu()
{
    return *GetPlayerState(PLAYER_CPU);
}

void Log(std::u16string_view key, std::u16string_view arg)
{
    GameLog::Add(true, KeyText(key), {arg});
}

// Overwrites any delay still pending rather than adding to it.
void Think(int frames)
{
    s_Words.thinkDelay = frames;
}

// Rebuilt on every call, so a card that has started leaving play drops out at once; the discard
// loop relies on this to see the hand shrink.
std::vector<CardActor*> CpuHand()
{
    std::vector<CardActor*> hand;
    for (CardActor* c : GetCardActors())
        if (c->GetOwner() == PLAYER_CPU && c->IsHeld() && !c->IsInLibrary() && c->IsNotLeaving())
            hand.push_back(c);
    return hand;
}

// Ends the attack without combat. Combat is marked past and the state returns to 5, so Main's next
// call heads to end of turn instead of attacking again.
void NoAttack(Actor* actor)
{
    s_PastCombat = true;
    actor->SetState(5);
    Cpu().m_TurnFlag = false;
    s_HumanBlockStep = 0;
    Think(FramesPerSecond());
    s_DeclaringAttack = false;
}

// Takes at most one card per call. After a draw it thinks for a second and stays in state 22, and
// only a call that finds m_CardsToDraw at 0 moves on to state 5. With the single draw set at turn
// start, that takes two calls.
void Draw(Actor* actor)
{
    PlayerState& cpu = Cpu();
    while (cpu.m_CardsToDraw > 0) {
        --cpu.m_CardsToDraw;
        // Running past the library marks the CPU as having drawn from an empty library, which
        // ShowGameEnd checks to pick its text, and drops any draws left.
        if (cpu.m_NextDrawIndex >= cpu.m_LibraryCount) {
            cpu.SetDrewFromEmptyLibrary(true);
            cpu.m_CardsToDraw = 0;
            return;
        }
        // A pending skip uses up one draw without taking a card.
        if (s_CpuSkipNextDraw) {
            s_CpuSkipNextDraw = false;
            continue;
        }
        // Until s_CompletedTurns is above 0, each draw is used up without a card.
        if (s_CompletedTurns <= 0)
            continue;
        // The index was checked against m_LibraryCount above; it starts at 7, as set on the first
        // frame.
        const int id = cpu.m_Library[static_cast<std::size_t>(cpu.m_NextDrawIndex)];
        CardActor* const card = CreateCardActor(id, PLAYER_CPU);
        // Advanced whether or not creation succeeded, so each pass moves one card further into the
        // library.
        ++cpu.m_NextDrawIndex;
        if (card != nullptr) {
            card->SetInLibrary(false);
            card->SetHeld(true);
            GameDisplay* const display = GetGameDisplay();
            if (display != nullptr) {
                // The new card is placed at the top-left corner of the opponent's library
                // rectangle.
                RasterRect pile;
                display->GetOpponentLibraryRect(pile, false);
                card->m_Position.x = static_cast<float>(pile.left);
                card->m_Position.y = static_cast<float>(pile.top);
            }
        }
        Think(FramesPerSecond());
        return;
    }
    // Reached once no draws remain: a pause of a fifth of a second (6 frames at 30 per second),
    // then the main step.
    Think(FramesPerSecond() / 5);
    actor->SetState(5);
}

// Does one thing per call and stays in state 5: a land if none was played this turn, else one
// spell, so later frames keep playing. When neither is possible it ends the turn after combat. If
// nothing can attack, it marks combat past, and the next call ends the turn. Otherwise it enters
// the attack.
void Main(Actor* actor)
{
    if (!s_Words.landPlayed) {
        if (CardActor* const land = CpuChooseLandToPlay()) {
            Log(u"ONL_GL_OppLand", KeyText(LandNameKey(land->GetColorIndex())));
            PlayEffect(21, 255, 0, 0, 0, nullptr);
            s_Words.landPlayed = true;
            land->SetHeld(false);
            land->SetTapState(TAP_READY);
            land->SetOwner(PLAYER_CPU);
            Think(FramesPerSecond());
            ApplyStaticAbilities();
            return;
        }
    }
    const int count = CollectCpuPlayableCards();
    if (count > 0) {
        CardActor* card = nullptr;
        CardActor* targetCard = nullptr;
        Actor* targetPlayer = nullptr;
        // A true result from CpuChoosePlay means pass; a false result with no card also falls
        // through to the phase decision.
        if (!CpuChoosePlay(count, card, targetCard, targetPlayer) && card != nullptr) {
            ManaCost cost = card->GetCost();
            // An X spell adds the generic mana recorded as paid for X: a cost of 1 generic with 3
            // paid for X makes PayCpuCost pay 4.
            if (card->IsXSpell())
                cost.generic += card->GetPaidMana().generic;
            PayCpuCost(cost);
            SetCpuLastCastCard(card);
            GetSpellStack().CastSpell(card, targetCard, targetPlayer, true, false);
            return;
        }
    }
    // Attack reads both: a clear m_TurnFlag lets its begin-combat prompt be offered, and a block
    // step of 0 lets it past its wait for the learner's blocks.
    Cpu().m_TurnFlag = false;
    s_HumanBlockStep = 0;
    if (s_PastCombat) {
        actor->SetState(18);
        Think(FramesPerSecond() / 3);
    } else if (CountAbleAttackers(PLAYER_CPU) == 0) {
        s_PastCombat = true;
        Think(FramesPerSecond());
    } else {
        s_Words.combatStep = 0;
        actor->SetState(7);
    }
}

// False while the attack waits for the learner: a prompt's answer, the learner's instants or blocks.
bool Attack(Actor* actor)
{
    GameDisplay* const display = GetGameDisplay();
    // The prompt says the opponent is about to attack: it has decided so first.
    if (!Cpu().m_TurnFlag && s_Words.combatStep == 0 && CountCreaturesReadyToAttack(PLAYER_CPU) > 0 &&
        OffersInstantWindow(1, STOP_BEGIN_COMBAT) && PlanCpuAttack()) {
        s_DeclaringAttack = false;
        if (display != nullptr)
            display->m_CurrentPhase = 5;
        // A result of 0 is taken as no answer yet, so the same check runs again on the next call
        // with combatStep still 0.
        if (ShowKeyPrompt(u"ONL_BEGIN_COMBAT_IA", 1) == 0)
            return false;
        // Any card the learner can still play keeps the attack waiting until none remain.
        BuildActionableCards();
        if (ActionableCardsExist())
            return false;
    }
    // Step 2 below sets the learner's block step to 1; the attack resumes only when the learner's
    // side sets it to 3, or it is back at 0.
    if (s_HumanBlockStep != 0 && s_HumanBlockStep != 3)
        return false;
    // Read before the switch. Case 0 sets the flag fresh, and later cases act on the value case 0
    // left.
    const bool attack = Cpu().m_TurnFlag;
    switch (s_Words.combatStep) {
    case 0:
        s_DeclaringAttack = true;
        Cpu().m_TurnFlag = CpuDeclareAttackers();
        if (!Cpu().m_TurnFlag) {
            NoAttack(actor);
            return true;
        }
        if (display != nullptr)
            display->m_CurrentPhase = 6;
        break;
    case 1:
        if (!attack) {
            NoAttack(actor);
            return true;
        }
        s_DeclaringAttack = false;
        break;
    case 2:
        if (!attack) {
            NoAttack(actor);
            return true;
        }
        // The learner gets an instant window after attackers are declared, and then a window to
        // block.
        if (OffersInstantWindow(1, STOP_DECLARE_ATTACKERS) && ShowKeyPrompt(u"ONL_OPP_DECL_ATT_IA", 1) == 0)
            return false;
        BuildActionableCards();
        if (ActionableCardsExist())
            return false;
        s_DeclaringAttack = true;
        if (display != nullptr)
            display->m_CurrentPhase = 7;
        s_HumanBlockStep = 1;
        s_HumanBlockingEntered = false;
        break;
    // Sub-steps 3 and 4 only count. At 5 the state leaves 7 for first strike (11) or regular
    // damage (9).
    case 5:
        if (attack)
            actor->SetState(AnyFirstStrikeInCombat() ? 11 : 9);
        break;
    default:
        break;
    }
    // One sub-step per call, so declaring, prompting and blocking run on successive frames while
    // the loop keeps asking for them.
    ++s_Words.combatStep;
    return true;
}

// False while the end of turn waits for the learner's OK.
bool EndOfTurn(Actor* actor)
{
    if (!s_Words.endPromptHandled) {
        if (OffersInstantWindow(1, STOP_END_OF_TURN) && ShowKeyPrompt(u"ONL_EOT_IA_PROMPT", 1) == 0)
            return false;
        // The discard runs once, on the pass that gets past the prompt; s_CpuDiscardDone is set
        // beside it and cleared at the next turn start.
        DiscardCpuHandToSeven();
        s_Words.endPromptHandled = true;
        s_CpuDiscardDone = true;
        return true;
    }
    if (ShowCleanupReminder())
        return false;
    // Hand-over to the learner: mana burn, the state back to 0 for the CPU's next turn, and combat
    // damage reset.
    ResetOnlineLesson(0);
    ApplyManaBurn(PLAYER_HUMAN);
    actor->SetState(0);
    HandTurnTo(PLAYER_HUMAN);
    ResetCombatDamage(true);
    if (s_CombatDamageWord == 4)
        s_CombatDamageWord = 7;
    Think(FramesPerSecond());
    // Incremented before logging, so the log shows the number of the learner's coming turn; after
    // the CPU's first turn of a game it reads 1.
    ++s_TurnNumber;
    ++s_Words.turnsTaken;
    Log(u"ONL_GL_PlayerTurn", IntToWString(s_TurnNumber));
    return true;
}

// One step of the turn; false when it waits for the learner, so that nothing need be drawn until the learner acts.
bool RunState(Actor* actor)
{
    SpellStack& stack = GetSpellStack();
    switch (actor->GetState()) {
    case 0:
        GetPlayerState(PLAYER_HUMAN)->SetAttackDeclared(false);
        Cpu().SetAttackDeclared(false);
        ForgetCpuAttackPlan();
        actor->SetState(1);
        // State 0 clears both players' attack declarations and the CPU's attack plan, then runs
        // state 1 in the same frame.
        [[fallthrough]];
    case 1:
        s_Words.landPlayed = false;
        s_PastCombat = false;
        Cpu().m_ShownMana.Clear();
        ReadySickNonLands(PLAYER_CPU);
        s_CpuBlockStep = 0;
        s_CpuDiscardDone = false;
        s_Words.endPromptHandled = false;
        UntapCpuCards();
        // One draw per turn; Draw in state 22 uses it up.
        Cpu().m_CardsToDraw = 1;
        Think(FramesPerSecond());
        // Three seconds in frames, 180 at 60 per second.
        s_Words.untapPause = static_cast<float>(3 * FramesPerSecond());
        actor->SetState(21);
        break;
    case 21:
        if (s_Words.untapPause > 0.0f) {
            // Taken down by the frame step, but by at least 1, so a zero step cannot stall the
            // pause. A step of 2 at 60 per second ends it after 90 calls.
            s_Words.untapPause -= static_cast<float>(std::max(s_FrameStepInt, 1));
            return true;
        }
        s_Words.untapPause = 0.0f;
        s_Words.combatStep = 0;
        actor->SetState(22);
        break;
    case 22:
        Draw(actor);
        break;
    case 5:
        Main(actor);
        break;
    case 7:
        return Attack(actor);
    case 11:
        if (!AnyFirstStrikeInCombat()) {
            actor->SetState(9);
        } else {
            // Damage that is assigned goes on the stack with a third of a second's thought. Either
            // way, state 12 waits for the stack to empty.
            if (AssignCombatDamage(PLAYER_CPU, true)) {
                Think(FramesPerSecond() / 3);
                stack.PushCombatDamage(1, 2);
            }
            actor->SetState(12);
        }
        break;
    case 12:
        if (stack.GetCount() == 0)
            actor->SetState(9);
        break;
    case 9:
        if (AssignCombatDamage(PLAYER_CPU, false)) {
            stack.PushCombatDamage(1, 1);
            Think(FramesPerSecond() / 3);
        } else {
            // With no damage to assign, combat ends here, and state 10 then finds the stack empty.
            EndCombat();
        }
        actor->SetState(10);
        break;
    case 10:
        // Once the stack has emptied, the turn returns to state 5 with combat past, so Main plays
        // its second main phase and then ends the turn.
        if (stack.GetCount() == 0) {
            Cpu().m_TurnFlag = false;
            s_HumanBlockStep = 0;
            Think(FramesPerSecond());
            s_PastCombat = true;
            actor->SetState(5);
        }
        break;
    case 18:
        return EndOfTurn(actor);
    default:
        break;
    }
    return true;
}

bool ShowGameEnd()
{
    const bool humanLost = GetPlayerState(PLAYER_HUMAN)->HasLost();
    // Reached only after the CPU has lost, so a loss on the human's side too is shown as a draw.
    if (humanLost) {
        ShowOnlineWindow(s_Words.endWindow, KeyText(u"DrawGameText"), 240, 180, 0);
        return true;
    }
    if (!s_Words.endCounted) {
        s_Words.endCounted = true;
        PlayEffect(24, 255, 0, 0, 0, nullptr);
        MouseState.leftClicked = 0;
        CountGamePlayed(true);
    }
    // A deck-out is told apart from a plain win by the flag Draw sets on an empty library.
    const char16_t* const text =
        KeyText(Cpu().m_DrewFromEmptyLibrary ? u"ONL_DeckOpponentText" : u"ONL_PlayerWonGame");
    if (ShowOnlineWindow(s_Words.endWindow, text, 240, 180, 1)) {
        ReturnToMenusAfterGame();
        return true;
    }
    if (Actor* const cpu = FindActorByName(u"cpuplayer"))
        cpu->SetState(0);
    return true;
}

// True while the learner pays, has an ability under way or collects an X cost, or has an ability
// or spell pending; the CPU then holds still.
bool HumanIsBusy()
{
    const TableSelection& selection = GetTableSelection();
    return GetPaymentState().paying || selection.abilityStep != ABILITY_IDLE || selection.xCostCollecting ||
           selection.pendingAbility != nullptr || selection.pendingSpell != nullptr;
}

} // namespace

void CpuOnlineTurn(Actor* actor)
{
    // Set every frame, before any gate.
    SetCpuPlayerActor(actor);
    GameDisplay* const display = GetGameDisplay();
    if (display != nullptr && display->m_bQuitConfirmed)
        return;
    // Until s_MulliganState leaves 0, only the first frame or a coin toss on the table gets past
    // here; the coin toss itself is waited out further down.
    if (s_MulliganState == 0 && FindActorByName(u"cointoss") == nullptr && !(actor->m_Flags & ACTOR_FLAG_FIRST_FRAME))
        return;
    if (actor->m_Flags & ACTOR_FLAG_FIRST_FRAME) {
        // The first-frame bit stays set until the intro opens gate 15, so the setup below runs on
        // the first frame after that.
        if (!IntroGate(15))
            return;
        Log(u"ONL_GL_OppJoin", u"");
        s_Words = CpuTurnWords{};
        Think(FramesPerSecond());
        PlayerState& cpu = Cpu();
        cpu.m_GraveyardCount = 0;
        cpu.m_NextDrawIndex = 7;
        cpu.SetLife(STARTING_LIFE, true);
        cpu.m_CardsToDraw = 1;
        actor->m_Flags &= ~ACTOR_FLAG_FIRST_FRAME;
        s_CpuBlockStep = 0;
        actor->SetState(0);
        // A game played before this one in the same run leaves its turn count and any payment it broke off.
        s_TurnNumber = 0;
        GetPaymentState().paying = false;
        GetTableFlow().paymentInProgress = false;
        cpu.m_DrewFromEmptyLibrary = false;
        return;
    }
    const SpellStack& stack = GetSpellStack();
    // The CPU waits out the coin toss, a running globe, a stack held by another controller or
    // paused, the learner's play and the settings menu.
    if (FindActorByName(u"cointoss") != nullptr || GetGlobeRunningWord() != 0 || stack.GetTopController() != 0 ||
        stack.m_ResolutionPaused || stack.m_PausedWord != 0 || HumanIsBusy() || GetTableSelection().settingsMenuOpen)
        return;
    // The opponent counts its thinking in frames.
    if (s_Words.thinkDelay > 0) {
        // Asks for the next frame so the delay counts down without input.
        RequestNextFrame();
        --s_Words.thinkDelay;
        return;
    }
    const bool blocking = s_CpuBlockStep == 1 || s_CpuBlockStep == 2;
    if (IsAnyCardMoving()) {
        // Outside its turn and its blocks, the CPU does not keep the loop awake for moving cards.
        if (s_CpuTurn || blocking)
            RequestNextFrame();
        return;
    }
    if (Cpu().HasLost()) {
        ShowGameEnd();
        return;
    }
    // The learner's driver shows the end's box: the game is over, and the opponent plays no further behind it.
    if (GetPlayerState(PLAYER_HUMAN)->HasLost())
        return;
    // The opponent plays on by itself from step to step; the loop may sleep only while it waits for the learner.
    if (blocking) {
        // A false result means it waits for the learner, so no frame is requested.
        if (ChooseCpuBlockers())
            RequestNextFrame();
        return;
    }
    if (!s_CpuTurn)
        return;
    ++s_Words.framesInTurn;
    if (RunState(actor))
        RequestNextFrame();
}

int DiscardCpuHandToSeven()
{
    int discarded = 0;
    for (int tries = 0; tries < MAX_DISCARD_DRAWS; ++tries) {
        const std::vector<CardActor*> hand = CpuHand();
        if (hand.size() <= 7)
            break;
        // With 9 cards, k falls in 0..8; k = 3 discards hand[2], leaving 8, and the loop goes on
        // until 7 remain or the tries run out.
        const int k = plat::Rand() % static_cast<int>(hand.size());
        if (k == 0)
            continue;
        hand[static_cast<std::size_t>(k - 1)]->LeavePlay(LEAVE_DISCARD);
        ++discarded;
    }
    return discarded;
}

void ResetCpuOnlineTurn()
{
    s_Words = CpuTurnWords{};
}

int GetCpuCombatStep()
{
    return s_Words.combatStep;
}

// Attack acts on the new value at its next call.
void SetCpuCombatStep(int step)
{
    s_Words.combatStep = step;
}

int GetCpuThinkDelay()
{
    return s_Words.thinkDelay;
}

// A block takes two passes. Step 1 picks the blocks and sets step 2. Step 2 shows the prompt and,
// once it is answered and the learner has no card to play, sets step 3.
bool ChooseCpuBlockers()
{
    if (s_CpuBlockStep == 2) {
        // With no attackers left, step 3 follows when the human has declared an attack; otherwise
        // the step goes back to 0.
        if (CountAttackingCreatures(PLAYER_HUMAN) == 0) {
            s_CpuBlockStep = GetPlayerState(PLAYER_HUMAN)->IsAttackDeclared() ? 3 : 0;
            return true;
        }
        const char16_t* const prompt =
            CountBlockersOfPlayer(PLAYER_CPU) > 0 ? u"ONL_OPP_DECL_BLOCK_IA" : u"ONL_OPP_DECL_NOBLOCK_IA";
        if (OffersInstantWindow(0, STOP_DECLARE_BLOCKERS) && ShowKeyPrompt(prompt, 1) == 0)
            return false;
        s_DeclaringAttack = false;
        BuildActionableCards();
        if (ActionableCardsExist())
            return false;
        s_CpuBlockStep = 3;
        return true;
    }
    ChooseCpuBlocks(AttackerPower::AboveZero);
    s_CpuBlockStep = 2;
    return true;
}
