// The physical lesson's hand lies in a row along the window's bottom edge, rises under the mouse, and the learner's
// mat stands above the row's right part. In the real frame loop with the shipped data, at each window size the
// lesson is played in, the scripted learner plays to its main phase and the hand is filled past its row:
// - the learner's life goes down and its box asks for the token to be dragged on the track; the learner's mouse rests
//   on the hand card below the token, so the hand rises, then goes up onto the token and drags it to its new cell:
//   no risen card lies over the track, the library or the graveyard, and the token moves;
// - at the end of the turn the box asks for discards; every card of the hand shows whole in the window, and the
//   last one, dragged onto the graveyard, is discarded.
// Each time the game plays on to the learner's next turn.
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/app/WindowSizeFixture.h"
#include "tests/cards/DealtCard.h"

#include "cards/CardActor.h"
#include "cards/CardWindows.h"
#include "cards/HandLayout.h"
#include "cards/LifeToken.h"
#include "cards/TableInput.h"
#include "cards/TableReset.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/TurnFlags.h"
#include "gui/GUI_Manager.h"
#include "lessons/LessonBox.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/PlayerState.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using test::Tick;

constexpr int KIND_TOO_MANY_CARDS = 17;

using test::WindowCase;

class RisenHandLoopTest : public test::WindowSizeFixture {};

bool Meets(const RasterRect& a, const RasterRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RasterRect CardRect(const CardActor& card)
{
    RasterRect rect;
    GetGameDisplay()->GetCardRect(&card, rect, false);
    return rect;
}

std::vector<CardActor*> Hand()
{
    std::vector<CardActor*> hand;
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving())
            hand.push_back(card);
    return hand;
}

// Cards of the learner's library dealt into the hand until it holds the count: it reaches under the mat.
void FillHand(std::size_t count)
{
    const PlayerState& record = *GetPlayerState(PLAYER_HUMAN);
    for (int i = 0; i < record.m_LibraryCount && Hand().size() < count; ++i)
        test::DealCard(record.m_Library[static_cast<std::size_t>(i)], PLAYER_HUMAN, true);
    for (int i = 0; i < 60; ++i)
        Tick();
}

// The hand's card lying furthest right.
const CardActor* LastHandCard()
{
    const CardActor* last = nullptr;
    for (const CardActor* const card : Hand())
        if (last == nullptr || card->m_Position.x > last->m_Position.x)
            last = card;
    return last;
}

void StartAndFillHand(test::ScriptedLearner& learner, std::size_t cards)
{
    Tick();
    SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
    plat::SeedRand(3);
    ResetTable(1);
    ASSERT_TRUE(test::PlayUntilBetweenGestures(learner, test::IsQuietMainPhase, 40000))
        << "the learner's main phase never came";
    FillHand(cards);
}

// The learner's life goes to the value, and the scripted learner drags the token there as its box asks.
void LoseLifeAndPlaceToken(test::ScriptedLearner& learner, int life)
{
    PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    const int previous = human.GetLife();
    human.SetLife(life, false);
    ShowHumanLifeChange(0, previous);
    const LifeToken* const token = GetLifeToken(PLAYER_HUMAN);
    ASSERT_TRUE(test::PlayUntilBetweenGestures(
        learner, [token, life] { return token->IsReady() && GetLifeAtTokenRect(PLAYER_HUMAN, token->rect) == life; },
        1200))
        << "the token is not placed on " << life;
}

int CentreX(const RasterRect& r)
{
    return (r.left + r.right) / 2;
}

int CentreY(const RasterRect& r)
{
    return (r.top + r.bottom) / 2;
}

