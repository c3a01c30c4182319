// Every draw by hand of the physical lessons, in the real frame loop with the shipped data at 800x600: the turn's
// draw step, Pelotdre (draw two) in the basic lesson and Prailgast's ability (draw, then discard) in the advanced one.
// While a drawn card waits on the library pile, a box says to drag it into the hand, the pile counts the card still
// in it, and a hand card the learner tries to take stays in the hand while a box says that the draw comes first.
// Each card dragged into the hand leaves the pile one card shorter, and from then on to the learner's next turn the
// pile shows the cards in the library every frame, while hand cards slide and later draws are made. The frames are
// saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/app/WaitingBoxes.h"
#include "tests/cards/DealtCard.h"

#include "cards/CardActor.h"
#include "cards/CardBehaviour.h"
#include "cards/CardIds.h"
#include "cards/TableReset.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnFlags.h"
#include "gui/Messagebox.h"
#include "lessons/HumanTurnSteps.h"
#include "lessons/LessonBox.h"
#include "rules/BoardQueries.h"
#include "rules/BoardSteps.h"
#include "rules/Decks.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

using test::PlayUntilBetweenGestures;
using test::Tick;
using test::TickUntil;
using test::VisiblePoint;

constexpr int KIND_PLAY_ERROR = 11;

// The cards in the learner's library: those not yet drawn, and the card laid on the pile until it is picked up.
int CardsInLibrary()
{
    const PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    const CardActor* const waiting = GetTableFlow().cardDrawnByHand;
    const bool onPile = waiting != nullptr && waiting->IsInLibrary() && !waiting->IsDragging();
    return human.m_LibraryCount - human.m_NextDrawIndex + (onPile ? 1 : 0);
}

const CardActor* WaitingCard()
{
    const CardActor* const card = GetTableFlow().cardDrawnByHand;
    return card != nullptr && card->IsInLibrary() && !card->IsDragging() ? card : nullptr;
}

bool InHand(const CardActor* card)
{
    return card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() && !card->IsDragging();
}

CardActor* Deal(int id, bool held)
{
    CardActor* const card = test::DealCard(id, PLAYER_HUMAN, held);
    if (card != nullptr)
        card->m_Position.z = CARD_START_DEPTH;
    return card;
}

void Settle(int frames)
{
    for (int i = 0; i < frames; ++i)
        Tick();
}

// Pelotdre dealt into the hand with untapped lands to pay for it (2U); the learner casts it and pays.
void CastPelotdre()
{
    CardActor* const sorcery = Deal(CD_PELOTDRE, true);
    ASSERT_NE(sorcery, nullptr);
    Settle(40);
    test::AnswerCardDialogs(6);
    const std::vector<CardActor*> lands = {Deal(CD_ISLAND1, false), Deal(CD_FOREST1, false), Deal(CD_FOREST1, false)};
    UpdateHumanAvailableMana();
    Settle(40);
    ASSERT_NO_FATAL_FAILURE(test::CastFromHandAndPay(sorcery, lands));
    ASSERT_TRUE(sorcery->IsOnStack()) << "Pelotdre is not cast";
}

// Prailgast dealt onto the table, ready; the learner clicks it to use its ability.
void TapPrailgast()
{
    CardActor* const tapper = Deal(CD_PRAILGAST, false);
    ASSERT_NE(tapper, nullptr);
    Settle(40);
    test::AnswerCardDialogs(6);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(VisiblePoint(tapper, x, y));
    test::Click(x, y);
    ASSERT_EQ(tapper->GetTapState(), TAP_TAPPED) << "the click did not use the ability";
}

enum class Draw { TurnStep, Spell, Ability };

struct DrawCase {
    const char* name;
    int mode;
    int colour1;
    int colour2;
    Draw draw;
    int cards;
};

void PrintTo(const DrawCase& c, std::ostream* os)
{
    *os << c.name;
}

class DrawByHandLoopTest : public test::PhysicalTableFixture, public ::testing::WithParamInterface<DrawCase> {};

