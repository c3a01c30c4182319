// A card file whose numbers stand at the int's limits, in the real frame loop with the shipped data otherwise: the
// card reader bounds them to what a card face shows and names the card, so that the rules' sums of them (the CPU's
// blocks, combat damage, life) stay sound. The learner attacks with two such creatures and the game goes on past
// the combat.
#include "tests/app/AppFixture.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/cards/DealtCard.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardBehaviour.h"
#include "cards/CardIds.h"
#include "cards/TableReset.h"
#include "engine/scene/Actor.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "lessons/CpuPhysicalTurn.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/PlayerState.h"

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using test::Tick;

class CardNumbersLoopTest : public test::PhysicalTableFixture {
protected:
    // The shipped card file's text (UTF-16LE with a byte-order mark, ASCII only).
    std::string ShippedCards() const
    {
        std::ifstream in(m_Game.File("data_en/cards_phys_u.cfg"), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string text;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(bytes[i]);
        return text;
    }

    // The card's block with each key's value replaced (the key must be in the block).
    static void SetKeys(std::string& cards, const std::string& card,
                        const std::vector<std::pair<std::string, std::string>>& keys)
    {
        const std::size_t block = cards.find("definecard " + card + "\r\n");
        ASSERT_NE(block, std::string::npos) << card;
        const std::size_t end = cards.find("_end", block);
        for (const auto& [key, value] : keys) {
            const std::size_t at = cards.find("\r\n" + key + " = ", block);
            ASSERT_LT(at, end) << card << " has no " << key;
            const std::size_t from = at + 2 + key.size() + 3;
            cards.replace(from, cards.find("\r\n", from) - from, value);
        }
    }
};

// The learner's creatures come in the CPU's turn after the learner's first; false when that turn never came.
bool PlayToCpuMainPhase(test::ScriptedLearner& learner)
{
    Tick();
    SetChosenColours(COLOUR_RED, COLOUR_GREEN, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
    plat::SeedRand(3);
    ResetTable(1);
    bool learnerHadATurn = false;
    return test::PlayUntilBetweenGestures(
        learner,
        [&] {
            learnerHadATurn = learnerHadATurn || s_HumanTurn;
            const Actor* const cpu = GetCpuPlayerActor();
            return learnerHadATurn && s_CpuTurn && !s_HumanTurn && cpu != nullptr && cpu->GetState() == CPU_STEP_MAIN;
        },
        40000);
}

TEST_F(CardNumbersLoopTest, CreaturesOfHugePowerAttackAndTheGameEndsSoundly)
{
    std::string cards = ShippedCards();
    SetKeys(cards, "CD_KAVORVIN", {{"Power", "2147483647"}, {"Toughness", "2147483647"}});
    m_Game.Write("data_en/cards_phys_u.cfg", test::Utf16Le(cards));
    const test::ScopedLog log;
    RunInside([] {
        test::ScriptedLearner learner(test::LearnerPolicy::Sensible, 3);
        ASSERT_TRUE(PlayToCpuMainPhase(learner)) << "the CPU's turn never came";
        std::vector<CardActor*> creatures;
        for (int i = 0; i < 2; ++i) {
            CardActor* const creature = test::DealCard(CD_KAVORVIN, PLAYER_HUMAN, false);
            ASSERT_NE(creature, nullptr);
            creature->m_Position.z = CARD_START_DEPTH;
            creatures.push_back(creature);
        }
        EXPECT_EQ(creatures[0]->GetStats().power, 99);
        EXPECT_EQ(creatures[0]->GetStats().toughness, 99);
        const int turn = s_HumanTurnCount;
        const PlayerState* const cpu = GetPlayerState(PLAYER_CPU);
        // The learner attacks with both in its next turn; the CPU blocks or takes the damage, and the game ends or
        // reaches the learner's turn after.
        const bool went = test::PlayUntilBetweenGestures(
            learner, [&] { return cpu->m_Life <= 0 || (s_HumanTurn && s_HumanTurnCount >= turn + 2); }, 40000);
        EXPECT_TRUE(went) << "the game stands still in the learner's turn " << s_HumanTurnCount;
        EXPECT_GE(learner.AttackersDeclared(), 2);
        ResetTable(0);
        Tick();
    });
    EXPECT_EQ(log.Count("data_en\\cards_phys_u.cfg: CD_KAVORVIN's Power 2147483647 is past what a card shows; it is "
                        "read as 99"),
              1)
        << log.Text();
}

// Every number a card file gives is bounded alike, at either limit, and the card stays defined.
TEST_F(CardNumbersLoopTest, EveryNumberOfACardIsBoundedToWhatItsFaceShows)
{
    std::string cards = ShippedCards();
    const std::string huge = "2147483647";
    const std::string least = "-2147483648";
    // A creature with blocker limits, a spell with every amount of its effect.
    SetKeys(cards, "CD_KAVORVIN", {{"Power", least}, {"Toughness", huge}});
    const std::size_t block = cards.find("definecard CD_GALUMSK\r\n");
    ASSERT_NE(block, std::string::npos);
    const std::size_t end = cards.find("_end", block);
    const std::vector<std::string> amounts = {"Damage", "PowerMod", "ToughMod", "ModLife", "DrainLife",
                                              "Draw",   "Discard",  "RaiseTutor", "Spy",   "PreventDmg"};
    std::string lines;
    for (std::size_t i = 0; i < amounts.size(); ++i)
        lines += "SpellEffect" + amounts[i] + "Amt = " + (i % 2 == 0 ? huge : least) + "\r\n";
    lines += "AbilityEffectDamageAmt = " + huge + "\r\nMaxBlockers = " + huge + "\r\nMinBlockers = " + least + "\r\n";
    cards.insert(end, lines);
    m_Game.Write("data_en/cards_phys_u.cfg", test::Utf16Le(cards));
    const test::ScopedLog log;
    RunInside([] { test::TickOnce(); });

    const CARD& creature = g_CardDefs[CD_KAVORVIN];
    EXPECT_EQ(creature.m_Id, CD_KAVORVIN);
    EXPECT_EQ(creature.m_Stats.power, -99);
    EXPECT_EQ(creature.m_Stats.toughness, 99);
    const CARD& spell = g_CardDefs[CD_GALUMSK];
    ASSERT_EQ(spell.m_Id, CD_GALUMSK);
    const EffectSpec& effect = spell.m_SpellEffect;
    const std::vector<int> read = {effect.damageAmt,  effect.powerModAmt,   effect.toughModAmt, effect.modLifeAmt,
                                   effect.drainLifeAmt, effect.drawAmt,     effect.discardAmt,  effect.raiseTutorAmt,
                                   effect.spyAmt,     effect.preventDmgAmt};
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i], i % 2 == 0 ? 99 : -99) << amounts[i];
        EXPECT_EQ(log.Count("CD_GALUMSK's SpellEffect" + amounts[i] + "Amt "), 1) << amounts[i] << "\n" << log.Text();
    }
    EXPECT_EQ(spell.m_Ability.effect.damageAmt, 99);
    EXPECT_EQ(spell.m_Stats.maxBlockers, 99);
    EXPECT_EQ(spell.m_Stats.minBlockers, -99);
    EXPECT_EQ(log.Count("CD_KAVORVIN's Power -2147483648 is past what a card shows; it is read as -99"), 1)
        << log.Text();
}

