/*
 * Checks how decks are built and how the opening deal works. For every mode and ordered pair of
 * distinct colours, the built human and CPU decks must have no empty slots, and the human deck
 * must have its lands of both chosen colours. It also checks that the colour choice is read from
 * the game block, the fixed opening seven of the basic deck, the redeal verdict, reshuffling only
 * undrawn cards, and the actors made for the opening hand. Card definitions, the game mode and
 * rules state are globals, so SetUp defines synthetic cards and TearDown blanks them all, letting
 * each test start from the same state.
 */
#include "gamestate/GameBlock.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "tests/rules/RulesGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

class DecksTest : public ::testing::Test {
protected:
    void SetUp() override { rulesgame::DefineSyntheticCards(); }
    // Every card definition is overwritten with a default CARD, the mode goes back to 0 and rules
    // state is reset, so nothing built by one test reaches the next.
    void TearDown() override
    {
        for (CARD& card : g_CardDefs)
            card = CARD();
        s_GameMode = 0;
        ResetRulesState();
    }

    // Counts the deck entries that are lands of one colour, taking each colour's four land ids as
    // consecutive from its first one. colour must be 0..4 to index FIRST. For example, colour 1
    // counts ids from CD_ISLAND1 to CD_ISLAND1 + 3.
    static int LandsOf(const DeckList& deck, int colour)
    {
        // The order here, plains, island, swamp, mountain, forest, is the colour index order that
        // LandsOf expects.
        constexpr int FIRST[5] = {CD_PLAINS1, CD_ISLAND1, CD_SWAMP1, CD_MOUNTAIN1, CD_FOREST1};
        return static_cast<int>(
            std::count_if(deck.begin(), deck.end(), [&](int id) { return id >= FIRST[colour] && id < FIRST[colour] + 4; }));
    }
};

TEST_F(DecksTest, EveryModeAndColourPairBuildsFullDecks)
{
    // Lands per chosen colour of the human's deck, by mode.
    constexpr int HUMAN_LANDS[5] = {0, 8, 8, 8, 8};
    // Modes 1 and 2 call the basic and advanced builders directly. Modes 3 and 4 go through
    // SetupDecks and SetupCpuDeck and read the lists back, which also fills the library and leaves
    // actors that must be torn down before the next pair.
    for (int mode = 1; mode <= 4; ++mode) {
        for (int a = 0; a < 5; ++a) {
            for (int b = 0; b < 5; ++b) {
                if (a == b)
                    continue;
                s_GameMode = mode;
                // Each mode and pair gets its own seed, so every case can be repeated while the
                // shuffles still differ. For example, mode 2 with colours 3 and 1 seeds 231.
                plat::SeedRand(static_cast<std::uint32_t>(mode * 100 + a * 10 + b));
                // The last two colours step round the five from a and b, and skip one value when
                // the step would land on b or a. For a = 0 and b = 1, the fourth is 2 rather than
                // 1 and the fifth is (1 + 3) % 5 = 4.
                SetChosenColours(a, b, b, (a + 1) % 5 == b ? (a + 2) % 5 : (a + 1) % 5, (b + 3) % 5 == a ? (b + 4) % 5 : (b + 3) % 5);
                DeckList human{};
                DeckList cpu{};
                if (mode == 1) {
                    BuildHumanDeckBasic(human);
                    BuildCpuDeckBasic(cpu);
                } else if (mode == 2) {
                    BuildHumanDeckAdvanced(human);
                    BuildCpuDeckAdvanced(cpu);
                } else {
                    SetupDecks();
                    SetupCpuDeck();
                    human = GetDeckList(PLAYER_HUMAN);
                    cpu = GetDeckList(PLAYER_CPU);
                }
                // Labels each failure with the mode and both colours, for example "mode 3 colours
                // 42".
                const std::string where = "mode " + std::to_string(mode) + " colours " + std::to_string(a) +
                                          std::to_string(b);
                // A zero entry is an empty slot, so a full deck has none in either player's list.
                EXPECT_EQ(std::count(human.begin(), human.end(), 0), 0) << where;
                EXPECT_EQ(std::count(cpu.begin(), cpu.end(), 0), 0) << where;
                int lands = LandsOf(human, a);
                // The advanced deck may lose a land of the first colour to no one; basic and online keep 8 each.
                EXPECT_EQ(lands, HUMAN_LANDS[mode]) << where;
                EXPECT_EQ(LandsOf(human, b), HUMAN_LANDS[mode]) << where;
                // In the online modes the human library must hold exactly the deck's cards. They
                // are compared as multisets so that the shuffle order does not count, and seven
                // cards must be marked. The actors and rules state are then cleared so the next
                // pair starts on an empty table.
                if (mode == 3 || mode == 4) {
                    std::multiset<int> library(GetPlayerState(PLAYER_HUMAN)->m_Library.begin(),
                                               GetPlayerState(PLAYER_HUMAN)->m_Library.end());
                    EXPECT_EQ(library, std::multiset<int>(human.begin(), human.end())) << where;
                    EXPECT_EQ(CountDeckMarkedCards(), 7) << where;
                    DestroyAllActors();
                    PurgeRemovedActors();
                    ResetRulesState();
                }
            }
        }
    }
}

