// The box of the learner's main phase before combat, in the real frame loop with the shipped data, read against the
// table while whole turns are played: once the turn's land is played it offers no land, with an empty hand no
// spells, with no creature able to attack no Attack, and it never names a button it shows greyed out.
#include "tests/app/AppFixture.h"
#include "tests/app/LearnerWatch.h"
#include "tests/app/ScriptedLearner.h"

#include "cards/CardActor.h"
#include "cards/TableReset.h"
#include "engine/core/StringTable.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gui/Messagebox.h"
#include "lessons/LessonBox.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/Decks.h"
#include "platform/Platform.h"
#include "rules/PlayerState.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace {

using test::Tick;

constexpr int KIND_MAIN1 = 4;
// A word false for this many frames is read by the learner, who may answer the box within a second.
constexpr int LAG_FRAMES = 10;
// The box follows a played land once it has landed on the table.
constexpr int LAND_FLIGHT_FRAMES = 40;
// A wording that stood this long is kept as a frame.
constexpr int KEPT_FRAMES = 60;

struct WordsCase {
    int mode;
    test::LearnerPolicy policy;
};

class TurnWordsLoopTest : public test::PhysicalTableFixture, public ::testing::WithParamInterface<WordsCase> {};

TEST_P(TurnWordsLoopTest, TheBoxesSayWhatTheTableAllows)
{
    const WordsCase c = GetParam();
    RunInside([c] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(5);
        ResetTable(c.mode);
        test::ScriptedLearner learner(c.policy, 7);
        std::map<std::string, int> streaks;
        // Each wording of the box is kept as a frame once it has stood for a while.
        std::map<std::u16string, int> wordings;
        std::map<std::string, std::string> faults;
        int landPlayedSeen = 0;
        int noAttackerSeen = 0;
        int attackerSeen = 0;
        int landFrames = 0;
        for (int frame = 0; frame < 150000 && s_HumanTurnCount < 8; ++frame) {
            if (GetPlayerState(PLAYER_HUMAN)->HasLost() || GetPlayerState(PLAYER_CPU)->HasLost())
                break;
            landFrames = IsLandPlayedThisTurn() ? landFrames + 1 : 0;
            std::string fault;
            bool keep = false;
            if (const Messagebox* const box = GetShownLessonBox(KIND_MAIN1); box != nullptr && s_HumanTurn) {
                keep = ++wordings[box->GetText()] == KEPT_FRAMES;
                fault = test::MainPhaseBoxFalseWords(*box, c.mode, landFrames > LAND_FLIGHT_FRAMES);
                landPlayedSeen += IsLandPlayedThisTurn() ? 1 : 0;
                (CountAbleAttackers(PLAYER_HUMAN) == 0 ? noAttackerSeen : attackerSeen) += 1;
                if (!fault.empty() && ++streaks[fault] == LAG_FRAMES)
                    faults[fault] = "turn " + std::to_string(s_HumanTurnCount) + ": '" + plat::ToUtf8(box->GetText()) +
                                    "'";
            }
            for (auto& [what, streak] : streaks)
                if (what != fault)
                    streak = 0;
            learner.Step();
            Tick(keep);
            if (keep)
                test::SaveFrame(plat::headless::LastFrame(), "main-phase-words-" + std::string(test::PolicyName(c.policy)) + std::to_string(c.mode) + "-" +
                                                                 std::to_string(wordings.size()));
        }
        EXPECT_GE(s_HumanTurnCount, 8) << "the game stood still in the learner's turn " << s_HumanTurnCount;
        EXPECT_GT(landPlayedSeen, 0) << "the box never showed after a land was played";
        EXPECT_GT(noAttackerSeen, 0) << "the box never showed with no creature able to attack";
        EXPECT_GT(attackerSeen, 0) << "the box never showed with a creature able to attack";
        for (const auto& [what, where] : faults)
            ADD_FAILURE() << "the box " << what << " (" << where << ")";
        ResetTable(0);
        Tick();
    });
}

INSTANTIATE_TEST_SUITE_P(Learners, TurnWordsLoopTest,
                         ::testing::Values(WordsCase{2, test::LearnerPolicy::Sensible},
                                           WordsCase{2, test::LearnerPolicy::CastsXSpells},
                                           WordsCase{1, test::LearnerPolicy::Sensible}),
                         [](const ::testing::TestParamInfo<WordsCase>& info) {
                             return std::string(test::PolicyName(info.param.policy)) + "Mode" +
                                    std::to_string(info.param.mode);
                         });

} // namespace