// The learner plays to the draw of the case and leaves the drawn card on the pile for a while; it presses a hand
// card, then drags each drawn card into the hand, and plays on to its next turn.
TEST_P(DrawByHandLoopTest, EachDrawnCardIsAskedForAndCountedUntilItIsInTheHand)
{
    const DrawCase c = GetParam();
    RunInside([c] {
        Tick();
        SetChosenColours(c.colour1, c.colour2, COLOUR_RED, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(3);
        ResetTable(c.mode);
        test::ScriptedLearner learner;
        if (c.draw == Draw::TurnStep) {
            ASSERT_TRUE(PlayUntilBetweenGestures(learner, [] {
                const Actor* const human = GetHumanPlayerActor();
                return s_HumanTurn && human != nullptr && human->GetState() == HUMAN_STEP_DRAW &&
                       WaitingCard() != nullptr;
            }, 40000)) << "the learner's draw step never came";
        } else {
            ASSERT_TRUE(PlayUntilBetweenGestures(learner, test::IsQuietMainPhase, 40000))
                << "the learner's main phase never came";
            if (c.draw == Draw::Spell)
                ASSERT_NO_FATAL_FAILURE(CastPelotdre());
            else
                ASSERT_NO_FATAL_FAILURE(TapPrailgast());
        }
        test::ScriptedLearner waiter(test::LearnerPolicy::PlaysNothing);
        const std::string name = std::string("draw-by-hand-") + c.name;
        for (int drawn = 0; drawn < c.cards; ++drawn) {
            // What comes first is answered (the opponent may respond), and no card is played meanwhile.
            ASSERT_TRUE(PlayUntilBetweenGestures(waiter, [] { return WaitingCard() != nullptr; }, 3000))
                << "no card waits on the pile for draw " << drawn + 1;
            // The learner hesitates: the draw step's reminder has a reading delay of its own.
            const bool shown = TickUntil(test::AsksForTheDraw, 600);
            test::DrawFrame(name + "-waiting-" + std::to_string(drawn + 1));
            EXPECT_TRUE(shown) << "nothing asks for draw " << drawn + 1;
            EXPECT_EQ(LibraryPileCount(PLAYER_HUMAN), CardsInLibrary()) << "the pile before draw " << drawn + 1;

            // A hand card the learner tries to play stays in the hand, and a box says why.
            const CardActor* const card = WaitingCard();
            ASSERT_NE(card, nullptr) << "the drawn card left the pile on its own";
            CardActor* handCard = nullptr;
            int x = 0;
            int y = 0;
            for (CardActor* const other : GetCardActors())
                if (other != card && InHand(other) && VisiblePoint(other, x, y))
                    handCard = other;
            ASSERT_NE(handCard, nullptr) << "no hand card in sight";
            RasterRect area;
            GetGameDisplay()->GetPlayAreaRect(area);
            test::DragPointer(x, y, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
            Settle(10);
            test::DrawFrame(name + "-hand-card-pressed-" + std::to_string(drawn + 1));
            EXPECT_TRUE(InHand(handCard)) << "a hand card was taken during draw " << drawn + 1;
            const Messagebox* const why = GetShownLessonBox(KIND_PLAY_ERROR);
            EXPECT_TRUE(why != nullptr && test::LowerWords(why->GetText()).find("first") != std::string::npos)
                << "nothing says why the hand card stays";
            EXPECT_TRUE(test::AsksForTheDraw()) << "the box hides what to do";

            int fromX = 0;
            int fromY = 0;
            ASSERT_TRUE(VisiblePoint(card, fromX, fromY)) << "the drawn card does not show";
            test::DragPointer(fromX, fromY, 400, 575);
            EXPECT_TRUE(InHand(card)) << "drawn card " << drawn + 1 << " is not in the hand";
            EXPECT_EQ(GetShownLessonBox(KIND_PLAY_ERROR), nullptr) << "the box stays after draw " << drawn + 1;
            EXPECT_EQ(LibraryPileCount(PLAYER_HUMAN), CardsInLibrary()) << "the pile after draw " << drawn + 1;
        }

        // On to the learner's next turn: the hand slides as cards are played, and the next draw step comes.
        const int turn = s_HumanTurnCount;
        int wrongFrames = 0;
        int firstShown = -1;
        int firstWanted = -1;
        const bool played = PlayUntilBetweenGestures(learner, [&] {
            const int shown = LibraryPileCount(PLAYER_HUMAN);
            if (shown != CardsInLibrary() && wrongFrames++ == 0) {
                firstShown = shown;
                firstWanted = CardsInLibrary();
            }
            return s_HumanTurn && s_HumanTurnCount > turn && GetHumanPlayerActor()->GetState() == HUMAN_STEP_MAIN;
        }, 40000);
        test::DrawFrame(name + "-next-turn");
        EXPECT_TRUE(played) << "the game stands still after the draw";
        EXPECT_EQ(wrongFrames, 0) << "the pile showed " << firstShown << " for " << firstWanted << " cards";
    });
}

INSTANTIATE_TEST_SUITE_P(
    Draws, DrawByHandLoopTest,
    ::testing::Values(DrawCase{"basic-turn", 1, COLOUR_BLUE, COLOUR_GREEN, Draw::TurnStep, 1},
                      DrawCase{"advanced-turn", 2, COLOUR_BLUE, COLOUR_BLACK, Draw::TurnStep, 1},
                      DrawCase{"pelotdre", 1, COLOUR_BLUE, COLOUR_GREEN, Draw::Spell, 2},
                      DrawCase{"prailgast", 2, COLOUR_BLUE, COLOUR_BLACK, Draw::Ability, 1}),
    [](const ::testing::TestParamInfo<DrawCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p != 0; ++p)
            if (*p != '-')
                name += *p;
        return name;
    });

} // namespace
