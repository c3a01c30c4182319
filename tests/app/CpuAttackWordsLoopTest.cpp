// The opponent's words before its combat, in the real frame loop with the shipped data: in the CPU's main phase a
// creature of the CPU lies ready and one of the learner's faces it. The CPU's balloon then says what it does:
// "I am going to attack you!" only before an attack, and that it does not attack when it declares no attacker. The
// scripted learner answers the balloons, and the game goes on to the learner's next turn. The advanced online game
// says it in its message field, where the learner stops at the opponent's beginning of combat holding an instant:
// "Your opponent is about to attack" only before an attack.
#include "tests/app/AppFixture.h"
#include "tests/app/OnlineBot.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/cards/DealtCard.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardBehaviour.h"
#include "cards/CardIds.h"
#include "cards/TableReset.h"
#include "engine/core/StringTable.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhaseStops.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gui/WordBalloon.h"
#include "lessons/CpuPhysicalTurn.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/PlayerState.h"

#include <functional>
#include <string>

namespace {

using test::PlayUntil;
using test::Tick;

// The kind of the balloon the CPU shows before its combat.
constexpr int BALLOON_BEFORE_COMBAT = 56;

struct AttackWordsCase {
    int mode;
    int cpuCreature;
    int learnerCreature;
    // What the CPU does with this table and seed.
    bool attacks;
    const char* name;
};

class CpuAttackWordsLoopTest : public test::PhysicalTableFixture,
                               public ::testing::WithParamInterface<AttackWordsCase> {};

// The CPU's main phase after the learner's first turn, with the creatures dealt ready onto the table; false when
// that phase never came.
bool DealCreaturesInCpuMainPhase(test::ScriptedLearner& learner, const AttackWordsCase& c)
{
    Tick();
    SetChosenColours(COLOUR_RED, COLOUR_GREEN, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
    plat::SeedRand(1);
    ResetTable(c.mode);
    bool learnerHadATurn = false;
    const bool reached = PlayUntil(learner,
                                   [&] {
                                       learnerHadATurn = learnerHadATurn || s_HumanTurn;
                                       const Actor* const cpu = GetCpuPlayerActor();
                                       return learnerHadATurn && s_CpuTurn && cpu != nullptr &&
                                              cpu->GetState() == CPU_STEP_MAIN && learner.Idle();
                                   },
                                   40000);
    if (!reached)
        return false;
    for (const auto& [id, owner] : {std::pair{c.cpuCreature, PLAYER_CPU}, std::pair{c.learnerCreature, PLAYER_HUMAN}}) {
        CardActor* const creature = test::DealCard(id, owner, false);
        if (creature == nullptr)
            return false;
        creature->m_Position.z = CARD_START_DEPTH;
    }
    return true;
}

// The key's words, its %0 (what the learner has in reach) filled with anything.
bool TextIs(const std::u16string& text, const char16_t* key)
{
    const char16_t* const words = GetString(key);
    if (words == nullptr)
        return false;
    const std::u16string_view format(words);
    const std::size_t hole = format.find(u"%0");
    if (hole == std::u16string_view::npos)
        return text == format;
    return text.size() > format.size() - 2 && text.starts_with(format.substr(0, hole)) &&
           text.ends_with(format.substr(hole + 2));
}

TEST_P(CpuAttackWordsLoopTest, TheBalloonBeforeTheCombatSaysWhatTheCpuDoes)
{
    const AttackWordsCase c = GetParam();
    RunInside([c] {
        test::ScriptedLearner learner(test::LearnerPolicy::Sensible, 3);
        ASSERT_TRUE(DealCreaturesInCpuMainPhase(learner, c)) << "the CPU's main phase never came";
        // The dealt creatures come to their places before anyone acts.
        for (int frame = 0; frame < 60; ++frame)
            Tick();
        const int turn = s_HumanTurnCount;
        bool announced = false;
        bool saidNoAttack = false;
        bool attacked = false;
        bool saved = false;
        bool reached = false;
        for (int frame = 0; frame < 30000 && !reached; ++frame) {
            const WordBalloon* const balloon = GetCpuTurnBalloon();
            if (balloon != nullptr && GetGameDisplay()->IsWindowRegistered(balloon) &&
                balloon->GetKindNumber() == BALLOON_BEFORE_COMBAT) {
                announced = announced || TextIs(balloon->GetText(), u"PHYSDLG_OpponentStartsAttack");
                saidNoAttack = saidNoAttack || TextIs(balloon->GetText(), u"PHYSDLG_OpponentNoAttack");
                if (!saved) {
                    saved = true;
                    test::DrawFrame(std::string("cpu-attack-words-") + c.name);
                }
            }
            attacked = attacked || (s_CpuTurn && CountAttackingCreatures(PLAYER_CPU) > 0);
            reached = s_HumanTurn && s_HumanTurnCount > turn;
            learner.Step();
            Tick();
        }
        EXPECT_TRUE(reached) << "the learner's next turn never came";
        EXPECT_EQ(attacked, c.attacks) << "the table does not lead the CPU where the case expects";
        EXPECT_EQ(announced, attacked) << (attacked ? "the CPU attacked without saying so"
                                                    : "the CPU said it attacks, and then did not");
        EXPECT_EQ(saidNoAttack, !attacked) << (attacked ? "the CPU said it does not attack, and then did"
                                                        : "the CPU did not attack without a word");
        ResetTable(0);
        Tick();
    });
}

INSTANTIATE_TEST_SUITE_P(
    , CpuAttackWordsLoopTest,
    ::testing::Values(AttackWordsCase{2, CD_MAVOLNEL, CD_BRAANDRE, false, "AdvancedSmallCreatureFacingABigOne"},
                      AttackWordsCase{2, CD_VEKAKDRE, CD_KAVORVIN, true, "AdvancedCreatureFacingOneItTradesWith"},
                      AttackWordsCase{1, CD_MAVOLNEL, CD_BRAANDRE, true, "BasicSmallCreatureFacingABigOne"}),
    [](const ::testing::TestParamInfo<AttackWordsCase>& info) { return info.param.name; });

class OnlineCpuAttackWordsLoopTest : public test::AppFixture, public ::testing::WithParamInterface<AttackWordsCase> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedData({"level04_u.cfg"});
        ForgetLastGame();
    }
};

