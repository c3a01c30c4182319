// The box of the learner's main phase before combat, in the real frame loop with the shipped data, read against the
// table while whole turns are played: once the turn's land is played it offers no land, with an empty hand no
// spells, with no creature able to attack no Attack, with no creature none of the creatures, and it never names a
// button it shows greyed out.
#include "tests/app/AppFixture.h"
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
constexpr const char16_t* MAIN1_BUTTONS[] = {u"PHYSDLG_BUTTON_Attack", u"PHYSDLG_BUTTON_EndTurn"};

struct WordsCase {
    int mode;
    test::LearnerPolicy policy;
};

class TurnWordsLoopTest : public test::PhysicalTableFixture, public ::testing::WithParamInterface<WordsCase> {};

std::string Lower(const std::u16string& text)
{
    std::string out = plat::ToUtf8(text);
    std::replace(out.begin(), out.end(), '\n', ' ');
    std::erase(out, '\r');
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return out;
}

int LearnersHandSize()
{
    int count = 0;
    for (const CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving())
            ++count;
    return count;
}

bool LearnerHasCreatureOnTable()
{
    for (const CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->GetCardType() == CT_CREATURE && !card->IsHeld() &&
            !card->IsInLibrary() && card->IsNotLeaving() && card->GetTapState() != TAP_OFF_TABLE)
            return true;
    return false;
}

// What the box says that the table does not hold at this frame; empty when its words are true.
std::string FalseWords(const Messagebox& box, int mode, bool landLanded)
{
    const std::string words = Lower(box.GetText());
    const auto says = [&words](const char* phrase) { return words.find(phrase) != std::string::npos; };
    for (int index = 0; index < box.GetButtonCount() && index < 2; ++index) {
        const char16_t* const label = GetString(MAIN1_BUTTONS[index]);
        if (box.IsButtonDisabled(index) && label != nullptr && says(Lower(label).c_str()))
            return "names the greyed-out " + plat::ToUtf8(label);
    }
    if (landLanded && says("play a land"))
        return "offers a land after the turn's land was played";
    if (mode != 2)
        return {};
    if (LearnersHandSize() == 0 && says("cast spells"))
        return "offers spells with an empty hand";
    if (CountAbleAttackers(PLAYER_HUMAN) == 0 && says("click attack"))
        return "offers Attack with no creature able to attack";
    if (!LearnerHasCreatureOnTable() && says("none of your creatures"))
        return "speaks of the learner's creatures with none on the table";
    return {};
}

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
                fault = FalseWords(*box, c.mode, landFrames > LAND_FLIGHT_FRAMES);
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
