// The learner's instants in the online game, in the real frame loop with the shipped data: the target prompt's
// Cancel gives the spell up (back to the hand, nothing paid), a pick aims it, and a spell with two modes asks
// which in the advice box before it asks for a target.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/OnlineBot.h"
#include "tests/app/WakeWatch.h"

#include "cards/CardActor.h"
#include "cards/Card.h"
#include "cards/CardIds.h"
#include "cards/MessagePrompts.h"
#include "cards/TableReset.h"
#include "engine/core/StringTable.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gui/Messagebox.h"
#include "engine/core/TextHelpers.h"
#include "engine/scene/GameDisplay.h"
#include "lessons/OnlineAdvice.h"
#include "lessons/OnlineAdviceState.h"
#include "lessons/OnlineAdvisor.h"
#include "lessons/OnlineTurnServices.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/HumanPayment.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int CPU_PANEL_ZONE = 2;
constexpr int HUMAN_PANEL_ZONE = 3;

class OnlineInstantTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedData({"level03_u.cfg"});
        ForgetLastGame();
    }
};

using test::CpuState;
using test::FieldSays;
using test::PlayQueuedClick;
using test::Tick;

bool CreatureOnTable()
{
    for (const CardActor* const card : GetCardActors())
        if (card->GetCardType() == CT_CREATURE && !card->IsHeld() && card->IsNotLeaving() &&
            card->GetTapState() != TAP_OFF_TABLE)
            return true;
    return false;
}

CardActor* OwnHandCard()
{
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving())
            return card;
    return nullptr;
}

// The opponent's creature, on the table since its last turn.
CardActor* SettledCpuCreature(int id)
{
    CardActor* const creature = CreateCardActor(id, PLAYER_CPU);
    if (creature == nullptr)
        return nullptr;
    creature->SetHeld(false);
    creature->SetTapState(TAP_READY);
    creature->SetPlayedMark(1);
    return creature;
}

enum class Action { Cancel, PickOpponent, GainLife, PreventDamage, GainLifeThenCancel };

struct Case {
    const char* name;
    int id;
    Action action;
    bool stillPending;
    // The target the spell holds afterwards: "cpuplayer", "player" or none.
    const char16_t* target;
    int modeState;
};

const Case CASES[] = {
    {"creature target, Cancel", CD_FALARSAR, Action::Cancel, false, nullptr, 0},
    // The panel is no creature: the spell still waits for its target.
    {"creature target, the opponent's panel", CD_FALARSAR, Action::PickOpponent, true, nullptr, 0},
    {"damage, Cancel", CD_SAVOTNEL, Action::Cancel, false, nullptr, 0},
    {"damage, the opponent's panel", CD_SAVOTNEL, Action::PickOpponent, true, u"cpuplayer", 0},
    {"gain or prevent, the field's Cancel", CD_WENORTH, Action::Cancel, false, nullptr, 0},
    {"gain or prevent, gain life, the own panel", CD_WENORTH, Action::GainLife, true, u"player", 1},
    {"gain or prevent, prevent damage, asks a target", CD_WENORTH, Action::PreventDamage, true, nullptr, 2},
    {"gain or prevent, gain life, then Cancel", CD_WENORTH, Action::GainLifeThenCancel, false, nullptr, 0},
};

// Plays on to the next main phase of the opponent with the stack empty and no payment open.
void ReachCpuMain(test::OnlineBot& bot, int& lastTurn)
{
    for (int frame = 0; frame < 3000 && !(s_GameBegun && !s_HumanTurn && s_MulliganState == 1 && CpuState() == 5 &&
                                          s_TurnNumber != lastTurn && GetSpellStack().GetCount() == 0 &&
                                          !GetPaymentState().paying);
         ++frame) {
        bot.Step();
        Tick();
    }
    lastTurn = s_TurnNumber;
    const Actor* const humanActor = FindActorByName(u"player");
    ASSERT_EQ(CpuState(), 5) << "the opponent's main phase is never reached: turn " << s_TurnNumber
                             << " human turn " << s_HumanTurn << " human state "
                             << (humanActor != nullptr ? humanActor->GetState() : -1) << " begun " << s_GameBegun
                             << " mulligan " << s_MulliganState << " stack " << GetSpellStack().GetCount()
                             << " paying " << GetPaymentState().paying;
}

