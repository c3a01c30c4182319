// A card refused and parked on the table while a spell of the learner's draws by hand, in the basic physical lesson
// in the real frame loop with the shipped data at 800x600: the learner casts Pelotdre (draw two cards) and, while it
// is on the stack, drops a hand card on its own library, where it is refused and parked. Pelotdre resolves and its
// draw by hand begins. Both the parked card and the drawn cards must be taken into the hand, in either order, and the
// game must go on. The frames are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/cards/DealtCard.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardBehaviour.h"
#include "cards/CardIds.h"
#include "cards/TableReset.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/AdviceState.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnFlags.h"
#include "gui/Messagebox.h"
#include "lessons/LessonBox.h"
#include "lessons/PaymentAdvice.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using test::IsQuietMainPhase;
using test::PlayUntilBetweenGestures;
using test::Tick;
using test::TickUntil;
using test::VisiblePoint;

constexpr int KIND_PLAY_ERROR = 11;

int CountHandCards()
{
    int count = 0;
    for (const CardActor* const card : GetCardActors())
        count += card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() ? 1 : 0;
    return count;
}

CardActor* Deal(int id, int owner, bool held)
{
    CardActor* const card = test::DealCard(id, owner, held);
    if (card != nullptr)
        card->m_Position.z = CARD_START_DEPTH;
    return card;
}

// Untapped lands for Pelotdre (2U) on the learner's side.
std::vector<CardActor*> DealLandsForPelotdre()
{
    std::vector<CardActor*> lands = {Deal(CD_ISLAND1, PLAYER_HUMAN, false), Deal(CD_FOREST1, PLAYER_HUMAN, false),
                                     Deal(CD_FOREST1, PLAYER_HUMAN, false)};
    UpdateHumanAvailableMana();
    return lands;
}

// The learner drags the card from a point where it shows to the point.
void DragCardTo(const CardActor* card, int toX, int toY)
{
    int x = 0;
    int y = 0;
    ASSERT_TRUE(VisiblePoint(card, x, y)) << "the card does not show";
    test::DragPointer(x, y, toX + x - static_cast<int>(card->m_Position.x), toY + y - static_cast<int>(card->m_Position.y));
}

void DragIntoHand(const CardActor* card)
{
    int x = 0;
    int y = 0;
    ASSERT_TRUE(VisiblePoint(card, x, y)) << "the card does not show";
    test::DragPointer(x, y, 400, 575);
}

// The learner casts Pelotdre from the hand and pays for it by clicking the lands; it waits on the stack.
void CastPelotdre(CardActor* sorcery, const std::vector<CardActor*>& lands)
{
    ASSERT_NO_FATAL_FAILURE(test::CastFromHandAndPay(sorcery, lands));
    ASSERT_TRUE(sorcery->IsOnStack()) << "Pelotdre is not cast";
}

// A card of the hand other than the spell, dropped half over the learner's library pile and clear of the hand row:
// the play is refused at this moment and the card stays parked there with its error box.
CardActor* ParkHandCardOnLibrary(const CardActor* spell)
{
    CardActor* card = nullptr;
    int x = 0;
    int y = 0;
    for (CardActor* const c : GetCardActors())
        if (c->GetOwner() == PLAYER_HUMAN && c->IsHeld() && !c->IsInLibrary() && c != spell && VisiblePoint(c, x, y))
            card = c;
    if (card == nullptr) {
        ADD_FAILURE() << "no card in the hand";
        return nullptr;
    }
    RasterRect library;
    GetGameDisplay()->GetPlayerLibraryRect(library, true);
    DragCardTo(card, library.left - library.Width() / 2, library.top - 30);
    EXPECT_TRUE(card == GetMistimedCard() || card == GetUnaffordableCard() || card == GetCardBeingPaid())
        << "the card is not parked";
    EXPECT_NE(GetShownLessonBox(KIND_PLAY_ERROR), nullptr) << "the parked card has no error box";
    return card;
}

bool IsParked(const CardActor* card)
{
    return card == GetMistimedCard() || card == GetUnaffordableCard() || card == GetCardBeingPaid();
}

enum class Order { ParkedCardFirst, DrawnCardsFirst };

