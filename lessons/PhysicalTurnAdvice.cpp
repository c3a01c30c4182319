/*
 * Runs the learner's advice for one side's turn on the physical table, one frame per call.
 * UpdatePhysicalTurnAdvice first ends the game with a box once exactly one player has lost. On the
 * asked side's own turn it applies that turn's checks. It then hands an attack under way to the
 * combat advice, and the rest to the step advice or to the CPU's announcements. Each rule shows a
 * lesson box of its own kind on one call and reads that box's answer on later calls, so the
 * functions keep no state of their own beyond TurnAdviceState and the lesson box.
 */
#include "lessons/PhysicalTurnAdvice.h"

#include "cards/CardActor.h"
#include "cards/TableReset.h"
#include "cards/TableScene.h"
#include "engine/core/LanguageManager.h"
#include "engine/core/StringTable.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/HintRegistry.h"
#include "engine/sound/VoiceQueue.h"
#include "engine/sound/Wave.h"
#include "gamestate/LessonState.h"
#include "gamestate/PhysicalAdviceState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnAdviceState.h"
#include "gui/Messagebox.h"
#include "lessons/CardDropPhysical.h"
#include "lessons/CardTapPhysical.h"
#include "lessons/CombatAdvice.h"
#include "lessons/LessonBox.h"
#include "lessons/PhysicalCombatAdvice.h"
#include "lessons/StepAdvice.h"
#include "lessons/TurnAdvice.h"
#include "rules/BoardQueries.h"
#include "rules/CpuResponse.h"
#include "rules/PlayerState.h"
#include "rules/SelectedCard.h"
#include "rules/SpellStack.h"
#include "rules/TargetPrompt.h"

