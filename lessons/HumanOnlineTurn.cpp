/*
 * Runs the learner's side of the online lesson game every frame: the opening hand words, the
 * mulligan question, blocking during the CPU's attack, and the learner's own turn from untap to
 * end of turn. HumanOnlineTurn is the per-frame entry point. It stops early for quit prompts, the
 * opening sequence, first-frame setup, a stack or pause held elsewhere, a loss or a mulligan, and
 * only then steps the actor's state machine through RunState. Turn progress lives in the actor's
 * state number and in shared globals such as s_PastCombat, s_AttackStep and s_HumanBlockStep.
 * s_Words keeps this code's own per-game memory. Presses are read from MouseState and taken with
 * ConsumeClick, so each press is answered by one step only.
 */
#include "lessons/HumanOnlineTurn.h"

#include "cards/BoxPlacement.h"
#include "cards/CardActor.h"
#include "cards/CornerButtons.h"
#include "cards/GameLog.h"
#include "cards/HandLayout.h"
#include "cards/MessagePrompts.h"
#include "cards/TableEffects.h"
#include "cards/TableInput.h"
#include "cards/WindowsApart.h"
#include "engine/core/TextHelpers.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/scene/ScriptParser.h"
#include "engine/sound/VoiceQueue.h"
#include "engine/sound/Wave.h"
#include "gamestate/Intro.h"
#include "gamestate/OnlineAdviceWords.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gui/OldDialog.h"
#include "lessons/ActorTypes.h"
#include "lessons/CardDrawing.h"
#include "lessons/CleanupReminder.h"
#include "lessons/CpuOnlineResponse.h"
#include "lessons/LessonFlow.h"
#include "lessons/OnlineTurnServices.h"
#include "lessons/TableFlow.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/CpuPlayChoice.h"
#include "rules/Decks.h"
#include "rules/GameQueries.h"
#include "rules/HumanPayment.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SelectedCard.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"
#include "rules/Targets.h"
#include "rules/Usability.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The index of the zone whose rectangle the mulligan arrow is placed against.
constexpr int MESSAGE_FIELD_ZONE = 15;
// The key of the message window the online turn's windows share.
constexpr int ONLINE_WINDOW_KEY = 0;
// The opening-hand box size. Placement and window share it, so the box is moved clear at its final
// size.
constexpr int HAND_BOX_WIDTH = 320;
constexpr int HAND_BOX_HEIGHT = 280;
// The arrow's tip sits ARROW_RAISE above the field's bottom. Its quad spans ARROW_WIDTH to the
// right, ARROW_ABOVE up and ARROW_BELOW down from that tip.
constexpr int ARROW_RAISE = 16;
constexpr float ARROW_WIDTH = 70.0f;
constexpr float ARROW_ABOVE = 22.0f;
constexpr float ARROW_BELOW = 21.0f;
constexpr float ARROW_DEPTH = 20.0f;
// The arrow's drawn tip lies this far inside its texture's pointing edge.
constexpr int ARROW_TIP_INSET = 22;

// Per-game memory of the learner's turn. A fresh value is assigned on the first frame and by
// ResetHumanOnlineTurn.
struct HumanTurnWords {
    bool landPlayed = false;
    // The hand card chosen for casting. It is kept across frames while its target and mana are
    // gathered.
    CardActor* casting = nullptr;
    // Set once nothing is being cast or paid and the stack is empty. A new cast may start only
    // while it is set.
    bool castAllowed = false;
    bool attackEntered = false;
    CardActor* pickedBlocker = nullptr;
    // 0 while the opening is idle, 1 while the draw window is up, 2 while the hand window is up.
    int openingStep = 0;
    bool openingRunning = false;
    // Mulligans still allowed. It starts at 7, so Mulligan can tell its first question from later
    // ones.
    int mulligansLeft = 7;
    bool mulliganVoice = false;
    bool endPromptHandled = false;
    // The untap step with nothing to untap has stood its one frame for the advisor.
    bool untapShown = false;
    // Limits the loss effect and the game count to the first loss frame.
    bool lostCounted = false;
    // Window ids passed to ShowOnlineWindow. Opening places the hand box clear of the hand only
    // while handWindow is still negative.
    int drawWindow = -1;
    int handWindow = -1;
    int lostWindow = -1;
    int noButtonWindow = -1;
    int framesInTurn = 0;
    int turnsTaken = 0;
    // Cached text: the opening-hand words, or the cannot-block explanation with the creature's
    // name.
    std::u16string text;
};

HumanTurnWords s_Words;

PlayerState& Human()
{
    return *GetPlayerState(PLAYER_HUMAN);
}

CardActor* Pointed()
{
    return GetTableInput().pointedCard;
}

bool ClickPending()
{
    return MouseState.leftClicked != 0;
}

void ConsumeClick()
{
    // Both fields are set, so later readers in the same frame treat the press as taken.
    MouseState.leftClicked = 0;
    MouseState.clickConsumed = 1;
}

void Log(std::u16string_view key, std::u16string_view arg)
{
    GameLog::Add(true, KeyText(key), {arg});
}