// One case in the next main phase of the opponent: the learner's instants are cast in the opponent's turn (in its
// own the table waits for the idle CPU). The card returns to the hand and the pool is emptied afterwards.
void RunCase(const Case& c, test::OnlineBot& bot, int& lastTurn)
{
    ASSERT_NO_FATAL_FAILURE(ReachCpuMain(bot, lastTurn));
    // A creature spell is started only with a creature to aim at: the opponent's, which Falarsar may aim at.
    if (c.id == CD_FALARSAR && !CreatureOnTable()) {
        ASSERT_NE(SettledCpuCreature(CD_ISTUMRIC), nullptr);
    }
    CardActor* const card = OwnHandCard();
    ASSERT_NE(card, nullptr);
    card->SetCard(&g_CardDefs[c.id]);
    PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    // Just the cost in the pool: what a step change burns stays small.
    human.m_ManaPool = g_CardDefs[c.id].m_Cost;
    TableSelection& selection = GetTableSelection();
    ASSERT_TRUE(bot.ClickCardNow(card));
    PlayQueuedClick(bot);
    const Actor* const cpuActor = FindActorByName(u"cpuplayer");
    ASSERT_EQ(selection.pendingSpell, card)
        << "the click did not start the spell: cpu state " << (cpuActor ? cpuActor->GetState() : -1)
        << " selected " << (selection.selectedCard == card) << " paying " << GetPaymentState().paying
        << " ability step " << selection.abilityStep << " held " << card->IsHeld() << " library "
        << card->IsInLibrary() << " stack " << GetSpellStack().GetCount() << " paused "
        << GetSpellStack().IsPaused();
    // A spell that keeps its target goes on to its payment: with the pool emptied that waits for lands.
    if (c.stillPending)
        human.m_ManaPool.Clear();
    const ManaCost pool = human.m_ManaPool;
    const bool modal = c.id == CD_WENORTH;
    // The advisor shows the spell's target prompt: the two modes' question, else how to aim it, with Cancel.
    if (modal) {
        EXPECT_EQ(GetOnlineAdvice(), 153);
    } else {
        EXPECT_GE(GetOnlineAdvice(), 150);
        EXPECT_LE(GetOnlineAdvice(), 156);
    }
    EXPECT_NE(GetOnlineAdviceBox(), nullptr);
    if (const char* const folder = std::getenv("TESSEL_SAVE_FRAMES"); folder != nullptr && modal) {
        GetRaster()->Invalidate();
        Tick();
        plat::headless::SaveFrameBmp(plat::headless::LastFrame(), std::string(folder) + "/online-spell-mode.bmp");
    }
    switch (c.action) {
    case Action::Cancel:
        bot.PressFieldButtonNow(0);
        break;
    case Action::PickOpponent:
        bot.ClickZoneNow(CPU_PANEL_ZONE);
        break;
    case Action::GainLife:
    case Action::GainLifeThenCancel:
        ASSERT_TRUE(bot.ClickAdviceButtonNow(0));
        break;
    case Action::PreventDamage:
        ASSERT_TRUE(bot.ClickAdviceButtonNow(1));
        break;
    }
    PlayQueuedClick(bot);
    if (modal && c.action != Action::Cancel) {
        // Once answered the advice says what the chosen mode does, and the field asks for the target.
        EXPECT_EQ(GetOnlineAdvice(), c.action == Action::PreventDamage ? 155 : 154);
        EXPECT_EQ(card->GetState(), c.action == Action::PreventDamage ? 2 : 1);
        EXPECT_EQ(OnlinePromptOwner(), KeyText(u"ONL_CHOOSE_TARGET"));
        if (c.action == Action::GainLife)
            bot.ClickZoneNow(HUMAN_PANEL_ZONE);
        else if (c.action == Action::GainLifeThenCancel)
            bot.PressFieldButtonNow(0);
        PlayQueuedClick(bot);
    }
    EXPECT_EQ(selection.pendingSpell == card, c.stillPending);
    EXPECT_EQ(selection.spellPayment, c.stillPending);
    EXPECT_TRUE(card->IsHeld()) << "nothing was paid, so the card is still in the hand";
    EXPECT_EQ(human.m_ManaPool, pool);
    EXPECT_EQ(card->GetChosenTarget(), c.target != nullptr ? FindActorByName(c.target) : nullptr);
    EXPECT_EQ(card->GetState(), c.modeState);
    // No question is left up; a spell still waiting has the advice of what it waits for: its target, or its
    // payment once aimed.
    if (c.stillPending && GetOnlineAdviceBox() != nullptr) {
        const int advice = GetOnlineAdvice();
        if (c.target == nullptr)
            EXPECT_TRUE(advice >= 150 && advice <= 156) << advice;
        else
            EXPECT_TRUE(advice >= 31 && advice <= 36) << advice;
    } else {
        EXPECT_EQ(GetOnlineAdviceBox(), nullptr) << "no question is left up";
    }
    if (!c.stillPending) {
        // Given up: the field is free, and a new click starts the spell afresh.
        EXPECT_NE(OnlinePromptOwner(), KeyText(u"ONL_CHOOSE_TARGET"));
        ASSERT_TRUE(bot.ClickCardNow(card));
        PlayQueuedClick(bot);
        EXPECT_EQ(selection.pendingSpell, card);
    }
    CancelPaymentOnCard(card);
    ClearTableSelection();
    human.m_ManaPool.Clear();
    // The next case starts from a learner in good health, whatever the CPU's attacks took.
    human.SetLife(20, false);
}

