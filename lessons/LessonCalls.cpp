/*
 * Connects the lesson code to the table and rules code: FillLessonCalls writes lesson functions
 * into two global call tables, g_TableLessonCalls and g_RulesLessonCalls, which those layers call
 * through instead of naming the lesson functions. Each slot filled here gets one function, and the
 * two tables share only IsBasicLessonStep.
 */
#include "lessons/LessonCalls.h"

#include "gamestate/RulesLessonCalls.h"
#include "gamestate/TableLessonCalls.h"
#include "lessons/Advice.h"
#include "lessons/CardDrawing.h"
#include "lessons/CpuOnlineResponse.h"
#include "lessons/DrawingHand.h"
#include "lessons/HandAnimationBusy.h"
#include "lessons/HandDemos.h"
#include "lessons/LessonBox.h"
#include "lessons/LessonFlow.h"
#include "lessons/OnlineAdvisor.h"
#include "lessons/OnlineRefusals.h"
#include "lessons/PhysicalLesson.h"
#include "lessons/PhysicalPayment.h"
#include "lessons/TableFlow.h"
#include "lessons/TableSceneReset.h"
#include "lessons/UntapDrawPrompts.h"

void FillLessonCalls()
{
    // References to the globals, so every assignment below lands in the shared tables; the lesson
    // behaviour reaches the table and rules layers through these slots once this has run.
    TableLessonCalls& table = g_TableLessonCalls;
    table.HandleCardDropPhysical = HandleCardDropPhysical;
    table.HandleCardTapPhysical = HandleCardTapPhysical;
    table.IsBasicLessonStep = IsBasicLessonStep;
    table.BuildActionableCards = BuildActionableCards;
    table.CpuOnlineRespond = CpuOnlineRespond;
    table.ExplainRefusedClick = ExplainRefusedClick;
    table.UpdatePhysicalPayment = UpdatePhysicalPayment;
    table.OnlineAdvisor = OnlineAdvisor;
    table.DetectSituationChange = DetectSituationChange;
    table.ResetTableScene = ResetTableScene;

    // The rules side gets the waits it polls (draw hand at rest, hand animations and demos, the
    // lesson box and block prompt) and the calls that close or reset lesson state.
    RulesLessonCalls& rules = g_RulesLessonCalls;
    rules.ShowMultipleBlockersAdvice = ShowMultipleBlockersAdvice;
    rules.ShowCombatDamageAdvice = ShowCombatDamageAdvice;
    rules.ShowOpponentSpellAdvice = ShowOpponentSpellAdvice;
    rules.DrawPendingCards = DrawPendingCards;
    rules.IsDrawHandAtRest = IsDrawHandAtRest;
    rules.IsHandAnimationBusy = IsHandAnimationBusy;
    rules.IsHandDemoBusy = IsHandDemoBusy;
    rules.AreHandDemosIdle = AreHandDemosIdle;
    rules.IsLessonBoxShowing = IsLessonBoxShowing;
    rules.CpuLibraryRemaining = CpuLibraryRemaining;
    rules.CloseLessonBox = CloseLessonBox;
    rules.IsBlockPromptUp = IsBlockPromptUp;
    // The same function fills both tables, so both layers get one answer to whether a basic lesson
    // step is on.
    rules.IsBasicLessonStep = IsBasicLessonStep;
    rules.IsCardTheExpectedLand = IsCardTheExpectedLand;
    rules.NotifyLandTapped = NotifyLandTapped;
    // The slot named PositionLessonBox receives PositionOpponentBalloon, which passes the
    // opponent's turn balloon to PositionLessonBox rather than placing the lesson box itself.
    rules.PositionLessonBox = PositionOpponentBalloon;
    rules.ClearHandAnimationLists = ClearHandAnimationLists;
    rules.ResetPendingObjects = ResetPendingObjects;
}
