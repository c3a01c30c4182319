// The advisor's frame: its gates, showing the chosen advice once (no re-layout and no voice while the advice on
// screen stays the same), mana burn first and once, the answers, the situation signature, the resets, and the
// cursors kept in step with the actor list.
#include "tests/lessons/OnlineAdviceFixture.h"

#include "engine/core/StringTable.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/SettingsMenu.h"
#include "engine/sound/VoiceQueue.h"
#include "gui/GUI_Event.h"
#include "gui/Messagebox.h"
#include "gui/TextButton.h"
#include "lessons/CardLists.h"
#include "lessons/LessonFlow.h"
#include "rules/BoardQueries.h"
#include "rules/SpellStack.h"

namespace {

using advicetest::OnlineAdviceTest;

class OnlineAdvisorTest : public OnlineAdviceTest {
protected:
    void SetUp() override
    {
        OnlineAdviceTest::SetUp();
        SetPlayerActors(m_human, m_cpu);
        StopVoiceQueue();
    }
    void TearDown() override
    {
        DeleteOnlineAdviceBox();
        StopVoiceQueue();
        OnlineAdviceTest::TearDown();
    }
    // The learner's attack declared, nothing to cast: advice 47, spoken once, with no button.
    void DeclaredAttack()
    {
        OnTable(Creature(2, 2), PLAYER_HUMAN).SetAttacking(true);
        s_AttackStep = 2;
        HandTurnTo(PLAYER_HUMAN);
        m_human->SetState(STEP_COMBAT);
    }
    // One frame of the table: the step's prompt offers the field's OK, as the turn drivers draw it, and the advisor
    // looks at the game. A change of the situation is read once the field has shown its prompt for it, a frame on.
    static void Frame()
    {
        for (int i = 0; i < 2; ++i) {
            GameDisplay& display = *GetGameDisplay();
            display.ShowMessagePrompt(u"OK", 1);
            display.DrawStandbyPrompt();
            OnlineAdvisor();
        }
    }
    static void Click(Messagebox* box, int button)
    {
        GUI_InputEvent event;
        event.type = GUI_EVENT_COMMAND;
        event.sender = box->GetButton(button);
        box->HandleInput(event);
    }
};

TEST_F(OnlineAdvisorTest, WithTheAdvisorOffNothingIsShownOrSpoken)
{
    DeclaredAttack();
    s_bAdvisorOn = false;
    Frame();
    m_cpu->SetState(STEP_MAIN);
    Frame();
    EXPECT_EQ(GetOnlineAdvice(), 0);
    EXPECT_EQ(GetOnlineAdviceBox(), nullptr);
    EXPECT_EQ(VoiceQueueLength(), 0u);
}

TEST_F(OnlineAdvisorTest, AdviceEqualToTheOneShownStaysAsItIsWithoutVoice)
{
    DeclaredAttack();
    s_bAdvisorOn = true;
    Frame();
    ASSERT_EQ(GetOnlineAdvice(), 47);
    const Messagebox* const box = GetOnlineAdviceBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(VoiceQueueLength(), 1u);
    EXPECT_EQ(GetOnlineAdviceNumber(), 47) << "the rules read the same number";
    const int left = box->GetLeft();
    const int top = box->GetTop();
    // An idle frame: no new situation.
    StopVoiceQueue();
    Frame();
    // The opponent taps a card: a new situation whose advice is the same.
    OnTable(Creature(1, 1), PLAYER_CPU).SetTapState(TAP_TAPPED);
    Frame();
    EXPECT_EQ(GetOnlineAdvice(), 47);
    EXPECT_EQ(GetOnlineAdviceBox(), box);
    EXPECT_EQ(box->GetLeft(), left);
    EXPECT_EQ(box->GetTop(), top);
    EXPECT_EQ(VoiceQueueLength(), 0u) << "the same situation later queues no voice";
    EXPECT_EQ(Memory().attackInstantsBudget, 2) << "the budget fell once";
}

TEST_F(OnlineAdvisorTest, ManaBurnComesFirstAndOnce)
{
    DeclaredAttack();
    s_bAdvisorOn = true;
    GetPlayerState(PLAYER_HUMAN)->m_ManaPool = ManaCost(0, 2, 0, 0, 0, 0);
    ResetOnlineLesson(0);  // the end of a turn stores what burns
    ASSERT_EQ(Memory().pendingManaBurn, 2);
    GetPlayerState(PLAYER_HUMAN)->m_ManaPool.Clear();
    Frame();
    ASSERT_EQ(GetOnlineAdvice(), 1010);
    Messagebox* const box = GetOnlineAdviceBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetButtonCount(), 1);
    // While it is up, no other situation takes its place.
    OnTable(Creature(1, 1), PLAYER_CPU).SetTapState(TAP_TAPPED);
    Frame();
    EXPECT_EQ(GetOnlineAdvice(), 1010);
    // OK: the burn is forgotten and the advice of the situation follows.
    Click(box, 0);
    Frame();
    Frame();
    EXPECT_EQ(Memory().pendingManaBurn, 0);
    EXPECT_EQ(GetOnlineAdvice(), 47);
    Frame();
    EXPECT_NE(GetOnlineAdvice(), 1010);
}

