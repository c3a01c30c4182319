// A newcomer presses on a hand card at once, without waiting for the hand to rise under the mouse. In the real
// frame loop with the shipped data on the screen the learner saw it on, the scripted learner plays the physical
// lesson to its main phase; there the mouse comes in from the play area straight onto the lower part of a land in
// the hand, presses in the same frame or a few frames later, when the land has risen from under the mouse, and
// drags the land onto the table, the land under the pointer all the way. The land is laid, and the game plays on
// to the learner's next turn. The advanced intro's mulligan takes the same press: the hand dragged from there goes
// onto the library.
#include "tests/app/AppFixture.h"
#include "tests/app/IntroLearner.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"

#include "cards/CardActor.h"
#include "cards/CardWindows.h"
#include "cards/TableInput.h"
#include "cards/TableReset.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/VoiceQueue.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnFlags.h"
#include "gui/GUI_Manager.h"
#include "lessons/LessonBox.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/PendingCards.h"
#include "screens/IntroChoice.h"
#include "screens/PhysicalIntro.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using test::Tick;

constexpr int HUMAN_MAIN = 5;

struct QuickPress {
    int mode;
    // Frames between the move onto the card and the press: 0 is the same frame.
    int pressAfter;
    const char* name;
};

class HandPressLoopTest : public test::AppFixture, public ::testing::WithParamInterface<QuickPress> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedTable({"level01_u.cfg", "level02_u.cfg"}, 1024, 768);
        ForgetLastGame();
    }
};

void StartGame(int mode)
{
    Tick();
    SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
    plat::SeedRand(3);
    ResetTable(mode);
}

int HumanStep()
{
    const Actor* const human = GetHumanPlayerActor();
    return human != nullptr ? human->GetState() : -1;
}

int ShownKind()
{
    return IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1;
}

// None, or a prompt of the main phase: no box of the lesson says that something went wrong.
bool ShowsMainPhasePrompt()
{
    const int kind = ShownKind();
    return kind == -1 || kind == 4 || kind == 6 || kind == 21 || kind == 45;
}

// The learner's main phase of a later turn with no land played yet and nothing waiting on the learner.
void PlayToMainPhaseWithoutLand(test::ScriptedLearner& learner)
{
    const auto ready = [&learner] {
        return s_HumanTurn && s_HumanTurnCount >= 2 && HumanStep() == HUMAN_MAIN && !IsLandPlayedThisTurn() &&
               GetTableFlow().castingCard == nullptr && GetCardBeingPaid() == nullptr &&
               GetUnaffordableCard() == nullptr && GetMistimedCard() == nullptr && learner.Idle() &&
               ShowsMainPhasePrompt();
    };
    for (int frame = 0; frame < 40000 && !ready(); ++frame) {
        learner.Step();
        Tick();
    }
    ASSERT_TRUE(ready()) << "the learner's main phase never came";
}

CardActor* LandInHand()
{
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving() &&
            card->IsLand())
            return card;
    return nullptr;
}

// The lowest point of the card that its own window takes: the part of a hand card that lies below the raised hand.
bool LowPoint(const CardActor* card, int& x, int& y)
{
    const GameDisplay& display = *GetGameDisplay();
    const int centre = static_cast<int>(card->m_Position.x) + display.GetCardWidth() / 2;
    for (int py = display.m_Height - 3; py > static_cast<int>(card->m_Position.y); --py) {
        if (GetCardWindowActor(GetGUIManager()->GetWindowAt(centre, py)) == card) {
            x = centre;
            y = py;
            return true;
        }
    }
    return false;
}

// The mouse rests over the play area, away from the hand, so that the hand lies low.
void RestOverTable(int x, int y)
{
    test::MouseGesture rest(0, 1);
    rest.Point(x, y, 40);
    test::Play(rest);
    ASSERT_EQ(GetTableInput().raisedIndex, -1) << "the hand is raised before the press";
}

// The mouse comes straight onto the point, and the frames pass before the press.
void ComeOnto(int x, int y, int framesBeforePress)
{
    test::QueueLeftMouse(plat::EventType::MouseMove, x, y);
    for (int i = 0; i < framesBeforePress; ++i) {
        Tick();
        test::QueueLeftMouse(plat::EventType::MouseMove, x, y);
    }
}

bool Holds(const CardActor& card, int x, int y)
{
    const GameDisplay& display = *GetGameDisplay();
    const int left = static_cast<int>(card.m_Position.x);
    const int top = static_cast<int>(card.m_Position.y);
    return x >= left && y >= top && x < left + display.GetCardWidth() && y < top + display.GetCardHeight();
}

