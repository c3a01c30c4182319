// A draw tried too early in the physical lessons, in the real frame loop with the shipped data at 800x600: the
// learner answers the opponent's turn-over balloon and at once drags the top of its library into its hand, and a box
// says it can't draw now, but right after its untap. It then reads, touching nothing, while its turn begins. With a
// card of its still tapped the untap step waits for its clicks: from the step's start the refusal may not stand alone,
// something must ask for the untap, and it must go on asking while the learner reads. With nothing tapped the draw
// step comes: from then on the box may not say it can't draw, and something must ask for the draw. Either way the
// learner then plays on to the opponent's next turn. The frames are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/LearnerWatch.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/app/WaitingBoxes.h"

#include "cards/CardActor.h"
#include "cards/TableReset.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gui/Messagebox.h"
#include "gui/WordBalloon.h"
#include "lessons/CardDropPhysical.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/HumanTurnSteps.h"
#include "lessons/LessonBox.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/SpellStack.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace {

using test::Tick;

// The learner reads a box within a second: a false word gone sooner is not read.
constexpr std::uint32_t GRACE_MS = 1000;
// It reads on for this long into the draw step, past the draw step's own reminder.
constexpr std::uint32_t READING_MS = 8000;

struct EarlyDrawCase {
    const char* name;
    int mode;
    // A land of the learner's lies tapped: its untap step waits for its click.
    bool landTapped;
};

class EarlyDrawLoopTest : public test::PhysicalTableFixture, public ::testing::WithParamInterface<EarlyDrawCase> {};

bool InUntapStep()
{
    const Actor* const human = GetHumanPlayerActor();
    return s_HumanTurn && human != nullptr && human->GetState() == HUMAN_STEP_UNTAP;
}

// A box in sight asks the learner to click its tapped cards.
bool AsksForTheUntap()
{
    if (!IsLessonBoxShowing() || GetLessonBox()->IsHidden())
        return false;
    const std::string text = test::LowerWords(GetLessonBox()->GetText());
    return text.find("untap") != std::string::npos && text.find("click") != std::string::npos;
}

// A land of the learner's on the table, tapped as if its mana had been spent in the opponent's turn.
bool TapALand()
{
    for (CardActor* const card : GetCardActors()) {
        if (card->GetOwner() == PLAYER_HUMAN && card->IsLand() && !card->IsHeld() && !card->IsInLibrary() &&
            card->IsNotLeaving() && card->GetTapState() == TAP_READY) {
            card->SetTapState(TAP_TAPPED);
            return true;
        }
    }
    return false;
}

// The learner's draw step, its card waiting on the library pile.
bool InDrawStep()
{
    const Actor* const human = GetHumanPlayerActor();
    const CardActor* const card = GetTableFlow().cardDrawnByHand;
    return s_HumanTurn && human != nullptr && human->GetState() == HUMAN_STEP_DRAW && card != nullptr &&
           card->IsInLibrary() && !card->IsDragging();
}