// The colour page writes the learner's two colours and the three others into the game block: the decks are built
// from those, not from colours the page never sees.
TEST_F(DecksTest, TheColourPagesChoiceBuildsBothDecks)
{
    // Mode 1 with a fixed seed, so the basic builders run the same way every time.
    s_GameMode = 1;
    plat::SeedRand(3);
    // The learner's two colours come first, then the three others. The builders are expected to
    // take both decks from these words.
    GetGameBlock().menuWords = {COLOUR_RED, COLOUR_GREEN, COLOUR_WHITE, COLOUR_BLUE, COLOUR_BLACK};
    DeckList human{};
    DeckList cpu{};
    BuildHumanDeckBasic(human);
    BuildCpuDeckBasic(cpu);
    EXPECT_EQ(LandsOf(human, COLOUR_RED), 8);
    EXPECT_EQ(LandsOf(human, COLOUR_GREEN), 8);
    EXPECT_EQ(LandsOf(human, COLOUR_WHITE) + LandsOf(human, COLOUR_BLUE) + LandsOf(human, COLOUR_BLACK), 0);
    // The CPU deck is built mainly on the first of the three other colours, so it must carry at
    // least six white lands.
    EXPECT_GE(LandsOf(cpu, COLOUR_WHITE), 6);
    EXPECT_EQ(GetDeckColour(PLAYER_HUMAN), COLOUR_RED);
    EXPECT_EQ(GetDeckColour(PLAYER_CPU), COLOUR_WHITE);
    // The words are filled with -1 so that later tests do not build from this choice.
    GetGameBlock().menuWords.fill(-1);
}

// With white and green chosen, the basic deck's first seven cards are fixed named cards
// interleaved with lands. Only which copy of a forest or plains lands in slots 1, 3 and 4 may
// vary.
TEST_F(DecksTest, BasicDeckArrangesTheOpeningSeven)
{
    s_GameMode = 1;
    SetChosenColours(COLOUR_WHITE, COLOUR_GREEN, 0, 1, 2);
    DeckList deck{};
    BuildHumanDeckBasic(deck);
    EXPECT_EQ(deck[0], CD_SELOLBER);
    EXPECT_TRUE(deck[1] >= CD_FOREST1 && deck[1] <= CD_FOREST4);
    EXPECT_EQ(deck[2], CD_ZOLAKSAR);
    EXPECT_TRUE(deck[3] >= CD_PLAINS1 && deck[3] <= CD_PLAINS4);
    EXPECT_TRUE(deck[4] >= CD_FOREST1 && deck[4] <= CD_FOREST4);
    EXPECT_EQ(deck[5], CD_KAVORVIN);
    EXPECT_EQ(deck[6], CD_GALURWYN);
}