TEST_P(RisenHandLoopTest, TheRisenHandLeavesTheTrackAndThePilesInSightAndTheTokenIsDragged)
{
    const WindowCase c = GetParam();
    RunInside([c] {
        test::ScriptedLearner learner;
        ASSERT_NO_FATAL_FAILURE(StartAndFillHand(learner, 9));
        ASSERT_NO_FATAL_FAILURE(LoseLifeAndPlaceToken(learner, 8));
        const int turn = s_HumanTurnCount;

        // The learner takes 1 damage: the box asks for the token from 8 to 7.
        PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
        human.SetLife(7, false);
        ShowHumanLifeChange(0, 8);
        LifeToken* const token = GetLifeToken(PLAYER_HUMAN);
        ASSERT_TRUE(test::TickUntil([token] { return token->IsBoxShown(); }, 300)) << "no box asks for the token";

        // The mouse rests on the hand card below the token until the whole hand has risen.
        const RasterRect from = token->rect;
        const CardActor* below = nullptr;
        for (const CardActor* const card : Hand()) {
            const RasterRect r = CardRect(*card);
            if (r.left <= CentreX(from) && CentreX(from) < r.right)
                below = card;
        }
        ASSERT_NE(below, nullptr) << "no hand card lies below the token";
        int x = 0;
        int y = 0;
        ASSERT_TRUE(test::VisiblePoint(below, x, y, s_ClientWidth, s_ClientHeight));
        test::MouseGesture mouse(0, 6);
        mouse.Point(x, y, 60);
        test::Play(mouse);
        ASSERT_GE(GetTableInput().raisedIndex, 0) << "the hand does not rise under the mouse";
        // Then it goes straight up onto the token and rests there a moment, as a person's eyes find the cell.
        for (int step = 1; step <= 6; ++step) {
            mouse.Point(x + (CentreX(from) - x) * step / 6, y + (CentreY(from) - y) * step / 6, 1);
            test::Play(mouse);
        }
        mouse.Point(CentreX(from), CentreY(from), 30);
        test::Play(mouse);
        test::DrawFrame("risen-hand-" + std::string(c.name));

        const auto [track, library, graveyard] = LearnersMatPlaces();
        for (const CardActor* const card : Hand()) {
            const RasterRect r = CardRect(*card);
            EXPECT_FALSE(Meets(r, track)) << "a hand card lies over the life track at " << r.left << "," << r.top;
            EXPECT_FALSE(Meets(r, library)) << "a hand card lies over the library at " << r.left << "," << r.top;
            EXPECT_FALSE(Meets(r, graveyard)) << "a hand card lies over the graveyard at " << r.left << "," << r.top;
        }
        EXPECT_EQ(GetCardWindowActor(GetGUIManager()->GetWindowAt(CentreX(from), CentreY(from))), nullptr)
            << "a card takes the press meant for the token";

        const RasterRect to = GetLifeTrackCell(PLAYER_HUMAN, 7);
        mouse.Drag(CentreX(from), CentreY(from), CentreX(to), CentreY(to));
        test::Play(mouse);
        EXPECT_TRUE(test::TickUntil(
            [token] { return token->IsReady() && GetLifeAtTokenRect(PLAYER_HUMAN, token->rect) == 7; }, 300))
            << "the token does not move to 7";
        EXPECT_TRUE(test::PlayUntil(learner, [turn] { return s_HumanTurn && s_HumanTurnCount > turn; }, 20000))
            << "the game does not reach the learner's next turn";
    });
}

TEST_P(RisenHandLoopTest, EveryCardOfAFullHandShowsAndItsLastIsDiscardedOntoTheGraveyard)
{
    const WindowCase c = GetParam();
    RunInside([c] {
        test::ScriptedLearner learner;
        ASSERT_NO_FATAL_FAILURE(StartAndFillHand(learner, 12));
        const int turn = s_HumanTurnCount;
        // A learner who keeps its cards ends the turn and is asked for the discards.
        test::ScriptedLearner keeper(test::LearnerPolicy::EndsTurnEarly);
        ASSERT_TRUE(test::PlayUntil(keeper, [] { return GetShownLessonBox(KIND_TOO_MANY_CARDS) != nullptr; }, 6000))
            << "no box asks for the discards";
        test::DrawFrame("full-hand-" + std::string(c.name), 30);

        for (const CardActor* const card : Hand()) {
            const RasterRect r = CardRect(*card);
            EXPECT_TRUE(r.left >= 0 && r.right <= s_ClientWidth)
                << "a hand card lies outside the window, at " << r.left << "-" << r.right;
        }
        const CardActor* const last = LastHandCard();
        const std::size_t held = Hand().size();
        int x = 0;
        int y = 0;
        ASSERT_TRUE(test::VisiblePoint(last, x, y, s_ClientWidth, s_ClientHeight))
            << "the hand's last card does not show";
        // The pointer rests on the card while the hand rises, then takes it where it shows and lays it on the
        // graveyard, the card's middle on the pile's.
        test::MouseGesture mouse(6, 6);
        mouse.Point(x, y, 20);
        test::Play(mouse);
        ASSERT_TRUE(test::VisiblePoint(last, x, y, s_ClientWidth, s_ClientHeight));
        RasterRect grave;
        GetGameDisplay()->GetPlayerGraveyardRect(grave, false);
        const RasterRect card = CardRect(*last);
        mouse.Drag(x, y, CentreX(grave) + x - CentreX(card), CentreY(grave) + y - CentreY(card));
        test::Play(mouse);
        EXPECT_EQ(Hand().size(), held - 1) << "the last card is not discarded";
        EXPECT_TRUE(test::PlayUntil(learner, [turn] { return s_HumanTurn && s_HumanTurnCount > turn; }, 20000))
            << "the game does not reach the learner's next turn";
    });
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, RisenHandLoopTest,
                         ::testing::Values(WindowCase{800, 600, false, "Default800"},
                                           WindowCase{800, 600, true, "Maximised800"},
                                           WindowCase{1024, 768, true, "Maximised1024"}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

} // namespace
