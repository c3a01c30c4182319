// The families of online advice over small boards: which advice each situation gives, its text key and
// arguments, its box and buttons, its sentence, and the budgets that fall only when the advice is new.
#include "tests/lessons/OnlineAdviceFixture.h"

#include "engine/core/TextHelpers.h"
#include "rules/CombatDamage.h"
#include "rules/SpellStack.h"

#include <functional>
#include <string>

namespace {

using advicetest::OnlineAdviceTest;

// Builds the path of a voice clip from an ASCII stem by widening each char to char16_t, e.g.
// "b028" gives data\wavsonl\b028.wav; the stem is dereferenced, so it is never null here.
std::u16string Clip(const char* stem)
{
    std::u16string s = u"data\\wavsonl\\";
    // Stops at the terminating null; an empty stem would give only the directory and ".wav".
    for (const char* p = stem; *p != '\0'; ++p)
        s += static_cast<char16_t>(*p);
    return s + u".wav";
}

// Each of the four untap summaries has its own advice, shown once per game: new it speaks, looked
// at again it stays silent, and later in the game it is gone.
TEST_F(OnlineAdviceTest, TheUntapStepTellsWhatUntapsOncePerGameEach)
{
    // summary is stored straight into the advisor's memory; number and key are the expected
    // advice; clip is the single expected voice stem, or null for silent advice.
    struct Case {
        int summary;
        int number;
        const char16_t* key;
        const char* clip;
    };
    // Summary 0 expects number 4 with no voice; summaries 1 to 3 expect numbers 1 to 3 with one
    // clip each.
    const Case cases[] = {
        {0, 4, u"ONL_NothingToUntap", nullptr},
        {1, 1, u"ONL_UntapLands", "b028"},
        {2, 2, u"ONL_UntapCreatures", "b029"},
        {3, 3, u"ONL_UntapLandsandCreatures", "b030"},
    };
    for (const Case& c : cases) {
        // A fresh advisor game per case, so a case shown earlier cannot hide this one's advice
        // through the once-per-game rule.
        ResetAdvisorGame();
        // The summary is set by hand instead of building a board of tapped lands and creatures.
        Memory().untapSummary = c.summary;
        const AdviceSituation s = Situation(STEP_UNTAP);
        // AdviceChoice is tested for truth and dereferenced with ->, so an empty choice means no
        // advice.
        const AdviceChoice first = AdviseUntap(s, Memory());
        // ASSERT ends the test on empty advice, because the following lines dereference it; the
        // streamed number names the failing case.
        ASSERT_TRUE(first) << c.number;
        EXPECT_EQ(first->number, c.number);
        EXPECT_EQ(first->key, c.key);
        EXPECT_EQ(first->height, 160);
        EXPECT_TRUE(first->busy);
        if (c.clip != nullptr) {
            ASSERT_EQ(first->voice.size(), 1u);
            EXPECT_EQ(first->voice[0], Clip(c.clip));
        } else {
            EXPECT_TRUE(first->voice.empty());
        }
        // The same situation looked at again: the advice stays, silent.
        Memory().lastAdvice = c.number;
        const AdviceChoice again = AdviseUntap(s, Memory());
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->voice.empty());
        // A later untap step of the game: shown already.
        Memory().lastAdvice = 0;
        EXPECT_FALSE(AdviseUntap(s, Memory())) << c.number;
    }
    // Not the learner's untap step: nothing.
    EXPECT_FALSE(AdviseUntap(Situation(STEP_MAIN), Memory()));
}

