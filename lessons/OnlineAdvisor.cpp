#include "lessons/OnlineAdvisor.h"

#include "cards/BoxPlacement.h"
#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/LibraryDialog.h"
#include "cards/WindowsApart.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "engine/raster/Raster.h"
#include "engine/raster/RasterBlit.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/scene/ScriptParser.h"
#include "engine/sound/VoiceQueue.h"
#include "gamestate/OnlineAdviceWords.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/SettingsMenu.h"
#include "gamestate/TurnFlags.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "gui/TextButton.h"
#include "lessons/CpuOnlineTurn.h"
#include "lessons/HumanOnlineTurn.h"
#include "lessons/OnlineAdviceFamilies.h"
#include "lessons/OnlineSentences.h"
#include "rules/BoardQueries.h"
#include "rules/GameQueries.h"
#include "rules/HumanPayment.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int ADVICE_UNTAP_EXPLAINED = 999;
constexpr int ADVICE_ABILITY_LEARNER = 1001;
constexpr int ADVICE_MANA_BURN = 1010;
constexpr int ADVICE_CHOOSE_MANA = 1020;
constexpr int MIN_BOX_HEIGHT = 140;
constexpr int STEP_DRAW = 22;
constexpr int STEP_BAR_ATTACK = 6;
constexpr float ARROW_WIDTH = 70.0f;
constexpr float ARROW_ABOVE = 22.0f;
constexpr float ARROW_BELOW = 21.0f;
constexpr float ARROW_DEPTH = 20.0f;
// The arrow's drawn tip lies this far inside its texture's pointing edge.
constexpr int ARROW_TIP_INSET = 22;

std::unique_ptr<Messagebox> s_pAdviceBox;
// The box keeps a pointer to this text: the advice text is owned here for as long as the box shows it.
std::u16string s_BoxText;
bool s_ArrowOn = false;
// The arrow at the message field's OK points left from beside it; one placed by the advice points right.
bool s_ArrowLeft = false;
int s_ArrowX = 0;
int s_ArrowY = 0;

bool IsBoxUp()
{
    const GameDisplay* const display = GetGameDisplay();
    return s_pAdviceBox != nullptr && display != nullptr && display->IsWindowRegistered(s_pAdviceBox.get());
}

// Where the advice stood before a payment moved its box off the lands: taking the box off keeps its last place
// for the next boxes, which belong where the advice stands, not above the lands.
std::optional<MatPoint> s_PlaceBeforeLands;

void TakeBoxOff()
{
    if (IsBoxUp())
        GetGameDisplay()->UnregisterWindow(s_pAdviceBox.get());
    if (s_PlaceBeforeLands) {
        GameDisplay& display = *GetGameDisplay();
        display.m_LastLessonBoxX = s_PlaceBeforeLands->x;
        display.m_LastLessonBoxY = s_PlaceBeforeLands->y;
        s_PlaceBeforeLands.reset();
    }
    s_ArrowOn = false;
}

void SetAdviceNumber(OnlineAdvisorState& m, int number)
{
    m.advice = number;
    g_OnlineAdviceNumber = number;
}

void Speak(const std::vector<std::u16string>& clips)
{
    for (std::size_t i = 0; i < clips.size(); ++i)
        QueueVoice(clips[i].c_str(), i == 0);
}

void AddChoiceButtons(Messagebox& box)
{
    for (const char16_t* const key : {u"STR_GainLife", u"STR_PreventDamage"})
        box.AddButton(GetString(key), PackColour(255, 255, 255), PackColour(224, 248, 248), PackColour(36, 83, 83),
                      MESSAGEBOX_BUTTON_FONT, -1, -1);
    box.MakeButtonsSameWidth();
}

constexpr int FIRST_PAYMENT_ADVICE = 31;
constexpr int LAST_PAYMENT_ADVICE = 36;
constexpr int FIRST_TARGET_ADVICE = 150;
constexpr int LAST_TARGET_ADVICE = 156;

bool IsPaymentAdvice(int number)
{
    return GetPaymentState().paying || (number >= FIRST_PAYMENT_ADVICE && number <= LAST_PAYMENT_ADVICE);
}

