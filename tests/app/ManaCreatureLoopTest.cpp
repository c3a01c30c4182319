// A mana creature in the advanced physical lesson, in the real frame loop with the shipped data at 800x600: the
// scripted learner plays to its main phase, then the learner's own mouse clicks Celisber, whose dialogs tell it to
// tap the creature for mana. The frames are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/NamedButtons.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/cards/DealtCard.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardBehaviour.h"
#include "cards/CardIds.h"
#include "cards/CardWindows.h"
#include "cards/TableReset.h"
#include "engine/core/StringTable.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnFlags.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "lessons/LessonBox.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using test::Play;
using test::Tick;
using test::TickUntil;
using test::VisiblePoint;

constexpr int KIND_PAYMENT = 8;
constexpr int HUMAN_MAIN = 5;

using ManaCreatureLoopTest = test::PhysicalTableFixture;

void SaveFrame(const std::string& moment)
{
    GetRaster()->Invalidate();
    Tick();
    if (const char* const folder = std::getenv("TESSEL_SAVE_FRAMES"))
        plat::headless::SaveFrameBmp(plat::headless::LastFrame(), std::string(folder) + "/mana-creature-" + moment + ".bmp");
}

bool ClickCard(const CardActor* card)
{
    int x = 0;
    int y = 0;
    if (!VisiblePoint(card, x, y))
        return false;
    test::MouseGesture mouse(6, 6);
    mouse.Click(x, y);
    Play(mouse);
    return true;
}

// The scripted learner plays until its main phase of a later turn, its land played and nothing under way.
void PlayToMainPhase(test::ScriptedLearner& learner)
{
    const auto ready = [] {
        const Actor* const human = GetHumanPlayerActor();
        const int kind = IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1;
        return s_HumanTurn && s_HumanTurnCount >= 2 && human != nullptr && human->GetState() == HUMAN_MAIN &&
               IsLandPlayedThisTurn() && GetTableFlow().castingCard == nullptr && GetCardBeingPaid() == nullptr &&
               GetUnaffordableCard() == nullptr && GetMistimedCard() == nullptr &&
               (kind == -1 || kind == 4 || kind == 6);
    };
    for (int frame = 0; frame < 40000; ++frame) {
        if (ready() && learner.Idle())
            return;
        learner.Step();
        Tick();
    }
    FAIL() << "the learner's main phase never came";
}

// A creature of the learner's deck that asks for green mana, dealt into the hand with the basic lands that pay for
// the rest of its cost: Celisber gives the green.
CardActor* DealGreenCreatureShortOfGreen()
{
    const PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    for (int i = 0; i < human.m_LibraryCount; ++i) {
        const int id = human.m_Library[static_cast<std::size_t>(i)];
        const CARD& def = g_CardDefs[static_cast<std::size_t>(id)];
        if (def.GetCardType() != CT_CREATURE || id == CD_CELISBER || def.GetManaCounters()->green < 1)
            continue;
        CardActor* const card = test::DealCard(id, PLAYER_HUMAN, true);
        // Basic lands by colour counter (generic, red, green, blue, black, white).
        constexpr int LAND_OF_COUNTER[6] = {13, 1, 13, 5, 17, 9};
        for (int counter = 0; counter < 6; ++counter) {
            const int owed = card->GetCost().At(counter) - (counter == 2 ? 1 : 0);
            for (int n = 0; n < owed; ++n)
                test::DealCard(LAND_OF_COUNTER[counter], PLAYER_HUMAN, false);
        }
        return card;
    }
    return nullptr;
}