// Every prompt shows no OK; all of them offer cancel except Wenorth's mode prompt (153), which
// offers a choice and a taller box instead.
TEST_F(OnlineAdviceTest, TheCardBeingPlayedAsksForItsTargetWithACancelButton)
{
    struct Case {
        int id;
        const char* board;
        int number;
        const char16_t* key;
        const char* firstClip;
    };
    // Wenorth appears three times: its card state 0, 1 or 2 selects 153, 154 or 155; Praunrik and
    // Eskarmar share 152.
    const Case cases[] = {
        {CD_SAVOTNEL, "ready creature", 150, u"ONL_DamageTargetEither", "b610"},
        {CD_VORENTON, "empty", 151, u"ONL_DamageTargetPlayer", nullptr},
        {CD_PRAUNRIK, "empty", 152, u"ONL_SpellTargetCreature", nullptr},
        {CD_ESKARMAR, "empty", 152, u"ONL_SpellTargetCreature", nullptr},
        {CD_WENORTH, "state 0", 153, u"ONL_WenorthMode", nullptr},
        {CD_WENORTH, "state 1", 154, u"ONL_Wenorth_Life", nullptr},
        {CD_WENORTH, "state 2", 155, u"ONL_Wenorth_Prevent", nullptr},
        {CD_FENORTON, "empty", 156, u"ONL_FenortonTarget", "b620"},
    };
    for (const Case& c : cases) {
        Fresh();
        // Copied to std::string so the board names below compare by text, not by pointer.
        const std::string board = c.board;
        if (board == "ready creature")
            OnTable(Creature(1, 1), PLAYER_CPU);
        // Every card here comes from TargetInstant with no damage effect, so the cases differ only
        // in id, board and card state.
        CardActor& card = InHand(TargetInstant(c.id));
        if (board == "state 1")
            card.SetState(1);
        if (board == "state 2")
            card.SetState(2);
        // Fresh clears the table selection through ResetWords, so the pending spell is set again
        // in each case.
        GetTableSelection().pendingSpell = &card;
        const AdviceChoice a = AdviseTargetPrompt(Situation(STEP_MAIN), Memory());
        ASSERT_TRUE(a) << c.number;
        EXPECT_EQ(a->number, c.number);
        EXPECT_EQ(a->key, c.key);
        EXPECT_FALSE(a->ok);
        // cancel and choice exclude each other: only 153 offers the choice.
        EXPECT_EQ(a->cancel, c.number != 153);
        EXPECT_EQ(a->choice, c.number == 153);
        if (c.number == 153) {
            EXPECT_EQ(a->height, 200);
        }
        // 152 carries two arguments, the first being the card's own actor name.
        if (c.number == 152) {
            ASSERT_EQ(a->args.size(), 2u);
            EXPECT_EQ(a->args[0], ActorName(&card));
        }
        if (c.firstClip != nullptr) {
            ASSERT_FALSE(a->voice.empty());
            EXPECT_EQ(a->voice.front(), Clip(c.firstClip));
        } else {
            EXPECT_TRUE(a->voice.empty()) << c.number;
        }
        // Its target chosen, the card asks nothing more about targets.
        card.SetChosenTarget(m_cpu);
        EXPECT_FALSE(AdviseTargetPrompt(Situation(STEP_MAIN), Memory())) << c.number;
    }
}