// The layout's zones the box keeps inside of.
constexpr int CPU_PORTRAIT_ZONE = 2;
constexpr int HUMAN_PORTRAIT_ZONE = 3;
constexpr int CPU_STATUS_ZONE = 6;
constexpr int HUMAN_STATUS_ZONE = 7;
constexpr int HAND_ROW_ZONE = 9;
constexpr int CPU_HALF_ZONE = 12;

// What the box must leave in sight: a payment's box the untapped lands it asks to be clicked; while the learner
// blocks, its untapped creatures and the attackers; any other box the learner's own cards. It covers the least
// of the rest. The place the advice stood in is kept for the next boxes, which belong there, not beside the cards.
void KeepClearOfCards(Messagebox& box, bool payment)
{
    const bool blocking = s_HumanBlockStep == 1 && s_HumanBlockingEntered;
    std::vector<RasterRect> named;
    std::vector<RasterRect> others;
    CollectShownCardRects(
        [payment, blocking](const CardActor& card) {
            if (payment)
                return card.GetOwner() == PLAYER_HUMAN && card.IsLand() && !card.IsHeld() &&
                       card.GetTapState() == TAP_READY;
            if (blocking)
                return (card.GetOwner() == PLAYER_HUMAN && card.GetCardType() == CT_CREATURE && !card.IsHeld() &&
                        card.GetTapState() != TAP_TAPPED) ||
                       card.IsAttacking();
            return card.GetOwner() == PLAYER_HUMAN;
        },
        named, others);
    // A search's list of the library shows the cards to choose from: the box keeps off it as off the cards.
    const SpellStack& stack = GetSpellStack();
    if (stack.IsLibraryListOpen() && stack.GetLibraryList() != nullptr) {
        const GUI_Window& list = *stack.GetLibraryList();
        named.push_back(RasterRect{list.GetLeft(), list.GetTop(), list.GetRight(), list.GetBottom()});
    }
    // The box stays on the table right of the portraits and their panels, above the game log.
    const GameDisplay& display = *GetGameDisplay();
    int left = 0;
    for (const int zone : {CPU_PORTRAIT_ZONE, HUMAN_PORTRAIT_ZONE, CPU_STATUS_ZONE, HUMAN_STATUS_ZONE})
        left = std::max(left, display.GetZoneRectByIndex(zone).right);
    const RasterRect& hand = display.GetZoneRectByIndex(HAND_ROW_ZONE);
    const RasterRect bounds{left, display.GetZoneRectByIndex(CPU_HALF_ZONE).top, hand.right, hand.bottom};
    const MatPoint before{box.GetLeft(), box.GetTop()};
    if (MoveBoxClear(box, named, others, bounds, WindowsShownBefore(box)) && !s_PlaceBeforeLands)
        s_PlaceBeforeLands = before;
}

// The play area the box was placed by: a new layout (the window resized) gives another.
RasterRect s_PlacedInArea;

void PlaceAgainInNewArea(Messagebox& box)
{
    GameDisplay& display = *GetGameDisplay();
    RasterRect area;
    display.GetPlayAreaRect(area);
    if (area.left == s_PlacedInArea.left && area.top == s_PlacedInArea.top && area.right == s_PlacedInArea.right &&
        area.bottom == s_PlacedInArea.bottom)
        return;
    s_PlacedInArea = area;
    // The advice's place the program chose belongs to the old layout; one the learner chose stays.
    s_PlaceBeforeLands.reset();
    if (!display.m_LastLessonBoxChosen) {
        display.m_LastLessonBoxX = -1;
        display.m_LastLessonBoxY = -1;
    }
    display.PlaceAdviceWindow(&box);
}