bool IsHumanHandCard(const CardActor* c)
{
    // A hand card is the learner's, held, out of the library and not leaving play. A null pointer
    // never counts.
    return c != nullptr && c->GetOwner() == PLAYER_HUMAN && c->IsHeld() && !c->IsInLibrary() && c->IsNotLeaving();
}

std::vector<CardActor*> HumanHand()
{
    std::vector<CardActor*> hand;
    for (CardActor* c : GetCardActors())
        if (IsHumanHandCard(c))
            hand.push_back(c);
    return hand;
}

void Explain(const char16_t* text)
{
    ShowOnlineWindow(s_Words.noButtonWindow, text, 320, 160, 0);
}

// The box that shows the learner its hand opens where the last window stood, which may lie over the hand: it moves
// clear of the hand's cards once, as it opens, and the learner may drag it after.
void PlaceBoxClearOfHand()
{
    GameDisplay* const display = GetGameDisplay();
    if (display == nullptr)
        return;
    OldDialog& box = *display->GetMessageDialog(ONLINE_WINDOW_KEY);
    // The box is sized before it is moved, so MoveBoxClear works with the size the hand window
    // will use.
    box.SetSize(HAND_BOX_WIDTH, HAND_BOX_HEIGHT, false, 0, 0);
    std::vector<RasterRect> hand;
    std::vector<RasterRect> others;
    CollectShownCardRects([](const CardActor& card) { return IsHumanHandCard(&card); }, hand, others);
    // The hand cards' rects are the ones the box is moved clear of. The other shown cards go in a
    // separate list, and the client area bounds the move.
    MoveBoxClear(box, hand, others, RasterRect{0, 0, s_ClientWidth, s_ClientHeight}, WindowsShownBefore(box));
}

void Opening()
{
    s_Words.openingRunning = true;
    // Steps 0 and 1 show the draw window. Its voice is queued only on entry from step 0 in mode 3,
    // so it plays once.
    if (s_Words.openingStep < 2) {
        if (s_Words.openingStep == 0 && s_GameMode == 3)
            QueueVoice(u"data\\wavsonl\\b014a.wav", true);
        s_Words.openingStep = 1;
        // Dealt cards are placed in the hand on every frame the draw window waits.
        PlaceDealtCardsInHand();
        // A true return ends the draw window. The voices stop, and step 2 begins with empty text
        // so the hand words are built afresh.
        if (ShowOnlineWindow(s_Words.drawWindow, KeyText(u"ONL_DrawCards"), 320, 180, 1)) {
            StopVoiceQueue();
            s_Words.openingStep = 2;
            s_Words.text.clear();
        }
        return;
    }
    if (s_Words.text.empty()) {
        // Deck colours are clamped to 0..4 before they pick words and clip numbers.
        const int h = std::clamp(GetDeckColour(PLAYER_HUMAN), 0, 4);
        const int c = std::clamp(GetDeckColour(PLAYER_CPU), 0, 4);
        s_Words.text = OpeningHandText(h, c);
        if (s_GameMode == 3) {
            QueueVoice(u"data\\wavsonl\\b015.wav", true);
            // In mode 3 the hand text is also spoken: a lead clip, then the learner's colour clip,
            // then the CPU's.
            const std::u16string own = OpeningHandClip(PLAYER_HUMAN, h);
            const std::u16string cpu = OpeningHandClip(PLAYER_CPU, c);
            QueueVoice(own.c_str(), false);
            QueueVoice(cpu.c_str(), false);
        }
    }
    if (s_Words.handWindow < 0)
        PlaceBoxClearOfHand();
    // Closing the hand window ends the opening. Step 0 with running cleared lets HumanOnlineTurn
    // go past it.
    if (ShowOnlineWindow(s_Words.handWindow, s_Words.text.c_str(), HAND_BOX_WIDTH, HAND_BOX_HEIGHT, 1)) {
        StopVoiceQueue();
        s_Words.openingStep = 0;
        s_Words.openingRunning = false;
    }
}

void FirstFrame(Actor* actor)
{
    Log(u"ONL_GL_PlayerJoin", u"");
    // The coin toss actor is spawned only when none is found by name.
    if (FindActorByName(u"cointoss") == nullptr) {
        if (Actor* const toss = SpawnActor(u"cointoss", 0, FindBehaviour(u"cointoss"), 0, 0, 0, 0, 0, 0))
            toss->m_Flags |= ACTOR_FLAG_COIN_TOSS;
    }
    // s_Words is reset after the toss is spawned. The learner then starts with one card to draw
    // and an empty graveyard.
    s_Words = HumanTurnWords{};
    SetOpeningHandSize(7);
    Human().SetLife(STARTING_LIFE, true);
    Human().m_CardsToDraw = 1;
    Human().m_GraveyardCount = 0;
    // Clearing the flag makes this setup run on a single frame.
    actor->m_Flags &= ~ACTOR_FLAG_FIRST_FRAME;
    actor->SetState(0);
    s_HumanBlockStep = 0;
    s_MulliganState = 0;
    ClearTurn();
    Human().m_DrewFromEmptyLibrary = false;
}