namespace {

// Step and effect numbers are compared with Actor::GetState or passed to PlayEffect; the three
// kinds are lesson boxes behind which the instant-answer prompt waits.
constexpr int STEP_CLEANUP = 19;
constexpr int EFFECT_GAME_LOST = 23;
constexpr int EFFECT_GAME_WON = 24;
constexpr int KIND_PAYMENT = 8;
constexpr int KIND_ABILITY_PAYMENT = 9;
constexpr int KIND_SACRIFICE = 55;
// The learner's half of the table: its left edge and its bottom are the table's, which the end-of-game box is
// centred over.
constexpr int TABLE_ZONE = 13;

// Both voice helpers do nothing when there is no hint registry.
void StopVoices()
{
    if (HintRegistry* const hints = GetHintRegistry())
        hints->StopVoices();
}

// times is passed on as the play limit: the prompt and end-of-game voices pass -1, and
// RunCleanupBox's voice passes 1.
void PlayVoice(const char16_t* voice, int times)
{
    if (HintRegistry* const hints = GetHintRegistry())
        hints->PlayVoiceLimited(voice, times, true);
}

// The box leaves the display only when it is registered there; a null box or a missing display
// changes nothing, and the box object itself is kept.
void Unregister(Messagebox* box)
{
    GameDisplay* const display = GetGameDisplay();
    if (box != nullptr && display != nullptr && display->IsWindowRegistered(box))
        display->UnregisterWindow(box);
}

// A clicked link label shows as read and opens its explanation.
void OpenClickedLink()
{
    // A negative pressed-button index means no link was clicked; clearing it before opening keeps
    // the next frame from opening the explanation again.
    if (!IsLessonBoxShowing())
        return;
    Messagebox* const box = GetLessonBox();
    const int link = box->GetPressedButton();
    if (link < 0)
        return;
    SetWindowColor(box->FindExtraWindowByTag(link), 0, 160, 224, 255);
    box->ClearPressedButton();
    box->OpenExplanation(link);
}

// ---- End of the game ------------------------------------------------------------------------------------------

struct GameOverText {
    const char16_t* key;
    const char16_t* voice;
};

GameOverText GameOverTextFor(bool humanLost, int lostFlag)
{
    // Only an empty library gives the decking words; any other loss reason gives the damage words,
    // and humanLost picks between the lost and won texts.
    const bool decked = lostFlag == LOSS_EMPTY_LIBRARY;
    if (humanLost)
        return decked ? GameOverText{u"PHYSDLG_LostByDecking", u"vo_phys\\LostByDecking.wav"}
                      : GameOverText{u"PHYSDLG_LostByDamage", u"vo_phys\\LostByDamage.wav"};
    return decked ? GameOverText{u"PHYSDLG_WonByDecking", u"vo_phys\\WonByDecking.wav"}
                  : GameOverText{u"PHYSDLG_WonByDamage", u"vo_phys\\WonByDamage.wav"};
}

// One row per button of each mode's end box: mode matches s_GameMode, button is the index in the
// order ShowGameOverBox lists its buttons, and screen and returnScreen are what the display goes
// to.
struct GameOverAnswer {
    int mode;
    int button;
    int screen;
    int returnScreen;  // -1 unchanged
    const char16_t* voice;
};

// Example: in mode 2, button 1 goes to screen 11, sets return screen 1 and queues the basic splash
// voice. In mode 1, button 3 goes to screen 1 with no return screen and no voice.
constexpr GameOverAnswer GAME_OVER_ANSWERS[] = {
    {1, 0, 11, 1, u"vo_phys\\basic_splash_1a.wav"},
    {1, 1, 20, 1, nullptr},
    {1, 2, 21, 1, nullptr},
    {1, 3, 1, -1, nullptr},
    {2, 0, 14, 1, u"vo_phys\\adv_splash1.wav"},
    {2, 1, 11, 1, u"vo_phys\\basic_splash_1a.wav"},
    {2, 2, 1, -1, nullptr},
};

void AnswerGameOver(int answer)
{
    // The mode is read before ResetTable, so the row is found by the mode the game was played in.
    const int mode = s_GameMode;
    ResetTable(0);
    GameDisplay* const display = GetGameDisplay();
    if (display != nullptr)
        display->m_SceneTag = 0;
    // The first row matching both mode and button wins. With no matching row, the table is still
    // reset and the box still removed.
    for (const GameOverAnswer& row : GAME_OVER_ANSWERS) {
        if (row.mode != mode || row.button != answer)
            continue;
        if (display != nullptr) {
            display->SetScreen(row.screen, false);
            // A return screen of -1 leaves the return screen and the hover state as they are.
            if (row.returnScreen >= 0) {
                display->SetReturnScreen(row.returnScreen);
                ResetHover();
            }
        }
        if (row.voice != nullptr)
            QueueVoice(row.voice, true);
        break;
    }
    Unregister(GetLessonBox());
    DeleteLessonBox();
}

void PlaceGameOverBox(Messagebox& box)
{
    // The box grows 16 taller, then is centred on the whole screen before being shifted.
    box.SetScaledSize(box.GetWidth(), box.GetHeight() + 16);
    box.CenterOnScreen();
    const GameDisplay* const display = GetGameDisplay();
    if (display == nullptr)
        return;
    // The shift is half the table's left margin to the right and half the gap below the table
    // downward. Example: table.left 200, display height 768, table.bottom 700 moves the box 100
    // right and 34 down.
    const RasterRect& table = display->GetZoneRectByIndex(TABLE_ZONE);
    box.MoveTo(box.GetLeft() + table.left / 2, box.GetTop() + (display->m_Height - table.bottom) / 2, true);
}

void ShowGameOverBox(bool humanLost, int lostFlag)
{
    const GameOverText text = GameOverTextFor(humanLost, lostFlag);
    // Voices still playing are stopped so the result's voice is heard at once.
    StopVoices();
    PlayVoice(text.voice, -1);
    // The order of each button list is the button index that GAME_OVER_ANSWERS is keyed by: the
    // main menu is index 3 in basic mode and index 2 in advanced mode.
    static constexpr const char16_t* BASIC_BUTTONS[] = {
        u"PHYSDLG_BASIC_ENDGAME_PlayTutorial1", u"PHYSDLG_BASIC_ENDGAME_ExplainPayForSpells",
        u"PHYSDLG_BASIC_ENDGAME_ExplainCombat", u"PHYSDLG_BUTTON_MainMenu"};
    static constexpr const char16_t* ADVANCED_BUTTONS[] = {u"PHYSDLG_ADVANCED_ENDGAME_PlayTutorial2",
                                                           u"PHYSDLG_ADVANCED_ENDGAME_PlayTutorial1",
                                                           u"PHYSDLG_BUTTON_MainMenu"};
    LessonBoxContent content;
    content.kind = KIND_GAME_OVER;
    content.width = 368;
    content.height = 200;
    content.textKey = text.key;
    // Any mode other than 2 gets the basic buttons.
    if (s_GameMode == 2)
        content.buttons.assign(std::begin(ADVANCED_BUTTONS), std::end(ADVANCED_BUTTONS));
    else
        content.buttons.assign(std::begin(BASIC_BUTTONS), std::end(BASIC_BUTTONS));
    Messagebox* const box = ShowLessonBox(content);
    // The box is laid out and sized before PlaceGameOverBox, which centres it by its final size.
    box->Layout(4, 5);
    box->AutoSize();
    PlaceGameOverBox(*box);
    // An open spell stack window is closed so it does not stand over the end box.
    SpellStack& stack = GetSpellStack();
    if (stack.IsWindowUp())
        stack.CloseWindow();
}

void RunGameOverBox()
{
    // Once the box is up, later frames only poll it: an answer ends the game and leaves the table,
    // and no answer waits.
    if (const Messagebox* const box = GetShownLessonBox(KIND_GAME_OVER)) {
        if (box->GetAnswer() >= 0)
            AnswerGameOver(box->GetAnswer());
        return;
    }
    const PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    const bool humanLost = human.HasLost();
    TurnAdviceState& advice = GetTurnAdviceState();
    // The effect, the stored result and the played-game count happen only while gameOverShown is
    // false, even when the box has to be shown again.
    if (!advice.gameOverShown) {
        PlayEffect(humanLost ? EFFECT_GAME_LOST : EFFECT_GAME_WON, 255, 0, 0, 0, nullptr);
        advice.gameOverShown = true;
        advice.humanLost = humanLost ? 1 : 0;
        CountGamePlayed(!humanLost);
    }
    // The loss reason is read from the side that lost: the learner's own when the learner lost,
    // otherwise the CPU's.
    const int lostFlag = humanLost ? human.m_LossState : GetPlayerState(PLAYER_CPU)->m_LossState;
    ShowGameOverBox(humanLost, lostFlag);
}

// ---- Instant answers ------------------------------------------------------------------------------------------

bool IsCardPending()
{
    // A card in payment, a refused unaffordable or mistimed card, or a drawn card still being
    // moved counts as pending.
    return GetCardBeingPaid() != nullptr || GetUnaffordableCard() != nullptr || GetMistimedCard() != nullptr ||
           IsDrawnCardInFlight();
}

bool RunInstantAnswerPrompt()
{
    // Always returns true. While a card, a payment or sacrifice box, or a target prompt is open,
    // the instant-answer prompt waits behind it and is not shown.
    if (IsCardPending())
        return true;
    if (GetShownLessonBox(KIND_PAYMENT) != nullptr || GetShownLessonBox(KIND_ABILITY_PAYMENT) != nullptr ||
        GetShownLessonBox(KIND_SACRIFICE) != nullptr)
        return true;
    if (IsTargetPromptOpen())
        return true;
    // Once the Done box is answered, the can-play-now window closes, the box leaves the display
    // and the CPU is told to go on.
    if (Messagebox* const box = GetShownLessonBox(KIND_INSTANT_ANSWER)) {
        if (box->GetAnswer() >= 0) {
            SetCanPlayNowFlag(0);
            // The CPU's turn waited for the learner's answers: it goes on.
            GetPhysicalAdviceState().respondRequest = false;
            Unregister(box);
            box->ClearClickedButton();
            CpuRespond(false);
        }
        return true;
    }
    LessonBoxContent content;
    content.kind = KIND_INSTANT_ANSWER;
    content.width = 320;
    content.height = 200;
    content.textKey = u"PHYS_IA_PROMPT";
    content.buttons = {u"STR_Done"};
    ShowLessonBox(content);
    // The prompt's voice plays only when the spell stack holds no entry of the learner's as this
    // query reports it.
    if (!GetSpellStack().HasEntryOfPlayer(PLAYER_HUMAN, false))
        PlayVoice(u"vo_phys\\IA_Prompt.wav", -1);
    return true;
}

// ---- Clean-up -------------------------------------------------------------------------------------------------

bool HasDamagedCreature()
{
    // A creature counts when it lies on the table, is not leaving, and has more damage than
    // shields. Example: damage 2 with shields 1 counts; damage 1 with shields 1 does not.
    for (const CardActor* const card : GetCardActors()) {
        if (card->GetCardType() == CT_CREATURE && card->IsNotLeaving() && !card->IsHeld() && !card->IsInLibrary() &&
            card->GetDamage() > card->GetShields())
            return true;
    }
    return false;
}

bool RunCleanupBox()
{
    // The answer is true once the box is answered or no creature is damaged; it is false on the
    // frame the box appears and while it waits.
    if (Messagebox* const box = GetShownLessonBox(KIND_CLEANUP_DAMAGE)) {
        if (box->GetAnswer() < 0)
            return false;
        StopVoices();
        Unregister(box);
        DeleteLessonBox();
        return true;
    }
    if (!HasDamagedCreature())
        return true;
    LessonBoxContent content;
    content.kind = KIND_CLEANUP_DAMAGE;
    content.width = 200;
    content.height = 200;
    content.textKey = u"STR_Cleanup";
    content.buttons = {u"STR_OK"};
    ShowLessonBox(content);
    // The clean-up voice is limited to one play.
    PlayVoice(u"vo_phys\\basic_Cleanup.wav", 1);
    return false;
}

const Actor* OwnActor(int side)
{
    return side == PLAYER_HUMAN ? GetHumanPlayerActor() : GetCpuPlayerActor();
}

// Rule 4: the caller's own turn. Sets result and returns true when a rule decided.
bool RunOwnTurnChecks(int side, bool& result)
{
    // The checks run in this order and the first that applies decides. A link click is always
    // handled first and never decides.
    OpenClickedLink();
    if (CheckDropToAttack(nullptr)) {
        result = false;
        return true;
    }
    // An answered attack-drop error box is closed, and the result lets the turn go on; while
    // unanswered it holds the turn.
    if (const Messagebox* const box = GetShownLessonBox(KIND_ATTACK_DROP_ERROR)) {
        result = box->GetAnswer() >= 0;
        if (result)
            CloseLessonBox();
        return true;
    }
    // While the can-play-now window is open, the instant-answer prompt decides, and it always
    // answers true.
    if (GetCanPlayNowFlag() != 0) {
        result = RunInstantAnswerPrompt();
        return true;
    }
    const Actor* const own = OwnActor(side);
    // The clean-up box is offered only in the asked side's own clean-up step.
    if (own != nullptr && own->GetState() == STEP_CLEANUP) {
        result = RunCleanupBox();
        return true;
    }
    return false;
}

// A missing CPU actor, or any step other than the three announced ones, lets play go on with true.
bool RunCpuAnnouncements(Actor* cpu)
{
    if (cpu == nullptr)
        return true;
    switch (cpu->GetState()) {
    case 6:
        return AnnounceCpuAttack(cpu);
    case 7:
        return DeclareCpuAttack(cpu);
    case 13:
        return AdviseCombatDamage(PLAYER_CPU);
    default:
        return true;
    }
}

} // namespace

