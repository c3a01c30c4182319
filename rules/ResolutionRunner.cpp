// The running of a paused resolution: once a frame the prompt advances by its step word, shows its text in the
// stack's window (physical lesson) or the message field (online lesson), plays its voice, waits for the learner
// and finally hands the stack back.
#include "cards/BoxPlacement.h"
#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/CardWindows.h"
#include "cards/LibraryDialog.h"
#include "cards/LifeToken.h"
#include "cards/MessagePrompts.h"
#include "cards/TableScene.h"
#include "cards/WindowsApart.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/HintRegistry.h"
#include "engine/sound/VoiceQueue.h"
#include "engine/sound/Wave.h"
#include "gamestate/AdviceState.h"
#include "gamestate/LessonState.h"
#include "gamestate/RulesLessonCalls.h"
#include "gamestate/TableFlowState.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "rules/Decks.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"
#include "rules/ResolutionPrompts.h"
#include "rules/SpellStack.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The learner's mat: its library, graveyard and life track.
constexpr int PLAYER_MAT_ZONE = 1;


constexpr int SOUND_SHUFFLE = 20;
constexpr int LESSON_TAG_SORCERY = 14;
constexpr int LESSON_TAG_HIDES_STACK = 11;
constexpr float ARROW_DEPTH_OFFSET = 15.0f;
constexpr float PILE_GLOW_DEPTH = 20000.0f;
constexpr float TARGET_GLOW_DEPTH = 100.0f;
// Kinds handed to the display's message prompt by ShowOnline; whatever the kind, only an answer of
// 1 is taken as the button's click.
constexpr int FIELD_NO_BUTTON = 0;
constexpr int FIELD_OK = 1;
constexpr int FIELD_CANCEL = 3;
// Button sets for Messagebox::CreateButtons: the OK set for basic rows that offer one, the Cancel
// set for a library search with no land left.
constexpr int BUTTONS_OK = 0;
constexpr int BUTTONS_CANCEL = 1;

// The one prompt window of the physical lesson. OpenPromptWindow builds it on first need and only
// DeletePromptWindows destroys it; CloseWindow merely unregisters it, so the same object is reused
// from prompt to prompt.
std::unique_ptr<Messagebox> s_pStackWindow;
// Cards the learner still has to draw or discard for the running prompt. Each draw laid on the
// pile or each accepted discard takes one off, and EndResolution sets it back to 0.
int s_PromptCardsLeft = 0;
// Basic-row outcomes recorded when rows 6 and 10 open and read by StepBasicRow. Each is cleared
// when its row ends, so a later spell starts without it.
bool s_OppDamageKilled = false;
bool s_OwnDamageKilled = false;
bool s_OwnDamageSurvived = false;
// The pending sorcery the spent-sorcery arrow points from. It is cleared when a prompt window
// opens, when ForgetSpentSorcery is given that actor, or once the card starts its forward exit
// move.
CardActor* s_pSpentSorcery = nullptr;
// Holds either a string key, for a basic row until RunPhysical formats it at step 1, or the
// formatted text of the current prompt. IsOnlinePromptShowing compares it with the shared online
// text.
std::u16string s_PromptTextBuffer;
// The last voice passed to PlayVoice. It is kept even when no hint registry played it, until
// ClearLastPromptVoice empties it.
std::u16string s_LastVoice;
// The basic-game row chosen at step 1. 0 means no basic row, and the per-effect handlers run
// instead.
int s_Row = 0;

// Dereferenced without a check: GetPlayerState is declared to return a record for players 0 and 1.
PlayerState& Human()
{
    return *GetPlayerState(PLAYER_HUMAN);
}

PlayerState& Cpu()
{
    return *GetPlayerState(PLAYER_CPU);
}

// An answer of 0 or above counts as a press; with no window nothing counts as pressed.
bool ButtonPressed()
{
    return s_pStackWindow != nullptr && s_pStackWindow->GetAnswer() >= 0;
}

// Gives an empty string for a null card or a card without a name field, so it can be passed
// straight into FormatString.
std::u16string NameOf(const CardActor* card)
{
    const char16_t* const name = card != nullptr ? card->GetNameField() : nullptr;
    return name != nullptr ? std::u16string(name) : std::u16string();
}

void PlayVoice(const char16_t* voice)
{
    // A null voice neither plays nor replaces the remembered one.
    if (voice == nullptr)
        return;
    s_LastVoice = voice;
    if (HintRegistry* const registry = GetHintRegistry())
        registry->PlayVoiceLimited(voice, -1, true);
}

RasterRect CardRectOf(const CardActor* card)
{
    // A null card gives the zeroed rectangle, so arrows and glows built from it start at the
    // origin.
    RasterRect rect{};
    if (card != nullptr)
        GetGameDisplay()->GetCardRect(card, rect, false);
    return rect;
}

int CentreX(const RasterRect& r)
{
    // Integer halving, e.g. left 10 and right 25 give 10 + 15 / 2 = 17.
    return r.left + (r.right - r.left) / 2;
}

int CentreY(const RasterRect& r)
{
    return r.top + (r.bottom - r.top) / 2;
}

void GlowAround(const RasterRect& rect, float depth)
{
    GetGameDisplay()->DrawHoverGlow(rect, depth, 255, 255, 255, false);
}

void GlowAroundCard(const CardActor* card, float depth)
{
    if (card != nullptr)
        GlowAround(CardRectOf(card), depth);
}

// Starts the human's life token on its way from the previous life.
void StartHumanLifeChange()
{
    // The token is given the record's previous life, the value before the last SetLife, so the
    // change it shows runs from that value.
    ChangeLifeTotal(GetLifeToken(PLAYER_HUMAN), 1, Human().m_PreviousLife);
}

bool HumanTokenReady()
{
    // A missing token counts as ready, and in CpuTokenIdle as idle, so waits on tokens end rather
    // than hang.
    const LifeToken* const token = GetLifeToken(PLAYER_HUMAN);
    return token == nullptr || token->IsReady();
}

bool CpuTokenIdle()
{
    const LifeToken* const token = GetLifeToken(PLAYER_CPU);
    return token == nullptr || token->IsIdle();
}