bool FieldPromptShown(const char16_t* key)
{
    for (const GameDisplay::DrawnFieldPrompt& prompt : GetGameDisplay()->GetFieldPromptsDrawn())
        if (TextIs(prompt.text, key))
            return true;
    return false;
}

// In the opponent's main phase of its second turn the creatures come onto the table as if they had lain there
// since the turn before, a card of the learner's hand becomes a free instant and the learner's stop at the
// opponent's beginning of combat is set, as the settings menu sets it.
void StageOnlineCombat(const AttackWordsCase& c, CARD& instant)
{
    for (const auto& [id, owner] : {std::pair{c.cpuCreature, PLAYER_CPU}, std::pair{c.learnerCreature, PLAYER_HUMAN}}) {
        CardActor* const creature = CreateCardActor(id, owner);
        ASSERT_NE(creature, nullptr);
        creature->SetInLibrary(false);
        creature->SetHeld(false);
        creature->SetTapState(TAP_READY);
        creature->SetPlayedMark(1);
    }
    for (CardActor* const card : GetCardActors()) {
        if (card->GetOwner() != PLAYER_HUMAN || !card->IsHeld() || card->IsInLibrary() || card->IsLand())
            continue;
        instant = g_CardDefs[CD_PRAUNRIK];
        instant.m_Cost = ManaCost();
        card->SetCard(&instant);
        break;
    }
    GetPhaseStops().inUse[PLAYER_CPU][STOP_BEGIN_COMBAT] = 1;
}

TEST_P(OnlineCpuAttackWordsLoopTest, TheFieldSaysTheOpponentIsAboutToAttackOnlyBeforeItsAttack)
{
    const AttackWordsCase c = GetParam();
    static CARD instant;
    RunInside([&c] {
        SetChosenColours(COLOUR_RED, COLOUR_GREEN, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        ResetTable(c.mode);
        plat::SeedRand(2);
        test::OnlineBot bot;
        bot.SetLandsOnly(true);
        int stagedTurn = -1;
        bool announced = false;
        bool attacked = false;
        bool reached = false;
        for (int frame = 0; frame < 20000 && !reached; ++frame) {
            if (stagedTurn < 0 && !s_HumanTurn && s_TurnNumber >= 2 && test::CpuState() == 5 && !s_PastCombat &&
                !IsAnyCardMoving()) {
                ASSERT_NO_FATAL_FAILURE(StageOnlineCombat(c, instant));
                stagedTurn = s_TurnNumber;
            }
            bot.Step();
            Tick();
            if (stagedTurn < 0)
                continue;
            if (!announced && FieldPromptShown(u"ONL_BEGIN_COMBAT_IA")) {
                announced = true;
                test::SaveFrame(plat::headless::LastFrame(), std::string("online-attack-words-") + c.name);
            }
            attacked = attacked || (s_CpuTurn && CountAttackingCreatures(PLAYER_CPU) > 0);
            reached = s_HumanTurn && s_TurnNumber > stagedTurn;
        }
        ASSERT_GE(stagedTurn, 0) << "the opponent's main phase never came";
        EXPECT_TRUE(reached) << "the learner's next turn never came";
        EXPECT_EQ(attacked, c.attacks) << "the table does not lead the CPU where the case expects";
        EXPECT_EQ(announced, attacked) << (attacked ? "the field never said the opponent is about to attack"
                                                    : "the field said the opponent is about to attack, and it did not");
        ResetTable(0);
        Tick();
    });
}

INSTANTIATE_TEST_SUITE_P(
    , OnlineCpuAttackWordsLoopTest,
    ::testing::Values(AttackWordsCase{4, CD_MAVOLNEL, CD_BRAANDRE, false, "SmallCreatureFacingABigOne"},
                      AttackWordsCase{4, CD_VEKAKDRE, CD_KAVORVIN, true, "CreatureFacingOneItTradesWith"}),
    [](const ::testing::TestParamInfo<AttackWordsCase>& info) { return info.param.name; });

} // namespace

