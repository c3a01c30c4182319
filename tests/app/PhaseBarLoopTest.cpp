// The physical lesson's Phases bar in the real frame loop with the shipped data at 800x600, while the learner ends a
// turn without attacking: the bar never lights a step the turn has left behind. Ended from the first main phase,
// the turn asks whether the learner wants to attack after all, with the first main phase still lit, and its Attack
// goes on to combat; ended from the second main phase after a combat without attackers, it asks nothing of the kind.
// The learner then plays on to its next turn. The bar lists its steps one a line, with no empty line among them.
// The frames are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/cards/DealtCard.h"

#include "cards/CardActor.h"
#include "cards/CardBehaviour.h"
#include "cards/CardIds.h"
#include "cards/TableReset.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TurnFlags.h"
#include "gui/Messagebox.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/HumanTurnSteps.h"
#include "lessons/LessonBox.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

namespace {

using test::Tick;

constexpr int KIND_MAIN1 = 4;
constexpr int KIND_MAIN2 = 6;
constexpr int KIND_PASS = 15;
constexpr int KIND_DECLARE_ATTACKERS = 49;
constexpr int PHASE_MAIN1 = 3;
constexpr int PHASE_COMBAT = 4;
constexpr int PHASE_MAIN2 = 10;
// A second of reading.
constexpr int READING_FRAMES = 60;

enum class Ending { BeforeCombatThenAttack, BeforeCombatThenEndTurn, AfterCombatWithoutAttackers };

struct EndingCase {
    const char* name;
    Ending ending;
};

void PrintTo(const EndingCase& c, std::ostream* os)
{
    *os << c.name;
}

class PhaseBarLoopTest : public test::PhysicalTableFixture, public ::testing::WithParamInterface<EndingCase> {};

// The step the bar lights, as it draws it: the steps of combat are its one Combat line.
int LitPhase()
{
    const int phase = GetGameDisplay()->m_CurrentPhase;
    return phase >= 5 && phase <= 9 ? PHASE_COMBAT : phase;
}

// The bar's steps in the order a turn goes through them.
int TurnOrder(int phase)
{
    constexpr int ORDER[] = {0, 1, 2, 3, 4, 4, 4, 4, 4, 4, 5, 6};
    return phase >= 0 && phase <= 11 ? ORDER[phase] : -1;
}

// Within one of the learner's turns the lit step only moves on.
class LitStepWatch {
public:
    void Look()
    {
        const int lit = LitPhase();
        if (!s_HumanTurn || s_HumanTurnCount != m_Turn) {
            m_Turn = s_HumanTurn ? s_HumanTurnCount : -1;
            m_Last = -1;
            return;
        }
        if (TurnOrder(lit) < TurnOrder(m_Last) && m_Fault.empty())
            m_Fault = "the bar went back from step " + std::to_string(m_Last) + " to " + std::to_string(lit) +
                      " in turn " + std::to_string(m_Turn);
        m_Last = lit;
    }
    const std::string& Fault() const { return m_Fault; }

private:
    int m_Turn = -1;
    int m_Last = -1;
    std::string m_Fault;
};

// The lit step's colour: green full with red or blue full, the third channel dark.
bool IsLit(std::uint16_t p)
{
    const int r = (p >> 11) & 31;
    const int g = (p >> 5) & 63;
    const int b = p & 31;
    return g >= 56 && ((r >= 28 && b <= 6) || (b >= 28 && r <= 6));
}

int LitPixels(const test::Frame& frame, const RasterRect& rect)
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            count += IsLit(test::PixelAt(frame, x, y)) ? 1 : 0;
    return count;
}

// The tallest run of rows without a letter between the bar's first and last lines of names.
int TallestGapBetweenNames(const test::Frame& frame)
{
    const GameDisplay& display = *GetGameDisplay();
    const RasterRect& first = display.m_PhaseRects[0];
    int lastLetters = -1;
    int tallest = 0;
    for (int y = first.top; y < display.m_PhaseBackground.bottom; ++y) {
        const RasterRect row{first.left, y, first.right, y + 1};
        if (test::WhitePixels(frame, row) + LitPixels(frame, row) == 0)
            continue;
        if (lastLetters >= 0)
            tallest = std::max(tallest, y - lastLetters - 1);
        lastLetters = y;
    }
    return tallest;
}

CardActor* DealOnTable(int id, int owner)
{
    CardActor* const card = test::DealCard(id, owner, false);
    if (card != nullptr)
        card->m_Position.z = CARD_START_DEPTH;
    return card;
}

// The learner who casts nothing plays to the main phase of its second turn, its land played and the main-phase box
// up, with a creature ready to attack that came in the opponent's turn before; the opponent's creatures are tapped,
// so that none could block it.
void PlayToMainPhase(test::ScriptedLearner& learner, LitStepWatch& watch)
{
    bool learnerHadATurn = false;
    CardActor* creature = nullptr;
    const bool ready = test::PlayUntilBetweenGestures(learner, [&] {
        watch.Look();
        learnerHadATurn = learnerHadATurn || s_HumanTurn;
        const Actor* const cpu = GetCpuPlayerActor();
        if (creature == nullptr && learnerHadATurn && s_CpuTurn && cpu != nullptr && cpu->GetState() == CPU_STEP_MAIN)
            creature = DealOnTable(CD_CELISBER, PLAYER_HUMAN);
        const Actor* const human = GetHumanPlayerActor();
        return s_HumanTurn && s_HumanTurnCount >= 2 && human->GetState() == HUMAN_STEP_MAIN &&
               IsLandPlayedThisTurn() && GetShownLessonBox(KIND_MAIN1) != nullptr;
    }, 40000);
    ASSERT_TRUE(ready) << "the learner's main phase never came";
    ASSERT_NE(creature, nullptr) << "the opponent's turn never came";
    test::AnswerCardDialogs(6);
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_CPU && card->GetCardType() == CT_CREATURE && !card->IsHeld())
            card->SetTapState(TAP_TAPPED);
    for (int i = 0; i < READING_FRAMES; ++i) {
        Tick();
        watch.Look();
    }
    test::AnswerCardDialogs(6);
    ASSERT_EQ(LitPhase(), PHASE_MAIN1);
}