// The learner pays for a creature with its lands and Celisber: a click on the untapped, ready Celisber taps it for
// one green mana, as its dialogs say, and the creature is cast.
TEST_F(ManaCreatureLoopTest, TheLearnerTapsCelisberForManaWhilePaying)
{
    RunInside([] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(3);
        ResetTable(2);
        test::ScriptedLearner learner;
        PlayToMainPhase(learner);
        // Every land of the learner's is tapped already: the creature is paid with the lands dealt for it and
        // Celisber.
        for (CardActor* const card : GetCardActors())
            if (card->GetOwner() == PLAYER_HUMAN && card->IsLand() && !card->IsHeld() && !card->IsInLibrary())
                card->SetTapState(TAP_TAPPED);
        CardActor* const celisber = test::DealCard(CD_CELISBER, PLAYER_HUMAN, false);
        ASSERT_NE(celisber, nullptr);
        celisber->m_Position.z = CARD_START_DEPTH;
        CardActor* const spell = DealGreenCreatureShortOfGreen();
        ASSERT_NE(spell, nullptr);
        UpdateHumanAvailableMana();
        for (int i = 0; i < 40; ++i)
            Tick();
        // The cards dealt change what the learner can afford: the card prompts that follow are answered first.
        test::AnswerCardDialogs(6);
        int x = 0;
        int y = 0;
        ASSERT_TRUE(VisiblePoint(spell, x, y));
        RasterRect area;
        GetGameDisplay()->GetPlayAreaRect(area);
        test::MouseGesture mouse(6, 6);
        mouse.Drag(x, y, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
        Play(mouse);
        ASSERT_TRUE(TickUntil([] { return GetShownLessonBox(KIND_PAYMENT) != nullptr; }, 120)) << "no payment box";
        for (int i = 0; i < 20; ++i)
            Tick();
        const int greenBefore = GetPlayerState(PLAYER_HUMAN)->m_ManaPool.green;
        ASSERT_TRUE(ClickCard(celisber));
        SaveFrame("paying");
        EXPECT_EQ(celisber->GetTapState(), TAP_TAPPED) << "the click on Celisber taps nothing";
        EXPECT_EQ(GetPlayerState(PLAYER_HUMAN)->m_ManaPool.green, greenBefore + 1) << "no green mana in the pool";
        // The learner taps the lands for the rest and the creature comes onto the table.
        const auto cast = [spell] {
            return GetShownLessonBox(KIND_PAYMENT) == nullptr && GetTableFlow().castingCard == nullptr &&
                   !spell->IsOnStack() && !spell->IsHeld() && spell->GetTapState() != TAP_OFF_TABLE;
        };
        for (int frame = 0; frame < 3000 && !cast(); ++frame) {
            learner.Step();
            Tick();
        }
        EXPECT_TRUE(cast()) << "the creature is not cast";
        EXPECT_TRUE(spell->IsNotLeaving());
        SaveFrame("cast");
    });
}

// With Celisber ready on the table, every land tapped and a second Celisber in the hand, Celisber's hint names the
// card in the hand as another Celisber. The hint comes once a game: the learner's deck has no green, so it has not
// come before. The learner answers it and plays on into the opponent's turn.
TEST_F(ManaCreatureLoopTest, CelisbersHintNamesASecondCelisberAsAnother)
{
    RunInside([] {
        Tick();
        SetChosenColours(COLOUR_RED, COLOUR_BLUE, COLOUR_GREEN, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(3);
        ResetTable(2);
        test::ScriptedLearner learner;
        PlayToMainPhase(learner);
        // The rest of the hand is lands, so that the second Celisber is the card the hint is about.
        CardActor* land = nullptr;
        for (CardActor* const card : GetCardActors()) {
            if (card->GetOwner() != PLAYER_HUMAN || card->IsInLibrary() || !card->IsNotLeaving())
                continue;
            if (card->IsHeld() && !card->IsLand())
                card->SetCard(&g_CardDefs[CD_MOUNTAIN1]);
            if (!card->IsHeld() && card->IsLand()) {
                card->SetTapState(TAP_TAPPED);
                land = card;
            }
        }
        ASSERT_NE(land, nullptr);
        CardActor* const celisber = test::DealCard(CD_CELISBER, PLAYER_HUMAN, false);
        ASSERT_NE(celisber, nullptr);
        celisber->m_Position.z = CARD_START_DEPTH;
        ASSERT_NE(test::DealCard(CD_CELISBER, PLAYER_HUMAN, true), nullptr);
        UpdateHumanAvailableMana();
        for (int i = 0; i < 40; ++i)
            Tick();
        test::AnswerCardDialogs(6);
        // A land comes back untapped: with Celisber's green it pays the second Celisber's 1G.
        land->SetTapState(TAP_READY);
        UpdateHumanAvailableMana();
        // The learner reads each dialog that comes, and answers all but the hint.
        std::u16string hint;
        for (int frame = 0; frame < 600 && hint.empty(); ++frame) {
            const CardSpecificDialog* const dialog = GetCurrentDialog();
            if (dialog != nullptr && (IsPriorityDialogShown() || IsNormalDialogShown()) && dialog->GetButtonCount() > 0) {
                const std::u16string words = test::BoxWords(*dialog);
                if (words.find(u"for mana, you can afford") != std::u16string::npos) {
                    hint = words;
                    SaveFrame("hint-another");
                    continue;
                }
                test::ClickCentre(dialog->GetButton(0), 6);
            }
            Tick();
        }
        const char16_t* const another = GetString(u"PHYSDLG_CARDSPECIFIC_CELISBERPROMPT_ANOTHER");
        ASSERT_NE(another, nullptr);
        EXPECT_EQ(plat::ToUtf8(hint), plat::ToUtf8(another));
        test::AnswerCardDialogs(6);
        const int turn = s_HumanTurnCount;
        for (int frame = 0; frame < 20000 && s_HumanTurn && s_HumanTurnCount == turn; ++frame) {
            learner.Step();
            Tick();
        }
        EXPECT_FALSE(s_HumanTurn && s_HumanTurnCount == turn) << "the learner's turn never ended";
    });
}

} // namespace
