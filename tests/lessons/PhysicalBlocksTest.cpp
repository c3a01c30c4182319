/*
 * Tests how the physical lesson checks the blocks that the learner drags onto attackers.
 * CheckPhysicalBlock turns one blocker and attacker pair into a refusal row, with 0 meaning the
 * block stands, and an optional key for an explanation box. DeclarePhysicalBlocks is called once
 * per click: the first click picks the pointed card up and the second drops it. When a drop is
 * refused, the blocker is kept as the bad blocker and a lesson box of kind 33 opens. The step
 * globals, the block state and the actors are shared by all cases, so each loop clears them at its
 * end.
 */
#include "cards/CardIds.h"
#include "cards/TableInput.h"
#include "engine/core/StringTable.h"
#include "engine/scene/GameDisplay.h"
#include "gui/ExplanatoryWindow.h"
#include "gui/GUI_TextButton.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalTurnState.h"
#include "lessons/LessonBox.h"
#include "lessons/PhysicalBlocks.h"
#include "tests/lessons/LessonFixture.h"

#include <functional>

namespace {

using lessontest::LessonTest;

class PhysicalBlocksTest : public LessonTest {
protected:
    void TearDown() override
    {
        // Clears the refused pair and both step globals, so that a refusal or a block step left by
        // one test cannot change what the next test sees.
        ResetPhysicalBlocks();
        s_HumanBlockStep = 0;
        s_FirstBlockShown = 0;
        LessonTest::TearDown();
    }