void BuildBox(const Advice& a, OnlineAdvisorState& m)
{
    if (s_pAdviceBox == nullptr)
        s_pAdviceBox = std::make_unique<Messagebox>(DIALOG_KIND_MESSAGEBOX);
    Messagebox& box = *s_pAdviceBox;
    GameDisplay* const display = GetGameDisplay();
    TakeBoxOff();
    box.Reset();
    box.ClearButtons();
    box.SetScaledSize(a.width, a.height);
    s_BoxText = AdviceText(a);
    if (a.record != nullptr && !a.choice) {
        box.SetTextBlock(a.record, true, a.ok || a.cancel, a.ok || a.cancel ? 1 : 0, 0);
    } else {
        box.SetText(s_BoxText.c_str(), false, false);
    }
    if (a.choice)
        AddChoiceButtons(box);
    else if (a.ok)
        box.CreateButtons(0);
    else if (a.cancel)
        box.CreateButtons(1);
    box.AutoSize();
    if (box.GetHeight() < MIN_BOX_HEIGHT)
        box.SetRect(box.GetLeft(), box.GetTop(), box.GetRight(), box.GetTop() + MIN_BOX_HEIGHT, true);
    if (a.record != nullptr && !a.choice) {
        m.recordBoxWidth = a.width;
        m.recordBoxHeight = box.GetHeight();
    }
    if (m.moveBox || a.moveBox) {
        m.moveBox = false;
        const int x = static_cast<int>(static_cast<float>(display->m_Width - ADVICE_BOX_WIDTH) / 1.5f);
        const int y = static_cast<int>(static_cast<float>(display->m_Height - ADVICE_BOX_HEIGHT) / 2.0f);
        box.MoveTo(x, y, true);
    }
    display->PlaceAdviceWindow(&box);
    display->GetPlayAreaRect(s_PlacedInArea);
    KeepClearOfCards(box, IsPaymentAdvice(a.number));
    display->RegisterWindow(&box);
}

// What showing the advice does to the game besides the box.
void ApplySideEffects(const Advice& a)
{
    if (a.burnsPool)
        ApplyManaBurn(PLAYER_HUMAN);
    if (a.explainsAttack) {
        s_bAttackExplained = true;
        if (GameDisplay* const display = GetGameDisplay())
            display->m_CurrentPhase = STEP_BAR_ATTACK;
    }
}

bool IsWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Words that name the OK button while the box has none send the learner to the message field's OK.
bool NamesFieldOk(const Advice& a)
{
    const char16_t* const label = GetString(u"STR_OK");
    if (a.ok || a.cancel || a.choice || label == nullptr || *label == 0)
        return false;
    const std::u16string text = AdviceText(a);
    const std::u16string_view ok(label);
    for (std::size_t at = text.find(ok); at != std::u16string::npos; at = text.find(ok, at + 1)) {
        const std::size_t end = at + ok.size();
        if ((at == 0 || !IsWordChar(text[at - 1])) && (end == text.size() || !IsWordChar(text[end])))
            return true;
    }
    return false;
}

void PlaceArrow(const Advice& a)
{
    s_ArrowOn = a.arrow || NamesFieldOk(a);
    if (!s_ArrowOn)
        return;
    // Every arrow lies right of what it points at: the portraits and the field stand at the table's left.
    s_ArrowLeft = true;
    if (a.arrowPlaced) {
        s_ArrowX = a.arrowX;
        s_ArrowY = a.arrowY;
        return;
    }
    // The advice's words name the message field's OK: the arrow touches it from its right, in the gap between the
    // learner's library and hand counts beside it, so that it hides neither.
    GameDisplay& display = *GetGameDisplay();
    const RasterRect ok = display.GetMessageFieldButtonRect();
    const RasterRect& library = display.m_PileBoxes[0][0];
    const RasterRect& hand = display.m_PileBoxes[0][1];
    s_ArrowX = ok.right + 2;
    s_ArrowY = std::clamp((library.bottom + hand.top) / 2, static_cast<int>(ok.top), static_cast<int>(ok.bottom));
}

// Shows the chosen advice. Advice equal to the one on screen leaves the box as it is: no re-layout, no voice.
void Show(const Advice& a, OnlineAdvisorState& m)
{
    const bool same = IsBoxUp() && IsSameAdvice(a, m.shown);
    SetAdviceNumber(m, a.number);
    m.busy = m.busy || a.busy;
    if (same)
        return;
    m.shown = a;
    m.shownFieldOkPresses = GetGameDisplay()->GetFieldOkPresses();
    Speak(a.voice);
    if (a.costGeneric >= 0)
        ExplainManaCostOnce(a.costGeneric, a.costColored, a.costColour);
    ApplySideEffects(a);
    // The box is built first: taking the old box off puts its arrow away.
    BuildBox(a, m);
    PlaceArrow(a);
}