// Each cost shape is tried with a full budget, the same advice looked at again, and a spent
// budget.
TEST_F(OnlineAdviceTest, PaymentAdviceFollowsTheCostAndItsBudgets)
{
    // budget indexes paymentBudgets; args is the argument count of the numbered key.
    struct Case {
        ManaCost cost;
        int number;
        const char16_t* shortKey;
        const char16_t* key;
        std::size_t budget;
        std::size_t args;
    };
    // Red is colour index 1: "a Mountain", "Mountains".
    const Case cases[] = {
        {ManaCost(0, 1, 0, 0, 0, 0), 31, u"ONL_PayforSpell_C", u"ONL_PayforSpell_01", 0, 1},
        {ManaCost(0, 2, 0, 0, 0, 0), 32, u"ONL_PayforSpell_CC", u"ONL_PayforSpell_0N", 1, 2},
        {ManaCost(1, 1, 0, 0, 0, 0), 33, u"ONL_PayforSpell_1C", u"ONL_PayforSpell_11", 0, 1},
        {ManaCost(1, 3, 0, 0, 0, 0), 34, u"ONL_PayforSpell_1CC", u"ONL_PayforSpell_1N", 1, 2},
        {ManaCost(2, 1, 0, 0, 0, 0), 35, u"ONL_PayforSpell_NC", u"ONL_PayforSpell_N1", 2, 2},
        {ManaCost(3, 2, 0, 0, 0, 0), 36, u"ONL_PayforSpell_NCC", u"ONL_PayforSpell_NN", 2, 3},
    };
    for (const Case& c : cases) {
        Fresh();
        CardActor& card = InHand(Creature(2, 2, c.cost));
        GetTableSelection().pendingSpell = &card;
        const AdviceSituation s = Situation(STEP_MAIN);
        // A reference into the memory, so the advisor's change to the budget is read through it
        // after each call.
        int& budget = Memory().paymentBudgets[c.budget];
        // Starting at 4 makes one decrement visible as 3.
        budget = 4;
        // A full budget: the short key with mana symbols, its sentence, and the budget falls once.
        AdviceChoice a = AdvisePayment(s, Memory());
        ASSERT_TRUE(a) << c.number;
        EXPECT_EQ(a->number, c.number);
        EXPECT_EQ(a->key, c.shortKey);
        EXPECT_TRUE(a->cancel);
        EXPECT_FALSE(a->ok);
        EXPECT_EQ(a->costGeneric, c.cost.generic);
        EXPECT_EQ(budget, 3);
        // Same number as last time: not new, so costGeneric comes back as -1 and the budget is
        // left alone.
        Memory().lastAdvice = c.number;
        a = AdvisePayment(s, Memory());
        EXPECT_EQ(a->costGeneric, -1) << "spoken once";
        EXPECT_EQ(budget, 3) << "not new: the budget stays";
        // A worn budget: the numbered key with the land words, a lower box.
        EXPECT_EQ(a->key, c.key);
        EXPECT_EQ(a->height, 160);
        EXPECT_EQ(a->args.size(), c.args);
        // Spent: the generic text.
        budget = 0;
        Memory().lastAdvice = 0;
        a = AdvisePayment(s, Memory());
        EXPECT_EQ(a->key, u"ONL_Generic_PayForSpell");
        EXPECT_EQ(budget, 0);
    }
    // A colourless cost gets no payment advice.
    Fresh();
    // Three generic and no coloured mana: an artifact the test expects no payment advice for.
    CardActor& artifact = InHand(Define(CT_ARTIFACT, ManaCost(3, 0, 0, 0, 0, 0)));
    GetTableSelection().pendingSpell = &artifact;
    EXPECT_FALSE(AdvisePayment(Situation(STEP_MAIN), Memory()));
}

