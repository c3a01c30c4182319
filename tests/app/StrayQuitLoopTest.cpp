// A misclick of the learner's lands on the quit button in its main phase of the physical lesson: the learner answers
// the warning it did not mean to open with No, and the game goes on to the learner's next turn.
#include "tests/app/AppFixture.h"
#include "tests/app/ColourSets.h"
#include "tests/app/ScriptedLearner.h"

#include "cards/PhysQuitButton.h"
#include "cards/TableReset.h"
#include "engine/scene/FrameState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TurnFlags.h"
#include "gui/Messagebox.h"
#include "gui/QuitButton.h"
#include "rules/PlayerState.h"

namespace {

using test::PlayUntil;
using test::Tick;

// The fixture is parameterised by the game mode handed to ResetTable; the instantiation below runs
// each test once with mode 1 and once with mode 2.
class StrayQuitLoopTest : public test::AppFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedTable({"level01_u.cfg", "level02_u.cfg"});
    }
};

// The name generator turns each parameter into the test's suffix, so mode 2 runs as "Mode2".
INSTANTIATE_TEST_SUITE_P(Modes, StrayQuitLoopTest, ::testing::Values(1, 2),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });

TEST_P(StrayQuitLoopTest, TheLearnerAnswersTheWarningItsMisclickOpenedAndPlaysOn)
{
    const int mode = GetParam();
    RunInside([mode] {
        Tick();
        test::ChooseColours(COLOUR_GREEN, COLOUR_WHITE);
        plat::SeedRand(5);
        ResetTable(mode);
        // The test never presses a button on the warning itself: it closes only through the
        // scripted learner's own play inside PlayUntil.
        test::ScriptedLearner learner(test::LearnerPolicy::Misclicks, 5);
        const auto mainPhase = [] {
            const Actor* const human = GetHumanPlayerActor();
            // This requires at least the learner's second turn, with its actor in state 5.
            return s_HumanTurn && s_HumanTurnCount >= 2 && human != nullptr && human->GetState() == 5;
        };
        ASSERT_TRUE(test::PlayUntilBetweenGestures(learner, mainPhase, 30000)) << "no main phase of the learner's";
        const QuitButton* const quit = GetPhysQuitButton();
        ASSERT_NE(quit, nullptr);
        // The misclick aims at the quit button's centre, taken from its bounds.
        learner.MisclickAt((quit->GetLeft() + quit->GetRight()) / 2, (quit->GetTop() + quit->GetBottom()) / 2);
        ASSERT_TRUE(PlayUntil(learner, [] { return GetQuitWarningBox() != nullptr; }, 60))
            << "the misclick did not open the quit warning";
        // The target is taken before the warning closes, so the game must go on to one more turn
        // of the learner's after the answer.
        const int next = s_HumanTurnCount + 1;
        EXPECT_TRUE(PlayUntil(learner, [] { return GetQuitWarningBox() == nullptr; }, 600))
            << "the warning was never answered";
        const auto gameOver = [] {
            return GetPlayerState(PLAYER_HUMAN)->HasLost() || GetPlayerState(PLAYER_CPU)->HasLost();
        };
        // A lost game also ends the wait, so a finished game is not counted as a standstill.
        EXPECT_TRUE(PlayUntil(learner, [&] { return gameOver() || s_HumanTurnCount >= next; }, 30000))
            << "the game stood still after the warning, turn " << s_HumanTurnCount;
        // A mode other than the one the table was reset to means the lesson was left.
        EXPECT_EQ(s_GameMode, mode) << "the warning's Yes ended the lesson";
    });
}

} // namespace
