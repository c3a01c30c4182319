// Casting an instant in the advanced physical lesson, in the real frame loop with the shipped data at 800x600: the
// scripted learner plays up to the moment (its own main phase, or a Respond in the CPU's turn), then the learner's
// own mouse drags the instant from the hand onto the table, answers its target prompt, taps the lands the payment
// box asks for and sees the instant resolve; the scripted learner then plays on to the next turn. An instant aimed
// at the opponent keeps its arrow inside the window at both screen sizes. The frames are saved when
// TESSEL_SAVE_FRAMES names a folder.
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
#include "gui/WordBalloon.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/LessonBox.h"
#include "lessons/PaymentAdvice.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/GameQueries.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/StackPrompts.h"
#include "rules/TableSelection.h"
#include "rules/TargetPrompt.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

using test::DealFromDeck;
using test::DealLandsToPay;
using test::IsQuietMainPhase;
using test::PlayUntilBetweenGestures;
using test::Tick;
using test::TickUntil;
using test::VisiblePoint;


// A card dealt by the test, at the depth the lesson's own cards are drawn at.
CardActor* Deal(int id, int owner, bool held)
{
    CardActor* const card = test::DealCard(id, owner, held);
    if (card != nullptr)
        card->m_Position.z = CARD_START_DEPTH;
    return card;
}

