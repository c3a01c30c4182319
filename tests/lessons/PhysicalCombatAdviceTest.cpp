// The physical lesson's combat explanations in their order: for a CPU attack the announcement, the declaration,
// the blocking advice and the damage step; for the learner's attack the attack advice and the CPU's blocks.
#include "cards/CardActor.h"
#include "engine/core/StringTable.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/Intro.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TurnAdviceState.h"
#include "gamestate/TurnFlags.h"
#include "gui/GUI_System.h"
#include "gui/WordBalloon.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/LessonBox.h"
#include "lessons/TurnAdvice.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/PlayerState.h"
#include "tests/lessons/LessonFixture.h"

#include <string>

namespace {

using lessontest::LessonTest;

// Card id used for every creature in these tests, on both sides; because attacker and blocker
// share one definition, the CPU-blocks test expects the balloon to show the same name twice.
constexpr int CREATURE = 30;

// Each test starts with two spawned player actors at 20 life and the global no-intro default
// forced on. TearDown restores that default and clears the GUI callbacks. The tests advance the
// lesson by calling UpdatePhysicalTurnAdvice once per simulated frame for one side, and clicking
// the shown box or balloon in between.
class PhysicalCombatAdviceTest : public LessonTest {
protected:
    void SetUp() override
    {
        LessonTest::SetUp();
        SetMode(1);
        // The global default is saved before it is overwritten so that TearDown can put it back;
        // otherwise every later test would inherit the forced value.
        m_savedNoIntro = s_bNoIntroDefault;
        s_bNoIntroDefault = true;
        m_human = SpawnActor(u"player", 0, nullptr, 0, 0, 0, 0, 0, 0);
        m_cpu = SpawnActor(u"cpuplayer", 0, nullptr, 0, 0, 0, 0, 0, 0);
        SetPlayerActors(m_human, m_cpu);
        Human().SetLife(20, true);
        Cpu().SetLife(20, true);
        Human().m_CardsToDraw = 0;
        // Lesson boxes and balloons load bitmaps through these callbacks, so they must be
        // installed before any advice is built.
        GUI_System::SetLoadBitmapFunction(LoadGUIBitmap);
        GUI_System::SetReleaseTextureFunction(ReleaseGUITexture);
    }

    void TearDown() override
    {
        s_bNoIntroDefault = m_savedNoIntro;
        // The tests write the CPU physical turn's step variables directly, so the turn is reset
        // here before the base fixture tears down.
        ResetCpuPhysicalTurn();
        GUI_System::ClearCallbacks();
        LessonTest::TearDown();
    }

    // Returns -1 when no lesson box is showing, so an expectation of -1 reads as "no box",
    // distinct from every kind number used here.
    static int ShownKind() { return IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1; }

    // Returns null for a balloon object that is still reachable but no longer registered with the
    // display. That is how the CPU-blocks test sees the balloon closed after its click. A
    // registered balloon of another kind also yields null.
    static WordBalloon* Balloon(int kind)
    {
        WordBalloon* const balloon = GetCpuTurnBalloon();
        if (balloon == nullptr || !GetGameDisplay()->IsWindowRegistered(balloon))
            return nullptr;
        return balloon->GetKindNumber() == kind ? balloon : nullptr;
    }

