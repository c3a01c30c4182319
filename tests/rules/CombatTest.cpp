/*
 * Checks the combat rules: blocking eligibility by evasion, damage assignment in the first-strike
 * and regular steps, how damage is divided among blockers, and how a creature that dies or
 * regenerates leaves combat. The CombatTest fixture builds declared attackers and their blockers
 * on the RulesTest table. Each test then calls AssignCombatDamage, which fills each card's pending
 * damage, the defending player's m_DamageThisTurn and the damage records. After that,
 * DealCombatDamage or a resolved stack entry turns the pending amounts into life loss and damage.
 * Assigning has to come first, because dealing only applies what was assigned.
 */
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "tests/rules/RulesFixture.h"

namespace {

using rulestest::RulesTest;

class CombatTest : public RulesTest {
protected:
    // Returns a creature already declared as an attacker and tapped, so each test starts at the
    // damage step without going through attack declaration.
    CardActor& Attacker(int power, int toughness, int owner, bool trample = false, bool firstStrike = false)
    {
        // The keywords are set on the definition before OnTable, so the card put on the table is
        // built with them.
        CARD& definition = Creature(power, toughness);
        definition.m_Stats.trample = trample;
        definition.m_Stats.firstStrike = firstStrike;
        CardActor& card = OnTable(definition, owner);
        card.SetAttacking(true);
        card.SetTapState(TAP_TAPPED);
        return card;
    }
    CardActor& Blocker(CardActor& attacker, int power, int toughness)
    {
        // Owners are 0 and 1, so 1 - owner is always the attacker's opponent.
        CardActor& card = OnTable(Creature(power, toughness), 1 - attacker.GetOwner());
        AssignBlocker(&attacker, &card);
        return card;
    }
};

// The attacker has no first strike, so the first-strike step (true) assigns nothing and returns
// false. The regular step assigns 3, which stays pending in m_DamageThisTurn until
// DealCombatDamage takes life from 20 to 17 and clears the tally.
TEST_F(CombatTest, UnblockedAttackerDealsInItsOwnStepOnly)
{
    Attacker(3, 3, PLAYER_HUMAN);
    EXPECT_FALSE(AssignCombatDamage(PLAYER_HUMAN, true));
    EXPECT_EQ(Cpu().m_DamageThisTurn, 0);
    EXPECT_TRUE(AssignCombatDamage(PLAYER_HUMAN, false));
    EXPECT_EQ(Cpu().m_DamageThisTurn, 3);
    DealCombatDamage(PLAYER_HUMAN);
    EXPECT_EQ(Cpu().GetLife(), 17);
    EXPECT_EQ(Cpu().m_DamageThisTurn, 0);
}

// With trample, only power beyond the blocker's toughness reaches the player: 3 - 1 = 2, kept in a
// single record. The attacker takes the blocker's 1, so after dealing the life is 18, the blocker
// is leaving and the attacker keeps 1 damage.
TEST_F(CombatTest, OneBlockerAndTrample)
{
    CardActor& attacker = Attacker(3, 3, PLAYER_HUMAN, true);
    CardActor& blocker = Blocker(attacker, 1, 1);
    EXPECT_TRUE(AssignCombatDamage(PLAYER_HUMAN, false));
    EXPECT_EQ(blocker.GetPendingDamage(), 3);
    EXPECT_EQ(attacker.GetPendingDamage(), 1);
    EXPECT_EQ(Cpu().m_DamageThisTurn, 2);
    ASSERT_EQ(GetCombatDamageRecordCount(), 1);
    EXPECT_EQ(GetCombatDamageRecords()[0].damageToPlayer, 2);
    DealCombatDamage(PLAYER_HUMAN);
    EXPECT_EQ(Cpu().GetLife(), 18);
    EXPECT_FALSE(blocker.IsNotLeaving());
    EXPECT_EQ(attacker.GetDamage(), 1);
}

// Each blocker has equal power and toughness, and without trample nothing reaches the player. In
// the first case, 4 power gives the 3/3 its lethal 3 and the 2/2 the last 1. In the second, 3
// power kills the 2/2 with 2 and the 1 left goes to the 4/4.
TEST_F(CombatTest, SeveralBlockersAreDealtLethalFirstBySide)
{
    struct Case {
        int owner;
        int power;
        int big, small;      // blockers' toughness (power equal)
        int bigTakes, smallTakes;
    };
    const Case cases[] = {
        {PLAYER_CPU, 4, 3, 2, 3, 1},    // mark 0: the 3/3 first, the rest to the 2/2
        {PLAYER_CPU, 3, 4, 2, 1, 2},    // mark 1: the 2/2 dies, the rest back to the 4/4
        {PLAYER_HUMAN, 4, 3, 2, 3, 1},  // the human's attacker uses the same division
    };
    for (const Case& c : cases) {
        Clear();
        CardActor& attacker = Attacker(c.power, c.power, c.owner);
        // The small blocker is linked first, yet in the first case the big one is dealt lethal
        // first, so the link order does not decide the division.
        CardActor& small = Blocker(attacker, c.small, c.small);
        CardActor& big = Blocker(attacker, c.big, c.big);
        EXPECT_TRUE(AssignCombatDamage(c.owner, false));
        EXPECT_EQ(big.GetPendingDamage(), c.bigTakes);
        EXPECT_EQ(small.GetPendingDamage(), c.smallTakes);
        EXPECT_EQ(GetPlayerState(1 - c.owner)->m_DamageThisTurn, 0);
        EXPECT_TRUE(GetCombatDamageRecords()[0].several);
    }
}

// The 2/2 first striker deals its lethal 2 to the 3/2 in the first step, and the blocker, lacking
// first strike, deals nothing back there. Once the blocker dies, the regular step gives it nothing
// to deal either.
TEST_F(CombatTest, FirstStrikeSplitsTheSteps)
{
    CardActor& attacker = Attacker(2, 2, PLAYER_HUMAN, false, true);
    CardActor& blocker = Blocker(attacker, 3, 2);
    AssignCombatDamage(PLAYER_HUMAN, true);
    EXPECT_EQ(blocker.GetPendingDamage(), 2);
    EXPECT_EQ(attacker.GetPendingDamage(), 0);
    DealCombatDamage(PLAYER_HUMAN);
    EXPECT_FALSE(blocker.IsNotLeaving());
    AssignCombatDamage(PLAYER_HUMAN, false);
    EXPECT_EQ(attacker.GetPendingDamage(), 0);  // the dead blocker cannot act
    // EndCombat clears both ends of every block link and the attacking flag.
    EndCombat();
    EXPECT_EQ(attacker.CountBlockers(), 0);
    EXPECT_FALSE(attacker.IsAttacking());
    EXPECT_EQ(blocker.GetBlockedAttacker(), nullptr);
}

TEST_F(CombatTest, WhoMayBlockWhom)
{
    CardActor& plain = OnTable(Creature(1, 1), PLAYER_CPU);
    CardActor& flyer = OnTable(Creature(1, 1), PLAYER_CPU);
    flyer.GetStats().flying = true;
    CardActor& reach = OnTable(Creature(1, 1), PLAYER_CPU);
    reach.GetStats().flyBlock = true;
    CardActor& black = OnTable(Creature(1, 1, ManaCost(0, 0, 0, 0, 1, 0)), PLAYER_CPU);
    CardActor& timid = OnTable(Creature(1, 1, ManaCost(0, 0, 0, 0, 1, 0)), PLAYER_CPU);
    timid.GetStats().hasCannotBlock = true;
    CardActor& tapped = OnTable(Creature(1, 1), PLAYER_CPU);
    tapped.SetTapState(TAP_TAPPED);
    CardActor& blackFlyer = OnTable(Creature(1, 1, ManaCost(0, 0, 0, 0, 1, 0)), PLAYER_CPU);
    blackFlyer.GetStats().flying = true;
    CARD& golem = Creature(1, 1);
    golem.m_SubType = ARTIFACT_CREATURE;
    CardActor& reachingGolem = OnTable(golem, PLAYER_CPU);
    reachingGolem.GetStats().flyBlock = true;
    constexpr int FLYING_FEAR = COMBAT_FLYING | COMBAT_FEAR;
    struct Case {
        const CardActor* blocker;
        int bits;
        bool may;
    };
    // The bits are the attacker's evasion flags. Flying needs a blocker with flying or flyBlock,
    // fear needs the black creature, and tapped, cannot-block or null blockers are refused.
    const Case cases[] = {
        {&plain, COMBAT_PLAIN, true},           {&plain, COMBAT_FLYING, false},
        {&flyer, COMBAT_FLYING, true},          {&reach, COMBAT_FLYING, true},
        {&plain, COMBAT_FEAR, false},           {&black, COMBAT_FEAR, true},
        {&timid, COMBAT_PLAIN, false},          {&flyer, COMBAT_UNBLOCKABLE, false},
        {&flyer, COMBAT_FLYING | COMBAT_UNBLOCKABLE, true}, {&tapped, COMBAT_PLAIN, false},
        {nullptr, COMBAT_PLAIN, false},
        // Each evasion restricts on its own: a flyer with fear needs a blocker of flyers that is black or an artifact.
        {&black, FLYING_FEAR, false},           {&flyer, FLYING_FEAR, false},
        {&reach, FLYING_FEAR, false},           {&blackFlyer, FLYING_FEAR, true},
        {&reachingGolem, FLYING_FEAR, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanBlockWith(c.blocker, c.bits), c.may) << c.bits << " blocker " << c.blocker;
    CardActor& attacker = Attacker(2, 2, PLAYER_HUMAN);
    attacker.GetStats().flying = true;
    // GetCombatFlags derives the bits from the attacker's stats, here flying alone.
    EXPECT_EQ(GetCombatFlags(&attacker), COMBAT_FLYING);
    EXPECT_TRUE(CanPlayerBlockAttacker(PLAYER_CPU, &attacker));
    // A black creature and a flyer, but none that is both, cannot block a flyer with fear.
    blackFlyer.SetTapState(TAP_TAPPED);
    reachingGolem.SetTapState(TAP_TAPPED);
    attacker.GetStats().hasFearAttack = true;
    EXPECT_FALSE(CanPlayerBlockAttacker(PLAYER_CPU, &attacker));
    EXPECT_FALSE(CanPlayerBlockAny(PLAYER_CPU));
    blackFlyer.SetTapState(TAP_READY);
    EXPECT_TRUE(CanPlayerBlockAttacker(PLAYER_CPU, &attacker));
    EXPECT_TRUE(CanPlayerBlockAny(PLAYER_CPU));
    // Unblockable refuses every blocker, even with a qualifying one ready.
    attacker.GetStats().isUnblockable = true;
    EXPECT_FALSE(CanPlayerBlockAttacker(PLAYER_CPU, &attacker));
}

TEST_F(CombatTest, PreventionAbsorbsCombatDamageQuietly)
{
    // Prevention 5 absorbs all 3 combat damage, leaving 2 of the shield and life at 20.
    Attacker(3, 3, PLAYER_CPU);
    Human().m_PreventDamage = 5;
    AssignCombatDamage(PLAYER_CPU, false);
    DealCombatDamage(PLAYER_CPU);
    EXPECT_EQ(Human().GetLife(), 20);
    EXPECT_EQ(Human().m_PreventDamage, 2);
}

TEST_F(CombatTest, StaticBonusesOfGlobalEnchantments)
{
    // The enchantment is a group static +1/+2 for creatures of either owner. ApplyStaticAbilities
    // stores it per player in m_CreatureBonus and applies it, so the 2/2 has power 3 and the 1/1
    // has toughness 3.
    CARD& anthem = Define(CT_ENCHANT);
    anthem.m_SpellEffect.effectType = EFFECT_ENCHANT;
    anthem.m_Ability.costType = COSTTYPE_NONE;
    anthem.m_Ability.effect.effectType = EFFECT_PTMOD_STATIC;
    anthem.m_Ability.effect.duration = DURATION_PERMANENT;
    anthem.m_Ability.effect.targetIsGroup = true;
    anthem.m_Ability.effect.powerModAmt = 1;
    anthem.m_Ability.effect.toughModAmt = 2;
    anthem.m_Ability.target.type = TT_CREATURE;
    anthem.m_Ability.target.owner = OWNER_EITHER;
    CardActor& mine = OnTable(Creature(2, 2));
    CardActor& theirs = OnTable(Creature(1, 1), PLAYER_CPU);
    OnTable(anthem);
    Human().m_PreventDamage = 3;
    ApplyStaticAbilities();
    EXPECT_EQ(Human().m_CreatureBonus.power, 1);
    EXPECT_EQ(Cpu().m_CreatureBonus.toughness, 2);
    EXPECT_EQ(mine.GetStats().power, 3);
    EXPECT_EQ(theirs.GetStats().toughness, 3);
    EXPECT_EQ(Human().m_PreventDamage, 3);  // kept until the hand-over
    // The prevention shield survives ApplyStaticAbilities and is cleared only by
    // ResetCombatDamage(true).
    ResetCombatDamage(true);
    EXPECT_EQ(Human().m_PreventDamage, 0);
}

} // namespace

namespace {

// Killed in the first-strike step, a creature leaves combat at once: in its graveyard it is off the table and
// marks nothing, and the regular step neither counts it nor deals damage by it.
TEST_F(CombatTest, ACreatureKilledByFirstStrikeLeavesCombat)
{
    SetMode(3);
    CardActor& attacker = Attacker(2, 2, PLAYER_HUMAN);
    CARD& striker = Creature(3, 3);
    striker.m_Stats.firstStrike = true;
    CardActor& blocker = OnTable(striker, PLAYER_CPU);
    AssignBlocker(&attacker, &blocker);
    // Here damage goes through the spell stack instead of DealCombatDamage. The first-strike 3/3
    // blocker kills the 2/2 attacker once the pushed entry resolves.
    AssignCombatDamage(PLAYER_HUMAN, true);
    GetSpellStack().PushCombatDamage(PLAYER_HUMAN, 2);
    GetSpellStack().m_State = STACK_RESOLVE;
    GetSpellStack().Resolve();
    ASSERT_TRUE(attacker.IsExitMoveForward());  // in the graveyard once the stack emptied
    EXPECT_EQ(attacker.GetTapState(), TAP_OFF_TABLE);
    EXPECT_FALSE(attacker.IsAttacking());
    EXPECT_FALSE(attacker.IsBlocked());
    EXPECT_EQ(attacker.CountBlockers(), 0);
    EXPECT_EQ(blocker.GetBlockedAttacker(), nullptr);
    EXPECT_EQ(CountAttackingCreatures(PLAYER_HUMAN), 0);
    // With no attacker left, the regular step assigns nothing and returns false, so the blocker
    // stays undamaged and the CPU keeps 20 life.
    EXPECT_FALSE(AssignCombatDamage(PLAYER_HUMAN, false));
    GetSpellStack().PushCombatDamage(PLAYER_HUMAN, 1);
    GetSpellStack().m_State = STACK_RESOLVE;
    GetSpellStack().Resolve();
    EXPECT_EQ(blocker.GetDamage(), 0);
    EXPECT_EQ(Cpu().GetLife(), 20);

    // A blocker killed first leaves its attacker blocked, with no link to a dead card.
    Clear();
    // Clear followed by SetUp rebuilds the fixture, so the second scenario starts from an empty
    // table.
    SetUp();
    CardActor& first = Attacker(3, 3, PLAYER_CPU, false, true);
    CardActor& victim = Blocker(first, 1, 1);
    AssignCombatDamage(PLAYER_CPU, true);
    DealCombatDamage(PLAYER_CPU);
    ASSERT_FALSE(victim.IsNotLeaving());
    EXPECT_EQ(victim.GetBlockedAttacker(), nullptr);
    EXPECT_EQ(first.CountBlockers(), 0);
    EXPECT_TRUE(first.IsBlocked());
    EXPECT_TRUE(first.IsAttacking());
    // A blocked attacker without trample whose blocker died deals nothing in the regular step, so
    // the human stays at 20.
    AssignCombatDamage(PLAYER_CPU, false);
    DealCombatDamage(PLAYER_CPU);
    EXPECT_EQ(Human().GetLife(), 20);
}

TEST_F(CombatTest, ALeavingAttackerReleasesItsBlockers)
{
    CardActor& attacker = OnTable(Creature(2, 2), PLAYER_HUMAN);
    attacker.SetAttacking(true);
    CardActor& first = OnTable(Creature(3, 3), PLAYER_CPU);
    CardActor& second = OnTable(Creature(1, 1), PLAYER_CPU);
    AssignBlocker(&attacker, &first);
    AssignBlocker(&attacker, &second);
    ASSERT_EQ(second.GetBlockedAttacker(), &attacker);
    // LeavePlay returns true when the card actually leaves, and the destroyed attacker drops the
    // links to both its blockers.
    EXPECT_TRUE(attacker.LeavePlay(LEAVE_DESTROY));
    EXPECT_EQ(attacker.CountBlockers(), 0);
    EXPECT_EQ(first.GetBlockedAttacker(), nullptr);
    EXPECT_EQ(second.GetBlockedAttacker(), nullptr);
}

// Regeneration takes the creature out of combat on both sides of every link: a blocker leaves its attacker's list
// (the attacker stays blocked), an attacker releases all its blockers.
TEST_F(CombatTest, ARegeneratedCreatureLeavesCombatOnBothSides)
{
    SetMode(4);
    CardActor& attacker = Attacker(3, 3, PLAYER_CPU);
    CardActor& first = Blocker(attacker, 1, 1);
    CardActor& regenerator = Blocker(attacker, 1, 2);
    regenerator.SetRegenerationShield(true);
    ASSERT_EQ(attacker.CountBlockers(), 2);
    // The shield makes LeavePlay return false, so the card stays on the table. It is still removed
    // from its attacker's blocker slots and from GetBlockLinks, while the other blocker's link
    // stays.
    EXPECT_FALSE(regenerator.LeavePlay(LEAVE_DESTROY));
    EXPECT_EQ(regenerator.GetBlockedAttacker(), nullptr);
    EXPECT_EQ(attacker.CountBlockers(), 1);
    for (int slot = 0; slot < CARD_SLOT_COUNT; ++slot)
        EXPECT_NE(attacker.GetBlocker(slot), &regenerator) << slot;
    EXPECT_EQ(first.GetBlockedAttacker(), &attacker);
    EXPECT_TRUE(attacker.IsBlocked());
    for (const BlockLink& link : GetBlockLinks())
        EXPECT_NE(link.blocker, &regenerator) << "its block is still drawn";

    CardActor& troll = Attacker(2, 2, PLAYER_HUMAN);
    CardActor& left = Blocker(troll, 1, 1);
    CardActor& right = Blocker(troll, 1, 1);
    troll.SetRegenerationShield(true);
    // A regenerated attacker stops attacking and releases every blocker.
    EXPECT_FALSE(troll.LeavePlay(LEAVE_DESTROY));
    EXPECT_FALSE(troll.IsAttacking());
    EXPECT_EQ(troll.CountBlockers(), 0);
    EXPECT_EQ(left.GetBlockedAttacker(), nullptr);
    EXPECT_EQ(right.GetBlockedAttacker(), nullptr);
}

} // namespace
