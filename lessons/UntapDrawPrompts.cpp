/*
 * Shows the prompts and error boxes around the learner's untap and draw in the physical lesson.
 * Each Show function fills a LessonBoxContent, shows it, and plays or queues a voice clip; it
 * returns whether a box of its kind now stands. s_GameMode picks the basic lesson's error boxes or
 * the advanced lesson's prompts. SetFirstPlayer records who began in s_bCpuStarted, and
 * IsEarlyBasicTurn and ShowDrawStepPrompt read it to pick their turn thresholds.
 */
#include "lessons/UntapDrawPrompts.h"

#include "engine/scene/FrameState.h"
#include "engine/sound/HintRegistry.h"
#include "engine/sound/VoiceQueue.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnFlags.h"
#include "gui/Messagebox.h"
#include "lessons/CardDropPhysical.h"
#include "lessons/DrawingHand.h"
#include "lessons/LessonBox.h"
#include "lessons/PlayChecks.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"

// Any non-zero value, the initial -1 included, takes the CPU-start thresholds below.
int s_bCpuStarted = -1;

namespace {

constexpr int BASIC = 1;
constexpr int ADVANCED = 2;
constexpr int KIND_WRONG_PLACE_DRAW = 2;
constexpr int PROMPT_WIDTH = 240;
constexpr int PROMPT_HEIGHT = 140;

bool IsRegisteredKind(int kind)
{
    // A kind counts as registered only while a box of that kind is shown.
    return GetShownLessonBox(kind) != nullptr;
}

void ShowPlainBox(int kind, int width, int height, const char16_t* key, bool keepNominalHeight = false)
{
    LessonBoxContent content;
    content.kind = kind;
    content.width = width;
    content.height = height;
    content.textKey = key;
    content.keepNominalHeight = keepNominalHeight;
    ShowLessonBox(content);
}

void PlayVoice(const char16_t* clip, int maxTimes, bool stop)
{
    if (HintRegistry* const hints = GetHintRegistry())
        hints->PlayVoiceLimited(clip, maxTimes, stop);
}

} // namespace

void SetFirstPlayer(int cpuFirst)
{
    if (cpuFirst != 0 && cpuFirst != 1)
        return;
    // Only after a CPU start does the drawing hand stop, and the learner gets one card to draw,
    // since m_CardsToDraw takes cpuFirst itself.
    HandTurnTo(cpuFirst == 1 ? PLAYER_CPU : PLAYER_HUMAN);
    SetDrawHandStopped(cpuFirst == 1);
    if (PlayerState* const human = GetPlayerState(PLAYER_HUMAN))
        human->m_CardsToDraw = cpuFirst;
    s_bCpuStarted = cpuFirst;
}

bool IsEarlyBasicTurn()
{
    if (s_GameMode != BASIC)
        return false;
    // After a CPU start, turns 1 to 4 count as early; after the learner's start, turns 1 to 5.
    return s_HumanTurnCount <= (s_bCpuStarted != 0 ? 4 : 5);
}

bool IsBasicLessonStep(int state)
{
    return s_GameMode == BASIC && (state == 6 || state == 14 || state == 15 || state == 17);
}

bool IsUntapKind(int kind)
{
    return kind == KIND_UNTAP_PROMPT || (kind >= 36 && kind <= 40);
}

bool ShowUntapPrompt()
{
    ShowPlainBox(KIND_UNTAP_PROMPT, PROMPT_WIDTH, PROMPT_HEIGHT, u"PHYSDLG_Untap");
    PlayVoice(u"vo_phys\\UntapPrompt.wav", 1, false);
    return true;
}

bool ShowSkippedUntapError()
{
    if (IsAdviceBlocked())
        return false;
    // An untap box that is already up stays, rather than being replaced by this error.
    if (IsLessonBoxShowing() && IsUntapKind(GetLessonBox()->GetKindNumber()))
        return false;
    if (s_GameMode == ADVANCED)
        return ShowUntapPrompt();
    if (s_GameMode != BASIC)
        return false;
    ShowPlainBox(KIND_SKIPPED_UNTAP, 300, 200, u"PHYSDLG_BASIC_SkippedUntapStep");
    QueueVoice(u"vo_phys\\basic_untap_err.wav", true);
    return true;
}

bool ShowSkippedDrawError()
{
    // The turn's card waiting on the pile is the draw still to be made, not a draw under way.
    if (GetCardBeingPaid() != nullptr || GetUnaffordableCard() != nullptr || GetMistimedCard() != nullptr ||
        IsDrawnCardInFlight())
        return false;
    // The advanced lesson has no skipped-draw error and shows its ordinary draw-step box instead.
    if (s_GameMode == ADVANCED)
        return ShowDrawStepPrompt();
    if (s_GameMode != BASIC)
        return false;
    ShowPlainBox(KIND_SKIPPED_DRAW, 300, 200, u"PHYSDLG_BASIC_SkippedDrawStep");
    QueueVoice(u"vo_phys\\basic_draw_err.wav", true);
    return true;
}

bool ShowDrawStepPrompt()
{
    // A wrong-place draw box already showing counts as the prompt, so true comes back without a
    // second box.
    if (IsRegisteredKind(KIND_WRONG_PLACE_DRAW))
        return true;
    // Nothing shows while the spell stack's window is up; false tells the caller no prompt stands.
    if (GetSpellStack().IsWindowUp())
        return false;
    const char16_t* key = u"PHYSDLG_DrawPhase";
    const char16_t* clip = u"vo_phys\\adv_drawphase.wav";
    if (IsEarlyBasicTurn()) {
        // Only reached in early turns. After a CPU start, turns 1 to 2 get DrawStep1 and 3 to 4
        // get DrawStep2. After the learner's start, turns 1 to 3 get DrawStep1 and 4 to 5 get
        // DrawStep2.
        const int threshold = s_bCpuStarted != 0 ? 2 : 3;
        const bool later = s_HumanTurnCount > threshold;
        key = later ? u"PHYSDLG_BASIC_DrawStep2" : u"PHYSDLG_BASIC_DrawStep1";
        clip = later ? u"vo_phys\\basic_draw3-4.wav" : u"vo_phys\\basic_draw1-2.wav";
    }
    PlayVoice(clip, 1, true);
    ShowPlainBox(KIND_DRAW_STEP, PROMPT_WIDTH, PROMPT_HEIGHT, key, true);
    return true;
}

bool ShowDrawFirstError(const CardActor* drawn)
{
    // A play error already shown keeps its place, and this one is dropped.
    if (IsRegisteredKind(KIND_PLAY_ERROR))
        return false;
    LessonBoxContent content;
    content.kind = KIND_PLAY_ERROR;
    content.width = 300;
    content.height = 140;
    content.textKey = u"PHYSDLG_Error_DrawFirst";
    content.avoidCard = drawn;
    ShowLessonBox(content);
    PlayVoice(u"vo_phys\\Error_DrawFirst.wav", -1, true);
    return true;
}