// The opponent casts an instant at the learner's 1/2 or at the learner; the advice depends on the
// answer in hand and on the instant's id.
TEST_F(OnlineAdviceTest, TheOpponentsInstantOnTheStackNamesTheAnswerTheLearnerCanAfford)
{
    struct Case {
        const char* board;
        int instantId;
        int answerId;  // the learner's instant in hand, 0 none
        bool atPlayer;
        int number;    // 0: no advice
        const char16_t* key;
    };
    // No answer in hand against Savotnel expects no advice (0); Nesurgast, Fenorton and Eskarmar
    // each expect 101 with their own key.
    const Case cases[] = {
        {"damage at a creature, Eskarmar in hand", CD_SAVOTNEL, CD_ESKARMAR, false, 25,
         u"ONL_EskarmarSavesCreature"},
        {"damage at a creature, Wenorth in hand", CD_SAVOTNEL, CD_WENORTH, false, 23, u"ONL_WenorthSavesCreature"},
        {"damage at a creature, Praunrik in hand", CD_SAVOTNEL, CD_PRAUNRIK, false, 24, u"ONL_PraunrikSavesCreature"},
        {"damage at a creature, nothing in hand", CD_SAVOTNEL, 0, false, 0, nullptr},
        {"damage at the learner, Wenorth in hand", CD_VORENTON, CD_WENORTH, true, 28, u"ONL_HealingSpellSavesPlayer"},
        {"a pump, Savotnel finishes the target", CD_PRAUNRIK, CD_SAVOTNEL, false, 27, u"ONL_FunWithTheStack"},
        {"Nesurgast", CD_NESURGAST, 0, true, 101, u"ONL_OppNesurgast"},
        {"Fenorton", CD_FENORTON, 0, true, 101, u"ONL_OppFenorton_A"},
        {"Eskarmar at the learner's creature", CD_ESKARMAR, 0, false, 101, u"ONL_OppEskarmar"},
        {"Falarsar, Eskarmar in hand", CD_FALARSAR, CD_ESKARMAR, false, 25, u"ONL_EskarmarSavesCreature"},
    };
    for (const Case& c : cases) {
        Fresh();
        // One red land, so an answer costing one red is affordable; RedLands recounts the
        // available mana.
        RedLands(1);
        // The learner's 1/2 that the instant aims at: Savotnel's 2 damage leaves it at 0.
        CardActor& target = OnTable(Creature(1, 2), PLAYER_HUMAN);
        // Savotnel as an answer gets its 2-damage effect; other answers are plain targeting
        // instants.
        if (c.answerId != 0)
            InHand(c.answerId == CD_SAVOTNEL ? DamageInstant(CD_SAVOTNEL, 2) : TargetInstant(c.answerId));
        // Every opponent instant gets a 2-damage effect whatever its id, including the pump case.
        CardActor& instant = OnTable(DamageInstant(c.instantId, 2), PLAYER_CPU);
        // Just cast: its card waits on the stack, as the opponent's spells do in a game.
        instant.SetOnStack(true);
        // A one-entry stack built by hand: entry 0 aims at either the learner's creature or the
        // learner, never both.
        SpellStack& stack = GetSpellStack();
        stack.m_Entries[0].card = &instant;
        stack.m_Entries[0].targetCard = c.atPlayer ? nullptr : &target;
        stack.m_Entries[0].targetPlayer = c.atPlayer ? m_human : nullptr;
        stack.m_Count = 1;
        // ResetWords in Fresh left both player actors null; they are registered again before the
        // situation is taken.
        SetPlayerActors(m_human, m_cpu);
        AdviceSituation s = Situation(STEP_MAIN, false);
        // Overrides the value that TakeAdviceSituation filled in.
        s.topController = 2;
        const AdviceChoice a = AdviseOpponentInstant(s, Memory());
        if (c.number == 0) {
            EXPECT_FALSE(a) << c.board;
            continue;
        }
        ASSERT_TRUE(a) << c.board;
        EXPECT_EQ(a->number, c.number) << c.board;
        EXPECT_EQ(a->key, c.key) << c.board;
        EXPECT_EQ(a->height, 180);
        EXPECT_FALSE(a->ok);
        // The same card no longer waiting on the stack is not the opponent's instant any more.
        instant.SetOnStack(false);
        EXPECT_FALSE(AdviseOpponentInstant(s, Memory())) << c.board;
        // The stack is emptied by hand, and entry 0 set back to a default StackEntry.
        stack.m_Count = 0;
        stack.m_Entries[0] = StackEntry();
    }
}

// The learner's combat step, first before attackers are declared (sickness, then blocking pages),
// then after declaring (the attack's instants).
TEST_F(OnlineAdviceTest, TheLearnersAttackIsExplainedPageByPageAndThenItsInstants)
{
    // A creature put onto the table this turn: summoning sickness first.
    CardActor& fresh = OnTable(Creature(2, 2), PLAYER_HUMAN);
    // TAP_NEW marks the creature as arrived this turn; with it on the table 42 is expected.
    fresh.SetTapState(TAP_NEW);
    AdviceChoice a = AdviseLearnerAttack(Situation(STEP_COMBAT), Memory());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->number, 42);
    EXPECT_EQ(a->key, u"ONL_ExplainSummoningSickness");
    EXPECT_EQ(a->voice.front(), Clip("b100"));
    // The cursor has passed it: an able attacker that the opponent could block gets the blocking pages.
    OnTable(Creature(2, 2), PLAYER_HUMAN);
    OnTable(Creature(1, 3), PLAYER_CPU);
    a = AdviseLearnerAttack(Situation(STEP_COMBAT), Memory());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->number, 43);
    EXPECT_EQ(a->key, u"ONL_ExplainBlocking1");
    // The blocking budget reads 1 after the first page.
    EXPECT_EQ(Memory().blockingExplanationBudget, 1);
    const struct {
        int page;
        const char16_t* key;
        bool ok;
    } pages[] = {{2, u"ONL_ExplainBlocking2", true}, {1, u"ONL_ExplainBlocking3", false}};
    for (const auto& p : pages) {
        // The same advice with a changed page number: a page counts as new for its voice, though
        // not for the budget.
        Memory().lastAdvice = 43;
        Memory().page = p.page;
        a = AdviseLearnerAttack(Situation(STEP_COMBAT), Memory());
        ASSERT_TRUE(a);
        EXPECT_EQ(a->key, p.key);
        EXPECT_EQ(a->ok, p.ok);
        EXPECT_FALSE(a->voice.empty()) << "a new page speaks";
    }
    EXPECT_EQ(Memory().blockingExplanationBudget, 1) << "only the first page spends the budget";

    // Declared: the instants of the attack, a budget of three.
    Fresh();
    OnTable(Creature(2, 2), PLAYER_HUMAN);
    s_AttackStep = 2;
    a = AdviseLearnerAttack(Situation(STEP_COMBAT), Memory());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->number, 47);
    EXPECT_EQ(a->key, u"ONL_AttackDeclaredInst2");
    EXPECT_TRUE(a->arrow);
    // One of the three spent by the first showing.
    EXPECT_EQ(Memory().attackInstantsBudget, 2);
    // Not new: the budget stays at 2.
    Memory().lastAdvice = 47;
    a = AdviseLearnerAttack(Situation(STEP_COMBAT), Memory());
    EXPECT_EQ(Memory().attackInstantsBudget, 2);
    // lastAdvice cleared: the same board now gives the combat instants key.
    Memory().lastAdvice = 0;
    a = AdviseLearnerAttack(Situation(STEP_COMBAT), Memory());
    EXPECT_EQ(a->key, u"ONL_CombatInstants2");
}

