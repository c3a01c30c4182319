// The Attack button of the advanced physical lesson's main-phase box, in the real frame loop with the shipped data at
// 800x600: while the box says that no creature of the learner's can attack, its Attack is greyed and a click on it
// starts nothing. The cases: no creature at all, a creature that arrived this turn, and a ready creature tapped
// while the box stands, which greys the Attack the box offered. The learner then plays on to its next turn. The
// frames are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/app/WaitingBoxes.h"
#include "tests/cards/DealtCard.h"

#include "cards/CardActor.h"
#include "cards/CardBehaviour.h"
#include "cards/CardIds.h"
#include "cards/TableReset.h"
#include "engine/scene/Actor.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnFlags.h"
#include "gui/Messagebox.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/HumanTurnSteps.h"
#include "lessons/LessonBox.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/Decks.h"

#include <cctype>
#include <ostream>
#include <string>

namespace {

using test::Tick;

constexpr int KIND_MAIN1 = 4;
constexpr int KIND_ATTACK_ERROR = 34;
// A second of reading.
constexpr int READING_FRAMES = 60;

enum class Attackers { None, ArrivedThisTurn, Tapped };

struct AttackCase {
    const char* name;
    Attackers attackers;
};

void PrintTo(const AttackCase& c, std::ostream* os)
{
    *os << c.name;
}

class AttackButtonLoopTest : public test::PhysicalTableFixture, public ::testing::WithParamInterface<AttackCase> {};

bool SaysNoneCanAttack(const Messagebox& box)
{
    const std::string words = test::LowerWords(box.GetText());
    return words.find("no creature to attack") != std::string::npos ||
           words.find("none of your creatures can attack") != std::string::npos;
}

CardActor* DealOnTable(int id)
{
    CardActor* const card = test::DealCard(id, PLAYER_HUMAN, false);
    if (card != nullptr)
        card->m_Position.z = CARD_START_DEPTH;
    return card;
}

// The learner who casts nothing plays to the main phase of its second turn, its land played and the main-phase box
// up; a creature of the case comes onto its table in the opponent's turn before.
void PlayToMainPhase(test::ScriptedLearner& learner, const AttackCase& c, CardActor*& creature)
{
    bool learnerHadATurn = false;
    const bool ready = test::PlayUntilBetweenGestures(learner, [&] {
        learnerHadATurn = learnerHadATurn || s_HumanTurn;
        const Actor* const cpu = GetCpuPlayerActor();
        if (c.attackers == Attackers::Tapped && creature == nullptr && learnerHadATurn && s_CpuTurn &&
            cpu != nullptr && cpu->GetState() == CPU_STEP_MAIN)
            creature = DealOnTable(CD_CELISBER);
        const Actor* const human = GetHumanPlayerActor();
        return s_HumanTurn && s_HumanTurnCount >= 2 && human->GetState() == HUMAN_STEP_MAIN &&
               IsLandPlayedThisTurn() && GetShownLessonBox(KIND_MAIN1) != nullptr;
    }, 40000);
    ASSERT_TRUE(ready) << "the learner's main phase never came";
    test::AnswerCardDialogs(6);
    if (c.attackers == Attackers::ArrivedThisTurn) {
        creature = DealOnTable(CD_CELISBER);
        ASSERT_NE(creature, nullptr);
        creature->SetTapState(TAP_NEW);
    } else if (c.attackers == Attackers::Tapped) {
        // The box offers Attack while the creature is ready; then the creature is tapped, as an opponent's spell
        // would tap it, while the box stands.
        ASSERT_NE(creature, nullptr) << "the opponent's turn never came";
        const Messagebox* const box = GetShownLessonBox(KIND_MAIN1);
        ASSERT_NE(test::LowerWords(box->GetText()).find("click attack"), std::string::npos) << plat::ToUtf8(box->GetText());
        EXPECT_FALSE(box->IsButtonDisabled(0)) << "Attack is greyed while a creature can attack";
        creature->SetTapState(TAP_TAPPED);
    }
    for (int i = 0; i < READING_FRAMES; ++i)
        Tick();
    test::AnswerCardDialogs(6);
}

TEST_P(AttackButtonLoopTest, AttackIsGreyedAndTakesNoClickWhileNoCreatureCanAttack)
{
    const AttackCase c = GetParam();
    RunInside([c] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(3);
        ResetTable(2);
        test::ScriptedLearner learner(test::LearnerPolicy::NeverCasts, 5);
        CardActor* creature = nullptr;
        ASSERT_NO_FATAL_FAILURE(PlayToMainPhase(learner, c, creature));
        const std::string name = std::string("attack-button-") + c.name;

        const Messagebox* const box = GetShownLessonBox(KIND_MAIN1);
        ASSERT_NE(box, nullptr) << "the main-phase box is gone";
        ASSERT_TRUE(SaysNoneCanAttack(*box)) << plat::ToUtf8(box->GetText());
        test::DrawFrame(name);
        EXPECT_TRUE(box->IsButtonDisabled(0)) << "Attack is live beside '" << plat::ToUtf8(box->GetText()) << "'";
        EXPECT_FALSE(box->IsButtonDisabled(1)) << "End Turn is greyed";

        // The learner clicks Attack all the same.
        ASSERT_TRUE(test::PressBoxButton(KIND_MAIN1, 0));
        for (int i = 0; i < 30; ++i)
            Tick();
        test::DrawFrame(name + "-clicked");
        EXPECT_EQ(GetShownLessonBox(KIND_ATTACK_ERROR), nullptr) << "the click on Attack went to combat";
        EXPECT_EQ(GetHumanPlayerActor()->GetState(), HUMAN_STEP_MAIN) << "the click on Attack left the main phase";
        EXPECT_NE(GetShownLessonBox(KIND_MAIN1), nullptr) << "the click on Attack took the box away";

        // On to the learner's next turn.
        const int turn = s_HumanTurnCount;
        const bool played = test::PlayUntilBetweenGestures(learner, [turn] {
            return s_HumanTurn && s_HumanTurnCount > turn && GetHumanPlayerActor()->GetState() == HUMAN_STEP_MAIN;
        }, 40000);
        EXPECT_TRUE(played) << "the game stands still in the learner's turn " << s_HumanTurnCount << ", step "
                            << GetHumanPlayerActor()->GetState();
        ResetTable(0);
        Tick();
    });
}

INSTANTIATE_TEST_SUITE_P(Boards, AttackButtonLoopTest,
                         ::testing::Values(AttackCase{"NoCreature", Attackers::None},
                                           AttackCase{"ArrivedThisTurn", Attackers::ArrivedThisTurn},
                                           AttackCase{"Tapped", Attackers::Tapped}),
                         [](const ::testing::TestParamInfo<AttackCase>& info) { return std::string(info.param.name); });

} // namespace