int HumanHandCount()
{
    // Counts the human's cards that are held, not lying in the library and not leaving. Discard
    // prompts cap their count with it: discard 3 with 2 cards in hand asks for 2.
    int count = 0;
    for (int i = 0; i < GetActorCount(); ++i) {
        const CardActor* const card = AsCardActor(GetActorAt(i));
        if (card != nullptr && card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() &&
            card->IsNotLeaving())
            ++count;
    }
    return count;
}

bool LandLeftInHumanLibrary()
{
    // Scans only the undrawn part, from the next-draw index up to the library count capped at 40.
    // Identifiers outside the card definitions are skipped. While a land remains, the search
    // prompt offers no Cancel button.
    const PlayerState& human = Human();
    const int end = std::min(human.m_LibraryCount, LIBRARY_CAPACITY);
    for (int i = std::max(0, human.m_NextDrawIndex); i < end; ++i) {
        const int id = human.m_Library[static_cast<std::size_t>(i)];
        if (id >= 0 && id < CD_NUMBER_OF_CARD_DEFS && g_CardDefs[id].IsLand())
            return true;
    }
    return false;
}

int CardsLeftInHumanLibrary()
{
    // Clamped at 0, e.g. count 12 and next-draw index 12 give 0, and the search then ends without
    // the shuffle step.
    return std::max(0, Human().m_LibraryCount - Human().m_NextDrawIndex);
}

// Text of the key formatted with the arguments into the buffer; the window gets a copy.
void SetPromptText(Messagebox& window, const char16_t* key, std::initializer_list<std::u16string_view> args)
{
    // A key with no string entry is shown as it stands, and a null key gives empty text. The
    // buffer keeps the text and the window receives its own copy.
    const char16_t* const text = key != nullptr ? GetString(key) : nullptr;
    s_PromptTextBuffer = text != nullptr ? FormatString(text, args) : std::u16string(key != nullptr ? key : u"");
    window.CopyText(s_PromptTextBuffer);
}

void ShowOnline(const std::u16string& text, int kind, bool* clicked)
{
    // The text is copied into the shared online prompt string before it is shown, so
    // IsOnlinePromptShowing can tell this file's prompt from any other.
    std::u16string& owner = OnlinePromptOwner();
    owner = text;
    const int answer = GetGameDisplay()->ShowMessagePrompt(owner, kind);
    if (clicked != nullptr)
        *clicked = answer == 1;
}

std::u16string Num(int value)
{
    // Decimal digits widened one char at a time, e.g. -3 becomes u"-3".
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string StringOf(const char16_t* key)
{
    // Callers pass literal keys; a key with no string entry is used as the text.
    const char16_t* const text = GetString(key);
    return text != nullptr ? std::u16string(text) : std::u16string(key);
}

} // namespace

bool IsOnlinePromptShowing()
{
    // True only while the shared online text is non-empty and equal to this file's buffer. Once
    // another prompt replaces that text, EndResolution leaves the shared string alone.
    return !OnlinePromptOwner().empty() && OnlinePromptOwner() == s_PromptTextBuffer;
}

const std::u16string& GetLastPromptVoice()
{
    return s_LastVoice;
}

void ClearLastPromptVoice()
{
    s_LastVoice.clear();
}

CardActor* GetSpentSorcery()
{
    return s_pSpentSorcery;
}

void ForgetSpentSorcery(const Actor* actor)
{
    // Compared as Actor pointers so that an actor being removed can drop the reference before it
    // goes.
    if (actor != nullptr && static_cast<const Actor*>(s_pSpentSorcery) == actor)
        s_pSpentSorcery = nullptr;
}

int CountCardsStillInLibrary()
{
    // Counts the human's cards lying on the library with a deck-card marker (PhysicalDrawDiscard
    // sets it to 1 on each card it lays) and a zero deal mark. A draw by hand lays its next card
    // only once this reaches 0.
    int count = 0;
    for (int i = 0; i < GetActorCount(); ++i) {
        const CardActor* const card = AsCardActor(GetActorAt(i));
        if (card != nullptr && card->GetOwner() == PLAYER_HUMAN && card->IsInLibrary() &&
            card->m_DeckCardMarker != 0 && card->m_DealMark == 0)
            ++count;
    }
    return count;
}

Messagebox* SpellStack::GetWindow() const
{
    // Null before the first OpenPromptWindow and after DeletePromptWindows.
    return s_pStackWindow.get();
}

bool SpellStack::IsWindowUp() const
{
    // Up means the window exists and the display has it registered; a closed but kept window is
    // not up.
    return s_pStackWindow != nullptr && GetGameDisplay()->IsWindowRegistered(s_pStackWindow.get());
}

void SpellStack::CloseWindow()
{
    if (!IsWindowUp())
        return;
    // Unregistered and emptied of text, buttons and the last click, but kept for the next prompt.
    GetGameDisplay()->UnregisterWindow(s_pStackWindow.get());
    s_pStackWindow->Reset();
    s_pStackWindow->ClearClickedButton();
}

void SpellStack::OpenPromptWindow()
{
    // Clears the once-a-game arrow counters, the prompt mode and the spent sorcery on every call.
    // The window itself is built only when none exists yet.
    m_SorceryArrowsShown = 0;
    m_DestroyArrowsShown = 0;
    m_DestroyArrowDrawn = false;
    m_PromptMode = 0;
    s_pSpentSorcery = nullptr;
    if (s_pStackWindow == nullptr) {
        s_pStackWindow = std::make_unique<Messagebox>(DIALOG_KIND_MESSAGEBOX);
        // Without a width its text would be laid out a few pixels wide, a thin bar down the screen.
        s_pStackWindow->SetScaledSize(300, 200);
    }
}

void SpellStack::DeletePromptWindows()
{
    // The library list closes even when no prompt window exists.
    CloseLibraryList();
    if (s_pStackWindow == nullptr)
        return;
    // The display and the toolkit only refer to the window: both forget it before it goes.
    GameDisplay* const display = GetGameDisplay();
    if (display->IsWindowRegistered(s_pStackWindow.get()))
        display->UnregisterWindow(s_pStackWindow.get());
    GetGUIManager()->UnregisterWindow(s_pStackWindow.get());
    s_pStackWindow.reset();
}