// Blocks declared against the learner's attack, the stop after blocks set: a damage instant in hand that can
// destroy the blocker before damage is offered (49), else the instants of the attack follow.
TEST_F(OnlineAdviceTest, AnInstantThatDestroysTheBlockerIsOfferedOnceBlocksAreDeclared)
{
    // lands is the number of red lands; blockerDamage is damage already marked on the blocker.
    struct Case {
        const char* board;
        int instant;
        int lands;
        int blockerToughness;
        int blockerDamage;
        int number;
    };
    // Savotnel's 2 meets toughness 2; on a 1/3 with 1 damage, 2 + 1 = 3 also destroys it, so 49;
    // on an undamaged 1/3, 2 < 3, so 47; with no land to pay, 47 too.
    const Case cases[] = {
        {"Savotnel (2) against a 1/2 blocker", CD_SAVOTNEL, 1, 2, 0, 49},
        {"Savotnel against a damaged 1/3 blocker", CD_SAVOTNEL, 1, 3, 1, 49},
        {"Vorenton (4) against a 1/4 blocker", CD_VORENTON, 1, 4, 0, 49},
        {"Savotnel against a 1/3 blocker", CD_SAVOTNEL, 1, 3, 0, 47},
        {"Savotnel with no land to pay it", CD_SAVOTNEL, 0, 2, 0, 47},
    };
    for (const Case& c : cases) {
        Fresh();
        // Savotnel deals 2 and Vorenton 4.
        InHand(DamageInstant(c.instant, c.instant == CD_SAVOTNEL ? 2 : 4));
        RedLands(c.lands);
        CardActor& attacker = OnTable(Creature(2, 2), PLAYER_HUMAN);
        attacker.SetAttacking(true);
        CardActor& blocker = OnTable(Creature(1, c.blockerToughness), PLAYER_CPU);
        blocker.SetDamage(c.blockerDamage);
        // The opponent's blocker is paired with the learner's attacker.
        AssignBlocker(&attacker, &blocker);
        s_AttackStep = 2;
        // The learner has declared the attack and the opponent its blocks.
        s_CpuBlockStep = 2;
        AdviceSituation s = Situation(STEP_COMBAT);
        // The stop is set on the situation after it is taken, index 0 here; the opponent-turn
        // tests use index 1.
        s.stops[0][STOP_DECLARE_BLOCKERS] = true;
        const AdviceChoice a = AdviseLearnerAttack(s, Memory());
        ASSERT_TRUE(a) << c.board;
        EXPECT_EQ(a->number, c.number) << c.board;
        if (c.number != 49)
            continue;
        EXPECT_EQ(a->key, u"ONL_InstKillBlocker") << c.board;
        ASSERT_EQ(a->args.size(), 2u);
        // The second argument names the blocker.
        EXPECT_EQ(a->args[1], ActorName(&blocker)) << c.board;
        ASSERT_FALSE(a->voice.empty());
        // The sentence starts with b220 and ends with b222.
        EXPECT_EQ(a->voice.front(), Clip("b220"));
        EXPECT_EQ(a->voice.back(), Clip("b222"));
        // The same advice in the next situation is not new: no sentence again.
        Memory().lastAdvice = 49;
        const AdviceChoice again = AdviseLearnerAttack(s, Memory());
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->voice.empty()) << c.board;
    }
}