    Actor* m_human = nullptr;
    Actor* m_cpu = nullptr;
    // Value of s_bNoIntroDefault before SetUp replaced it.
    bool m_savedNoIntro = false;
};

TEST_F(PhysicalCombatAdviceTest, ACpuAttackIsAnnouncedDeclaredBlockedAndDamaged)
{
    HandTurnTo(PLAYER_CPU);
    CardActor* const attacker = Card(CREATURE, PLAYER_CPU);
    CardActor* const blocker = Card(CREATURE, PLAYER_HUMAN);

    // D: the announcement holds the CPU until the learner's OK.
    m_cpu->SetState(6);
    // Throughout these tests a false return means the given side's driver is held this frame, and
    // true means it may run.
    EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_CPU));
    WordBalloon* const announce = Balloon(56);
    ASSERT_NE(announce, nullptr);
    EXPECT_EQ(announce->GetButtonCount(), 1) << "the basic game offers no Respond";
    EXPECT_EQ(ShownKind(), -1) << "the lesson box stays free";
    Click(announce, 0);
    // The announcement answered, the same call now lets the CPU run and moves the display to phase
    // 5.
    EXPECT_TRUE(UpdatePhysicalTurnAdvice(PLAYER_CPU));
    EXPECT_EQ(GetGameDisplay()->m_CurrentPhase, 5);

    // E: the declared attackers are explained, and OK opens the learner's blocking step.
    m_cpu->SetState(7);
    // Set to 2 here; settling the learner's blocks is expected to move it on to 3.
    m_cpu->m_BehaviourData = 2;
    Cpu().m_TurnFlag = true;
    // The attacker is flagged attacking and tapped so the declaration has an attack to explain.
    attacker->SetAttacking(true);
    attacker->SetTapState(TAP_TAPPED);
    EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_CPU));
    WordBalloon* const declared = Balloon(59);
    ASSERT_NE(declared, nullptr);
    Click(declared, 0);
    EXPECT_TRUE(UpdatePhysicalTurnAdvice(PLAYER_CPU));
    EXPECT_EQ(s_HumanBlockStep, 1);
    EXPECT_EQ(GetGameDisplay()->m_CurrentPhase, 7);

    // C: the basic blocking lesson, page one, then page two; Done without a blocker is taken for a misclick.
    EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_CPU)) << "the CPU waits for the blocks";
    EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    ASSERT_EQ(ShownKind(), 23);
    Click(GetLessonBox(), 0);
    // An answer is taken on one call, which only advances blockAdviceStep, and the next page is
    // built on the following call, so each page turn costs two frames.
    EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    EXPECT_EQ(GetTurnAdviceState().blockAdviceStep, 1);
    EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    ASSERT_EQ(ShownKind(), 24);
    // Two buttons; clicking button 0 while no blocker is assigned is expected to bring up kind 25
    // instead of ending the step.
    EXPECT_EQ(GetLessonBox()->GetButtonCount(), 2);
    Click(GetLessonBox(), 0);
    EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    ASSERT_EQ(ShownKind(), 25) << "Done without a blocker";
    Click(GetLessonBox(), 0);
    // Two frames again: one to take the answer on box 25 and one to rebuild the blocking box.
    EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    ASSERT_EQ(ShownKind(), 24) << "back to the blocking box";
    // With a blocker now assigned, the same button 0 is expected to settle the blocks.
    AssignBlocker(attacker, blocker);
    Click(GetLessonBox(), 0);
    EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    EXPECT_EQ(s_HumanBlockStep, 3) << "the basic game settles the blocks";
    EXPECT_EQ(m_cpu->m_BehaviourData, 3) << "the CPU's driver goes on to damage";
    EXPECT_TRUE(UpdatePhysicalTurnAdvice(PLAYER_CPU));

    // F: nothing to explain lets the damage step run.
    m_cpu->SetState(13);
    // In the damage state, with no damage record set, the CPU runs at once.
    EXPECT_TRUE(UpdatePhysicalTurnAdvice(PLAYER_CPU));
}

TEST_F(PhysicalCombatAdviceTest, AnUnblockableAttackPreparesTheLearnerForThePain)
{
    // With the format "%0 %1", the box text begins with the attacker's power and a space.
    AddString(u"PHYSDLG_BASIC_PrepareForPain1", u"%0 %1");
    AddString(u"STR_damage", u"damage");
    HandTurnTo(PLAYER_CPU);
    CardActor* const attacker = Card(CREATURE, PLAYER_CPU);
    attacker->SetAttacking(true);
    m_cpu->SetState(7);
    // The blocking step is started directly, with no creature on the learner's side, so the
    // no-blockers box (kind 26) is expected.
    s_HumanBlockStep = 1;
    EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    ASSERT_EQ(ShownKind(), 26);
    EXPECT_TRUE(GetTurnAdviceState().noBlockersShown);
    const int power = attacker->GetStats().power;
    // For power 2, this takes the first to_string(2).size() + 1 = 2 characters and compares them
    // with u"2 ".
    EXPECT_EQ(GetLessonBox()->GetText().substr(0, std::to_string(power).size() + 1),
              std::u16string(u"") + static_cast<char16_t>(u'0' + power) + u" ");
}