TEST_F(OnlineInstantTest, CancelGivesTheInstantUpAndAPickAimsIt)
{
    RunInside([] {
        SetChosenColours(COLOUR_WHITE, COLOUR_WHITE, COLOUR_RED, COLOUR_RED, COLOUR_RED);
        ResetTable(3);
        plat::SeedRand(3);
        test::OnlineBot bot;
        bot.SetLandsOnly(true);
        int lastTurn = -1;
        for (const Case& c : CASES) {
            SCOPED_TRACE(c.name);
            RunCase(c, bot, lastTurn);
        }
    });
}

// The learner aims its instant at the opponent's creature with a click and pays from its pool; the opponent
// answers at once, before any other prompt has taken the message field. The pick released the field, so the
// stack's own prompt comes up, its OK resolves both spells, and the table goes on.
TEST_F(OnlineInstantTest, AnInstantTheOpponentAnswersAtOnceStillResolves)
{
    RunInside([] {
        SetChosenColours(COLOUR_WHITE, COLOUR_WHITE, COLOUR_RED, COLOUR_RED, COLOUR_RED);
        ResetTable(3);
        plat::SeedRand(3);
        test::OnlineBot bot;
        bot.SetLandsOnly(true);
        int lastTurn = -1;
        ASSERT_NO_FATAL_FAILURE(ReachCpuMain(bot, lastTurn));
        // The opponent's creature on the table, and in its hand the instant that saves it (free, so that its
        // lands do not matter).
        CardActor* const creature = SettledCpuCreature(CD_TAVEVVIN);
        ASSERT_NE(creature, nullptr);
        static CARD saver;
        saver = g_CardDefs[CD_ESKARMAR];
        saver.m_Cost = ManaCost();
        CardActor* const answer = CreateCardActor(CD_ESKARMAR, PLAYER_CPU);
        ASSERT_NE(answer, nullptr);
        answer->SetCard(&saver);
        for (int i = 0; i < 10; ++i)
            Tick();
        ASSERT_EQ(GetSpellStack().GetCount(), 0);

        CardActor* const spell = OwnHandCard();
        ASSERT_NE(spell, nullptr);
        spell->SetCard(&g_CardDefs[CD_FALARSAR]);
        GetPlayerState(PLAYER_HUMAN)->m_ManaPool = g_CardDefs[CD_FALARSAR].m_Cost;
        ASSERT_TRUE(bot.ClickCardNow(spell));
        PlayQueuedClick(bot);
        ASSERT_EQ(GetTableSelection().pendingSpell, spell);
        ASSERT_EQ(OnlinePromptOwner(), KeyText(u"ONL_CHOOSE_TARGET"));
        // A card still sliding to its place cannot be clicked yet: a person waits for it.
        int frame = 0;
        for (; frame < 300 && !bot.ClickCardNow(creature); ++frame)
            Tick();
        ASSERT_TRUE(bot.ClickPending()) << "the creature never lay still on the table";
        for (frame = 0; frame < 20 && GetSpellStack().GetCount() < 2; ++frame) {
            bot.Step();
            Tick();
        }
        ASSERT_EQ(GetSpellStack().GetCount(), 2) << "the opponent did not answer";
        EXPECT_EQ(GetSpellStack().GetTopCard(), answer);
        EXPECT_NE(OnlinePromptOwner(), KeyText(u"ONL_CHOOSE_TARGET")) << "the pick left the field held";
        bool asked = false;
        for (frame = 0; frame < 600 && GetSpellStack().GetCount() != 0; ++frame) {
            bot.Step();
            Tick();
            asked = asked || bot.Answered(test::Prompt::Field) > 0;
        }
        EXPECT_EQ(GetSpellStack().GetCount(), 0) << "the stack still holds its entries after " << frame << " frames";
        EXPECT_TRUE(asked) << "the stack's prompt was never answered";
        EXPECT_FALSE(spell->IsOnStack());
        EXPECT_FALSE(answer->IsOnStack());
    });
}