// One board per case, each stopping at the first advice of the main phase in turn.
TEST_F(OnlineAdviceTest, TheLearnersMainPhaseWalksItsAdviceInOrder)
{
    struct Case {
        const char* board;
        std::function<void(OnlineAdviceTest&)> setUp;
        int number;
        const char16_t* key;
    };
    // Marks the draw-step advice shown, so cases after the first two pass it.
    const auto drawShown = [](OnlineAdviceTest&) { GetOnlineAdvisorState().drawStepShown = true; };
    // The first two cases both expect 5: the key is the skipped draw by default after Fresh, the
    // first draw when drawSkipped is cleared.
    const Case cases[] = {
        {"the first main phase of the game", [](OnlineAdviceTest&) {}, 5, u"ONL_SkippedDrawStep"},
        {"after a draw", [](OnlineAdviceTest&) { GetOnlineAdvisorState().drawSkipped = false; }, 5,
         u"ONL_FirstDrawStep"},
        {"a land in hand", [&](OnlineAdviceTest& t) {
             drawShown(t);
             t.InHand(t.Land(ManaCost(0, 1, 0, 0, 0, 0)));
         }, 7, u"ONL_PlayLand"},
        {"Savotnel kills the opponent at 2", [&](OnlineAdviceTest& t) {
             drawShown(t);
             t.RedLands(1);
             t.InHand(t.DamageInstant(CD_SAVOTNEL, 2));
             GetPlayerState(PLAYER_CPU)->SetLife(2, false);
         }, 21, u"ONL_InstantWins"},
        {"Savotnel can kill a blocker before the attack", [&](OnlineAdviceTest& t) {
             drawShown(t);
             t.RedLands(1);
             t.InHand(t.DamageInstant(CD_SAVOTNEL, 2));
             t.OnTable(t.Creature(2, 2), PLAYER_HUMAN);
             t.OnTable(t.Creature(1, 2), PLAYER_CPU);
         }, 12, u"ONL_SavotnelReminder"},
        {"an attacker and an affordable creature", [&](OnlineAdviceTest& t) {
             drawShown(t);
             t.RedLands(2);
             t.OnTable(t.Creature(2, 2), PLAYER_HUMAN);
             t.InHand(t.Creature(1, 1, ManaCost(1, 1, 0, 0, 0, 0)));
         }, 14, u"ONL_EndPrecombatMain1"},
        {"an attacker and nothing to play", [&](OnlineAdviceTest& t) {
             drawShown(t);
             t.OnTable(t.Creature(2, 2), PLAYER_HUMAN);
         }, 15, u"ONL_EndPrecombatMain3"},
        {"after combat, a creature to play", [&](OnlineAdviceTest& t) {
             drawShown(t);
             s_PastCombat = true;
             t.RedLands(2);
             t.InHand(t.Creature(1, 1, ManaCost(1, 1, 0, 0, 0, 0)));
         }, 19, u"ONL_PlayBestCreature"},
    };
    for (const Case& c : cases) {
        Fresh();
        // Every case starts with the opponent at 20, so only the case that sets 2 has a winning
        // instant.
        GetPlayerState(PLAYER_CPU)->SetLife(20, true);
        // setUp runs after Fresh and the life reset, last before the situation is taken.
        c.setUp(*this);
        const AdviceChoice a = AdviseLearnerMain(Situation(STEP_MAIN), Memory());
        ASSERT_TRUE(a) << c.board;
        EXPECT_EQ(a->number, c.number) << c.board;
        EXPECT_EQ(a->key, c.key) << c.board;
    }
    // A land played before the draw-step advice cancels it for the game.
    Fresh();
    // No lands at turn start and one land on the table now: a land played this turn.
    Memory().landsAtTurnStart = 0;
    RedLands(1);
    // Nothing at all is expected, and drawStepShown is set so the draw advice does not come later
    // in the game.
    EXPECT_FALSE(AdviseLearnerMain(Situation(STEP_MAIN), Memory()));
    EXPECT_TRUE(Memory().drawStepShown);
}