    // The learner picks the blocker up and drops it on the attacker.
    static void DragOnto(CardActor* blocker, const CardActor* attacker)
    {
        // The first click picks the card up; the assertion checks that the blocker really is held
        // before the drop is attempted.
        GetTableInput().pointedCard = blocker;
        MouseState.leftClicked = 1;
        DeclarePhysicalBlocks();
        ASSERT_EQ(GetBlockerInHand(), blocker);
        // Ending the drag and copying the attacker's position puts the blocker over it, so the
        // second click is read as a drop onto that attacker.
        blocker->EndDrag();
        blocker->m_Position = attacker->m_Position;
        MouseState.leftClicked = 1;
        DeclarePhysicalBlocks();
    }
};

TEST_F(PhysicalBlocksTest, RefusalsComeInOrderAndUnblockableIsRefusedSilently)
{
    // row is the refusal row CheckPhysicalBlock must give (0 means accepted), and box says whether
    // the refusal carries a key for an explanation.
    struct Case {
        const char* name;
        int attackerId;
        std::function<void(CardActor& blocker, CardActor& attacker)> setUp;
        int row;
        bool box;
    };
    const auto none = [](CardActor&, CardActor&) {};
    // The table fixes the order of the checks. For example, a tapped blocker against a flying
    // attacker gives row 1 rather than row 5, so tapping is checked before flying. An unblockable
    // attacker gives row 10 with no box, which is the silent refusal.
    const Case cases[] = {
        {"plain block", 30, none, 0, false},
        {"tapped blocker before the flying attacker",
         30,
         [](CardActor& b, CardActor& a) {
             b.SetTapState(TAP_TAPPED);
             a.GetStats().flying = true;
         },
         1, true},
        {"target not attacking", 30, [](CardActor&, CardActor& a) { a.SetAttacking(false); }, 2, true},
        {"cannot block", 30, [](CardActor& b, CardActor&) { b.GetStats().hasCannotBlock = true; }, 4, true},
        {"unblockable attacker", 30, [](CardActor&, CardActor& a) { a.GetStats().isUnblockable = true; }, 10, false},
        {"ground blocker on a flyer", 30, [](CardActor&, CardActor& a) { a.GetStats().flying = true; }, 5, true},
        {"flyer on a flyer",
         30,
         [](CardActor& b, CardActor& a) {
             a.GetStats().flying = true;
             b.GetStats().flying = true;
         },
         0, false},
        {"reach on a flyer",
         30,
         [](CardActor& b, CardActor& a) {
             a.GetStats().flying = true;
             b.GetStats().flyBlock = true;
         },
         0, false},
        {"nobody blocks it", CD_QUELINVIN, none, 7, false},
        {"ground creature on the one only flyers and walls block", CD_JAVUNGAST, none, 8, false},
        {"flyer on it", CD_JAVUNGAST, [](CardActor& b, CardActor&) { b.GetStats().flying = true; }, 0, false},
        {"wall on it", CD_JAVUNGAST, [](CardActor& b, CardActor&) { b.GetStats().isWall = true; }, 0, false},
        {"landwalk with the land on the human's side",
         30,
         [this](CardActor&, CardActor& a) {
             // The walk cost gives the attacker a landwalk, and the mountain on the human's side
             // turns it into row 9. The next case, which has no mountain, shows that the walk
             // alone refuses nothing.
             a.GetStats().walk = ManaCost(0, 1, 0, 0, 0, 0);
             Card(CD_MOUNTAIN1, PLAYER_HUMAN);
         },
         9, false},
        {"landwalk without the land", 30,
         [](CardActor&, CardActor& a) { a.GetStats().walk = ManaCost(0, 1, 0, 0, 0, 0); }, 0, false},
    };
    // Each case uses card 31 as the blocker and card 30, or the case's card, as the attacker.
    // Destroying and then purging the actors empties the table, so no card carries over into the
    // next case.
    for (const Case& c : cases) {
        CardActor* const blocker = Card(31, PLAYER_HUMAN);
        CardActor* const attacker = Card(c.attackerId, PLAYER_CPU);
        attacker->SetAttacking(true);
        c.setUp(*blocker, *attacker);
        const BlockRefusal refusal = CheckPhysicalBlock(*blocker, *attacker);
        EXPECT_EQ(refusal.row, c.row) << c.name;
        EXPECT_EQ(refusal.key != nullptr, c.box) << c.name;
        DestroyAllActors();
        PurgeRemovedActors();
    }
}

// The refusals that have an explanation offer its link, coloured as unread; pressed, it opens the explanation and
// shows as read while the refusal stays up.
TEST_F(PhysicalBlocksTest, RefusalsWithAnExplanationOfferItsLink)
{
    AddString(u"PHYSEXPL_LINK_ENCHANTMENT", u"Enchantments");
    AddString(u"PHYSEXPL_LINK_FLYING", u"Flying");
    struct Case {
        const char* name;
        std::function<void(CardActor& blocker, CardActor& attacker)> setUp;
        int link;
    };
    const Case cases[] = {
        {"a blocker carrying Selevmar",
         [this](CardActor& b, CardActor&) { b.AttachCard(Card(CD_SELEVMAR, PLAYER_HUMAN)); }, 0},
        {"a ground blocker on a flyer", [](CardActor&, CardActor& a) { a.GetStats().flying = true; }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the visited links makes each link start in its unread colour, whichever case
        // ran before.
        ResetExplanationLinksVisited();
        // Both step globals are set to 1 before the drag, as in each test here that expects a
        // refusal box.
        s_FirstBlockShown = 1;
        s_HumanBlockStep = 1;
        CardActor* const blocker = Card(31, PLAYER_HUMAN);
        CardActor* const attacker = Card(30, PLAYER_CPU);
        attacker->SetAttacking(true);
        c.setUp(*blocker, *attacker);
        DragOnto(blocker, attacker);
        Messagebox* const box = GetShownLessonBox(33);
        ASSERT_NE(box, nullptr);
        GUI_TextButton* const link = box->FindExtraWindowByTag(c.link);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetTextColour(), (GUI_Colour{255, 192, 0, 255}));
        GUI_InputEvent press;
        press.type = GUI_EVENT_COMMAND;
        press.sender = link;
        box->HandleInput(press);
        // The frame after the press opens the explanation and recolours the link as read. The bad
        // blocker is still set, because only an answer to the refusal ends it.
        DeclarePhysicalBlocks();
        EXPECT_NE(box->GetExplanation(), nullptr);
        EXPECT_EQ(link->GetTextColour(), (GUI_Colour{0, 160, 224, 255}));
        EXPECT_EQ(GetBadBlocker(), blocker) << "the refusal waits for its answer";
        DeleteLessonBox();
        ResetPhysicalBlocks();
        DestroyAllActors();
        PurgeRemovedActors();
    }
    ClearStringTables();
}

// A new refusal box opens at the advice position; one that takes over an error box drops its buttons and link.
TEST_F(PhysicalBlocksTest, ARefusalIsPlacedWhenNewAndResetWhenItTakesABoxOver)
{
    for (const bool takesOver : {false, true}) {
        SCOPED_TRACE(takesOver ? "takes an error box over" : "new");
        // Forgetting the remembered box place makes the new box open at the advice position. The
        // position is checked only in the new case, since a taken-over box keeps its place.
        ForgetLessonBoxPlace();
        if (takesOver)
            ShowErrorBoxWithLink();
        s_FirstBlockShown = 1;
        s_HumanBlockStep = 1;
        CardActor* const blocker = Card(31, PLAYER_HUMAN);
        CardActor* const attacker = Card(30, PLAYER_CPU);
        // The tapped blocker gives refusal row 1, which has a box, and the box shows OK only.
        blocker->SetTapState(TAP_TAPPED);
        attacker->SetAttacking(true);
        DragOnto(blocker, attacker);
        Messagebox* const box = GetShownLessonBox(33);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetButtonCount(), 1) << "OK only";
        EXPECT_EQ(box->GetExtraWindowCount(), 0);
        if (!takesOver) {
            EXPECT_TRUE(IsAtAdvicePosition(box));
        }
        DeleteLessonBox();
        ResetPhysicalBlocks();
        DestroyAllActors();
        PurgeRemovedActors();
    }
}