bool UpdatePhysicalTurnAdvice(int side)
{
    // Only a drawn card the learner drags holds the advice: while it waits on the pile, the draw step's reminder
    // may come.
    if (IsDrawnCardInFlight())
        return false;
    // When both players have lost, no box is shown and the advice answers false.
    const bool humanLost = GetPlayerState(PLAYER_HUMAN)->HasLost();
    const bool cpuLost = GetPlayerState(PLAYER_CPU)->HasLost();
    if (humanLost && cpuLost)
        return false;
    if (humanLost || cpuLost) {
        RunGameOverBox();
        return false;
    }
    // The own-turn checks run only on the turn of the side asked about. The attack checks below
    // apply whichever side is asked.
    const bool ownTurn = side == PLAYER_HUMAN ? s_HumanTurn : s_CpuTurn;
    if (ownTurn) {
        bool result = true;
        if (RunOwnTurnChecks(side, result))
            return result;
    }
    // During the learner's attack, the CPU's blocks are explained; during the CPU's attack, the
    // learner is advised on blockers.
    if (s_HumanTurn && IsHumanAttackUnderWay())
        return ExplainCpuBlocks(side);
    if (s_CpuTurn && IsCpuAttackUnderWay())
        return AdviseBlockers(side);
    // The actor getters return const actors, and the step advice needs them mutable.
    if (side == PLAYER_HUMAN && s_HumanTurn)
        return RunStepAdvice(const_cast<Actor*>(GetHumanPlayerActor()));
    if (side == PLAYER_CPU && s_CpuTurn)
        return RunCpuAnnouncements(const_cast<Actor*>(GetCpuPlayerActor()));
    return true;
}

void StoreAdviceDelayForLanguage()
{
    const LanguageManager* const languages = GetLanguageManager();
    // Language id 0 is used when there is no language manager.
    SetAdviceDelay(GetAdviceDelayForLanguage(languages != nullptr ? languages->GetLanguageId() : 0));
}