class ParkedCardDrawLoopTest : public test::PhysicalTableFixture, public ::testing::WithParamInterface<Order> {};

// Pelotdre's draw by hand begins while a refused card lies parked: the error box stays, and the parked card and the
// two drawn cards go into the hand in the order of the case; the spell ends and the turn goes on to the CPU's.
TEST_P(ParkedCardDrawLoopTest, TheParkedCardAndTheDrawnCardsGoIntoTheHandInEitherOrder)
{
    const Order order = GetParam();
    RunInside([order] {
        Tick();
        SetChosenColours(COLOUR_BLUE, COLOUR_GREEN, COLOUR_RED, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(3);
        ResetTable(1);
        test::ScriptedLearner learner;
        ASSERT_TRUE(PlayUntilBetweenGestures(learner, IsQuietMainPhase, 40000))
            << "the learner's main phase never came";
        CardActor* const sorcery = Deal(CD_PELOTDRE, PLAYER_HUMAN, true);
        for (int i = 0; i < 40; ++i)
            Tick();
        test::AnswerCardDialogs(6);
        const std::vector<CardActor*> lands = DealLandsForPelotdre();
        for (int i = 0; i < 40; ++i)
            Tick();
        ASSERT_NO_FATAL_FAILURE(CastPelotdre(sorcery, lands));
        CardActor* const parked = ParkHandCardOnLibrary(sorcery);
        ASSERT_NE(parked, nullptr);
        ASSERT_TRUE(IsParked(parked));
        const std::string name = order == Order::ParkedCardFirst ? "parked-first" : "drawn-first";
        test::DrawFrame("parked-draw-" + name + "-parked");
        ASSERT_TRUE(TickUntil([] { return GetTableFlow().cardDrawnByHand != nullptr; }, 1200))
            << "Pelotdre's draw never began";
        for (int i = 0; i < 30; ++i)
            Tick();
        test::DrawFrame("parked-draw-" + name + "-drawing");
        EXPECT_NE(GetShownLessonBox(KIND_PLAY_ERROR), nullptr) << "the draw took the parked card's error box";

        const int hand = CountHandCards();
        const auto takeParkedCard = [parked] {
            ASSERT_NO_FATAL_FAILURE(DragIntoHand(parked));
            EXPECT_FALSE(IsParked(parked)) << "the parked card cannot be taken back";
            EXPECT_TRUE(parked->IsHeld());
            EXPECT_EQ(GetShownLessonBox(KIND_PLAY_ERROR), nullptr) << "its error box stays";
        };
        if (order == Order::ParkedCardFirst)
            takeParkedCard();
        for (int drawn = 0; drawn < 2; ++drawn) {
            ASSERT_TRUE(TickUntil([] { return GetTableFlow().cardDrawnByHand != nullptr; }, 300))
                << "no card waits on the library for draw " << drawn + 1;
            CardActor* const card = GetTableFlow().cardDrawnByHand;
            ASSERT_NO_FATAL_FAILURE(DragIntoHand(card));
            EXPECT_TRUE(card->IsHeld() && !card->IsInLibrary()) << "drawn card " << drawn + 1 << " is not in the hand";
            if (order == Order::DrawnCardsFirst) {
                EXPECT_TRUE(IsParked(parked));
                EXPECT_NE(GetShownLessonBox(KIND_PLAY_ERROR), nullptr) << "the draw took the parked card's error box";
            }
        }
        if (order == Order::DrawnCardsFirst)
            takeParkedCard();
        EXPECT_EQ(CountHandCards(), hand + 3) << "the hand did not take the parked card and both drawn cards";
        test::DrawFrame("parked-draw-" + name + "-done");
        EXPECT_TRUE(PlayUntilBetweenGestures(learner, [] { return s_CpuTurn && !s_HumanTurn; }, 12000))
            << "the learner's turn stands still";
    });
}

INSTANTIATE_TEST_SUITE_P(Orders, ParkedCardDrawLoopTest,
                         ::testing::Values(Order::ParkedCardFirst, Order::DrawnCardsFirst),
                         [](const ::testing::TestParamInfo<Order>& info) {
                             return info.param == Order::ParkedCardFirst ? "ParkedCardFirst" : "DrawnCardsFirst";
                         });

} // namespace
