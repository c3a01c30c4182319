// The learner's own search of its library in the basic physical lesson, in the real frame loop with the shipped data
// at 800x600: Zolaksar cast from the hand opens the library list; the land dragged from it onto the learner's lands
// comes onto the table tapped, a click on the library pile shuffles it, and the game goes on to the learner's next
// turn. The frames are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/cards/DealtCard.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardBehaviour.h"
#include "cards/CardIds.h"
#include "cards/TableReset.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/TurnFlags.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/ManaPool.h"
#include "rules/SpellStack.h"

#include <string>
#include <vector>

namespace {

using test::IsQuietMainPhase;
using test::PlayUntilBetweenGestures;
using test::Tick;
using test::TickUntil;

using PhysicalSearchLoopTest = test::PhysicalTableFixture;

CardActor* Deal(int id, bool held)
{
    CardActor* const card = test::DealCard(id, PLAYER_HUMAN, held);
    if (card != nullptr)
        card->m_Position.z = CARD_START_DEPTH;
    return card;
}

// The learner's lands on the table, tapped or not.
int CountLands(bool tapped)
{
    int count = 0;
    for (const CardActor* const card : GetCardActors())
        count += card->GetOwner() == PLAYER_HUMAN && card->IsLand() && !card->IsHeld() && !card->IsInLibrary() &&
                         card->IsNotLeaving() && (card->GetTapState() == TAP_TAPPED) == tapped
                     ? 1
                     : 0;
    return count;
}

TEST_F(PhysicalSearchLoopTest, TheLandTheLearnerDragsFromItsLibraryListComesOntoTheTableTapped)
{
    RunInside([] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(3);
        ResetTable(1);
        test::ScriptedLearner learner;
        ASSERT_TRUE(PlayUntilBetweenGestures(learner, IsQuietMainPhase, 40000)) << "the learner's main phase never came";
        CardActor* const sorcery = Deal(CD_ZOLAKSAR, true);
        ASSERT_NE(sorcery, nullptr);
        std::vector<CardActor*> lands;
        for (int i = 0; i < sorcery->GetManaCounters()->Total(); ++i)
            lands.push_back(Deal(CD_FOREST1, false));
        UpdateHumanAvailableMana();
        for (int i = 0; i < 40; ++i)
            Tick();
        test::AnswerCardDialogs(6);

        ASSERT_NO_FATAL_FAILURE(test::CastFromHandAndPay(sorcery, lands));
        ASSERT_TRUE(sorcery->IsOnStack()) << "Zolaksar is not cast";
        const int untapped = CountLands(false);
        const int tapped = CountLands(true);

        ASSERT_TRUE(PlayUntilBetweenGestures(learner, [] { return GetSpellStack().IsLibraryListOpen(); }, 1200))
            << "the library list never opened";
        test::DrawFrame("physical-search-list");
        ASSERT_TRUE(PlayUntilBetweenGestures(learner, [] { return !GetSpellStack().m_ResolutionPaused; }, 1200))
            << "the search never ended";
        EXPECT_FALSE(GetSpellStack().IsLibraryListOpen());
        EXPECT_EQ(CountLands(true), tapped + 1) << "the land found is not on the table, tapped";
        EXPECT_EQ(CountLands(false), untapped);
        const int turn = s_HumanTurnCount;
        EXPECT_TRUE(PlayUntilBetweenGestures(learner, [turn] { return s_HumanTurn && s_HumanTurnCount > turn; }, 20000))
            << "the game stands still after the search";
    });
}

} // namespace