// A number past the int's range, or a value that is no decimal number, is read as far as its digits go and named by
// the file's own text, once, with its card and key.
TEST_F(CardNumbersLoopTest, AValueThatIsNoNumberACardShowsIsNamedByTheFilesText)
{
    struct Case {
        const char* card;
        const char* key;
        const char* value;
        int read;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"CD_KAVORVIN", "Power", "99999999999999999999999", 99, "is past what a card shows; it is read as 99"},
        {"CD_KAVORVIN", "Toughness", "-99999999999999999999999", -99, "is past what a card shows; it is read as -99"},
        {"CD_GALUMSK", "SpellEffectDamageAmt", "0x7fffffff", 0, "is not a whole decimal number; it is read as 0"},
        {"CD_GALUMSK", "SpellEffectDrawAmt", "1e10", 1, "is not a whole decimal number; it is read as 1"},
    };
    std::string cards = ShippedCards();
    for (const Case& c : cases) {
        const std::size_t block = cards.find(std::string("definecard ") + c.card + "\r\n");
        ASSERT_NE(block, std::string::npos) << c.card;
        cards.insert(cards.find("_end", block), std::string(c.key) + " = " + c.value + "\r\n");
    }
    m_Game.Write("data_en/cards_phys_u.cfg", test::Utf16Le(cards));
    const test::ScopedLog log;
    RunInside([] { test::TickOnce(); });

    const CARD& creature = g_CardDefs[CD_KAVORVIN];
    const EffectSpec& effect = g_CardDefs[CD_GALUMSK].m_SpellEffect;
    const std::vector<int> read = {creature.m_Stats.power, creature.m_Stats.toughness, effect.damageAmt,
                                   effect.drawAmt};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(read[i], c.read) << c.value;
        EXPECT_EQ(log.Count(std::string("data_en\\cards_phys_u.cfg: ") + c.card + "'s " + c.key + " " + c.value + " " +
                            c.said),
                  1)
            << log.Text();
    }
}

} // namespace