void DrawArrow()
{
    Raster* const raster = GetRaster();
    const int texture = GetTextureByName(s_ArrowLeft ? u"hintarrow_left" : u"hintarrow");
    if (!s_ArrowOn || raster == nullptr || texture <= 0)
        return;
    const float x = static_cast<float>(s_ArrowLeft ? s_ArrowX - ARROW_TIP_INSET : s_ArrowX + ARROW_TIP_INSET);
    const float y = static_cast<float>(s_ArrowY);
    const float left = s_ArrowLeft ? x : x - ARROW_WIDTH;
    raster->DrawTextureEx(texture, left, y - ARROW_ABOVE, left + ARROW_WIDTH, y + ARROW_BELOW, ARROW_DEPTH,
                          PRIM_COLOR_KEY);
}

// ---- Answers ------------------------------------------------------------------------------------------------

void TurnPage(OnlineAdvisorState& m, bool answered)
{
    if (m.page > 1)
        --m.page;
    if (m.page != 1)
        return;
    (void)answered;
    s_bAttackExplained = true;
    if (GameDisplay* const display = GetGameDisplay())
        display->m_CurrentPhase = STEP_BAR_ATTACK;
}

void AnswerOk(OnlineAdvisorState& m, bool answered)
{
    const int n = m.advice;
    if ((n >= 1 && n <= 3) || n == ADVICE_UNTAP_EXPLAINED)
        m.untapSummary = 0;
    else if (n >= 10 && n <= 13)
        m.remindersDone = true;
    else if (n == 14 || n == 15)
        m.endMainDone = true;
    else if (n == 43 || n == 44)
        TurnPage(m, answered);
    else if (n >= 83 && n <= 89) {
        if (m.watchedCard != nullptr)
            m.watchedCard->SetState(0);
        m.watchedCard = nullptr;
    } else if (n == ADVICE_MANA_BURN) {
        SetAdviceNumber(m, 0);
        m.pendingManaBurn = 0;
    }
}

void Close(OnlineAdvisorState& m)
{
    s_pAdviceBox->ClearClickedButton();
    m.answered = true;
    m.redraw = true;
    m.busy = false;
    TakeBoxOff();
}

void HandleAnswer(OnlineAdvisorState& m, CardActor* advised)
{
    if (s_pAdviceBox == nullptr)
        return;
    const int answer = IsBoxUp() ? s_pAdviceBox->GetAnswer() : -1;
    if (m.shown.choice) {
        if (answer < 0)
            return;
        if (advised != nullptr && advised->GetId() == CD_WENORTH && advised->GetState() == 0)
            advised->SetState(answer + 1);
        Close(m);
        return;
    }
    if ((m.advice == 43 || m.advice == 44) && m.page > 1 && s_bAttackExplained) {
        m.redraw = true;
        m.page = 1;
    }
    const bool hasOk = m.shown.ok;
    if (!(hasOk && m.redraw) && answer < 0)
        return;
    if (hasOk)
        AnswerOk(m, answer >= 0);
    else if (advised != nullptr)
        CancelAdvisedPayment();
    Close(m);
}

// Advice beside the field goes when the field's OK was pressed or its step has ended, as an answer with its own
// OK would have closed it. Advice with an OK of its own that the learner passed by with the field's OK is over
// too: it would otherwise stand, and hold back all other advice, long after its moment.
void ReleasePassedAdvice(OnlineAdvisorState& m, const AdviceSituation& s)
{
    if (!IsBoxUp())
        return;
    const bool pressed = GetGameDisplay()->GetFieldOkPresses() != m.shownFieldOkPresses;
    if (m.shown.besideField) {
        if (!pressed && s.activeStep == m.shownStep && s.humanTurn == m.shownHumanTurn)
            return;
    } else if (!pressed || !m.shown.busy || !m.shown.ok || m.advice == ADVICE_MANA_BURN) {
        return;
    }
    // The explanation of the attack is over once the learner has gone on: its last page would come too late.
    if (!m.shown.besideField && (m.advice == 43 || m.advice == 44))
        m.page = std::min(m.page, 2);
    AnswerOk(m, false);
    Close(m);
}

// ---- Choosing the colour of extra mana -------------------------------------------------------------------------