// The learner casts the instant lying in its hand: drags it onto the play area, clicks the target when the prompt
// asks for one, then clicks the lands while the payment box is up.
void CastInstant(const std::string& name, CardActor* instant, CardActor* target, const std::vector<CardActor*>& lands)
{
    int x = 0;
    int y = 0;
    ASSERT_TRUE(VisiblePoint(instant, x, y)) << "the instant does not show in the hand";
    RasterRect area;
    GetGameDisplay()->GetPlayAreaRect(area);
    test::DragPointer(x, y, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
    ASSERT_TRUE(TickUntil([] { return IsTargetPromptOpen() || GetShownLessonBox(PAYMENT_BOX_SPELL) != nullptr; }, 120))
        << "neither a target prompt nor a payment box";
    if (IsTargetPromptOpen()) {
        test::DrawFrame("instant-target-prompt-" + name);
        ASSERT_TRUE(VisiblePoint(target, x, y)) << "the target does not show";
        test::Click(x, y);
        EXPECT_EQ(instant->GetChosenTarget(), target);
    }
    ASSERT_TRUE(TickUntil([] { return GetShownLessonBox(PAYMENT_BOX_SPELL) != nullptr; }, 120)) << "no payment box";
    test::DrawFrame("instant-payment-box-" + name);
    for (CardActor* const land : lands) {
        if (GetShownLessonBox(PAYMENT_BOX_SPELL) == nullptr)
            break;
        ASSERT_TRUE(VisiblePoint(land, x, y)) << "a land does not show";
        test::Click(x, y);
        EXPECT_EQ(land->GetTapState(), TAP_TAPPED) << "a clicked land does not pay";
    }
    if (GetShownLessonBox(PAYMENT_BOX_SPELL) != nullptr)
        test::PressBoxButton(PAYMENT_BOX_SPELL, PAYMENT_BUTTON_DONE);
    EXPECT_EQ(GetShownLessonBox(PAYMENT_BOX_SPELL), nullptr) << "the paid instant's box stays";
}

// Where the learner casts the instant: in its own main phase, or after pressing Respond in the CPU's turn (on the
// "Your turn" balloon, on the box about the CPU's creature spell, on the balloon of the CPU's declared attack).
enum class Moment { OwnMainPhase, CpuTurnOver, CpuCreatureSpell, CpuAttack };

struct InstantCase {
    const char* name;
    int colour1;
    int colour2;
    int instant;
    Moment moment;
};

// Each pair of colours once, with an instant of its deck: Savotnel, Falarsar and Wenarwyn in the learner's main phase
// and after a Respond; Kelolvin, which needs an attacker, and Hosurber, which needs a creature spell, where theirs are.
const InstantCase INSTANT_CASES[] = {
    {"WhiteRedSavotnelOwnMain", COLOUR_WHITE, COLOUR_RED, CD_SAVOTNEL, Moment::OwnMainPhase},
    {"RedGreenSavotnelTurnOver", COLOUR_RED, COLOUR_GREEN, CD_SAVOTNEL, Moment::CpuTurnOver},
    {"BlueRedSavotnelCpuSpell", COLOUR_BLUE, COLOUR_RED, CD_SAVOTNEL, Moment::CpuCreatureSpell},
    {"BlueBlackFalarsarOwnMain", COLOUR_BLUE, COLOUR_BLACK, CD_FALARSAR, Moment::OwnMainPhase},
    {"BlackRedFalarsarTurnOver", COLOUR_BLACK, COLOUR_RED, CD_FALARSAR, Moment::CpuTurnOver},
    {"BlackGreenFalarsarCpuAttack", COLOUR_BLACK, COLOUR_GREEN, CD_FALARSAR, Moment::CpuAttack},
    {"WhiteGreenWenarwynOwnMain", COLOUR_WHITE, COLOUR_GREEN, CD_WENARWYN, Moment::OwnMainPhase},
    {"BlueGreenWenarwynTurnOver", COLOUR_BLUE, COLOUR_GREEN, CD_WENARWYN, Moment::CpuTurnOver},
    {"WhiteBlackKelolvinCpuAttack", COLOUR_WHITE, COLOUR_BLACK, CD_KELOLVIN, Moment::CpuAttack},
    {"WhiteBlueHosurberCpuSpell", COLOUR_WHITE, COLOUR_BLUE, CD_HOSURBER, Moment::CpuCreatureSpell},
};

void PrintTo(const InstantCase& c, std::ostream* out)
{
    *out << c.name;
}

class InstantCastLoopTest : public test::PhysicalTableFixture, public ::testing::WithParamInterface<InstantCase> {};

constexpr int BALLOON_TURN_OVER = 57;
constexpr int BALLOON_ATTACK_DECLARED = 59;
constexpr int KIND_OPPONENT_SPELL = 20;
constexpr int BUTTON_RESPOND = 1;

// The CPU's colours: the three the learner did not choose.
void ChooseColours(int colour1, int colour2)
{
    int cpu[3] = {};
    int n = 0;
    for (int c = COLOUR_WHITE; c <= COLOUR_GREEN; ++c)
        if (c != colour1 && c != colour2)
            cpu[n++] = c;
    SetChosenColours(colour1, colour2, cpu[0], cpu[1], cpu[2]);
}

bool IsCreature(const CARD& c)
{
    return c.GetCardType() == CT_CREATURE;
}

// A creature without abilities: the CPU cannot save it by pumping it in answer.
bool IsPlainCreature(const CARD& c)
{
    return IsCreature(c) && !c.HasActivatedAbility() && !c.HasStaticAbility();
}

// What the instant is aimed at, dealt onto the CPU's side: a creature Savotnel's damage kills, a creature that is not
// black, an aura on a creature. Tapped, a creature dealt in the CPU's turn neither attacks nor blocks.
CardActor* DealTarget(int instant, bool tapped)
{
    CardActor* target = nullptr;
    if (instant == CD_SAVOTNEL) {
        target = DealFromDeck(PLAYER_CPU, false,
                              [](const CARD& c) { return IsPlainCreature(c) && c.GetCreatureStats()->toughness <= 2; });
    } else if (instant == CD_FALARSAR) {
        target = DealFromDeck(PLAYER_CPU, false,
                              [](const CARD& c) { return IsPlainCreature(c) && c.GetManaCounters()->black == 0; });
    } else if (instant == CD_WENARWYN) {
        CardActor* const host = DealFromDeck(PLAYER_CPU, false, IsCreature);
        target = DealFromDeck(PLAYER_CPU, false, [](const CARD& c) { return c.GetCardType() == CT_ENCHANT; });
        if (host == nullptr || target == nullptr)
            return nullptr;
        host->AttachCard(target);
        host->SetTapState(tapped ? TAP_TAPPED : TAP_READY);
        return target;
    }
    if (target != nullptr && tapped)
        target->SetTapState(TAP_TAPPED);
    return target;
}

// A Respond the learner may press now: the window of the moment with its Respond button enabled.
const Messagebox* RespondWindow(Moment moment)
{
    const WordBalloon* const balloon = GetCpuTurnBalloon();
    const bool balloonUp = balloon != nullptr && GetGameDisplay()->IsWindowRegistered(balloon) &&
                           balloon->GetAnswer() < 0 && balloon->GetButtonCount() > BUTTON_RESPOND &&
                           !balloon->IsButtonDisabled(BUTTON_RESPOND);
    switch (moment) {
    case Moment::CpuTurnOver:
        return balloonUp && balloon->GetKindNumber() == BALLOON_TURN_OVER ? balloon : nullptr;
    case Moment::CpuAttack:
        return balloonUp && balloon->GetKindNumber() == BALLOON_ATTACK_DECLARED ? balloon : nullptr;
    case Moment::CpuCreatureSpell: {
        const Messagebox* const box = GetShownLessonBox(KIND_OPPONENT_SPELL);
        const CardActor* const top = GetSpellStack().GetTopCard();
        return box != nullptr && box->GetAnswer() < 0 && box->GetButtonCount() > BUTTON_RESPOND &&
                       !box->IsButtonDisabled(BUTTON_RESPOND) && top != nullptr && top->GetOwner() == PLAYER_CPU &&
                       top->GetCardType() == CT_CREATURE
                   ? box
                   : nullptr;
    }
    default:
        return nullptr;
    }
}

// The CPU's turn past its untap step, after the learner's first turn.
bool IsCpuTurnUnderWay()
{
    const Actor* const cpu = GetCpuPlayerActor();
    return s_CpuTurn && !s_HumanTurn && s_HumanTurnCount >= 1 && cpu != nullptr && cpu->GetState() > CPU_STEP_UNTAP;
}

// The learner's creatures lie tapped through the CPU's turn: nothing of theirs could block, so the CPU attacks.
void TapLearnersCreatures()
{
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->GetCardType() == CT_CREATURE && !card->IsHeld() &&
            !card->IsInLibrary() && card->IsNotLeaving())
            card->SetTapState(TAP_TAPPED);
}