void SpellStack::EndResolution(bool sendAway)
{
    // A destroyed-card arrow drawn this frame counts as shown, so RunPhysical draws it no more
    // this game.
    if (m_DestroyArrowDrawn)
        ++m_DestroyArrowsShown;
    m_DestroyArrowDrawn = false;
    m_ResolutionPaused = false;
    m_PausedWord = 0;
    m_PromptState = 0;
    m_PromptCard = nullptr;
    m_PromptCode = STACK_PROMPT_NONE;
    if (IsOnlinePromptShowing())
        OnlinePromptOwner().clear();
    s_PromptTextBuffer.clear();
    s_PromptCardsLeft = 0;
    s_Row = 0;
    // In the physical lesson, prompt mode 2 asks ApplyWindowRequest to close the window in the
    // same frame. The online lesson instead clears its shared text above.
    if (m_Physical != 0)
        m_PromptMode = 2;
    if (HintRegistry* const registry = GetHintRegistry())
        registry->StopVoices();
    // The card is read before ForgetResolvingEntry drops the entry. It leaves only with sendAway,
    // when it is not a permanent, is still on the table and is not held. If its owner is the human
    // and the human has lost, it leaves as a sacrifice; otherwise it leaves without regeneration.
    // Every online handler passes false, so the card stays.
    CardActor* const card = m_ResolvingCard;
    // A spent sorcery or instant kept on the table while the prompt ran now goes.
    if (sendAway && card != nullptr && !card->IsPermanentType() && card->IsNotLeaving() && !card->IsHeld()) {
        const bool lost = card->GetOwner() == PLAYER_HUMAN && Human().HasLost();
        card->LeavePlay(lost ? LEAVE_SACRIFICE : LEAVE_NO_REGENERATION);
    }
    ForgetResolvingEntry();
    m_LandSearch = false;
}