// However the refusal's box goes (deleted while a card-specific dialog shows or the life token is busy, or reused
// for a clean-up request), the refused pair goes with it, and the learner can block again.
TEST_F(PhysicalBlocksTest, ARefusalEndsWithItsBoxHoweverTheBoxGoes)
{
    struct Case {
        const char* name;
        std::function<void()> takeBoxAway;
    };
    // These are three ways the refusal box can leave the screen, and each must drop the refused
    // pair.
    const Case cases[] = {
        {"answered", [] { Click(GetLessonBox(), 0); }},
        {"deleted by a card-specific dialog or a busy life token", [] { DeleteLessonBox(); }},
        {"reused for a clean-up request",
         [] {
             Messagebox* const box = ReuseLessonBox();
             box->SetKind(14);
             GetGameDisplay()->RegisterWindow(box);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_FirstBlockShown = 1;
        s_HumanBlockStep = 1;
        CardActor* const blocker = Card(31, PLAYER_HUMAN);
        CardActor* const attacker = Card(30, PLAYER_CPU);
        attacker->SetAttacking(true);
        blocker->SetTapState(TAP_TAPPED);
        DragOnto(blocker, attacker);
        ASSERT_EQ(GetBadBlocker(), blocker);
        ASSERT_NE(GetShownLessonBox(33), nullptr);
        c.takeBoxAway();
        // The next call notices that the box has gone and forgets the pair, which clears the bad
        // blocker and its highlight bit.
        DeclarePhysicalBlocks();
        EXPECT_EQ(GetBadBlocker(), nullptr);
        EXPECT_EQ(blocker->m_Flags & (1u << 29), 0u) << "the highlight goes with the pair";

        // The blocker is untapped, so the repeated drag is a legal block and shows that nothing of
        // the refusal is left to block it.
        blocker->SetTapState(TAP_READY);
        DragOnto(blocker, attacker);
        EXPECT_EQ(blocker->GetBlockedAttacker(), attacker) << "the next block succeeds";
        DeleteLessonBox();
        ResetPhysicalBlocks();
        DestroyAllActors();
        PurgeRemovedActors();
    }
}

} // namespace