TEST_F(PhysicalCombatAdviceTest, TheLearnersAttackIsAdvisedThenTheCpuBlocksExplained)
{
    // This format lets the test find the exact blocker and attacker pair in the balloon text.
    AddString(u"PHYSDLG_BASIC_OpponentDeclareBlockers1", u"%0 blocks %1.");
    HandTurnTo(PLAYER_HUMAN);
    CardActor* const attacker = Card(CREATURE, PLAYER_HUMAN);
    CardActor* const blocker = Card(CREATURE, PLAYER_CPU);
    m_human->SetState(7);

    // A: two pages on blockers, then the declaration box that the driver answers.
    EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    ASSERT_EQ(ShownKind(), 46);
    Click(GetLessonBox(), 0);
    // After each of the two pages the call returns true and shows no box; the next call builds the
    // following page.
    EXPECT_TRUE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    EXPECT_EQ(ShownKind(), -1);
    EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    ASSERT_EQ(ShownKind(), 47);
    Click(GetLessonBox(), 0);
    EXPECT_TRUE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    // A second running frame comes before the declaration box (kind 49, two buttons) appears.
    EXPECT_TRUE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    ASSERT_EQ(ShownKind(), 49);
    EXPECT_EQ(GetLessonBox()->GetButtonCount(), 2);

    // B: the driver has declared the attack and the CPU has blocked; the balloon names the pair.
    CloseLessonBox();
    attacker->SetAttacking(true);
    attacker->SetTapState(TAP_TAPPED);
    AssignBlocker(attacker, blocker);
    // Both step variables are set directly: the attack declared and the CPU's blocks chosen.
    s_AttackStep = 3;
    s_CpuBlockStep = 2;
    EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_CPU));
    EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    WordBalloon* const blocks = Balloon(58);
    ASSERT_NE(blocks, nullptr);
    // GetNameField may return null; the empty string is then searched, giving " blocks ." as the
    // expected text.
    const std::u16string name = attacker->GetNameField() != nullptr ? attacker->GetNameField() : u"";
    EXPECT_NE(blocks->GetText().find(name + u" blocks " + name + u"."), std::u16string::npos);
    Click(blocks, 0);
    EXPECT_TRUE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    // Clicking the balloon settles the CPU's blocks (step 3) and unregisters the balloon.
    EXPECT_EQ(s_CpuBlockStep, 3) << "the CPU had no answer: the blocks are settled";
    EXPECT_EQ(Balloon(58), nullptr);
}

// The damage box reads the combat advice's record of its creature: a destroyed creature's box waits until the
// learner buries it (It Survives explains the loss instead), a survivor's closes on its button.
TEST_F(PhysicalCombatAdviceTest, TheResultBoxHoldsTheDamageStepUntilTheDestroyedCreatureIsBuried)
{
    AddString(u"PHYSDLG_BASIC_1ON1_ERROR_CreatureIsDestroyed", u"%0 is destroyed.");
    HandTurnTo(PLAYER_CPU);
    m_cpu->SetState(13);
    for (const bool destroyed : {true, false}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "survives");
        CardActor* const creature = Card(CREATURE, PLAYER_HUMAN);
        // The damage record that the box reads: the creature and an amount of 3.
        GetCardMoveState().damageBoxCreature = creature;
        GetCardMoveState().damageBoxAmount = 3;
        // A kind-31 box with one OK button is shown directly, as the damage step would show it.
        LessonBoxContent content;
        content.kind = 31;
        content.builtText = u"The result.";
        content.buttons = {u"STR_OK"};
        ShowLessonBox(content);
        if (destroyed)
            creature->LeavePlay(LEAVE_DESTROY);
        Click(GetLessonBox(), 0);
        EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_CPU));
        if (destroyed) {
            ASSERT_EQ(ShownKind(), 31) << "the button does not bury a destroyed creature";
            EXPECT_NE(GetLessonBox()->GetText().find(u"is destroyed"), std::u16string::npos);
            // flying is set while the destroyed creature is on its way to the graveyard.
            EXPECT_TRUE(GetTurnAdviceState().flying) << "the creature is shown on its way";
            EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_CPU));
            EXPECT_EQ(ShownKind(), 31) << "waiting for the burial";
            // Only the burial releases the box; the call that follows closes it and clears the
            // record.
            PutCardIntoGraveyard(creature);
            EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_CPU));
        }
        // Both branches end alike: no box, the damage record cleared and flying reset.
        EXPECT_EQ(ShownKind(), -1);
        EXPECT_EQ(GetCardMoveState().damageBoxCreature, nullptr);
        EXPECT_FALSE(GetTurnAdviceState().flying);
    }
}

} // namespace