bool ShowLost()
{
    if (!s_Words.lostCounted) {
        s_Words.lostCounted = true;
        // The loss effect, the consumed click and CountGamePlayed happen on the first loss frame
        // only.
        PlayEffect(23, 255, 0, 0, 0, nullptr);
        ConsumeClick();
        CountGamePlayed(false);
    }
    // The text tells a loss from an empty library apart from any other loss.
    const char16_t* const text = KeyText(Human().m_DrewFromEmptyLibrary ? u"ONL_DeckYouText" : u"ONL_CPUWonGame");
    if (ShowOnlineWindow(s_Words.lostWindow, text, 240, 180, 1))
        ReturnToMenusAfterGame();
    return true;
}

// The basic game points at the question's buttons from their right: the arrow's drawn tip touches the message
// field they hang from, 16 pixels above its corner.
void DrawMulliganArrow()
{
    Raster* const raster = GetRaster();
    const int texture = GetTextureByName(u"hintarrow_left");
    if (raster == nullptr || texture <= 0)
        return;
    const RasterRect& field = GetGameDisplay()->GetZoneRectByIndex(MESSAGE_FIELD_ZONE);
    // For example, a field with right 600 and bottom 400 puts the tip at (578, 384) and draws the
    // quad from (578, 362) to (648, 405).
    const float x = static_cast<float>(field.right - ARROW_TIP_INSET);
    const float y = static_cast<float>(field.bottom - ARROW_RAISE);
    raster->DrawTextureEx(texture, x, y - ARROW_ABOVE, x + ARROW_WIDTH, y + ARROW_BELOW, ARROW_DEPTH, PRIM_COLOR_KEY);
}

void Mulligan()
{
    if (!s_Words.mulliganVoice) {
        s_Words.mulliganVoice = true;
        QueueVoice(u"data\\wavsonl\\b026.wav", true);
        QueueVoice(s_GameMode == 3 ? u"data\\wavsonl\\b027_samehand.wav" : u"data\\wavsonl\\b027.wav", false);
    }
    // The basic lesson deals its fixed hand again, one card fewer; the free game deals a new one.
    const bool first = s_Words.mulligansLeft > 6;
    if (s_GameMode == 3)
        Explain(KeyText(first ? u"ONL_MulliganExpText_SameHand" : u"ONL_MulliganExpText2_SameHand"));
    else
        Explain(KeyText(first ? u"ONL_MulliganExpText" : u"ONL_MulliganExpText2"));
    // An answer of 0 means none yet. In mode 3 the arrow is drawn on each waiting frame.
    const int answer = ShowKeyPrompt(u"ONL_MulliganPrompt", 2);
    if (answer == 0) {
        if (s_GameMode == 3)
            DrawMulliganArrow();
        return;
    }
    // The answering click is consumed and the voices stop before the answer is applied.
    ConsumeClick();
    StopVoiceQueue();
    AnswerMulligan(answer);
}

// The block step's own click, taken as it begins or goes on by itself. A click on a card in the hand is not the
// step's: it goes on to the card's own use, which starts the card or says why not.
void ConsumeBlockStepClick()
{
    if (!IsHumanHandCard(Pointed()))
        ConsumeClick();
}

bool CanBlockAnAttacker()
{
    // Looks for any CPU attacker that some learner creature could block.
    for (const CardActor* const attacker : GetCardActors())
        if (attacker->GetOwner() == PLAYER_CPU && attacker->IsAttacking() &&
            CanPlayerBlockAttacker(PLAYER_HUMAN, attacker))
            return true;
    return false;
}