namespace {

// The basic game's spell explanation opens: text, voice and buttons of its row. False when it ended at once.
bool OpenBasicRow(SpellStack& stack, Messagebox& window, const ResolutionPromptText& prompt)
{
    // Applies the row's effect before the window is set up. Row 5 hands the draw to the CPU's
    // hand. Row 6 with a card target notes whether the card is leaving, and ends at once if it
    // survived. Row 8 starts the human's life change and goes straight to step 2 with no window.
    // Row 9 discards the chosen card only when exactly one discard is asked, and otherwise
    // discards at random. Row 10 records whether the card target died.
    const EffectSpec& effect = *stack.m_ResolvingEffect;
    switch (prompt.row) {
    case 5:
        Cpu().m_CardsToDraw = effect.drawAmt;
        break;
    case 6:
        if (stack.m_ResolvingTargetCard != nullptr && stack.m_ResolvingTargetPlayer == nullptr) {
            s_OppDamageKilled = !stack.m_ResolvingTargetCard->IsNotLeaving();
            if (!s_OppDamageKilled) {
                stack.EndResolution(true);
                // False tells RunPhysical the resolution ended, so it must not touch the prompt
                // any further.
                return false;
            }
        }
        break;
    case 8:
        StartHumanLifeChange();
        stack.m_PausedWord = 2;
        return true;
    case 9: {
        CardActor* const chosen = AsCardActor(stack.m_ResolvingCard->GetChosenTarget());
        if (effect.discardAmt == 1 && chosen != nullptr)
            chosen->LeavePlay(LEAVE_DISCARD);
        else
            stack.CpuDiscardAtRandom(effect.discardAmt);
        break;
    }
    case 10:
        if (const CardActor* const target = stack.m_ResolvingTargetCard;
            target != nullptr && stack.m_ResolvingTargetPlayer == nullptr) {
            s_OwnDamageKilled = !target->IsNotLeaving();
            s_OwnDamageSurvived = target->IsNotLeaving();
        }
        break;
    default:
        break;
    }
    window.Reset();
    window.ClearClickedButton();
    if (prompt.okButton)
        window.CreateButtons(BUTTONS_OK);
    // Row 5's button starts disabled; StepBasicRow enables it once the CPU's hand animation is
    // done.
    if (prompt.row == 5)
        window.SetButtonDisabled(0, true);
    PlayVoice(prompt.voice);
    // Only the key is stored here. RunPhysical formats it with the card and life values while the
    // step word is still 1, then moves to step 2.
    s_PromptTextBuffer = prompt.key != nullptr ? prompt.key : u"";
    stack.m_PromptMode = 1;
    return true;
}

// The amount a basic row's text shows.
int RowAmount(const EffectSpec& effect, int row)
{
    // The value that fills the third formatting argument: the life change for row 4, cards drawn
    // for row 5, cards discarded for row 9, damage for every other row.
    switch (row) {
    case 4:
        return effect.modLifeAmt;
    case 5:
        return effect.drawAmt;
    case 9:
        return effect.discardAmt;
    default:
        return effect.damageAmt;
    }
}

// Later steps of a basic row: waits as the row says, then ends.
void StepBasicRow(SpellStack& stack, Messagebox& window)
{
    const int humanLife = Human().GetLife();
    const int cpuLife = Cpu().GetLife();
    const bool pressed = ButtonPressed();
    switch (s_Row) {
    // Rows 1 and 3 glow around the target, at the fixed depth 100 for row 3 and at the card's own
    // depth for row 1, and end once the human has no pending cards.
    case 1:
    case 3:
        GlowAroundCard(stack.m_ResolvingTargetCard, s_Row == 3 ? TARGET_GLOW_DEPTH
                                                                : (stack.m_ResolvingTargetCard != nullptr
                                                                       ? stack.m_ResolvingTargetCard->m_Position.z
                                                                       : 0.0f));
        if (CountPendingCards(PLAYER_HUMAN) == 0)
            stack.EndResolution(true);
        return;
    case 2:
        // If the human died the learner has to press; otherwise the row waits until the human's
        // token is ready and the CPU's token is idle.
        if (humanLife < 1 ? pressed : HumanTokenReady() && CpuTokenIdle())
            stack.EndResolution(true);
        return;
    case 4:
        // The button stays disabled while the CPU's life token is moving.
        if (window.GetButtonCount() > 0)
            window.SetButtonDisabled(0, !CpuTokenIdle());
        if (pressed)
            stack.EndResolution(true);
        return;
    case 5:
        // Step 2 waits for the CPU's draw. If the CPU has lost by then (for example by drawing
        // from an empty library), the row ends. Otherwise the button is enabled and step 3 waits
        // for a press.
        if (stack.m_PausedWord == 2) {
            if (Cpu().HasLost()) {
                stack.EndResolution(true);
            } else if (g_RulesLessonCalls.IsHandAnimationBusy == nullptr || !g_RulesLessonCalls.IsHandAnimationBusy()) {
                if (window.GetButtonCount() > 0)
                    window.SetButtonDisabled(0, false);
                stack.m_PausedWord = 3;
            }
        } else if (pressed) {
            stack.EndResolution(true);
        }
        return;
    case 6:
        // After a kill, the dying target keeps its glow until no pending cards remain. Without a
        // kill, a dead human must press. If the human's token is not yet ready, its life change is
        // started and the row ends at once; otherwise a press ends it.
        if (s_OppDamageKilled) {
            GlowAroundCard(stack.m_ResolvingTargetCard, stack.m_ResolvingTargetCard != nullptr
                                                            ? stack.m_ResolvingTargetCard->m_Position.z
                                                            : 0.0f);
            if (CountPendingCards(PLAYER_HUMAN) == 0) {
                s_OppDamageKilled = false;
                stack.EndResolution(true);
            }
            return;
        }
        if (humanLife < 1) {
            if (pressed)
                stack.EndResolution(true);
            return;
        }
        if (!HumanTokenReady()) {
            StartHumanLifeChange();
            stack.EndResolution(true);
        } else if (pressed) {
            stack.EndResolution(true);
        }
        return;
    case 7:
        // A dead CPU waits for a press. Otherwise the row ends as soon as the human's token is not
        // ready, after starting its life change.
        if (cpuLife < 1) {
            if (pressed)
                stack.EndResolution(true);
        } else if (!HumanTokenReady()) {
            StartHumanLifeChange();
            stack.EndResolution(true);
        }
        return;
    case 8:
        if (HumanTokenReady())
            stack.EndResolution(true);
        return;
    case 9: {
        // Glows around the opponent's graveyard, and the button stays disabled while the hand demo
        // is busy.
        RasterRect pile{};
        GetGameDisplay()->GetOpponentGraveyardRect(pile, false);
        GlowAround(pile, PILE_GLOW_DEPTH);
        if (window.GetButtonCount() > 0)
            window.SetButtonDisabled(0, g_RulesLessonCalls.IsHandDemoBusy != nullptr &&
                                            g_RulesLessonCalls.IsHandDemoBusy());
        if (pressed)
            stack.EndResolution(true);
        return;
    }
    case 10: {
        bool done = false;
        // With neither outcome recorded (a player target or no card target), a dead CPU needs a
        // press; otherwise the end of the voice or a press ends the row. A killed card ends on the
        // voice's end or a press; a surviving card ends only on a press.
        if (!s_OwnDamageKilled && !s_OwnDamageSurvived)
            done = cpuLife < 1 ? pressed : GetCurrentVoice() == 0 || pressed;
        else
            done = (s_OwnDamageKilled && GetCurrentVoice() == 0) || pressed;
        if (done) {
            s_OwnDamageKilled = false;
            s_OwnDamageSurvived = false;
            stack.EndResolution(true);
        }
        return;
    }
    default:
        return;
    }
}

void PhysicalDrawDiscard(SpellStack& stack, Messagebox& window)
{
    const EffectSpec& effect = *stack.m_ResolvingEffect;
    // The human side is chosen only when the target player is the actor named "player"; any other
    // target, or none, runs the CPU side.
    const bool human = stack.m_ResolvingTargetPlayer != nullptr &&
                       stack.m_ResolvingTargetPlayer == FindActorByName(u"player");
    const std::u16string name = NameOf(stack.m_ResolvingCard);
    // Step words: 1 sets up the draw, 2 draws, 3 sets up the discard, and 4 or more discards. A
    // draw amount of 0 skips straight to the discard.
    switch (stack.m_PausedWord) {
    case 1:
        if (effect.drawAmt == 0) {
            stack.m_PausedWord = 3;
            return;
        }
        if (human) {
            s_PromptCardsLeft = effect.drawAmt;
            const ResolutionPromptText prompt = GetDrawPrompt(stack.m_ResolvingIsAbility, effect.drawAmt);
            PlayVoice(prompt.voice);
            window.ClearButtons();
            SetPromptText(window, prompt.key, {name, Num(effect.drawAmt)});
            stack.m_PromptMode = 1;
        } else {
            Cpu().m_CardsToDraw = effect.drawAmt;
        }
        stack.m_PausedWord = 2;
        return;
    case 2:
        if (!human) {
            // Asking whether the drawing hand is busy steps it, as the CPU's land search does.
            if (g_RulesLessonCalls.IsHandAnimationBusy == nullptr || !g_RulesLessonCalls.IsHandAnimationBusy())
                stack.m_PausedWord = 3;
            return;
        }
        // One card at a time: the next card is laid only after the previous one has left the pile.
        // With 2 to draw: card A is laid (1 left), the learner drags it, card B is laid (0 left),
        // and once B is dragged the step moves to 3.
        if (CountCardsStillInLibrary() != 0)
            return;
        if (s_PromptCardsLeft == 0) {
            stack.m_PausedWord = 3;
            return;
        }
        // The next-draw index must stay below the library count and the capacity. Past that the
        // player draws from an empty library, which loses the game, and the resolution ends.
        if (PlayerState& record = Human(); record.m_NextDrawIndex < std::min(record.m_LibraryCount, LIBRARY_CAPACITY)) {
            CardActor* const card =
                CreateCardActor(record.m_Library[static_cast<std::size_t>(record.m_NextDrawIndex)], PLAYER_HUMAN);
            ++record.m_NextDrawIndex;
            --s_PromptCardsLeft;
            if (card != nullptr) {
                // It lies on the pile until the learner drags it to the hand.
                card->SetInLibrary(true);
                card->m_DeckCardMarker = 1;
                RasterRect pile{};
                GetGameDisplay()->GetPlayerLibraryRect(pile, true);
                card->m_Position.x = static_cast<float>(pile.left);
                card->m_Position.y = static_cast<float>(pile.top);
                // Target and previous position equal the position, so the card sits still on the
                // pile instead of moving.
                card->m_TargetPoint.x = card->m_Position.x;
                card->m_TargetPoint.y = card->m_Position.y;
                card->m_PreviousPosition = card->m_Position;
                GetTableFlow().cardDrawnByHand = card;
            }
        } else {
            record.SetDrewFromEmptyLibrary(true);
            stack.EndResolution(true);
        }
        return;
    case 3:
        if (effect.discardAmt == 0) {
            stack.EndResolution(true);
            return;
        }
        // The CPU discards the chosen card only for Prailgast with a chosen target; otherwise it
        // discards at random. The voice plays only for a spell, not an ability, that the human
        // cast.
        if (!human) {
            CardActor* const chosen = AsCardActor(stack.m_ResolvingCard->GetChosenTarget());
            if (stack.m_ResolvingCard->GetId() == CD_PRAILGAST && chosen != nullptr) {
                chosen->LeavePlay(LEAVE_DISCARD);
            } else {
                stack.CpuDiscardAtRandom(effect.discardAmt);
                if (stack.m_ResolvingCard->GetOwner() == PLAYER_HUMAN && !stack.m_ResolvingIsAbility)
                    PlayVoice(u"vo_phys\\basic_spell_oppdiscard.wav");
            }
        } else {
            stack.m_PromptCard = nullptr;
            // Capped by the hand: a discard of 2 with 1 card in hand asks for 1.
            s_PromptCardsLeft = std::min(effect.discardAmt, HumanHandCount());
            const ResolutionPromptText prompt = GetDiscardPrompt(stack.m_ResolvingCard->GetOwner() == PLAYER_CPU,
                                                                 stack.m_ResolvingIsAbility, s_PromptCardsLeft);
            PlayVoice(prompt.voice);
            window.ClearButtons();
            SetPromptText(window, prompt.key, {name, Num(s_PromptCardsLeft)});
            stack.m_PromptMode = 1;
        }
        stack.m_PausedWord = 4;
        return;
    default:
        // Each frame, a held human card dropped on the prompt is discarded and counted, one at a
        // time. The human side ends once the count is 0; the CPU side ends once the hand demos are
        // idle.
        if (human && s_PromptCardsLeft != 0) {
            CardActor* const dropped = stack.m_PromptCard;
            if (dropped != nullptr && dropped->GetOwner() == PLAYER_HUMAN && dropped->IsHeld()) {
                dropped->LeavePlay(LEAVE_DISCARD);
                stack.m_PromptCard = nullptr;
                --s_PromptCardsLeft;
            }
        } else if (human || g_RulesLessonCalls.AreHandDemosIdle == nullptr || g_RulesLessonCalls.AreHandDemosIdle()) {
            stack.EndResolution(true);
        }
        return;
    }
}

void PhysicalHumanSearch(SpellStack& stack, Messagebox& window)
{
    switch (stack.m_PausedWord) {
    case 1:
        // The list would lie over a refused card's error box: the search waits until that card is taken back.
        if (IsRefusedCardParked())
            return;
        stack.m_ResolvingTargetCard = nullptr;
        window.Reset();
        window.ClearClickedButton();
        if (!LandLeftInHumanLibrary())
            window.CreateButtons(BUTTONS_CANCEL);
        SetPromptText(window, u"PHYS_PROMPT_ZOLAKSAR_SEARCH", {});
        PlayVoice(u"vo_phys\\basic_spell_zolaksar01.wav");
        stack.m_PromptMode = 1;
        stack.OpenLibraryList(PLAYER_HUMAN, 40, true);
        stack.m_PausedWord = 2;
        return;
    case 2: {
        // The button exists only when no land is left, so Cancel is the one way out of a search
        // with nothing to find.
        if (ButtonPressed()) {
            stack.CloseLibraryList();
            stack.EndResolution(true);
            return;
        }
        // The library list sets the target card when the learner picks one. Until then the step
        // keeps waiting.
        CardActor* const card = stack.m_ResolvingTargetCard;
        if (card == nullptr)
            return;
        card->SetInLibrary(false);
        card->SetHeld(false);
        card->SetExitMove(0);
        // The chosen card goes onto the table tapped for the tapped kind and ready otherwise. An
        // emptied library ends the resolution without the shuffle step.
        card->SetTapState(stack.m_ResolvingEffect->raiseTutorType == RAISETUTOR_TOPLAYTAPPED ? TAP_TAPPED
                                                                                            : TAP_READY);
        stack.CloseLibraryList();
        if (CardsLeftInHumanLibrary() == 0) {
            stack.EndResolution(true);
            return;
        }
        window.ClearButtons();
        SetPromptText(window, u"PRE_PHYS_PROMPT_ZOLAKSAR_SHUFFLE", {});
        stack.m_PromptMode = 1;
        PlayVoice(u"vo_phys\\basic_spell_zolaksar02.wav");
        stack.m_PausedWord = 3;
        return;
    }
    default: {
        GameDisplay& display = *GetGameDisplay();
        RasterRect pile{};
        display.GetPlayerLibraryRect(pile, false);
        GlowAround(pile, PILE_GLOW_DEPTH);
        // Each frame an arrow runs from the window's centre to the library pile. Only a left click
        // inside the pile that is not over any GUI window shuffles the rest of the library, and
        // the click is used up so nothing else acts on it.
        const RasterRect from{window.GetLeft(), window.GetTop(), window.GetRight(), window.GetBottom()};
        const int fx = CentreX(from);
        const int fy = CentreY(from);
        const int ex = CentreX(pile);
        const int ey = CentreY(pile);
        display.DrawCurvedArrow(fx, fy, fx + (ex - fx) / 2, fy, ex, ey, 0.5f, 1.0f, 1.0f, 1.0f, 0.5f, false, true, 16,
                                window.GetDepth() + ARROW_DEPTH_OFFSET);
        const bool overPile = MouseState.x >= pile.left && MouseState.x < pile.right && MouseState.y >= pile.top &&
                              MouseState.y < pile.bottom;
        if (MouseState.leftClicked != 0 && overPile && GetGUIManager()->GetWindowAt(MouseState.x, MouseState.y) == nullptr) {
            MouseState.leftClicked = 0;
            PlayEffect(SOUND_SHUFFLE, 255, 0, 0, 0, nullptr);
            ShuffleRestOfHumanLibrary();
            stack.EndResolution(true);
        }
        return;
    }
    }
}

void PhysicalCpuSearch(SpellStack& stack, Messagebox& window)
{
    const EffectSpec& effect = *stack.m_ResolvingEffect;
    const int kind = effect.raiseTutorType;
    // Only searches that put a card into play are shown; any other kind ends at once.
    if (kind != RAISETUTOR_TOPLAY && kind != RAISETUTOR_TOPLAYTAPPED) {
        stack.EndResolution(true);
        return;
    }
    CardActor* const land = stack.m_ResolvingTargetCard;
    switch (stack.m_PausedWord) {
    case 1:
        // The explaining window appears only in the basic game for Zolaksar. A target that is not
        // a land, or a land of that colour the CPU cannot find, ends the resolution.
        if (s_GameMode == 1 && stack.m_ResolvingCard->GetId() == CD_ZOLAKSAR) {
            window.Reset();
            window.ClearClickedButton();
            SetPromptText(window, u"PHYS_BASIC_OPPSPELL_ZOLAKSAR", {NameOf(stack.m_ResolvingCard)});
            window.AutoSize();
            GetGameDisplay()->PlaceAdviceWindow(&window);
            stack.m_PromptMode = 1;
        }
        if (stack.m_ResolvingTarget != nullptr && stack.m_ResolvingTarget->type == TT_LAND &&
            stack.CpuSearchLibraryForLand(stack.m_ResolvingTarget->color, kind == RAISETUTOR_TOPLAYTAPPED))
            stack.m_PausedWord = 2;
        else
            stack.EndResolution(true);
        return;
    case 2:
        // Asking whether the drawing hand is busy also steps it: the CPU's turn driver does not while its spell
        // resolves, and the hand would never deal the land.
        if ((g_RulesLessonCalls.IsHandAnimationBusy == nullptr || !g_RulesLessonCalls.IsHandAnimationBusy()) &&
            land != nullptr) {
            land->SetHeld(false);
            stack.m_PausedWord = 3;
        }
        return;
    case 3:
        // Once the hand demos are idle the land is tapped, and the next step shuffles the CPU's
        // library and ends.
        if (g_RulesLessonCalls.AreHandDemosIdle == nullptr || g_RulesLessonCalls.AreHandDemosIdle()) {
            if (land != nullptr)
                land->SetTapState(TAP_TAPPED);
            stack.m_PausedWord = 4;
        }
        return;
    default:
        ShuffleRestOfCpuLibrary();
        PlayEffect(SOUND_SHUFFLE, 255, 0, 0, 0, nullptr);
        stack.EndResolution(true);
        return;
    }
}

void OnlineDrawDiscard(SpellStack& stack)
{
    const EffectSpec& effect = *stack.m_ResolvingEffect;
    switch (stack.m_PausedWord) {
    case 1:
        stack.m_PromptCard = nullptr;
        s_PromptCardsLeft = 0;
        // The callback is called every frame until it reports 0 pending cards; a missing callback
        // counts as 0. A human who lost by drawing ends the resolution there.
        if (g_RulesLessonCalls.DrawPendingCards == nullptr || g_RulesLessonCalls.DrawPendingCards() == 0) {
            if (Human().HasLost())
                stack.EndResolution(true);
            else
                stack.m_PausedWord = 2;
        }
        return;
    case 2:
        if (effect.discardAmt == 0) {
            stack.EndResolution(true);
            return;
        }
        s_PromptCardsLeft = std::min(effect.discardAmt, HumanHandCount());
        stack.m_PausedWord = 3;
        return;
    default: {
        // The text is rebuilt and shown every frame, so the count it states drops as cards go:
        // "2", then "1". At 0 the resolution ends.
        if (s_PromptCardsLeft == 0) {
            stack.EndResolution(true);
            return;
        }
        const char16_t* const key = GetOnlineDiscardKey(s_PromptCardsLeft);
        const char16_t* const format = GetString(key);
        s_PromptTextBuffer = FormatString(format != nullptr ? format : key,
                                          {NameOf(stack.m_ResolvingCard), Num(s_PromptCardsLeft)});
        ShowOnline(s_PromptTextBuffer, FIELD_NO_BUTTON, nullptr);
        CardActor* const dropped = stack.m_PromptCard;
        if (dropped != nullptr && dropped->GetOwner() == PLAYER_HUMAN && dropped->IsHeld()) {
            dropped->LeavePlay(LEAVE_DISCARD);
            stack.m_PromptCard = nullptr;
            --s_PromptCardsLeft;
        }
        return;
    }
    }
}

int LibraryOwner(const SpellStack& stack)
{
    // With no resolving card the human's library is used.
    return stack.m_ResolvingCard != nullptr ? stack.m_ResolvingCard->GetOwner() : PLAYER_HUMAN;
}

void OnlineLookAtTop(SpellStack& stack)
{
    const int owner = LibraryOwner(stack);
    // The top card is shown in a one-card list that cannot be rearranged, with an OK prompt each
    // frame. On the click that card is made: a creature goes to step 2, any other card leaves play
    // and the resolution ends.
    if (stack.m_PausedWord == 1) {
        stack.OpenLibraryList(owner, 1, false);
        s_PromptTextBuffer = StringOf(u"STACK_OK_TO_CONTINUE");
        bool clicked = false;
        ShowOnline(s_PromptTextBuffer, FIELD_OK, &clicked);
        if (!clicked)
            return;
        PlayerState& record = *GetPlayerState(owner);
        CardActor* card = nullptr;
        if (record.m_NextDrawIndex < std::min(record.m_LibraryCount, LIBRARY_CAPACITY)) {
            card = CreateCardActor(record.m_Library[static_cast<std::size_t>(record.m_NextDrawIndex)], owner);
            ++record.m_NextDrawIndex;
        }
        stack.m_ResolvingTargetCard = card;
        if (card != nullptr && card->GetCardType() == CT_CREATURE) {
            stack.m_PausedWord = 2;
            return;
        }
        if (card != nullptr)
            card->LeavePlay(LEAVE_NO_REGENERATION);
        stack.CloseLibraryList();
        stack.EndResolution(false);
        return;
    }
    // Step 2 puts the creature on the table as paid, in its arrival tap state.
    if (CardActor* const card = stack.m_ResolvingTargetCard) {
        card->SetInLibrary(false);
        card->SetHeld(false);
        card->m_PaidState = 1;
        card->SetExitMove(0);
        card->SetTapState(card->ArrivalTapState());
    }
    stack.CloseLibraryList();
    stack.EndResolution(false);
}

void OnlineSearch(SpellStack& stack)
{
    // Only the human's own searches are prompted online; a CPU card's search ends at once.
    if (LibraryOwner(stack) != PLAYER_HUMAN) {
        stack.EndResolution(false);
        return;
    }
    const int kind = stack.m_ResolvingEffect->raiseTutorType;
    if (stack.m_PausedWord == 1) {
        stack.m_ResolvingTargetCard = nullptr;
        stack.OpenLibraryList(PLAYER_HUMAN, 40, true);
        stack.m_PausedWord = 2;
        return;
    }
    // A search for a land says so: the list shows every card of the library, and only its lands may be taken.
    const bool land = stack.m_ResolvingTarget != nullptr && stack.m_ResolvingTarget->type == TT_LAND;
    if (kind == RAISETUTOR_TOHAND)
        s_PromptTextBuffer = StringOf(u"ONL_TUTOR_TOHAND");
    else
        s_PromptTextBuffer = StringOf(land ? u"ONL_TUTOR_LAND_TOPLAY" : u"ONL_TUTOR_TOPLAY");
    bool cancelled = false;
    ShowOnline(s_PromptTextBuffer, FIELD_CANCEL, &cancelled);
    CardActor* const card = stack.m_ResolvingTargetCard;
    // No card picked yet: only Cancel ends the search, and otherwise it waits for the next frame.
    if (card == nullptr) {
        if (cancelled) {
            stack.CloseLibraryList();
            stack.EndResolution(false);
        }
        return;
    }
    card->SetInLibrary(false);
    card->SetExitMove(0);
    // To the hand the card is held and off the table. Into play it is tapped or ready by kind, and
    // a non-land is marked paid. The rest of the human's library is shuffled either way.
    if (kind == RAISETUTOR_TOHAND) {
        card->SetHeld(true);
        card->SetTapState(TAP_OFF_TABLE);
    } else {
        card->SetHeld(false);
        card->SetTapState(kind == RAISETUTOR_TOPLAYTAPPED ? TAP_TAPPED : TAP_READY);
        if (!card->IsLand())
            card->m_PaidState = 1;
    }
    ShuffleRestOfHumanLibrary();
    stack.CloseLibraryList();
    stack.EndResolution(false);
}

void OnlineSpy(SpellStack& stack)
{
    const EffectSpec& effect = *stack.m_ResolvingEffect;
    const Actor* const chosen = stack.m_ResolvingCard->GetChosenTarget();
    // The human's library is looked at only when the chosen target is the actor named "player";
    // any other choice looks at the CPU's.
    const int player = chosen != nullptr && chosen == FindActorByName(u"player") ? PLAYER_HUMAN : PLAYER_CPU;
    // The list opens on the first frame only, as one row of spyAmt cards that can be rearranged
    // when the effect allows it.
    if (!stack.IsLibraryListOpen()) {
        stack.OpenLibraryList(player, effect.spyAmt, effect.spyRearrange);
        if (LibraryDialog* const list = stack.GetLibraryList())
            list->SetGridSize(effect.spyAmt, 1);
        if (Messagebox* const window = stack.GetWindow())
            GetGameDisplay()->PlaceAdviceWindow(window);
    }
    s_PromptTextBuffer = StringOf(u"STACK_OK_TO_CONTINUE");
    bool clicked = false;
    ShowOnline(s_PromptTextBuffer, FIELD_OK, &clicked);
    if (clicked) {
        stack.CloseLibraryList();
        stack.EndResolution(false);
    }
}

void RunPhysical(SpellStack& stack, Messagebox& window)
{
    const EffectSpec& effect = *stack.m_ResolvingEffect;
    const int step = stack.m_PausedWord;
    // The destroyed-card arrow, shown once a game in the basic game.
    stack.m_DestroyArrowDrawn = false;
    // Drawn every frame while the human's target is on its backward exit move. The flag lets
    // EndResolution count the arrow once.
    if (const CardActor* const target = stack.m_ResolvingTargetCard;
        s_GameMode == 1 && stack.m_DestroyArrowsShown == 0 && target != nullptr &&
        target->GetOwner() == PLAYER_HUMAN && target->IsExitMoveBackward()) {
        const RasterRect from = CardRectOf(target);
        RasterRect pile{};
        GetGameDisplay()->GetPlayerGraveyardRect(pile, false);
        const int sx = CentreX(from);
        const int sy = CentreY(from);
        const int ex = CentreX(pile);
        const int ey = CentreY(pile);
        GetGameDisplay()->DrawCurvedArrow(sx, sy, sx + (ex - sx) / 2, sy + (ey - sy) / 2, ex, ey, 0.0f, 1.0f, 1.0f,
                                          1.0f, 0.5f, false, true, 16, target->m_Position.z + ARROW_DEPTH_OFFSET);
        stack.m_DestroyArrowDrawn = true;
    }
    bool handled = false;
    // Basic-game spells, not abilities, try a row at step 1. Row 0 falls through to the per-effect
    // handlers. At later steps a chosen row is stepped, and the frame stops here once it has
    // ended.
    if (s_GameMode == 1 && !stack.m_ResolvingIsAbility) {
        if (step == 1) {
            const ResolutionPromptText prompt = GetBasicSpellPrompt(stack);
            s_Row = prompt.row;
            if (s_Row != 0) {
                handled = true;
                if (!OpenBasicRow(stack, window, prompt))
                    return;
            }
        } else if (s_Row != 0) {
            handled = true;
            StepBasicRow(stack, window);
            if (!stack.IsPaused())
                return;
        }
    }
    if (step == 1 && stack.m_PromptMode == 1 && handled) {
        // An empty key means the row has nothing to say, so the resolution ends.
        if (s_PromptTextBuffer.empty()) {
            stack.EndResolution(true);
            return;
        }
        const std::u16string key = s_PromptTextBuffer;
        const char16_t* const text = GetString(key.c_str());
        const CardActor* const target = stack.m_ResolvingTargetCard;
        const std::u16string targetName = stack.m_ResolvingTargetPlayer == nullptr ? NameOf(target) : u"";
        // Arguments in order: card name, target card name (empty for a player target), row amount,
        // human previous and current life, CPU previous life, target toughness (0 for a player
        // target).
        s_PromptTextBuffer =
            FormatString(text != nullptr ? text : key,
                         {NameOf(stack.m_ResolvingCard), targetName, Num(RowAmount(effect, s_Row)),
                          Num(Human().m_PreviousLife), Num(Human().GetLife()),
                          Num(Cpu().m_PreviousLife),
                          Num(target != nullptr && stack.m_ResolvingTargetPlayer == nullptr
                                          ? target->GetStats().toughness
                                          : 0)});
        window.CopyText(s_PromptTextBuffer);
        window.AutoSize();
        stack.m_PausedWord = 2;
    }
    // The per-effect handlers run only outside a basic row and while no show request from this
    // frame's prompt is pending.
    if (!handled && stack.m_PromptMode != 1) {
        const bool own = stack.m_ResolvingCard->GetOwner() == PLAYER_HUMAN;
        switch (effect.effectType) {
        case EFFECT_DRAWDISCARD:
        case EFFECT_OPPONENTDISCARD:
            PhysicalDrawDiscard(stack, window);
            break;
        case EFFECT_TUTOR:
            if (own)
                PhysicalHumanSearch(stack, window);
            else
                PhysicalCpuSearch(stack, window);
            break;
        default:
            // No prompt of its own would ever release the stack.
            stack.EndResolution(true);
            break;
        }
    }
}

// A prompt may send the learner to its life token, graveyard or library: where the last box stood (the advice
// position) it may lie over them, so it keeps off the learner's mat, onto as few cards as it can.
void KeepClearOfLearnersMat(Messagebox& window)
{
    StandClear(window, {}, [] { return std::vector<RasterRect>{GetGameDisplay()->GetZoneRectByIndex(PLAYER_MAT_ZONE)}; });
}

void ApplyWindowRequest(SpellStack& stack, Messagebox& window)
{
    GameDisplay& display = *GetGameDisplay();
    if (stack.m_PromptMode == 1) {
        // A window that is already up is taken down and registered again once its new size and
        // place are set.
        if (stack.IsWindowUp())
            display.UnregisterWindow(&window);
        // A refused card parked on the table keeps its error box: the learner still has to take that card back.
        if (g_RulesLessonCalls.IsLessonBoxShowing != nullptr && g_RulesLessonCalls.IsLessonBoxShowing() &&
            g_RulesLessonCalls.CloseLessonBox != nullptr && !IsRefusedCardParked())
            g_RulesLessonCalls.CloseLessonBox();
        window.AutoSize();
        // With the library list open the window stands under the list; otherwise it takes the
        // advice position, kept off the learner's mat.
        if (!stack.IsLibraryListOpen()) {
            display.PlaceAdviceWindow(&window);
            KeepClearOfLearnersMat(window);
        } else
            window.MoveTo(window.GetLeft(), stack.GetLibraryList()->GetBottom(), true);
        display.RegisterWindow(&window);
        stack.m_PromptMode = 0;
    } else if (stack.m_PromptMode == 2) {
        stack.CloseWindow();
        stack.m_PromptMode = 0;
    }
}

// The kind of the lesson box on screen; -1 while none is shown.
int ShownLessonBoxKind()
{
    const RulesLessonCalls& lesson = g_RulesLessonCalls;
    const bool shown = lesson.IsLessonBoxShowing != nullptr && lesson.IsLessonBoxShowing();
    return shown ? GetLessonBox()->GetKindNumber() : -1;
}

} // namespace

