// The notes of the learner's attack page, in the real frame loop with the shipped data: a creature lies ready on the
// learner's side when its turn comes, and learners who would rather not attack play the turn. With a creature that
// must attack, No Attack is greyed and the note that names the creature is answered by clicking it; Done Attacking
// pressed with no attacker brings a note answered by OK. Each note is read for a while and names only buttons on
// screen, and the game goes on to the learner's next turn.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/NamedButtons.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/cards/DealtCard.h"

#include "cards/CardActor.h"
#include "cards/CardBehaviour.h"
#include "cards/CardIds.h"
#include "cards/TableReset.h"
#include "engine/core/StringTable.h"
#include "engine/scene/Actor.h"
#include "gamestate/AdviceState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gui/Messagebox.h"
#include "rules/BoardQueries.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/LessonBox.h"
#include "rules/Decks.h"

#include <functional>
#include <string>

namespace {

using test::PlayUntil;
using test::Tick;

constexpr int KIND_MAIN1 = 4;
constexpr int KIND_DECLARE = 49;
constexpr int KIND_MUST_ATTACK = 54;
constexpr int KIND_DONE_WITHOUT_ATTACKERS = 50;
// How long the learner reads the must-attack note before it acts on it.
constexpr int READING_FRAMES = 60;

struct MustAttackCase {
    test::LearnerPolicy policy;
    int mode;
    // The learner presses Done Attacking before it clicks the creature, and meets the note.
    bool meetsNote;
};

class MustAttackLoopTest : public test::PhysicalTableFixture, public ::testing::WithParamInterface<MustAttackCase> {};

// The label of a greyed-out button that the box's words still offer, or empty.
std::u16string GreyedButtonNamed(const Messagebox& box, std::initializer_list<const char16_t*> labelKeys)
{
    int index = 0;
    for (const char16_t* const key : labelKeys) {
        const char16_t* const label = GetString(key);
        if (index < box.GetButtonCount() && box.IsButtonDisabled(index) && label != nullptr &&
            box.GetText().find(label) != std::u16string::npos)
            return label;
        ++index;
    }
    return {};
}

// The learner's first turn has no combat: the creature comes in the CPU's turn after it. Null when that turn
// never came.
CardActor* DealCreatureInCpuTurn(test::ScriptedLearner& learner, int mode, int id)
{
    Tick();
    SetChosenColours(COLOUR_RED, COLOUR_GREEN, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
    plat::SeedRand(3);
    ResetTable(mode);
    bool learnerHadATurn = false;
    if (!PlayUntil(learner,
                   [&] {
                       learnerHadATurn = learnerHadATurn || s_HumanTurn;
                       const Actor* const cpu = GetCpuPlayerActor();
                       return learnerHadATurn && s_CpuTurn && !s_HumanTurn && cpu != nullptr &&
                              cpu->GetState() == CPU_STEP_MAIN && learner.Idle();
                   },
                   40000))
        return nullptr;
    CardActor* const creature = test::DealCard(id, PLAYER_HUMAN, false);
    if (creature != nullptr)
        creature->m_Position.z = CARD_START_DEPTH;
    return creature;
}

TEST_P(MustAttackLoopTest, TheLearnerWhoDeclinesTheAttackStillReachesItsNextTurn)
{
    const MustAttackCase c = GetParam();
    RunInside([c] {
        test::ScriptedLearner learner(c.policy, 3);
        CardActor* const creature = DealCreatureInCpuTurn(learner, c.mode, CD_TAVEVSAR);
        ASSERT_NE(creature, nullptr) << "the CPU's turn never came";
        const int turn = s_HumanTurnCount;
        bool declareSeen = false;
        bool noAttackOffered = false;
        std::u16string greyedNamed;
        std::u16string noteWords;
        const std::u16string name = creature->GetNameField();
        int notes = 0;
        int noteFrames = 0;
        test::NamedButtonWatch buttons;
        bool reached = false;
        for (int frame = 0; frame < 30000 && !reached; ++frame) {
            if (const Messagebox* const box = GetShownLessonBox(KIND_DECLARE);
                box != nullptr && box->GetButtonCount() == 2 && creature->IsNotLeaving()) {
                declareSeen = true;
                noAttackOffered = noAttackOffered || !box->IsButtonDisabled(1);
                if (greyedNamed.empty())
                    greyedNamed = GreyedButtonNamed(*box, {u"PHYSDLG_BUTTON_DoneAttacking", u"PHYSDLG_BUTTON_NoAttackers"});
            }
            if (const Messagebox* const box = GetShownLessonBox(KIND_MAIN1); box != nullptr && greyedNamed.empty())
                greyedNamed = GreyedButtonNamed(*box, {u"PHYSDLG_BUTTON_Attack", u"PHYSDLG_BUTTON_EndTurn"});
            if (const Messagebox* const note = GetShownLessonBox(KIND_MUST_ATTACK))
                noteWords = note->GetText();
            const bool up = GetShownLessonBox(KIND_MUST_ATTACK) != nullptr;
            notes += up && noteFrames == 0 ? 1 : 0;
            noteFrames = up ? noteFrames + 1 : 0;
            reached = s_HumanTurn && s_HumanTurnCount >= turn + 2;
            if (!up || noteFrames > READING_FRAMES)
                learner.Step();
            Tick(noteFrames == READING_FRAMES);
            buttons.Look();
            if (noteFrames == READING_FRAMES)
                test::SaveFrame(plat::headless::LastFrame(), "mustattack-note-" + std::string(test::PolicyName(c.policy)) +
                                                                 "-" + std::to_string(c.mode));
        }
        EXPECT_TRUE(declareSeen) << "the attack page never came";
        EXPECT_FALSE(noAttackOffered) << "No Attack is offered while a creature must attack";
        EXPECT_EQ(plat::ToUtf8(greyedNamed), "") << "a box offers a button it shows greyed out";
        EXPECT_LE(notes, 2) << "the must-attack note keeps coming back";
        EXPECT_TRUE(reached) << "the game stands still or loops in the learner's turn " << s_HumanTurnCount
                             << ", box " << (IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1);
        EXPECT_GE(learner.AttackersDeclared(), 1);
        if (c.meetsNote) {
            EXPECT_GE(notes, 1) << "the learner never met the must-attack note";
            // The note names the creature and says what brings Done Attacking back.
            EXPECT_NE(noteWords.find(name), std::u16string::npos) << plat::ToUtf8(noteWords);
            EXPECT_NE(noteWords.find(u"Done Attacking"), std::u16string::npos) << plat::ToUtf8(noteWords);
        }
        for (const std::string& fault : buttons.Faults())
            ADD_FAILURE() << fault;
        ResetTable(0);
        Tick();
    });
}

INSTANTIATE_TEST_SUITE_P(DecliningLearners, MustAttackLoopTest,
                         ::testing::Values(MustAttackCase{test::LearnerPolicy::LastButton, 1, false},
                                           MustAttackCase{test::LearnerPolicy::LastButton, 2, false},
                                           MustAttackCase{test::LearnerPolicy::NeverFights, 1, true},
                                           MustAttackCase{test::LearnerPolicy::NeverFights, 2, true}),
                         [](const ::testing::TestParamInfo<MustAttackCase>& info) {
                             return std::string(test::PolicyName(info.param.policy)) + "Mode" +
                                    std::to_string(info.param.mode);
                         });

} // namespace

// A learner with a creature free to stay home presses Done Attacking before it has chosen an attacker, reads the
// note that asks it to choose, answers it and skips the attack.
TEST_F(MustAttackLoopTest, DoneAttackingWithNoAttackerBringsANoteThatNamesOnlyButtonsOnScreen)
{
    RunInside([] {
        test::ScriptedLearner learner(test::LearnerPolicy::NeverFights, 3);
        ASSERT_NE(DealCreatureInCpuTurn(learner, 1, CD_KAVORVIN), nullptr) << "the CPU's turn never came";
        const int turn = s_HumanTurnCount;
        bool pressedAttack = false;
        bool pressedDone = false;
        int noteFrames = 0;
        bool noteSeen = false;
        test::NamedButtonWatch buttons;
        bool reached = false;
        for (int frame = 0; frame < 30000 && !reached; ++frame) {
            // The learner who never fights goes to the attack page this once.
            if (const Messagebox* const box = GetShownLessonBox(KIND_MAIN1);
                !pressedAttack && s_HumanTurn && box != nullptr && box->GetButtonCount() == 2 &&
                !box->IsButtonDisabled(0) && box->GetAnswer() < 0 && learner.Idle()) {
                pressedAttack = test::PressBoxButton(KIND_MAIN1, 0);
                continue;
            }
            if (const Messagebox* const box = GetShownLessonBox(KIND_DECLARE);
                !pressedDone && box != nullptr && box->GetButtonCount() == 2 && box->GetAnswer() < 0 &&
                CountAttackingCreatures(PLAYER_HUMAN) == 0) {
                pressedDone = test::PressBoxButton(KIND_DECLARE, 0);
                continue;
            }
            const bool up = GetShownLessonBox(KIND_DONE_WITHOUT_ATTACKERS) != nullptr;
            noteSeen = noteSeen || up;
            noteFrames = up ? noteFrames + 1 : 0;
            reached = s_HumanTurn && s_HumanTurnCount >= turn + 2;
            if (!up || noteFrames > READING_FRAMES)
                learner.Step();
            Tick(noteFrames == READING_FRAMES);
            buttons.Look();
            if (noteFrames == READING_FRAMES)
                test::SaveFrame(plat::headless::LastFrame(), "attack-done-without-attackers");
        }
        EXPECT_TRUE(pressedDone) << "the attack page never came";
        EXPECT_TRUE(noteSeen) << "Done Attacking with no attacker brought no note";
        EXPECT_TRUE(reached) << "the game stands still or loops in the learner's turn " << s_HumanTurnCount
                             << ", box " << (IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1);
        for (const std::string& fault : buttons.Faults())
            ADD_FAILURE() << fault;
        ResetTable(0);
        Tick();
    });
}