// True when the frame stops here.
bool Blocking()
{
    GameDisplay* const display = GetGameDisplay();
    // The first blocking frame only takes the click and sets the phase, then stops the frame.
    if (!s_HumanBlockingEntered) {
        ConsumeBlockStepClick();
        s_HumanBlockingEntered = true;
        if (display != nullptr)
            display->m_CurrentPhase = 7;
        return true;
    }
    if (s_Words.pickedBlocker == nullptr) {
        // skipped means no instant window is offered at declare blockers, so the instant-answer
        // prompt is not shown.
        bool skipped = !OffersInstantWindow(1, STOP_DECLARE_BLOCKERS);
        // A learner none of whose creatures can block an attacker has no blocks to declare.
        if (s_HumanBlockStep == 1 && !CanBlockAnAttacker())
            s_HumanBlockStep = 2;
        // The answer starts at 1, so step 2 with no instant window proceeds as though answered.
        int answer = 1;
        if (s_HumanBlockStep == 1)
            answer = ShowKeyPrompt(u"ONL_DECL_BLOCK", 1);
        else if (!skipped)
            answer = ShowKeyPrompt(CountBlockersOfPlayer(PLAYER_HUMAN) > 0 ? u"ONL_DECL_BLOCK_IA" : u"ONL_DECL_NOBLOCK_IA", 1);
        // An answer in step 1 moves on to step 2 for instant answers. Any other answer ends
        // blocking at step 3. That includes step 1 when the window is skipped and the CPU does not
        // respond.
        if (answer != 0) {
            if (skipped && CpuOnlineRespond())
                skipped = false;
            if (s_HumanBlockStep == 1 && !skipped) {
                s_HumanBlockStep = 2;
                ConsumeBlockStepClick();
                s_DeclaringAttack = false;
            } else {
                ConsumeBlockStepClick();
                s_HumanBlockStep = 3;
                s_Words.pickedBlocker = nullptr;
                return true;
            }
        }
        // Step 2 waits on its prompt and stops the frame each time.
        if (s_HumanBlockStep == 2) {
            s_Words.pickedBlocker = nullptr;
            return true;
        }
        // To be picked as a blocker, the pointed card must be the learner's untapped creature that
        // can act.
        CardActor* const c = Pointed();
        if (c != nullptr && c->GetOwner() == PLAYER_HUMAN && c->GetCardType() == CT_CREATURE && c->CanAct() &&
            c->GetTapState() != TAP_TAPPED) {
            // A creature that cannot block gets its name added to the explanation, and the frame
            // stops.
            if (c->GetStats().hasCannotBlock) {
                s_Words.text = std::u16string(KeyText(u"ONL_CantBlockText")) + u" " + c->GetNameField();
                Explain(s_Words.text.c_str());
                s_bCloseBlock = true;
                return true;
            }
            if (ClickPending()) {
                ConsumeClick();
                s_Words.pickedBlocker = c;
                // Clicking a creature that already blocks undoes its block and keeps it picked for
                // a new one.
                if (c->GetBlockedAttacker() != nullptr) {
                    RemoveBlockerAssignment(c);
                    return true;
                }
            }
        }
        return false;
    }
    CardActor* const blocker = s_Words.pickedBlocker;
    // Answering the attacker prompt drops the chosen blocker.
    if (ShowKeyPrompt(u"ONL_BLOCK_ATTACKER", 3) != 0) {
        s_Words.pickedBlocker = nullptr;
        return true;
    }
    DrawCardGlow(blocker);
    CardActor* const attacker = Pointed();
    // Without a valid attacker under the pointer (a CPU attacker that is itself marked as blocking
    // does not count), the frame stops only while the blocker is neither dragged nor assigned.
    if (attacker == nullptr || attacker->GetOwner() != PLAYER_CPU || !attacker->IsAttacking() ||
        attacker->GetBlockedAttacker() != nullptr)
        return !blocker->IsDragging() && blocker->GetBlockedAttacker() == nullptr;
    const CreatureStats& a = attacker->GetStats();
    const CreatureStats& b = blocker->GetStats();
    const char16_t* reason = nullptr;
    // The first rule that applies gives the reason, in this order: unblockable, flying against a
    // blocker with neither flying nor flyBlock, fear, then a landwalk the learner holds a matching
    // card for.
    if (a.isUnblockable)
        reason = u"ONL_CantBlockUnblockableText";
    else if (a.flying && !b.flying && !b.flyBlock)
        reason = u"ONL_CantBlockFlyingText";
    else if (a.hasFearAttack && !CanBlockFearAttacker(blocker))
        reason = u"ONL_CantBlockFearText";
    else if (a.walk.Total() != 0 && CountCardsPayableWith(PLAYER_HUMAN, a.walk) != 0)
        reason = u"ONL_CantBlockWalkText";
    if (reason != nullptr) {
        Explain(KeyText(reason));
        // The blocking advice stays up beside the explanation of why this block is refused.
        s_bCloseBlock = true;
    }
    // The link is drawn even for a refused pair, so the learner sees what was tried.
    if (display != nullptr)
        display->DrawLinkBetweenCards(blocker, attacker, 1.0f, 1.0f, 0.0f, true, true, 12, 6.0f);
    if (ClickPending()) {
        ConsumeClick();
        // A refused block keeps its blocker chosen, and says why after the pointer has moved on.
        if (reason != nullptr) {
            ShowFieldNote(KeyText(reason));
            return false;
        }
        // A legal click assigns the block and frees the pick for the next creature.
        AssignBlocker(attacker, blocker);
        s_Words.pickedBlocker = nullptr;
    }
    return false;
}

void PlayLand(CardActor* land)
{
    // The click is consumed first, so no other step answers it.
    ConsumeClick();
    Log(u"ONL_GL_PlayerLand", KeyText(LandNameKey(land->GetColorIndex())));
    s_Words.landPlayed = true;
    land->SetHeld(false);
    land->SetTapState(TAP_READY);
    land->SetOwner(PLAYER_HUMAN);
    // Playing a land closes the window for starting a cast until MainPhase opens it again.
    s_Words.castAllowed = false;
    ClearCpuChoiceTable();
    // A card still in the hand waiting for its target or payment is given up as its Cancel would: its prompt would
    // otherwise hold the field, or its payment stay open, with no card behind them.
    CardActor* const casting = s_Words.casting;
    const TableSelection& selection = GetTableSelection();
    // A card whose X is being collected is left alone. Only a held, unmarked card is cancelled.
    if (casting != nullptr && casting->IsHeld() && casting->GetPlayedMark() == 0 &&
        !(selection.xCostCollecting && selection.xCostCard == casting))
        CancelPaymentOnCard(casting);
    s_Words.casting = nullptr;
    // Static abilities are recomputed with the new land on the table.
    ApplyStaticAbilities();
    PlayEffect(21, 255, 0, 0, 0, nullptr);
}