// The opponent's attack is declared; the learner's block step, blockers and attackers choose the
// advice.
TEST_F(OnlineAdviceTest, TheOpponentsAttackTeachesBlockingOrWarnsTheDefencelessLearner)
{
    struct Case {
        const char* board;
        int learnerBlocking;
        bool learnerBlocker;
        bool flier;
        int attackers;
        int number;
        const char16_t* key;
    };
    const Case cases[] = {
        {"a lone attacker to block", 1, true, false, 1, 58, u"ONL_BlockLoneAttacker"},
        {"a lone flier to block", 1, true, true, 1, 59, u"ONL_BlockLoneFlyingAttacker"},
        {"several attackers", 1, true, false, 2, 60, u"ONL_BlockAttackers"},
        {"no blocker", 0, false, false, 1, 62, u"ONL_DefenselessPlayer1_nodudes"},
        {"a blocker, the stop before blocks", 0, true, false, 1, 63, u"ONL_WaitingForInstants2"},
    };
    for (const Case& c : cases) {
        Fresh();
        for (int i = 0; i < c.attackers; ++i) {
            CARD& def = Creature(2, 2);
            // flying marks the opponent's attackers; only the flier case sets it.
            def.m_Stats.flying = c.flier;
            OnTable(def, PLAYER_CPU).SetAttacking(true);
        }
        if (c.learnerBlocker) {
            CARD& def = Creature(1, 3);
            // The learner's 1/3 gets flyBlock in every case, so the flier case differs from the
            // lone attacker only in the attacker.
            def.m_Stats.flyBlock = true;
            OnTable(def, PLAYER_HUMAN);
        }
        // 1 in the blocking cases, 0 for no blocker and for the stop before blocks.
        s_HumanBlockStep = c.learnerBlocking;
        AdviceSituation s = Situation(STEP_COMBAT, false);
        s.stops[1][STOP_DECLARE_ATTACKERS] = true;
        const AdviceChoice a = AdviseOpponentTurn(s, Memory());
        ASSERT_TRUE(a) << c.board;
        EXPECT_EQ(a->number, c.number) << c.board;
        EXPECT_EQ(a->key, c.key) << c.board;
        // The blocking advice uses a box 380 wide.
        if (c.number >= 58 && c.number <= 61) {
            EXPECT_EQ(a->width, 380);
        }
    }
    // The defenceless learner's words send it to the field's OK: without that OK they wait.
    Fresh();
    OnTable(Creature(2, 2), PLAYER_CPU).SetAttacking(true);
    s_HumanBlockStep = 0;
    AdviceSituation noOk = Situation(STEP_COMBAT, false);
    noOk.stops[1][STOP_DECLARE_ATTACKERS] = true;
    noOk.fieldOk = false;
    const AdviceChoice waiting = AdviseOpponentTurn(noOk, Memory());
    EXPECT_TRUE(!waiting || waiting->number != 62) << "the defenceless advice came without the field's OK";
    // A spent block budget gives no blocking advice.
    Fresh();
    OnTable(Creature(2, 2), PLAYER_CPU).SetAttacking(true);
    OnTable(Creature(2, 2), PLAYER_CPU).SetAttacking(true);
    OnTable(Creature(1, 3), PLAYER_HUMAN);
    s_HumanBlockStep = 1;
    Memory().blockBudgets[2] = 0;
    AdviceSituation s = Situation(STEP_COMBAT, false);
    s.stops[1][STOP_DECLARE_ATTACKERS] = true;
    EXPECT_FALSE(AdviseOpponentTurn(s, Memory()));
}

TEST_F(OnlineAdviceTest, TheHandDecidesTheGenericAdviceAndThePhaseStopsTheWait)
{
    // Nothing affordable: pass, with the arrow at the pass button.
    AdviceChoice a = AdviseGeneric(Situation(STEP_MAIN), Memory());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->number, 30);
    EXPECT_TRUE(a->arrow);
    // A creature to play.
    RedLands(2);
    InHand(Creature(1, 1, ManaCost(1, 1, 0, 0, 0, 0)));
    a = AdviseGeneric(Situation(STEP_MAIN), Memory());
    EXPECT_EQ(a->number, 20);
    EXPECT_EQ(a->args.size(), 1u);
    // The wait for instants: only at a phase stop, and once per game for each of its variants.
    AdviceSituation s = Situation(STEP_END, false);
    EXPECT_FALSE(AdviseWaiting(s, Memory()));
    s.stops[1][STOP_END_OF_TURN] = true;
    a = AdviseWaiting(s, Memory());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->number, 105);
    EXPECT_EQ(a->key, u"ONL_WaitingForInstants2");
    EXPECT_FALSE(AdviseWaiting(s, Memory()));
}