void UpdateChooseManaPrompt(OnlineAdvisorState& m)
{
    if (g_ManaColoursToChoose <= 0)
        return;
    Advice a;
    a.number = ADVICE_CHOOSE_MANA;
    a.key = u"ONL_CHOOSE_MANA";
    a.args = {IntToWString(g_ManaColoursToChoose)};
    a.ok = false;
    a.height = 200;
    a.busy = true;
    Show(a, m);
    const char16_t* const waiting = GetString(u"STACK_WAITING_FOR_PLAYER");
    if (GameDisplay* const display = GetGameDisplay())
        display->ShowMessagePrompt(waiting != nullptr ? waiting : u"", 0);
    const int row = GetClickedPoolRow();
    if (row < 10 || row > 14)
        return;
    MouseState.leftClicked = 0;
    MouseState.clickConsumed = 1;
    // Rows 10-14: white, blue, black, red, green.
    static constexpr int COUNTERS[5] = {5, 3, 4, 1, 2};
    ++GetPlayerState(PLAYER_HUMAN)->m_ManaPool.At(COUNTERS[row - 10]);
    UpdateHumanAvailableMana();
    if (--g_ManaColoursToChoose > 0)
        return;
    m.busy = false;
    m.redraw = true;
    GetSpellStack().m_PromptCode = m.savedPromptCode;
    SetAdviceNumber(m, 0);
    TakeBoxOff();
}

// ---- The frame ----------------------------------------------------------------------------------------------

bool GameIsOver()
{
    return GetPlayerState(PLAYER_HUMAN)->HasLost() || GetPlayerState(PLAYER_CPU)->HasLost();
}

// Items before a new situation is looked at; false when the frame stops here.
// Advice that offers an ability a click would no longer start (its mana or its sacrifice spent, its card gone) is
// looked at again at once, though it waits for its OK.
void WithdrawSpentAbilityOffer(OnlineAdvisorState& m)
{
    CardActor* const offered = m.shown.usableAbility;
    if (offered == nullptr || !IsBoxUp())
        return;
    for (CardActor* const card : GetCardActors())
        if (card == offered && IsAbilityUsableNow(*card))
            return;
    m.shown.usableAbility = nullptr;
    m.busy = false;
    m.redraw = true;
}

bool PassGates(OnlineAdvisorState& m, CardActor* advised, const AdviceSituation& s)
{
    UpdateChooseManaPrompt(m);
    // While the settings explanation stands in front of the table the click belongs to it, not to the advice.
    if (m.advice != 0 && !GetSettingsMenu().explaining && MayCloseAdvice())
        HandleAnswer(m, advised);
    ReleasePassedAdvice(m, s);
    // The learner has a draw step this turn (the beginner's first turn has none).
    if (s.humanTurn && s.activeStep == STEP_DRAW && GetPlayerState(PLAYER_HUMAN)->m_CardsToDraw > 0)
        m.drawSkipped = false;
    if (m.advice >= 58 && m.advice <= 61 && !m.blockBudgetTaken && CountBlockersOfPlayer(PLAYER_HUMAN) >= 1) {
        int& budget = m.blockBudgets[static_cast<std::size_t>(m.advice - 58)];
        budget = std::max(budget - 1, 0);
        m.blockBudgetTaken = true;
    }
    WithdrawSpentAbilityOffer(m);
    const bool changed = DetectSituationChange(m.redraw);
    const bool recheck = m.fieldRecheck;
    m.fieldRecheck = false;
    if ((!changed && !recheck) || m.advice == ADVICE_MANA_BURN)
        return false;
    if (s.activeStep == STEP_END && m.busy)
        m.dirty = true;
    if (m.busy && m.dirty && m.advice < ADVICE_ABILITY_LEARNER) {
        m.busy = false;
        m.dirty = false;
        m.watchedCard = nullptr;
        m.untapSummary = 0;
    }
    if (m.busy)
        return false;
    m.dirty = false;
    return true;
}

// After advice shown with a formatted record, the next advice's box starts at that box's size (where the advice
// sets no size of its own), so the box does not jump when a payment gives way to the next step.
void KeepRecordSize(Advice& a, const OnlineAdvisorState& m)
{
    if (m.shown.record == nullptr || m.recordBoxHeight <= 0)
        return;
    if (a.width == ADVICE_BOX_WIDTH)
        a.width = m.recordBoxWidth;
    if (a.height == ADVICE_BOX_HEIGHT)
        a.height = m.recordBoxHeight;
}