bool TryLandPlay()
{
    CardActor* const c = Pointed();
    // One land per turn. Only a click on a land in the learner's hand that is not being dragged
    // counts.
    if (s_Words.landPlayed || c == nullptr || c->IsInLibrary() || c->IsDragging() || !ClickPending() ||
        c->GetCardType() != CT_LAND || !IsHumanHandCard(c))
        return false;
    PlayLand(c);
    return true;
}

void MainPhase(Actor* actor)
{
    SpellStack& stack = GetSpellStack();
    // While a card is being cast its target and payment prompts hold the message field.
    if (!stack.IsPaused() && stack.GetTopController() == 0 && s_Words.casting == nullptr) {
        const bool land = !s_Words.landPlayed && HumanHasLandInHand();
        // The words offer spells only while the learner can pay for one.
        static constexpr const char16_t* KEYS[2][2][2] = {
            {{u"ONL_PRE_OK", u"ONL_PRE_NL"}, {u"ONL_PRE_LAND", u"ONL_PRE_L"}},
            {{u"ONL_POST_OK", u"ONL_POST_NL"}, {u"ONL_POST_LAND", u"ONL_POST_L"}}};
        const bool spells = CanCastFromHand(PLAYER_HUMAN, stack.GetCount() == 0);
        // For example, before combat with a land to play and no affordable spell, the key is
        // KEYS[0][1][0], ONL_PRE_LAND.
        const char16_t* const key = KEYS[s_PastCombat ? 1 : 0][land ? 1 : 0][spells ? 1 : 0];
        // A nonzero answer moves on: before combat to state 7 with the attack steps reset, after
        // combat to state 18.
        if (s_GameBegun && ShowKeyPrompt(key, 1) != 0) {
            if (!s_PastCombat) {
                s_Words.castAllowed = false;
                actor->SetState(7);
                s_Words.attackEntered = false;
                s_AttackStep = 0;
                s_CpuBlockStep = 0;
            } else {
                actor->SetState(18);
            }
            return;
        }
    }
    // A land played while the stack's top has a controller other than 0 ends the frame.
    if (TryLandPlay() && stack.GetTopController() != 0)
        return;
    if (s_Words.casting == nullptr && !GetPaymentState().paying && stack.GetCount() == 0)
        s_Words.castAllowed = true;
    CardActor* const c = Pointed();
    // A cast starts only on a click on a non-land, non-instant hand card with no refusal reason.
    // Its paid mana is cleared so payment starts fresh.
    if (s_Words.castAllowed && s_Words.casting == nullptr && IsHumanHandCard(c) && c->GetCardType() != CT_LAND &&
        c->GetCardType() != CT_INSTANT && ClickPending() && WhyCastRefused(*c).key == nullptr) {
        s_Words.casting = c;
        c->GetPaidMana().Clear();
        return;
    }
    CardActor* const card = s_Words.casting;
    // Work on the card goes on while it is held or not yet marked played.
    if (card == nullptr || !(card->IsHeld() || card->GetPlayedMark() == 0))
        return;
    // A target is asked for first. Until one is chosen or Cancel is pressed, this repeats every
    // frame.
    if (card->GetSpellEffect()->needsTarget && card->GetChosenTarget() == nullptr) {
        bool aborted = false;
        card->SetChosenTarget(ChooseTarget(card, c, false, false, true, &aborted));
        // Cancel gave the card up: without this its target prompt would come back every frame.
        if (aborted)
            s_Words.casting = nullptr;
        return;
    }
    // Once X is being collected the printed cost is paid: asking for it again would take the mana meant for X.
    const TableSelection& selection = GetTableSelection();
    const bool collectingX = selection.xCostCollecting && selection.xCostCard == card;
    if (!collectingX && card->GetCost().Total() != 0 && !BeginManaPayment(*card, false, GetClickedPoolRow())) {
        // The payment prompt's Cancel gave the card up: it goes back to the hand instead of being paid again.
        if (!GetPaymentState().paying)
            s_Words.casting = nullptr;
        return;
    }
    // Once paid, the card is marked played, and later frames no longer stop it for lack of being
    // held.
    card->SetPlayedMark(1);
    s_Words.castAllowed = false;
    // An X spell waits here while PayXCost reports more to collect. casting stays set, so the next
    // frame resumes.
    if (card->IsXSpell() && PayXCost(card))
        return;
    if (!card->GetSpellEffect()->needsTarget)
        stack.CastSpell(card, nullptr, nullptr, true, false);
    else
        CastCardAtChosenTarget(card);
    s_Words.casting = nullptr;
}