// An explanation read and closed with OK gives way to the next advice of the step (after the draw step's, the land
// to play), which goes with its step; neither comes back.
TEST_F(OnlineAdvisorTest, AnAnsweredAdviceGivesWayToTheNextAdviceOfTheStep)
{
    s_bAdvisorOn = true;
    InHand(Land(ManaCost(0, 1, 0, 0, 0, 0)));
    HandTurnTo(PLAYER_HUMAN);
    m_human->SetState(STEP_MAIN);
    Frame();
    ASSERT_EQ(GetOnlineAdvice(), 5);
    ASSERT_NE(GetOnlineAdviceBox(), nullptr);
    Click(GetOnlineAdviceBox(), 0);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(GetOnlineAdvice(), 7);
    ASSERT_NE(GetOnlineAdviceBox(), nullptr);
    // The land advice has no OK of its own: the field's OK ends the step, and the advice goes with it.
    EXPECT_EQ(GetOnlineAdviceBox()->GetButtonCount(), 0);
    m_human->SetState(STEP_COMBAT);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_NE(GetOnlineAdvice(), 7);
    EXPECT_NE(GetOnlineAdvice(), 5);
    // The learner's attack: other advice goes up.
    DeclaredAttack();
    Frame();
    EXPECT_EQ(GetOnlineAdvice(), 47);
    EXPECT_NE(GetOnlineAdviceBox(), nullptr);
}

TEST_F(OnlineAdvisorTest, TheCancelButtonGivesTheAdvisedSpellUp)
{
    s_bAdvisorOn = true;
    OnTable(Creature(1, 1), PLAYER_CPU);
    CardActor& card = InHand(TargetInstant(CD_SAVOTNEL));
    GetTableSelection().pendingSpell = &card;
    GetTableSelection().spellPayment = true;
    HandTurnTo(PLAYER_CPU);
    m_cpu->SetState(STEP_MAIN);
    Frame();
    ASSERT_EQ(GetOnlineAdvice(), 150);
    Messagebox* const box = GetOnlineAdviceBox();
    ASSERT_NE(box, nullptr);
    Click(box, 0);
    Frame();
    EXPECT_EQ(GetTableSelection().pendingSpell, nullptr);
    EXPECT_FALSE(GetTableSelection().spellPayment);
    EXPECT_TRUE(card.IsHeld());
    Frame();
    EXPECT_EQ(GetOnlineAdviceBox(), nullptr);
}

