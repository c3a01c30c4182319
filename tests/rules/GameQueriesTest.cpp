// The board queries the advisor, the dialogs and the lesson share: paying a cost, the best creature to play and
// the next best, the unblocked attackers by power, targets worth a removal, tapped cards.
#include "rules/CombatDamage.h"
#include "rules/GameQueries.h"
#include "rules/ManaPool.h"
#include "tests/rules/RulesFixture.h"

namespace {

using rulestest::RulesTest;

class GameQueriesTest : public RulesTest {
protected:
    // count untapped lands of the human giving one mana of that counter each, then the recount.
    void Lands(int count, ManaCost oneMana, int owner = PLAYER_HUMAN)
    {
        // One definition serves all count copies, and each OnTable call makes its own actor on the
        // table.
        CARD& land = Land(oneMana);
        for (int i = 0; i < count; ++i)
            OnTable(land, owner);
        // Both players' available mana is recounted, so the queries that follow see the new lands
        // whichever owner was given.
        UpdateHumanAvailableMana();
        UpdateCpuAvailableMana();
    }
};

// In a ManaCost the first counter is generic, the second red and the third green, as the cases
// below use them.
const ManaCost RED(0, 1, 0, 0, 0, 0);
const ManaCost GREEN(0, 0, 1, 0, 0, 0);

// Each coloured counter must be met by a land of that colour, and generic mana can then come from
// whatever colour is left. For example, one red and two generic against two red lands: one land
// pays the red, which leaves one land for two generic, so the cost is not payable.
TEST_F(GameQueriesTest, CanPayCoversColoursFirstThenGenericFromColoursLeft)
{
    struct Case {
        const char* name;
        int redLands, greenLands;
        ManaCost cost;
        bool payable;
    };
    const Case cases[] = {
        {"cost 0 with no mana", 0, 0, ManaCost(), true},
        {"one red two generic, three red", 3, 0, ManaCost(2, 1, 0, 0, 0, 0), true},
        {"one red two generic, two red", 2, 0, ManaCost(2, 1, 0, 0, 0, 0), false},
        {"green asked, only red", 3, 0, ManaCost(0, 0, 1, 0, 0, 0), false},
        {"red and green, one of each", 1, 1, ManaCost(0, 1, 1, 0, 0, 0), true},
        {"two red asked, one red one green", 1, 1, ManaCost(0, 2, 0, 0, 0, 0), false},
        {"generic only from any colour", 1, 1, ManaCost(2, 0, 0, 0, 0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        Lands(c.redLands, RED);
        Lands(c.greenLands, GREEN);
        EXPECT_EQ(CanPay(PLAYER_HUMAN, c.cost, true), c.payable);
        // The total counts lands of both colours, whatever cost was asked.
        EXPECT_EQ(GetAvailableManaTotal(PLAYER_HUMAN), c.redLands + c.greenLands);
    }
}

// The last argument of CanPay decides whether untapped creatures with a tap-for-mana ability
// count. One red land plus the green elf pays red and green only when it is true.
TEST_F(GameQueriesTest, WithoutCountingAllSourcesAnUntappedManaCreatureIsLeftOut)
{
    Lands(1, RED);
    CARD& elf = Creature(1, 1);
    elf.m_Ability.costType = COSTTYPE_TAP;
    elf.m_Ability.effect.effectType = EFFECT_PRODUCEMANA;
    elf.m_Ability.effect.manaProduced = GREEN;
    CardActor& mana = OnTable(elf);
    UpdateHumanAvailableMana();
    const ManaCost cost(0, 1, 1, 0, 0, 0);
    EXPECT_TRUE(CanPay(PLAYER_HUMAN, cost, true));
    EXPECT_FALSE(CanPay(PLAYER_HUMAN, cost, false));
    // Tapped, it counts neither way.
    mana.SetTapState(TAP_TAPPED);
    UpdateHumanAvailableMana();
    EXPECT_FALSE(CanPay(PLAYER_HUMAN, cost, true));
}

// The counters are subtracted one by one and may go negative: green 1 - 3 gives -2 and black 0 - 1
// gives -1.
TEST_F(GameQueriesTest, SubtractGoesCounterByCounter)
{
    ManaCost a(3, 2, 1, 0, 0, 4);
    a.Subtract(ManaCost(1, 2, 3, 0, 1, 0));
    EXPECT_EQ(a, ManaCost(2, 0, -2, 0, -1, 4));
}

// Each call passes the previous result and gets the next one down in rank, until nullptr. dear, at
// cost 4, comes first. Then come the cost-2 cards: strong with power 4, then the flier, then
// walker. cheap, at cost 1, is last. tooDear costs 20 against nine red lands and never appears,
// nor do the table copy or the CPU's card.
TEST_F(GameQueriesTest, TheBestCreatureAndItsNextBestChain)
{
    Lands(9, RED);
    // In hand, in actor-list order; the expected ranking is by cost, power, flying, then lower id.
    CARD& cheap = Creature(5, 5, ManaCost(1, 0, 0, 0, 0, 0));
    CARD& dear = Creature(1, 1, ManaCost(3, 1, 0, 0, 0, 0));
    CARD& strong = Creature(4, 1, ManaCost(2, 0, 0, 0, 0, 0));
    CARD& flier = Creature(2, 1, ManaCost(2, 0, 0, 0, 0, 0));
    flier.m_Stats.flying = true;
    CARD& walker = Creature(2, 1, ManaCost(2, 0, 0, 0, 0, 0));
    CARD& tooDear = Creature(9, 9, ManaCost(20, 0, 0, 0, 0, 0));
    CardActor& c = InHand(cheap);
    CardActor& d = InHand(dear);
    CardActor& w = InHand(walker);
    CardActor& f = InHand(flier);
    CardActor& s = InHand(strong);
    InHand(tooDear);
    CardActor& w2 = InHand(walker);  // a second copy is skipped once its twin is the previous result
    OnTable(dear);                    // not in hand
    InHand(dear, PLAYER_CPU);         // the other player's

    std::vector<const CardActor*> chain;
    for (const CardActor* best = FindBestCreatureToPlay(PLAYER_HUMAN, nullptr); best != nullptr;
         best = FindBestCreatureToPlay(PLAYER_HUMAN, best))
        chain.push_back(best);
    EXPECT_EQ(chain, (std::vector<const CardActor*>{&d, &s, &f, &w, &c}));
    (void)w2;

    // Equal on cost, power and flying: the lower id ranks first.
    Clear();
    Lands(2, RED);
    CARD& later = Creature(2, 2, ManaCost(1, 0, 0, 0, 0, 0));
    CARD& earlier = Creature(2, 2, ManaCost(1, 0, 0, 0, 0, 0));
    later.m_Id = 320;
    earlier.m_Id = 310;
    CardActor& l = InHand(later);
    CardActor& e = InHand(earlier);
    EXPECT_EQ(FindBestCreatureToPlay(PLAYER_HUMAN, nullptr), &e);
    EXPECT_EQ(FindBestCreatureToPlay(PLAYER_HUMAN, &e), &l);
    EXPECT_EQ(FindBestCreatureToPlay(PLAYER_HUMAN, &l), nullptr);
}

// SortUnblockedByPower(4) reorders only the non-null entries among the first four, by power from
// high to low, with a flier ahead of a non-flier of equal power. Null slots and anything past
// index 3 stay where they were. For example, [a, null, b, c] becomes [c, null, b, a].
TEST_F(GameQueriesTest, UnblockedAttackersSortByPowerFliersFirstEmptySlotsStay)
{
    CARD& two = Creature(2, 1);
    CARD& twoFlier = Creature(2, 1);
    twoFlier.m_Stats.flying = true;
    CARD& five = Creature(5, 1);
    CardActor& a = OnTable(two, PLAYER_CPU);
    CardActor& b = OnTable(twoFlier, PLAYER_CPU);
    CardActor& c = OnTable(five, PLAYER_CPU);
    auto& list = GetUnblockedAttackers();
    list = {};
    list[0] = &a;
    list[2] = &b;
    list[3] = &c;
    list[5] = &a;  // beyond the count: untouched
    SortUnblockedByPower(4);
    EXPECT_EQ(list[0], &c);
    EXPECT_EQ(list[1], nullptr);
    EXPECT_EQ(list[2], &b);
    EXPECT_EQ(list[3], &a);
    EXPECT_EQ(list[5], &a);
    // The list is shared, so it is emptied again for the tests that follow.
    list = {};
}

// Only a creature on the table owned by the CPU counts, and a null spell gives false. With the
// second argument true, the creature must also be able to block, so tapping it drops it from that
// count but not from the plain one.
TEST_F(GameQueriesTest, RemovableTargetsAreTheOpponentsCreaturesOnTheTable)
{
    CARD& removal = Define(CT_INSTANT);
    CardActor& spell = InHand(removal);
    EXPECT_FALSE(HasRemovableTarget(&spell, false, false));
    EXPECT_FALSE(HasRemovableTarget(nullptr, false, false));
    InHand(Creature(2, 2), PLAYER_CPU);
    OnTable(Creature(2, 2), PLAYER_HUMAN);
    EXPECT_FALSE(HasRemovableTarget(&spell, false, false)) << "held or own creatures do not count";
    CardActor& theirs = OnTable(Creature(2, 2), PLAYER_CPU);
    EXPECT_TRUE(HasRemovableTarget(&spell, false, false));
    EXPECT_EQ(HasRemovableTarget(&spell, true, false), IsAbleToBlock(&theirs));
    theirs.SetTapState(TAP_TAPPED);
    EXPECT_FALSE(HasRemovableTarget(&spell, true, false)) << "a tapped creature cannot block";
    EXPECT_TRUE(HasRemovableTarget(&spell, false, false));
}

// The value must go from 0 to 1 with a tapped land, stay 1 for a creature still in TAP_NEW, and
// become 3 once a tapped creature joins. The CPU's side is counted apart.
TEST_F(GameQueriesTest, TappedPermanentKindsAndTappedReadyCounts)
{
    CARD& land = Land(RED);
    CARD& bear = Creature(2, 2);
    EXPECT_EQ(GetTappedPermanentKinds(PLAYER_HUMAN), 0);
    CardActor& tappedLand = OnTable(land);
    tappedLand.SetTapState(TAP_TAPPED);
    EXPECT_EQ(GetTappedPermanentKinds(PLAYER_HUMAN), 1);
    OnTable(bear).SetTapState(TAP_NEW);
    EXPECT_EQ(GetTappedPermanentKinds(PLAYER_HUMAN), 1) << "a summoning-sick creature is not tapped";
    CardActor& tappedBear = OnTable(bear);
    tappedBear.SetTapState(TAP_TAPPED);
    EXPECT_EQ(GetTappedPermanentKinds(PLAYER_HUMAN), 3);
    EXPECT_EQ(GetTappedPermanentKinds(PLAYER_CPU), 0);
    OnTable(land, PLAYER_CPU).SetTapState(TAP_TAPPED);

    // Both counts start at -1 to show that the call writes them. The human's 2 are the tapped land
    // and the tapped creature, and the CPU's 1 is its land. Either pointer may be null while the
    // other count is still written.
    int human = -1;
    int cpu = -1;
    CountTappedReadyCards(&human, &cpu);
    EXPECT_EQ(human, 2);
    EXPECT_EQ(cpu, 1);
    CountTappedReadyCards(nullptr, &cpu);
    EXPECT_EQ(cpu, 1);
    CountTappedReadyCards(&human, nullptr);
}

// The resolving entry is set straight on the stack's fields and read back through the accessors.
// It is cleared afterwards because the stack is shared.
TEST_F(GameQueriesTest, TheStackTellsTheEntryBeingResolved)
{
    SpellStack& stack = GetSpellStack();
    CardActor& card = InHand(Define(CT_INSTANT));
    stack.m_ResolvingCard = &card;
    stack.m_ResolvingIsAbility = true;
    EXPECT_EQ(stack.GetResolvingCard(), &card);
    EXPECT_TRUE(stack.IsResolvingAbility());
    stack.m_ResolvingCard = nullptr;
    stack.m_ResolvingIsAbility = false;
}

} // namespace