void DeclareAttackers(Actor* actor)
{
    GameDisplay* const display = GetGameDisplay();
    // While the CPU blocks, attacking waits. Its step 3 moves the turn on to state 11.
    if (s_CpuBlockStep != 0) {
        if (s_CpuBlockStep == 3) {
            s_CpuBlockStep = 0;
            actor->SetState(11);
        }
        return;
    }
    if (!s_Words.attackEntered) {
        // With no creature able to attack, combat is skipped and the turn goes straight back to
        // the main phase.
        if (CountAbleAttackers(PLAYER_HUMAN) == 0) {
            s_PastCombat = true;
            actor->SetState(5);
            return;
        }
        // The step opens at once: the field offers its OK (attack with nobody) and a press on a creature
        // declares it.
        ConsumeClick();
        if (display != nullptr)
            display->m_CurrentPhase = 6;
        s_Words.attackEntered = true;
    }
    // Nothing is declared while a payment is open.
    if (GetPaymentState().paying)
        return;
    const bool skipped = !OffersInstantWindow(0, STOP_DECLARE_ATTACKERS);
    int answer = 0;
    // Steps 0 and 1 ask for attackers. Step 2 asks for instant answers, or passes at once when no
    // instant window is offered.
    if (s_AttackStep < 2) {
        s_DeclaringAttack = true;
        answer = ShowKeyPrompt(u"ONL_DECL_ATT", 1);
    } else {
        s_DeclaringAttack = false;
        answer = skipped ? 1 : ShowKeyPrompt(u"ONL_DECL_ATT_IA", 1);
    }
    if (answer != 0) {
        ConsumeClick();
        // On an answer: no attackers returns to the main phase past combat. Step 2 or a skipped
        // window hands over to CPU blocking. Otherwise the attack is confirmed and step 2 begins.
        if (CountAttackingCreatures(PLAYER_HUMAN) == 0) {
            s_PastCombat = true;
            actor->SetState(5);
        } else if (s_AttackStep == 2 || skipped) {
            s_CpuBlockStep = 1;
        } else {
            s_AttackStep = 2;
            s_DeclaringAttack = false;
            BuildActionableCards();
        }
        return;
    }
    CardActor* const c = Pointed();
    if (c == nullptr || c->GetOwner() != PLAYER_HUMAN || c->GetCardType() != CT_CREATURE || !ClickPending() ||
        s_AttackStep == 2)
        return;
    // A click toggles a creature. A ready, able creature joins the attack and is tapped unless it
    // attacks without tapping. An attacker that can act leaves the attack and is untapped.
    if (!c->IsAttacking() && c->GetTapState() == TAP_READY && IsAbleToAttack(c)) {
        ConsumeClick();
        s_AttackStep = 1;
        PlayEffect(27, 255, 0, 0, 0, nullptr);
        if (!c->GetStats().noTapAttack)
            c->SetTapState(TAP_TAPPED);
        c->SetAttacking(true);
        c->SetBlocked(false);
        Human().SetAttackDeclared(true);
    } else if (c->IsAttacking() && c->CanAct()) {
        ConsumeClick();
        c->SetAttacking(false);
        // Removing the last attacker clears the declaration and returns to step 0.
        if (CountAttackingCreatures(PLAYER_HUMAN) == 0) {
            Human().SetAttackDeclared(false);
            s_AttackStep = 0;
        }
        PlayEffect(27, 255, 0, 0, 0, nullptr);
        if (c->GetTapState() == TAP_TAPPED)
            c->SetTapState(TAP_READY);
    }
}

void EndOfTurn(Actor* actor)
{
    if (!s_Words.endPromptHandled) {
        // The prompt waits while any actionable card remains for the learner.
        BuildActionableCards();
        if (ActionableCardsExist())
            return;
        // An offered instant window holds the turn until its prompt is answered.
        if (OffersInstantWindow(0, STOP_END_OF_TURN) && ShowKeyPrompt(u"ONL_EOT_IA_PROMPT", 1) == 0)
            return;
        s_Words.endPromptHandled = true;
        // The CPU's answers to the learner's last moments end with the prompt.
        s_HumanEndOfTurn = true;
    }
    // With more than seven cards in hand, the learner must discard, one card per click, before the
    // turn can end.
    if (HumanMustDiscard()) {
        Explain(KeyText(u"ONL_YouDiscardText"));
        ShowKeyPrompt(u"STACK_WAITING_FOR_PLAYER", 0);
        if (ClickPending() && DiscardHumanCard(Pointed()))
            ConsumeClick();
        if (HumanMustDiscard())
            return;
    }
    // A cleanup reminder that is still showing holds the turn.
    if (ShowCleanupReminder())
        return;
    ResetOnlineLesson(0);
    s_HumanEndOfTurn = false;
    ConsumeClick();
    // Leftover mana burns before the turn passes to the CPU. The counters then advance, and the
    // log shows the new turn number.
    ApplyManaBurn(PLAYER_HUMAN);
    actor->SetState(0);
    HandTurnTo(PLAYER_CPU);
    ResetCombatDamage(true);
    ++s_Words.turnsTaken;
    ++s_CompletedTurns;
    ++s_TurnNumber;
    Log(u"ONL_GL_OppTurn", IntToWString(s_TurnNumber));
}