void SpellStack::RunResolutionPrompts()
{
    const GameDisplay* const display = GetGameDisplay();
    // The spent-sorcery arrow, shown once a game in the basic game.
    if (m_Physical != 0 && s_GameMode == 1 && m_SorceryArrowsShown == 0 && ShownLessonBoxKind() == LESSON_TAG_SORCERY) {
        if (CardActor* const sorcery = FindPendingSorcery()) {
            s_pSpentSorcery = sorcery;
            const RasterRect from = CardRectOf(sorcery);
            RasterRect pile{};
            display->GetPlayerGraveyardRect(pile, false);
            const int sx = CentreX(from);
            const int sy = CentreY(from);
            display->DrawCurvedArrow(sx, sy, sx + (CentreX(pile) - sx) / 2, sy, CentreX(pile), CentreY(pile), 0.5f,
                                     1.0f, 1.0f, 1.0f, 0.5f, false, true, 16,
                                     sorcery->m_Position.z + ARROW_DEPTH_OFFSET);
        } else if (s_pSpentSorcery != nullptr && s_pSpentSorcery->IsExitMoveForward()) {
            s_pSpentSorcery = nullptr;
            ++m_SorceryArrowsShown;
        }
    }
    if (!IsPaused())
        return;
    // A resolution without its card or effect has nothing to show.
    if (m_ResolvingCard == nullptr || m_ResolvingEffect == nullptr) {
        EndResolution(false);
        return;
    }
    if (m_Physical != 0) {
        // The window is built on demand. RunPhysical and ApplyWindowRequest run in this order, so
        // any show or close request a step makes is applied in the same frame.
        if (s_pStackWindow == nullptr)
            OpenPromptWindow();
        Messagebox& window = *s_pStackWindow;
        RunPhysical(*this, window);
        ApplyWindowRequest(*this, window);
    } else {
        switch (m_ResolvingEffect->effectType) {
        case EFFECT_DRAWDISCARD:
        case EFFECT_OPPONENTDISCARD:
            OnlineDrawDiscard(*this);
            break;
        case EFFECT_TUTOR:
            // Tutors that take the library's top card into play use the look-at-top flow; every
            // other tutor kind is a search.
            if (m_ResolvingEffect->raiseTutorType == RAISETUTOR_LIBTOP_TARGETTOPLAY)
                OnlineLookAtTop(*this);
            else
                OnlineSearch(*this);
            break;
        case EFFECT_SPY:
            OnlineSpy(*this);
            break;
        default:
            EndResolution(true);
            break;
        }
    }
    if (!IsPaused() || !IsWindowUp())
        return;
    // The card a draw by hand lays on the pile is the one the prompt asks for: it leaves the prompt up.
    const bool hide = ShownLessonBoxKind() == LESSON_TAG_HIDES_STACK || IsAdviceBlockedApartFromDraw() ||
                      IsGraveyardDialogOpen(PLAYER_HUMAN) || IsGraveyardDialogOpen(PLAYER_CPU);
    s_pStackWindow->SetHidden(hide);
}