TEST_F(OnlineAdviceTest, ManaBurnShowsTheStoredAmountOrBurnsThePoolItSees)
{
    // A stored burn of 3 is shown as "3", without burning the pool.
    Memory().pendingManaBurn = 3;
    AdviceChoice a = AdviseManaBurn(Situation(STEP_MAIN), Memory());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->number, 1010);
    EXPECT_EQ(a->key, u"ONL_ManaBurn");
    EXPECT_EQ(a->args, std::vector<std::u16string>{u"3"});
    EXPECT_EQ(a->width, 352);
    EXPECT_EQ(a->height, 265);
    EXPECT_FALSE(a->burnsPool);
    EXPECT_EQ(a->voice.front(), Clip("b940"));
    EXPECT_EQ(a->voice.back(), Clip("b941"));
    // Nothing stored: a pool seen at a new main, combat or damage step burns, with redraw set.
    Memory().pendingManaBurn = 0;
    // Two red mana left in the learner's pool, with nothing stored, gives "2" and burnsPool.
    GetPlayerState(PLAYER_HUMAN)->m_ManaPool = ManaCost(0, 2, 0, 0, 0, 0);
    Memory().redraw = true;
    // The last active step differs from this one, so the main step is new.
    Memory().lastActiveStep = STEP_UNTAP;
    a = AdviseManaBurn(Situation(STEP_MAIN), Memory());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->args, std::vector<std::u16string>{u"2"});
    EXPECT_TRUE(a->burnsPool);
    // The same step again: no advice.
    Memory().lastActiveStep = STEP_MAIN;
    EXPECT_FALSE(AdviseManaBurn(Situation(STEP_MAIN), Memory())) << "the same step";
    // The advanced game shows it without the sentence.
    SetMode(4);
    Memory().pendingManaBurn = 1;
    a = AdviseManaBurn(Situation(STEP_MAIN), Memory());
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->voice.empty());
}

TEST_F(OnlineAdviceTest, TheAdvancedGameGivesNoPaymentTargetOrStepAdvice)
{
    // Mode 4 with a pending spell and a land in hand: ChooseAdvice gives nothing at any of the
    // four steps.
    SetMode(4);
    CardActor& card = InHand(Creature(2, 2, ManaCost(0, 1, 0, 0, 0, 0)));
    GetTableSelection().pendingSpell = &card;
    InHand(Land(ManaCost(0, 1, 0, 0, 0, 0)));
    for (const int step : {STEP_UNTAP, STEP_MAIN, STEP_COMBAT, STEP_END})
        EXPECT_FALSE(ChooseAdvice(Situation(step), Memory())) << step;
}

// Combat damage to a player is explained once per turn; the first time for each player the arrow points at its
// life.
TEST_F(OnlineAdviceTest, CombatDamageToAPlayerIsExplainedOncePerTurn)
{
    // The opponent took 3 this turn, shown as "3" with the arrow on its life.
    GetPlayerState(PLAYER_CPU)->m_DamageThisTurn = 3;
    AdviceChoice a = AdviseCombatDamage(Situation(STEP_DAMAGE), Memory());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->number, 102);
    EXPECT_EQ(a->key, u"ONL_DamageToOpponent");
    EXPECT_EQ(a->args[0], u"3");
    EXPECT_TRUE(a->arrow);
    // A second look in the same turn: nothing.
    EXPECT_FALSE(AdviseCombatDamage(Situation(STEP_DAMAGE), Memory()));
    // A new turn for the advisor: the advice again, now without the arrow.
    ResetAdvisorTurn();
    a = AdviseCombatDamage(Situation(STEP_DAMAGE), Memory());
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->arrow) << "the first time only";
    // The damage is set back to zero before TearDown.
    GetPlayerState(PLAYER_CPU)->m_DamageThisTurn = 0;
}

} // namespace