TEST_P(InstantCastLoopTest, TheLearnerCastsAnAffordableInstantAndTheGameGoesOn)
{
    const InstantCase c = GetParam();
    RunInside([&c] {
        Tick();
        ChooseColours(c.colour1, c.colour2);
        plat::SeedRand(3);
        ResetTable(2);
        test::ScriptedLearner learner;
        CardActor* instant = nullptr;
        CardActor* target = nullptr;
        std::vector<CardActor*> lands;
        const auto deal = [&](bool tapped) {
            instant = Deal(c.instant, PLAYER_HUMAN, true);
            ASSERT_NE(instant, nullptr);
            if (c.instant != CD_KELOLVIN && c.instant != CD_HOSURBER) {
                target = DealTarget(c.instant, tapped);
                ASSERT_NE(target, nullptr) << "nothing to aim the instant at";
            }
        };
        if (c.moment == Moment::OwnMainPhase) {
            ASSERT_TRUE(PlayUntilBetweenGestures(learner, IsQuietMainPhase, 40000))
                << "the learner's main phase never came";
            deal(false);
            for (int i = 0; i < 40; ++i)
                Tick();
            test::AnswerCardDialogs(6);
            lands = DealLandsToPay(*instant);
        } else {
            ASSERT_TRUE(PlayUntilBetweenGestures(learner, IsCpuTurnUnderWay, 40000)) << "the CPU's turn never came";
            deal(true);
            if (c.moment == Moment::CpuAttack) {
                TapLearnersCreatures();
                target = DealFromDeck(PLAYER_CPU, false, [&c](const CARD& card) {
                    return IsPlainCreature(card) && (c.instant != CD_FALARSAR || card.GetManaCounters()->black == 0);
                });
                ASSERT_NE(target, nullptr);
            }
            // Respond is offered only while the learner can pay for its instant: it keeps lands that do, dealt again
            // where its own plays have spent them meanwhile.
            const Moment moment = c.moment;
            ASSERT_TRUE(PlayUntilBetweenGestures(
                learner,
                [&] {
                    UpdateHumanAvailableMana();
                    if (!CanAffordCard(instant, false, true))
                        lands = DealLandsToPay(*instant);
                    return RespondWindow(moment) != nullptr;
                },
                40000))
                << "Respond was never offered";
            if (moment == Moment::CpuCreatureSpell && target == nullptr)
                target = GetSpellStack().GetTopCard();
            if (lands.empty())
                lands = DealLandsToPay(*instant);
            for (int i = 0; i < 20; ++i)
                Tick();
            ASSERT_NE(RespondWindow(moment), nullptr) << "Respond went away";
            test::DrawFrame(std::string("instant-respond-") + c.name);
            ASSERT_TRUE(test::ClickCentre(RespondWindow(moment)->GetButton(BUTTON_RESPOND)));
        }
        for (int i = 0; i < 40; ++i)
            Tick();
        test::AnswerCardDialogs(6);
        const int humanGraveyard = GetPlayerState(PLAYER_HUMAN)->m_GraveyardCount;
        const int cpuGraveyard = GetPlayerState(PLAYER_CPU)->m_GraveyardCount;
        ASSERT_NO_FATAL_FAILURE(CastInstant(c.name, instant, target, lands));
        ASSERT_TRUE(PlayUntilBetweenGestures(learner, [&] {
            return GetSpellStack().GetCount() == 0 && GetPlayerState(PLAYER_HUMAN)->m_GraveyardCount > humanGraveyard;
        }, 3000)) << "the instant never resolved";
        ASSERT_TRUE(PlayUntilBetweenGestures(
            learner, [&] { return GetPlayerState(PLAYER_CPU)->m_GraveyardCount > cpuGraveyard; }, 3000))
            << "the target is not destroyed";
        test::DrawFrame(std::string("instant-resolved-") + c.name);
        const bool humanTurn = s_HumanTurn != 0;
        const int turn = s_HumanTurnCount;
        const bool goesOn = PlayUntilBetweenGestures(learner, [humanTurn, turn] {
            return humanTurn ? s_CpuTurn && !s_HumanTurn : s_HumanTurn && s_HumanTurnCount > turn;
        }, 20000);
        test::DrawFrame(std::string("instant-after-") + c.name);
        EXPECT_TRUE(goesOn) << "the turn stands still after the instant";
    });
}