void RunStep(Actor* actor, SpellStack& stack)
{
    switch (actor->GetState()) {
    case 20:
        // State 20 enters the turn without untapping and with nothing to draw, going straight to
        // 22.
        s_Words.landPlayed = false;
        s_PastCombat = false;
        ClearCpuChoiceTable();
        Human().m_CardsToDraw = 0;
        actor->SetState(22);
        break;
    case 0:
        // State 0 clears both players' attack declarations, then falls into the untap state.
        Human().SetAttackDeclared(false);
        GetPlayerState(PLAYER_CPU)->SetAttackDeclared(false);
        actor->SetState(1);
        [[fallthrough]];
    case 1: {
        s_Words.landPlayed = false;
        s_PastCombat = false;
        s_Words.endPromptHandled = false;
        ClearCpuChoiceTable();
        ReadySickNonLands(PLAYER_HUMAN);
        int lands = 0;
        int creatures = 0;
        CountTappedLandsAndCreatures(PLAYER_HUMAN, &lands, &creatures);
        // Tapped lands or creatures are untapped and the state stays at 1. The next frame, finding
        // none tapped, moves on.
        if (lands + creatures > 0) {
            UntapHumanCards();
            break;
        }
        // Otherwise the step would pass in the frame it began, before the advisor could say so.
        if (s_bAdvisorOn && !s_Words.untapShown) {
            s_Words.untapShown = true;
            break;
        }
        s_Words.untapShown = false;
        // One draw is queued, and state 22 waits for it.
        Human().m_CardsToDraw = 1;
        actor->SetState(22);
        break;
    }
    case 22:
        ShowKeyPrompt(u"STACK_WAITING_FOR_PLAYER", 0);
        // Draws still running, or a drawn card still pending, hold the step. A learner who has
        // lost stays here for HumanOnlineTurn's loss check.
        if (DrawPendingCards() > 0 || GetTableFlow().pendingDrawCard != nullptr)
            break;
        if (!Human().HasLost()) {
            s_Words.casting = nullptr;
            s_Words.castAllowed = false;
            actor->SetState(5);
        }
        break;
    case 5:
        MainPhase(actor);
        break;
    case 7:
        DeclareAttackers(actor);
        break;
    case 11:
        // Without first strike, combat goes straight to regular damage in state 9. With it,
        // first-strike damage is pushed and state 12 waits for the stack to empty.
        if (!AnyFirstStrikeInCombat()) {
            actor->SetState(9);
        } else {
            if (AssignCombatDamage(PLAYER_HUMAN, true))
                stack.PushCombatDamage(0, 2);
            actor->SetState(12);
        }
        break;
    case 12:
        if (stack.GetCount() == 0) {
            s_CombatDamageWord = 5;
            // Rand() % 4 picks one of effects 59 to 62.
            PlayEffect(59 + plat::Rand() % 4, 255, 0, 0, 0, nullptr);
            actor->SetState(9);
        }
        break;
    case 9:
        // Regular damage goes on the stack when any was assigned; otherwise combat ends. State 10
        // then waits for an empty stack.
        if (AssignCombatDamage(PLAYER_HUMAN, false))
            stack.PushCombatDamage(0, 1);
        else
            EndCombat();
        actor->SetState(10);
        break;
    case 10:
        if (stack.GetCount() == 0) {
            s_CombatDamageWord = 5;
            // Rand() % 4 picks one of effects 41 to 44, and the turn returns to the main phase
            // past combat.
            PlayEffect(41 + plat::Rand() % 4, 255, 0, 0, 0, nullptr);
            s_PastCombat = true;
            actor->SetState(5);
        }
        break;
    case 18:
        EndOfTurn(actor);
        break;
    default:
        break;
    }
}

void RunState(Actor* actor)
{
    SpellStack& stack = GetSpellStack();
    // For example, if state 22 becomes 5 during this frame, MainPhase runs straight away with this
    // frame's click.
    const int before = actor->GetState();
    RunStep(actor, stack);
    // A main phase takes the clicks of the frame it begins in: the table's explaining of refused clicks counts
    // them as its own, and they would otherwise go unanswered.
    if (before != 5 && actor->GetState() == 5)
        MainPhase(actor);
}

} // namespace

std::u16string OpeningHandText(int humanColour, int cpuColour)
{
    static constexpr const char16_t* LANDS[] = {u"STR_Plains", u"STR_Islands", u"STR_Swamps", u"STR_Mountains",
                                                u"STR_Forests"};
    static constexpr const char16_t* COLOURS[] = {u"STR_white", u"STR_blue", u"STR_black", u"STR_red", u"STR_green"};
    // The colours are clamped to 0..4, so both tables are indexed within their five entries.
    const int h = std::clamp(humanColour, 0, 4);
    const int c = std::clamp(cpuColour, 0, 4);
    return FormatString(KeyText(u"ONL_YOURHAND"),
                        {KeyText(LANDS[h]), KeyText(COLOURS[h]), KeyText(LANDS[c]), KeyText(COLOURS[c])});
}

std::u16string OpeningHandClip(int player, int colour)
{
    // For example, learner colour 2 gives b018.wav and CPU colour 4 gives b025.wav. Colours 0..4
    // keep the number between 16 and 25.
    return u"data\\wavsonl\\b0" + IntToWString((player == PLAYER_HUMAN ? 16 : 21) + colour) + u".wav";
}