// The opponent's creature cast onto the stack; the learner may answer it.
CardActor* CpuCreatureOnTheStack(int id)
{
    CardActor* const creature = CreateCardActor(id, PLAYER_CPU);
    if (creature == nullptr)
        return nullptr;
    GetSpellStack().CastSpell(creature, nullptr, nullptr, true, false);
    for (int i = 0; i < 30; ++i)
        Tick();
    return creature;
}

// The learner holds Praunrik (target creature gets +3/+3) and the mana for it while the opponent's creature waits
// on the stack. With no creature on the table the advisor does not offer an instant, and a click on Praunrik says
// why it cannot be cast rather than ask for a creature that is not there. Once the opponent has a creature on the
// table, the click asks for a target, and the advice that stood before comes back after Cancel. The game goes on.
TEST_F(OnlineInstantTest, AnInstantWithNoTargetIsRefusedAndNotOffered)
{
    RunInside([] {
        SetChosenColours(COLOUR_GREEN, COLOUR_GREEN, COLOUR_RED, COLOUR_RED, COLOUR_RED);
        ResetTable(3);
        plat::SeedRand(3);
        test::OnlineBot bot;
        bot.SetLandsOnly(true);
        int lastTurn = -1;
        ASSERT_NO_FATAL_FAILURE(ReachCpuMain(bot, lastTurn));
        ASSERT_FALSE(CreatureOnTable()) << "the staged table has no creature";
        CardActor* const praunrik = OwnHandCard();
        ASSERT_NE(praunrik, nullptr);
        praunrik->SetCard(&g_CardDefs[CD_PRAUNRIK]);
        PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
        human.m_ManaPool = g_CardDefs[CD_PRAUNRIK].m_Cost;
        UpdateHumanAvailableMana();
        const CardActor* const first = CpuCreatureOnTheStack(CD_ISTUMRIC);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(GetSpellStack().GetCount(), 1);
        const char16_t* const offer = GetString(u"ONL_WaitingForInstants1");
        EXPECT_FALSE(GetOnlineAdviceBox() != nullptr && AdviceText(GetOnlineAdvisorState().shown) == offer)
            << "the advisor offers an instant that has no target";

        // The window sleeps once nothing changes: the note must come all the same.
        ASSERT_TRUE(bot.ClickCardNow(praunrik));
        test::WakeWatch wake;
        for (int frame = 0; frame < 10; ++frame) {
            bot.Step();
            wake.Tick();
        }
        EXPECT_TRUE(FieldSays(u"ONL_Refuse_NoTarget", u"Praunrik")) << "the refused click is not explained";
        for (const std::string& missed : wake.Missed())
            ADD_FAILURE() << "the window would have stood still until the mouse moved: " << missed;
        EXPECT_EQ(GetTableSelection().pendingSpell, nullptr) << "the spell was started with nothing to aim at";
        EXPECT_NE(GetOnlineAdvice(), 152) << "the advisor asks for a creature that is not there";
        EXPECT_TRUE(praunrik->IsHeld());

        // The opponent's creature comes to the table; its next one waits on the stack.
        for (int frame = 0; frame < 900 && !CreatureOnTable(); ++frame) {
            bot.Step();
            Tick();
        }
        ASSERT_TRUE(CreatureOnTable()) << "the opponent's creature never came to the table";
        for (int i = 0; i < 30; ++i)
            Tick();
        ASSERT_EQ(GetSpellStack().GetCount(), 0);
        ASSERT_FALSE(s_HumanTurn);
        human.m_ManaPool = g_CardDefs[CD_PRAUNRIK].m_Cost;
        UpdateHumanAvailableMana();
        ASSERT_NE(CpuCreatureOnTheStack(CD_ISTUMRIC), nullptr);
        const int before = GetOnlineAdvice();
        const std::u16string beforeText = AdviceText(GetOnlineAdvisorState().shown);
        EXPECT_EQ(beforeText, offer) << "the instant that has a target is not offered";
        ASSERT_TRUE(bot.ClickCardNow(praunrik));
        PlayQueuedClick(bot);
        ASSERT_EQ(GetTableSelection().pendingSpell, praunrik) << "the click did not start the spell";
        EXPECT_EQ(GetOnlineAdvice(), 152);
        bot.PressFieldButtonNow(0);
        PlayQueuedClick(bot);
        for (int i = 0; i < 10; ++i)
            Tick();
        EXPECT_EQ(GetTableSelection().pendingSpell, nullptr);
        EXPECT_EQ(GetOnlineAdvice(), before) << "the advice did not come back after Cancel";
        EXPECT_TRUE(GetOnlineAdviceBox() != nullptr && AdviceText(GetOnlineAdvisorState().shown) == beforeText);

        const int turn = s_TurnNumber;
        for (int frame = 0; frame < 6000 && s_TurnNumber == turn; ++frame) {
            bot.Step();
            Tick();
        }
        EXPECT_GT(s_TurnNumber, turn) << "the game stood still";
    });
}