// The learner's creature that was just paid for is watched until it has resolved.
void WatchNewCreature(OnlineAdvisorState& m, const AdviceSituation& s)
{
    const CardActor* const top = s.topCard;
    if (top != nullptr && top->GetOwner() == PLAYER_HUMAN && top->GetCardType() == CT_CREATURE)
        m.watchedCard = const_cast<CardActor*>(top);
}

// The advice of the card the learner is aiming or paying for.
bool IsCardAdvice(int number)
{
    return (number >= FIRST_TARGET_ADVICE && number <= LAST_TARGET_ADVICE) ||
           (number >= FIRST_PAYMENT_ADVICE && number <= LAST_PAYMENT_ADVICE);
}

// The advice the new situation follows: the one before the card's advice when the card went back to the hand with
// nothing cast, so that advice comes back as it was; else the advice of the last situation.
int AdviceBefore(OnlineAdvisorState& m, const AdviceSituation& s)
{
    if (m.promptedCard == nullptr || s.advisedCard != nullptr)
        return m.advice;
    // Only a card still in the actor list is looked at: the one remembered may be gone with its game.
    bool givenUp = false;
    for (const CardActor* const card : GetCardActors())
        if (card == m.promptedCard)
            givenUp = card->IsHeld() && !card->IsOnStack() && card->IsNotLeaving();
    if (!givenUp) {
        m.promptedCard = nullptr;
        return m.advice;
    }
    return m.adviceBeforeCard;
}

void NewSituation(OnlineAdvisorState& m)
{
    AdviceSituation s = TakeAdviceSituation();
    WatchNewCreature(m, s);
    s.watchedCard = m.watchedCard;
    if (AdviceChoice burn = AdviseManaBurn(s, m)) {
        m.lastActiveStep = s.activeStep;
        m.lastAdvice = m.advice;
        Show(*burn, m);
        return;
    }
    m.lastActiveStep = s.activeStep;
    ++m.situations;
    m.redraw = false;
    g_ManaColoursToChoose = 0;
    if (s.turnNumber != m.turnNumber) {
        ResetOnlineAdvisor(false);
        s = TakeAdviceSituation();
    }
    if (m.fieldReadingStale) {
        // What the field offers is known in the next frame: advice that sends the learner to its OK waits for it,
        // and such advice on the screen stays as it is until then rather than go and come back.
        m.fieldRecheck = true;
        if (IsBoxUp() && m.shown.needsFieldOk)
            return;
    }
    m.lastAdvice = AdviceBefore(m, s);
    SetAdviceNumber(m, 0);
    AdviceChoice choice = ChooseAdvice(s, m);
    if (!choice || choice->number == 0) {
        StopVoiceQueue();
        m.shown = Advice();
        TakeBoxOff();
        return;
    }
    if (m.answered && IsSameAdvice(*choice, m.shown)) {
        SetAdviceNumber(m, choice->number);
        TakeBoxOff();
        return;
    }
    m.answered = false;
    if (!IsCardAdvice(choice->number))
        m.promptedCard = nullptr;
    else if (!IsCardAdvice(m.lastAdvice)) {
        m.promptedCard = s.advisedCard;
        m.adviceBeforeCard = m.lastAdvice;
    }
    if (!(IsBoxUp() && IsSameAdvice(*choice, m.shown)))
        StopVoiceQueue();
    KeepRecordSize(*choice, m);
    Show(*choice, m);
    if (choice->besideField) {
        m.shownFieldOkPresses = GetGameDisplay()->GetFieldOkPresses();
        m.shownStep = s.activeStep;
        m.shownHumanTurn = s.humanTurn;
    }
}

} // namespace

void OnlineAdvisor()
{
    if (!IsOnlineLesson() || GetGameDisplay() == nullptr)
        return;
    GameDisplay* const display = GetGameDisplay();
    if (!s_bAdvisorOn || display->m_bQuitPromptOpen || display->m_bQuitConfirmed)
        return;
    OnlineAdvisorState& m = GetOnlineAdvisorState();
    if (GameIsOver()) {
        StopVoiceQueue();
        s_bAdvisorOn = false;
        TakeBoxOff();
        return;
    }
    if (FindPlayerActor(0) == nullptr || FindPlayerActor(1) == nullptr)
        return;
    const AdviceSituation s = TakeAdviceSituation();
    if (PassGates(m, s.advisedCard, s))
        NewSituation(m);
    // Cards that come under a box already up push it aside too, unless the learner has put it there; a table laid
    // out anew for another size takes the box back to the advice's place there first.
    if (IsBoxUp() && !s_pAdviceBox->WasMovedByLearner()) {
        PlaceAgainInNewArea(*s_pAdviceBox);
        KeepClearOfCards(*s_pAdviceBox, IsPaymentAdvice(m.advice));
    }
    // After the advice of this frame is chosen: the arrow belongs to the box on the screen now.
    DrawArrow();
}