TEST_F(OnlineAdvisorTest, TheWenorthQuestionSetsTheModeInBothGames)
{
    for (const int mode : {3, 4}) {
        Fresh();
        SetMode(mode);
        SetPlayerActors(m_human, m_cpu);
        s_bAdvisorOn = true;
        CardActor& card = InHand(TargetInstant(CD_WENORTH));
        GetTableSelection().pendingSpell = &card;
        HandTurnTo(PLAYER_CPU);
        m_cpu->SetState(STEP_MAIN);
        Frame();
        ASSERT_EQ(GetOnlineAdvice(), 153) << mode;
        Messagebox* const box = GetOnlineAdviceBox();
        ASSERT_EQ(box->GetButtonCount(), 2);
        Click(box, 1);
        Frame();
        EXPECT_EQ(card.GetState(), 2) << "prevent damage";
        DeleteOnlineAdviceBox();
    }
}

// The physical lesson asks the same signature each frame: a step or a stack change is a new situation, an idle
// frame is not.
TEST_F(OnlineAdvisorTest, ThePhysicalLessonSeesAChangeOnAStepOrStackChangeOnly)
{
    SetMode(1);
    m_human->SetState(5);
    DetectSituationChange(false);
    EXPECT_FALSE(DetectSituationChange(false)) << "idle";
    m_human->SetState(7);
    EXPECT_TRUE(DetectSituationChange(false)) << "step";
    EXPECT_FALSE(DetectSituationChange(false));
    CardActor& spell = OnTable(TargetInstant(CD_SAVOTNEL), PLAYER_CPU);
    GetSpellStack().m_Entries[0].card = &spell;
    GetSpellStack().m_Count = 1;
    EXPECT_TRUE(DetectSituationChange(false)) << "stack";
    EXPECT_FALSE(DetectSituationChange(false));
    EXPECT_TRUE(DetectSituationChange(true)) << "forced";
    GetSpellStack().m_Count = 0;
    GetSpellStack().m_Entries[0] = StackEntry();
}

TEST_F(OnlineAdvisorTest, TheResetsClearTheTurnOrTheWholeGame)
{
    Memory().firstLandBudget = 1;
    Memory().remindersDone = true;
    s_CpuDiscardDone = true;
    s_HumanEndOfTurn = true;
    s_TurnNumber = 4;
    ResetOnlineLesson(0);
    EXPECT_FALSE(Memory().remindersDone);
    EXPECT_EQ(Memory().firstLandBudget, 1) << "a game's budgets outlive the turn";
    EXPECT_FALSE(s_CpuDiscardDone);
    EXPECT_FALSE(s_HumanEndOfTurn);
    EXPECT_EQ(Memory().turnNumber, 4);
    s_bAdvisorOn = true;
    ResetOnlineLesson(1);
    EXPECT_EQ(Memory().firstLandBudget, 4);
    EXPECT_FALSE(s_bAdvisorOn);
}

TEST_F(OnlineAdvisorTest, ACursorOnALeavingCardMovesToTheNextAndAllActorsGoneMovesItToTheEnd)
{
    CardActor& a = OnTable(Creature(1, 1), PLAYER_HUMAN);
    CardActor& b = OnTable(Creature(1, 1), PLAYER_HUMAN);
    CardActor& c = OnTable(Creature(1, 1), PLAYER_HUMAN);
    (void)a;
    AdvisorCursor& cursor = Memory().sicknessCursor;
    const std::vector<CardActor*> cards = GetCardActors();
    const int atB = static_cast<int>(std::find(cards.begin(), cards.end(), &b) - cards.begin());
    cursor.SetPosition(atB);
    ASSERT_EQ(cursor.next, &b);
    RemoveActor(&b);
    EXPECT_EQ(cursor.next, &c);
    EXPECT_EQ(cursor.Position(), atB);
    RemoveActor(&c);
    EXPECT_TRUE(cursor.atEnd) << "nothing after it";
    cursor.ToStart();
    s_bAdvisorOn = true;
    DeclaredAttack();
    Frame();
    ASSERT_NE(GetOnlineAdviceBox(), nullptr);
    RebuildCardLists();
    EXPECT_TRUE(Memory().sicknessCursor.atEnd);
    EXPECT_TRUE(Memory().pumpCursor.atEnd);
    EXPECT_EQ(GetOnlineAdviceBox(), nullptr);
}