void HumanOnlineTurn(Actor* actor)
{
    SetHumanPlayerActor(actor);
    // The close-block flag lasts one frame. Blocking sets it again while its explanation is up.
    s_bCloseBlock = false;
    GameDisplay* const display = GetGameDisplay();
    // An open quit prompt freezes the turn. A confirmed quit also resets the opening step.
    if (display != nullptr && display->m_bQuitPromptOpen)
        return;
    if (display != nullptr && display->m_bQuitConfirmed) {
        s_Words.openingStep = 0;
        return;
    }
    // When the life globes finish, the opening starts and runs alone until its windows close.
    if (TakeLifeGlobesEnded())
        s_Words.openingRunning = true;
    if (s_Words.openingRunning || s_Words.openingStep != 0) {
        Opening();
        return;
    }
    // Nothing runs until the table is ready for picking.
    if (GetTableInput().pickingReady == 0)
        return;
    if (actor->m_Flags & ACTOR_FLAG_FIRST_FRAME) {
        // The first frame's setup waits until IntroGate(15) passes.
        if (!IntroGate(15))
            return;
        FirstFrame(actor);
    }
    SpellStack& stack = GetSpellStack();
    // While the stack's top has a controller other than 0, only a land play in the main phase of
    // the learner's turn is taken.
    if (stack.GetTopController() != 0) {
        if (actor->GetState() == 5 && s_HumanTurn && !s_Words.landPlayed)
            TryLandPlay();
        return;
    }
    // The coin toss, a running globe, a paused stack or resolution, the settings menu or a CPU
    // loss each hold the turn.
    if (FindActorByName(u"cointoss") != nullptr || GetGlobeRunningWord() != 0 || stack.IsPaused() ||
        stack.m_ResolutionPaused || GetTableSelection().settingsMenuOpen || GetPlayerState(PLAYER_CPU)->HasLost())
        return;
    if (Human().HasLost()) {
        actor->SetState(0);
        ShowLost();
        return;
    }
    // Game modes above 1 ask the mulligan question before play. It repeats while s_MulliganState
    // stays 0.
    if (s_MulliganState == 0 && s_GameMode > 1) {
        Mulligan();
        return;
    }
    // Blocking runs in steps 1 and 2 on either player's turn. A false result lets the frame go on.
    if ((s_HumanBlockStep == 1 || s_HumanBlockStep == 2) && Blocking())
        return;
    if (!s_HumanTurn)
        return;
    // The learner's own instant or ability is being aimed and paid for: its prompts hold the message field and
    // the clicks are its own until it is on the stack or given up.
    const TableSelection& selection = GetTableSelection();
    if (selection.pendingSpell != nullptr || selection.pendingAbility != nullptr)
        return;
    // Only frames that reach the turn's steps are counted.
    ++s_Words.framesInTurn;
    RunState(actor);
}

void ResetHumanOnlineTurn()
{
    s_Words = HumanTurnWords{};
}

void AnswerMulligan(int answer)
{
    // Asking for a mulligan with none left is treated as keeping the hand.
    if (answer == 1 && s_Words.mulligansLeft <= 0)
        answer = 2;
    if (answer == 1) {
        // The hand is removed, the opening size drops by one and a new hand is dealt. The first
        // mulligan from 7 leaves 6 and deals six cards. s_MulliganState returns to 0, so the
        // question comes again.
        s_MulliganState = 2;
        // The old hand leaves the table altogether; the new deal may bring the same cards back.
        for (CardActor* c : HumanHand())
            RemoveActor(c);
        Log(u"ONL_GL_PlayerMulligan", u"");
        --s_Words.mulligansLeft;
        SetOpeningHandSize(GetOpeningHandSize() - 1);
        SetupDecks();
        PlaceDealtCardsInHand();
        s_MulliganState = 0;
        return;
    }
    // Keeping the hand starts the game: the turn number advances, the advisor turns on and the
    // game counts as begun.
    s_MulliganState = 1;
    Log(u"ONL_GL_PlayerKeepsHand", u"");
    ++s_TurnNumber;
    Log(s_HumanTurn ? u"ONL_GL_PlayerTurn" : u"ONL_GL_OppTurn", IntToWString(s_TurnNumber));
    s_GameBegun = true;
    s_bAdvisorOn = true;
    // The camera's game steps (mana clicks, the selected card, the CPU's answers) run only once the game started.
    GetTableFlow().gameStarted = true;
}

int GetMulligansLeft()
{
    return s_Words.mulligansLeft;
}

void SetMulligansLeft(int left)
{
    s_Words.mulligansLeft = left;
}

bool HumanMustDiscard()
{
    // Eight cards in hand require a discard; seven do not.
    return HumanHand().size() > 7;
}

bool DiscardHumanCard(CardActor* card)
{
    // A discard is accepted only while one is due and only for a card in the learner's hand.
    // Anything else returns false.
    if (!HumanMustDiscard() || !IsHumanHandCard(card))
        return false;
    QueueVoice(u"data\\sfx\\discard.wav", false);
    card->SetHeld(false);
    card->LeavePlay(LEAVE_DISCARD);
    return true;
}

bool HasHumanPlayedLand()
{
    return s_Words.landPlayed;
}

CardActor* GetHumanCastingCard()
{
    return s_Words.casting;
}

void ForgetHumanCastingCard()
{
    s_Words.casting = nullptr;
}