bool ReadFor(int frames, LitStepWatch& watch, const std::function<bool()>& stop = nullptr)
{
    for (int i = 0; i < frames; ++i) {
        if (stop && stop())
            return true;
        Tick();
        watch.Look();
    }
    return stop && stop();
}

TEST_P(PhaseBarLoopTest, TheBarNeverLightsAStepTheTurnHasLeftWhenTheLearnerEndsItWithoutAttacking)
{
    const EndingCase c = GetParam();
    RunInside([c] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(3);
        ResetTable(2);
        test::ScriptedLearner learner(test::LearnerPolicy::NeverCasts, 5);
        LitStepWatch watch;
        ASSERT_NO_FATAL_FAILURE(PlayToMainPhase(learner, watch));
        const std::string name = std::string("phase-bar-") + c.name;
        const test::Frame main = test::DrawFrame(name + "-main");
        // One line a step: no empty line between Untap and Draw, or anywhere else.
        EXPECT_LT(TallestGapBetweenNames(main), 12) << "an empty line among the steps";

        if (c.ending == Ending::AfterCombatWithoutAttackers) {
            // Attack, then no attacker: the turn passes its combat into the second main phase.
            ASSERT_TRUE(test::PressBoxButton(KIND_MAIN1, 0));
            ASSERT_TRUE(ReadFor(600, watch, [] { return GetShownLessonBox(KIND_DECLARE_ATTACKERS) != nullptr; }))
                << "the attack was not asked for";
            ReadFor(READING_FRAMES, watch);
            ASSERT_TRUE(test::PressBoxButton(KIND_DECLARE_ATTACKERS, 1));
            ASSERT_TRUE(ReadFor(600, watch, [] { return GetShownLessonBox(KIND_MAIN2) != nullptr; }))
                << "the second main phase never came";
            ReadFor(READING_FRAMES, watch);
            EXPECT_EQ(LitPhase(), PHASE_MAIN2);
            ASSERT_TRUE(test::PressBoxButton(KIND_MAIN2, 0));
            // The learner has had its combat: nothing asks it to attack, and the turn goes to its end.
            bool asked = false;
            ReadFor(600, watch, [&asked] {
                asked = asked || GetShownLessonBox(KIND_PASS) != nullptr;
                return asked || !s_HumanTurn;
            });
            EXPECT_FALSE(asked) << "the turn offers an attack after its combat";
        } else {
            ASSERT_TRUE(test::PressBoxButton(KIND_MAIN1, 1));
            ASSERT_TRUE(ReadFor(120, watch, [] { return GetShownLessonBox(KIND_PASS) != nullptr; }))
                << "the turn ended without asking about the attack given up";
            ReadFor(READING_FRAMES, watch);
            // While the question waits the turn has not left its first main phase, and the bar says so.
            EXPECT_EQ(LitPhase(), PHASE_MAIN1);
            const test::Frame asking = test::DrawFrame(name + "-asking");
            const GameDisplay& display = *GetGameDisplay();
            EXPECT_GT(LitPixels(asking, display.m_PhaseRects[PHASE_MAIN1]), 10) << "the first main phase is not lit";
            EXPECT_EQ(LitPixels(asking, display.m_PhaseRects[PHASE_MAIN2]), 0) << "the second main phase is lit";
            const bool attack = c.ending == Ending::BeforeCombatThenAttack;
            ASSERT_TRUE(test::PressBoxButton(KIND_PASS, attack ? 0 : 1));
            if (attack) {
                EXPECT_TRUE(ReadFor(600, watch, [] { return LitPhase() == PHASE_COMBAT; })) << "Attack led elsewhere";
            } else {
                // The learner answers what else the turn's end asks (cards left to play, mana left).
                EXPECT_TRUE(test::PlayUntilBetweenGestures(learner, [&] {
                    watch.Look();
                    return !s_HumanTurn;
                }, 6000)) << "End Turn did not end the turn";
            }
        }
        EXPECT_EQ(watch.Fault(), "");

        // On to the learner's next turn.
        const int turn = s_HumanTurnCount;
        const bool played = test::PlayUntilBetweenGestures(learner, [&] {
            watch.Look();
            return s_HumanTurn && s_HumanTurnCount > turn && GetHumanPlayerActor()->GetState() == HUMAN_STEP_MAIN;
        }, 40000);
        EXPECT_TRUE(played) << "the game stands still in the learner's turn " << s_HumanTurnCount << ", step "
                            << GetHumanPlayerActor()->GetState();
        EXPECT_EQ(watch.Fault(), "");
        ResetTable(0);
        Tick();
    });
}

INSTANTIATE_TEST_SUITE_P(Endings, PhaseBarLoopTest,
                         ::testing::Values(EndingCase{"BeforeCombatThenAttack", Ending::BeforeCombatThenAttack},
                                           EndingCase{"BeforeCombatThenEndTurn", Ending::BeforeCombatThenEndTurn},
                                           EndingCase{"AfterCombatWithoutAttackers",
                                                      Ending::AfterCombatWithoutAttackers}),
                         [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

} // namespace
