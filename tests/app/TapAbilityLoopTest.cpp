// A creature's tap ability in the advanced physical lesson, in the real frame loop with the shipped data at
// 800x600: the scripted learner plays to its main phase, the learner's own mouse clicks Prailgast (tap: draw a
// card, then discard one), and the game must go on as after any play: the learner attacks, the opponent decides
// its blocks, its own turn comes and passes. The frames are saved when TESSEL_SAVE_FRAMES names a folder.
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
#include "gamestate/AdviceState.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnFlags.h"
#include "gui/Messagebox.h"
#include "lessons/LessonBox.h"
#include "rules/Decks.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"

#include <functional>

namespace {

using test::IsQuietMainPhase;
using test::PlayUntilBetweenGestures;
using test::Tick;
using test::VisiblePoint;


using TapAbilityLoopTest = test::PhysicalTableFixture;

// The strongest creature of the learner's deck with nothing but power and toughness, for the learner to attack
// with.
int BigPlainCreature()
{
    const PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    int best = 0;
    for (int i = 0; i < human.m_LibraryCount; ++i) {
        const int id = human.m_Library[static_cast<std::size_t>(i)];
        const CARD& def = g_CardDefs[static_cast<std::size_t>(id)];
        if (def.GetCardType() != CT_CREATURE || def.HasActivatedAbility() || def.HasStaticAbility())
            continue;
        if (best == 0 || def.GetCreatureStats()->power > g_CardDefs[static_cast<std::size_t>(best)].GetCreatureStats()->power)
            best = id;
    }
    return best;
}

// The learner taps Prailgast in its main phase, draws and discards as the ability says, and the turn goes on: the
// learner attacks, the opponent decides its blocks, and its own turn comes and hands the table back.
TEST_F(TapAbilityLoopTest, AfterACreaturesTapAbilityTheTurnGoesOn)
{
    RunInside([] {
        Tick();
        SetChosenColours(COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE, COLOUR_RED, COLOUR_GREEN);
        plat::SeedRand(3);
        ResetTable(2);
        test::ScriptedLearner learner;
        ASSERT_TRUE(PlayUntilBetweenGestures(learner, IsQuietMainPhase, 40000))
            << "the learner's main phase never came";
        CardActor* const tapper = test::DealCard(CD_PRAILGAST, PLAYER_HUMAN, false);
        ASSERT_NE(tapper, nullptr);
        tapper->m_Position.z = CARD_START_DEPTH;
        const int attackerId = BigPlainCreature();
        ASSERT_NE(attackerId, 0);
        CardActor* const attacker = test::DealCard(attackerId, PLAYER_HUMAN, false);
        ASSERT_NE(attacker, nullptr);
        attacker->m_Position.z = CARD_START_DEPTH;
        // Dealt at one place: Prailgast stands beside the attacker, as a learner would have put it down.
        tapper->m_Position.x = attacker->m_Position.x + 110.0f;
        tapper->m_Position.y = attacker->m_Position.y;
        for (int i = 0; i < 40; ++i)
            Tick();
        test::AnswerCardDialogs(6);

        const int discarded = GetPlayerState(PLAYER_HUMAN)->m_GraveyardCount;
        int x = 0;
        int y = 0;
        ASSERT_TRUE(VisiblePoint(tapper, x, y));
        test::Click(x, y);
        EXPECT_EQ(tapper->GetTapState(), TAP_TAPPED) << "the click did not use the ability";
        test::DrawFrame("tap-ability-used", 10);
        // The learner answers the stack's window, drags the card drawn and discards one.
        ASSERT_TRUE(PlayUntilBetweenGestures(learner, [discarded] {
            const SpellStack& stack = GetSpellStack();
            return GetPlayerState(PLAYER_HUMAN)->m_GraveyardCount == discarded + 1 && stack.GetCount() == 0 &&
                   !stack.IsWindowUp();
        }, 3000)) << "the ability never resolved";

        // The learner attacks with the big creature: the opponent must decide its blocks.
        const int turn = s_HumanTurnCount;
        const bool attacked = PlayUntilBetweenGestures(
            learner, [attacker] { return attacker->IsAttacking() || !s_HumanTurn; }, 6000);
        test::DrawFrame("tap-ability-attack");
        ASSERT_TRUE(attacked) << "the learner never attacked";
        EXPECT_TRUE(attacker->IsAttacking()) << "the turn ended without the attack";
        const bool cpuTurnCame = PlayUntilBetweenGestures(learner, [] { return s_CpuTurn && !s_HumanTurn; }, 12000);
        test::DrawFrame("tap-ability-after");
        ASSERT_TRUE(cpuTurnCame) << "the learner's turn stands still after the ability";
        EXPECT_TRUE(PlayUntilBetweenGestures(learner, [turn] { return s_HumanTurn && s_HumanTurnCount > turn; }, 20000))
            << "the opponent's turn stands still";
    });
}

} // namespace