INSTANTIATE_TEST_SUITE_P(ColourPairs, InstantCastLoopTest, ::testing::ValuesIn(INSTANT_CASES),
                         [](const ::testing::TestParamInfo<InstantCase>& info) { return info.param.name; });

struct ScreenSize {
    int width;
    int height;
};

class PlayerTargetArrowLoopTest : public test::PhysicalTableFixture, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override
    {
        PhysicalTableFixture::SetUp();
        plat::headless::SetScreenMetrics({GetParam().width, GetParam().height, GetParam().width, GetParam().height});
    }
};

// Pixels of the frame's rectangle within a few steps of the colour.
int PixelsOfColour(const test::Frame& frame, const RasterRect& rect, int red, int green, int blue)
{
    int count = 0;
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, frame.height); ++y)
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, frame.width); ++x) {
            const std::uint16_t pixel = test::PixelAt(frame, x, y);
            const int r = (pixel >> 11 & 31) * 255 / 31;
            const int g = (pixel >> 5 & 63) * 255 / 63;
            const int b = (pixel & 31) * 255 / 31;
            count += std::abs(r - red) <= 12 && std::abs(g - green) <= 12 && std::abs(b - blue) <= 12 ? 1 : 0;
        }
    return count;
}

// Savotnel aimed at the opponent by a click on its life mat, in the top right corner of the table: while it waits
// on the stack its arrow, head and all, stays inside the window; it resolves and the turn goes on.
TEST_P(PlayerTargetArrowLoopTest, AnArrowAtTheOpponentStaysInsideTheWindow)
{
    const ScreenSize screen = GetParam();
    RunInside([screen] {
        Tick();
        ChooseColours(COLOUR_WHITE, COLOUR_RED);
        plat::SeedRand(3);
        ResetTable(2);
        test::ScriptedLearner learner;
        ASSERT_TRUE(PlayUntilBetweenGestures(learner, IsQuietMainPhase, 40000)) << "the learner's main phase never came";
        CardActor* const instant = Deal(CD_SAVOTNEL, PLAYER_HUMAN, true);
        ASSERT_NE(instant, nullptr);
        for (int i = 0; i < 40; ++i)
            Tick();
        test::AnswerCardDialogs(6);
        const std::vector<CardActor*> lands = DealLandsToPay(*instant);
        for (int i = 0; i < 40; ++i)
            Tick();
        const int cpuLife = GetPlayerState(PLAYER_CPU)->GetLife();

        int x = 0;
        int y = 0;
        ASSERT_TRUE(VisiblePoint(instant, x, y, screen.width, screen.height)) << "the instant does not show in the hand";
        RasterRect area;
        GetGameDisplay()->GetPlayAreaRect(area);
        test::DragPointer(x, y, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
        ASSERT_TRUE(TickUntil([] { return IsTargetPromptOpen(); }, 120)) << "no target prompt";
        const RasterRect mat = GetGameDisplay()->GetZoneRectByIndex(0);
        test::Click((mat.left + mat.right) / 2, (mat.top + mat.bottom) / 2);
        ASSERT_TRUE(TickUntil([] { return GetShownLessonBox(PAYMENT_BOX_SPELL) != nullptr; }, 120)) << "no payment box";
        for (CardActor* const land : lands) {
            ASSERT_TRUE(VisiblePoint(land, x, y, screen.width, screen.height)) << "a land does not show";
            test::Click(x, y);
        }
        if (GetShownLessonBox(PAYMENT_BOX_SPELL) != nullptr)
            test::PressBoxButton(PAYMENT_BOX_SPELL, PAYMENT_BUTTON_DONE);
        ASSERT_TRUE(instant->IsOnStack()) << "Savotnel is not cast";
        const StackEntry* const entry = GetSpellStack().GetTopEntry();
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->targetPlayer, FindActorByName(u"cpuplayer")) << "the click on the life mat aimed elsewhere";

        const test::Frame frame = test::DrawFrame("arrow-at-opponent-" + std::to_string(screen.width));
        const StackArrowColour c = GetStackArrowColour(instant);
        EXPECT_GT(PixelsOfColour(frame, RasterRect{0, 0, frame.width, frame.height}, c.red, c.green, c.blue), 200)
            << "no arrow";
        EXPECT_EQ(PixelsOfColour(frame, RasterRect{frame.width - 2, 0, frame.width, frame.height}, c.red, c.green,
                                 c.blue),
                  0)
            << "the arrow runs out of the window on the right";

        ASSERT_TRUE(PlayUntilBetweenGestures(learner, [cpuLife] {
            return GetSpellStack().GetCount() == 0 && GetPlayerState(PLAYER_CPU)->GetLife() < cpuLife;
        }, 3000)) << "Savotnel never resolved";
        EXPECT_TRUE(PlayUntilBetweenGestures(learner, [] { return s_CpuTurn && !s_HumanTurn; }, 20000))
            << "the turn stands still after the instant";
    });
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlayerTargetArrowLoopTest,
                         ::testing::Values(ScreenSize{800, 600}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