// A land carrying two mana auras is tapped: the learner chooses the colours of its two extra mana by clicking
// the mana pool's rows; the click is taken by the choice, not by the payment, and the advice ends at 0.
TEST_F(OnlineAdvisorTest, ATappedLandWithManaAurasAsksForTheColoursOfItsExtraMana)
{
    s_bAdvisorOn = true;
    HandTurnTo(PLAYER_HUMAN);
    m_human->SetState(STEP_MAIN);
    CardActor& land = OnTable(Land(ManaCost(0, 1, 0, 0, 0, 0)), PLAYER_HUMAN);
    for (int i = 0; i < 2; ++i)
        land.AttachCard(&OnTable(Known(CD_BRAILMEL, CT_ENCHANT, ManaCost(0, 0, 0, 0, 1, 0)), PLAYER_HUMAN));
    Frame();  // the main phase has been looked at: its mana is not burnt on the way
    GetSpellStack().m_PromptCode = 7;
    NotifyLandTapped(&land);
    EXPECT_EQ(GetOnlineAdvice(), 1020);
    EXPECT_EQ(g_ManaColoursToChoose, 2);
    Frame();
    ASSERT_NE(GetOnlineAdviceBox(), nullptr);
    EXPECT_EQ(GetOnlineAdviceBox()->GetButtonCount(), 0) << "answered on the pool only";

    GameDisplay& display = *GetGameDisplay();
    const RasterRect savedPanel = display.m_Zones[7].rect;
    display.m_Zones[7].rect = RasterRect{600, 400, 760, 520};
    const RasterRect panel = display.m_Zones[7].rect;
    const int rowHeight = (panel.bottom - panel.top + 1) / 6;
    ASSERT_GT(rowHeight, 1);
    const auto clickRow = [&](int row) {
        MouseState.x = panel.left + (panel.right - panel.left) * 3 / 4;
        MouseState.y = panel.top + rowHeight * row + rowHeight / 2;
        MouseState.leftClicked = 1;
        EXPECT_EQ(GetClickedPoolRow(), 10 + row) << "the choice reads rows 10-14";
        Frame();
        EXPECT_EQ(MouseState.leftClicked, 0) << "the click is taken";
    };
    ManaCost& pool = GetPlayerState(PLAYER_HUMAN)->m_ManaPool;
    pool.Clear();
    clickRow(3);  // red
    EXPECT_EQ(pool.At(1), 1);
    EXPECT_EQ(g_ManaColoursToChoose, 1);
    EXPECT_EQ(GetOnlineAdvice(), 1020);
    clickRow(4);  // green
    EXPECT_EQ(pool.At(2), 1);
    EXPECT_EQ(g_ManaColoursToChoose, 0);
    EXPECT_NE(GetOnlineAdvice(), 1020);
    EXPECT_EQ(GetSpellStack().m_PromptCode, 7) << "the stack's prompt is back";
    MouseState = MouseRecord();
    display.m_Zones[7].rect = savedPanel;
    pool.Clear();
    GetSpellStack().m_PromptCode = 0;
    // A land without auras asks nothing.
    NotifyLandTapped(&OnTable(Land(ManaCost(0, 1, 0, 0, 0, 0)), PLAYER_HUMAN));
    EXPECT_EQ(g_ManaColoursToChoose, 0);
}

