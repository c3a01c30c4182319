// The learner's mat stands below the right part of its play area. In the real frame loop with the shipped data, at
// each window size the lesson is played in, the learner's table fills with creatures, each carrying a stack of
// auras, and with more lands than their area holds side by side: while the learner looks for seconds, no card of the
// table (a creature, an aura riding it, a land) lies over the life track, the library or the graveyard, and the game
// plays on to the learner's next turn.
#include "tests/app/ScriptedLearner.h"
#include "tests/app/WindowSizeFixture.h"
#include "tests/cards/DealtCard.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/HandLayout.h"
#include "cards/LifeToken.h"
#include "cards/TableReset.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/TurnFlags.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/PlayerState.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using test::Tick;

using test::WindowCase;

class CrowdedMatLoopTest : public test::WindowSizeFixture {};

// The first cards of the learner's deck that pass the test, one id for each card found.
std::vector<int> DeckIds(bool (*wanted)(const CARD&))
{
    std::vector<int> ids;
    const PlayerState& record = *GetPlayerState(PLAYER_HUMAN);
    for (int i = 0; i < record.m_LibraryCount; ++i) {
        const int id = record.m_Library[static_cast<std::size_t>(i)];
        if (wanted(g_CardDefs[static_cast<std::size_t>(id)]))
            ids.push_back(id);
    }
    return ids;
}

// A creature the lesson asks nothing of: one that must attack would hold the turn for the learner who never fights.
bool IsCreature(const CARD& card)
{
    return card.GetCardType() == CT_CREATURE && !card.HasStaticAbility() && !card.HasActivatedAbility();
}

// An aura that leaves the game as it is: one that grows its creature with the lands would end the game at once.
bool IsCreatureAura(const CARD& card)
{
    return card.GetCardType() == CT_ENCHANT && card.GetSubType() == ENCH_CREATURE && !card.IsEnchantOffensive() &&
           !card.HasStaticAbility();
}

// The cards lying still on the table over one of the mat's places, each named once with where it lies.
std::string CardsOverThePlaces()
{
    const std::array<RasterRect, 3> places = LearnersMatPlaces();
    constexpr const char* NAMES[3] = {"life track", "library", "graveyard"};
    std::ostringstream out;
    for (const CardActor* const card : GetCardActors()) {
        if (card->IsHeld() || card->IsInLibrary() || !card->IsNotLeaving() || card->GetTapState() == TAP_OFF_TABLE ||
            card->IsDragging())
            continue;
        RasterRect rect;
        GetGameDisplay()->GetCardRect(card, rect, false);
        for (std::size_t i = 0; i < places.size(); ++i)
            if (test::Overlap(rect, places[i]))
                out << plat::ToUtf8(card->GetNameField()) << " (" << card->CountAttachedAuras(false) << " auras) at "
                    << rect.left << "," << rect.top << "-" << rect.right << "," << rect.bottom << " over the "
                    << NAMES[i] << "; ";
    }
    return out.str();
}

TEST_P(CrowdedMatLoopTest, NoCardOfTheTableLiesOverTheMatsPlaces)
{
    const WindowCase c = GetParam();
    RunInside([c] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(3);
        ResetTable(2);
        // Its creatures stay home: with their auras they would end the game in one attack.
        test::ScriptedLearner learner(test::LearnerPolicy::NeverFights);
        ASSERT_TRUE(test::PlayUntilBetweenGestures(learner, test::IsQuietMainPhase, 40000))
            << "the learner's main phase never came";
        const std::vector<int> creatures = DeckIds(IsCreature);
        const std::vector<int> auras = DeckIds(IsCreatureAura);
        ASSERT_FALSE(creatures.empty());
        ASSERT_FALSE(auras.empty()) << "the learner's deck holds no aura for its creatures";
        // A row and more of creatures, the bottom row reaching over the mat, each with four auras.
        for (int i = 0; i < 7; ++i) {
            CardActor* const creature = test::DealCardOnTable(creatures[static_cast<std::size_t>(i) % creatures.size()],
                                                              PLAYER_HUMAN);
            ASSERT_NE(creature, nullptr);
            for (int k = 0; k < 4; ++k) {
                CardActor* const aura =
                    test::DealCardOnTable(auras[static_cast<std::size_t>(k) % auras.size()], PLAYER_HUMAN);
                ASSERT_NE(aura, nullptr);
                creature->AttachCard(aura);
            }
            creature->UpdatePowerToughness(false);
        }
        // Lands of three kinds, more than their area holds side by side even at the smallest size; tapped, so that
        // their mana plays no part in the turn.
        constexpr std::array<int, 3> KINDS = {CD_FOREST1, CD_MOUNTAIN1, CD_ISLAND1};
        for (int i = 0; i < 24; ++i) {
            CardActor* const land =
                test::DealCardOnTable(KINDS[static_cast<std::size_t>(i) % KINDS.size()], PLAYER_HUMAN);
            ASSERT_NE(land, nullptr);
            land->SetTapState(TAP_TAPPED);
        }
        std::string over;
        for (int frame = 0; frame < 180 && over.empty(); ++frame) {
            Tick();
            if (frame >= 60)
                over = CardsOverThePlaces();
        }
        test::DrawFrame("crowded-mat-" + std::string(c.name));
        EXPECT_EQ(over, "");

        const int turn = s_HumanTurnCount;
        EXPECT_TRUE(test::PlayUntil(learner, [turn] { return s_HumanTurn && s_HumanTurnCount > turn; }, 20000))
            << "the game does not reach the learner's next turn";
    });
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, CrowdedMatLoopTest,
                         ::testing::Values(WindowCase{800, 600, true, "Maximised800"},
                                           WindowCase{1024, 768, false, "Default1024"},
                                           WindowCase{1024, 768, true, "Maximised1024"}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

} // namespace