// Each case writes the top eleven cards over a library of filler id 30. The first seven are the
// opening hand and the next four are the following draws.
TEST_F(DecksTest, RedealVerdicts)
{
    struct Case {
        std::vector<int> top;
        bool redeal;
    };
    // The cases expect no redeal only when the hand has exactly one plains and one island and the
    // next four hold a land of each. One colour, one land, four lands or a single later land all
    // ask for a redeal.
    const int P = CD_PLAINS1, I = CD_ISLAND1, X = 30;
    const Case cases[] = {
        {{P, I, X, X, X, X, X, P, X, I, X}, false},  // two colours, then two of two colours
        {{P, I, X, X, X, X, X, P, X, X, X}, true},   // only one land after the hand
        {{P, P, X, X, X, X, X, P, X, I, X}, true},   // one colour in hand
        {{P, I, P, I, X, X, X, P, I, X, X}, true},   // four lands
        {{P, X, X, X, X, X, X, P, I, X, X}, true},   // one land
    };
    for (const Case& c : cases) {
        // The library is refilled for every case, so no case sees cards left by the one before.
        PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
        human.m_Library.fill(X);
        std::copy(c.top.begin(), c.top.end(), human.m_Library.begin());
        EXPECT_EQ(NeedsRedeal(PLAYER_HUMAN), c.redeal);
    }
}

// The library holds 1..DECK_SIZE and ten cards have been drawn. After the shuffle, the first ten
// must stay in place and the rest must hold exactly the ids 11..DECK_SIZE in any order.
TEST_F(DecksTest, ShuffleRestKeepsTheDrawnCards)
{
    PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    for (int i = 0; i < DECK_SIZE; ++i)
        human.m_Library[static_cast<std::size_t>(i)] = i + 1;
    human.m_LibraryCount = DECK_SIZE;
    human.m_NextDrawIndex = 10;
    plat::SeedRand(5);
    ShuffleRestOfHumanLibrary();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(human.m_Library[static_cast<std::size_t>(i)], i + 1);
    std::multiset<int> rest(human.m_Library.begin() + 10, human.m_Library.end());
    std::multiset<int> expected;
    for (int i = 11; i <= DECK_SIZE; ++i)
        expected.insert(i);
    EXPECT_EQ(rest, expected);
}

// The library ids cycle through 21..50 (21 + i % 30). Each case sets a hand size and an optional
// forced first card, then checks that only that many actors exist, each held in the library and
// marked as dealt.
TEST_F(DecksTest, LibraryActorsAreTheOpeningHandOnly)
{
    PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    for (int i = 0; i < DECK_SIZE; ++i)
        human.m_Library[static_cast<std::size_t>(i)] = 21 + i % 30;
    human.m_LibraryCount = DECK_SIZE;
    struct Case {
        int handSize, forcedFirst;
    };
    // The cases are a hand of seven; a hand of five whose first card is forced to id 60; and a
    // hand of none, which must make no actor and leave the draw index at 0.
    for (const Case c : {Case{7, 0}, Case{5, 60}, Case{0, 0}}) {
        SetOpeningHandSize(c.handSize);
        SetForcedFirstCard(PLAYER_HUMAN, c.forcedFirst);
        CreateLibraryActors();
        CreateLibraryActors();  // again: the earlier actors go
        PurgeRemovedActors();
        EXPECT_EQ(static_cast<int>(GetCardActors().size()), c.handSize) << c.handSize;
        EXPECT_EQ(human.m_NextDrawIndex, c.handSize);
        for (int i = 0; i < c.handSize; ++i) {
            const CardActor* const card = GetLibraryActor(i);
            ASSERT_NE(card, nullptr) << i;
            // The forced card replaces only slot 0's id. Every other slot shows the library's own
            // id.
            const int id = i == 0 && c.forcedFirst != 0 ? c.forcedFirst : human.m_Library[static_cast<std::size_t>(i)];
            EXPECT_EQ(card->GetId(), id) << i;
            EXPECT_TRUE(card->IsHeld() && card->IsInLibrary()) << i;
            EXPECT_EQ(card->m_DeckCardMarker, 1);
            EXPECT_EQ(card->m_DealMark, 1);
        }
        // One past the hand there must be no actor.
        EXPECT_EQ(GetLibraryActor(c.handSize), nullptr);
    }
    // With a hand of two, removing and purging actor 1 must leave its slot null while slot 0 keeps
    // its actor.
    SetOpeningHandSize(2);
    CreateLibraryActors();
    RemoveActor(GetLibraryActor(1));
    PurgeRemovedActors();
    EXPECT_EQ(GetLibraryActor(1), nullptr) << "a removed actor leaves the array";
    EXPECT_NE(GetLibraryActor(0), nullptr);
    // The forced card is cleared and every actor destroyed, so later tests start from an empty
    // table.
    SetForcedFirstCard(PLAYER_HUMAN, 0);
    DestroyAllActors();
    PurgeRemovedActors();
}

} // namespace