// The click of the settings explanation's OK belongs to it: the advice under it is not answered meanwhile.
TEST_F(OnlineAdvisorTest, TheAdviceIsNotAnsweredWhileTheSettingsExplanationShows)
{
    s_bAdvisorOn = true;
    HandTurnTo(PLAYER_HUMAN);
    m_human->SetState(STEP_MAIN);
    Frame();
    ASSERT_EQ(GetOnlineAdvice(), 5);
    Messagebox* const box = GetOnlineAdviceBox();
    ASSERT_NE(box, nullptr);
    GetSettingsMenu().explaining = true;
    Click(box, 0);
    Frame();
    Frame();
    EXPECT_EQ(GetOnlineAdviceBox(), box) << "held while the explanation shows";
    GetSettingsMenu().explaining = false;
    Frame();
    EXPECT_NE(GetOnlineAdvice(), 5) << "answered: the next advice of the step, if any, takes its place";
}

// Advice that follows a payment shown with its mana symbols starts from that box's size, where it sets none.
TEST_F(OnlineAdvisorTest, TheNextAdviceKeepsTheSizeOfThePaymentBoxBeforeIt)
{
    AddString(u"ONL_PayforSpell_1C", u"Tap %0 and any other land.");
    s_bAdvisorOn = true;
    HandTurnTo(PLAYER_HUMAN);
    m_human->SetState(STEP_MAIN);
    CardActor& card = InHand(Creature(2, 2, ManaCost(1, 1, 0, 0, 0, 0)));
    GetTableSelection().pendingSpell = &card;
    GetTableSelection().spellPayment = true;
    Frame();
    ASSERT_EQ(GetOnlineAdvice(), 33);
    ASSERT_NE(Memory().shown.record, nullptr);
    EXPECT_EQ(Memory().recordBoxWidth, 320);
    EXPECT_EQ(Memory().recordBoxHeight, GetOnlineAdviceBox()->GetHeight()) << "the size it was shown at";
    // A taller record (a longer text, another language) than this headless box lays out.
    const int width = 360;
    const int height = 300;
    Memory().recordBoxWidth = width;
    Memory().recordBoxHeight = height;
    // The spell is given up; the learner's attack brings the blocking pages, which set no size of their own.
    GetTableSelection().pendingSpell = nullptr;
    GetTableSelection().spellPayment = false;
    OnTable(Creature(2, 2), PLAYER_HUMAN);
    OnTable(Creature(1, 3), PLAYER_CPU);
    m_human->SetState(STEP_COMBAT);
    Frame();
    ASSERT_EQ(GetOnlineAdvice(), 43);
    EXPECT_EQ(Memory().shown.width, width);
    EXPECT_EQ(Memory().shown.height, height);
    ClearStringTables();
}

// The attack explanation's last page has no button: the declared attack ends it and the instants of the attack
// are advised next; a learner who leaves the step without attacking is told about the skipped combat.
TEST_F(OnlineAdvisorTest, TheAttackExplanationsLastPageEndsWithTheStep)
{
    for (const bool attack : {true, false}) {
        Fresh();
        SetPlayerActors(m_human, m_cpu);
        s_bAdvisorOn = true;
        CardActor& attacker = OnTable(Creature(2, 2), PLAYER_HUMAN);
        OnTable(Creature(1, 3), PLAYER_CPU);
        Memory().blockingExplanationBudget = 0;
        HandTurnTo(PLAYER_HUMAN);
        m_human->SetState(STEP_COMBAT);
        Frame();
        ASSERT_EQ(GetOnlineAdvice(), 43);
        ASSERT_EQ(Memory().page, 1);
        ASSERT_FALSE(Memory().shown.ok);
        Frame();
        EXPECT_EQ(GetOnlineAdvice(), 43) << "waits for the attack";
        if (attack) {
            attacker.SetAttacking(true);
            s_AttackStep = 2;
        } else {
            s_PastCombat = true;
            m_human->SetState(STEP_MAIN);
        }
        Frame();
        Frame();
        EXPECT_EQ(GetOnlineAdvice(), attack ? 47 : 16) << attack;
        DeleteOnlineAdviceBox();
    }
}

} // namespace