// From the press, a drag in steps onto the point and the release there; the card dragged, if any, is under the
// pointer at every step.
void PressAndDrag(int x, int y, int toX, int toY)
{
    test::QueueLeftMouse(plat::EventType::ButtonDown, x, y);
    Tick();
    for (int i = 1; i <= 6; ++i) {
        const int px = x + (toX - x) * i / 6;
        const int py = y + (toY - y) * i / 6;
        test::Mouse(plat::EventType::MouseMove, px, py);
        if (const CardActor* const dragged = GetDraggedCard())
            EXPECT_TRUE(Holds(*dragged, px, py)) << "the card is not under the pointer at step " << i;
    }
    test::Mouse(plat::EventType::ButtonUp, toX, toY);
    for (int i = 0; i < 10; ++i)
        Tick();
}

// Before its land, the learner double-presses the land low down, then presses on the place between two cards of
// the risen hand and drags from there: neither lays a card or leaves one on the mouse, and the lesson says nothing.
TEST_P(HandPressLoopTest, AQuickPressLowOnAHandLandLaysItAndTheGamePlaysOn)
{
    const QuickPress press = GetParam();
    RunInside([press] {
        StartGame(press.mode);
        test::ScriptedLearner learner(test::LearnerPolicy::PlaysNothing);
        ASSERT_NO_FATAL_FAILURE(PlayToMainPhaseWithoutLand(learner));
        CardActor* const land = LandInHand();
        ASSERT_NE(land, nullptr) << "no land in the hand";
        RasterRect area;
        GetGameDisplay()->GetPlayAreaRect(area);
        const int midX = (area.left + area.right) / 2;
        const int midY = (area.top + area.bottom) / 2;
        int x = 0;
        int y = 0;

        ASSERT_NO_FATAL_FAILURE(RestOverTable(midX, midY));
        ASSERT_TRUE(LowPoint(land, x, y));
        ComeOnto(x, y, press.pressAfter);
        test::MouseGesture twice(10, 1);
        twice.DoubleClick(x, y);
        test::Play(twice);
        EXPECT_TRUE(land->IsHeld() && !IsLandPlayedThisTurn()) << "the double press laid the land";
        EXPECT_EQ(GetDraggedCard(), nullptr) << "the double press left a card on the mouse";
        EXPECT_TRUE(ShowsMainPhasePrompt()) << "the double press brought box " << ShownKind();

        const std::vector<CardActor*>& hand = GetTableInput().handList;
        const auto slot = std::find(hand.begin(), hand.end(), land);
        ASSERT_NE(slot, hand.end());
        ASSERT_GE(hand.size(), 2u);
        const bool last = slot + 1 == hand.end();
        const CardActor& left = last ? **(slot - 1) : *land;
        const CardActor& right = last ? *land : **(slot + 1);
        const int gapLeft = static_cast<int>(left.m_TargetPoint.x) + GetGameDisplay()->GetCardWidth();
        const int gapRight = static_cast<int>(right.m_TargetPoint.x);
        ASSERT_GT(gapRight, gapLeft) << "the hand's cards touch";
        ASSERT_NO_FATAL_FAILURE(RestOverTable(midX, midY));
        ComeOnto(x, y, 20);
        Tick();
        // Pointing where the card rose from still points at it: the close-up window shows it.
        EXPECT_EQ(GetTableInput().pointedCard, land) << "the card that rose from under the mouse is not pointed at";
        ComeOnto((gapLeft + gapRight) / 2, y, press.pressAfter);
        PressAndDrag((gapLeft + gapRight) / 2, y, midX, midY);
        EXPECT_TRUE(land->IsHeld() && !IsLandPlayedThisTurn()) << "the press between the cards laid the land";
        EXPECT_EQ(GetDraggedCard(), nullptr) << "the press between the cards left a card on the mouse";
        EXPECT_TRUE(ShowsMainPhasePrompt()) << "the press between the cards brought box " << ShownKind();

        ASSERT_NO_FATAL_FAILURE(RestOverTable(midX, midY));
        ASSERT_TRUE(LowPoint(land, x, y));
        ComeOnto(x, y, press.pressAfter);
        PressAndDrag(x, y, midX, midY);
        test::DrawFrame(std::string("hand-press-") + press.name);
        EXPECT_TRUE(IsLandPlayedThisTurn()) << "the press picked up nothing";
        EXPECT_FALSE(land->IsHeld()) << "the land stayed in the hand";

        const int turn = s_HumanTurnCount;
        test::ScriptedLearner on(test::LearnerPolicy::Sensible);
        for (int frame = 0; frame < 40000 && s_HumanTurnCount == turn; ++frame) {
            on.Step();
            Tick();
        }
        EXPECT_GT(s_HumanTurnCount, turn) << "the learner's next turn never came";
    });
}