bool GetOnlineAdviceArrow(int& x, int& y, bool& pointsLeft)
{
    x = s_ArrowX;
    y = s_ArrowY;
    pointsLeft = s_ArrowLeft;
    return s_ArrowOn && IsBoxUp();
}

Messagebox* GetOnlineAdviceBox()
{
    return IsBoxUp() ? s_pAdviceBox.get() : nullptr;
}

int GetOnlineAdvice()
{
    return GetOnlineAdvisorState().advice;
}

void DeleteOnlineAdviceBox()
{
    TakeBoxOff();
    OnlineAdvisorState& m = GetOnlineAdvisorState();
    SetAdviceNumber(m, 0);
    m.shown = Advice();
    if (s_pAdviceBox == nullptr)
        return;
    if (GUI_Manager* const manager = GetGUIManager())
        manager->UnregisterWindow(s_pAdviceBox.get());
    s_pAdviceBox.reset();
}

void ResetOnlineAdvisor(bool full)
{
    OnlineAdvisorState& m = GetOnlineAdvisorState();
    const int pool = GetPlayerState(PLAYER_HUMAN)->m_ManaPool.Total();
    TakeBoxOff();
    if (full) {
        ResetAdvisorGame();
        ResetOnlineAdviceWords();
    } else {
        if (pool > 0)
            m.pendingManaBurn = pool;
        // Each turn's attack is explained afresh while the explanation's budget lasts.
        s_bAttackExplained = false;
        ResetAdvisorTurn();
    }
    SetAdviceNumber(m, 0);
    m.turnNumber = s_TurnNumber;
    m.landsAtTurnStart = CountLandsInPlay(PLAYER_HUMAN);
}

void CancelAdvisedPayment()
{
    CardActor* const card = GetAdvisedCard();
    if (card == nullptr)
        return;
    CancelPaymentOnCard(card);
    TableSelection& selection = GetTableSelection();
    if (selection.pendingSpell == card) {
        selection.pendingSpell = nullptr;
        selection.spellPayment = false;
    }
    ForgetHumanCastingCard();
}

void ForgetAdvisedActor(const Actor* actor)
{
    OnlineAdvisorState& m = GetOnlineAdvisorState();
    if (actor == nullptr)
        return;
    if (static_cast<const Actor*>(m.watchedCard) == actor)
        m.watchedCard = nullptr;
    if (static_cast<const Actor*>(m.bestCreatureAfter) == actor)
        m.bestCreatureAfter = nullptr;
    if (static_cast<const Actor*>(m.killableAfter) == actor)
        m.killableAfter = nullptr;
    if (static_cast<const Actor*>(m.bestCreatureOffered) == actor)
        m.bestCreatureOffered = nullptr;
    if (static_cast<const Actor*>(m.killableOffered) == actor)
        m.killableOffered = nullptr;
    // The spell being cast or paid is read as the advised card every frame: a freed one must not stay behind.
    TableSelection& selection = GetTableSelection();
    if (static_cast<const Actor*>(selection.pendingSpell) == actor) {
        selection.pendingSpell = nullptr;
        selection.spellPayment = false;
    }
    if (static_cast<const Actor*>(GetHumanCastingCard()) == actor)
        ForgetHumanCastingCard();
}

void BeginChooseMana(const CardActor* land)
{
    const int auras = CountBrailmelAuras(land);
    if (auras <= 0)
        return;
    OnlineAdvisorState& m = GetOnlineAdvisorState();
    g_ManaColoursToChoose = auras;
    m.savedPromptCode = GetSpellStack().m_PromptCode;
    SetAdviceNumber(m, ADVICE_CHOOSE_MANA);
    m.busy = true;
}