TEST_P(EarlyDrawLoopTest, TheRefusedDrawGivesWayToTheStepsPrompt)
{
    const EarlyDrawCase c = GetParam();
    RunInside([c] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(5);
        ResetTable(c.mode);
        test::ScriptedLearner learner(test::LearnerPolicy::Sensible, 7);
        bool learnerHadATurn = false;
        ASSERT_TRUE(test::PlayUntilBetweenGestures(learner, [&] {
            learnerHadATurn = learnerHadATurn || s_HumanTurn;
            const Actor* const cpu = GetCpuPlayerActor();
            const WordBalloon* const balloon = GetCpuTurnBalloon();
            return learnerHadATurn && s_CpuTurn && !s_HumanTurn && cpu != nullptr &&
                   cpu->GetState() == CPU_STEP_TURN_OVER && balloon != nullptr &&
                   GetGameDisplay()->IsWindowRegistered(balloon);
        }, 60000)) << "the opponent's turn never ended";

        if (c.landTapped)
            ASSERT_TRUE(TapALand()) << "the learner has no land on the table";

        // The learner answers the balloon and at once drags the top of its library into its hand.
        ASSERT_TRUE(test::ClickCentre(GetCpuTurnBalloon()->GetButton(0), 0));
        RasterRect pile;
        GetGameDisplay()->GetPlayerLibraryRect(pile, false);
        const int fromX = (pile.left + pile.right) / 2;
        const int fromY = (pile.top + pile.bottom) / 2;
        // The card back it lifts goes with the pointer from the first frame of the carry.
        test::LearnerWatch watch(c.mode, std::string("early-draw-carry-") + c.name);
        test::Mouse(plat::EventType::MouseMove, fromX, fromY);
        watch.Look();
        test::Mouse(plat::EventType::ButtonDown, fromX, fromY);
        watch.Look();
        const CardActor* const back = GetTableFlow().cardDrawnByHand;
        ASSERT_TRUE(back != nullptr && back->GetId() == 0 && back->IsDragging()) << "no card was lifted";
        const int toX = 400;
        const int toY = 570;
        for (int step = 1; step <= 6; ++step) {
            test::Mouse(plat::EventType::MouseMove, fromX + (toX - fromX) * step / 6, fromY + (toY - fromY) * step / 6);
            watch.Look();
        }
        EXPECT_EQ(watch.Count(test::WatchFault::CarriedCard), 0)
            << (watch.Findings().empty() ? std::string() : watch.Findings().front().what);
        test::Mouse(plat::EventType::ButtonUp, toX, toY);
        const Messagebox* const refusal = GetShownLessonBox(KIND_BAD_DRAW);
        ASSERT_NE(refusal, nullptr) << "nothing refuses the early draw";
        ASSERT_NE(test::LowerWords(refusal->GetText()).find("can't draw"), std::string::npos) << plat::ToUtf8(refusal->GetText());
        const std::string name = std::string("early-draw-") + c.name;
        test::DrawFrame(name + "-refused");
        int lands = 0;
        int creatures = 0;
        CountTappedLandsAndCreatures(PLAYER_HUMAN, &lands, &creatures);
        ASSERT_EQ(lands + creatures > 0, c.landTapped) << "the untap step waits for the learner's clicks";

        // The learner reads, touching nothing, while its turn begins and the step that waits for it comes: the
        // untap step while its land lies tapped, else the draw step.
        const char* const stepName = c.landTapped ? "untap" : "draw";
        const auto inStep = c.landTapped ? InUntapStep : InDrawStep;
        const auto asks = c.landTapped ? AsksForTheUntap : test::AsksForTheDraw;
        std::uint32_t stepAt = 0;
        std::uint32_t refusedFor = 0;
        std::uint32_t unaskedFor = 0;
        bool kept = false;
        for (int frame = 0; frame < 2000; ++frame) {
            Tick();
            if (stepAt == 0 && inStep())
                stepAt = plat::TimeGetTime();
            if (stepAt == 0)
                continue;
            const std::uint32_t into = plat::TimeGetTime() - stepAt;
            if (into > READING_MS || !inStep())
                break;
            if (GetShownLessonBox(KIND_BAD_DRAW) != nullptr)
                refusedFor = into;
            if (!asks())
                unaskedFor = into;
            if (!kept && into >= 2 * GRACE_MS) {
                kept = true;
                test::DrawFrame(name + "-" + stepName + "-step-read");
            }
        }
        ASSERT_NE(stepAt, 0u) << "the learner's " << stepName << " step never came";
        EXPECT_TRUE(inStep()) << "the " << stepName << " step passed while the learner read";
        EXPECT_LT(refusedFor, GRACE_MS) << "the box saying the learner can't draw stood " << refusedFor << " ms into the "
                                        << stepName << " step";
        EXPECT_LT(unaskedFor, GRACE_MS) << "nothing asked for the " << stepName << " " << unaskedFor
                                        << " ms into its step";

        // The learner untaps, draws and plays on to the opponent's next turn.
        const int draws = learner.Draws();
        const int turn = s_HumanTurnCount;
        const bool played = test::PlayUntilBetweenGestures(learner, [turn] {
            return s_CpuTurn && !s_HumanTurn && s_HumanTurnCount == turn;
        }, 40000);
        test::DrawFrame(name + "-cpu-turn");
        EXPECT_GT(learner.Draws(), draws) << "the learner never drew";
        EXPECT_TRUE(played) << "the game stands still in the learner's turn " << s_HumanTurnCount << ", step "
                            << GetHumanPlayerActor()->GetState();
        ResetTable(0);
        Tick();
    });
}

INSTANTIATE_TEST_SUITE_P(Lessons, EarlyDrawLoopTest,
                         ::testing::Values(EarlyDrawCase{"AdvancedNothingTapped", 2, false},
                                           EarlyDrawCase{"AdvancedLandTapped", 2, true},
                                           EarlyDrawCase{"BasicLandTapped", 1, true}),
                         [](const ::testing::TestParamInfo<EarlyDrawCase>& info) { return std::string(info.param.name); });

} // namespace