INSTANTIATE_TEST_SUITE_P(, HandPressLoopTest,
                         ::testing::Values(QuickPress{1, 0, "BasicSameFrame"}, QuickPress{2, 1, "AdvancedNextFrame"},
                                           QuickPress{1, 8, "BasicAfterEightFrames"},
                                           QuickPress{2, 12, "AdvancedAfterTwelveFrames"}),
                         [](const ::testing::TestParamInfo<QuickPress>& info) { return info.param.name; });

struct HastyMulligan {
    // Frames between the move onto the card and the press: 0 is the same frame.
    int pressAfter;
    const char* name;
};

class MulliganPressLoopTest : public test::AppFixture, public ::testing::WithParamInterface<HastyMulligan> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedTable({"level02_u.cfg"});
        SetIntroChoice(IntroChoice::LessonIntros);
        ForgetLastGame();
    }
};

int HeldCards()
{
    int held = 0;
    for (const CardActor* const card : GetCardActors())
        held += card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() ? 1 : 0;
    return held;
}

// "Drag your hand onto your library": the learner asks for a mulligan and presses low on a card of its hand, at
// once or once the hand has risen, and drags to the library. The whole hand goes onto the pile, nothing stays on the
// mouse, the learner shuffles and draws six, and the game plays on to the learner's next turn.
TEST_P(MulliganPressLoopTest, AQuickPressLowOnAHandCardGivesTheWholeHandBack)
{
    const HastyMulligan press = GetParam();
    RunInside([press] {
        SetVoiceMuted(true);
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(23);
        ResetTable(2);
        Tick();
        test::IntroLearner learner(1);
        const auto redrawWaits = [] {
            const auto* const intro = dynamic_cast<const Intro_Physical*>(s_pCurrentIntro);
            return intro != nullptr && intro->m_Step == 58 && intro->m_RedrawState == 1;
        };
        for (int frame = 0; frame < 8000 && !redrawWaits(); ++frame) {
            learner.Step();
            Tick();
        }
        const auto* const intro = dynamic_cast<const Intro_Physical*>(s_pCurrentIntro);
        ASSERT_TRUE(redrawWaits()) << "the mulligan's redraw never came, step " << (intro ? intro->m_Step : -1);
        ASSERT_EQ(HeldCards(), 7);
        const std::vector<CardActor*>& hand = GetTableInput().handList;
        ASSERT_EQ(hand.size(), 7u);
        CardActor* const card = hand[3];
        RasterRect area;
        GetGameDisplay()->GetPlayAreaRect(area);
        RasterRect pile;
        GetGameDisplay()->GetPlayerLibraryRect(pile, false);
        int x = 0;
        int y = 0;

        ASSERT_NO_FATAL_FAILURE(RestOverTable((area.left + area.right) / 2, area.top + 20));
        ASSERT_TRUE(LowPoint(card, x, y));
        ComeOnto(x, y, press.pressAfter);
        PressAndDrag(x, y, (pile.left + pile.right) / 2, (pile.top + pile.bottom) / 2);
        test::DrawFrame(std::string("mulligan-press-") + press.name);
        EXPECT_GE(intro->m_RedrawState, 3) << "the hand was not given back";
        EXPECT_EQ(GetDraggedCard(), nullptr) << "a card stayed on the mouse";
        for (int frame = 0; frame < 200 && HeldCards() > 0; ++frame)
            Tick();
        EXPECT_EQ(HeldCards(), 0) << "cards stayed in the hand";

        for (int frame = 0; frame < 8000 && s_pCurrentIntro != nullptr; ++frame) {
            learner.Step();
            Tick();
        }
        ASSERT_EQ(s_pCurrentIntro, nullptr) << "the intro never ended";
        EXPECT_EQ(HeldCards(), 6);
        test::ScriptedLearner on(test::LearnerPolicy::Sensible);
        for (int frame = 0; frame < 40000 && s_HumanTurnCount < 2; ++frame) {
            on.Step();
            Tick();
        }
        EXPECT_GE(s_HumanTurnCount, 2) << "the learner's next turn never came";
        SetVoiceMuted(false);
    });
}

INSTANTIATE_TEST_SUITE_P(, MulliganPressLoopTest,
                         ::testing::Values(HastyMulligan{0, "SameFrame"}, HastyMulligan{8, "AfterEightFrames"}),
                         [](const ::testing::TestParamInfo<HastyMulligan>& info) { return info.param.name; });

} // namespace
