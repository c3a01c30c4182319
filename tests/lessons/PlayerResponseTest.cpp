// Whether the learner can respond, and the opponent's balloon that asks it of the game: its respond button
// follows the learner's cards, and every button waits while a card-specific dialog or blocked advice holds play.
#include "tests/lessons/LessonFixture.h"

#include "app/GameWiring.h"
#include "cards/CardPicking.h"
#include "engine/core/StringTable.h"
#include "gui/CardSpecificDialog.h"
#include "gui/DialogManager.h"
#include "gui/WordBalloon.h"
#include "lessons/Advice.h"
#include "lessons/PlayerResponse.h"

#include <array>

namespace {

using lessontest::LessonTest;

constexpr int INSTANT_ID = 40;
constexpr int ABILITY_ID = 41;

// Due at every event, never obsolete.
class DueDialog : public CardSpecificDialog {
public:
    // The base class gets zero, null, empty and -1 arguments. TestEvent accepts any event, so a
    // single PostDialogEvent queues this dialog. It is not modal and never reports itself
    // exhausted.
    DueDialog() : CardSpecificDialog(0, 0, nullptr, {}, -1) {}
    bool TestEvent(int, Actor*) override { return true; }
    bool TestCardEvent(int, Actor*) override { return false; }
    bool IsModal() const override { return false; }
    bool IsExhausted() const override { return false; }
};

class PlayerResponseTest : public LessonTest {
protected:
    void SetUp() override
    {
        LessonTest::SetUp();
        g_CardDefs[INSTANT_ID].m_CardType = CT_INSTANT;
        CardAbility& ability = g_CardDefs[ABILITY_ID].m_Ability;
        // Resetting the whole ability first keeps fields left by earlier tests out. The test loop
        // later sets the cost type, effect, target and cost for each case.
        ability = CardAbility();
        ability.costType = COSTTYPE_TAP;
        ability.effect.effectType = EFFECT_DAMAGE;
    }
    void TearDown() override
    {
        // The mistimed card, the dialogs and the game mode are globals that outlive the fixture. A
        // card left blocked or a dialog left queued would hold the balloons in later tests.
        SetMistimedCard(nullptr);
        DestroyAllDialogs();
        s_GameMode = 0;
        LessonTest::TearDown();
    }
};

// An instant in hand or a usable ability lets the player respond only while its lands (untapped Mountains) pay for
// it: the instant costs 1R, an ability as much as the case says.
TEST_F(PlayerResponseTest, AnInstantOrAnAbilityThePlayerCanPayForLetsItRespond)
{
    // In each case, held puts the card in hand, and leaving gives it exit move -1. Lands is how
    // many land cards, ids 1 upward, the owner gets. AbilityRed is the red part of the ability's
    // cost.
    struct Case {
        const char* name;
        int id, owner;
        bool held, sick, leaving, tapped;
        int costType, effect;
        int lands;
        int abilityRed;
        bool expected;
    };
    const Case cases[] = {
        {"instant, lands to pay", INSTANT_ID, 0, true, false, false, false, COSTTYPE_TAP, EFFECT_DAMAGE, 2, 0, true},
        {"instant, too few lands", INSTANT_ID, 0, true, false, false, false, COSTTYPE_TAP, EFFECT_DAMAGE, 1, 0, false},
        {"the CPU's instant", INSTANT_ID, 1, true, false, false, false, COSTTYPE_TAP, EFFECT_DAMAGE, 2, 0, false},
        {"instant leaving", INSTANT_ID, 0, true, false, true, false, COSTTYPE_TAP, EFFECT_DAMAGE, 2, 0, false},
        {"tap ability, untapped", ABILITY_ID, 0, false, false, false, false, COSTTYPE_TAP, EFFECT_DAMAGE, 0, 0, true},
        {"tap ability, tapped", ABILITY_ID, 0, false, false, false, true, COSTTYPE_TAP, EFFECT_DAMAGE, 0, 0, false},
        {"no-tap ability, tapped", ABILITY_ID, 0, false, false, false, true, COSTTYPE_NOTAP, EFFECT_DAMAGE, 0, 0, true},
        {"ability R, a Mountain", ABILITY_ID, 0, false, false, false, false, COSTTYPE_NOTAP, EFFECT_DAMAGE, 1, 1, true},
        {"ability R, no mana", ABILITY_ID, 0, false, false, false, false, COSTTYPE_NOTAP, EFFECT_DAMAGE, 0, 1, false},
        {"ability, summoning-sick", ABILITY_ID, 0, false, true, false, false, COSTTYPE_NOTAP, EFFECT_DAMAGE, 0, 0,
         false},
        {"ability card in hand", ABILITY_ID, 0, true, false, false, false, COSTTYPE_NOTAP, EFFECT_DAMAGE, 0, 0, false},
        {"mana ability", ABILITY_ID, 0, false, false, false, false, COSTTYPE_TAP, EFFECT_PRODUCEMANA, 0, 0, false},
        {"sacrifice a land, with one", ABILITY_ID, 0, false, false, false, false, COSTTYPE_SACTARGET, EFFECT_DAMAGE, 0,
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardAbility& ability = g_CardDefs[ABILITY_ID].m_Ability;
        ability.costType = c.costType;
        ability.effect.effectType = c.effect;
        ability.target.type = TT_LAND;
        // The second ManaCost argument carries the red. With abilityRed 1, the case "ability R, a
        // Mountain" passes with one land and fails with none.
        ability.cost = ManaCost(0, c.abilityRed, 0, 0, 0, 0);
        CardActor* const card = Card(c.id, c.owner, c.held);
        card->SetExitMove(c.leaving ? -1 : 0);
        // Summoning-sick is the tap state of a permanent put onto the table this turn.
        if (c.sick)
            card->SetTapState(TAP_NEW);
        if (c.tapped)
            card->SetTapState(TAP_TAPPED);
        // A sacrifice-target cost needs one of the learner's lands to sacrifice, so card 1 is
        // added even though lands is 0 in that case.
        if (c.costType == COSTTYPE_SACTARGET)
            Card(1, 0);
        for (int i = 0; i < c.lands; ++i)
            Card(1 + i, c.owner);
        EXPECT_EQ(CanPlayerRespond(0), c.expected);
        // Clearing the table and purging removed actors makes each case start from an empty board.
        // The check after the loop confirms that an empty board lets nobody respond.
        ResetTableScene();
        PurgeRemovedActors();
    }
    EXPECT_FALSE(CanPlayerRespond(0));
}

// The balloon answers the game's own queries; only the situation change is scripted, since the lesson decides it.
class BalloonQueriesTest : public PlayerResponseTest {
protected:
    void SetUp() override
    {
        PlayerResponseTest::SetUp();
        // An instant the learner can pay for: it costs nothing.
        g_CardDefs[INSTANT_ID].m_Cost = ManaCost();
        WordBalloonQueries queries;
        // Only the situation change is scripted through s_Changed. The other two queries are the
        // game's own, so Respond follows the real cards on the table.
        queries.IsSituationChanged = [] { return s_Changed; };
        queries.IsTaggedActorBusy = IsTaggedActorBusy;
        queries.CanPlayerRespond = CanPlayerRespond;
        SetWordBalloonQueries(queries);
        AddString(u"STR_OK", u"OK");
        AddString(u"PHYSDLG_BUTTON_Respond", u"Respond");
        // The test starts with a change pending in game mode 2. In the cases below, mode 2 is the
        // only mode in which kinds 57 and 59 are held.
        s_Changed = true;
        s_GameMode = 2;
        m_Balloon = std::make_unique<WordBalloon>();
        // Kind 57 is held in mode 2, while kind 20 is never held.
        m_Balloon->SetKind(57);
        // Button 0 is OK and button 1 is Respond; Frame reads them by these indices.
        m_Balloon->AddButton(GetString(u"STR_OK"), 0xFFFFFF, 0xE0FFFF, 0x4040, 8, -1, -1);
        m_Balloon->AddButton(GetString(u"PHYSDLG_BUTTON_Respond"), 0xFFFFFF, 0xE0FFFF, 0x4040, 8, -1, -1);
    }
    void TearDown() override
    {
        m_Balloon.reset();
        ClearStringTables();
        BindGameToEngine();
        PlayerResponseTest::TearDown();
    }
    // Disabled states of OK, Respond and the balloon after a frame.
    std::array<bool, 3> Frame()
    {
        // Update is where the balloon consults its queries, so the disabled states are read only
        // after it.
        m_Balloon->Update();
        return {m_Balloon->GetButton(0)->IsDisabled(), m_Balloon->GetButton(1)->IsDisabled(),
                m_Balloon->IsDisabled()};
    }

    // This is a static so that the captureless lambda given as IsSituationChanged can read it.
    static inline bool s_Changed = true;
    std::unique_ptr<WordBalloon> m_Balloon;
};

TEST_F(BalloonQueriesTest, RespondFollowsTheLearnersCardsAtEachSituationChange)
{
    // With no card in play, only Respond is disabled.
    EXPECT_EQ(Frame(), (std::array<bool, 3>{false, true, false}));
    Card(INSTANT_ID, 0, true);
    // The instant is now in hand, but with no change flagged the balloon keeps Respond's earlier
    // state.
    s_Changed = false;
    EXPECT_EQ(Frame(), (std::array<bool, 3>{false, true, false})) << "no change, no update";
    s_Changed = true;
    // Once the change is flagged, CanPlayerRespond is asked again, and the free instant enables
    // Respond.
    EXPECT_EQ(Frame(), (std::array<bool, 3>{false, false, false}));
}

TEST_F(BalloonQueriesTest, AdviceOrACardSpecificDialogHoldsEveryButtonOfATaggedBalloon)
{
    Card(INSTANT_ID, 0, true);
    struct Case {
        const char* name;
        int mode, kind;
        bool blocked, dialogQueued, busy;
    };
    const Case cases[] = {
        {"nothing holds play", 2, 57, false, false, false},
        {"advice blocked", 2, 57, true, false, true},
        {"a dialog queued", 2, 59, false, true, true},
        {"kind 59 in the basic game", 1, 59, true, false, false},
        {"an untagged box", 2, 20, true, true, false},
        {"the online lesson", 3, 57, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_GameMode = c.mode;
        m_Balloon->SetKind(c.kind);
        CardActor parked;
        // The parked card is local to this iteration. The pointer is cleared at the end of the
        // loop body, before the card is destroyed.
        SetMistimedCard(c.blocked ? &parked : nullptr);
        DestroyAllDialogs();
        if (c.dialogQueued) {
            AddArmedDialog(std::make_unique<DueDialog>());
            // Event 1 queues the DueDialog. The next check confirms that the queue matches the
            // case before the balloon is judged.
            PostDialogEvent(1, nullptr);
        }
        EXPECT_EQ(HasNormalDialogQueued() || HasPriorityDialogQueued() || IsNormalDialogShown(), c.dialogQueued);
        // A hold disables OK, Respond and the balloon together. It needs mode 2, a tagged kind,
        // and blocked advice or a queued dialog. For example, "kind 59 in the basic game" (mode 1)
        // and "the online lesson" (mode 3) stay enabled even with advice blocked.
        EXPECT_EQ(Frame(), (std::array<bool, 3>{c.busy, c.busy, c.busy}));
        SetMistimedCard(nullptr);
    }
}

} // namespace