// A game left while the target prompt holds the message field: the next game's prompts still show, so it begins.
TEST_F(OnlineInstantTest, AGameLeftDuringATargetChoiceLetsTheNextOneBegin)
{
    RunInside([] {
        SetChosenColours(COLOUR_WHITE, COLOUR_WHITE, COLOUR_RED, COLOUR_RED, COLOUR_RED);
        ResetTable(3);
        plat::SeedRand(3);
        test::OnlineBot bot;
        bot.SetLandsOnly(true);
        int lastTurn = -1;
        ASSERT_NO_FATAL_FAILURE(ReachCpuMain(bot, lastTurn));
        CardActor* const spell = OwnHandCard();
        ASSERT_NE(spell, nullptr);
        spell->SetCard(&g_CardDefs[CD_SAVOTNEL]);
        GetPlayerState(PLAYER_HUMAN)->m_ManaPool = g_CardDefs[CD_SAVOTNEL].m_Cost;
        ASSERT_TRUE(bot.ClickCardNow(spell));
        PlayQueuedClick(bot);
        ASSERT_EQ(OnlinePromptOwner(), KeyText(u"ONL_CHOOSE_TARGET"));

        ResetTable(3);
        test::OnlineBot next;
        int frame = 0;
        for (; frame < 900 && !s_GameBegun; ++frame) {
            next.Step();
            Tick();
        }
        EXPECT_TRUE(s_GameBegun) << "the next game never began";
    });
}

} // namespace
